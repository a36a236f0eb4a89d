#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/settings/database_path.h"
#include "core/settings/setup_table.h"
#include "support/test_support.h"

using namespace velmora;

class TestDatabasePath : public QObject {
    Q_OBJECT
private slots:
    void relativeDatabasePathCountsFromTheProgramDirectory()
    {
        test::TempProgramDir dir;
        QCOMPARE(resolve_database_path(QStringLiteral("databaza.vlm")), dir.file(QStringLiteral("databaza.vlm")));
        QCOMPARE(resolve_database_path(QStringLiteral("kluby/../databaza.vlm")), dir.file(QStringLiteral("databaza.vlm")));
        QCOMPARE(resolve_database_path(QStringLiteral("/x/y.vlm")), QStringLiteral("/x/y.vlm"));
        QCOMPARE(resolve_database_path(QStringLiteral("postgresql://h/db?user=a")), QStringLiteral("postgresql://h/db?user=a"));
        QCOMPARE(resolve_database_path(QString()), QString());
    }

    // A club file inside the program directory is stored relative to it,
    // under whatever spelling leads there; a file outside it and a server
    // address are stored as they are. Links count as the system follows
    // them: a ".." after a linked folder steps out of the link's target.
    // Resolving the stored form leads to the same file as the given path.
    void storedFormOfThePath_data()
    {
        // "<p>" is the program directory, "<o>" a folder beside it, "<l>" a
        // link to the program directory; inside the program directory "von"
        // links to "<o>/vnutri" and "kluby_odkaz" to its own "kluby", and
        // "odkaz.vlm" to "<o>/databaza.vlm"; "<o>/dnu" links to "<p>/kluby".
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the club file") << "<p>/databaza.vlm"
                                       << "databaza.vlm";
        QTest::newRow("in a subfolder") << "<p>/kluby/klub.vlm"
                                        << "kluby/klub.vlm";
        QTest::newRow("other spelling") << "<p>/./kluby/../databaza.vlm"
                                        << "databaza.vlm";
        QTest::newRow("through a linked folder") << "<l>/databaza.vlm"
                                                 << "databaza.vlm";
        QTest::newRow("through a link within the folder") << "<p>/kluby_odkaz/klub.vlm"
                                                          << "kluby/klub.vlm";
        QTest::newRow("in through a link, then up") << "<o>/dnu/../databaza.vlm"
                                                    << "databaza.vlm";
        QTest::newRow("out through a link, then up") << "<p>/von/../databaza.vlm"
                                                     << "<p>/von/../databaza.vlm";
        QTest::newRow("out through a link, relative") << "von/../databaza.vlm"
                                                      << "von/../databaza.vlm";
        QTest::newRow("the file itself a link") << "<p>/odkaz.vlm"
                                                << "odkaz.vlm";
        QTest::newRow("already relative") << "databaza.vlm"
                                          << "databaza.vlm";
        QTest::newRow("beside the folder") << "<o>/databaza.vlm"
                                           << "<o>/databaza.vlm";
        QTest::newRow("a folder named alike") << "<p>2/databaza.vlm"
                                              << "<p>2/databaza.vlm";
        QTest::newRow("leaving the folder") << "<p>/../databaza.vlm"
                                            << "<p>/../databaza.vlm";
        QTest::newRow("server") << "postgresql://h:5432/klub?user=a"
                                << "postgresql://h:5432/klub?user=a";
        QTest::newRow("none") << ""
                              << "";
    }
    void storedFormOfThePath()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("velmora")), other = root.filePath(QStringLiteral("ine"));
        const QString link = root.filePath(QStringLiteral("odkaz"));
        for (const QString &d : {program + QStringLiteral("/kluby"), other + QStringLiteral("/vnutri"), program + u'2'})
            QVERIFY(QDir().mkpath(d));
        QVERIFY(QFile::link(program, link));
        QVERIFY(QFile::link(other + QStringLiteral("/vnutri"), program + QStringLiteral("/von")));
        QVERIFY(QFile::link(program + QStringLiteral("/kluby"), program + QStringLiteral("/kluby_odkaz")));
        QVERIFY(QFile::link(program + QStringLiteral("/kluby"), other + QStringLiteral("/dnu")));
        QVERIFY(QFile::link(other + QStringLiteral("/databaza.vlm"), program + QStringLiteral("/odkaz.vlm")));
        // Each club file holds its own name, so the file a path leads to shows.
        for (const QString &file : {program + QStringLiteral("/databaza.vlm"), program + QStringLiteral("/kluby/klub.vlm"),
                                    other + QStringLiteral("/databaza.vlm"), program + QStringLiteral("2/databaza.vlm"),
                                    root.filePath(QStringLiteral("databaza.vlm"))}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file.toUtf8());
        }
        const auto fill = [&](QString text) {
            return text.replace(QStringLiteral("<p>"), program).replace(QStringLiteral("<o>"), other).replace(QStringLiteral("<l>"), link);
        };
        QCOMPARE(stored_database_path(fill(given), program), fill(stored));
        if (given.isEmpty() || given.startsWith(QStringLiteral("postgresql"))) return;
        const QString spelled = QDir::isAbsolutePath(fill(given)) ? fill(given) : program + u'/' + given;
        const QByteArray reached = test::file_bytes(spelled);
        QVERIFY(!reached.isEmpty());
        QCOMPARE(test::file_bytes(resolve_database_path(stored_database_path(fill(given), program), program)), reached);
    }

    // The settings row and the stop's column store the program directory's
    // club file relative to it, so a copy of the folder keeps its own file.
    void settingsRowStoresTheRelativeForm()
    {
        test::TempProgramDir dir;
        test::TempProgramDb program;
        ProgramSettings s;
        load_settings(program.db(), s);
        s.data = dir.file(QStringLiteral("databaza.vlm"));
        QVERIFY(save_settings(program.db(), s));
        write_database_file_column(program.db(), s.data);
        QCOMPARE(program.db().scalar(QStringLiteral("SELECT data FROM setup")).toString(), QStringLiteral("databaza.vlm"));
        QCOMPARE(program.db().scalar(QStringLiteral("SELECT databazovy_subor FROM setup")).toString(), QStringLiteral("databaza.vlm"));
        ProgramSettings back;
        load_settings(program.db(), back);
        QCOMPARE(resolve_database_path(back.data), s.data);
    }
};

VELMORA_TEST_MAIN(TestDatabasePath)
#include "test_database_path.moc"
