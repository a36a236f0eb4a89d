/*
 * Drives the main window's "Databáza" items from the menu, the side panel and the popup against a
 * temporary club database, with scripted answers and a fixed clock, and checks the backup files,
 * messages and row counts they leave. Shell builds the whole window stack over a Tdm and tears it
 * down in reverse. ModalScript callbacks stand in for the user at each modal dialog, recording
 * what opened and rejecting it so the triggering call returns. Most tests build their own Shell,
 * which resets the global settings, state and hooks, so no test depends on another's leftovers.
 */
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "access/users.h"
#include "app/shell_steps.h"
#include "app/widgets/main_window.h"
#include "core/db/tdm.h"
#include "core/kit/list_window.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "maintenance/widgets/database_menu.h"
#include "support/club_fixtures.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// The main window over a connected club database, every module registered
// as main registers them, the user logged in under a nick.
struct Shell {
    // Members are initialized in declaration order, so club exists before path reads it and path
    // is set before module is built from it.
    explicit Shell(const QString &nick) : path(club.path()), module(path)
    {
        // Global settings, state and hooks are reset first so nothing from an earlier test leaks
        // in; the module is set and every module's windows registered before the window is
        // created, as main does.
        settings() = ProgramSettings();
        program_state() = ProgramState();
        program_state().user_nick = nick;
        shell_hooks() = ShellHooks();
        set_dm(&module);
        register_core_windows();
        register_maintenance_windows();
        register_members_windows();
        register_aircraft_windows();
        register_flights_windows();
        window = std::make_unique<TfHlavnyProgram>(module);
        // Enabling and visibility follow the nick and rights only after this call, which is why
        // the tests call it again after changing either.
        window->apply_rights();
    }
    ~Shell()
    {
        // The window is destroyed while the module is still set, and only then is the module
        // cleared and the state reset.
        window.reset();
        set_dm(nullptr);
        shell_hooks() = ShellHooks();
        program_state() = ProgramState();
    }
    // Returns the first side-panel button whose text matches exactly, or nullptr if none does.
    QPushButton *sideButton(const QString &text) const
    {
        for (QPushButton *b : window->sidePanel()->findChildren<QPushButton *>())
            if (b->text() == text) return b;
        return nullptr;
    }
    QAction *popupItem(const QString &text) const
    {
        // The popup is looked up by its object name "PopupMenu1"; matching is on the exact item
        // text.
        for (QAction *a : window->findChild<QMenu *>(QStringLiteral("PopupMenu1"))->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    test::TempProgramDir dir;
    test::TempClubDb club;
    QString path;
    Tdm module;
    std::unique_ptr<TfHlavnyProgram> window;
};

// "Nová", the submenu of its two items.
bool nova_visible(TfHlavnyProgram &w)
{
    // The two items sit in a submenu that is the action's parent; what the user sees is that
    // submenu's own menu action, not the items.
    return static_cast<QMenu *>(w.action(QStringLiteral("Vytvorenienovej1"))->parent())->menuAction()->isVisible();
}

// The record counts of the list windows a module item opens.
QList<int> lists_opened_by(QAction *item)
{
    QList<int> counts;
    // Every modal dialog is rejected so trigger returns; only list windows add their record count,
    // in opening order, so an item that opens no list yields an empty list.
    test::ModalScript modal([&](QDialog &d) {
        if (auto *list = qobject_cast<ListWindow *>(&d)) counts << list->recordCount();
        return int(QDialog::Rejected);
    });
    item->trigger();
    return counts;
}

}  // namespace

class TestDatabaseMenuItems : public QObject {
    Q_OBJECT
private slots:
    // Every "Databáza" item works from the menu, and the two with a side
    // panel button and a popup item work from those too.
    void everyItemFromMenuSidePanelAndPopup()
    {
        Shell s(QStringLiteral("supervisor"));
        // One member, so the later repair has a row it must keep.
        test::add_member(s.club.db(), 1, QStringLiteral("Prvý"));
        test::Script script;
        TfHlavnyProgram &w = *s.window;
        QVERIFY(nova_visible(w));
        for (const char *name :
             {"Vytvorenienovej1", "przdnadatabza1", "VytvorenieautozlohydatabzyHNE1", "Loklnazloha1", "Informcie1", "Opravaazhusteniedt1"})
            QVERIFY2(w.action(QString::fromLatin1(name))->isEnabled(), name);

        // The fixed clock sets the file name: 2026-03-05 09:07:03 gives
        // auto_zaloha_2026_3_5_9_7_3, fields unpadded and year first.
        script.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        w.action(QStringLiteral("VytvorenieautozlohydatabzyHNE1"))->trigger();
        QVERIFY(QFileInfo::exists(s.dir.file(QStringLiteral("zaloha/auto_zaloha_2026_3_5_9_7_3.vlm"))));

        QTemporaryDir out;
        const QList<std::pair<QString, std::function<void()>>> backups = {
            {QStringLiteral("menu"), [&] { w.action(QStringLiteral("Loklnazloha1"))->trigger(); }},
            {QStringLiteral("panel"), [&] { s.sideButton(QStringLiteral("Zálohovanie"))->click(); }},
            {QStringLiteral("popup"), [&] { s.popupItem(QStringLiteral("Zálohovanie"))->trigger(); }},
        };
        for (const auto &[how, run] : backups) {
            // The save dialog is answered with a path without extension; the backup must appear at
            // that path plus ".vlm", e.g. menu becomes menu.vlm.
            script.file(out.filePath(how));
            run();
            QVERIFY2(QFileInfo::exists(out.filePath(how + QStringLiteral(".vlm"))), qPrintable(how));
        }

        int infos = 0;
        {
            // Counts the information dialogs from all three routes, rejecting each so the next
            // route can run.
            test::ModalScript modal([&](QDialog &d) {
                if (qobject_cast<Td_databaza *>(&d)) ++infos;
                return int(QDialog::Rejected);
            });
            w.action(QStringLiteral("Informcie1"))->trigger();
            s.sideButton(QStringLiteral("Informácie DB"))->click();
            s.popupItem(QStringLiteral("Informácie DB"))->trigger();
        }
        QCOMPARE(infos, 3);

        // Repair must leave the module connected and the one member in place.
        w.action(QStringLiteral("Opravaazhusteniedt1"))->trigger();
        QVERIFY(s.module.connected());
        QCOMPARE(test::count_rows(s.module.db(), QStringLiteral("osoba")), 1);
        QVERIFY(script.errors.isEmpty());
        // Expected messages in order: the automatic backup names its directory, then each manual
        // backup its file, menu, panel, popup; "\r" separates the lines of a message.
        QStringList said{QStringLiteral("Záloha bola úspešne vytvorená v adresári: \r") + s.dir.file(QStringLiteral("zaloha/"))};
        for (const auto &backup : backups)
            said << QStringLiteral("Záloha bola úspešne vytvorená v súbore: \r") + out.filePath(backup.first + ".vlm");
        QCOMPARE(script.texts(), said);

        // Without right 1 the information stays shut, from every place.
        program_state().rights[kRightDatabase] = false;
        w.apply_rights();
        QVERIFY(!w.action(QStringLiteral("Informcie1"))->isEnabled());
        QVERIFY(!s.popupItem(QStringLiteral("Informácie DB"))->isEnabled());
    }

