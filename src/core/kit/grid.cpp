/*
 * Gives the program's table views their shared behaviour: per-section column widths, captions and
 * visibility and two fonts (the header's title font and the grid's data font) kept in the ini
 * file, wheel turns that move the current row, exports and HTML report tables built from the
 * grid's rows, and row highlighting. A UserWidths tracker on each header notes the columns whose
 * width the user set, so only those widths are saved and the fits leave them alone.
 * for_each_grid_row is the one row source for exports and reports: for a list window's own
 * ListModel it re-reads the rows through the window's statement, otherwise it fetches the whole
 * model and reads its display texts, with the progress window around either.
 */
#include "core/kit/grid.h"

#include <QApplication>
#include <QFontDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/base/interaction.h"
#include "core/base/report.h"
#include "core/db/row_stream.h"
#include "core/kit/co_zmenit.h"
#include "core/kit/definovanie_stlpcov.h"
#include "core/kit/list_window.h"
#include "core/kit/modal.h"
#include "core/kit/moment.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"

namespace velmora {
namespace {

// The charset is only kept in a widget property and written back to the ini file; the font itself
// never uses it.
constexpr int kDefaultCharSet = 1;  // DEFAULT_CHARSET

// The ini key prefix: the title font's family is stored under "FontTitle_Name", the data font's
// under "FontData_Name".
QString prefix(bool title) { return title ? QStringLiteral("FontTitle_") : QStringLiteral("FontData_"); }
const char *color_property(bool title) { return title ? "velmora_title_color" : "velmora_data_color"; }
const char *charset_property(bool title) { return title ? "velmora_title_charset" : "velmora_data_charset"; }

// The title font and colour live on the horizontal header, the data ones on the grid itself.
QWidget *font_widget(const QTableView *grid, bool title)
{
    return title ? static_cast<QWidget *>(grid->horizontalHeader()) : const_cast<QTableView *>(grid);
}

int point_size(const QFont &f)
{
    if (f.pointSize() > 0) return f.pointSize();
    if (f.pointSizeF() > 0) return int(std::lround(f.pointSizeF()));
    if (f.pixelSize() > 0) return int(std::lround(f.pixelSize() * 0.75));
    return 8;
}

// Bold 1, italic 2, underline 4, strike-out 8, the same bits explicit_font reads; bold and
// underlined gives 5.
int style_bits(const QFont &f) { return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0); }

// A font with every attribute set explicitly, so that a widget given it
// never follows its parent's font again: changing the data font must leave
// the title font as it is.
QFont explicit_font(const QString &family, int size, int style)
{
    QFont f(family);
    f.setPointSize(size > 0 ? size : 8);
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
    return f;
}

// Only the family, the whole point size and the four style bits carry over; any other attribute of
// the font is dropped.
QFont explicit_font(const QFont &f) { return explicit_font(f.family(), point_size(f), style_bits(f)); }

// The low byte is red, the next green, the third blue: 0x0000FF gives pure red. Only non-negative
// values reach it.
QColor from_bgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Steps below one notch (touchpads and smooth-scrolling mice send them)
// are kept on the grid they were meant for until they add up to a notch.
constexpr const char *kWheelRest = "velmora_wheel_rest";
// The angleDelta units of one wheel notch.
constexpr int kWheelNotch = 120;

// A data grid shows a model's records; a QTableWidget holds texts of its
// own and keeps its usual scrolling.
QTableView *focused_data_grid()
{
    // The grid that has the keyboard focus takes the turn, wherever the pointer is.
    auto *grid = qobject_cast<QTableView *>(QApplication::focusWidget());
    if (!grid || qobject_cast<QTableWidget *>(grid)) return nullptr;
    return grid;
}

// The remainder is kept per grid: a rest of 0 and a delta of 200 give one step and a rest of 80; a
// further 40 makes 120, one more step and a rest of 0. Division truncates toward zero, so -50
// gives no step and a rest of -50. A positive delta (turned away from the user) moves up one row
// per notch.
void move_grid_by_wheel(QTableView *grid, int delta)
{
    const int total = grid->property(kWheelRest).toInt() + delta;
    const int steps = total / kWheelNotch;
    grid->setProperty(kWheelRest, total - steps * kWheelNotch);
    QAbstractItemModel *m = grid->model();
    if (steps == 0 || !m) return;
    const QModelIndex cur = grid->currentIndex();
    int row = (cur.isValid() ? cur.row() : 0) - steps;
    while (row >= m->rowCount() && m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
    // The row is kept inside the model; an empty model leaves the current index untouched.
    row = std::clamp(row, 0, std::max(0, m->rowCount() - 1));
    if (m->rowCount() > 0) grid->setCurrentIndex(m->index(row, cur.isValid() ? cur.column() : 0));
}

class GridWheelHook : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so a true result keeps the wheel event from every widget, and
    // the grid under the pointer does not scroll as well.
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // The turn reaches the top-level window before the widget under the
        // pointer; it is taken at the widget. A sideways turn is no wheel
        // turn here and scrolls as usual.
        if (event->type() != QEvent::Wheel || !receiver->isWidgetType()) return false;
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        QTableView *grid = focused_data_grid();
        // Only a purely sideways turn passes; a diagonal turn with any vertical part moves the
        // rows.
        if (!grid || (delta.y() == 0 && delta.x() != 0)) return false;
        move_grid_by_wheel(grid, delta.y());
        return true;
    }
};

