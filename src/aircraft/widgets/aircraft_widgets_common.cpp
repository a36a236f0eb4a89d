#include "aircraft/widgets/aircraft_widgets_common.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "core/kit/pick_list.h"

namespace velmora {

void fill_sorted_pick_list(QComboBox *combo, QStringList texts)
{
    QCollator collator{QLocale(QLocale::Slovak, QLocale::Slovakia)};
    std::sort(texts.begin(), texts.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    fill_pick_list(combo, texts);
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