    // "Nová" shows to "supervisor" only, and its routines check the nick
    // themselves: triggered for anyone else they ask nothing.
    void newDatabaseOnlyForTheSupervisor()
    {
        // The capital S does not match the supervisor's nick, so "Nová" stays hidden.
        Shell s(QStringLiteral("Supervisor"));
        test::Script script;
        QVERIFY(!nova_visible(*s.window));
        // The actions are triggered directly, past the hidden submenu, to show the routines refuse
        // on their own.
        s.window->action(QStringLiteral("Vytvorenienovej1"))->trigger();
        s.window->action(QStringLiteral("przdnadatabza1"))->trigger();
        QVERIFY(script.messages.isEmpty());
        // The users' rules and the menu's name the one supervisor.
        program_state().user_nick = QString::fromLatin1(kSupervisorNick);
        QCOMPARE(program_state().user_nick, QStringLiteral("supervisor"));
        s.window->apply_rights();
        QVERIFY(nova_visible(*s.window));
    }

    // The stop's automatic backup is made of a server database too, into a
    // club file that holds its rows.
    void stopBacksUpEitherDatabase()
    {
        // Braces, since parentheses around QString() would declare a function instead of a Shell;
        // the nick is empty.
        Shell s{QString()};
        test::add_member(s.club.db(), 1, QStringLiteral("Prvý"));
        // The club is the data path; closing skips the leave warning and runs the automatic backup
        // and repair.
        settings().data = s.path;
        settings().upozornovat_odchod = false;
        settings().automaticka_zaloha = true;
        settings().automaticky_opravovat = true;
        test::Script script;
        script.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        // True means the window may close after the backup.
        QVERIFY(s.window->FormCloseQuery());
        // The stop's backup names the date day first, 5_3_2026, unlike the menu's year-first name.
        const QString made = s.dir.file(QStringLiteral("zaloha/auto_zaloha_5_3_2026_9_7_3.vlm"));
        // (The settings file, never loaded here, is not written: the first message.)
        QCOMPARE(script.texts().last(),
                 QStringLiteral("Záloha bola úspešne vytvorená v adresári: \r") + s.dir.file(QStringLiteral("zaloha/")));
        QVERIFY(script.errors.isEmpty());
        const QString conn = QStringLiteral("made");
        {
            // The backup is opened as its own SQLite connection in an inner scope, so no Db refers
            // to it when the connection is closed by name.
            const Db backup = Db::openSqlite(conn, made);
            QCOMPARE(test::count_rows(backup, QStringLiteral("osoba")), 1);
        }
        Db::close(conn);
    }

