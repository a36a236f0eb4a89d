// The server backup against a real FTP server on 127.0.0.1: a small pyftpdlib
// server the test starts on a free port with a temporary root, speaking TLS
// with a certificate from a throwaway authority the test makes, and HOME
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
#include <algorithm>

#include "core/base/paths.h"
#include "core/settings/settings.h"
#include "online/ftp_transfer.h"
#include "online/server_backup.h"
#include "online/widgets/td_send.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

const QString kUser = QStringLiteral("spravca9");
const QString kPassword = QStringLiteral("Tajne-Heslo7");
const QString kIco = QStringLiteral("36012345");
// The name the handler gives its copy at the scripted clock.
const QDateTime kAt(QDate(2024, 3, 7), QTime(9, 5, 10));
const QString kCopyName = QStringLiteral("2024_03_07_09_05_36012345_backup.vlm");

// usage: server.py ROOT USER PASSWORD READ_LIMIT CERTIFICATE DISK_LIMIT
// READ_LIMIT: bytes a second (0: none); CERTIFICATE: "-" for plain FTP;
// DISK_LIMIT: bytes a stored file may take before the disk is full (0: none).
const char *kServerScript = R"(
import errno, logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
root, user, password = sys.argv[1:4]
read_limit, certificate, disk_limit = int(sys.argv[4]), sys.argv[5], int(sys.argv[6])
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
handler = FTPHandler
dtp = ThrottledDTPHandler if read_limit > 0 else DTPHandler
if certificate != "-":
    from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
    # libcurl starts TLS on a data connection before its transfer command,
    # and a failed write must answer at once instead of closing TLS politely.
    def readable(self):
        return True if self._ssl_accepting else super(tls_dtp, self).readable()
    def handle_error(self):
        self._error = True
        DTPHandler.handle_error(self)
    bases = (TLS_DTPHandler, ThrottledDTPHandler) if read_limit > 0 else (TLS_DTPHandler,)
    tls_dtp = type("TlsDtp", bases, {"readable": readable, "handle_error": handle_error})
    dtp = tls_dtp
    handler = TLS_FTPHandler
    handler.certfile = certificate
    # TLS 1.2: the tickets TLS 1.3 sends after the handshake, unread by an
    # uploading client, make its close a reset that drops the file's tail.
    from OpenSSL import SSL
    handler.ssl_options |= SSL.OP_NO_TLSv1_3
if read_limit > 0:
    dtp.read_limit = read_limit
class LimitedFile:
    def __init__(self, f):
        self.f, self.left = f, disk_limit
    def write(self, data):
        if len(data) > self.left:
            self.f.write(data[:self.left])
            self.left = 0
            raise OSError(errno.ENOSPC, "No space left on device")
        self.left -= len(data)
        return self.f.write(data)
    def __getattr__(self, name):
        return getattr(self.f, name)
class LimitedFS(AbstractedFS):
    def open(self, filename, mode):
        f = super().open(filename, mode)
        return LimitedFile(f) if disk_limit > 0 and "w" in mode else f
handler.abstracted_fs = LimitedFS
handler.dtp_handler = dtp
handler.authorizer = auth
handler.auth_failed_timeout = 0.1
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
)";

// A python that has pyftpdlib and its TLS support, or empty.
QString python_with_pyftpdlib()
{
    QStringList candidates{QStandardPaths::findExecutable(QStringLiteral("python3")), QStringLiteral("/usr/bin/python3")};
    for (const QString &py : candidates) {
        if (py.isEmpty() || !QFileInfo(py).isExecutable()) continue;
        QProcess probe;
        probe.start(py, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib, OpenSSL")});
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) return py;
    }
    return QString();
}

// A throwaway certificate authority, the certificate for 127.0.0.1 it
// signed (with its key, as the server reads it) and a second authority
// that signed nothing of the server's.
class Certificates {
public:
    Certificates()
    {
        ok_ = run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "ca.key", "-out",
                   "ca.pem", "-days", "2", "-subj", "/CN=Velmora test CA"}) &&
              run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "other.key", "-out",
                   "other.pem", "-days", "2", "-subj", "/CN=Another CA"}) &&
              run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "server.key", "-out",
                   "server.csr", "-subj", "/CN=127.0.0.1"}) &&
              write("ext.cnf", "subjectAltName=IP:127.0.0.1\n") &&
              run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out", "server.crt",
                   "-days", "2", "-extfile", "ext.cnf"}) &&
              write("server.pem", test::file_bytes(dir_.filePath("server.crt")) + test::file_bytes(dir_.filePath("server.key")));
    }
    bool ok() const { return ok_; }
    QString ca() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    QString otherCa() const { return dir_.filePath(QStringLiteral("other.pem")); }
    QString server() const { return dir_.filePath(QStringLiteral("server.pem")); }

