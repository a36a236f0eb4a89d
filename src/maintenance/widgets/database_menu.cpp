/*
 * Carries out the "Databáza" menu's maintenance actions on the data module's club database, each
 * reaching it through module(), which throws DbError when none is connected. The two backups hand
 * their work to backup_now and backup_to_file and show the message those return. Compaction closes
 * the club connection with tabulky(false, ...), compacts the file, then reopens it with
 * tabulky(true, path). Emptying confirms, offers a backup, confirms again, empties every table,
 * compacts, and refreshes the club total. The information window is a Td_databaza filled from
 * database_info and run modally.
 */
#include "maintenance/widgets/database_menu.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/db/backup.h"
#include "core/db/tdm.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"

namespace velmora {

namespace {

// The title of every message box shown here.
const QString kTitle = QStringLiteral("Velmora");

// The window name passed to compaction and emptying, under which their failures are reported.
QString window_name() { return QString::fromLatin1(kMainWindowName); }

// The cursor shape while the database is compacted, taken back however the
// run ends. (A backup's wait cursor is the backup layer's, which takes it
// down for the lock question.)
[[nodiscard]] auto busy_cursor(Qt::CursorShape shape)
{
    // The returned guard restores the cursor when it leaves scope, so an exception thrown during
    // compaction still takes the cursor back; [[nodiscard]] matters because a discarded guard
    // would restore it at once.
    QGuiApplication::setOverrideCursor(shape);
    return qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
}

Tdm &module()
{
    // Every action below passes through here, so without a data module each one fails with this
    // DbError, which the guarded menu item then reports.
    if (!dm()) throw DbError(QString(), QStringLiteral("Databáza nie je pripojená."));
    return *dm();
}

}  // namespace

void backup_database_now()
{
    // The time is read once and handed in, so the file name comes from that moment; ok only
    // chooses between an information box and an error box for the returned message.
    const BackupResult r = backup_now(module().databasePath(), program_dir(), current_date_time());
    show_message_box(r.message, kTitle, r.ok ? kInformation : kError);
}

void backup_database_to_file()
{
    const QString live = module().databasePath();
    // An empty choice ends the action here, with no copy and no message.
    const QString chosen = choose_file(backup_file_request(live, QStringLiteral("Zvoľte adresár pre uloženie súboru zálohy.")));
    if (chosen.isEmpty()) return;
    // backup_target_name appends ".vlm" unless it is already there: "klub" becomes "klub.vlm",
    // while "klub.VLM" stays as it is. The name is computed again for the success message, so the
    // message names the file that was actually written.
    const BackupResult r = backup_to_file(live, backup_target_name(chosen));
    if (r.ok)
        show_message_box(QStringLiteral("Záloha bola úspešne vytvorená v súbore: \r") + backup_target_name(chosen), kTitle, kInformation);
    else
        show_message_box(r.message, kTitle, kError);
}

bool compact_club_database(const QString &window)
{
    // Taken first, so a missing module throws before anything is closed.
    Tdm &m = module();
    // The due-dates window lists rows of the club connection about to close.
    if (shell_hooks().closeDeadlinesWindow) shell_hooks().closeDeadlinesWindow();
    const auto cursor = busy_cursor(Qt::BusyCursor);
    // The club connection is closed so the file can be compacted on a connection of its own. It is
    // reopened once compaction returns, whether or not it succeeded.
    m.tabulky(false, QString());
    const bool compacted = compact_and_repair_database(m.databasePath(), window);
    m.tabulky(true, m.databasePath());
    return compacted;
}

// The result is dropped; a compaction failure has already been reported.
void repair_and_compact_database() { compact_club_database(window_name()); }

void create_empty_database()
{
    const QString nick = program_state().user_nick;
    // Anyone but the supervisor returns here without any message.
    if (nick != QLatin1String(kSupervisorNick)) return;
    Tdm &m = module();
    // First question: anything but OK leaves the database untouched.
    if (show_message_box(QStringLiteral("Chystáte sa vyprázdniť existujúcu databázu od všetkých dát.\rProgram vymaže dáta vo všetkých "
                                        "tabuľkách.\rStlačte \"OK\", ak si prajete pokračovať.\rStlačte \"Zrušiť\", ak si prajete "
                                        "zrušiť túto operáciu."),
                         QStringLiteral("Vytvorenie databázy"), kOkCancel) != kOk)
        return;
    // False means Cancel or a failed copy, which has already been told; declining the backup still
    // goes on.
    if (!run_backup_step(m.databasePath(), QStringLiteral("Prajete si odzálohovať existujúcu databázu?\rOdporúča sa vykonať zálohovanie.")))
        return;
    // Last question: only Yes goes on to delete.
    if (show_message_box(QStringLiteral("Toto je posledný dialóg pred vytvorením prázdnej databázy.\rSkutočne chcete vymazať "
                                        "záznamy a vytvoriť tak prázdnu databázu?"),
                         QStringLiteral("Vymazanie dát"), kQuestion) != kYes)
        return;
    // The due-dates window lists rows of the club connection, so it is closed before those rows
    // disappear.
    if (shell_hooks().closeDeadlinesWindow) shell_hooks().closeDeadlinesWindow();
    // On failure the tables stay as they were and the failure is already reported, so neither
    // compaction nor the success message follows.
    if (!empty_database(m.db(), nick, window_name())) return;
    // Its result is not checked; a compaction failure is reported by compaction itself, and the
    // success message still appears.
    compact_club_database(window_name());
    if (shell_hooks().refreshClubTotal) shell_hooks().refreshClubTotal(m.db());
    show_message_box(QStringLiteral("Prázdna databáza programu bola vytvorená."), kTitle, kInformation);
}

// ListView1 holds the three figures and ListView2 one row per table in the order of info.tables.
// Sorting is off in both lists, so that order is kept.
Td_databaza::Td_databaza(const DatabaseInfo &info, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_databaza"));
    setWindowTitle(QStringLiteral("Detail databázy"));
    auto *layout = new QVBoxLayout(this);
    const auto makeList = [this, layout](const QString &name, const QStringList &titles) {
        auto *list = new QTreeWidget(this);
        list->setObjectName(name);
        list->setHeaderLabels(titles);
        list->setRootIsDecorated(false);
        list->setSortingEnabled(false);
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        layout->addWidget(list);
        return list;
    };
    ListView1 = makeList(QStringLiteral("ListView1"), {QStringLiteral("názov"), QStringLiteral("popis")});
    ListView2 = makeList(QStringLiteral("ListView2"), {QStringLiteral("tabuľka"), QStringLiteral("počet záznamov (veľkosť)")});
    // The table list takes the extra height when the dialog grows.
    layout->setStretchFactor(ListView2, 1);
    const QList<std::pair<QString, QString>> figures = {{QStringLiteral("Veľkosť databázy"), info.size},
                                                        {QStringLiteral("Názov súboru"), info.fileName},
                                                        {QStringLiteral("Na disku"), info.onDisk}};
    // Each item is created with the list as its parent, so the tree owns it.
    for (const auto &[name, value] : figures) new QTreeWidgetItem(ListView1, {name, value});
    for (const DatabaseInfo::Table &t : info.tables) new QTreeWidgetItem(ListView2, {t.name, t.records});
    Button1 = new QPushButton(QStringLiteral("Zavrieť"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    resize(420, 560);
}

void Td_databaza::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Called after the base showEvent, so the table list has focus once the window appears.
    ListView2->setFocus();
}

void show_database_info(QWidget *parent)
{
    // Without the database right this returns with no message.
    if (!has_right(kRightDatabase)) return;
    const Tdm &m = module();
    // The figures are read before the window is built; the dialog lives on the stack for the modal
    // run.
    Td_databaza window(database_info(m.db(), m.databasePath()), parent);
    run_modal(window);
}

}  // namespace velmora
