// The texts a list shows, exports and reports for stored values.
#include "core/base/value_texts.h"
#include "core/db/list_query.h"
#include "support/test_support.h"

using namespace velmora;

// Each row pairs a stored value with a ColumnKind and the text display_text must give for it. Rows
// "no number", "impossible date", "year 0" and "no date" expect an empty text; "early year" keeps
// four digits ("0999"). A flag shows "True" for any nonzero number (2 here) as well as for a bool
// value.
class TestDisplayText : public QObject {
    Q_OBJECT
private slots:
    void byKind_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The kinds go into the table as ints and byKind turns them back into ColumnKind before
        // the call.
        const int number = int(ColumnKind::Number), date = int(ColumnKind::Date), money = int(ColumnKind::Money);
        QTest::newRow("integer") << QVariant(qlonglong(-1205)) << number << "-1205";
        QTest::newRow("small integer") << QVariant(7) << number << "7";
        QTest::newRow("decimal text") << QVariant(QStringLiteral("12.5")) << number << "12,5";
        QTest::newRow("double") << QVariant(2.25) << number << "2,25";
        QTest::newRow("no number") << QVariant(QMetaType::fromType<qlonglong>()) << number << "";
        QTest::newRow("ISO date") << QVariant(QStringLiteral("2026-03-05")) << date << "5.3.2026";
        QTest::newRow("date and time") << QVariant(QStringLiteral("2026-11-25 10:00:00")) << date << "25.11.2026";
        QTest::newRow("impossible date") << QVariant(QStringLiteral("2026-02-30")) << date << "";
        QTest::newRow("year 0") << QVariant(QStringLiteral("0000-01-01")) << date << "";
        QTest::newRow("early year") << QVariant(QStringLiteral("0999-01-02")) << date << "2.1.0999";
        QTest::newRow("other separators") << QVariant(QStringLiteral("2026/03/05")) << date << "5.3.2026";
        QTest::newRow("no date") << QVariant(QStringLiteral("5.3.2026")) << date << "";
        QTest::newRow("PostgreSQL date") << QVariant(QDate(1999, 12, 31)) << date << "31.12.1999";
        QTest::newRow("amount") << QVariant(QStringLiteral("-7.5")) << money << "-7,50";
        QTest::newRow("flag") << QVariant(qlonglong(2)) << int(ColumnKind::Bool) << "True";
        QTest::newRow("flag off") << QVariant(qlonglong(0)) << int(ColumnKind::Bool) << "False";
        QTest::newRow("PostgreSQL flag") << QVariant(true) << int(ColumnKind::Bool) << "True";
        QTest::newRow("text") << QVariant(QStringLiteral("a.b")) << int(ColumnKind::Text) << "a.b";
    }
    void byKind()
    {
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QCOMPARE(display_text(value, ColumnKind(kind)), text);
    }

    // format_date writes "d.M.yyyy" itself; it must agree with Qt's
    // formatter on every date, early years with their leading zeros too.
    void datesAsTheShortFormat()
    {
        const QString format = QString::fromLatin1(kShortDateFormat);
        // The loop steps one day at a time through years 1–2, 999–1001, the leap year 2024 and
        // 9998–9999, where leading zeros, the leap day and the four-digit limit can differ, and 97
        // days at a time elsewhere, so every year up to 9999 is still visited.
        const auto daily = [](int y) { return y <= 2 || (y >= 999 && y <= 1001) || y == 2024 || y >= 9998; };
        for (QDate d(1, 1, 1); d.year() < 10000; d = d.addDays(daily(d.year()) ? 1 : 97)) QCOMPARE(format_date(d), d.toString(format));
        // A negative year and the invalid QDate, which must give an empty string, are checked
        // apart from the loop.
        QCOMPARE(format_date(QDate(-44, 3, 15)), QDate(-44, 3, 15).toString(format));
        QCOMPARE(format_date(QDate()), QString());
    }
};

VELMORA_TEST_MAIN(TestDisplayText)
#include "test_display_text.moc"
