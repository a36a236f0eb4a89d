/*
 * Registers this module's windows and hooks with the shell, so this function has to run before any
 * of them is opened by id or reached through the hooks. Opening by window id goes to the aircraft,
 * deadlines, refuelling and main-tank windows. The shell's deadlines hooks go to the deadlines
 * check. The two "Spotreba" callbacks are filled in here too, and the aircraft list reads them to
 * decide whether its consumption buttons appear at all.
 */
#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "aircraft/widgets/z_sprava.h"
#include "core/kit/list_window.h"
#include "core/kit/window_registry.h"
#include "core/settings/shell_hooks.h"

namespace velmora {

void register_aircraft_windows()
{
    register_window(QString::fromLatin1(window_ids::kAircraft), [](QWidget *parent) { open_aircraft_list(parent); });
    register_window(QString::fromLatin1(window_ids::kDeadlines), [](QWidget *parent) { check_deadlines(parent); });
    shell_hooks().buildDeadlines = [](QWidget *mainWindow) { check_deadlines(mainWindow); };
    shell_hooks().closeDeadlinesWindow = [] { close_deadlines_window(); };
    register_window(QString::fromLatin1(window_ids::kRefuelling), [](QWidget *parent) { open_refuelling_list(parent); });
    register_window(QString::fromLatin1(window_ids::kMainTank), [](QWidget *parent) { open_deliveries_list(parent); });
    // "Spotreba": this aircraft, or every powered aircraft of the list as filtered and sorted.
    fuel_consumption_hooks().thisAircraft = [](const Db &db, qint64 number, QWidget *parent) {
        show_fuel_consumption(db, {number}, parent);
    };
    fuel_consumption_hooks().allAircraft = [](const Db &db, QWidget *parent) {
        // The "Všetkých" hook reads the list it was started from, so it does nothing unless its
        // parent is a ListWindow.
        auto *list = qobject_cast<ListWindow *>(parent);
        if (!list) return;
        ListModel *model = list->model();
        while (model->canFetchMore()) model->fetchMore();
        // Every row is fetched first so the numbers cover the whole filtered list, not just what
        // the model has loaded. They keep the list's sort order.
        QList<qint64> numbers;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QSqlRecord r = model->record(row);
            // A nonzero "bezmoto" leaves the aircraft out, the same rule the list uses to disable
            // "Tohto".
            if (int_of(r.value(QStringLiteral("bezmoto"))) == 0) numbers.append(int_of(r.value(QStringLiteral("ID"))));
        }
        show_fuel_consumption(db, numbers, parent);
    };
}

}  // namespace velmora