    // The stop's automatic backup beside another PC's write asks the lock
    // question; "Nie" is told as such, not as a copy to make by hand.
    void stopBackupBesideAWriter()
    {
        // No Shell: the stop backup is called directly beside a writer that keeps readers out.
        test::TempProgramDir dir;
        test::TempClubDb club;
        test::Script script;
        test::OtherWriter writer(club);
        writer.keepReadersOut();
        // False: no backup is made, and the two expected messages follow in order.
        QVERIFY(!make_stop_backup(club.path(), QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)), false));
        QCOMPARE(
            script.texts(),
            (QStringList{QStringLiteral("Tabuľka je zamknutá iným používateľom.\rPrajete si zopakovať pokus o zápis/úpravu/mazanie dát?"),
                         QStringLiteral("Záloha nebola vytvorená, pretože do databázy práve zapisuje iný používateľ.\rZopakujte "
                                        "zálohovanie neskôr.")}));
        // No file, partial or whole, is left in the backup directory.
        QVERIFY(QDir(dir.file(QStringLiteral("zaloha"))).isEmpty());
    }

    // After "Prázdna" every list window of the main window opens empty.
    void emptyDatabaseLeavesEveryListEmpty()
    {
        Shell s(QStringLiteral("supervisor"));
        const Db &db = s.club.db();
        // Seeded club plus one flight, logbook row and payment, so each list below opens with
        // records.
        test::seed_flying_club(db);
        const test::Leg l = test::leg(1, 1, 10, 45);
        test::add_logbook_row(db, test::add_flight(db, l), 1, l);
        test::add_payment(db, 5, 1, QStringLiteral("22.50"), true);
        const QStringList items{QStringLiteral("zoznam4"), QStringLiteral("zoznam2"), QStringLiteral("Zoznam1"),
                                QStringLiteral("Sprvaletov1")};
        test::Script script;
        // Each item must open at least one list whose first count is above zero, proving the later
        // zeros come from the emptying.
        for (const QString &item : items) {
            const QList<int> counts = lists_opened_by(s.window->action(item));
            QVERIFY2(!counts.isEmpty() && counts.first() > 0, qPrintable(item));
        }

        // Queued answers are taken in order by the three questions the routine asks.
        script.answer(kOk).answer(kNo).answer(kYes);
        s.window->action(QStringLiteral("przdnadatabza1"))->trigger();
        QCOMPARE(script.texts().last(), QStringLiteral("Prázdna databáza programu bola vytvorená."));
        QVERIFY(script.errors.isEmpty());
        for (const QString &item : items) {
            // Each item must still open its lists, and every one of them must hold no record.
            const QList<int> counts = lists_opened_by(s.window->action(item));
            QVERIFY2(!counts.isEmpty(), qPrintable(item));
            for (int n : counts) QCOMPARE(n, 0);
        }
        QVERIFY(script.errors.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestDatabaseMenuItems)
#include "test_database_menu.moc"
