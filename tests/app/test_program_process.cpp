// The built program run as a child process in a program directory of its
// own, with a runtime directory of its own for the single-instance lock.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "access/access_fixtures.h"
#include "access/passwords.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

QVariant setup_value(const QString &access, const QString &column)
{
    QVariant v;
    {
        const Db db = Db::openSqlite(QStringLiteral("fixture"), access);
        v = db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM setup"));
    }
    Db::close(QStringLiteral("fixture"));
    return v;
}

class ProgramDir {
public:
    // exe: what runs as the program (the executable, or the scripted child).
    explicit ProgramDir(const QString &exe = QStringLiteral(VELMORA_PROGRAM_EXE))
    {
        QDir d(dir.path());
        for (const char *sub : {"run", "zaloha", "pics", "templates"}) d.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(file(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ok = QFile::copy(exe, file(QStringLiteral("velmora")));
        QFile::copy(test::data_dir() + QStringLiteral("/Links.ini"), file(QStringLiteral("Links.ini")));
        QFile ini(file(QStringLiteral("velmora.ini")));
        ini.open(QIODevice::WriteOnly);
        test::build_database(QStringLiteral("club"), file(QStringLiteral("databaza.vlm")));
        test::build_database(QStringLiteral("program"), file(QStringLiteral("access_")));
        // The exit question stays on: a session's end must not ask it.
        setup(QStringLiteral("data = ?, zobrazit_splashscreen = 0, automaticka_zaloha = 1, upozornovat_odchod = 1"),
              {file(QStringLiteral("databaza.vlm"))});
    }
    QString file(const QString &relative) const { return dir.path() + u'/' + relative; }
    void setup(const QString &assignments, const QVariantList &values = {}) const
    {
        {
            Db db = Db::openSqlite(QStringLiteral("fixture"), file(QStringLiteral("access_")));
            db.exec(QStringLiteral("UPDATE setup SET ") + assignments, values);
        }
        Db::close(QStringLiteral("fixture"));
    }
    QVariant setupValue(const QString &column) const { return setup_value(file(QStringLiteral("access_")), column); }
    // The whole setup row, every value as text.
    QVariantMap setupRow() const
    {
        QVariantMap row;
        {
            Db db = Db::openSqlite(QStringLiteral("fixture"), file(QStringLiteral("access_")));
            QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM setup"));
            q.next();
            for (int i = 0; i < q.record().count(); ++i) row.insert(q.record().fieldName(i), q.value(i).toString());
        }
        Db::close(QStringLiteral("fixture"));
        return row;
    }
    void addUser(const QString &nick, const QString &password) const
    {
        {
            Db db = Db::openSqlite(QStringLiteral("fixture"), file(QStringLiteral("access_")));
            test::add_user_row(db, nick, hash_password(password), true, test::all_rights());
        }
        Db::close(QStringLiteral("fixture"));
    }
    QByteArray fileBytes(const QString &relative) const
    {
        QFile f(file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void prepare(QProcess &p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), file(QStringLiteral("run")));
        p.setProcessEnvironment(env);
        p.setProgram(file(QStringLiteral("velmora")));
        p.setWorkingDirectory(dir.path());
    }
    bool waitForLock(int ms) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (QFileInfo::exists(file(QStringLiteral("run/This_Is_Velmora_Software")))) return true;
            QTest::qWait(50);
        }
        return false;
    }

    QTemporaryDir dir;
    bool ok = false;
};

// Every file under dir by its relative path, with its bytes.
QMap<QString, QByteArray> tree(const QString &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(QDir(dir).relativeFilePath(path), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

bool copy_tree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target)) return false;
    }
    return true;
}

}  // namespace

class TestProgramProcess : public QObject {
    Q_OBJECT
private slots:
    void secondStartAndSessionEnd()
    {
        ProgramDir pd;
        QVERIFY2(pd.ok, "the program is built before its tests run");
        QProcess first;
        pd.prepare(first);
        first.start();
        QVERIFY(first.waitForStarted());
        QVERIFY(pd.waitForLock(20000));

        // A second start of the same user ends at once, silently.
        QProcess second;
        pd.prepare(second);
        second.start();
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardOutput().isEmpty());
        QCOMPARE(first.state(), QProcess::Running);

