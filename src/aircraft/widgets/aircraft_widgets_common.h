#pragma once
// Small pieces the aircraft windows share.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include "core/base/interaction.h"
#include "core/db/db.h"

namespace velmora {

// Fills a pick list in the Slovak alphabetical order, keeping what it shows.
void fill_sorted_pick_list(QComboBox *combo, QStringList texts);

// The grid's popup menu: one item per button, each enabled as its button is
// and doing what it does.
QMenu *grid_popup_menu(QTableView *grid, const QList<std::pair<QString, QPushButton *>> &items);

// A reopened list stands on its first row when it has no current one, so
// "Upraviť" and "Zmazať" always act on the row the grid shows as chosen.
void ensure_current_row(QTableView *grid);

// Hides (or shows again, before the layout is saved) the column of a key
// that only names a row.
void hide_key_column(QTableView *grid, const QString &field, bool hidden = true);

// The visible columns' titles and every row's display texts, as the list
// reports take them.
struct GridTexts {
    QStringList captions;
    QList<QStringList> rows;
};
GridTexts grid_texts(QTableView *grid);
// A list report of what the grid shows, opened or announced as the setting
// auto_spustanie_tlace says; its path or "".
QString print_grid_report(const QString &baseName, const QString &title, QTableView *grid);

// Only what the pattern allows may be typed ("[0-9]*" for the id fields);
// maxLength 0 leaves the length free.
void allow_only(QLineEdit *edit, const QString &pattern, int maxLength);

}  // namespace velmora
