#pragma once
// The base of every list window (Tz_clen, Tz_pokladna, Tz_lietadlo, Tz_LET
// ...): one query shown in a grid, sorted and filtered in SQL, with the
// status bar, the grid toolbar, the saved grid layout and the 500 ms timer
// that keeps the buttons in step with the record count; where a window adds
// them, the column filter panel and the "AUTO-FILTER" status panel.
//
// The window's base query runs as a subquery, so the filter and the order
// refer to the base query's own output columns (give joined columns that
// share a name an alias). Field names for sorting and filtering must be
// columns of that output; anything else is refused before it reaches SQL.
#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVariant>
#include <functional>

#include "core/db/db.h"
#include "core/db/list_query.h"
#include "core/db/sql_functions.h"
#include "core/kit/column_filter_panel.h"
#include "core/kit/list_model.h"
#include "core/kit/navigator.h"
#include "core/kit/slot_guard.h"

class QHBoxLayout;
class QVBoxLayout;

namespace velmora {

class ListWindow : public QDialog {
    Q_OBJECT
public:
    // objectName: the window's instance name ("z_clen"), which is also its
    // section in velmora.ini.
    ListWindow(const QString &objectName, const Db &db, QWidget *parent = nullptr);
    ~ListWindow() override;

    // --- the query -------------------------------------------------------
    // The base statement without ORDER BY; its values bound in order.
    void setBaseQuery(const QString &sql, const QVariantList &params = {});
    const QString &baseQuery() const { return query_.baseSql; }  // "old_SQL"
    void setColumnKinds(const QHash<QString, ColumnKind> &kinds);
    // The order the window opens with and "Zoradiť preddefinovane" restores.
    void setPredefinedOrder(const QList<SortKey> &order);
    void setOrder(const QList<SortKey> &order);
    // An order that is no sort: keys that only keep a list with no order of
    // its own steady (a selection in the order of entry). A title click in
    // Append mode then starts the order with its column instead of adding
    // the column after these keys.
    void setSteadyOrder(const QList<SortKey> &keys);
    const QList<SortKey> &order() const { return query_.order; }
    void setFilter(const QList<FilterCondition> &conditions);
    const QList<FilterCondition> &filter() const { return query_.filter; }
    // The statement the list runs, to read its rows again (exports).
    const ListQuery &listQuery() const { return query_; }
    void clearFilter() { setFilter({}); }
    // The global date filter (bounds from build_date_filter); null dates
    // leave that side open; an empty field switches it off.
    void setDateFilter(const QString &field, const QDate &from, const QDate &to);

    // Reruns the query with the current filter and order, keeping the
    // grid's layout; the first row is then the current one. Throws DbError.
    void requery();
    // requery() with the failure reported ("" label = the window's name);
    // false when it failed.
    bool reopen();
    // Reopens the list and selects the row whose keyField is key (after a
    // write the list shows the record written). False when not found; a key
    // of 0 or none (nothing written) leaves the grid on its first row.
    bool reopenAt(const QString &keyField, const QVariant &key);
    bool locate(const QString &keyField, const QVariant &key);
    int recordCount() const { return count_; }
    bool isOpen() const { return open_; }
    // Whether the list's last reading failed, so that it shows none of the
    // rows it should: a window whose set-up reads its list is not opened
    // then (its opener stops, the user told), never shown empty as if the
    // list had no rows.
    bool readFailed() const { return readFailed_; }
    // The distinct non-empty values of a field in the list's current order
    // (for a filter panel's value list): display text and stored value.
    QList<std::pair<QString, QVariant>> distinctValues(const QString &field) const;
    // The current row's value of a field (invalid when no row is current).
    QVariant currentValue(const QString &field) const;
    QSqlRecord currentRecord() const;

