#pragma once
// The shared grid services of the list windows: the column layout and the two
// fonts kept per window in velmora.ini, the four toolbar buttons, the font and
// column dialogs, and the exports of what a grid shows.
//
// Settings-file keys, in the section named after the window's objectName,
// with i the column's index from 0: grid_<i> (a width the user set),
// grid_text_<i> (title), grid_visibility_<i> ("1"/"0"), and
// FontTitle_/FontData_ followed by Name, CharSet, Color, Size and Style
// (1 bold, 2 italic, 4 underline, 8 strike-out).
#include <QColor>
#include <QFont>
#include <QString>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <optional>

#include "core/base/export.h"
#include "core/base/report.h"

namespace velmora {

// Header role under which a model that is not an SQL query model names the
// field behind a column (QSqlQueryModel columns name it themselves).
inline constexpr int kFieldNameRole = Qt::UserRole + 64;

// The field name behind a grid column ("" when the model has none).
QString grid_field_name(const QTableView *grid, int column);
QString grid_caption(const QTableView *grid, int column);
// The column's width, also while it is hidden (the width it gets back).
int grid_column_width(const QTableView *grid, int column);
// Widens every column narrower than its title; a layout loaded afterwards
// (the settings file, or widths a window sets itself) still has the last say.
// A column whose width the user set keeps it.
void fit_columns_to_titles(QTableView *grid);
// The same for the texts of the rows the grid holds, so that each shows
// whole in its cell, up to a width that still leaves room for the other
// columns: for short lists of labels.
void fit_columns_to_contents(QTableView *grid);
// Whether the user set the column's width: by dragging or double-clicking
// the edge of its title, or in an earlier session whose layout stored it.
// Only such widths are saved; every other width is the program's and is
// worked out anew at each opening.
bool column_width_set_by_user(const QTableView *grid, int column);
void set_grid_caption(QTableView *grid, int column, const QString &caption);

// save: write the column layout and both fonts; else read and apply them.
// Pending events are processed afterwards in both cases. Loading starts
// noting which widths the user sets; saving writes those widths only (and
// every title and visibility), so a width stored earlier stays while the
// user leaves the column alone.
void load_or_save_grid_layout(const QString &section, QTableView *grid, bool save);
void load_column_layout(const QString &section, QTableView *grid);
void save_column_layout(const QString &section, QTableView *grid);
void load_grid_fonts(const QString &section, QTableView *grid);
void save_grid_fonts(const QString &section, QTableView *grid);
void load_grid_font(const QString &section, QTableView *grid, bool title);
void save_grid_font(const QString &section, QTableView *grid, bool title);

// The title font is the header's, the data font the grid's own. Setting one
// never changes the other.
QFont grid_font(const QTableView *grid, bool title);
void set_grid_font(QTableView *grid, bool title, const QFont &font);
// The Windows colour value kept with a font (BGR 0x00BBGGRR; negative values
// are system colours, drawn with the palette's own colour).
int grid_font_color(const QTableView *grid, bool title);
void set_grid_font_color(QTableView *grid, bool title, int color);
inline constexpr int kSystemWindowTextColor = int(0x80000008u);  // clWindowText

// Places the four buttons on parent: Top 1, height parent's - 2, width 40,
// the XML button at left and the others after it without gap.
void create_grid_toolbar(QToolButton *xmlButton, QToolButton *csvButton, int left, QWidget *parent, QToolButton *columnsButton,
                         QToolButton *fontButton);

// Asks which font (title or data) to change with Td_co_zmenit, then the font
// dialog; on OK the font is set and both fonts are saved under section.
void change_grid_font(const QString &section, QTableView *grid);
// The column dialog TfDefinovanieStlpcov; on OK the titles and visibility
// are applied to the grid (the caller saves the layout). Returns grid.
QTableView *define_grid_columns(QTableView *grid);

// The font dialog, replaceable so tests choose without a human.
using FontChooser = std::function<std::optional<QFont>(const QFont &initial, QWidget *parent)>;
FontChooser &font_chooser();

// Progress of the exports: by default the progress window Td_moment, its
// gauge from 0 to steps - 1. Replaceable (tests record the calls).
struct ProgressHooks {
    std::function<void(int steps)> begin;
    std::function<void(int position)> step;  // rows done so far
    std::function<void()> end;
};
ProgressHooks &progress_hooks();

// The visible columns of the grid in grid order: field and title.
QList<ExportColumn> grid_export_columns(const QTableView *grid);

// Calls row once for every row the grid shows, with the visible columns'
// display texts in grid order; with account also the row's vydaj flag (read
// from a hidden column too). The progress hooks run meanwhile. A list
// window's rows are read again from its statement as they come, each value
// formatted once, so the list is never held whole and memory does not grow
// with its length; any other model gives the rows it holds.
using GridRowSink = std::function<void(const QStringList &texts, bool expense)>;
void for_each_grid_row(QTableView *grid, bool account, const GridRowSink &row);

// What the grid shows, for the exports: the visible columns in order and
// every row, as display texts (for_each_grid_row collected).
ExportTable grid_export_table(QTableView *grid, bool account = false);

// The exports of a grid: the progress window while the rows are read, the
// file written, then opened. An empty grid writes headers only.
void export_grid_xml(const QString &baseName, QTableView *grid);
void export_grid_csv(const QString &baseName, QTableView *grid);
void export_account_xml(const QString &baseName, QTableView *grid);
void export_account_csv(const QString &baseName, QTableView *grid);

// A report table of what the grid shows: the visible columns' titles, then
// every row's display texts (amount and number columns right-aligned).
void add_grid_to_report(HtmlReport &report, QTableView *grid);

// Program-wide, installed once on the application: while a data grid has
// the focus, every wheel turn moves its current row a record per notch
// (forward notches to prior records) and never scrolls anything itself.
// Turns below a notch are added up per grid until they make one.
void install_grid_wheel_hook();

// A Windows colour value (0x00BBGGRR) as a colour.
QColor color_from_bgr(int bgr);
// Rows for which highlighted(row) holds are painted with the setting
// farba_zvyraznenia (a BGR colour value), except while selected, so the
// selection stays visible.
void install_row_highlight(QTableView *grid, std::function<bool(int row)> highlighted);

}  // namespace velmora
