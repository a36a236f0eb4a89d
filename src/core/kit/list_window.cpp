/*
 * Shows a list's rows in a grid with side buttons for adding, editing and deleting, a top panel
 * for sorting and a status bar with the record count and an export toolbar. The statement lives in
 * query_, and the set… methods only change it. requery() counts the rows, opens the model on the
 * statement, keeps the column layout the grid had, puts the current row on the first record, then
 * emits reopened() and refreshes the controls. A 500 ms timer enables the buttons from open_ and
 * count_. A title click builds a new sort order and runs the statement again, going back to the
 * old order when the new one fails. The add… methods fit an optional filter panel, navigator and
 * auto-filter panel into the window.
 */
#include "core/kit/list_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <exception>

#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/kit/calendar.h"
#include "core/kit/entry_keys.h"
#include "core/kit/grid.h"
#include "core/settings/date_filter.h"

namespace velmora {
namespace {

// Shown by onTitleClick when, in append mode, the clicked field is already one of the order's
// keys; the order is then left as it is.
const QString kAlreadySorted =
    QStringLiteral("Toto pole ste už zoraďovali.\rAk si prajete zoradit toto pole opäť, vypnite zoznam a spustite ho znovu.");
// Prefix of the message shown when the new order fails with DbError; the error's own message is
// appended after the last separator.
const QString kNotPredefined = QStringLiteral(
    "Zoraďované pole nie je preddefinovaným poľom.\rVypnite, prosím, formulár a po opätovnom spustení odstráňte "
    "pole zo zoraďovania.\rSpráva z databázy: \r");

// Month, day and year as plain numbers without zero padding, in the order infoPanelClicked tells
// the user.
QString us_date(const QDate &d) { return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()); }

}  // namespace

// --- ListWindow --------------------------------------------------------------

struct ListWindow::Layout {
    // One entry per model column, by index, so it only fits a result with the same number of
    // columns.
    QList<int> widths;
    QStringList captions;
    QList<bool> hidden;
};

