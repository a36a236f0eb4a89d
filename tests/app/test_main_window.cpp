#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "app/shell_steps.h"
#include "app/widgets/main_window.h"
#include "core/base/paths.h"
#include "core/db/tdm.h"
#include "core/kit/modal.h"
#include "core/kit/window_registry.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

const QString kBye = QStringLiteral("Ďakujeme, že používate program Velmora.\rPrajete si program ukončiť?\r");

// An installed program directory: access_ pointing at databaza.vlm, the
// settings file, Links.ini and the executable's name.
class Installation {
public:
    Installation()
    {
        test::build_database(QStringLiteral("club"), dir.file(QStringLiteral("databaza.vlm")));
        test::build_database(QStringLiteral("program"), dir.file(QStringLiteral("access_")));
        QFile exe(dir.file(QStringLiteral("velmora")));
        exe.open(QIODevice::WriteOnly);
        setup(QStringLiteral("data = ?, zobrazit_splashscreen = 0"), {dir.file(QStringLiteral("databaza.vlm"))});
        TfHlavnyProgram::splash_milliseconds() = 0;
        settings() = ProgramSettings();
        program_state() = ProgramState();
        shell_hooks() = ShellHooks();
    }
    ~Installation()
    {
        modal_runner() = savedRunner;
        window.reset();
        module.reset();
        Db::close(QString::fromLatin1(kProgramConnection));
        Db::close(QString::fromLatin1(kClubConnection));
        shell_hooks() = ShellHooks();
    }
    // Changes the setup row before the start.
    void setup(const QString &assignments, const QVariantList &values = {})
    {
        const QString conn = QStringLiteral("fixture");
        {
            Db db = Db::openSqlite(conn, dir.file(QStringLiteral("access_")));
            db.exec(QStringLiteral("UPDATE setup SET ") + assignments, values);
        }
        Db::close(conn);
    }
    QVariant setupValue(const QString &column)
    {
        const QString conn = QStringLiteral("fixture");
        QVariant v;
        {
            Db db = Db::openSqlite(conn, dir.file(QStringLiteral("access_")));
            v = db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM setup"));
        }
        Db::close(conn);
        return v;
    }
    bool start()
    {
        module = std::make_unique<Tdm>(settings().data);
        window = std::make_unique<TfHlavnyProgram>(*module);
        return window->FormCreate();
    }
    QString iniText() const
    {
        QFile f(dir.file(QStringLiteral("velmora.ini")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    QStringList backups() const { return QDir(dir.file(QStringLiteral("zaloha"))).entryList(QDir::Files | QDir::Hidden); }

    test::TempProgramDir dir;
    ModalRunner savedRunner = modal_runner();
    std::unique_ptr<Tdm> module;
    std::unique_ptr<TfHlavnyProgram> window;
};

bool nova_visible(TfHlavnyProgram &w)
{
    for (QAction *a : w.menuBar()->actions())
        if (a->menu())
            for (QAction *b : a->menu()->actions())
                if (b->objectName() == u"Novdatabza1") return b->isVisible();
    return false;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void missingProgramFileEndsTheStart_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"access_", "Links.ini", "velmora", "velmora.ini"}) QTest::newRow(f) << QString::fromLatin1(f);
    }
    void missingProgramFileEndsTheStart()
    {
        QFETCH(QString, file);
        Installation inst;
        test::Script script;
        QVERIFY(QFile::remove(inst.dir.file(file)));
        QVERIFY(!inst.start());
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("Program zistil poškodenú súborovú štruktúru.\rKontaktujte technickú podporu.")});
        QVERIFY(!Db(QString::fromLatin1(kClubConnection)).isOpen());
    }

    // The shipped installation starts without any question; with the login
    // off every right is granted, the lock and "Nová" stay off.
    void plainStart()
    {
        Installation inst;
        test::Script script;
        QFile::copy(test::data_dir() + QStringLiteral("/pics/info.bmp"), inst.dir.file(QStringLiteral("pics/info.bmp")));
        QFile::copy(test::data_dir() + QStringLiteral("/pics/pics.jpg"), inst.dir.file(QStringLiteral("pics/pics.jpg")));
        QFile temp(inst.dir.file(QStringLiteral("temp")));
        temp.open(QIODevice::WriteOnly);
        temp.close();
        QVERIFY(inst.start());
        QVERIFY(script.messages.isEmpty());
        TfHlavnyProgram &w = *inst.window;
        QCOMPARE(w.objectName(), QStringLiteral("fHlavnyProgram"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Velmora"));
        QVERIFY(inst.module->connected());
        QVERIFY(!QFile::exists(inst.dir.file(QStringLiteral("temp"))));
        QVERIFY(w.statusTimer()->isActive());
        QVERIFY(!w.inactivityTimer()->isActive());
        QVERIFY(!w.newsTimer()->isActive());
        QVERIFY(!w.lockButton()->isEnabled());
        QVERIFY(!nova_visible(w));
        for (bool r : program_state().rights) QVERIFY(r);
        QCOMPARE(w.newsMemo()->toPlainText(), QStringLiteral("Novinky sú dostupné, keď je počítač pripojený k sieti Internet."));
        // A module item is enabled only once its window is registered.
        QAction *members = w.action(QStringLiteral("zoznam4"));
        QVERIFY(!members->isEnabled());
        int opened = 0;
        register_window(QString::fromLatin1(window_ids::kMembers), [&](QWidget *) { ++opened; });
        w.apply_rights();
        QVERIFY(members->isEnabled());
        members->trigger();
        QCOMPARE(opened, 1);
        // A right taken away disables the item and keeps the window shut.
        program_state().rights[kRightMembers] = false;
        w.apply_rights();
        QVERIFY(!members->isEnabled());
        members->setEnabled(true);
        members->trigger();
        QCOMPARE(opened, 1);
        QVERIFY(w.action(QStringLiteral("Vber1"))->isEnabled());
        QVERIFY(w.action(QStringLiteral("koniec1"))->isEnabled());
    }

    // With no login window installed, a start that requires a login fails
    // closed; a login by "supervisor" shows "Nová" and arms the lock.
    void loginRequired()
    {
        {
            Installation inst;
            test::Script script;
            inst.setup(QStringLiteral("overovat_totoznost = 1"));
            QVERIFY(!inst.start());
            QVERIFY(script.messages.isEmpty());
        }
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("overovat_totoznost = 1"));
        QStringList order;
        ShellHooks &h = shell_hooks();
        h.refreshClubTotal = [&](const Db &club) {
            QVERIFY(club.isOpen());
            order << QStringLiteral("total");
        };
        h.login = [&] {
            order << QStringLiteral("login");
            program_state().user_nick = QStringLiteral("supervisor");
            return true;
        };
        h.buildLinkMenus = [&](QMenu *weather, QMenu *links) {
            QVERIFY(weather && links);
            order << QStringLiteral("links");
        };
        h.buildDeadlines = [&] { order << QStringLiteral("deadlines"); };
        QVERIFY(inst.start());
        QCOMPARE(order, (QStringList{QStringLiteral("total"), QStringLiteral("login"), QStringLiteral("links")}));
        QVERIFY(inst.window->lockButton()->isEnabled());
        QVERIFY(inst.window->inactivityTimer()->isActive());
        QVERIFY(nova_visible(*inst.window));
        // Another user logs in later: "Nová" follows.
        program_state().user_nick = QStringLiteral("Supervisor");
        shell_hooks().rightsChanged();
        QVERIFY(!nova_visible(*inst.window));
    }

    void brokenSettingsRowEndsTheStart()
    {
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("limit_overenia = NULL"));
        QVERIFY(!inst.start());
        QCOMPARE(script.messages.size(), 1);
        QVERIFY(script.messages[0].text.contains(QStringLiteral("limit_overenia")));
        QVERIFY(script.messages[0].text.endsWith(QStringLiteral("Program bude teraz ukončený.")));
        QVERIFY(!inst.module->connected());
    }

    // A settings row naming a file that is not a club database: the question,
    // and "Nie" ends the start.
    void clubFileNotADatabase()
    {
        Installation inst;
        test::Script script;
        QFile f(inst.dir.file(QStringLiteral("poznamky.vlm")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("just text, no database here at all, long enough for a header................\n");
        f.close();
        inst.setup(QStringLiteral("data = ?"), {f.fileName()});
        QVERIFY(!inst.start());
        QCOMPARE(script.messages.size(), 2);
        QCOMPARE(script.messages[0].caption, QStringLiteral("Súbor databázy nenájdený"));
        QCOMPARE(script.messages[1].text, QStringLiteral("Program bude teraz ukončený."));
        QVERIFY(!inst.module->connected());
        QVERIFY(!Db(QString::fromLatin1(kProgramConnection)).isOpen());
    }

    // "Nie" keeps the program running with its timers, the settings file
    // already on disk; "Áno" writes the setup row and makes the backup.
    void closeAsksAndBacksUp()
    {
        Installation inst;
        test::Script script;
        script.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        w.show();
        QVERIFY(!w.close());
        QCOMPARE(script.texts(), QStringList{kBye});
        QCOMPARE(script.messages[0].caption, QStringLiteral("Ukončenie programu"));
        QVERIFY(w.isVisible());
        QVERIFY(w.statusTimer()->isActive());
        QVERIFY(inst.iniText().contains(QStringLiteral("[fHlavnyProgram]")));
        QVERIFY(inst.backups().isEmpty());

        // The status bar hidden through the menu stays hidden at the next start.
        w.action(QStringLiteral("Stavovriadok1"))->trigger();
        script.answer(kYes);
        QVERIFY(w.close());
        QVERIFY(!w.statusTimer()->isActive());
        QCOMPARE(inst.backups(), QStringList{QStringLiteral("auto_zaloha_5_3_2026_9_7_3.vlm")});
        QCOMPARE(script.texts().last(),
                 QStringLiteral("Záloha bola úspešne vytvorená v adresári: \r") + inst.dir.file(QStringLiteral("zaloha/")));
        QCOMPARE(inst.setupValue(QStringLiteral("databazovy_subor")).toString(), inst.dir.file(QStringLiteral("databaza.vlm")));
        QCOMPARE(int_of(inst.setupValue(QStringLiteral("statusbar"))), 0);
        QVERIFY(!inst.module->connected());
        QVERIFY(!Db(QString::fromLatin1(kProgramConnection)).isOpen());
    }

    void restartAsksNothingAndMakesNoBackup()
    {
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("automaticka_zaloha = 1, automaticky_opravovat = 1"));
        QVERIFY(inst.start());
        inst.window->show();
        inst.window->request_restart();
        QVERIFY(!inst.window->isVisible());
        QVERIFY(inst.window->restartRequested());
        QVERIFY(script.messages.isEmpty());
        QVERIFY(inst.backups().isEmpty());
        QVERIFY(inst.iniText().contains(QStringLiteral("[fHlavnyProgram]")));
        QCOMPARE(inst.setupValue(QStringLiteral("databazovy_subor")).toString(), inst.dir.file(QStringLiteral("databaza.vlm")));
    }

    // At the session's end nothing may wait for the user: no question, no
    // report of the backup; the backup is still made.
    void shutdownShowsNoBox()
    {
        Installation inst;
        test::Script script;
        QVERIFY(inst.start());
        inst.window->show();
        inst.window->request_shutdown();
        QVERIFY(!inst.window->isVisible());
        QVERIFY(script.messages.isEmpty());
        QCOMPARE(inst.backups().size(), 1);
    }

    // A box left open when the session ends is cancelled ("Nie"), and the
    // stop still runs.
    void shutdownCancelsAnOpenBox()
    {
        Installation inst;
        test::Script script;
        install_widget_interaction();
        QVERIFY(inst.start());
        inst.window->show();
        QTimer::singleShot(200, inst.window.get(), [&] { inst.window->request_shutdown(); });
        QCOMPARE(show_message_box(QStringLiteral("Zmazať?"), QStringLiteral("Otázka"), kQuestion), int(kNo));
        QTRY_VERIFY(!inst.window->isVisible());
        QCOMPARE(inst.backups().size(), 1);
        QVERIFY(inst.iniText().contains(QStringLiteral("[fHlavnyProgram]")));
    }

    void shutdownDuringTheStartIsKept()
    {
        Installation inst;
        test::Script script;
        inst.module = std::make_unique<Tdm>(settings().data);
        inst.window = std::make_unique<TfHlavnyProgram>(*inst.module);
        shell_hooks().buildLinkMenus = [&](QMenu *, QMenu *) { inst.window->request_shutdown(); };
        QVERIFY(inst.window->FormCreate());
        QVERIFY(inst.window->shutdownRequested());
        QVERIFY(inst.window->close());
        QVERIFY(script.messages.isEmpty());
    }

    // Maximised, only "maxi" is written; the earlier placement stays.
    void placement()
    {
        Installation inst;
        test::Script script;
        QFile ini(inst.dir.file(QStringLiteral("velmora.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[fHlavnyProgram]\nmaxi=0\ntop=30\nleft=40\nwidth=1000\nheight=800\ngarbage line\n");
        ini.close();
        inst.setup(QStringLiteral("upozornovat_odchod = 0, automaticka_zaloha = 0"));
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        w.show();
        QCOMPARE(w.size(), QSize(1000, 800));
        // Restored on the first showing only.
        w.resize(900, 700);
        w.hide();
        w.show();
        QCOMPARE(w.size(), QSize(900, 700));
        w.setWindowState(Qt::WindowMaximized);
        QVERIFY(w.close());
        QVERIFY(script.messages.isEmpty());
        IniFile back(inst.dir.file(QStringLiteral("velmora.ini")));
        QCOMPARE(back.readBool(QStringLiteral("fHlavnyProgram"), QStringLiteral("maxi"), false), true);
        QCOMPARE(back.readInteger(QStringLiteral("fHlavnyProgram"), QStringLiteral("width"), 0), 1000);
        QCOMPARE(back.readInteger(QStringLiteral("fHlavnyProgram"), QStringLiteral("top"), 0), 30);
    }

    // Every start restores the placement the last stop saved: the window
    // does not creep by its frame, start after start. The numbers are the
    // inner geometry, which no window manager's frame changes.
    void placementRoundTrips()
    {
        QByteArray saved = "[fHlavnyProgram]\nmaxi=0\ntop=130\nleft=140\nwidth=1000\nheight=700\n";
        for (int start = 0; start < 3; ++start) {
            Installation inst;
            test::Script script;
            QFile ini(inst.dir.file(QStringLiteral("velmora.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(saved);
            ini.close();
            inst.setup(QStringLiteral("upozornovat_odchod = 0, automaticka_zaloha = 0"));
            QVERIFY(inst.start());
            inst.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(inst.window.get()));
            QCOMPARE(inst.window->geometry(), QRect(140, 130, 1000, 700));
            QVERIFY(inst.window->close());
            IniFile back(inst.dir.file(QStringLiteral("velmora.ini")));
            const QString section = QStringLiteral("fHlavnyProgram");
            QCOMPARE(QRect(back.readInteger(section, QStringLiteral("left"), 0), back.readInteger(section, QStringLiteral("top"), 0),
                           back.readInteger(section, QStringLiteral("width"), 0), back.readInteger(section, QStringLiteral("height"), 0)),
                     QRect(140, 130, 1000, 700));
            QVERIFY(ini.open(QIODevice::ReadOnly));
            saved = ini.readAll();
        }
    }

    // At the default width every top-level menu shows in the bar itself,
    // none behind the bar's overflow arrow.
    void everyMenuFitsTheDefaultWidth()
    {
        Installation inst;
        test::Script script;
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.width(), 900);
        QMenuBar *bar = w.menuBar();
        QStringList hidden;
        for (QAction *a : bar->actions())
            if (a->isVisible() && !bar->rect().contains(bar->actionGeometry(a))) hidden << a->text();
        QCOMPARE(hidden, QStringList());
    }

    // "Výber": a chosen club database is used from then on and its path
    // reaches the setup row at the stop; declining to choose a usable file
    // ends the program without the stop sequence.
    void vyberChangesOrEndsTheDatabase()
    {
        {
            Installation inst;
            test::Script script;
            inst.setup(QStringLiteral("upozornovat_odchod = 0, automaticka_zaloha = 0"));
            const QString other = inst.dir.file(QStringLiteral("ina.vlm"));
            test::build_database(QStringLiteral("club"), other);
            QVERIFY(inst.start());
            script.answer(kOk).file(other);
            inst.window->action(QStringLiteral("Vber1"))->trigger();
            QCOMPARE(script.texts(), QStringList{QStringLiteral("Chystáte sa vybrať súbor databázy.\r")});
            QVERIFY(inst.module->connected());
            QCOMPARE(settings().data, other);
            QVERIFY(inst.window->close());
            QCOMPARE(inst.setupValue(QStringLiteral("data")).toString(), other);
            QCOMPARE(inst.setupValue(QStringLiteral("databazovy_subor")).toString(), other);
        }
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("upozornovat_odchod = 0, automaticka_zaloha = 1, databazovy_subor = 'pred'"));
        QVERIFY(inst.start());
        QFile text(inst.dir.file(QStringLiteral("text.vlm")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("just text, no database here at all, long enough for a header................\n");
        text.close();
        script.answer(kOk).file(text.fileName()).answer(kNo);
        inst.window->action(QStringLiteral("Vber1"))->trigger();
        QCOMPARE(script.messages.size(), 3);
        QCOMPARE(script.messages[1].caption, QStringLiteral("Súbor databázy nenájdený"));
        QCOMPARE(script.messages[2].text, QStringLiteral("Program bude teraz ukončený."));
        QVERIFY(!inst.module->connected());
        QVERIFY(inst.window->close());
        QCOMPARE(script.messages.size(), 3);
        QVERIFY(inst.backups().isEmpty());
        QCOMPARE(inst.setupValue(QStringLiteral("databazovy_subor")).toString(), QStringLiteral("pred"));
    }

    // A window that fails to open is reported once and the program goes on;
    // a failure its opener has already told the user about is not repeated.
    void failingModuleWindowIsReportedOnce()
    {
        Installation inst;
        test::Script script;
        QVERIFY(inst.start());
        register_window(QString::fromLatin1(window_ids::kStatistics),
                        [](QWidget *) { throw DbError(QStringLiteral("SELECT"), QStringLiteral("disk I/O error")); });
        register_window(QString::fromLatin1(window_ids::kSnaPilots), [](QWidget *) { throw ReportedFailure("already shown"); });
        register_window(QString::fromLatin1(window_ids::kSnaAircraft), [](QWidget *) { throw 42; });
        inst.window->apply_rights();
        inst.window->action(QStringLiteral("Veobecn1"))->trigger();
        inst.window->action(QStringLiteral("HlsenieSNApiloti1"))->trigger();
        inst.window->action(QStringLiteral("HlsenieSNAlietadl1"))->trigger();
        QCOMPARE(script.errors.size(), 2);
        QCOMPARE(script.errors[0].window, QStringLiteral("fHlavnyProgram"));
        QCOMPARE(script.errors[0].label, QString::fromLatin1(window_ids::kStatistics));
        QCOMPARE(script.errors[0].message, QStringLiteral("disk I/O error"));
        QCOMPARE(script.errors[1].label, QString::fromLatin1(window_ids::kSnaAircraft));
        QVERIFY(script.messages.isEmpty());
        QVERIFY(inst.module->connected());
    }

    // Every activation hands the focus to the status bar, or to the window
    // when the bar is hidden.
    void activationFocusesTheStatusBar()
    {
        Installation inst;
        test::Script script;
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *button = w.sidePanel()->findChild<QPushButton *>();
        QVERIFY(button);
        button->setFocus();
        w.FormActivate();
        QCOMPARE(QApplication::focusWidget(), w.statusBarWidget());
        w.statusBarWidget()->hide();
        button->setFocus();
        w.FormActivate();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&w));
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    void relativeDatabasePathCountsFromTheProgramDirectory()
    {
        test::TempProgramDir dir;
        QCOMPARE(resolve_database_path(QStringLiteral("databaza.vlm")), dir.file(QStringLiteral("databaza.vlm")));
        QCOMPARE(resolve_database_path(QStringLiteral("/x/y.vlm")), QStringLiteral("/x/y.vlm"));
        QCOMPARE(resolve_database_path(QStringLiteral("postgresql://h/db?user=a")), QStringLiteral("postgresql://h/db?user=a"));
    }
};

VELMORA_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
