/*
 * Walks the supervisor through creating a database for a new period. The steps run in order: a
 * warning with OK/Cancel, an offered backup of the current database file, a last yes/no
 * confirmation, and a question whether member account turnovers are cleared. Only when every step
 * is passed does it close the deadlines window, call start_new_period on the open database, report
 * success and compact the club database. Any refusal, a missing data module or a failed step
 * returns with nothing further shown.
 */
#include "members/widgets/period_database.h"

#include "core/base/interaction.h"
#include "core/db/tdm.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "maintenance/widgets/database_menu.h"
#include "members/new_period.h"

namespace velmora {

void create_period_database()
{
    const QString nick = program_state().user_nick;
    // The nick must equal kSupervisorNick exactly; any other user leaves without seeing a dialog.
    if (nick != QLatin1String(kSupervisorNick)) return;
    Tdm *m = dm();
    // Without a data module there is neither a database path for the backup nor a connection for
    // the write.
    if (!m) return;
    const QString window = QString::fromLatin1(kMainWindowName);
    if (show_message_box(
            QStringLiteral(
                "Chystáte sa založiť novú databázu pre obdobie.\rTáto operácia znemožní ukladať všetky dáta aeroklubu plynule po "
                "rokoch \rdo jednej databázy a tak získať bez prepínia medzi databázami možnosť \rsumarizovať dáta (napr. za "
                "posledných 50 rokov aeroklubu - pri 50. výročí). \r\rProgram vymaže dáta v nasledovných tabuľkách:\r- lety, \r- "
                "pokladňa, \r- platba za let, \ra zápisník. \r\rDáta v ostatných tabuľkách zostanú zachované.\r\rStlačte \"OK\", ak "
                "si prajete pokračovať.\rStlačte \"Zrušiť\", ak si prajete zrušiť túto operáciu."),
            QStringLiteral("Vytvorenie databázy"), kOkCancel) != kOk)
        return;
    // The backup step gets the current database path; a false result stops here, before the last
    // confirmation and before anything is deleted.
    if (!run_backup_step(m->databasePath(), QStringLiteral("Prajete si odzálohovať existujúce dáta?\rOdporúča sa vykonať zálohovanie.")))
        return;
    if (show_message_box(QStringLiteral("Toto je posledný dialóg pred vymazaním záznamov.\rSkutočne chcete vymazať záznamy a vytvoriť "
                                        "tak databázu pre obdobie?"),
                         QStringLiteral("Vymazanie dát"), kQuestion) != kYes)
        return;
    // Asked before the write begins, so no transaction waits on the answer.
    NewPeriodInput in;
    in.nick = nick;
    in.clearTurnovers = show_message_box(QStringLiteral("Prajete si vymazať obraty na konte jednotlivých členov?"),
                                         QStringLiteral("Zmazanie obratov konta"), kQuestion) == kYes;
    in.today = current_date();
    // The hook may be unset, so it is tested before the call; the window is closed before the
    // period is written.
    if (shell_hooks().closeDeadlinesWindow) shell_hooks().closeDeadlinesWindow();
    // On a false result neither the success message nor the compaction follows.
    if (!start_new_period(m->db(), in, window)) return;
    show_message_box(QStringLiteral("Prázdna databáza na obdobie bola vytvorená."), QStringLiteral("Velmora"), kInformation);
    // Compaction runs only after a successful write and after the user has dismissed the message.
    compact_club_database(window);
}

}  // namespace velmora
