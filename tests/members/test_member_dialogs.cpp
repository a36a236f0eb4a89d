/*
 * Tests the member dialogs Td_clen, Td_konto, Td_clenstvo and Td_kvalifikacia, and the flows
 * run_add_member, run_update_member and open_cashbook_entry that show them modally. test::Script
 * captures message boxes and fixes the clock. Runner replaces the modal run with a callback that
 * fills in the dialog and returns its result, so the flows run without a human. leave() sends a
 * focus-out so the checks and capitalisation that run when a field is left fire without moving
 * focus. The tests check enabling rules, field checks, first-show defaults, the help window,
 * keyboard-only entry and what the flows store in the database.
 */
#include <QFocusEvent>
#include <QSqlQuery>

#include <QPlainTextEdit>
#include "core/kit/help_window.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "members/member_records.h"
#include "members/widgets/d_clen.h"
#include "members/widgets/d_clenstvo.h"
#include "members/widgets/d_konto.h"
#include "members/widgets/member_dialogs.h"
#include "members/widgets/member_flows.h"
#include "support/club_fixtures.h"
#include "support/keyboard_walk.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Sends a synthetic FocusOut straight to the widget. Focus is not moved, so several fields can be
// "left" in a row, each firing its own check.
void leave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Replaces the modal runner for the life of the object: fill is called on the
// dialog instead of a human, and its result is returned.
class Runner {
public:
    // The ModalScript member routes every modal run to this lambda while the Runner lives. The
    // lambda shows the dialog first, so first-showing defaults and isVisible behave as in a real
    // run, then counts the run in runs and returns fill's result.
    explicit Runner(std::function<int(QDialog &)> fill)
        : script_([this, fill](QDialog &d) {
              ++runs;
              d.show();
              return fill(d);
          })
    {}
    int runs = 0;

private:
    test::ModalScript script_;
};

}  // namespace

class TestMemberDialogs : public QObject {
    Q_OBJECT
private slots:
    // The help window is switched off so dialogs do not open it unasked. Both rights are restored
    // because entryThroughTheDialog clears the accounts right.
    void init()
    {
        settings().zobrazit_pomoc = false;
        program_state().rights[kRightMembers] = program_state().rights[kRightAccounts] = true;
    }

    void memberDialogEnablesOnNamesAndSections()
    {
        // For a new member the number field and pastButton start disabled. okButton enables only
        // once both first name and surname are filled.
        Td_clen d;
        d.setNewMember(8);
        QCOMPARE(d.objectName(), QStringLiteral("d_clen"));
        QVERIFY(!d.numberEdit->isEnabled());
        QVERIFY(!d.pastButton->isEnabled());
        // updateEnabling is called directly instead of waiting for enableTimer, which each text
        // change starts.
        d.updateEnabling();
        QVERIFY(!d.okButton->isEnabled());
        d.menoEdit->setText(QStringLiteral("Ján"));
        d.updateEnabling();
        QVERIFY(!d.okButton->isEnabled());
        d.priezviskoEdit->setText(QStringLiteral("Kráľ"));
        QVERIFY(d.enableTimer->isActive());
        d.updateEnabling();
        QVERIFY(d.okButton->isEnabled());

        QVERIFY(!d.bezmotoRole->isEnabled());
        // The role combo enables only while bezmotoBox is checked. Unchecking it clears the role
        // to -1 both in the combo and in input().
        d.bezmotoBox->setChecked(true);
        d.updateEnabling();
        QVERIFY(d.bezmotoRole->isEnabled());
        d.bezmotoRole->setCurrentIndex(2);
        QCOMPARE(d.input().rolaBezmoto, 2);
        d.bezmotoBox->setChecked(false);
        d.updateEnabling();
        QCOMPARE(d.bezmotoRole->currentIndex(), -1);
        QCOMPARE(d.input().rolaBezmoto, -1);
    }