// Timer, toolbar and layout are only prepared here. The timer starts in showEvent, and the final
// onTimer() call makes the controls match open_ and count_ before anything is opened.
ListWindow::ListWindow(const QString &objectName, const Db &db, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint), db_(db)
{
    setObjectName(objectName);
    setMinimumSize(1000, 600);
    setSizeGripEnabled(false);
    // Enter in the grid presses none of the side buttons; on a focused
    // button it presses that one.
    set_enter_presses_buttons(this);

    model_ = new ListModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSortingEnabled(false);
    grid_->horizontalHeader()->setSectionsMovable(false);  // layout keys are column indexes
    grid_->horizontalHeader()->setSectionsClickable(true);
    // Rows are the font's height plus 6 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    // Like the other user actions, the title click runs inside guarded, so a DbError from it does
    // not leave the slot.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded(QString(), [&] { onTitleClick(column); }); });
    // A double click edits only when the Edit button could be pressed; onTimer enables that button
    // only while the list has records.
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        if (editButton_->isVisible() && editButton_->isEnabled()) Upravit();
    });

    topPanel_ = new QWidget(this);
    topLayout_ = new QHBoxLayout(topPanel_);
    topLayout_->setContentsMargins(0, 0, 0, 0);
    descendingBox_ = new QCheckBox(QStringLiteral("zoradiť zostupne"), topPanel_);
    descendingBox_->setObjectName(QStringLiteral("zoradit_zostupne"));
    predefinedButton_ = new QPushButton(QStringLiteral("Zoradiť preddefinovane"), topPanel_);
    predefinedButton_->setObjectName(QStringLiteral("zoradit_preddefinovane"));
    predefinedButton_->setVisible(false);
    topLayout_->addWidget(predefinedButton_);
    topLayout_->addWidget(descendingBox_);
    topLayout_->addStretch();
    connect(predefinedButton_, &QPushButton::clicked, this, &ListWindow::sortPredefined);

    sidePanel_ = new QWidget(this);
    sideLayout_ = new QVBoxLayout(sidePanel_);
    sideLayout_->setContentsMargins(0, 0, 0, 0);
    // Buttons are stacked in creation order. The stretch added before Close pushes Close to the
    // bottom of the side panel.
    const auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, sidePanel_);
        b->setObjectName(QString::fromLatin1(name));
        sideLayout_->addWidget(b);
        return b;
    };
    addButton_ = button(QStringLiteral("Pridať"), "pridat");
    editButton_ = button(QStringLiteral("Upraviť"), "upravit");
    deleteButton_ = button(QStringLiteral("Zmazať"), "zmazat");
    sideLayout_->addStretch();
    closeButton_ = button(QStringLiteral("&Zavrieť"), "zavriet");
    connect(addButton_, &QPushButton::clicked, this, &ListWindow::Pridat);
    connect(editButton_, &QPushButton::clicked, this, &ListWindow::Upravit);
    connect(deleteButton_, &QPushButton::clicked, this, &ListWindow::Zmazat);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setFixedHeight(24);
    // The event filter turns a mouse press on this label into infoPanelClicked().
    infoPanel_ = new QLabel(statusBar_);
    infoPanel_->setAlignment(Qt::AlignCenter);
    infoPanel_->setFixedWidth(66);
    // When the picture cannot be loaded, the label stays blank.
    const QPixmap info(program_path(QStringLiteral("pics/info.bmp")));
    if (!info.isNull()) infoPanel_->setPixmap(info);
    infoPanel_->installEventFilter(this);
    countTitle_ = new QLabel(QStringLiteral("Počet záznamov"), statusBar_);
    countTitle_->setFixedWidth(110);
    countLabel_ = new QLabel(statusBar_);
    countLabel_->setObjectName(QStringLiteral("pocet_zaznamov"));
    countLabel_->setFixedWidth(90);
    // Reserves the status bar's width up to the toolbar's end; placeToolbar sets its real width
    // once geometries are known.
    toolbarSpace_ = new QWidget(statusBar_);
    toolbarSpace_->setFixedWidth(170);
    statusBar_->addWidget(infoPanel_);
    statusBar_->addWidget(countTitle_);
    statusBar_->addWidget(countLabel_);
    statusBar_->addWidget(toolbarSpace_);

    // Tool buttons are parented to the status bar but kept out of its layout. create_grid_toolbar
    // places them, here and again in setToolbarLeft and placeToolbar.
    const auto tool = [this](const QString &text, const char *name) {
        auto *b = new QToolButton(statusBar_);
        b->setText(text);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    xmlButton_ = tool(QStringLiteral("XML"), "xml");
    csvButton_ = tool(QStringLiteral("CSV"), "csv");
    fontButton_ = tool(QStringLiteral("Aa"), "font");
    columnsButton_ = tool(QStringLiteral("|||"), "def");
    create_grid_toolbar(xmlButton_, csvButton_, toolbarLeft_, statusBar_, columnsButton_, fontButton_);
    connect(xmlButton_, &QToolButton::clicked, this, [this] { guarded(QString(), [&] { exportXml(); }); });
    connect(csvButton_, &QToolButton::clicked, this, [this] { guarded(QString(), [&] { exportCsv(); }); });
    connect(fontButton_, &QToolButton::clicked, this, [this] { guarded(QString(), [&] { changeFont(); }); });
    connect(columnsButton_, &QToolButton::clicked, this, [this] { guarded(QString(), [&] { defineColumns(); }); });

    auto *middle = new QHBoxLayout;
    middle->addWidget(grid_, 1);
    middle->addWidget(sidePanel_);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 0);
    main->addWidget(topPanel_);
    main->addLayout(middle, 1);
    main->addWidget(statusBar_);

    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &ListWindow::onTimer);
    onTimer();
}

ListWindow::~ListWindow()
{
    // The model's query must end before its connection may close.
    model_->clear();
}

void ListWindow::setBaseQuery(const QString &sql, const QVariantList &params)
{
    // A new base statement also empties query_.fields.
    query_.baseSql = sql;
    query_.baseParams = params;
    query_.fields.clear();
}

void ListWindow::setColumnKinds(const QHash<QString, ColumnKind> &kinds)
{
    query_.kinds.clear();
    // query_ keeps the kinds under lower-case field names. The model gets them as given, since it
    // compares field names case-insensitively itself.
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) query_.kinds.insert(it.key().toLower(), it.value());
    model_->setKinds(kinds);
}

