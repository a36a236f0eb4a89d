/*
 * Checks the member balance routines against a TempClubDb: change_member_balance given text or
 * Money, the club total and its display text, the history rows in obraty,
 * normalise_account_balances and the per-key deletions. Each test builds its own TempClubDb and a
 * test::Script, which collects the messages and error reports the routines raise, so a test can
 * assert both what the tables hold and what the user was told. Data-driven cases pair a stored
 * konto text with an amount and the exact texts expected back. Refusal cases check that a throw
 * leaves the rows, the transaction state and the club total text as they were.
 */
#include <QSqlQuery>

#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/member_records.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Adds a member under a fixed name, passing the id again as text for the last field, so only the
// id and the stored konto vary between tests.
void add_member(const Db &db, qint64 id, const QVariant &konto)
{
    test::add_member(db, id, QStringLiteral("Člen"), konto, QString::number(id));
}

// Returns the stored value untouched, so a test can compare the exact text written, including its
// decimals and separator, and can also see a NULL.
QVariant konto_of(const Db &db, qint64 id) { return db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {id}); }
// Reads v_minuse for one member; tests compare it with the sign of the balance just written.
bool minus_of(const Db &db, qint64 id) { return db.scalar(QStringLiteral("SELECT v_minuse FROM osoba WHERE ID = ?"), {id}).toBool(); }

}  // namespace

