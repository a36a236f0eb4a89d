#include "core/base/interaction.h"
#include "core/kit/ciselniky.h"
#include "core/kit/d_oprograme.h"
#include "core/kit/database_menu.h"
#include "core/kit/slot_guard.h"
#include "core/kit/window_registry.h"

namespace velmora {

// Lives with the settings widgets, the lowest library that sees the club
// database, the settings and the core windows alike.
void register_core_windows()
{
    register_window(QString::fromLatin1(window_ids::kCodeLists), [](QWidget *parent) { open_code_lists(parent); });
    // The "Databáza" items; a failure is told once under the item's name.
    const auto item = [](const char *id, const QString &label, const std::function<void(QWidget *)> &run) {
        register_window(QString::fromLatin1(id), [label, run](QWidget *parent) {
            guarded(QString::fromLatin1(kMainWindowName), label, QString(), [&] { run(parent); });
        });
    };
    item(window_ids::kBackupNow, QStringLiteral("TERAZ!"), [](QWidget *) { backup_database_now(); });
    item(window_ids::kBackupLocal, QStringLiteral("Lokálna záloha"), [](QWidget *) { backup_database_to_file(); });
    item(window_ids::kDatabaseInfo, QStringLiteral("Informácie"), [](QWidget *parent) { show_database_info(parent); });
    item(window_ids::kCompact, QStringLiteral("Oprava a zhustenie dát"), [](QWidget *) { repair_and_compact_database(); });
    item(window_ids::kNewEmpty, QStringLiteral("Prázdna databáza"), [](QWidget *) { create_empty_database(); });
    register_window(QString::fromLatin1(window_ids::kAbout), [](QWidget *parent) { show_about_box(parent); });
}

}  // namespace velmora
