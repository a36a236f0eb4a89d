/*
 * Implements Tz_clen, the members list over the osoba table, shown as a modal ListWindow. The
 * constructor hides delete and puts a Konto button in its place; Konto opens the current member's
 * accounts and reopens the list on that member. It also sets the column kinds, the base query and
 * a status panel for the club account total. The first show refreshes the total text, and
 * updateControls writes it with the currency symbol. Add and edit run the member flows and then
 * reopen the list on the member number.
 */
#include "members/widgets/tz_clen.h"

#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/widgets/member_flows.h"
#include "members/widgets/tz_pokladna.h"

namespace velmora {

Tz_clen::Tz_clen(const Db &db, QWidget *parent) : ListWindow(QStringLiteral("z_clen"), db, parent)
{
    setWindowTitle(QStringLiteral("Správa členov"));
    setMinimisesProgram(true);
    setSortMode(SortMode::Append);
    setExportNames(QStringLiteral("zoznam_clenov"), QStringLiteral("zoznam_clenov"));
    deleteButton()->hide();
    konto_ = new QPushButton(QStringLiteral("Konto"), sidePanel());
    konto_->setObjectName(QStringLiteral("konto"));
    // Inserted right after the hidden delete button, so Konto takes its place in the side layout.
    sideLayout()->insertWidget(sideLayout()->indexOf(deleteButton()) + 1, konto_);
    connect(konto_, &QPushButton::clicked, this, [this] {
        guarded(QString(), [&] {
            // Only a positive ID opens the accounts; otherwise the click does nothing.
            const qint64 id = int_of(currentValue(QStringLiteral("ID")));
            if (id <= 0) return;
            show_accounts_list(this->db(), id, this);
            // Reopening on the same id puts the cursor back on that member once the modal accounts
            // window has closed.
            reopenOn(id);
        });
    });
    total_ = addStatusPanel(QString(), 160);
    total_->setObjectName(QStringLiteral("stav_kont"));

    QHash<QString, ColumnKind> kinds;
    for (const char *f : {"ID", "id_osoba", "pohlavie"}) kinds.insert(QString::fromLatin1(f), ColumnKind::Number);
    for (const char *f : {"datum_narodenia", "clen_od"}) kinds.insert(QString::fromLatin1(f), ColumnKind::Date);
    kinds.insert(QStringLiteral("konto"), ColumnKind::Money);
    for (const char *f : {"junior",
                          "aktivny_zaznam",
                          "prislusnost_moto",
                          "prislusnost_bezmoto",
                          "prislusnost_balon",
                          "prislusnost_para",
                          "prislusnost_aeromodel",
                          "prislusnost_zavesne_lietanie",
                          "vlekar",
                          "i_moto",
                          "z_moto",
                          "p_moto",
                          "i_bmoto",
                          "z_bmoto",
                          "p_bmoto",
                          "i_balon",
                          "z_balon",
                          "p_balon",
                          "v_minuse",
                          "pravo_hlasovat"})
        kinds.insert(QString::fromLatin1(f), ColumnKind::Bool);
    setColumnKinds(kinds);
    setBaseQuery(QStringLiteral("SELECT * from osoba "));
    // Without automatic sorting the list keeps the order of the base query.
    if (settings().auto_zoradovanie) setPredefinedOrder({{QStringLiteral("priezvisko"), false}});
}

void Tz_clen::showEvent(QShowEvent *event)
{
    ListWindow::showEvent(event);
    // totalShown_ limits the refresh to the first show; later show events skip it.
    if (totalShown_) return;
    totalShown_ = true;
    guarded(QString(), [&] { refresh_club_total_text(db(), 2); });
}

void Tz_clen::reopenOn(qint64 memberNumber)
{
    // A positive number reopens the list positioned on that ID. Zero or less only reopens, and the
    // grid is activated if that succeeds.
    if (memberNumber > 0)
        reopenAt(QStringLiteral("ID"), memberNumber);
    else if (reopen())
        aktivuj_grid();
}

void Tz_clen::addRecord()
{
    // The filter is cleared first, so that no active condition hides the newly added member.
    setFilter({});
    qint64 proposed = 0;
    const qint64 number = run_add_member(db(), this, &proposed);
    // run_add_member reports the number it proposed through the pointer. Zero or less means no
    // write was tried, so the list only reopens.
    if (proposed <= 0) {
        reopenOn(0);
        return;
    }
    // Once a write was tried, committed or not, the list shows the members
    // by name and stands on the new number.
    setOrder({{QStringLiteral("priezvisko"), false}, {QStringLiteral("ID"), false}});
    // When the write returns no positive number, the proposed one is used; for example, number 0
    // with proposed 57 reopens on 57.
    reopenOn(number > 0 ? number : proposed);
}

void Tz_clen::editRecord()
{
    const qint64 number = int_of(currentValue(QStringLiteral("ID")));
    // Without a current member there is nothing to edit.
    if (number <= 0) return;
    run_update_member(db(), number, this);
    reopenOn(number);
}

void Tz_clen::updateControls(bool hasRecords)
{
    konto_->setEnabled(hasRecords);
    // hasRecords governs only Konto; the total text is rewritten on every update.
    total_->setText(program_state().club_total_text + u' ' + settings().symbol_meny);
}

void show_members_list(const Db &db, QWidget *parent)
{
    // The right is checked before any window is built.
    if (!has_right(kRightMembers)) {
        show_message_box(QStringLiteral("Nemáte oprávnenie na správu členov."), QStringLiteral("Správa členov"), kError);
        return;
    }
    Tz_clen window(db, parent);
    // If the first load fails, the window is never shown.
    if (!window.reopen()) return;
    run_modal(window);
}

}  // namespace velmora