void ListWindow::setPredefinedOrder(const QList<SortKey> &order)
{
    // Kept so that sortPredefined can go back to this order later.
    predefined_ = order;
    setOrder(order);
}

void ListWindow::setOrder(const QList<SortKey> &order)
{
    query_.order = order;
    // An ordinary order: onTitleClick appends a new key to it in append mode.
    steadyOrder_ = false;
}

void ListWindow::setSteadyOrder(const QList<SortKey> &keys)
{
    query_.order = keys;
    // A steady order: the first title click replaces it instead of appending to it.
    steadyOrder_ = true;
}

// Replaces the whole filter. Aktivovat and Deaktivovat add standingConditions() to whatever they
// set.
void ListWindow::setFilter(const QList<FilterCondition> &conditions) { query_.filter = conditions; }

void ListWindow::setDateFilter(const QString &field, const QDate &from, const QDate &to)
{
    query_.dateField = field;
    query_.dateFrom = from;
    query_.dateTo = to;
}

void ListWindow::setToolbarLeft(int left)
{
    toolbarLeft_ = left;
    create_grid_toolbar(xmlButton_, csvButton_, toolbarLeft_, statusBar_, columnsButton_, fontButton_);
}

void ListWindow::setExportNames(const QString &xmlName, const QString &csvName)
{
    xmlName_ = xmlName;
    csvName_ = csvName;
}

ListWindow::Layout ListWindow::captureLayout() const
{
    Layout l;
    const int n = model_->columnCount();
    for (int i = 0; i < n; ++i) {
        l.hidden.append(grid_->isColumnHidden(i));
        l.widths.append(grid_column_width(grid_, i));
        l.captions.append(grid_caption(grid_, i));
    }
    return l;
}

void ListWindow::applyLayout(const Layout &l)
{
    // A result with a different column count would misplace the per-index entries, so the grid is
    // left as it is.
    if (l.widths.size() != model_->columnCount()) return;
    for (int i = 0; i < l.widths.size(); ++i) {
        // Each column is shown while its width and caption are set, then hidden again as it was
        // captured. A width of 0 or less is not applied.
        grid_->setColumnHidden(i, false);
        if (l.widths[i] > 0) grid_->setColumnWidth(i, l.widths[i]);
        if (l.captions[i] != grid_caption(grid_, i)) set_grid_caption(grid_, i, l.captions[i]);
        grid_->setColumnHidden(i, l.hidden[i]);
    }
}

// readFailed_ stays true when any step below throws. count_ and open_ change only after the model
// opened without error, so a failure leaves them as they were.
void ListWindow::requery()
{
    readFailed_ = true;
    // The query is attached to the connection before it is counted and opened.
    query_.attach(db_);
    const int count = query_.count(db_);

    // Only a grid that already had columns has a layout worth keeping. The first opening gets
    // fitted columns only.
    const bool keep = model_->columnCount() > 0;
    const Layout layout = keep ? captureLayout() : Layout();
    model_->open(query_, db_);
    // An error the model recorded without throwing still becomes a DbError, so callers see a
    // single failure path.
    if (model_->lastError().isValid()) throw DbError(model_->lastQuery(), model_->lastError().text());
    if (keep) applyLayout(layout);
    fitColumns();
    // The list stands on its first record after every opening, so the row
    // actions have a row before any click (a reset model has none current).
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, firstVisibleColumn()));
    count_ = count;
    open_ = true;
    readFailed_ = false;
    emit reopened();
    onTimer();
}

bool ListWindow::reopen()
{
    // The result is guarded's: false when requery() failed, true when it did not.
    return velmora::guarded(objectName(), objectName(), QString(), [&] { requery(); });
}

