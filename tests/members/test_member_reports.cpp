/*
 * Checks the HTML reports on members byte for byte against test::expected_report, which builds the
 * expected file from its lines. Each test runs in a Fixture: a temporary program directory, under
 * whose exports/html folder the reports are written, and a Script with the clock fixed, so the
 * credit line naming the creation time never varies. The printers return the written path. As the
 * recorded calls show, their last flag chooses between a "Súbor vytvorený" message with the path
 * (false) and one opened URL (true). Names and other text are HTML-escaped, amounts print with a
 * decimal comma, and an empty list writes no file.
 */
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/base/report.h"
#include "members/member_reports.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// This is the credit line every report carries. With the Fixture clock it shows hours and minutes
// only; the seconds are dropped.
const QString kCredit = QStringLiteral(
    "Tento protokol bol vytvorený programom <a href=\"https://www.velmora.sk\"><strong>Velmora</strong></a> dňa 5.3.2026 o 9:07. ");

// Builds report data with only names and konto set; all section flags and other fields keep their
// defaults.
MemberReportData person(const QString &meno, const QString &priezvisko, const QString &konto)
{
    MemberReportData m;
    m.meno = meno;
    m.priezvisko = priezvisko;
    m.konto = konto;
    return m;
}

struct Fixture {
    test::TempProgramDir dir;
    test::Script script;
    // The clock is fixed in the constructor, so it holds before any report is printed.
    Fixture() { script.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30))); }
};

}  // namespace

class TestMemberReports : public QObject {
    Q_OBJECT
private slots:
    void balancesWithTotals()
    {
        Fixture f;
        // The four members cover credit, debt, an exact zero and an empty konto; the surnames hold
        // <, > and & to test escaping.
        const QString path = print_member_balances({person(QStringLiteral("Ján"), QStringLiteral("Novák <b>"), QStringLiteral("100")),
                                                    person(QStringLiteral("Eva"), QStringLiteral("A & B"), QStringLiteral("-40.000")),
                                                    person(QStringLiteral("Peter"), QStringLiteral("Nula"), QStringLiteral("0.000")),
                                                    person(QStringLiteral("Prázdny"), QString(), QString())},
                                                   QStringLiteral("€"), false);
        // The balances report always lands at exports/html/stav_kont.html in the program
        // directory.
        QCOMPARE(path, f.dir.file(QStringLiteral("exports/html/stav_kont.html")));
        // A zero balance, whether "0.000" or empty, fills both the credit and the debt column with
        // 0,00. A nonzero balance leaves the other cell empty.
        const QString zeroRow = QStringLiteral("<td align=\"right\">0,00</td><td align=\"right\">0,00</td></tr>");
        // In the totals, credit is 100,00 and debt -40,00, and Rozdiel is their sum, 60,00; the
        // zero rows add nothing. A null surname prints as an empty cell.
        QCOMPARE(test::file_bytes(path), test::expected_report({
                                             QStringLiteral("<h1 class=\"h1nav\">Stav kont členov</h1>"),
                                             kCredit,
                                             QStringLiteral("<hr />"),
                                             QStringLiteral("<table class=\"style\">"),
                                             QStringLiteral("<tr class=\"zahlavie\">"),
                                             QStringLiteral("<th>Meno</th><th>Priezvisko</th><th>K dobru</th>"),
                                             QStringLiteral("<th>Dlh</th></tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>Ján</td>"),
                                             QStringLiteral("<td>Novák &lt;b&gt;</td>"),
                                             QStringLiteral("<td align=\"right\">100,00</td><td></td></tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>Eva</td>"),
                                             QStringLiteral("<td>A &amp; B</td>"),
                                             QStringLiteral("<td></td><td align=\"right\">-40,00</td></tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>Peter</td>"),
                                             QStringLiteral("<td>Nula</td>"),
                                             zeroRow,
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>Prázdny</td>"),
                                             QStringLiteral("<td></td>"),
                                             zeroRow,
                                             QStringLiteral("</table><br /><br />"),
                                             QStringLiteral("<table class=\"style\">"),
                                             QStringLiteral("<tr><th>Celkom</th><th>€</th></tr>"),
                                             QStringLiteral("<tr><td>K dobru</td><td>100,00</td></tr>"),
                                             QStringLiteral("<tr><td>Dlh</td><td>-40,00</td></tr>"),
                                             QStringLiteral("<tr><td>Rozdiel</td><td>60,00</td></tr>"),
                                             QStringLiteral("</table>"),
                                         }));
        // With the flag false, one message announces the file, with its path after a carriage
        // return.
        QCOMPARE(f.script.texts(), QStringList{QStringLiteral("Súbor vytvorený\r") + path});
    }

