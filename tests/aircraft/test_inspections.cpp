/*
 * Checks inspection records against a temporary club database: adding, changing, reading, deleting
 * and listing them per aircraft, with input checks, right checks and rollback on failed writes.
 * by_hours and by_date build inputs of each kind, listed reads the list through the same query the
 * window uses, and stored reads the raw hodin and datum columns. Club seeds two aircraft, with ids
 * 1 and 2, and collects the messages shown in script.
 */
#include <QSqlQuery>

#include "aircraft/aircraft_records.h"
#include "aircraft/deadlines.h"
#include "aircraft/inspections.h"
#include "core/settings/settings.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Builds an input of the engine-hours kind for type 1 and aircraft 1 unless given otherwise; the
// date stays empty.
InspectionInput by_hours(const QString &hours, const QString &type = QStringLiteral("1"), qint64 aircraft = 1)
{
    return {aircraft, InspectionKind::EngineHours, type, hours, QString()};
}

// Builds an input of the date kind; the hours stay empty.
InspectionInput by_date(const QString &date, const QString &type = QStringLiteral("1"), qint64 aircraft = 1)
{
    return {aircraft, InspectionKind::Date, type, QString(), date};
}

// The aircraft's list as the window opens it: hodin|datum|type label.
QStringList listed(const Db &db, qint64 aircraft)
{
    ListQuery q = inspections_list(aircraft);
    // The query is attached to the database before running, and each cell is formatted by the kind
    // the query reports for its field.
    q.attach(db);
    QSqlQuery r = q.run(db);
    QStringList out;
    while (r.next()) {
        QStringList cells;
        for (const char *f : {"hodin", "datum", "typ_prehliadky"})
            cells << display_text(r.value(QString::fromLatin1(f)), q.kindOf(QString::fromLatin1(f)));
        out << cells.join(u'|');
    }
    return out;
}

// What is stored: hodin and datum, NULL shown as "-".
QString stored(const Db &db, qint64 key)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT hodin, datum FROM prehliadky WHERE id_dalmady = ?"), {key});
    if (!q.next()) return QStringLiteral("<none>");
    return (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString()) + u'|' +
           (q.value(1).isNull() ? QStringLiteral("-") : format_date(date_of(q.value(1))));
}

struct Club {
    test::TempClubDb club;
    test::Script script;
    const Db &db() const { return club.db(); }
    Club()
    {
        test::add_aircraft(db(), 1, QStringLiteral("OM-ABC"), false, false, QStringLiteral("10:00"));
        test::add_aircraft(db(), 2, QStringLiteral("OM-XYZ"), false, false);
    }
};

}  // namespace

class TestInspections : public QObject {
    Q_OBJECT
private slots:
    void init() { program_state().rights[kRightAircraft] = true; }

    // A kind switched by "Upraviť" really switches: the overview decides the
    // kind by hodin alone.
    void eachKindKeepsOnlyItsColumn()
    {
        Club c;
        const qint64 key = add_inspection(c.db(), by_hours(QStringLiteral("50")));
        QVERIFY(key > 0);
        QCOMPARE(stored(c.db(), key), QStringLiteral("50|-"));
        // Reading the row back gives the values the edit dialog is preset with.
        const auto preset = read_inspection(c.db(), key);
        QVERIFY(preset && preset->kind == InspectionKind::EngineHours && preset->hours == u"50" && preset->typeId == u"1");

        // Switching to the date kind clears hodin: the row reads "-|1.7.2026".
        QVERIFY(change_inspection(c.db(), key, by_date(QStringLiteral("1.7.2026"))));
        QCOMPARE(stored(c.db(), key), QStringLiteral("-|1.7.2026"));
        QCOMPARE(read_inspection(c.db(), key)->kind, InspectionKind::Date);
        QCOMPARE(read_inspection(c.db(), key)->date, QStringLiteral("1.7.2026"));
        // The date-kind inspection now shows up as a deadline on 1.7.2026, 21 days after the
        // reference day of 10.6.2026, with the type 1 label and the aircraft's registration.
        const auto due = collect_deadlines(c.db(), QDateTime(QDate(2026, 6, 10), QTime(14, 0)), 30, 10);
        QCOMPARE(due, (QList<DeadlineItem>{{QDate(2026, 7, 1), QStringLiteral("50 hodinová"), QStringLiteral("OM-ABC"), QString(), {}}}));

        // Switching back to hours clears the date again, with no messages or errors along the way.
        QVERIFY(change_inspection(c.db(), key, by_hours(QStringLiteral("100"), QStringLiteral("2"))));
        QCOMPARE(stored(c.db(), key), QStringLiteral("100|-"));
        QVERIFY(c.script.messages.isEmpty() && c.script.errors.isEmpty());
    }

