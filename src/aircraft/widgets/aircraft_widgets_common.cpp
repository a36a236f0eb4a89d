#include "aircraft/widgets/aircraft_widgets_common.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "core/kit/pick_list.h"

namespace velmora {

namespace {

class EnterMovesFocus : public QObject {
public:
    explicit EnterMovesFocus(QObject *parent) : QObject(parent) {}
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (auto *w = qobject_cast<QWidget *>(watched)) {
                    if (QWidget *next = w->nextInFocusChain()) {
                        while (next != w && !(next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
                            next = next->nextInFocusChain();
                        next->setFocus(Qt::TabFocusReason);
                    }
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

void enter_moves_focus(QWidget *dialog, const QList<QWidget *> &fields)
{
    auto *filter = new EnterMovesFocus(dialog);
    for (QWidget *w : fields) w->installEventFilter(filter);
}

void fill_sorted_pick_list(QComboBox *combo, QStringList texts)
{
    QCollator collator{QLocale(QLocale::Slovak, QLocale::Slovakia)};
    std::sort(texts.begin(), texts.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    fill_pick_list(combo, texts);
}

void lay_out_dialog(QDialog *dialog, QLayout *fields, QPushButton *confirm, QPushButton *cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {confirm, cancel}) {
        b->setAutoDefault(false);  // Enter moves on instead of closing
        buttons->addWidget(b);
    }
    auto *top = new QVBoxLayout(dialog);
    top->addLayout(fields);
    top->addLayout(buttons);
}

QMenu *grid_popup_menu(QTableView *grid, const QList<std::pair<QString, QPushButton *>> &items)
{
    auto *menu = new QMenu(grid);
    for (const auto &[text, button] : items) {
        QAction *a = menu->addAction(text, button, &QPushButton::click);
        QObject::connect(menu, &QMenu::aboutToShow, a, [a, b = button] { a->setEnabled(b->isEnabled()); });
    }
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
    return menu;
}

void ensure_current_row(QTableView *grid)
{
    if (grid->currentIndex().isValid() || !grid->model() || grid->model()->rowCount() == 0) return;
    int column = 0;
    while (column < grid->model()->columnCount() - 1 && grid->isColumnHidden(column)) ++column;
    grid->setCurrentIndex(grid->model()->index(0, column));
    grid->selectRow(0);
}

void allow_only(QLineEdit *edit, const QString &pattern, int maxLength)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    if (maxLength > 0) edit->setMaxLength(maxLength);
}

}  // namespace velmora
