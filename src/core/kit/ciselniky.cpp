/*
 * A modal editor for the code lists: CodeListModel shows the rows of a CodeListTable in three
 * columns (hidden key, id, text) and writes grid edits into it, while Td_ciselniky adds page radio
 * buttons, a navigator, sorting by header click and a record count polled every 500 ms. One row at
 * a time can be pending; switching page, sorting or closing settles it through
 * resolve_unsaved_edits, and leaving it posts it. A DbError from the table is shown in an error
 * box and the action refused. run_editor sets the order: select the page, run modal, closeEditing,
 * then store.finish told whether the dialog was accepted.
 */
#include "core/kit/ciselniky.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/db/tdm.h"
#include "core/kit/grid.h"
#include "core/kit/help_window.h"
#include "core/kit/modal.h"
#include "core/kit/slot_guard.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {

const QString kWindowName = QStringLiteral("d_ciselniky");
// The default error box of the original carries the program's title.
const QString kErrorCaption = QStringLiteral("Velmora");

// Set by an editor's constructor and cleared by that editor's destructor; while set, the openers
// refuse to start another editor.
Td_ciselniky *g_editor = nullptr;

}  // namespace

Td_ciselniky *d_ciselniky() { return g_editor; }

// ---------------------------------------------------------------- model

CodeListModel::CodeListModel(CodeListTable &table, QObject *parent) : QAbstractTableModel(parent), table_(table) {}

// A flat table: only the invalid root has rows, and counts are read live from the table, so
// reload() only has to reset.
int CodeListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : table_.rowCount(); }

int CodeListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QVariant CodeListModel::data(const QModelIndex &index, int role) const
{
    // Only display and edit roles answer; a null key or id shows as an empty string rather than a
    // null value.
    if (!index.isValid() || index.row() >= table_.rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const CodeRow &row = table_.row(index.row());
    switch (index.column()) {
        case kCodeKeyColumn:
            return row.key.isNull() ? QString() : row.key.toString();
        case kCodeIdColumn:
            return row.id.isNull() ? QString() : row.id.toString();
        case kCodeTextColumn:
            return row.text;
        default:
            return {};
    }
}

bool CodeListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    // An unchanged value on a row that is not pending is not written, so just leaving a cell
    // editor starts no pending row; on the pending row the value is passed on anyway.
    if (data(index, Qt::EditRole) == value.toString() && table_.pendingRow() != index.row()) return false;
    // When another row was pending before the write, it is repainted too: editing row 4 while row
    // 2 is pending refreshes rows 2 and 4.
    const int before = table_.pendingRow();
    try {
        table_.setField(index.row(), index.column(), value);
    } catch (const DbError &e) {
        // The window shows the message as an error box and the edit is dropped.
        emit failed(e.message());
        return false;
    }
    if (before >= 0 && before != index.row()) rowChanged(before);
    rowChanged(index.row());
    return true;
}

Qt::ItemFlags CodeListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The key column is never editable; id and text always are.
    if (index.isValid() && index.column() != kCodeKeyColumn) f |= Qt::ItemIsEditable;
    return f;
}

QVariant CodeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // kFieldNameRole answers the field name for every column, even when a title has been set.
    if (orientation == Qt::Horizontal && role == kFieldNameRole) return code_list_column_name(section);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // Titles stored by setHeaderData take precedence; the key column otherwise falls back to its
    // field name.
    if (titles_.contains(section)) return titles_.value(section);
    switch (section) {
        case kCodeIdColumn:
            return QStringLiteral("Por. číslo");
        case kCodeTextColumn:
            return QStringLiteral("Popis");
        default:
            return code_list_column_name(section);
    }
}

bool CodeListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0 || section >= columnCount())
        return false;
    titles_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void CodeListModel::reload()
{
    // An empty reset: the model holds no copy of the rows, so views simply read the table again.
    beginResetModel();
    endResetModel();
}

void CodeListModel::rowChanged(int row)
{
    // Rows out of range are ignored, such as a pending row that cancel has removed.
    if (row >= 0 && row < table_.rowCount()) emit dataChanged(index(row, 0), index(row, 2));
}

// ---------------------------------------------------------------- window

