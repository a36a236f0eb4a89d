/*
 * Tests a cash-book list window over a fresh club database for each case. The cases cover sorting
 * by title clicks, refusing fields that are not in the base query, counts under column and date
 * filters, display texts and distinct values, the filter panel with its focus and date edits, the
 * auto-filter note, the layout kept in the ini file, enabling controls by record count, reporting
 * errors from slots, and CSV and HTML export of what the grid shows. Each test fills rows with
 * add_row, builds a CashList or FilteredCashList and calls requery before it reads anything. init
 * clears the ini file first, so a layout stored by one test never reaches the next.
 */
#include <QHeaderView>
#include <QSignalSpy>

#include <QFile>

#include "core/base/report.h"
#include "core/kit/grid.h"
#include "core/kit/list_window.h"
#include "core/settings/date_filter.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "support/grid_view.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// The output columns in order are id_pokladna 0, datum 1, suma 2, vydaj 3 and poznamka 4. The
// tests hide columns and write the ini keys grid_N by these positions.
const QString kBase =
    QStringLiteral("SELECT pokladna.id_pokladna, pokladna.datum, pokladna.suma, pokladna.vydaj, pokladna.poznamka FROM pokladna");

// suma goes in as text, so a test can store "12.50", "7", "7.00" or an empty amount. A null QDate
// gives a row with no date, which shows as an empty cell.
void add_row(const Db &db, const QDate &date, const QString &suma, bool vydaj, const QString &note)
{
    db.insert(QStringLiteral("pokladna"), {{QStringLiteral("datum"), date_value(date)},
                                           {QStringLiteral("suma"), suma},
                                           {QStringLiteral("vydaj"), vydaj},
                                           {QStringLiteral("poznamka"), note}});
}

// "z_pokladna_test" is the ini section the layout test writes and reads. It is also the window
// name that slot errors are reported under.
class CashList : public ListWindow {
public:
    CashList(const Db &db) : ListWindow(QStringLiteral("z_pokladna_test"), db)
    {
        setBaseQuery(kBase);
        setColumnKinds({{QStringLiteral("suma"), ColumnKind::Money},
                        {QStringLiteral("datum"), ColumnKind::Date},
                        {QStringLiteral("vydaj"), ColumnKind::Bool}});
    }
    // Counts editRecord calls, so a test can tell that the slot body ran even though it throws.
    int edits = 0;
    // Every hasRecords value the list passes to updateControls, in order. The tests read the last
    // one.
    QList<bool> controls;

protected:
    // Always throws after counting. timerAndGuardedSlots checks that the exception is reported and
    // never leaves the button's click.
    void editRecord() override
    {
        ++edits;
        throw DbError(QStringLiteral("uprav"), QStringLiteral("zlyhalo"));
    }
    void updateControls(bool hasRecords) override { controls.append(hasRecords); }
};

// The cash book's filter panel: dates, receipts and expenses, and
// "Aktivovať" with nothing chosen keeping the filter in force.
class FilteredCashList : public CashList {
public:
    FilteredCashList(const Db &db) : CashList(db)
    {
        // The panel's date edits filter the datum column.
        ColumnFilterPanel *p = addFilterPanel(ColumnFilterPanel::RemoveWhen::Selected, QStringLiteral("datum"));
        p->addFlag(QStringLiteral("výdaj"), {QStringLiteral("vydaj"), FilterCondition::Equal, true});
        p->addFlag(QStringLiteral("príjem"), {QStringLiteral("vydaj"), FilterCondition::Equal, false});
        // With this set, "Aktivovať" with no criterion, flag or date keeps the filter already in
        // force. filterPanel checks this after p->clear().
        setEmptyFilterKeepsList(true);
        // The label whose text requery sets to "AUTO-FILTER" while the global date filter applies.
        auto_ = addAutoFilterPanel();
    }
    using ListWindow::infoPanelClicked;
    QLabel *auto_;
};