bool ListWindow::locate(const QString &keyField, const QVariant &key)
{
    // Returns false when the key field is not among the columns or the key is invalid.
    const int col = model_->record().indexOf(keyField);
    if (col < 0 || !key.isValid()) return false;
    const QString wanted = key.toString();
    // Compares values as text, so a key of 42 matches a cell reading "42". Past the rows read so
    // far, one more block is fetched. When fetching adds no row, or nothing is left to fetch, the
    // search ends with false.
    for (int r = 0;; ++r) {
        if (r >= model_->rowCount()) {
            if (!model_->canFetchMore()) return false;
            model_->fetchMore();
            if (r >= model_->rowCount()) return false;
        }
        if (model_->value(r, col).toString() == wanted) {
            const int visibleCol = firstVisibleColumn();
            grid_->setCurrentIndex(model_->index(r, visibleCol));
            grid_->selectRow(r);
            grid_->scrollTo(model_->index(r, visibleCol));
            return true;
        }
    }
}

int ListWindow::firstVisibleColumn() const
{
    // Stops at the last column even when that one is hidden. With three columns where 0 and 1 are
    // hidden the result is 2, and with all three hidden it is also 2. With no columns it is 0.
    int column = 0;
    while (column < model_->columnCount() - 1 && grid_->isColumnHidden(column)) ++column;
    return column;
}

void ListWindow::fitColumns()
{
    // Every title readable, and in the short lists every text whole; a width
    // the user set stays as it is.
    fit_columns_to_titles(grid_);
    // Lists marked to fit their contents are also widened to their texts.
    if (columnsFitContents_) fit_columns_to_contents(grid_);
}

bool ListWindow::reopenAt(const QString &keyField, const QVariant &key)
{
    // The list is reopened even when the key then rules out a search; aktivuj_grid loads the saved
    // layout and focuses the grid.
    if (!reopen()) return false;
    aktivuj_grid();
    // No record has a key of 0 or none: looking for one would only fetch
    // every row of the list.
    bool number = false;
    const qlonglong n = key.toLongLong(&number);
    // A key of "0" or -5 returns false without a search. A non-numeric text such as "A1" is still
    // looked for.
    if (key.isNull() || (number && n <= 0)) return false;
    return locate(keyField, key);
}

QList<std::pair<QString, QVariant>> ListWindow::distinctValues(const QString &field) const { return query_.distinctValues(db_, field); }

QSqlRecord ListWindow::currentRecord() const
{
    const QModelIndex i = grid_->currentIndex();
    // An empty record when the grid has no current row.
    return i.isValid() ? model_->record(i.row()) : QSqlRecord();
}

QVariant ListWindow::currentValue(const QString &field) const
{
    const QSqlRecord r = currentRecord();
    // Invalid when there is no current row or the field is not one of its columns.
    return r.contains(field) ? r.value(field) : QVariant();
}

QLabel *ListWindow::addStatusPanel(const QString &text, int width)
{
    auto *l = new QLabel(text, statusBar_);
    // A width of 0 or less leaves the label at its natural width. The panel is added after the
    // toolbar space, so it starts beside the toolbar.
    if (width > 0) l->setFixedWidth(width);
    statusBar_->addWidget(l);
    return l;
}

void ListWindow::aktivuj_grid()
{
    // The saved layout is loaded once, and only after columns exist, meaning after the first
    // successful requery; before that the grid has nothing to apply it to.
    if (!layoutLoaded_ && model_->columnCount() > 0) {
        load_or_save_grid_layout(objectName(), grid_, false);
        layoutLoaded_ = true;
        // The saved fonts may be larger than the ones the list was fitted with.
        fitColumns();
    }
    grid_->setFocus();
}

void ListWindow::saveGridLayout()
{
    // A list whose layout was never loaded does not save, so it cannot overwrite the stored one.
    // beforeLayoutSave runs first so it can adjust the grid.
    if (!layoutLoaded_) return;
    beforeLayoutSave();
    load_or_save_grid_layout(objectName(), grid_, true);
}

void ListWindow::Pridat()
{
    // Pridat, Upravit and Zmazat are the slots the buttons and the navigator call. Each one runs
    // its record action inside guarded.
    guarded(QString(), [&] { addRecord(); });
}
void ListWindow::Upravit()
{
    guarded(QString(), [&] { editRecord(); });
}
void ListWindow::Zmazat()
{
    guarded(QString(), [&] { deleteRecord(); });
}

