/*
 * Tests the pilot logbook kept in zapisnik: which rows logbook_statement selects for a member, a
 * logbook and a date filter, and the HTML that write_pilot_activity_report writes from them. Rows
 * are inserted through Row and log_row, and small_fixture with MemberReport gives the shared case
 * of one member in both logbooks. Reports are read back as Windows-1250 text split on CRLF and
 * compared line for line, using section() to cut out the block between two line prefixes.
 */
#include <QDir>
#include <QFile>

#include "core/base/encoding.h"
#include "core/base/report.h"
#include "flights/logbook.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Defaults give one 30-minute start in logbook 0 by member 1 on aircraft 10, dated 10.5.2024.
// Tests override only the fields they need by designated initializers.
struct Row {
    qint64 member = 1;
    int book = 0;
    qint64 aircraft = 10;
    qint64 starts = 1, minutes = 30, km = 0;
    QDate date = QDate(2024, 5, 10);
    const char *flag = nullptr;  // one flag column set
};

void log_row(const Db &db, const Row &r)
{
    QList<Field> fields = {{QStringLiteral("datum"), date_value(r.date)},
                           {QStringLiteral("kniha"), r.book},
                           {QStringLiteral("ID"), r.member},
                           {QStringLiteral("id_lietadlo"), r.aircraft},
                           {QStringLiteral("pocet_startov"), r.starts},
                           {QStringLiteral("minuty_letu"), r.minutes},
                           {QStringLiteral("nalet_km"), r.km},
                           {QStringLiteral("id_skupina"), 0}};
    // The named flag column is set to true, except id_skupina, which takes 3 and so replaces the 0
    // written above.
    if (r.flag) fields << Field{QLatin1String(r.flag), QLatin1String(r.flag) == QLatin1String("id_skupina") ? QVariant(3) : QVariant(true)};
    db.insert(QStringLiteral("zapisnik"), fields);
}

QStringList logbook_of(const Db &db, const ListStatement &s)
{
    // Wraps the statement's SQL with its own parameters and orders by minutes, which makes each
    // expected list unique. Each row becomes "member/logbook/minutes".
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT ID, kniha, minuty_letu FROM (") + s.sql + QStringLiteral(") r ORDER BY minuty_letu"), s.params);
    QStringList out;
    while (q.next()) out << q.value(0).toString() + u'/' + q.value(1).toString() + u'/' + q.value(2).toString();
    return out;
}

QStringList report_lines(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields a marker line, so comparisons fail visibly.
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    return from_windows1250(f.readAll()).split(QStringLiteral("\r\n"));
}

// The lines from the one starting with `from` up to, not including, the one starting with `to`.
QStringList section(const QStringList &lines, const QString &from, const QString &to)
{
    int a = 0;
    while (a < lines.size() && !lines[a].startsWith(from)) ++a;
    // Searching for the end starts one line after `from`, so the opening line cannot end its own
    // section. If `from` is never found the result is empty.
    int b = a + 1;
    while (b < lines.size() && !lines[b].startsWith(to)) ++b;
    return lines.mid(a, b - a);
}

void small_fixture(const Db &db)
{
    add_member(db, 1, QStringLiteral("Horák"), QStringLiteral("0.000"), QStringLiteral("Peter"));
    add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false);
    add_aircraft(db, 20, QStringLiteral("OM-MAA"), false, true);
    // Worked totals: logbook 0 has 1+2 = 3 starts, 30+45 = 75 minutes (01:15) and 10 km; logbook 1
    // has 1 start and 20 minutes. The two together make 4 starts and 95 minutes (01:35).
    log_row(db, {.starts = 1, .minutes = 30, .km = 10});
    log_row(db, {.starts = 2, .minutes = 45, .km = 0});
    log_row(db, {.book = 1, .aircraft = 20, .starts = 1, .minutes = 20});
}

// The small fixture and the report of its member over both logbooks.
struct MemberReport {
    // The surname can be given so that the file name test can pass one containing path separators.
    explicit MemberReport(const QString &surname = QStringLiteral("Horák"))
    {
        small_fixture(club.db());
        in.caption = QStringLiteral("Správa zápisníkov - Horák Peter");
        in.oneMember = true;
        in.surname = surname;
        in.firstName = QStringLiteral("Peter");
        in.list = logbook_statement(1, kBothLogbooks, DateFilter{});
    }
    TempClubDb club;
    TempProgramDir dir;
    Script script;
    ActivityReportInput in;
};

}  // namespace

