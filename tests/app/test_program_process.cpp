// The built program run as a child process in a program directory of its
// own, with a runtime directory of its own for the single-instance lock.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "access/access_fixtures.h"
#include "access/passwords.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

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
    QVariant setupValue(const QString &column) const
    {
        QVariant v;
        {
            Db db = Db::openSqlite(QStringLiteral("fixture"), file(QStringLiteral("access_")));
            v = db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM setup"));
        }
        Db::close(QStringLiteral("fixture"));
        return v;
    }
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
        QCOMPARE(pd.setupValue(QStringLiteral("databazovy_subor")).toString(), pd.file(QStringLiteral("databaza.vlm")));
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
