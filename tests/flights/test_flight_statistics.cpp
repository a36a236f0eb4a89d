/*
 * Checks the flight statistics: rankings of pilots and aircraft by summed starts, flight counts or
 * minutes, the report period and its text, instructor rankings keyed on a flight's second-person
 * text, and the HTML reports and protocol that run_statistics writes. Each test builds a fresh
 * club database through TempClubDb and fills it with fly() and the fixture helpers. It then either
 * reads one statistic as "value who" lines through ranking(), or runs a batch and inspects the
 * files, the returned protocol and what the Script fixture recorded. In every test that calls
 * run_statistics, Script is created first, because it supplies the clock, the viewer and the
 * message boxes that the run uses.
 */
#include <QFile>

#include "core/base/encoding.h"
#include "core/base/report.h"
#include "flights/flight_statistics.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The lines a report wrote between the template's head and foot.
QStringList report_body(const QString &path)
{
    // A file that cannot be opened yields a single "<missing>" line, so a comparison against the
    // expected body fails with a visible difference instead of an empty list.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    // Reports are written in Windows-1250 with CRLF line ends, so the bytes are decoded before
    // splitting to keep letters such as "á" and "č" intact.
    QStringList lines = from_windows1250(f.readAll()).split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last line end
    // kReportHeadLines and kReportFootLines are the template's fixed line counts around the body,
    // so what remains is only what the statistic itself wrote.
    return lines.mid(kReportHeadLines, lines.size() - kReportHeadLines - kReportFootLines);
}

// Settings for one fly() call. The defaults give a 30-minute, one-start, non-aerotow flight of
// pilot 1 in aircraft 10 in book 0, so tests name only the fields that differ, through designated
// initializers.
struct Flight {
    // Book 0 is the logbook that the glider statistics read and book 1 the one that the motor
    // statistics read, as the rankings below show.
    int book = 0;
    qint64 pilot = 1, aircraft = 10;
    qint64 minutes = 30, starts = 1;
    bool aerotow = false, instructor = false;
    QDate date = QDate(2024, 5, 10);
    // The second person exactly as the flight stores it; the instructor statistics match on this
    // text.
    QString second = {};
};

void fly(const Db &db, const Flight &f)
{
    Leg l = leg(f.book, f.pilot, f.aircraft, f.minutes);
    l.date = f.date;
    l.aerotow = f.aerotow;
    l.secondPerson = f.second;
    // The start count and the instructor flag are set by a separate update on the new row's id_let
    // after the insert, so every flight carries the Flight values rather than whatever add_flight
    // stores.
    const qint64 id = add_flight(db, l);
    db.update(QStringLiteral("let"), {{QStringLiteral("pocet_startov"), f.starts}, {QStringLiteral("instruktorsky_let"), f.instructor}},
              QStringLiteral("id_let = ?"), {id});
}

// Sets the instructor column named by flag to true for one member; flag is placed into the SQL
// text itself, so it must be a column name such as i_bmoto, i_balon or i_moto.
void make_instructor(const Db &db, qint64 member, const char *flag)
{
    db.exec(QStringLiteral("UPDATE osoba SET %1 = ? WHERE ID = ?").arg(QLatin1String(flag)), {true, member});
}

// Flattens one statistic into "value who" strings in the order statistic_rows returns them, so
// QCOMPARE checks both the values and the ranking order; the default empty period reads all dates.
QStringList ranking(const Db &db, int index, const StatisticsPeriod &p = {})
{
    QStringList out;
    for (const StatisticRow &r : statistic_rows(db, index, p)) out << QString::number(r.value) + u' ' + r.who;
    return out;
}

