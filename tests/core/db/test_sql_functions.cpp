// The SQL both engines share: the exact sum of decimal texts reads every
// stored text as Money does, on SQLite and on PostgreSQL alike, and the
// Slovak order breaks the collator's ties by bytes on both.
#include <QSqlQuery>
#include <limits>

#include "core/db/list_query.h"
#include "core/db/sql_functions.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// SELECT <what> over one row per value, each a text column v.
QString over_values(const QString &what, qsizetype count)
{
    QStringList rows(count, QStringLiteral("SELECT CAST(? AS TEXT) AS v"));
    return QStringLiteral("SELECT ") + what + QStringLiteral(" FROM (") + rows.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") t");
}

// The texts as values of over_values, stored as an outside edit may store
// them: on SQLite as their UTF-8 bytes, since the engine drops a leading
// U+FEFF of a text bound as UTF-16, never of bytes stored.
QVariantList stored(const QVariantList &texts, const Db &db)
{
    if (db.dialect() != Dialect::SQLite) return texts;
    QVariantList bytes;
    for (const QVariant &t : texts) bytes.append(t.isNull() ? t : QVariant(t.toString().toUtf8()));
    return bytes;
}

// The engine's exact sum of the texts: NULL, or the figure.
QVariant engine_sum(const Db &db, const QVariantList &texts)
{
    return db.scalar(over_values(exact_sum_sql(db, QStringLiteral("v")), texts.size()), stored(texts, db));
}

QString visible(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x21 || c.unicode() > 0x7e ? QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')) : QString(c);
    return out;
}

// Every character Money skips as a blank, found by asking Money itself.
QList<char16_t> money_blanks()
{
    QList<char16_t> blanks;
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        const QString text = QStringLiteral("1") + QChar(char16_t(u)) + QStringLiteral("2");
        if (Money::parse(text) == Money::fromUnits(12)) blanks.append(char16_t(u));
    }
    return blanks;
}

}  // namespace

