/*
 * Tests the fuel lists and reports. It covers the drawings list query with its ordering and its
 * date and panel filters, the deliveries and price lists, the per-type totals, and the HTML
 * reports for drawings, the main tank and consumption. The Club fixture names fuel types 1 and 2,
 * adds a second member whose name differs from the first only by a quote, and adds aircraft 31.
 * rows_of runs a ListQuery and formats each cell as the list would show it. The report tests read
 * the written file and look for whole blocks of lines encoded as the report writes them.
 */
#include <QFile>
#include <QSqlQuery>

#include "aircraft/fuel_lists.h"
#include "aircraft/technical_records.h"
#include "core/base/encoding.h"
#include "core/settings/settings.h"
#include "support/fuel_club.h"

using namespace velmora;

namespace {

// Fuel types 1 "Benzín" and 2 "Nafta", members 1 "O'Brien" and 2
// "OBrien", aircraft 30 and 31.
struct Club : test::FuelClub {
    Club() : test::FuelClub(QStringLiteral("O'Brien"))
    {
        db().exec(QStringLiteral("UPDATE typ_PHM SET text_ = 'Benzín' WHERE id = 1"));
        db().exec(QStringLiteral("UPDATE typ_PHM SET text_ = 'Nafta' WHERE id = 2"));
        // The name matches "O'Brien" only if the quote is dropped, so the O'Brien criterion below
        // returning 2 rows shows the quote is kept.
        test::add_member(db(), 2, QStringLiteral("OBrien"));
        test::add_aircraft(db(), 31, QStringLiteral("OM-AAA"), false, false);
    }
    // Inserts a PHM row directly; an invalid QDate makes an undated row, which the list never
    // shows.
    void draw(const QDate &date, qint64 type, const QString &litres, const QVariant &total, bool elsewhere = false, qint64 member = 1,
              qint64 aircraft = 30) const
    {
        db().insert(QStringLiteral("PHM"), {{QStringLiteral("datum"), date_value(date)},
                                            {QStringLiteral("ID"), member},
                                            {QStringLiteral("id_lietadlo"), aircraft},
                                            {QStringLiteral("id_typ_PHM"), type},
                                            {QStringLiteral("litrov"), litres},
                                            {QStringLiteral("suma"), total},
                                            {QStringLiteral("tankovanie_inde"), elsewhere}});
    }
};

// field=value of each row, in list order.
// The rows as a list shows them: with the query's own kinds unless given.
QStringList rows_of(const Db &db, ListQuery q, const QStringList &fields, const QHash<QString, ColumnKind> &shownAs = {})
{
    // q is a copy, so attaching it and changing nothing else leaves the caller's query as it was.
    q.attach(db);
    QSqlQuery r = q.run(db);
    QStringList out;
    while (r.next()) {
        QStringList cells;
        // A non-empty shownAs takes over from the query's own kinds, and its keys are looked up
        // with the field name lower-cased.
        for (const QString &f : fields) cells << display_text(r.value(f), shownAs.isEmpty() ? q.kindOf(f) : shownAs.value(f.toLower()));
        out << cells.join(u'|');
    }
    return out;
}

QByteArray report_body(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing report fails the contains
    // checks instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines as a report writes them: windows-1250, CR LF.
QByteArray lines(const QStringList &l) { return to_windows1250(l.join(QStringLiteral("\r\n"))); }

}  // namespace

class TestFuelLists : public QObject {
    Q_OBJECT
private slots:
    void drawingsListOrderAndFilter()
    {
        Club c;
        c.draw(QDate(2026, 5, 1), 1, QStringLiteral("10.00"), QStringLiteral("15.00"));
        c.draw(QDate(2026, 5, 1), 1, QStringLiteral("11.00"), QStringLiteral("16.00"), false, 2, 31);
        c.draw(QDate(2026, 5, 31), 2, QStringLiteral("20.00"), QStringLiteral("30.00"), true, 2);
        c.draw(QDate(2025, 12, 31), 1, QStringLiteral("1.00"), QVariant());
        c.draw(QDate(), 1, QStringLiteral("2.00"), QVariant());  // undated: never listed

        const QStringList f = {QStringLiteral("datum"), QStringLiteral("litrov"), QStringLiteral("imatrikulacia")};
        ListQuery q = refuelling_list_query(true, DateFilter{});
        // 4 of the 5 rows: the undated row is left out.
        QCOMPARE(rows_of(c.db(), q, f).size(), 4);
        // Without any added order the newest date, 31.5.2026, comes first.
        QCOMPARE(rows_of(c.db(), q, f).first(), QStringLiteral("31.5.2026|20,00|OM-ZZZ"));
        // Title clicks add to the order: datum stays first.
        q.order.append({QStringLiteral("litrov"), false});
        QCOMPARE(rows_of(c.db(), q, f).mid(1, 2),
                 (QStringList{QStringLiteral("1.5.2026|10,00|OM-ZZZ"), QStringLiteral("1.5.2026|11,00|OM-AAA")}));
        // The predefined order gives the opposite order within 1.5.2026, with 11,00 first.
        q.order = refuelling_predefined_order();
        QCOMPARE(rows_of(c.db(), q, f).mid(1, 2),
                 (QStringList{QStringLiteral("1.5.2026|11,00|OM-AAA"), QStringLiteral("1.5.2026|10,00|OM-ZZZ")}));

        // The global date filter is bound, its bounds exclusive as everywhere.
        QCOMPARE(rows_of(c.db(), refuelling_list_query(true, DateFilter{true, QDate(2025, 12, 31), QDate(2027, 1, 1)}), f).size(), 3);

        // The panel: both dates inclusive, elsewhere, a criterion with a quote.
        struct Case {
            FuelFilterChoices choices;
            int count;
        };
        // Inclusive panel dates: 1.5–31.5 gives 3 rows, from 2.5 only the 31.5 row, up to 1.5 the
        // two 1.5 rows plus 31.12.2025, elsewhere only the 31.5 row, and the O'Brien criterion
        // member 1's two dated rows.
        const Case cases[] = {
            {{QStringLiteral("1.5.2026"), QStringLiteral("31.5.2026"), false, {}}, 3},
            {{QStringLiteral("2.5.2026"), QString(), false, {}}, 1},
            {{QString(), QStringLiteral("1.5.2026"), false, {}}, 3},
            {{QString(), QString(), true, {}}, 1},
            {{QString(), QString(), false, {{QStringLiteral("priezvisko"), FilterCondition::Equal, QStringLiteral("O'Brien")}}}, 2},
        };
        for (const Case &k : cases) {
            ListQuery fq = refuelling_list_query(false, DateFilter{});
            // An empty return means the choices were accepted and their conditions added to
            // fq.filter.
            QCOMPARE(fuel_filter_conditions(k.choices, &fq.filter), QString());
            QCOMPARE(rows_of(c.db(), fq, f).size(), k.count);
        }
        QList<FilterCondition> none;
        // 32.5.2026 is not a date: the message is returned and no condition is added.
        QCOMPARE(fuel_filter_conditions({QStringLiteral("32.5.2026"), QString(), false, {}}, &none), QString::fromUtf8(kNotDateText));
        QVERIFY(none.isEmpty());
    }