// Notes the columns whose width the user set. A header changes a width
// under the mouse only while a button is held on it (a drag of a title's
// edge) or on a double click of that edge; every other change is the
// program's: a fit, a layout applied after a requery, a hidden column.
constexpr const char *kUserWidths = "velmora_user_widths";

class UserWidths : public QObject {
public:
    // Parented to the header, so it goes with it; the object name is how user_widths finds it
    // again.
    explicit UserWidths(QHeaderView *header) : QObject(header)
    {
        setObjectName(QLatin1String(kUserWidths));
        header->viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
            // A width is noted only while a button is held on the header; a size of 0, as when a
            // column is hidden, is never noted.
            if (held_ && size > 0) columns.insert(column);
        });
    }
    QSet<int> columns;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Seen before the header acts on it: a title click, sorting the list
        // and laying its columns out again, comes after the release.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
                // On a release buttons() no longer holds the released button, so held_ turns
                // false.
                held_ = static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
                break;
            default:
                break;
        }
        return false;
    }

private:
    bool held_ = false;
};

// Null when no tracker was ever put on this header.
UserWidths *user_widths(const QTableView *grid)
{
    return static_cast<UserWidths *>(
        grid->horizontalHeader()->findChild<QObject *>(QLatin1String(kUserWidths), Qt::FindDirectChildrenOnly));
}

// Reused, so loading a layout again keeps the columns already noted and never adds a second
// tracker.
UserWidths *track_user_widths(QTableView *grid)
{
    UserWidths *tracker = user_widths(grid);
    return tracker ? tracker : new UserWidths(grid->horizontalHeader());
}

// The rows of a list window's grid, as its statement gives them.
struct ListRows {
    Db db;
    QString sql;
    QVariantList params;
    int count = 0;
    const ListModel *model = nullptr;
};

// Only a grid that is an open ListWindow's own grid, showing the window's plain ListModel, is
// re-read through the window's statement; every other grid gives nullopt and is read from its
// model.
std::optional<ListRows> list_rows(const QTableView *grid)
{
    const auto *window = qobject_cast<const ListWindow *>(grid->window());
    if (!window || window->grid() != grid || !window->isOpen()) return std::nullopt;
    const ListModel *model = window->model();
    // A model of a class of its own may show other texts than the stored
    // values; it gives its rows itself.
    if (grid->model() != model || model->metaObject() != &ListModel::staticMetaObject) return std::nullopt;
    // The statement's result is read by the model's column numbers, so their counts must match.
    if (model->record().count() != model->columnCount()) return std::nullopt;
    QVariantList params;
    const QString sql = window->listQuery().selectSql(&params);
    return ListRows{window->db(), sql, params, window->recordCount(), model};
}

// In the order the header shows them, so a moved column is exported where the user sees it.
QList<int> visible_columns(const QTableView *grid)
{
    QList<int> visible;
    const QHeaderView *header = grid->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!grid->isColumnHidden(c)) visible.append(c);
    }
    return visible;
}