class TestSqlFunctions : public QObject {
    Q_OBJECT
private slots:
    // Stored balances and litres are texts: whatever an outside edit or an
    // imported club left in them, each counts on both engines as Money reads
    // it (what is no number as 0). The figures beside them say what that is.
    void eachTextCountsAsMoneyReadsIt()
    {
        struct Case {
            QString text;
            const char *figure;
        };
        const QString nbsp(QChar(0x00A0));
        QList<Case> cases{
            {QStringLiteral("12.50"), "12.5"},
            {QStringLiteral("-7.500"), "-7.5"},
            {QStringLiteral("1 000,00"), "1000"},
            {QStringLiteral("1") + nbsp + QStringLiteral("000,50"), "1000.5"},
            {QStringLiteral("\u202F5\u2007"), "5"},
            {QStringLiteral(" 12,5 \t\r\n"), "12.5"},
            {QStringLiteral("- 5"), "-5"},
            {QStringLiteral("1 2 3"), "123"},
            {QStringLiteral("-0,5"), "-0.5"},
            {QStringLiteral("+3"), "3"},
            {QStringLiteral(".5"), "0.5"},
            {QStringLiteral("-.5"), "-0.5"},
            {QStringLiteral("5."), "5"},
            {QStringLiteral("0.00005"), "0.0001"},
            {QStringLiteral("-0.00005"), "-0.0001"},
            {QStringLiteral("0.000049999"), "0"},
            {QStringLiteral("1.23456789"), "1.2346"},
            {QStringLiteral("2.99995"), "3"},
            {QStringLiteral("0.") + QString(20000, u'9'), "1"},
            {QString(300, u'0') + QStringLiteral("1"), "1"},
            {QStringLiteral("922337203685477.5807"), "922337203685477.5807"},
            {QStringLiteral("-922337203685477.5808"), "-922337203685477.5808"},
            // Beyond what Money holds, and no numbers at all.
            {QStringLiteral("922337203685477.58075"), "0"},
            {QStringLiteral("-922337203685477.58085"), "0"},
            {QStringLiteral("922337203685478"), "0"},
            {QStringLiteral("999999999999999"), "0"},
            {QStringLiteral("1") + QString(20, u'0'), "0"},
            {QString(200000, u'9'), "0"},
            {QStringLiteral(""), "0"},
            {QStringLiteral("   "), "0"},
            {QStringLiteral("abc"), "0"},
            {QStringLiteral("12x"), "0"},
            {QStringLiteral("1e3"), "0"},
            {QStringLiteral("NaN"), "0"},
            {QStringLiteral("Infinity"), "0"},
            {QStringLiteral("-Infinity"), "0"},
            {QStringLiteral("."), "0"},
            {QStringLiteral("-"), "0"},
            {QStringLiteral("+"), "0"},
            {QStringLiteral("1.2.3"), "0"},
            {QStringLiteral("1,2.3"), "0"},
            {QStringLiteral("--5"), "0"},
            {QStringLiteral("+-5"), "0"},
            {QStringLiteral("5-"), "0"},
            {QStringLiteral(".-5"), "0"},
            {QStringLiteral("1'000"), "0"},
            {QStringLiteral("1\u200B2"), "0"},      // a zero-width space is no blank
            {QStringLiteral("\u0661\u0662"), "0"},  // digits of another script
            {QStringLiteral("\uFF11\uFF12"), "0"},  // full-width digits
            {QStringLiteral("5\U0001F600"), "0"},
            {QStringLiteral("\uFEFF5"), "0"},  // a byte order mark is a character of the text
            {QStringLiteral("5\uFEFF"), "0"},
        };
        // Every blank Money skips, and the characters next to each, which
        // it does not skip (unless they are blanks too).
        for (char16_t b : money_blanks()) {
            for (char16_t u : {char16_t(b - 1), b, char16_t(b + 1)}) {
                const QString text = QStringLiteral("1") + QChar(u) + QStringLiteral("2");
                cases.append({text, Money::parse(text).isZero() ? "0" : "12"});
            }
        }

        test::TempClubDb club;
        const Db &db = club.db();
        for (const Case &c : cases) {
            const Money figure = *Money::tryParse(QString::fromLatin1(c.figure));
            QVERIFY2(Money::parse(c.text) == figure, qPrintable(visible(c.text.left(40))));
            const QVariant sum = engine_sum(db, {c.text});
            QVERIFY2(!sum.isNull() && money_of(sum) == figure,
                     qPrintable(visible(c.text.left(40)) + QStringLiteral(" gave ") + sum.toString()));
        }
        // All at once, as the club total adds them.
        QVariantList texts;
        __int128 total = 0;
        for (const Case &c : cases) {
            texts.append(c.text);
            total += Money::parse(c.text).raw();
        }
        QCOMPARE(money_of(engine_sum(db, texts)), Money::fromRaw(qint64(total)));
        // NULL stays out of the sum; a sum over nothing is NULL, as SUM's.
        QVERIFY(engine_sum(db, {QVariant()}).isNull());
        QCOMPARE(money_of(engine_sum(db, {QVariant(), QStringLiteral("abc")})), Money());
    }

