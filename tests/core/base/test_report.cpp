/*
 * Checks HtmlReport: start() reads the head and foot templates, body parts are added, and finish()
 * writes the page under exports/html and then either opens it or tells the user where it is. The
 * golden test assembles its expected bytes from the templates' own lines plus the generated body.
 * Script pins the clock for the creation line, records every URL handed to the desktop and decides
 * whether the desktop takes it.
 */
#include <QFile>

#include "core/base/encoding.h"
#include "core/base/report.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

QByteArray read_file(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

// Reads the first count lines of a template from the test data folder; the error text is ignored,
// so a failed read gives an empty list and the comparison fails.
QList<QByteArray> template_lines(const QString &name, int count)
{
    QList<QByteArray> lines;
    QString error;
    read_template_lines(test::data_dir() + QStringLiteral("/templates/") + name, count, &lines, &error);
    return lines;
}

}  // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void skeletonGolden()
    {
        test::TempProgramDir dir;
        test::Script script;
        // Seconds of the fixed clock do not appear in the creation line, which shows hours and
        // minutes only.
        script.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)));
        HtmlReport r(QStringLiteral("lietadla"));
        QVERIFY(r.start(QStringLiteral("Správa lietadiel <b>")));
        r.addHtml(QStringLiteral("<h2 class=\"h2nav\">Zoznam</h2>"));
        r.addTable({QStringLiteral("Imatrikulácia"), QStringLiteral("Suma")},
                   {{{QStringLiteral("OM-ľ & <script>"), false}, ReportCell::amount(Money::parse(u"12.5"))}});
        const QString path = r.finish(false);
        QCOMPARE(path, dir.file(QStringLiteral("exports/html/lietadla.html")));

        QByteArray expected;
        // Sixteen head lines and two foot lines, each followed by CRLF in the output.
        for (const QByteArray &l : template_lines(QStringLiteral("01_template"), 16)) expected += l + "\r\n";
        expected +=
            "<h1 class=\"h1nav\">Spr\xE1va lietadiel &lt;b&gt;</h1>\r\n"
            "Tento protokol bol vytvoren\xFD programom <a href=\"https://www.velmora.sk\"><strong>Velmora</strong></a>"
            " d\xF2"
            "a 5.3.2026 o 9:07. \r\n"
            "<hr />\r\n"
            "<h2 class=\"h2nav\">Zoznam</h2>\r\n"
            "<table class=\"style\">\r\n"
            "<tr class=\"zahlavie\">\r\n"
            "<th>Imatrikul\xE1"
            "cia</th>\r\n"
            "<th>Suma</th>\r\n"
            "</tr>\r\n"
            "<tr>\r\n"
            "<td>OM-\xBE &amp; &lt;script&gt;</td>\r\n"
            "<td align=\"right\">12,50</td>\r\n"
            "</tr>\r\n"
            "</table>\r\n";
        for (const QByteArray &l : template_lines(QStringLiteral("02_template"), 2)) expected += l + "\r\n";
        QCOMPARE(read_file(path), expected);

        // auto_spustanie_tlace off: the message with the full path, nothing opened.
        QCOMPARE(script.urls.size(), 0);
        // With opening off nothing is handed to the desktop; the user gets the full path after a
        // carriage return.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Súbor vytvorený\r") + path});
    }

    void lineCountsAndAutoOpen()
    {
        test::TempProgramDir dir;
        test::Script script;
        // Templates longer than needed: only their first 16 and 2 lines.
        QFile head(dir.file(QStringLiteral("templates/01_template")));
        QVERIFY(head.open(QIODevice::WriteOnly));
        // Twenty head lines ending in LF alone: only the first 16 may be copied, each given CRLF.
        for (int i = 1; i <= 20; ++i) head.write("h" + QByteArray::number(i) + "\n");
        head.close();
        QFile foot(dir.file(QStringLiteral("templates/02_template")));
        QVERIFY(foot.open(QIODevice::WriteOnly));
        foot.write("f1\r\nf2\r\nf3\r\n");
        foot.close();

        // The slash in the name becomes an underscore in the file name.
        HtmlReport r(QStringLiteral("a/b"));
        QVERIFY(r.start(QStringLiteral("T")));
        const QString path = r.finish(true);
        QCOMPARE(path, dir.file(QStringLiteral("exports/html/a_b.html")));
        const QList<QByteArray> lines = read_file(path).split('\n');
        // The three body lines are the heading, the creation line and the rule.
        QCOMPARE(lines.size(), 16 + 3 + 2 + 1);  // the last split part is empty
        // The copied head line gains a carriage return, showing that each template line ends in
        // CRLF in the output.
        QCOMPARE(lines[15], QByteArray("h16\r"));
        QVERIFY(lines[16].startsWith("<h1 class=\"h1nav\">T</h1>"));
        QCOMPARE(lines[19], QByteArray("f1\r"));
        QCOMPARE(lines[20], QByteArray("f2\r"));
        // Opening goes through a local file URL, and when the desktop takes it no message is
        // added.
        QCOMPARE(script.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(script.messages.isEmpty());
    }

    // The report is handed to the browser only with auto_spustanie_tlace;
    // when no program takes it, the user is told where it is instead of
    // seeing nothing at all.
    void handOverOrAnnounce_data()
    {
        QTest::addColumn<bool>("autoOpen");
        QTest::addColumn<bool>("viewerTakesIt");
        QTest::addColumn<int>("tries");
        QTest::addColumn<bool>("announced");
        // Opened: one try, no message; not taken: one try, then the path is announced; setting
        // off: no try, the path is announced.
        QTest::newRow("opened") << true << true << 1 << false;
        QTest::newRow("no program for it") << true << false << 1 << true;
        QTest::newRow("setting off") << false << true << 0 << true;
    }
    void handOverOrAnnounce()
    {
        QFETCH(bool, autoOpen);
        QFETCH(bool, viewerTakesIt);
        QFETCH(int, tries);
        QFETCH(bool, announced);
        test::TempProgramDir dir;
        test::Script script;
        script.urlResult = viewerTakesIt;
        HtmlReport r(QStringLiteral("platby"));
        QVERIFY(r.start(QStringLiteral("T")));
        const QString path = r.finish(autoOpen);
        QCOMPARE(path, dir.file(QStringLiteral("exports/html/platby.html")));
        QCOMPARE(script.urls.size(), tries);
        QCOMPARE(script.texts(), announced ? QStringList{QStringLiteral("Súbor vytvorený\r") + path} : QStringList{});
        if (announced) QCOMPARE(script.messages[0].kind, int(kInformation));
    }

    void missingTemplateWritesNothing()
    {
        test::TempProgramDir dir;
        test::Script script;
        // Removing the foot template makes start() fail.
        QVERIFY(QFile::remove(dir.file(QStringLiteral("templates/02_template"))));
        HtmlReport r(QStringLiteral("x"));
        QVERIFY(!r.start(QStringLiteral("T")));
        // finish() after a failed start() returns an empty path, writes no file and opens nothing;
        // the only message is one error.
        QVERIFY(r.finish(true).isEmpty());
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("exports/html/x.html"))));
        QCOMPARE(script.messages.size(), 1);
        QCOMPARE(script.messages[0].kind, int(kError));
        QVERIFY(script.urls.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestReport)
#include "test_report.moc"