// An empty path from finish means no file was written and none is opened.
void run_export(QTableView *grid, bool account, ExportWriter::Format format, const QString &baseName)
{
    ExportWriter writer(format, baseName, grid_export_columns(grid), account);
    for_each_grid_row(grid, account, [&](const QStringList &texts, bool expense) { writer.addRow(texts, expense); });
    const QString path = writer.finish();
    if (!path.isEmpty()) open_or_announce_file(path, true);
}

}  // namespace

int grid_column_width(const QTableView *grid, int column)
{
    const QHeaderView *h = grid->horizontalHeader();
    if (!h->isSectionHidden(column)) return h->sectionSize(column);
    // Qt reports 0 for a hidden column; its width comes back when shown.
    auto *header = const_cast<QHeaderView *>(h);
    // Signals are blocked so that showing and hiding the column for the measurement reach no
    // listener of the header.
    const QSignalBlocker block(header);
    header->showSection(column);
    const int w = header->sectionSize(column);
    header->hideSection(column);
    return w;
}

bool column_width_set_by_user(const QTableView *grid, int column)
{
    const UserWidths *tracker = user_widths(grid);
    return tracker && tracker->columns.contains(column);
}

// Only widens a column to its title, never narrows it, and leaves hidden and user-set columns
// alone.
void fit_columns_to_titles(QTableView *grid)
{
    QHeaderView *h = grid->horizontalHeader();
    for (int c = 0; c < h->count(); ++c)
        if (!h->isSectionHidden(c) && !column_width_set_by_user(grid, c) && h->sectionSize(c) < h->sectionSizeHint(c))
            h->resizeSection(c, h->sectionSizeHint(c));
}

void fit_columns_to_contents(QTableView *grid)
{
    // Measures at most the first 500 rows and widens a column to at most 600 pixels.
    constexpr int kWidest = 600;
    constexpr int kRowsMeasured = 500;
    QHeaderView *h = grid->horizontalHeader();
    const QAbstractItemModel *m = grid->model();
    if (!m) return;
    // A cell is drawn inside its column less the grid line; a column only as
    // wide as the text's own size hint cuts the text's end to "…".
    const int gridLine = grid->showGrid() ? 1 : 0;
    const int rows = std::min(m->rowCount(), kRowsMeasured);
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c) || column_width_set_by_user(grid, c)) continue;
        int needs = h->sectionSizeHint(c);
        // Measuring stops once a column reaches the cap.
        for (int r = 0; r < rows && needs < kWidest; ++r)
            needs = std::max(needs, grid->sizeHintForIndex(m->index(r, c)).width() + gridLine);
        needs = std::min(needs, kWidest);
        if (h->sectionSize(c) < needs) h->resizeSection(c, needs);
    }
}

// A SQL model names the field from its record; any other model must answer kFieldNameRole in its
// header data. No model gives an empty name.
QString grid_field_name(const QTableView *grid, int column)
{
    const QAbstractItemModel *m = grid->model();
    if (!m) return QString();
    if (const auto *sql = qobject_cast<const QSqlQueryModel *>(m)) return sql->record().fieldName(column);
    return m->headerData(column, Qt::Horizontal, kFieldNameRole).toString();
}