    // Totals are summed exactly: a thousand members owing 0,10 owe 100,00.
    void balanceTotalsAreExact()
    {
        Fixture f;
        // Adding -0.1 a thousand times in binary floating point would drift away from -100; the
        // expected text demands exact decimal sums, so that 100.3 leaves exactly 0,30.
        QList<MemberReportData> members(1000, person(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("-0.1")));
        members << person(QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("100.3"));
        const QByteArray file = test::file_bytes(print_member_balances(members, QStringLiteral("€"), true));
        // The two total lines must be adjacent, joined by CRLF as every report line is.
        QVERIFY(file.contains("<tr><td>Dlh</td><td>-100,00</td></tr>\r\n<tr><td>Rozdiel</td><td>0,30</td></tr>"));
        // With the flag true, the file is opened once instead of being announced.
        QCOMPARE(f.script.urls.size(), 1);
    }

    void memberList()
    {
        Fixture f;
        // moto and balon give the letters M and V; no flag at all gives an empty cell; all six
        // flags give the full set.
        MemberReportData motorBalloon = person(QStringLiteral("Ján"), QStringLiteral("Novák <b>"), QStringLiteral("100"));
        motorBalloon.moto = motorBalloon.balon = true;
        MemberReportData none = person(QStringLiteral("Eva"), QStringLiteral("A & B"), QString());
        MemberReportData all = person(QStringLiteral("Peter"), QStringLiteral("Všetko"), QStringLiteral("-3.456"));
        all.moto = all.bezmoto = all.balon = all.para = all.aeromodel = all.zavesne = true;
        // Each column pairs a field name with its heading; the cell values come preformatted per
        // row.
        const QList<ReportColumn> columns = {{QStringLiteral("ID"), QStringLiteral("Číslo")},
                                             {QStringLiteral("priezvisko"), QStringLiteral("Priezvisko")},
                                             {QStringLiteral("KONTO"), QStringLiteral("Konto")}};
        // An Odbor column is appended after the given columns, and a legend after the table. The
        // KONTO column is right-aligned and prints 0,00 for an empty value, and row values are
        // escaped like names. The title is "Správa členov - " followed by the subtitle.
        const QString path =
            print_member_list(QStringLiteral("Výber podľa filtrácie"), columns,
                              {{motorBalloon, {QStringLiteral("1"), QStringLiteral("Novák <b>"), QStringLiteral("100,00")}},
                               {none, {QStringLiteral("2"), QStringLiteral("A & B"), QString()}},
                               {all, {QStringLiteral("3"), QStringLiteral("Všetko"), QStringLiteral("-3,46")}}},
                              false);
        // The list always lands at exports/html/zoznam_osob.html.
        QCOMPARE(path, f.dir.file(QStringLiteral("exports/html/zoznam_osob.html")));
        // The letters are M, B and V for moto, bezmoto and balon, then P, A and Z for para,
        // aeromodel and zavesne, giving exactly "M V" and "M B VPAZ".
        QCOMPARE(test::file_bytes(path), test::expected_report({
                                             QStringLiteral("<h1 class=\"h1nav\">Správa členov - "),
                                             QStringLiteral("Výber podľa filtrácie</h1>"),
                                             kCredit,
                                             QStringLiteral("<hr />"),
                                             QStringLiteral("<table class=\"style\">"),
                                             QStringLiteral("<tr class=\"zahlavie\">"),
                                             QStringLiteral("<th>Číslo</th>"),
                                             QStringLiteral("<th>Priezvisko</th>"),
                                             QStringLiteral("<th>Konto</th>"),
                                             QStringLiteral("<th>Odbor</th>"),
                                             QStringLiteral("</tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>1</td>"),
                                             QStringLiteral("<td>Novák &lt;b&gt;</td>"),
                                             QStringLiteral("<td align=\"right\">100,00</td>"),
                                             QStringLiteral("<td>M V</td></tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>2</td>"),
                                             QStringLiteral("<td>A &amp; B</td>"),
                                             QStringLiteral("<td align=\"right\">0,00</td>"),
                                             QStringLiteral("<td></td></tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>3</td>"),
                                             QStringLiteral("<td>Všetko</td>"),
                                             QStringLiteral("<td align=\"right\">-3,46</td>"),
                                             QStringLiteral("<td>M B VPAZ</td></tr>"),
                                             QStringLiteral("</table>"),
                                             QStringLiteral("<strong>Odbor</strong>: "),
                                             QStringLiteral("<strong>M</strong> - motorový,"),
                                             QStringLiteral("<strong>B</strong> - bezmotorový,"),
                                             QStringLiteral("<strong>V</strong> - balónový, "),
                                             QStringLiteral("<strong>P</strong> - parašutistický, "),
                                             QStringLiteral("<strong>A</strong> - aeromodelársky, "),
                                             QStringLiteral("<strong>Z</strong> - závesného lietania"),
                                         }));
    }

