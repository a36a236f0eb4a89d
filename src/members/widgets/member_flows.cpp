#include "members/widgets/member_flows.h"

#include <QApplication>

#include "core/base/interaction.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "members/cashbook.h"
#include "members/member_records.h"
#include "members/widgets/td_clen.h"
#include "members/widgets/td_konto.h"
#include "members/widgets/tz_predosle_clenstva.h"

namespace velmora {

namespace {

bool granted(Right right, const char *message, const char *caption)
{
    if (has_right(right)) return true;
    show_message_box(QString::fromUtf8(message), QString::fromUtf8(caption), kError);
    return false;
}

void wire_past_memberships(Td_clen &dialog, const Db &db)
{
    dialog.openPastMemberships = [db](Td_clen *owner, qint64 number) { show_past_memberships(db, number, owner); };
}

}  // namespace

qint64 run_add_member(const Db &db, QWidget *parent, qint64 *proposed)
{
    if (proposed) *proposed = 0;
    if (!granted(kRightMembers, "Nemáte oprávnenie na správu členov.", "Správa členov")) return 0;
    Td_clen dialog(parent);
    const qint64 number = highest_member_number(db) + 1;
    dialog.setNewMember(number);
    wire_past_memberships(dialog, db);
    if (run_modal(dialog) != QDialog::Accepted) return 0;
    if (proposed) *proposed = number;
    return add_member(db, dialog.input());
}

bool run_update_member(const Db &db, qint64 memberNumber, QWidget *parent)
{
    if (!granted(kRightMembers, "Nemáte oprávnenie na správu členov.", "Správa členov")) return false;
    const std::optional<MemberInput> stored = load_member(db, memberNumber);
    if (!stored) return false;
    Td_clen dialog(parent);
    dialog.setMember(memberNumber, *stored);
    wire_past_memberships(dialog, db);
    if (run_modal(dialog) != QDialog::Accepted) return false;
    return update_member(db, memberNumber, dialog.input());
}

qint64 open_cashbook_entry(const Db &db, const QString &memberNumber, QWidget *parent)
{
    if (!granted(kRightAccounts, "Nemáte oprávnenie na správu kont.", "Správa kont")) return 0;
    Td_konto dialog(db, parent);
    dialog.presetMember(memberNumber);
    if (run_modal(dialog) != QDialog::Accepted) return 0;
    return add_cashbook_entry(db, dialog.input());
}

}  // namespace velmora
