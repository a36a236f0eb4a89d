/*
 * Tests adding, listing and deleting the technical records of an aircraft (table sposobilost) and
 * the checks done before writing. Each test builds a Club: a temporary club database holding
 * aircraft 1 and 2, plus a test::Script that records messages and error reports. Tests write
 * through the routines and check the result through the list the window shows, the due-dates
 * overview, row counts and the captured messages. A failure is checked by its message and error
 * label and by the table being left as it was.
 */
#include <QSqlQuery>

#include "aircraft/aircraft_records.h"
#include "aircraft/deadlines.h"
#include "aircraft/technical_records.h"
#include "core/settings/settings.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Parameters follow the TechnicalRecordInput fields in the order used by the brace list below. The
// aircraft defaults to 1.
TechnicalRecordInput record(const QString &numberType, const QString &number, const QString &dateType, const QString &date,
                            qint64 aircraft = 1)
{
    return {aircraft, numberType, number, dateType, date};
}

// The aircraft's list as the window shows it.
QStringList listed(const Db &db, qint64 aircraft)
{
    // Uses the window's own list query, ordered by key so rows come out in insertion order.
    ListQuery q = technical_records_list(aircraft);
    q.order = {{QStringLiteral("id_sposobilost")}};
    // The query is attached to the database before it is run.
    q.attach(db);
    QSqlQuery r = q.run(db);
    QStringList out;
    while (r.next()) {
        QStringList cells;
        for (const char *f : {"imatrikulacia", "typ_cisla", "text_", "typ_datumu", "datum"})
            cells << display_text(r.value(QString::fromLatin1(f)), q.kindOf(QString::fromLatin1(f)));
        out << cells.join(u'|');
    }
    return out;
}

// Members are built in declaration order: the database first, then the script. The constructor
// adds the two aircraft the records point to.
struct Club {
    test::TempClubDb club;
    test::Script script;
    const Db &db() const { return club.db(); }
    Club()
    {
        test::add_aircraft(db(), 1, QStringLiteral("OM-ABC"), false, false);
        test::add_aircraft(db(), 2, QStringLiteral("OM-XYZ"), false, false);
    }
};

}  // namespace

class TestTechnicalRecords : public QObject {
    Q_OBJECT
private slots:
    // Only the aircraft right is turned back on before each test, which undoes
    // writesNeedTheAircraftRight.
    void init() { program_state().rights[kRightAircraft] = true; }

