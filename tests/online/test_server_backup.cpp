// The server backup's flow with a scripted transfer and a fixed clock.
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <optional>

#include "online/server_backup.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
// A server's directory of the club as a map of names to contents.
struct FakeFtp : FtpTransfer {
    // Each error stays default-constructed until a test sets it, and the fake treats that value as
    // success, as the `return {}` paths show; a set error is returned unchanged by its step.
    FtpError connectError, makeError, uploadError, renameError;
    QStringList dirs;  // existing directories
    // Every call is logged as its verb plus argument, in order, so a test can compare the whole
    // sequence or look for one step.
    QStringList calls;
    QMap<QString, QByteArray> files;
    // remoteSize subtracts this from the stored length, so 1 makes a file the server confirmed
    // look one byte short of the local copy.
    int lost = 0;  // bytes the server lost of a file it confirmed
    FtpError connect() override
    {
        calls << "connect";
        return connectError;
    }
    bool changeDirectory(const QString &dir) override
    {
        calls << "cd " + dir;
        // Only directories in dirs are found; makeDirectory adds one only when makeError is ok,
        // which lets the backup's second cd after mkdir succeed.
        return dirs.contains(dir);
    }
    FtpError makeDirectory(const QString &dir) override
    {
        calls << "mkdir " + dir;
        if (makeError.ok()) dirs << dir;
        return makeError;
    }
    FtpError upload(const QString &path, const QString &name, const std::function<bool(qint64, qint64)> &progress) override
    {
        calls << "put " + name;
        // "part" is stored before any progress call, so a cancel or failure leaves a partial file
        // under the temporary name for the backup to delete.
        files[name] = "part";
        // Progress is reported at 50 and 100 of 100 bytes. The first test's bar shows these as 62
        // and 99, so cancelAtBar 62 sets the cancel flag right after the first call. A cancel
        // returns an error with an empty detail.
        if (!progress(50, 100) || !progress(100, 100)) return {"Operácia bola zrušená.", ""};
        // The upload error comes only after full progress, so the temporary file still holds
        // "part".
        if (!uploadError.ok()) return uploadError;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // Only a successful upload replaces "part" with the local file's real bytes.
        files[name] = f.readAll();
        return {};
    }
    qint64 remoteSize(const QString &name) override
    {
        calls << "size " + name;
        // A name the fake does not hold reports -1.
        return files.contains(name) ? files[name].size() - lost : -1;
    }
    FtpError rename(const QString &from, const QString &to) override
    {
        calls << "rename " + from + " " + to;
        // A refused rename leaves both the temporary file and any earlier file of the target name
        // as they were.
        if (!renameError.ok()) return renameError;
        // take moves the content, so the temporary name disappears and an earlier file of the same
        // target name is overwritten.
        files[to] = files.take(from);
        return {};
    }
    void remove(const QString &name) override
    {
        calls << "delete " + name;
        files.remove(name);
    }
    void disconnect() override { calls << "quit"; }
};

// Collects each callback the backup makes through BackupReporter: activity texts, bar values,
// error messages, (message, detail) reports and the final sent text.
struct Run {
    QStringList activities, errors, sent;
    QList<std::pair<QString, QString>> reports;
    QList<int> bar;
    bool cancel = false;
    // The default of -1 never equals a bar value seen here, so no cancel happens unless a test
    // sets one.
    int cancelAtBar = -1;  // "Zrušiť operáciu" once the bar shows this
    // The lambdas capture this, so the Run must outlive the backup call that uses its reporter.
    BackupReporter reporter()
    {
        return {[this](const QString &a) { activities << a; },
                [this](int p) {
                    bar << p;
                    if (p == cancelAtBar) cancel = true;
                },
                [this] { return cancel; },
                [this](const QString &e) { errors << e; },
                [this](const QString &m, const QString &d) {
                    reports << std::pair{m, d};
                },
                [this](const QString &s) { sent << s; }};
    }
};

