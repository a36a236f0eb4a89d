// The server backup's flow with a scripted transfer and a fixed clock.
#include <QFile>
#include <QTemporaryDir>

#include "online/server_backup.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
struct FakeFtp : FtpTransfer {
    QString connectError, makeError, uploadError;
    QStringList dirs;  // existing directories
    QStringList calls;
    QByteArray stored;
    QList<int> cancelAt;
    QString connect() override
    {
        calls << "connect";
        return connectError;
    }
    bool changeDirectory(const QString &dir) override
    {
        calls << "cd " + dir;
        return dirs.contains(dir);
    }
    QString makeDirectory(const QString &dir) override
    {
        calls << "mkdir " + dir;
        if (makeError.isEmpty()) dirs << dir;
        return makeError;
    }
    QString upload(const QString &path, const std::function<bool(qint64, qint64)> &progress) override
    {
        calls << "put " + QFileInfo(path).fileName();
        if (!progress(50, 100) || !progress(100, 100)) return "aborted by callback";
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        stored = f.readAll();
        return uploadError;
    }
    void disconnect() override { calls << "quit"; }
};

struct Run {
    QStringList activities, errors;
    QList<int> bar;
    bool cancel = false;
    BackupReporter reporter()
    {
        return {[this](const QString &a) { activities << a; }, [this](int p) { bar << p; }, [this] { return cancel; },
                [this](const QString &e) { errors << e; }};
    }
};
}  // namespace

class TestServerBackup : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    ServerBackupInput input(const QString &ico = "12345678")
    {
        return {ico, "klub/", dir.path(), QDateTime(QDate(2024, 3, 7), QTime(9, 5, 59)), [](const QString &path) {
                    QFile f(path);
                    return f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") > 0;
                }};
    }
    QStringList leftovers() { return QDir(dir.path()).entryList(QDir::Files); }

private slots:
    void names()
    {
        QCOMPARE(backup_file_name(QDateTime(QDate(2024, 3, 7), QTime(9, 5)), "123"), QString("2024_03_07_09_05_123_backup.vlm"));
        QCOMPARE(backup_server_directory("/klub//", "123"), QString("/klub/web/zaloha/123"));
    }

    // The first upload makes the directory; a second in the same minute finds
    // it and stores the same name again; each deletes its local copy.
    void first_makes_directory_second_finds_it()
    {
        FakeFtp ftp;
        Run first;
        QCOMPARE(run_server_backup(input(), ftp, first.reporter()), BackupOutcome::Sent);
        QCOMPARE(ftp.calls, (QStringList{"connect", "cd /klub/web/zaloha/12345678", "mkdir /klub/web/zaloha/12345678",
                                         "cd /klub/web/zaloha/12345678", "put 2024_03_07_09_05_12345678_backup.vlm", "quit"}));
        QCOMPARE(first.activities,
                 (QStringList{"Pripájanie na FTP server.", "Zmena adresára servera FTP.", "Vytváranie adresára na FTP serveri.",
                              "Posielanie súboru na FTP server.", "ukladanie dát na server"}));
        QCOMPARE(first.bar, (QList<int>{0, 25, 62, 100, 100}));
        QCOMPARE(ftp.stored, QByteArray("SQLite format 3"));
        QVERIFY(first.errors.isEmpty());
        QVERIFY(leftovers().isEmpty());

        ftp.calls.clear();
        Run second;
        QCOMPARE(run_server_backup(input(), ftp, second.reporter()), BackupOutcome::Sent);
        QVERIFY(!second.activities.contains("Vytváranie adresára na FTP serveri."));
        QCOMPARE(ftp.calls.filter("put").first(), QString("put 2024_03_07_09_05_12345678_backup.vlm"));
    }

    void bad_ico_copies_nothing_data()
    {
        QTest::addColumn<QString>("ico");
        QTest::newRow("empty") << "";
        QTest::newRow("parent") << "../x";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("blank") << "123 45";
    }
    void bad_ico_copies_nothing()
    {
        QFETCH(QString, ico);
        FakeFtp ftp;
        Run run;
        QCOMPARE(run_server_backup(input(ico), ftp, run.reporter()), BackupOutcome::Refused);
        QCOMPARE(run.errors, QStringList{QString::fromUtf8(kBackupBadIco)});
        QVERIFY(ftp.calls.isEmpty());
        QVERIFY(leftovers().isEmpty());
    }

    // Every failure after the copy keeps it and closes the connection.
    void failures_keep_local_copy()
    {
        {
            FakeFtp ftp;
            ftp.connectError = "login denied for pw secret";
            Run run;
            QCOMPARE(run_server_backup(input(), ftp, run.reporter()), BackupOutcome::ConnectFailed);
            // The connection message, then the error message with the reason.
            QCOMPARE(run.errors, (QStringList{"Nepodarilo sa pripojiť na server.",
                                              "Chyba pri posielaní súboru na FTP server.\rlogin denied for pw secret"}));
            QCOMPARE(ftp.calls.last(), QString("quit"));
        }
        {
            FakeFtp ftp;
            Run run;
            run.cancel = true;
            QCOMPARE(run_server_backup(input(), ftp, run.reporter()), BackupOutcome::SendFailed);
            QCOMPARE(run.errors.size(), 1);
            QVERIFY(run.errors[0].startsWith("Chyba pri posielaní súboru na FTP server.\r"));
            QCOMPARE(ftp.calls.last(), QString("quit"));
        }
        {
            FakeFtp ftp;
            ftp.makeError = "550 denied";
            Run run;
            QCOMPARE(run_server_backup(input(), ftp, run.reporter()), BackupOutcome::SendFailed);
            QCOMPARE(run.errors, QStringList{"Chyba pri posielaní súboru na FTP server.\r550 denied"});
        }
        QCOMPARE(leftovers(), QStringList{"2024_03_07_09_05_12345678_backup.vlm"});
        QFile::remove(dir.filePath(leftovers().first()));

        FakeFtp ftp;
        Run run;
        ServerBackupInput in = input();
        in.copyDatabase = [](const QString &path) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            return false;
        };
        QCOMPARE(run_server_backup(in, ftp, run.reporter()), BackupOutcome::CopyFailed);
        QCOMPARE(run.errors, QStringList{"Nepodarilo sa vytvoriť súbor pre zaslanie na server."});
        QVERIFY(ftp.calls.isEmpty());
        QVERIFY(leftovers().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestServerBackup)
#include "test_server_backup.moc"
