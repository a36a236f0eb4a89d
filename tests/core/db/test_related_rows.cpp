/*
 * Tests count_related_rows and delete_related_rows, which take a selector number and an id text
 * and count, as text, or delete the rows the selector ties to that member or aircraft. Fixture
 * builds member A (1), member B (2) and aircraft 10 and 11 with rows across the related tables,
 * and links some of B's rows to A's. One test checks a count for each selector and id. Three check
 * that deleting A or aircraft 10 through every selector leaves the other's rows and nulls B's
 * links into deleted rows. They also check that a caller's rollback restores everything and that
 * bad ids or selectors throw DbError.
 */
#include "core/db/related_rows.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using velmora::test::count;

namespace {

const QString kA = QStringLiteral("1");  // the member being deleted
const QString kB = QStringLiteral("2");  // shares a flight and a transfer with A

// Inserts fields and returns the new row's key, read from the column named by key; the fixture
// keeps these keys to link rows and check links later.
qint64 add(const Db &db, const QString &table, const QString &key, const QList<Field> &fields) { return db.insert(table, fields, key); }

// Member A (1) and aircraft 10 have rows in every related table, with a
// different number of rows per table so that a selector reading the wrong
// table shows. Member B (2) and aircraft 11 have rows of their own, some
// linked to A's.
struct Fixture {
    test::TempClubDb club;
    // Keys of B's rows, and of the shared flight, whose link columns the deletion tests read after
    // A's rows are gone.
    qint64 sharedFlight = 0, bLogbookOnSharedFlight = 0, bTransferHalf = 0, bFeeRow = 0, bRowOnAPayment = 0;