private:
    bool run(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    bool write(const QString &name, const QByteArray &content)
    {
        QFile f(dir_.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }
    QTemporaryDir dir_;
    bool ok_ = false;
};

const Certificates &certificates()
{
    static const Certificates made;
    return made;
}

struct ServerOptions {
    bool tls = true;
    int readLimit = 0;
    int diskLimit = 0;
};

class FtpServer {
public:
    explicit FtpServer(ServerOptions options = {})
    {
        const QString python = python_with_pyftpdlib();
        if (python.isEmpty() || (options.tls && !certificates().ok())) return;
        QFile script(dir_.filePath(QStringLiteral("server.py")));
        script.open(QIODevice::WriteOnly);
        script.write(kServerScript);
        script.close();
        QDir(dir_.path()).mkdir(QStringLiteral("root"));
        process_.start(python, {script.fileName(), root(), kUser, kPassword, QString::number(options.readLimit),
                                options.tls ? certificates().server() : QStringLiteral("-"), QString::number(options.diskLimit)});
        if (process_.waitForReadyRead(10000)) port_ = process_.readLine().trimmed().toInt();
    }
    ~FtpServer()
    {
        process_.kill();
        process_.waitForFinished();
    }
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    QString address() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }
    QString root() const { return dir_.filePath(QStringLiteral("root")); }
    QString clubDir() const { return root() + QStringLiteral("/adresar_webu/web/zaloha/") + kIco; }
    QStringList stored() const { return QDir(clubDir()).entryList(QDir::Files | QDir::Hidden); }
    QByteArray bytes(const QString &name) const { return test::file_bytes(clubDir() + u'/' + name); }
    // A complete copy sent earlier under the name.
    void place(const QString &name, const QByteArray &content) const
    {
        QDir().mkpath(clubDir());
        QFile f(clubDir() + u'/' + name);
        f.open(QIODevice::WriteOnly);
        f.write(content);
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

#define REQUIRE_SERVER(server)                                                                                               \
    do {                                                                                                                     \
        if (!(server).running()) QSKIP("python3-pyftpdlib, python3-openssl or openssl is not installed (scripts/setup.sh)"); \
    } while (false)

int closed_port()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();  // closed again when probe goes
}

// What the menu handler needs: the server, an open club database, the
// program directory for the local copy and the recorded messages, at a
// fixed clock.
struct Installation {
    explicit Installation(ServerOptions options = {}) : server(options) { script.setNow(kAt); }
    // A club file of about a megabyte and a half, as a club's is: the
    // transfer then outruns a slow server's reading.
    void makeClubLarge()
    {
        test::add_member(club.db(), 1, QStringLiteral("Veľký"));
        QString big(1200000, u'x');
        for (int i = 0; i < big.size(); i += 7) big[i] = QChar(u'a' + i % 26);
        club.db().exec(QStringLiteral("UPDATE osoba SET adresa = ? WHERE ID = ?"), {big, 1});
    }
    FtpServer server;
    test::TempClubDb club;
    test::TempProgramDir dir;
    test::Script script;
};

struct Recorder {
    QStringList activities, errors, details, sent;
    QList<int> bar;
    std::function<bool()> cancel = [] { return false; };
    BackupReporter reporter()
    {
        return {[this](const QString &a) { activities << a; },
                [this](int p) { bar << p; },
                [this] { return cancel(); },
                [this](const QString &e) { errors << e; },
                [this](const QString &, const QString &d) { details << d; },
                [this](const QString &s) { sent << s; }};
    }
};

// Every message box waits in an event loop of its own, as a real one does,
// and the deepest nesting of boxes is counted.
struct NestedBoxes {
    explicit NestedBoxes(test::Script &)
    {
        inner = interaction().messageBox;
        interaction().messageBox = [this](const QString &text, const QString &caption, int kind) {
            deepest = std::max(deepest, ++depth);
            QTest::qWait(300);
            const int answer = inner(text, caption, kind);
            --depth;
            return answer;
        };
    }
    std::function<int(const QString &, const QString &, int)> inner;
    int depth = 0, deepest = 0;
};

// Watches the transfer window while the handler runs.
// Looks at the transfer window when it shows and then every 10 ms: a refused
// connection may close it before the first tick of a loaded machine.
struct WindowWatch : QObject {
    std::function<void(Td_send &)> look;
    QTimer poll;
    WindowWatch()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *window = qobject_cast<Td_send *>(w); window && window->isVisible() && look) look(*window);
        });
        poll.start(10);
        qApp->installEventFilter(this);
    }
    ~WindowWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && look)
            if (auto *window = qobject_cast<Td_send *>(watched)) look(*window);
        return false;
    }
};