// The input clock is 09:05:59 and the name keeps only minutes, so every run in this file produces
// the same name.
const QString kName = "2024_03_07_09_05_12345678_backup.vlm";
// names() shows the suffix is the draw written in base 36 between "." and ".part".
const QString kTemporary = kName + ".0.part";  // the scripted random draw is 0
}  // namespace

// One QTemporaryDir serves every test function, so each test deletes the local files it leaves
// before the next one checks leftovers.
class TestServerBackup : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Supplies the random draw and the scripted answers to questions; names() replaces its random
    // and resets it afterwards.
    test::Script script;
    // The copy writes the 15 bytes "SQLite format 3" and counts as made only if the file opens and
    // the write returns more than zero.
    ServerBackupInput input(const QString &ico = "12345678")
    {
        return {ico, "klub/", dir.path(), QDateTime(QDate(2024, 3, 7), QTime(9, 5, 59)), [](const QString &path) {
                    QFile f(path);
                    return f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") > 0 ? BackupStatus::Made : BackupStatus::Failed;
                }};
    }
    // Lists plain files only; hidden files need the Hidden filter, as in
    // failed_copy_keeps_the_earlier_local_copy.
    QStringList leftovers() { return QDir(dir.path()).entryList(QDir::Files); }

private slots:
    void names()
    {
        QCOMPARE(backup_file_name(QDateTime(QDate(2024, 3, 7), QTime(9, 5)), "123"), QString("2024_03_07_09_05_123_backup.vlm"));
        // Extra trailing slashes of the base are dropped before "/web/zaloha/" and the ico are
        // appended.
        QCOMPARE(backup_server_directory("/klub//", "123"), QString("/klub/web/zaloha/123"));
        script.random = [](int bound) { return bound - 1; };
        // A draw of bound - 1 gives (1 << 30) - 1, so the bound is 1 << 30 and the suffix has at
        // most six base-36 digits.
        QCOMPARE(backup_temporary_name("a.vlm"), QString("a.vlm.") + QString::number((1 << 30) - 1, 36) + ".part");
        script.random = nullptr;
    }

    // The first upload makes the directory; a second in the same minute finds
    // it and replaces the file of the same name. Each goes up under the
    // temporary name, takes its own name once the server confirmed it, says
    // where it is and deletes its local copy.
    void first_makes_directory_second_finds_it()
    {
        FakeFtp ftp;
        Run first;
        QCOMPARE(run_server_backup(input(), ftp, first.reporter()), BackupOutcome::Sent);
        // The first cd fails because dirs is empty, so the backup runs mkdir, changes into the
        // directory again, uploads under the temporary name, checks its size and only then
        // renames.
        QCOMPARE(ftp.calls,
                 (QStringList{"connect", "cd /klub/web/zaloha/12345678", "mkdir /klub/web/zaloha/12345678", "cd /klub/web/zaloha/12345678",
                              "put " + kTemporary, "size " + kTemporary, "rename " + kTemporary + " " + kName, "quit"}));
        QCOMPARE(first.activities,
                 (QStringList{"Pripájanie na FTP server.", "Zmena adresára servera FTP.", "Vytváranie adresára na FTP serveri.",
                              "Posielanie súboru na FTP server.", "ukladanie dát na server"}));
        // All bytes handed over is not yet the file on the server.
        QCOMPARE(first.bar, (QList<int>{0, 25, 62, 99, 100}));
        // After the rename only the final name remains, holding the local bytes.
        QCOMPARE(ftp.files, (QMap<QString, QByteArray>{{kName, "SQLite format 3"}}));
        QVERIFY(first.errors.isEmpty());
        QCOMPARE(
            first.sent,
            QStringList{"Záloha databázy bola odoslaná na server správcu.\rJe uložená v adresári klubu 12345678 ako súbor " + kName + "."});
        // The local copy is deleted once the server has confirmed the file.
        QVERIFY(leftovers().isEmpty());

        ftp.calls.clear();
        // This stands for a complete copy sent earlier in the same minute; the rename must replace
        // it.
        ftp.files[kName] = "earlier";
        Run second;
        QCOMPARE(run_server_backup(input(), ftp, second.reporter()), BackupOutcome::Sent);
        QVERIFY(!second.activities.contains("Vytváranie adresára na FTP serveri."));
        // The scripted draw is the same, so the second run reuses the same temporary name.
        QCOMPARE(ftp.calls.filter("put").first(), "put " + kTemporary);
        QCOMPARE(ftp.files, (QMap<QString, QByteArray>{{kName, "SQLite format 3"}}));
    }

    // However the upload fails, the file sent earlier under the name stays
    // whole, the temporary file is removed, and the local copy is kept.
    // libcurl's text goes to the error report; a cancel has none.
    void failed_upload_never_replaces_the_earlier_copy_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reported");
        QTest::newRow("disk full") << "upload"
                                   << "Chyba pri posielaní súboru na FTP server.\rdisk full" << true;
        QTest::newRow("cancelled") << "cancel"
                                   << "Chyba pri posielaní súboru na FTP server.\rOperácia bola zrušená." << false;
        QTest::newRow("rename refused") << "rename"
                                        << "Chyba pri posielaní súboru na FTP server.\rrename refused" << true;
        // The size check reports the stored length minus one, so the file counts as refused even
        // though the upload succeeded.
        QTest::newRow("confirmed, but short") << "short"
                                              << "Chyba pri posielaní súboru na FTP server.\r" + QString::fromUtf8(kFtpFileRefused) << true;
    }
    void failed_upload_never_replaces_the_earlier_copy()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(bool, reported);
        FakeFtp ftp;
        ftp.dirs << "/klub/web/zaloha/12345678";
        ftp.files[kName] = "earlier";
        if (failure == u"upload") ftp.uploadError = {"disk full", "libcurl 18: Transferred a partial file"};
        if (failure == u"rename") ftp.renameError = {"rename refused", "libcurl 21: Quote command returned error"};
        if (failure == u"short") ftp.lost = 1;
        Run run;
        // 62 is the bar value of the first progress call, so the cancel comes partway through the
        // upload.
        if (failure == u"cancel") run.cancelAtBar = 62;
        QCOMPARE(run_server_backup(input(), ftp, run.reporter()), BackupOutcome::SendFailed);
        QCOMPARE(run.errors, QStringList{message});
        QCOMPARE(run.reports.size(), reported ? 1 : 0);
        if (reported) QCOMPARE(run.reports[0].first, message);
        QVERIFY(run.reports.isEmpty() || !run.reports[0].second.isEmpty());
        QVERIFY(!run.bar.contains(100));
        // Every row must delete the temporary name. After an upload error or a cancel it holds
        // "part"; after a refused rename or a short size it holds the full copy.
        QVERIFY(ftp.calls.contains("delete " + kTemporary));
        QCOMPARE(ftp.calls.last(), QString("quit"));
        QCOMPARE(ftp.files, (QMap<QString, QByteArray>{{kName, "earlier"}}));
        QVERIFY(run.sent.isEmpty());
        // The local copy stays under the final name so it can be sent again.
        QCOMPARE(leftovers(), QStringList{kName});
        QFile::remove(dir.filePath(kName));
    }

    void bad_ico_copies_nothing_data()
    {
        QTest::addColumn<QString>("ico");
        QTest::newRow("empty") << "";
        // Each of these could leave the club's directory or does not form a clean path segment;
        // all are refused before any FTP call or local copy.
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

    // Every failure before the upload keeps the local copy and closes the
    // connection.
    void failures_keep_local_copy()
    {
        {
            FakeFtp ftp;
            // A login error goes to ConnectFailed and adds the connection message before the send
            // message.
            ftp.connectError = {"login refused", "libcurl 67: Login denied"};
            Run run;
            QCOMPARE(run_server_backup(input(), ftp, run.reporter()), BackupOutcome::ConnectFailed);
            // The connection message, then the error message with the reason.
            QCOMPARE(run.errors,
                     (QStringList{"Nepodarilo sa pripojiť na server.", "Chyba pri posielaní súboru na FTP server.\rlogin refused"}));
            QCOMPARE(run.reports, (QList<std::pair<QString, QString>>{
                                      {"Chyba pri posielaní súboru na FTP server.\rlogin refused", "libcurl 67: Login denied"}}));
            // The connection is closed even when connecting failed.
            QCOMPARE(ftp.calls.last(), QString("quit"));
        }
        {
            FakeFtp ftp;
            Run run;
            // When cancel is already true before anything starts, the outcome is SendFailed, not
            // ConnectFailed.
            run.cancel = true;
            QCOMPARE(run_server_backup(input(), ftp, run.reporter()), BackupOutcome::SendFailed);
            QCOMPARE(run.errors.size(), 1);
            QVERIFY(run.errors[0].startsWith("Chyba pri posielaní súboru na FTP server.\r"));
            QCOMPARE(ftp.calls.last(), QString("quit"));
        }
        {
            FakeFtp ftp;
            // This error has no detail and no report is expected, as with the cancel row of the
            // upload test.
            ftp.makeError = {"550 denied", ""};
            Run run;
            QCOMPARE(run_server_backup(input(), ftp, run.reporter()), BackupOutcome::SendFailed);
            QCOMPARE(run.errors, QStringList{"Chyba pri posielaní súboru na FTP server.\r550 denied"});
            QVERIFY(run.reports.isEmpty());
        }
        // All three blocks produce the same name at the fixed clock, so one file remains.
        QCOMPARE(leftovers(), QStringList{kName});
        QFile::remove(dir.filePath(leftovers().first()));

        FakeFtp ftp;
        Run run;
        ServerBackupInput in = input();
        // The file is created but reported as failed; the backup must remove it, so nothing is
        // left.
        in.copyDatabase = [](const QString &path) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            return BackupStatus::Failed;
        };
        QCOMPARE(run_server_backup(in, ftp, run.reporter()), BackupOutcome::CopyFailed);
        QCOMPARE(run.errors, QStringList{"Nepodarilo sa vytvoriť súbor pre zaslanie na server."});
        QVERIFY(ftp.calls.isEmpty());
        QVERIFY(leftovers().isEmpty());
    }

    // A local copy that is not made leaves an earlier copy of the same name
    // (one whose sending failed in this minute) as it was, sends nothing and
    // says why: "Nie" to the lock question gives the other backups' text.
    void failed_copy_keeps_the_earlier_local_copy_data()
    {
        QTest::addColumn<bool>("writerHoldsTheDatabase");
        QTest::addColumn<QString>("message");
        QTest::newRow("copy failed") << false << QString::fromUtf8(kBackupCopyFailed);
        QTest::newRow("another PC writes, Nie") << true << QString::fromUtf8(kBackupGaveUpMessage);
    }
    void failed_copy_keeps_the_earlier_local_copy()
    {
        QFETCH(bool, writerHoldsTheDatabase);
        QFETCH(QString, message);
        test::TempClubDb club;
        QFile earlier(dir.filePath(kName));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier copy");
        earlier.close();
        ServerBackupInput in = input();
        // Copying fails because the source is missing, or because another writer holds the club
        // database.
        const QString database = writerHoldsTheDatabase ? club.path() : dir.filePath("missing.vlm");
        in.copyDatabase = [database](const QString &path) { return copy_file_replacing(database, path); };
        std::optional<test::OtherWriter> writer;
        if (writerHoldsTheDatabase) {
            writer.emplace(club);
            // With readers shut out, the copy asks whether to wait; the scripted kNo answer makes
            // it give up.
            writer->keepReadersOut();
            script.answer(kNo);
        }
        FakeFtp ftp;
        Run run;
        QCOMPARE(run_server_backup(in, ftp, run.reporter()), BackupOutcome::CopyFailed);
        QCOMPARE(run.errors, QStringList{message});
        QVERIFY(ftp.calls.isEmpty());
        // Hidden is included so that no hidden temporary or journal file can escape the check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kName});
        QCOMPARE(test::file_bytes(dir.filePath(kName)), QByteArray("earlier copy"));
        QFile::remove(dir.filePath(kName));
    }
};

VELMORA_TEST_MAIN(TestServerBackup)
#include "test_server_backup.moc"
