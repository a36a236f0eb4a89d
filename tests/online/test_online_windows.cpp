// The main window's online parts against a small HTTP server on 127.0.0.1:
// the support label, the news memo, the site pages, the link menus and
// their editor.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/encoding.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "online/widgets/f_editor_odkazu.h"
#include "online/widgets/online_shell.h"
#include "online/widgets/td_send.h"
#include "support/modal_script.h"
#include "support/test_support.h"
#include "support/window_texts.h"
#include "tiny_http.h"

using namespace velmora;
using namespace velmora::test;

namespace {
const QString kInitialNews = QStringLiteral("Novinky sú dostupné, keď je počítač pripojený k sieti Internet.");

// A stand-in for the main window's widgets, the shell on them and a site.
struct Shell {
    TinyHttp server;
    TempProgramDir dir;
    QWidget window;
    QLabel *label = new QLabel(&window);
    QWidget *panel = new QWidget(&window);
    QPlainTextEdit *memo = new QPlainTextEdit(panel);
    bool online = true;
    OnlineShell *shell = nullptr;

    explicit Shell(int timeoutMs = 3000)
    {
        memo->setPlainText(kInitialNews);
        OnlineShellConfig config = program_online_config();
        config.site = [this] { return server.site(); };
        config.probe = [this] { return online; };
        config.httpTimeoutMs = timeoutMs;
        shell = install_online_shell({&window, label, panel, memo}, config);
        server.status = "200 OK";
    }
    void serve(const char *file, const QByteArray &status, const QByteArray &body)
    {
        server.files[QByteArray("/subory/") + file] = {status, body};
    }
    // One refresh through the main window's hook, waited for.
    void refresh()
    {
        shell_hooks().loadNews();
        QTRY_VERIFY_WITH_TIMEOUT(!shell->refreshing(), 5000);
    }
    void writeLinks(const QByteArray &content)
    {
        QFile f(dir.file(QStringLiteral("Links.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QStringList captions(QMenu &menu)
    {
        QStringList out;
        for (QAction *a : menu.actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    QAction *item(QMenu &menu, const QString &caption)
    {
        for (QAction *a : menu.actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
};
}  // namespace

class TestOnlineWindows : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { program_state().online_flag = false; }

    // What "system.txt" does to the support label; the address it gives is
    // the one the label's click writes to.
    void support_label_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("caption");  // "" when the label stays as it was
        QTest::addColumn<QString>("mailto");
        QTest::newRow("on") << QByteArray("200 OK") << QByteArray("x\npodpora@klub.sk\n1\n") << " ON-LINE "
                            << "mailto:podpora@klub.sk";
        QTest::newRow("crlf") << QByteArray("200 OK") << QByteArray("x\r\npodpora@klub.sk\r\n1\r\n") << " ON-LINE "
                              << "mailto:podpora@klub.sk";
        QTest::newRow("one blank") << QByteArray("200 OK") << QByteArray("x\npodpora@klub.sk\n1 ") << "OFF-LINE"
                                   << "mailto:podpora@klub.sk";
        QTest::newRow("yes") << QByteArray("200 OK") << QByteArray("x\npodpora@klub.sk\nyes") << "OFF-LINE"
                             << "mailto:podpora@klub.sk";
        QTest::newRow("two lines") << QByteArray("200 OK") << QByteArray("x\npodpora@klub.sk") << ""
                                   << "mailto:";
        QTest::newRow("404") << QByteArray("404 Not Found") << QByteArray("x\nerror@page.sk\n1") << ""
                             << "mailto:";
        QTest::newRow("500") << QByteArray("500 Internal Server Error") << QByteArray("x\nerror@page.sk\n1") << ""
                             << "mailto:";
    }
    void support_label()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, caption);
        QFETCH(QString, mailto);
        Script script;
        Shell s;
        s.serve("system.txt", status, body);
        s.refresh();
        QVERIFY(program_state().online_flag);
        QCOMPARE(s.label->text(), caption);
        QCOMPARE(s.label->autoFillBackground(), caption == " ON-LINE ");
        if (!caption.isEmpty()) QCOMPARE(s.label->palette().color(QPalette::Window), QColor(192, 220, 192));
        QCOMPARE(s.label->cursor().shape(), Qt::PointingHandCursor);

        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(s.label, &enter);
        QCOMPARE(s.label->toolTip(), "Kliknutím kontaktujte technickú podporu. Je " + caption + ".");
        QTest::mouseClick(s.label, Qt::LeftButton);
        QCOMPARE(script.urls, QList<QUrl>{QUrl(mailto)});
    }

    // The news goes into the memo as plain text while the panel shows; with
    // the panel hidden it is not asked for.
    void news_into_memo()
    {
        Script script;
        Shell s;
        s.serve("system.txt", "200 OK", "x\npodpora@klub.sk\n1\n");
        s.serve("novinky_sk.txt", "200 OK", to_windows1250(QStringLiteral("<b>Nové</b> lietadlo\r\n<img src=x>\r\n")));
        s.refresh();
        QCOMPARE(s.memo->toPlainText(), QString("<b>Nové</b> lietadlo\n<img src=x>\n"));
        QCOMPARE(s.server.asked, (QByteArrayList{"/subory/system.txt", "/subory/novinky_sk.txt"}));

        s.serve("novinky_sk.txt", "200 OK", "iné");
        s.panel->hide();
        s.server.asked.clear();
        s.refresh();
        QCOMPARE(s.server.asked, QByteArrayList{"/subory/system.txt"});
        QCOMPARE(s.memo->toPlainText(), QString("<b>Nové</b> lietadlo\n<img src=x>\n"));
    }

    // Offline nothing is asked and memo and label keep what they show.
    void offline_changes_nothing()
    {
        Script script;
        Shell s;
        s.serve("system.txt", "200 OK", "x\npodpora@klub.sk\n1\n");
        s.refresh();
        QCOMPARE(s.label->text(), QString(" ON-LINE "));
        const QString news = s.memo->toPlainText();
        s.online = false;
        s.server.asked.clear();
        s.serve("system.txt", "200 OK", "x\niny@klub.sk\n0\n");
        QVERIFY(!shell_hooks().onlineTest());
        QVERIFY(!s.shell->refreshing());
        QVERIFY(!program_state().online_flag);
        QVERIFY(s.server.asked.isEmpty());
        QCOMPARE(s.label->text(), QString(" ON-LINE "));
        QCOMPARE(s.memo->toPlainText(), news);
    }

    // A server that never answers: the window keeps answering, no second
    // refresh starts meanwhile, and after the time-out nothing has changed.
    void stalled_server_keeps_window_responsive()
    {
        Script script;
        Shell s(400);
        s.server.status.clear();
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        QVERIFY(shell_hooks().onlineTest());
        QVERIFY(s.shell->refreshing());
        shell_hooks().loadNews();  // dropped: one refresh at a time
        QTRY_VERIFY_WITH_TIMEOUT(!s.shell->refreshing(), 5000);
        QVERIFY(ticks > 5);
        QCOMPARE(s.server.asked, (QByteArrayList{"/subory/system.txt", "/subory/novinky_sk.txt"}));
        QCOMPARE(s.label->text(), QString());
        QCOMPARE(s.memo->toPlainText(), kInitialNews);
    }

    void site_pages()
    {
        Script script;
        Shell s;
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kProgramWeb), &s.window));
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kOnlineManual), &s.window));
        QCOMPARE(script.urls, (QList<QUrl>{QUrl(s.server.site() + "/"), QUrl(s.server.site() + "/manual/")}));
        s.online = false;
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kOnlineManual), &s.window));
        QCOMPARE(script.urls.size(), 2);
        QCOMPARE(script.texts(), QStringList{"Počítač nie je pripojený do siete Internet.\rSystém nemôže načítať stránku."});
    }

    // Both menus from one file, split at the first "="; only web and mail
    // links are handed to the desktop.
    void link_menus()
    {
        Script script;
        Shell s;
        s.writeLinks(
            "[METEO]\r\nRadar=https://radar.sk\r\n[WWW]\r\na=b=https://x\r\nKlub=https://klub.sk/?q=1\r\nShell=file:///bin/sh\r\n");
        QMenu weather, links;
        shell_hooks().buildLinkMenus(&weather, &links);
        QCOMPARE(s.captions(weather), (QStringList{"Radar", "-", "Editor odkazov"}));
        QCOMPARE(s.captions(links), (QStringList{"a", "Klub", "Shell", "-", "Editor odkazov"}));
        QCOMPARE(s.item(links, "a")->toolTip(), QString("b=https://x"));
        QCOMPARE(s.item(links, "Editor odkazov")->toolTip(), QString("WWW"));

        s.item(links, "Klub")->trigger();
        s.item(links, "Shell")->trigger();
        QCOMPARE(script.urls, QList<QUrl>{QUrl("https://klub.sk/?q=1")});
        QCOMPARE(script.texts(), QStringList{"Odkaz nemožno otvoriť: povolené sú len adresy http, https a mailto."});
    }

    // A name's "&" shows as itself, not as a shortcut; a link or page that
    // nothing opens is named to the user.
    void link_names_and_links_not_opened()
    {
        Script script;
        Shell s;
        s.writeLinks("[WWW]\r\nR&D klub=https://klub.sk/r&d\r\n");
        QMenu weather, links;
        shell_hooks().buildLinkMenus(&weather, &links);
        QAction *item = links.actions().value(0);
        QVERIFY(item);
        QCOMPARE(item->iconText(), QStringLiteral("R&D klub"));
        script.urlResult = false;
        item->trigger();
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kProgramWeb), &s.window));
        QCOMPARE(script.texts(), (QStringList{"Odkaz sa nepodarilo otvoriť.\rAdresa: https://klub.sk/r&d",
                                              "Odkaz sa nepodarilo otvoriť.\rAdresa: " + s.server.site() + "/"}));
    }

    // The editor opened from the menu: buttons follow the selection and the
    // edits, "Uložiť zmeny" writes the file at once, and the menu is rebuilt
    // from the file when the editor closes.
    void editor_from_menu()
    {
        Script script;
        Shell s;
        s.writeLinks("[METEO]\r\nRadar=https://radar.sk\r\n[WWW]\r\na=https://a\r\nb=https://b\r\n");
        QMenu weather, links;
        shell_hooks().buildLinkMenus(&weather, &links);
        QStringList seen;
        ModalScript modal([&](QDialog &d) {
            auto &e = static_cast<TfEditorOdkazu &>(d);
            d.show();
            seen << d.objectName() << d.windowTitle();
            QTreeWidget *list = e.list();
            [&] {
                QCOMPARE(list->topLevelItemCount(), 2);
                QVERIFY(!e.deleteButton()->isEnabled() && !e.upButton()->isEnabled() && !e.addButton()->isEnabled());
                list->setCurrentItem(list->topLevelItem(0));
                QVERIFY(e.deleteButton()->isEnabled() && !e.upButton()->isEnabled() && e.downButton()->isEnabled());
                list->setCurrentItem(list->topLevelItem(1));
                QVERIFY(e.upButton()->isEnabled() && !e.downButton()->isEnabled());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
                QCOMPARE(e.nameEdit()->text(), QString("b"));
                QCOMPARE(e.linkEdit()->text(), QString("https://b"));

                e.nameEdit()->setText("x=y");
                QVERIFY(!e.addButton()->isEnabled());
                e.nameEdit()->setText(" Klub ");
                e.linkEdit()->setText("https://klub.sk");
                QVERIFY(e.addButton()->isEnabled());
                e.addButton()->click();
                QCOMPARE(list->topLevelItemCount(), 3);
                QCOMPARE(list->topLevelItem(2)->text(0), QString("Klub"));
                e.upButton()->click();  // "b" moves up above "a"
                QCOMPARE(list->topLevelItem(0)->text(0), QString("b"));
                QVERIFY(list->topLevelItem(0)->isSelected());
                list->setCurrentItem(list->topLevelItem(1));
                e.deleteButton()->click();  // "a"
                QVERIFY(!e.deleteButton()->isEnabled());
                e.saveButton()->click();
                QCOMPARE(s.dir.bytes("Links.ini"),
                         QByteArray("[METEO]\r\nRadar=https://radar.sk\r\n[WWW]\r\nb=https://b\r\nKlub=https://klub.sk\r\n"));
            }();
            e.closeButton()->click();
            return d.result();
        });
        s.item(links, "Editor odkazov")->trigger();
        QCOMPARE(seen, (QStringList{"fEditorOdkazu", "Editor odkazov"}));
        QCOMPARE(s.captions(links), (QStringList{"b", "Klub", "-", "Editor odkazov"}));
        QVERIFY(script.texts().isEmpty());
    }

    // Closing without saving discards; saving an empty list erases the
    // section and the menu holds only the separator and the editor.
    void editor_discard_and_empty_save()
    {
        Script script;
        Shell s;
        s.writeLinks("[WWW]\r\na=https://a\r\n");
        QMenu weather, links;
        shell_hooks().buildLinkMenus(&weather, &links);
        bool save = false;
        ModalScript modal([&](QDialog &d) {
            auto &e = static_cast<TfEditorOdkazu &>(d);
            d.show();
            e.list()->setCurrentItem(e.list()->topLevelItem(0));
            e.deleteButton()->click();
            if (save) e.saveButton()->click();
            e.closeButton()->click();
            return d.result();
        });
        s.item(links, "Editor odkazov")->trigger();
        QCOMPARE(s.captions(links), (QStringList{"a", "-", "Editor odkazov"}));
        save = true;
        s.item(links, "Editor odkazov")->trigger();
        QCOMPARE(s.captions(links), (QStringList{"-", "Editor odkazov"}));
        QVERIFY(!s.dir.bytes("Links.ini").contains("WWW"));
        QCOMPARE(s.captions(weather), (QStringList{"-", "Editor odkazov"}));  // no such section
    }

    // A "Links.ini" that is there but cannot be read as the editor opens
    // (here a folder in its place): the editor says so and closes, and what
    // the user then does in it saves nothing, also once the file is back. It
    // would otherwise show an empty section and replace the stored links.
    void editor_on_unreadable_file()
    {
        Script script;
        Shell s;
        const QByteArray stored = "[METEO]\r\nm=https://m\r\n[WWW]\r\na=https://a\r\n";
        s.writeLinks(stored);
        QMenu weather, links;
        shell_hooks().buildLinkMenus(&weather, &links);
        const QString path = s.dir.file(QStringLiteral("Links.ini"));
        const QString aside = path + QStringLiteral(".aside");
        QVERIFY(QFile::rename(path, aside));
        QVERIFY(QDir().mkdir(path));
        int result = -1;
        bool back = false;
        ModalScript modal([&](QDialog &d) {
            auto &e = static_cast<TfEditorOdkazu &>(d);
            d.show();
            back = QDir().rmdir(path) && QFile::rename(aside, path);
            e.nameEdit()->setText(QStringLiteral("b"));
            e.linkEdit()->setText(QStringLiteral("https://b"));
            e.addButton()->click();
            e.saveButton()->click();
            const bool closed = QTest::qWaitFor([&] { return !d.isVisible(); }, 5000);
            result = closed ? d.result() : -1;
            return result;
        });
        s.item(links, "Editor odkazov")->trigger();
        QVERIFY(back);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kLinksNotRead)});
        QCOMPARE(s.dir.bytes("Links.ini"), stored);
        QCOMPARE(s.captions(links), (QStringList{"a", "-", "Editor odkazov"}));

        // Saving refuses a file it could not read instead of writing the
        // one section over all the others.
        QVERIFY(QFile::rename(path, aside));
        QVERIFY(QDir().mkdir(path));
        LinksFile unread(path);
        QVERIFY(!unread.readable());
        QString why;
        QVERIFY(!save_links_section(unread, "WWW", {{"b", "https://b"}}, &why));
        QCOMPARE(why, QString::fromUtf8(kLinksNotSaved));
        QVERIFY(QDir().rmdir(path));
        QVERIFY(QFile::rename(aside, path));
        QCOMPARE(s.dir.bytes("Links.ini"), stored);
    }

    // A "Links.ini" of the old program, in windows-1250: the menus read it
    // right, and saving one section in the editor writes that section in
    // windows-1250 and leaves the other one's bytes, its link included. A
    // name with characters windows-1250 lacks is refused at "Pridať" with
    // them named, and the edits stay for the user to mend.
    void old_windows1250_file()
    {
        Script script;
        Shell s;
        const QByteArray weather = to_windows1250("[METEO]\r\nČeské počasie=https://www.chmi.cz/?mesto=Plzeň\r\n\r\n");
        s.writeLinks(weather + to_windows1250("[WWW]\r\nSNA=https://www.sna.sk/\r\n"));
        QMenu weatherMenu, links;
        shell_hooks().buildLinkMenus(&weatherMenu, &links);
        QCOMPARE(s.captions(weatherMenu), (QStringList{"České počasie", "-", "Editor odkazov"}));
        QCOMPARE(s.item(weatherMenu, "České počasie")->toolTip(), QString("https://www.chmi.cz/?mesto=Plzeň"));
        ModalScript modal([&](QDialog &d) {
            auto &e = static_cast<TfEditorOdkazu &>(d);
            d.show();
            e.nameEdit()->setText("Letisko Žilina → Año");
            e.linkEdit()->setText("https://lzza.sk/");
            [&] {
                QVERIFY(e.addButton()->isEnabled());
                e.addButton()->click();
                QCOMPARE(e.list()->topLevelItemCount(), 1);
                QCOMPARE(e.nameEdit()->text(), QString("Letisko Žilina → Año"));
            }();
            e.nameEdit()->setText("Letisko Žilina");
            e.addButton()->click();
            e.saveButton()->click();
            e.closeButton()->click();
            return d.result();
        });
        s.item(links, "Editor odkazov")->trigger();
        QCOMPARE(s.dir.bytes("Links.ini"),
                 weather + to_windows1250("[WWW]\r\nSNA=https://www.sna.sk/\r\nLetisko Žilina=https://lzza.sk/\r\n"));
        QCOMPARE(s.captions(links), (QStringList{"SNA", "Letisko Žilina", "-", "Editor odkazov"}));
        QCOMPARE(script.texts(), QStringList{"Znaky → (U+2192), ñ (U+00F1) nemožno uložiť do súboru \"Links.ini\"."});
    }

    void editor_save_failure_is_reported()
    {
        Script script;
        QTemporaryDir dir;
        TfEditorOdkazu editor(dir.filePath("missing/Links.ini"), "WWW");
        editor.show();
        editor.nameEdit()->setText("a");
        editor.linkEdit()->setText("https://a");
        editor.addButton()->click();
        editor.saveButton()->click();
        QCOMPARE(script.texts(), QStringList{"Odkazy nemožno uložiť do súboru \"Links.ini\"."});
    }

    // The transfer window shows its line about an unencrypted connection
    // whole, and stays centred with it.
    void transferWindowShowsTheUnencryptedLineWhole()
    {
        Td_send window;
        window.setUnencrypted(true);
        window.setFile(QStringLiteral("2026_03_05_09_07_12345678_backup.vlm"));
        window.setActivity(QStringLiteral("Posielanie súboru na FTP server."));
        QCOMPARE(window.nesifrovane->text(), QString::fromUtf8(kFtpUnencrypted));
        const QStringList clipped = test::clipped_when_shown(&window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            QVERIFY((window.geometry().center() - screen->availableGeometry().center()).manhattanLength() <= 2);
    }
};

VELMORA_TEST_MAIN(TestOnlineWindows)
#include "test_online_windows.moc"
