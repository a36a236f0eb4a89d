/*
 * Qt Test cases cover the aircraft record functions: adding, changing, reading and deleting
 * aircraft, counting their related rows, and the engine-hours and kind checks. Each test works on
 * a temporary club database with a Script that records messages and errors. It then compares the
 * function's return value, the recorded texts and the rows left in the tables. glider gives a
 * valid starting input that tests change one field at a time. two_aircraft_with_records and
 * rows_of seed and count an aircraft with one row in each related table, so a deletion can be
 * checked as all or nothing.
 */
#include <QSqlQuery>

#include "aircraft/aircraft_records.h"
#include "core/settings/settings.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using velmora::test::count;

namespace {

// Kind 7 with unpowered set matches kindsAndUnpoweredKinds. The default number 0 is refused as
// kBadAircraftNumber, so tests that write pass a number. numberProposed false makes the number
// count as typed.
AircraftInput glider(const QString &registration, qint64 number = 0)
{
    AircraftInput in;
    in.number = number;
    in.numberProposed = false;
    in.registration = registration;
    in.typeId = 1;
    in.typeText = QStringLiteral("Zlín Z-43");
    in.ownershipId = 2;
    in.kind = 7;
    in.unpowered = true;
    return in;
}

// Each of these tables refers to an aircraft through id_lietadlo. They are seeded and counted
// together.
const QStringList kRelatedTables = {QStringLiteral("cena"), QStringLiteral("PHM"), QStringLiteral("sposobilost"),
                                    QStringLiteral("prehliadky")};

// Aircraft 1 and 2, each with one price, fuel drawing, technical number and
// inspection.
void two_aircraft_with_records(const Db &db)
{
    for (qint64 n : {1, 2}) {
        db.insert(QStringLiteral("lietadlo"),
                  {{QStringLiteral("ID"), n}, {QStringLiteral("imatrikulacia"), QStringLiteral("OM-%1").arg(n)}});
        for (const QString &t : kRelatedTables) db.insert(t, {{QStringLiteral("id_lietadlo"), n}});
    }
}

// Counts the aircraft row plus its rows in the related tables. An aircraft seeded by
// two_aircraft_with_records gives 1 + 4 = 5.
qint64 rows_of(const Db &db, qint64 number)
{
    qint64 n = count(db, QStringLiteral("SELECT count(*) FROM lietadlo WHERE ID = ?"), {number});
    for (const QString &t : kRelatedTables)
        n += count(db, QStringLiteral("SELECT count(*) FROM %1 WHERE id_lietadlo = ?").arg(t), {number});
    return n;
}

}  // namespace