QString grid_caption(const QTableView *grid, int column)
{
    return grid->model() ? grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

void set_grid_caption(QTableView *grid, int column, const QString &caption)
{
    if (grid->model()) grid->model()->setHeaderData(column, Qt::Horizontal, caption, Qt::DisplayRole);
}

void load_or_save_grid_layout(const QString &section, QTableView *grid, bool save)
{
    if (save) {
        save_column_layout(section, grid);
        save_grid_fonts(section, grid);
    } else {
        load_column_layout(section, grid);
        load_grid_fonts(section, grid);
    }
    QCoreApplication::processEvents();
}

// The tracker goes on even without a model, so later drags by the user are still noted.
void load_column_layout(const QString &section, QTableView *grid)
{
    UserWidths *userWidths = track_user_widths(grid);
    if (!grid->model()) return;
    IniFile &f = ini();
    const int n = grid->model()->columnCount();
    for (int i = 0; i < n; ++i) {
        const QString idx = QString::number(i);
        // Each missing key defaults to the current value, so a column with nothing stored keeps
        // its width, caption and visibility.
        const int width = f.readInteger(section, QStringLiteral("grid_") + idx, grid_column_width(grid, i));
        const QString caption = f.readString(section, QStringLiteral("grid_text_") + idx, grid_caption(grid, i));
        const bool visible = f.readBool(section, QStringLiteral("grid_visibility_") + idx, true);
        // Only the user's widths are stored.
        if (width > 0 && f.valueExists(section, QStringLiteral("grid_") + idx)) userWidths->columns.insert(i);
        // The column is shown while its width and caption are set and hidden last as stored; with
        // no stored visibility it ends shown.
        grid->setColumnHidden(i, false);
        if (width > 0) grid->setColumnWidth(i, width);
        if (caption != grid_caption(grid, i)) set_grid_caption(grid, i, caption);
        grid->setColumnHidden(i, !visible);
    }
}

// Widths the program set are never written, so a later fit can still change them; captions and
// visibility are always written.
void save_column_layout(const QString &section, QTableView *grid)
{
    if (!grid->model()) return;
    IniFile &f = ini();
    const int n = grid->model()->columnCount();
    for (int i = 0; i < n; ++i) {
        const QString idx = QString::number(i);
        if (column_width_set_by_user(grid, i)) f.writeInteger(section, QStringLiteral("grid_") + idx, grid_column_width(grid, i));
        f.writeString(section, QStringLiteral("grid_text_") + idx, grid_caption(grid, i));
        f.writeBool(section, QStringLiteral("grid_visibility_") + idx, !grid->isColumnHidden(i));
    }
}

void load_grid_fonts(const QString &section, QTableView *grid)
{
    load_grid_font(section, grid, true);
    load_grid_font(section, grid, false);
}

void save_grid_fonts(const QString &section, QTableView *grid)
{
    save_grid_font(section, grid, true);
    save_grid_font(section, grid, false);
}

QFont grid_font(const QTableView *grid, bool title) { return font_widget(grid, title)->font(); }

// A title font goes only to the header; before a data font the header is given an explicit copy of
// its current font, since it would otherwise take the new data font too.
void set_grid_font(QTableView *grid, bool title, const QFont &font)
{
    QHeaderView *header = grid->horizontalHeader();
    if (title) {
        header->setFont(explicit_font(font));
        return;
    }
    // The header follows the grid's font until it has one of its own.
    if (!header->testAttribute(Qt::WA_SetFont)) header->setFont(explicit_font(header->font()));
    grid->setFont(explicit_font(font));
}

int grid_font_color(const QTableView *grid, bool title)
{
    const QVariant v = font_widget(grid, title)->property(color_property(title));
    // A grid with no stored colour answers kSystemWindowTextColor.
    return v.isValid() ? v.toInt() : kSystemWindowTextColor;
}

// A non-negative value is a BGR colour: the title sets the button and window text colours, the
// data sets the cell text colour. A negative one takes all three text colours back from the
// parent's palette, or the application's without a parent.
void set_grid_font_color(QTableView *grid, bool title, int color)
{
    QWidget *w = font_widget(grid, title);
    w->setProperty(color_property(title), color);
    QPalette p = w->palette();
    if (color >= 0) {
        const QColor c = from_bgr(color);
        if (title) {
            p.setColor(QPalette::ButtonText, c);
            p.setColor(QPalette::WindowText, c);
        } else {
            p.setColor(QPalette::Text, c);
        }
    } else {
        // A system colour: the palette's own text colour.
        const QPalette base = w->parentWidget() ? w->parentWidget()->palette() : QApplication::palette();
        for (auto role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text}) p.setColor(role, base.color(role));
    }
    w->setPalette(p);
}