// Two pilots, a glider and a tow plane; 1 flies more glider starts in fewer
// flights, 2 more glider flights, so counting and summing rank differently.
void club_for_rankings(const Db &db)
{
    // Member 1 gets a first name and a code, so he shows as "Horák Peter/7"; member 2 keeps the
    // fixture defaults and shows as "Kováč Ján".
    add_member(db, 1, QStringLiteral("Horák"), QStringLiteral("0.000"), QStringLiteral("Peter"), QStringLiteral("7"));
    add_member(db, 2, QStringLiteral("Kováč"));
    // Aircraft 10 and 11 fly in book 0 and 20 in book 1 below, which splits the aircraft rankings
    // into glider and motor ones by registration.
    add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false);
    add_aircraft(db, 11, QStringLiteral("OM-2222"), true, false);
    add_aircraft(db, 20, QStringLiteral("OM-MAA"), false, true);
    // Pilot 1's single glider flight carries 5 starts, more than pilot 2's three one-start flights
    // together, so the sum of starts ranks him first while minutes (30 against 60) rank him
    // second.
    fly(db, {.pilot = 1, .aircraft = 10, .minutes = 30, .starts = 5, .aerotow = true});
    fly(db, {.pilot = 2, .aircraft = 11, .minutes = 20, .starts = 1, .aerotow = true});
    fly(db, {.pilot = 2, .aircraft = 11, .minutes = 20, .starts = 1, .aerotow = true});
    fly(db, {.pilot = 2, .aircraft = 11, .minutes = 20, .starts = 1});
    // In book 1 pilot 2 has two flights with 5 starts and 25 minutes, pilot 1 one flight of 50
    // minutes; pilot 2's two flights are aerotows, which statistics 9 and 11 count.
    fly(db, {.book = 1, .pilot = 2, .aircraft = 20, .minutes = 15, .starts = 4, .aerotow = true});
    fly(db, {.book = 1, .pilot = 1, .aircraft = 20, .minutes = 50, .starts = 1});
    fly(db, {.book = 1, .pilot = 2, .aircraft = 20, .minutes = 10, .starts = 1, .aerotow = true});
}

}  // namespace

class TestFlightStatistics : public QObject {
    Q_OBJECT
private slots:
    void rankingsCountFlightsOrSumStarts()
    {
        TempClubDb club;
        const Db &db = club.db();
        club_for_rankings(db);
        // The index selects the statistic and each list is the full ranking, highest first. For
        // example index 8 sums the starts of aerotowed glider flights: pilot 1's 5 against pilot
        // 2's two aerotowed one-start flights, with his third flight left out, giving 5 and 2.
        const struct {
            int index;
            QStringList expected;
        } cases[] = {
            {0, {"5 Horák Peter/7", "3 Kováč Ján"}},  // sum of starts
            {1, {"2 Kováč Ján", "1 Horák Peter/7"}},  // motor flights, not their 5 starts
            {2, {"60 Kováč Ján", "30 Horák Peter/7"}}, {3, {"50 Horák Peter/7", "25 Kováč Ján"}},
            {4, {"5 OM-1234", "3 OM-2222"}},           {5, {"3 OM-MAA"}},
            {6, {"60 OM-2222", "30 OM-1234"}},         {7, {"75 OM-MAA"}},
            {8, {"5 Horák Peter/7", "2 Kováč Ján"}},   {9, {"2 Kováč Ján"}},
            {10, {"5 OM-1234", "2 OM-2222"}},          {11, {"2 OM-MAA"}},
        };
        for (const auto &c : cases) QCOMPARE(ranking(db, c.index), c.expected);
    }