class TestAircraftRecords : public QObject {
    Q_OBJECT
private slots:
    // Restores every right before each test, since writesNeedTheAircraftRight revokes
    // kRightAircraft.
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    void firstAircraftGetsNumberOneAndItsColumns()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QCOMPARE(highest_aircraft_number(db), 0);
        // On an empty table the highest number is 0, so the proposal is 1.
        AircraftInput in = glider(QStringLiteral("om-1234"), highest_aircraft_number(db) + 1);
        in.numberProposed = true;
        in.aerobatic = true;
        in.active = false;
        QCOMPARE(add_aircraft(in, db), std::optional<qint64>(1));
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT ID, imatrikulacia, id_typ_lietadla, id_typ_vlastnictva, druh_lietadla, motohodiny, "
                                   "vlecna, bezmoto, akrobaticke, ifr, aktivny_zaznam, spojene_pole FROM lietadlo"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), 1);
        // The registration is stored upper-cased: "om-1234" becomes "OM-1234".
        QCOMPARE(q.value(1).toString(), QStringLiteral("OM-1234"));
        QCOMPARE(q.value(2).toLongLong(), 1);
        QCOMPARE(q.value(3).toLongLong(), 2);
        QCOMPARE(q.value(4).toInt(), 7);
        // A new aircraft starts at "0:00" engine hours. spojene_pole joins the registration and
        // the type text with a space.
        QCOMPARE(q.value(5).toString(), QStringLiteral("0:00"));
        QCOMPARE(q.value(6).toBool(), false);
        QCOMPARE(q.value(7).toBool(), true);
        QCOMPARE(q.value(8).toBool(), true);
        QCOMPARE(q.value(9).toBool(), false);
        QCOMPARE(q.value(10).toBool(), false);
        QCOMPARE(q.value(11).toString(), QStringLiteral("OM-1234 Zlín Z-43"));
        QVERIFY(!q.next());
        QVERIFY(script.messages.isEmpty());
        QCOMPARE(highest_aircraft_number(db), 1);
    }

    void keptProposalIsDrawnAgainInsideTheWrite()
    {
        // Another PC recorded number 1 after this PC proposed it.
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        AircraftInput in = glider(QStringLiteral("OM-0001"), 1);
        in.numberProposed = true;
        db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), 1}, {QStringLiteral("imatrikulacia"), QStringLiteral("OM-9999")}});
        // Number 1 was proposed but is now taken, so add_aircraft draws the next free number, 2,
        // inside the write instead of refusing.
        QCOMPARE(add_aircraft(in, db), std::optional<qint64>(2));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM lietadlo WHERE ID = 2 AND imatrikulacia = 'OM-0001'")), 1);
    }

    void takenNumberOrRegistrationWritesNothing_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QString>("message");
        QTest::newRow("typed number taken") << qint64(5) << QStringLiteral("OM-NEW") << QString::fromUtf8(kDuplicateAircraftNumber);
        QTest::newRow("registration taken") << qint64(6) << QStringLiteral("OM-OLD") << QString::fromUtf8(kDuplicateRegistration);
        // Registrations are compared ignoring case, so "om-old" collides with "OM-OLD".
        QTest::newRow("registration taken, other case")
            << qint64(6) << QStringLiteral("om-old") << QString::fromUtf8(kDuplicateRegistration);
    }
    void takenNumberOrRegistrationWritesNothing()
    {
        QFETCH(qint64, number);
        QFETCH(QString, registration);
        QFETCH(QString, message);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QVERIFY(add_aircraft(glider(QStringLiteral("OM-OLD"), 5), db));
        // Cleared so only the second add's messages are compared.
        script.messages.clear();
        QCOMPARE(add_aircraft(glider(registration, number), db), std::nullopt);
        QCOMPARE(script.texts(), QStringList{message});
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM lietadlo")), 1);
        // After a refusal, no transaction may be left open on the connection.
        QVERIFY(!db.inTransaction());
    }

    // What the dialog refuses, adding and changing refuse too: told, nothing
    // written.
    void refusedInputWritesNothing_data()
    {
        // Each row's Change edits one field of an otherwise valid input.
        QTest::addColumn<test::Change<AircraftInput>>("change");
        QTest::addColumn<QString>("message");
        const auto hours = [](const char *text) {
            return test::Change<AircraftInput>([text](AircraftInput &in) { in.engineHours = QString::fromLatin1(text); });
        };
        const auto number = [](qint64 n) { return test::Change<AircraftInput>([n](AircraftInput &in) { in.number = n; }); };
        const QString badHours = QString::fromUtf8(kBadEngineHours), badNumber = QString::fromUtf8(kBadAircraftNumber);
        QTest::newRow("hours letters") << hours("abc") << badHours;
        QTest::newRow("hours below zero") << hours("-5:00") << badHours;
        QTest::newRow("minutes 75") << hours("1:75") << badHours;
        QTest::newRow("hours empty") << hours("") << badHours;
        QTest::newRow("number below zero") << number(-5) << badNumber;
        QTest::newRow("number zero") << number(0) << badNumber;
        // The largest qint64 is refused like the number 0 and negative numbers.
        QTest::newRow("number beyond the column") << number(std::numeric_limits<qint64>::max()) << badNumber;
        QTest::newRow("no registration") << test::Change<AircraftInput>([](AircraftInput &in) { in.registration = QStringLiteral(" "); })
                                         << QString::fromUtf8(kNoRegistration);
        QTest::newRow("no kind") << test::Change<AircraftInput>([](AircraftInput &in) { in.kind = -1; })
                                 << QString::fromUtf8(kNoAircraftKind);
        // The 11 kind labels cover 0 to 10, so 11 and -1 are both refused as kNoAircraftKind.
        QTest::newRow("kind past the list") << test::Change<AircraftInput>([](AircraftInput &in) { in.kind = 11; })
                                            << QString::fromUtf8(kNoAircraftKind);
    }
    void refusedInputWritesNothing()
    {
        QFETCH(test::Change<AircraftInput>, change);
        QFETCH(QString, message);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QVERIFY(add_aircraft(glider(QStringLiteral("OM-AAA"), 1), db));
        AircraftInput added = glider(QStringLiteral("OM-BBB"), 2);
        // The same change is applied to a new aircraft (number 2) and to aircraft 1's existing
        // data. Both add and update must refuse it with the same message and write nothing.
        change(added);
        test::verify_refused(
            db, script, [&] { return add_aircraft(added, db).has_value(); }, message);
        AircraftInput changed = glider(QStringLiteral("OM-AAA"), 1);
        change(changed);
        test::verify_refused(
            db, script, [&] { return update_aircraft(changed, db); }, message);
    }

    void changeKeepsNumberAndChecksOtherRowsOnly()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QVERIFY(add_aircraft(glider(QStringLiteral("OM-AAA"), 1), db));
        QVERIFY(add_aircraft(glider(QStringLiteral("OM-BBB"), 2), db));
        // The third argument is an ID left out of the count. OM-AAA excluding aircraft 1 gives 0,
        // but excluding aircraft 2 gives 1.
        QCOMPARE(count_aircraft_with_registration(db, QStringLiteral("OM-AAA"), 1), 0);
        QCOMPARE(count_aircraft_with_registration(db, QStringLiteral("OM-AAA"), 2), 1);
        QCOMPARE(count_aircraft_with_number(db, 1, 1), 0);
        QCOMPARE(count_aircraft_with_number(db, 1), 1);

        // Its own registration is no duplicate.
        AircraftInput change = glider(QStringLiteral("om-aaa"), 1);
        change.kind = 0;
        change.unpowered = false;
        change.engineHours = QStringLiteral("12:05");
        change.typeText = QStringLiteral("Blaník");
        QVERIFY(update_aircraft(change, db));
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT imatrikulacia, druh_lietadla, bezmoto, motohodiny, spojene_pole FROM lietadlo WHERE ID = 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("OM-AAA"));
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toBool(), false);
        QCOMPARE(q.value(3).toString(), QStringLiteral("12:05"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("OM-AAA Blaník"));
        QVERIFY(script.messages.isEmpty());
        const std::optional<AircraftInput> read = read_aircraft(db, 1);
        QVERIFY(read);
        QCOMPARE(read->registration, QStringLiteral("OM-AAA"));
        QCOMPARE(read->engineHours, QStringLiteral("12:05"));
        // ownershipId 2 comes from glider, showing that read_aircraft returns the stored row;
        // aircraft 3 does not exist, so it gives nothing.
        QCOMPARE(read->ownershipId, 2);
        QCOMPARE(read->unpowered, false);
        QVERIFY(!read_aircraft(db, 3));

        // Another aircraft's registration is.
        change.registration = QStringLiteral("OM-BBB");
        QVERIFY(!update_aircraft(change, db));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kDuplicateRegistration)});
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM lietadlo WHERE imatrikulacia = 'OM-AAA' AND ID = 1")), 1);
    }

    void changingADeletedAircraftIsReported()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        // Aircraft 4 was never stored, so the change reports kAircraftGone and inserts nothing.
        QVERIFY(!update_aircraft(glider(QStringLiteral("OM-GONE"), 4), db));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kAircraftGone)});
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM lietadlo")), 0);
    }

    void aircraftWithALogbookRowIsNotDeleted_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("counts");
        // Each row adds one extra zapisnik or let row to aircraft 1. The expected counts show that
        // row plus the price and PHM rows seeded for it.
        QTest::newRow("logbook row") << QStringLiteral("zapisnik") << QStringLiteral("- lety: 0\r- ceny: 1\r- PHM: 1\r- zápisník: 1\r");
        QTest::newRow("flight") << QStringLiteral("let") << QStringLiteral("- lety: 1\r- ceny: 1\r- PHM: 1\r- zápisník: 0\r");
    }
    void aircraftWithALogbookRowIsNotDeleted()
    {
        QFETCH(QString, table);
        QFETCH(QString, counts);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        two_aircraft_with_records(db);
        db.insert(table, {{QStringLiteral("id_lietadlo"), 1}});
        // Either extra row blocks deletion, and the text ends by telling the user to remove the
        // flights first.
        const AircraftRelations r = count_aircraft_relations(db, 1);
        QVERIFY(r.blocksDeletion());
        const QString expected = QStringLiteral("K lietadlu sú pridružené nasledovné vzťahy:\r\r") + counts +
                                 QStringLiteral("- čísla: 1\r- prehliadky: 1\r\rOdstráňte najskôr lety lietadla, až potom vymažte záznam.");
        QCOMPARE(aircraft_relations_text(r), expected);
        // Also when the flight came from another PC after the question.
        QVERIFY(!delete_aircraft(1, db));
        QCOMPARE(script.texts(), QStringList{expected});
        // The extra blocking row is not in kRelatedTables, so rows_of still counts the aircraft
        // and its four seeded rows.
        QCOMPARE(rows_of(db, 1), 5);
    }

    void deletionTakesEveryRelatedRowAtOnce()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        two_aircraft_with_records(db);
        const AircraftRelations r = count_aircraft_relations(db, 1);
        QVERIFY(!r.blocksDeletion());
        // Without a blocking row, the text ends with the delete question instead.
        QVERIFY(aircraft_relations_text(r).endsWith(QStringLiteral("- prehliadky: 1\r\rSkutočne si prajete vymazať zvolený záznam?")));

        // An injected failure after the related rows went removes nothing.
        test::inject_failure(db, QStringLiteral("BEFORE DELETE ON lietadlo"));
        QVERIFY(!delete_aircraft(1, db));
        QCOMPARE(script.errors.size(), 1);
        // The failure is recorded as an error with this label, and no lock question is asked.
        QCOMPARE(script.errors[0].label, QStringLiteral("zmazanie lietadla"));
        QVERIFY(script.messages.isEmpty());  // no lock question here
        QCOMPARE(rows_of(db, 1), 5);

        // Without the trigger, only aircraft 1's five rows go; aircraft 2 keeps all five of its
        // own.
        test::remove_injected_failure(db, QStringLiteral("lietadlo"));
        QVERIFY(delete_aircraft(1, db));
        QCOMPARE(rows_of(db, 1), 0);
        QCOMPARE(rows_of(db, 2), 5);

        // Deleted meanwhile on another PC: told, not taken for a success.
        script.errors.clear();
        // A second delete finds no aircraft and reports kAircraftGone, not an error.
        QVERIFY(!delete_aircraft(1, db));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kAircraftGone)});
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(rows_of(db, 2), 5);
    }

    void lockedTableOffersTheRetry()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        // OtherWriter holds a write on the same database under the name other_pc, so the add meets
        // a locked table.
        test::OtherWriter other(club, QStringLiteral("other_pc"));
        test::Script script;
        int asked = 0;
        // Every message counts. Questions on the first ask commit the other writer and answer Yes
        // so the retry succeeds; questions on later asks answer No.
        interaction().messageBox = [&](const QString &, const QString &, int kind) {
            ++asked;
            if (kind != kQuestion) return int(kNone);
            if (asked == 1) {
                other.commit();  // the other PC finishes: Yes retries
                return int(kYes);
            }
            return int(kNo);
        };
        AircraftInput in = glider(QStringLiteral("OM-LOCK"), 1);
        in.numberProposed = true;
        QCOMPARE(add_aircraft(in, db), std::optional<qint64>(1));
        QCOMPARE(asked, 1);

        // No ends it with nothing written.
        other.begin();
        // Reset to 1 so the next question is treated as a later one and answered No.
        asked = 1;
        in.registration = QStringLiteral("OM-LOCK2");
        // With No, the add gives up: nullopt, one more question asked, and no second row once the
        // other writer rolls back.
        QCOMPARE(add_aircraft(in, db), std::nullopt);
        QCOMPARE(asked, 2);
        other.rollback();
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM lietadlo")), 1);
    }

    void writesNeedTheAircraftRight()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        program_state().rights[kRightAircraft] = false;
        // Without kRightAircraft, add_aircraft is refused with kNoAircraftRight before writing
        // anything.
        QCOMPARE(add_aircraft(glider(QStringLiteral("OM-X"), 1), db), std::nullopt);
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNoAircraftRight)});
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM lietadlo")), 0);
    }

    void engineHoursFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The valid rows are hours of one or more digits, a colon, and two minute digits below 60.
        // "100:00" passes, but "1:5", "1:60" and "00:-15" fail.
        QTest::newRow("new aircraft") << QStringLiteral("0:00") << true;
        QTest::newRow("as flights write it") << QStringLiteral("01:30") << true;
        QTest::newRow("past 99 hours") << QStringLiteral("100:00") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("colon only") << QStringLiteral(":") << false;
        QTest::newRow("no minutes") << QStringLiteral("12:") << false;
        QTest::newRow("no hours") << QStringLiteral(":30") << false;
        QTest::newRow("minutes 60") << QStringLiteral("1:60") << false;
        QTest::newRow("one minute digit") << QStringLiteral("1:5") << false;
        QTest::newRow("no colon") << QStringLiteral("130") << false;
        QTest::newRow("negative from a reversed flight") << QStringLiteral("00:-15") << false;
        QTest::newRow("two colons") << QStringLiteral("1:00:00") << false;
    }
    void engineHoursFormat()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(is_valid_engine_hours(text), valid);
    }

    void kindsAndUnpoweredKinds()
    {
        QCOMPARE(aircraft_kind_labels().size(), 11);
        QCOMPARE(aircraft_kind_labels().at(7), QStringLiteral("vetroň"));
        QCOMPARE(aircraft_kind_labels().at(10), QStringLiteral("voľný balón"));
        // Of the 11 kinds, only 7 and 10 count as unpowered.
        for (int k = 0; k <= 10; ++k) QCOMPARE(is_unpowered_kind(k), k == 7 || k == 10);
    }
};

// VELMORA_TEST_MAIN builds the test executable's main for this class.
VELMORA_TEST_MAIN(TestAircraftRecords)
#include "test_aircraft_records.moc"
