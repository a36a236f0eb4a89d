// Deleting cash-book rows and fees on a temporary club database: the linked
// rows found by their links, every reversal on the row's own member by the
// row's own amount, the questions before the transaction, and nothing left
// changed by a failure or a declined question.
#include <QSqlQuery>

#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/cashbook_deletion.h"
#include "members/cashbook_list.h"
#include "members/membership_fees.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Inserts one cash-book row dated 1.4.2026 for the member, with z_konta always true so the row
// counts as an account movement. A link of 0 stores a typed null in id_pokladna_prevod rather than
// a zero key. The insert names id_pokladna as the key column, and that key is what is returned.
// The rows are written straight into the table, so no member's balance or history changes when
// they are added.
qint64 cash_row(const Db &db, qint64 member, const char *amount, bool vydaj, bool prevod = false, qint64 link = 0)
{
    return db.insert(QStringLiteral("pokladna"),
                     {{QStringLiteral("ID"), member},
                      {QStringLiteral("datum"), date_value(QDate(2026, 4, 1))},
                      {QStringLiteral("suma"), money_value(Money::parse(QString::fromLatin1(amount)))},
                      {QStringLiteral("vydaj"), vydaj},
                      {QStringLiteral("z_konta"), true},
                      {QStringLiteral("je_prevod"), prevod},
                      {QStringLiteral("id_pokladna_prevod"), link > 0 ? QVariant(link) : QVariant(QMetaType::fromType<qint64>())}},
                     QStringLiteral("id_pokladna"));
}

// Fills a fee form the way a user would type it, with every field as text: fixed date 15.3.2026,
// year 2026, type and payment method "1". The note is derived from the year by fee_note_for_year.
// fromAccount decides whether paying the fee should move money off the member's account.
MembershipFeeInput fee(qint64 member, const QString &amount, bool fromAccount)
{
    MembershipFeeInput in;
    in.memberNumber = QString::number(member);
    in.date = QStringLiteral("15.3.2026");
    in.amount = amount;
    in.fromAccount = fromAccount;
    in.typeId = QStringLiteral("1");
    in.year = QStringLiteral("2026");
    in.paymentMethodId = QStringLiteral("1");
    in.poznamka = fee_note_for_year(in.year);
    return in;
}

// A small club with a row of every kind. Members 1 "Novák Ján" and 2
// "Novák Ján/K" are namesakes; member 3 sent 50 to member 7, and the
// halves are not neighbours: member 2's deposit of 20 lies between them.
// Member 1 paid a fee of 500 from his account; a flight charged member 1
// 30 and member 2 20: their balances are 470 and 980.
struct Club {
    // Each Club gets its own temporary database, so no test sees rows left by another.
    TempClubDb club;
    // Declared after club, so it is initialised after club's database exists, because members are
    // constructed in declaration order.
    const Db &db = club.db();
    // Keys of the seeded rows, 0 until the constructor fills them in.
    qint64 payer = 0, deposit = 0, receiver = 0;
    qint64 feeCash = 0, feeKey = 0;
    qint64 flightCash1 = 0, flightCash2 = 0, payment1 = 0, payment2 = 0;