    // Only the total decides: texts beyond any bound that cancel out give
    // their figure, and a total Money cannot hold fails the statement on
    // both engines rather than wrapping or reading as 0.
    void aTotalBeyondMoneyFailsTheStatement()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        const QString big = QStringLiteral("900000000000000");
        QCOMPARE(money_of(engine_sum(db, {big, big, QStringLiteral("-899999999999999.5")})).toText(4),
                 QStringLiteral("900000000000000.5000"));
        QCOMPARE(money_of(engine_sum(db, {QStringLiteral("-922337203685477.5808"), QStringLiteral("0")})).raw(),
                 std::numeric_limits<qint64>::min());
        QVERIFY_THROWS_EXCEPTION(DbError, engine_sum(db, {big, big}));
        QVERIFY_THROWS_EXCEPTION(DbError, engine_sum(db, {QStringLiteral("-922337203685477.5808"), QStringLiteral("-0.0001")}));
        QVERIFY_THROWS_EXCEPTION(DbError, engine_sum(db, {QStringLiteral("922337203685477.5807"), QStringLiteral("0.0001")}));
    }

    // Texts the collator finds equal are told apart by their bytes, so the
    // order is total and the same on both engines: "é" written as one
    // character or as "e" with a combining accent, and on SQLite bytes that
    // are no UTF-8, which the collator reads alike.
    void collatorTiesFallBackToBytes()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        const QString composed = QStringLiteral("\u00E9"), decomposed = QStringLiteral("e\u0301");
        const QVariantList texts{QStringLiteral("ch"), composed,           QStringLiteral("E"),
                                 QStringLiteral("h"),  decomposed,         QStringLiteral("i"),
                                 QStringLiteral("e"),  QStringLiteral("f")};
        QStringList sorted;
        QSqlQuery q = db.exec(
            over_values(QStringLiteral("v"), texts.size()) + QStringLiteral(" ORDER BY ") + slovak_order(db, QStringLiteral("v")), texts);
        while (q.next()) sorted << q.value(0).toString();
        // "e\xCC\x81" before "\xC3\xA9".
        QCOMPARE(sorted, (QStringList{QStringLiteral("e"), QStringLiteral("E"), decomposed, composed, QStringLiteral("f"),
                                      QStringLiteral("h"), QStringLiteral("ch"), QStringLiteral("i")}));

        if (db.dialect() != Dialect::SQLite) return;
        QStringList bytes;
        QSqlQuery b = db.exec(QStringLiteral("SELECT hex(v) FROM (SELECT CAST(X'FF' AS TEXT) AS v UNION ALL SELECT 'z' "
                                             "UNION ALL SELECT CAST(X'FE' AS TEXT) UNION ALL SELECT 'a') t ORDER BY ") +
                              slovak_order(db, QStringLiteral("v")));
        while (b.next()) bytes << b.value(0).toString();
        QCOMPARE(bytes, (QStringList{QStringLiteral("61"), QStringLiteral("7A"), QStringLiteral("FE"), QStringLiteral("FF")}));
    }

    // Letters with their marks as one character or as a letter and
    // combining marks, in their canonical order or not: both engines order
    // them alike, by ICU's Slovak collator with its own normalisation (the
    // one PostgreSQL's "sk-x-icu" uses) and then by bytes.
    void composedAndDecomposedLettersOrderAlikeOnBothEngines()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        const QStringList texts{QStringLiteral("d"),
                                QStringLiteral("\u010D"),
                                QStringLiteral("c\u030C"),
                                QStringLiteral("C\u030C"),
                                QStringLiteral("\u010C"),
                                QStringLiteral("c"),
                                QStringLiteral("ch"),
                                QStringLiteral("h"),
                                QStringLiteral("c\u0301\u0332"),
                                QStringLiteral("c\u0332\u0301"),
                                QStringLiteral("\u010Fa"),
                                QStringLiteral("d\u030Ca"),
                                QStringLiteral("\u010Fb")};
        QSqlQuery q =
            db.exec(over_values(QStringLiteral("v"), texts.size()) + QStringLiteral(" ORDER BY ") + slovak_order(db, QStringLiteral("v")),
                    QVariantList(texts.cbegin(), texts.cend()));
        QStringList sorted;
        while (q.next()) sorted << q.value(0).toString();
        // Canonically equivalent spellings tie and fall back to their bytes;
        // marks out of their canonical order ("c\u0301\u0332") are compared
        // as they stand, and the Slovak letters keep their places.
        QCOMPARE(sorted, (QStringList{QStringLiteral("c"), QStringLiteral("c\u0332\u0301"), QStringLiteral("c\u0301\u0332"),
                                      QStringLiteral("c\u030C"), QStringLiteral("\u010D"), QStringLiteral("C\u030C"),
                                      QStringLiteral("\u010C"), QStringLiteral("d"), QStringLiteral("d\u030Ca"), QStringLiteral("\u010Fa"),
                                      QStringLiteral("\u010Fb"), QStringLiteral("h"), QStringLiteral("ch")}));
    }

    // Engine hours order by their minutes, every character of the stored
    // text as the program reads it: one with a leading U+FEFF is no time on
    // either engine and comes first, as an empty one does.
    void hoursOrderAsTheProgramReadsThem()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        const QVariantList texts{QStringLiteral("1:00"), QStringLiteral("\uFEFF9:00"), QStringLiteral("0:45"), QStringLiteral("-0:10")};
        // Each text beside its place in texts.
        QStringList rows;
        for (qsizetype i = 0; i < texts.size(); ++i) rows << QStringLiteral("SELECT %1 AS n, CAST(? AS TEXT) AS v").arg(i);
        ListQuery list;
        list.baseSql = rows.join(QStringLiteral(" UNION ALL "));
        list.baseParams = stored(texts, db);
        list.kinds = {{QStringLiteral("v"), ColumnKind::Hours}};
        list.order = {{QStringLiteral("v")}};
        list.attach(db);
        QSqlQuery q = list.run(db);
        QList<int> sorted;
        while (q.next()) sorted << q.value(0).toInt();
        QCOMPARE(sorted, (QList<int>{1, 3, 2, 0}));
    }
};

VELMORA_TEST_MAIN(TestSqlFunctions)
#include "test_sql_functions.moc"