void ListWindow::sortPredefined()
{
    guarded(QString(), [&] {
        // Goes back to the order given by setPredefinedOrder, as an ordinary order, so later title
        // clicks append to it again.
        setOrder(predefined_);
        requery();
        aktivuj_grid();
    });
}

void ListWindow::onTitleClick(int column)
{
    // Ignored before the first opening and while the list is empty.
    if (!open_ || count_ == 0) return;
    const QString field = grid_field_name(grid_, column);
    const QString caption = grid_caption(grid_, column);
    const QList<SortKey> before = query_.order;
    const bool steadyBefore = steadyOrder_;
    QList<SortKey> order;
    // The checkbox decides the direction of only the key being added.
    const SortKey key{field, descendingBox_->isChecked()};
    // Steady keys are no sort anyone made: the first click starts the order.
    if (sortMode_ == SortMode::Append && !steadyOrder_) {
        for (const SortKey &k : before) {
            if (k.field.compare(field, Qt::CaseInsensitive) == 0) {
                show_message_box(kAlreadySorted, QString::fromLatin1("Velmora"), kInformation);
                return;
            }
        }
        order = before;
    }
    order.append(key);
    try {
        // Both this lookup and requery() may throw DbError; either one brings back the previous
        // order below.
        query_.column(field);
        setOrder(order);
        requery();
    } catch (const DbError &e) {
        show_message_box(kNotPredefined + e.message(), QString::fromLatin1("Velmora"), kInformation);
        // The old order comes back with its steady flag. A failure of that second requery is
        // swallowed, since the user has already been told.
        steadyBefore ? setSteadyOrder(before) : setOrder(before);
        try {
            requery();
        } catch (const DbError &) {}
        return;
    }
    // titleClicked is emitted only after a successful sort; the filter panel uses it to pick its
    // column.
    aktivuj_grid();
    emit titleClicked(field, caption);
}

// Does nothing here; onTimer calls it every tick with whether the list has records.
void ListWindow::updateControls(bool) {}

// --- the filter panel ----------------------------------------------------------

ColumnFilterPanel *ListWindow::addFilterPanel(ColumnFilterPanel::RemoveWhen removeWhen, const QString &dateField)
{
    // Created hidden; Filter() shows it. Index 1 of the main layout puts it between the top panel
    // and the grid.
    filterPanel_ = new ColumnFilterPanel(removeWhen, this);
    filterPanel_->hide();
    if (!dateField.isEmpty()) {
        filterPanel_->addDates(dateField);
        const QList<QLineEdit *> edits{filterPanel_->dateFrom(), filterPanel_->dateTo()};
        for (int i = 0; i < edits.size(); ++i)
            connect(filterPanel_->datePickButtons()[i], &QPushButton::clicked, this, [this, e = edits[i]] {
                guarded(QString(), [&] {
                    const QString d = pick_date(this);
                    if (!d.isEmpty()) e->setText(d);
                });
            });
    }
    if (auto *main = qobject_cast<QVBoxLayout *>(layout())) main->insertWidget(1, filterPanel_);
    connect(filterPanel_->addCriterionButton(), &QPushButton::clicked, this, &ListWindow::Zaradit);
    connect(filterPanel_->removeCriterionButton(), &QPushButton::clicked, this, &ListWindow::removeCriterion);
    connect(filterPanel_->activateButton(), &QPushButton::clicked, this, &ListWindow::Aktivovat);
    connect(filterPanel_->deactivateButton(), &QPushButton::clicked, this, &ListWindow::Deaktivovat);
    connect(filterPanel_->closeButton(), &QPushButton::clicked, this, &ListWindow::closePanel);
    // Each sorted title click also hands the panel that column's kind and its distinct values.
    connect(this, &ListWindow::titleClicked, this, [this](const QString &field, const QString &caption) {
        guarded(QString(), [&] { filterPanel_->setColumn(field, caption, query_.kindOf(field), distinctValues(field)); });
    });
    return filterPanel_;
}