Td_ciselniky::Td_ciselniky(CodeListStore &store, QWidget *parent) : QDialog(parent), table_(store)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Číselníky"));
    auto *layout = new QVBoxLayout(this);

    auto *box = new QGroupBox(QStringLiteral(" Upravovaný bude číselník "), this);
    auto *boxLayout = new QGridLayout(box);
    pages_ = new QButtonGroup(this);
    const auto &pages = code_list_pages();
    // Rounds up: with 10 pages perColumn is 4, so page 5 lands in row 5 % 4 = 1, column 5 / 4 = 1.
    const int perColumn = int((pages.size() + 2) / 3);  // three columns, filled top to bottom
    for (int i = 0; i < pages.size(); ++i) {
        auto *radio = new QRadioButton(pages[i].item, box);
        pages_->addButton(radio, i);
        boxLayout->addWidget(radio, i % perColumn, i / perColumn);
    }
    // Only checks the first radio, which emits no idClicked; no page is open until selectPage is
    // called, as run_editor does.
    pages_->button(0)->setChecked(true);
    layout->addWidget(box);

    layout->addWidget(new QLabel(QStringLiteral(" KLIKNUTÍM NA POLOŽKU ZOZNAMU VYBERIETE PRÍSLUŠNÝ ČÍSELNÍK"), this));
    layout->addWidget(new QLabel(QStringLiteral("KLIKNUTÍM NA STĹPEC ZORADÍTE TABUĽKU ABECEDNE"), this));

    navigator_ = new Navigator({Navigator::First, Navigator::Prior, Navigator::Next, Navigator::Last, Navigator::Insert, Navigator::Delete,
                                Navigator::Post, Navigator::Cancel},
                               this);
    const std::pair<Navigator::Button, std::function<void()>> acts[] = {
        {Navigator::Insert, [this] { insertRow(); }},
        {Navigator::Delete, [this] { deleteRow(); }},
        {Navigator::Post, [this] { postRow(); }},
        {Navigator::Cancel, [this] { cancelRow(); }},
    };
    // Each editing button runs inside showingRefusals, so a DbError shows a box and leaves the
    // editor open.
    for (const auto &[button, act] : acts)
        connect(navigator_->action(button), &QAction::triggered, this, [this, act] { showingRefusals(act); });
    layout->addWidget(navigator_);

    model_ = new CodeListModel(table_, this);
    connect(model_, &CodeListModel::failed, this, &Td_ciselniky::showError);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionsClickable(true);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        showingRefusals([&] {
            table_.sortBy(column);
            // After sorting the cursor goes to the pending row if there is one, otherwise to row
            // 0.
            showRows(table_.hasPending() ? table_.pendingRow() : 0);
        });
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Td_ciselniky::onCurrentRowChanged);
    navigator_->bind(grid_);
    layout->addWidget(grid_, 1);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Potvrdiť"), this);
    auto *cancel = new QPushButton(QStringLiteral("Nepotvrdiť"), this);
    ok->setObjectName(QStringLiteral("bPotvrdit"));
    cancel->setObjectName(QStringLiteral("bNepotvrdit"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    auto *info = new QLabel(status);
    info->setAlignment(Qt::AlignCenter);
    info->setPixmap(QPixmap(program_path(QStringLiteral("pics/info.bmp"))));
    info->setMinimumWidth(30);
    status->addWidget(info);
    status->addWidget(new QLabel(QStringLiteral("Počet záznamov"), status));
    count_ = new QLabel(status);
    count_->setMinimumWidth(60);
    status->addWidget(count_);
    fontButton_ = new QToolButton(status);
    fontButton_->setText(QStringLiteral("F"));
    fontButton_->setToolTip(QStringLiteral("Upraví typ písma v tabuľke."));
    fontButton_->setCursor(Qt::PointingHandCursor);
    fontButton_->setGeometry(217, 0, 40, 18);
    connect(fontButton_, &QToolButton::clicked, this, [this] {
        guarded(this, QString(), [this] {
            grid_->setFocus();
            change_grid_font(kWindowName, grid_);
        });
    });
    layout->addWidget(status);

    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &Td_ciselniky::updateCount);
    // The count is polled rather than updated on each change to the table.
    timer_->start();

    connect(pages_, &QButtonGroup::idClicked, this, [this](int id) {
        showingRefusals([&] {
            // A refused switch (edits not settled or no page open) leaves the clicked radio
            // checked, so the check is put back on the open page.
            if (!selectPage(id) && table_.isOpen()) pages_->button(table_.page())->setChecked(true);
        });
    });

    if (settings().zobrazit_pomoc) {
        // A child of the editor, so the modal editor leaves it usable.
        show_help(code_list_help_lines(), this)->move(1, 1);
    }
    g_editor = this;
}