    // --- parts -----------------------------------------------------------
    QTableView *grid() const { return grid_; }
    ListModel *model() const { return model_; }
    const Db &db() const { return db_; }
    QStatusBar *statusBar() const { return statusBar_; }
    QLabel *countLabel() const { return countLabel_; }
    QLabel *addStatusPanel(const QString &text, int width);
    // Panels above, beside and below the grid for the window's own controls.
    QWidget *topPanel() const { return topPanel_; }
    QWidget *sidePanel() const { return sidePanel_; }
    QVBoxLayout *sideLayout() const { return sideLayout_; }
    QHBoxLayout *topLayout() const { return topLayout_; }
    QPushButton *addButton() const { return addButton_; }                // "Pridať"
    QPushButton *editButton() const { return editButton_; }              // "Upraviť"
    QPushButton *deleteButton() const { return deleteButton_; }          // "Zmazať"
    QPushButton *closeButton() const { return closeButton_; }            // "&Zavrieť"
    QPushButton *predefinedButton() const { return predefinedButton_; }  // "Zoradiť preddefinovane"
    QCheckBox *descendingBox() const { return descendingBox_; }          // "zoradiť zostupne"
    QToolButton *xmlButton() const { return xmlButton_; }
    QToolButton *csvButton() const { return csvButton_; }
    QToolButton *fontButton() const { return fontButton_; }
    QToolButton *columnsButton() const { return columnsButton_; }
    QTimer *timer() const { return timer_; }

    // The grid's navigator, above the grid's right end, with the buttons
    // given; its delete runs the window's own deletion ("Zmazať"), with the
    // window's question. A list window has none until it adds one.
    Navigator *addNavigator(const QList<Navigator::Button> &buttons = Navigator::moves());
    Navigator *navigator() const { return navigator_; }

    // Controls the timer enables only while the list has records (a report
    // button, "Filter", popup items), besides edit, delete and the exports.
    void enableWithRecords(QWidget *control) { recordControls_.append(control); }
    void enableWithRecords(QAction *action) { recordActions_.append(action); }

    // --- behaviour switches ----------------------------------------------
    enum class SortMode {
        Replace,  // a title click sorts by that column alone
        Append,   // a title click adds the column; a column already sorted is refused
    };
    void setSortMode(SortMode mode) { sortMode_ = mode; }
    void setToolbarLeft(int left);  // 295 by default
    // Without a CSV name the CSV button stays, without an action.
    void setExportNames(const QString &xmlName, const QString &csvName);
    void setAccountExport(bool account) { accountExport_ = account; }
    void setMinimisesProgram(bool on) { minimisesProgram_ = on; }
    // Opening the window over the main window's place (on its first showing).
    void setFollowsMainWindow(bool on) { followsMainWindow_ = on; }
    // A list opened anew widens its columns to their texts too, not only to
    // their titles (short lists of labels and registrations).
    void setColumnsFitContents(bool on) { columnsFitContents_ = on; }

    // --- the filter panel and "AUTO-FILTER" (each off until added) ----------
    // Adds the hidden filter panel above the grid, its criteria's "Zmazať"
    // enabled by the window's rule, with the date edits "od" and "do" on
    // dateField unless it is empty; a title click then fills its value list.
    // The window adds the panel's flags and choices and its own "Filter"
    // button calling Filter().
    ColumnFilterPanel *addFilterPanel(ColumnFilterPanel::RemoveWhen removeWhen, const QString &dateField = QString());
    ColumnFilterPanel *filterPanel() const { return filterPanel_; }
    bool panelFilterActive() const { return panelFilter_; }  // "je_filter"
    // "Aktivovať" with nothing chosen keeps the filter in force instead of
    // deactivating it.
    void setEmptyFilterKeepsList(bool on) { emptyFilterKeepsList_ = on; }
    // The status panel that reads "AUTO-FILTER" while the global date filter
    // is on; a click on the info picture then shows that filter.
    QLabel *addAutoFilterPanel();