    Fixture()
    {
        const Db &db = club.db();
        // Adds a flight with ID member and id_lietadlo aircraft, and returns its id_let.
        const auto let = [&](int member, int aircraft) {
            return add(db, QStringLiteral("let"), QStringLiteral("id_let"),
                       {{QStringLiteral("ID"), member},
                        {QStringLiteral("id_lietadlo"), aircraft},
                        {QStringLiteral("osoba2"), QStringLiteral("B")}});
        };
        // A flew twice in aircraft 10; B once in 10 and once in 11.
        sharedFlight = let(1, 10);
        let(1, 10);
        let(2, 10);
        let(2, 11);
        // Logbook: A on both of his flights; B as second person on the shared
        // flight, linked to A's flight row.
        const auto log = [&](int member, int aircraft, const QVariant &flight) {
            return add(db, QStringLiteral("zapisnik"), QStringLiteral("id_zapisnik"),
                       {{QStringLiteral("ID"), member}, {QStringLiteral("id_lietadlo"), aircraft}, {QStringLiteral("id_let"), flight}});
        };
        log(1, 10, sharedFlight);
        log(1, 11, QVariant());
        // B's logbook row points at A's flight row; deleting A's flights must null this link, not
        // delete B's row.
        bLogbookOnSharedFlight = log(2, 10, sharedFlight);
        // Payments for the shared flight: one group, both pay.
        const auto pay = [&](int member) {
            // Both payments carry ID 5 and differ only in id_osoba, the payer.
            return add(
                db, QStringLiteral("platba_za_let"), QStringLiteral("id_platba_za_let"),
                {{QStringLiteral("ID"), 5}, {QStringLiteral("id_osoba"), member}, {QStringLiteral("suma"), QStringLiteral("10.00")}});
        };
        const qint64 aPayment = pay(1);
        const qint64 bPayment = pay(2);
        // Cash book: a transfer A -> B linked both ways, and each payer's
        // flight-fee row linked to a payment.
        const qint64 aHalf = add(db, QStringLiteral("pokladna"), QStringLiteral("id_pokladna"), {{QStringLiteral("ID"), 1}});
        // B's half of the transfer links to A's half. A's half could not name B's key when it was
        // inserted, so the UPDATE below closes the link.
        bTransferHalf = add(db, QStringLiteral("pokladna"), QStringLiteral("id_pokladna"),
                            {{QStringLiteral("ID"), 2}, {QStringLiteral("id_pokladna_prevod"), aHalf}});
        db.exec(QStringLiteral("UPDATE pokladna SET id_pokladna_prevod = ? WHERE id_pokladna = ?"), {bTransferHalf, aHalf});
        add(db, QStringLiteral("pokladna"), QStringLiteral("id_pokladna"),
            {{QStringLiteral("ID"), 1}, {QStringLiteral("id_platba_za_let"), aPayment}});
        // B's fee row on B's own payment; its link must survive A's deletion.
        bFeeRow = add(db, QStringLiteral("pokladna"), QStringLiteral("id_pokladna"),
                      {{QStringLiteral("ID"), 2}, {QStringLiteral("id_platba_za_let"), bPayment}});
        // B's second fee row points at A's payment (a payer entered for A).
        bRowOnAPayment = add(db, QStringLiteral("pokladna"), QStringLiteral("id_pokladna"),
                             {{QStringLiteral("ID"), 2}, {QStringLiteral("id_platba_za_let"), aPayment}});
        // A gets three obraty rows and B one, a count no other table of A's has.
        for (int i = 0; i < 3; ++i) add(db, QStringLiteral("obraty"), QStringLiteral("id_obraty"), {{QStringLiteral("ID"), 1}});
        add(db, QStringLiteral("obraty"), QStringLiteral("id_obraty"), {{QStringLiteral("ID"), 2}});
        add(db, QStringLiteral("clenstvo"), QStringLiteral("id_clenstvo"), {{QStringLiteral("ID"), 1}, {QStringLiteral("za_rok"), 2026}});
        add(db, QStringLiteral("clenstvo"), QStringLiteral("id_clenstvo"), {{QStringLiteral("ID"), 2}, {QStringLiteral("za_rok"), 2026}});
        for (int i = 0; i < 4; ++i) add(db, QStringLiteral("kvalifikacie"), QStringLiteral("id_kvalifikacia"), {{QStringLiteral("ID"), 1}});
        add(db, QStringLiteral("kvalifikacie"), QStringLiteral("id_kvalifikacia"), {{QStringLiteral("ID"), 2}});
        // Fuel: A drew twice into aircraft 11, B once into aircraft 10, so
        // the member and aircraft selectors of PHM give different rows.
        const auto fuel = [&](int member, int aircraft) {
            add(db, QStringLiteral("PHM"), QStringLiteral("id_PHM"),
                {{QStringLiteral("ID"), member}, {QStringLiteral("id_lietadlo"), aircraft}});
        };
        fuel(1, 11);
        fuel(1, 11);
        fuel(2, 10);
        // Aircraft 10 gets 2 price rows, 5 sposobilost rows and 6 prehliadky rows, aircraft 11 one
        // of each. With its 3 flights, 2 logbook rows and 1 fuel row, aircraft 10's counts are 3,
        // 2, 1, 2, 5 and 6.
        for (int i = 0; i < 2; ++i)
            add(db, QStringLiteral("cena"), QStringLiteral("id_cena"),
                {{QStringLiteral("id_lietadlo"), 10}, {QStringLiteral("typ_ceny"), QStringLiteral("komerčná")}});
        add(db, QStringLiteral("cena"), QStringLiteral("id_cena"), {{QStringLiteral("id_lietadlo"), 11}});
        for (int i = 0; i < 5; ++i)
            add(db, QStringLiteral("sposobilost"), QStringLiteral("id_sposobilost"), {{QStringLiteral("id_lietadlo"), 10}});
        add(db, QStringLiteral("sposobilost"), QStringLiteral("id_sposobilost"), {{QStringLiteral("id_lietadlo"), 11}});
        for (int i = 0; i < 6; ++i)
            add(db, QStringLiteral("prehliadky"), QStringLiteral("id_dalmady"), {{QStringLiteral("id_lietadlo"), 10}});
        add(db, QStringLiteral("prehliadky"), QStringLiteral("id_dalmady"), {{QStringLiteral("id_lietadlo"), 11}});
    }
    const Db &db() const { return club.db(); }
};

// Selector numbers for member and for aircraft deletion; the tests expect 0, 2, 8, 17 and -1 to
// throw.
const QList<int> kMemberSelectors = {1, 3, 4, 5, 6, 11, 13, 14};
const QList<int> kAircraftSelectors = {7, 9, 10, 12, 15, 16};

}  // namespace

