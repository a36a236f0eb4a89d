// The flights list and the flight payments list on a small club database.
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QSqlRecord>

#include "core/base/encoding.h"
#include "core/kit/modal.h"
#include "core/settings/date_filter.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "flights/flight_deletion.h"
#include "flights/widgets/z_let.h"
#include "flights/widgets/z_platby.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Ids of the five flights fill() adds, so that tests can select, date or alter a particular row.
struct Club {
    qint64 winch = 0, motor = 0, tow = 0, glider = 0, helicopter = 0;
};

// A winch glider flight, a motor flight, an aerotow (tow row and glider
// row with payment group 7) and a helicopter flight.
Club fill(const Db &db)
{
    // The surname carries "<b>" so the report tests can check that it is escaped as text in the
    // HTML. The balance is the value the deletion test compares against afterwards.
    add_member(db, 1, QStringLiteral("Pilot <b>"), QStringLiteral("100.000"));
    add_member(db, 2, QStringLiteral("Druhý"), QStringLiteral("50.000"));
    add_aircraft(db, 10, QStringLiteral("OM-1234"), true, false, QStringLiteral("10:00"), 7);
    add_aircraft(db, 20, QStringLiteral("OM-MAA"), false, true, QStringLiteral("100:00"), 0);
    // The last argument is the kind the panel's kind filter tests. OM-MAA is the only aircraft at
    // 0, inside the 0 to 5 range, so its two flights (motor and tow) are what that filter keeps.
    add_aircraft(db, 30, QStringLiteral("OM-HEL"), false, false, QStringLiteral("1:00"), 6);
    Club c;
    // Two rows go into logbook 0 (winch and glider) and three into logbook 1 (motor, tow,
    // helicopter). That gives the counts 2, 3 and 5 for the three logbook choices.
    c.winch = add_flight(db, leg(0, 1, 10, 20));
    c.motor = add_flight(db, leg(1, 2, 20, 50));
    c.tow = add_flight(db, leg(1, 2, 20, 12, 0, 7, true));
    c.glider = add_flight(db, leg(0, 1, 10, 45, c.tow, 7, true));
    c.helicopter = add_flight(db, leg(1, 1, 30, 30));
    // Only the two logbook-0 rows get 10 km. Once the winch flight is dated out by the global
    // filter, the kilometre sum is 10, from the glider flight alone.
    db.exec(QStringLiteral("UPDATE let SET nalet_km = 10 WHERE kniha = 0"));
    db.exec(QStringLiteral("UPDATE let SET navijak = TRUE WHERE id_let = ?"), {c.winch});
    // Group 7 holds three payments: one with the flag set (counted as from an account by the
    // payments list's filters) and two without it, one of which has a payer id with no member row.
    add_payment(db, 7, 1, QStringLiteral("20.00"), true);
    add_payment(db, 7, 2, QStringLiteral("12.00"), false);
    add_payment(db, 7, 99, QStringLiteral("3.00"), false);  // a payer no longer in the club
    return c;
}

// Makes the flight with this id_let the current row of the list; returns false if the list does
// not show it.
bool select_flight(Tz_LET &w, qint64 id) { return w.locate(QStringLiteral("id_let"), id); }

QString file_text(const QString &path)
{
    QFile f(path);
    // An unreadable file gives empty text, so every contains() check on it fails instead of
    // passing by chance.
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return from_windows1250(f.readAll());
}

}  // namespace

class TestFlightsListWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before each test: it grants the flights right and resets the settings and the
        // global date filter, because several tests change them through the shared globals.
        program_state().rights[kRightFlights] = true;
        settings() = ProgramSettings();
        global_date_filter() = DateFilter();
    }

    void logbookChoiceFiltersTheListAndItsButtons_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("remove");
        // Columns: logbook choice, rows listed, whether "Pridať" is enabled, and whether the
        // delete button is enabled.
        QTest::newRow("Bezmotorové lety") << 0 << 2 << true << false;
        QTest::newRow("Motorové lety") << 1 << 3 << true << false;
        QTest::newRow("Všetky lety") << 2 << 5 << false << true;
    }
    void logbookChoiceFiltersTheListAndItsButtons()
    {
        QFETCH(int, choice);
        QFETCH(int, count);
        QFETCH(bool, add);
        QFETCH(bool, remove);
        TempClubDb club;
        fill(club.db());
        Tz_LET w(club.db());
        QCOMPARE(w.objectName(), QStringLiteral("z_LET"));
        w.setLogbookChoice(choice);
        QCOMPARE(w.recordCount(), count);
        QCOMPARE(w.addButton()->isEnabled(), add);
        QCOMPARE(w.deleteButton()->isEnabled(), remove);
        // The XML export name is indexed by the same choice number: 0 glider book, 1 motor book, 2
        // all flights.
        QCOMPARE(w.xmlExportName(), QStringList({"export_bezmotorove_lety", "export_motorove_lety", "export_lety"})[choice]);
        // With "Všetky lety", "Pridať" opens nothing.
        int opened = 0;
        const FlightEntryOpeners saved = flight_entry_openers();
        // The glider opener adds 1 and the motor opener adds 10, so the count tells which opener
        // "Pridať" called: 1, 10, or 0 when it called none.
        flight_entry_openers() = {[&](const Db &, QWidget *) {
                                      ++opened;
                                      return true;
                                  },
                                  [&](const Db &, QWidget *) {
                                      opened += 10;
                                      return true;
                                  }};
        w.addButton()->click();
        QCOMPARE(opened, QList<int>({1, 10, 0})[choice]);
        // The real openers are put back so that later tests do not run with these counting
        // lambdas.
        flight_entry_openers() = saved;
    }

    void panelFilter()
    {
        TempClubDb club;
        const Club c = fill(club.db());
        settings().auto_zoradovanie = false;  // no column sorted yet
        Tz_LET w(club.db());
        w.setLogbookChoice(Tz_LET::kAllBooks);
        // Opens the filter panel; the following Aktivovat calls read their criteria from it.
        w.Filter();
        QVERIFY(w.filterPanel()->isVisibleTo(&w));

        // Nothing chosen: the same as "Deaktivovať".
        w.Aktivovat();
        QVERIFY(!w.panelFilterActive());
        QCOMPARE(w.recordCount(), 5);

        // "LETÚNE (1-6)": kinds 0 to 5 only (the helicopter is kind 6).
        w.kindGroup()->button(11)->setChecked(true);
        w.Aktivovat();
        QVERIFY(w.panelFilterActive());
        QCOMPARE(w.recordCount(), 2);

        // A flag and a criterion taken from a title's values.
        w.Deaktivovat();
        // The aerovlek flag is set only on the tow and glider rows of the aerotow, which gives the
        // 2 rows.
        w.flagBox(QStringLiteral("aerovlek"))->setChecked(true);
        w.Aktivovat();
        QCOMPARE(w.recordCount(), 2);
        w.Deaktivovat();
        const int column = w.model()->record().indexOf(QStringLiteral("imatrikulacia"));
        w.descendingBox()->setChecked(false);
        // Clicking the registration header, with descending off, fills the value box with that
        // column's distinct values: OM-1234, OM-MAA and OM-HEL.
        emit w.grid()->horizontalHeader()->sectionClicked(column);
        QCOMPARE(w.valueBox()->count(), 3);
        w.valueBox()->setCurrentIndex(w.valueBox()->findText(QStringLiteral("OM-1234")));
        w.Zaradit();
        // Zaradit turns the chosen value into an SQL condition whose text is shown in the criteria
        // list, with the value quoted.
        QCOMPARE(w.criteriaList()->item(0)->text(), QStringLiteral("imatrikulacia = 'OM-1234'"));
        w.Aktivovat();
        // OM-1234 carries the winch and glider flights, so the criterion keeps 2 rows.
        QCOMPARE(w.recordCount(), 2);

        // A date criterion compares dates.
        w.Deaktivovat();
        club.db().exec(QStringLiteral("UPDATE let SET datum = ? WHERE id_let = ?"), {date_value(QDate(2026, 5, 2)), c.motor});
        emit w.grid()->horizontalHeader()->sectionClicked(w.model()->record().indexOf(QStringLiteral("datum")));
        // The value box shows dates as d.m.yyyy without leading zeros. Choosing 2.5.2026 must
        // match only the motor flight dated here, as a date comparison rather than text.
        w.valueBox()->setCurrentIndex(w.valueBox()->findText(QStringLiteral("2.5.2026")));
        w.Zaradit();
        w.Aktivovat();
        QCOMPARE(w.recordCount(), 1);

        // Choosing a logbook drops the panel filter and keeps only the logbook.
        w.setLogbookChoice(Tz_LET::kMotorBook);
        QVERIFY(!w.filterPanel()->isVisibleTo(&w));
        QVERIFY(!w.panelFilterActive());
        QCOMPARE(w.criteriaList()->count(), 0);
        QCOMPARE(w.recordCount(), 3);
    }

    void datesTypedInThePanel()
    {
        TempClubDb club;
        const Club c = fill(club.db());
        club.db().exec(QStringLiteral("UPDATE let SET datum = ? WHERE id_let = ?"), {date_value(QDate(2024, 3, 5)), c.winch});
        Tz_LET w(club.db());
        w.setLogbookChoice(Tz_LET::kAllBooks);
        Script s;
        // Only digits and "." reach the date edits.
        QTest::keyClicks(w.dateFrom(), QStringLiteral("1a.2/"));
        QCOMPARE(w.dateFrom()->text(), QStringLiteral("1.2"));
        // 31 February is not a date. Aktivovat shows the date message and leaves the panel filter
        // off rather than filtering on a bad bound.
        w.dateFrom()->setText(QStringLiteral("31.2.2026"));
        w.Aktivovat();
        QCOMPARE(s.texts().last(), QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím."));
        QVERIFY(!w.panelFilterActive());
        // The winch flight is dated 5.3.2024, the upper bound itself, and it is the one row
        // counted, so the typed end date is included.
        w.dateFrom()->setText(QStringLiteral("1.1.2024"));
        w.dateTo()->setText(QStringLiteral("5.3.2024"));
        w.Aktivovat();
        QCOMPARE(w.recordCount(), 1);
    }

    void globalDateFilterBoundsTheList()
    {
        TempClubDb club;
        const Club c = fill(club.db());
        club.db().exec(QStringLiteral("UPDATE let SET datum = ? WHERE id_let = ?"), {date_value(QDate(2025, 12, 31)), c.winch});
        club.db().exec(QStringLiteral("UPDATE let SET datum = ? WHERE id_let = ?"), {date_value(QDate(2027, 1, 1)), c.motor});
        settings().filtrovat_rok = true;
        // The year filter built for 1.6.2026 leaves out the winch flight (31.12.2025) and the
        // motor flight (1.1.2027), so 3 of 5 remain.
        global_date_filter() = build_date_filter(settings(), QDate(2026, 6, 1));
        Tz_LET w(club.db());
        w.setLogbookChoice(Tz_LET::kAllBooks);
        QCOMPARE(w.recordCount(), 3);
        Script s;
        w.HodinyKm();
        // Worked sum over the three that remain: tow 12 + glider 45 + helicopter 30 = 87 minutes =
        // 01:27. Km is 10, from the glider row alone.
        QCOMPARE(s.texts().last(), QStringLiteral("Nálet (hod.) 01:27\rNálet (KM) 10"));
    }

    void deletion()
    {
        TempClubDb club;
        const Club c = fill(club.db());
        Tz_LET w(club.db());
        w.setLogbookChoice(Tz_LET::kAllBooks);
        Script s;
        // The tow row of an aerotow is refused, naming its glider flight.
        QVERIFY(select_flight(w, c.tow));
        // With the tow row current, delete shows the refusal naming the glider flight and deletes
        // nothing, so all 5 rows stay.
        w.deleteButton()->click();
        QCOMPARE(s.texts().last(), QStringLiteral("Toto je let vlečného lietadla k letu pod por. číslom %1. \rTento záznam je "
                                                  "možné vymazať iba vymazaním bezmotorového letu.")
                                       .arg(c.glider));
        QCOMPARE(w.recordCount(), 5);
        // The glider row takes its tow leg and payments with it.
        QVERIFY(select_flight(w, c.glider));
        // Queues the answers to the two prompts the deletion asks, OK first and then Yes.
        s.answer(kOk).answer(kYes);
        w.deleteButton()->click();
        // Glider row and tow row both go (5 to 3), and so does every platba_za_let row of group 7.
        // Member 1's balance is then compared with the value fill() gave.
        QCOMPARE(w.recordCount(), 3);
        QCOMPARE(count_rows(club.db(), QStringLiteral("platba_za_let")), 0);
        QCOMPARE(balance_of(club.db(), 1), QStringLiteral("100.000"));
    }

    // Another PC deleted the flight this list still shows: the user is told
    // before any question, and the list drops the row.
    void flightDeletedOnAnotherPc()
    {
        TempClubDb club;
        const Club c = fill(club.db());
        Tz_LET w(club.db());
        w.setLogbookChoice(Tz_LET::kAllBooks);
        QCOMPARE(w.recordCount(), 5);
        {
            // A second connection stands for the other PC. It is closed before the click so that
            // only the window's own connection is open.
            const Db other = club.openOther(QStringLiteral("other_pc"));
            other.exec(QStringLiteral("DELETE FROM let WHERE id_let = ?"), {c.motor});
        }
        Db::close(QStringLiteral("other_pc"));
        Script s;
        QVERIFY(select_flight(w, c.motor));
        w.deleteButton()->click();
        // The only text shown is the flight-gone message: no confirmation comes first and nothing
        // is raised as an error, and the list is reread without the row (5 to 4).
        QCOMPARE(s.texts(), QStringList{QString::fromUtf8(kFlightGone)});
        QVERIFY(s.errors.isEmpty());
        QCOMPARE(w.recordCount(), 4);
    }

    void paymentsFollowTheCurrentFlight_data()
    {
        QTest::addColumn<QVariant>("group");
        QTest::addColumn<bool>("enabled");
        // A missing group, an empty string and 0 each leave the payments button disabled; only a
        // real group id enables it.
        QTest::newRow("none") << QVariant() << false;
        QTest::newRow("empty text") << QVariant(QString()) << false;
        QTest::newRow("zero") << QVariant(0) << false;
        QTest::newRow("a group") << QVariant(7) << true;
    }
    void paymentsFollowTheCurrentFlight()
    {
        QFETCH(QVariant, group);
        QFETCH(bool, enabled);
        TempClubDb club;
        const Club c = fill(club.db());
        club.db().exec(QStringLiteral("UPDATE let SET id_platba = ? WHERE id_let = ?"), {group, c.winch});
        Tz_LET w(club.db());
        w.setLogbookChoice(Tz_LET::kAllBooks);
        QVERIFY(select_flight(w, c.winch));
        QCOMPARE(w.paymentsButton()->isEnabled(), enabled);
        if (!enabled) return;
        // The payments window opens on the flight's group.
        int shown = -1;
        QString caption;
        // Replaces running the modal dialog: it records the payments window's row count and
        // caption, then rejects at once so the test does not block.
        modal_runner() = [&](QDialog &d) {
            if (auto *p = qobject_cast<Tz_platby *>(&d)) {
                shown = p->recordCount();
                caption = p->windowTitle() + u'|' + p->objectName();
            }
            return int(QDialog::Rejected);
        };
        w.paymentsButton()->click();
        modal_runner() = {};
        // The window shows all three payments of group 7, the orphan payer's row included.
        QCOMPARE(shown, 3);
        QCOMPARE(caption, QStringLiteral("Prehľad platieb za let|z_platby"));
    }

    void reportWithGroupsAndEscapedValues()
    {
        TempProgramDir dir;
        TempClubDb club;
        const Club c = fill(club.db());
        // The last group (registration order) with no minutes is left out.
        club.db().exec(QStringLiteral("UPDATE let SET minuty_letu = 0 WHERE id_lietadlo = 20"));
        Tz_LET w(club.db());
        w.setLogbookChoice(Tz_LET::kAllBooks);
        Script s;
        const QString path = w.TlacitHtml();
        QCOMPARE(path, dir.file(QStringLiteral("exports/html/lety.html")));
        const QString html = file_text(path);
        QVERIFY(html.contains(QStringLiteral("<h1 class=\"h1nav\">Správa letov - Všetky lety</h1>")));
        const qsizetype from = html.indexOf(QStringLiteral("Nálet podľa typu lietadla"));
        // Cuts the HTML between the group heading and the flight list heading, so OM-MAA can be
        // absent here but still present in the list below.
        const QString groups = html.mid(from, html.indexOf(QStringLiteral("Zoznam letov")) - from);
        QVERIFY(groups.contains(QStringLiteral("OM-1234")));
        QVERIFY(groups.contains(QStringLiteral("OM-HEL")));
        QVERIFY(!groups.contains(QStringLiteral("OM-MAA")));
        QVERIFY(html.mid(from).contains(QStringLiteral("OM-MAA")));
        // The "<b>" of the surname must come out escaped, never as markup.
        QVERIFY(html.contains(QStringLiteral("Pilot &lt;b&gt;")));
        QVERIFY(!html.contains(QStringLiteral("Pilot <b>")));
        (void)c;
    }

    void openingKeepsTheLogbookChoiceInTheSettingsFile()
    {
        TempClubDb club;
        fill(club.db());
        // Stores 0 under z_LET/lety, so the list opens on the glider book with its 2 rows.
        ini().writeInteger(QStringLiteral("z_LET"), QStringLiteral("lety"), 0);
        int seen = -1;
        modal_runner() = [&](QDialog &d) {
            auto &w = static_cast<Tz_LET &>(d);
            seen = w.recordCount();
            // Switching to the motor book inside the dialog must write 1 back to the settings file
            // when the window closes.
            w.setLogbookChoice(Tz_LET::kMotorBook);
            return int(QDialog::Rejected);
        };
        open_flights_list(club.db(), nullptr);
        modal_runner() = {};
        QCOMPARE(seen, 2);
        // Reads back with default 2, so a missing key would not be mistaken for the stored 1. The
        // key is then deleted so that later opens start with no stored choice.
        QCOMPARE(ini().readInteger(QStringLiteral("z_LET"), QStringLiteral("lety"), 2), 1);
        ini().deleteKey(QStringLiteral("z_LET"), QStringLiteral("lety"));
    }

    // A book chosen whose rows cannot be read: the failure is reported, and
    // the choice goes back to the book whose rows the list still shows.
    void failedRereadKeepsTheBookShown()
    {
        TempClubDb club;
        Script script;
        const Db &db = club.db();
        fill(db);
        Tz_LET w(db);
        w.setLogbookChoice(Tz_LET::kGliderBook);
        w.show();
        QCOMPARE(w.recordCount(), 2);
        const auto choose = [&w](const char *book) {
            for (QRadioButton *r : w.findChildren<QRadioButton *>())
                if (r->text() == QString::fromUtf8(book)) r->click();
        };
        // With the table renamed, rereading any book fails, which gives the failed-reread path
        // without touching the list's code.
        db.exec(QStringLiteral("ALTER TABLE let RENAME TO let_stranou"));
        choose("Motorové lety");
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(w.logbookChoice(), int(Tz_LET::kGliderBook));
        QCOMPARE(w.model()->rowCount(), 2);
        // Its filter too: the next reading lists the glider book.
        QCOMPARE(w.filter().size(), 1);
        QCOMPARE(w.filter().first().value.toInt(), 0);
        QCOMPARE(w.xmlExportName(), QStringLiteral("export_bezmotorove_lety"));

        // Once the table is back, choosing the motor book rereads without a new error and lists 3
        // rows.
        db.exec(QStringLiteral("ALTER TABLE let_stranou RENAME TO let"));
        choose("Motorové lety");
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(w.logbookChoice(), int(Tz_LET::kMotorBook));
        QCOMPARE(w.recordCount(), 3);
    }

    // Not a timed test: the figures of opening, sorting, filtering and summing
    // twenty years of flights, for the record.
    void benchmarkTwoHundredThousandFlights()
    {
        TempClubDb club;
        const Db &db = club.db();
        fill(db);
        QElapsedTimer t;
        t.start();
        // The date expression differs by engine: PostgreSQL adds days to a DATE, SQLite uses
        // date() with a day modifier. Either way it spreads rows over 7300 days from 1.1.2006.
        const QString day = club.isPostgres() ? QStringLiteral("DATE '2006-01-01' + (i % 7300)")
                                              : QStringLiteral("date('2006-01-01', '+' || (i % 7300) || ' days')");
        // One transaction around the 200000-row insert.
        db.exec(QStringLiteral("BEGIN"));
        // For i from 1 to 200000: logbook i % 2, member 1 or 2, and aircraft 10, 20 or 30 by i %
        // 3. Each row gets id_platba = i, a group of its own.
        db.exec(QStringLiteral("INSERT INTO let (datum, kniha, ID, id_lietadlo, minuty_letu, pocet_startov, nalet_km, id_platba) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                               "SELECT %1, i % 2, 1 + i % 2, CASE i % 3 WHEN 0 THEN 10 "
                               "WHEN 1 THEN 20 ELSE 30 END, i % 300, 1 + i % 3, i % 50, i FROM n")
                    .arg(day));
        db.exec(QStringLiteral("COMMIT"));
        const qint64 generate = t.restart();
        Tz_LET w(db);
        w.setLogbookChoice(Tz_LET::kAllBooks);
        const qint64 open = t.restart();
        // 200000 generated rows plus fill's 5.
        QCOMPARE(w.recordCount(), 200005);
        emit w.grid()->horizontalHeader()->sectionClicked(w.model()->record().indexOf(QStringLiteral("imatrikulacia")));
        const qint64 sortJoined = t.restart();
        w.descendingBox()->setChecked(true);
        emit w.grid()->horizontalHeader()->sectionClicked(w.model()->record().indexOf(QStringLiteral("minuty_letu")));
        const qint64 sortMinutes = t.restart();
        w.kindGroup()->button(11)->setChecked(true);
        w.Aktivovat();
        const qint64 filter = t.restart();
        // Worked count: i % 3 == 1 puts 66667 generated rows on aircraft 20, the only one of kind
        // 0. fill's motor and tow rows on it add 2, which gives 66669.
        QCOMPARE(w.recordCount(), 66669);
        Script s;
        w.HodinyKm();
        const qint64 sums = t.restart();
        w.setLogbookChoice(Tz_LET::kGliderBook);
        const qint64 book = t.restart();
        qInfo(
            "200000 flights: generated %lld ms, opened %lld ms, sorted by registration %lld ms, then by minutes %lld ms, "
            "kind filter %lld ms, Hodiny/Km %lld ms, logbook choice %lld ms",
            generate, open, sortJoined, sortMinutes, filter, sums, book);
    }

    // --- the payments list ---------------------------------------------------

    void paymentsListHighlightsAndNarrows()
    {
        TempProgramDir dir;
        TempClubDb club;
        fill(club.db());
        // Opens the payments list on group 7, the group of fill's three payments.
        Tz_platby p(club.db(), 7);
        QCOMPARE(p.recordCount(), 3);
        QVERIFY(p.grid()->isColumnHidden(0) && p.grid()->isColumnHidden(1));
        int highlighted = 0;
        for (int r = 0; r < p.model()->rowCount(); ++r) highlighted += p.highlightsRow(r);
        // Only the two payments without the account flag are highlighted.
        QCOMPARE(highlighted, 2);
        settings().zvyraznovat_grid = false;
        QVERIFY(!p.highlightsRow(1));
        settings().zvyraznovat_grid = true;
        // color_from_bgr reads the low byte as red: 0x00FFCC99 gives red 0x99, green 0xCC, blue
        // 0xFF.
        QCOMPARE(color_from_bgr(0x00FFCC99), QColor(0x99, 0xCC, 0xFF));

        // The payer who left the club shows empty names.
        const QSqlRecord orphan = p.model()->record(2);
        // Row 2 is payer 99, who has no member row, and the names come back empty rather than the
        // row being dropped.
        QCOMPARE(orphan.value(QStringLiteral("priezvisko")).toString(), QString());

        p.accountOnlyBox()->click();
        QCOMPARE(p.recordCount(), 1);
        // The two check boxes exclude each other: checking cash only unchecks account only. Cash
        // only shows the 2 rows without the flag, and a second click clears it and shows all 3.
        p.cashOnlyBox()->click();
        QVERIFY(!p.accountOnlyBox()->isChecked());
        QCOMPARE(p.recordCount(), 2);
        p.cashOnlyBox()->click();
        QCOMPARE(p.recordCount(), 3);

        Script s;
        const QString path = p.writeReport();
        QCOMPARE(path, dir.file(QStringLiteral("exports/html/platby_za_let_.html")));
        const QString html = file_text(path);
        QVERIFY(html.contains(QStringLiteral("Prehľad platieb za let")));
        QVERIFY(html.contains(QStringLiteral("Pilot &lt;b&gt;")));
        // Amounts in the report use a decimal comma.
        QVERIFY(html.contains(QStringLiteral("20,00")));
    }

    void paymentsListAllFromAccounts()
    {
        TempClubDb club;
        fill(club.db());
        // Group 8 has a single payment, and it is from an account.
        add_payment(club.db(), 8, 1, QStringLiteral("5.00"), true);
        Tz_platby p(club.db(), 8);
        QVERIFY(!p.highlightsRow(0));
        p.cashOnlyBox()->click();
        QCOMPARE(p.recordCount(), 0);
        // With no rows shown, the XML, CSV and report buttons are all disabled.
        QVERIFY(!p.xmlButton()->isEnabled());
        QVERIFY(!p.csvButton()->isEnabled());
        QVERIFY(!p.reportButton()->isEnabled());
    }
};

VELMORA_TEST_MAIN(TestFlightsListWindow)
#include "test_flights_list_window.moc"
