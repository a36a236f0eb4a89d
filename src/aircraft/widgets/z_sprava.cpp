/*
 * Shows the due-dates overview window. check_deadlines builds the overview under a WaitCursor and,
 * only when the build succeeded and found items, closes any open overview and creates one
 * Tz_sprava, kept in a static QPointer that deadlines_window and close_deadlines_window read. The
 * window only lists and prints: its add, edit and delete buttons are hidden and a print button is
 * added beside them. The key column is hidden after the saved layout is loaded and passed to
 * hide_key_column with false before the layout is saved.
 */
#include "aircraft/widgets/z_sprava.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "aircraft/widgets/aircraft_widgets_common.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {

const QString kKey = QStringLiteral("id_terminy");

// A QPointer becomes null when its window is deleted, so a window closed by the user leaves no
// dangling pointer here.
QPointer<Tz_sprava> &open_overview()
{
    static QPointer<Tz_sprava> window;
    return window;
}

// The wait cursor comes off however the run ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

}  // namespace

Tz_sprava::Tz_sprava(const Db &db, const DeadlineInterval &interval, int days, QWidget *parent)
    : ListWindow(QString::fromLatin1(kDeadlinesWindow), db, parent), days_(days)
{
    setWindowTitle(deadlines_caption(interval));
    const ListQuery list = deadlines_list();
    model()->setKeyField(kKey);
    setBaseQuery(list.baseSql, list.baseParams);
    setColumnKinds(list.kinds);
    setPredefinedOrder(list.order);
    setOrder(list.order);
    setExportNames(QString::fromLatin1(kDeadlinesXmlExport), QString::fromLatin1(kDeadlinesCsvExport));
    // The deadlines are only viewed here, so no record buttons are offered.
    addButton()->hide();
    editButton()->hide();
    deleteButton()->hide();
    descendingBox()->hide();

    Label1 = new QLabel(deadlines_window_label(settings().kontrolovat_terminy), topPanel());
    Label1->setObjectName(QStringLiteral("Label1"));
    topLayout()->insertWidget(0, Label1);
    Button4 = new QPushButton(QStringLiteral("Tlačiť .html"), sidePanel());
    Button4->setObjectName(QStringLiteral("Button4"));
    sideLayout()->insertWidget(sideLayout()->indexOf(deleteButton()) + 1, Button4);
    connect(Button4, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("Tlačiť .html"), [this] { printReport(); }); });
    addNavigator();
}

QString Tz_sprava::printReport()
{
    // The button stays disabled while the report is built, so it cannot start a second run.
    Button4->setEnabled(false);
    const GridTexts t = grid_texts(grid());
    const QString path = print_deadlines_report(windowTitle(), t.captions, t.rows, days_, settings().auto_spustanie_tlace);
    Button4->setEnabled(true);
    grid()->setFocus();
    return path;
}

void Tz_sprava::beforeLayoutSave() { hide_key_column(grid(), kKey, false); }

void Tz_sprava::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);  // loads the saved layout, which shows every column
    hide_key_column(grid(), kKey);
}

void check_deadlines(QWidget *parent)
{
    const DeadlineRun run = deadline_run_from_settings();
    DeadlinesOverview overview;
    {
        // The cursor is restored when this block ends, before any window is shown, and also when
        // the build throws.
        WaitCursor wait;
        overview = build_deadlines_overview(Db(QString::fromLatin1(kClubConnection)), run);
    }
    // A failed build or one with nothing due shows no window.
    if (!overview.ok || overview.items.isEmpty()) return;
    // Any earlier overview is closed first, so at most one is tracked.
    close_deadlines_window();
    auto *w = new Tz_sprava(Db(QString::fromLatin1(kClubConnection)), overview.interval, run.days, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The items written cannot be read back: the overview is not shown empty.
    if (!w->reopen()) {
        delete w;
        return;
    }
    open_overview() = w;
    hide_key_column(w->grid(), kKey);
    ensure_current_row(w->grid());
    // A window of its parent stands in front of it. At the start the main
    // window shows after its last start-up step: the overview follows it
    // then, over the place the main window takes.
    if (parent && !parent->isVisible())
        QTimer::singleShot(0, w, [w] { w->show(); });
    else
        w->show();
}

Tz_sprava *deadlines_window() { return open_overview().data(); }

void close_deadlines_window()
{
    if (Tz_sprava *w = open_overview().data()) {
        w->close();
        // Reset at once, so deadlines_window returns null even before the closed window is
        // deleted.
        open_overview() = nullptr;
    }
}

}  // namespace velmora