// Every key defaults to the widget's current value, so a section without these keys leaves the
// font and colour as they are.
void load_grid_font(const QString &section, QTableView *grid, bool title)
{
    const IniFile &f = ini();
    const QString pre = prefix(title);
    QWidget *w = font_widget(grid, title);
    const QFont cur = grid_font(grid, title);
    const QString name = f.readString(section, pre + QStringLiteral("Name"), cur.family());
    const QVariant cs = w->property(charset_property(title));
    const int charset = f.readInteger(section, pre + QStringLiteral("CharSet"), cs.isValid() ? cs.toInt() : kDefaultCharSet);
    const int color = f.readInteger(section, pre + QStringLiteral("Color"), grid_font_color(grid, title));
    const int size = f.readInteger(section, pre + QStringLiteral("Size"), point_size(cur));
    const int style = f.readInteger(section, pre + QStringLiteral("Style"), style_bits(cur));
    w->setProperty(charset_property(title), charset);
    set_grid_font_color(grid, title, color);
    set_grid_font(grid, title, explicit_font(name, size, style));
}

// All five keys are written each time, changed or not.
void save_grid_font(const QString &section, QTableView *grid, bool title)
{
    IniFile &f = ini();
    const QString pre = prefix(title);
    const QFont cur = grid_font(grid, title);
    const QVariant cs = font_widget(grid, title)->property(charset_property(title));
    f.writeString(section, pre + QStringLiteral("Name"), cur.family());
    f.writeInteger(section, pre + QStringLiteral("CharSet"), cs.isValid() ? cs.toInt() : kDefaultCharSet);
    f.writeInteger(section, pre + QStringLiteral("Color"), grid_font_color(grid, title));
    f.writeInteger(section, pre + QStringLiteral("Size"), point_size(cur));
    f.writeInteger(section, pre + QStringLiteral("Style"), style_bits(cur));
}

// The buttons stand 40 pixels apart, each 40 wide, from left onward in the order XML, CSV, font,
// columns; a null button is skipped and none is taller than the parent less two pixels (at least
// 1).
void create_grid_toolbar(QToolButton *xmlButton, QToolButton *csvButton, int left, QWidget *parent, QToolButton *columnsButton,
                         QToolButton *fontButton)
{
    const struct {
        QToolButton *button;
        const char *hint;
        int offset;
    } buttons[] = {
        {xmlButton, "Exportuje dáta do súboru XML.", 0},
        {csvButton, "Exportuje dáta do súboru CSV.", 40},
        {fontButton, "Upraví typ písma v tabuľke.", 80},
        {columnsButton, "Upraví zobrazovanie a názvy stĺpcov v tabuľke.", 120},
    };
    for (const auto &b : buttons) {
        if (!b.button) continue;
        b.button->setParent(parent);
        b.button->setGeometry(left + b.offset, 1, 40, std::max(1, parent->height() - 2));
        b.button->setToolTip(QString::fromUtf8(b.hint));
        b.button->setCursor(Qt::PointingHandCursor);
        // A button its window hid stays hidden.
        if (!(b.button->isHidden() && b.button->testAttribute(Qt::WA_WState_ExplicitShowHide))) b.button->setVisible(true);
    }
}

// A reference to one static chooser is returned, so the program can replace the function for every
// later call.
FontChooser &font_chooser()
{
    // The font dialog is a modal window like any other: it runs through
    // run_modal, so a script (or the session's end) can answer it.
    static FontChooser chooser = [](const QFont &initial, QWidget *parent) -> std::optional<QFont> {
        QFontDialog dialog(initial, parent);
        if (run_modal(dialog) != QDialog::Accepted) return std::nullopt;
        return dialog.currentFont();
    };
    return chooser;
}

// Choice 0 changes the title font, any other the data font; after a change both fonts are saved to
// the section.
void change_grid_font(const QString &section, QTableView *grid)
{
    Td_co_zmenit choice;
    if (run_modal(choice) != QDialog::Accepted) return;
    const bool title = choice.choice() == 0;
    const std::optional<QFont> chosen = font_chooser()(grid_font(grid, title), grid);
    if (!chosen) return;
    set_grid_font(grid, title, *chosen);
    save_grid_fonts(section, grid);
}

