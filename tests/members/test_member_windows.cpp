/*
 * Drives the member windows as a user would, with a test::Runner that catches each dialog by its
 * object name, runs the handler registered for it and records the order of dialogs in
 * runner.shown. A handler fills fields and clicks buttons on the window it gets, and returns a
 * dialog result that stands for the user closing it. Each function builds a fresh club database
 * and program directory, and a test::Script records the errors, messages and confirmation answers
 * the windows raise. The functions cover adding and editing members, reopening and ordering the
 * members list, rights checks, account entries, earlier memberships and exports.
 */
#include <QDir>
#include <QSqlQuery>
#include <QToolButton>

#include "core/kit/modal.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "members/tracked_data.h"
#include "members/widgets/d_clen.h"
#include "members/widgets/d_konto.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_kvalifikacia.h"
#include "members/widgets/z_pokladna.h"
#include "members/widgets/z_predosle_clenstva.h"
#include "support/club_fixtures.h"
#include "support/modal_script.h"
#include "support/test_support.h"
#include "window_runner.h"

using namespace velmora;

namespace {

// Closes the dialog as OK and returns QDialog::Accepted, the value a handler hands back for a
// confirmed dialog.
int confirm(QDialog &d)
{
    d.accept();
    return d.result();
}

}  // namespace

class TestMemberWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Both rights are granted before every function; listsCheckTheirRights and others that
        // need them off turn them off themselves.
        settings().zobrazit_pomoc = false;
        program_state().rights[kRightMembers] = program_state().rights[kRightAccounts] = true;
    }

    void membersListAddsEditsAndOpensTheAccounts()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        test::Runner runner;
        qint64 located = 0;
        QString caption;
        int accountRows = -1;
        // On a new member the handler fills first name, surname and an amount of 15; on an edit it
        // only changes the surname to Stará; either way the member is set active and confirmed.
        runner.handlers[QStringLiteral("d_clen")] = [](QDialog &dlg) {
            auto &d = static_cast<Td_clen &>(dlg);
            if (d.isNew()) {
                d.menoEdit->setText(QStringLiteral("Eva"));
                d.priezviskoEdit->setText(QStringLiteral("Nová"));
                d.amountEdit->setText(QStringLiteral("15"));
            } else {
                d.priezviskoEdit->setText(QStringLiteral("Stará"));
            }
            d.aktivnyBox->setChecked(true);
            return confirm(d);
        };
        // Records the accounts window's caption and row count, then closes it unconfirmed.
        runner.handlers[QStringLiteral("z_pokladna")] = [&](QDialog &dlg) {
            auto &w = static_cast<Tz_pokladna &>(dlg);
            caption = w.windowTitle();
            accountRows = w.recordCount();
            return int(QDialog::Rejected);
        };
        // Expects an empty list with the edit button disabled; otherwise it returns -1, which is
        // neither Accepted nor Rejected, and does not add, so the checks below fail. Then it adds,
        // reads the new row's ID, edits that row and opens its accounts.
        runner.handlers[QStringLiteral("z_clen")] = [&](QDialog &dlg) {
            auto &w = static_cast<Tz_clen &>(dlg);
            if (w.recordCount() != 0 || w.editButton()->isEnabled()) return -1;
            w.addButton()->click();
            located = int_of(w.currentValue(QStringLiteral("ID")));
            w.editButton()->click();
            w.kontoButton()->click();
            return int(QDialog::Rejected);
        };
        // The windows must be registered before the members window can be opened by its registered
        // ID.
        register_members_windows();
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kMembers), nullptr));
        // z_clen opens first; the add and the edit each show d_clen, and the accounts button shows
        // z_pokladna.
        QCOMPARE(runner.shown,
                 (QStringList{QStringLiteral("z_clen"), QStringLiteral("d_clen"), QStringLiteral("d_clen"), QStringLiteral("z_pokladna")}));
        QCOMPARE(located, 1);
        // spojene_pole holds surname then first name, so the edit shows up as Stará Eva; the
        // accounts caption is built from the same text.
        QCOMPARE(db.scalar(QStringLiteral("SELECT spojene_pole FROM osoba WHERE ID = 1")).toString(), QStringLiteral("Stará Eva"));
        QCOMPARE(caption, QStringLiteral("Správa kont - Stará Eva"));
        QCOMPARE(accountRows, 1);  // the opening row
        QVERIFY(script.errors.isEmpty());
    }

    void membersListIsReopenedAfterAFailedWrite()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        // One member exists before the window opens, so the first count is 1.
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 1}, {QStringLiteral("priezvisko"), QStringLiteral("A")}});
        // Any insert into obraty now fails, so adding a member fails partway through.
        test::inject_failure(db, QStringLiteral("BEFORE INSERT ON obraty"));
        test::Runner runner;
        runner.handlers[QStringLiteral("d_clen")] = [](QDialog &dlg) {
            auto &d = static_cast<Td_clen &>(dlg);
            d.menoEdit->setText(QStringLiteral("Eva"));
            d.priezviskoEdit->setText(QStringLiteral("Nová"));
            d.aktivnyBox->setChecked(true);
            return confirm(d);
        };
        int before = -1, after = -1;
        // The second member is inserted behind the window's back before the add, so the count
        // afterwards shows whether the list was read again after the failed add.
        runner.handlers[QStringLiteral("z_clen")] = [&](QDialog &dlg) {
            auto &w = static_cast<Tz_clen &>(dlg);
            before = w.recordCount();
            db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 2}, {QStringLiteral("priezvisko"), QStringLiteral("B")}});
            w.addButton()->click();
            after = w.recordCount();
            return int(QDialog::Rejected);
        };
        show_members_list(db, nullptr);
        QCOMPARE(before, 1);
        QCOMPARE(after, 2);  // reopened although the add failed
        QCOMPARE(script.errors.size(), 1);
        // Only members 1 and 2 remain, so the failed add left no row of Eva's.
        QCOMPARE(test::count_rows(db, QStringLiteral("osoba")), 2);
    }

    // "Pridať" leaves the list ordered by surname and number on the new
    // member, after a failed write too; "Upraviť" keeps the list's own order.
    void addingOrdersTheListByName()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        // With auto_zoradovanie on, an add sets the list's order to surname then ID.
        settings().auto_zoradovanie = true;
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 1}, {QStringLiteral("priezvisko"), QStringLiteral("Zeman")}});
        test::Runner runner;
        // The handler captures the surname by reference, so the second add uses Bartová.
        QString surname = QStringLiteral("Adamová");
        runner.handlers[QStringLiteral("d_clen")] = [&](QDialog &dlg) {
            auto &d = static_cast<Td_clen &>(dlg);
            if (d.isNew()) {
                d.menoEdit->setText(QStringLiteral("Eva"));
                d.priezviskoEdit->setText(surname);
            }
            d.aktivnyBox->setChecked(true);
            return confirm(d);
        };
        // Turns the window's order into field names, with " DESC" after a descending key, for
        // comparison.
        auto keys = [](const ListWindow &w) {
            QStringList k;
            for (const SortKey &key : w.order()) k << key.field + (key.descending ? QStringLiteral(" DESC") : QString());
            return k;
        };
        QStringList opened, added, failed, edited;
        qint64 current = 0, first = 0;
        runner.handlers[QStringLiteral("z_clen")] = [&](QDialog &dlg) {
            auto &w = static_cast<Tz_clen &>(dlg);
            opened = keys(w);
            w.addButton()->click();
            added = keys(w);
            current = int_of(w.currentValue(QStringLiteral("ID")));
            // Reads the ID of the first row in the model to show where the new member sorts.
            first = int_of(w.model()->record(0).value(QStringLiteral("ID")));
            // Another order chosen by a title click, then a failed add.
            w.setOrder({{QStringLiteral("ID"), true}});
            test::inject_failure(db, QStringLiteral("BEFORE INSERT ON obraty"));
            surname = QStringLiteral("Bartová");
            w.addButton()->click();
            // The failed add still resets the order to surname then ID, replacing the ID DESC
            // order set before it.
            failed = keys(w);
            // The title-click order is set again and the list reopened, so the edit starts from ID
            // DESC on member 2.
            w.setOrder({{QStringLiteral("ID"), true}});
            w.reopen();
            w.locate(QStringLiteral("ID"), 2);
            w.editButton()->click();
            edited = keys(w);
            return int(QDialog::Rejected);
        };
        show_members_list(db, nullptr);
        QCOMPARE(opened, QStringList{QStringLiteral("priezvisko")});
        QCOMPARE(added, (QStringList{QStringLiteral("priezvisko"), QStringLiteral("ID")}));
        QCOMPARE(current, 2);
        QCOMPARE(first, 2);  // Adamová before Zeman
        QCOMPARE(failed, (QStringList{QStringLiteral("priezvisko"), QStringLiteral("ID")}));
        QCOMPARE(edited, QStringList{QStringLiteral("ID DESC")});
        // The one error is the Bartová add failing on obraty.
        QCOMPARE(script.errors.size(), 1);
    }

    void listsCheckTheirRights()
    {
        test::TempClubDb club;
        test::Script script;
        test::Runner runner;
        program_state().rights[kRightMembers] = false;
        program_state().rights[kRightAccounts] = false;
        // Both lists check their right before showing anything, so no dialog is shown and each
        // shows its own message.
        show_members_list(club.db(), nullptr);
        show_accounts_list(club.db(), 0, nullptr);
        QVERIFY(runner.shown.isEmpty());
        QCOMPARE(script.texts(),
                 (QStringList{QStringLiteral("Nemáte oprávnenie na správu členov."), QStringLiteral("Nemáte oprávnenie na správu kont.")}));
    }

    void accountsListAddsAnEntryOfItsMember()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        // Two members with accounts at 0, so an entry for one of them must not show in the other's
        // list.
        for (qint64 id : {3, 4})
            db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), id},
                                                {QStringLiteral("priezvisko"), QStringLiteral("P%1").arg(id)},
                                                {QStringLiteral("meno"), QStringLiteral("M")},
                                                {QStringLiteral("spojene_pole"), QStringLiteral("P%1 M").arg(id)},
                                                {QStringLiteral("konto"), QStringLiteral("0")}});
        // A pokladna row of member 4; member 3's list does not count it.
        db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), 4}, {QStringLiteral("datum"), date_value(QDate(2026, 1, 1))}});
        test::Runner runner;
        QString preset;
        runner.handlers[QStringLiteral("d_konto")] = [&](QDialog &dlg) {
            auto &d = static_cast<Td_konto &>(dlg);
            // The member field Edit6 counts as preset only when it is disabled; an enabled field
            // leaves preset empty and fails the check below. With the entries that follow, member
            // 3's konto ends at 7.000.
            preset = d.Edit6->isEnabled() ? QString() : d.Edit6->text();
            d.Edit2->setText(QStringLiteral("7"));
            d.Edit4->setText(QStringLiteral("1"));
            d.Edit7->setText(QStringLiteral("1"));
            return confirm(d);
        };
        qint64 located = 0;
        int rows = -1;
        runner.handlers[QStringLiteral("z_pokladna")] = [&](QDialog &dlg) {
            auto &w = static_cast<Tz_pokladna &>(dlg);
            // After the add the list holds member 3's single new entry and is positioned on it.
            w.addButton()->click();
            rows = w.recordCount();
            located = int_of(w.currentValue(QStringLiteral("id_pokladna")));
            return int(QDialog::Rejected);
        };
        // Opens the accounts of member 3, whose ID the entry dialog receives.
        show_accounts_list(db, 3, nullptr);
        QCOMPARE(preset, QStringLiteral("3"));
        QCOMPARE(rows, 1);
        QCOMPARE(located, int_of(db.scalar(QStringLiteral("SELECT id_pokladna FROM pokladna WHERE ID = 3"))));
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 3")).toString(), QStringLiteral("7.000"));
        QVERIFY(script.errors.isEmpty());
    }

    void pastMembershipsList()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        // On 5 May 2026 the year box begins with 2025 and does not offer 2026.
        script.setNow(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
        const Db &db = club.db();
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 1}, {QStringLiteral("priezvisko"), QStringLiteral("A")}});
        // A membership of member 2, which member 1's list does not show, so the list starts empty.
        db.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), 2}, {QStringLiteral("za_rok"), 2020}});
        Tz_predosle_clenstva w(db, 1);
        QCOMPARE(w.objectName(), QStringLiteral("z_predosle_clenstva"));
        QVERIFY(w.reopen());
        w.show();
        QCOMPARE(w.recordCount(), 0);
        QCOMPARE(w.yearBox()->itemText(0), QStringLiteral("2025"));
        QCOMPARE(w.yearBox()->findText(QStringLiteral("2026")), -1);
        QCOMPARE(w.typeBox()->count(), 2);
        // Adding is disabled until a year and a type are chosen and the list is reopened.
        QVERIFY(!w.addButton()->isEnabled());
        w.yearBox()->setCurrentText(QStringLiteral("2019"));
        w.typeBox()->setCurrentIndex(0);
        w.reopen();
        QVERIFY(w.addButton()->isEnabled());
        w.addButton()->click();
        w.yearBox()->setCurrentText(QStringLiteral("2023"));
        w.typeBox()->setCurrentIndex(1);
        w.addButton()->click();
        QCOMPARE(w.recordCount(), 2);
        // After each add the year box is emptied, and the list sits on the row just added.
        QCOMPARE(w.yearBox()->currentText(), QString());
        QCOMPARE(int_of(w.currentValue(QStringLiteral("za_rok"))), 2023);  // newest first
        // The navigator's delete asks first.
        QToolButton *remove = w.navigator()->button(QStringLiteral("Zmazať záznam"));
        // Without a prepared answer the confirmation is not given, so nothing is deleted; after
        // kOk the current row, 2023, is deleted.
        remove->click();
        QCOMPARE(w.recordCount(), 2);
        script.answer(kOk);
        remove->click();
        QCOMPARE(w.recordCount(), 1);
        // Member 1 keeps 2019, and with member 2's 2020 row clenstvo holds two rows.
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT za_rok FROM clenstvo WHERE ID = 1"))), 2019);
        QCOMPARE(test::count_rows(db, QStringLiteral("clenstvo")), 2);
        w.reject();
    }

    // The earlier memberships and the tracked data have no CSV file: with
    // rows their CSV button is there and enabled and writes nothing, while
    // their XML export writes its file.
    void listsWithoutACsvFileWriteNone()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        test::add_member(db, 1, QStringLiteral("Horák"));
        db.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), 1}, {QStringLiteral("za_rok"), 2020}});
        // A tracked item for member 1, so the tracked data window has one row; the call returns a
        // positive value on success.
        QVERIFY(add_tracked_item(db, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1.1.2030")}) > 0);
        Tz_predosle_clenstva past(db, 1);
        Tz_kvalifikacia tracked(db, 1);
        // Both windows are treated alike through ListWindow: reopened, shown, both export buttons
        // clicked, then hidden.
        for (ListWindow *w : std::initializer_list<ListWindow *>{&past, &tracked}) {
            QVERIFY(w->reopen());
            w->show();
            QCOMPARE(w->recordCount(), 1);
            QVERIFY(w->csvButton()->isVisible() && w->csvButton()->isEnabled());
            w->csvButton()->click();
            w->xmlButton()->click();
            w->hide();
        }
        // The CSV folder stays empty, and the XML folder holds one file from each window, listed
        // by name.
        QCOMPARE(QDir(dir.file(QStringLiteral("exports/csv"))).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(dir.file(QStringLiteral("exports/xml"))).entryList(QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("predosle_clenstva.xml"), QStringLiteral("sledovane_udaje.xml")}));
        QVERIFY(script.errors.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestMemberWindows)
#include "test_member_windows.moc"