    void addListAndDelete()
    {
        Club c;
        const qint64 dated = add_technical_record(
            c.db(), record(QStringLiteral("1"), QStringLiteral("ARC-7"), QStringLiteral("1"), QStringLiteral("15.6.2026")));
        // A number type with spaces around it (" 2 ") is accepted and listed under its label, like
        // a plain id.
        const qint64 plain = add_technical_record(c.db(), record(QStringLiteral(" 2 "), QStringLiteral("M 123"), QString(), QString()));
        const qint64 other = add_technical_record(c.db(), record(QStringLiteral("3"), QStringLiteral("P-1"), QString(), QString(), 2));
        // Each add returns the new key, and keys grow in insertion order. A refused add returns 0,
        // as inputIsCheckedBeforeWriting shows.
        QVERIFY(dated > 0 && plain > dated && other > plain);
        // Aircraft 2's record is left out. The record without a date shows empty date cells.
        QCOMPARE(listed(c.db(), 1), (QStringList{QStringLiteral("OM-ABC|číslo ARC|ARC-7|platnosť ARC|15.6.2026"),
                                                 QStringLiteral("OM-ABC|číslo motora|M 123||")}));
        // Without date type and date both are stored empty, not as 0 or 1.1.1000.
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("sposobilost"),
                                  QStringLiteral("id_sposobilost = ? AND id_typ_datumu IS NULL AND datum IS NULL"), {plain}),
                 qint64(1));
        // ... and the due-dates overview never lists it.
        const auto due = collect_deadlines(c.db(), QDateTime(QDate(2026, 6, 1), QTime(8, 0)), 180, 10);
        QCOMPARE(due.size(), 1);
        QCOMPARE(due.first().text, QStringLiteral("platnosť ARC"));

        QVERIFY(delete_technical_record(c.db(), dated));
        QCOMPARE(listed(c.db(), 1), QStringList{QStringLiteral("OM-ABC|číslo motora|M 123||")});
        // Deleting aircraft 1's record leaves aircraft 2's record in place.
        QCOMPARE(listed(c.db(), 2).size(), 1);
        QVERIFY(c.script.messages.isEmpty() && c.script.errors.isEmpty());
        // The report name is the table name with the aircraft number appended.
        QCOMPARE(technical_records_report_name(7), QStringLiteral("sposobilost_7"));
    }

    // Deleted on another PC while this one still listed it: told, not
    // taken for a deletion.
    void recordDeletedMeanwhileIsTold()
    {
        Club c;
        const qint64 key = add_technical_record(c.db(), record(QStringLiteral("1"), QStringLiteral("A"), QString(), QString()));
        // A second record is added, so the table is not empty when the deleted key is checked.
        add_technical_record(c.db(), record(QStringLiteral("2"), QStringLiteral("B"), QString(), QString()));
        {
            // A second connection to the same database. The inner scope destroys the Db before
            // Db::close removes the connection by name.
            const Db other = c.club.openOther(QStringLiteral("other_pc"));
            other.exec(QStringLiteral("DELETE FROM sposobilost WHERE id_sposobilost = ?"), {key});
        }
        Db::close(QStringLiteral("other_pc"));
        test::verify_refused(
            c.db(), c.script, [&] { return delete_technical_record(c.db(), key); }, QString::fromUtf8(kTechnicalRecordGone));
    }

    void inputIsCheckedBeforeWriting_data()
    {
        QTest::addColumn<QString>("numberType");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("dateType");
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("aircraft");
        QTest::addColumn<QString>("message");
        // The same message is shown for a missing number type and a missing number.
        const QString required = QStringLiteral("Zadajte typ čísla a číslo, prosím.");
        const QString notDate = QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.");
        QTest::newRow("no number type") << ""
                                        << "A1"
                                        << ""
                                        << "" << qint64(1) << required;
        QTest::newRow("no number") << "1"
                                   << ""
                                   << ""
                                   << "" << qint64(1) << required;
        // The date is checked for a real calendar date, not only for its shape: day 45 and 31
        // February are both refused.
        QTest::newRow("day out of range") << "1"
                                          << "A1"
                                          << "1"
                                          << "45.3.2026" << qint64(1) << notDate;
        QTest::newRow("impossible date") << "1"
                                         << "A1"
                                         << "1"
                                         << "31.2.2026" << qint64(1) << notDate;
        // A date given without a date type is still checked as a date.
        QTest::newRow("not a date") << "1"
                                    << "A1"
                                    << ""
                                    << "x" << qint64(1) << notDate;
        QTest::newRow("unknown number type") << "99"
                                             << "A1"
                                             << ""
                                             << "" << qint64(1) << "Typ čísla 99 neexistuje.";
        // A number type that is not a number gets the same "does not exist" message as an unknown
        // id, with the text quoted as typed.
        QTest::newRow("number type not a number") << "1a"
                                                  << "A1"
                                                  << ""
                                                  << "" << qint64(1) << "Typ čísla 1a neexistuje.";
        QTest::newRow("unknown date type") << "1"
                                           << "A1"
                                           << "99"
                                           << "1.1.2027" << qint64(1) << "Typ dátumu 99 neexistuje.";
        // Aircraft 9 is never added to the Club.
        QTest::newRow("aircraft gone") << "1"
                                       << "A1"
                                       << ""
                                       << "" << qint64(9) << QString::fromUtf8(kAircraftGone);
    }
    void inputIsCheckedBeforeWriting()
    {
        QFETCH(QString, numberType);
        QFETCH(QString, number);
        QFETCH(QString, dateType);
        QFETCH(QString, date);
        QFETCH(qint64, aircraft);
        QFETCH(QString, message);
        Club c;
        // A refusal returns key 0, shows exactly one message and writes no row.
        QCOMPARE(add_technical_record(c.db(), record(numberType, number, dateType, date, aircraft)), qint64(0));
        QCOMPARE(c.script.texts(), QStringList{message});
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("sposobilost")), qint64(0));
    }

    void failuresRollBackUnderTheirLabels()
    {
        Club c;
        const qint64 kept = add_technical_record(c.db(), record(QStringLiteral("1"), QStringLiteral("A"), QString(), QString()));
        // Makes the insert fail inside the database, so the add goes to its error path.
        test::inject_failure(c.db(), QStringLiteral("BEFORE INSERT ON sposobilost"));
        QCOMPARE(add_technical_record(c.db(), record(QStringLiteral("1"), QStringLiteral("B"), QString(), QString())), qint64(0));
        // Removed before the delete failure is injected, so the delete fails for its own reason
        // only.
        test::remove_injected_failure(c.db(), QStringLiteral("sposobilost"));
        test::inject_failure(c.db(), QStringLiteral("BEFORE DELETE ON sposobilost"));
        QVERIFY(!delete_technical_record(c.db(), kept));
        QCOMPARE(c.script.errors.size(), 2);
        // Both failures open the error report of this window, each under its routine's own label.
        QCOMPARE(c.script.errors[0].window, QStringLiteral("z_Sposobilost"));
        QCOMPARE(c.script.errors[0].label, QStringLiteral("Pridat sposobilost"));
        QCOMPARE(c.script.errors[1].label, QStringLiteral("Zmazanie sposobilost"));
        // Only the record added before the failures is left, so the failed insert and the failed
        // delete both rolled back.
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("sposobilost")), qint64(1));
    }

    void writesNeedTheAircraftRight()
    {
        Club c;
        const qint64 kept = add_technical_record(c.db(), record(QStringLiteral("1"), QStringLiteral("A"), QString(), QString()));
        program_state().rights[kRightAircraft] = false;
        QCOMPARE(add_technical_record(c.db(), record(QStringLiteral("1"), QStringLiteral("B"), QString(), QString())), qint64(0));
        QVERIFY(!delete_technical_record(c.db(), kept));
        // Each refused write shows the missing-right message once, and the kept record stays.
        QCOMPARE(c.script.texts(), (QStringList{QString::fromUtf8(kNoAircraftRight), QString::fromUtf8(kNoAircraftRight)}));
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("sposobilost")), qint64(1));
    }
};

VELMORA_TEST_MAIN(TestTechnicalRecords)
#include "test_technical_records.moc"