QStringList local_copies(const test::TempProgramDir &dir)
{
    return QDir(dir.path()).entryList({QStringLiteral("*_backup.vlm")}, QDir::Files);
}

}  // namespace

class TestServerUpload : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    QByteArray savedHome_;
    ProgramSettings savedSettings_;

    QString netrcPath() const { return home_.filePath(QStringLiteral(".netrc")); }
    void writeNetrc(const QString &password, QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
    {
        QFile netrc(netrcPath());
        QVERIFY(netrc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        netrc.write(("machine 127.0.0.1 login " + kUser + " password " + password + "\n").toUtf8());
        netrc.setPermissions(mode);
    }
    void pointSettingsAt(const FtpServer &server, const QString &databasePath)
    {
        settings().data = databasePath;
        settings().klub_ICO = kIco;
        settings().ftp_server = server.address();
        settings().ftp_pouzivatel = kUser;
        settings().ftp_adresar = QStringLiteral("adresar_webu");
    }
    FtpAccount account(const FtpServer &server) const
    {
        FtpAccount a;
        a.server = server.address();
        a.user = kUser;
        a.caFile = certificates().ca();
        return a;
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
    // one minute leave one file, the second's, whole, and no temporary file.
    // The bar stands at 100 only at the end, once the server has the file.
    void directoryMadeOnceAndSameMinuteReplaces()
    {
        FtpServer server;
        REQUIRE_SERVER(server);
        QTemporaryDir local;
        QByteArray content(300000, 'a');
        ServerBackupInput in{kIco, QStringLiteral("/adresar_webu/"), local.path(), kAt, [&content](const QString &path) {
                                 QFile f(path);
                                 return f.open(QIODevice::WriteOnly) && f.write(content) == content.size() ? BackupStatus::Made
                                                                                                           : BackupStatus::Failed;
                             }};
        const std::atomic<bool> noCancel{false};
        for (int run = 0; run < 2; ++run) {
            CurlFtpTransfer ftp(account(server), noCancel);
            Recorder rec;
            QCOMPARE(run_server_backup(in, ftp, rec.reporter()), BackupOutcome::Sent);
            QVERIFY2(rec.errors.isEmpty(), qPrintable(rec.errors.join(u'|')));
            QCOMPARE(rec.activities.contains(QString::fromUtf8(kActMakeDir)), run == 0);
            QCOMPARE(rec.bar.first(), 0);
            QCOMPARE(rec.bar.last(), 100);
            QVERIFY(std::all_of(rec.bar.begin(), rec.bar.end() - 1, [](int p) { return p < 100; }));
            QCOMPARE(server.stored(), QStringList{kCopyName});
            QCOMPARE(server.bytes(kCopyName), content);
            QCOMPARE(rec.sent, QStringList{QString::fromUtf8(kBackupSent).arg(kIco, kCopyName)});
            QVERIFY(QDir(local.path()).isEmpty());
            content = QByteArray(120000, 'b');
            in.now = in.now.addSecs(40);
        }
    }

    // The menu handler sends a snapshot of the open club database that opens
    // with its rows, deletes the local copy and says where the copy is.
    void handlerSendsTheDatabase()
    {
        Installation at;
        REQUIRE_SERVER(at.server);
        pointSettingsAt(at.server, at.club.path());
        const int rows = at.club.db().scalar(QStringLiteral("SELECT count(*) FROM typ_platby")).toInt();
        QVERIFY(rows > 0);

        Naserversprvcu1Click(nullptr, certificates().ca());
        QCOMPARE(at.script.texts(), QStringList{"Záloha databázy bola odoslaná na server správcu.\rJe uložená v adresári klubu 36012345 "
                                                "ako súbor 2024_03_07_09_05_36012345_backup.vlm."});
        QCOMPARE(at.script.messages.first().kind, int(kInformation));
        QCOMPARE(at.server.stored(), QStringList{kCopyName});
        QVERIFY(local_copies(at.dir).isEmpty());
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("arrived"));
            copy.setDatabaseName(at.server.clubDir() + u'/' + kCopyName);
            QVERIFY(copy.open());
            QSqlQuery q(QStringLiteral("SELECT count(*) FROM typ_platby"), copy);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), rows);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("arrived"));
        QVERIFY(!server_backup_running());
    }

    // A server without TLS is refused unless the administrator allowed plain
    // FTP; then nothing is encrypted, whatever the server offers, and the
    // transfer window says so.
    void plainFtpOnlyWhereAllowed_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("sent");
        QTest::newRow("TLS") << true << false << true;
        QTest::newRow("TLS, plain allowed") << true << true << true;
        QTest::newRow("no TLS") << false << false << false;
        QTest::newRow("no TLS, plain allowed") << false << true << true;
    }
    void plainFtpOnlyWhereAllowed()
    {
        QFETCH(bool, tls);
        QFETCH(bool, allowed);
        QFETCH(bool, sent);
        Installation at({tls});
        REQUIRE_SERVER(at.server);
        pointSettingsAt(at.server, at.club.path());
        settings().ftp_bez_tls = allowed;
        bool seen = false, saysPlain = false;
        WindowWatch watch;
        watch.look = [&](Td_send &window) {
            seen = true;
            saysPlain = !window.nesifrovane->isHidden();
        };
        Naserversprvcu1Click(nullptr, certificates().ca());
        QVERIFY(seen);
        QCOMPARE(saysPlain, allowed);
        QCOMPARE(at.server.stored(), sent ? QStringList{kCopyName} : QStringList());
        if (sent) {
            QCOMPARE(at.script.messages.size(), 1);
            QCOMPARE(at.script.messages.first().kind, int(kInformation));
            return;
        }
        QCOMPARE(at.script.texts(),
                 (QStringList{QString::fromUtf8(kFtpConnectFailed), QString::fromUtf8(kFtpSendFailed) + QString::fromUtf8(kFtpNoTls)}));
        QCOMPARE(local_copies(at.dir).size(), 1);
    }

    // "Zrušiť operáciu" during a throttled upload ends it with the error
    // message and keeps the local copy; the complete copy sent earlier in the
    // same minute stays as it was and no part of the cancelled one remains.
    // Until then the bar stood short of 100 while the server held only a
    // part; the window is modal to the whole program while it runs.
    void cancelKeepsTheEarlierCopy()
    {
        Installation at({true, 8000});
        REQUIRE_SERVER(at.server);
        at.makeClubLarge();
        pointSettingsAt(at.server, at.club.path());
        const QByteArray earlier("an earlier complete copy");
        at.server.place(kCopyName, earlier);
        bool clicked = false, modal = false, framed = true, running = false;
        int barAtClick = -1;
        QElapsedTimer storing;
        WindowWatch watch;
        watch.look = [&](Td_send &window) {
            if (clicked || window.cinnost->text() != QStringLiteral("ukladanie dát na server")) return;
            // Long enough for libcurl to hand the whole file to the network.
            if (!storing.isValid()) storing.start();
            if (storing.elapsed() < 2000) return;
            modal = window.windowModality() == Qt::ApplicationModal;
            framed = !(window.windowFlags() & Qt::FramelessWindowHint);
            running = server_backup_running();
            barAtClick = window.ProgressBar1->value();
            clicked = true;
            window.Button1->click();
        };
        QElapsedTimer took;
        took.start();
        Naserversprvcu1Click(nullptr, certificates().ca());
        QVERIFY(clicked);
        QVERIFY(modal);
        QVERIFY(!framed);
        QVERIFY(running);
        QVERIFY2(barAtClick > 25 && barAtClick < 100, qPrintable(QString::number(barAtClick)));
        QVERIFY(took.elapsed() < 15000);
        QCOMPARE(at.script.texts(), QStringList{"Chyba pri posielaní súboru na FTP server.\rOperácia bola zrušená."});
        QVERIFY(at.script.errors.isEmpty());  // the user's own cancel is no failure to report
        QCOMPARE(local_copies(at.dir).size(), 1);
        QTRY_COMPARE(at.server.stored(), QStringList{kCopyName});
        QCOMPARE(at.server.bytes(kCopyName), earlier);
        QVERIFY(!server_backup_running());
        for (QWidget *w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<Td_send *>(w));  // released
    }

    // The server's disk fills during the upload: the message, the error
    // report with libcurl's text, and the earlier copy of that name whole.
    void fullServerDiskKeepsTheEarlierCopy()
    {
        Installation at({true, 0, 300000});
        REQUIRE_SERVER(at.server);
        at.makeClubLarge();
        pointSettingsAt(at.server, at.club.path());
        const QByteArray earlier("an earlier complete copy");
        at.server.place(kCopyName, earlier);
        Naserversprvcu1Click(nullptr, certificates().ca());
        const QString text = QString::fromUtf8(kFtpSendFailed) + QString::fromUtf8(kFtpFileRefused);
        QCOMPARE(at.script.texts(), QStringList{text});
        QCOMPARE(at.script.errors.size(), 1);
        QCOMPARE(at.script.errors[0].message, text);
        QVERIFY(!at.script.errors[0].inputs.isEmpty());
        QCOMPARE(at.server.stored(), QStringList{kCopyName});
        QCOMPARE(at.server.bytes(kCopyName), earlier);
        QCOMPARE(local_copies(at.dir).size(), 1);
    }

    // The connection fails: "Nepodarilo sa pripojiť na server." first, the
    // error message in Slovak once it was closed, then the error report with
    // libcurl's own text. No message shows the password, the host, the port,
    // the user or the directory.
    void connectionFailures_data()
    {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << "password" << kFtpLoginRefused;
        QTest::newRow("closed port") << "port" << kFtpCannotConnect;
        QTest::newRow("server without TLS") << "plain" << kFtpNoTls;
        QTest::newRow("certificate of another authority") << "authority" << kFtpBadCertificate;
    }
    void connectionFailures()
    {
        QFETCH(QString, why);
        QFETCH(QString, expected);
        Installation at({why != u"plain"});
        REQUIRE_SERVER(at.server);
        pointSettingsAt(at.server, at.club.path());
        if (why == u"password") writeNetrc(QStringLiteral("Zle-Heslo99"));
        if (why == u"port") settings().ftp_server = QStringLiteral("127.0.0.1:") + QString::number(closed_port());
        NestedBoxes boxes(at.script);

        Naserversprvcu1Click(nullptr, why == u"authority" ? certificates().otherCa() : certificates().ca());
        const QStringList texts = at.script.texts();
        QCOMPARE(texts, (QStringList{QString::fromUtf8(kFtpConnectFailed), QString::fromUtf8(kFtpSendFailed) + expected}));
        QCOMPARE(boxes.deepest, 1);
        QCOMPARE(at.script.errors.size(), 1);
        QCOMPARE(at.script.errors[0].message, texts[1]);
        QVERIFY2(at.script.errors[0].inputs.startsWith(QStringLiteral("libcurl ")), qPrintable(at.script.errors[0].inputs));
        const QString port = settings().ftp_server.section(u':', 1);
        for (const QString &t : texts + QStringList{at.script.errors[0].inputs})
            for (const QString &secret :
                 {kPassword, QStringLiteral("Zle-Heslo99"), QStringLiteral("127.0.0.1"), port, kUser, QStringLiteral("adresar_webu")})
                QVERIFY2(!t.contains(secret), qPrintable(t));
        QCOMPARE(local_copies(at.dir).size(), 1);
        QVERIFY(at.server.stored().isEmpty());
    }

    // A server that takes the connection and never answers is given up.
    void silentServerTimesOut()
    {
        QTcpServer silent;  // the system completes the connection; nobody answers it
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        FtpAccount a;
        a.server = QStringLiteral("127.0.0.1:") + QString::number(silent.serverPort());
        a.user = kUser;
        a.connectTimeoutSeconds = 1;
        a.lowSpeedSeconds = 1;
        const std::atomic<bool> noCancel{false};
        CurlFtpTransfer ftp(a, noCancel);
        const FtpError e = ftp.connect();
        QCOMPARE(e.message, QString::fromUtf8(kFtpTimedOut));
        QVERIFY2(e.detail.startsWith(QStringLiteral("libcurl 28:")), qPrintable(e.detail));
    }

    // A password file that group or others can read is refused with its
    // name and the fix; nothing is copied or sent, and the transfer itself
    // refuses it too.
    void readableNetrcIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("group") << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        QTest::newRow("others") << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    void readableNetrcIsRefused()
    {
        QFETCH(int, mode);
        Installation at;
        REQUIRE_SERVER(at.server);
        pointSettingsAt(at.server, at.club.path());
        writeNetrc(kPassword, QFileDevice::Permissions(mode));
        Naserversprvcu1Click(nullptr, certificates().ca());
        const QString refusal = QStringLiteral(
                                    "Súbor %1 s heslom pre server FTP môžu čítať aj iní používatelia počítača, preto sa nič neposlalo.\r"
                                    "Povoľte ho len vlastníkovi (práva 600): chmod 600 %1")
                                    .arg(netrcPath());
        QCOMPARE(at.script.texts(), QStringList{refusal});
        QVERIFY(local_copies(at.dir).isEmpty());
        QVERIFY(at.server.stored().isEmpty());

        const std::atomic<bool> noCancel{false};
        CurlFtpTransfer ftp(account(at.server), noCancel);
        QCOMPARE(ftp.connect().message, refusal);
        QVERIFY(netrc_refusal(home_.filePath(QStringLiteral("none"))).isEmpty());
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
