#pragma once
// The record navigator of a grid: a row of small buttons that move the
// grid's current row (first, prior, next, last) and, where a window offers
// them, act on that row (insert, delete, post, cancel). A window shows only
// the buttons it names. The moves and the enabling of the move buttons are
// the navigator's own: first and prior are off on the first row, next and
// last on the last one, delete while no row is current. What insert, delete,
// post and cancel do is the window's: it connects their actions.
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractItemModel;
class QTableView;
class QAction;
class QToolButton;

namespace velmora {

class Navigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Post, Cancel };
    // The four moves, the navigator of a list that only shows its rows.
    static QList<Button> moves() { return {First, Prior, Next, Last}; }

    explicit Navigator(const QList<Button> &buttons, QWidget *parent = nullptr);

    // The grid whose current row the buttons move and follow; bind it once
    // its model is set.
    void bind(QTableView *grid);
    // The button's action, nullptr when this navigator does not show it.
    QAction *action(Button button) const;
    // The same by its hint ("Prvý záznam", "Zmazať záznam"…).
    QAction *action(const QString &hint) const;
    // The button the user clicks for it.
    QToolButton *button(const QString &hint) const;
    static QString hint(Button button);

    // Makes row the grid's current row (a row the grid has not read yet is
    // read first); the column stays unless it is hidden.
    void moveTo(int row);
    // Enables the buttons by the grid's current row.
    void updateButtons();

private:
    void watch(QAbstractItemModel *model);
    int currentRow() const;
    int rowCount() const;
    bool moreRows() const;
    void fetchUpTo(int row);

    QList<std::pair<Button, QAction *>> actions_;
    QList<QToolButton *> buttons_;
    QPointer<QTableView> grid_;
};

}  // namespace velmora