class TestBalances : public QObject {
    Q_OBJECT
private slots:
    // Each row is a stored konto, a typed amount, whether it is added, and the konto and v_minuse
    // expected after; for example "10" plus "12,5" gives "22.500" with v_minuse false.
    void changesAreExact_data()
    {
        QTest::addColumn<QVariant>("konto");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("minus");
        QTest::newRow("comma amount added") << QVariant(QStringLiteral("10")) << QStringLiteral("12,5") << true << QStringLiteral("22.500")
                                            << false;
        // 22.5 minus 30 is -7.5, stored with three decimals as "-7.500", and v_minuse turns true
        // because the balance is below zero.
        QTest::newRow("subtracted below zero") << QVariant(QStringLiteral("22.5")) << QStringLiteral("30") << false
                                               << QStringLiteral("-7.500") << true;
        QTest::newRow("empty balance counts 0")
            << QVariant(QStringLiteral("")) << QStringLiteral("5") << true << QStringLiteral("5.000") << false;
        // A NULL konto reads as 0, so subtracting 5 gives "-5.000" and sets v_minuse.
        QTest::newRow("null balance counts 0") << QVariant() << QStringLiteral("5") << false << QStringLiteral("-5.000") << true;
        // The stored "1,25" is read with the comma as a decimal point; 1.25 minus 0.25 is written
        // back as "1.000".
        QTest::newRow("stored with a comma") << QVariant(QStringLiteral("1,25")) << QStringLiteral("0.25") << false
                                             << QStringLiteral("1.000") << false;
    }
    // One change must write konto, v_minuse and exactly one obraty row whose suma is the same text
    // as the new balance, and must tell the user nothing.
    void changesAreExact()
    {
        QFETCH(QVariant, konto);
        QFETCH(QString, amount);
        QFETCH(bool, add);
        QFETCH(QString, expected);
        QFETCH(bool, minus);
        test::TempClubDb club;
        test::Script script;
        // The clock is fixed here so the datum of the obraty row is known in advance.
        script.setNow(QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
        const Db &db = club.db();
        add_member(db, 4, konto);
        change_member_balance(db, QStringLiteral("4"), amount, add);
        QCOMPARE(konto_of(db, 4).toString(), expected);
        QCOMPARE(minus_of(db, 4), minus);
        QSqlQuery q = db.exec(QStringLiteral("SELECT ID, datum, suma FROM obraty"));
        QVERIFY(q.next());
        QCOMPARE(int_of(q.value(0)), 4);
        QCOMPARE(date_of(q.value(1)), QDate(2026, 4, 2));
        QCOMPARE(q.value(2).toString(), expected);
        // A second row here would mean the change wrote history more than once.
        QVERIFY(!q.next());
        QVERIFY(script.messages.isEmpty());
        QVERIFY(script.errors.isEmpty());
    }

    // The text form reads the amount as typed: one that is no number is
    // refused and leaves balance and history as they were.
    void amountThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("letter") << QStringLiteral("x");
        QTest::newRow("empty") << QString();
        QTest::newRow("two separators") << QStringLiteral("1,2,3");
        QTest::newRow("currency sign") << QStringLiteral("12,50 €");
    }
    void amountThatIsNoNumberIsRefused()
    {
        QFETCH(QString, amount);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 4, QStringLiteral("3.000"));
        // The snapshot covers every table, so the comparison below catches a stray obraty row as
        // well as a changed konto.
        const QStringList before = test::snapshot_all(db);
        QVERIFY_THROWS_EXCEPTION(ReportedFailure, change_member_balance(db, QStringLiteral("4"), amount, true));
        QCOMPARE(test::snapshot_all(db), before);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("uprav konto"));
        QCOMPARE(script.errors[0].message, QString::fromUtf8(kNotAmountMessage));
    }

    // Adding ten tenths must land exactly on one, with no drift from binary fractions, and each
    // change must leave its own history row.
    void tenthsAddUpAndHistoryFollowsEachChange()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("0"));
        add_member(db, 2, QStringLiteral("-3.5"));
        // Money::parse("0.1") is 1000 raw units, since Money counts ten-thousandths; ten additions
        // reach 10000 raw, which is stored as "1.000".
        for (int i = 0; i < 10; ++i) change_member_balance(db, 1, Money::parse(QStringLiteral("0.1")), true);
        // Member 2 goes from -3.5 to -2.25; with member 1 at 1 the club total becomes -1.25, which
        // the last two checks expect.
        change_member_balance(db, QStringLiteral("2"), QStringLiteral("1,25"), true);
        QCOMPARE(konto_of(db, 1).toString(), QStringLiteral("1.000"));
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 11);
        // Every change leaves its own row holding the balance after it.
        QSqlQuery q = db.exec(QStringLiteral("SELECT suma FROM obraty WHERE ID = 1 ORDER BY id_obraty"));
        for (int i = 1; i <= 10; ++i) {
            QVERIFY(q.next());
            // After the i-th addition the history row holds i times 1000 raw units, the running
            // balance and not the amount added.
            QCOMPARE(money_of(q.value(0)), Money::fromRaw(i * 1000));
        }
        // The last obraty row per member, by id_obraty, must hold the same text as the current
        // konto.
        for (qint64 id : {1, 2}) {
            const QVariant last = db.scalar(QStringLiteral("SELECT suma FROM obraty WHERE ID = ? ORDER BY id_obraty DESC"), {id});
            QCOMPARE(last.toString(), konto_of(db, id).toString());
        }
        // The club total after a change is money as it is shown: two
        // decimals, decimal comma.
        QCOMPARE(program_state().club_total_text, QStringLiteral("-1,25"));
        QCOMPARE(get_total_of_member_balances(db), Money::parse(QStringLiteral("-1.25")));
    }

    // A blank number is told as a message; an unknown member or a non-number is told as an error
    // report.
    void emptyOrUnknownMemberFailsTheCallersTransaction_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("errors");
        QTest::newRow("empty") << QStringLiteral(" ") << 1 << 0;
        QTest::newRow("no such member") << QStringLiteral("99") << 0 << 1;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0 << 1;
    }
    void emptyOrUnknownMemberFailsTheCallersTransaction()
    {
        QFETCH(QString, number);
        QFETCH(int, messages);
        QFETCH(int, errors);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("10.000"));
        program_state().club_total_text = QStringLiteral("sentinel");
        // run_write runs the lambda as one write transaction and returns whether it committed; the
        // pokladna row and the first balance change made before the failing call must roll back
        // with it.
        const bool committed = run_write(db, {QStringLiteral("d_konto"), QStringLiteral("pridat obrat"), {}, true}, [&] {
            db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 1}, {QStringLiteral("suma"), QStringLiteral("5.00")}});
            change_member_balance(db, QStringLiteral("1"), QStringLiteral("5"), false);
            change_member_balance(db, number, QStringLiteral("5"), true);
        });
        // The failing call makes run_write report that nothing was committed.
        QVERIFY(!committed);
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 0);
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 0);
        // Member 1 keeps 10.000 even though the second call in the lambda had already subtracted 5
        // inside the transaction.
        QCOMPARE(konto_of(db, 1).toString(), QStringLiteral("10.000"));
        // Told once: either the message or the error report, never both.
        QCOMPARE(script.messages.size(), messages);
        QCOMPARE(script.errors.size(), errors);
        if (messages) QCOMPARE(script.messages.first().text, QStringLiteral("Prišiel prázdny údaj, kontaktujte prosím zodpovednú osobu."));
        if (errors) QCOMPARE(script.errors.first().label, QStringLiteral("uprav konto"));
    }

    // A stored konto that is no number is refused rather than read as 0, so the text "12x"
    // survives and one error is reported.
    void balanceThatIsNoNumberIsNotOverwritten()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("12x"));
        QVERIFY_THROWS_EXCEPTION(ReportedFailure, change_member_balance(db, 1, Money::fromUnits(1), true));
        QCOMPARE(konto_of(db, 1).toString(), QStringLiteral("12x"));
        QCOMPARE(script.errors.size(), 1);
    }

    // The total is summed in one statement, each balance read as
    // parse_decimal_text reads it and rounded to ten-thousandths before it
    // is added: empty and NULL count 0, a comma is a decimal point.
    void totalCountsEveryRowWithEmptyAsZero_data()
    {
        QTest::addColumn<QVariantList>("balances");
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");
        // Empty and NULL count 0; 10.5 is 105000 raw; -0.00015 rounds to -2 raw; "3,25" is 32500
        // raw; the sum 137498 raw is 13.7498, shown as "13,75".
        QTest::newRow("empty, null, ten-thousandths, comma")
            << QVariantList{QStringLiteral(""), QStringLiteral("10.5"), QVariant(), QStringLiteral("-0.00015"), QStringLiteral("3,25")}
            << qint64(137498) << QStringLiteral("13,75");
        // Each 0.00005 rounds up to 1 raw and 0.0049 is 49 raw, giving 51 raw; only that sum is
        // rounded to the cent, which gives "0,01".
        QTest::newRow("rounded per balance, then to the cent")
            << QVariantList{QStringLiteral("0.00005"), QStringLiteral("0.00005"), QStringLiteral("0.0049")} << qint64(51)
            << QStringLiteral("0,01");
        // -75000 plus 24950 plus 0 (the padded text) is -50050 raw, or -5.005, which is shown away
        // from zero as "-5,01".
        QTest::newRow("negative total") << QVariantList{QStringLiteral("-7.500"), QStringLiteral("2.495"), QStringLiteral(" 0.000 ")}
                                        << qint64(-50050) << QStringLiteral("-5,01");
        // Texts no program of ours writes, from an outside edit or an
        // imported club: read as Money reads them on either engine.
        QTest::newRow("odd texts") << QVariantList{QStringLiteral("1 000,00"), QStringLiteral("1\u00A0000,5"), QStringLiteral("abc"),
                                                   QStringLiteral("1e3"),      QStringLiteral("NaN"),          QStringLiteral("Infinity"),
                                                   QStringLiteral("+3"),       QStringLiteral(".5"),           QStringLiteral("5.")}
                                   << qint64(20090000) << QStringLiteral("2009,00");
        // Balances that are all empty still give a zero total and the text "0,00".
        QTest::newRow("only empty balances") << QVariantList{QStringLiteral(""), QVariant()} << qint64(0) << QStringLiteral("0,00");
        // With no osoba rows the sum is 0, not a NULL or an error.
        QTest::newRow("no members") << QVariantList{} << qint64(0) << QStringLiteral("0,00");
    }
    void totalCountsEveryRowWithEmptyAsZero()
    {
        QFETCH(QVariantList, balances);
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        // Members are numbered from 1 in the order of the list, so member 1 exists whenever the
        // list is not empty.
        for (int i = 0; i < balances.size(); ++i) add_member(db, i + 1, balances[i]);
        QCOMPARE(get_total_of_member_balances(db), Money::fromRaw(raw));
        // Checked separately from the Money total, since the display text is rounded to two
        // decimals.
        refresh_club_total_text(db);
        QCOMPARE(program_state().club_total_text, text);
        // The history check below needs member 1, which an empty list does not create.
        if (balances.isEmpty()) return;
        // A direct history row shows the total with two decimals too.
        program_state().club_total_text.clear();
        // A zero change still writes a history row, and that path refreshes the club total text by
        // itself.
        append_balance_history(db, 1, Money());
        QCOMPARE(program_state().club_total_text, text);
    }

    // A balance stays within the bound of Money; a change past it is refused
    // and the caller's transaction rolls back.
    void balanceBeyondTheBoundIsRefused_data()
    {
        QTest::addColumn<QString>("konto");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("atBound");  // the stored balance is at the bound
        // 999999999.99 is the largest balance; adding a cent to "999999999.990" would pass it, and
        // the mirror case below subtracts a cent from the lowest.
        QTest::newRow("a cent past the top") << "999999999.990"
                                             << "0,01" << true << true;
        QTest::newRow("a cent past the bottom") << "-999999999.990"
                                                << "0,01" << false << true;
        // 900000000000000 twice is 1.8e19 raw units, more than a signed 64-bit integer holds, so
        // the sum must be refused rather than wrap.
        QTest::newRow("past 64 bits") << "900000000000000.000"
                                      << "900000000000000" << true << false;
    }
    void balanceBeyondTheBoundIsRefused()
    {
        QFETCH(QString, konto);
        QFETCH(QString, amount);
        QFETCH(bool, add);
        QFETCH(bool, atBound);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 1, konto);
        program_state().club_total_text = QStringLiteral("unchanged");
        // tryParse yields an optional; these amounts all parse, so dereferencing it is sound here.
        QVERIFY_THROWS_EXCEPTION(AmountOutOfRange, change_member_balance(db, 1, *Money::tryParse(amount), add));
        QCOMPARE(konto_of(db, 1).toString(), konto);
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 0);
        // The refusal must not leave an open transaction behind.
        QVERIFY(!db.inTransaction());
        // A refused change must not refresh the club total text.
        QCOMPARE(program_state().club_total_text, QStringLiteral("unchanged"));
        if (!atBound) return;
        // Back towards zero the change is made.
        change_member_balance(db, 1, Money::fromRaw(1), !add);
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 1);
    }

    // The total of balances stored by hand beyond any bound is refused as a
    // whole, never wrapped into a figure that looks right.
    void clubTotalNeverWraps()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        // Each balance alone fits in Money, but their sum in raw units does not fit in 64 bits.
        add_member(db, 1, QStringLiteral("900000000000000.000"));
        add_member(db, 2, QStringLiteral("900000000000000.000"));
        // The engine's sum fails its statement, PostgreSQL's exact one is
        // too large for Money: either way no figure.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, get_total_of_member_balances(db));
        program_state().club_total_text = QStringLiteral("kept");
        // When the total cannot be computed, the refresh keeps the text that was already shown.
        refresh_club_total_after_transaction(db);
        QCOMPARE(program_state().club_total_text, QStringLiteral("kept"));
        db.exec(QStringLiteral("UPDATE osoba SET konto = ? WHERE ID = 2"), {QStringLiteral("-899999999999999.500")});
        // 900000000000000 minus 899999999999999.5 is 0.5, so the statement itself works once the
        // sum fits.
        QCOMPARE(get_total_of_member_balances(db).toText(4), QStringLiteral("0.5000"));
    }

    // Texts that are not in the three-decimal form are rewritten; the rest are left alone.
    void normaliseRewritesOnlyNonCanonicalTexts()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("12,5"));
        add_member(db, 2, QStringLiteral("-7.500"));
        add_member(db, 3, QStringLiteral(""));
        add_member(db, 4, QStringLiteral("0.1234"));
        // "12,5" becomes "12.500" and "0.1234" is cut to three decimals as "0.123"; the canonical
        // "-7.500" and the empty text stay as they are.
        normalise_account_balances(db);
        QCOMPARE(konto_of(db, 1).toString(), QStringLiteral("12.500"));
        QCOMPARE(konto_of(db, 2).toString(), QStringLiteral("-7.500"));
        QCOMPARE(konto_of(db, 3).toString(), QString());
        QCOMPARE(konto_of(db, 4).toString(), QStringLiteral("0.123"));
        QVERIFY(!db.inTransaction());

        add_member(db, 5, QStringLiteral("abc"));
        db.update(QStringLiteral("osoba"), {{QStringLiteral("konto"), QStringLiteral("1")}}, QStringLiteral("ID = 1"), {});
        // A second call leaves the "1" written by hand and the "abc" as they are.
        normalise_account_balances(db);
        QCOMPARE(konto_of(db, 1).toString(), QStringLiteral("1"));
        QCOMPARE(konto_of(db, 5).toString(), QStringLiteral("abc"));
    }

    // Each deletion removes only the rows that carry the given key, and leaves rows of the same
    // member under another key.
    void deletionsTakeOnlyTheirKey()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        const qint64 a = db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 1}}, QStringLiteral("id_pokladna"));
        const qint64 b = db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 1}}, QStringLiteral("id_pokladna"));
        db.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), 1}, {QStringLiteral("ID_konto"), a}});
        db.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), 1}, {QStringLiteral("ID_konto"), b}});
        // Both rows belong to member 1, so deleting by member instead of by key would remove b as
        // well.
        delete_membership_rows_by_account_id(db, a);
        delete_cashbook_rows_by_id(db, a);
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT ID_konto FROM clenstvo"))), b);
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT id_pokladna FROM pokladna"))), b);
        QCOMPARE(test::count_rows(db, QStringLiteral("clenstvo")), 1);
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 1);
    }
};

// Expands to the test entry point that runs the slots of TestBalances.
VELMORA_TEST_MAIN(TestBalances)
#include "test_balances.moc"