    Club()
    {
        // Starting balances are 1000, 1000, 50 and 150. The transfer rows inserted below do not
        // move them, so deleting the transfer must give member 3 back 50 (50 to 100) and take 50
        // from member 7 (150 to 100).
        add_member(db, 1, QStringLiteral("Novák"), QStringLiteral("1000.000"));
        add_member(db, 2, QStringLiteral("Novák"), QStringLiteral("1000.000"), QStringLiteral("Ján"), QStringLiteral("K"));
        add_member(db, 3, QStringLiteral("Platca"), QStringLiteral("50.000"));
        add_member(db, 7, QStringLiteral("Príjemca"), QStringLiteral("150.000"));
        // The payer half is written first with no link, because the receiver's key does not exist
        // yet.
        payer = cash_row(db, 3, "50", true, true);
        // Inserted between the two halves, so the halves' keys are not consecutive and a deletion
        // cannot find the partner half by key plus one.
        deposit = cash_row(db, 2, "20", false);
        // The receiver half points at the payer, and the update below points the payer back at the
        // receiver, so each half can be found from the other.
        receiver = cash_row(db, 7, "50", false, true, payer);
        db.update(QStringLiteral("pokladna"), {{QStringLiteral("id_pokladna_prevod"), receiver}}, QStringLiteral("id_pokladna = ?"),
                  {payer});
        // Paid from the account, so member 1 drops from 1000 to 500 here and to 470 after the
        // flight charge below.
        feeKey = add_membership_fee(db, fee(1, QStringLiteral("500"), true));
        // The fee stores the key of the cash row it wrote in ID_konto; that row is the one the fee
        // kinds delete.
        feeCash = int_of(db.scalar(QStringLiteral("SELECT ID_konto FROM clenstvo WHERE id_clenstvo = ?"), {feeKey}));
        // One flight, two payers from their accounts.
        payment1 = add_payment(db, 1, 1, QStringLiteral("30"), true);
        // With the same flight as payment1, deleting one payer's row must leave the other payer's
        // rows alone.
        payment2 = add_payment(db, 1, 2, QStringLiteral("20"), true);
        // Each flight payment's cash row is found by its id_platba_za_let link.
        flightCash1 = int_of(db.scalar(QStringLiteral("SELECT id_pokladna FROM pokladna WHERE id_platba_za_let = ?"), {payment1}));
        flightCash2 = int_of(db.scalar(QStringLiteral("SELECT id_pokladna FROM pokladna WHERE id_platba_za_let = ?"), {payment2}));
    }
    // Snapshot of every table a deletion may touch, including balances (osoba) and history
    // (obraty). Comparing two snapshots proves that nothing at all changed.
    QStringList rows() const
    {
        return snapshot(db, {QStringLiteral("pokladna"), QStringLiteral("clenstvo"), QStringLiteral("platba_za_let"),
                             QStringLiteral("osoba"), QStringLiteral("obraty")});
    }
    // The column name is pasted into the condition text, and only the value is bound; callers here
    // pass only literals.
    bool exists(const char *table, const char *key, qint64 value) const
    {
        return count_rows(db, QString::fromLatin1(table), QString::fromLatin1(key) + QStringLiteral(" = ?"), {value}) > 0;
    }
    // Count of history rows; each balance reversal is expected to add exactly one.
    qint64 history() const { return count_rows(db, QStringLiteral("obraty")); }
};

// FeeCancelled and FeeKept delete the same cash row and differ only in the answer to the fee
// question. FeeOverview deletes through the fee overview instead of the cash book.
enum Kind { Transfer, FeeCancelled, FeeKept, Expense, Deposit, FeeOverview };

// Maps a kind to the key its deletion starts from. Every kind except FeeOverview gives a pokladna
// key; FeeOverview, caught by default, gives the clenstvo key.
qint64 key_for(const Club &c, int kind)
{
    switch (kind) {
        case Transfer:
            return c.payer;
        case FeeCancelled:
        case FeeKept:
            return c.feeCash;
        case Expense:
            return c.flightCash1;
        case Deposit:
            return c.deposit;
        default:
            return c.feeKey;
    }
}

// Runs one deletion through its questions, answering "OK" and "Áno"; the
// fee question is answered by the kind.
bool run_deletion(const Club &c, int kind, Script &script)
{
    // The overview path asks a single yes/no question, so only one answer is queued.
    if (kind == FeeOverview) {
        script.answer(kYes);
        return ask_and_delete_membership_fee(c.db, c.feeKey) == FeeDeletionOutcome::Deleted;
    }
    // Answers are queued in the order the questions come: "OK" to the first notice, then "Áno" to
    // the confirmation.
    script.answer(kOk).answer(kYes);
    // Only the fee-payment rule asks a third question, whether the fee itself should go too.
    if (kind == FeeCancelled) script.answer(kYes);
    if (kind == FeeKept) script.answer(kNo);
    // Window 0 deletes from the all-members list, with no member restriction.
    return delete_cashbook_entry(c.db, key_for(c, kind), 0) == CashbookDeletionOutcome::Deleted;
}

}  // namespace

