/*
 * Builds a row of tool buttons, one per requested kind, each driven by a QAction that carries its
 * symbol, Slovak hint and object name. bind attaches the navigator to a grid; changes to the
 * grid's model and current row then re-enable the buttons. Only the four move actions are
 * connected here: they set the grid's current row, first reading more rows from a model that
 * fetches lazily. Of the other kinds, delete is only enabled or disabled.
 */
#include "core/kit/navigator.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <functional>

namespace velmora {
namespace {

struct ButtonLook {
    const char *text, *hint, *name;
};

const ButtonLook &look(Navigator::Button button)
{
    // The table is indexed by the button's value, so its entries must follow the order of
    // Navigator::Button's enumerators.
    static const ButtonLook looks[] = {
        {"|<", "Prvý záznam", "nbFirst"},    {"<", "Predošlý záznam", "nbPrior"},       {">", "Nasledujúci záznam", "nbNext"},
        {">|", "Posledný záznam", "nbLast"}, {"+", "Vložiť záznam", "nbInsert"},        {"-", "Zmazať záznam", "nbDelete"},
        {"✓", "Zapísať záznam", "nbPost"},   {"✗", "Zrušiť zápis záznamu", "nbCancel"},
    };
    return looks[button];
}

}  // namespace

Navigator::Navigator(const QList<Button> &buttons, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBNavigator1"));
    // Every button stays in sight however narrow the window: no overflow menu.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (Button b : buttons) {
        // fromUtf8 because symbols such as the check mark are not ASCII; the object names are
        // plain ASCII.
        auto *a = new QAction(QString::fromUtf8(look(b).text), this);
        a->setObjectName(QString::fromLatin1(look(b).name));
        a->setToolTip(hint(b));
        addAction(a);
        // The pairs let action(Button) and updateButtons find each action by its kind.
        actions_.append({b, a});
        auto *tool = new QToolButton(this);
        tool->setDefaultAction(a);
        tool->setObjectName(a->objectName());
        // Clicking a button leaves the keyboard focus on the grid.
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setAutoRaise(true);
        tool->setMinimumWidth(26);
        row->addWidget(tool);
        buttons_.append(tool);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The row function runs at click time, so Prior and Next use the row that is current then.
    const auto move = [this](Button b, const std::function<int()> &row) {
        if (QAction *a = action(b)) connect(a, &QAction::triggered, this, [this, row] { moveTo(row()); });
    };
    move(First, [] { return 0; });
    move(Prior, [this] { return currentRow() - 1; });
    move(Next, [this] { return currentRow() + 1; });
    move(Last, [this] {
        // rowCount counts only rows fetched so far, so Last reads all the rest first.
        fetchUpTo(-1);
        return rowCount() - 1;
    });
    updateButtons();
}

QString Navigator::hint(Button button) { return QString::fromUtf8(look(button).hint); }

QAction *Navigator::action(Button button) const
{
    for (const auto &[b, a] : actions_)
        if (b == button) return a;
    return nullptr;
}

// Matches the tooltip text and returns the first match, or null.
QAction *Navigator::action(const QString &hint) const
{
    for (const auto &[b, a] : actions_)
        if (a->toolTip() == hint) return a;
    return nullptr;
}

QToolButton *Navigator::button(const QString &hint) const
{
    for (QToolButton *b : buttons_)
        if (b->defaultAction()->toolTip() == hint) return b;
    return nullptr;
}

void Navigator::bind(QTableView *grid)
{
    grid_ = grid;
    // watch reads grid_, so grid_ must be set before it is called.
    watch(grid->model());
    updateButtons();
}

void Navigator::watch(QAbstractItemModel *model)
{
    // With no model nothing is connected; the buttons then see zero rows.
    if (!model) return;
    const auto update = [this] { updateButtons(); };
    connect(model, &QAbstractItemModel::modelReset, this, update);
    connect(model, &QAbstractItemModel::rowsInserted, this, update);
    connect(model, &QAbstractItemModel::rowsRemoved, this, update);
    connect(model, &QAbstractItemModel::layoutChanged, this, update);
    // A grid without a selection model still updates on the model's changes.
    if (grid_->selectionModel()) connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, update);
}

int Navigator::currentRow() const { return grid_ && grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1; }

int Navigator::rowCount() const { return grid_ && grid_->model() ? grid_->model()->rowCount() : 0; }

bool Navigator::moreRows() const { return grid_ && grid_->model() && grid_->model()->canFetchMore(QModelIndex()); }

// Reads rows the grid has not read yet until row is among them (all of them
// for -1).
void Navigator::fetchUpTo(int row)
{
    // For row 150 with 100 rows read, more rows are fetched until row 150 exists or none are left.
    while ((row < 0 || row >= rowCount()) && moreRows()) {
        const int before = rowCount();
        grid_->model()->fetchMore(QModelIndex());
        // Stops when a fetch adds no rows, even if the model still reports more.
        if (rowCount() == before) break;
    }
}

void Navigator::moveTo(int row)
{
    // Prior from row 0 gives -1, which is ignored.
    if (!grid_ || row < 0) return;
    fetchUpTo(row);
    // Next on the last row asks for a row that does not exist, so the grid stays where it is.
    if (row >= rowCount()) return;
    int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    const int columns = grid_->model()->columnCount();
    while (column < columns - 1 && grid_->isColumnHidden(column)) ++column;
    const QModelIndex target = grid_->model()->index(row, column);
    grid_->setCurrentIndex(target);
    grid_->scrollTo(target);
    updateButtons();
}

void Navigator::updateButtons()
{
    const int row = currentRow();
    const int count = rowCount();
    // No current row (-1) counts as being at the first row.
    const bool atFirst = row <= 0;
    // While the model can still fetch rows, Next and Last stay enabled on the last row read.
    const bool atLast = count == 0 || (row >= count - 1 && !moreRows());
    for (const auto &[b, a] : actions_) {
        switch (b) {
            case First:
            case Prior:
                a->setEnabled(count > 0 && !atFirst);
                break;
            case Next:
            case Last:
                a->setEnabled(!atLast);
                break;
            case Delete:
                // Delete is enabled only while some row is current.
                a->setEnabled(row >= 0 && row < count);
                break;
            default:
                break;
        }
    }
}

}  // namespace velmora