    void listOpensOrderedByHours()
    {
        Club c;
        add_inspection(c.db(), by_hours(QStringLiteral("100"), QStringLiteral("2")));
        add_inspection(c.db(), by_date(QStringLiteral("5.3.2027")));
        add_inspection(c.db(), by_hours(QStringLiteral("50")));
        add_inspection(c.db(), by_hours(QStringLiteral("25"), QStringLiteral("1"), 2));
        // The date-kind row, with empty hodin, comes first, then 50 and 100; aircraft 2's row is
        // not listed.
        QCOMPARE(listed(c.db(), 1), (QStringList{QStringLiteral("|5.3.2027|50 hodinová"), QStringLiteral("50||50 hodinová"),
                                                 QStringLiteral("100||100 hodinová")}));
        QCOMPARE(inspections_report_name(3), QStringLiteral("prehliadka_3"));
    }

    void inputIsCheckedBeforeWriting_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("aircraft");
        QTest::addColumn<QString>("message");
        const QString needHours = QStringLiteral("Zadajte typ prehliadky a počet motohodín, prosím.");
        const QString needDate = QStringLiteral("Zadajte typ prehliadky a dátum, prosím.");
        // Valid hours are whole numbers from 1 to 99999, so 0, "5h" and 100000 all give this
        // message.
        const QString badHours = QStringLiteral("Interval prehliadky zadajte celým počtom motohodín od 1 do 99999, prosím.");
        const QString notDate = QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.");
        const int h = int(InspectionKind::EngineHours), d = int(InspectionKind::Date);
        QTest::newRow("no type") << h << ""
                                 << "50"
                                 << "" << qint64(1) << needHours;
        QTest::newRow("no hours") << h << "1"
                                  << ""
                                  << "1.1.2027" << qint64(1) << needHours;
        QTest::newRow("interval 0") << h << "1"
                                    << "0"
                                    << "" << qint64(1) << badHours;
        QTest::newRow("hours not digits") << h << "1"
                                          << "5h"
                                          << "" << qint64(1) << badHours;
        QTest::newRow("six digits") << h << "1"
                                    << "100000"
                                    << "" << qint64(1) << badHours;
        // For the date kind the hours given are ignored, and only the missing date is reported.
        QTest::newRow("no date") << d << "1"
                                 << "50"
                                 << "" << qint64(1) << needDate;
        QTest::newRow("day out of range") << d << "1"
                                          << ""
                                          << "45.3.2026" << qint64(1) << notDate;
        // 31.2.2026 has valid ranges in each part but is no real date, and gets the same message
        // as a day out of range.
        QTest::newRow("impossible date") << d << "1"
                                         << ""
                                         << "31.2.2026" << qint64(1) << notDate;
        QTest::newRow("unknown type") << h << "99"
                                      << "50"
                                      << "" << qint64(1) << "Typ prehliadky 99 neexistuje.";
        QTest::newRow("aircraft gone") << d << "1"
                                       << ""
                                       << "1.1.2027" << qint64(9) << QString::fromUtf8(kAircraftGone);
    }
    void inputIsCheckedBeforeWriting()
    {
        QFETCH(int, kind);
        QFETCH(QString, type);
        QFETCH(QString, hours);
        QFETCH(QString, date);
        QFETCH(qint64, aircraft);
        QFETCH(QString, message);
        Club c;
        // An existing row is needed so the change path can be tried with the same bad input.
        const qint64 existing = add_inspection(c.db(), by_hours(QStringLiteral("50")));
        const InspectionInput in{aircraft, InspectionKind(kind), type, hours, date};
        QCOMPARE(add_inspection(c.db(), in), qint64(0));
        QVERIFY(!change_inspection(c.db(), existing, in));
        // Add and change each show the message once, and neither writes: one row remains, still
        // "50|-".
        QCOMPARE(c.script.texts(), (QStringList{message, message}));
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("prehliadky")), qint64(1));
        QCOMPARE(stored(c.db(), existing), QStringLiteral("50|-"));
    }

    void changeOfARowDeletedMeanwhileIsNoSuccess()
    {
        Club c;
        const qint64 key = add_inspection(c.db(), by_hours(QStringLiteral("50")));
        // The row is removed behind the code's back, as if another PC deleted it.
        c.db().exec(QStringLiteral("DELETE FROM prehliadky WHERE id_dalmady = ?"), {key});  // another PC
        // Changing it fails with kInspectionGone as a message, not an error, and does not recreate
        // the row.
        QVERIFY(!change_inspection(c.db(), key, by_hours(QStringLiteral("60"))));
        QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kInspectionGone)});
        QVERIFY(c.script.errors.isEmpty());
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("prehliadky")), qint64(0));
        QVERIFY(!read_inspection(c.db(), key));
        // Its deletion is no success either.
        add_inspection(c.db(), by_hours(QStringLiteral("100")));
        test::verify_refused(
            c.db(), c.script, [&] { return delete_inspection(c.db(), key); }, QString::fromUtf8(kInspectionGone));
    }

    void failuresRollBackUnderTheirLabels()
    {
        Club c;
        const qint64 key = add_inspection(c.db(), by_hours(QStringLiteral("50")));
        // Installs a failing trigger for the given event, runs the write, then removes the trigger
        // so the next write starts clean.
        const auto failing = [&](const char *event, const std::function<bool()> &write) {
            test::inject_failure(c.db(), QString::fromLatin1(event));
            const bool written = write();
            test::remove_injected_failure(c.db(), QStringLiteral("prehliadky"));
            return written;
        };
        QVERIFY(!failing("BEFORE INSERT ON prehliadky", [&] { return add_inspection(c.db(), by_hours(QStringLiteral("70"))) != 0; }));
        QVERIFY(
            !failing("BEFORE UPDATE ON prehliadky", [&] { return change_inspection(c.db(), key, by_date(QStringLiteral("1.7.2026"))); }));
        QVERIFY(!failing("BEFORE DELETE ON prehliadky", [&] { return delete_inspection(c.db(), key); }));
        // Each failure is logged as an error from window z_prehliadky; a failed change is logged
        // under the same label as a failed add.
        QCOMPARE(c.script.errors.size(), 3);
        QCOMPARE(c.script.errors[0].window, QStringLiteral("z_prehliadky"));
        QCOMPARE(c.script.errors[0].label, QStringLiteral("Pridat prehliadku"));
        QCOMPARE(c.script.errors[1].label, QStringLiteral("Pridat prehliadku"));
        QCOMPARE(c.script.errors[2].label, QStringLiteral("Zmazanie prehliadky"));
        // The failed change left the row as it was, and once the trigger is gone the deletion
        // succeeds.
        QCOMPARE(stored(c.db(), key), QStringLiteral("50|-"));
        QVERIFY(delete_inspection(c.db(), key));
        QCOMPARE(stored(c.db(), key), QStringLiteral("<none>"));
    }

    void writesNeedTheAircraftRight()
    {
        Club c;
        const qint64 key = add_inspection(c.db(), by_hours(QStringLiteral("50")));
        // With the right cleared, add, change and delete each refuse with one message, the first
        // being kNoAircraftRight, and the row stays untouched.
        program_state().rights[kRightAircraft] = false;
        QCOMPARE(add_inspection(c.db(), by_hours(QStringLiteral("60"))), qint64(0));
        QVERIFY(!change_inspection(c.db(), key, by_hours(QStringLiteral("60"))));
        QVERIFY(!delete_inspection(c.db(), key));
        QCOMPARE(c.script.texts().size(), 3);
        QCOMPARE(c.script.texts().first(), QString::fromUtf8(kNoAircraftRight));
        QCOMPARE(stored(c.db(), key), QStringLiteral("50|-"));
    }
};

VELMORA_TEST_MAIN(TestInspections)
#include "test_inspections.moc"
