/*
 * Tests the aircraft price routines against a temporary club database: adding, changing, reading
 * and deleting a price, the checks on its amount text, the rule of one price per type per
 * aircraft, the access right writes need, and the calculator launcher. Most tests create a fresh
 * database holding aircraft 3 and 4, write through the routines, then read table cena back in
 * insertion order to see what was stored. A test::Script records the messages and error reports
 * the routines raise, so a refusal is checked by its text and by an unchanged table.
 */
#include <QSqlQuery>

#include "aircraft/aircraft_records.h"
#include "aircraft/calculator.h"
#include "aircraft/prices.h"
#include "core/db/lookups.h"
#include "core/settings/settings.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Argument order follows the PriceInput fields: aircraft number, price type id, type label, amount
// text as typed.
PriceInput price(qint64 aircraft, qint64 type, const QString &label, const QString &amount)
{
    return PriceInput{aircraft, type, label, amount};
}

// Field order differs from the SELECT in rows(): column ID fills type and id_lietadlo fills
// aircraft, so braced initialisation must follow this order.
struct Row {
    qint64 type, aircraft;
    QString label, amount;
};

QList<Row> rows(const Db &db)
{
    QList<Row> r;
    // Column ID of cena holds the price type id and typ_ceny its label. Ordering by id_cena gives
    // insertion order, so r[0] is the first price added.
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID, id_lietadlo, typ_ceny, cena_ FROM cena ORDER BY id_cena"));
    while (q.next()) r.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

// The aircraft the prices below belong to.
void add_aircraft_3_and_4(const Db &db)
{
    test::add_aircraft(db, 3, QStringLiteral("OM-0003"), false, false);
    test::add_aircraft(db, 4, QStringLiteral("OM-0004"), false, false);
}

const QString kClub = QStringLiteral("aeroklubová");
const QString kCommercial = QStringLiteral("komerčná");

}  // namespace

