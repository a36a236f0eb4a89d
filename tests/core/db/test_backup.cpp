#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <sys/file.h>
#include <unistd.h>

#include "core/base/paths.h"
#include "core/db/backup.h"
#include "core/db/schema.h"
#include "core/db/tdm.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
int members_in(const QString &path)
{
    const QString conn = QStringLiteral("check");
    int n = -1;
    {
        Db db = Db::openSqlite(conn, path);
        n = int(int_of(db.scalar(QStringLiteral("SELECT count(*) FROM osoba"))));
    }
    Db::close(conn);
    return n;
}
// Every row of every club table with its values as stored, dates and
// Booleans written alike in either dialect.
QStringList club_rows(const Db &db)
{
    const SchemaDef schema = parse_schema(read_text_file(test::data_dir() + QStringLiteral("/schema/club.schema")));
    QStringList rows;
    for (const TableDef &t : schema.tables) {
        QStringList names;
        for (const ColumnDef &c : t.columns) names << c.name;
        QStringList tableRows;
        QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), t.name));
        while (q.next()) {
            QStringList values{t.name};
            for (int i = 0; i < t.columns.size(); ++i) {
                const QVariant v = q.value(i);
                if (v.isNull())
                    values << QStringLiteral("<null>");
                else if (t.columns[i].type == ColumnDef::Type::Bool)
                    values << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
                else if (t.columns[i].type == ColumnDef::Type::Date)
                    values << date_of(v).toString(Qt::ISODate);
                else
                    values << v.toString();
            }
            tableRows << values.join(u'|');
        }
        tableRows.sort();
        rows << tableRows;
    }
    return rows;
}
QByteArray bytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}  // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void stopName()
    {
        QCOMPARE(stop_backup_file_name(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))), QStringLiteral("auto_zaloha_5_3_2026_9_7_3.vlm"));
        QCOMPARE(stop_backup_file_name(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0))),
                 QStringLiteral("auto_zaloha_31_12_2026_23_59_0.vlm"));
    }

    // The copy holds what was committed, even while a writer holds its
    // transaction open on the live connection; it replaces an older target
    // and is private to the user.
    void copyOfCommittedData()
    {
        VELMORA_SQLITE_ONLY("a copy of the database file");
        test::TempClubDb club;
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("zaloha/kopia.vlm"));
        QDir().mkpath(out.filePath(QStringLiteral("zaloha")));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old backup");
        old.close();
        club.db().exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko) VALUES (1, 'Prvý')"));
        {
            Transaction tx(club.db());
            club.db().exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko) VALUES (2, 'Neuložený')"));
            QString error;
            QVERIFY2(backup_database(club.path(), target, &error), qPrintable(error));
        }
        QCOMPARE(members_in(target), 1);
        QCOMPARE(members_in(club.path()), 1);
        QCOMPARE(QFileInfo(target).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        // No temporary file is left beside the backup.
        QCOMPARE(QDir(out.filePath(QStringLiteral("zaloha"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("kopia.vlm")});
    }

    // File or server, the backup is a club file that "Výber" opens with
    // every row the club held when it was made, keys, dates, Booleans and
    // amounts alike; a transaction left open meanwhile is not in it.
    void backupOpensThroughVyberWithTheSameRows()
    {
        test::TempClubDb club(QStringLiteral("live"));
        test::seed_flying_club(club.db());
        const test::Leg l = test::leg(1, 1, 10, 45);
        const qint64 flight = test::add_flight(club.db(), l);
        test::add_logbook_row(club.db(), flight, 1, l);
        test::add_payment(club.db(), 7, 1, QStringLiteral("22.50"), true, QDate(2026, 5, 1));
        club.db().exec(QStringLiteral("INSERT INTO obraty (ID, datum, suma) VALUES (2, ?, '-3.25')"), {date_value(QDate(2026, 2, 28))});
        const QStringList before = club_rows(club.db());

        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("zaloha/kopia.vlm"));
        {
            const Db other = club.openOther(QStringLiteral("writer"));
            Transaction tx(other);
            other.exec(QStringLiteral("UPDATE osoba SET konto = '-999.000' WHERE ID = 1"));
            QString error;
            QVERIFY2(backup_database(club.path(), target, &error), qPrintable(error));
        }
        Db::close(QStringLiteral("writer"));
        QCOMPARE(QDir(out.filePath(QStringLiteral("zaloha"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("kopia.vlm")});

        test::Script script;
        script.answer(kOk).file(target);
        QString path = club.path();
        Tdm module(path);
        QVERIFY(module.connect_database_or_ask(true));
        QCOMPARE(module.databasePath(), target);
        QCOMPARE(module.db().dialect(), Dialect::SQLite);
        QCOMPARE(club_rows(module.db()), before);
        // The copy takes new rows after its highest keys.
        const qint64 last = int_of(module.db().scalar(QStringLiteral("SELECT max(id_pokladna) FROM pokladna")));
        QVERIFY(last > 0);
        module.db().exec(QStringLiteral("INSERT INTO pokladna (ID, suma) VALUES (1, '1.00')"));
        QCOMPARE(int_of(module.db().scalar(QStringLiteral("SELECT max(id_pokladna) FROM pokladna"))), last + 1);
    }

    // The live file is never overwritten, whatever the spelling of the target.
    void liveFileIsRefused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("same path") << "same";
        QTest::newRow("other spelling") << "dots";
        QTest::newRow("hard link") << "hardlink";
        QTest::newRow("symbolic link") << "symlink";
    }
    void liveFileIsRefused()
    {
        QFETCH(QString, how);
        VELMORA_SQLITE_ONLY("the live database file");
        test::TempClubDb club;
        club.db().exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko) VALUES (1, 'Prvý')"));
        const QFileInfo live(club.path());
        QString target = club.path();
        if (how == u"dots") target = live.absolutePath() + QStringLiteral("/./../") + live.dir().dirName() + u'/' + live.fileName();
        if (how == u"hardlink") {
            target = live.absolutePath() + QStringLiteral("/link.vlm");
            QCOMPARE(::link(QFile::encodeName(club.path()).constData(), QFile::encodeName(target).constData()), 0);
        }
        if (how == u"symlink") {
            target = live.absolutePath() + QStringLiteral("/symlink.vlm");
            QVERIFY(QFile::link(club.path(), target));
        }
        const QByteArray before = bytes(club.path());
        QString error;
        QVERIFY(!backup_database(club.path(), target, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(bytes(club.path()), before);
        QCOMPARE(members_in(club.path()), 1);
    }

    void failedCopyLeavesNothing()
    {
        QTemporaryDir dir;
        const QString notDb = dir.filePath(QStringLiteral("text.vlm"));
        QFile f(notDb);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plain text, not a database at all, long enough to fill a header.............\n");
        f.close();
        QDir().mkpath(dir.filePath(QStringLiteral("zaloha")));
        QVERIFY(!backup_database(notDb, dir.filePath(QStringLiteral("zaloha/k.vlm"))));
        QVERIFY(!backup_database(dir.filePath(QStringLiteral("missing.vlm")), dir.filePath(QStringLiteral("zaloha/k.vlm"))));
        QVERIFY(!backup_database(QStringLiteral("postgresql://localhost/klub?user=x"), dir.filePath(QStringLiteral("zaloha/k.vlm"))));
        QVERIFY(QDir(dir.filePath(QStringLiteral("zaloha"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A failed copy onto a name that holds an older backup leaves that backup
    // as it was; the size read back is the file's byte count.
    void failedCopyKeepsTheOlderFile()
    {
        QTemporaryDir dir;
        const QString older = dir.filePath(QStringLiteral("kopia.vlm"));
        QFile f(older);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("older backup");
        f.close();
        QCOMPARE(copy_file_replacing(dir.filePath(QStringLiteral("missing.vlm")), older), BackupStatus::Failed);
        QCOMPARE(file_size(older), qint64(12));
        QCOMPARE(file_size(dir.filePath(QStringLiteral("missing.vlm"))), qint64(0));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("older backup"));
    }

    // A backup meets another PC's write as the writes do: it waits the
    // connection's lock wait under the wait cursor, then asks the lock
    // question with the normal pointer; "Áno", once the writer has let go,
    // makes the backup, "Nie" gives up and leaves nothing behind. File or
    // server alike.
    void aWriterIsWaitedFor()
    {
        test::TempClubDb club;
        club.db().exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko) VALUES (1, 'Prvý')"));
        QTemporaryDir out;
        test::Script script;
        QStringList steps;
        backup_wait_cursor() = [&steps](bool busy) { steps << (busy ? QStringLiteral("wait") : QStringLiteral("pointer")); };
        const auto noCursor = qScopeGuard([] { backup_wait_cursor() = nullptr; });
        const QString lockQuestion =
            QStringLiteral("Tabuľka je zamknutá iným používateľom.\rPrajete si zopakovať pokus o zápis/úpravu/mazanie dát?");
        {
            test::OtherWriter writer(club);
            writer.keepReadersOut();
            const auto scripted = interaction().messageBox;
            interaction().messageBox = [&](const QString &text, const QString &caption, int kind) {
                steps << caption;
                writer.rollback();  // the writer is done while the question waits
                return scripted(text, caption, kind);
            };
            script.answer(kYes);
            QCOMPARE(copy_file_replacing(club.path(), out.filePath(QStringLiteral("kopia.vlm"))), BackupStatus::Made);
            interaction().messageBox = scripted;
        }
        QCOMPARE(steps, (QStringList{QStringLiteral("wait"), QStringLiteral("pointer"), QStringLiteral("Tabuľka zamknutá"),
                                     QStringLiteral("wait"), QStringLiteral("pointer")}));
        QCOMPARE(script.texts(), QStringList{lockQuestion});
        QCOMPARE(members_in(out.filePath(QStringLiteral("kopia.vlm"))), 1);

        {
            test::OtherWriter writer(club);
            writer.keepReadersOut();
            script.answer(kNo);
            QCOMPARE(copy_file_replacing(club.path(), out.filePath(QStringLiteral("druha.vlm"))), BackupStatus::GaveUp);
        }
        QCOMPARE(script.texts(), (QStringList{lockQuestion, lockQuestion}));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kopia.vlm")});
    }

    // The hidden copies and journals that killed backups left in a folder go
    // with the next backup into it once they have stood unchanged for a day;
    // a copy that another backup may still be writing stays: one that holds
    // its lock, and a recent one that looks free, as another PC's copy looks
    // where the share keeps locks on each PC apart. Every other file stays.
    void leftoversOfKilledBackupsAreRemoved()
    {
        test::TempClubDb club;
        QTemporaryDir out;
        const QDateTime now = QDateTime::currentDateTime();
        struct File {
            const char *name;
            QDateTime changed;
            bool kept;
        };
        const QList<File> files{
            {".velmora_zaloha_AbC123", now.addDays(-2), false},
            {".velmora_zaloha_AbC123-journal", now.addDays(-2), false},
            {".velmora_zaloha_Zz9xYw-journal", now.addSecs(-25 * 3600), false},
            {".velmora_zaloha_Live01", now.addDays(-2), true},  // locked below
            {".velmora_zaloha_Live01-journal", now.addDays(-2), true},
            {".velmora_zaloha_Inyy01", now.addSecs(-3600), true},
            {".velmora_zaloha_Inyy01-journal", now, true},
            {".velmora_zaloha_Zurn01", now.addDays(-2), true},  // its journal is being written
            {".velmora_zaloha_Zurn01-journal", now, true},
            {".velmora_zaloha_Sam001-journal", now.addSecs(-3600), true},
            {".skryty", now.addDays(-2), true},
            {"ine.vlm", now.addDays(-2), true},
        };
        QStringList expected{QStringLiteral("kopia.vlm")};
        for (const File &file : files) {
            QFile f(out.filePath(QString::fromUtf8(file.name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(64 * 1024, 'x'));
            f.flush();
            QVERIFY(f.setFileTime(file.changed, QFileDevice::FileModificationTime));
            if (file.kept) expected << QString::fromUtf8(file.name);
        }
        QFile running(out.filePath(QStringLiteral(".velmora_zaloha_Live01")));
        QVERIFY(running.open(QIODevice::ReadWrite));
        QCOMPARE(::flock(running.handle(), LOCK_EX | LOCK_NB), 0);

        QCOMPARE(copy_file_replacing(club.path(), out.filePath(QStringLiteral("kopia.vlm"))), BackupStatus::Made);
        expected.sort();
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        QCOMPARE(members_in(out.filePath(QStringLiteral("kopia.vlm"))), 0);
    }

    // The club database in use, file or server, compacts and keeps its rows.
    void compactionOfTheClubDatabase()
    {
        test::TempClubDb club;
        test::Script script;
        club.db().exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko) VALUES (1, 'Prvý')"));
        QVERIFY(compact_and_repair_database(club.path(), QStringLiteral("fHlavnyProgram")));
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(int_of(club.db().scalar(QStringLiteral("SELECT count(*) FROM osoba"))), 1);
    }

    // On the server the club's own tables are vacuumed by name, also under
    // the club's role, which owns the database and its tables but no
    // catalogue: no catalogue is vacuumed, and the server's log gets no
    // warning about one the role may not vacuum.
    void serverCompactionVacuumsTheClubTables()
    {
        if (!test::postgres_mode()) QSKIP("PostgreSQL only: a club file is compacted whole.");
        test::TempClubDb club;
        const Db &db = club.db();
        const QString role = QUrl(club.path()).path().mid(1) + QStringLiteral("_klub");
        db.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role));
        struct DropRole {
            const Db &db;
            const QString &role;
            ~DropRole()
            {
                try {
                    db.exec(QStringLiteral("RESET ROLE"));
                    db.exec(QStringLiteral("REASSIGN OWNED BY %1 TO CURRENT_USER").arg(role));
                    db.exec(QStringLiteral("DROP ROLE %1").arg(role));
                } catch (const DbError &e) {
                    qWarning("role %s not dropped: %s", qPrintable(role), e.what());
                }
            }
        } dropRole{db, role};
        db.exec(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(QUrl(club.path()).path().mid(1), role));
        for (const QString &t : test::club_tables()) db.exec(QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(t, role));
        const auto vacuums = [&](const QString &table) {
            return int_of(db.scalar(QStringLiteral("SELECT vacuum_count + analyze_count FROM pg_stat_all_tables WHERE relname = ?"),
                                    {table.toLower()}));
        };
        const QString log = test::postgres_log();
        const auto warnings = [&] { return log.isEmpty() ? 0 : test::file_bytes(log).count("only superuser"); };
        const qint64 catalogue = vacuums(QStringLiteral("pg_class"));
        const QList<qint64> before = [&] {
            QList<qint64> counts;
            for (const QString &t : test::club_tables()) counts << vacuums(t);
            return counts;
        }();
        const qsizetype warned = warnings();
        db.exec(QStringLiteral("SET ROLE %1").arg(role));
        compact_database(db);
        db.exec(QStringLiteral("RESET ROLE"));
        for (int i = 0; i < before.size(); ++i) QCOMPARE(vacuums(test::club_tables()[i]), before[i] + 2);
        QCOMPARE(vacuums(QStringLiteral("pg_class")), catalogue);
        QCOMPARE(warnings(), warned);
    }

    void compaction()
    {
        test::Script script;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("databaza.vlm"));
        test::build_database(QStringLiteral("club"), path);
        {
            Db db = Db::openSqlite(QStringLiteral("fill"), path);
            Transaction tx(db);
            for (int i = 0; i < 300; ++i)
                db.exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko, adresa) VALUES (?, 'x', ?)"), {i, QString(400, u'a')});
            tx.commit();
            db.exec(QStringLiteral("DELETE FROM osoba WHERE ID > 10"));
        }
        Db::close(QStringLiteral("fill"));
        const qint64 before = QFileInfo(path).size();
        QVERIFY(compact_and_repair_database(path, QStringLiteral("fHlavnyProgram")));
        QVERIFY(QFileInfo(path).size() < before);
        QCOMPARE(members_in(path), 11);
        QVERIFY(script.errors.isEmpty());

        // A damaged file is reported and left where it is.
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(4096 * 3);
            f.write(QByteArray(4096 * 4, '\x5a'));
        }
        QVERIFY(!compact_and_repair_database(path, QStringLiteral("fHlavnyProgram")));
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("Oprava a zhustenie"));
        QCOMPARE(script.errors[0].window, QStringLiteral("fHlavnyProgram"));
        QVERIFY(QFileInfo(path).isFile());
    }
};

VELMORA_TEST_MAIN(TestBackup)
#include "test_backup.moc"