Navigator *ListWindow::addNavigator(const QList<Navigator::Button> &buttons)
{
    navigator_ = new Navigator(buttons, topPanel_);
    topLayout_->addWidget(navigator_);
    // The navigator is bound to the grid. Its Delete action, when it has one, goes through Zmazat
    // like the side button.
    navigator_->bind(grid_);
    if (QAction *remove = navigator_->action(Navigator::Delete)) connect(remove, &QAction::triggered, this, &ListWindow::Zmazat);
    return navigator_;
}

QLabel *ListWindow::addAutoFilterPanel()
{
    // onTimer sets its text right away, so it does not wait for the first tick.
    autoFilter_ = addStatusPanel(QString(), 100);
    onTimer();
    return autoFilter_;
}

void ListWindow::Filter()
{
    guarded(QString(), [&] {
        if (!filterPanel_) return;
        // Any active panel filter is dropped first, which requeries the list both when the panel
        // opens and when it closes.
        Deaktivovat();
        filterPanel_->setVisible(!filterPanel_->isVisible());
        if (!filterPanel_->isVisible()) return;
        // A panel with date fields focuses the first of them, otherwise the grid.
        if (QLineEdit *from = filterPanel_->dateFrom())
            from->setFocus();
        else
            grid_->setFocus();
    });
}

void ListWindow::closePanel()
{
    guarded(QString(), [&] {
        if (!filterPanel_) return;
        Deaktivovat();
        filterPanel_->hide();
    });
}

void ListWindow::Zaradit()
{
    guarded(QString(), [&] {
        if (filterPanel_) filterPanel_->addCriterion();
        grid_->setFocus();
    });
}

void ListWindow::removeCriterion()
{
    guarded(QString(), [&] {
        if (filterPanel_) filterPanel_->removeCriterion();
        grid_->setFocus();
    });
}

QList<FilterCondition> ListWindow::panelConditions() const
{
    if (!filterPanel_) return {};
    // Criteria first, then dates, then flags, all taken from the panel as it stands.
    return filterPanel_->criteriaConditions() + filterPanel_->dateConditions() + filterPanel_->flagConditions();
}

void ListWindow::clearPanel()
{
    if (filterPanel_) filterPanel_->clear();
}

void ListWindow::Aktivovat()
{
    guarded(QString(), [&] {
        // A wrong date keeps the focus it was given to be corrected.
        if (!filterPanel_ || !filterPanel_->checkDates()) return;
        grid_->setFocus();
        const QList<FilterCondition> chosen = panelConditions();
        // With nothing chosen, the list either keeps its current filter or is deactivated,
        // depending on emptyFilterKeepsList_.
        if (chosen.isEmpty()) {
            if (!emptyFilterKeepsList_) Deaktivovat();
            return;
        }
        // The standing conditions always stay part of the filter.
        setFilter(chosen + standingConditions());
        panelFilter_ = true;
        requery();
    });
}

void ListWindow::Deaktivovat()
{
    guarded(QString(), [&] {
        grid_->setFocus();
        clearPanel();
        panelFilter_ = false;
        // The panel is emptied and the list goes back to its standing conditions only.
        setFilter(standingConditions());
        requery();
    });
}

void ListWindow::infoPanelClicked()
{
    const DateFilter &f = global_date_filter();
    // Speaks only in a list with an auto-filter panel and while the global date filter is active.
    // Both bounds are shown as exclusive.
    if (!autoFilter_ || !f.active) return;
    show_message_box(QStringLiteral("Text automatického filtra: \r") + QStringLiteral("(datum > ") + us_date(f.lower) +
                         QStringLiteral(" AND datum < ") + us_date(f.upper) + QStringLiteral(")") + QStringLiteral("\r") +
                         QStringLiteral("dátum je v tvare mesiac/deň/rok"),
                     QStringLiteral("Velmora"), kInformation);
}

void ListWindow::onTimer()
{
    // Runs every 500 ms while the window is shown, after each requery and when a panel is added.
    // Every record action is enabled only for an open list with rows.
    const bool hasRecords = open_ && count_ > 0;
    countLabel_->setText(open_ ? QString::number(count_) : QString());
    xmlButton_->setEnabled(hasRecords);
    csvButton_->setEnabled(hasRecords);
    editButton_->setEnabled(hasRecords);
    deleteButton_->setEnabled(hasRecords);
    for (const QPointer<QWidget> &w : recordControls_)
        if (w) w->setEnabled(hasRecords);
    for (const QPointer<QAction> &a : recordActions_)
        if (a) a->setEnabled(hasRecords);
    if (filterPanel_) filterPanel_->updateButtons();
    if (navigator_) navigator_->updateButtons();
    if (autoFilter_)
        autoFilter_->setText(settings().filtrovat_rok || settings().filtrovat_vyber ? QStringLiteral("AUTO-FILTER") : QString());
    updateControls(hasRecords);
}