class TestPrices : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and turns every right on, so a test that switches one off does not
    // affect the tests after it.
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    void amountIsStoredCanonically()
    {
        test::TempClubDb club;
        test::Script script;
        add_aircraft_3_and_4(club.db());
        // A comma decimal is accepted and stored with a dot and two decimals: "120,5" becomes
        // "120.50".
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("120,5")), club.db()));
        // Extra decimals are rounded to two places, not cut off: "99.999" becomes "100.00".
        QVERIFY(add_price(price(3, 2, kCommercial, QStringLiteral("99.999")), club.db()));
        const QList<Row> r = rows(club.db());
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].type, 1);
        QCOMPARE(r[0].aircraft, 3);
        QCOMPARE(r[0].label, kClub);
        QCOMPARE(r[0].amount, QStringLiteral("120.50"));
        QCOMPARE(r[1].amount, QStringLiteral("100.00"));
        QVERIFY(script.messages.isEmpty());

        // The flight dialogs find the price back from its display text.
        const std::optional<QString> shown = get_price_text_by_id(club.db(), QStringLiteral("3"), QStringLiteral("1"));
        // Display text is the type label followed by the stored amount in brackets. Aircraft and
        // type are passed as text.
        QCOMPARE(shown, std::optional<QString>(QStringLiteral("aeroklubová (120.50)")));
        // Feeding the display text back returns the type id, so the two lookups are inverses for
        // this row.
        QCOMPARE(find_price_id_by_text(club.db(), QStringLiteral("3"), *shown), std::optional<QString>(QStringLiteral("1")));
    }

    void amountMustRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Each row gives an amount text and whether is_valid_price_amount accepts it: a comma
        // decimal, a whole number and zero pass; empty text, a lone separator, two separators and
        // a negative amount fail.
        QTest::newRow("comma") << QStringLiteral("120,5") << true;
        QTest::newRow("whole") << QStringLiteral("80") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("separator only") << QStringLiteral(",") << false;
        QTest::newRow("two separators") << QStringLiteral("1,2,3") << false;
        QTest::newRow("below zero") << QStringLiteral("-10,00") << false;
        QTest::newRow("zero") << QStringLiteral("0") << true;
    }
    void amountMustRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(is_valid_price_amount(text), valid);
    }

    // What the dialog refuses, the routines refuse too: told, nothing written.
    void refusedPriceWritesNothing_data()
    {
        // Each row holds a change applied to an otherwise valid input, plus the message the
        // refusal must show.
        QTest::addColumn<test::Change<PriceInput>>("change");
        QTest::addColumn<QString>("message");
        const QString notPrice = QString::fromUtf8(kBadPriceAmount);
        // The lambda captures only the C-string pointer. All the arguments are literals, so the
        // text is still alive when the change runs later.
        const auto amount = [](const char *text) {
            return test::Change<PriceInput>([text](PriceInput &in) { in.amountText = QString::fromUtf8(text); });
        };
        QTest::newRow("letters") << amount("abc") << notPrice;
        QTest::newRow("exponent") << amount("1e30") << notPrice;
        QTest::newRow("two separators") << amount("12,5,0") << notPrice;
        QTest::newRow("currency sign") << amount("12,50 €") << notPrice;
        QTest::newRow("below zero") << amount("-10,00") << notPrice;
        QTest::newRow("empty") << amount("") << notPrice;
        // Aircraft 99 is never added, so only the aircraft check can refuse this row.
        QTest::newRow("aircraft that does not exist")
            << test::Change<PriceInput>([](PriceInput &in) { in.aircraftNumber = 99; }) << QString::fromUtf8(kAircraftGone);
    }
    void refusedPriceWritesNothing()
    {
        QFETCH(test::Change<PriceInput>, change);
        QFETCH(QString, message);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_aircraft_3_and_4(db);
        // Without a change this input would be accepted, so any refusal comes from the row's
        // change.
        PriceInput in = price(3, 2, kCommercial, QStringLiteral("120,5"));
        change(in);
        test::verify_refused(
            db, script, [&] { return add_price(in, db); }, message);
    }

    // A price past the bound of Money is refused with the bound's message.
    void amountPastTheBoundIsRefused()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_aircraft_3_and_4(db);
        // A refused add must not leave a row behind; the later size check of 1 proves it.
        QVERIFY(!add_price(price(3, 1, kClub, QStringLiteral("922337203685477")), db));
        // The bound lies between these two values: 999999999.99 is accepted, and the update to
        // 1000000000 below is refused.
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("999999999,99")), db));
        const qint64 key = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena")));
        QVERIFY(!update_price(key, price(3, 1, kClub, QStringLiteral("1000000000")), db));
        QCOMPARE(rows(db).size(), 1);
        QCOMPARE(rows(db)[0].amount, QStringLiteral("999999999.99"));
        // Both the refused add and the refused update give the same bound message, once each.
        QCOMPARE(script.texts(), QStringList(2, QString::fromUtf8(kAmountBoundMessage)));
    }

    void changeRefusesWhatIsNoPrice()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_aircraft_3_and_4(db);
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("100")), db));
        const qint64 key = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena")));
        // Each bad amount is checked separately on the same stored row, so a change can be refused
        // for letters and for a negative amount.
        for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("-10,00")})
            test::verify_refused(
                db, script, [&] { return update_price(key, price(3, 1, kClub, bad), db); }, QString::fromUtf8(kBadPriceAmount));
    }

    void oneAircraftHoldsATypeOnce()
    {
        test::TempClubDb club;
        test::Script script;
        add_aircraft_3_and_4(club.db());
        const Db &db = club.db();
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("100")), db));
        // The same type by id or by label; another aircraft may have it.
        QVERIFY(!add_price(price(3, 1, QStringLiteral("iný"), QStringLiteral("5")), db));
        // It is also found by label alone: a new id 7 with the existing label is refused.
        QVERIFY(!add_price(price(3, 7, kClub, QStringLiteral("5")), db));
        // Aircraft 4 may hold type 1 even though aircraft 3 already does.
        QVERIFY(add_price(price(4, 1, kClub, QStringLiteral("5")), db));
        QCOMPARE(script.texts(), (QStringList{QString::fromUtf8(kDuplicatePriceType), QString::fromUtf8(kDuplicatePriceType)}));
        QCOMPARE(rows(db).size(), 2);

        // A flight dialog's price list: the aircraft's own prices, as entered.
        QVERIFY(add_price(price(3, 2, kCommercial, QStringLiteral("99,5")), db));
        // Only the given aircraft's prices are listed, in insertion order, formatted as label with
        // amount in brackets.
        QCOMPARE(price_list_texts(db, 3), (QStringList{QStringLiteral("aeroklubová (100.00)"), QStringLiteral("komerčná (99.50)")}));
        QCOMPARE(price_list_texts(db, 4), QStringList{QStringLiteral("aeroklubová (5.00)")});
        // An aircraft with no prices (5 is never added) gives an empty list, not an error.
        QCOMPARE(price_list_texts(db, 5), QStringList());
    }

    void changeRewritesTypeAndAmountOnly()
    {
        test::TempClubDb club;
        test::Script script;
        add_aircraft_3_and_4(club.db());
        const Db &db = club.db();
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("100")), db));
        QVERIFY(add_price(price(3, 2, kCommercial, QStringLiteral("150")), db));
        // Selecting by ID = 1 picks the row whose price type is 1, not the row with key 1.
        const qint64 first = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena WHERE ID = 1")));

        // Keeping its own type is allowed; the aircraft passed in is ignored.
        QVERIFY(update_price(first, price(99, 1, kClub, QStringLiteral("110,25")), db));
        QCOMPARE(rows(db)[0].amount, QStringLiteral("110.25"));
        QCOMPARE(rows(db)[0].aircraft, 3);
        // read_price gives back the stored row as input: the amount comes back in its stored form,
        // "110.25".
        const std::optional<PriceInput> read = read_price(db, first);
        QVERIFY(read);
        QCOMPARE(read->aircraftNumber, 3);
        QCOMPARE(read->priceTypeText, kClub);
        QCOMPARE(read->amountText, QStringLiteral("110.25"));

        // Another row's type is refused.
        QVERIFY(!update_price(first, price(3, 2, kCommercial, QStringLiteral("1")), db));
        // Only the refused update left a message; the earlier successful calls added none.
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kDuplicatePriceType)});

        // A free type changes both the id and the label.
        db.exec(QStringLiteral("INSERT INTO typ_ceny (id, text_) VALUES (3, 'víkendová')"));
        QVERIFY(update_price(first, price(3, 3, QStringLiteral("víkendová"), QStringLiteral("90")), db));
        QCOMPARE(rows(db)[0].type, 3);
        QCOMPARE(rows(db)[0].label, QStringLiteral("víkendová"));
        QCOMPARE(rows(db)[0].aircraft, 3);

        // A row deleted meanwhile is told, not taken for a success.
        db.exec(QStringLiteral("DELETE FROM cena WHERE id_cena = ?"), {first});
        // Cleared so the check below sees only the message from the update of the missing row.
        script.messages.clear();
        QVERIFY(!update_price(first, price(3, 3, QStringLiteral("víkendová"), QStringLiteral("90")), db));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kPriceGone)});
    }

    void deletionAndItsQuestion()
    {
        test::TempClubDb club;
        test::Script script;
        add_aircraft_3_and_4(club.db());
        const Db &db = club.db();
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("120,5")), db));
        // The question shows the stored "120.50" with a comma and the given currency sign. The \r
        // breaks the line in the message box.
        QCOMPARE(price_delete_question(kClub, rows(db)[0].amount, QStringLiteral("€")),
                 QStringLiteral("Skutočne si prajete vymazať cenu\raeroklubová - 120,50 €?"));
        const qint64 key = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena")));
        QVERIFY(delete_price(key, db));
        QVERIFY(rows(db).isEmpty());
        QVERIFY(script.messages.isEmpty());

        // Deleted meanwhile on another PC: told, not taken for a success.
        QVERIFY(!delete_price(key, db));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kPriceGone)});
        QVERIFY(script.errors.isEmpty());

        // A failing delete rolls back and opens the error report.
        db.exec(QStringLiteral("DROP TABLE cena"));
        QVERIFY(!delete_price(key, db));
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("Zmazanie ceny"));
        QCOMPARE(script.errors[0].window, QStringLiteral("z_cena"));
        // The failed delete must not leave a transaction open on the connection.
        QVERIFY(!db.inTransaction());
    }

    void writingPricesNeedsTheAircraftRight()
    {
        test::TempClubDb club;
        test::Script script;
        add_aircraft_3_and_4(club.db());
        const Db &db = club.db();
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("100")), db));
        const qint64 key = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena")));
        // Only this right is turned off; init() turns it back on for the next test.
        program_state().rights[kRightAircraft] = false;
        QVERIFY(!add_price(price(3, 2, kCommercial, QStringLiteral("1")), db));
        QVERIFY(!update_price(key, price(3, 1, kClub, QStringLiteral("1")), db));
        QVERIFY(!delete_price(key, db));
        QCOMPARE(rows(db).size(), 1);
        QCOMPARE(rows(db)[0].amount, QStringLiteral("100.00"));
        // Each of the three refused calls shows its own message, and none of them changes the
        // stored row.
        QCOMPARE(script.messages.size(), 3);
    }

    void calculatorIsTheFirstInstalled()
    {
        test::Script script;
        // Saved so the real launcher can be put back after both hooks are replaced.
        const CalculatorLauncher saved = calculator_launcher();
        QStringList started;
        // Stub search that reports galculator and xcalc as installed and nothing else.
        calculator_launcher().find = [](const QString &program) {
            return program == u"galculator" || program == u"xcalc" ? QStringLiteral("/usr/bin/") + program : QString();
        };
        // Stub start that records the path instead of launching anything and reports success.
        calculator_launcher().start = [&](const QString &path) {
            started << path;
            return true;
        };
        QVERIFY(open_calculator());
        // Both programs are "installed" but only galculator is started, so the search stops at the
        // first program found and galculator comes before xcalc.
        QCOMPARE(started, QStringList{QStringLiteral("/usr/bin/galculator")});
        QVERIFY(script.messages.isEmpty());

        // With no program found, open_calculator fails and shows kNoCalculator.
        calculator_launcher().find = [](const QString &) { return QString(); };
        QVERIFY(!open_calculator());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNoCalculator)});
        calculator_launcher() = saved;
    }
};

VELMORA_TEST_MAIN(TestPrices)
#include "test_prices.moc"
