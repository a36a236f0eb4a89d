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
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

void seed(const Db &db)
{
    add_member(db, 1, QStringLiteral("Horák"), QStringLiteral("100.000"), QStringLiteral("Peter"));
    add_member(db, 2, QStringLiteral("Kováč"), QStringLiteral("100.000"), QStringLiteral("Ján"), QStringLiteral("2"));
    add_member(db, 3, QStringLiteral("Vlekár"), QStringLiteral("100.000"), QStringLiteral("Igor"));
    add_member(db, 4, QStringLiteral("Malá"), QStringLiteral("100.000"), QStringLiteral("Eva"));
    add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false, QStringLiteral("100:50"));
    add_aircraft(db, 20, QStringLiteral("OM-MAA"), false, true, QStringLiteral("10:00"));
    add_aircraft(db, 30, QStringLiteral("OM-ZZZ"), false, false, QStringLiteral("5:55"));
}

GliderFlightEntry glider_flight()
{
    GliderFlightEntry e;
    e.date = QStringLiteral("14.6.2025");
    e.aircraftNumber = QStringLiteral("10");
    e.registration = QStringLiteral("OM-1234");
    e.pilotNumber = QStringLiteral("1");
    e.pilotDisplay = QStringLiteral("Horák Peter");
    e.winch = true;
    e.flightTypeId = QStringLiteral("1");
    e.pilotFlightKindId = QStringLiteral("1");
    e.taskId = QStringLiteral("1");
    e.launchMethodId = QStringLiteral("2");
    e.starts = QStringLiteral("1");
    e.distanceKm = QStringLiteral("0");
    e.takeoffTime = QStringLiteral("10:00");
    e.landingTime = QStringLiteral("10:40");
    e.takeoffPlace = e.landingPlace = QStringLiteral("LZIB");
    e.minutes = QStringLiteral("40");
    e.price = QStringLiteral("40,00");
    e.payers[0] = {QStringLiteral("1"), QStringLiteral("40,00"), true};
    return e;
}

GliderFlightEntry aerotow_flight()
{
    GliderFlightEntry e = glider_flight();
    e.winch = false;
    e.aerotow = true;
    e.launchMethodId = QStringLiteral("1");
    e.secondPersonNumber = QStringLiteral("2");
    e.secondPersonDisplay = QStringLiteral("Kováč Ján/2");
    e.secondFlightKindId = QStringLiteral("2");
    TowLegEntry t;
    t.aircraftNumber = QStringLiteral("20");
    t.registration = QStringLiteral("OM-MAA");
    t.pilotNumber = QStringLiteral("3");
    t.takeoffTime = QStringLiteral("10:00");
    t.landingTime = QStringLiteral("10:12");
    t.takeoffPlace = t.landingPlace = QStringLiteral("LZIB");
    t.minutes = QStringLiteral("12");
    t.price = QStringLiteral("12,00");
    t.starts = QStringLiteral("1");
    t.payers[0] = {QStringLiteral("1"), QStringLiteral("12,00"), true};
    e.tow = t;
    return e;
}

MotorFlightEntry motor_flight()
{
    MotorFlightEntry e;
    e.date = QStringLiteral("2.7.2025");
    e.aircraftNumber = QStringLiteral("30");
    e.registration = QStringLiteral("OM-ZZZ");
    e.pilotNumber = QStringLiteral("4");
    e.pilotDisplay = QStringLiteral("Malá Eva");
    e.flightTypeId = QStringLiteral("2");
    e.pilotFlightKindId = QStringLiteral("1");
    e.takeoffTime = QStringLiteral("8:00");
    e.landingTime = QStringLiteral("9:05");
    e.minutes = QStringLiteral("65");
    e.price = QStringLiteral("130,00");
    e.starts = QStringLiteral("1");
    e.payers[0] = {QStringLiteral("4"), QStringLiteral("130,00"), true};
    return e;
}

qint64 count(const Db &db, const QString &sql, const QVariantList &params = {}) { return int_of(db.scalar(sql, params)); }
QString text(const Db &db, const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toString(); }

}  // namespace

class TestFlightRecording : public QObject {
    Q_OBJECT
private slots:
    void init() { program_state().rights[kRightFlights] = true; }

    void aerotowWritesEveryRowLinked()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        QVERIFY(add_glider_logbook_flight(db, aerotow_flight()));
        QVERIFY(script.errors.isEmpty());

