// Recording glider and motor flights on a temporary club database: the rows,
// their links, the charges and the all-or-nothing transaction.
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

// With the aircraft header too: the window name both use is defined once.
#include "aircraft/aircraft_records.h"
#include "core/settings/settings.h"
#include "flights/flight_deletion.h"
#include "flights/flight_recording.h"
#include "members/balances.h"
#include "members/cashbook.h"
#include "members/member_records.h"
#include "support/club_fixtures.h"
#include "support/flight_entries.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

using GliderChange = Change<GliderFlightEntry>;
using MotorChange = Change<MotorFlightEntry>;

// A member's balance, the sum of his account rows in the cash book (the
// opening row among them) and his last history row.
struct Account {
    Money balance, cashBook, history;
};

// Reads the stored balance, then sums the cash-book rows paid from the account, counting expenses
// (vydaj) as negative. ORDER BY id_obraty DESC puts the latest history row first for scalar.
Account account_of(const Db &db, qint64 member)
{
    Account a;
    a.balance = money_of(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {member}));
    QSqlQuery q = db.exec(QStringLiteral("SELECT suma, vydaj FROM pokladna WHERE ID = ? AND z_konta = ?"), {member, true});
    while (q.next()) a.cashBook += q.value(1).toBool() ? -money_of(q.value(0)) : money_of(q.value(0));
    a.history = money_of(db.scalar(QStringLiteral("SELECT suma FROM obraty WHERE ID = ? ORDER BY id_obraty DESC"), {member}));
    return a;
}

// The valid entry with the row's change is refused under the label with the
// message, every table left as it was.
template <class Entry>
void verify_flight_refused(Entry entry, const Change<Entry> &change, bool (*record)(const Db &, const Entry &), const char *label,
                           const QString &message)
{
    // The change is applied before the snapshot, so only the recording's own writes are compared.
    // Exactly one error report must carry both the label and the message.
    TempClubDb club;
    const Db &db = club.db();
    seed_flying_club(db);
    Script script;
    change(entry);
    const QStringList before = snapshot_all(db);
    QVERIFY(!record(db, entry));
    QCOMPARE(snapshot_all(db), before);
    QCOMPARE(script.errors.size(), 1);
    QCOMPARE(script.errors[0].label, QString::fromLatin1(label));
    QCOMPARE(script.errors[0].message, message);
}

}  // namespace

class TestFlightRecording : public QObject {
    Q_OBJECT
private slots:
    // Every test function starts with the flights right; flightsRightIsChecked takes it away.
    void init() { program_state().rights[kRightFlights] = true; }

    void aerotowWritesEveryRowLinked()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        QVERIFY(add_glider_logbook_flight(db, aerotow_flight()));
        QVERIFY(script.errors.isEmpty());

