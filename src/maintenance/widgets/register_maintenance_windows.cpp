/*
 * Registers the five "Databáza" maintenance actions under their window ids. Each is wrapped in
 * guarded, which runs the action and reports an exception under the main window's name and the
 * item's label.
 */
#include "core/base/interaction.h"
#include "core/kit/slot_guard.h"
#include "core/kit/window_registry.h"
#include "maintenance/widgets/database_menu.h"

namespace velmora {

void register_maintenance_windows()
{
    // The "Databáza" items; a failure is told once under the item's name.
    const auto item = [](const char *id, const QString &label, const std::function<void(QWidget *)> &run) {
        // label and run are captured by value because the registered callable outlives this
        // function; the inner [&] only has to last for the guarded call.
        register_window(QString::fromLatin1(id), [label, run](QWidget *parent) {
            // The third argument, the inputs of the report, is always empty here.
            guarded(QString::fromLatin1(kMainWindowName), label, QString(), [&] { run(parent); });
        });
    };
    item(window_ids::kBackupNow, QStringLiteral("TERAZ!"), [](QWidget *) { backup_database_now(); });
    item(window_ids::kBackupLocal, QStringLiteral("Lokálna záloha"), [](QWidget *) { backup_database_to_file(); });
    item(window_ids::kDatabaseInfo, QStringLiteral("Informácie"), [](QWidget *parent) { show_database_info(parent); });
    item(window_ids::kCompact, QStringLiteral("Oprava a zhustenie dát"), [](QWidget *) { repair_and_compact_database(); });
    item(window_ids::kNewEmpty, QStringLiteral("Prázdna databáza"), [](QWidget *) { create_empty_database(); });
}

}  // namespace velmora