// Each slot builds its own Club, so every test starts from the same balances: 470, 980, 50 and
// 150.
class TestCashbookDeletion : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // program_state is shared across tests and rightsAreChecked clears rights, so every right
        // is granted again before each test.
        for (bool &r : program_state().rights) r = true;
    }

    void rulesFollowTheFlags()
    {
        // Only the four flags are set, so the rule is shown to depend on them alone.
        const auto rule = [](bool vydaj, bool zKonta, bool prevod, bool clenske) {
            CashbookRow r;
            r.vydaj = vydaj;
            r.zKonta = zKonta;
            r.jePrevod = prevod;
            r.jeClenske = clenske;
            return cashbook_deletion_rule(r);
        };
        QCOMPARE(rule(true, true, true, false), CashbookDeletionRule::Transfer);
        QCOMPARE(rule(true, true, false, true), CashbookDeletionRule::FeePayment);
        QCOMPARE(rule(true, true, false, false), CashbookDeletionRule::Expense);
        QCOMPARE(rule(false, true, true, false), CashbookDeletionRule::TransferReceipt);
        QCOMPARE(rule(false, true, false, false), CashbookDeletionRule::Deposit);
        // Without z_konta the answer is NotFromAccount whatever vydaj is; both values are checked.
        QCOMPARE(rule(true, false, false, false), CashbookDeletionRule::NotFromAccount);
        QCOMPARE(rule(false, false, false, false), CashbookDeletionRule::NotFromAccount);
    }

    // Either half, from where it may be deleted, removes exactly both.
    void transferHalvesFoundByTheirLink_data()
    {
        // No row tests the receiver half in the receiver's own window, because that case is
        // refused; see receiverHalfOutsideThePayersWindow.
        QTest::addColumn<bool>("receiverHalf");
        QTest::addColumn<qint64>("window");
        QTest::newRow("payer half, all members") << false << qint64(0);
        QTest::newRow("payer half, payer's window") << false << qint64(3);
        QTest::newRow("receiver half, all members") << true << qint64(0);
    }
    void transferHalvesFoundByTheirLink()
    {
        QFETCH(bool, receiverHalf);
        QFETCH(qint64, window);
        Club c;
        Script script;
        // Starting from either half, the same two questions are asked.
        script.answer(kOk).answer(kYes);
        // Total and history count are taken before deleting, so the test can show the transfer's
        // two reversals cancel out.
        const Money total = get_total_of_member_balances(c.db);
        const qint64 history = c.history();
        const qint64 rows = count_rows(c.db, QStringLiteral("pokladna"));
        QCOMPARE(delete_cashbook_entry(c.db, receiverHalf ? c.receiver : c.payer, window), CashbookDeletionOutcome::Deleted);
        QVERIFY(!c.exists("pokladna", "id_pokladna", c.payer));
        QVERIFY(!c.exists("pokladna", "id_pokladna", c.receiver));
        // Exactly two rows go; the deposit lying between the halves stays.
        QCOMPARE(count_rows(c.db, QStringLiteral("pokladna")), rows - 2);
        // Member 3 had 50 and gets the 50 back (100). Member 7 had 150 and gives it up (100).
        QCOMPARE(balance_of(c.db, 3), QStringLiteral("100.000"));
        QCOMPARE(balance_of(c.db, 7), QStringLiteral("100.000"));
        // Member 2's deposit row between the halves is untouched, so his 980 stays.
        QCOMPARE(balance_of(c.db, 2), QStringLiteral("980.000"));
        // One history row for each of the two members whose balance moved.
        QCOMPARE(c.history(), history + 2);
        // The +50 and −50 net to zero, so the club's total is unchanged.
        QCOMPARE(get_total_of_member_balances(c.db), total);
        QCOMPARE(script.messages[0].text,
                 QStringLiteral("Chystáte sa vymazať výber z účtu, ktorým sa prevádzali peniaze medzi kontami.\r"));
    }

    // In the receiver's own window the payer half is not his to delete.
    void receiverHalfOutsideThePayersWindow()
    {
        Club c;
        Script script;
        const QStringList before = c.rows();
        // No answers are queued. The refusal comes before any question, and the payer half cannot
        // be deleted from member 7's window.
        QCOMPARE(delete_cashbook_entry(c.db, c.receiver, 7), CashbookDeletionOutcome::Refused);
        QCOMPARE(c.rows(), before);
        // The refusal names the payer half's key, so the user can find the row that may be
        // deleted.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Záznam je príjmom z prevodu medzi účtami.\rVymazaný môže byť iba výdaj "
                                                            "prevodom medzi účtami.\r\rZáznam výdaja má poradové číslo ") +
                                             QString::number(c.payer) + u'.'});
        // Without its payer half the receipt stays, and nobody is charged.
        c.db.exec(QStringLiteral("DELETE FROM pokladna WHERE id_pokladna = ?"), {c.payer});
        // The receipt is now an orphan; its link points at a row that no longer exists.
        const QStringList orphan = c.rows();
        // Even from the all-members list the orphan is refused, so member 7 is not charged.
        QCOMPARE(delete_cashbook_entry(c.db, c.receiver, 0), CashbookDeletionOutcome::Refused);
        QCOMPARE(c.rows(), orphan);
    }

    // The namesake's deposit comes off his own account, by its own amount.
    void namesakesKeepTheirOwnAccounts()
    {
        // Deleted from member 2's own window (2), which is where his deposit belongs.
        Club c;
        Script script;
        script.answer(kOk).answer(kYes);
        QCOMPARE(delete_cashbook_entry(c.db, c.deposit, 2), CashbookDeletionOutcome::Deleted);
        // 980 − 20 = 960: the deposit is taken back from member 2 only.
        QCOMPARE(balance_of(c.db, 2), QStringLiteral("960.000"));
        // Member 1, with the same name, keeps 470, so the account is chosen by member number and
        // not by name.
        QCOMPARE(balance_of(c.db, 1), QStringLiteral("470.000"));
        QVERIFY(!c.exists("pokladna", "id_pokladna", c.deposit));
        QCOMPARE(script.messages[0].text, QStringLiteral("Chystáte sa zmazať vklad na účet.\r"));
    }

    // Áno: the fee goes with its payment. Nie: the fee stays unlinked, so
    // deleting it later in the overview refunds nothing a second time.
    void feePaymentWithAndWithoutTheFee()
    {
        // Runs the fee-payment deletion twice on a fresh club each time: once answering Áno and
        // once Nie to the fee question.
        for (const bool cancel : {true, false}) {
            Club c;
            Script script;
            // 1000 − 500 (fee) − 30 (flight) = 470.
            QCOMPARE(balance_of(c.db, 1), QStringLiteral("470.000"));
            // The fee must have written a cash row, or there would be no payment to delete.
            QVERIFY(c.feeCash > 0);
            QVERIFY(run_deletion(c, cancel ? FeeCancelled : FeeKept, script));
            // Three questions: notice, confirmation, and the question about the fee.
            QCOMPARE(script.messages.size(), 3);
            QCOMPARE(script.messages[2].text, QStringLiteral("Prajete si zrušiť členstvo, ktoré bolo zmazávaných obratom zaplatené?\r"));
            QVERIFY(!c.exists("pokladna", "id_pokladna", c.feeCash));
            // 470 + 500 = 970 in both cases, because the refund comes from deleting the payment
            // row.
            QCOMPARE(balance_of(c.db, 1), QStringLiteral("970.000"));
            // The fee row survives only when the user answered Nie.
            QCOMPARE(c.exists("clenstvo", "id_clenstvo", c.feeKey), !cancel);
            if (cancel) continue;
            // The kept fee's ID_konto is emptied, so the fee no longer points at the deleted
            // payment.
            QVERIFY(c.db.scalar(QStringLiteral("SELECT ID_konto FROM clenstvo WHERE id_clenstvo = ?"), {c.feeKey}).isNull());
            const qint64 history = c.history();
            script.answer(kYes);
            // Deleting the now-unlinked fee in the overview asks one question and deletes only the
            // fee.
            QCOMPARE(ask_and_delete_membership_fee(c.db, c.feeKey), FeeDeletionOutcome::Deleted);
            QVERIFY(!c.exists("clenstvo", "id_clenstvo", c.feeKey));
            // The balance stays 970 and no history row is added, so the 500 is not refunded twice.
            QCOMPARE(balance_of(c.db, 1), QStringLiteral("970.000"));
            QCOMPARE(c.history(), history);
        }
    }

    // A linked fee deleted in the overview takes its payment along.
    void linkedFeeDeletedInTheOverview()
    {
        Club c;
        Script script;
        const qint64 history = c.history();
        // One question in the overview, answered Áno.
        QVERIFY(run_deletion(c, FeeOverview, script));
        // The confirmation shows the first name before the surname.
        QCOMPARE(script.messages[0].text, QStringLiteral("Skutočne si prajete vymazať zvolený záznam?\rJán Novák\r"));
        QVERIFY(!c.exists("clenstvo", "id_clenstvo", c.feeKey));
        // The linked cash row goes with the fee.
        QVERIFY(!c.exists("pokladna", "id_pokladna", c.feeCash));
        // 470 + 500 = 970 from reversing the linked payment.
        QCOMPARE(balance_of(c.db, 1), QStringLiteral("970.000"));
        // One history row, for the single refund.
        QCOMPARE(c.history(), history + 1);
    }

    // A fee paid in cash is only its own row.
    void cashFeeDeletedAlone()
    {
        Club c;
        Script script;
        // A cash fee of 300 for member 2, not paid from the account.
        const qint64 cashFee = add_membership_fee(c.db, fee(2, QStringLiteral("300"), false));
        QVERIFY(cashFee > 0);
        // Counted after the fee was added, so any cash rows the fee created are already included.
        const qint64 rows = count_rows(c.db, QStringLiteral("pokladna"));
        script.answer(kYes);
        QCOMPARE(ask_and_delete_membership_fee(c.db, cashFee), FeeDeletionOutcome::Deleted);
        QVERIFY(!c.exists("clenstvo", "id_clenstvo", cashFee));
        QVERIFY(c.exists("clenstvo", "id_clenstvo", c.feeKey));
        // No cash-book row is deleted along with a cash fee.
        QCOMPARE(count_rows(c.db, QStringLiteral("pokladna")), rows);
        // Member 2's balance is unchanged, because nothing is refunded.
        QCOMPARE(balance_of(c.db, 2), QStringLiteral("980.000"));
    }

    // One payer's flight fee: his refund and his payment row, not the
    // other payer's of the same flight.
    void flightFeeTakesOnlyItsOwnPayment()
    {
        Club c;
        Script script;
        QVERIFY(run_deletion(c, Expense, script));
        // The notice shows the amount with a decimal comma and the name surname first.
        QCOMPARE(script.messages[0].text, QStringLiteral("Chystáte sa zmazať výber z účtu.\r\r30,00\rNovák Ján"));
        QVERIFY(!c.exists("pokladna", "id_pokladna", c.flightCash1));
        QVERIFY(!c.exists("platba_za_let", "id_platba_za_let", c.payment1));
        QVERIFY(c.exists("platba_za_let", "id_platba_za_let", c.payment2));
        QVERIFY(c.exists("pokladna", "id_pokladna", c.flightCash2));
        // 470 + 30 = 500: only member 1's flight charge comes back.
        QCOMPARE(balance_of(c.db, 1), QStringLiteral("500.000"));
        // Member 2's 20 for the same flight stays charged.
        QCOMPARE(balance_of(c.db, 2), QStringLiteral("980.000"));
    }

    void rowNotFromAnAccountIsOnlyExplained()
    {
        Club c;
        // Inserted without z_konta, without a date and with za_let set, and refused as one of the
        // test rows.
        const qint64 test = c.db.insert(QStringLiteral("pokladna"),
                                        {{QStringLiteral("ID"), 1},
                                         {QStringLiteral("suma"), QStringLiteral("5.00")},
                                         {QStringLiteral("vydaj"), true},
                                         {QStringLiteral("za_let"), true}},
                                        QStringLiteral("id_pokladna"));
        Script script;
        const QStringList before = c.rows();
        // No answers are queued; the refusal only explains and asks nothing.
        QCOMPARE(delete_cashbook_entry(c.db, test, 0), CashbookDeletionOutcome::Refused);
        QCOMPARE(c.rows(), before);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Testovacie dáta môžete pridať aj do ostrej verzie.\rIch vymazanie je možné "
                                                            "prostredníctvom menu \rDatabáza -> Nová -> Za obdobie alebo \rDatabáza "
                                                            "-> Nová -> Prázdna.")});
    }

    // "Zrušiť" at the first question or "Nie" at the second: nothing.
    void declinedQuestionsChangeNothing_data()
    {
        // first answers the opening notice, where kCancel is "Zrušiť". second answers the yes/no
        // confirmation.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        for (const auto &[name, kind] :
             {std::pair{"transfer", Transfer}, {"fee payment", FeeKept}, {"expense", Expense}, {"deposit", Deposit}}) {
            QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", Zrušiť"))) << int(kind) << int(kCancel) << int(kYes);
            QTest::newRow(qPrintable(QString::fromLatin1(name) + QStringLiteral(", Nie"))) << int(kind) << int(kOk) << int(kNo);
        }
        // The overview asks only one question, so its kNo goes in first.
        QTest::newRow("fee in the overview, Nie") << int(FeeOverview) << int(kNo) << int(kYes);
    }
    void declinedQuestionsChangeNothing()
    {
        QFETCH(int, kind);
        QFETCH(int, first);
        QFETCH(int, second);
        Club c;
        Script script;
        // A third Áno is queued, so that if a fee question came after a declined one, the deletion
        // would go ahead and the snapshot would catch it.
        script.answer(first).answer(second).answer(kYes);
        const QStringList before = c.rows();
        if (kind == FeeOverview)
            QCOMPARE(ask_and_delete_membership_fee(c.db, c.feeKey), FeeDeletionOutcome::Cancelled);
        else
            QCOMPARE(delete_cashbook_entry(c.db, key_for(c, kind), 0), CashbookDeletionOutcome::Cancelled);
        QCOMPARE(c.rows(), before);
    }

    // A failure at any step of any deletion leaves every row as it was.
    void failureAtEachStepRollsBack_data()
    {
        // Each row makes one step of one deletion fail. event names the statement that fails and
        // condition narrows it to one member's row.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("condition");
        // The conditions on members 3 and 7 let the failure fall on either half of the transfer,
        // so the rows show that the half already done is undone as well.
        QTest::newRow("transfer: payer's credit") << int(Transfer) << "AFTER UPDATE ON osoba"
                                                  << "NEW.ID = 3";
        QTest::newRow("transfer: receiver's debit") << int(Transfer) << "AFTER UPDATE ON osoba"
                                                    << "NEW.ID = 7";
        QTest::newRow("transfer: receiver's history") << int(Transfer) << "AFTER INSERT ON obraty"
                                                      << "NEW.ID = 7";
        QTest::newRow("transfer: receiver half") << int(Transfer) << "BEFORE DELETE ON pokladna"
                                                 << "OLD.ID = 7";
        QTest::newRow("transfer: payer half") << int(Transfer) << "BEFORE DELETE ON pokladna"
                                              << "OLD.ID = 3";
        // FeeCancelled is used where the fee row is deleted. FeeKept is used where the fee's link
        // is only emptied by an update.
        QTest::newRow("fee payment: fee row") << int(FeeCancelled) << "BEFORE DELETE ON clenstvo"
                                              << "";
        QTest::newRow("fee payment: link emptied") << int(FeeKept) << "AFTER UPDATE ON clenstvo"
                                                   << "";
        QTest::newRow("fee payment: cash row") << int(FeeCancelled) << "BEFORE DELETE ON pokladna"
                                               << "";
        QTest::newRow("fee payment: refund") << int(FeeKept) << "AFTER UPDATE ON osoba"
                                             << "";
        QTest::newRow("fee payment: history") << int(FeeCancelled) << "AFTER INSERT ON obraty"
                                              << "";
        QTest::newRow("expense: refund") << int(Expense) << "AFTER UPDATE ON osoba"
                                         << "";
        QTest::newRow("expense: cash row") << int(Expense) << "BEFORE DELETE ON pokladna"
                                           << "";
        QTest::newRow("expense: flight payment") << int(Expense) << "BEFORE DELETE ON platba_za_let"
                                                 << "";
        QTest::newRow("deposit: cash row") << int(Deposit) << "BEFORE DELETE ON pokladna"
                                           << "";
        QTest::newRow("deposit: balance") << int(Deposit) << "AFTER UPDATE ON osoba"
                                          << "";
        QTest::newRow("deposit: history") << int(Deposit) << "AFTER INSERT ON obraty"
                                          << "";
        QTest::newRow("overview: fee rows") << int(FeeOverview) << "BEFORE DELETE ON clenstvo"
                                            << "";
        QTest::newRow("overview: cash row") << int(FeeOverview) << "BEFORE DELETE ON pokladna"
                                            << "";
        QTest::newRow("overview: refund") << int(FeeOverview) << "AFTER UPDATE ON osoba"
                                          << "";
        QTest::newRow("overview: history") << int(FeeOverview) << "AFTER INSERT ON obraty"
                                           << "";
    }
    // Every deletion is fully answered, so the injected failure is the only reason it can stop.
    void failureAtEachStepRollsBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, event);
        QFETCH(QString, condition);
        Club c;
        // The failure is set up before the snapshot; the snapshot covers only the five data
        // tables, so setting it up does not affect the comparison.
        inject_failure(c.db, event, condition);
        Script script;
        const QStringList before = c.rows();
        // run_deletion reports false because the outcome is not Deleted.
        QVERIFY(!run_deletion(c, kind, script));
        // Every row is as it was, so the steps done before the failure were rolled back too.
        QCOMPARE(c.rows(), before);
        // Exactly one error is shown, even where later steps would also have failed.
        QCOMPARE(script.errors.size(), 1);
        QVERIFY(script.errors[0].message.contains(QStringLiteral("injected")));
        const QString balanceLabel = QStringLiteral("uprav konto");
        // The three fee kinds fall through to the fee label.
        const QString label = kind == Transfer  ? QStringLiteral("Zmazanie prevodu")
                              : kind == Expense ? QStringLiteral("zmazanie vydaja")
                              : kind == Deposit ? QStringLiteral("zmazanie vkladu")
                                                : QStringLiteral("zmazanie členstva");
        // The failure may be reported under the deletion's own label or under the balance update's
        // label, depending on which step failed.
        QVERIFY(script.errors[0].label == label || script.errors[0].label == balanceLabel);
    }

    // Another PC deleted the row, before "Zmazať" or after the questions:
    // the user is told it is gone, asked nothing (more), and nothing is
    // reversed.
    void rowDeletedOnAnotherPc_data()
    {
        // fee picks the fee overview over the cash book. afterTheQuestions calls the step that
        // runs once the questions are answered, with the row as it was read before.
        QTest::addColumn<bool>("fee");
        QTest::addColumn<bool>("afterTheQuestions");
        QTest::newRow("cash book, before the questions") << false << false;
        QTest::newRow("cash book, after the questions") << false << true;
        QTest::newRow("fee overview, before the question") << true << false;
        QTest::newRow("fee overview, after the question") << true << true;
    }
    void rowDeletedOnAnotherPc()
    {
        QFETCH(bool, fee);
        QFETCH(bool, afterTheQuestions);
        Club c;
        Script script;
        // Rows read before the other PC deletes them; they stand for what the user has already
        // confirmed.
        const std::optional<CashbookRow> deposit = read_cashbook_row(c.db, c.deposit);
        const std::optional<FeeRow> feeRow = read_fee_row(c.db, c.feeKey);
        QVERIFY(deposit && feeRow);
        if (fee)
            c.db.exec(QStringLiteral("DELETE FROM clenstvo WHERE id_clenstvo = ?"), {c.feeKey});
        else
            c.db.exec(QStringLiteral("DELETE FROM pokladna WHERE id_pokladna = ?"), {c.deposit});
        const QStringList before = c.rows();
        // Three answers are queued, so any question asked would be answered rather than block.
        script.answer(kOk).answer(kYes).answer(kYes);
        // Before the questions, deletion starts from the key and finds nothing. After them, it
        // gets the stale row and must find it gone.
        if (fee)
            QCOMPARE(afterTheQuestions ? delete_membership_fee(c.db, *feeRow) : ask_and_delete_membership_fee(c.db, c.feeKey),
                     FeeDeletionOutcome::Gone);
        else
            QCOMPARE(afterTheQuestions ? zrus_vklad(c.db, *deposit) : delete_cashbook_entry(c.db, c.deposit, 0),
                     CashbookDeletionOutcome::Gone);
        QCOMPARE(c.rows(), before);
        // One message, saying the row is gone, and nothing else.
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(fee ? kFeeGone : kCashbookRowGone)});
        QCOMPARE(script.messages[0].caption, QString::fromUtf8(kDeletionCaption));
        // All three answers are still queued, so no question was asked.
        QCOMPARE(script.answers.size(), size_t(3));
        QVERIFY(script.errors.isEmpty());
    }

    // A row still there but changed since it was confirmed is not the one
    // the user agreed to delete.
    void rowChangedSinceConfirmed()
    {
        Club c;
        Script script;
        // Read before the change, like a row the user confirmed on screen.
        const std::optional<CashbookRow> row = read_cashbook_row(c.db, c.deposit);
        QVERIFY(row);
        // The amount changes from 20 to 21 under the confirmed row.
        c.db.exec(QStringLiteral("UPDATE pokladna SET suma = ? WHERE id_pokladna = ?"), {QStringLiteral("21.00"), c.deposit});
        const QStringList before = c.rows();
        // The deposit is not reversed, because the row no longer matches what was confirmed.
        QCOMPARE(zrus_vklad(c.db, *row), CashbookDeletionOutcome::Changed);
        QCOMPARE(c.rows(), before);
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kRowChangedMessage)});
    }

    void rightsAreChecked()
    {
        Club c;
        Script script;
        const QStringList before = c.rows();
        // Without the accounts right, each of the three account actions below is refused, each
        // with the same message.
        program_state().rights[kRightAccounts] = false;
        // Answers are queued so that an action missing the right check would go ahead and change
        // the snapshot.
        script.answer(kOk).answer(kYes).answer(kYes).answer(kYes);
        QCOMPARE(delete_cashbook_entry(c.db, c.deposit, 0), CashbookDeletionOutcome::Cancelled);
        // A fee that would give money back needs the accounts right too.
        QCOMPARE(ask_and_delete_membership_fee(c.db, c.feeKey), FeeDeletionOutcome::Cancelled);
        // Generating test rows needs the accounts right too; this is the third kNoAccountsRight
        // message.
        QVERIFY(!generate_test_cashbook_rows(c.db));
        program_state().rights[kRightAccounts] = true;
        // With accounts allowed again, the members right alone now stops the fee deletion, with
        // its own message.
        program_state().rights[kRightMembers] = false;
        QCOMPARE(ask_and_delete_membership_fee(c.db, c.feeKey), FeeDeletionOutcome::Cancelled);
        QCOMPARE(c.rows(), before);
        QCOMPARE(script.texts(), (QStringList{QString::fromUtf8(kNoAccountsRight), QString::fromUtf8(kNoAccountsRight),
                                              QString::fromUtf8(kNoAccountsRight), QStringLiteral("Nemáte oprávnenie na správu členov.")}));
    }
};

VELMORA_TEST_MAIN(TestCashbookDeletion)
#include "test_cashbook_deletion.moc"
