#include "core/db/sql_functions.h"

#include <QSqlDriver>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <unicode/ucol.h>

#include "core/base/value_texts.h"

namespace velmora {
namespace {

void fold_function(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString folded = QString::fromUtf16(text, bytes / 2).toCaseFolded();
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

// UTF-8 as UTF-16, for Qt's readers of text, character for character as
// the program reads the stored text through the driver: a leading U+FEFF
// stays a character, which QString::fromUtf8 would drop as a byte order
// mark (and a "\uFEFF5" would count 5 here and 0 in the program). The texts
// the program stores are mostly ASCII, widened here without a heap block;
// the rest goes through QString.
class Utf16 {
public:
    Utf16(const char *text, int size)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(text);
        for (int i = 0; i < size; ++i) {
            if (p[i] >= 0x80) {
                QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
                other_ = decoder(QByteArrayView(text, size));
                view_ = other_;
                return;
            }
        }
        ascii_.resize(size);
        for (int i = 0; i < size; ++i) ascii_[i] = char16_t(p[i]);
        view_ = QStringView(ascii_.constData(), size);
    }
    QStringView view() const { return view_; }

private:
    QVarLengthArray<char16_t, 128> ascii_;
    QString other_;
    QStringView view_;
};

// velmora_minutes(text): an "h:mm" time as its minutes, read as
// hhmm_to_minutes reads it; NULL for a text that is no time.
void minutes_function(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    try {
        sqlite3_result_int64(ctx, hhmm_to_minutes(Utf16(text, sqlite3_value_bytes(argv[0])).view().toString()));
    } catch (const std::exception &) {
        sqlite3_result_null(ctx);
    }
}

// Accumulated wider than Money, so that only the total decides: balances
// beyond the bound that cancel out still give their figure, as PostgreSQL's
// exact SUM does. Kept as bytes: the engine's aggregate context is aligned
// for 64-bit values only.
struct ExactSum {
    unsigned char raw[sizeof(__int128)];
    bool any;
};

__int128 sum_of(const ExactSum &acc)
{
    __int128 v;
    std::memcpy(&v, acc.raw, sizeof v);
    return v;
}

void sum_step(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *acc = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
    if (!acc || argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    // The stored text as the engine holds it: no conversion to UTF-16 by the
    // engine per row.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const Utf16 value(text, sqlite3_value_bytes(argv[0]));
    // Fewer than 2^63 rows of at most 2^63 each: the wide sum cannot wrap.
    const __int128 v = sum_of(*acc) + Money::parse(value.view()).raw();
    std::memcpy(acc->raw, &v, sizeof v);
    acc->any = true;
}

void sum_final(sqlite3_context *ctx)
{
    auto *acc = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, 0));
    if (!acc || !acc->any) {
        sqlite3_result_null(ctx);
        return;
    }
    // A sum beyond what Money holds fails the statement instead of wrapping.
    const __int128 total = sum_of(*acc);
    if (total > std::numeric_limits<qint64>::max() || total < std::numeric_limits<qint64>::min()) {
        sqlite3_result_error(ctx, AmountOutOfRange().what(), -1);
        return;
    }
    const QByteArray text = Money::fromRaw(qint64(total)).toText(4).toLatin1();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The Slovak alphabet as a Slovak reader sorts: case only breaks a tie
// ("novák" before "Novák", both before "novotný"), "ch" after "h", "č"
// after "c". ICU compares the stored UTF-8 as it is: a sort makes hundreds
// of thousands of comparisons, none of which should convert its texts.
// Texts the collator finds equal fall back to their bytes, so that the
// order is total, as PostgreSQL's deterministic collations make it.
int slovak_compare(void *collator, int size1, const void *text1, int size2, const void *text2)
{
    // A sort meets the same text again and again (a registration, a name).
    if (size1 == size2 && (size1 == 0 || std::memcmp(text1, text2, size_t(size1)) == 0)) return 0;
    if (collator) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult order = ucol_strcollUTF8(static_cast<const UCollator *>(collator), static_cast<const char *>(text1), size1,
                                                        static_cast<const char *>(text2), size2, &status);
        if (U_SUCCESS(status) && order != UCOL_EQUAL) return order == UCOL_LESS ? -1 : 1;
    }
    const int common = std::min(size1, size2) > 0 ? std::memcmp(text1, text2, size_t(std::min(size1, size2))) : 0;
    return common != 0 ? common : size1 - size2;
}

// The Slovak tailoring with ICU's own settings for it, as PostgreSQL opens
// "sk-x-icu", so that both engines order the same texts alike: case and
// accents tell texts apart (tertiary strength), punctuation counts, digits
// compare one by one, and no normalisation, which would cost every
// comparison and order a text whose combining marks stand out of their
// canonical order otherwise than PostgreSQL does. One per connection: a
// collator is not to be used by two threads at once, and a connection is
// used by one. Without ICU's data the order is by bytes.
UCollator *open_slovak_collator()
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_open("sk", &status);
    return U_SUCCESS(status) ? collator : nullptr;
}