    void memberDialogChecksFieldsWhenLeft_data()
    {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // Each row gives the birth date, the member-since date, the amount and the single message
        // expected, if any. A member-since date on the birth day is allowed, but one a day earlier
        // is not. A negative amount with a decimal comma is accepted, while "1,2,3" and a lone "-"
        // are not.
        QTest::newRow("impossible birth date") << "31.2.2000"
                                               << ""
                                               << "0" << QString::fromUtf8(kNotDateMessage);
        QTest::newRow("empty dates") << ""
                                     << ""
                                     << "0" << QString();
        QTest::newRow("member since birth day") << "5.6.1990"
                                                << "5.6.1990"
                                                << "0" << QString();
        QTest::newRow("member before birth") << "5.6.1990"
                                             << "4.6.1990"
                                             << "0" << QString::fromUtf8(kBornLaterMessage);
        QTest::newRow("amount with two commas") << ""
                                                << ""
                                                << "1,2,3" << QString::fromUtf8(kNotAmountMessage);
        QTest::newRow("minus alone") << ""
                                     << ""
                                     << "-" << QString::fromUtf8(kNotAmountMessage);
        QTest::newRow("negative amount") << ""
                                         << ""
                                         << "-150,5" << QString();
    }
    void memberDialogChecksFieldsWhenLeft()
    {
        QFETCH(QString, birth);
        QFETCH(QString, since);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        test::Script script;
        Td_clen d;
        d.setNewMember(1);
        d.birthEdit->setText(birth);
        d.sinceEdit->setText(since);
        d.amountEdit->setText(amount);
        // Leaving the three fields in turn. Each row expects at most one message in total from
        // these checks.
        for (QWidget *w : {d.birthEdit, d.sinceEdit, d.amountEdit}) leave(w);
        QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Confirming checks again and keeps the dialog open.
        d.menoEdit->setText(QStringLiteral("ján"));
        d.priezviskoEdit->setText(QStringLiteral("kráľ"));
        d.aktivnyBox->setChecked(true);
        d.show();
        // accept repeats the field checks: with a bad field the dialog stays visible, otherwise it
        // closes.
        d.accept();
        QCOMPARE(d.isVisible(), !message.isEmpty());
        // Leaving a name capitalises it.
        leave(d.menoEdit);
        leave(d.priezviskoEdit);
        QCOMPARE(d.input().meno, QStringLiteral("Ján"));
        QCOMPARE(d.input().priezvisko, QStringLiteral("Kráľ"));
    }

