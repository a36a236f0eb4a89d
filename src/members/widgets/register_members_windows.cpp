#include "core/base/interaction.h"
#include "core/kit/window_registry.h"
#include "members/widgets/tz_clen.h"
#include "members/widgets/tz_pokladna.h"

namespace velmora {

namespace {

// The menu's slot must never see an exception.
void opening(const char *label, const std::function<void()> &open)
{
    try {
        open();
    } catch (const DbError &e) {
        report_error(QStringLiteral("fHlavnyProgram"), QString::fromUtf8(label), QString(), e.message());
    } catch (const std::exception &e) {
        report_error(QStringLiteral("fHlavnyProgram"), QString::fromUtf8(label), QString(), QString::fromUtf8(e.what()));
    }
}

Db club() { return Db(QString::fromLatin1(kClubConnection)); }

}  // namespace

void register_members_windows()
{
    register_window(QString::fromLatin1(window_ids::kMembers),
                    [](QWidget *parent) { opening("Správa členov", [&] { show_members_list(club(), parent); }); });
    register_window(QString::fromLatin1(window_ids::kAccounts),
                    [](QWidget *parent) { opening("Správa kont", [&] { show_accounts_list(club(), 0, parent); }); });
}

}  // namespace velmora
