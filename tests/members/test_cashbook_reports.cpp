// The HTML reports of the accounts list, the fee overview and the account
// history, compared byte for byte with a fixed clock.

#include "members/cashbook_reports.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// The credit sentence every report must carry. Its "5.3.2026 o 9:07" is the fixture's clock of
// 9:07:30 printed without seconds, so the byte comparisons hold only while the two agree.
const QString kCredit = QStringLiteral(
    "Tento protokol bol vytvorený programom <a href=\"https://www.velmora.sk\"><strong>Velmora</strong></a> dňa 5.3.2026 o 9:07. ");

// Each slot builds its own Fixture. Reports therefore go to a fresh temporary program directory,
// checked through dir.file, and the scripted clock and messages start empty.
struct Fixture {
    test::TempProgramDir dir;
    test::Script script;
    // The clock is set before any report is printed, because the timestamp in kCredit depends on
    // it.
    Fixture() { script.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30))); }
};

// Pairs of field name and caption. The reports print the caption in each header cell, and the
// "suma" column is the one whose cells come out right-aligned.
const QList<ReportColumn> kColumns = {{QStringLiteral("datum"), QStringLiteral("Dátum")},
                                      {QStringLiteral("priezvisko"), QStringLiteral("Priezvisko")},
                                      {QStringLiteral("suma"), QStringLiteral("Suma")}};

}  // namespace

class TestCashbookReports : public QObject {
    Q_OBJECT
private slots:
    // general_amount_text writes a decimal comma and drops trailing zero decimals. So 100 gives
    // "100" and -20.5 gives "-20,5", while all four decimals survive in "0,1234" and a default
    // Money prints "0".
    void generalAmounts()
    {
        QCOMPARE(general_amount_text(Money::fromUnits(100)), QStringLiteral("100"));
        QCOMPARE(general_amount_text(Money::parse(u"-20.5")), QStringLiteral("-20,5"));
        QCOMPARE(general_amount_text(Money::parse(u"0.1234")), QStringLiteral("0,1234"));
        QCOMPARE(general_amount_text(Money()), QStringLiteral("0"));
    }

    // Received 100, paid 30 and 20.5: the total is 49,50.
    void cashbook()
    {
        Fixture f;
        // Each row holds its display cells, its amount and a flag. Rows flagged true are printed
        // and totalled as negative, so the total is 100 - 30 - 20.5 = 49.5.
        const QList<CashbookReportRow> rows = {
            {{QStringLiteral("1.3.2026"), QStringLiteral("Novák <b>"), QStringLiteral("100,00")}, Money::fromUnits(100), false},
            {{QStringLiteral("2.3.2026"), QStringLiteral("A & B"), QStringLiteral("30,00")}, Money::fromUnits(30), true},
            {{QStringLiteral("3.3.2026"), QStringLiteral("Malá"), QStringLiteral("20,50")}, Money::parse(u"20.5"), true}};
        // Member key 7 with the last argument false names the file pokladna_export_7.html.
        const QString path =
            print_cashbook_report(QStringLiteral("Správa kont - Novák Ján"), 7, kColumns, rows, QStringLiteral("€"), false);
        QCOMPARE(path, f.dir.file(QStringLiteral("exports/html/pokladna_export_7.html")));
        // The amount cells come from the Money value, not from the display text: "100,00" prints
        // as "100" and the flagged 30 as "-30". Text cells are HTML-escaped, so "Novák <b>"
        // becomes "Novák &lt;b&gt;" and "A & B" becomes "A &amp; B". The total table uses two
        // decimals and the currency, "49,50 €".
        QCOMPARE(test::file_bytes(path), test::expected_report({
                                             QStringLiteral("<h1 class=\"h1nav\">Správa kont - Novák Ján</h1>"),
                                             kCredit,
                                             QStringLiteral("<hr />"),
                                             QStringLiteral("<h2 class=\"h2nav\">Celkový obrat pokladne</h2>"),
                                             QStringLiteral("<table class=\"style\">"),
                                             QStringLiteral("<tr class=\"zahlavie\"><th>Suma</th></tr>"),
                                             QStringLiteral("<tr><td>49,50 €</td></tr>"),
                                             QStringLiteral("</table><br /><br />"),
                                             QStringLiteral("<h2 class=\"h2nav\">Obraty pokladne</h2>"),
                                             QStringLiteral("<table class=\"style\">"),
                                             QStringLiteral("<tr class=\"zahlavie\">"),
                                             QStringLiteral("<th>Dátum</th>"),
                                             QStringLiteral("<th>Priezvisko</th>"),
                                             QStringLiteral("<th>Suma</th>"),
                                             QStringLiteral("</tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>1.3.2026</td>"),
                                             QStringLiteral("<td>Novák &lt;b&gt;</td>"),
                                             QStringLiteral("<td align=\"right\">100</td>"),
                                             QStringLiteral("</tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>2.3.2026</td>"),
                                             QStringLiteral("<td>A &amp; B</td>"),
                                             QStringLiteral("<td align=\"right\">-30</td>"),
                                             QStringLiteral("</tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>3.3.2026</td>"),
                                             QStringLiteral("<td>Malá</td>"),
                                             QStringLiteral("<td align=\"right\">-20,5</td>"),
                                             QStringLiteral("</tr>"),
                                             QStringLiteral("</table>"),
                                         }));
        // Writing a report records one message: "Súbor vytvorený", a carriage return and the
        // file's path.
        QCOMPARE(f.script.texts(), QStringList{QStringLiteral("Súbor vytvorený\r") + path});
        // The whole club's list has the plain name; an empty list writes nothing.
        QCOMPARE(print_cashbook_report(QStringLiteral("Správa kont"), 0, kColumns, rows, QStringLiteral("€"), true),
                 f.dir.file(QStringLiteral("exports/html/pokladna_export.html")));
        // An empty row list writes no file and yields an empty path.
        QVERIFY(print_cashbook_report(QStringLiteral("Správa kont"), 0, kColumns, {}, QStringLiteral("€"), true).isEmpty());
    }