    void deliveriesAndPriceLists()
    {
        Club c;
        for (const char *l : {"40.00", "5.50"})
            c.db().insert(QStringLiteral("tankovanie"), {{QStringLiteral("datum"), date_value(QDate(2026, 5, 2))},
                                                         {QStringLiteral("id_typ_PHM"), 2},
                                                         {QStringLiteral("litrov"), l}});
        QCOMPARE(rows_of(c.db(), deliveries_list_query(true, DateFilter{}), {QStringLiteral("typ_PHM"), QStringLiteral("litrov")}).size(),
                 2);

        // Ids 1, 2 and 3 follow from the row count before each insert.
        for (const char *p : {"10.50", "9.50", "1.459"})
            c.db().insert(QStringLiteral("cena_PHM"),
                          {{QStringLiteral("id"), test::count(c.db(), QStringLiteral("SELECT count(*) FROM cena_PHM")) + 1},
                           {QStringLiteral("id_typ_PHM"), 1},
                           {QStringLiteral("suma"), p}});
        // The list sorts by amount, 1.459 < 9.50 < 10.50. The display kinds keep the third
        // decimal, so 1.459 shows as 1,459.
        QCOMPARE(rows_of(c.db(), fuel_price_list_query(1), {QStringLiteral("id"), QStringLiteral("suma")}, fuel_price_display_kinds()),
                 (QStringList{QStringLiteral("3|1,459"), QStringLiteral("2|9,50"), QStringLiteral("1|10,50")}));
        QVERIFY(rows_of(c.db(), fuel_price_list_query(2), {QStringLiteral("suma")}).isEmpty());
    }