        // Tow row first, the glider row links to its key.
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT id_let, kniha, aerovlek, id_aerovlek, id_platba, id_lietadlo, osoba2, cena, minuty_letu FROM let ORDER BY id_let"));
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
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("poplatok za let OM-1234"));
        QCOMPARE(money_of(q.value(1)), money_of(q.value(2)));
        QVERIFY(q.value(3).toBool() && q.value(4).toBool());
        QCOMPARE(date_of(q.value(5)), QDate(2025, 6, 14));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("poplatok za let OM-MAA"));
        QVERIFY(!q.next());

        QCOMPARE(text(db, QStringLiteral("SELECT konto FROM osoba WHERE ID = 1")), QStringLiteral("48.000"));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM obraty WHERE ID = 1")), 2);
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
        const QList<bool> both = {true, true, false, false};
        QTest::newRow("payer 1 from the account") << QStringList{"40,00", "", "", ""} << both << true << 1 << 1 << "60.000"
                                                  << "100.000";
        QTest::newRow("payer 1 at zero alone") << QStringList{"0,00", "", "", ""} << both << false << 0 << 0 << "100.000"
                                               << "100.000";
        QTest::newRow("payer 1 at zero, payer 2 pays") << QStringList{"0,00", "10,00", "", ""} << both << true << 2 << 1 << "100.000"
                                                       << "90.000";
        QTest::newRow("payer 2 in cash") << QStringList{"30,00", "10,00", "", ""} << QList<bool>{true, false, false, false} << true << 2
                                         << 1 << "70.000"
                                         << "100.000";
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
        seed(db);
        Script script;
        GliderFlightEntry e = glider_flight();
        const QStringList members = {QStringLiteral("1"), QStringLiteral("2"), QString(), QString()};
        for (int i = 0; i < 4; ++i) e.payers[i] = {amounts[i].isEmpty() ? QString() : members[i], amounts[i], zKonta[i]};
        QVERIFY(add_glider_logbook_flight(db, e));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT id_aerovlek FROM let")), 0);
        QCOMPARE(!db.scalar(QStringLiteral("SELECT id_platba FROM let")).isNull(), groupSet);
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
        seed(db);
        Script script;
        GliderFlightEntry g = glider_flight();
        g.secondPersonNumber = QStringLiteral("4");
        g.secondPersonDisplay = QStringLiteral("Malá Eva/");
        QVERIFY(add_glider_logbook_flight(db, g));
        QCOMPARE(text(db, QStringLiteral("SELECT osoba2 FROM let")), QStringLiteral("Malá Eva"));
        QCOMPARE(text(db, QStringLiteral("SELECT osoba2 FROM zapisnik WHERE ID = 1")), QStringLiteral("Malá Eva"));

        MotorFlightEntry m = motor_flight();
        m.secondPersonNumber = QStringLiteral("1");
        m.secondPersonDisplay = QStringLiteral("Horák Peter/");
        m.secondFlightKindId = QStringLiteral("2");
        m.instructorFlight = true;
        m.rules = 1;
        QVERIFY(add_motor_logbook_flight(db, m));
        QSqlQuery q = db.exec(QStringLiteral("SELECT osoba2, rulez, kniha, id_aerovlek, cena, id_platba FROM let WHERE id_lietadlo = 30"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Horák Peter/"));
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 1);
        QVERIFY(q.value(3).isNull());
        QCOMPARE(q.value(4).toString(), QStringLiteral("130.00"));
        QCOMPARE(q.value(5).toLongLong(), 2);  // the next payment group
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
        seed(db);
        Script script;
        GliderFlightEntry e = aerotow_flight();
        switch (which) {
            case 0:
                e.date = QStringLiteral("32.1.2025");
                break;
            case 1:
                e.date.clear();
                break;
            case 2:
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
        QCOMPARE(script.errors[0].label, which == 5 ? QStringLiteral("uprav konto") : QStringLiteral("pridat bezmoto kniha"));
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
            QTest::addRow("%s minutes below zero", book) << b + u'.' + QStringLiteral("minutes") << "-300" << minutes;
            QTest::addRow("%s minutes past a day", book) << b + u'.' + QStringLiteral("minutes") << "1441" << minutes;
            QTest::addRow("%s minutes past int", book) << b + u'.' + QStringLiteral("minutes") << "2147483648" << minutes;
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
        seed(db);
        Script script;
        GliderFlightEntry g = aerotow_flight();
        MotorFlightEntry m = motor_flight();
        const QString what = field.section(u'.', 1);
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
        seed(db);
        Script script;
        MotorFlightEntry m = motor_flight();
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
        seed(db);
        test::inject_failure(db, event, condition);
        Script script;
        GliderFlightEntry e = aerotow_flight();
        e.payers[1] = {QStringLiteral("2"), QStringLiteral("5,00"), true};
        e.tow->payers[1] = {QStringLiteral("3"), QStringLiteral("2,00"), true};
        const QStringList before = snapshot(db);
        refresh_club_total_text(db);
        QVERIFY(!add_glider_logbook_flight(db, e));
        QCOMPARE(snapshot(db), before);
        QCOMPARE(script.errors.size(), 1);
        QVERIFY(script.errors[0].message.contains(QStringLiteral("injected")));
        // The shown club total is what is stored, not what was rolled back.
        QCOMPARE(Money::parse(program_state().club_total_text), get_total_of_member_balances(db));
    }

    // A balance that cannot be changed takes the whole flight back.
    void failedBalanceChangeRollsBack()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        db.exec(QStringLiteral("UPDATE osoba SET konto = 'abc' WHERE ID = 3"));
        Script script;
        GliderFlightEntry e = aerotow_flight();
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
        seed(db);
        test::OtherWriter other(club);
        Script script;
        int asked = 0;
        interaction().messageBox = [&](const QString &, const QString &caption, int) {
            if (caption == u"Tabuľka zamknutá" && ++asked == 2) other.rollback();
            return int(kYes);
        };
        QVERIFY(add_glider_logbook_flight(db, aerotow_flight()));
        QCOMPARE(asked, 2);
        QVERIFY(script.errors.isEmpty());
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
        seed(db);
        test::OtherWriter other(club);
        Script script;  // answers "Nie"
        QVERIFY(!add_motor_logbook_flight(db, motor_flight()));
        other.rollback();
        QCOMPARE(script.messages.size(), 1);
        QCOMPARE(script.messages[0].caption, QStringLiteral("Tabuľka zamknutá"));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 0);
    }

    void flightsRightIsChecked()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        program_state().rights[kRightFlights] = false;
        QVERIFY(!add_glider_logbook_flight(db, glider_flight()));
        QVERIFY(!add_motor_logbook_flight(db, motor_flight()));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 0);
        QCOMPARE(script.messages.size(), 2);
        QCOMPARE(script.messages[0].text, missing_flights_right_text());
    }

    // Each flight draws its own group; every payment row of a flight has it.
    void groupsAreDistinctPerFlight()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        for (int i = 0; i < 3; ++i) QVERIFY(add_glider_logbook_flight(db, aerotow_flight()));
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
        seed(db);
        Script script;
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
                if (rng.bounded(3) == 0) {
                    payers[i] = {};
                    continue;
                }
                const Money amount = Money::fromRaw(qint64(rng.bounded(100000)) * 100);  // up to 999.99
                payers[i] = {QString::number(1 + rng.bounded(4)), amount.toDisplay(2), rng.bounded(2) == 0};
                if (payers[i].zKonta) charged += amount;
            }
        };
        for (int i = 0; i < 40; ++i) {
            GliderFlightEntry e = aerotow_flight();
            random_payers(e.payers);
            random_payers(e.tow->payers);
            QVERIFY(add_glider_logbook_flight(db, e));
        }
        QCOMPARE((before - total()).toText(), charged.toText());
        Money booked;
        QSqlQuery q = db.exec(QStringLiteral("SELECT suma FROM pokladna"));
        while (q.next()) booked += money_of(q.value(0));
        QCOMPARE(booked.toText(), charged.toText());
    }

    // What recording charged, deleting the flight gives back: also the charge
    // of a payer other than payer 1, whose payment row exists only because
    // any amount above zero opens the leg's payments.
    void deletionUndoesTheRecording()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        GliderFlightEntry e = aerotow_flight();
        e.payers[0] = {QStringLiteral("1"), QStringLiteral("0,00"), true};
        e.payers[1] = {QStringLiteral("2"), QStringLiteral("40,00"), true};
        e.tow->payers[0] = {QStringLiteral("1"), QStringLiteral("0,00"), true};
        e.tow->payers[1] = {QStringLiteral("4"), QStringLiteral("12,00"), false};
        QVERIFY(add_glider_logbook_flight(db, e));
        const qint64 gliderLet = count(db, QStringLiteral("SELECT id_let FROM let WHERE kniha = 0"));
        script.answer(kOk).answer(kYes);
        QCOMPARE(delete_glider_flight(db, gliderLet), DeletionOutcome::Deleted);
        QVERIFY(script.errors.isEmpty());
        for (const QString &table :
             {QStringLiteral("let"), QStringLiteral("zapisnik"), QStringLiteral("platba_za_let"), QStringLiteral("pokladna")})
            QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM ") + table), 0);
        QCOMPARE(text(db, QStringLiteral("SELECT konto FROM osoba WHERE ID = 2")), QStringLiteral("100.000"));
        QCOMPARE(text(db, QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 10")), QStringLiteral("100:50"));
        QCOMPARE(text(db, QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 20")), QStringLiteral("10:00"));
    }

    // Not a timed test: prints the time per flight when asked for.
    void benchmarkAerotows()
    {
        if (qEnvironmentVariableIsEmpty("VELMORA_BENCHMARK")) QSKIP("set VELMORA_BENCHMARK=1 to run");
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        GliderFlightEntry e = aerotow_flight();
        for (int i = 0; i < 4; ++i) {
            e.payers[i] = {QString::number(i + 1), QStringLiteral("10,00"), true};
            e.tow->payers[i] = {QString::number(i + 1), QStringLiteral("3,00"), i % 2 == 0};
        }
        const int n = qEnvironmentVariableIntValue("VELMORA_BENCHMARK") > 1 ? qEnvironmentVariableIntValue("VELMORA_BENCHMARK") : 10000;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < n; ++i) QVERIFY(add_glider_logbook_flight(db, e));
        qInfo("%d aerotow flights, %.2f ms per flight", n, double(timer.elapsed()) / n);
    }
};

VELMORA_TEST_MAIN(TestFlightRecording)
#include "test_flight_recording.moc"
