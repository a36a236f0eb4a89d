/*
 * Qt Test cases drive the aircraft list windows and their dialogs against a temporary club
 * database that holds one aircraft. Each test builds a Club, which pairs that database with a
 * temporary program directory and a script that records shown messages and replies to questions in
 * the order queued with answer(). A test::ModalScript handler fills in whichever dialog a window
 * opens while the handler is alive, and returns the dialog's result. The tests then check the rows
 * written, the messages recorded, button states, exported files, and the deadline overview opened
 * both from the window registry and through the startup hook.
 */
#include <QDir>
#include <QSqlQuery>
#include <QWindow>

#include "aircraft/aircraft_records.h"
#include "aircraft/deadlines.h"
#include "aircraft/inspections.h"
#include "aircraft/prices.h"
#include "aircraft/technical_records.h"
#include "aircraft/widgets/z_cena.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "aircraft/widgets/z_prehliadky.h"
#include "aircraft/widgets/z_sposobilost.h"
#include "aircraft/widgets/z_sprava.h"
#include "core/kit/modal.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "support/club_fixtures.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Members are built in declaration order, so the database exists before the constructor body adds
// aircraft 1 "OM-ABC". Every test in this file uses that aircraft.
struct Club {
    test::TempClubDb club;
    test::TempProgramDir dir;
    test::Script script;
    const Db &db() const { return club.db(); }
    Club() { test::add_aircraft(db(), 1, QStringLiteral("OM-ABC"), false, false); }
};

// Reads one stored value as text through test::text. It is used to check a single column after a
// dialog writes a row.
QString stored(const Db &db, const QString &sql) { return test::text(db, sql); }

}  // namespace

class TestAircraftRecordWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot. program_state() is shared by all tests, so a test that revokes
    // kRightAircraft would otherwise leave later tests without the right.
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    // Lists whose export is XML only: shown with rows, they offer no CSV
    // button, and its action writes no file.
    void xmlOnlyListsWriteNoCsvFile()
    {
        // One row in each of sposobilost, prehliadky and cena for aircraft 1, so each of the three
        // lists shows exactly one record.
        Club c;
        c.db().insert(
            QStringLiteral("sposobilost"),
            {{QStringLiteral("id_lietadlo"), 1}, {QStringLiteral("id_typ_cisla"), 1}, {QStringLiteral("text_"), QStringLiteral("A-1")}});
        c.db().insert(QStringLiteral("prehliadky"),
                      {{QStringLiteral("id_lietadlo"), 1}, {QStringLiteral("id_typ_prehliadky"), 1}, {QStringLiteral("hodin"), 50}});
        c.db().insert(
            QStringLiteral("cena"),
            {{QStringLiteral("id_lietadlo"), 1}, {QStringLiteral("typ_ceny"), 1}, {QStringLiteral("cena_"), QStringLiteral("10.00")}});
        Tz_Sposobilost technical(c.db(), 1);
        Tz_prehliadky inspections(c.db(), 1);
        // Tz_cena takes no aircraft when built; showAircraft(1) chooses the aircraft whose prices
        // it lists.
        Tz_cena prices(c.db());
        prices.showAircraft(1);
        QStringList written;
        for (ListWindow *w : std::initializer_list<ListWindow *>{&technical, &inspections, &prices}) {
            w->reopen();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->recordCount(), 1);
            // No CSV file: the button stays, without an action.
            QVERIFY2(w->csvButton()->isVisible() && w->csvButton()->isEnabled(), qPrintable(w->objectName()));
            // Both export buttons are clicked on every list. After the loop, the CSV folder must
            // still be empty and the XML folder must hold exactly one file per list.
            w->csvButton()->click();
            w->xmlButton()->click();
            w->close();
        }
        QVERIFY(QDir(c.dir.file(QStringLiteral("exports/csv"))).isEmpty());
        QCOMPARE(QDir(c.dir.file(QStringLiteral("exports/xml"))).entryList(QDir::Files),
                 (QStringList{"letova_sposobilost.xml", "periodicke_prehliadky.xml", "zoznam_cien.xml"}));
    }

    void technicalRecordRefusesAFalseDateThenAddsAndDeletes()
    {
        Club c;
        Tz_Sposobilost w(c.db(), 1);
        QVERIFY(w.reopen());
        // A freshly opened empty list: delete and Button4 are off, add is on, edit is hidden, and
        // CSV is shown but disabled because there are no rows.
        QVERIFY(!w.deleteButton()->isEnabled());
        QVERIFY(!w.Button4->isEnabled());
        QVERIFY(w.addButton()->isEnabled());
        QVERIFY(!w.editButton()->isVisibleTo(&w));
        QVERIFY(w.csvButton()->isVisibleTo(&w) && !w.csvButton()->isEnabled());

        QStringList seen;
        {
            // The handler lives only in this block, so it answers just the dialog opened by the
            // add click below.
            test::ModalScript r([&](QDialog &dialog) {
                auto &d = static_cast<Td_sposobilost &>(dialog);
                d.Edit1->setText(QStringLiteral("1"));
                d.Edit2->setText(QStringLiteral("ARC-7"));
                // Day 45 and 31 February must both keep Button2 disabled after Timer1Timer, which
                // is called directly to run the check without waiting for a timer. leaveField then
                // shows kNotDateText once for each bad date, giving the two texts compared below.
                for (const QString &bad : {QStringLiteral("45.3.2026"), QStringLiteral("31.2.2026")}) {
                    d.Edit4->setText(bad);
                    d.Timer1Timer();
                    if (d.Button2->isEnabled()) seen << bad;
                    d.leaveField(d.Edit4);
                }
                // An empty date is accepted, and the row is stored with both datum and
                // id_typ_datumu NULL.
                d.Edit4->clear();
                d.Timer1Timer();
                d.Button2->click();
                return d.result();
            });
            w.addButton()->click();
        }
        QCOMPARE(seen, QStringList());
        QCOMPARE(c.script.texts(), QStringList(2, QString::fromUtf8(kNotDateText)));
        QCOMPARE(w.recordCount(), 1);
        QVERIFY(w.grid()->currentIndex().isValid());
        QVERIFY(w.deleteButton()->isEnabled());
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("sposobilost"), QStringLiteral("datum IS NULL AND id_typ_datumu IS NULL")), 1);

        // Answers are used in order: No to the first delete question keeps the row, and Yes to the
        // second removes it.
        c.script.answer(kNo).answer(kYes);
        w.deleteButton()->click();
        QCOMPARE(w.recordCount(), 1);
        w.deleteButton()->click();
        QCOMPARE(w.recordCount(), 0);
        QVERIFY(!w.deleteButton()->isEnabled());
        QVERIFY(!w.Button4->isEnabled());
        // mid(2) skips the two date messages recorded while the dialog was open.
        QCOMPARE(c.script.texts().mid(2), (QStringList(2, QString::fromUtf8(kDeleteRecordQuestion))));
    }

    void inspectionSwitchedToADateKeepsOnlyTheDate()
    {
        Club c;
        Tz_prehliadky w(c.db(), 1);
        QVERIFY(w.reopen());
        QVERIFY(w.csvButton()->isVisibleTo(&w));
        {
            test::ModalScript r([&](QDialog &dialog) {
                auto &d = static_cast<Td_prehliadka &>(dialog);
                d.Edit2->setText(QStringLiteral("1"));
                // An interval of 0 must leave Button2 disabled. If it does not, the dialog is
                // rejected so that the record count check below fails.
                d.Edit6->setText(QStringLiteral("0"));
                d.Timer1Timer();
                if (d.Button2->isEnabled()) return int(QDialog::Rejected);  // an interval of 0 is refused
                d.Edit6->setText(QStringLiteral("50"));
                d.Timer1Timer();
                d.Button2->click();
                return d.result();
            });
            w.addButton()->click();
        }
        QCOMPARE(w.recordCount(), 1);
        // The key is kept so the edit can be shown to update this same row rather than add
        // another.
        const qint64 key = w.currentValue(QStringLiteral("id_dalmady")).toLongLong();
        QCOMPARE(stored(c.db(), QStringLiteral("SELECT hodin FROM prehliadky")), QStringLiteral("50"));
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("prehliadky"), QStringLiteral("datum IS NULL")), 1);

        bool presetByHours = false, emptied = false;
        {
            test::ModalScript r([&](QDialog &dialog) {
                auto &d = static_cast<Td_prehliadka &>(dialog);
                // The edit dialog must open preset from the stored row: kind EngineHours, interval
                // 50 and type 1.
                presetByHours = d.kind() == InspectionKind::EngineHours && d.Edit6->text() == u"50" && d.Edit2->text() == u"1";
                // Switching to Date clears the type, interval and combo box, and afterwards only
                // the date field stays enabled.
                d.RadioGroup1->button(int(InspectionKind::Date))->click();
                emptied = d.Edit2->text().isEmpty() && d.Edit6->text().isEmpty() && d.ComboBox1->currentText().isEmpty();
                d.Edit2->setText(QStringLiteral("1"));
                d.Edit1->setText(QStringLiteral("1.7.2026"));
                d.Timer1Timer();
                emptied = emptied && !d.Edit6->isEnabled() && d.Edit1->isEnabled();
                d.Button2->click();
                return d.result();
            });
            w.editButton()->click();
        }
        QVERIFY(presetByHours);
        QVERIFY(emptied);
        QCOMPARE(w.currentValue(QStringLiteral("id_dalmady")).toLongLong(), key);
        // After the change, the row holds a date and no hours: hodin is NULL or 0.
        QCOMPARE(
            test::count_rows(c.db(), QStringLiteral("prehliadky"), QStringLiteral("(hodin IS NULL OR hodin = 0) AND datum IS NOT NULL")),
            1);
        // Counted from 10.6.2026 with 30 days, the date 1.7.2026 falls inside the window, so
        // exactly one deadline is returned.
        const QList<DeadlineItem> due = collect_deadlines(c.db(), QDateTime(QDate(2026, 6, 10), QTime(14, 0)), 30, 10);
        QCOMPARE(due.size(), 1);
        QCOMPARE(due.first().datum, QDate(2026, 7, 1));

        c.script.answer(kYes);
        w.deleteButton()->click();
        QCOMPARE(w.recordCount(), 0);
        QVERIFY(!w.editButton()->isEnabled());
    }

    // An inspection another PC deleted is told with one icon wherever the
    // list meets it: opening it to change it, confirming a change, and
    // deleting it.
    void inspectionGoneIsToldAlikeEverywhere()
    {
        Club c;
        // Each add() inserts a fresh inspection, because deleteElsewhere() removes every row in
        // prehliadky.
        const auto add = [&] {
            c.db().insert(QStringLiteral("prehliadky"),
                          {{QStringLiteral("id_lietadlo"), 1}, {QStringLiteral("id_typ_prehliadky"), 1}, {QStringLiteral("hodin"), 50}});
        };
        const auto deleteElsewhere = [&] { c.db().exec(QStringLiteral("DELETE FROM prehliadky")); };
        Tz_prehliadky w(c.db(), 1);
        // Adds a row, reads the list again and selects its first row, ready for the next action.
        const auto listed = [&] {
            add();
            QVERIFY(w.reopen());
            w.grid()->setCurrentIndex(w.model()->index(0, 0));
        };
        int dialogs = 0;
        // This one handler serves every dialog in the test. It deletes the row while the dialog is
        // open, then confirms, so the change meets a row that is gone.
        test::ModalScript r([&](QDialog &dialog) {
            ++dialogs;
            auto &d = static_cast<Td_prehliadka &>(dialog);
            deleteElsewhere();
            d.Button2->click();
            return d.result();
        });

        // Deleted before the click, so no dialog may open at all.
        listed();
        deleteElsewhere();
        w.editButton()->click();  // gone before the dialog opens
        QCOMPARE(dialogs, 0);

        listed();
        w.editButton()->click();  // gone while the dialog was open
        QCOMPARE(dialogs, 1);

        // Yes answers the delete question; the row is already gone when the deletion runs.
        listed();
        deleteElsewhere();
        c.script.answer(kYes);
        w.deleteButton()->click();

        // Every kInspectionGone message is collected; all three cases must show it with
        // kInformation.
        QList<int> kinds;
        for (const test::ShownMessage &m : c.script.messages)
            if (m.text == QString::fromUtf8(kInspectionGone)) kinds << m.kind;
        QCOMPARE(kinds, QList<int>(3, kInformation));
    }

    void deadlinesRunFromTheMenuAndAtStart()
    {
        Club c;
        // Registration makes kDeadlines openable through open_registered_window and sets
        // shell_hooks().buildDeadlines.
        register_aircraft_windows();
        // A 30-day interval from the fixed time 10.6.2026 14:00 runs to 10.7.2026, the dates the
        // message and the window title show.
        settings().upozornovat_terminy = 30;
        settings().kontrolovat_terminy = true;
        c.script.setNow(QDateTime(QDate(2026, 6, 10), QTime(14, 0)));

        // Nothing due: the message, no window.
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kDeadlines), nullptr));
        QVERIFY(!deadlines_window());
        QCOMPARE(
            c.script.texts(),
            QStringList{QStringLiteral("Nenašli sa žiadne termíny v sledovanom intervale 30 dní.\rInterval od 10.6.2026 do 10.7.2026.")});

        // 20.6.2026 lies inside the interval, so the overview now has one row.
        c.db().insert(
            QStringLiteral("prehliadky"),
            {{QStringLiteral("id_lietadlo"), 1}, {QStringLiteral("id_typ_prehliadky"), 1}, {QStringLiteral("datum"), QDate(2026, 6, 20)}});
        // At the start the main window is not shown yet: the overview shows
        // after it, as its window, in front of it.
        QVERIFY(shell_hooks().buildDeadlines);
        // The main window stays hidden at first. The overview must be parented to it and stay
        // hidden until the main window is shown; QTRY waits for that.
        QWidget mainWindow;
        shell_hooks().buildDeadlines(&mainWindow);
        Tz_sprava *w = deadlines_window();
        QVERIFY(w);
        QCOMPARE(w->parentWidget(), &mainWindow);
        QVERIFY(!w->isVisible());
        mainWindow.show();
        QTRY_VERIFY(w->isVisible());
        QVERIFY(w->windowHandle() && w->windowHandle()->transientParent() == mainWindow.windowHandle());
        QCOMPARE(w->windowTitle(), QStringLiteral("Prehľad termínov (interval kontroly od 10.6.2026 do 10.7.2026)"));
        QVERIFY(w->Label1->text().startsWith(QStringLiteral("Pre deaktivovanie")));
        QCOMPARE(w->recordCount(), 1);
        // The id_terminy column is looked up by name, ignoring case, and must be hidden wherever
        // it sits.
        for (int col = 0; col < w->model()->columnCount(); ++col)
            if (w->model()->record().fieldName(col).compare(QStringLiteral("id_terminy"), Qt::CaseInsensitive) == 0)
                QVERIFY(w->grid()->isColumnHidden(col));

        // With auto_spustanie_tlace off, printReport must return a path ending in sprava.html.
        settings().auto_spustanie_tlace = false;
        QVERIFY(w->printReport().endsWith(QStringLiteral("sprava.html")));

        shell_hooks().closeDeadlinesWindow();
        QVERIFY(!deadlines_window());

        // From the menu with the check at start off, the label tells how to switch it on.
        settings().kontrolovat_terminy = false;
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kDeadlines), nullptr));
        QVERIFY(deadlines_window());
        QVERIFY(deadlines_window()->Label1->text().startsWith(QStringLiteral("Pre aktivovanie")));
        // Closed so no overview is left for later tests.
        close_deadlines_window();
    }

    void recordListsNeedTheAircraftRight()
    {
        Club c;
        program_state().rights[kRightAircraft] = false;
        QStringList opened;
        // Records the name of any dialog opened; both calls must be refused with kNoAircraftRight
        // before a dialog opens.
        test::ModalScript r([&](QDialog &d) {
            opened << d.objectName();
            return int(QDialog::Rejected);
        });
        open_technical_records(c.db(), 1, nullptr);
        open_inspections(c.db(), 1, nullptr);
        QVERIFY(opened.isEmpty());
        QCOMPARE(c.script.texts(), QStringList(2, QString::fromUtf8(kNoAircraftRight)));
    }

    // A row another PC has deleted meanwhile is told when the user acts on
    // it, and the list is read again: it no longer shows the row.
    void listsDropARowTheyWereToldIsGone()
    {
        Club c;
        const Db &db = c.db();
        test::add_aircraft(db, 2, QStringLiteral("OM-DEF"), false, false);
        // Two prices for aircraft 1, marked by ID 1 and 2; price() maps that ID to the row's
        // id_cena.
        for (int type : {1, 2})
            db.insert(QStringLiteral("cena"), {{QStringLiteral("id_lietadlo"), 1},
                                               {QStringLiteral("ID"), type},
                                               {QStringLiteral("typ_ceny"), QStringLiteral("typ %1").arg(type)},
                                               {QStringLiteral("cena_"), QStringLiteral("10.00")}});
        const auto price = [&](int type) { return test::count(db, QStringLiteral("SELECT id_cena FROM cena WHERE ID = ?"), {type}); };
        const qint64 first = price(1), second = price(2);
        // Any dialog opening here fails the test at once, because every action targets a row that
        // is already gone.
        test::ModalScript never([](QDialog &d) {
            qFatal("%s opened for a row that is gone", qPrintable(d.objectName()));
            return int(QDialog::Rejected);
        });

        Tz_cena prices(db);
        prices.showAircraft(1);
        prices.show();
        QCOMPARE(prices.recordCount(), 2);
        const QString gone = QString::fromUtf8(kPriceGone);
        // Deleting a price gone meanwhile.
        db.exec(QStringLiteral("DELETE FROM cena WHERE id_cena = ?"), {first});
        QVERIFY(prices.locate(QStringLiteral("id_cena"), first));
        // No question is recorded before kPriceGone. The list is read again, leaving one row with
        // the second price current.
        prices.deleteButton()->click();
        QCOMPARE(c.script.texts(), QStringList{gone});
        QCOMPARE(prices.recordCount(), 1);
        QCOMPARE(prices.model()->rowCount(), 1);
        QCOMPARE(int_of(prices.currentValue(QStringLiteral("id_cena"))), second);
        // Changing one.
        db.exec(QStringLiteral("DELETE FROM cena WHERE id_cena = ?"), {second});
        prices.editButton()->click();
        QCOMPARE(c.script.texts(), QStringList(2, gone));
        QCOMPARE(prices.recordCount(), 0);
        QCOMPARE(prices.model()->rowCount(), 0);

        // Changing an aircraft gone meanwhile.
        Tz_lietadlo aircraft(db);
        QVERIFY(aircraft.reopen());
        aircraft.show();
        const int listed = aircraft.model()->rowCount();
        // Aircraft 2 is removed behind the list's back. The edit reports kAircraftGone, and
        // rereading drops exactly that row.
        db.exec(QStringLiteral("DELETE FROM lietadlo WHERE ID = 2"));
        QVERIFY(aircraft.locate(QStringLiteral("ID"), 2));
        aircraft.editButton()->click();
        QCOMPARE(c.script.texts().last(), QString::fromUtf8(kAircraftGone));
        QCOMPARE(aircraft.model()->rowCount(), listed - 1);
        QVERIFY(!aircraft.locate(QStringLiteral("ID"), 2));
        // A vanished row is reported as a message, never recorded as an error.
        QVERIFY(c.script.errors.isEmpty());
    }
};

// VELMORA_TEST_MAIN builds the test executable's main for this class.
VELMORA_TEST_MAIN(TestAircraftRecordWindows)
#include "test_aircraft_record_windows.moc"