    // Table 1 counts every drawing, also outside the list's filters; a
    // drawing elsewhere adds its litres but no amount.
    void refuellingReport()
    {
        Club c;
        test::TempProgramDir dir;
        c.draw(QDate(2026, 5, 1), 1, QStringLiteral("10.00"), QStringLiteral("15.00"));
        c.draw(QDate(2020, 1, 1), 1, QStringLiteral("5.00"), QVariant(), true);
        c.draw(QDate(2026, 5, 3), 2, QStringLiteral("20.00"), QStringLiteral("30.00"));
        QList<FuelTypeTotal> totals = fuel_type_totals(c.db());
        QCOMPARE(totals.size(), 2);
        // Type 1 counts 10 + 5 = 15,00 l, including the 2020 drawing elsewhere, but only the 15,00
        // amount of the first drawing, since the drawing elsewhere has a NULL total.
        QCOMPARE(totals[0].label + u' ' + totals[0].litres.toDisplay(2) + u' ' + totals[0].amount.toDisplay(2),
                 QStringLiteral("Benzín 15,00 15,00"));
        QCOMPARE(totals[1].label + u' ' + totals[1].litres.toDisplay(2) + u' ' + totals[1].amount.toDisplay(2),
                 QStringLiteral("Nafta 20,00 30,00"));

        // The row's first cell carries angle brackets to check escaping, and its empty amount to
        // check that it is written as 0.
        const QString path = print_refuelling_report(
            c.db(), {QStringLiteral("Dátum"), QStringLiteral("Litrov"), QStringLiteral("Suma")},
            {{{QStringLiteral("<1.5.2026>"), false}, fuel_report_amount(QStringLiteral("10.00")), fuel_report_amount(QStringLiteral(""))}},
            false);
        QCOMPARE(path, dir.file(QStringLiteral("exports/html/sprava_PHM.html")));
        const QByteArray body = report_body(path);
        QVERIFY(body.contains(
            lines({QStringLiteral("<h1 class=\"h1nav\">Správa PHM</h1>"), QStringLiteral("Tento protokol bol vytvorený programom")})));
        QVERIFY(body.contains(lines(
            {QStringLiteral("<h2 class=\"h2nav\">Prehľad tankovaní podľa paliva</h2>"),
             QStringLiteral("<table class=\"style\">"),
             QStringLiteral("<tr class=\"zahlavie\">"),
             QStringLiteral("<th>Palivo</th>"),
             QStringLiteral("<th>Spolu litrov</th>"),
             QStringLiteral("<th>Cena paliva</th>"),
             QStringLiteral("</tr>"),
             QStringLiteral("<tr>"),
             QStringLiteral("<td>Benzín</td>"),
             QStringLiteral("<td align=\"right\">15,00</td>"),
             QStringLiteral("<td align=\"right\">15,00</td>"),
             QStringLiteral("</tr>"),
             QStringLiteral("<tr>"),
             QStringLiteral("<td>Nafta</td>"),
             QStringLiteral("<td align=\"right\">20,00</td>"),
             QStringLiteral("<td align=\"right\">30,00</td>"),
             QStringLiteral("</tr>"),
             QStringLiteral("</table><br /><br />"),
             QStringLiteral("<h2 class=\"h2nav\">Prehľad tankovaní</h2>"),
             QStringLiteral("<strong>Pozn:</strong> Keď je uvedená nulová hodnota sumy znamená to, že sa tankovalo na inom letisku.<br />"),
             QStringLiteral("<table class=\"style\">"),
             QStringLiteral("<tr class=\"zahlavie\">"),
             QStringLiteral("<th>Dátum</th>"),
             QStringLiteral("<th>Litrov</th>"),
             QStringLiteral("<th>Suma</th>"),
             QStringLiteral("</tr>"),
             QStringLiteral("<tr>"),
             QStringLiteral("<td>&lt;1.5.2026&gt;</td>"),
             QStringLiteral("<td align=\"right\">10,00</td>"),
             QStringLiteral("<td align=\"right\">0</td>"),
             QStringLiteral("</tr>"),
             QStringLiteral("</table>")})));
    }

