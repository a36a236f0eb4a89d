// The server backup against a real FTP server on 127.0.0.1: a small pyftpdlib
// server the test starts on a free port with a temporary root, and HOME
// pointing at a folder whose .netrc holds the account's password.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include "core/base/paths.h"
#include "core/settings/settings.h"
#include "online/ftp_transfer.h"
#include "online/server_backup.h"
#include "online/widgets/td_send.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

const QString kUser = QStringLiteral("spravca9");
const QString kPassword = QStringLiteral("Tajne-Heslo7");
const QString kIco = QStringLiteral("36012345");

// usage: server.py ROOT USER PASSWORD READ_LIMIT (bytes a second, 0: none)
const char *kServerScript = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
import logging
logging.disable(logging.CRITICAL)
auth = DummyAuthorizer()
auth.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = auth
handler.auth_failed_timeout = 0.1
if int(sys.argv[4]) > 0:
    dtp = ThrottledDTPHandler
    dtp.read_limit = int(sys.argv[4])
    handler.dtp_handler = dtp
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
)";

// A python that has pyftpdlib, or empty.
QString python_with_pyftpdlib()
{
    QStringList candidates{QStandardPaths::findExecutable(QStringLiteral("python3")), QStringLiteral("/usr/bin/python3")};
    for (const QString &py : candidates) {
        if (py.isEmpty() || !QFileInfo(py).isExecutable()) continue;
        QProcess probe;
        probe.start(py, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) return py;
    }
    return QString();
}

class FtpServer {
public:
    explicit FtpServer(int readLimit = 0)
    {
        const QString python = python_with_pyftpdlib();
        if (python.isEmpty()) return;
        QFile script(dir_.filePath(QStringLiteral("server.py")));
        script.open(QIODevice::WriteOnly);
        script.write(kServerScript);
        script.close();
        QDir(dir_.path()).mkdir(QStringLiteral("root"));
        process_.start(python, {script.fileName(), root(), kUser, kPassword, QString::number(readLimit)});
        if (process_.waitForReadyRead(10000)) port_ = process_.readLine().trimmed().toInt();
    }
    ~FtpServer()
    {
        process_.kill();
        process_.waitForFinished();
    }
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    QString root() const { return dir_.filePath(QStringLiteral("root")); }
    QString clubDir() const { return root() + QStringLiteral("/adresar_webu/web/zaloha/") + kIco; }
    QStringList stored() const { return QDir(clubDir()).entryList(QDir::Files); }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

#define REQUIRE_SERVER(server)                                                                   \
    do {                                                                                         \
        if (!(server).running()) QSKIP("python3-pyftpdlib is not installed (scripts/setup.sh)"); \
    } while (false)

int closed_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();  // closed again when probe goes
}

// What the menu handler needs: the server, an open club database, the
// program directory for the local copy and the recorded messages.
struct Installation {
    explicit Installation(int readLimit = 0) : server(readLimit) {}
    FtpServer server;
    test::TempClubDb club;
    test::TempProgramDir dir;
    test::Script script;
};

struct Recorder {
    QStringList activities, errors;
    QList<int> bar;
    std::function<bool()> cancel = [] { return false; };
    BackupReporter reporter()
    {
        return {[this](const QString &a) { activities << a; }, [this](int p) { bar << p; }, [this] { return cancel(); },
                [this](const QString &e) { errors << e; }};
    }
};

}  // namespace

