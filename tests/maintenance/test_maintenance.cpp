/*
 * Checks the maintenance functions without the menu layer, passing the database handle, path and
 * clock in explicitly: backup file names, backup_now into the program's zaloha folder,
 * backup_to_file refusing the live file under other spellings, the interactive backup step before
 * a new or empty database, backups beside another connection's write, emptying the database, and
 * the database information figures. Backups report through BackupResult, an ok flag with a
 * message, which is what most cases compare. Questions and file choices come from test::Script,
 * queued before the call and consumed in order.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/base/value_texts.h"
#include "core/db/tdm.h"
#include "maintenance/maintenance.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
// The table name is spliced into the SQL text, so only fixed names are passed.
qint64 rows_in(const Db &db, const QString &table) { return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table))); }
// On failure QVERIFY records it and returns from this helper only; the calling case then goes on.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

class TestMaintenance : public QObject {
    Q_OBJECT
private slots:
    void names()
    {
        // Date and time parts are written without zero padding.
        QCOMPARE(now_backup_file_name(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))), QStringLiteral("auto_zaloha_2026_3_5_9_7_3.vlm"));
        // .vlm is added only when missing; kopia.VLM.old, holding it in another case and not at
        // the end, is kept as typed.
        QCOMPARE(backup_target_name(QStringLiteral("/tmp/kopia")), QStringLiteral("/tmp/kopia.vlm"));
        QCOMPARE(backup_target_name(QStringLiteral("/tmp/kopia.VLM.old")), QStringLiteral("/tmp/kopia.VLM.old"));
        QCOMPARE(backup_target_name(QStringLiteral("/tmp/kopia.vlm")), QStringLiteral("/tmp/kopia.vlm"));
    }

    void backupNowWritesIntoZaloha()
    {
        test::TempClubDb club;
        QTemporaryDir programDir;
        // A fixed time gives a known file name in zaloha.
        const BackupResult r = backup_now(club.path(), programDir.path(), QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        QVERIFY(r.ok);
        const QString dir = programDir.filePath(QStringLiteral("zaloha"));
        QCOMPARE(r.message, QStringLiteral("Záloha bola úspešne vytvorená v adresári: \r") + dir + u'/');
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/auto_zaloha_2026_3_5_9_7_3.vlm")));

        // A missing source fails the copy whatever the clock says.
        const BackupResult failed =
            backup_now(programDir.filePath(QStringLiteral("missing.vlm")), programDir.path(), QDateTime::currentDateTime());
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, QStringLiteral("Došlo ku chybe pri kopírovaní zálohy. \rSkopírujte súbor manuálne, prosím."));
    }

    // The live file under another spelling is refused with its own message;
    // a failed copy keeps an older backup of the same name.
    void backupToFile()
    {
        VELMORA_SQLITE_ONLY("a copy of the database file");
        test::TempClubDb club;
        club.db().exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko) VALUES (1, 'Prvý')"));
        const QFileInfo live(club.path());
        // A doubled slash and a relative path both name the live file by another spelling, and
        // both must be refused.
        const QString doubled = live.absolutePath() + QStringLiteral("//") + live.fileName();
        const QString relative = QDir::current().relativeFilePath(club.path());
        for (const QString &target : {doubled, relative}) {
            const BackupResult r = backup_to_file(club.path(), target);
            QVERIFY(!r.ok);
            QCOMPARE(r.message,
                     QStringLiteral("Vybrali ste cieľ kópie totožný s databázovým súborom.\rDatabázu nemožno odzálohovať do samej seba."));
        }
        // The refused attempts left the database's row untouched.
        QCOMPARE(rows_in(club.db(), QStringLiteral("osoba")), 1);

        QTemporaryDir out;
        const QString older = out.filePath(QStringLiteral("kopia.vlm"));
        write_file(older, "older backup");
        // Copying from a missing source onto older must fail and leave its bytes; this message
        // ends without the ", prosím" that backup_now's has.
        const BackupResult failed = backup_to_file(out.filePath(QStringLiteral("missing.vlm")), older);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.message, QStringLiteral("Došlo ku chybe pri kopírovaní zálohy. \rSkopírujte súbor manuálne."));
        QCOMPARE(test::file_bytes(older), QByteArray("older backup"));
        // With a readable source the same target is overwritten.
        QVERIFY(backup_to_file(club.path(), older).ok);
    }

    // The answers and dialog results of the backup step and where they lead:
    // files "" (cancelled), "live" (the database through a link) or "new".
    void backupStep_data()
    {
        // answers go to the opening question, then to each wrong-target question; files are the
        // dialog results in order.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("backedUp");
        QTest::newRow("no backup wanted") << QList<int>{kNo} << QStringList{} << true << false;
        QTest::newRow("backed up") << QList<int>{kYes} << QStringList{"new"} << true << true;
        // Yes, the live file is refused, Yes to choose again, and the new file is written.
        QTest::newRow("live file, choose again") << QList<int>{kYes, kYes} << QStringList{"live", "new"} << true << true;
        QTest::newRow("live file, go on without") << QList<int>{kYes, kNo} << QStringList{"live"} << true << false;
        // Cancel at the wrong-target question stops the whole operation.
        QTest::newRow("cancelled, then stop") << QList<int>{kYes, kCancel} << QStringList{""} << false << false;
        QTest::newRow("cancelled, box closed") << QList<int>{kYes} << QStringList{""} << false << false;
    }
    void backupStep()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, files);
        QFETCH(bool, goesOn);
        QFETCH(bool, backedUp);
        VELMORA_SQLITE_ONLY("a copy of the database file");
        test::TempClubDb club;
        QTemporaryDir out;
        const QString link = out.filePath(QStringLiteral("link.vlm"));
        QVERIFY(QFile::link(club.path(), link));
        const QString target = out.filePath(QStringLiteral("kopia.vlm"));
        test::Script script;
        for (int a : answers) script.answer(a);
        // live maps to the link, new to kopia.vlm, anything else to a null string as a closed
        // dialog.
        for (const QString &f : files) script.file(f == u"live" ? link : f == u"new" ? target : QString());
        const QByteArray before = test::file_bytes(club.path());
        QCOMPARE(run_backup_step(club.path(), QStringLiteral("Prajete si odzálohovať existujúcu databázu?")), goesOn);
        QCOMPARE(QFileInfo::exists(target), backedUp);
        // The database file's bytes are unchanged in every row.
        QCOMPARE(test::file_bytes(club.path()), before);
        QCOMPARE(script.messages.first().caption, QStringLiteral("Zálohovanie databázy"));
        // Every message after the first comes from a refused target.
        for (int i = 1; i < script.messages.size(); ++i) QCOMPARE(script.messages[i].caption, QStringLiteral("Nesprávny cieľový súbor"));
        if (!script.fileRequests.isEmpty())
            QCOMPARE(script.fileRequests.first().title, QStringLiteral("Vyberte cieľový adresár a súbor pre uloženie zálohy"));
    }

    // Beside another PC's write every backup here asks the lock question;
    // a user who does not wait is told so, not to copy the file by hand, and
    // nothing is written.
    void backupsBesideAWriterGiveUpHonestly()
    {
        test::TempClubDb club;
        QTemporaryDir out;
        test::Script script;
        const QString gaveUp =
            QStringLiteral("Záloha nebola vytvorená, pretože do databázy práve zapisuje iný používateľ.\rZopakujte zálohovanie neskôr.");
        test::OtherWriter writer(club);
        // The other connection holds a write that keeps readers out, so each backup here meets the
        // lock.
        writer.keepReadersOut();

        const BackupResult now = backup_now(club.path(), out.path(), QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        QVERIFY(!now.ok);
        QCOMPARE(now.message, gaveUp);
        const BackupResult chosen = backup_to_file(club.path(), out.filePath(QStringLiteral("kopia.vlm")));
        QVERIFY(!chosen.ok);
        QCOMPARE(chosen.message, gaveUp);
        // Before a new or empty database the whole operation stops.
        script.answer(kYes).file(out.filePath(QStringLiteral("kopia.vlm")));
        QVERIFY(!run_backup_step(club.path(), QStringLiteral("Prajete si odzálohovať existujúcu databázu?")));
        // The step appends its own cancellation line to the gave-up text.
        QCOMPARE(script.texts().last(), gaveUp + QStringLiteral("\rProgram zrušil operáciu vytvárania databázy."));

        int questions = 0;
        for (const test::ShownMessage &m : script.messages) questions += m.caption == u"Tabuľka zamknutá";
        // One lock question from each of the three backups.
        QCOMPARE(questions, 3);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(QDir(out.filePath(QStringLiteral("zaloha"))).isEmpty());
    }

    void emptyDatabase()
    {
        test::TempClubDb club;
        test::Script script;
        club.db().exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko) VALUES (1, 'Prvý')"));
        club.db().exec(QStringLiteral("INSERT INTO pokladna (ID, suma) VALUES (1, '5.00')"));
        // The membership row points at the cash row just added, so emptying must cross that link.
        const qint64 cash = int_of(club.db().scalar(QStringLiteral("SELECT max(id_pokladna) FROM pokladna")));
        club.db().exec(QStringLiteral("INSERT INTO clenstvo (ID, ID_konto) VALUES (1, ?)"), {cash});
        // Anyone but the supervisor is refused and the row stays.
        QVERIFY(!empty_database(club.db(), QStringLiteral("pilot"), QStringLiteral("fHlavnyProgram")));
        QCOMPARE(rows_in(club.db(), QStringLiteral("osoba")), 1);

        // A failure on the last table keeps every row.
        test::inject_failure(club.db(), QStringLiteral("BEFORE DELETE ON sposobilost"));
        club.db().exec(QStringLiteral("INSERT INTO sposobilost DEFAULT VALUES"));
        QVERIFY(!empty_database(club.db(), QStringLiteral("supervisor"), QStringLiteral("fHlavnyProgram")));
        // The failure is reported once under the operation's label.
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("Prázdna databáza"));
        QCOMPARE(rows_in(club.db(), QStringLiteral("osoba")), 1);
        QCOMPARE(rows_in(club.db(), QStringLiteral("clenstvo")), 1);
        // Without the trigger the same call succeeds and every table is left empty.
        test::remove_injected_failure(club.db(), QStringLiteral("sposobilost"));

        QVERIFY(empty_database(club.db(), QStringLiteral("supervisor"), QStringLiteral("fHlavnyProgram")));
        for (const TableObject &t : table_objects()) QCOMPARE(rows_in(club.db(), QString::fromLatin1(t.table)), 0);
    }

    void information()
    {
        VELMORA_SQLITE_ONLY("the database file's size and folder");
        test::TempClubDb club;
        club.db().exec(QStringLiteral("INSERT INTO osoba (ID, priezvisko) VALUES (1, 'Prvý'), (2, 'Druhý')"));
        const DatabaseInfo info = database_info(club.db(), club.path());
        const QFileInfo file(club.path());
        // Megabytes to the hundredth, as an amount is written.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d\\d MB $")).match(info.size).hasMatch(), qPrintable(info.size));
        // The size text minus its " MB " equals the file's bytes divided by 1024 * 1024, rounded
        // to two places.
        QCOMPARE(Money::parse(info.size.chopped(4)), Money::fromUnits(file.size()).mulDiv(1, 1024 * 1024).rounded(2));
        QCOMPARE(info.fileName, file.fileName());
        QCOMPARE(info.onDisk, shorten_with_ellipsis(file.absolutePath(), 40));
        auto line = [&](const QString &name) {
            for (const auto &t : info.tables)
                if (t.name == name) return t.records;
            return QString();
        };
        QVERIFY2(line(QStringLiteral("osoba")).startsWith(QStringLiteral("2 (")), qPrintable(line(QStringLiteral("osoba"))));
        QVERIFY(QRegularExpression(QStringLiteral(" \\(\\d+,\\d\\d kB\\)$")).match(line(QStringLiteral("osoba"))).hasMatch());
        // The stored size is read, not left at zero (a table holds a page at least).
        QVERIFY(!line(QStringLiteral("osoba")).contains(QStringLiteral("(0,00 kB)")));
        // Tables by their own names, never by the names of the objects that
        // reach them ("_clenstvo", "kvalifikacia"); clenstvo, which two
        // objects read, once.
        QStringList names;
        for (const auto &t : info.tables) names << t.name;
        QCOMPARE(names.count(QStringLiteral("clenstvo")), 1);
        QVERIFY(names.contains(QStringLiteral("kvalifikacie")));
        QVERIFY(!names.contains(QStringLiteral("_clenstvo")) && !names.contains(QStringLiteral("kvalifikacia")));
        QCOMPARE(names.removeDuplicates(), 0);
        // One fewer than table_objects, because clenstvo is read by two objects and counted once.
        QCOMPARE(names.size(), table_objects().size() - 1);
        // Sorted whatever the case: PHM among the p's, typ_PHM among the typ_p's.
        QCOMPARE(names.mid(names.indexOf(QStringLiteral("osoba")), 3),
                 (QStringList{QStringLiteral("osoba"), QStringLiteral("PHM"), QStringLiteral("platba_za_let")}));
        QCOMPARE(names.mid(names.indexOf(QStringLiteral("typ_lietadla")), 3),
                 (QStringList{QStringLiteral("typ_lietadla"), QStringLiteral("typ_PHM"), QStringLiteral("typ_platby")}));
        // clenstvo holds no rows here, so its line starts with 0.
        QVERIFY(line(QStringLiteral("clenstvo")).startsWith(QStringLiteral("0 (")));
    }
};

QTEST_GUILESS_MAIN(TestMaintenance)
#include "test_maintenance.moc"
