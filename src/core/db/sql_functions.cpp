#include "core/db/sql_functions.h"

#include <QSqlDriver>
#include <sqlite3.h>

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

struct ExactSum {
    qint64 raw;
    bool any;
};

void sum_step(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *acc = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
    if (!acc || argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    acc->raw += Money::parse(QStringView(text, bytes / 2)).raw();
    acc->any = true;
}

void sum_final(sqlite3_context *ctx)
{
    auto *acc = static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, 0));
    if (!acc || !acc->any) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = Money::fromRaw(acc->raw).toText(4);
    sqlite3_result_text16(ctx, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

}  // namespace

QString exact_sum_sql(const Db &db, const QString &column)
{
    if (db.dialect() == Dialect::SQLite) return QStringLiteral("velmora_sum(") + column + u')';
    // As text: the driver would read NUMERIC back as a double.
    return QStringLiteral("CAST(SUM(CAST(NULLIF(REPLACE(TRIM(") + column + QStringLiteral("), ',', '.'), '') AS NUMERIC)) AS TEXT)");
}

sqlite3 *sqlite_engine_handle(const Db &db)
{
    const QVariant handle = db.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

bool register_fold_function(const Db &db)
{
    if (db.dialect() != Dialect::SQLite) return true;
    sqlite3 *h = sqlite_engine_handle(db);
    if (!h) return false;
    return sqlite3_create_function_v2(h, "velmora_fold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, fold_function, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(h, "velmora_sum", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, nullptr, sum_step, sum_final,
                                      nullptr) == SQLITE_OK;
}

}  // namespace velmora