class TestLogbook : public QObject {
    Q_OBJECT
private slots:
    void aMemberSeesOnlyHisOwnRowsOfTheChosenLogbook()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("Novák"));
        add_member(db, 2, QStringLiteral("Novák"), QStringLiteral("0.000"), QStringLiteral("Ján"), QStringLiteral("K"));
        add_member(db, 3, QStringLiteral("Novák"));  // a namesake without a JIK
        log_row(db, {.member = 1, .minutes = 10});
        log_row(db, {.member = 1, .book = 1, .minutes = 11});
        log_row(db, {.member = 2, .minutes = 20});
        log_row(db, {.member = 3, .minutes = 30});
        // An undated row of member 1, so member 1's lists below check that it never appears.
        log_row(db, {.member = 1, .minutes = 12, .date = QDate()});  // undated rows are never listed
        const struct {
            qint64 member;
            int book;
            QStringList expected;
        } cases[] = {
            {1, kBothLogbooks, {"1/0/10", "1/1/11"}},
            {1, 0, {"1/0/10"}},
            {1, 1, {"1/1/11"}},
            {2, kBothLogbooks, {"2/0/20"}},
            {3, kBothLogbooks, {"3/0/30"}},
            {0, kBothLogbooks, {"1/0/10", "1/1/11", "2/0/20", "3/0/30"}},
        };
        for (const auto &c : cases) QCOMPARE(logbook_of(db, logbook_statement(c.member, c.book, DateFilter{})), c.expected);
        const DateFilter may{true, QDate(2024, 4, 30), QDate(2024, 5, 11)};
        log_row(db, {.member = 1, .minutes = 13, .date = QDate(2024, 5, 11)});
        // The 11.5 row is not listed under a filter ending 11.5, while the 10.5 row is.
        QCOMPARE(logbook_of(db, logbook_statement(1, 0, may)), QStringList({"1/0/10"}));
    }

    void activityReportBlocksLineForLine()
    {
        MemberReport f;
        const Db &db = f.club.db();
        ActivityReportInput &in = f.in;
        in.columns = {{QStringLiteral("datum"), QStringLiteral("Dátum")}, {QStringLiteral("imatrikulacia"), QStringLiteral("Lietadlo")}};
        const QString path = write_pilot_activity_report(db, in, false);
        QCOMPARE(path, f.dir.file("exports/html/zapisnik_Horák_Peter.html"));
        // The first 9 lines of the section are headings; the comparison covers the logbook and
        // total rows after them.
        QCOMPARE(section(report_lines(path), QStringLiteral("<h2 class=\"h2nav\">Prehľad"), QStringLiteral("<td>Prelet")).mid(9),
                 QStringList({"<tr>", "<td> - bezmotorový</td>", "<td>3</td>", "<td>75</td>", "<td>01:15</td>", "<td>10</td></tr>", "<tr>",
                              "<td> - motorový</td>", "<td>1</td>", "<td>20</td>", "<td>00:20</td></tr>", "<tr>", "<td> CELKOVO </td>",
                              "<td>4</td>", "<td>95</td>", "<td>01:35</td></tr>", "<tr>"}));

        // Worked totals after these three rows: logbook 0 has 3+1+1 = 5 starts, 75+15+40 = 130
        // minutes (02:10) and 10+25 = 35 km. Logbook 1 has 2 starts and 25 minutes. In all that is
        // 7 starts and 155 minutes (02:35).
        log_row(db, {.starts = 1, .minutes = 15, .km = 0, .flag = "aerovlek"});
        log_row(db, {.book = 1, .aircraft = 20, .starts = 1, .minutes = 5, .flag = "aerovlek"});
        log_row(db, {.starts = 1, .minutes = 40, .km = 25, .flag = "instruktorsky_let"});
        QCOMPARE(write_pilot_activity_report(db, in, false), path);
        const QStringList lines = report_lines(path);
        const QStringList blocks = section(lines, QStringLiteral("<h2 class=\"h2nav\">Prehľad"), QStringLiteral("<td>Prelet"));
        QCOMPARE(blocks.mid(9),
                 QStringList({"<tr>", "<td> - bezmotorový</td>", "<td>5</td>", "<td>130</td>", "<td>02:10</td>", "<td>35</td></tr>", "<tr>",
                              "<td> - motorový</td>", "<td>2</td>", "<td>25</td>", "<td>00:25</td></tr>", "<tr>", "<td> CELKOVO </td>",
                              "<td>7</td>", "<td>155</td>", "<td>02:35</td></tr>", "<tr>"}));
        QCOMPARE(section(lines, QStringLiteral("<td>Inštruktor</td>"), QStringLiteral("<td>Aerovlek")),
                 QStringList({"<td>Inštruktor</td>", "<td>1</td>", "<td>40</td>", "<td>00:40</td>", "<td>25</td>", "</tr><tr>",
                              "<td> - bezmotorový</td>", "<td>1</td>", "<td>40</td>", "<td>00:40</td>", "<td>25</td></tr>", "<tr>",
                              "<td> - motorový</td>", "<td>0</td>", "<td>0</td>", "<td>00:00</td></tr>", "<tr>"}));
        // Each row is closed once.
        QCOMPARE(section(lines, QStringLiteral("<td>Aerovlek"), QStringLiteral("<td>Navij")),
                 QStringList({"<td>Aerovlekový štart</td>", "<td>2</td>", "<td>20</td>", "<td>00:20</td></tr>", "<tr>",
                              "<td> - ako vlečený</td>", "<td>1</td>", "<td>15</td>", "<td>00:15</td></tr>", "<tr>",
                              "<td> - ako vlekár</td>", "<td>1</td>", "<td>5</td>", "<td>00:05</td></tr>", "<tr>"}));
        QVERIFY(!lines.join(QString()).contains(QStringLiteral("</tr></tr>")));
        // Per aircraft: OM-1234 has the 5 logbook-0 starts and 130 minutes, OM-MAA the 2 motor
        // starts and 25 minutes.
        QCOMPARE(section(lines, QStringLiteral("<h2 class=\"h2nav\">Nálet"), QStringLiteral("</table>")).mid(7),
                 QStringList({"<tr>", "<td>OM-1234</td>", "<td>5</td>", "<td>130</td>", "<td>02:10</td></tr>", "<tr>", "<td>OM-MAA</td>",
                              "<td>2</td>", "<td>25</td>", "<td>00:25</td></tr>"}));
        QVERIFY(lines.contains(QStringLiteral("<th>Inštruktorský let</th>")));
    }

    void allMembersAndRunsFollowTheListOrder()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        const Db &db = club.db();
        small_fixture(db);
        log_row(db, {.starts = 1, .minutes = 10, .date = QDate(2024, 5, 20)});  // OM-1234 again, later
        log_row(db, {.aircraft = 99, .date = QDate(2024, 5, 25)});              // no aircraft: the last run, not written
        ActivityReportInput in;
        in.caption = QStringLiteral("Správa zápisníkov ");
        in.list = logbook_statement(0, kBothLogbooks, DateFilter{});
        in.orderBy = QStringLiteral("datum");
        in.columns = {{QStringLiteral("datum"), QStringLiteral("Dátum")}};
        QList<int> written;
        // The callback receives the index of each list row as it is written: five rows, 0 to 4, in
        // list order.
        const QString path = write_pilot_activity_report(db, in, false, [&](int row) { written << row; });
        QCOMPARE(path, dir.file("exports/html/zapisnik_letov.html"));
        QCOMPARE(written, QList<int>({0, 1, 2, 3, 4}));
        const QStringList lines = report_lines(path);
        QVERIFY(lines.contains(QStringLiteral("<td>S inštruktorom na palube</td>")));
        QStringList runs;
        const QStringList table = section(lines, QStringLiteral("<h2 class=\"h2nav\">Nálet"), QStringLiteral("</table>"));
        for (qsizetype i = 0; i + 1 < table.size(); ++i)
            if (table[i] == u"<tr>") runs << table[i + 1];
        // On 10.5 OM-1234 twice and OM-MAA, on 20.5 OM-1234: by date first.
        QCOMPARE(runs, QStringList({"<td>OM-1234</td>", "<td>OM-MAA</td>", "<td>OM-1234</td>"}));
        // Dates in the report are written as d.m.yyyy without leading zeros.
        QVERIFY(lines.contains(QStringLiteral("<td>20.5.2024</td>")));
    }

    // The member's name makes the file name, which stays in exports/html; a
    // report that fails on its way leaves no file, not even a part of one.
    void theReportFileIsSafeAndWhole()
    {
        // The slashes of "../../" come out as underscores in the file name, so the file is written
        // inside exports/html.
        MemberReport f(QStringLiteral("../../Horák"));
        const QString path = f.dir.file("exports/html/zapisnik_.._.._Horák_Peter.html");
        QCOMPARE(write_pilot_activity_report(f.club.db(), f.in, false), path);
        QFile::remove(path);

        // An unknown column makes the report's query throw DbError. The export directory must then
        // hold no file at all.
        f.in.columns = {{QStringLiteral("no_such_column"), QStringLiteral("X")}};
        QVERIFY_THROWS_EXCEPTION(DbError, write_pilot_activity_report(f.club.db(), f.in, false));
        QVERIFY(QDir(f.dir.file("exports/html")).isEmpty());
    }
};

VELMORA_TEST_MAIN(TestLogbook)
#include "test_logbook.moc"