    // Unlike the cash book, the fee overview prints cells as given: "500,00" stays as typed and an
    // empty amount leaves its cell empty. Its header row has no "zahlavie" class, and with this
    // input the report ends with the note about fees of earlier years.
    void feeOverview()
    {
        Fixture f;
        const QString path = print_fee_overview(QStringLiteral("Prehľad členských poplatkov - Veľký Adam/V"), 5, kColumns,
                                                {{QStringLiteral("1.3.2026"), QStringLiteral("Veľký"), QStringLiteral("500,00")},
                                                 {QStringLiteral("1.1.2020"), QStringLiteral("Veľký"), QString()}},
                                                true);
        // Member key 5 gives clenstvo_5.html.
        QCOMPARE(path, f.dir.file(QStringLiteral("exports/html/clenstvo_5.html")));
        QCOMPARE(test::file_bytes(path),
                 test::expected_report({
                     QStringLiteral("<h1 class=\"h1nav\">Prehľad členských poplatkov - Veľký Adam/V</h1>"),
                     kCredit,
                     QStringLiteral("<hr />"),
                     QStringLiteral("<table class=\"style\">"),
                     QStringLiteral("<tr>"),
                     QStringLiteral("<th>Dátum</th>"),
                     QStringLiteral("<th>Priezvisko</th>"),
                     QStringLiteral("<th>Suma</th>"),
                     QStringLiteral("</tr>"),
                     QStringLiteral("<tr>"),
                     QStringLiteral("<td>1.3.2026</td>"),
                     QStringLiteral("<td>Veľký</td>"),
                     QStringLiteral("<td align=\"right\">500,00</td>"),
                     QStringLiteral("</tr>"),
                     QStringLiteral("<tr>"),
                     QStringLiteral("<td>1.1.2020</td>"),
                     QStringLiteral("<td>Veľký</td>"),
                     QStringLiteral("<td align=\"right\"></td>"),
                     QStringLiteral("</tr>"),
                     QStringLiteral("</table>"),
                     QStringLiteral("Poznámka: Keď nie je uvedená suma členského poplatku, ide o členstvo za predošlé roky."),
                 }));
        // The script records exactly one URL for the single report printed here.
        QCOMPARE(f.script.urls.size(), 1);
        // With key 0 the file has the plain name. A list holding one empty row still yields a
        // path, unlike the empty cash-book list.
        QCOMPARE(print_fee_overview(QStringLiteral("Prehľad členských poplatkov"), 0, kColumns, {{}}, true),
                 f.dir.file(QStringLiteral("exports/html/clenstvo.html")));
    }

    // The caption names the file, cleaned of its "/"; -7.5 prints -7,50.
    void accountHistory()
    {
        Fixture f;
        const QList<ReportColumn> columns = {{QStringLiteral("datum"), QStringLiteral("Dátum")},
                                             {QStringLiteral("suma"), QStringLiteral("Stav konta")}};
        // The caption becomes the file name with each "/" turned into "_". So "Stavy konta -
        // ../Novák/K Ján" gives "Stavy konta - .._Novák_K Ján.html" inside exports/html, with the
        // ".." kept.
        const QString path = print_account_history(
            QStringLiteral("Stavy konta - ../Novák/K Ján"), columns,
            {{QStringLiteral("31.5.2024"), QStringLiteral("-7,5")}, {QStringLiteral("1.5.2024"), QStringLiteral("3.000")}}, false);
        QCOMPARE(path, f.dir.file(QStringLiteral("exports/html/Stavy konta - .._Novák_K Ján.html")));
        // The amount strings are reprinted with two decimals: "-7,5" becomes "-7,50", and "3.000",
        // read with the dot as the decimal point, becomes "3,00". There is no total table, only
        // the header row and the rows.
        QCOMPARE(test::file_bytes(path), test::expected_report({
                                             QStringLiteral("<h1 class=\"h1nav\">Stavy konta - ../Novák/K Ján</h1>"),
                                             kCredit,
                                             QStringLiteral("<hr />"),
                                             QStringLiteral("<table class=\"style\">"),
                                             QStringLiteral("<tr class=\"zahlavie\">"),
                                             QStringLiteral("<th>Dátum</th>"),
                                             QStringLiteral("<th>Stav konta</th>"),
                                             QStringLiteral("</tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>31.5.2024</td>"),
                                             QStringLiteral("<td align=\"right\">-7,50</td>"),
                                             QStringLiteral("</tr>"),
                                             QStringLiteral("<tr>"),
                                             QStringLiteral("<td>1.5.2024</td>"),
                                             QStringLiteral("<td align=\"right\">3,00</td>"),
                                             QStringLiteral("</tr>"),
                                             QStringLiteral("</table>"),
                                         }));
    }
};

VELMORA_TEST_MAIN(TestCashbookReports)
#include "test_cashbook_reports.moc"