Td_ciselniky::~Td_ciselniky()
{
    // Set by closeEditing; when it never ran, the table is closed here without saving the layout.
    if (!closed_) {
        // Released without its closing steps (an error ended the editing):
        // nothing is asked any more, the caller rolls back.
        table_.close();
        close_help();
    }
    if (g_editor == this) g_editor = nullptr;
}

bool Td_ciselniky::selectPage(int page)
{
    // Out of range returns false, which run_editor answers with page 0; the page already open
    // returns true without asking anything.
    if (page < 0 || page >= code_list_pages().size()) return false;
    if (table_.isOpen() && page == table_.page()) return true;
    // Pending edits are posted or dropped first; a failed save keeps the current page open.
    if (!settlePending()) return false;
    table_.open(page);
    pages_->button(page)->setChecked(true);
    bindPage();
    return true;
}

void Td_ciselniky::bindPage()
{
    // Runs before the column setup, and the layout loaded after it overrides the default widths
    // and titles.
    showRows(0);
    grid_->setColumnHidden(kCodeKeyColumn, true);
    grid_->setColumnWidth(kCodeIdColumn, 30);
    grid_->setColumnWidth(kCodeTextColumn, 250);
    model_->setHeaderData(kCodeIdColumn, Qt::Horizontal, QStringLiteral("Por. číslo"));
    model_->setHeaderData(kCodeTextColumn, Qt::Horizontal, QStringLiteral("Popis"));
    load_or_save_grid_layout(kWindowName, grid_, false);
    // The key is the database's own: a layout saved with it visible (the
    // layout's default) must not show it.
    grid_->setColumnHidden(kCodeKeyColumn, true);
    updateCount();
}

void Td_ciselniky::closeEditing()
{
    // Runs once: done and run_editor both call it, and closed_ stops the second run; the layout is
    // saved before the table closes.
    if (closed_) return;
    closed_ = true;
    timer_->stop();
    load_or_save_grid_layout(kWindowName, grid_, true);
    table_.close();
    close_help();
}

bool Td_ciselniky::settlePending()
{
    // Yes posts through postRow; its DbError becomes the reported message, the row stays pending
    // and false is returned.
    return resolve_unsaved_edits([this] { return table_.hasPending(); },
                                 [this](QString &error) {
                                     try {
                                         postRow();
                                         return true;
                                     } catch (const DbError &e) {
                                         error = e.message();
                                         return false;
                                     }
                                 },
                                 [this] { cancelRow(); }, kWindowName);
}

void Td_ciselniky::done(int result)
{
    // Closing by either button or by the window settles pending edits first; when that fails the
    // dialog stays open.
    if (!closed_) {
        bool settled = false;
        showingRefusals([&] { settled = settlePending(); });
        if (!settled) return;
        closeEditing();
    }
    QDialog::done(result);
}

QAction *Td_ciselniky::navigatorAction(const QString &hint) const { return navigator_->action(hint); }

QString Td_ciselniky::recordCountText() const { return count_->text(); }

void Td_ciselniky::updateCount()
{
    // While no page is open the label keeps its last text.
    if (table_.isOpen()) count_->setText(QString::number(table_.recordCount()));
}

void Td_ciselniky::onCurrentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    // Moves made by showRows, moves with nothing pending and moves onto the pending row itself
    // post nothing.
    if (restoring_ || !table_.hasPending()) return;
    const int pending = table_.pendingRow();
    if (current.isValid() && current.row() == pending) return;
    // Leaving a row in edit state posts it; a refused row keeps the cursor.
    guarded(this, QString(), [&] {
        try {
            table_.post();
            model_->rowChanged(pending);
        } catch (const DbError &e) {
            showError(e.message());
            // Queued so the cursor is put back only after the view has finished its own move; by
            // then the row may have been settled, hence the check again.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (table_.hasPending()) moveTo(table_.pendingRow());
                },
                Qt::QueuedConnection);
        }
    });
}

void Td_ciselniky::moveTo(int row)
{
    if (row < 0 || row >= table_.rowCount()) return;
    // Keeps the current column, but never the hidden key column; with no current cell the id
    // column is used.
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : kCodeIdColumn;
    grid_->setCurrentIndex(model_->index(row, column == kCodeKeyColumn ? kCodeIdColumn : column));
}