void close_slovak_collator(void *collator)
{
    if (collator) ucol_close(static_cast<UCollator *>(collator));
}

// True when the connection already knows our functions and collation: a
// statement naming them prepares. Registering again would be refused while
// any statement of the connection runs (an open list streams its rows).
bool has_sql_functions(sqlite3 *h)
{
    sqlite3_stmt *s = nullptr;
    const int rc =
        sqlite3_prepare_v2(h, "SELECT velmora_fold(''), velmora_sum(''), velmora_minutes(''), '' < '' COLLATE velmora_sk", -1, &s, nullptr);
    sqlite3_finalize(s);
    return rc == SQLITE_OK;
}

// PostgreSQL reads each text as Money::parse does, in the server's regular
// expressions, so that both engines give the same figure for the same
// stored texts, also for those no program of ours wrote (an outside edit,
// an imported club). Every blank Money skips (QChar::isSpace and the
// no-break spaces) is removed and a comma becomes the point. No backslash
// is left to the server's reading of plain literals, which an old setting
// (standard_conforming_strings off) would change.
QString postgres_decimal_text(const QString &column)
{
    return QStringLiteral(
               R"(REPLACE(REGEXP_REPLACE(%1, E'[\\t\\n\\v\\f\\r \\u0085\\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000]', '', 'g'), ',', '.'))")
        .arg(column);
}

// The text as ten-thousandths, rounded half away from zero from its fifth
// decimal; what lies beyond is cut before the cast, which would refuse
// thousands of digits.
QString postgres_rounded(const QString &text)
{
    return QStringLiteral(R"(ROUND(CAST(SUBSTRING(%1 FROM '^[+-]?[0-9]*[.]?[0-9]{0,5}') AS NUMERIC), 4))").arg(text);
}

// The range of Money, as numbers of the server.
const QString kMoneyRange = QStringLiteral("BETWEEN -922337203685477.5808 AND 922337203685477.5807");

}  // namespace

QString exact_sum_sql(const Db &db, const QString &column)
{
    if (db.dialect() == Dialect::SQLite) return QStringLiteral("velmora_sum(") + column + u')';
    // Valid: one optional sign, digits with at most one point, at least one
    // digit; whole digits past fifteen (leading zeros aside) are beyond
    // Money. Anything else, and a value beyond Money's range, counts 0;
    // NULL stays out of the sum.
    const QString text = postgres_decimal_text(column);
    const QString rounded = postgres_rounded(text);
    const QString value =
        QStringLiteral(
            R"(CASE WHEN %1 IS NULL THEN NULL WHEN %2 !~ '^[+-]?0*([0-9]{1,15}([.][0-9]*)?|[.][0-9]+)$' THEN 0.0000 WHEN %3 %4 THEN %3 ELSE 0.0000 END)")
            .arg(column, text, rounded, kMoneyRange);
    // The sum as text, since the driver would read NUMERIC back as a double.
    // A sum beyond what Money holds fails the statement, as velmora_sum's
    // does, through the cast that cannot hold it.
    const QString sum = QStringLiteral("SUM(") + value + u')';
    return QStringLiteral("CAST(CASE WHEN %1 %2 THEN %1 ELSE CAST(%1 * 10000 AS BIGINT) END AS TEXT)").arg(sum, kMoneyRange);
}

sqlite3 *sqlite_engine_handle(const Db &db)
{
    const QVariant handle = db.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

pg_conn *postgres_engine_handle(const Db &db)
{
    const QSqlDriver *driver = db.database().driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    // The driver names it by the struct PGconn stands for.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0) return nullptr;
    return *static_cast<pg_conn *const *>(handle.constData());
}

QString slovak_order(Dialect dialect, const QString &expression)
{
    return expression + (dialect == Dialect::SQLite ? QStringLiteral(" COLLATE velmora_sk") : QStringLiteral(" COLLATE \"sk-x-icu\""));
}

QString slovak_order(const Db &db, const QString &expression) { return slovak_order(db.dialect(), expression); }

bool register_fold_function(const Db &db)
{
    if (db.dialect() != Dialect::SQLite) return true;
    sqlite3 *h = sqlite_engine_handle(db);
    return h && register_sql_functions(h);
}

bool register_sql_functions(sqlite3 *h)
{
    if (has_sql_functions(h)) return true;
    const bool functions = sqlite3_create_function_v2(h, "velmora_fold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, fold_function,
                                                      nullptr, nullptr, nullptr) == SQLITE_OK &&
                           sqlite3_create_function_v2(h, "velmora_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, sum_step,
                                                      sum_final, nullptr) == SQLITE_OK &&
                           sqlite3_create_function_v2(h, "velmora_minutes", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                                      minutes_function, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!functions) return false;
    UCollator *collator = open_slovak_collator();
    if (sqlite3_create_collation_v2(h, "velmora_sk", SQLITE_UTF8, collator, slovak_compare, close_slovak_collator) == SQLITE_OK)
        return true;
    // The engine takes the collator over only when it accepts it.
    close_slovak_collator(collator);
    return false;
}

}  // namespace velmora