// Opens the list, shows it as the active window and opens its filter panel.
bool open_with_panel(FilteredCashList &w)
{
    // Requery comes before showing so the grid has rows. A window that never becomes active
    // returns false, so the caller's QVERIFY fails here and not later in a focus comparison.
    w.requery();
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w)) return false;
    // Opening the panel puts the focus on its "from" date edit, which panelDatesEditAsAnyField
    // checks.
    w.Filter();
    return true;
}

// The model fetches in parts, at least on SQLite, so every row is fetched first. Otherwise
// rowCount would cover only the first batch.
QStringList column_texts(ListWindow &w, const QString &field)
{
    QStringList out;
    const int col = w.model()->record().indexOf(field);
    while (w.model()->canFetchMore()) w.model()->fetchMore();
    for (int r = 0; r < w.model()->rowCount(); ++r) out.append(w.model()->index(r, col).data().toString());
    return out;
}

// The model column of a field, used as a header section. This holds while no column has been
// moved.
int column_of(ListWindow &w, const QString &field) { return w.model()->record().indexOf(field); }

}  // namespace

class TestListWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so stored widths, captions and visibility never leak between tests.
    void init() { ini() = IniFile(); }

    void titleClicks()
    {
        test::TempClubDb club;
        test::Script script;
        // The note repeats the amount's text, so the row order can be read from either column.
        for (const char *s : {"10.00", "9.00", "100.50"})
            add_row(club.db(), QDate(2026, 1, 2), QString::fromLatin1(s), false, QString::fromLatin1(s));
        CashList w(club.db());
        w.setPredefinedOrder({{QStringLiteral("id_pokladna"), true}});
        w.requery();
        QSignalSpy clicked(&w, &ListWindow::titleClicked);
        QHeaderView *header = w.grid()->horizontalHeader();

        // Replace mode (the default): the column alone, descending when asked.
        w.descendingBox()->setChecked(true);
        // Emitting the signal acts as a header click without the mouse. With descending checked,
        // suma sorts as numbers: 100,50, 10,00, 9,00. Sorting as text would put "9.00" first.
        emit header->sectionClicked(column_of(w, QStringLiteral("suma")));
        QCOMPARE(column_texts(w, QStringLiteral("suma")),
                 (QStringList{QStringLiteral("100,50"), QStringLiteral("10,00"), QStringLiteral("9,00")}));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked[0][0].toString(), QStringLiteral("suma"));

        // Append mode: a second key; the same column again is refused.
        w.setSortMode(ListWindow::SortMode::Append);
        w.descendingBox()->setChecked(false);
        emit header->sectionClicked(column_of(w, QStringLiteral("poznamka")));
        QCOMPARE(w.order().size(), 2);
        emit header->sectionClicked(column_of(w, QStringLiteral("suma")));
        QCOMPARE(w.order().size(), 2);
        QCOMPARE(script.texts().last(),
                 QStringLiteral("Toto pole ste už zoraďovali.\rAk si prajete zoradit toto pole opäť, vypnite zoznam a spustite ho znovu."));

        // Back to the predefined order, id descending, as the only key. The last inserted row,
        // note "100.50", comes first.
        w.sortPredefined();
        QCOMPARE(w.order().size(), 1);
        QCOMPARE(column_texts(w, QStringLiteral("poznamka")).first(), QStringLiteral("100.50"));
    }

    void unknownFieldNeverReachesSql()
    {
        test::TempClubDb club;
        test::Script script;
        add_row(club.db(), QDate(2026, 1, 2), QStringLiteral("1.00"), false, QStringLiteral("a"));
        CashList w(club.db());
        w.requery();
        // A field that is not a plain output column of the base query.
        for (const QString &bad :
             {QStringLiteral("suma; DROP TABLE pokladna"), QStringLiteral("typ_platby"), QStringLiteral("pokladna.suma")}) {
            w.setOrder({{bad}});
            // requery throws DbError, so the name never becomes part of a statement.
            QVERIFY_THROWS_EXCEPTION(DbError, w.requery());
            // The order is cleared before the filter is tried, so only the filter holds the bad
            // name.
            w.setOrder({});
            w.setFilter({{bad, FilterCondition::Equal, 1}});
            QVERIFY_THROWS_EXCEPTION(DbError, w.requery());
            w.clearFilter();
        }
        // The list still opens with its one row afterwards, so the table survived every attempt.
        w.requery();
        QCOMPARE(w.recordCount(), 1);
    }

    void countsWithFiltersInSql()
    {
        test::TempClubDb club;
        // More rows than the model fetches at once: the count comes from SQL.
        Transaction t(club.db());
        // Days from 1.1.2025 onward with suma i.00. Rows where i is a multiple of 3 are expenses,
        // 200 of the 600.
        for (int i = 0; i < 600; ++i)
            add_row(club.db(), QDate(2025, 1, 1).addDays(i), QStringLiteral("%1.00").arg(i), i % 3 == 0, QStringLiteral("r%1").arg(i));
        t.commit();
        CashList w(club.db());
        w.requery();
        QCOMPARE(w.recordCount(), 600);
        // SQLite results are fetched in parts; QPSQL knows a result's size and
        // the model shows it whole.
        if (!club.isPostgres()) QVERIFY(w.model()->rowCount() < 600);

        w.setFilter({{QStringLiteral("vydaj"), FilterCondition::Equal, true}});
        w.requery();
        QCOMPARE(w.recordCount(), 200);
        // The bound is given in the display form with a comma. Expense rows below 100.5 are i = 0,
        // 3, …, 99, which is 34 rows, so 166 remain.
        w.setFilter({{QStringLiteral("vydaj"), FilterCondition::Equal, true},
                     {QStringLiteral("suma"), FilterCondition::GreaterOrEqual, QStringLiteral("100,5")}});
        w.requery();
        QCOMPARE(w.recordCount(), 200 - 34);  // 0, 3, ..., 99 are below

        // The global date filter: the year 2025 only (365 rows, a third expenses).
        w.clearFilter();
        // The year 2025 is i = 0 to 364, so 365 rows. The date filter applies without any column
        // filter.
        w.setDateFilter(QStringLiteral("datum"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        w.requery();
        QCOMPARE(w.recordCount(), 365);
        // A null upper date leaves the range open. i = 365 to 599 gives 235 rows.
        w.setDateFilter(QStringLiteral("datum"), QDate(2026, 1, 1), QDate());
        w.requery();
        QCOMPARE(w.recordCount(), 235);
        // An empty field turns the date filter off.
        w.setDateFilter(QString(), {}, {});
        // A date equality given in d.m.yyyy form. 3.1.2025 is i = 2, a single row.
        w.setFilter({{QStringLiteral("datum"), FilterCondition::Equal, QStringLiteral("3.1.2025")}});
        w.requery();
        QCOMPARE(w.recordCount(), 1);
        QCOMPARE(column_texts(w, QStringLiteral("datum")), QStringList{QStringLiteral("3.1.2025")});
        w.setFilter({{QStringLiteral("poznamka"), FilterCondition::In, QVariantList{QStringLiteral("r1"), QStringLiteral("r5")}}});
        w.requery();
        QCOMPARE(w.recordCount(), 2);
    }

    void displayTextsAndDistinctValues()
    {
        test::TempClubDb club;
        add_row(club.db(), QDate(2026, 3, 5), QStringLiteral("12.50"), true, QStringLiteral("b"));
        // Ordering by poznamka puts this row, note "a", first. The two "b" rows follow, the one
        // with no date and no amount last.
        add_row(club.db(), QDate(2026, 3, 5), QStringLiteral("7"), false, QStringLiteral("a"));
        add_row(club.db(), QDate(), QString(), false, QStringLiteral("b"));
        CashList w(club.db());
        w.setOrder({{QStringLiteral("poznamka")}});
        w.requery();
        QCOMPARE(column_texts(w, QStringLiteral("datum")),
                 (QStringList{QStringLiteral("5.3.2026"), QStringLiteral("5.3.2026"), QString()}));
        // "7" shows as 7,00 and the empty amount as an empty text.
        QCOMPARE(column_texts(w, QStringLiteral("suma")), (QStringList{QStringLiteral("7,00"), QStringLiteral("12,50"), QString()}));
        QCOMPARE(column_texts(w, QStringLiteral("vydaj")),
                 (QStringList{QStringLiteral("False"), QStringLiteral("True"), QStringLiteral("False")}));
        // The row with no amount adds no value, so there are two pairs of display text and stored
        // value.
        const auto values = w.distinctValues(QStringLiteral("suma"));
        QCOMPARE(values.size(), 2);
        QCOMPARE(values[0].first, QStringLiteral("7,00"));
        // The stored form keeps the dot. Filtering on it matches exactly the 12.50 row.
        QCOMPARE(values[1].second.toString(), QStringLiteral("12.50"));
        // A value picked from the list filters on its stored form.
        w.setFilter({{QStringLiteral("suma"), FilterCondition::Equal, values[1].second}});
        w.requery();
        QCOMPARE(w.recordCount(), 1);
    }

    void filterPanel()
    {
        test::TempClubDb club;
        test::Script script;
        add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("12.50"), true, QStringLiteral("a"));
        add_row(club.db(), QDate(2026, 2, 1), QStringLiteral("7"), false, QStringLiteral("b"));
        // "7" and "7.00" show alike as 7,00. The two rows are receipts.
        add_row(club.db(), QDate(2026, 3, 1), QStringLiteral("7.00"), false, QStringLiteral("a"));
        add_row(club.db(), QDate(2026, 4, 1), QStringLiteral("3"), true, QStringLiteral("c"));
        FilteredCashList w(club.db());
        w.requery();
        ColumnFilterPanel *p = w.filterPanel();
        QCOMPARE(p->objectName(), QStringLiteral("Panel3"));
        // The panel stays hidden until Filter opens it.
        QVERIFY(!p->isVisibleTo(&w));
        w.Filter();
        QVERIFY(p->isVisibleTo(&w));

        // A title click offers the column's values in the new order.
        emit w.grid()->horizontalHeader()->sectionClicked(column_of(w, QStringLiteral("suma")));
        QCOMPARE(p->captionLabel()->text(), QStringLiteral("suma"));
        QCOMPARE(p->field(), QStringLiteral("suma"));
        // The four amounts give three entries, because the two sevens merge. After the title click
        // they come sorted by suma, so index 1 is 7,00.
        QCOMPARE(p->valueBox()->count(), 3);
        QCOMPARE(p->valueBox()->itemText(1), QStringLiteral("7,00"));
        p->valueBox()->setCurrentIndex(1);
        // Adding the criterion lists it in display form and empties the value box for the next
        // pick.
        w.Zaradit();
        QCOMPARE(p->criteriaList()->item(0)->text(), QStringLiteral("suma = '7,00'"));
        QVERIFY(p->valueBox()->currentText().isEmpty());
        w.Aktivovat();
        QVERIFY(w.panelFilterActive());
        // The criterion matches both stored forms, 7 and 7.00.
        QCOMPARE(w.recordCount(), 2);
        // Both seven rows are receipts, so adding the expense flag leaves none.
        p->flag(QStringLiteral("vydaj"))->setChecked(true);
        w.Aktivovat();
        QCOMPARE(w.recordCount(), 0);

        // Dates bound both ends; a wrong one is told and changes nothing.
        w.Deaktivovat();
        QVERIFY(!w.panelFilterActive());
        QCOMPARE(p->criteriaList()->count(), 0);
        QVERIFY(!p->flag(QStringLiteral("vydaj"))->isChecked());
        p->dateFrom()->setText(QStringLiteral("1.2.2026"));
        p->dateTo()->setText(QStringLiteral("1.3.2026"));
        // Both ends are inclusive: 1.2.2026 and 1.3.2026 both match.
        w.Aktivovat();
        QCOMPARE(w.recordCount(), 2);
        // 31.2 is no date. The message is shown and the previous filter and count stay.
        p->dateTo()->setText(QStringLiteral("31.2.2026"));
        w.Aktivovat();
        QCOMPARE(script.texts().last(), QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím."));
        QCOMPARE(w.recordCount(), 2);

        // Nothing chosen: this list keeps its filter; "X" drops it.
        p->clear();
        w.Aktivovat();
        QVERIFY(w.panelFilterActive());
        QCOMPARE(w.recordCount(), 2);
        // Closing the panel drops its filter as well, so all four rows return.
        w.closePanel();
        QVERIFY(!p->isVisibleTo(&w));
        QCOMPARE(w.recordCount(), 4);
    }

    // After each of the panel's actions the user goes on in the list: the
    // focus is on the grid, not on the button. A wrong date keeps it so it
    // can be corrected.
    void panelActionsLeaveTheFocusOnTheGrid()
    {
        test::TempClubDb club;
        test::Script script;
        add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("12.50"), true, QStringLiteral("a"));
        add_row(club.db(), QDate(2026, 2, 1), QStringLiteral("7"), false, QStringLiteral("b"));
        FilteredCashList w(club.db());
        QVERIFY(open_with_panel(w));
        ColumnFilterPanel *p = w.filterPanel();
        emit w.grid()->horizontalHeader()->sectionClicked(column_of(w, QStringLiteral("poznamka")));
        p->valueBox()->setCurrentIndex(1);
        // updateButtons first makes the enabled state match the panel's content. The button takes
        // the focus first, so each check proves that the action moved the focus to the grid.
        const auto press = [&](QPushButton *button) {
            p->updateButtons();
            button->setFocus();
            QVERIFY2(button->isEnabled(), qPrintable(button->text()));
            button->click();
        };
        press(p->addCriterionButton());
        QCOMPARE(QApplication::focusWidget(), w.grid());
        press(p->activateButton());
        QCOMPARE(w.recordCount(), 1);
        QCOMPARE(QApplication::focusWidget(), w.grid());
        p->criteriaList()->setCurrentRow(0);
        press(p->removeCriterionButton());
        QCOMPARE(p->criteriaList()->count(), 0);
        QCOMPARE(QApplication::focusWidget(), w.grid());
        press(p->deactivateButton());
        QCOMPARE(w.recordCount(), 2);
        QCOMPARE(QApplication::focusWidget(), w.grid());

        // An invalid date keeps the focus in the edit so it can be corrected, with one message.
        p->dateTo()->setText(QStringLiteral("31.2.2026"));
        press(p->activateButton());
        QCOMPARE(QApplication::focusWidget(), p->dateTo());
        QCOMPARE(script.messages.size(), 1);
    }

    // The panel's date edits refuse letters but edit as any text field: a
    // date clicked in the middle is corrected with End and Backspace, or
    // selected whole and retyped; an emptied edit is no date.
    void panelDatesEditAsAnyField()
    {
        test::TempClubDb club;
        test::Script script;
        add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("12.50"), true, QStringLiteral("a"));
        add_row(club.db(), QDate(2026, 4, 1), QStringLiteral("3"), true, QStringLiteral("c"));
        FilteredCashList w(club.db());
        QVERIFY(open_with_panel(w));
        ColumnFilterPanel *p = w.filterPanel();
        QLineEdit *from = p->dateFrom();
        QCOMPARE(QApplication::focusWidget(), from);

        from->setText(QStringLiteral("12.5.2026"));
        // The cursor sits inside the date. End and then nine Backspaces remove all nine characters
        // of "12.5.2026".
        from->setCursorPosition(3);
        QTest::keyClick(from, Qt::Key_End);
        for (int i = 0; i < 9; ++i) QTest::keyClick(from, Qt::Key_Backspace);
        QCOMPARE(from->text(), QString());
        // Letters and the space are refused, leaving "1.4.2026".
        QTest::keyClicks(from, QStringLiteral("1a.x4. 2026"));
        QCOMPARE(from->text(), QStringLiteral("1.4.2026"));
        QTest::keyClick(from, Qt::Key_Home);
        // Home and Shift+End select the whole text, so typing replaces it.
        QTest::keyClick(from, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(from, QStringLiteral("2.1.2026"));
        QCOMPARE(from->text(), QStringLiteral("2.1.2026"));
        QTest::keyClick(from, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(from, Qt::Key_Delete);
        QCOMPARE(from->text(), QString());

        // Leaving the emptied edit tells nothing; it filters by no date.
        p->dateTo()->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), p->dateTo());
        QVERIFY(script.messages.isEmpty());
        // A single space counts as no date: the check passes and no date condition is made.
        from->setText(QStringLiteral(" "));
        QVERIFY(p->checkDates());
        QVERIFY(p->dateConditions().isEmpty());
        QVERIFY(script.messages.isEmpty());
    }

    void autoFilterPanel()
    {
        test::TempClubDb club;
        test::Script script;
        // Settings and the global date filter are process-wide, and init does not reset them. They
        // are reset here and again at the end.
        settings() = ProgramSettings();
        global_date_filter() = DateFilter();
        FilteredCashList w(club.db());
        w.requery();
        // With no automatic filter the label is empty and clicking the info panel shows nothing.
        QCOMPARE(w.auto_->text(), QString());
        w.infoPanelClicked();
        QVERIFY(script.texts().isEmpty());
        settings().filtrovat_rok = true;
        // With filtrovat_rok on and 1.6.2026 as today, the filter covers 2026. The message gives
        // exclusive bounds in month/day/year form.
        global_date_filter() = build_date_filter(settings(), QDate(2026, 6, 1));
        w.requery();
        QCOMPARE(w.auto_->text(), QStringLiteral("AUTO-FILTER"));
        w.infoPanelClicked();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Text automatického filtra: \r(datum > 12/31/2025 AND datum < 1/1/2027)\r"
                                                            "dátum je v tvare mesiac/deň/rok")});
        settings() = ProgramSettings();
        global_date_filter() = DateFilter();
    }

    void layoutLifecycleAndReopenAtKey()
    {
        test::TempClubDb club;
        test::Script script;
        Transaction t(club.db());
        for (int i = 0; i < 400; ++i) add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, QStringLiteral("r%1").arg(i));
        t.commit();
        // A stored layout: column 4 is 333 wide with its own caption, and column 0 is hidden with
        // a width of 77.
        ini().writeInteger(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_4"), 333);
        ini().writeString(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_text_4"), QStringLiteral("Poznámka"));
        ini().writeBool(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_visibility_0"), false);
        ini().writeInteger(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_0"), 77);
        {
            CashList w(club.db());
            w.requery();
            // Widths and captions are checked only after show, because that is when the layout is
            // applied.
            w.show();  // the layout is loaded on the first showing
            QCOMPARE(w.grid()->columnWidth(4), 333);
            QCOMPARE(grid_caption(w.grid(), 4), QStringLiteral("Poznámka"));
            QVERIFY(w.grid()->isColumnHidden(0));
            QCOMPARE(w.countLabel()->text(), QStringLiteral("400"));
            QVERIFY(w.xmlButton()->isEnabled());

            // A requery (a sort, a write) keeps what the user changed.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            test::drag_column_width(w.grid(), 2, 155);
            QCOMPARE(w.grid()->columnWidth(2), 155);
            w.setOrder({{QStringLiteral("id_pokladna"), true}});
            // This sorts by id descending and positions on id 3, the third inserted row with note
            // r2.
            QVERIFY(w.reopenAt(QStringLiteral("id_pokladna"), 3));
            QCOMPARE(w.currentValue(QStringLiteral("poznamka")).toString(), QStringLiteral("r2"));
            QCOMPARE(w.grid()->columnWidth(2), 155);
            QCOMPARE(grid_caption(w.grid(), 4), QStringLiteral("Poznámka"));
            // A key that no row has gives false.
            QVERIFY(!w.locate(QStringLiteral("id_pokladna"), 9999));
            // A hidden column keeps its width through the requery.
            w.grid()->setColumnHidden(0, false);
            QCOMPARE(w.grid()->columnWidth(0), 77);
            w.grid()->setColumnHidden(0, true);

            // Closing saves the layout.
            w.reject();
        }
        // The widths the user set, now or before, are stored; those the
        // program fitted are not.
        QCOMPARE(ini().readInteger(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_2"), 0), 155);
        QCOMPARE(ini().readInteger(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_4"), 0), 333);
        QCOMPARE(ini().readInteger(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_0"), 0), 77);
        // The program fitted column 1's width, so no key is written for it.
        QVERIFY(!ini().valueExists(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_1")));
        QCOMPARE(ini().readBool(QStringLiteral("z_pokladna_test"), QStringLiteral("grid_visibility_0"), true), false);
    }

    void timerAndGuardedSlots()
    {
        test::TempClubDb club;
        test::Script script;
        CashList w(club.db());
        QPushButton report(QStringLiteral("Tlačiť .html"));
        QAction filter(QStringLiteral("Filter"));
        // A button and an action outside the list follow its record count too.
        w.enableWithRecords(&report);
        w.enableWithRecords(&filter);
        w.requery();
        QCOMPARE(w.recordCount(), 0);
        QVERIFY(!w.editButton()->isEnabled());
        QVERIFY(!report.isEnabled());
        QVERIFY(!filter.isEnabled());
        QVERIFY(!w.csvButton()->isEnabled());
        // An empty result passes false to updateControls.
        QCOMPARE(w.controls.last(), false);
        add_row(club.db(), QDate(2026, 1, 1), QStringLiteral("1.00"), false, QStringLiteral("a"));
        w.requery();
        QVERIFY(w.editButton()->isEnabled());
        QVERIFY(report.isEnabled() && filter.isEnabled());
        QCOMPARE(w.controls.last(), true);
        // A failing slot body is reported, never thrown out of the slot.
        w.editButton()->click();
        QCOMPARE(w.edits, 1);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].window, QStringLiteral("z_pokladna_test"));
        QCOMPARE(script.errors[0].message, QStringLiteral("zlyhalo"));
    }

    void exportsWhatTheGridShows()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        add_row(club.db(), QDate(2026, 3, 5), QStringLiteral("12.50"), true, QStringLiteral("a;b"));
        add_row(club.db(), QDate(2026, 3, 6), QStringLiteral("3"), false, QStringLiteral("c"));
        CashList w(club.db());
        w.setOrder({{QStringLiteral("datum")}});
        w.setExportNames(QStringLiteral("export_pokladne"), QStringLiteral("export_pokladne"));
        // Account export writes expense amounts negative. It reads vydaj even while that column is
        // hidden.
        w.setAccountExport(true);
        w.requery();
        w.grid()->setColumnHidden(0, true);
        w.grid()->setColumnHidden(3, true);  // vydaj hidden: still read for the sign
        w.csvButton()->click();
        const QString path = dir.file(QStringLiteral("exports/csv/export_pokladne.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Hidden columns are left out. A note with ";" is quoted, and every line ends with ";" and
        // CRLF.
        QCOMPARE(f.readAll(), QByteArray("datum;suma;poznamka;\r\n5.3.2026;-12,50;\"a;b\";\r\n6.3.2026;3,00;c;\r\n"));
        // After writing, the file is opened once through its local URL.
        QCOMPARE(script.urls, QList<QUrl>{QUrl::fromLocalFile(path)});

        // The same rows as a report table: values escaped, amounts right.
        HtmlReport report(QStringLiteral("pokladna_export"));
        QVERIFY(report.start(QStringLiteral("Správa kont")));
        add_grid_to_report(report, w.grid());
        const QByteArray html = report.bytes();
        QVERIFY(html.contains("<tr class=\"zahlavie\">\r\n<th>datum</th>\r\n<th>suma</th>\r\n<th>poznamka</th>\r\n</tr>\r\n"));
        // The report shows the amount as the grid does, without the account export's sign,
        // right-aligned.
        QVERIFY(html.contains("<tr>\r\n<td>5.3.2026</td>\r\n<td align=\"right\">12,50</td>\r\n<td>a;b</td>\r\n</tr>\r\n"));
    }
};

VELMORA_TEST_MAIN(TestListWindow)
#include "test_list_window.moc"
