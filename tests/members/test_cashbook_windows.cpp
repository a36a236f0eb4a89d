// The cash-book windows on a temporary club database: the filter panel and
// its flags, deletion reopening the list under the same filter, title
// clicks, the highlighted receipts, the report and the test rows.
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>

#include "core/base/encoding.h"
#include "core/base/paths.h"
#include "core/kit/ciselniky.h"
#include "core/kit/grid.h"
#include "core/kit/window_registry.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "members/cashbook_list.h"
#include "members/widgets/d_clenstvo.h"
#include "members/widgets/d_historia_konta.h"
#include "members/widgets/d_konto.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_clenstvo.h"
#include "members/widgets/z_pokladna.h"
#include "support/club_fixtures.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Inserts a cash-book row for member on date, which is 1.4.2026 unless given. The amount is parsed
// from its text, vydaj marks a payment out and z_konta is set. Returns the new row's id_pokladna.
qint64 cash_row(const Db &db, qint64 member, const char *amount, bool vydaj, const QDate &date = QDate(2026, 4, 1))
{
    return db.insert(QStringLiteral("pokladna"),
                     {{QStringLiteral("ID"), member},
                      {QStringLiteral("datum"), date_value(date)},
                      {QStringLiteral("suma"), money_value(Money::parse(QString::fromLatin1(amount)))},
                      {QStringLiteral("vydaj"), vydaj},
                      {QStringLiteral("z_konta"), true}},
                     QStringLiteral("id_pokladna"));
}

// A transfer of amount from one member to another, as its two linked halves
// with a row of member 1 between them; returns the payer half's and the
// receiver half's keys.
std::pair<qint64, qint64> transfer(const Db &db, qint64 from, qint64 to, const char *amount)
{
    // Each half is an ordinary row flagged je_prevod after insertion. Both halves carry the same
    // amount and differ only in member and vydaj.
    const auto half = [&](qint64 member, bool vydaj) {
        const qint64 key = cash_row(db, member, amount, vydaj);
        db.update(QStringLiteral("pokladna"), {{QStringLiteral("je_prevod"), true}}, QStringLiteral("id_pokladna = ?"), {key});
        return key;
    };
    const qint64 payer = half(from, true);
    // The member 1 row keeps the two keys apart, so a half can reach its partner only through
    // id_pokladna_prevod.
    cash_row(db, 1, "1", false);
    const qint64 receiver = half(to, false);
    // The halves point at each other: the payer's id_pokladna_prevod holds the receiver's key, and
    // the receiver's holds the payer's.
    db.update(QStringLiteral("pokladna"), {{QStringLiteral("id_pokladna_prevod"), receiver}}, QStringLiteral("id_pokladna = ?"), {payer});
    db.update(QStringLiteral("pokladna"), {{QStringLiteral("id_pokladna_prevod"), payer}}, QStringLiteral("id_pokladna = ?"), {receiver});
    return {payer, receiver};
}