void ListWindow::exportXml()
{
    grid_->setFocus();
    if (count_ == 0) return;
    // Falls back to the window's object name when no XML name was given.
    const QString name = xmlExportName().isEmpty() ? objectName() : xmlExportName();
    accountExport_ ? export_account_xml(name, grid_) : export_grid_xml(name, grid_);
}

void ListWindow::exportCsv()
{
    // A list without a CSV file keeps the button of the toolbar, enabled
    // with its rows as in every list, without an action.
    const QString name = csvExportName();
    // The name is checked before the grid takes the focus, so a list without a file leaves the
    // focus where it was.
    if (name.isEmpty()) return;
    grid_->setFocus();
    if (count_ == 0) return;
    accountExport_ ? export_account_csv(name, grid_) : export_grid_csv(name, grid_);
}

void ListWindow::changeFont()
{
    grid_->setFocus();
    change_grid_font(objectName(), grid_);
}

void ListWindow::defineColumns()
{
    grid_->setFocus();
    define_grid_columns(grid_);
    // The changed columns are saved at once rather than when the window closes.
    load_or_save_grid_layout(objectName(), grid_, true);
}

void ListWindow::placeToolbar()
{
    // Panels before the toolbar keep their widths; the space after them
    // reaches to the toolbar's end, so later panels start beside it.
    statusBar_->layout()->activate();
    const int start = toolbarSpace_->geometry().x();
    // Example: with toolbarLeft_ 300 and the space starting at 280, the width becomes 300 + 160 +
    // 4 − 280 = 184. A start beyond that end gives 0.
    toolbarSpace_->setFixedWidth(std::max(0, toolbarLeft_ + 4 * 40 + 4 - start));
    create_grid_toolbar(xmlButton_, csvButton_, toolbarLeft_, statusBar_, columnsButton_, fontButton_);
    // Raised so that status panels added later do not cover the buttons.
    for (QToolButton *b : {xmlButton_, csvButton_, fontButton_, columnsButton_}) b->raise();
}

void ListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shownOnce_) return;
    // One-time set-up on the first showing only: Qt reactivates a window
    // after every message box, and redoing it there would undo the user's
    // changes.
    shownOnce_ = true;
    // A following window takes the main window's geometry and also its maximised state.
    if (followsMainWindow_ && parentWidget()) {
        QWidget *main = parentWidget()->window();
        setGeometry(main->geometry());
        if (main->isMaximized()) setWindowState(windowState() | Qt::WindowMaximized);
    }
    // Every checkbox gets this filter, so Enter on it moves the focus on instead of pressing a
    // button.
    for (QCheckBox *box : findChildren<QCheckBox *>()) box->installEventFilter(this);
    placeToolbar();
    aktivuj_grid();
    timer_->start();
    onTimer();
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter on a checkbox go to the next child and are consumed.
    if (event->type() == QEvent::KeyPress && qobject_cast<QCheckBox *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    // The press is consumed so the label does nothing else with it.
    if (watched == infoPanel_ && event->type() == QEvent::MouseButtonPress) {
        guarded(QString(), [&] { infoPanelClicked(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ListWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Reacts only when this window has just become minimised and is marked to minimise the
    // program.
    if (event->type() != QEvent::WindowStateChange || !minimisesProgram_ || !isMinimized()) return;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isMinimized() && w->windowType() == Qt::Window) w->showMinimized();
}

void ListWindow::done(int result)
{
    // The timer stops first so no tick runs while closing. The layout is then saved inside guarded
    // before the dialog finishes.
    timer_->stop();
    guarded(QString(), [&] { saveGridLayout(); });
    QDialog::done(result);
}

}  // namespace velmora