// Captions come back through captionFor by field name and current caption, visibility by column
// number; the grid itself is always returned.
QTableView *define_grid_columns(QTableView *grid)
{
    if (!grid->model()) return grid;
    const int n = grid->model()->columnCount();
    QList<TfDefinovanieStlpcov::Column> columns;
    for (int i = 0; i < n; ++i) columns.append({grid_field_name(grid, i), grid_caption(grid, i), !grid->isColumnHidden(i)});
    TfDefinovanieStlpcov dialog;
    dialog.setColumns(columns);
    if (run_modal(dialog) != QDialog::Accepted) return grid;
    for (int i = 0; i < n; ++i) {
        const QString caption = dialog.captionFor(columns[i].field, columns[i].caption);
        if (caption != grid_caption(grid, i)) set_grid_caption(grid, i, caption);
        grid->setColumnHidden(i, !dialog.columnVisible(i));
    }
    return grid;
}

// One progress window is shared by all exports; begin replaces any earlier one, so only one is
// ever open. With 100,000 steps every is 500.
ProgressHooks &progress_hooks()
{
    static std::unique_ptr<Td_moment> moment;
    static int every = 1;
    static ProgressHooks hooks{
        [](int steps) {
            moment = std::make_unique<Td_moment>();
            moment->start(steps);
            moment->show();
            // Repainting on each of 100,000 rows would cost more than the
            // export; about two hundred repaints show the same progress.
            every = std::max(1, steps / 200);
        },
        [](int position) {
            // A step before begin or after end does nothing, and positions that are not a multiple
            // of every are skipped: with every 500, position 99,999 is never drawn.
            if (!moment || (position % every != 0)) return;
            // Kept within the gauge's maximum when more rows come than were counted.
            moment->gauge()->setValue(std::min(position, moment->gauge()->maximum()));
            moment->gauge()->repaint();
        },
        [] { moment.reset(); },
    };
    return hooks;
}

QList<ExportColumn> grid_export_columns(const QTableView *grid)
{
    QList<ExportColumn> columns;
    if (!grid->model()) return columns;
    for (int c : visible_columns(grid)) columns.append({grid_field_name(grid, c), grid_caption(grid, c)});
    return columns;
}

// row is called once per row with the visible columns' texts in shown order and whether the row is
// an expense; without a model nothing is called.
void for_each_grid_row(QTableView *grid, bool account, const GridRowSink &row)
{
    QAbstractItemModel *m = grid->model();
    if (!m) return;
    const QList<int> visible = visible_columns(grid);
    ProgressHooks &progress = progress_hooks();
    QStringList texts;
    texts.reserve(visible.size());

    if (const std::optional<ListRows> list = list_rows(grid)) {
        RowStream rows(list->db, list->sql, list->params);
        // The expense column is looked up by name in the statement's result; where it is missing,
        // or this is no account export, every row counts as no expense.
        const int vydaj = account ? rows.indexOf(QStringLiteral("vydaj")) : -1;
        QList<ColumnKind> kinds;
        for (int c : visible) kinds.append(list->model->kind(c));
        if (progress.begin) progress.begin(list->count);
        // The progress window ends even when a row's handler throws.
        const auto done = qScopeGuard([&] {
            if (progress.end) progress.end();
        });
        texts.resize(visible.size());
        // r counts from 1, so each step reports the rows done so far.
        for (int r = 1; rows.next(); ++r) {
            // Raw values from the statement are turned to text by each column's kind.
            for (qsizetype i = 0; i < visible.size(); ++i) texts[i] = display_text(rows.value(visible[i]), kinds[i]);
            row(texts, vydaj >= 0 && rows.value(vydaj).toBool());
            if (progress.step) progress.step(r);
        }
        return;
    }

    while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
    // A list whose rows stopped short is never written as if it were whole.
    if (const auto *list = qobject_cast<const ListModel *>(m); list && list->incomplete()) {
        list->tellIncomplete();
        throw ReportedFailure("list incomplete");
    }
    // A SQL model reads "vydaj" from its record even when that column is hidden; any other model
    // needs a column whose field name is "vydaj" in any case, and the last such column wins.
    auto *sql = qobject_cast<QSqlQueryModel *>(m);
    int vydajColumn = -1;
    if (account && !sql)
        for (int c = 0; c < m->columnCount(); ++c)
            if (grid_field_name(grid, c).compare(QLatin1String("vydaj"), Qt::CaseInsensitive) == 0) vydajColumn = c;
    // Counted after every row has been fetched above.
    const int rows = m->rowCount();
    if (progress.begin) progress.begin(rows);
    const auto done = qScopeGuard([&] {
        if (progress.end) progress.end();
    });
    for (int r = 0; r < rows; ++r) {
        texts.clear();
        for (int c : visible) texts.append(m->index(r, c).data(Qt::DisplayRole).toString());
        QVariant expense;
        if (account && sql)
            expense = sql->record(r).value(QStringLiteral("vydaj"));
        else if (vydajColumn >= 0)
            expense = m->index(r, vydajColumn).data(Qt::EditRole);
        // A row without an expense value counts as no expense.
        row(texts, expense.toBool());
        if (progress.step) progress.step(r + 1);
    }
}