    void memberDialogClosing()
    {
        test::Script script;
        Td_clen d;
        d.setNewMember(1);
        d.menoEdit->setText(QStringLiteral("Ján"));
        d.priezviskoEdit->setText(QStringLiteral("Kráľ"));
        d.show();
        // The amount is emptied after the first show, and accept refills it with "0" rather than
        // reporting it.
        d.amountEdit->clear();
        // An inactive member needs a Yes.
        d.accept();
        QVERIFY(d.isVisible());
        QCOMPARE(script.messages.last().caption, QStringLiteral("Neaktívny člen"));
        QCOMPARE(d.amountEdit->text(), QStringLiteral("0"));
        script.answer(kYes);
        d.accept();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));

        // Two messages, one question per accept, with no complaint about the emptied amount.
        QCOMPARE(script.messages.size(), 2);

        Td_clen c;
        c.setNewMember(1);
        c.show();
        c.amountEdit->clear();
        // reject also refills the amount with "0" and asks nothing.
        c.reject();
        QCOMPARE(c.amountEdit->text(), QStringLiteral("0"));
        QCOMPARE(script.messages.size(), 2);
    }

    void memberDialogLeavesTheShownBalanceUnchecked()
    {
        test::Script script;
        MemberInput stored;
        stored.meno = QStringLiteral("Ján");
        stored.priezvisko = QStringLiteral("Kráľ");
        stored.aktivny = true;
        stored.amount = QStringLiteral("12x");  // a stored balance that is no number
        Td_clen d;
        // For an existing member the balance shown is left as it was. Neither leaving it nor
        // accept reports "12x", and the dialog closes as Accepted.
        d.setMember(4, stored);
        d.show();
        leave(d.amountEdit);
        d.accept();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(script.messages.isEmpty());
    }

    void memberDialogDefaultsOnFirstShowingOnly()
    {
        test::Script script;
        // The fixed clock gives the member-since default, written as day.month.year without
        // leading zeros.
        script.setNow(QDateTime(QDate(2026, 7, 4), QTime(12, 0)));
        Td_clen d;
        d.setNewMember(1);
        d.show();
        QCOMPARE(d.sinceEdit->text(), QStringLiteral("4.7.2026"));
        QCOMPARE(d.amountEdit->text(), QStringLiteral("0"));
        d.sinceEdit->clear();
        d.amountEdit->setText(QStringLiteral("12"));
        // Showing again after a hide must keep what the user changed; the defaults apply on the
        // first showing only.
        d.hide();
        d.show();  // as after a message box
        QCOMPARE(d.sinceEdit->text(), QString());
        QCOMPARE(d.amountEdit->text(), QStringLiteral("12"));
    }

    void addAndEditThroughTheDialog()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        test::add_member(db, 4, QStringLiteral("Starý"), QStringLiteral("2.000"), QStringLiteral("Ján"));
        {
            Runner runner([](QDialog &dlg) {
                auto &d = static_cast<Td_clen &>(dlg);
                // Rejects unless the number offered is 5, the one after the only existing member
                // 4. This checks the proposed number without another assertion.
                if (d.numberEdit->text() != u"5") return int(QDialog::Rejected);
                d.menoEdit->setText(QStringLiteral("Eva"));
                d.priezviskoEdit->setText(QStringLiteral("Nová"));
                d.aktivnyBox->setChecked(true);
                d.amountEdit->setText(QStringLiteral("-3,5"));
                d.accept();
                return d.result();
            });
            // The add flow returns the new member's number. The amount "-3,5" is stored as
            // "-3.500" with three decimals.
            QCOMPARE(run_add_member(db, nullptr), 5);
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 5")).toString(), QStringLiteral("-3.500"));
        {
            Runner runner([](QDialog &dlg) {
                auto &d = static_cast<Td_clen &>(dlg);
                // For an existing member the balance 2.000 is shown as "2,00" in a disabled field,
                // and pastButton is enabled.
                if (d.amountEdit->isEnabled() || d.amountEdit->text() != u"2,00" || !d.pastButton->isEnabled())
                    return int(QDialog::Rejected);
                d.priezviskoEdit->setText(QStringLiteral("Nový"));
                d.aktivnyBox->setChecked(true);
                d.accept();
                return d.result();
            });
            QVERIFY(run_update_member(db, 4, nullptr));
        }
        // spojene_pole is rebuilt as surname then first name when the surname changes.
        QCOMPARE(db.scalar(QStringLiteral("SELECT spojene_pole FROM osoba WHERE ID = 4")).toString(), QStringLiteral("Nový Ján"));
        {
            // Rejected runs: the add flow returns 0, the update returns false, and neither adds
            // rows, so there are still two members and one pokladna row.
            Runner runner([](QDialog &) { return int(QDialog::Rejected); });
            QCOMPARE(run_add_member(db, nullptr), 0);
            QVERIFY(!run_update_member(db, 4, nullptr));
            QCOMPARE(runner.runs, 2);
        }
        QCOMPARE(test::count_rows(db, QStringLiteral("osoba")), 2);
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 1);
        QVERIFY(script.errors.isEmpty());
    }

    void entryDialogSetsUpOnFirstShowing()
    {
        test::TempClubDb club;
        test::Script script;
        script.setNow(QDateTime(QDate(2026, 2, 3), QTime(12, 0)));
        test::add_member(club.db(), 3, QStringLiteral("A"), QStringLiteral("-20"), QStringLiteral("Anna"));
        test::add_member(club.db(), 7, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("Boris"));
        Td_konto d(club.db());
        QCOMPARE(d.objectName(), QStringLiteral("d_konto"));
        // Presetting member 3 fills the number, selects him in ComboBox3 ("A Anna", surname first)
        // and locks both fields. It also shows his balance with a decimal comma and checks
        // CheckBox3 and disables it.
        d.presetMember(QStringLiteral("3"));
        d.show();
        // The date is filled from the fixed clock on the first showing only; the edit to 1.2.2026
        // survives a hide and show.
        QCOMPARE(d.Edit1->text(), QStringLiteral("3.2.2026"));
        QCOMPARE(d.ComboBox3->count(), 2);
        QCOMPARE(d.ComboBox5->count(), 2);
        QCOMPARE(d.ComboBox1->count(), 2);
        QCOMPARE(d.ComboBox2->count(), 2);
        QCOMPARE(d.Edit6->text(), QStringLiteral("3"));
        QCOMPARE(d.ComboBox3->currentText(), QStringLiteral("A Anna"));
        QVERIFY(!d.Edit6->isEnabled() && !d.ComboBox3->isEnabled());
        QCOMPARE(d.suma_->text(), QStringLiteral("-20,00"));
        QVERIFY(d.CheckBox3->isChecked() && !d.CheckBox3->isEnabled());
        d.Edit1->setText(QStringLiteral("1.2.2026"));
        d.hide();
        d.show();
        QCOMPARE(d.Edit1->text(), QStringLiteral("1.2.2026"));
    }

    void entryDialogRules()
    {
        test::TempClubDb club;
        test::Script script;
        test::add_member(club.db(), 3, QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("Anna"));
        test::add_member(club.db(), 7, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("Boris"));
        Td_konto d(club.db());
        d.show();
        d.Edit6->setText(QStringLiteral("3"));
        // Entering the code in Edit4 selects the matching ComboBox1 entry. Picking an entry in
        // ComboBox2 writes its code into Edit7, so codes and combos follow each other both ways.
        d.Edit4->setText(QStringLiteral("1"));
        QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("vklad na konto"));
        d.ComboBox2->setCurrentIndex(d.ComboBox2->findText(QStringLiteral("hotovosť")));
        QCOMPARE(d.Edit7->text(), QStringLiteral("1"));
        QVERIFY(!d.Button2->isEnabled());
        // A zero amount is refused when the field is left and never enables.
        for (const QString &bad : {QStringLiteral("0"), QStringLiteral("0,00"), QStringLiteral(",")}) {
            d.Edit2->setText(bad);
            leave(d.Edit2);
            QVERIFY(!d.Button2->isEnabled());
        }
        // Each zero amount gives the same message once when the field is left; a valid amount then
        // enables Button2 without a message.
        QCOMPARE(script.texts(), QStringList(3, QStringLiteral("Zadaná hodnota je nesprávna.\rZadajte číslo väčšie ako 0.")));
        d.Edit2->setText(QStringLiteral("12,5"));
        leave(d.Edit2);
        QCOMPARE(script.messages.size(), 3);
        QVERIFY(d.Button2->isEnabled());
        // An impossible date reports a message when left and disables Button2 again. The valid
        // date set next is not left, so Button2 stays disabled.
        d.Edit1->setText(QStringLiteral("31.2.2026"));
        leave(d.Edit1);
        QCOMPARE(script.messages.size(), 4);
        QVERIFY(!d.Button2->isEnabled());
        d.Edit1->setText(QStringLiteral("28.2.2026"));

        QVERIFY(d.Edit9->isHidden());
        // CheckBox4 reveals the transfer fields. Button2 stays off while the target is the member
        // himself or while CheckBox1 is unchecked. Choosing member 7 writes his number into Edit9
        // and, on leave, the text into Edit5.
        d.CheckBox4->setChecked(true);
        QVERIFY(!d.Edit9->isHidden() && !d.ComboBox5->isHidden());
        QVERIFY(!d.Button2->isEnabled());
        d.ComboBox5->setCurrentIndex(d.ComboBox5->findText(QStringLiteral("A Anna")));
        QCOMPARE(d.Edit9->text(), QStringLiteral("3"));
        QVERIFY(!d.Button2->isEnabled());  // to oneself
        d.ComboBox5->setCurrentIndex(d.ComboBox5->findText(QStringLiteral("B Boris")));
        leave(d.ComboBox5);
        QCOMPARE(d.Edit5->text(), QStringLiteral("prevod na účet 7"));
        QVERIFY(!d.Button2->isEnabled());  // a transfer is a výdaj
        d.CheckBox1->setChecked(true);
        QVERIFY(d.Button2->isEnabled());
        // Clearing the member number clears the selection and the balance shown, and disables
        // Button2.
        d.Edit6->clear();
        QCOMPARE(d.ComboBox3->currentIndex(), -1);
        QCOMPARE(d.suma_->text(), QString());
        QVERIFY(!d.Button2->isEnabled());
    }

    void entryDialogHelpFollowsTheSetting()
    {
        test::TempClubDb club;
        settings().zobrazit_pomoc = true;
        {
            // With the setting on, constructing the dialog opens the help window at (1,1) listing
            // helpLines. Closing the dialog schedules the window for deferred deletion, which
            // sendPostedEvents carries out.
            Td_konto d(club.db());
            QVERIFY(help_window());
            QCOMPARE(help_window()->memo()->toPlainText().split(u'\n'), Td_konto::helpLines());
            QCOMPARE(help_window()->pos(), QPoint(1, 1));
            d.show();
            d.reject();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!help_window());
        }
        settings().zobrazit_pomoc = false;
        Td_konto d(club.db());
        QVERIFY(!help_window());
    }

    // The fee and the tracked data entered with the keyboard alone: Enter by
    // Enter to "Potvrdiť", past the calendar and code-list buttons without
    // opening them.
    void feeAndTrackedDataByKeyboard()
    {
        test::TempClubDb club;
        test::Script script;
        script.setNow(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        // Turns the helper buttons on, so the calendar and code-list buttons are in the Tab order
        // and the walk must pass them without opening them.
        settings().pomocne_tlacidla = true;
        test::add_member(club.db(), 4, QStringLiteral("Novák"));

        Td_clenstvo fee(club.db());
        QVERIFY(test::show_for_keyboard(fee, fee.Edit1));
        test::KeyboardWalk walk = test::walk_to_confirm(fee, fee.Button2,
                                                        {{fee.Edit2, QStringLiteral("30")},
                                                         {fee.Edit6, QStringLiteral("4")},
                                                         {fee.Edit8, QStringLiteral("1")},
                                                         {fee.Edit4, QStringLiteral("1")}});
        VERIFY_WALKED_TO_CONFIRM(walk, fee);
        // The date and year come from the fixed clock, not from typing. Every other field holds
        // exactly what the walk typed.
        const MembershipFeeInput in = fee.input();
        QCOMPARE(QStringList({in.date, in.amount, in.memberNumber, in.typeId, in.year, in.paymentMethodId}),
                 QStringList({"5.3.2026", "30", "4", "1", "2026", "1"}));

        Td_kvalifikacia tracked(club.db());
        QVERIFY(test::show_for_keyboard(tracked, tracked.Edit1));
        walk = test::walk_to_confirm(
            tracked, tracked.Button2,
            {{tracked.Edit1, QStringLiteral("4")}, {tracked.Edit2, QStringLiteral("2")}, {tracked.Edit3, QStringLiteral("1.3.2027")}});
        VERIFY_WALKED_TO_CONFIRM(walk, tracked);
        // Typing code 2 in Edit2 selects the matching name in ComboBox2.
        QCOMPARE(tracked.ComboBox2->currentText(), QStringLiteral("SEPL"));
        QCOMPARE(script.texts(), QStringList());
    }

    // "7.5" typed into the amount is seven and a half: the point is the
    // decimal comma, never dropped to make 75.
    void aDecimalPointInTheAmount()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        test::add_member(db, 3, QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("Anna"));
        QString typed;
        test::KeyboardWalk walk;
        // The callback captures typed and walk by reference, so the test can check them after the
        // flow has finished.
        Runner runner([&](QDialog &dlg) {
            auto &d = static_cast<Td_konto &>(dlg);
            if (!test::show_for_keyboard(d, d.Edit2)) return int(QDialog::Rejected);
            walk = test::walk_to_confirm(
                d, d.Button2, {{d.Edit2, QStringLiteral("7.5")}, {d.Edit4, QStringLiteral("1")}, {d.Edit7, QStringLiteral("2")}});
            typed = d.Edit2->text();
            return d.result();
        });
        const qint64 key = open_cashbook_entry(db, QStringLiteral("3"), nullptr);
        QCOMPARE(typed, QStringLiteral("7,5"));
        QVERIFY(walk.confirmed);
        QVERIFY(key > 0);
        // From a zero balance, "7,5" is stored as 7.50 in pokladna and 7.500 in konto; the point
        // was taken as the decimal comma.
        QCOMPARE(db.scalar(QStringLiteral("SELECT suma FROM pokladna WHERE id_pokladna = ?"), {key}).toString(), QStringLiteral("7.50"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 3")).toString(), QStringLiteral("7.500"));
        QCOMPARE(script.texts(), QStringList());
    }

    void entryThroughTheDialog()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        test::add_member(db, 3, QStringLiteral("A"), QStringLiteral("-20"), QStringLiteral("Anna"));
        Runner runner([](QDialog &dlg) {
            auto &d = static_cast<Td_konto &>(dlg);
            d.Edit2->setText(QStringLiteral("100"));
            d.Edit4->setText(QStringLiteral("1"));
            d.Edit7->setText(QStringLiteral("2"));
            d.accept();
            return d.result();
        });
        const qint64 key = open_cashbook_entry(db, QStringLiteral("3"), nullptr);
        QVERIFY(key > 0);
        // A deposit of 100 on a balance of -20 leaves 80.000. Code 1 is stored by its name in
        // typ_platby.
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 3")).toString(), QStringLiteral("80.000"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT typ_platby FROM pokladna WHERE id_pokladna = ?"), {key}).toString(),
                 QStringLiteral("vklad na konto"));
        program_state().rights[kRightAccounts] = false;
        // Without the accounts right the flow returns 0 before running the dialog, so runs stays
        // at 1 and one message is shown.
        QCOMPARE(open_cashbook_entry(db, QStringLiteral("3"), nullptr), 0);
        QCOMPARE(runner.runs, 1);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Nemáte oprávnenie na správu kont.")});
    }
};

VELMORA_TEST_MAIN(TestMemberDialogs)
#include "test_member_dialogs.moc"