    void tiesFollowTheGroupKey()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 2, QStringLiteral("Beta"));
        add_member(db, 1, QStringLiteral("Zeta"));
        // Both pilots fly the default 30 minutes, so only the tie order decides: member 1 (Zeta)
        // precedes member 2 (Beta), showing ties follow the group key, here the member id, not the
        // name.
        fly(db, {.pilot = 2});
        fly(db, {.pilot = 1});
        QCOMPARE(ranking(db, 2), QStringList({"30 Zeta Ján", "30 Beta Ján"}));
    }

    void periodIsInclusiveAndEachLogbookKeepsItsOwn()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("Horák"));
        // Each date gets one flight in both books, one day on either side of May, so each bound of
        // the period is tested for inclusion in both logbooks.
        for (const QDate &d : {QDate(2024, 4, 30), QDate(2024, 5, 1), QDate(2024, 5, 31), QDate(2024, 6, 1)}) {
            fly(db, {.starts = 1, .date = d});
            fly(db, {.book = 1, .starts = 1, .date = d});
        }
        const QDate may1(2024, 5, 1), may31(2024, 5, 31);
        // Traced: the full month keeps its first and last day (2); an open start adds the April
        // day (3); an open end adds the June day (3); an empty period keeps all four and its text
        // reads "celkovo". An open end leaves a space before the final period in the text.
        const struct {
            StatisticsPeriod period;
            QString glider, motor, text;
        } cases[] = {
            {{may1, may31}, "2 Horák Ján", "2 Horák Ján", "za obdobie od 1.5.2024 do 31.5.2024.</br>"},
            {{QDate(), may31}, "3 Horák Ján", "3 Horák Ján", "za obdobie do 31.5.2024.</br>"},
            {{may1, QDate()}, "3 Horák Ján", "3 Horák Ján", "za obdobie od 1.5.2024 .</br>"},
            {{}, "4 Horák Ján", "4 Horák Ján", "celkovo.</br>"},
        };
        for (const auto &c : cases) {
            QCOMPARE(ranking(db, 0, c.period), QStringList{c.glider});
            QCOMPARE(ranking(db, 1, c.period), QStringList{c.motor});
            QCOMPARE(statistics_period_text(c.period), c.text);
        }
    }

    void defaultPeriodFollowsTheTwentieth()
    {
        // From the 20th on, the default period runs from the 1st of the current month to today;
        // before the 20th it is the whole previous month. A January row crosses into the previous
        // year, and a March 1st row ends February on the 29th of a leap year.
        const struct {
            QDate today, from, to;
        } cases[] = {
            {QDate(2024, 5, 20), QDate(2024, 5, 1), QDate(2024, 5, 20)},
            {QDate(2024, 5, 19), QDate(2024, 4, 1), QDate(2024, 4, 30)},
            {QDate(2024, 1, 19), QDate(2023, 12, 1), QDate(2023, 12, 31)},
            {QDate(2024, 3, 1), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        };
        for (const auto &c : cases) {
            const StatisticsPeriod p = default_statistics_period(c.today);
            QCOMPARE(p.from, c.from);
            QCOMPARE(p.to, c.to);
        }
    }

    // Flights store the second person as his display text, "/JIK" included;
    // a rename writes the bare name.
    void instructorsAreMatchedByTheirDisplayText()
    {
        TempClubDb club;
        const Db &db = club.db();
        // Member 1 is the pilot of every flight through the Flight default; only the second-person
        // text varies.
        add_member(db, 1, QStringLiteral("Žiak"));
        // Members 3 and 4 share the bare name "Novák Ján" and differ only in the code; 8 and 9
        // share "Dvojník Ján", but only 8 has a code and an instructor flag.
        add_member(db, 2, QStringLiteral("Kováč"), QStringLiteral("0.000"), QStringLiteral("Ján"), QStringLiteral("K1"));
        add_member(db, 3, QStringLiteral("Novák"), QStringLiteral("0.000"), QStringLiteral("Ján"), QStringLiteral("N1"));
        add_member(db, 4, QStringLiteral("Novák"), QStringLiteral("0.000"), QStringLiteral("Ján"), QStringLiteral("N2"));
        add_member(db, 5, QStringLiteral("Laik"));
        add_member(db, 6, QStringLiteral("Balón"));
        add_member(db, 7, QStringLiteral("Motor"));
        add_member(db, 8, QStringLiteral("Dvojník"), QStringLiteral("0.000"), QStringLiteral("Ján"), QStringLiteral("D1"));
        add_member(db, 9, QStringLiteral("Dvojník"));
        // Balón's i_balon flag is enough for the book 0 statistics 12 and 14, while only Motor's
        // i_moto flag counts in the book 1 statistics 13 and 15.
        make_instructor(db, 2, "i_bmoto");
        make_instructor(db, 3, "i_bmoto");
        make_instructor(db, 4, "i_bmoto");
        make_instructor(db, 6, "i_balon");
        make_instructor(db, 7, "i_moto");
        make_instructor(db, 8, "i_bmoto");
        const QDate in(2024, 5, 10), out(2024, 6, 10);
        fly(db, {.minutes = 40, .instructor = true, .second = "Kováč Ján/K1"});
        fly(db, {.minutes = 20, .second = "Kováč Ján"});  // after a rename
        fly(db, {.minutes = 30, .instructor = true, .second = "Novák Ján/N1"});
        fly(db, {.minutes = 30, .instructor = true, .second = "Novák Ján"});               // both namesakes instruct: counted once
        fly(db, {.minutes = 50, .instructor = true, .second = "Laik Ján"});                // not an instructor
        fly(db, {.minutes = 10, .starts = 3, .instructor = true, .second = "Balón Ján"});  // 12 counts flights, not starts
        fly(db, {.minutes = 10, .instructor = true, .date = out, .second = "Balón Ján"});
        fly(db, {.minutes = 60, .instructor = true, .second = "Dvojník Ján"});  // shows member 9, no instructor
        fly(db, {.book = 1, .minutes = 25, .instructor = true, .second = "Motor Ján"});
        fly(db, {.book = 1, .minutes = 35, .starts = 4, .second = "Motor Ján"});
        fly(db, {.book = 1, .minutes = 45, .instructor = true, .second = "Kováč Ján/K1"});  // no motor instructor
        const StatisticsPeriod may{QDate(2024, 5, 1), QDate(2024, 5, 31)};
        // Statistic 12 counts book 0 flights per stored text. In May each listed text has one
        // flight: Balón's three starts count once, his June flight drops out, Laik and the bare
        // "Dvojník Ján" are absent, and the unmarked 20-minute "Kováč Ján" flight still counts.
        // Equal counts follow the text order.
        QCOMPARE(ranking(db, 12, may), QStringList({"1 Balón Ján", "1 Kováč Ján", "1 Kováč Ján/K1", "1 Novák Ján", "1 Novák Ján/N1"}));
        // Without a period, Balón's June flight is added, giving him 2.
        QCOMPARE(ranking(db, 12), QStringList({"2 Balón Ján", "1 Kováč Ján", "1 Kováč Ján/K1", "1 Novák Ján", "1 Novák Ján/N1"}));
        // Statistic 13 counts both of Motor's book 1 flights, marked or not, with 4 starts still
        // counting once, and leaves out Kováč Ján/K1, whose i_bmoto flag does not apply to book 1.
        QCOMPARE(ranking(db, 13), QStringList({"2 Motor Ján"}));
        // Statistic 14 sums minutes: the unmarked 20-minute Kováč Ján flight does not appear, and
        // Balón contributes only his 10 minutes in May.
        QCOMPARE(ranking(db, 14, may), QStringList({"40 Kováč Ján/K1", "30 Novák Ján", "30 Novák Ján/N1", "10 Balón Ján"}));
        // Statistic 15 takes only Motor's marked 25 minutes, not the unmarked 35.
        QCOMPARE(ranking(db, 15), QStringList({"25 Motor Ján"}));
    }

    void reportAndProtocolLineForLine()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        // The fixed clock is what the credit line prints, so its text can be compared exactly.
        script.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7)));
        const Db &db = club.db();
        club_for_rankings(db);
        // Markup in member 2's display text must come out escaped in the report cell.
        db.exec(QStringLiteral("UPDATE osoba SET spojene_pole = ? WHERE ID = 2"), {QStringLiteral("Kováč <b>Ján</b>")});
        const StatisticsPeriod may{QDate(2024, 5, 1), QDate(2024, 5, 31)};
        // Requested as 12, 4, 2 with viewing off. The protocol lists them by ascending index, and
        // 12 has no May rows, so it gets the no-records status and no file.
        const StatisticsProtocol p = run_statistics(db, {12, 4, 2}, may, false);
        const QStringList titles = statistic_titles();
        QCOMPARE(p.titles, QStringList({titles[2], titles[4], titles[12]}));
        QCOMPARE(p.statuses,
                 QStringList({" - OK (súbor statistika_2.html)", " - OK (súbor statistika_4.html)", " - žiadne záznamy na zobrazenie "}));
        const QString credit = QStringLiteral(
            "Tento protokol bol vytvorený programom <a href=\"https://www.velmora.sk\"><strong>Velmora</strong></a> dňa 5.3.2026 o 9:07. ");
        // Statistic 2's body holds the title, the period sentence and the credit, then one row per
        // pilot, with minutes also shown as hours:minutes (60 gives 01:00).
        QCOMPARE(report_body(dir.file("exports/html/statistika_2.html")),
                 QStringList({"<h3>Najviac nalietaných minút pilota (bezmotorový let)</h3>",
                              "Štatistika spracovaná za obdobie od 1.5.2024 do 31.5.2024.</br>", credit, "<hr>", "<TABLE class=\"style\">",
                              "<TR class=\"zahlavie\">", "<th>Nálet (min.)</th><th>Nálet (hod.)</th>", "<th>Pilot</th>", "</tr>", "<TR>",
                              "<td>60</td><td>01:00</td>", "<td>Kováč &lt;b&gt;Ján&lt;/b&gt;</td>", "</tr>", "<TR>",
                              "<td>30</td><td>00:30</td>", "<td>Horák Peter/7</td>", "</tr>", "</table>"}));
        const QStringList four = report_body(dir.file("exports/html/statistika_4.html"));
        QCOMPARE(four.mid(6, 7),
                 QStringList({"<th>Počet</th>", "<th>Imatrikulácia</th>", "</tr>", "<TR>", "<td>5</td>", "<td>OM-1234</td>", "</tr>"}));
        QVERIFY(!QFile::exists(dir.file("exports/html/statistika_12.html")));
        // Not opened: one message names the folder and the files written.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Súbory vytvorené v adresári\r") + dir.file(QStringLiteral("exports/html")) +
                                             QStringLiteral("\r\rstatistika_2.html\rstatistika_4.html")});
        // Nothing is handed to the viewer, because the run was told not to open the files.
        QVERIFY(script.urls.isEmpty());
    }

    // Opened in the viewer, the files show no box; the ones no viewer took
    // are named in one message at the end, a single one as before.
    void filesOfARunAreOpenedOrNamedTogether()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        club_for_rankings(club.db());
        // First, all three files go to the viewer and none is reported in a message.
        run_statistics(club.db(), {0, 2, 4}, {}, true);
        QCOMPARE(script.urls.size(), 3);
        QVERIFY(script.messages.isEmpty());

        script.urls.clear();
        // Now each viewer call fails: every file is still tried, and then a single message lists
        // all three.
        script.urlResult = false;
        run_statistics(club.db(), {0, 2, 4}, {}, true);
        QCOMPARE(script.urls.size(), 3);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Súbory vytvorené v adresári\r") + dir.file(QStringLiteral("exports/html")) +
                                             QStringLiteral("\r\rstatistika_0.html\rstatistika_2.html\rstatistika_4.html")});

        script.messages.clear();
        // A single unopened file gets the singular message with its full path instead of the
        // folder and a list.
        run_statistics(club.db(), {4}, {}, true);
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("Súbor vytvorený\r") + dir.file(QStringLiteral("exports/html/statistika_4.html"))});
    }

    // A statistic the database cannot rank is reported once and named in
    // the protocol as failed; the ones after it still run.
    void failingStatisticDoesNotStopTheRest()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        club_for_rankings(club.db());
        // The motor instructors' statistics (13 and 15) read this column.
        club.db().exec(QStringLiteral("ALTER TABLE osoba DROP COLUMN i_moto"));
        const QStringList titles = statistic_titles();
        // Indices 13 and 15 fail on the dropped column. The protocol keeps ascending order and
        // gives both the failure status, while 0 and 2 are still written.
        const StatisticsProtocol p = run_statistics(club.db(), {0, 13, 15, 2}, {}, false);
        QCOMPARE(p.titles, QStringList({titles[0], titles[2], titles[13], titles[15]}));
        QCOMPARE(p.statuses, QStringList({" - OK (súbor statistika_0.html)", " - OK (súbor statistika_2.html)",
                                          QString::fromUtf8(kStatisticFailed), QString::fromUtf8(kStatisticFailed)}));
        // Each failure records one error under the label daj_statistiku, with the statistic's
        // title as its input.
        QCOMPARE(script.errors.size(), 2);
        QCOMPARE(script.errors[0].label, QStringLiteral("daj_statistiku"));
        QCOMPARE(script.errors[0].inputs, titles[13]);
        QCOMPARE(script.errors[1].inputs, titles[15]);
        QVERIFY(QFile::exists(dir.file(QStringLiteral("exports/html/statistika_2.html"))));
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("exports/html/statistika_13.html"))));
    }

    void nothingTickedWritesNothing()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        club_for_rankings(club.db());
        // An empty selection with viewing on produces no protocol entries, no files in the export
        // folder and no message.
        const StatisticsProtocol p = run_statistics(club.db(), {}, {}, true);
        QVERIFY(p.titles.isEmpty());
        QVERIFY(QDir(dir.file("exports/html")).isEmpty());
        QVERIFY(script.messages.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestFlightStatistics)
#include "test_flight_statistics.moc"
