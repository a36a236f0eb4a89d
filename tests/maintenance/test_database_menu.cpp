/*
 * Drives the database menu actions the way the main window would, with the user's answers, file
 * choices and clock fixed in advance by test::Script or test::ModalScript, which also record every
 * message, file request and error shown. Each case first builds a Connected, which registers a Tdm
 * on a temporary club database and resets the global settings, program state and shell hooks, so
 * the action functions find the database through that module. After each action the cases check
 * the texts shown, what was written to disk, that refused or cancelled actions leave every row as
 * snapshot_all saw it, and that the module is still connected.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/db/tdm.h"
#include "core/kit/list_window.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "maintenance/widgets/database_menu.h"
#include "support/club_fixtures.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// The data module connected to a fresh club database, as the program holds
// it while the main window runs; the program directory a temporary one.
struct Connected {
    // module(path) relies on path being declared before module; the fields are built in
    // declaration order, so moving module above path would hand Tdm an unbuilt string.
    Connected() : path(club.path()), module(path)
    {
        club.db();  // opened on the club connection by the fixture
        // Registers the module globally so the menu actions reach this database; the destructor
        // unregisters it before the module itself is destroyed, because a destructor's body runs
        // before its members are torn down.
        set_dm(&module);
        // The globals are reset so rights, hooks or a user nick set by an earlier case do not leak
        // into this one.
        settings() = ProgramSettings();
        program_state() = ProgramState();
        shell_hooks() = ShellHooks();
    }
    // Hooks are reset here because a case may install one capturing its own locals, such as the
    // close counter in repairAndCompact, which is already gone by the time this runs.
    ~Connected()
    {
        set_dm(nullptr);
        shell_hooks() = ShellHooks();
        program_state() = ProgramState();
    }
    test::TempProgramDir dir;
    test::TempClubDb club;
    QString path;
    Tdm module;
};

// The refusal shown when the chosen backup target is the live database file; used as the expected
// message of the "the live file" row.
const QString kSameFile =
    QStringLiteral("Vybrali ste cieľ kópie totožný s databázovým súborom.\rDatabázu nemožno odzálohovať do samej seba.");

}  // namespace

class TestDatabaseMenu : public QObject {
    Q_OBJECT
private slots:
    // The fixed clock gives a known file name whose parts carry no zero padding: 5 March, 9:07:03
    // becomes 2026_3_5_9_7_3.
    void backupNow()
    {
        Connected c;
        test::Script script;
        script.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        backup_database_now();
        QVERIFY(QFileInfo::exists(c.dir.file(QStringLiteral("zaloha/auto_zaloha_2026_3_5_9_7_3.vlm"))));
        // The success message names the backup folder, ending in a slash, not the file.
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("Záloha bola úspešne vytvorená v adresári: \r") + c.dir.file(QStringLiteral("zaloha/"))});
        QCOMPARE(script.messages[0].kind, int(kInformation));
        QVERIFY(c.module.connected());

        // A folder that cannot be made is a failed copy.
        QVERIFY(QDir(c.dir.file(QStringLiteral("zaloha"))).removeRecursively());
        // An empty plain file named zaloha takes the folder's place, so the backup cannot create
        // the folder it copies into.
        QFile blocker(c.dir.file(QStringLiteral("zaloha")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        backup_database_now();
        QCOMPARE(script.texts().last(), QStringLiteral("Došlo ku chybe pri kopírovaní zálohy. \rSkopírujte súbor manuálne, prosím."));
        QCOMPARE(script.messages.last().kind, int(kError));
    }

    // What the user types into the save dialog and what is written: "" is
    // the dialog cancelled, "live" the database file through a symbolic link.
    void backupToChosenFile_data()
    {
        // typed is the save dialog's answer, written the file expected in the output folder,
        // message the text expected when nothing is written.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("message");
        // kopia gets .vlm appended, while kopia.vlm and kopia.VLM.old are written under the name
        // as typed.
        QTest::newRow("extension added") << "kopia"
                                         << "kopia.vlm"
                                         << "";
        QTest::newRow("extension kept") << "kopia.vlm"
                                        << "kopia.vlm"
                                        << "";
        QTest::newRow("extension anywhere") << "kopia.VLM.old"
                                            << "kopia.VLM.old"
                                            << "";
        // An empty answer leaves chosen a null string, as a closed dialog returns, so nothing is
        // written and nothing is said.
        QTest::newRow("cancelled") << ""
                                   << ""
                                   << "";
        // The only row with a message of its own, since nothing is written and the refusal is the
        // one text.
        QTest::newRow("the live file") << "live"
                                       << "" << kSameFile;
    }
    void backupToChosenFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, message);
        Connected c;
        test::add_member(c.club.db(), 1, QStringLiteral("Prvý"));
        QTemporaryDir out;
        QString chosen = typed.isEmpty() ? QString() : out.filePath(typed);
        // On SQLite the live row points a symbolic link at the database file, so the target is a
        // different path naming the same file; PostgreSQL has no such file.
        if (typed == u"live") {
            if (c.club.isPostgres()) QSKIP("SQLite only: the live database file");
            chosen = out.filePath(QStringLiteral("link.vlm"));
            QVERIFY(QFile::link(c.path, chosen));
        }
        test::Script script;
        // Queued as the save dialog's result.
        script.file(chosen);
        // Taken before the action to show that a backup never changes a row.
        const QStringList before = test::snapshot_all(c.club.db());
        backup_database_to_file();
        QCOMPARE(script.fileRequests.size(), 1);
        QCOMPARE(script.fileRequests[0].title, QStringLiteral("Zvoľte adresár pre uloženie súboru zálohy."));
        QCOMPARE(script.fileRequests[0].filter, QStringLiteral("súbor databázy Velmora (*.vlm)"));
        QVERIFY(script.fileRequests[0].save);
        // On SQLite the dialog proposes the database file's own name.
        if (!c.club.isPostgres()) QCOMPARE(script.fileRequests[0].fileName, QFileInfo(c.path).fileName());
        // A finished backup says where the copy is.
        if (!written.isEmpty()) message = QStringLiteral("Záloha bola úspešne vytvorená v súbore: \r") + out.filePath(written);
        QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!written.isEmpty()) QCOMPARE(script.messages.first().kind, int(kInformation));
        // The output folder must hold exactly the expected files: for the live row only the link
        // itself, proving nothing was written through it.
        QStringList expected{QStringLiteral("link.vlm")};
        if (typed != u"live") expected = written.isEmpty() ? QStringList() : QStringList{written};
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), expected);
        QCOMPARE(test::snapshot_all(c.club.db()), before);
        QVERIFY(c.module.connected());
    }

    // "Detail databázy" on a fixture: its figures, one line per table object
    // sorted by name, the focus on that list.
    void information()
    {
        Connected c;
        test::add_member(c.club.db(), 1, QStringLiteral("Prvý"));
        test::add_member(c.club.db(), 2, QStringLiteral("Druhý"));
        int shown = 0;
        // Runs in place of the modal dialog's event loop and returns what exec would.
        test::ModalScript modal([&](QDialog &d) {
            ++shown;
            auto &w = dynamic_cast<Td_databaza &>(d);
            w.show();
            // The checks sit in an inner void lambda because QCOMPARE returns from its function on
            // failure, which a lambda returning int cannot do; a failing check leaves only this
            // lambda, so the dialog is still closed below.
            [&] {
                QCOMPARE(w.windowTitle(), QStringLiteral("Detail databázy"));
                QCOMPARE(w.Button1->text(), QStringLiteral("Zavrieť"));
                QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.ListView2));
                QCOMPARE(w.ListView1->headerItem()->text(0), QStringLiteral("názov"));
                QCOMPARE(w.ListView1->headerItem()->text(1), QStringLiteral("popis"));
                QCOMPARE(w.ListView2->headerItem()->text(0), QStringLiteral("tabuľka"));
                QCOMPARE(w.ListView2->headerItem()->text(1), QStringLiteral("počet záznamov (veľkosť)"));
                // Three figures: size, file name and where the database lies.
                QCOMPARE(w.ListView1->topLevelItemCount(), 3);
                QCOMPARE(w.ListView1->topLevelItem(0)->text(0), QStringLiteral("Veľkosť databázy"));
                // Megabytes to the hundredth, as an amount is written.
                const QString size = w.ListView1->topLevelItem(0)->text(1);
                // Digits, comma, two digits and " MB " with its trailing space, which chopped(4)
                // strips before parsing, so "1,50 MB " is read as the amount 1,50.
                QVERIFY2(QRegularExpression(QStringLiteral("^\\d+,\\d\\d MB $")).match(size).hasMatch(), qPrintable(size));
                QCOMPARE(w.ListView1->topLevelItem(1)->text(0), QStringLiteral("Názov súboru"));
                QCOMPARE(w.ListView1->topLevelItem(2)->text(0), QStringLiteral("Na disku"));
                if (c.club.isPostgres()) {
                    // The server's database: its name and where it runs.
                    const QUrl address(c.path);
                    QCOMPARE(w.ListView1->topLevelItem(1)->text(1), address.fileName());
                    QCOMPARE(w.ListView1->topLevelItem(2)->text(1), address.host() + u':' + QString::number(address.port()));
                } else {
                    const QFileInfo file(c.path);
                    QCOMPARE(Money::parse(size.chopped(4)), Money::fromUnits(file.size()).mulDiv(1, 1024 * 1024).rounded(2));
                    QCOMPARE(w.ListView1->topLevelItem(1)->text(1), file.fileName());
                    // The folder is shortened to 40 characters with an ellipsis.
                    QCOMPARE(w.ListView1->topLevelItem(2)->text(1), shorten_with_ellipsis(file.absolutePath(), 40));
                }
                // Each table once by its own name ("clenstvo", read by two
                // objects, and "kvalifikacie"), sorted whatever the case.
                QStringList names, tables;
                // Tables from table_objects with duplicates removed, since clenstvo is read by two
                // objects and must be listed once.
                for (const TableObject &t : table_objects()) tables << QString::fromLatin1(t.table);
                tables.removeDuplicates();
                for (int i = 0; i < w.ListView2->topLevelItemCount(); ++i) {
                    names << w.ListView2->topLevelItem(i)->text(0);
                    // osoba holds the two members added above, so its line begins with 2.
                    if (names.last() == u"osoba") QVERIFY(w.ListView2->topLevelItem(i)->text(1).startsWith(QStringLiteral("2 (")));
                    QVERIFY(QRegularExpression(QStringLiteral(" \\(\\d+,\\d\\d kB\\)$"))
                                .match(w.ListView2->topLevelItem(i)->text(1))
                                .hasMatch());
                }
                QCOMPARE(names.count(QStringLiteral("clenstvo")), 1);
                QCOMPARE(names.size(), tables.size());
                // Compared ignoring case: by plain code points an uppercase PHM would sort before
                // every lowercase name instead of between osoba and platba_za_let.
                QVERIFY(std::is_sorted(names.cbegin(), names.cend(),
                                       [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
                QCOMPARE(names.mid(names.indexOf(QStringLiteral("osoba")), 3),
                         (QStringList{QStringLiteral("osoba"), QStringLiteral("PHM"), QStringLiteral("platba_za_let")}));
            }();
            // Closing through the button lets the dialog set its own result, which is what the
            // caller receives.
            w.Button1->click();
            return d.result();
        });
        // Rights are all granted after the reset in Connected, so the window opens exactly once.
        show_database_info(nullptr);
        QCOMPARE(shown, 1);
        // Without right 1 nothing opens.
        program_state().rights[kRightDatabase] = false;
        show_database_info(nullptr);
        QCOMPARE(shown, 1);
    }

    // The club connection is closed for the compaction and opened again: a
    // list open on it reads its rows anew, the due-dates window is closed
    // first, and the rows are all there.
    void repairAndCompact()
    {
        Connected c;
        test::Script script;
        test::add_member(c.club.db(), 1, QStringLiteral("Prvý"));
        int closed = 0;
        // Counts each time the action asks the shell to close the due-dates window.
        shell_hooks().closeDeadlinesWindow = [&] { ++closed; };
        ListWindow list(QStringLiteral("z_test"), c.module.db());
        list.setBaseQuery(QStringLiteral("SELECT ID, priezvisko FROM osoba"));
        // The list reads its rows before compaction and again after, showing its connection still
        // serves queries once reopened.
        QVERIFY(list.reopen());
        QCOMPARE(list.recordCount(), 1);
        repair_and_compact_database();
        QCOMPARE(closed, 1);
        QVERIFY(script.errors.isEmpty());
        QVERIFY(c.module.connected());
        QVERIFY(list.reopen());
        QCOMPARE(list.recordCount(), 1);
        QCOMPARE(test::count_rows(c.module.db(), QStringLiteral("osoba")), 1);

        // Another PC reading the file blocks the compaction: reported once,
        // the club connection open again all the same.
        if (c.club.isPostgres()) return;
        {
            // A second connection holding an open transaction with an unfinished read keeps the
            // SQLite file in use, so compaction returns false.
            const Db reader = c.club.openOther(QStringLiteral("reader"));
            reader.exec(QStringLiteral("BEGIN"));
            QSqlQuery pending = reader.exec(QStringLiteral("SELECT ID FROM osoba"));
            QVERIFY(pending.next());
            QVERIFY(!compact_club_database(QStringLiteral("fHlavnyProgram")));
        }
        Db::close(QStringLiteral("reader"));
        // The failure is reported once under the operation's label, and the club connection is
        // opened again regardless.
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("Oprava a zhustenie"));
        QVERIFY(c.module.connected());
        QCOMPARE(test::count_rows(c.module.db(), QStringLiteral("osoba")), 1);
    }

    // "Prázdna": who may, each question's answer, and what is left.
    void emptyDatabase_data()
    {
        // nick is the logged-in user, answers the replies to each question in order, captions the
        // titles of the messages expected, emptied whether rows are gone.
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("emptied");
        const QString create = QStringLiteral("Vytvorenie databázy"), backup = QStringLiteral("Zálohovanie databázy"),
                      last = QStringLiteral("Vymazanie dát"), done = QStringLiteral("Velmora");
        // A user other than the supervisor, or no login at all, gets no question and nothing is
        // removed.
        QTest::newRow("not the supervisor") << "pilot" << QList<int>{} << QStringList{} << false;
        QTest::newRow("login off") << "" << QList<int>{} << QStringList{} << false;
        // Cancel at the first question stops before the backup question.
        QTest::newRow("cancelled") << "supervisor" << QList<int>{kCancel} << QStringList{create} << false;
        // OK, then no backup, then No at the final question leaves every row.
        QTest::newRow("last question declined") << "supervisor" << QList<int>{kOk, kNo, kNo} << QStringList{create, backup, last} << false;
        // Only a Yes at the final question empties the database and adds a closing message.
        QTest::newRow("emptied") << "supervisor" << QList<int>{kOk, kNo, kYes} << QStringList{create, backup, last, done} << true;
    }
    void emptyDatabase()
    {
        QFETCH(QString, nick);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, captions);
        QFETCH(bool, emptied);
        Connected c;
        test::seed_flying_club(c.club.db());
        program_state().user_nick = nick;
        test::Script script;
        for (int a : answers) script.answer(a);
        const QStringList before = test::snapshot_all(c.club.db());
        create_empty_database();
        QStringList shown;
        // The captions in the order shown prove which questions were asked and that none was
        // skipped.
        for (const test::ShownMessage &m : script.messages) shown << m.caption;
        QCOMPARE(shown, captions);
        QVERIFY(script.errors.isEmpty());
        QVERIFY(c.module.connected());
        if (!emptied) {
            QCOMPARE(test::snapshot_all(c.club.db()), before);
            return;
        }
        QCOMPARE(script.texts().last(), QStringLiteral("Prázdna databáza programu bola vytvorená."));
        // Every table object's table must be empty, not only the ones seeded.
        for (const TableObject &t : table_objects()) QCOMPARE(test::count_rows(c.module.db(), QString::fromLatin1(t.table)), 0);
    }
};

VELMORA_TEST_MAIN(TestDatabaseMenu)
#include "test_database_menu.moc"