class TestRelatedRows : public QObject {
    Q_OBJECT
private slots:
    void countsPerSelector()
    {
        Fixture f;
        // Counts are written as text because count_related_rows returns text.
        const struct {
            int selector;
            const char *id;
            const char *expected;
        } rows[] = {
            {1, "1", "2"},
            {3, "1", "1"},
            {4, "1", "3"},
            {5, "1", "2"},
            {6, "1", "2"},
            {11, "1", "1"},
            {13, "1", "2"},
            {14, "1", "4"},
            {7, "10", "3"},
            {9, "10", "2"},
            {10, "10", "2"},
            {12, "10", "1"},
            {15, "10", "5"},
            {16, "10", "6"},
            // the other member and aircraft, and numbers nobody has
            {1, "2", "2"},
            {5, "2", "3"},
            {13, "2", "1"},
            {12, "11", "2"},
            {1, "99", "0"},
            {16, "99", "0"},
            // the id is read as a number, blanks around it do not matter
            {4, " 1 ", "3"},
        };
        for (const auto &r : rows) {
            // Each failing row names its selector and id, so one run shows every mismatch, not
            // just the first.
            const QString got = count_related_rows(f.db(), r.selector, QString::fromLatin1(r.id));
            QVERIFY2(got == QString::fromLatin1(r.expected),
                     qPrintable(QStringLiteral("selector %1 id '%2': %3, expected %4")
                                    .arg(r.selector)
                                    .arg(QString::fromLatin1(r.id), got, QString::fromLatin1(r.expected))));
        }
    }

    void memberDeletionKeepsTheOtherMembersRows()
    {
        Fixture f;
        const Db &db = f.db();
        QMap<int, QString> bBefore;
        // B's counts before the deletion; none of them may change.
        for (int s : kMemberSelectors) bBefore[s] = count_related_rows(db, s, kB);
        const QString aircraft10Prices = count_related_rows(db, kAircraftPrices, QStringLiteral("10"));
        {
            // The deletions run inside the caller's transaction, and inTransaction still holding
            // afterwards shows they did not end it.
            Transaction tx(db);
            for (int s : kMemberSelectors) delete_related_rows(db, s, kA);
            QVERIFY(db.inTransaction());
            tx.commit();
        }
        for (int s : kMemberSelectors) {
            QCOMPARE(count_related_rows(db, s, kA), QStringLiteral("0"));
            // Rows of B's that linked to A's rows stay with the link emptied, so B's counts do not
            // drop.
            QCOMPARE(count_related_rows(db, s, kB), bBefore[s]);
        }
        QCOMPARE(count_related_rows(db, kAircraftPrices, QStringLiteral("10")), aircraft10Prices);
        // B's links to A's deleted rows are empty; his own links stay.
        QVERIFY(db.scalar(QStringLiteral("SELECT id_let FROM zapisnik WHERE id_zapisnik = ?"), {f.bLogbookOnSharedFlight}).isNull());
        QVERIFY(db.scalar(QStringLiteral("SELECT id_pokladna_prevod FROM pokladna WHERE id_pokladna = ?"), {f.bTransferHalf}).isNull());
        // This link is to B's own payment and must stay set.
        QVERIFY(!db.scalar(QStringLiteral("SELECT id_platba_za_let FROM pokladna WHERE id_pokladna = ?"), {f.bFeeRow}).isNull());
        // B's row on A's payment stays but loses its link.
        QVERIFY(db.scalar(QStringLiteral("SELECT id_platba_za_let FROM pokladna WHERE id_pokladna = ?"), {f.bRowOnAPayment}).isNull());
    }