    // Loads the saved grid layout on the first call and focuses the grid
    // (later calls keep what the user changed meanwhile).
    void aktivuj_grid();
    void saveGridLayout();

public slots:
    void Pridat();          // "Pridať"
    void Upravit();         // "Upraviť"
    void Zmazat();          // "Zmazať"
    void sortPredefined();  // "Zoradiť preddefinovane"
    // The filter panel's buttons. "Zaradiť", "Zmazať", "Aktivovať" and
    // "Deaktivovať" leave the focus on the grid.
    void Filter();           // "Filter": deactivates, then shows or hides the panel
    void closePanel();       // "X": deactivates and hides the panel
    void Aktivovat();        // "Aktivovať"
    void Deaktivovat();      // "Deaktivovať"
    void Zaradit();          // "Zaradiť"
    void removeCriterion();  // the panel's "Zmazať"

signals:
    // After a title click re-sorted the list: the column's field and title.
    void titleClicked(const QString &field, const QString &caption);
    // After the list was opened or reopened: a filter, a sort, a write.
    void reopened();

protected:
    virtual void addRecord() {}
    virtual void editRecord() {}
    virtual void deleteRecord() {}
    // Called by the 500 ms timer after the base has set the count and
    // enabled the export, edit and delete buttons when there are records.
    virtual void updateControls(bool hasRecords);
    virtual QString xmlExportName() const { return xmlName_; }
    virtual QString csvExportName() const { return csvName_; }
    // Before the layout is saved: windows that hide key columns in code show
    // them again here.
    virtual void beforeLayoutSave() {}
    // A click on the status bar's info panel: with "AUTO-FILTER", the
    // global date filter's text.
    virtual void infoPanelClicked();
    // Conditions the list keeps under any panel filter (a logbook choice).
    virtual QList<FilterCondition> standingConditions() const { return {}; }
    // What "Aktivovať" filters by: the panel's criteria, dates and flags.
    virtual QList<FilterCondition> panelConditions() const;
    // What "Deaktivovať" resets: the panel's dates, flags and criteria.
    virtual void clearPanel();
    virtual void onTitleClick(int column);

    // The kit's slot guard under this window's name.
    void guarded(const QString &label, const std::function<void()> &body) { velmora::guarded(this, label, body); }

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void onTimer();
    void exportXml();
    void exportCsv();
    void changeFont();
    void defineColumns();
    void placeToolbar();
    int firstVisibleColumn() const;
    void fitColumns();
    struct Layout;
    Layout captureLayout() const;
    void applyLayout(const Layout &layout);

    Db db_;
    ListQuery query_;
    QList<SortKey> predefined_;
    ListModel *model_;
    QTableView *grid_;
    QStatusBar *statusBar_;
    QLabel *infoPanel_;
    QLabel *countTitle_;
    QLabel *countLabel_;
    QWidget *toolbarSpace_;
    QWidget *topPanel_;
    QHBoxLayout *topLayout_;
    QWidget *sidePanel_;
    QVBoxLayout *sideLayout_;
    QPushButton *addButton_, *editButton_, *deleteButton_, *closeButton_, *predefinedButton_;
    QCheckBox *descendingBox_;
    QToolButton *xmlButton_, *csvButton_, *fontButton_, *columnsButton_;
    QTimer *timer_;
    QList<QPointer<QWidget>> recordControls_;
    QList<QPointer<QAction>> recordActions_;
    ColumnFilterPanel *filterPanel_ = nullptr;
    Navigator *navigator_ = nullptr;
    QLabel *autoFilter_ = nullptr;
    bool panelFilter_ = false;
    bool emptyFilterKeepsList_ = false;
    int count_ = 0;
    bool open_ = false;
    bool readFailed_ = false;
    bool layoutLoaded_ = false;
    bool shownOnce_ = false;
    bool accountExport_ = false;
    bool minimisesProgram_ = false;
    bool followsMainWindow_ = true;
    bool columnsFitContents_ = false;
    int toolbarLeft_ = 295;
    SortMode sortMode_ = SortMode::Replace;
    bool steadyOrder_ = false;
    QString xmlName_, csvName_;
};

}  // namespace velmora