void Td_ciselniky::insertRow()
{
    if (!table_.isOpen()) return;
    // Inserts at the current row, or appends when no row is current.
    const int at = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : table_.rowCount();
    const int row = table_.insert(at);  // posts a pending row first, which may raise
    showRows(row);
}

void Td_ciselniky::deleteRow()
{
    const int row = grid_->currentIndex().row();
    if (!table_.isOpen() || row < 0 || row >= table_.rowCount()) return;
    if (show_message_box(QStringLiteral("Zmazať záznam?"), QStringLiteral("Potvrdenie"), kOkCancel) != kOk) return;
    try {
        table_.remove(row);
    } catch (...) {
        showRows(row);
        throw;
    }
    // Deleting the last row moves the cursor up: removing row 4 of 5 leaves 4 rows and the cursor
    // on row 3; an empty table gives -1 and no cursor.
    showRows(std::min(row, table_.rowCount() - 1));
}

// Rows came or went: the grid shows them anew with the cursor on row, without
// the cursor move posting anything.
void Td_ciselniky::showRows(int row)
{
    // restoring_ keeps onCurrentRowChanged from posting during the reset and the cursor move.
    restoring_ = true;
    model_->reload();
    if (row >= 0 && row < table_.rowCount()) grid_->setCurrentIndex(model_->index(row, kCodeIdColumn));
    restoring_ = false;
}

void Td_ciselniky::postRow()
{
    const int pending = table_.pendingRow();
    // A refused post throws DbError before the repaint; callers catch it in showingRefusals or
    // settlePending.
    table_.post();
    model_->rowChanged(pending);
}

void Td_ciselniky::cancelRow()
{
    if (!table_.hasPending()) return;
    const int pending = table_.pendingRow();
    table_.cancel();
    // Cancelling may remove an inserted row, so the cursor is clamped to the last remaining row.
    showRows(std::min(pending, table_.rowCount() - 1));
}

void Td_ciselniky::showError(const QString &message) { show_message_box(message, kErrorCaption, kError); }

void Td_ciselniky::showingRefusals(const std::function<void()> &body)
{
    // Only DbError is caught here; anything else goes on to guarded.
    guarded(this, QString(), [&] {
        try {
            body();
        } catch (const DbError &e) {
            showError(e.message());
        }
    });
}

// ---------------------------------------------------------------- openers

namespace {

int run_editor(const Db &db, CodeListMode mode, int page, QWidget *parent)
{
    // The store lives only for this call; finish runs after closeEditing has closed the table.
    CodeListStore store(db, mode);
    Td_ciselniky editor(store, parent);
    // A page number out of range falls back to page 0.
    if (!editor.selectPage(page)) editor.selectPage(0);
    const int result = run_modal(editor);
    // When the dialog closed through done this has already run and does nothing.
    editor.closeEditing();
    store.finish(result == QDialog::Accepted);
    return result;
}

// An error that ends the editing opens the error report; the store has
// rolled back by then.
bool reporting_editing_error(int page, const std::function<void()> &body)
{
    return guarded(kWindowName, QStringLiteral("uprava ciselnika"), QStringLiteral("strana: %1").arg(page), body);
}

}  // namespace

bool edit_code_list(const Db &db, int page, QWidget *parent)
{
    // Returns false without opening when an editor is already open.
    if (g_editor) return false;  // one editor at a time
    bool committed = false;
    // committed is true only when the dialog was accepted and no error left run_editor.
    reporting_editing_error(page, [&] { committed = run_editor(db, CodeListMode::InTransaction, page, parent) == QDialog::Accepted; });
    return committed;
}

bool edit_code_list(int page, QWidget *parent) { return edit_code_list(Db(QString::fromLatin1(kClubConnection)), page, parent); }

void open_code_lists(const Db &db, QWidget *parent)
{
    if (g_editor) return;
    // Opens on page 0 in Immediate mode; the dialog's result is not used.
    reporting_editing_error(0, [&] { run_editor(db, CodeListMode::Immediate, 0, parent); });
}

void open_code_lists(QWidget *parent) { open_code_lists(Db(QString::fromLatin1(kClubConnection)), parent); }

}  // namespace velmora
