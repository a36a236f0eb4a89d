/*
 * Wires the members module into the program. It fills the shared members_openers callbacks for
 * account history and the fee overview. It then registers three window openers by id: the members
 * list, the accounts of all members and the new period database. Each opener runs its work through
 * guarded under the main program window's name and a caption.
 */
#include "core/base/interaction.h"
#include "core/kit/slot_guard.h"
#include "core/kit/window_registry.h"
#include "members/widgets/d_historia_konta.h"
#include "members/widgets/period_database.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_clenstvo.h"
#include "members/widgets/z_pokladna.h"

namespace velmora {

namespace {

// The menu's slot must never see an exception.
const QString kMenuWindow = QStringLiteral("fHlavnyProgram");

// Each call builds a Db on the club connection name at the moment an opener runs.
Db club() { return Db(QString::fromLatin1(kClubConnection)); }

}  // namespace

void register_members_windows()
{
    MembersOpeners &openers = members_openers();
    openers.balanceHistory = [](const Db &db, qint64 member, QWidget *parent) { show_account_history(db, member, parent); };
    openers.feeOverview = [](const Db &db, qint64 member, qint64 standOn, QWidget *parent) {
        // The adapter reorders the arguments, since show_fee_overview takes standOn after parent.
        show_fee_overview(db, member, parent, standOn);
    };
    register_window(QString::fromLatin1(window_ids::kMembers), [](QWidget *parent) {
        guarded(kMenuWindow, QStringLiteral("Správa členov"), QString(), [&] { show_members_list(club(), parent); });
    });
    register_window(QString::fromLatin1(window_ids::kAccounts), [](QWidget *parent) {
        // Member number 0 opens the accounts of every member.
        guarded(kMenuWindow, QStringLiteral("Správa kont"), QString(), [&] { show_accounts_list(club(), 0, parent); });
    });
    // The parent widget is ignored, because create_period_database takes no parent.
    register_window(QString::fromLatin1(window_ids::kNewPeriod), [](QWidget *) {
        guarded(kMenuWindow, QStringLiteral("Databáza na obdobie"), QString(), [] { create_period_database(); });
    });
}

}  // namespace velmora