        // The session ends: the stop runs without any question and writes
        // the settings file, the setup row and the backup.
        first.terminate();
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QFile ini(pd.file(QStringLiteral("velmora.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("[fHlavnyProgram]"));
        // The club file of the program directory is stored as its own.
        QCOMPARE(pd.setupValue(QStringLiteral("databazovy_subor")).toString(), QStringLiteral("databaza.vlm"));
        const QFileInfoList backups =
            QDir(pd.file(QStringLiteral("zaloha"))).entryInfoList({QStringLiteral("auto_zaloha_*.vlm")}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups[0].permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        // The lock went with the program: the next start runs.
        QProcess third;
        pd.prepare(third);
        third.start();
        QVERIFY(third.waitForStarted());
        QVERIFY(!third.waitForFinished(1500));
        third.terminate();
        QVERIFY(third.waitForFinished(20000));
        QCOMPARE(third.exitCode(), 0);
    }

    // A failed repeated login, asked from under the open settings dialog,
    // ends the program at once: velmora.ini, the setup row and zaloha/ stay
    // as they were, and a new start runs.
    void failedRepeatedLoginEndsTheProgram()
    {
        ProgramDir pd(QStringLiteral(VELMORA_SCRIPTED_EXE));
        QVERIFY2(pd.ok, "the scripted program is built before its tests run");
        pd.setup(QStringLiteral("overovat_totoznost = 1"));
        pd.addUser(QStringLiteral("supervisor"), QStringLiteral("heslo"));
        {
            QFile ini(pd.file(QStringLiteral("velmora.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[z_LET]\nlety=1\n");
        }
        const QVariantMap setup = pd.setupRow();

        QProcess first;
        pd.prepare(first);
        first.setArguments({QStringLiteral("supervisor:heslo"), QStringLiteral("-")});
        first.start();
        QVERIFY(first.waitForFinished(20000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(first.readAllStandardOutput().contains("started"));
        QCOMPARE(pd.fileBytes(QStringLiteral("velmora.ini")), QByteArray("[z_LET]\nlety=1\n"));
        QCOMPARE(pd.setupRow(), setup);
        QVERIFY(QDir(pd.file(QStringLiteral("zaloha"))).isEmpty());

        QProcess next;
        pd.prepare(next);
        next.setArguments({QStringLiteral("supervisor:heslo")});
        next.start();
        QVERIFY(next.waitForStarted());
        QVERIFY(!next.waitForFinished(3000));
        QVERIFY(next.readAllStandardOutput().contains("started"));
        next.terminate();
        QVERIFY(next.waitForFinished(20000));
        QCOMPARE(next.exitCode(), 0);
        QVERIFY(pd.fileBytes(QStringLiteral("velmora.ini")).contains("[fHlavnyProgram]"));
    }

    // A program folder as the set-up lays it out (or lays out again over an
    // older one), copied elsewhere: the copy records its flight into its own
    // club file and stores that file as its own at the stop; the folder it
    // was copied from stays as it was.
    void copiedFolderKeepsItsOwnDatabase()
    {
        QTemporaryDir root;
        const QString original = root.filePath(QStringLiteral("original")), copy = root.filePath(QStringLiteral("copy"));
        const QString access = original + QStringLiteral("/access_");
        const auto layOut = [&] {
            QProcess layout;
            layout.start(QStringLiteral(VELMORA_CMAKE),
                         {QStringLiteral("-DSRC=") + test::data_dir(), QStringLiteral("-DDEST=") + original,
                          QStringLiteral("-DMKDB=" VELMORA_MKDB_EXE), QStringLiteral("-P"), QStringLiteral(VELMORA_LAYOUT_SCRIPT)});
            return layout.waitForFinished(60000) && layout.exitCode() == 0;
        };
        QVERIFY(layOut());
        QCOMPARE(setup_value(access, QStringLiteral("data")).toString(), QStringLiteral("databaza.vlm"));
        QCOMPARE(setup_value(access, QStringLiteral("databazovy_subor")).toString(), QStringLiteral("databaza.vlm"));
        // A folder laid out earlier named its own club file by its absolute
        // path: the next set-up stores the same file relative.
        {
            const Db db = Db::openSqlite(QStringLiteral("fixture"), access);
            db.exec(QStringLiteral("UPDATE setup SET data = ?, databazovy_subor = ?"),
                    {original + QStringLiteral("/databaza.vlm"), original + QStringLiteral("/./databaza.vlm")});
        }
        Db::close(QStringLiteral("fixture"));
        QVERIFY(layOut());
        QCOMPARE(setup_value(access, QStringLiteral("data")).toString(), QStringLiteral("databaza.vlm"));
        QCOMPARE(setup_value(access, QStringLiteral("databazovy_subor")).toString(), QStringLiteral("databaza.vlm"));
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_SCRIPTED_EXE), original + QStringLiteral("/velmora")));
        {
            const Db club = Db::openSqlite(QStringLiteral("fixture"), original + QStringLiteral("/databaza.vlm"));
            test::seed_flying_club(club);
        }
        Db::close(QStringLiteral("fixture"));
        QVERIFY(copy_tree(original, copy));
        const QMap<QString, QByteArray> before = tree(original);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QDir().mkpath(root.filePath(QStringLiteral("run")));
        QFile::setPermissions(root.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        p.setProcessEnvironment(env);
        p.setProgram(copy + QStringLiteral("/velmora"));
        p.setArguments({QStringLiteral("flight")});
        p.setWorkingDirectory(root.path());
        p.start();
        QVERIFY(p.waitForStarted());
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains("recorded") && p.state() == QProcess::Running && t.elapsed() < 30000) {
            p.waitForReadyRead(200);
            out += p.readAllStandardOutput();
        }
        QVERIFY2(out.contains("recorded"), (out + p.readAllStandardError()).constData());
        p.terminate();
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);

        {
            const Db club = Db::openSqlite(QStringLiteral("fixture"), copy + QStringLiteral("/databaza.vlm"));
            QCOMPARE(test::count_rows(club, QStringLiteral("let")), qint64(1));
        }
        Db::close(QStringLiteral("fixture"));
        QCOMPARE(setup_value(copy + QStringLiteral("/access_"), QStringLiteral("data")).toString(), QStringLiteral("databaza.vlm"));
        QCOMPARE(setup_value(copy + QStringLiteral("/access_"), QStringLiteral("databazovy_subor")).toString(),
                 QStringLiteral("databaza.vlm"));
        const QMap<QString, QByteArray> after = tree(original);
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after == before);
    }

    // The session ends while the login window of the start waits: the window
    // is cancelled and the program ends without its stop sequence.
    void sessionEndDuringTheLogin()
    {
        ProgramDir pd(QStringLiteral(VELMORA_SCRIPTED_EXE));
        QVERIFY2(pd.ok, "the scripted program is built before its tests run");
        pd.setup(QStringLiteral("overovat_totoznost = 1"));
        pd.addUser(QStringLiteral("supervisor"), QStringLiteral("heslo"));
        QProcess p;
        pd.prepare(p);
        // The program ends here at once, on purpose without its stop sequence,
        // so what it still holds is not freed; under LeakSanitizer that would
        // count as a leak of a process that is gone anyway.
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.setArguments({QStringLiteral("?")});
        p.start();
        QVERIFY(pd.waitForLock(20000));
        QVERIFY(!p.waitForFinished(1000));
        p.terminate();
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(!p.readAllStandardOutput().contains("started"));
        QVERIFY(pd.fileBytes(QStringLiteral("velmora.ini")).isEmpty());
        QVERIFY(QDir(pd.file(QStringLiteral("zaloha"))).isEmpty());
    }
};

VELMORA_TEST_MAIN(TestProgramProcess)
#include "test_program_process.moc"
