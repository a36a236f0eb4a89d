/*
 * Registers the server backup handler under its window id, passing the caller's parent widget on.
 */
#include "core/kit/window_registry.h"
#include "online/widgets/td_send.h"

namespace velmora {

void register_online_windows()
{
    register_window(QString::fromLatin1(window_ids::kBackupServer), [](QWidget *parent) { Naserversprvcu1Click(parent); });
}

}  // namespace velmora
