/*
 * Tests the logbook window Tz_zapisnik: opening it with and without the flights right, export file
 * names, the HTML report, the progress window, a failed report, and the filter panel. Each test
 * builds a temporary club database seeded by namesakes. Most also take a temporary program
 * directory for templates and exports, and a Script that collects the messages shown. A report is
 * checked by reading the written HTML back and searching it for exact table rows.
 */
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <QButtonGroup>
#include <QCheckBox>

#include "core/base/encoding.h"
#include "core/kit/column_filter_panel.h"
#include "core/kit/moment.h"
#include "core/settings/settings.h"
#include "flights/flight_recording.h"
#include "flights/widgets/z_zapisnik.h"
#include "support/club_fixtures.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Two members share a surname; only member 2 has a first name and a suffix, so window titles and
// report file names tell them apart. Member 1 gets two rows, on aircraft 10 and 20, and member 2
// gets one. The last leg argument shows up as minutes in the reports: member 1's total of 50 is 30
// + 20.
void namesakes(const Db &db)
{
    add_member(db, 1, QStringLiteral("Novák"));
    add_member(db, 2, QStringLiteral("Novák"), QStringLiteral("0.000"), QStringLiteral("Ján"), QStringLiteral("K"));
    add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false);
    add_aircraft(db, 20, QStringLiteral("OM-MAA"), false, true);
    const Leg glider = leg(0, 1, 10, 30);
    add_logbook_row(db, add_flight(db, glider), 1, glider);
    const Leg motor = leg(1, 1, 20, 20);
    add_logbook_row(db, add_flight(db, motor), 1, motor);
    const Leg other = leg(0, 2, 10, 45);
    add_logbook_row(db, add_flight(db, other), 2, other);
}

// The whole report as text, "" when it was not written.
QString report_text(const QString &path)
{
    // A missing file yields an empty string, so the contains checks fail instead of the test
    // stopping on an open error.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? from_windows1250(f.readAll()) : QString();
}

}  // namespace

class TestLogbookWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot and restores the right that opensTheMembersLogbookWithTheFlightsRight
    // turns off.
    void init() { program_state().rights[kRightFlights] = true; }

    void opensTheMembersLogbookWithTheFlightsRight()
    {
        TempClubDb club;
        namesakes(club.db());
        QStringList seen;
        // Each dialog that opens is recorded by title and row count, then rejected so that
        // show_logbook_window returns.
        ModalScript modal([&](QDialog &d) {
            auto &w = static_cast<Tz_zapisnik &>(d);
            seen << w.windowTitle() << QString::number(w.recordCount());
            return int(QDialog::Rejected);
        });
        // Member 2's title carries "Ján/K" and member 1's only "Ján". Member 0 opens the whole
        // list: its title ends in a bare space and it shows all 3 rows.
        show_logbook_window(club.db(), 2, kBothLogbooks);
        show_logbook_window(club.db(), 1, 0);
        show_logbook_window(club.db(), 0, kBothLogbooks);
        QCOMPARE(seen,
                 QStringList({"Správa zápisníkov - Novák Ján/K", "1", "Správa zápisníkov - Novák Ján", "1", "Správa zápisníkov ", "3"}));

        Script script;
        // Without the right no dialog opens, so seen stays at 6 entries, and a single refusal
        // message is shown.
        program_state().rights[kRightFlights] = false;
        show_logbook_window(club.db(), 1, kBothLogbooks);
        QCOMPARE(seen.size(), 6);
        QCOMPARE(script.texts(), QStringList{missing_flights_right_text()});
    }

    // One member's exports carry his number, the whole list's none.
    void exportsAreNamedAfterTheMember()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        namesakes(club.db());
        // One member's exports end in his number, "_2", while the whole list's exports carry no
        // number.
        Tz_zapisnik one(club.db(), 2, kBothLogbooks);
        one.csvButton()->click();
        one.xmlButton()->click();
        Tz_zapisnik all(club.db(), 0, kBothLogbooks);
        all.csvButton()->click();
        QVERIFY(QFile::exists(dir.file("exports/csv/sprava_zapisnikov_2.csv")));
        QVERIFY(QFile::exists(dir.file("exports/xml/sprava_zapisnikov_2.xml")));
        QVERIFY(QFile::exists(dir.file("exports/csv/sprava_zapisnikov.csv")));
    }

    // Under a global date filter the report adds up the rows the list
    // shows; afterwards the list is by date, logbook and aircraft.
    void reportOfTheShownRowsThenTheListByDate()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        settings().auto_spustanie_tlace = false;
        namesakes(club.db());
        Leg late = leg(0, 1, 10, 50);
        late.date = QDate(2026, 7, 1);
        add_logbook_row(club.db(), add_flight(club.db(), late), 1, late);
        // The date filter is swapped back right after construction, so the window must have taken
        // it when it was built. The July row lies outside 30 April to 1 June, which leaves 2 rows.
        const DateFilter saved = global_date_filter();
        global_date_filter() = DateFilter{true, QDate(2026, 4, 30), QDate(2026, 6, 1)};
        Tz_zapisnik w(club.db(), 1, kBothLogbooks);
        global_date_filter() = saved;
        // A custom order by minutes is set first, so the checks after the report show that the
        // report replaced it.
        w.setOrder({{QStringLiteral("minuty_letu"), false}});
        w.reopen();
        QCOMPARE(w.recordCount(), 2);
        w.grid()->selectRow(0);
        w.TlacitHtml();
        const QString html = report_text(dir.file("exports/html/zapisnik_Novák_Ján.html"));
        // 50 = 30 + 20 minutes of member 1's shown rows; the July leg's 50 is not counted.
        QVERIFY(html.contains(QStringLiteral("<td> CELKOVO </td>\r\n<td>0</td>\r\n<td>50</td>")));
        QVERIFY(html.contains(QStringLiteral("<td>OM-1234</td>\r\n<td>0</td>\r\n<td>30</td>")));
        QVERIFY(!html.contains(QStringLiteral("1.7.2026")));
        QCOMPARE(w.order().size(), 3);
        QCOMPARE(w.order()[0].field, QStringLiteral("datum"));
        QVERIFY(w.order()[0].descending);
        QCOMPARE(w.order()[2].field, QStringLiteral("spojene_pole"));
        QCOMPARE(w.recordCount(), 2);
        // The predefined order has two keys, both descending, the second being cas_od.
        w.predefinedButton()->click();
        QCOMPARE(w.order().size(), 2);
        QCOMPARE(w.order()[1].field, QStringLiteral("cas_od"));
        QVERIFY(w.order()[0].descending && w.order()[1].descending);
    }

    // The progress window is gone before "Súbor vytvorený" shows.
    void progressWindowClosesBeforeTheFileIsAnnounced()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        settings().auto_spustanie_tlace = false;
        namesakes(club.db());
        QStringList progressShown;
        const auto shown = interaction().messageBox;
        // The hook checks at each message whether a progress window is still visible, then hands
        // over to the previous hook so that Script still records the message.
        interaction().messageBox = [&, shown](const QString &text, const QString &caption, int kind) {
            for (QWidget *w : QApplication::allWidgets())
                if (qobject_cast<Td_moment *>(w) && w->isVisible()) progressShown << text;
            return shown(text, caption, kind);
        };
        Tz_zapisnik w(club.db(), 0, kBothLogbooks);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.TlacitHtml();
        QCOMPARE(script.texts().size(), 1);
        QVERIFY(script.texts().first().startsWith(QStringLiteral("Súbor vytvorený\r")));
        QCOMPARE(progressShown, QStringList());
    }

    // A report that cannot be written says so and gives the cursor, the
    // button and the list's order back.
    void aFailedReportRestoresTheWindow()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        namesakes(club.db());
        // Without the template the report cannot be written, which drives the failure path.
        QVERIFY(QFile::remove(dir.file("templates/02_template")));
        Tz_zapisnik w(club.db(), 0, kBothLogbooks);
        w.setOrder({{QStringLiteral("minuty_letu"), false}});
        w.reopen();
        w.TlacitHtml();
        QCOMPARE(script.messages.size(), 1);
        // No partial file is left behind.
        QVERIFY(QDir(dir.file("exports/html")).isEmpty());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(w.reportButton()->isEnabled());
        QCOMPARE(w.order().size(), 3);
        QCOMPARE(w.order()[0].field, QStringLiteral("datum"));
        QCOMPARE(w.recordCount(), 3);
    }

    void theReportAddsUpWhatThePanelLeaves()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        settings().auto_spustanie_tlace = false;
        namesakes(club.db());
        Tz_zapisnik w(club.db(), 0, kBothLogbooks);
        QCOMPARE(w.recordCount(), 3);
        // Logbook choice 1 with Aktivovat narrows the list to the 20-minute row, which the report
        // then totals.
        w.logbookChoice()->button(1)->setChecked(true);
        w.Aktivovat();
        QCOMPARE(w.recordCount(), 1);
        w.TlacitHtml();
        const QString html = report_text(dir.file("exports/html/zapisnik_letov.html"));
        QVERIFY(html.contains(QStringLiteral("<td>S inštruktorom na palube</td>")));
        // The fixture's logbook rows carry minutes but no starts.
        QVERIFY(html.contains(QStringLiteral("<td> CELKOVO </td>\r\n<td>0</td>\r\n<td>20</td>")));
        // The flag is checked just before Deaktivovat, to show that deactivating clears panel
        // flags as well as the logbook choice, which returns to 2.
        w.filterPanel()->flag(QStringLiteral("aerovlek"))->setChecked(true);
        w.Deaktivovat();
        QCOMPARE(w.recordCount(), 3);
        QCOMPARE(w.logbookChoice()->checkedId(), 2);
        QVERIFY(!w.filterPanel()->flag(QStringLiteral("aerovlek"))->isChecked());
    }
};

// Supplies main() for the test class.
VELMORA_TEST_MAIN(TestLogbookWindow)
#include "test_logbook_window.moc"
