/*
 * Drives add_cashbook_entry and its helpers on a TempClubDb: single deposits and payments,
 * transfers that write two rows linked to each other, refusals, lock retries, the rule that
 * decides whether an entry is complete, and the queries behind the accounts list. Most tests start
 * from test::cashbook_entry, which fills a complete entry for one member, change a few of its
 * fields, then check the pokladna rows, the member's konto, the obraty history and the club total
 * text together. A test::Script collects what the user is told, so refusals are checked by their
 * exact message and by an unchanged snapshot. The init slot gives the account right back before
 * each test, because one test takes it away.
 */
#include <QSqlQuery>

#include "core/settings/date_filter.h"
#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/cashbook.h"
#include "members/member_records.h"
#include "support/club_fixtures.h"
#include "support/member_entries.h"
#include "support/test_support.h"

using namespace velmora;
using velmora::test::add_member;
using velmora::test::cashbook_entry;

namespace {

// Returns the stored konto as text, so the three-decimal form written by the routines is compared
// exactly.
QString konto(const Db &db, qint64 id) { return db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {id}).toString(); }

}  // namespace

class TestCashbook : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test; withoutTheRightNothingIsWritten clears this right, so it is set
    // again each time.
    void init() { program_state().rights[kRightAccounts] = true; }

    // Each row is the starting konto, the amount as typed, whether it is a payment (vydaj), the
    // konto expected after, and the suma kept in pokladna.
    void depositAndPayment_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("vydaj");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("suma");
        // A deposit of 100 onto -20 leaves 80; pokladna keeps the amount with two decimals and
        // konto keeps three.
        QTest::newRow("deposit to a debt") << QVariant(QStringLiteral("-20.000")) << QStringLiteral("100") << false
                                           << QStringLiteral("80.000") << QStringLiteral("100.00");
        // A payment of 30.5 from 10 leaves -20.5, so v_minuse must turn true.
        QTest::newRow("payment below zero") << QVariant(QStringLiteral("10")) << QStringLiteral("30,5") << true << QStringLiteral("-20.500")
                                            << QStringLiteral("30.50");
        // "1,2351" is kept in pokladna as "1.24", and the balance moves by that cent amount, to
        // "1.240", and not by the typed 1.2351.
        QTest::newRow("cents as the row keeps them")
            << QVariant(QStringLiteral("0")) << QStringLiteral("1,2351") << false << QStringLiteral("1.240") << QStringLiteral("1.24");
        // An empty konto counts as 0, so a deposit of 12 gives "12.000".
        QTest::newRow("empty balance counts 0")
            << QVariant(QString()) << QStringLiteral("12") << false << QStringLiteral("12.000") << QStringLiteral("12.00");
    }
    void depositAndPayment()
    {
        QFETCH(QVariant, start);
        QFETCH(QString, amount);
        QFETCH(bool, vydaj);
        QFETCH(QString, balance);
        QFETCH(QString, suma);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 4, QStringLiteral("Kráľ"), start, QStringLiteral("Ján"));
        // The remaining column values checked below come from the values test::cashbook_entry
        // fills in.
        const qint64 key = add_cashbook_entry(db, cashbook_entry(4, amount, vydaj));
        QVERIFY(key > 0);
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT ID, datum, suma, vydaj, z_konta, je_prevod, typ_platby, ID_sposob_platby, osoba2, poznamka, "
                                   "doklad, id_pokladna_prevod FROM pokladna WHERE id_pokladna = ?"),
                    {key});
        QVERIFY(q.next());
        QCOMPARE(int_of(q.value(0)), 4);
        QCOMPARE(date_of(q.value(1)), QDate(2026, 2, 3));
        QCOMPARE(q.value(2).toString(), suma);
        QCOMPARE(q.value(3).toBool(), vydaj);
        // z_konta is set because the entry moves the member's balance; je_prevod stays clear
        // because this is no transfer.
        QVERIFY(q.value(4).toBool());
        QVERIFY(!q.value(5).toBool());
        QCOMPARE(q.value(6).toString(), QStringLiteral("vklad"));
        QCOMPARE(int_of(q.value(7)), 2);
        QVERIFY(q.value(8).isNull());
        QCOMPARE(q.value(9).toString(), QStringLiteral("poznámka"));
        QCOMPARE(q.value(10).toString(), QStringLiteral("D-7"));
        // No linked row for a single entry.
        QVERIFY(q.value(11).isNull());
        QCOMPARE(konto(db, 4), balance);
        // v_minuse must follow the sign of the new balance.
        QCOMPARE(db.scalar(QStringLiteral("SELECT v_minuse FROM osoba WHERE ID = 4")).toBool(), balance.startsWith(u'-'));
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT suma FROM obraty")).toString(), balance);
        // With one member, the club total text is that member's balance shown with two decimals.
        QCOMPARE(program_state().club_total_text, Money::parse(balance).toDisplay(2));
    }

    // A transfer writes a payment row for the payer and a deposit row for the receiver, each
    // pointing at the other through id_pokladna_prevod.
    void transferWritesTwoLinkedRows()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 3, QStringLiteral("O'Brien"), QStringLiteral("10"), QStringLiteral("Pat"), QStringLiteral("st"));
        add_member(db, 7, QStringLiteral("Nová"), QStringLiteral("5"), QStringLiteral("Ema"));
        // Taken before the transfer; money only moves between members, so the total must not
        // change.
        const Money total = get_total_of_member_balances(db);
        CashbookEntryInput in = cashbook_entry(3, QStringLiteral("50"), true);
        in.transfer = true;
        in.receiverNumber = QStringLiteral("7");
        in.poznamka = QStringLiteral("prevod na účet 7");
        const qint64 payer = add_cashbook_entry(db, in);
        QVERIFY(payer > 0);
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 2);
        const qint64 receiver = int_of(db.scalar(QStringLiteral("SELECT id_pokladna_prevod FROM pokladna WHERE id_pokladna = ?"), {payer}));
        QVERIFY(receiver > 0 && receiver != payer);
        // The link is checked both ways, so either row leads to its partner.
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT id_pokladna_prevod FROM pokladna WHERE id_pokladna = ?"), {receiver})), payer);

        QSqlQuery q =
            db.exec(QStringLiteral("SELECT ID, suma, vydaj, z_konta, je_prevod, osoba2, poznamka, typ_platby, doklad FROM pokladna "
                                   "WHERE id_pokladna = ?"),
                    {payer});
        QVERIFY(q.next());
        QCOMPARE(int_of(q.value(0)), 3);
        QCOMPARE(q.value(1).toString(), QStringLiteral("50.00"));
        QVERIFY(q.value(2).toBool() && q.value(3).toBool() && q.value(4).toBool());
        // osoba2 on the payer's row names the receiver by surname then name.
        QCOMPARE(q.value(5).toString(), QStringLiteral("Nová Ema"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("prevod na účet 7"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("vklad"));
        q = db.exec(QStringLiteral("SELECT ID, suma, vydaj, z_konta, je_prevod, osoba2, poznamka, typ_platby, doklad FROM pokladna "
                                   "WHERE id_pokladna = ?"),
                    {receiver});
        QVERIFY(q.next());
        QCOMPARE(int_of(q.value(0)), 7);
        QCOMPARE(q.value(1).toString(), QStringLiteral("50.00"));
        QVERIFY(!q.value(2).toBool() && q.value(3).toBool() && q.value(4).toBool());
        // The receiver's row names the payer with the suffix after "/", and its poznamka is built
        // from that name rather than copied from the payer's row.
        QCOMPARE(q.value(5).toString(), QStringLiteral("O'Brien Pat/st"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("príjem z účtu O'Brien Pat/st"));
        // The receiver's row carries no typ_platby, while doklad is copied from the payer's row.
        QVERIFY(q.value(7).isNull());
        QCOMPARE(q.value(8).toString(), QStringLiteral("D-7"));

        // 10 minus 50 gives -40 for the payer and 5 plus 50 gives 55 for the receiver, with one
        // obraty row for each.
        QCOMPARE(konto(db, 3), QStringLiteral("-40.000"));
        QCOMPARE(konto(db, 7), QStringLiteral("55.000"));
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 2);
        QCOMPARE(get_total_of_member_balances(db), total);
    }

    // Each case makes the transfer fail at a different step: a receiver that is no member, or an
    // injected failure on the receiver's obraty or pokladna insert.
    void failedTransferLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("failingInsert");
        QTest::newRow("receiver has no member row") << QStringLiteral("9") << QString();
        QTest::newRow("second history row fails") << QStringLiteral("7") << QStringLiteral("BEFORE INSERT ON obraty");
        QTest::newRow("receiver row fails") << QStringLiteral("7") << QStringLiteral("BEFORE INSERT ON pokladna");
    }
    void failedTransferLeavesEverythingAsItWas()
    {
        QFETCH(QString, receiver);
        QFETCH(QString, failingInsert);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 3, QStringLiteral("A"), QStringLiteral("10.000"), QStringLiteral("A"));
        add_member(db, 7, QStringLiteral("B"), QStringLiteral("5.000"), QStringLiteral("B"));
        // The trigger fires only for rows of member 7, so the payer's own rows are written first
        // and must then be rolled back.
        if (!failingInsert.isEmpty()) test::inject_failure(db, failingInsert, QStringLiteral("NEW.ID = 7"));
        CashbookEntryInput in = cashbook_entry(3, QStringLiteral("50"), true);
        in.transfer = true;
        in.receiverNumber = receiver;
        // A failed entry returns 0 in place of a pokladna key.
        QCOMPARE(add_cashbook_entry(db, in), 0);
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 0);
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 0);
        QCOMPARE(konto(db, 3), QStringLiteral("10.000"));
        QCOMPARE(konto(db, 7), QStringLiteral("5.000"));
        QCOMPARE(script.errors.size(), 1);
        // 10 plus 5 is shown as "15,00", so the club total text is left as it was before the
        // attempt.
        QCOMPARE(program_state().club_total_text, QStringLiteral("15,00"));
    }

    // Amounts past the bound, and dates with a five-digit year, are refused
    // before anything is written; so is a deposit that would take the
    // balance past the bound.
    void entriesBeyondTheLimitsWriteNothing_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reported");
        const QString bound = QString::fromUtf8(kAmountBoundMessage);
        const QString notDate = QString::fromUtf8(kNotDateMessage);
        // An amount near the largest 64-bit value must be refused as out of bound before it is
        // scaled to raw units.
        QTest::newRow("the deposit that overflowed") << "0.000"
                                                     << "922337203685477"
                                                     << "3.2.2026" << bound << false;
        QTest::newRow("a billion") << "0.000"
                                   << "1000000000"
                                   << "3.2.2026" << bound << false;
        // Twenty digits do not fit in 64 bits at all; the refusal still uses the bound message.
        QTest::newRow("past 64 bits") << "0.000"
                                      << "99999999999999999999"
                                      << "3.2.2026" << bound << false;
        // A five-digit year is refused as no date.
        QTest::newRow("five-digit year") << "0.000"
                                         << "10"
                                         << "1.1.99999" << notDate << false;
        // 999999999 plus 1 passes the largest balance of 999999999.99; this case is told as an
        // error report, not as a message.
        QTest::newRow("balance past the bound") << "999999999.000"
                                                << "1"
                                                << "3.2.2026" << QString() << true;
    }
    void entriesBeyondTheLimitsWriteNothing()
    {
        QFETCH(QString, start);
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(QString, message);
        QFETCH(bool, reported);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 4, QStringLiteral("Kráľ"), start, QStringLiteral("Ján"));
        // Taken before the attempt, so any written row or changed konto makes the comparison below
        // fail.
        const QStringList before = test::snapshot(db);
        CashbookEntryInput in = cashbook_entry(4, amount, false);
        in.date = date;
        QCOMPARE(add_cashbook_entry(db, in), 0);
        QCOMPARE(test::snapshot(db), before);
        // Refusals of the input give exactly one message; the balance case gives none.
        QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(script.errors.size(), reported ? 1 : 0);
        if (reported) QVERIFY(script.errors[0].message.contains(QStringLiteral("mimo povoleného rozsahu")));
        // The largest amount itself is taken.
        in = cashbook_entry(4, QStringLiteral("999999999,99"), true);
        QVERIFY(add_cashbook_entry(db, in) > 0);
    }

    // When another connection holds the lock, the user is asked; answering yes retries, and the
    // retry succeeds once the other writer has rolled back.
    void lockedEntryIsRetriedOnYes()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 3, QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("A"));
        // OtherWriter takes the lock from a second connection to the same club database.
        test::OtherWriter other(club);
        int questions = 0;
        // The hook stands in for the message box: it records the question, releases the other
        // writer's lock, then answers yes.
        interaction().messageBox = [&](const QString &text, const QString &caption, int) {
            script.messages.append({text, caption, kQuestion});
            other.rollback();  // the other PC finishes
            ++questions;
            return int(kYes);
        };
        QVERIFY(add_cashbook_entry(db, cashbook_entry(3, QStringLiteral("5"), false)) > 0);
        // Exactly one question means the retry after yes went through without asking again.
        QCOMPARE(questions, 1);
        QCOMPARE(script.messages.first().caption, QStringLiteral("Tabuľka zamknutá"));
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 1);
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 1);
        QCOMPARE(konto(db, 3), QStringLiteral("5.000"));
        QVERIFY(script.errors.isEmpty());
    }

    // Each row changes the complete entry built below through "key=value" pairs separated by ";",
    // and says whether the result still counts as complete.
    void confirmRule_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("complete");
        QTest::newRow("complete deposit") << "" << true;
        QTest::newRow("zero amount") << "amount=0" << false;
        QTest::newRow("zero with comma") << "amount=0,00" << false;
        QTest::newRow("negative amount") << "amount=-5" << false;
        // 0,004 is below a cent, so it rounds to zero and is refused like zero.
        QTest::newRow("below a cent") << "amount=0,004" << false;
        QTest::newRow("amount not a number") << "amount=1,2,3" << false;
        QTest::newRow("no member") << "member=" << false;
        QTest::newRow("no date") << "date=" << false;
        // A day that does not exist in that month is refused, not moved into the next month.
        QTest::newRow("impossible date") << "date=31.2.2026" << false;
        QTest::newRow("no payment type") << "type=" << false;
        QTest::newRow("no payment method") << "method=" << false;
        // A transfer from member 3 to member 7 is complete, since the base entry is a payment.
        QTest::newRow("transfer") << "transfer=7" << true;
        // A transfer must be a payment (vydaj) from the payer's side.
        QTest::newRow("transfer without vydaj") << "transfer=7;vydaj=0" << false;
        QTest::newRow("transfer to oneself") << "transfer=3" << false;
        QTest::newRow("transfer without receiver") << "transfer=" << false;
    }
    // cashbook_entry_complete and add_cashbook_entry must agree: an entry is written exactly when
    // it is judged complete.
    void confirmRule()
    {
        QFETCH(QString, change);
        QFETCH(bool, complete);
        CashbookEntryInput in = cashbook_entry(3, QStringLiteral("12,50"), true);
        // An empty change string yields no pairs, which keeps the base entry; a value may be
        // empty, which clears that field.
        for (const QString &c : change.split(u';', Qt::SkipEmptyParts)) {
            const QString key = c.section(u'=', 0, 0), value = c.section(u'=', 1);
            if (key == u"amount") in.amount = value;
            if (key == u"member") in.memberNumber = value;
            if (key == u"date") in.date = value;
            if (key == u"type") in.paymentTypeId = value;
            if (key == u"method") in.paymentMethodId = value;
            if (key == u"vydaj") in.vydaj = value == u"1";
            if (key == u"transfer") {
                in.transfer = true;
                in.receiverNumber = value;
            }
        }
        QCOMPARE(cashbook_entry_complete(in), complete);
        test::TempClubDb club;
        test::Script script;
        // Members 3 and 7 exist so that the transfer cases have a real payer and receiver.
        add_member(club.db(), 3, QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("A"));
        add_member(club.db(), 7, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("B"));
        QCOMPARE(add_cashbook_entry(club.db(), in) > 0, complete);
    }

    // The routine refuses what the dialog refuses, with its message, and
    // writes nothing.
    void refusedEntryWritesNothing_data()
    {
        // Each row edits the entry through a lambda and gives the exact message expected back.
        QTest::addColumn<test::Change<CashbookEntryInput>>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("payment way no number") << test::Change<CashbookEntryInput>([](CashbookEntryInput &in) {
            in.paymentMethodId = QStringLiteral("x");
        }) << QStringLiteral("Spôsob platby \"x\" sa v číselníku nenachádza.");
        QTest::newRow("payment way not listed")
            << test::Change<CashbookEntryInput>([](CashbookEntryInput &in) { in.paymentMethodId = QStringLiteral("9"); })
            << QStringLiteral("Spôsob platby \"9\" sa v číselníku nenachádza.");
        QTest::newRow("amount no number") << test::Change<CashbookEntryInput>([](CashbookEntryInput &in) {
            in.amount = QStringLiteral("abc");
        }) << QStringLiteral("Zadaná hodnota je nesprávna.\rZadajte číslo väčšie ako 0.");
        QTest::newRow("transfer to oneself") << test::Change<CashbookEntryInput>([](CashbookEntryInput &in) {
            in.transfer = true;
            in.receiverNumber = in.memberNumber;
        }) << QStringLiteral("Sumu nie je možné previesť na konto tej istej osoby.");
    }
    void refusedEntryWritesNothing()
    {
        QFETCH(test::Change<CashbookEntryInput>, change);
        QFETCH(QString, message);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        add_member(db, 3, QStringLiteral("A"), QStringLiteral("10.000"), QStringLiteral("A"));
        CashbookEntryInput in = cashbook_entry(3, QStringLiteral("5"), true);
        change(in);
        // verify_refused runs the call and checks that it fails with the given message and leaves
        // the data unchanged.
        test::verify_refused(
            db, script, [&] { return add_cashbook_entry(db, in) > 0; }, message);
        // The message is shown under the caption "Detail obratu".
        QCOMPARE(script.messages.value(0).caption, QStringLiteral("Detail obratu"));
    }

    void withoutTheRightNothingIsWritten()
    {
        test::TempClubDb club;
        test::Script script;
        add_member(club.db(), 3, QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("A"));
        // Cleared after the member is added, so only the entry itself runs without the right.
        program_state().rights[kRightAccounts] = false;
        QCOMPARE(add_cashbook_entry(club.db(), cashbook_entry(3, QStringLiteral("5"), false)), 0);
        QCOMPARE(test::count_rows(club.db(), QStringLiteral("pokladna")), 0);
        // The refusal is a single message and writes no pokladna row.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Nemáte oprávnenie na správu kont.")});
    }

    // Members with the same surname and name, a quote and a "/" in the suffix must not draw each
    // other's rows into their list.
    void accountsListShowsExactlyTheMembersRows()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        // Namesakes, a quote and a "/" in the names.
        add_member(db, 1, QStringLiteral("O\"Neil"), QStringLiteral("0"), QStringLiteral("Ján"), QStringLiteral("a/b"));
        add_member(db, 2, QStringLiteral("O\"Neil"), QStringLiteral("0"), QStringLiteral("Ján"));
        add_member(db, 3, QStringLiteral("O\"Neil"), QStringLiteral("0"), QStringLiteral("Ján"), QStringLiteral("ml"));
        // This gives member 1 three rows, member 2 two and member 3 one.
        for (qint64 id : {1, 2, 3, 2, 1, 1}) QVERIFY(add_cashbook_entry(db, cashbook_entry(id, QStringLiteral("1"), false)) > 0);
        // A row with no datum is left out of every list, so the full list below counts 6 and not
        // 7.
        db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 1}});  // no date: never listed
        // With automatic sorting on, the ORDER BY part is used, and the loop below expects
        // id_pokladna to fall strictly from row to row.
        settings().auto_zoradovanie = true;
        for (qint64 id : {1, 2, 3}) {
            const AccountsQuery lq = accounts_list_query(id);
            QSqlQuery q = db.exec(lq.sql + lq.orderBy, lq.params);
            int rows = 0;
            // Starting at the largest qint64 lets the first row pass the descending check.
            qint64 previous = std::numeric_limits<qint64>::max();
            while (q.next()) {
                ++rows;
                QCOMPARE(int_of(q.value(QStringLiteral("ID"))), id);
                QVERIFY(int_of(q.value(QStringLiteral("id_pokladna"))) < previous);
                previous = int_of(q.value(QStringLiteral("id_pokladna")));
            }
            // The count per member shows that the filter matches the ID exactly and nothing more.
            QCOMPARE(rows, id == 1 ? 3 : id == 2 ? 2 : 1);
        }
        const AccountsQuery all = accounts_list_query(0);
        // Member 0 means the whole list, which binds no parameters.
        QVERIFY(all.params.isEmpty());
        QSqlQuery q = db.exec(all.sql, all.params);
        int rows = 0;
        while (q.next()) ++rows;
        QCOMPARE(rows, 6);
        // The caption adds the member's full name, suffix included, and member 0 gets the bare
        // title.
        QCOMPARE(accounts_list_caption(db, 1), QStringLiteral("Správa kont - O\"Neil Ján/a/b"));
        QCOMPARE(accounts_list_caption(db, 0), QStringLiteral("Správa kont"));
    }

    // The accounts list follows the global date filter: a range of years, or the current year by
    // the script clock when that filter is on.
    void accountsListFollowsTheDateFilter()
    {
        test::TempClubDb club;
        test::Script script;
        // The clock fixes which year counts as the current one.
        script.setNow(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        const Db &db = club.db();
        for (const QDate &d : {QDate(2019, 12, 31), QDate(2020, 1, 1), QDate(2022, 12, 31), QDate(2023, 1, 1), QDate(2026, 1, 1)})
            db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 1}, {QStringLiteral("datum"), date_value(d)}});
        // The filter is rebuilt on every count, because it reads the settings only when it is
        // rebuilt.
        const auto rows = [&] {
            rebuild_global_date_filter();
            const AccountsQuery lq = accounts_list_query(0);
            QSqlQuery q = db.exec(lq.sql, lq.params);
            int n = 0;
            while (q.next()) ++n;
            return n;
        };
        // The settings are saved so the change of years here can be undone for the last check.
        ProgramSettings saved = settings();
        settings().filtrovat_vyber = true;
        settings().rok_od = QStringLiteral("2020");
        settings().rok_do = QStringLiteral("2022");
        // Both ends of the range are inclusive: only the first and last day of the range, the two
        // inner dates, are listed.
        QCOMPARE(rows(), 2);
        settings().filtrovat_rok = true;  // the current year wins
        // With both filters on, only the row from the current year by the script clock is left.
        QCOMPARE(rows(), 1);
        settings() = saved;
        settings().filtrovat_rok = settings().filtrovat_vyber = false;
        // With both filters off every dated row is listed.
        QCOMPARE(rows(), 5);
    }
};

// Expands to the test entry point that runs the slots of TestCashbook.
VELMORA_TEST_MAIN(TestCashbook)
#include "test_cashbook.moc"