        // Tow row first, the glider row links to its key.
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT id_let, kniha, aerovlek, id_aerovlek, id_platba, id_lietadlo, osoba2, cena, minuty_letu FROM let ORDER BY id_let"));
        // The tow row comes first: kniha 1, aerovlek set, aircraft 20, 12.00. Its id_platba is
        // group 1, the first group in a fresh database. The glider row follows with kniha 0 and
        // 40.00, and its id_aerovlek is the tow's id.
        QVERIFY(q.next());
        const qint64 towLet = q.value(0).toLongLong();
        QCOMPARE(q.value(1).toInt(), 1);
        QVERIFY(q.value(2).toBool());
        QCOMPARE(q.value(5).toInt(), 20);
        const qint64 group = q.value(4).toLongLong();
        QCOMPARE(group, 1);
        QCOMPARE(q.value(7).toString(), QStringLiteral("12.00"));
        QVERIFY(q.next());
        const qint64 gliderLet = q.value(0).toLongLong();
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(3).toLongLong(), towLet);
        QCOMPARE(q.value(4).toLongLong(), group);
        QCOMPARE(q.value(6).toString(), QStringLiteral("Kováč Ján/2"));  // only a trailing "/" is dropped
        QCOMPARE(q.value(7).toString(), QStringLiteral("40.00"));
        QVERIFY(!q.next());

        // There is one payment row per leg in the group, told apart below by amount and note.
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM platba_za_let WHERE ID = ?"), {group}), 2);
        QCOMPARE(text(db, QStringLiteral("SELECT poznamka FROM platba_za_let WHERE suma = '12.00'")), QStringLiteral("aerovlek OM-MAA"));
        QCOMPARE(text(db, QStringLiteral("SELECT poznamka FROM platba_za_let WHERE suma = '40.00'")),
                 QStringLiteral("poplatok za let OM-1234"));

        // Logbook rows of pilot, second person and tow pilot, each on its leg.
        q = db.exec(QStringLiteral(
            "SELECT ID, id_let, osoba2, instruktorsky_let, id_druh_letu, kniha, id_platba FROM zapisnik ORDER BY id_zapisnik"));
        struct Z {
            int id;
            qint64 let;
            QString osoba2;
            int kind;
            int book;
        };
        // The pilot (1) gets the second person's name and kind 1. The second person (2) gets the
        // pilot's name and kind 2. The tow pilot (3) has no second person, kind 0 and book 1. All
        // three rows carry the group.
        const QList<Z> expected = {{1, gliderLet, QStringLiteral("Kováč Ján/2"), 1, 0},
                                   {2, gliderLet, QStringLiteral("Horák Peter"), 2, 0},
                                   {3, towLet, QString(), 0, 1}};
        for (const Z &z : expected) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), z.id);
            QCOMPARE(q.value(1).toLongLong(), z.let);
            QCOMPARE(q.value(2).toString(), z.osoba2);
            QCOMPARE(q.value(4).toInt(), z.kind);
            QCOMPARE(q.value(5).toInt(), z.book);
            QCOMPARE(q.value(6).toLongLong(), group);
        }
        QVERIFY(!q.next());

        // Two cash-book rows, each tied to its payment row.
        q =
            db.exec(QStringLiteral("SELECT p.poznamka, p.suma, f.suma, p.za_let, p.vydaj, p.datum FROM pokladna p JOIN platba_za_let f "
                                   "ON f.id_platba_za_let = p.id_platba_za_let ORDER BY p.id_pokladna"));
        // The glider fee comes first, then the tow fee. Each is a flight expense dated on the
        // flight's day and equal to its payment row.
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("poplatok za let OM-1234"));
        QCOMPARE(money_of(q.value(1)), money_of(q.value(2)));
        QVERIFY(q.value(3).toBool() && q.value(4).toBool());
        QCOMPARE(date_of(q.value(5)), QDate(2025, 6, 14));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("poplatok za let OM-MAA"));
        QVERIFY(!q.next());

        // Member 1 paid both legs from his account: 100 − 40 − 12 leaves 48.000, with one history
        // row for each charge.
        QCOMPARE(text(db, QStringLiteral("SELECT konto FROM osoba WHERE ID = 1")), QStringLiteral("48.000"));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM obraty WHERE ID = 1")), 2);
        // Glider 10 goes from 100:50 to 101:30 with 40 minutes, and tow 20 from 10:00 to 10:12
        // with 12. These start values are the ones deletionUndoesTheRecording sees restored.
        QCOMPARE(text(db, QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 10")), QStringLiteral("101:30"));
        QCOMPARE(text(db, QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 20")), QStringLiteral("10:12"));
    }

    // Which payment rows, id_platba and charges each payer set-up gives.
    void paymentRules_data()
    {
        QTest::addColumn<QStringList>("amounts");  // glider slots 1-4
        QTest::addColumn<QList<bool>>("zKonta");
        QTest::addColumn<bool>("groupSet");
        QTest::addColumn<int>("paymentRows");
        QTest::addColumn<int>("cashbookRows");
        QTest::addColumn<QString>("balance1");
        QTest::addColumn<QString>("balance2");
        // In both, payers 1 and 2 pay from their accounts and slots 3 and 4 are in cash.
        const QList<bool> both = {true, true, false, false};
        QTest::newRow("payer 1 from the account") << QStringList{"40,00", "", "", ""} << both << true << 1 << 1 << "60.000"
                                                  << "100.000";
        // A single zero share opens no payments: no group, and no payment or cash-book row.
        QTest::newRow("payer 1 at zero alone") << QStringList{"0,00", "", "", ""} << both << false << 0 << 0 << "100.000"
                                               << "100.000";
        // Payer 2's 40,00 opens the payments, so payer 1's zero share also gets a payment row.
        // Only payer 2 gets a cash-book row and a charge.
        QTest::newRow("payer 1 at zero, payer 2 pays") << QStringList{"0,00", "40,00", "", ""} << both << true << 2 << 1 << "100.000"
                                                       << "60.000";
        // A cash share gets a payment row but no cash-book row and no charge. Payer 1's 30,00 from
        // the account leaves member 1 at 70.000.
        QTest::newRow("payer 2 in cash") << QStringList{"30,00", "10,00", "", ""} << QList<bool>{true, false, false, false} << true << 2
                                         << 1 << "70.000"
                                         << "100.000";
        // With every share in cash, there are two payment rows, the group is set, and no balance
        // moves.
        QTest::newRow("both in cash") << QStringList{"30,00", "10,00", "", ""} << QList<bool>{false, false, false, false} << true << 2 << 0
                                      << "100.000"
                                      << "100.000";
    }
    void paymentRules()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QList<bool>, zKonta);
        QFETCH(bool, groupSet);
        QFETCH(int, paymentRows);
        QFETCH(int, cashbookRows);
        QFETCH(QString, balance1);
        QFETCH(QString, balance2);
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        GliderFlightEntry e = glider_flight();
        const QStringList members = {QStringLiteral("1"), QStringLiteral("2"), QString(), QString()};
        // A slot names its member only when it has an amount; empty slots stay wholly empty.
        for (int i = 0; i < 4; ++i) e.payers[i] = {amounts[i].isEmpty() ? QString() : members[i], amounts[i], zKonta[i]};
        QVERIFY(add_glider_logbook_flight(db, e));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 1);
        // A glider flight without a tow has no tow link, which reads as 0 here.
        QCOMPARE(count(db, QStringLiteral("SELECT id_aerovlek FROM let")), 0);
        QCOMPARE(!db.scalar(QStringLiteral("SELECT id_platba FROM let")).isNull(), groupSet);
        // The logbook row carries group 1 exactly when the flight has a group.
        QCOMPARE(count(db, QStringLiteral("SELECT id_platba FROM zapisnik")), groupSet ? 1 : 0);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM platba_za_let")), paymentRows);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM pokladna")), cashbookRows);
        QCOMPARE(text(db, QStringLiteral("SELECT konto FROM osoba WHERE ID = 1")), balance1);
        QCOMPARE(text(db, QStringLiteral("SELECT konto FROM osoba WHERE ID = 2")), balance2);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM zapisnik WHERE ID = 3")), 0);  // no tow pilot
    }

    void secondPersonTextAndRules()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        GliderFlightEntry g = glider_flight();
        g.secondPersonNumber = QStringLiteral("4");
        g.secondPersonDisplay = QStringLiteral("Malá Eva/");
        // The trailing "/" of the display text is dropped in both the flight row and the logbook
        // row.
        QVERIFY(add_glider_logbook_flight(db, g));
        QCOMPARE(text(db, QStringLiteral("SELECT osoba2 FROM let")), QStringLiteral("Malá Eva"));
        QCOMPARE(text(db, QStringLiteral("SELECT osoba2 FROM zapisnik WHERE ID = 1")), QStringLiteral("Malá Eva"));

        MotorFlightEntry m = motor_flight();
        m.secondPersonNumber = QStringLiteral("1");
        m.secondPersonDisplay = QStringLiteral("Horák Peter/");
        m.secondFlightKindId = QStringLiteral("2");
        m.instructorFlight = true;
        m.rules = 1;
        // The motor flight keeps its display text with the "/", unlike the glider flight.
        QVERIFY(add_motor_logbook_flight(db, m));
        QSqlQuery q = db.exec(QStringLiteral("SELECT osoba2, rulez, kniha, id_aerovlek, cena, id_platba FROM let WHERE id_lietadlo = 30"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Horák Peter/"));
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 1);
        QVERIFY(q.value(3).isNull());
        QCOMPARE(q.value(4).toString(), QStringLiteral("130.00"));
        QCOMPARE(q.value(5).toLongLong(), 2);  // the next payment group
        // Member 4's own row comes first, then member 1's as second person. The instructor flag
        // and kind 2 land on the second person's row, and the rules value on both.
        q =
            db.exec(QStringLiteral("SELECT ID, osoba2, rulez, instruktorsky_let, id_druh_letu, id_platba FROM zapisnik WHERE id_lietadlo = "
                                   "30 ORDER BY id_zapisnik"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 4);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Horák Peter/"));
        QCOMPARE(q.value(2).toInt(), 1);
        QVERIFY(!q.value(3).toBool());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("Malá Eva"));
        QCOMPARE(q.value(2).toInt(), 1);
        QVERIFY(q.value(3).toBool());
        QCOMPARE(q.value(4).toInt(), 2);
        QCOMPARE(text(db, QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 30")), QStringLiteral("07:00"));
        // The motor flight's charge takes member 4 below zero, and v_minuse is then set.
        QCOMPARE(text(db, QStringLiteral("SELECT konto FROM osoba WHERE ID = 4")), QStringLiteral("-30.000"));
        QCOMPARE(count(db, QStringLiteral("SELECT v_minuse FROM osoba WHERE ID = 4")), 1);
    }

    // Entries the routine refuses: nothing written, the error report names
    // the operation.
    void refusedEntries_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("day out of range") << 0;
        QTest::newRow("empty date") << 1;
        QTest::newRow("amount without a payer") << 2;
        QTest::newRow("amount not a number") << 3;
        QTest::newRow("minutes not a number") << 4;
        QTest::newRow("unknown payer member") << 5;
        QTest::newRow("landing time not a time") << 6;
    }
    void refusedEntries()
    {
        QFETCH(int, which);
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        GliderFlightEntry e = aerotow_flight();
        // Each case breaks one field of an otherwise valid aerotow.
        switch (which) {
            case 0:
                e.date = QStringLiteral("32.1.2025");
                break;
            case 1:
                e.date.clear();
                break;
            case 2:
                // An amount in a tow slot that has no member number.
                e.tow->payers[1] = {QString(), QStringLiteral("5,00"), false};
                break;
            case 3:
                e.payers[0].amount = QStringLiteral("12,x");
                break;
            case 4:
                e.tow->minutes = QStringLiteral("a");
                break;
            case 5:
                e.tow->payers[0].memberNumber = QStringLiteral("99");
                break;
            case 6:
                e.landingTime = QStringLiteral("25:10");
                break;
        }
        const QStringList before = snapshot(db);
        QVERIFY(!add_glider_logbook_flight(db, e));
        QCOMPARE(snapshot(db), before);
        QCOMPARE(script.errors.size(), 1);
        // Case 5, the unknown tow payer, is reported under the balance-change label "uprav konto";
        // every other case is reported under the glider recording label.
        QCOMPARE(script.errors[0].label, which == 5 ? QStringLiteral("uprav konto") : QStringLiteral("pridat bezmoto kniha"));
    }

    // A time typed as digits is stored as the clock time it reads as, in the
    // flight rows and the personal logbook alike.
    void timesTypedAsDigitsAreStoredAsClockTimes()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        GliderFlightEntry e = aerotow_flight();
        // Digits are typed without a colon: 1000 is read as 10:00, and 1012 and 1040 as the two
        // landing times.
        e.takeoffTime = e.tow->takeoffTime = QStringLiteral("1000");
        e.landingTime = QStringLiteral("1040");
        e.tow->landingTime = QStringLiteral("1012");
        QVERIFY(add_glider_logbook_flight(db, e));
        QVERIFY(script.errors.isEmpty());
        // DISTINCT folds the logbook rows that repeat a leg's times. Sorting by landing puts the
        // tow leg (10:12) before the glider leg (10:40).
        for (const char *table : {"let", "zapisnik"}) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT cas_od, cas_do FROM %1 ORDER BY cas_do").arg(QLatin1String(table)));
            QStringList times;
            while (q.next()) times << q.value(0).toString() + u'-' + q.value(1).toString();
            QCOMPARE(times, QStringList({QStringLiteral("10:00-10:12"), QStringLiteral("10:00-10:40")}));
        }
    }

    // Every share is rounded to the cent once, half away from zero: the
    // payment row, the cash-book row and the balance take the same amount.
    void sharesAreRoundedOnceToTheCent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("charged");  // "" when nothing is charged
        // For example, 12,345 is charged as 12.35 and 0,005 as 0.01. 0,004 rounds to 0.00, which
        // opens no payment.
        QTest::newRow("third decimal rounds up") << "12,345"
                                                 << "12.35";
        QTest::newRow("third decimal rounds down") << "12,344"
                                                   << "12.34";
        QTest::newRow("half a cent") << "0,005"
                                     << "0.01";
        QTest::newRow("below half a cent charges nothing") << "0,004"
                                                           << "";
    }
    void sharesAreRoundedOnceToTheCent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, charged);
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        GliderFlightEntry e = glider_flight();
        // Price and share are equal, so the payer total check passes for every typed value.
        e.price = e.payers[0].amount = typed;
        QVERIFY(add_glider_logbook_flight(db, e));
        QVERIFY(script.errors.isEmpty());
        const Money amount = Money::parse(charged);
        QCOMPARE(text(db, QStringLiteral("SELECT suma FROM platba_za_let")), charged);
        QCOMPARE(text(db, QStringLiteral("SELECT suma FROM pokladna")), charged);
        QCOMPARE(db.scalar(QStringLiteral("SELECT id_platba FROM let")).isNull(), charged.isEmpty());
        const Account a = account_of(db, 1);
        // The balance drops by the rounded amount, for example 100 − 12.35 = 87.65.
        QCOMPARE(a.balance, Money::fromUnits(100) - amount);
        // The seed has no history: the charge writes the only row.
        QCOMPARE(a.history, charged.isEmpty() ? Money() : a.balance);
    }

    // Entries naming what does not exist, or a share below zero: refused with
    // a message naming the field, and no table changes.
    void refusedNamesAndShares_data()
    {
        QTest::addColumn<GliderChange>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("pilot") << GliderChange([](GliderFlightEntry &e) { e.pilotNumber = QStringLiteral("99"); })
                               << "Pilot číslo 99 sa v databáze nenachádza.";
        QTest::newRow("glider") << GliderChange([](GliderFlightEntry &e) { e.aircraftNumber = QStringLiteral("99"); })
                                << "Lietadlo číslo 99 sa v databáze nenachádza.";
        QTest::newRow("second person") << GliderChange([](GliderFlightEntry &e) { e.secondPersonNumber = QStringLiteral("98"); })
                                       << "Druhý pilot/inštruktor číslo 98 sa v databáze nenachádza.";
        QTest::newRow("tow plane") << GliderChange([](GliderFlightEntry &e) { e.tow->aircraftNumber = QStringLiteral("97"); })
                                   << "Vlečné lietadlo číslo 97 sa v databáze nenachádza.";
        QTest::newRow("tow pilot") << GliderChange([](GliderFlightEntry &e) { e.tow->pilotNumber = QStringLiteral("96"); })
                                   << "Pilot vlečného lietadla číslo 96 sa v databáze nenachádza.";
        // Cash payer 2 is an unknown member. Payer 1's 35,00 plus 5,00 keeps the 40,00 glider
        // total, so only the lookup can fail.
        QTest::newRow("cash payer") << GliderChange([](GliderFlightEntry &e) {
            e.payers[0].amount = QStringLiteral("35,00");
            e.payers[1] = {QStringLiteral("95"), QStringLiteral("5,00"), false};
        }) << "Platiteľ \"za let platí 2.\" číslo 95 sa v databáze nenachádza.";
        // A zero share from the account still has its member looked up.
        QTest::newRow("tow payer at zero") << GliderChange([](GliderFlightEntry &e) {
            e.tow->payers[2] = {QStringLiteral("94"), QStringLiteral("0,00"), true};
        }) << "Platiteľ vlečného lietadla \"za let platí 3.\" číslo 94 sa v databáze nenachádza.";
        QTest::newRow("flight type") << GliderChange([](GliderFlightEntry &e) { e.flightTypeId = QStringLiteral("9"); })
                                     << "Typ letu číslo 9 sa v databáze nenachádza.";
        QTest::newRow("second pilot's kind") << GliderChange([](GliderFlightEntry &e) { e.secondFlightKindId = QStringLiteral("9"); })
                                             << "Spôsob letu 2. pilota číslo 9 sa v databáze nenachádza.";
        QTest::newRow("task") << GliderChange([](GliderFlightEntry &e) { e.taskId = QStringLiteral("9"); })
                              << "Úloha číslo 9 sa v databáze nenachádza.";
        QTest::newRow("launch") << GliderChange([](GliderFlightEntry &e) { e.launchMethodId = QStringLiteral("9"); })
                                << "Spôsob štartu číslo 9 sa v databáze nenachádza.";
        // The negative share is reported by its own message rather than by the payer total. 10,00
        // − 10,00 = 0 also misses the 40,00 price.
        QTest::newRow("negative share") << GliderChange([](GliderFlightEntry &e) {
            e.payers[0].amount = QStringLiteral("10,00");
            e.payers[1] = {QStringLiteral("2"), QStringLiteral("-10,00"), true};
        }) << "Suma platiteľa \"za let platí 2.\" je záporná.\rZadajte sumu 0 alebo väčšiu, prosím.";
        // The last gate for the closing check: a leg's payers add up to its
        // price, each amount to the cent as charged.
        QTest::newRow("glider payers short") << GliderChange([](GliderFlightEntry &e) {
            // 10,00 plus 14,00 is 24,00, against the glider price of 40,00.
            e.payers[0].amount = QStringLiteral("10,00");
            e.payers[1] = {QStringLiteral("2"), QStringLiteral("14,00"), true};
        }) << payers_refusal_text(PaidLeg::Glider, "24,00", "40,00");
        // 12,005 rounds to 12,01, one cent above the tow price of 12,00.
        QTest::newRow("tow payer above the price")
            << GliderChange([](GliderFlightEntry &e) { e.tow->payers[0].amount = QStringLiteral("12,005"); })
            << payers_refusal_text(PaidLeg::Tow, "12,01", "12,00");
        // A share in cash, even in slot 4, must not be negative either.
        QTest::newRow("negative tow share in cash") << GliderChange([](GliderFlightEntry &e) {
            e.tow->payers[3] = {QStringLiteral("4"), QStringLiteral("-0,01"), false};
        }) << "Suma platiteľa vlečného lietadla \"za let platí 4.\" je záporná.\rZadajte sumu 0 alebo väčšiu, prosím.";
    }
    void refusedNamesAndShares()
    {
        QFETCH(GliderChange, change);
        QFETCH(QString, message);
        // Runs the shared refusal check on the glider recording with the aerotow entry.
        verify_flight_refused(aerotow_flight(), change, &add_glider_logbook_flight, kGliderWriteLabel, message);
    }

    // A text that is no number is refused in Slovak, naming the field, never
    // with a technical text of the conversion.
    void unreadableNumbersAreRefusedInSlovak_data()
    {
        QTest::addColumn<GliderChange>("change");
        QTest::addColumn<QString>("message");
        const QString amount =
            QStringLiteral("Suma platiteľa %1: zadaná hodnota \"%2\" nie je suma.\rZadajte sumu v tvare 150,50, prosím.");
        const QString slot1 = QStringLiteral("\"za let platí 1.\"");
        // NaN and 1e30 would pass a floating-point conversion, but they are refused as amounts.
        for (const char *typed : {"abc", "NaN", "1e30"})
            QTest::addRow("payer amount %s", typed)
                << GliderChange([=](GliderFlightEntry &e) { e.payers[0].amount = QString::fromLatin1(typed); })
                << amount.arg(slot1, QString::fromLatin1(typed));
        // A text with two decimal commas is not read as an amount.
        QTest::newRow("tow payer amount") << GliderChange([](GliderFlightEntry &e) {
            e.tow->payers[1] = {QStringLiteral("2"), QStringLiteral("1,2,3"), false};
        }) << amount.arg(QStringLiteral("vlečného lietadla \"za let platí 2.\""), QStringLiteral("1,2,3"));
        QTest::newRow("payer number") << GliderChange([](GliderFlightEntry &e) { e.payers[0].memberNumber = QStringLiteral("abc"); })
                                      << QStringLiteral(
                                             "Platiteľ \"za let platí 1.\": zadaná hodnota \"abc\" nie je celé číslo.\r"
                                             "Zadajte celé číslo, prosím.");
        QTest::newRow("pilot number") << GliderChange([](GliderFlightEntry &e) { e.pilotNumber = QStringLiteral("1x"); })
                                      << QStringLiteral("Pilot: zadaná hodnota \"1x\" nie je celé číslo.\rZadajte celé číslo, prosím.");
        QTest::newRow("minutes") << GliderChange([](GliderFlightEntry &e) { e.minutes = QStringLiteral("abc"); })
                                 << QString::fromUtf8(kFlightMinutesMessage);
        QTest::newRow("price") << GliderChange([](GliderFlightEntry &e) { e.price = QStringLiteral("NaN"); })
                               << QStringLiteral("Cena letu: zadaná hodnota \"NaN\" nie je suma.\rZadajte sumu v tvare 150,50, prosím.");
    }
    void unreadableNumbersAreRefusedInSlovak()
    {
        QFETCH(GliderChange, change);
        QFETCH(QString, message);
        verify_flight_refused(aerotow_flight(), change, &add_glider_logbook_flight, kGliderWriteLabel, message);
    }

    void refusedMotorNames_data()
    {
        QTest::addColumn<MotorChange>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("aircraft") << MotorChange([](MotorFlightEntry &e) { e.aircraftNumber = QStringLiteral("99"); })
                                  << "Lietadlo číslo 99 sa v databáze nenachádza.";
        QTest::newRow("pilot's kind") << MotorChange([](MotorFlightEntry &e) { e.pilotFlightKindId = QStringLiteral("9"); })
                                      << "Spôsob letu pilota číslo 9 sa v databáze nenachádza.";
        QTest::newRow("cash payer") << MotorChange([](MotorFlightEntry &e) {
            e.payers[0] = {QStringLiteral("93"), QStringLiteral("130,00"), false};
        }) << "Platiteľ \"za let platí 1.\" číslo 93 sa v databáze nenachádza.";
        // Payer 1 already pays the whole 130,00, so adding 50,00 for payer 2 gives 180,00, above
        // the price.
        QTest::newRow("payers above the price") << MotorChange([](MotorFlightEntry &e) {
            e.payers[1] = {QStringLiteral("1"), QStringLiteral("50,00"), false};
        }) << payers_refusal_text(PaidLeg::Motor, "180,00", "130,00");
        QTest::newRow("payer amount no number") << MotorChange([](MotorFlightEntry &e) { e.payers[0].amount = QStringLiteral("NaN"); })
                                                << "Suma platiteľa \"za let platí 1.\": zadaná hodnota \"NaN\" nie je suma.\r"
                                                   "Zadajte sumu v tvare 150,50, prosím.";
    }
    void refusedMotorNames()
    {
        QFETCH(MotorChange, change);
        QFETCH(QString, message);
        verify_flight_refused(motor_flight(), change, &add_motor_logbook_flight, kMotorWriteLabel, message);
    }

    // Minutes outside one day, amounts past the bound of Money and a year of
    // five digits are refused by both routines before anything is written;
    // the error report says why.
    void limitsAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString minutes = QString::fromUtf8(kFlightMinutesMessage);
        const QString bound = QString::fromUtf8(kAmountBoundMessage);
        const QString date = QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.");
        for (const char *book : {"glider", "motor"}) {
            const QString b = QString::fromLatin1(book);
            // Minutes must lie between 0 and 1440. -300 and 1441 (one past 24 × 60) fail, and
            // 2147483648 is one past the largest int.
            QTest::addRow("%s minutes below zero", book) << b + u'.' + QStringLiteral("minutes") << "-300" << minutes;
            QTest::addRow("%s minutes past a day", book) << b + u'.' + QStringLiteral("minutes") << "1441" << minutes;
            QTest::addRow("%s minutes past int", book) << b + u'.' + QStringLiteral("minutes") << "2147483648" << minutes;
            // These amounts lie beyond the bound of Money, and so does a price of 1000000000.
            QTest::addRow("%s payer amount overflowing", book) << b + u'.' + QStringLiteral("amount") << "922337203685477" << bound;
            QTest::addRow("%s price of a billion", book) << b + u'.' + QStringLiteral("price") << "1000000000" << bound;
            QTest::addRow("%s five-digit year", book) << b + u'.' + QStringLiteral("date") << "1.1.99999" << date;
        }
        QTest::newRow("tow minutes below zero") << "tow.minutes"
                                                << "-300" << minutes;
        QTest::newRow("tow payer amount past the bound") << "tow.amount"
                                                         << "-1000000000" << bound;
    }
    void limitsAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        GliderFlightEntry g = aerotow_flight();
        MotorFlightEntry m = motor_flight();
        // The part after the dot names the field; the prefix picks the leg or book.
        const QString what = field.section(u'.', 1);
        // date is passed as a pointer because the tow rows take the glider entry's date, g.date.
        auto apply = [&](QString &minutes, QString &amount, QString &price, QString *date) {
            if (what == u"minutes") minutes = value;
            if (what == u"amount") amount = value;
            if (what == u"price") price = value;
            if (what == u"date") *date = value;
        };
        if (field.startsWith(u"glider")) apply(g.minutes, g.payers[0].amount, g.price, &g.date);
        if (field.startsWith(u"tow")) apply(g.tow->minutes, g.tow->payers[0].amount, g.tow->price, &g.date);
        if (field.startsWith(u"motor")) apply(m.minutes, m.payers[0].amount, m.price, &m.date);
        const QStringList before = snapshot(db);
        // Only the routine for the changed book is called, and it must refuse.
        QVERIFY(field.startsWith(u"motor") ? !add_motor_logbook_flight(db, m) : !add_glider_logbook_flight(db, g));
        QCOMPARE(snapshot(db), before);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].message, message);
    }

    // A flight of a whole day and one of no minutes are taken; the engine
    // hours move by exactly that and stay in their form.
    void minutesAtTheLimitsAreTaken()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        MotorFlightEntry m = motor_flight();
        // 1440 minutes is 24:00, so the hours go from 05:55 to 29:55; the zero-minute flight then
        // leaves them there.
        m.minutes = QStringLiteral("1440");
        QVERIFY(add_motor_logbook_flight(db, m));
        m.minutes = QStringLiteral("0");
        QVERIFY(add_motor_logbook_flight(db, m));
        QCOMPARE(text(db, QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 30")), QStringLiteral("29:55"));
        QVERIFY(script.errors.isEmpty());
    }

    // A failure at each write step of the aerotow leaves every table as it was.
    void failureAtEachStepRollsBack_data()
    {
        // Each row makes a trigger fail at one write of the aerotow, from the first let insert to
        // the last engine-hours update.
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("condition");
        QTest::newRow("tow let row") << "BEFORE INSERT ON let"
                                     << "NEW.kniha = 1";
        QTest::newRow("tow payment") << "AFTER INSERT ON platba_za_let"
                                     << "NEW.poznamka LIKE 'aerovlek%'";
        QTest::newRow("glider let row") << "AFTER INSERT ON let"
                                        << "NEW.kniha = 0";
        QTest::newRow("glider payment") << "AFTER INSERT ON platba_za_let"
                                        << "NEW.id_osoba = 2";
        QTest::newRow("pilot logbook") << "AFTER INSERT ON zapisnik"
                                       << "NEW.ID = 1";
        QTest::newRow("second person logbook") << "AFTER INSERT ON zapisnik"
                                               << "NEW.ID = 2";
        QTest::newRow("tow pilot logbook") << "AFTER INSERT ON zapisnik"
                                           << "NEW.ID = 3";
        // An empty condition fails the very first cash-book insert.
        QTest::newRow("first cash-book row") << "AFTER INSERT ON pokladna"
                                             << "";
        QTest::newRow("second balance") << "AFTER UPDATE ON osoba"
                                        << "NEW.ID = 2";
        QTest::newRow("balance history") << "AFTER INSERT ON obraty"
                                         << "NEW.ID = 3";
        QTest::newRow("glider engine hours") << "AFTER UPDATE ON lietadlo"
                                             << "NEW.ID = 10";
        QTest::newRow("tow engine hours") << "AFTER UPDATE ON lietadlo"
                                          << "NEW.ID = 20";
    }
    void failureAtEachStepRollsBack()
    {
        QFETCH(QString, event);
        QFETCH(QString, condition);
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        test::inject_failure(db, event, condition);
        Script script;
        GliderFlightEntry e = aerotow_flight();
        // Second payers on both legs pay from their accounts, so every write listed above actually
        // happens. The prices follow the shares to pass the payer total check.
        e.payers[1] = {QStringLiteral("2"), QStringLiteral("5,00"), true};
        e.tow->payers[1] = {QStringLiteral("3"), QStringLiteral("2,00"), true};
        e.price = paid_in_all(e.payers);
        e.tow->price = paid_in_all(e.tow->payers);
        const QStringList before = snapshot(db);
        refresh_club_total_text(db);
        QVERIFY(!add_glider_logbook_flight(db, e));
        QCOMPARE(snapshot(db), before);
        QCOMPARE(script.errors.size(), 1);
        // The injected failure's text reaches the single error report.
        QVERIFY(script.errors[0].message.contains(QStringLiteral("injected")));
        // The shown club total is what is stored, not what was rolled back.
        QCOMPARE(Money::parse(program_state().club_total_text), get_total_of_member_balances(db));
    }

    // A balance that cannot be changed takes the whole flight back.
    void failedBalanceChangeRollsBack()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        // Gives member 3 a stored balance that cannot be read as money.
        db.exec(QStringLiteral("UPDATE osoba SET konto = 'abc' WHERE ID = 3"));
        Script script;
        GliderFlightEntry e = aerotow_flight();
        // Member 3 pays the tow from his account, so his balance has to change.
        e.tow->payers[0].memberNumber = QStringLiteral("3");
        const QStringList before = snapshot(db);
        QVERIFY(!add_glider_logbook_flight(db, e));
        QCOMPARE(snapshot(db), before);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("uprav konto"));
    }

    // Another writer holds the database; "Áno" twice, then it lets go.
    void lockRetryWritesOneFlight()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        test::OtherWriter other(club);
        Script script;
        int asked = 0;
        interaction().messageBox = [&](const QString &, const QString &caption, int) {
            // At the second locked-table question the other writer lets go, so the retry after
            // that Yes succeeds.
            if (caption == u"Tabuľka zamknutá" && ++asked == 2) other.rollback();
            return int(kYes);
        };
        QVERIFY(add_glider_logbook_flight(db, aerotow_flight()));
        QCOMPARE(asked, 2);
        QVERIFY(script.errors.isEmpty());
        // The retries write exactly one flight: two let rows in one group, two payment rows, three
        // logbook rows and two cash-book rows.
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 2);
        QCOMPARE(count(db, QStringLiteral("SELECT count(DISTINCT id_platba) FROM let")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM platba_za_let WHERE ID = 1")), 2);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM zapisnik WHERE id_platba = 1")), 3);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM pokladna")), 2);
    }

    void lockAnsweredNoWritesNothing()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        test::OtherWriter other(club);
        Script script;  // answers "Nie"
        QVERIFY(!add_motor_logbook_flight(db, motor_flight()));
        // Releases the other writer's lock so the count can be read.
        other.rollback();
        QCOMPARE(script.messages.size(), 1);
        QCOMPARE(script.messages[0].caption, QStringLiteral("Tabuľka zamknutá"));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 0);
    }

    void flightsRightIsChecked()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        program_state().rights[kRightFlights] = false;
        QVERIFY(!add_glider_logbook_flight(db, glider_flight()));
        QVERIFY(!add_motor_logbook_flight(db, motor_flight()));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 0);
        QCOMPARE(script.messages.size(), 2);
        // Each routine shows the missing-right message once, and nothing is written.
        QCOMPARE(script.messages[0].text, missing_flights_right_text());
    }

    // Each flight draws its own group; every payment row of a flight has it.
    void groupsAreDistinctPerFlight()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        for (int i = 0; i < 3; ++i) QVERIFY(add_glider_logbook_flight(db, aerotow_flight()));
        // Three flights give three groups, and each glider row shares its group with its own tow
        // row.
        QCOMPARE(count(db, QStringLiteral("SELECT count(DISTINCT ID) FROM platba_za_let")), 3);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let g JOIN let t ON t.id_let = g.id_aerovlek "
                                          "WHERE g.kniha = 0 AND t.id_platba = g.id_platba")),
                 3);
    }

    // Flights with random shares: the balances drop by exactly the charged
    // "z konta" amounts.
    void balancesDropByChargedAmounts()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        // A fixed seed makes the random flights repeatable.
        QRandomGenerator rng(20250614);
        Money charged;
        auto total = [&] {
            Money t;
            QSqlQuery q = db.exec(QStringLiteral("SELECT konto FROM osoba"));
            while (q.next()) t += money_of(q.value(0));
            return t;
        };
        const Money before = total();
        auto random_payers = [&](FlightPayers &payers) {
            for (int i = 0; i < 4; ++i) {
                // About one slot in three stays empty.
                if (rng.bounded(3) == 0) {
                    payers[i] = {};
                    continue;
                }
                const Money amount = Money::fromRaw(qint64(rng.bounded(100000)) * 100);  // up to 999.99
                // Picks a random member from 1 to 4. About half the shares come from the account,
                // and only those are added to charged.
                payers[i] = {QString::number(1 + rng.bounded(4)), amount.toDisplay(2), rng.bounded(2) == 0};
                if (payers[i].zKonta) charged += amount;
            }
        };
        for (int i = 0; i < 40; ++i) {
            GliderFlightEntry e = aerotow_flight();
            random_payers(e.payers);
            random_payers(e.tow->payers);
            // Prices follow the shares so the payer total check passes.
            e.price = paid_in_all(e.payers);
            e.tow->price = paid_in_all(e.tow->payers);
            QVERIFY(add_glider_logbook_flight(db, e));
        }
        QCOMPARE((before - total()).toText(), charged.toText());
        Money booked;
        QSqlQuery q = db.exec(QStringLiteral("SELECT suma FROM pokladna"));
        while (q.next()) booked += money_of(q.value(0));
        // The cash book holds exactly the account charges; cash shares add nothing to it.
        QCOMPARE(booked.toText(), charged.toText());
    }

    // What recording charged, deleting the flight gives back: also the charge
    // of a payer other than payer 1, whose payment row exists only because
    // any amount above zero opens the leg's payments.
    void deletionUndoesTheRecording()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        GliderFlightEntry e = aerotow_flight();
        // Payer 1 gives 0,00 on both legs. Member 2 pays the glider's 40,00 from his account, and
        // member 4 pays the tow's 12,00 in cash.
        e.payers[0] = {QStringLiteral("1"), QStringLiteral("0,00"), true};
        e.payers[1] = {QStringLiteral("2"), QStringLiteral("40,00"), true};
        e.tow->payers[0] = {QStringLiteral("1"), QStringLiteral("0,00"), true};
        e.tow->payers[1] = {QStringLiteral("4"), QStringLiteral("12,00"), false};
        QVERIFY(add_glider_logbook_flight(db, e));
        // count reads the glider row's id here, not a number of rows.
        const qint64 gliderLet = count(db, QStringLiteral("SELECT id_let FROM let WHERE kniha = 0"));
        script.answer(kOk).answer(kYes);
        QCOMPARE(delete_glider_flight(db, gliderLet), DeletionOutcome::Deleted);
        QVERIFY(script.errors.isEmpty());
        for (const QString &table :
             {QStringLiteral("let"), QStringLiteral("zapisnik"), QStringLiteral("platba_za_let"), QStringLiteral("pokladna")})
            QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ") + table), 0);
        QCOMPARE(text(db, QStringLiteral("SELECT konto FROM osoba WHERE ID = 2")), QStringLiteral("100.000"));
        // The engine hours are back at the seeded 100:50 and 10:00.
        QCOMPARE(text(db, QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 10")), QStringLiteral("100:50"));
        QCOMPARE(text(db, QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 20")), QStringLiteral("10:00"));
    }

    // Recordings, deletions, deposits, payments and transfers at random,
    // with shares typed to three decimals: every member's balance agrees
    // with his account rows in the cash book and with his last history row.
    void balancesAgreeWithCashBookAndHistory()
    {
        TempClubDb club;
        const Db &db = club.db();
        // Turns every right on: the test records, deletes and writes cash-book entries.
        std::fill(std::begin(program_state().rights), std::end(program_state().rights), true);
        Script script;
        for (const char *surname : {"Horák", "Kováč", "Vlekár", "Malá"}) {
            MemberInput m;
            m.meno = QStringLiteral("Ján");
            m.priezvisko = QString::fromUtf8(surname);
            m.aktivny = true;
            // Each member opens with 50,5 on his account.
            m.amount = QStringLiteral("50,5");
            QVERIFY(add_member(db, m) > 0);
        }
        add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false, QStringLiteral("100:00"));
        add_aircraft(db, 20, QStringLiteral("OM-MAA"), false, true, QStringLiteral("100:00"));
        add_aircraft(db, 30, QStringLiteral("OM-ZZZ"), false, false, QStringLiteral("100:00"));
        QRandomGenerator rng(20260405);
        const auto member = [&] { return qint64(1 + rng.bounded(4)); };
        // From 0,010 to 99,999.
        const auto amount = [&] { return Money::fromRaw(qint64(10 + rng.bounded(99990)) * 10).toDisplay(3); };
        const auto random_payers = [&](FlightPayers &payers) {
            for (FlightPayer &p : payers)
                p = rng.bounded(3) == 0 ? FlightPayer{} : FlightPayer{QString::number(member()), amount(), rng.bounded(2) == 0};
        };
        QList<qint64> gliders, motors;
        for (int i = 0; i < 300; ++i) {
            // 0 records an aerotow and 1 a motor flight. 2 deletes a recorded flight when one is
            // left. 3 and 4 write a cash-book entry, and 4 is always a transfer expense. A 2 with
            // no flights left also falls to the cash book.
            const int step = int(rng.bounded(5));
            if (step == 0) {
                GliderFlightEntry e = aerotow_flight();
                random_payers(e.payers);
                random_payers(e.tow->payers);
                e.price = paid_in_all(e.payers);
                e.tow->price = paid_in_all(e.tow->payers);
                QVERIFY(add_glider_logbook_flight(db, e));
                gliders << count(db, QStringLiteral("SELECT max(id_let) FROM let WHERE kniha = 0"));
            } else if (step == 1) {
                MotorFlightEntry e = motor_flight();
                random_payers(e.payers);
                e.price = paid_in_all(e.payers);
                QVERIFY(add_motor_logbook_flight(db, e));
                // kniha 1 without aerovlek picks the newest motor flight and leaves tow rows out.
                motors << count(db, QStringLiteral("SELECT max(id_let) FROM let WHERE kniha = 1 AND aerovlek = ?"), {false});
            } else if (step == 2 && !(gliders.isEmpty() && motors.isEmpty())) {
                // Deletes a glider flight when no motor flight is left; when both kinds exist, the
                // choice is random.
                const bool glider = motors.isEmpty() || (!gliders.isEmpty() && rng.bounded(2) == 0);
                QList<qint64> &flights = glider ? gliders : motors;
                // takeAt removes the id, so no flight is deleted twice.
                const qint64 id = flights.takeAt(rng.bounded(int(flights.size())));
                script.answer(kOk).answer(kYes);
                QCOMPARE(glider ? delete_glider_flight(db, id) : delete_motor_flight(db, id), DeletionOutcome::Deleted);
            } else {
                CashbookEntryInput in;
                in.memberNumber = QString::number(member());
                in.date = QStringLiteral("3.2.2026");
                in.amount = amount();
                in.paymentTypeId = QStringLiteral("1");
                in.paymentMethodId = QStringLiteral("1");
                in.vydaj = step == 4 || rng.bounded(2) == 0;
                in.transfer = step == 4;
                // The receiver is the next member, wrapping 4 to 1, so it is never the payer
                // himself.
                if (in.transfer) in.receiverNumber = QString::number(in.memberNumber.toLongLong() % 4 + 1);
                QVERIFY(add_cashbook_entry(db, in) > 0);
            }
        }
        QVERIFY(script.errors.isEmpty());
        for (qint64 id = 1; id <= 4; ++id) {
            const Account a = account_of(db, id);
            // All three values are compared as text at four decimals.
            QCOMPARE(a.cashBook.toText(4), a.balance.toText(4));
            QCOMPARE(a.history.toText(4), a.balance.toText(4));
        }
    }

    // Not a timed test: prints the time per flight when asked for.
    void benchmarkAerotows()
    {
        if (qEnvironmentVariableIsEmpty("VELMORA_BENCHMARK")) QSKIP("set VELMORA_BENCHMARK=1 to run");
        TempClubDb club;
        const Db &db = club.db();
        seed_flying_club(db);
        Script script;
        GliderFlightEntry e = aerotow_flight();
        for (int i = 0; i < 4; ++i) {
            // 4 × 10,00 = 40,00 and 4 × 3,00 = 12,00, the aerotow's glider and tow prices, so the
            // payer check passes. Tow slots 1 and 3 pay from the account, slots 2 and 4 in cash.
            e.payers[i] = {QString::number(i + 1), QStringLiteral("10,00"), true};
            e.tow->payers[i] = {QString::number(i + 1), QStringLiteral("3,00"), i % 2 == 0};
        }
        // A value above 1 sets the number of flights; otherwise 10000 are written.
        const int n = qEnvironmentVariableIntValue("VELMORA_BENCHMARK") > 1 ? qEnvironmentVariableIntValue("VELMORA_BENCHMARK") : 10000;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < n; ++i) QVERIFY(add_glider_logbook_flight(db, e));
        qInfo("%d aerotow flights, %.2f ms per flight", n, double(timer.elapsed()) / n);
    }
};

VELMORA_TEST_MAIN(TestFlightRecording)
#include "test_flight_recording.moc"