    void aircraftDeletionKeepsTheOtherAircraftsRows()
    {
        Fixture f;
        const Db &db = f.db();
        QMap<int, QString> before11;
        for (int s : kAircraftSelectors) before11[s] = count_related_rows(db, s, QStringLiteral("11"));
        // A's fuel drawings went into aircraft 11, so this member count must survive deleting
        // aircraft 10.
        const QString memberFuel = count_related_rows(db, kMemberFuel, kA);
        {
            Transaction tx(db);
            for (int s : kAircraftSelectors) delete_related_rows(db, s, QStringLiteral("10"));
            tx.commit();
        }
        for (int s : kAircraftSelectors) {
            QCOMPARE(count_related_rows(db, s, QStringLiteral("10")), QStringLiteral("0"));
            QCOMPARE(count_related_rows(db, s, QStringLiteral("11")), before11[s]);
        }
        // A's fuel drawings went into aircraft 11 and stay.
        QCOMPARE(count_related_rows(db, kMemberFuel, kA), memberFuel);
    }

    void callerRollbackRestoresTheRows()
    {
        Fixture f;
        const Db &db = f.db();
        {
            Transaction tx(db);
            for (int s : kMemberSelectors) delete_related_rows(db, s, kA);
            QCOMPARE(count_related_rows(db, kMemberFlights, kA), QStringLiteral("0"));
        }  // not committed
        QCOMPARE(count_related_rows(db, kMemberFlights, kA), QStringLiteral("2"));
        QCOMPARE(count_related_rows(db, kMemberTrackedData, kA), QStringLiteral("4"));
        // After the rollback, B's logbook row again points at the shared flight.
        QCOMPARE(count(db, QStringLiteral("SELECT id_let FROM zapisnik WHERE id_zapisnik = ?"), {f.bLogbookOnSharedFlight}),
                 f.sharedFlight);
    }

    void badIdOrSelectorRaisesAndTheCallerRollsBack()
    {
        Fixture f;
        const Db &db = f.db();
        // Empty, blank, non-numeric, SQL-bearing and fractional ids must all throw DbError, for
        // counting and deleting alike.
        for (const QString &id :
             {QString(), QStringLiteral(" "), QStringLiteral("abc"), QStringLiteral("1 OR 1=1"), QStringLiteral("1.5")}) {
            QVERIFY_THROWS_EXCEPTION(DbError, count_related_rows(db, kMemberFlights, id));
            QVERIFY_THROWS_EXCEPTION(DbError, delete_related_rows(db, kMemberFlights, id));
        }
        for (int s : {0, 2, 8, 17, -1}) {
            QVERIFY_THROWS_EXCEPTION(DbError, count_related_rows(db, s, kA));
            QVERIFY_THROWS_EXCEPTION(DbError, delete_related_rows(db, s, kA));
        }
        // A deletion whose last step fails leaves every earlier step undone.
        test::Script script;
        // The last step's empty id throws. run_write must then return false, report one error to
        // the script and undo the first two deletions.
        const bool ok = run_write(db, {QStringLiteral("z_clen"), QStringLiteral("zmazanie clena"), QString(), false}, [&] {
            delete_related_rows(db, kMemberFlights, kA);
            delete_related_rows(db, kMemberCashBook, kA);
            delete_related_rows(db, kMemberFuel, QString());
        });
        QVERIFY(!ok);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(count_related_rows(db, kMemberFlights, kA), QStringLiteral("2"));
        QCOMPARE(count_related_rows(db, kMemberCashBook, kA), QStringLiteral("2"));
        // The failed write must leave no transaction open.
        QVERIFY(!db.inTransaction());
    }
};

VELMORA_TEST_MAIN(TestRelatedRows)
#include "test_related_rows.moc"
