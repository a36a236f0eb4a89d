/*
 * Exercises the aircraft list and price list windows against a temporary club database, driving
 * their modal edit dialogs through scripted runners instead of a user. Rows go straight into
 * lietadlo through a helper. The confirm helpers fill a dialog's fields, press its confirming
 * button and return the dialog result to the runner. Each test creates its own database, program
 * directory and message script, and init grants every right first, so a test that removes a right
 * affects only itself. The tests check which buttons are enabled, refusal of a duplicate
 * registration, the filter and current record after changes, and the rights check when the list is
 * opened from the menu.
 */
#include "aircraft/aircraft_records.h"
#include "aircraft/widgets/d_cena.h"
#include "aircraft/widgets/d_lietadlo.h"
#include "aircraft/widgets/z_cena.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "core/kit/modal.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Inserts an active lietadlo row with type and ownership ids fixed at 1, so tests can set up
// aircraft without the dialog; glider goes into bezmoto, the column the filter test selects on.
void add_row(const Db &db, qint64 number, const QString &registration, bool glider)
{
    db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), number},
                                           {QStringLiteral("imatrikulacia"), registration},
                                           {QStringLiteral("id_typ_lietadla"), 1},
                                           {QStringLiteral("id_typ_vlastnictva"), 1},
                                           {QStringLiteral("bezmoto"), glider},
                                           {QStringLiteral("aktivny_zaznam"), true}});
}

// Confirms the aircraft dialog with the registration (and the hours when given).
ModalRunner confirm_aircraft(const QString &registration, const QString &hours = QString())
{
    // The runner fills the fields the dialog needs before it will save. It checks the first kind
    // only when none is checked yet, so an edit keeps the stored kind, and it leaves Edit3 alone
    // unless hours are given. Calling Button2Click and then result() hands back whether the save
    // was accepted.
    return [=](QDialog &dialog) {
        auto &d = static_cast<Td_lietadlo &>(dialog);
        d.Edit1->setText(registration);
        d.Edit2->setText(QStringLiteral("1"));
        d.Edit15->setText(QStringLiteral("1"));
        if (d.kinds->checkedId() < 0) d.kinds->button(0)->setChecked(true);
        if (!hours.isEmpty()) d.Edit3->setText(hours);
        d.CheckBox5->setChecked(true);
        d.Button2Click();
        return d.result();
    };
}

ModalRunner confirm_price(const QString &typeId, const QString &amount)
{
    // Timer1Timer is called by hand rather than waiting for the timer, so whatever it derives from
    // Edit8 is in place before Button2 is clicked.
    return [=](QDialog &dialog) {
        auto &d = static_cast<Td_cena &>(dialog);
        d.Edit8->setText(typeId);
        d.Edit2->setText(amount);
        d.Timer1Timer();
        d.Button2->click();
        return d.result();
    };
}

}  // namespace

class TestAircraftWindows : public QObject {
    Q_OBJECT
private slots:
    // Qt runs init before every test function, so each one starts with every right granted, even
    // after an earlier test switched kRightAircraft off.
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    void listAddsAndChangesThenShowsTheAircraft()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        Tz_lietadlo w(db);
        QCOMPARE(w.objectName(), QStringLiteral("z_lietadlo"));
        QVERIFY(w.reopen());
        // An empty list leaves only adding possible: editing, deleting and Button5 need a current
        // record.
        QCOMPARE(w.recordCount(), 0);
        QVERIFY(!w.editButton()->isEnabled());
        QVERIFY(!w.deleteButton()->isEnabled());
        QVERIFY(!w.Button5->isEnabled());
        QVERIFY(w.addButton()->isEnabled());