    void mainTankAndConsumptionReports()
    {
        Club c;
        test::TempProgramDir dir;
        // With no main tank rows no report is made: the path is empty and no file is written.
        QCOMPARE(print_main_tank_report(c.db(), false), QString());
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("exports/html/stav_HL_nadrze.html"))));
        // Type 2 is inserted first, yet the report lists Benzín before Nafta, so the row order
        // does not follow insertion; 12.5 is shown as 12,50.
        c.db().insert(QStringLiteral("hlavna_nadrz"),
                      {{QStringLiteral("id_typ_PHM"), 2}, {QStringLiteral("litrov"), QStringLiteral("12.5")}});
        c.db().insert(QStringLiteral("hlavna_nadrz"),
                      {{QStringLiteral("id_typ_PHM"), 1}, {QStringLiteral("litrov"), QStringLiteral("0.00")}});
        const QByteArray stock = report_body(print_main_tank_report(c.db(), false));
        QVERIFY(stock.contains(lines({QStringLiteral("<th>Typ paliva</th>"), QStringLiteral("<th>Zostatok v litroch</th>"),
                                      QStringLiteral("</tr>"), QStringLiteral("<tr>"), QStringLiteral("<td>Benzín</td>"),
                                      QStringLiteral("<td align=\"right\">0,00</td>"), QStringLiteral("</tr>"), QStringLiteral("<tr>"),
                                      QStringLiteral("<td>Nafta</td>"), QStringLiteral("<td align=\"right\">12,50</td>")})));

        // Takes ready-made label and value pairs: the label's angle brackets are escaped and N/A
        // is written as given.
        const QByteArray use = report_body(print_consumption_report(
            {{QStringLiteral("OM-ZZZ, Zlín <Z-43>"), QStringLiteral("20,00")}, {QStringLiteral("OM-AAA, "), QStringLiteral("N/A")}},
            false));
        QVERIFY(use.contains(lines({QStringLiteral("<h1 class=\"h1nav\">Prehľad spotreby</h1>")})));
        QVERIFY(use.contains(
            lines({QStringLiteral("<th>Imatrikulácia a typ</th>"), QStringLiteral("<th>Spotreba (litrov/hod.)</th>"),
                   QStringLiteral("</tr>"), QStringLiteral("<tr>"), QStringLiteral("<td>OM-ZZZ, Zlín &lt;Z-43&gt;</td>"),
                   QStringLiteral("<td>20,00</td>"), QStringLiteral("</tr>"), QStringLiteral("<tr>"), QStringLiteral("<td>OM-AAA, </td>"),
                   QStringLiteral("<td>N/A</td>"), QStringLiteral("</tr>"), QStringLiteral("</table>"), QStringLiteral(" <p>"),
                   QStringLiteral("° N/A = nedostupné (nie sú lety alebo tankovanie) <br />"),
                   QStringLiteral("° Program neberie do úvahy aktuálny stav nádrže, počíta dáta "),
                   QStringLiteral("z&nbsp;nalietaných hodín a&nbsp;natankovaných litrov. </p>")})));
    }
};

VELMORA_TEST_MAIN(TestFuelLists)
#include "test_fuel_lists.moc"
