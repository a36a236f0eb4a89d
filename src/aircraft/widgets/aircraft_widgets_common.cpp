/*
 * Helpers the aircraft windows share. They sort pick-list texts with a Slovak collator, and build
 * a popup menu that mirrors the side buttons. Others choose a first row in a grid, hide key
 * columns by field name, and gather the grid's texts for an HTML report. The last one restricts
 * line edits to a regular-expression pattern.
 */
#include "aircraft/widgets/aircraft_widgets_common.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "aircraft/aircraft_list.h"
#include "core/kit/grid.h"
#include "core/kit/pick_list.h"
#include "core/settings/settings.h"

namespace velmora {

void fill_sorted_pick_list(QComboBox *combo, QStringList texts)
{
    // A Slovak collator sorts accented letters by the language's rules, not by character code.
    QCollator collator{QLocale(QLocale::Slovak, QLocale::Slovakia)};
    std::sort(texts.begin(), texts.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    fill_pick_list(combo, texts);
}

QMenu *grid_popup_menu(QTableView *grid, const QList<std::pair<QString, QPushButton *>> &items)
{
    auto *menu = new QMenu(grid);
    for (const auto &[text, button] : items) {
        // Each item clicks its button, so it runs through the same handler. Its enabled state is
        // copied from the button each time the menu is about to show.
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
    // Does nothing when a current index already exists, or when there is no model or the model has
    // no rows.
    if (grid->currentIndex().isValid() || !grid->model() || grid->model()->rowCount() == 0) return;
    int column = 0;
    while (column < grid->model()->columnCount() - 1 && grid->isColumnHidden(column)) ++column;
    grid->setCurrentIndex(grid->model()->index(0, column));
    grid->selectRow(0);
}

void hide_key_column(QTableView *grid, const QString &field, bool hidden)
{
    // The field name is compared case-insensitively, and every matching column is changed.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid_field_name(grid, c).compare(field, Qt::CaseInsensitive) == 0) grid->setColumnHidden(c, hidden);
}

GridTexts grid_texts(QTableView *grid)
{
    ExportTable table = grid_export_table(grid);
    GridTexts t;
    // Only the captions are kept from the export columns. The rows are moved rather than copied.
    for (const ExportColumn &c : table.columns) t.captions.append(c.caption);
    t.rows = std::move(table.rows);
    return t;
}

QString print_grid_report(const QString &baseName, const QString &title, QTableView *grid)
{
    const GridTexts t = grid_texts(grid);
    return print_list_report(baseName, title, t.captions, t.rows, settings().auto_spustanie_tlace);
}

void allow_only(QLineEdit *edit, const QString &pattern, int maxLength)
{
    // The validator is parented to the edit, so it is destroyed with it. A maxLength of 0 or less
    // leaves the length unchanged.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    if (maxLength > 0) edit->setMaxLength(maxLength);
}

}  // namespace velmora