        {
            test::ModalScript r(confirm_aircraft(QStringLiteral("OM-B")));
            w.addButton()->click();
            w.addButton()->click();  // the same registration again: refused
        }
        QCOMPARE(w.recordCount(), 1);
        QCOMPARE(w.currentNumber(), 1);
        // Only the second add produced a message, the duplicate refusal, and the list stays on the
        // first aircraft, number 1.
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kDuplicateRegistration)});
        {
            test::ModalScript r(confirm_aircraft(QStringLiteral("OM-A")));
            w.addButton()->click();
        }
        QCOMPARE(w.recordCount(), 2);
        // A new aircraft becomes the current record: OM-A got number 2, which also enables editing
        // and Button5.
        QCOMPARE(w.currentNumber(), 2);
        QVERIFY(w.editButton()->isEnabled());
        QVERIFY(w.Button5->isEnabled());

        // Sorted by registration, OM-A (2) comes first; the change keeps the
        // list on the changed aircraft.
        QVERIFY(w.locate(QStringLiteral("ID"), 1));
        {
            // The edit adds engine hours 10:15; afterwards the list still sits on number 1 and
            // also shows the joined type name.
            test::ModalScript r(confirm_aircraft(QStringLiteral("OM-B"), QStringLiteral("10:15")));
            w.editButton()->click();
        }
        QCOMPARE(w.currentNumber(), 1);
        QCOMPARE(w.currentValue(QStringLiteral("motohodiny")).toString(), QStringLiteral("10:15"));
        QCOMPARE(w.currentValue(QStringLiteral("typ_lietadla")).toString(), QStringLiteral("Zlín Z-43"));
    }

    void filterSurvivesADeletion()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        add_row(db, 1, QStringLiteral("OM-1"), true);
        add_row(db, 2, QStringLiteral("OM-2"), true);
        add_row(db, 3, QStringLiteral("OM-3"), false);
        Tz_lietadlo w(db);
        // With this filter only the two rows with bezmoto true are listed, and OM-3 is left out.
        w.setFilter({FilterCondition{QStringLiteral("bezmoto"), FilterCondition::Equal, true}});
        QVERIFY(w.reopen());
        QCOMPARE(w.recordCount(), 2);
        QVERIFY(w.locate(QStringLiteral("ID"), 2));
        // Two answers are queued for the delete, kOk then kYes. The row leaves the table (3 rows
        // become 2) while the filter stays in place, so the list and its model drop to one row
        // instead of showing OM-3.
        script.answer(kOk).answer(kYes);
        w.deleteButton()->click();
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT count(*) FROM lietadlo"))), 2);
        QCOMPARE(w.filter().size(), 1);
        QCOMPARE(w.recordCount(), 1);
        QCOMPARE(w.model()->rowCount(), 1);
    }

    void priceListFollowsTheChosenAircraft()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        add_row(db, 1, QStringLiteral("OM-1"), true);
        add_row(db, 2, QStringLiteral("OM-2"), false);
        Tz_cena w(db);
        QCOMPARE(w.objectName(), QStringLiteral("z_cena"));
        // No aircraft chosen: nothing to add to, change or delete.
        QCOMPARE(w.aircraftNumber(), 0);
        QVERIFY(!w.addButton()->isEnabled());
        QVERIFY(!w.editButton()->isEnabled());
        QVERIFY(!w.deleteButton()->isEnabled());

        // Choosing aircraft 1 puts its registration in the combo box and enables adding, but not
        // editing while it has no price.
        w.showAircraft(1);
        QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("OM-1"));
        QVERIFY(w.addButton()->isEnabled());
        QVERIFY(!w.editButton()->isEnabled());
        {
            // The amount is typed with a decimal comma, 120,5.
            test::ModalScript r(confirm_price(QStringLiteral("1"), QStringLiteral("120,5")));
            w.addButton()->click();
        }
        QCOMPARE(w.recordCount(), 1);
        QVERIFY(w.editButton()->isEnabled());

        // Another registration shows its prices at once; a price added then is its.
        w.ComboBox1->setCurrentText(QStringLiteral("OM-2"));
        // Picking OM-2 by its text writes its number 2 into Edit2 and reloads the list, which is
        // empty for that aircraft.
        QCOMPARE(w.Edit2->text(), QStringLiteral("2"));
        QCOMPARE(w.recordCount(), 0);
        {
            test::ModalScript r(confirm_price(QStringLiteral("2"), QStringLiteral("200")));
            w.addButton()->click();
        }
        QCOMPARE(w.recordCount(), 1);
        // The second price row, ID 2, belongs to aircraft 2, and the list shows its amount with a
        // point and two decimals, 200.00.
        QCOMPARE(int_of(db.scalar(QStringLiteral("SELECT id_lietadlo FROM cena WHERE ID = 2"))), 2);
        QCOMPARE(w.currentValue(QStringLiteral("cena_")).toString(), QStringLiteral("200.00"));

        // Deleting asks with the type, amount and currency.
        script.answer(kYes);
        w.deleteButton()->click();
        // The prompt uses a decimal comma and the currency symbol from the settings, and \r splits
        // its lines.
        QCOMPARE(script.texts().last(),
                 QStringLiteral("Skutočne si prajete vymazať cenu\rkomerčná - 200,00 %1?").arg(settings().symbol_meny));
        QCOMPARE(w.recordCount(), 0);

        // A number that names no aircraft empties the choice.
        w.Edit2->setText(QStringLiteral("9"));
        // Number 9 matches no aircraft row, so the choice falls back to 0 and adding is disabled
        // again.
        QCOMPARE(w.aircraftNumber(), 0);
        QVERIFY(!w.addButton()->isEnabled());
    }

    void priceListWithoutTheAircraftRightOnlyShows()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        add_row(db, 1, QStringLiteral("OM-1"), true);
        db.insert(QStringLiteral("cena"), {{QStringLiteral("ID"), 1}, {QStringLiteral("id_lietadlo"), 1}});
        program_state().rights[kRightAircraft] = false;
        Tz_cena w(db);
        w.showAircraft(1);
        // Without kRightAircraft the existing price of aircraft 1 is still listed, but every
        // change button stays disabled.
        QCOMPARE(w.recordCount(), 1);
        QVERIFY(!w.addButton()->isEnabled());
        QVERIFY(!w.editButton()->isEnabled());
        QVERIFY(!w.deleteButton()->isEnabled());
    }

    void menuItemOpensTheListWithTheRight()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        register_aircraft_windows();
        QVERIFY(window_registered(QString::fromLatin1(window_ids::kAircraft)));
        QStringList opened;
        // The runner records the name of each dialog shown and closes it as rejected.
        test::ModalScript r([&](QDialog &d) {
            opened << d.objectName();
            return int(QDialog::Rejected);
        });
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kAircraft), nullptr));
        QCOMPARE(opened, QStringList{QStringLiteral("z_lietadlo")});

        program_state().rights[kRightAircraft] = false;
        // Without the right, opening still returns true but shows no dialog, only the
        // kNoAircraftRight message.
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kAircraft), nullptr));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNoAircraftRight)});
    }
};

VELMORA_TEST_MAIN(TestAircraftWindows)
#include "test_aircraft_windows.moc"