    void listTitleAndEmptyList()
    {
        // A filtered selection always gets the fixed subtitle. Otherwise the given text is used,
        // and an empty one becomes "Všetci".
        QCOMPARE(member_list_subtitle(true, QStringLiteral("riadny")), QStringLiteral("Výber podľa filtrácie"));
        QCOMPARE(member_list_subtitle(false, QStringLiteral("riadny")), QStringLiteral("riadny"));
        QCOMPARE(member_list_subtitle(false, QString()), QStringLiteral("Všetci"));
        Fixture f;
        // An empty member list makes both printers return an empty path. They write no file, show
        // no message and open nothing, even with the flag true.
        QCOMPARE(print_member_list(QStringLiteral("Všetci"), {{QStringLiteral("ID"), QStringLiteral("Číslo")}}, {}, true), QString());
        QCOMPARE(print_member_balances({}, QStringLiteral("€"), true), QString());
        QVERIFY(!QFile::exists(f.dir.file(QStringLiteral("exports/html/zoznam_osob.html"))));
        QVERIFY(!QFile::exists(f.dir.file(QStringLiteral("exports/html/stav_kont.html"))));
        QVERIFY(f.script.messages.isEmpty() && f.script.urls.isEmpty());
    }

    // The detail is read from the stored row, as the list holds it.
    void memberDetail()
    {
        Fixture f;
        test::TempClubDb club;
        // test::add_member writes the row directly; its fifth argument appears after the surname
        // in the heading.
        test::add_member(club.db(), 1, QStringLiteral("Nová & <i>"), QStringLiteral("-7.5"), QStringLiteral("Eva"), QStringLiteral("E1"));
        // Dates are stored with date_value and print as d.m.yyyy without leading zeros.
        club.db().update(QStringLiteral("osoba"),
                         {{QStringLiteral("datum_narodenia"), date_value(QDate(1980, 2, 29))},
                          {QStringLiteral("clen_od"), date_value(QDate(2001, 5, 3))},
                          {QStringLiteral("junior"), true},
                          {QStringLiteral("pohlavie"), 1},
                          {QStringLiteral("adresa"), QStringLiteral("Hlavná 1")},
                          {QStringLiteral("mesto"), QStringLiteral("Žilina")},
                          {QStringLiteral("kontakt_telefon"), QStringLiteral("0900")},
                          {QStringLiteral("kontakt_mobil"), QStringLiteral("0911")},
                          {QStringLiteral("kontakt_email"), QStringLiteral("eva&x\"@y.sk")},
                          {QStringLiteral("prislusnost_moto"), true},
                          {QStringLiteral("i_moto"), true},
                          {QStringLiteral("prislusnost_balon"), true},
                          {QStringLiteral("z_balon"), true},
                          {QStringLiteral("p_balon"), true},
                          {QStringLiteral("p_bmoto"), true},  // not in the glider section: not shown
                          {QStringLiteral("prislusnost_para"), true},
                          {QStringLiteral("vlekar"), true}},
                         QStringLiteral("ID = ?"), {1});
        QSqlQuery q = club.db().exec(QStringLiteral("SELECT * FROM osoba WHERE ID = ?"), {1});
        QVERIFY(q.next());
        // member_report_data converts the stored record, and the detail goes to
        // exports/html/detail_osoby.html.
        const QString path = print_member_detail(member_report_data(q.record()), false);
        QCOMPARE(path, f.dir.file(QStringLiteral("exports/html/detail_osoby.html")));
        // junior prints Áno, pohlavie 1 prints Žena, and konto "-7.5" prints as -7,500 with three
        // decimals. The e-mail is escaped in its text and percent-encoded in the mailto link. A
        // section with its prislusnost flag gets a heading and one row per role: i gives
        // Inštruktor, z Žiak and p Pilot. Para, with only its flag set, shows Člen, and vlekar has
        // its own heading. In this report the credit line comes last.
        QCOMPARE(test::file_bytes(path), test::expected_report({
                                             QStringLiteral("<h1 class=\"h1nav\">Eva Nová &amp; &lt;i&gt; E1</h1>"),
                                             QStringLiteral("<table class=\"style\">"),
                                             QStringLiteral("<tr class=\"zahlavie\">"),
                                             QStringLiteral("<th>Dátum narodenia</th>"),
                                             QStringLiteral("<th>Junior</th>"),
                                             QStringLiteral("<th>Pohlavie</th>"),
                                             QStringLiteral("<th>Adresa</th>"),
                                             QStringLiteral("<th>Mesto</th>"),
                                             QStringLiteral("<th>Člen od</th>"),
                                             QStringLiteral("<th>Stav konta</th></tr>"),
                                             QStringLiteral("<tr><td>29.2.1980</td>"),
                                             QStringLiteral("<td>Áno</td>"),
                                             QStringLiteral("<td>Žena</td>"),
                                             QStringLiteral("<td>Hlavná 1</td>"),
                                             QStringLiteral("<td>Žilina</td>"),
                                             QStringLiteral("<td>3.5.2001</td>"),
                                             QStringLiteral("<td>-7,500</td></tr></table>"),
                                             QStringLiteral("</br><strong>Kontakty</strong>"),
                                             QStringLiteral("<table class=\"style\">"),
                                             QStringLiteral("<tr class=\"zahlavie\">"),
                                             QStringLiteral("<th>Telefón</th>"),
                                             QStringLiteral("<th>Mobil</th>"),
                                             QStringLiteral("<th>E-mail</th>"),
                                             QStringLiteral("<th>Iný kontakt</th></tr>"),
                                             QStringLiteral("<tr><td>0900</td>"),
                                             QStringLiteral("<td>0911</td>"),
                                             QStringLiteral("<td><a href=\"mailto:eva%26x%22@y.sk\">eva&amp;x&quot;@y.sk</a></td>"),
                                             QStringLiteral("<td></td></tr></table>"),
                                             QStringLiteral("</br><strong>Príslušnosť k odbornostiam</strong>"),
                                             QStringLiteral("<table class=\"style\">"),
                                             QStringLiteral("<tr class=\"zahlavie\"><th>Motorový odbor</th></tr>"),
                                             QStringLiteral("<tr><td>Inštruktor</td></tr>"),
                                             QStringLiteral("<tr class=\"zahlavie\"><th>Balónový odbor</th></tr>"),
                                             QStringLiteral("<tr><td>Žiak</td></tr>"),
                                             QStringLiteral("<tr><td>Pilot</td></tr>"),
                                             QStringLiteral("<tr class=\"zahlavie\"><th>Parašutistický odbor</th></tr>"),
                                             QStringLiteral("<tr><td>Člen</td></tr>"),
                                             QStringLiteral("<tr class=\"zahlavie\"><th>Vlekár</th></tr>"),
                                             QStringLiteral("<tr><td>Vlekár</td></tr>"),
                                             QStringLiteral("</table></br>"),
                                             QStringLiteral("<hr />"),
                                             kCredit,
                                         }));
    }

    // No section: the table without rows; a gender other than 0 and 1 has no
    // cell; an empty balance reads 0.
    void memberDetailWithoutSections()
    {
        Fixture f;
        // The member has an empty konto, pohlavie 2 and every other field at its default.
        MemberReportData m = person(QStringLiteral("Ján"), QStringLiteral("Novák"), QString());
        m.pohlavie = 2;
        const QByteArray file = test::file_bytes(print_member_detail(m, false));
        // junior false prints Nie; the gender, address and city cells stay empty; and the empty
        // balance reads 0,000.
        QVERIFY(file.contains("<td>Nie</td>\r\n<td></td>\r\n<td></td>\r\n<td></td>\r\n<td>0,000</td></tr></table>"));
        // With no section flag, the section table is still written, but with no rows, between its
        // heading and the closing rule.
        QVERIFY(file.contains("</strong>\r\n<table class=\"style\">\r\n</table></br>\r\n<hr />"));
    }
};

VELMORA_TEST_MAIN(TestMemberReports)
#include "test_member_reports.moc"