// Finds the model column whose grid field name matches field, ignoring case. Returns -1 when none
// does.
int column_of(const ListWindow &w, const QString &field)
{
    for (int c = 0; c < w.model()->columnCount(); ++c)
        if (grid_field_name(w.grid(), c).compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// Emits the header's sectionClicked as a click on the title would, so the window's own sort
// handling runs. A field missing from the grid sends column -1.
void click_title(ListWindow &w, const QString &field) { emit w.grid()->horizontalHeader()->sectionClicked(column_of(w, field)); }

// Lowercases each field and appends " DESC" to descending keys, so two orders compare equal
// whatever case their field names use.
QStringList order_text(const QList<SortKey> &order)
{
    QStringList out;
    for (const SortKey &k : order) out << k.field.toLower() + (k.descending ? QStringLiteral(" DESC") : QString());
    return out;
}

// Returns the first check box in the filter panel whose text matches exactly, or null when there
// is none.
QCheckBox *flag_box(const ListWindow &w, const QString &text)
{
    for (QCheckBox *b : w.filterPanel()->findChildren<QCheckBox *>())
        if (b->text() == text) return b;
    return nullptr;
}

// Member 2's balance history: -7.5 on 30.4., 1.5., 31.5. and 1.6.2024.
void history_around_may(const Db &db)
{
    // Two dates fall inside May and one on each side of it. An inclusive range 1.5. to 31.5. keeps
    // 2 rows, and a range open at one end keeps 3.
    for (const QDate &d : {QDate(2024, 4, 30), QDate(2024, 5, 1), QDate(2024, 5, 31), QDate(2024, 6, 1)})
        db.insert(QStringLiteral("obraty"),
                  {{QStringLiteral("ID"), 2}, {QStringLiteral("datum"), date_value(d)}, {QStringLiteral("suma"), QStringLiteral("-7.5")}});
}

// Member 1 "Novák Ján" with 100 on the account: received 100 on 1.4.,
// paid 30 on 2.4. and 20.5 on 3.4.; member 2 received 10 on 5.4.
struct Fixture {
    TempClubDb club;
    TempProgramDir dir;
    Script script;
    // club is declared before db, so it is constructed first and db can bind to its database.
    const Db &db = club.db();
    // Keys of the four rows below, used to locate rows and check which one the list shows.
    qint64 receipt = 0, paid30 = 0, paid20 = 0, other = 0;
    Fixture()
    {
        // Settings and rights are program-wide, so each fixture sets them again: no help, no
        // automatic printing, and both the members right and the accounts right granted.
        settings().zobrazit_pomoc = false;
        settings().auto_spustanie_tlace = false;
        program_state().rights[kRightMembers] = program_state().rights[kRightAccounts] = true;
        // The balances agree with the rows below: member 1 has 100 - 30 - 20.5 = 49.5, and member
        // 2 has the 10 received.
        add_member(db, 1, QStringLiteral("Novák"), QStringLiteral("49.500"));
        add_member(db, 2, QStringLiteral("Malý"), QStringLiteral("10.000"));
        receipt = cash_row(db, 1, "100", false);
        paid30 = cash_row(db, 1, "30", true, QDate(2026, 4, 2));
        paid20 = cash_row(db, 1, "20.5", true, QDate(2026, 4, 3));
        other = cash_row(db, 2, "10", false, QDate(2026, 4, 5));
    }
};

}  // namespace

class TestCashbookWindows : public QObject {
    Q_OBJECT
private slots:
    // The list first shows the newest row, other of 5.4. After the predefined button the order
    // equals cashbook_predefined_order: member 2's row comes first, then member 1's newest row,
    // paid20 of 3.4.
    void opensNewestFirstAndSortsPredefinedByMemberAndDate()
    {
        Fixture f;
        settings().auto_zoradovanie = true;
        // Member key 0 opens the window over every member's rows.
        Tz_pokladna w(f.db, 0);
        QVERIFY(w.reopen());
        QCOMPARE(w.objectName(), QStringLiteral("z_pokladna"));
        QCOMPARE(int_of(w.model()->record(0).value(QStringLiteral("id_pokladna"))), f.other);
        w.predefinedButton()->click();
        QCOMPARE(order_text(w.order()), order_text(cashbook_predefined_order()));
        QCOMPARE(int_of(w.model()->record(0).value(QStringLiteral("id_pokladna"))), f.other);  // member 2 first
        QCOMPARE(int_of(w.model()->record(1).value(QStringLiteral("id_pokladna"))), f.paid20);
    }

    // Append mode: a second click on the same title is refused, the order kept.
    void theSameTitleTwiceIsRefused()
    {
        Fixture f;
        Tz_pokladna w(f.db, 0);
        QVERIFY(w.reopen());
        // Clearing the order first makes the first click produce exactly one key.
        w.setOrder({});
        click_title(w, QStringLiteral("suma"));
        const QStringList once = order_text(w.order());
        QCOMPARE(once.size(), 1);
        // The second click on the same title is refused, leaves the order unchanged and records a
        // single message.
        click_title(w, QStringLiteral("suma"));
        QCOMPARE(order_text(w.order()), once);
        QCOMPARE(f.script.texts().size(), 1);
        QVERIFY(f.script.texts().constFirst().startsWith(QStringLiteral("Toto pole ste už zoraďovali.")));
        // The panel offers the clicked column's values.
        QCOMPARE(w.filterPanel()->field().toLower(), QStringLiteral("suma"));
    }

    // The flags filter; "Aktivovať" with nothing chosen keeps the filter in
    // force; a deletion reopens the list under the same filter.
    void filterSurvivesEmptyActivationAndDeletion()
    {
        Fixture f;
        Tz_pokladna w(f.db, 0);
        QVERIFY(w.reopen());
        // All four rows are shown. The "príjem" flag leaves the two receipts: receipt of member 1
        // and other of member 2.
        QCOMPARE(w.recordCount(), 4);
        w.filterButton()->click();
        QVERIFY(w.filterPanel()->isVisibleTo(&w));
        QCheckBox *prijem = flag_box(w, QStringLiteral("príjem"));
        QVERIFY(prijem);
        prijem->setChecked(true);
        w.filterPanel()->activateButton()->click();
        QVERIFY(w.panelFilterActive());
        QCOMPARE(w.recordCount(), 2);

        // Unchecking and activating again leaves the filter active and the count at 2.
        prijem->setChecked(false);
        w.filterPanel()->activateButton()->click();
        QVERIFY(w.panelFilterActive());
        QCOMPARE(w.recordCount(), 2);

        QVERIFY(w.locate(QStringLiteral("id_pokladna"), f.other));
        // Deleting other, a receipt of 10, takes two answers. Member 2's balance then falls from
        // 10 to 0, and the list reopened under the same filter keeps only receipt.
        f.script.answer(kOk).answer(kYes);  // "Chystáte sa zmazať vklad na účet.", then sure
        w.deleteButton()->click();
        QCOMPARE(count_rows(f.db, QStringLiteral("pokladna")), 3);
        QCOMPARE(balance_of(f.db, 2), QStringLiteral("0.000"));
        QVERIFY(w.panelFilterActive());
        QCOMPARE(w.recordCount(), 1);
        QCOMPARE(int_of(w.model()->record(0).value(QStringLiteral("id_pokladna"))), f.receipt);

        // "Deaktivovať" empties the panel and shows every row again.
        prijem->setChecked(true);
        // The deactivate button unchecks the box even though it was just checked, and all three
        // remaining rows return.
        w.filterPanel()->deactivateButton()->click();
        QVERIFY(!w.panelFilterActive());
        QVERIFY(!prijem->isChecked());
        QCOMPARE(w.recordCount(), 3);
        QVERIFY(f.script.errors.isEmpty());
    }

    // Typed dates are inclusive bounds; a bad one is told and filters nothing.
    void panelDates()
    {
        Fixture f;
        Tz_pokladna w(f.db, 0);
        QVERIFY(w.reopen());
        w.filterButton()->click();
        // Both bounds are inclusive, so 2.4. to 3.4. keeps paid30 and paid20.
        w.filterPanel()->dateFrom()->setText(QStringLiteral("2.4.2026"));
        w.filterPanel()->dateTo()->setText(QStringLiteral("3.4.2026"));
        w.filterPanel()->activateButton()->click();
        QCOMPARE(w.recordCount(), 2);
        // 31.2.2026 is no valid date. One message is recorded, and the count stays at the 2 of the
        // earlier range.
        w.filterPanel()->dateTo()->setText(QStringLiteral("31.2.2026"));
        w.filterPanel()->activateButton()->click();
        QCOMPARE(f.script.texts().size(), 1);
        QCOMPARE(w.recordCount(), 2);
    }

    // The receiver half of a transfer: in the receiver's own window only the
    // message naming the payer half's key; in the all-members window both
    // halves go and the list is reopened without them.
    void transferReceiverHalf()
    {
        Fixture f;
        // Members 3 and 7 start at 50 and 150, and the transfer of 50 goes from 3 to 7.
        add_member(f.db, 3, QStringLiteral("Platca"), QStringLiteral("50.000"));
        add_member(f.db, 7, QStringLiteral("Príjemca"), QStringLiteral("150.000"));
        const auto [payer, receiver] = transfer(f.db, 3, 7, "50");
        const QStringList tables{QStringLiteral("pokladna"), QStringLiteral("osoba"), QStringLiteral("obraty")};
        // The three tables are captured so that the refused deletion can be shown to change
        // nothing.
        const QStringList before = snapshot(f.db, tables);
        {
            Tz_pokladna w(f.db, 7);
            QVERIFY(w.reopen());
            // Member 7's window shows only the receiver half, that member's only row.
            QCOMPARE(w.recordCount(), 1);
            QVERIFY(w.locate(QStringLiteral("id_pokladna"), receiver));
            w.deleteButton()->click();
            // No answer is scripted here. The refusal is a single message naming the payer half's
            // key, and the list keeps its row.
            QCOMPARE(f.script.texts(), QStringList{QStringLiteral("Záznam je príjmom z prevodu medzi účtami.\rVymazaný môže byť iba "
                                                                  "výdaj prevodom medzi účtami.\r\rZáznam výdaja má poradové číslo ") +
                                                   QString::number(payer) + u'.'});
            QCOMPARE(snapshot(f.db, tables), before);
            QCOMPARE(w.recordCount(), 1);
        }
        Tz_pokladna w(f.db, 0);
        QVERIFY(w.reopen());
        const int rows = w.recordCount();
        QVERIFY(w.locate(QStringLiteral("id_pokladna"), receiver));
        // In the all-members window the same half is deleted after Ok and Yes, together with its
        // partner, so the count falls by 2.
        f.script.answer(kOk).answer(kYes);
        w.deleteButton()->click();
        QCOMPARE(w.recordCount(), rows - 2);
        QVERIFY(!w.locate(QStringLiteral("id_pokladna"), payer) && !w.locate(QStringLiteral("id_pokladna"), receiver));
        // Both balances end at 100: member 3 regains the 50 paid, and member 7 loses the 50
        // received.
        QCOMPARE(balance_of(f.db, 3), QStringLiteral("100.000"));
        QCOMPARE(balance_of(f.db, 7), QStringLiteral("100.000"));
        QVERIFY(f.script.errors.isEmpty());
    }

    // The grid's popup repeats five buttons, each item enabled with its
    // button and running it.
    void popupMenus()
    {
        // Member 3 has no cash-book or fee rows, so both of that member's windows offer the five
        // items with only "Pridať" and "Zavrieť" enabled.
        Fixture f;
        add_member(f.db, 3, QStringLiteral("Prázdny"), QStringLiteral("0.000"));
        const QStringList items{QStringLiteral("Pridať"), QStringLiteral("Zmazať"), QStringLiteral("Filter"),
                                QStringLiteral("Tlačiť .html"), QStringLiteral("Zavrieť")};
        const auto texts = [](QMenu *m) {
            QStringList out;
            for (QAction *a : m->actions()) out << a->text();
            return out;
        };
        // The states are read after aboutToShow is emitted, as when the menu is about to pop up.
        const auto enabled = [](QMenu *m) {
            emit m->aboutToShow();
            QList<bool> out;
            for (QAction *a : m->actions()) out << a->isEnabled();
            return out;
        };
        // Expected states in item order: all on for a list with rows, and only adding and closing
        // for an empty list.
        const QList<bool> withRows{true, true, true, true, true}, empty{true, false, false, false, true};
        {
            Tz_pokladna none(f.db, 3);
            QVERIFY(none.reopen());
            QCOMPARE(texts(none.popupMenu()), items);
            QCOMPARE(enabled(none.popupMenu()), empty);
            Tz_clenstvo fees(f.db, 3);
            QVERIFY(fees.reopen());
            QCOMPARE(texts(fees.popupMenu()), items);
            QCOMPARE(enabled(fees.popupMenu()), empty);
        }

        Tz_pokladna w(f.db, 1);
        QVERIFY(w.reopen());
        w.show();
        QMenu *menu = w.popupMenu();
        QCOMPARE(enabled(menu), withRows);
        QStringList opened;
        // Every modal dialog opened while modal exists goes through this handler. It records the
        // dialog's name with Edit6's text, then rejects it, so nothing is saved.
        ModalScript modal([&](QDialog &d) {
            d.show();
            opened << d.objectName() + u' ' + static_cast<Td_konto &>(d).Edit6->text();
            d.hide();
            return int(QDialog::Rejected);
        });
        // The first item opens d_konto with Edit6 set to the window's member, 1.
        menu->actions().at(0)->trigger();  // the entry dialog, on the window's member
        QCOMPARE(opened, QStringList{QStringLiteral("d_konto 1")});
        QVERIFY(w.locate(QStringLiteral("id_pokladna"), f.paid30));
        // With no answer scripted, the first question is declined. One message about deleting a
        // payment is recorded and all 4 rows remain.
        menu->actions().at(1)->trigger();  // the first question, declined
        QCOMPARE(f.script.texts().size(), 1);
        QVERIFY(f.script.texts().constFirst().startsWith(QStringLiteral("Chystáte sa zmazať výber z účtu.")));
        QCOMPARE(count_rows(f.db, QStringLiteral("pokladna")), 4);
        menu->actions().at(2)->trigger();
        QVERIFY(w.filterPanel()->isVisible());
        // The report must not exist yet, so its existence afterwards comes from the fourth item.
        const QString report = program_path(QStringLiteral("exports/html/pokladna_export_1.html"));
        QVERIFY(!QFileInfo::exists(report));
        menu->actions().at(3)->trigger();
        QVERIFY(QFileInfo::exists(report));
        // The last item closes the window, which is then hidden.
        menu->actions().at(4)->trigger();
        QVERIFY(!w.isVisible());
        QVERIFY(f.script.errors.isEmpty());
    }

    // The declined question deletes nothing and leaves the list as it was.
    void declinedDeletionKeepsEverything()
    {
        Fixture f;
        Tz_pokladna w(f.db, 1);
        QVERIFY(w.reopen());
        // Member 1's window shows that member's three rows.
        QCOMPARE(w.recordCount(), 3);
        const QStringList before = snapshot(f.db, {QStringLiteral("pokladna"), QStringLiteral("osoba"), QStringLiteral("obraty")});
        QVERIFY(w.locate(QStringLiteral("id_pokladna"), f.paid30));
        // Cancel at the first question stops the deletion before any table is touched.
        f.script.answer(kCancel);
        w.deleteButton()->click();
        QCOMPARE(snapshot(f.db, {QStringLiteral("pokladna"), QStringLiteral("osoba"), QStringLiteral("obraty")}), before);
        QCOMPARE(w.recordCount(), 3);
    }

    void receiptsAreHighlighted()
    {
        Fixture f;
        Tz_pokladna w(f.db, 1);
        QVERIFY(w.reopen());
        // The caption text starts with a space.
        QCOMPARE(w.highlightCaption()->text(), QStringLiteral(" Zvýraznené sú vklady na konto člena"));
        QList<bool> highlighted;
        for (int r = 0; r < w.recordCount(); ++r) highlighted << w.highlightsRow(r);
        QList<bool> receipts;
        // A row counts as a receipt when its vydaj is 0. Member 1 has one receipt, the 100.
        for (int r = 0; r < w.recordCount(); ++r) receipts << (int_of(w.model()->record(r).value(QStringLiteral("vydaj"))) == 0);
        QCOMPARE(highlighted, receipts);
        QCOMPARE(highlighted.count(true), 1);
        // With zvyraznovat_grid off no row is highlighted. The setting is put back because
        // settings are shared by the tests that follow.
        settings().zvyraznovat_grid = false;
        QVERIFY(!w.highlightsRow(0) && !w.highlightsRow(1) && !w.highlightsRow(2));
        settings().zvyraznovat_grid = true;
    }

    // One member's report: named after him, with the total received minus paid.
    void reportOfOneMember()
    {
        Fixture f;
        Tz_pokladna w(f.db, 1);
        QVERIFY(w.reopen());
        // TlacitHtml returns the written report's path, here member 1's pokladna_export_1.html.
        const QString path = w.TlacitHtml();
        QVERIFY(path.endsWith(QStringLiteral("pokladna_export_1.html")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The report's bytes are decoded as Windows-1250 before searching.
        const QString html = from_windows1250(file.readAll());
        QVERIFY(html.contains(QStringLiteral("Celkový obrat pokladne")));
        // The total 100 - 30 - 20.5 = 49.5 is printed with two decimals and the currency symbol
        // from settings. The rows print -30 and -20,5 for the two payments.
        QVERIFY(html.contains(QStringLiteral("49,50 ") + settings().symbol_meny));
        for (const char *amount : {">100<", ">-30<", ">-20,5<"}) QVERIFY2(html.contains(QString::fromLatin1(amount)), amount);
    }

    // "Test" writes 100 rows that the reopened list shows; balances stay.
    void testRows()
    {
        Fixture f;
        // The test button is meant to appear only with test_tlacidla on. The window is shown so
        // that isVisible can be true.
        settings().test_tlacidla = true;
        Tz_pokladna w(f.db, 0);
        QVERIFY(w.reopen());
        w.show();
        QVERIFY(w.testButton()->isVisible());
        // The random stub returns 1 for any bound above 2 and 0 otherwise, so the generated rows
        // are the same on every run.
        f.script.random = [](int bound) { return bound > 2 ? 1 : 0; };
        f.script.answer(kYes);
        w.testButton()->click();
        // The count is the four fixture rows plus kTestCashbookRowCount new ones, and member 1's
        // balance stays 49.500.
        QCOMPARE(w.recordCount(), 4 + kTestCashbookRowCount);
        QCOMPARE(balance_of(f.db, 1), QStringLiteral("49.500"));
        QVERIFY(f.script.errors.isEmpty());
        w.hide();
        // The window is hidden and test_tlacidla reset, since settings outlive this test.
        settings().test_tlacidla = false;
    }

    // "OD" and "DO", alone or both, include the rows of their own days; a
    // bad "DO" is told and sends the focus to "OD"; closing clears the
    // range and keeps the place.
    void historyDates_data()
    {
        QTest::addColumn<QString>("od");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("rows");
        // With the dates 30.4., 1.5., 31.5. and 1.6.2024, both bounds keep 1.5. and 31.5. "OD"
        // alone adds 1.6., and "DO" alone adds 30.4.
        QTest::newRow("both") << QStringLiteral("1.5.2024") << QStringLiteral("31.5.2024") << 2;
        QTest::newRow("od") << QStringLiteral("1.5.2024") << QString() << 3;
        QTest::newRow("do") << QString() << QStringLiteral("31.5.2024") << 3;
    }
    void historyDates()
    {
        QFETCH(QString, od);
        QFETCH(QString, to);
        QFETCH(int, rows);
        Fixture f;
        history_around_may(f.db);
        Td_historia_konta w(f.db, 2);
        QVERIFY(w.reopen());
        QCOMPARE(w.recordCount(), 4);
        w.odEdit()->setText(od);
        w.doEdit()->setText(to);
        // updateControls brings the buttons up to date with the typed dates before the activate
        // button is used.
        w.updateControls();
        QVERIFY(w.activateButton()->isEnabled());
        w.activateButton()->click();
        QCOMPARE(w.recordCount(), rows);
        // "Deaktivovať" switches the range off and keeps the dates typed.
        w.deactivateButton()->click();
        // All four rows return, both fields keep the typed text, and no message was shown.
        QCOMPARE(w.recordCount(), 4);
        QCOMPARE(w.odEdit()->text(), od);
        QCOMPARE(w.doEdit()->text(), to);
        QVERIFY(f.script.messages.isEmpty());
    }

    // The panel as drawn: "Vybrať dátum OD" and "DO", each with its "..."
    // also without the helper buttons. A "DO" that is no date is told at
    // every click of "Aktivovať" and leaves every row shown, none of an
    // earlier range; the grid keeps all its columns, and the report too.
    void historyRangeRefusedAtEveryClick()
    {
        Fixture f;
        // The helper buttons are off, yet the date pickers are expected to be visible all the
        // same.
        settings().pomocne_tlacidla = false;
        history_around_may(f.db);
        Td_historia_konta w(f.db, 2);
        QVERIFY(w.reopen());
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QStringList labels;
        for (const QLabel *l : w.findChildren<QLabel *>()) labels << l->text();
        QVERIFY2(labels.contains(QStringLiteral("Vybrať dátum OD")) && labels.contains(QStringLiteral("DO")),
                 qPrintable(labels.join(u'|')));
        QVERIFY(w.odPick()->isVisible() && w.doPick()->isVisible());
        const auto shownColumns = [&w] {
            QStringList out;
            for (int c = 0; c < w.model()->columnCount(); ++c)
                if (!w.grid()->isColumnHidden(c)) out << grid_field_name(w.grid(), c).toLower();
            return out;
        };
        // Every column of obraty is shown, keys included, and the range hides none of them.
        const QStringList all{QStringLiteral("id_obraty"), QStringLiteral("id"), QStringLiteral("datum"), QStringLiteral("suma")};
        QCOMPARE(shownColumns(), all);

        w.odEdit()->setText(QStringLiteral("1.5.2024"));
        w.doEdit()->setText(QStringLiteral("31.5.2024"));
        w.activateButton()->click();
        QCOMPARE(w.recordCount(), 2);
        QCOMPARE(shownColumns(), all);
        const QString path = w.TlacitHtml();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The report uses the field names as headers, so the key column appears as
        // "<th>id_obraty</th>".
        QVERIFY(from_windows1250(file.readAll()).contains(QStringLiteral("<th>id_obraty</th>")));

        // A typed date is corrected with Backspace.
        w.doEdit()->setFocus();
        // Backspace drops the last character, giving 31.6.2026. That is still no date, since June
        // has 30 days.
        w.doEdit()->setText(QStringLiteral("31.6.20266"));
        QTest::keyClick(w.doEdit(), Qt::Key_Backspace);
        QCOMPARE(w.doEdit()->text(), QStringLiteral("31.6.2026"));
        const auto told = [&f] { return f.script.texts().filter(QStringLiteral("Zadaná hodnota nie je dátumom.")).size(); };
        // Each real mouse click records the message again. The earlier 2-row range is dropped, so
        // all 4 rows show.
        QTest::mouseClick(w.activateButton(), Qt::LeftButton);
        QCOMPARE(told(), 1);
        QCOMPARE(w.recordCount(), 4);
        QTest::mouseClick(w.activateButton(), Qt::LeftButton);
        QCOMPARE(told(), 2);
        QCOMPARE(w.recordCount(), 4);
        // After the refusal the focus sits on the "OD" field.
        QCOMPARE(w.focusWidget(), w.odEdit());
    }

    // The window opens with the focus on its grid, and where it was closed:
    // it is in its place before it is shown, so the window manager never
    // places it anywhere else.
    void historyWindowReopensWhereItWasClosed()
    {
        Fixture f;
        QList<QPoint> placed, opened;
        QList<bool> onGrid;
        // Records the position before show and after activation, and whether the grid has focus.
        // The first time, the window is moved to (120, 140) before rejecting.
        ModalScript modal([&](QDialog &d) {
            auto &w = static_cast<Td_historia_konta &>(d);
            placed << w.pos();
            w.show();
            if (!QTest::qWaitForWindowActive(&w)) return int(QDialog::Rejected);
            opened << w.pos();
            onGrid << (QApplication::focusWidget() == w.grid());
            if (opened.size() == 1) w.move(120, 140);
            w.reject();
            return int(QDialog::Rejected);
        });
        // Three openings: the first at (1, 1), the next two at the position where the window was
        // last closed, both before and after being shown.
        for (int i = 0; i < 3; ++i) show_account_history(f.db, 1);
        const QList<QPoint> expected{QPoint(1, 1), QPoint(120, 140), QPoint(120, 140)};
        QCOMPARE(placed, expected);
        QCOMPARE(opened, expected);
        QCOMPARE(onGrid, (QList<bool>{true, true, true}));
    }

    // Without the accounts right "platba z konta" is off and disabled from
    // the start, so a fee in cash is still written in whole; the balance
    // history says so instead of opening.
    void withoutTheAccountsRight()
    {
        Fixture f;
        // Only the accounts right is taken away; the fixture granted both.
        program_state().rights[kRightAccounts] = false;
        bool boxEnabled = true;
        QStringList opened;
        // Fills Edit1, Edit3, Edit2, Edit8 and Edit4, confirms with Button2, and returns the
        // dialog's result, so the fee is written only if the dialog was accepted.
        ModalScript modal([&](QDialog &d) {
            opened << d.objectName();
            auto *w = qobject_cast<Td_clenstvo *>(&d);
            if (!w) return int(QDialog::Rejected);
            w->show();
            boxEnabled = w->CheckBox1->isEnabled();
            w->Edit1->setText(QStringLiteral("15.3.2024"));
            w->Edit3->setText(QStringLiteral("2024"));
            w->Edit2->setText(QStringLiteral("20"));
            w->Edit8->setText(QStringLiteral("1"));
            w->Edit4->setText(QStringLiteral("1"));
            w->Button2->click();
            w->hide();
            return w->result();
        });
        // open_membership_fee returns the new fee's key, so a positive key means the fee was
        // written.
        QVERIFY(open_membership_fee(f.db, 1) > 0);
        QVERIFY(!boxEnabled);
        // The fee of 20 is paid in cash, so member 1's balance stays 49.500 and no message
        // appears.
        QCOMPARE(balance_of(f.db, 1), QStringLiteral("49.500"));
        QVERIFY(f.script.messages.isEmpty());

        // The history does not open: the fee dialog is the only dialog ever opened, and one
        // message is recorded.
        show_account_history(f.db, 1);
        QCOMPARE(opened, QStringList{QStringLiteral("d_clenstvo")});
        QCOMPARE(f.script.texts(), QStringList{QStringLiteral("Nemáte oprávnenie na správu kont.")});
        QVERIFY(f.script.errors.isEmpty());
    }

    // Leaving the date fills the year, leaving the year the note; a year or
    // a fee that is no number is refused on "Potvrdiť".
    void feeDialog()
    {
        Fixture f;
        // The clock is moved to 15.3.2024 for this test.
        f.script.setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        QList<QStringList> seen;
        int accepted = 0;
        bool locked = false, enabled = false;
        ModalScript modal([&](QDialog &d) {
            auto &w = static_cast<Td_clenstvo &>(d);
            w.show();
            // Edit6, which holds the member, is locked when the dialog opens.
            locked = !w.Edit6->isEnabled();
            w.Edit1->setText(QStringLiteral("15.3.2024"));
            // Leaving the date 15.3.2024 fills the year 2024, and leaving the year fills the note
            // from it.
            w.leaveField(w.Edit1);
            w.leaveField(w.Edit3);
            seen << QStringList{w.Edit6->text(), w.Edit3->text(), w.Edit5->text()};
            // There are three confirmations. A fee of "1,2,3" is refused with kFeeAmountMessage,
            // then the year "20,24" is refused. Finally, with year 2024, fee 500 and CheckBox1
            // checked, the dialog is accepted.
            w.Edit2->setText(QStringLiteral("1,2,3"));
            w.Edit8->setText(QStringLiteral("1"));
            w.Edit4->setText(QStringLiteral("1"));
            enabled = w.Button2->isEnabled();
            w.Button2->click();
            w.Edit2->setText(QStringLiteral("500"));
            w.Edit3->setText(QStringLiteral("20,24"));
            w.Button2->click();
            w.Edit3->setText(QStringLiteral("2024"));
            w.CheckBox1->setChecked(true);
            w.Button2->click();
            accepted = w.result();
            w.hide();
            return w.result();
        });
        const qint64 key = open_membership_fee(f.db, 1);
        QCOMPARE(
            seen,
            (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("členský poplatok za rok za rok 2024")}}));
        QCOMPARE(f.script.texts().size(), 2);
        QCOMPARE(f.script.texts().constFirst(), QString::fromUtf8(kFeeAmountMessage));
        QVERIFY(locked);
        QVERIFY(enabled);
        QCOMPARE(accepted, int(QDialog::Accepted));
        QVERIFY(key > 0);
        QCOMPARE(text(f.db, QStringLiteral("SELECT za_rok FROM clenstvo WHERE id_clenstvo = ?"), {key}), QStringLiteral("2024"));
        // The checked box charges the fee to the account: 49.5 - 500 = -450.5.
        QCOMPARE(balance_of(f.db, 1), QStringLiteral("-450.500"));
    }

    // The fee dialog's pairs follow each other and the balance; each
    // code-list button opens its own page and refills its own list.
    void feeDialogPairsAndCodeLists()
    {
        Fixture f;
        Td_clenstvo d(f.db);
        // presetMember fills the member pair: Edit6 gets "1", ComboBox3 gets the member's
        // spojene_pole, and suma_ gets the balance 49,50.
        d.presetMember(1);
        d.show();
        QCOMPARE(d.Edit6->text(), QStringLiteral("1"));
        QCOMPARE(d.ComboBox3->currentText(), text(f.db, QStringLiteral("SELECT spojene_pole FROM osoba WHERE ID = 1")));
        QCOMPARE(d.suma_->text(), QStringLiteral("49,50"));
        // The pairs work both ways: typing 2 in Edit8 selects "hosťujúci" in ComboBox4, and
        // picking "bankový prevod" in ComboBox1 writes 2 in Edit4.
        d.Edit8->setText(QStringLiteral("2"));
        QCOMPARE(d.ComboBox4->currentText(), QStringLiteral("hosťujúci"));
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(QStringLiteral("bankový prevod")));
        QCOMPARE(d.Edit4->text(), QStringLiteral("2"));

        QList<int> pages;
        // For each code-list editor opened, the handler inserts a row with id 9 into its page's
        // table and accepts. The table is typ_clenstva for page 3 and sposob_platby otherwise.
        ModalScript modal([&](QDialog &editor) {
            const int page = static_cast<Td_ciselniky &>(editor).page();
            pages << page;
            f.db.insert(page == 3 ? QStringLiteral("typ_clenstva") : QStringLiteral("sposob_platby"),
                        {{QStringLiteral("id"), 9}, {QStringLiteral("text_"), QStringLiteral("nový %1").arg(page)}});
            return int(QDialog::Accepted);  // the editor's transaction is committed
        });
        // SpeedButton2 opens page 3 and refills only ComboBox4, and SpeedButton1 opens page 1 and
        // refills ComboBox1.
        d.SpeedButton2->click();
        QVERIFY(d.ComboBox4->findText(QStringLiteral("nový 3")) >= 0);
        QCOMPARE(d.ComboBox1->findText(QStringLiteral("nový 3")), -1);
        d.SpeedButton1->click();
        QVERIFY(d.ComboBox1->findText(QStringLiteral("nový 1")) >= 0);
        QCOMPARE(pages, (QList<int>{3, 1}));
        QVERIFY(f.script.errors.isEmpty());
        d.hide();
    }

    // "Pridať" locates the new fee; a title click replaces the order; the
    // filter survives a deletion; "Aktivovať" with nothing switches it off.
    void feeOverview()
    {
        Fixture f;
        // Member 2 gets a fee of 20 for each of 2022, 2023 and 2024, each dated 1.2. of its year.
        for (int year : {2022, 2023, 2024})
            f.db.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), 2},
                                                     {QStringLiteral("datum"), date_value(QDate(year, 2, 1))},
                                                     {QStringLiteral("za_rok"), QString::number(year)},
                                                     {QStringLiteral("suma"), QStringLiteral("20")}});
        ModalScript modal([&](QDialog &d) {
            auto &w = static_cast<Td_clenstvo &>(d);
            w.show();
            w.Edit1->setText(QStringLiteral("1.1.2021"));
            w.leaveField(w.Edit1);
            w.leaveField(w.Edit3);
            w.Edit2->setText(QStringLiteral("15"));
            w.Edit8->setText(QStringLiteral("1"));
            w.Edit4->setText(QStringLiteral("1"));
            w.Button2->click();
            w.hide();
            return w.result();
        });
        Tz_clenstvo w(f.db, 2);
        QVERIFY(w.reopen());
        QCOMPARE(w.objectName(), QStringLiteral("z_clenstvo"));
        QCOMPARE(w.recordCount(), 3);
        // The window opens with the newest year, 2024, first.
        QCOMPARE(w.model()->record(0).value(QStringLiteral("za_rok")).toString(), QStringLiteral("2024"));
        // The add button runs the dialog scripted above, a fee of 15 for 2021, and the list then
        // stands on the new row.
        w.addButton()->click();
        QCOMPARE(w.recordCount(), 4);
        QCOMPARE(w.currentValue(QStringLiteral("za_rok")).toString(), QStringLiteral("2021"));

        // Here a title click replaces the order instead of appending to it, so after two clicks
        // only za_rok is left.
        click_title(w, QStringLiteral("suma"));
        click_title(w, QStringLiteral("za_rok"));
        QCOMPARE(w.order().size(), 1);
        QCOMPARE(w.order().constFirst().field.toLower(), QStringLiteral("za_rok"));

        w.filterButton()->click();
        // The bound 1.1.2022 keeps the fees of 2022, 2023 and 2024 and drops the new one dated
        // 1.1.2021.
        w.filterPanel()->dateFrom()->setText(QStringLiteral("1.1.2022"));
        w.filterPanel()->activateButton()->click();
        QCOMPARE(w.recordCount(), 3);
        QVERIFY(w.locate(QStringLiteral("za_rok"), QStringLiteral("2023")));
        // A single Yes deletes the 2023 fee. The list, reopened under the filter, shows 2022 and
        // 2024.
        f.script.answer(kYes);
        w.deleteButton()->click();
        QCOMPARE(count_rows(f.db, QStringLiteral("clenstvo")), 3);
        QVERIFY(w.panelFilterActive());
        QCOMPARE(w.recordCount(), 2);

        // Activating with an empty panel turns this filter off, unlike the cash book, and all
        // three remaining fees show.
        w.filterPanel()->dateFrom()->clear();
        w.filterPanel()->activateButton()->click();
        QVERIFY(!w.panelFilterActive());
        QCOMPARE(w.recordCount(), 3);
        QVERIFY(f.script.errors.isEmpty());
    }

    // The members list's "Všetkých" (every fee, standing on the member's
    // newest), "Člena" and "Stavy konta"; the list stays on the member.
    void membersListOpeners()
    {
        Fixture f;
        register_members_windows();
        // Member 1 gets fees for 2025 and 2023, and member 2 gets fees for 2024 and 2022.
        for (const auto &[member, year] : {std::pair{1, 2025}, {2, 2024}, {1, 2023}, {2, 2022}})
            f.db.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), member},
                                                     {QStringLiteral("datum"), date_value(QDate(year, 2, 1))},
                                                     {QStringLiteral("za_rok"), QString::number(year)},
                                                     {QStringLiteral("suma"), QStringLiteral("20")}});
        QStringList shown;
        // Records each dialog's name and title. For a fee window it also records the row count and
        // the member and year of the current row.
        ModalScript modal([&](QDialog &d) {
            QString seen = d.objectName() + QStringLiteral(": ") + d.windowTitle();
            if (auto *fees = qobject_cast<Tz_clenstvo *>(&d))
                seen +=
                    QStringLiteral(" | %1 rows, on %2/%3")
                        .arg(fees->recordCount())
                        .arg(fees->currentValue(QStringLiteral("ID")).toString(), fees->currentValue(QStringLiteral("za_rok")).toString());
            shown << seen;
            return int(QDialog::Rejected);
        });
        Tz_clen list(f.db);
        QVERIFY(list.reopen());
        QVERIFY(list.locate(QStringLiteral("ID"), 2));
        // "Všetkých" shows all four fees standing on member 2's newest, 2024, and the members list
        // stays on member 2 after each opener.
        list.feesAllButton->click();
        QCOMPARE(int_of(list.currentValue(QStringLiteral("ID"))), 2);
        list.feesMemberButton->click();
        list.historyButton->click();
        QCOMPARE(int_of(list.currentValue(QStringLiteral("ID"))), 2);
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0], QStringLiteral("z_clenstvo: Prehľad členských poplatkov | 4 rows, on 2/2024"));
        QVERIFY(shown[1].startsWith(QStringLiteral("z_clenstvo: Prehľad členských poplatkov - Malý")));
        QVERIFY(shown[1].contains(QStringLiteral("| 2 rows")));
        QCOMPARE(shown[2], QStringLiteral("d_historia_konta: Stavy konta - ") +
                               text(f.db, QStringLiteral("SELECT spojene_pole FROM osoba WHERE ID = 2")));

        // A member without fees: still every fee, standing on the first.
        add_member(f.db, 3, QStringLiteral("Nový"), QStringLiteral("0.000"));
        // Member 3 has no fees, so the all-fees window stands on its first row, member 1's fee of
        // 2025.
        QVERIFY(list.reopenAt(QStringLiteral("ID"), 3));
        list.feesAllButton->click();
        QCOMPARE(shown.last(), QStringLiteral("z_clenstvo: Prehľad členských poplatkov | 4 rows, on 1/2025"));
        QVERIFY(f.script.errors.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestCashbookWindows)
#include "test_cashbook_windows.moc"
