/*
 * Implements Tz_pokladna, the cash book list for one member or for all, shown as a modal
 * ListWindow. The constructor takes its title from accounts_list_caption and its SQL with
 * parameters from accounts_list_query. It hides edit and delete and sets the column kinds. Adding
 * opens a cash book entry and reopens the list on the new key. show_accounts_list checks the
 * accounts right before building and opening the window.
 */
#include "members/widgets/tz_pokladna.h"

#include "core/base/interaction.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "members/cashbook.h"
#include "members/widgets/member_flows.h"

namespace velmora {

Tz_pokladna::Tz_pokladna(const Db &db, qint64 memberNumber, QWidget *parent)
    : ListWindow(QStringLiteral("z_pokladna"), db, parent), member_(memberNumber)
{
    setWindowTitle(accounts_list_caption(db, memberNumber));
    setMinimisesProgram(true);
    setSortMode(SortMode::Append);
    editButton()->hide();
    deleteButton()->hide();
    total_ = addStatusPanel(QString(), 160);
    total_->setObjectName(QStringLiteral("stav_kont"));

    QHash<QString, ColumnKind> kinds;
    kinds.insert(QStringLiteral("datum"), ColumnKind::Date);
    kinds.insert(QStringLiteral("suma"), ColumnKind::Money);
    for (const char *f : {"id_pokladna", "ID", "id_sposob_platby", "id_typ_clenstva"})
        kinds.insert(QString::fromLatin1(f), ColumnKind::Number);
    for (const char *f : {"vydaj", "z_konta", "je_prevod", "je_clenske", "za_let"}) kinds.insert(QString::fromLatin1(f), ColumnKind::Bool);
    setColumnKinds(kinds);
    const AccountsQuery q = accounts_list_query(memberNumber);
    setBaseQuery(q.sql, q.params);
    // When the query carries an order, the predefined order is id_pokladna with the true flag; the
    // orderBy text itself is not passed on.
    if (!q.orderBy.isEmpty()) setPredefinedOrder({{QStringLiteral("id_pokladna"), true}});
}

void Tz_pokladna::addRecord()
{
    // The member goes to the entry as text, and any number of 0 or less becomes "0".
    const qint64 key = open_cashbook_entry(db(), member_ > 0 ? QString::number(member_) : QStringLiteral("0"), this);
    // A positive key means an entry was saved, so the list reopens on it. Otherwise it only
    // reopens and activates the grid.
    if (key > 0) {
        reopenAt(QStringLiteral("id_pokladna"), key);
    } else if (reopen()) {
        aktivuj_grid();
    }
}

// The same total text as in the members list; the total does not depend on whether rows exist.
void Tz_pokladna::updateControls(bool) { total_->setText(program_state().club_total_text + u' ' + settings().symbol_meny); }

void show_accounts_list(const Db &db, qint64 memberNumber, QWidget *parent)
{
    if (!has_right(kRightAccounts)) {
        show_message_box(QStringLiteral("Nemáte oprávnenie na správu kont."), QStringLiteral("Správa kont"), kError);
        return;
    }
    Tz_pokladna window(db, memberNumber, parent);
    if (!window.reopen()) return;
    run_modal(window);
}

}  // namespace velmora