class TestServerUpload : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    QByteArray savedHome_;
    ProgramSettings savedSettings_;

    void writeNetrc(const QString &password)
    {
        QFile netrc(home_.filePath(QStringLiteral(".netrc")));
        QVERIFY(netrc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        netrc.write(("machine 127.0.0.1 login " + kUser + " password " + password + "\n").toUtf8());
        netrc.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void pointSettingsAt(const FtpServer &server, const QString &databasePath)
    {
        settings().data = databasePath;
        settings().klub_ICO = kIco;
        settings().ftp_server = QStringLiteral("127.0.0.1:") + QString::number(server.port());
        settings().ftp_pouzivatel = kUser;
        settings().ftp_adresar = QStringLiteral("adresar_webu");
    }
    static QStringList localCopies(const test::TempProgramDir &dir)
    {
        return QDir(dir.path()).entryList({QStringLiteral("*_backup.vlm")}, QDir::Files);
    }

private slots:
    void initTestCase()
    {
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home_.path()));
        savedSettings_ = settings();
    }
    void init() { writeNetrc(kPassword); }
    void cleanup() { settings() = savedSettings_; }
    void cleanupTestCase() { qputenv("HOME", savedHome_); }

    // The first upload makes the club's directory, a second finds it; two in
    // one minute leave one file, the second's, whole.
    void directoryMadeOnceAndSameMinuteReplaces()
    {
        FtpServer server;
        REQUIRE_SERVER(server);
        QTemporaryDir local;
        QByteArray content(300000, 'a');
        ServerBackupInput in{kIco, QStringLiteral("/adresar_webu/"), local.path(), QDateTime(QDate(2024, 3, 7), QTime(9, 5, 10)),
                             [&content](const QString &path) {
                                 QFile f(path);
                                 return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
                             }};
        const std::atomic<bool> noCancel{false};
        const FtpAccount account{QStringLiteral("127.0.0.1:") + QString::number(server.port()), kUser};
        for (int run = 0; run < 2; ++run) {
            CurlFtpTransfer ftp(account, noCancel);
            Recorder rec;
            QCOMPARE(run_server_backup(in, ftp, rec.reporter()), BackupOutcome::Sent);
            QVERIFY2(rec.errors.isEmpty(), qPrintable(rec.errors.join(u'|')));
            QCOMPARE(rec.activities.contains(QString::fromUtf8(kActMakeDir)), run == 0);
            QCOMPARE(rec.bar.first(), 0);
            QCOMPARE(rec.bar.last(), 100);
            QCOMPARE(server.stored(), QStringList{"2024_03_07_09_05_36012345_backup.vlm"});
            QCOMPARE(test::file_bytes(server.clubDir() + QStringLiteral("/2024_03_07_09_05_36012345_backup.vlm")), content);
            QVERIFY(QDir(local.path()).isEmpty());
            content = QByteArray(120000, 'b');
            in.now = in.now.addSecs(40);
        }
    }

    // The menu handler sends a snapshot of the open club database that opens
    // with its rows, and deletes the local copy.
    void handlerSendsTheDatabase()
    {
        Installation at;
        REQUIRE_SERVER(at.server);
        pointSettingsAt(at.server, at.club.path());
        const int rows = at.club.db().scalar(QStringLiteral("SELECT count(*) FROM typ_platby")).toInt();
        QVERIFY(rows > 0);

        Naserversprvcu1Click(nullptr);
        QVERIFY2(at.script.messages.isEmpty(), qPrintable(at.script.texts().join(u'|')));
        QCOMPARE(at.server.stored().size(), 1);
        QVERIFY(at.server.stored().first().endsWith(QStringLiteral("_36012345_backup.vlm")));
        QVERIFY(localCopies(at.dir).isEmpty());
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("arrived"));
            copy.setDatabaseName(at.server.clubDir() + u'/' + at.server.stored().first());
            QVERIFY(copy.open());
            QSqlQuery q(QStringLiteral("SELECT count(*) FROM typ_platby"), copy);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), rows);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("arrived"));
        QVERIFY(!server_backup_running());
    }

    // "Zrušiť operáciu" during a throttled upload ends it with the error
    // message and keeps the local copy; the window is modal to the whole
    // program while it runs.
    void cancelKeepsTheLocalCopy()
    {
        Installation at(4000);
        REQUIRE_SERVER(at.server);
        pointSettingsAt(at.server, at.club.path());
        bool clicked = false, modal = false, framed = true, running = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *window = qobject_cast<Td_send *>(w);
                if (!window || !window->isVisible() || clicked) continue;
                if (window->cinnost->text() != QStringLiteral("ukladanie dát na server")) continue;
                modal = window->windowModality() == Qt::ApplicationModal;
                framed = !(window->windowFlags() & Qt::FramelessWindowHint);
                running = server_backup_running();
                clicked = true;
                window->Button1->click();
            }
        });
        poll.start(10);
        QElapsedTimer took;
        took.start();
        Naserversprvcu1Click(nullptr);
        QVERIFY(clicked);
        QVERIFY(modal);
        QVERIFY(!framed);
        QVERIFY(running);
        QVERIFY(took.elapsed() < 10000);
        QCOMPARE(at.script.texts(), QStringList{"Chyba pri posielaní súboru na FTP server.\rOperácia bola zrušená."});
        QCOMPARE(localCopies(at.dir).size(), 1);
        QVERIFY(!server_backup_running());
        for (QWidget *w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<Td_send *>(w));  // released
    }

    // A wrong password or a closed port: the connection message, then the
    // error message; neither shows the password, the host, the port, the
    // user or the directory.
    void connectionFailures_data()
    {
        QTest::addColumn<bool>("wrongPassword");
        QTest::newRow("wrong password") << true;
        QTest::newRow("closed port") << false;
    }
    void connectionFailures()
    {
        QFETCH(bool, wrongPassword);
        Installation at;
        REQUIRE_SERVER(at.server);
        pointSettingsAt(at.server, at.club.path());
        if (wrongPassword)
            writeNetrc(QStringLiteral("Zle-Heslo99"));
        else
            settings().ftp_server = QStringLiteral("127.0.0.1:") + QString::number(closed_port());

        Naserversprvcu1Click(nullptr);
        const QStringList texts = at.script.texts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], QStringLiteral("Nepodarilo sa pripojiť na server."));
        QVERIFY(texts[1].startsWith(QStringLiteral("Chyba pri posielaní súboru na FTP server.\r")));
        QVERIFY(texts[1].size() > int(qstrlen("Chyba pri posielaní súboru na FTP server.\r")));
        const QString port = settings().ftp_server.section(u':', 1);
        for (const QString &t : texts)
            for (const QString &secret :
                 {kPassword, QStringLiteral("Zle-Heslo99"), QStringLiteral("127.0.0.1"), port, kUser, QStringLiteral("adresar_webu")})
                QVERIFY2(!t.contains(secret), qPrintable(t));
        QCOMPARE(localCopies(at.dir).size(), 1);
        QVERIFY(at.server.stored().isEmpty());
    }

    // An IČO that could leave the club's directory is refused before a copy.
    void badIcoCopiesNothing()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        settings().data = club.path();
        settings().klub_ICO = QStringLiteral("../36012345");
        settings().ftp_server = QStringLiteral("127.0.0.1:") + QString::number(closed_port());
        Naserversprvcu1Click(nullptr);
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kBackupBadIco)});
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.vlm")}, QDir::Files).isEmpty());
        QVERIFY(QDir(dir.path() + QStringLiteral("/..")).entryList({QStringLiteral("*36012345*")}, QDir::Files).isEmpty());
    }
};

VELMORA_TEST_MAIN(TestServerUpload)
#include "test_server_upload.moc"
