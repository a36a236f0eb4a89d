#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTimer>

#include "access/access_fixtures.h"
#include "access/idle.h"
#include "access/passwords.h"
#include "access/widgets/d_pristup.h"
#include "access/widgets/d_start.h"
#include "access/widgets/f_nastavenie.h"
#include "app/shell_steps.h"
#include "app/widgets/access_wiring.h"
#include "app/widgets/d_oprograme.h"
#include "app/widgets/main_window.h"
#include "core/base/paths.h"
#include "core/base/value_texts.h"
#include "core/db/tdm.h"
#include "core/kit/modal.h"
#include "core/kit/slot_guard.h"
#include "core/kit/window_registry.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "members/balances.h"
#include "support/club_fixtures.h"
#include "support/modal_script.h"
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
        idle_sources() = savedIdle;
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
        if (access) install_access_hooks(*window);
        if (prepare) prepare();
        return window->FormCreate();
    }
    // The next start as after a restart: the old window gone, the settings
    // and the state read anew.
    bool restart()
    {
        window.reset();
        module.reset();
        Db::close(QString::fromLatin1(kProgramConnection));
        Db::close(QString::fromLatin1(kClubConnection));
        settings() = ProgramSettings();
        program_state() = ProgramState();
        return start();
    }
    // The login switched on (with further assignments of the setup row) and
    // installed as main installs it.
    void loginOn(const QString &more = QString())
    {
        setup(QStringLiteral("overovat_totoznost = 1") + (more.isEmpty() ? QString() : QStringLiteral(", ") + more));
        access = true;
    }
    // A user of access_ whose password is his nick in lower case.
    void addUser(const QString &nick, bool mayAdminister, const QList<bool> &rights)
    {
        const QString conn = QStringLiteral("fixture");
        {
            Db db = Db::openSqlite(conn, dir.file(QStringLiteral("access_")));
            test::add_user_row(db, nick, hash_password(nick.toLower()), mayAdminister, rights);
        }
        Db::close(conn);
    }
    QString iniText() const
    {
        QFile f(dir.file(QStringLiteral("velmora.ini")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    QStringList backups() const { return QDir(dir.file(QStringLiteral("zaloha"))).entryList(QDir::Files | QDir::Hidden); }

    test::TempProgramDir dir;
    // The login, the lock and the inactivity check installed as main does.
    bool access = false;
    // Runs after the hooks are installed, before the start-up.
    std::function<void()> prepare;
    ModalRunner savedRunner = modal_runner();
    IdleSources savedIdle = idle_sources();
    std::unique_ptr<Tdm> module;
    std::unique_ptr<TfHlavnyProgram> window;
};

// Answers the login window with the queued "nick" (password: the nick in
// lower case, typed as keys) or, for "", cancels it; counts the windows.
struct Logins {
    std::deque<QString> queue;
    int shown = 0;
    bool timerRanMeanwhile = false;
    bool lockEnabledMeanwhile = false;
    int answer(QDialog &dialog, TfHlavnyProgram *w)
    {
        ++shown;
        if (w) {
            timerRanMeanwhile = timerRanMeanwhile || w->inactivityTimer()->isActive();
            lockEnabledMeanwhile = lockEnabledMeanwhile || w->lockButton()->isEnabled();
        }
        auto &d = static_cast<Td_start &>(dialog);
        const QString nick = queue.empty() ? QString() : queue.front();
        if (!queue.empty()) queue.pop_front();
        if (nick.isEmpty()) {
            d.Button2->click();
        } else {
            QTest::keyClicks(d.LabeledEdit1, nick);
            QTest::keyClicks(d.LabeledEdit2, nick.toLower());
            d.Button1->click();
        }
        return d.result();
    }
};

// Fires the timer as its interval ending would.
void fire(QTimer *timer)
{
    QVERIFY(timer->isActive());
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

QPushButton *side_button(TfHlavnyProgram &w, const QString &text)
{
    for (QPushButton *b : w.sidePanel()->findChildren<QPushButton *>())
        if (b->text() == text) return b;
    return nullptr;
}

QAction *popup_item(TfHlavnyProgram &w, const QString &text)
{
    for (QAction *a : w.findChild<QMenu *>(QStringLiteral("PopupMenu1"))->actions())
        if (a->text() == text) return a;
    return nullptr;
}

bool nova_visible(TfHlavnyProgram &w)
{
    for (QAction *a : w.menuBar()->actions())
        if (a->menu())
            for (QAction *b : a->menu()->actions())
                if (b->objectName() == u"Novdatabza1") return b->isVisible();
    return false;
}

QLabel *label(TfHlavnyProgram &w, const QString &name) { return w.findChild<QLabel *>(name); }

// A picture that tells itself by its width.
void write_picture(const QString &path, int width)
{
    QImage image(width, 8, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QVERIFY(image.save(path, "JPG"));
}

// The pictures in the program's "pics/" (made when missing); its path.
QString write_pictures(const Installation &inst, const QList<std::pair<QString, int>> &pictures)
{
    const QString pics = inst.dir.file(QStringLiteral("pics/"));
    QDir().mkpath(pics);
    for (const auto &[name, width] : pictures) write_picture(pics + name, width);
    return pics;
}

// The texts of the splash window when it shows.
struct SplashWatch : QObject {
    QStringList texts;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == u"splash")
            for (QLabel *l : o->findChildren<QLabel *>()) texts << l->text();
        return false;
    }
};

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
        // Read at the start, for the about box, with the login off too.
        QCOMPARE(program_state().version_number, QStringLiteral("1.0"));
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

    // The start's online test and first news use the club's addresses from
    // the settings row, not the defaults; online, the news timer runs.
    void startTestsOnlineWithTheSettingsAddresses()
    {
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("adresa_testu_online = ?, adresa_webu = ?"),
                   {QStringLiteral("127.0.0.1:5353"), QStringLiteral("https://klub.example")});
        QString tested, site;
        int news = 0;
        inst.prepare = [&] {
            shell_hooks().onlineTest = [&] {
                tested = settings().adresa_testu_online;
                return true;
            };
            shell_hooks().loadNews = [&] {
                site = settings().adresa_webu;
                ++news;
            };
        };
        QVERIFY(inst.start());
        QCOMPARE(tested, QStringLiteral("127.0.0.1:5353"));
        QCOMPARE(site, QStringLiteral("https://klub.example"));
        QCOMPARE(news, 1);
        QVERIFY(inst.window->newsTimer()->isActive());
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
        h.buildDeadlines = [&](QWidget *) { order << QStringLiteral("deadlines"); };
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

    // The due-dates overview of the start is built for the main window, to
    // stand in front of it.
    void deadlinesAtTheStartBelongToTheMainWindow()
    {
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("kontrolovat_terminy = 1"));
        QWidget *owner = nullptr;
        int built = 0;
        shell_hooks().buildDeadlines = [&](QWidget *mainWindow) {
            ++built;
            owner = mainWindow;
        };
        QVERIFY(inst.start());
        QCOMPARE(built, 1);
        QCOMPARE(owner, static_cast<QWidget *>(inst.window.get()));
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

    // Balances no program of ours wrote (an outside edit, an imported club)
    // never stop the start, on either database: the total counts each as
    // Money reads it, and a total Money cannot hold leaves the text as it
    // was.
    void oddBalancesNeverStopTheStart_data()
    {
        QTest::addColumn<QStringList>("balances");
        QTest::addColumn<QString>("total");
        QTest::newRow("texts that are no number")
            << QStringList{QStringLiteral("1 000,00"), QStringLiteral("1\u00A0000,5"), QStringLiteral("abc"),
                           QStringLiteral("1e3"),      QStringLiteral("NaN"),          QStringLiteral("12.50")}
            << QStringLiteral("2013,00");
        QTest::newRow("a total beyond Money") << QStringList{QStringLiteral("900000000000000"), QStringLiteral("900000000000000")}
                                              << QStringLiteral("0,00");
    }
    void oddBalancesNeverStopTheStart()
    {
        QFETCH(QStringList, balances);
        QFETCH(QString, total);
        test::TempClubDb club(QStringLiteral("club_fixture"));
        for (int i = 0; i < balances.size(); ++i) test::add_member(club.db(), i + 1, QStringLiteral("Člen"), balances[i]);
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("data = ?"), {club.path()});
        // The balances' step as the program installs it.
        inst.prepare = [] { shell_hooks().refreshClubTotal = [](const Db &db) { refresh_club_total_text(db); }; };
        QVERIFY(inst.start());
        QVERIFY(script.messages.isEmpty());
        QVERIFY(inst.module->connected());
        QCOMPARE(program_state().club_total_text, total);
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
        QCOMPARE(inst.setupValue(QStringLiteral("databazovy_subor")).toString(), QStringLiteral("databaza.vlm"));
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
        QCOMPARE(inst.setupValue(QStringLiteral("databazovy_subor")).toString(), QStringLiteral("databaza.vlm"));
    }

    // The program database's connection broken when the program closes: the
    // settings row is written on the connection opened anew; with the file
    // away it is told once in Slovak, never in the driver's words, and at a
    // session's end not at all.
    void closeWithTheProgramDatabaseOutOfReach_data()
    {
        QTest::addColumn<bool>("fileAway");
        QTest::addColumn<bool>("shutdown");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("stored");
        QTest::newRow("connection broken, file there") << false << false << QStringList{kBye} << true;
        QTest::newRow("file away") << true << false << QStringList{kBye, QString::fromUtf8(kNotStoredText)} << false;
        QTest::newRow("file away at the session's end") << true << true << QStringList() << false;
    }
    void closeWithTheProgramDatabaseOutOfReach()
    {
        QFETCH(bool, fileAway);
        QFETCH(bool, shutdown);
        QFETCH(QStringList, texts);
        QFETCH(bool, stored);
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("databazovy_subor = 'stary', automaticka_zaloha = 0"));
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        w.show();
        w.action(QStringLiteral("Stavovriadok1"))->trigger();
        const QString access = inst.dir.file(QStringLiteral("access_"));
        test::break_connection(Db(QString::fromLatin1(kProgramConnection)), access);
        if (fileAway) QVERIFY(QFile::rename(access, access + QStringLiteral(".away")));
        if (shutdown) {
            inst.window->request_shutdown();
        } else {
            script.answer(kYes);
            QVERIFY(w.close());
        }
        QVERIFY(!w.isVisible());
        QCOMPARE(script.texts(), texts);
        QVERIFY(script.errors.isEmpty());
        if (fileAway) QVERIFY(QFile::rename(access + QStringLiteral(".away"), access));
        QCOMPARE(inst.setupValue(QStringLiteral("databazovy_subor")).toString(),
                 stored ? QStringLiteral("databaza.vlm") : QStringLiteral("stary"));
        QCOMPARE(int_of(inst.setupValue(QStringLiteral("statusbar"))), stored ? 0 : 1);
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
            // A file inside the program directory is stored relative to it.
            QCOMPARE(inst.setupValue(QStringLiteral("data")).toString(), QStringLiteral("ina.vlm"));
            QCOMPARE(inst.setupValue(QStringLiteral("databazovy_subor")).toString(), QStringLiteral("ina.vlm"));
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

    // The menus and the side panel without the mouse. Alt pressed and
    // released alone, or F10, highlights the bar's first menu (no menu opens
    // yet); the arrows and Enter go on to an item; Esc, Alt or F10 again
    // leave the bar, the focus back where it was. Alt with another key is a
    // shortcut, not the bar. Enter and the keypad's Enter press a focused
    // side-panel button.
    void menusAndSidePanelByKeyboard()
    {
        Installation inst;
        test::Script script;
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        QStringList opened;
        // Every module item enabled, so the arrows pass each.
        for (const char *id : {window_ids::kMembers, window_ids::kAircraft, window_ids::kAccounts, window_ids::kFlights,
                               window_ids::kRefuelling, window_ids::kMainTank})
            register_window(QString::fromLatin1(id), [&opened, id](QWidget *) { opened << QString::fromLatin1(id); });
        w.apply_rights();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QMenuBar *bar = w.menuBar();
        QPushButton *members = side_button(w, QStringLiteral("Členov"));
        QVERIFY(members->isEnabled());
        const auto start = [&] {
            members->setFocus();
            QCOMPARE(QApplication::focusWidget(), members);
        };
        // The current title shows as highlighted, so the user sees where
        // the arrows start.
        const auto highlighted = [&](QAction *title) {
            const QImage shown = bar->grab(bar->actionGeometry(title)).toImage();
            const QColor highlight = bar->palette().color(QPalette::Highlight);
            int matching = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) matching += shown.pixelColor(x, y) == highlight;
            return matching * 2 > shown.width() * shown.height();
        };
        const auto onFirstMenu = [&] {
            return bar->hasFocus() && bar->activeAction() == bar->actions().first() && !QApplication::activePopupWidget() &&
                   highlighted(bar->actions().first());
        };
        const auto backOnTheButton = [&] { return !bar->hasFocus() && !bar->activeAction() && QApplication::focusWidget() == members; };
        const auto alt = [](Qt::KeyboardModifiers pressModifiers) {
            QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, pressModifiers);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
        };
        const auto keys = [](const QList<Qt::Key> &list) {
            for (Qt::Key k : list)
                QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget(), k);
        };

        // Alt alone, whether its press carries the Alt modifier or not, on
        // and off again; Esc leaves too.
        for (Qt::KeyboardModifiers pressed : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
            start();
            alt(pressed);
            QVERIFY(onFirstMenu());
            QCOMPARE(bar->activeAction()->text(), QStringLiteral("Databáza"));
            alt(pressed);
            QVERIFY(backOnTheButton());
        }
        start();
        alt(Qt::NoModifier);
        keys({Qt::Key_Escape});
        QVERIFY(backOnTheButton());
        // Alt+X is no Alt alone.
        start();
        QTest::keyPress(members, Qt::Key_Alt);
        QTest::keyClick(members, Qt::Key_X, Qt::AltModifier);
        QTest::keyRelease(members, Qt::Key_Alt);
        QVERIFY(backOnTheButton());
        // F10 on and off.
        start();
        keys({Qt::Key_F10});
        QVERIFY(onFirstMenu());
        keys({Qt::Key_F10});
        QVERIFY(backOnTheButton());

        // "Správa PHM" > "Tankovania" and > "Hlavná nádrž", "Správa členov"
        // straight on the bar.
        start();
        alt(Qt::NoModifier);
        keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
        QCOMPARE(bar->activeAction()->text(), QStringLiteral("Správa PHM"));
        keys({Qt::Key_Down});
        QCOMPARE(QApplication::activePopupWidget(), bar->activeAction()->menu());
        QCOMPARE(bar->activeAction()->menu()->activeAction()->text(), QStringLiteral("Tankovania"));
        keys({Qt::Key_Return});
        QCOMPARE(opened, QStringList{QString::fromLatin1(window_ids::kRefuelling)});
        QVERIFY(!QApplication::activePopupWidget());
        start();
        keys({Qt::Key_F10, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left});
        QCOMPARE(bar->activeAction()->text(), QStringLiteral("Správa PHM"));
        keys({Qt::Key_Return, Qt::Key_Down, Qt::Key_Return});
        start();
        keys({Qt::Key_F10, Qt::Key_Right, Qt::Key_Return});
        QCOMPARE(opened, (QStringList{QString::fromLatin1(window_ids::kRefuelling), QString::fromLatin1(window_ids::kMainTank),
                                      QString::fromLatin1(window_ids::kMembers)}));

        // The side panel's button by Enter and by the keypad's Enter.
        opened.clear();
        start();
        QTest::keyClick(members, Qt::Key_Return);
        start();
        QTest::keyClick(members, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(opened, (QStringList{QString::fromLatin1(window_ids::kMembers), QString::fromLatin1(window_ids::kMembers)}));
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    // The club database went away and the user was told. The window's
    // activation and its timers, which read it, then neither open it again
    // (each try could hold the window for a whole connect timeout) nor tell
    // it again, even once it is back; the user's next action opens it.
    void timersAndActivationLeaveALostConnectionToTheUser()
    {
        Installation inst;
        test::Script script;
        inst.prepare = [] { shell_hooks().onlineTest = [] { return true; }; };
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        const Db club(QString::fromLatin1(kClubConnection));
        const QString count = QStringLiteral("SELECT count(*) FROM osoba");
        int reads = 0;
        shell_hooks().normaliseBalances = [&](const Db &db) {
            ++reads;
            db.scalar(count);
        };
        shell_hooks().loadNews = [&] {
            ++reads;
            club.scalar(count);
        };
        const QString file = inst.dir.file(QStringLiteral("databaza.vlm"));
        test::break_connection(club, file);
        QVERIFY(QFile::rename(file, file + QStringLiteral(".away")));
        QVERIFY(!guarded(&w, QStringLiteral("klik"), [&] { club.scalar(count); }));
        QVERIFY(QFile::rename(file + QStringLiteral(".away"), file));

        for (int round = 0; round < 3; ++round) {
            w.FormActivate();
            fire(w.newsTimer());
            fire(w.statusTimer());
        }
        QCOMPARE(reads, 6);
        QVERIFY(!club.isOpen());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kConnectionLostText)});
        QVERIFY(script.errors.isEmpty());

        QVERIFY(guarded(&w, QStringLiteral("klik"), [&] { club.scalar(count); }));
        QVERIFY(club.isOpen());
        w.FormActivate();
        QCOMPARE(reads, 8);
        QCOMPARE(script.messages.size(), 1);
    }

    // A login that fails at the start ends the start: nothing of the stop
    // sequence runs.
    void failedLoginAtTheStartEndsIt()
    {
        Installation inst;
        test::Script script;
        inst.loginOn();
        inst.addUser(QStringLiteral("Jan"), true, test::all_rights());
        Logins logins;
        logins.queue = {QStringLiteral("Fero")};
        test::ModalScript runner([&](QDialog &d) { return logins.answer(d, nullptr); });
        QVERIFY(!inst.start());
        QCOMPARE(logins.shown, 1);
        QVERIFY(script.messages.isEmpty());
        QVERIFY(!inst.iniText().contains(QStringLiteral("[fHlavnyProgram]")));
        QVERIFY(inst.backups().isEmpty());
        for (bool r : program_state().rights) QVERIFY(!r);
    }

    // User A (every right) locks, user B (two rows) logs in: rights 3 to 6
    // are off at once in the menu, the side panel and the popup, and the
    // aircraft list A left open is closed. The inactivity check and the
    // lock rest while the login window shows.
    void repeatedLoginAppliesTheNewRights()
    {
        Installation inst;
        test::Script script;
        inst.loginOn(QStringLiteral("upozornovat_odchod = 0, automaticka_zaloha = 0"));
        inst.addUser(QStringLiteral("A"), false, test::all_rights());
        inst.addUser(QStringLiteral("B"), false, {true, true});
        register_members_windows();
        register_aircraft_windows();
        register_flights_windows();
        Logins logins;
        logins.queue = {QStringLiteral("A"), QStringLiteral("B")};
        bool listClosed = false;
        test::ModalScript runner([&](QDialog &d) {
            if (d.objectName() == u"d_start") return logins.answer(d, inst.window.get());
            if (d.objectName() != u"z_lietadlo") return int(QDialog::Rejected);
            d.show();
            inst.window->lockButton()->click();
            listClosed = d.isHidden();
            return d.result();
        });
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        const QStringList barred{QStringLiteral("zoznam2"), QStringLiteral("Zoznam1"), QStringLiteral("Sprvaletov1")};
        for (const QString &name : barred) QVERIFY2(w.action(name)->isEnabled(), qPrintable(name));
        QVERIFY(side_button(w, QStringLiteral("Lietadiel"))->isEnabled());
        QVERIFY(w.inactivityTimer()->isActive());

        w.action(QStringLiteral("zoznam2"))->trigger();
        QCOMPARE(logins.shown, 2);
        QVERIFY(!logins.timerRanMeanwhile);
        QVERIFY(!logins.lockEnabledMeanwhile);
        QVERIFY(listClosed);
        QCOMPARE(program_state().user_nick, QStringLiteral("B"));
        for (int r = 0; r < 6; ++r) QCOMPARE(program_state().rights[r], r < 2);
        for (const QString &name : barred) QVERIFY2(!w.action(name)->isEnabled(), qPrintable(name));
        for (QAction *menu : w.menuBar()->actions())
            if (menu->objectName() == u"sprvaPHM1") QVERIFY(!menu->isEnabled());
        QVERIFY(w.action(QStringLiteral("zoznam4"))->isEnabled());
        for (const char *text : {"Lietadiel", "Obratov", "Letov"}) QVERIFY2(!side_button(w, QString::fromUtf8(text))->isEnabled(), text);
        QVERIFY(side_button(w, QStringLiteral("Členov"))->isEnabled());
        for (const char *text : {"Správa lietadiel", "Správa obratov", "Správa letov"})
            QVERIFY2(!popup_item(w, QString::fromUtf8(text))->isEnabled(), text);
        QVERIFY(popup_item(w, QStringLiteral("Správa členov"))->isEnabled());
        QVERIFY(w.lockButton()->isEnabled());
        QVERIFY(w.inactivityTimer()->isActive());
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    // "Štatistika" and its side-panel and popup twins open the module's
    // windows on the club database.
    void statisticsCommandsOpenTheirWindows()
    {
        Installation inst;
        test::Script script;
        QVERIFY(inst.start());
        register_flights_windows();
        QStringList shown;
        test::ModalScript runner([&](QDialog &d) {
            shown << d.objectName();
            return int(QDialog::Rejected);
        });
        TfHlavnyProgram &w = *inst.window;
        QPushButton *members = nullptr, *aircraft = nullptr;
        for (QGroupBox *box : w.sidePanel()->findChildren<QGroupBox *>())
            if (box->title() == u"Štatistiky")
                for (QPushButton *b : box->findChildren<QPushButton *>()) (b->text() == u"Členov" ? members : aircraft) = b;
        QVERIFY(members && aircraft && aircraft->text() == u"Lietadiel");
        w.action(QStringLiteral("Veobecn1"))->trigger();
        w.action(QStringLiteral("HlsenieSNApiloti1"))->trigger();
        w.action(QStringLiteral("HlsenieSNAlietadl1"))->trigger();
        members->click();
        aircraft->click();
        popup_item(w, QStringLiteral("Štatistiky členov"))->trigger();
        popup_item(w, QStringLiteral("Štatistiky lietadiel"))->trigger();
        QCOMPARE(shown, QStringList({"d_statistika", "d_statistika_1", "d_statistika_2", "d_statistika_1", "d_statistika_2",
                                     "d_statistika_1", "d_statistika_2"}));
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    // With a scripted clock and cursor, through the timer's own event:
    // limit_overenia 10 and the settings never confirmed, the check runs
    // every 5 s and the login comes after 600 s without input or movement; a
    // cursor moving by itself keeps the program open, and a key pressed in
    // one of its windows counts as input.
    void inactivityLocksAfterTheLimit()
    {
        Installation inst;
        test::Script script;
        inst.loginOn(QStringLiteral("limit_overenia = 10"));
        inst.addUser(QStringLiteral("A"), false, test::all_rights());
        qint64 now = 0;
        QPoint cursor(100, 100);
        inst.prepare = [&] {
            idle_sources().tickMs = [&] { return now; };
            idle_sources().cursorPos = [&] { return cursor; };
        };
        Logins logins;
        logins.queue = {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")};
        test::ModalScript runner([&](QDialog &d) { return logins.answer(d, inst.window.get()); });
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        QCOMPARE(w.inactivityTimer()->interval(), 5000);
        const auto runUntil = [&](qint64 seconds, bool moving) {
            while (now < seconds * 1000 && logins.shown == 1) {
                now += 5000;
                if (moving) cursor += QPoint(1, 0);
                fire(w.inactivityTimer());
            }
        };
        runUntil(595, false);
        QCOMPARE(logins.shown, 1);
        runUntil(600, false);
        QCOMPARE(logins.shown, 2);
        QCOMPARE(now, 600000);

        // The login's own keys were input; the cursor now moves every tick.
        logins.shown = 1;
        runUntil(2400, true);
        QCOMPARE(logins.shown, 1);

        // The cursor rests from 2400 s on; a key at 2700 s puts the login off
        // until 3300 s.
        runUntil(2700, false);
        QTest::keyClick(w.statusBarWidget(), Qt::Key_Shift);
        runUntil(3295, false);
        QCOMPARE(logins.shown, 1);
        runUntil(3300, false);
        QCOMPARE(logins.shown, 2);
        QCOMPARE(now, 3300000);
    }

    // The program database went away and opening it again failed, at an
    // action of the user's, who was told; then it is back. The login the
    // inactivity check opens is the user's to answer: the right password
    // logs him in again and the program goes on; a wrong one ends it, as
    // ever without a message.
    void idleLoginAfterAFailedReopeningOfTheProgramDatabase_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::newRow("right password") << QStringLiteral("A");
        QTest::newRow("wrong password") << QStringLiteral("Fero");
    }
    void idleLoginAfterAFailedReopeningOfTheProgramDatabase()
    {
        QFETCH(QString, nick);
        const bool right = nick == u"A";
        Installation inst;
        test::Script script;
        inst.loginOn(QStringLiteral("limit_overenia = 10"));
        inst.addUser(QStringLiteral("A"), false, test::all_rights());
        qint64 now = 0;
        inst.prepare = [&] {
            idle_sources().tickMs = [&] { return now; };
            idle_sources().cursorPos = [] { return QPoint(100, 100); };
        };
        Logins logins;
        logins.queue = {QStringLiteral("A"), nick};
        test::ModalScript runner([&](QDialog &d) { return logins.answer(d, inst.window.get()); });
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;

        const Db program(QString::fromLatin1(kProgramConnection));
        const QString file = inst.dir.file(QStringLiteral("access_"));
        const QString users = QStringLiteral("SELECT count(*) FROM pristup");
        test::break_connection(program, file);
        QVERIFY(QFile::rename(file, file + QStringLiteral(".away")));
        QVERIFY(!guarded(&w, QStringLiteral("klik"), [&] { program.scalar(users); }));
        QVERIFY(QFile::rename(file + QStringLiteral(".away"), file));
        QVERIFY(!program.isOpen());

        while (logins.shown == 1 && w.inactivityTimer()->isActive() && now < 700000) {
            now += 5000;
            fire(w.inactivityTimer());
        }
        QCOMPARE(logins.shown, 2);
        QCOMPARE(w.programEnded(), !right);
        QCOMPARE(program_state().rights[0], right);
        QCOMPARE(program.isOpen(), right);
        QCOMPARE(w.inactivityTimer()->isActive(), right);
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kConnectionLostText)});
        QVERIFY(script.errors.isEmpty());
    }

    // "Zamknúť" with the login off says how to switch it on (the menu item
    // stays enabled for it); with it on the lock button rests while the
    // login window shows.
    void lockTellsOrLogsInAgain()
    {
        {
            Installation inst;
            test::Script script;
            inst.access = true;
            QVERIFY(inst.start());
            QAction *lock = inst.window->action(QStringLiteral("Zamknut1"));
            QVERIFY(lock->isEnabled());
            QVERIFY(!inst.window->lockButton()->isEnabled());
            lock->trigger();
            QCOMPARE(script.texts(), QStringList{QStringLiteral("Program má prednastavené neoverovanie totožnosti.\rZmeňte toto "
                                                                "nastavenie v časti:\rNastavenia -> záložka Prístup -> overovať "
                                                                "totožnosť pri štarte.")});
        }
        Installation inst;
        test::Script script;
        inst.loginOn();
        inst.addUser(QStringLiteral("A"), false, test::all_rights());
        Logins logins;
        logins.queue = {QStringLiteral("A"), QStringLiteral("A")};
        test::ModalScript runner([&](QDialog &d) { return logins.answer(d, inst.window.get()); });
        QVERIFY(inst.start());
        inst.window->lockButton()->click();
        QCOMPARE(logins.shown, 2);
        QVERIFY(!logins.lockEnabledMeanwhile && !logins.timerRanMeanwhile);
        QVERIFY(inst.window->lockButton()->isEnabled());
        QVERIFY(script.messages.isEmpty());
    }

    // As a new club meets it: "supervisor" (may administer) added with the
    // login off, the login switched on; after the restart supervisor logs
    // in and sees "Nová", and "Zamknúť" asks again. Switching the login off
    // stops the inactivity check at once.
    void newClubSwitchesTheLoginOn()
    {
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("upozornovat_odchod = 0, automaticka_zaloha = 0"));
        inst.access = true;
        register_access_windows();
        bool switchOn = true;
        Logins logins;
        test::ModalScript runner([&](QDialog &dialog) {
            if (dialog.objectName() == u"d_start") return logins.answer(dialog, inst.window.get());
            if (dialog.objectName() == u"d_pristup") {
                auto &d = static_cast<Td_pristup &>(dialog);
                d.Edit1->setText(QStringLiteral("supervisor"));
                d.Edit2->setText(QStringLiteral("supervisor"));
                d.Edit3->setText(QStringLiteral("supervisor"));
                d.CheckBox1->setChecked(true);
                d.bVsetky->click();
                d.Button2->click();
                return d.result();
            }
            auto &d = static_cast<TfNastavenie &>(dialog);
            d.show();
            if (switchOn) d.Button3Click();
            d.CheckBox11->setChecked(switchOn);
            d.CheckBox14->setChecked(switchOn);
            d.SpinEdit5->setValue(15);
            d.Button1Click();
            return d.result();
        });
        QVERIFY(inst.start());
        QVERIFY(!nova_visible(*inst.window));
        // A panel switched off through the menu stays off in the row written.
        inst.window->action(QStringLiteral("Stavovriadok1"))->trigger();
        side_button(*inst.window, QStringLiteral("Nastavenia"))->click();
        QVERIFY(settings().overovat_totoznost);
        QCOMPARE(int_of(inst.setupValue(QStringLiteral("overovat_totoznost"))), 1);
        QCOMPARE(int_of(inst.setupValue(QStringLiteral("statusbar"))), 0);
        QVERIFY(inst.window->lockButton()->isEnabled());
        QVERIFY(inst.window->inactivityTimer()->isActive());
        QCOMPARE(inst.window->inactivityTimer()->interval(), 15 * 60000);
        QVERIFY(script.messages.isEmpty());

        inst.window->request_restart();
        logins.queue = {QStringLiteral("supervisor"), QStringLiteral("supervisor")};
        QVERIFY(inst.restart());
        QCOMPARE(logins.shown, 1);
        TfHlavnyProgram &w = *inst.window;
        QVERIFY(nova_visible(w));
        QVERIFY(w.lockButton()->isEnabled());
        QCOMPARE(w.inactivityTimer()->interval(), 5000);
        w.action(QStringLiteral("Zamknut1"))->trigger();
        QCOMPARE(logins.shown, 2);
        QVERIFY(nova_visible(w));

        switchOn = false;
        w.action(QStringLiteral("Nastavenia1"))->trigger();
        QVERIFY(!settings().overovat_totoznost);
        QVERIFY(!w.inactivityTimer()->isActive());
        QVERIFY(!w.lockButton()->isEnabled());
        QVERIFY(w.sidePanel()->isHidden());
        QCOMPARE(int_of(inst.setupValue(QStringLiteral("co_urobit"))), 0);
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }
    // "O programe" with the login off: the version read at the start, the
    // four paragraphs each followed by an empty line, the focus on "Zavrieť".
    void aboutBoxShowsTheVersionWithTheLoginOff()
    {
        Installation inst;
        test::Script script;
        register_app_windows();
        QString number, date;
        QStringList lines;
        bool focused = false;
        int shown = 0;
        test::ModalScript runner([&](QDialog &dialog) {
            ++shown;
            auto &d = dynamic_cast<Td_oprograme &>(dialog);
            d.show();
            number = d.lVerzia->text();
            date = d.lDatumVerzie->text();
            lines = d.Memo1->toPlainText().split(u'\n');
            focused = d.focusWidget() == d.closeButton;
            d.closeButton->click();
            return d.result();
        });
        QVERIFY(inst.start());
        QVERIFY(!settings().overovat_totoznost);
        QAction *about = inst.window->action(QStringLiteral("Oprograme1"));
        QVERIFY(about->isEnabled());
        about->trigger();
        QCOMPARE(shown, 1);
        QCOMPARE(number, QStringLiteral("1.0"));
        QCOMPARE(date, QStringLiteral("12.12.2026"));
        QVERIFY(focused);
        QStringList paragraphs;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty()) continue;
            paragraphs << lines[i];
            QVERIFY2(i + 1 < lines.size() && lines[i + 1].isEmpty(), qPrintable(lines[i]));
        }
        QCOMPARE(paragraphs.size(), 4);
        QVERIFY(paragraphs[0].startsWith(QStringLiteral("Program je určený pre evidovanie informácií o členskej základni")));
        QVERIFY(paragraphs[1].startsWith(QStringLiteral("Obsahuje modul lietadiel, kde eviduje lietadlá aeroklubu.")));
        QVERIFY(paragraphs[2].startsWith(QStringLiteral("Program eviduje aj stav PHM")));
        QCOMPARE(paragraphs[3], QStringLiteral("Autor praje veľa úspechov pri práci s programom. "));
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }
    // The buttons and popup items take their items' enabled state at once,
    // with no tick of the status timer between, and run them. "Tankovaní"
    // is hidden, follows "Správa PHM" and runs nothing.
    void sidePanelAndPopupFollowTheirItemsAtOnce()
    {
        Installation inst;
        test::Script script;
        int opened = 0;
        register_window(QString::fromLatin1(window_ids::kMembers), [&](QWidget *) { ++opened; });
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        QPushButton *members = side_button(w, QStringLiteral("Členov"));
        QVERIFY(members->isEnabled());
        QVERIFY(popup_item(w, QStringLiteral("Správa členov"))->isEnabled());
        program_state().rights[kRightMembers] = false;
        w.apply_rights();
        QVERIFY(!w.action(QStringLiteral("zoznam4"))->isEnabled());
        QVERIFY(!members->isEnabled());
        QVERIFY(!popup_item(w, QStringLiteral("Správa členov"))->isEnabled());
        // The statistics button of the same caption follows its own item.
        QCOMPARE(side_button(w, QStringLiteral("Členov")), members);
        w.action(QStringLiteral("zoznam4"))->setEnabled(true);
        QVERIFY(members->isEnabled());
        QVERIFY(popup_item(w, QStringLiteral("Správa členov"))->isEnabled());
        members->click();
        QCOMPARE(opened, 0);  // the right is checked on opening too
        // With the right back both run the item, the popup's after the
        // side-panel button's own focus step.
        program_state().rights[kRightMembers] = true;
        w.apply_rights();
        w.show();
        QApplication::setActiveWindow(&w);
        w.statusBarWidget()->setFocus();
        popup_item(w, QStringLiteral("Správa členov"))->trigger();
        QCOMPARE(opened, 1);
        QVERIFY(w.sidePanel()->hasFocus());
        members->click();
        QCOMPARE(opened, 2);

        QPushButton *fuel = side_button(w, QStringLiteral("Tankovaní"));
        QVERIFY(fuel && fuel->isHidden());
        QVERIFY(fuel->isEnabled());
        program_state().rights[kRightFuel] = false;
        w.apply_rights();
        QVERIFY(!fuel->isEnabled());
        QVERIFY(!popup_item(w, QStringLiteral("Správa PHM"))->isEnabled());
        QVERIFY(!popup_item(w, QStringLiteral("Správa PHM"))->isVisible());
        register_window(QString::fromLatin1(window_ids::kMembers), [](QWidget *) {});
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    // Every second: the day's name (Sunday first), date and time while the
    // status bar shows, the info labels in upper case, the picture item's
    // caption after the picture.
    void statusTimerTexts()
    {
        Installation inst;
        test::Script script;
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        const QStringList days{QStringLiteral("NEDEĽA"),  QStringLiteral("PONDELOK"), QStringLiteral("UTOROK"), QStringLiteral("STREDA"),
                               QStringLiteral("ŠTVRTOK"), QStringLiteral("PIATOK"),   QStringLiteral("SOBOTA")};
        for (int i = 0; i < 7; ++i) {
            const QDate day = QDate(2026, 12, 13).addDays(i);  // a Sunday
            script.setNow(QDateTime(day, QTime(9, 7, 3)));
            fire(w.statusTimer());
            QCOMPARE(label(w, QStringLiteral("statusDay"))->text(), days[i]);
            QCOMPARE(label(w, QStringLiteral("statusDate"))->text(), format_date(day));
        }
        QCOMPARE(label(w, QStringLiteral("statusTime"))->text(), QStringLiteral("9:07"));
        QCOMPARE(label(w, QStringLiteral("db_name"))->text(), QStringLiteral("DATABAZA.VLM "));
        program_state().user_nick = QStringLiteral("Jano");
        fire(w.statusTimer());
        QCOMPARE(label(w, QStringLiteral("db_prihlaseny"))->text(), QStringLiteral("JANO"));

        // A hidden status bar keeps what it showed.
        w.action(QStringLiteral("Stavovriadok1"))->trigger();
        script.setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        fire(w.statusTimer());
        QCOMPARE(label(w, QStringLiteral("statusDay"))->text(), QStringLiteral("SOBOTA"));

        QAction *picture = w.action(QStringLiteral("Zobrazit1"));
        QCOMPARE(picture->text(), QStringLiteral("Nezobraziť"));
        label(w, QStringLiteral("imPozadi"))->hide();
        fire(w.statusTimer());
        QCOMPARE(picture->text(), QStringLiteral("Zobraziť"));
        picture->trigger();
        QVERIFY(!label(w, QStringLiteral("imPozadi"))->isHidden());
        QCOMPARE(picture->text(), QStringLiteral("Nezobraziť"));
    }

    // Icon first, then the lock button 118 pixels left of the middle
    // whatever the width, its three labels, then the date, the day and the
    // time.
    void statusBarOrder()
    {
        Installation inst;
        test::Script script;
        QVERIFY(inst.start());
        TfHlavnyProgram &w = *inst.window;
        w.show();
        QCoreApplication::processEvents();
        const QList<QWidget *> order{label(w, QStringLiteral("statusIcon")),
                                     w.lockButton(),
                                     label(w, QStringLiteral("Label5")),
                                     label(w, QStringLiteral("lTechPodpora")),
                                     label(w, QStringLiteral("lTechPodporaOnline")),
                                     label(w, QStringLiteral("statusDate")),
                                     label(w, QStringLiteral("statusDay")),
                                     label(w, QStringLiteral("statusTime"))};
        for (qsizetype i = 0; i < order.size(); ++i) {
            QVERIFY2(order[i] && order[i]->parentWidget() == w.statusBarWidget(), qPrintable(QString::number(i)));
            if (i > 0) QVERIFY2(order[i - 1]->x() <= order[i]->x(), qPrintable(order[i]->objectName()));
        }
        QCOMPARE(w.lockButton()->x(), w.statusBarWidget()->width() / 2 - 118);
        w.resize(1200, 600);
        QCoreApplication::processEvents();
        QCOMPARE(w.lockButton()->x(), w.statusBarWidget()->width() / 2 - 118);
        // Too narrow for that place: the window still shrinks.
        w.resize(500, 600);
        QCoreApplication::processEvents();
        QCOMPARE(w.width(), 500);
        QVERIFY(w.lockButton()->x() > label(w, QStringLiteral("statusIcon"))->x());
        QCOMPARE(label(w, QStringLiteral("Label5"))->text(), QStringLiteral("Vaša požiadavka"));
        QCOMPARE(label(w, QStringLiteral("lTechPodpora"))->text(), QStringLiteral("technická podpora: "));
        QVERIFY(label(w, QStringLiteral("lTechPodporaOnline"))->text().isEmpty());
    }

    // Each panel toggle inverts its control; the stop keeps it in the setup
    // row and the next start shows it so.
    void panelTogglesSurviveARestart_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("control");
        QTest::newRow("Stavový riadok") << "Stavovriadok1"
                                        << "statusbar"
                                        << "StatusBar1";
        QTest::newRow("Panel Info") << "PanelInfo1"
                                    << "subor_databazy"
                                    << "Panel1";
        QTest::newRow("Panel Čo urobiť") << "PanelCoUrobit1"
                                         << "co_urobit"
                                         << "panCoUrobit";
        QTest::newRow("Panel Novinky") << "PanelNovinky1"
                                       << "prevziat_novinky"
                                       << "Panel5";
        QTest::newRow("Obrázok na pozadí") << "Zobrazit1"
                                           << "image"
                                           << "imPozadi";
    }
    void panelTogglesSurviveARestart()
    {
        QFETCH(QString, item);
        QFETCH(QString, column);
        QFETCH(QString, control);
        Installation inst;
        test::Script script;
        QVERIFY(inst.start());
        QWidget *c = inst.window->findChild<QWidget *>(control);
        QVERIFY(c && !c->isHidden());
        inst.window->action(item)->trigger();
        QVERIFY(c->isHidden());
        inst.window->request_restart();
        QCOMPARE(int_of(inst.setupValue(column)), 0);
        QVERIFY(inst.restart());
        c = inst.window->findChild<QWidget *>(control);
        QVERIFY(c->isHidden());
        inst.window->action(item)->trigger();
        QVERIFY(!c->isHidden());
        inst.window->request_restart();
        QCOMPARE(int_of(inst.setupValue(column)), 1);
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    // Of the pictures only those named by a whole number other than -1 are
    // random backgrounds, at most 999 of them; without "Nahodné pozadie"
    // pics.jpg shows, and without either nothing.
    void backgroundPictures()
    {
        Installation inst;
        test::Script script;
        const QString pics = write_pictures(inst, {{QStringLiteral("1.jpg"), 10},
                                                   {QStringLiteral("02.jpg"), 20},
                                                   {QStringLiteral("sky.jpg"), 30},
                                                   {QStringLiteral("-1.jpg"), 40},
                                                   {QStringLiteral("3.5.jpg"), 50}});
        auto shown = [&] { return label(*inst.window, QStringLiteral("imPozadi"))->pixmap().width(); };
        QVERIFY(inst.start());
        QCOMPARE(shown(), 0);
        QVERIFY(!inst.window->action(QStringLiteral("mNahodnePozadie"))->isChecked());
        write_picture(pics + QStringLiteral("pics.jpg"), 60);
        inst.window->request_restart();
        QVERIFY(inst.restart());
        QCOMPARE(shown(), 60);

        // The check mark is kept for the next start.
        inst.window->action(QStringLiteral("mNahodnePozadie"))->trigger();
        QVERIFY(settings().nahodne_pozadie);
        QList<int> bounds;
        QSet<int> widths;
        for (int pick : {0, 1}) {
            script.random = [&bounds, pick](int bound) {
                bounds << bound;
                return pick;
            };
            inst.window->request_restart();
            QVERIFY(inst.restart());
            QVERIFY(inst.window->action(QStringLiteral("mNahodnePozadie"))->isChecked());
            widths << shown();
        }
        QCOMPARE(bounds, (QList<int>{2, 2}));
        QCOMPARE(widths, (QSet<int>{10, 20}));

        for (int n = 3; n <= 1000; ++n) {
            QFile f(pics + QString::number(n) + QStringLiteral(".jpg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        inst.window->request_restart();
        QVERIFY(inst.restart());
        QCOMPARE(bounds.last(), 999);
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    // "Vybrať zdroj": a picture that loads is shown and kept as pics.jpg; a
    // file that is no picture, or no choice, changes nothing and tells
    // nothing.
    void chosenBackgroundBecomesTheFixedOne()
    {
        Installation inst;
        test::Script script;
        const QString pics = write_pictures(inst, {{QStringLiteral("pics.jpg"), 60}, {QStringLiteral("../chosen.jpg"), 70}});
        QFile bad(inst.dir.file(QStringLiteral("bad.jpg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        QVERIFY(inst.start());
        QLabel *background = label(*inst.window, QStringLiteral("imPozadi"));
        const QByteArray before = inst.dir.bytes(QStringLiteral("pics/pics.jpg"));
        QAction *choose = inst.window->action(QStringLiteral("Vybratzdroj1"));
        script.file(inst.dir.file(QStringLiteral("bad.jpg"))).file(QString());
        choose->trigger();
        choose->trigger();
        QCOMPARE(background->pixmap().width(), 60);
        QCOMPARE(inst.dir.bytes(QStringLiteral("pics/pics.jpg")), before);
        QCOMPARE(script.fileRequests.size(), 2);
        QCOMPARE(script.fileRequests[0].title, QStringLiteral("Vyberte obrázok formátu JPG na pozadie programu"));
        QCOMPARE(QDir(script.fileRequests[0].directory), QDir(pics));
        QVERIFY(!script.fileRequests[0].save);

        script.file(inst.dir.file(QStringLiteral("chosen.jpg")));
        choose->trigger();
        QCOMPARE(background->pixmap().width(), 70);
        QCOMPARE(QImage(pics + QStringLiteral("pics.jpg")).width(), 70);
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());

        // A folder removed since the start is made again for the chosen picture.
        QVERIFY(QDir(pics).removeRecursively());
        script.file(inst.dir.file(QStringLiteral("chosen.jpg")));
        choose->trigger();
        QCOMPARE(QImage(pics + QStringLiteral("pics.jpg")).width(), 70);
    }

    // "info.bmp" is read once at the start: a missing one shows no icon and
    // no box, and one removed later stays shown.
    void statusIconIsReadOnce()
    {
        {
            Installation inst;
            test::Script script;
            QVERIFY(inst.start());
            inst.window->show();
            inst.window->statusBarWidget()->repaint();
            QVERIFY(label(*inst.window, QStringLiteral("statusIcon"))->pixmap().isNull());
            QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
        }
        Installation inst;
        test::Script script;
        QDir().mkpath(inst.dir.file(QStringLiteral("pics")));
        QVERIFY(QFile::copy(test::data_dir() + QStringLiteral("/pics/info.bmp"), inst.dir.file(QStringLiteral("pics/info.bmp"))));
        QVERIFY(inst.start());
        QVERIFY(QFile::remove(inst.dir.file(QStringLiteral("pics/info.bmp"))));
        inst.window->show();
        inst.window->statusBarWidget()->repaint();
        fire(inst.window->statusTimer());
        QVERIFY(!label(*inst.window, QStringLiteral("statusIcon"))->pixmap().isNull());
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    // The splash shows its welcome and the title for the time the start
    // gives it.
    void splashWelcomes()
    {
        Installation inst;
        test::Script script;
        inst.setup(QStringLiteral("zobrazit_splashscreen = 1"));
        TfHlavnyProgram::splash_milliseconds() = 200;
        SplashWatch watch;
        qApp->installEventFilter(&watch);
        QVERIFY(inst.start());
        TfHlavnyProgram::splash_milliseconds() = 0;
        const QStringList texts = watch.texts;
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].contains(QStringLiteral("Velmora")));
        QCOMPARE(texts[1], QStringLiteral("Vitajte v informačnom systéme"));
    }
};

VELMORA_TEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
