/*
 * Tests the cash-book rows written for flight fees and the links between them and the
 * platba_za_let payment rows. add_flight_fee_cashbook_row writes a pokladna row only for a fee
 * paid from the member's account, storing the payment key in id_platba_za_let. The two finders
 * follow that link in either direction, and find_flight_payment_id refuses a link whose payment
 * belongs to another member. The last test covers the glider-or-balloon instructor check against
 * osoba flags.
 */
#include <QSqlQuery>

#include "members/flight_fees.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Inserts a payment with a fixed amount, paid from the account. It returns the generated
// id_platba_za_let key, so payments differ only in member and note.
qint64 payment_row(const Db &db, qint64 member, const QString &note)
{
    return db.insert(QStringLiteral("platba_za_let"),
                     {{QStringLiteral("ID"), 1},
                      {QStringLiteral("id_osoba"), member},
                      {QStringLiteral("suma"), QStringLiteral("12.50")},
                      {QStringLiteral("poznamka"), note},
                      {QStringLiteral("z_konta"), true}},
                     QStringLiteral("id_platba_za_let"));
}

// A fee for 12,50 on 1 May 2026 with note "OM-1234". flightPaymentKey 0 means no link, and zKonta
// defaults to paying from the account.
FlightFeeRow fee(qint64 member, qint64 paymentKey, bool zKonta = true)
{
    FlightFeeRow r;
    r.date = QDate(2026, 5, 1);
    r.memberNumber = member;
    r.amount = Money::parse(QStringLiteral("12,5"));
    r.note = QStringLiteral("OM-1234");
    r.zKonta = zKonta;
    r.flightPaymentKey = paymentKey;
    return r;
}

}  // namespace

class TestFlightFees : public QObject {
    Q_OBJECT
private slots:
    void cashPayerGetsNoRowAndAccountPayerItsLinkedRow()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        const qint64 pay = payment_row(db, 3, QStringLiteral("Let 1"));
        // A fee not paid from the account returns key 0 and leaves pokladna empty.
        QCOMPARE(add_flight_fee_cashbook_row(db, fee(3, pay, false)), 0);
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT count(*) FROM pokladna"))), 0);

        const qint64 key = add_flight_fee_cashbook_row(db, fee(3, pay));
        QVERIFY(key > 0);
        // The comparisons below read the columns by position, so they depend on this column order.
        QSqlQuery q = db.exec(QStringLiteral("SELECT datum, ID, suma, poznamka, vydaj, z_konta, za_let, typ_platby, ID_sposob_platby, "
                                             "id_platba_za_let FROM pokladna WHERE id_pokladna = ?"),
                              {key});
        QVERIFY(q.next());
        QCOMPARE(date_of(q.value(0)), QDate(2026, 5, 1));
        QCOMPARE(int_of(q.value(1)), 3);
        // The amount parsed from "12,5" is stored as the text "12.50".
        QCOMPARE(q.value(2).toString(), QStringLiteral("12.50"));
        // The stored note is "poplatok za let " followed by the fee's note.
        QCOMPARE(q.value(3).toString(), QStringLiteral("poplatok za let OM-1234"));
        // vydaj, z_konta and za_let are all set, while the payment type and payment method stay
        // null.
        QVERIFY(q.value(4).toBool() && q.value(5).toBool() && q.value(6).toBool());
        QVERIFY(q.value(7).isNull());
        QVERIFY(q.value(8).isNull());
        QCOMPARE(int_of(q.value(9)), pay);
    }

    void findersFollowTheLinkAndTheMember()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        // Two payers of one flight and an older flight with the same
        // amount and note prefix: only the link tells them apart.
        const qint64 pay3 = payment_row(db, 3, QStringLiteral("Let 1"));
        const qint64 pay7 = payment_row(db, 7, QStringLiteral("Let 1"));
        const qint64 pay3b = payment_row(db, 3, QStringLiteral("Let 12"));
        // row3b is written first, so a finder that took the first row with a matching amount and
        // note would wrongly return it for pay3.
        const qint64 row3b = add_flight_fee_cashbook_row(db, fee(3, pay3b));
        const qint64 row3 = add_flight_fee_cashbook_row(db, fee(3, pay3));
        const qint64 row7 = add_flight_fee_cashbook_row(db, fee(7, pay7));
        QCOMPARE(find_flight_fee_cashbook_id(db, pay3), row3);
        QCOMPARE(find_flight_fee_cashbook_id(db, pay7), row7);
        QCOMPARE(find_flight_fee_cashbook_id(db, pay3b), row3b);
        QCOMPARE(find_flight_payment_id(db, row3), pay3);
        QCOMPARE(find_flight_payment_id(db, row7), pay7);
        QCOMPARE(find_flight_payment_id(db, row3b), pay3b);

        // Nothing linked, nothing found.
        QCOMPARE(find_flight_fee_cashbook_id(db, 0), 0);
        // An unknown payment key finds nothing, just as key 0 does.
        QCOMPARE(find_flight_fee_cashbook_id(db, 9999), 0);
        QCOMPARE(find_flight_payment_id(db, 9999), 0);
        // A fee written with key 0 stores no link, so the reverse lookup returns 0.
        const qint64 unlinked = add_flight_fee_cashbook_row(db, fee(3, 0));
        QCOMPARE(find_flight_payment_id(db, unlinked), 0);
        // A link that points at another member's payment is not followed.
        const qint64 wrong = add_flight_fee_cashbook_row(db, fee(5, pay3b));
        QCOMPARE(find_flight_payment_id(db, wrong), 0);
        // pay3b now has two linked rows. The lookup still returns row3b, the one belonging to the
        // payment's own member.
        QCOMPARE(find_flight_fee_cashbook_id(db, pay3b), row3b);
        // Deleting the payment row empties the link.
        db.exec(QStringLiteral("DELETE FROM platba_za_let WHERE id_platba_za_let = ?"), {pay7});
        QCOMPARE(find_flight_payment_id(db, row7), 0);
    }

    // These rows test whether a member number counts as a glider or balloon instructor. An empty
    // number gives false, but a number with no osoba row gives true. Only i_bmoto or i_balon
    // count, so p_bmoto with i_moto does not.
    void instructorTest_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no member row") << QStringLiteral("77") << true;
        QTest::newRow("glider instructor") << QStringLiteral("1") << true;
        QTest::newRow("balloon instructor") << QStringLiteral("2") << true;
        QTest::newRow("pilot and motor instructor") << QStringLiteral("3") << false;
    }
    void instructorTest()
    {
        QFETCH(QString, number);
        QFETCH(bool, expected);
        test::TempClubDb club;
        const Db &db = club.db();
        // Each run inserts the same three persons, with only the listed flags set.
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 1}, {QStringLiteral("i_bmoto"), true}});
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 2}, {QStringLiteral("i_balon"), true}});
        db.insert(QStringLiteral("osoba"),
                  {{QStringLiteral("ID"), 3}, {QStringLiteral("p_bmoto"), true}, {QStringLiteral("i_moto"), true}});
        QCOMPARE(is_member_glider_or_balloon_instructor(db, number), expected);
    }
};

VELMORA_TEST_MAIN(TestFlightFees)
#include "test_flight_fees.moc"