// Keeps the whole table in memory; expense flags are collected only for an account export, one per
// row.
ExportTable grid_export_table(QTableView *grid, bool account)
{
    ExportTable table;
    table.columns = grid_export_columns(grid);
    for_each_grid_row(grid, account, [&](const QStringList &texts, bool expense) {
        table.rows.append(texts);
        if (account) table.expense.append(expense);
    });
    return table;
}

void export_grid_xml(const QString &baseName, QTableView *grid) { run_export(grid, false, ExportWriter::Format::Xml, baseName); }

void export_grid_csv(const QString &baseName, QTableView *grid) { run_export(grid, false, ExportWriter::Format::Csv, baseName); }

void export_account_xml(const QString &baseName, QTableView *grid) { run_export(grid, true, ExportWriter::Format::Xml, baseName); }

void export_account_csv(const QString &baseName, QTableView *grid) { run_export(grid, true, ExportWriter::Format::Csv, baseName); }

void add_grid_to_report(HtmlReport &report, QTableView *grid)
{
    QStringList captions;
    for (const ExportColumn &c : grid_export_columns(grid)) captions.append(c.caption);
    QList<bool> right;
    for (int c : visible_columns(grid)) {
        // A column's alignment is taken from its first row; an empty grid puts every column on the
        // left.
        const QVariant a = grid->model()->rowCount() ? grid->model()->index(0, c).data(Qt::TextAlignmentRole) : QVariant();
        right.append((a.toInt() & Qt::AlignRight) != 0);
    }
    report.beginTable(captions);
    QList<ReportCell> cells;
    for_each_grid_row(grid, false, [&](const QStringList &texts, bool) {
        cells.clear();
        // A text beyond the alignment list is placed on the left.
        for (qsizetype i = 0; i < texts.size(); ++i) cells.append({texts[i], i < right.size() && right[i]});
        report.addRow(cells);
    });
    report.endTable();
}

// Installed once per application; the QPointer lets a hook that was destroyed be installed again,
// and without an application nothing happens.
void install_grid_wheel_hook()
{
    static QPointer<GridWheelHook> hook;
    if (hook || !qApp) return;
    hook = new GridWheelHook(qApp);
    qApp->installEventFilter(hook);
}

namespace {

class RowHighlight : public QStyledItemDelegate {
public:
    // The delegate belongs to the grid and takes the place of any delegate it had.
    RowHighlight(std::function<bool(int)> highlighted, QObject *parent) : QStyledItemDelegate(parent), highlighted_(std::move(highlighted))
    {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Selected rows keep the selection colour; the highlight colour is read from the settings
        // on each paint, so a changed setting shows at the next repaint.
        if (option->state & QStyle::State_Selected || !highlighted_(index.row())) return;
        option->backgroundBrush = color_from_bgr(settings().farba_zvyraznenia);
    }

private:
    std::function<bool(int)> highlighted_;
};

}  // namespace

// The same BGR order as from_bgr: low byte red, then green, then blue.
QColor color_from_bgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void install_row_highlight(QTableView *grid, std::function<bool(int row)> highlighted)
{
    grid->setItemDelegate(new RowHighlight(std::move(highlighted), grid));
}

}  // namespace velmora
