// The glider and motor logbook dialogs driven without a screen: the fields a
// user fills, the checks when a field is left, "Potvrdiť" and the closing
// checks, and the entry routines that record what the dialog collected.
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTime>
#include <functional>
#include <memory>

#include "core/kit/modal.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "flights/logbook_dialog_fill.h"
#include "flights/widgets/d_bkniha.h"
#include "flights/widgets/d_mkniha.h"
#include "flights/widgets/flight_entry.h"
#include "support/club_fixtures.h"
#include "support/flight_entries.h"
#include "support/keyboard_walk.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// A flight filled in up to its payers, one leg's aircraft charging the hourly
// price given: leg 0 the glider, 1 the tow plane of an aerotow, 2 the motor
// aircraft.
struct LegUnderTest {
    // Owns the dialog, so the payer and price pointers below stay valid only as long as this
    // struct does.
    std::unique_ptr<FlightEntryDialog> dialog;
    // Points at the payer slots of the chosen leg inside the owned dialog.
    PayerSlotsUi *payers = nullptr;
    QLabel *price = nullptr;
    // Built by leg_under_test from the leg's own landing field and take-off time.
    std::function<void(int)> fly;  // lands the leg this many minutes after its take-off
};

// Sets the chosen aircraft's price to hourly before the dialog is built, so the dialog reads the
// changed price when it is filled.
LegUnderTest leg_under_test(const Db &db, int leg, const QString &hourly)
{
    // Aircraft IDs in leg order: the glider, the tow plane, the motor aircraft. The same order is
    // used in typedAmountsRecordTheSamePayments.
    const int aircraft[] = {10, 20, 30};
    db.exec(QStringLiteral("UPDATE cena SET cena_ = ? WHERE id_lietadlo = ?"), {hourly, aircraft[leg]});
    LegUnderTest t;
    // Captures the dialog, the landing field and the take-off time, so each leg's fly() sets only
    // its own landing.
    const auto lands = [](FlightEntryDialog *d, QLineEdit *landing, QTime takeoff) {
        return [d, landing, takeoff](int minutes) {
            // With a take-off at 10:00, 70 minutes gives "11:10". The text is Latin-1 because
            // set_time takes a C string.
            const QByteArray time = takeoff.addSecs(minutes * 60).toString(QStringLiteral("H:mm")).toLatin1();
            set_time(*d, landing, time.constData());
        };
    };
    // Leg 2 is the motor dialog, whose flight takes off at 8:00.
    if (leg == 2) {
        auto *d = new Td_mkniha(db);
        t.dialog.reset(d);
        fill_motor(*d);
        t.payers = &d->payers;
        t.price = d->cena;
        t.fly = lands(d, d->edit18, QTime(8, 0));
    } else {
        auto *d = new Td_bkniha(db);
        t.dialog.reset(d);
        // Filled as an aerotow, so the tow leg and its panel exist for leg 1. The glider and the
        // tow both take off at 10:00, and the tow lands in edit24.
        fill_glider(*d, true);
        t.payers = leg == 1 ? &d->tow : &d->glider;
        t.price = leg == 1 ? d->cena_za_vlecnu : d->cena_za_vetron;
        t.fly = lands(d, leg == 1 ? d->edit24 : d->edit18, QTime(10, 0));
    }
    return t;
}

// The amounts of the payment rows with the given note, as stored.
QStringList recorded_amounts(const Db &db, const QString &note)
{
    QStringList amounts;
    for (const QVariantList &row :
         db.rows(QStringLiteral("SELECT suma FROM platba_za_let WHERE poznamka = ? ORDER BY id_platba_za_let"), {note}))
        amounts << row.value(0).toString();
    return amounts;
}

// Adds the parsed amounts to a default-constructed Money, so the total can be compared exactly
// with let.cena.
Money sum_of(const QStringList &amounts)
{
    Money total;
    for (const QString &a : amounts) total += Money::parse(a);
    return total;
}

}  // namespace

// Drives the dialogs in-process through their fields and the Script and ModalScript helpers.
// Message boxes, file choices and nested dialogs are answered by script instead of a user.
class TestLogbookDialogs : public QObject {
    Q_OBJECT
private slots:
    // Settings are restored before each test, because some tests change the winch price or the
    // helper buttons and would otherwise affect the next one.
    void init() { reset_settings(); }

    void gliderIdsAndListsFollowEachOther()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_bkniha d(club.db());
        QCOMPARE(d.objectName(), QStringLiteral("d_bkniha"));
        // The seeded club has a single glider, and this list offers no other aircraft.
        QCOMPARE(d.ComboBox1->count(), 1);  // gliders only
        QCOMPARE(d.ComboBox10->itemText(0), QStringLiteral("OM-MAA"));
        QCOMPARE(d.ComboBox11->count(), 1);  // tow pilots only
        QCOMPARE(d.ComboBox23->count(), d.ComboBox22->count());
        // The tow leg's fourth payer list offers four members.
        QCOMPARE(d.tow.member[3]->count(), 4);
        // The number of starts and the winch price come preset from settings, before anything is
        // typed.
        QCOMPARE(d.Edit5->text(), QStringLiteral("1"));
        QCOMPARE(d.Edit41->text(), QStringLiteral("1"));
        QCOMPARE(d.cena_za_navijak->text(), QStringLiteral("8"));
        // Pay-from-account starts ticked for glider payer 3 and tow payer 1.
        QVERIFY(d.glider.zKonta[2]->isChecked() && d.tow.zKonta[0]->isChecked());
        // Typing an aircraft ID selects the matching list entry at once.
        d.Edit2->setText(QStringLiteral("10"));
        QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("OM-1234"));
        d.Edit2->setText(QStringLiteral("20"));  // a tow plane is no glider
        // An ID that exists but is not a glider is cleared instead of selecting anything.
        QVERIFY(d.Edit2->text().isEmpty());
        // The member ID typed for the second person selects that member in ComboBox2.
        d.Edit3->setText(QStringLiteral("2"));
        QCOMPARE(d.ComboBox2->currentText(), QStringLiteral("Kováč Ján"));
    }

    // Choosing the pilot makes the pilot payer 1 of both legs; once the
    // price is known the whole of it is the pilot's.
    void pilotPaysBothLegs()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_bkniha d(club.db());
        fill_glider(d, true);
        QCOMPARE(d.glider.number[0]->text(), QStringLiteral("1"));
        QCOMPARE(d.glider.member[0]->currentText(), QStringLiteral("Horák Peter"));
        QCOMPARE(d.tow.percent[0]->text(), QStringLiteral("100"));
        QCOMPARE(d.cena_za_vetron->text(), QStringLiteral("20,00"));
        QCOMPARE(d.cena_za_vlecnu->text(), QStringLiteral("12,00"));
        // With the price known, payer 1 carries 100 %, so the whole price is its amount on each
        // leg.
        QCOMPARE(d.glider.amount[0]->text(), QStringLiteral("20,00"));
        QCOMPARE(d.tow.amount[0]->text(), QStringLiteral("12,00"));
        QCOMPARE(d.edit23->text(), QStringLiteral("10:00"));  // the tow took off with the glider
        // 10:00 to 12 minutes later gives the tow's 12 minutes and its 12,00.
        QCOMPARE(d.Edit25->text(), QStringLiteral("12"));
        // Label48 shows the total of both legs, 20,00 + 12,00.
        QCOMPARE(d.Label48->text(), QStringLiteral("32,00"));
        QVERIFY(d.Button2->isEnabled());
        // No message is expected for a complete, consistent aerotow.
        QVERIFY(script.messages.isEmpty());
    }

    void sharesAndTheirMessages()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_bkniha d(club.db());
        fill_glider(d, false);  // winch: 20,00 + 8 × 1 start = 28,00
        QCOMPARE(d.cena_za_vetron->text(), QStringLiteral("28,00"));
        // Leaving payer 1 at 60 % hands the remaining 40 % to payer 2, whose amount is 40 % of
        // 28,00 = 11,20.
        d.glider.percent[0]->setText(QStringLiteral("60"));
        d.leaveField(d.glider.percent[0]);
        QCOMPARE(d.glider.percent[1]->text(), QStringLiteral("40"));
        QCOMPARE(d.glider.amount[1]->text(), QStringLiteral("11,20"));  // at once, without leaving slot 2
        // Payer 2 cannot take more than the 40 % left by payer 1. The refusal gives that maximum.
        d.glider.percent[1]->setText(QStringLiteral("50"));
        d.leaveField(d.glider.percent[1]);
        QCOMPARE(script.texts().value(0), QStringLiteral("Omylom ste zadali nesprávny údaj. \rMôžete zadať maximálne 40 %."));
        // Payer 2 has an amount but no member: nobody would pay it.
        d.glider.percent[1]->setText(QStringLiteral("40"));
        d.leaveField(d.glider.percent[1]);
        d.Timer1Timer();
        QVERIFY(!d.Button2->isEnabled());
        // Naming the member for payer 2 is enough to enable "Potvrdiť" on the next timer tick.
        d.glider.number[1]->setText(QStringLiteral("4"));
        d.Timer1Timer();
        QVERIFY(d.Button2->isEnabled());
        // More starts on the winch: the price and both amounts follow.
        d.Edit5->setText(QStringLiteral("2"));
        d.leaveField(d.Edit5);
        // Two starts: 20,00 + 2 × 8 = 36,00. The 60/40 split gives 21,60 and 14,40.
        QCOMPARE(d.cena_za_vetron->text(), QStringLiteral("36,00"));
        QCOMPARE(d.glider.amount[0]->text(), QStringLiteral("21,60"));
        QCOMPARE(d.glider.amount[1]->text(), QStringLiteral("14,40"));
    }

    void timesAndMinutes()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_bkniha d(club.db());
        fill_glider(d, false);
        // The minutes follow the take-off at once: from 9:05 to the landing at 10:40.
        set_time(d, d.edit8, "905");  // typed as digits, the colon fixed
        QCOMPARE(d.edit8->text(), QStringLiteral("9:05"));
        QCOMPARE(d.edit19->text(), QStringLiteral("95"));  // to the landing at 10:40
        set_time(d, d.edit18, "10:20");
        // From 9:05 to 10:20 is 75 minutes. The flight-time label, refreshed by the timer, shows
        // 01:15.
        QCOMPARE(d.edit19->text(), QStringLiteral("75"));
        d.Timer1Timer();
        QCOMPARE(d.Label23->text(), QStringLiteral("01:15"));
        // 20,00 for the 40 minutes of fill_glider puts the rate at 30,00 an hour, so 75 minutes
        // cost 37,50, plus one winch start at 8.
        QCOMPARE(d.cena_za_vetron->text(), QStringLiteral("45,50"));  // 37,50 + winch 8
        QCOMPARE(d.glider.amount[0]->text(), QStringLiteral("45,50"));
        // A landing that is not later than the take-off is refused. The landing and the minutes
        // are cleared, the time label falls back to "0:00", and "Potvrdiť" is disabled.
        set_time(d, d.edit18, "9:05");
        QCOMPARE(script.texts().value(0),
                 QStringLiteral("Zadajte čas zľava doprava od menšieho po väčší.\rSkontrolujte, či sú časy rozdielne."));
        QVERIFY(d.edit18->text().isEmpty());
        QVERIFY(d.edit19->text().isEmpty());
        d.Timer1Timer();
        QCOMPARE(d.Label23->text(), QStringLiteral("0:00"));
        QVERIFY(!d.Button2->isEnabled());
        // An hour of 24 is out of range and is refused with the time-format message, the second
        // message of this test.
        set_time(d, d.edit18, "24:00");
        QCOMPARE(script.texts().value(1), QStringLiteral("Nesprávne zadaný čas. \rČas má formát h:MM. \rSkúste znovu."));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // Dates are judged against the time set by script.setNow in the test, not the machine
        // clock. An empty message means the date is accepted.
        QTest::newRow("today") << "20.6.2025"
                               << "";
        QTest::newRow("tomorrow") << "21.6.2025"
                                  << "Nemôžete zadať dátum letu, ktorý je neskôr, ako dnešný deň.";
        // A later year is refused as a future date, even with an earlier month and day.
        QTest::newRow("next year") << "1.1.2026"
                                   << "Nemôžete zadať dátum letu, ktorý je neskôr, ako dnešný deň.";
        QTest::newRow("day 32") << "32.1.2025"
                                << "Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.";
        // A day that does not exist in that month is refused as not a date, the same as day 32.
        QTest::newRow("31 February") << "31.2.2025"
                                     << "Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.";
    }
    void dates()
    {
        QFETCH(QString, date);
        QFETCH(QString, message);
        TempClubDb club;
        seed(club.db());
        Script script;
        // The same scripted "now" is used by both dialogs built below.
        script.setNow(QDateTime(QDate(2025, 6, 20), QTime(12, 0)));
        Td_bkniha d(club.db());
        d.Edit1->setText(date);
        // Leaving the date field runs the check for the glider dialog. Only the first message is
        // compared.
        d.leaveField(d.Edit1);
        QCOMPARE(script.texts().value(0), message);
        // The motor dialog checks its date alike, and closing checks it again.
        Td_mkniha m(club.db());
        fill_motor(m);
        m.Edit1->setText(date);
        // The motor dialog is checked only on closing: it is accepted exactly when the date raised
        // no message in the glider dialog.
        m.Button2->click();
        QCOMPARE(m.result() == QDialog::Accepted, message.isEmpty());
    }

    void closingChecks_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("message");
        // Each number selects one change in the closingChecks switch. The message is the first one
        // shown on clicking "Potvrdiť", or "" when the dialog accepts.
        QTest::newRow("no launch") << 0
                                   << "Omylom ste nezvolili žiaden spôsob štartu bezmotorového lietadla.\rVyberte si, prosím, či bol štart "
                                      "aerovlekom, štart navijákom alebo štart vlastnou silou.";
        QTest::newRow("aerotow and winch") << 1 << "Nie je možné zadať dva typy štartu súčasne.";
        QTest::newRow("self launch and winch")
            << 2
            << "Omylom ste zvolili štart vlastnou silou a aj štart s cudzou pomocou.\rZvoľte, prosím, buď štart vlastnou silou \ralebo "
               "niektorý zo štartov s cudzou pomocou (aerovlekom alebo navijákom).";
        QTest::newRow("no tow price") << 3 << "Nie je zadaná cena za vetroň alebo vlečné lietadlo, hoci ide o aerovlek.";
        QTest::newRow("second person is the tow pilot")
            << 4 << "Zadali ste rovnaké osoby na viacej pozícií v lete.\rJedna osoba môže obsadiť iba jednu pozíciu.";
        QTest::newRow("price 0,00")
            << 5 << "Výpočet letu prebehol s cenou 0,00. \rPrejdite všetky polia formulára klávesou TAB a prepočítajte, prosím, formulár.";
        // Row 6 reaches the default branch: the aerotow filled by fill_glider closes without a
        // message.
        QTest::newRow("all fine") << 6 << "";
    }
    void closingChecks()
    {
        QFETCH(int, change);
        QFETCH(QString, message);
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_bkniha d(club.db());
        fill_glider(d, true);
        switch (change) {
            case 0:
                // fill_glider(d, true) ticks only the aerotow box, so unticking it leaves no
                // launch kind.
                d.CheckBox11->setChecked(false);
                break;
            case 1:
                d.CheckBox12->setChecked(true);
                break;
            case 2:
                // With the aerotow off, ticking the winch and own power together gives the
                // own-power-and-helped refusal rather than the two-launch one.
                d.CheckBox11->setChecked(false);
                d.CheckBox12->setChecked(true);
                d.CheckBox14->setChecked(true);
                break;
            case 3:
                d.cena_za_vlecnu->clear();
                break;
            case 4:
                // The second person is set to the tow pilot's number filled by fill_glider.
                d.Edit3->setText(QStringLiteral("3"));
                break;
            case 5:
                // Both legs at 0,00 give the zero-price refusal.
                d.cena_za_vetron->setText(QStringLiteral("0,00"));
                d.cena_za_vlecnu->setText(QStringLiteral("0,00"));
                break;
            default:
                break;
        }
        // Only the first message is compared, and the dialog is accepted exactly when none was
        // shown.
        d.Button2->click();
        QCOMPARE(script.texts().value(0), message);
        QCOMPARE(d.result() == QDialog::Accepted, message.isEmpty());
    }

    // "Potvrdiť" needs every required field; each row empties one.
    void confirmNeedsRequiredFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("towLeg");
        // Fields of the glider leg that are always required, by object name.
        for (const char *f : {"Edit1", "Edit2", "Edit6", "Edit20", "Edit10", "Edit37", "Edit38", "Edit7", "Edit36", "cena_1_1"})
            QTest::newRow(f) << QString::fromLatin1(f) << false;
        // Tow-leg fields, required only while an aerotow is chosen.
        for (const char *f : {"Edit21", "Edit22", "Edit25", "Edit29", "cena_2_1"}) QTest::newRow(f) << QString::fromLatin1(f) << true;
    }
    void confirmNeedsRequiredFields()
    {
        QFETCH(QString, field);
        QFETCH(bool, towLeg);
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_bkniha d(club.db());
        fill_glider(d, true);
        QVERIFY(d.Button2->isEnabled());
        // Fields are looked up by object name, so renaming one in the dialog makes this QVERIFY
        // fail.
        auto *edit = d.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->clear();
        // The enabled state of "Potvrdiť" is recomputed only on a timer tick, so the test calls it
        // after each change.
        d.Timer1Timer();
        QVERIFY(!d.Button2->isEnabled());
        if (towLeg) {
            // Without the tow panel the tow fields are not needed.
            d.CheckBox12->click();
            d.Timer1Timer();
            QVERIFY(d.Button2->isEnabled());
        }
    }

    // What the user chose stays when the dialog is activated again (after a
    // message box, the calendar or the code-list editor).
    void reactivationKeepsChoices()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_bkniha d(club.db());
        // Choices set before activation: payer 1 of the glider stops paying from account, with 3
        // starts and a winch price of 9.
        d.glider.zKonta[0]->setChecked(false);
        d.Edit5->setText(QStringLiteral("3"));
        d.cena_za_navijak->setText(QStringLiteral("9"));
        d.show();
        QEvent activate(QEvent::WindowActivate);
        // WindowActivate is sent by hand, followed by the list reload, as happens when a message
        // box or nested dialog closes. Neither may reset what was chosen.
        QApplication::sendEvent(&d, &activate);
        d.nacitaj_KOMBA();
        QVERIFY(!d.glider.zKonta[0]->isChecked());
        QCOMPARE(d.Edit5->text(), QStringLiteral("3"));
        QCOMPARE(d.cena_za_navijak->text(), QStringLiteral("9"));
    }

    // A label added in the code-list editor shows at once; the chosen
    // entries stay chosen.
    void codeListEditorRefillsLists()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        Td_bkniha d(db);
        // The flight type and the second list are chosen by ID before the editor opens. Afterwards
        // the selections must be restored from these IDs.
        d.Edit37->setText(QStringLiteral("2"));
        d.Edit4->setText(QStringLiteral("1"));
        // Stands in for the code-list editor: it adds a third flight type to the database and
        // accepts.
        ModalScript modal([&](QDialog &) {
            db.exec(QStringLiteral("INSERT INTO typ_letu (id, text_) VALUES (3, 'akrobatický')"));
            return int(QDialog::Accepted);
        });
        d.findChild<QPushButton *>(QStringLiteral("typLetuButton"))->click();
        // The list is refilled from the database, so the new type appears and the earlier choice
        // is still selected.
        QCOMPARE(d.ComboBox18->count(), 3);
        QCOMPARE(d.ComboBox18->currentText(), QStringLiteral("navigačný"));
        QCOMPARE(d.Edit37->text(), QStringLiteral("2"));
        QCOMPARE(d.ComboBox4->currentText(), QStringLiteral("okruh"));
        // The refill must not report an error.
        QVERIFY(script.errors.isEmpty());
    }

    // The price list of the aircraft; prices added there are offered at once.
    void priceListButtons()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        Td_bkniha d(db);
        QString shown;
        // Stands in for the price-list dialog: it records which dialog opened and adds a second
        // price for the tow plane, then rejects.
        ModalScript modal([&](QDialog &w) {
            shown = w.objectName();
            db.insert(QStringLiteral("cena"), {{QStringLiteral("ID"), 2},
                                               {QStringLiteral("id_lietadlo"), 20},
                                               {QStringLiteral("typ_ceny"), QStringLiteral("komerčná")},
                                               {QStringLiteral("cena_"), QStringLiteral("80.00")}});
            // Rejecting still refreshes the list, so the price added inside the dialog is offered.
            return int(QDialog::Rejected);
        });
        // The tow plane is chosen first, so the price list opens for aircraft 20.
        d.Edit21->setText(QStringLiteral("20"));
        d.towPricesButton->click();
        QCOMPARE(shown, QStringLiteral("z_cena"));
        QCOMPARE(d.ComboBox12->count(), 2);
        // Prices are offered as the price type followed by the stored price in parentheses.
        QCOMPARE(d.ComboBox12->itemText(1), QStringLiteral("komerčná (80.00)"));
        QVERIFY(script.errors.isEmpty());
    }

    void backgroundPicture()
    {
        TempProgramDir dir;
        TempClubDb club;
        Script script;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString chosen = dir.file(QStringLiteral("modra.png"));
        QVERIFY(image.save(chosen));
        // The file starts as a copy of a valid picture and is overwritten with plain text, so it
        // keeps an image name but holds no image.
        QFile::copy(chosen, dir.file(QStringLiteral("nie_obrazok.png")));
        QFile broken(dir.file(QStringLiteral("nie_obrazok.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("text");
        broken.close();
        Td_bkniha d(club.db());
        // No saved picture yet in the temporary program directory, so nothing is shown at first.
        QVERIFY(d.Image1->pixmap().isNull());
        // The double-click is answered yes, then with the chosen file. The picture is shown and
        // saved as pics/pics1.jpg in the program directory.
        script.answer(kYes).file(chosen);
        QTest::mouseDClick(d.Image1, Qt::LeftButton);
        QVERIFY(!d.Image1->pixmap().isNull());
        QVERIFY(QFile::exists(dir.file(QStringLiteral("pics/pics1.jpg"))));
        // A file that is no picture: asked whether to load the saved one.
        script.answer(kYes).answer(kNo).file(dir.file(QStringLiteral("nie_obrazok.png")));
        QTest::mouseDClick(d.Image1, Qt::LeftButton);
        QCOMPARE(script.messages.last().text, QStringLiteral("Chyba pri načítaní obrázku. Prajete si načítať preddefinovaný?"));
        // The picture shows only while the tow panel is hidden.
        d.CheckBox11->click();
        // Ticking the aerotow shows the tow panel in the picture's place.
        QVERIFY(d.Image1->isHidden() && !d.Panel1->isHidden());
        d.CheckBox14->click();
        // Own power ends the aerotow, so the panel hides and the picture returns.
        QVERIFY(!d.Image1->isHidden() && d.Panel1->isHidden());
        QVERIFY(!d.Image1->pixmap().isNull());  // loaded from the new pics1.jpg
    }

    // Without a picture its place is still there to be double-clicked; a
    // large picture is fitted into that place instead of stretching the dialog.
    void backgroundPictureKeepsItsPlace()
    {
        TempProgramDir dir;
        TempClubDb club;
        QSize plain;
        {
            Td_bkniha d(club.db());
            // The label keeps at least 100 × 100 pixels even with no picture, so there is still a
            // target to double-click.
            QVERIFY2(d.Image1->width() >= 100 && d.Image1->height() >= 100, "no place for a picture");
            plain = d.sizeHint();
        }
        QImage photo(3000, 2000, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        // The saved picture is far larger than the dialog. It is loaded when the dialog is built.
        QVERIFY(photo.save(dir.file(QStringLiteral("pics/pics1.jpg")), "JPG"));
        Td_bkniha d(club.db());
        QVERIFY(!d.Image1->pixmap().isNull());
        // The picture is scaled to fit inside the label, and the dialog's size hint stays as it
        // was without it.
        QVERIFY(d.Image1->pixmap().width() <= d.Image1->width() && d.Image1->pixmap().height() <= d.Image1->height());
        QCOMPARE(d.sizeHint(), plain);
    }

    // "Potvrdiť" stays reachable on a screen 800 pixels high (the window's
    // title bar included), with and without the tow panel.
    void dialogsFitALowScreen()
    {
        TempClubDb club;
        Td_bkniha glider(club.db());
        Td_mkniha motor(club.db());
        glider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&glider));
        const int winch = glider.height();
        // The tow panel takes the picture's place: the dialog does not grow.
        glider.CheckBox11->click();
        // Lets the layout settle after the panel switch before the height is read.
        QApplication::processEvents();
        const int aerotow = glider.height();
        // 760 leaves 40 pixels of the 800 for the window's title bar. The motor dialog is judged
        // by its size hint, since it is not shown.
        for (int height : {winch, aerotow, motor.sizeHint().height()}) QVERIFY2(height <= 760, qPrintable(QString::number(height)));
    }

    void instructorQuestion()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        script.answer(kYes);
        Td_bkniha d(club.db());
        // Member 4 is no instructor, so ticking the instructor box asks about reloading the list.
        // It is answered yes.
        d.Edit3->setText(QStringLiteral("4"));  // no instructor
        d.CheckBox1->click();
        QCOMPARE(script.messages.value(0).caption, QStringLiteral("Načítanie zoznamu"));
        // After yes, the non-instructor is cleared and the list holds only the single instructor.
        QVERIFY(d.Edit3->text().isEmpty());
        QCOMPARE(d.ComboBox2->count(), 1);
        QCOMPARE(d.ComboBox2->itemText(0), QStringLiteral("Kováč Ján"));
        // Unticking asks nothing. Ticking again with an instructor chosen asks nothing either, so
        // the count stays at one.
        d.CheckBox1->click();  // unticked: nothing asked
        d.Edit3->setText(QStringLiteral("2"));
        d.CheckBox1->click();
        QCOMPARE(script.messages.size(), 1);
    }

    void samePersonAndGroupMessages()
    {
        TempClubDb club;
        seed(club.db());
        // A flight already in group 7 makes that group ID known to the dialog.
        club.db().insert(QStringLiteral("let"), {{QStringLiteral("id_skupina"), 7}});
        Script script;
        Td_bkniha d(club.db());
        d.Edit6->setText(QStringLiteral("1"));
        d.Edit3->setText(QStringLiteral("1"));
        // The pilot and the second person have the same number. The check runs when the list is
        // left.
        d.leaveField(d.ComboBox2);
        // Group 8 is new and raises nothing. Group 7 exists and gives a warning, whose text is
        // compared by its opening only.
        d.Edit39->setText(QStringLiteral("8"));
        d.leaveField(d.Edit39);
        d.Edit39->setText(QStringLiteral("7"));
        d.leaveField(d.Edit39);
        QCOMPARE(script.messages.size(), 2);
        QCOMPARE(script.texts()[0], QStringLiteral("Omylom ste zadali rovnakú osobu.\rZopakujte vašu voľbu, prosím."));
        QVERIFY(script.texts()[1].startsWith(QStringLiteral("Pozor: \rZadané ID skupiny už existuje.")));
    }

    void winchPriceBecomesStandardOnYes()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        // Answers in order: no to the first question, yes to the second.
        script.answer(kNo).answer(kYes);
        Td_bkniha d(club.db());
        d.cena_za_navijak->setText(QStringLiteral("9,50"));
        // A winch price other than the standard asks whether to make it the standard. No leaves
        // the setting at "8".
        d.leaveField(d.cena_za_navijak);
        QCOMPARE(settings().cena_za_navijak_, QStringLiteral("8"));
        // Leaving again asks again. Yes stores the typed "9,50" as the setting.
        d.leaveField(d.cena_za_navijak);
        QCOMPARE(settings().cena_za_navijak_, QStringLiteral("9,50"));
        d.leaveField(d.cena_za_navijak);  // the standard now: nothing asked
        QCOMPARE(script.messages.size(), 2);
        QCOMPARE(script.messages[0].caption, QStringLiteral("Zmenila sa cena"));
    }

    // The motor flight's payer line fills itself: the price list follows the
    // aircraft, the price follows the list and the minutes, payer 1 follows
    // the pilot, and the amounts follow all of them, however each changed
    // (typed, chosen in a list, set by the dialog), with no field left.
    void motorAmountsFollowEveryChange()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_mkniha d(club.db());
        QCOMPARE(d.objectName(), QStringLiteral("d_mkniha"));
        d.Edit1->setText(QStringLiteral("2.6.2025"));
        // The pilot becomes payer 1 with 100 % at once. No amount is shown while there is no
        // price.
        d.Edit6->setText(QStringLiteral("4"));  // the pilot before any price
        QCOMPARE(d.payers.number[0]->text(), QStringLiteral("4"));
        QCOMPARE(d.payers.percent[0]->text(), QStringLiteral("100"));
        QVERIFY(d.payers.amount[0]->text().isEmpty());
        // Choosing the aircraft in the list writes its ID to Edit2 and loads the one price list
        // that aircraft has.
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(QStringLiteral("OM-ZZZ")));  // by mouse
        QCOMPARE(d.Edit2->text(), QStringLiteral("30"));
        QCOMPARE(d.ComboBox9->count(), 1);
        d.Edit37->setText(QStringLiteral("2"));
        d.Edit38->setText(QStringLiteral("1"));
        set_time(d, d.edit8, "8:00");
        set_time(d, d.edit18, "9:30");
        d.Edit20->setText(QStringLiteral("1"));
        // 8:00 to 9:30 is 90 minutes. 180,00 for 90 minutes is 120,00 an hour.
        QCOMPARE(d.cena->text(), QStringLiteral("180,00"));
        QCOMPARE(d.payers.amount[0]->text(), QStringLiteral("180,00"));
        QCOMPARE(d.Label8->text(), QStringLiteral("01:30"));
        d.Timer1Timer();
        QVERIFY(d.Button2->isEnabled());
        // A new landing time: the price and the amount follow.
        set_time(d, d.edit18, "9:00");
        // 60 minutes at the same rate gives 120,00.
        QCOMPARE(d.cena->text(), QStringLiteral("120,00"));
        QCOMPARE(d.payers.amount[0]->text(), QStringLiteral("120,00"));
        // Shares split by the user keep their split at a new price.
        d.payers.percent[0]->setText(QStringLiteral("75"));
        d.leaveField(d.payers.percent[0]);
        d.payers.number[1]->setText(QStringLiteral("1"));
        set_time(d, d.edit18, "10:00");
        QCOMPARE(d.cena->text(), QStringLiteral("240,00"));
        QCOMPARE(d.payers.amount[0]->text(), QStringLiteral("180,00"));
        QCOMPARE(d.payers.amount[1]->text(), QStringLiteral("60,00"));
        // Another pilot pays the whole flight.
        d.ComboBox3->setCurrentIndex(d.ComboBox3->findText(QStringLiteral("Horák Peter")));
        QCOMPARE(d.payers.number[0]->text(), QStringLiteral("1"));
        QCOMPARE(d.payers.percent[0]->text() + u'|' + d.payers.percent[1]->text(), QStringLiteral("100|"));
        QCOMPARE(d.payers.amount[0]->text() + u'|' + d.payers.amount[1]->text(), QStringLiteral("240,00|"));
        // Another aircraft typed: its own prices, and nothing charged until
        // one of them is chosen.
        d.Edit2->setText(QStringLiteral("40"));
        QCOMPARE(d.ComboBox9->itemText(0), QStringLiteral("aeroklubová (150.00)"));
        QVERIFY(d.Edit20->text().isEmpty() && d.cena->text().isEmpty() && d.payers.amount[0]->text().isEmpty());
        d.ComboBox9->setCurrentIndex(0);
        QCOMPARE(d.payers.amount[0]->text(), QStringLiteral("300,00"));
        QVERIFY(script.messages.isEmpty());
        // An amount with no payer keeps "Potvrdiť" disabled.
        d.payers.number[0]->clear();
        d.Timer1Timer();
        QVERIFY(!d.Button2->isEnabled());
        d.payers.amount[0]->setText(QStringLiteral("0,00"));
        d.Timer1Timer();
        QVERIFY(d.Button2->isEnabled());
    }

    // Prices × splits on every leg, the split entered with the keyboard in
    // the shown dialog: the shares add up to the leg's price; passing the
    // payer fields again with Enter or Tab changes nothing (50/25/25 became
    // 50/50 with payer 3 named and charged nothing); a new price keeps the
    // split and the sum.
    void sharesAddUpOnEveryLeg_data()
    {
        QTest::addColumn<int>("leg");
        QTest::addColumn<QString>("hourly");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("price");
        struct Row {
            const char *hourly;
            int minutes;
            const char *split, *price;
        };
        // The hourly price comes with a dot, as stored in the price table, and the leg price with
        // a comma, as shown. 100.00 for 70 minutes is 116,666…, shown as 116,67. 0,10 split four
        // ways is 0,025 a payer, so rounding has to be balanced for the shares to add up.
        const Row rows[] = {{"100.00", 70, "50/50", "116,67"},     {"100.00", 70, "50/25/25", "116,67"},
                            {"100.00", 70, "33/33/34", "116,67"},  {"100.00", 70, "25/25/25/25", "116,67"},
                            {"10.01", 60, "25/25/25/25", "10,01"}, {"10.01", 60, "60/40", "10,01"},
                            {"0.10", 60, "25/25/25/25", "0,10"}};
        const char *legs[] = {"glider", "tow", "motor"};
        // Three legs by seven rows gives 21 cases, each named by leg, split and price.
        for (int leg = 0; leg < 3; ++leg)
            for (const Row &r : rows)
                QTest::addRow("%s %s at %s", legs[leg], r.split, r.price)
                    << leg << QString::fromLatin1(r.hourly) << r.minutes << QString::fromLatin1(r.split) << QString::fromLatin1(r.price);
    }
    void sharesAddUpOnEveryLeg()
    {
        QFETCH(int, leg);
        QFETCH(QString, hourly);
        QFETCH(int, minutes);
        QFETCH(QString, split);
        QFETCH(QString, price);
        TempClubDb club;
        seed(club.db());
        Script script;
        LegUnderTest t = leg_under_test(club.db(), leg, hourly);
        const PayerSlotsUi &payers = *t.payers;
        // Lands the leg, which computes its price before any payer is typed.
        t.fly(minutes);
        QCOMPARE(t.price->text(), price);

        // The dialog is shown with focus in payer 1's number, so the fields are passed with real
        // key events.
        QVERIFY(show_for_keyboard(*t.dialog, payers.number[0]));
        const QStringList percents = split.split(u'/');
        QHash<QWidget *, QString> typed;
        // Payers are numbered 1, 2, …, each with its percentage from the split.
        for (int i = 0; i < percents.size(); ++i) {
            typed[payers.number[i]] = QString::number(i + 1);
            typed[payers.percent[i]] = percents[i];
        }
        const QList<QWidget *> entered = pass_payer_fields(payers, Qt::Key_Return, typed);
        // The percentages of the first three payers must each be entered on the pass, whatever the
        // split.
        for (int i = 0; i < 3; ++i) QVERIFY(entered.contains(payers.percent[i]));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(payers.percent[i]->text(), percents.value(i));
            // Only the payers in the split get an amount. The slots after them stay empty.
            QCOMPARE(payers.amount[i]->text().isEmpty(), i >= percents.size());
        }
        // The shown shares add up to the leg's price to the cent.
        QCOMPARE(amount_text(payer_total(payers)), price);

        const QStringList asEntered = payer_texts(payers);
        // Passing the fields again with Enter and then Tab, typing nothing, must leave every
        // number, percentage and amount as it was.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            QVERIFY(pass_payer_fields(payers, key).contains(payers.percent[2]));
            QCOMPARE(payer_texts(payers), asEntered);
        }

        // Ten more minutes changes the price. The split is kept and the amounts are worked out
        // again to the new total.
        t.fly(minutes + 10);
        QVERIFY(t.price->text() != price);
        for (int i = 0; i < 4; ++i) QCOMPARE(payers.percent[i]->text(), percents.value(i));
        QCOMPARE(amount_text(payer_total(payers)), t.price->text());
        const QStringList repriced = payer_texts(payers);
        pass_payer_fields(payers, Qt::Key_Return);
        QCOMPARE(payer_texts(payers), repriced);
        // The whole sequence shows no message.
        QCOMPARE(script.texts(), QStringList());
    }

    // An amount the user typed over stays as typed when the payer fields are
    // passed again and at a new price; the payer completing 100 % takes the
    // price less it at once, and the new price less it.
    void typedAmountStays()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        // The motor leg at 120,00 an hour. fill_motor's times give a price of 180,00 (60 % is
        // 108,00), and no fly() is needed.
        LegUnderTest t = leg_under_test(club.db(), 2, QStringLiteral("120.00"));
        const PayerSlotsUi &payers = *t.payers;
        QVERIFY(show_for_keyboard(*t.dialog, payers.number[0]));
        // 60 % with a second payer: 108,00 and 72,00.
        pass_payer_fields(payers, Qt::Key_Return, {{payers.percent[0], QStringLiteral("60")}, {payers.number[1], QStringLiteral("1")}});
        QCOMPARE(payers.amount[0]->text() + u'|' + payers.amount[1]->text(), QStringLiteral("108,00|72,00"));
        // Typing 100,00 over payer 1 lets payer 2, who completes 100 %, take 180,00 − 100,00 =
        // 80,00 at once.
        pass_payer_fields(payers, Qt::Key_Return, {{payers.amount[0], QStringLiteral("100,00")}});
        QCOMPARE(payers.amount[0]->text() + u'|' + payers.amount[1]->text(), QStringLiteral("100,00|80,00"));
        pass_payer_fields(payers, Qt::Key_Tab);
        QCOMPARE(payers.amount[0]->text() + u'|' + payers.amount[1]->text(), QStringLiteral("100,00|80,00"));
        // At 120 minutes the price is 240,00. The percentages stay 60/40, payer 1 keeps the typed
        // 100,00, and payer 2 takes 240,00 − 100,00 = 140,00.
        t.fly(120);
        QCOMPARE(t.price->text(), QStringLiteral("240,00"));
        QCOMPARE(payers.percent[0]->text() + u'|' + payers.percent[1]->text(), QStringLiteral("60|40"));
        QCOMPARE(payers.amount[0]->text() + u'|' + payers.amount[1]->text(), QStringLiteral("100,00|140,00"));
        QCOMPARE(script.texts(), QStringList());
    }

    // Payers entered before the flight's times: their steps run once the
    // price is known, so the split is completed and adds up to it; a
    // percentage too large is told then and takes the focus.
    void payersEnteredBeforeThePrice()
    {
        TempClubDb club;
        seed(club.db());
        // 100,00 an hour for the motor aircraft makes 70 minutes cost 116,67.
        club.db().exec(QStringLiteral("UPDATE cena SET cena_ = ? WHERE id_lietadlo = 30"), {QStringLiteral("100.00")});
        // The first pass leaves payer 2's percentage to the dialog. The second types 50 %, more
        // than the 40 % left.
        for (const char *second : {"", "50"}) {
            Script script;
            Td_mkniha d(club.db());
            // The payers are typed before any time exists, so the price is still empty and no
            // amount can be charged.
            fill_motor_before_times(d);
            QVERIFY(d.cena->text().isEmpty());
            QVERIFY(show_for_keyboard(d, d.payers.number[0]));
            QHash<QWidget *, QString> typed{{d.payers.percent[0], QStringLiteral("60")}, {d.payers.number[1], QStringLiteral("1")}};
            if (*second) typed.insert(d.payers.percent[1], QString::fromLatin1(second));
            pass_payer_fields(d.payers, Qt::Key_Return, typed);
            // No amount yet: the payer steps are held back until the price is known.
            QCOMPARE(d.payers.amount[0]->text(), QString());

            set_time(d, d.edit8, "8:00");
            set_time(d, d.edit18, "9:10");  // 70 minutes at 100,00
            // Lets the deferred payer steps run after the landing time sets the price.
            QCoreApplication::processEvents();
            QCOMPARE(d.cena->text(), QStringLiteral("116,67"));
            if (!*second) {
                QCOMPARE(d.payers.percent[1]->text(), QStringLiteral("40"));
                // 60 % of 116,67 is 70,00. Payer 2 completes with 116,67 − 70,00 = 46,67, and the
                // shares add up to the price.
                QCOMPARE(d.payers.amount[0]->text() + u'|' + d.payers.amount[1]->text(), QStringLiteral("70,00|46,67"));
                QCOMPARE(amount_text(payer_total(d.payers)), d.cena->text());
                QCOMPARE(script.texts(), QStringList());
            } else {
                // The refusal for the 50 % appears only once the price is known, and the focus
                // moves to the refused field.
                QCOMPARE(script.texts(), QStringList{QStringLiteral("Omylom ste zadali nesprávny údaj. \rMôžete zadať maximálne 40 %")});
                QCOMPARE(QApplication::focusWidget(), d.payers.percent[1]);
                // Nothing is charged from the refused payer on.
                QCOMPARE(d.payers.amount[0]->text() + u'|' + d.payers.amount[1]->text(), QStringLiteral("70,00|"));
            }
        }
    }

    // What is recorded adds up to each leg's let.cena: the payment rows are
    // the amounts the dialog showed, the completing payer taking the cent.
    void recordedSharesAddUpToThePrice()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        // The glider and the motor at 100,00 an hour, the tow plane at 10,01, so the splits below
        // leave an odd cent.
        db.exec(QStringLiteral("UPDATE cena SET cena_ = ? WHERE id_lietadlo IN (10, 30)"), {QStringLiteral("100.00")});
        db.exec(QStringLiteral("UPDATE cena SET cena_ = ? WHERE id_lietadlo = 20"), {QStringLiteral("10.01")});
        Script script;
        // Types each payer's number and percentage and leaves the percentage field, as a user
        // moving on would.
        const auto split = [](FlightEntryDialog &d, const PayerSlotsUi &leg, const QStringList &percents) {
            for (int i = 0; i < percents.size(); ++i) {
                leg.number[i]->setText(QString::number(i + 1));
                leg.percent[i]->setText(percents[i]);
                d.leaveField(leg.percent[i]);
            }
        };
        // Three quarters are typed. The fourth payer is named separately and completes 100 % by
        // itself.
        const QStringList quarters = {QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("25")};
        ModalScript glider([&](QDialog &dialog) {
            auto &d = static_cast<Td_bkniha &>(dialog);
            fill_glider(d, true);
            set_time(d, d.edit18, "11:10");  // 70 minutes at 100,00
            set_time(d, d.edit24, "11:00");  // 60 minutes at 10,01
            // Payer 1 at 50 %, with payer 2 named and left to complete the other 50 %.
            split(d, d.glider, {QStringLiteral("50")});
            d.glider.number[1]->setText(QStringLiteral("2"));
            split(d, d.tow, quarters);
            d.tow.number[3]->setText(QStringLiteral("4"));
            d.Button2->click();
            return d.result();
        });
        QVERIFY(open_glider_book_entry(db));
        ModalScript motor([&](QDialog &dialog) {
            auto &d = static_cast<Td_mkniha &>(dialog);
            fill_motor(d);
            set_time(d, d.edit18, "9:10");  // 70 minutes at 100,00
            split(d, d.payers, {QStringLiteral("50")});
            d.payers.number[1]->setText(QStringLiteral("2"));
            d.Button2->click();
            return d.result();
        });
        QVERIFY(open_motor_book_entry(db));
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(script.texts(), QStringList());

        const auto price = [&](const char *where) {
            // The price read from let.cena, parsed so it can be compared with the summed payment
            // rows.
            return Money::parse(db.scalar(QStringLiteral("SELECT cena FROM let WHERE ") + QString::fromLatin1(where)).toString());
        };
        const QStringList gliderRows = recorded_amounts(db, QStringLiteral("poplatok za let OM-1234"));
        const QStringList towRows = recorded_amounts(db, QStringLiteral("aerovlek OM-MAA"));
        const QStringList motorRows = recorded_amounts(db, QStringLiteral("poplatok za let OM-ZZZ"));
        // 116,67 at 50/50: payer 1 is rounded to 58.34, and payer 2 completes with 116.67 − 58.34
        // = 58.33.
        QCOMPARE(gliderRows, QStringList({QStringLiteral("58.34"), QStringLiteral("58.33")}));
        // 10,01 at 25 % each is 2,5025. Three payers get 2.50, and the completing fourth takes
        // 10.01 − 7.50 = 2.51.
        QCOMPARE(towRows, QStringList({QStringLiteral("2.50"), QStringLiteral("2.50"), QStringLiteral("2.50"), QStringLiteral("2.51")}));
        QCOMPARE(motorRows, QStringList({QStringLiteral("58.34"), QStringLiteral("58.33")}));
        QCOMPARE(sum_of(gliderRows), price("id_lietadlo = 10"));
        QCOMPARE(sum_of(towRows), price("id_lietadlo = 20"));
        QCOMPARE(sum_of(motorRows), price("id_lietadlo = 30"));
        // The stored price is the 116,67 shown in the dialog, not an amount recomputed from the
        // shares.
        QCOMPARE(price("id_lietadlo = 10"), Money::parse(QStringLiteral("116.67")));
    }

    // Amounts typed over on every leg, then another field passed before
    // "Potvrdiť" (none, "počet štartov", a time, the tow minutes): the
    // payer completing 100 % takes the price less the others as soon as an
    // amount is left, so each variant records the same payments, adding up
    // to the leg's let.cena, or the user is told, naming the leg, and
    // nothing is stored. A winch flight of 28,00 at 50/50 with 10 typed
    // recorded 10 + 14 unless "počet štartov" was passed; a motor flight of
    // 180,00 recorded 10 + 90.
    void typedAmountsRecordTheSamePayments_data()
    {
        // The price in parentheses is what fill_glider and fill_motor give each leg.
        QTest::addColumn<int>("leg");        // 0 glider on a winch (28,00), 1 tow (12,00), 2 motor (180,00)
        QTest::addColumn<QString>("split");  // percentages, payer by payer
        QTest::addColumn<QString>("typed");  // "slot=amount" typed over, ";" between
        QTest::addColumn<QString>("shown");  // the amounts then
        QTest::addColumn<QString>("told");   // the leg's payers against its price, "" when they add up
        struct Row {
            int leg;
            const char *split, *typed, *shown;
            // Left null for rows that add up. It is set only where the user is told and nothing is
            // stored.
            const char *total = nullptr;  // what the payers pay in all when it is not the price
        };
        // Payer 1 at 50 % of 28,00 would be 14,00. Typing 10 lets payer 2, who completes 100 %,
        // take 28,00 − 10,00 = 18,00.
        const Row rows[] = {{0, "50/50", "1=10", "10,00|18,00||"},
                            {0, "50/25/25", "2=5", "14,00|5,00|9,00|"},
                            {0, "100", "1=70", "70,00|||", "70,00"},
                            {0, "50/50", "1=30", "30,00|0,00||", "30,00"},   // less than nothing left
                            {0, "50/50", "2=10", "14,00|10,00||", "24,00"},  // the completing payer typed over
                            {1, "50/50", "1=2", "2,00|10,00||"},
                            {1, "25/25/25/25", "1=6", "6,00|3,00|3,00|0,00"},
                            {1, "25/25/25/25", "1=7", "7,00|3,00|3,00|0,00", "13,00"},
                            {1, "60/40", "1=4,5;2=7.5", "4,50|7,50||"},  // both typed, adding up
                            {2, "50/50", "1=10", "10,00|170,00||"},
                            {2, "50/50", "1=12,345", "12,35|167,65||"},
                            {2, "33/33/34", "1=100;2=100", "100,00|100,00|0,00|", "200,00"},
                            {2, "100", "1=0", "0,00|||"}};  // nobody pays: recorded without a payment
        const char *legs[] = {"glider", "tow", "motor"};
        const PaidLeg paid[] = {PaidLeg::Glider, PaidLeg::Tow, PaidLeg::Motor};
        const char *prices[] = {"28,00", "12,00", "180,00"};
        // One row per case, each named by leg, split and typed amounts.
        for (const Row &r : rows)
            QTest::addRow("%s %s, typed %s", legs[r.leg], r.split, r.typed)
                << r.leg << QString::fromLatin1(r.split) << QString::fromLatin1(r.typed) << QString::fromLatin1(r.shown)
                << (r.total ? payers_refusal_text(paid[r.leg], r.total, prices[r.leg]) : QString());
    }
    void typedAmountsRecordTheSamePayments()
    {
        QFETCH(int, leg);
        QFETCH(QString, split);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        const QStringList percents = split.split(u'/');
        const QString notes[] = {QStringLiteral("poplatok za let OM-1234"), QStringLiteral("aerovlek OM-MAA"),
                                 QStringLiteral("poplatok za let OM-ZZZ")};
        const int aircraft[] = {10, 20, 30};
        // The field passed after the amounts, by its name ("" none): the
        // starts, the leg's landing time, the tow minutes (the motor dialog
        // has none: its take-off time).
        const QStringList passed[] = {{QString(), QStringLiteral("Edit5"), QStringLiteral("edit18")},
                                      {QString(), QStringLiteral("Edit5"), QStringLiteral("edit24"), QStringLiteral("Edit25")},
                                      {QString(), QStringLiteral("Edit21"), QStringLiteral("edit18"), QStringLiteral("edit8")}};
        QList<QStringList> recorded;
        // Each leg is confirmed once per field in its list. All the runs must record the same
        // rows.
        for (const QString &field : passed[leg]) {
            Script script;
            // The largest IDs before this run. Only rows added by this run are checked below, and
            // COALESCE gives 0 on an empty table.
            const qint64 lastGroup = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM platba_za_let")).toLongLong();
            const qint64 lastFlight = db.scalar(QStringLiteral("SELECT COALESCE(MAX(id_let), 0) FROM let")).toLongLong();
            QStringList amountsShown;
            ModalScript modal([&](QDialog &dialog) {
                auto &d = static_cast<FlightEntryDialog &>(dialog);
                PayerSlotsUi *payers = nullptr;
                if (leg == 2) {
                    auto &m = static_cast<Td_mkniha &>(dialog);
                    fill_motor(m);
                    payers = &m.payers;
                } else {
                    auto &g = static_cast<Td_bkniha &>(dialog);
                    fill_glider(g, leg == 1);
                    payers = leg == 1 ? &g.tow : &g.glider;
                }
                // A dialog that cannot take keyboard focus is rejected, so the run records
                // nothing.
                if (!show_for_keyboard(d, payers->number[0])) return int(QDialog::Rejected);
                // Payer 1 is the pilot; the others are members 1 to 4 but him.
                const QString pilot = payers->number[0]->text();
                QHash<QWidget *, QString> split;
                for (int i = 0, member = 1; i < percents.size(); ++i) {
                    if (i > 0) {
                        // The pilot's number is skipped, so each payer after the first is a member
                        // other than the pilot. With pilot "1" they are 2, 3 and 4.
                        if (QString::number(member) == pilot) ++member;
                        split[payers->number[i]] = QString::number(member++);
                    }
                    split[payers->percent[i]] = percents[i];
                }
                pass_payer_fields(*payers, Qt::Key_Return, split);
                QHash<QWidget *, QString> amounts;
                // Each "slot=amount" entry names a 1-based slot. "2=5" types 5 into amount[1].
                for (const QString &t : typed.split(u';')) amounts[payers->amount[t.section(u'=', 0, 0).toInt() - 1]] = t.section(u'=', 1);
                // The typed amounts are passed with Tab, after the percentages were entered with
                // Enter.
                pass_payer_fields(*payers, Qt::Key_Tab, amounts);
                if (!field.isEmpty()) {
                    auto *w = d.findChild<QLineEdit *>(field);
                    w->setFocus(Qt::TabFocusReason);
                    // Passing the extra field must not redo the shares that were typed over.
                    QTest::keyClick(w, Qt::Key_Tab);
                }
                for (const QLineEdit *a : payers->amount) amountsShown << a->text();
                d.Timer1Timer();
                QTest::mouseClick(d.Button2, Qt::LeftButton);
                // A refused confirmation is cancelled, so the scripted dialog returns and nothing
                // is stored.
                if (d.result() != QDialog::Accepted) d.Button3->click();
                return d.result();
            });
            const bool stored = leg == 2 ? open_motor_book_entry(db) : open_glider_book_entry(db);
            const QString variant = field.isEmpty() ? QStringLiteral("nothing passed") : field + QStringLiteral(" passed");
            QVERIFY2(script.errors.isEmpty(), qPrintable(variant));
            QCOMPARE(variant + u' ' + amountsShown.join(u'|'), variant + u' ' + shown);
            QCOMPARE(script.texts(), told.isEmpty() ? QStringList() : QStringList{told});
            QCOMPARE(stored, told.isEmpty());
            if (!stored) {
                // A refused entry leaves no new flight row.
                QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM let WHERE id_let > ?"), {lastFlight}).toInt(), 0);
                continue;
            }
            // Every leg of the flight: its payment rows add up to its price,
            // or nobody pays for it.
            const QList<int> legs = leg == 1 ? QList<int>{0, 1} : QList<int>{leg};
            for (int l : legs) {
                QStringList rows;
                for (const QVariantList &row : db.rows(QStringLiteral("SELECT suma FROM platba_za_let WHERE ID > ? AND poznamka = ? "
                                                                      "ORDER BY id_platba_za_let"),
                                                       {lastGroup, notes[l]}))
                    rows << row.value(0).toString();
                // The let row of this run's flight for the leg's aircraft. Its price and payment
                // link decide which check below applies.
                const QVariantList let = db.rows(QStringLiteral("SELECT cena, id_platba FROM let WHERE id_let > ? AND id_lietadlo = ?"),
                                                 {lastFlight, aircraft[l]})
                                             .value(0);
                // Either the rows add up to let.cena, or the leg has no rows and its let.id_platba
                // is null.
                QVERIFY2(sum_of(rows) == Money::parse(let.value(0).toString()) || (rows.isEmpty() && let.value(1).isNull()),
                         qPrintable(variant));
                if (l == leg) recorded << rows;
            }
        }
        // The same entries record the same payments, whichever field was passed.
        for (const QStringList &rows : recorded) QCOMPARE(rows, recorded.first());
        // Empty when every run was refused, as on rows with a total.
        if (!recorded.isEmpty()) {
            // One row per payer shown, unless nobody pays anything.
            QStringList expected;
            // Amounts are normalised through Money, so "10,00" from the dialog compares with
            // "10.00" as stored.
            for (const QString &a : shown.split(u'|'))
                if (!a.isEmpty()) expected << Money::parse(a).toText();
            // A payer line totalling zero, as in the "1=0" row, is stored with no payment rows.
            QCOMPARE(recorded.first(), sum_of(expected).isZero() ? QStringList() : expected);
        }
    }

    void motorRules_data()
    {
        QTest::addColumn<bool>("ifrAircraftExist");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rules");
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<QString>("message");
        // Only the "Yes, IFR list" row switches the rules and clears the typed aircraft. The
        // others keep aircraft 30 under rules 0.
        QTest::newRow("No") << true << int(kNo) << 0 << "30"
                            << "";
        // Yes asks for an IFR aircraft. With none in the club, a second message says so and the
        // rules fall back to 0.
        QTest::newRow("Yes, none with IFR") << false << int(kYes) << 0 << "30"
                                            << "Neboli nájdené žiadne lietadlá s výbavou IFR.";
        QTest::newRow("Yes, IFR list") << true << int(kYes) << 1 << ""
                                       << "";
    }
    void motorRules()
    {
        QFETCH(bool, ifrAircraftExist);
        QFETCH(int, answer);
        QFETCH(int, rules);
        QFETCH(QString, aircraft);
        QFETCH(QString, message);
        TempClubDb club;
        seed(club.db());
        // Clearing the IFR flag of every aircraft makes the IFR list empty.
        if (!ifrAircraftExist) club.db().exec(QStringLiteral("UPDATE lietadlo SET ifr = FALSE"));
        Script script;
        script.answer(answer);
        Td_mkniha d(club.db());
        d.Edit2->setText(QStringLiteral("30"));
        // Rules index 1 with aircraft 30 raises the conflict question when the field is left. The
        // scripted answer decides the outcome.
        d.setRulesIndex(1);
        d.leaveField(d.IFR);
        QCOMPARE(script.messages.value(0).caption, QStringLiteral("Konflikt typu lietadla a letu"));
        QCOMPARE(d.rulesIndex(), rules);
        QCOMPARE(d.Edit2->text(), aircraft);
        QCOMPARE(script.messages.size() > 1 ? script.messages[1].text : QString(), message);
        // Under rules 1 the aircraft list offers only the club's IFR aircraft.
        if (rules == 1) {
            QCOMPARE(d.ComboBox1->count(), 1);
            QCOMPARE(d.ComboBox1->itemText(0), QStringLiteral("OM-IFR"));
        }
    }

    // Typed keys: each field takes only its characters; Enter moves on and
    // the field left is checked.
    void keysAndLeavingByKeyboard()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_mkniha d(club.db());
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.Edit1->setFocus();
        // Letters are dropped from the date, and digits and dots are kept.
        QTest::keyClicks(d.Edit1, QStringLiteral("1a.6.2025x"));
        QCOMPARE(d.Edit1->text(), QStringLiteral("1.6.2025"));
        d.edit8->setFocus();
        QTest::keyClicks(d.edit8, QStringLiteral("8:00"));
        d.edit18->setFocus();
        // Letters and a stray dot are dropped from a time, and the colon is kept.
        QTest::keyClicks(d.edit18, QStringLiteral("9x:3.0"));
        QCOMPARE(d.edit18->text(), QStringLiteral("9:30"));
        // Enter leaves the landing time. The field is then checked, so the minutes are filled.
        QTest::keyClick(d.edit18, Qt::Key_Return);
        QVERIFY(d.focusWidget() != d.edit18);
        QCOMPARE(d.Edit19->text(), QStringLiteral("90"));
        QTest::keyClicks(d.payers.amount[1], QStringLiteral("12.5a"));
        // A dot typed in an amount becomes a comma, and letters are dropped.
        QCOMPARE(d.payers.amount[1]->text(), QStringLiteral("12,5"));
        QTest::keyClicks(d.payers.percent[3], QStringLiteral("50"));
        // The fourth payer's percentage field takes no typed digits.
        QVERIFY(d.payers.percent[3]->text().isEmpty());
        QVERIFY(script.messages.isEmpty());
    }

    // A flight entered with the keyboard alone: Enter by Enter from the date
    // to "Potvrdiť", never into the calendar, a code list or a price list,
    // the times typed as digits, every amount filled by itself.
    void motorFlightByKeyboardAlone()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        script.setNow(QDateTime(QDate(2025, 6, 20), QTime(12, 0)));
        // The helper buttons are shown so the walk can prove that Enter never stops on them.
        settings().pomocne_tlacidla = true;  // every small button shown
        Td_mkniha d(club.db());
        QVERIFY(show_for_keyboard(d, d.Edit1));
        // Each listed field gets its text when the walk reaches it. Every other field is passed
        // with Enter alone until "Potvrdiť".
        const KeyboardWalk walk = walk_to_confirm(d, d.Button2,
                                                  {{d.Edit1, QStringLiteral("2.6.2025")},
                                                   {d.Edit2, QStringLiteral("30")},
                                                   {d.Edit6, QStringLiteral("4")},
                                                   {d.Edit37, QStringLiteral("2")},
                                                   {d.Edit38, QStringLiteral("1")},
                                                   {d.edit8, QStringLiteral("800")},
                                                   {d.edit18, QStringLiteral("930")},
                                                   {d.Edit20, QStringLiteral("1")}});
        VERIFY_WALKED_TO_CONFIRM(walk, d);
        // The instructor box comes after the second-pilot list on the Enter road.
        QVERIFY(walk.stepsTo(d.CheckBox1) > walk.stepsTo(d.ComboBox2));
        QCOMPARE(script.texts(), QStringList());
        // "800" and "930" were typed as digits and read as 8:00 and 9:30.
        QCOMPARE(d.edit8->text() + u'-' + d.edit18->text(), QStringLiteral("8:00-9:30"));
        QCOMPARE(d.Edit19->text(), QStringLiteral("90"));
        // 90 minutes at 120,00 an hour is charged to payer 1 with nothing typed into the payer
        // line.
        QCOMPARE(d.payers.amount[0]->text(), QStringLiteral("180,00"));
    }

    // The glider flight with an aerotow the same way; "1000" reads as 10:00.
    void gliderFlightByKeyboardAlone()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        script.setNow(QDateTime(QDate(2025, 6, 20), QTime(12, 0)));
        settings().pomocne_tlacidla = true;
        Td_bkniha d(club.db());
        QVERIFY(show_for_keyboard(d, d.Edit1));
        const KeyboardWalk walk = walk_to_confirm(d, d.Button2,
                                                  {{d.Edit1, QStringLiteral("14.6.2025")},
                                                   {d.Edit2, QStringLiteral("10")},
                                                   {d.Edit6, QStringLiteral("1")},
                                                   {d.Edit37, QStringLiteral("1")},
                                                   {d.Edit38, QStringLiteral("1")},
                                                   {d.Edit36, QStringLiteral("1")},
                                                   {d.Edit7, QStringLiteral("0")},
                                                   {d.edit8, QStringLiteral("1000")},
                                                   {d.edit18, QStringLiteral("1040")},
                                                   {d.Edit20, QStringLiteral("1")},
                                                   {d.CheckBox11, QStringLiteral(" ")},
                                                   {d.Edit21, QStringLiteral("20")},
                                                   {d.Edit22, QStringLiteral("3")},
                                                   {d.edit23, QStringLiteral("1000")},
                                                   {d.edit24, QStringLiteral("1012")},
                                                   {d.Edit26, QStringLiteral("1")}});
        VERIFY_WALKED_TO_CONFIRM(walk, d);
        QCOMPARE(script.texts(), QStringList());
        QCOMPARE(d.edit8->text() + u'-' + d.edit18->text(), QStringLiteral("10:00-10:40"));
        QCOMPARE(d.edit23->text() + u'-' + d.edit24->text(), QStringLiteral("10:00-10:12"));
        // Both legs are charged to payer 1: the glider's 40 minutes and the tow's 12 minutes.
        QCOMPARE(d.glider.amount[0]->text() + u'|' + d.tow.amount[0]->text(), QStringLiteral("20,00|12,00"));
    }

    // The tow panel typed in screen order, each text followed by Enter (a
    // list passed with Enter alone): the take-off "1200" lands in the
    // take-off time, never in the minutes; the minutes and the price follow
    // from the times.
    void towPanelTypedInScreenOrder()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_bkniha d(club.db());
        QVERIFY(show_for_keyboard(d, d.Edit1));
        // The tow panel is shown, and the walk starts at the tow plane's ID.
        d.CheckBox11->click();
        d.Edit21->setFocus();
        // Texts in screen order. An empty text passes a list with Enter alone. The tow plane, the
        // tow pilot, the take-off and the landing are typed, and finally a 1.
        for (const char *typed : {"20", "", "3", "", "1200", "", "1230", "", "", "1"}) {
            QWidget *field = QApplication::focusWidget();
            QTest::keyClicks(field, QString::fromLatin1(typed));
            QTest::keyClick(field, Qt::Key_Return);
            // Lets queued focus changes finish, so the next text goes to the field that now has
            // focus.
            QCoreApplication::processEvents();
        }
        QCOMPARE(d.edit23->text() + u'-' + d.edit24->text(), QStringLiteral("12:00-12:30"));
        // 12:00 to 12:30 gives 30 minutes and a tow price of 30,00.
        QCOMPARE(d.Edit25->text(), QStringLiteral("30"));
        QCOMPARE(d.cena_za_vlecnu->text(), QStringLiteral("30,00"));
        // The walk stops on the tow's price list with no message shown.
        QCOMPARE(QApplication::focusWidget(), d.ComboBox12);
        QCOMPARE(script.texts(), QStringList());
    }

    // "inštruktorský let" stands on the Enter road after the second pilot:
    // it shows its focus, Enter moves on, and digits typed on it (meant for
    // "typ letu", the next field) arrive there.
    void instructorBoxOnTheEnterRoad()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_mkniha d(club.db());
        QVERIFY(show_for_keyboard(d, d.ComboBox2));
        QTest::keyClick(d.ComboBox2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.CheckBox1);
        QVERIFY(test::shows_keyboard_focus(d.CheckBox1));
        // The digit typed on the instructor box is passed to the flight-type field, which selects
        // type 2, and the box stays unticked.
        QTest::keyClicks(d.CheckBox1, QStringLiteral("2"));
        QCOMPARE(QApplication::focusWidget(), d.Edit37);
        QCOMPARE(d.Edit37->text(), QStringLiteral("2"));
        QCOMPARE(d.ComboBox18->currentText(), QStringLiteral("navigačný"));
        QVERIFY(!d.CheckBox1->isChecked());
        d.CheckBox1->setFocus();
        // Enter on the box moves on as well, without ticking it.
        QTest::keyClick(d.CheckBox1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.Edit37);
        QVERIFY(script.messages.isEmpty());
    }

    // A two-digit day and month were cut off in the date field.
    void dateFieldShowsAWholeDate()
    {
        TempClubDb club;
        seed(club.db());
        Td_bkniha glider(club.db());
        Td_mkniha motor(club.db());
        for (const QLineEdit *date : {glider.Edit1, motor.Edit1}) {
            // The width of a date with a two-digit day and month, plus a 12-pixel margin for the
            // frame and padding.
            const int text = date->fontMetrics().horizontalAdvance(QStringLiteral("28.12.2026"));
            QVERIFY2(date->width() >= text + 12, qPrintable(QStringLiteral("%1 < %2").arg(date->width()).arg(text + 12)));
        }
    }

    void motorSamePersonRefused()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        Td_mkniha d(club.db());
        fill_motor(d);
        // fill_motor makes member 4 the pilot, so the same number in the second seat is refused on
        // closing.
        d.Edit3->setText(QStringLiteral("4"));
        d.Button2->click();
        QVERIFY(d.result() != QDialog::Accepted);
        QCOMPARE(script.texts().value(0),
                 QStringLiteral("Zadali ste rovnaké osoby na viacej pozícií v lete.\rJedna osoba môže obsadiť iba jednu pozíciu."));
    }

    // From "Pridať" to the rows: the dialog filled and confirmed, the
    // flight recorded, the date remembered.
    void gliderEntryRecordsTheFlight()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        ModalScript modal([](QDialog &dialog) {
            auto &d = static_cast<Td_bkniha &>(dialog);
            // The dialog must open with the seeded default take-off and landing airfields, or the
            // scripted dialog rejects.
            if (d.ComboBox22->currentText() != u"LZIB" || d.ComboBox25->currentText() != u"LZOC") return int(QDialog::Rejected);
            fill_glider(d, true);
            // A second person is chosen by name and the tow is paid in cash. This adds the
            // cash-book row counted below.
            d.ComboBox2->setCurrentText(QStringLiteral("Kováč Ján"));
            d.Edit40->setText(QStringLiteral("2"));
            d.tow.zKonta[0]->setChecked(false);  // the tow in cash
            d.Button2->click();
            return d.result();
        });
        // open_glider_book_entry returns true only when the dialog was accepted and the flight was
        // stored.
        QVERIFY(open_glider_book_entry(db));
        QVERIFY(script.errors.isEmpty());
        // Two flight rows, one for the glider and one for the tow, and one payment row for each
        // leg.
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 2);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM zapisnik")), 3);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM platba_za_let")), 2);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM pokladna")), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 1")).toString(), QStringLiteral("80.000"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT miesto_vzletu FROM let WHERE kniha = 1")).toString(), QStringLiteral("LZIB"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT cena FROM let WHERE kniha = 0")).toString(), QStringLiteral("20.00"));
        // The flight's date is kept in the INI file for the next entry.
        QCOMPARE(ini().readString(QStringLiteral("bkniha"), QStringLiteral("datum")), QStringLiteral("14.6.2025"));
    }

    void motorEntryWithIfr()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        db.exec(QStringLiteral("UPDATE lietadlo SET ifr = TRUE WHERE ID = 30"));
        Script script;
        // The last date stored in the INI file is what the dialog must show when it opens.
        // Otherwise the scripted dialog rejects.
        ini().writeString(QStringLiteral("d_mkniha"), QStringLiteral("datum"), QStringLiteral("1.6.2025"));
        ModalScript modal([](QDialog &dialog) {
            auto &d = static_cast<Td_mkniha &>(dialog);
            if (d.Edit1->text() != u"1.6.2025") return int(QDialog::Rejected);
            fill_motor(d);
            d.setRulesIndex(1);
            // Aircraft 30 has IFR here, so switching to rules 1 asks nothing and no message
            // appears.
            d.leaveField(d.IFR);
            d.Button2->click();
            return d.result();
        });
        QVERIFY(open_motor_book_entry(db));
        QVERIFY(script.messages.isEmpty());
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let WHERE rulez = 1 AND kniha = 1")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM zapisnik WHERE rulez = 1")), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 4")).toString(), QStringLiteral("-80.000"));
        // The flight's time is added to the aircraft's engine hours.
        QCOMPARE(db.scalar(QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = 30")).toString(), QStringLiteral("02:30"));
        // The newly confirmed date replaces the one stored before.
        QCOMPARE(ini().readString(QStringLiteral("d_mkniha"), QStringLiteral("datum")), QStringLiteral("2.6.2025"));
    }

    void cancelWritesNothingButTheDate()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        ModalScript modal([](QDialog &dialog) {
            auto &d = static_cast<Td_bkniha &>(dialog);
            fill_glider(d, false);
            d.Edit1->setText(QStringLiteral("13.6.2025"));
            // Cancel records no flight, yet the date typed is still stored in the INI file.
            d.Button3->click();
            return d.result();
        });
        QVERIFY(!open_glider_book_entry(db));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM let")), 0);
        QCOMPARE(ini().readString(QStringLiteral("bkniha"), QStringLiteral("datum")), QStringLiteral("13.6.2025"));
    }

    // A flight confirmed while the club database cannot be reached (the
    // server down, the file's share away) is not lost: the user is told, the
    // dialog stays open with what was typed, and confirming it again once
    // the database is back records it, once.
    void unreachableDatabaseKeepsTheDialogOpen()
    {
        TempClubDb club;
        const Db &db = club.db();
        seed(db);
        Script script;
        EntryKeptOpen kept;
        // The first confirmation meets a database that cannot be reached. The helpers keep what
        // the dialog held and confirm again once the database is back.
        ModalScript modal(confirm_while_away([&] { return std::make_shared<UnreachableDatabase>(club); }, kept));
        QVERIFY(open_glider_book_entry(db));
        // Checks that the user was told and the dialog stayed open, and that the flight was
        // recorded exactly once.
        verify_kept_then_recorded(db, script, kept);
    }

    void entryWithoutTheDatabaseIsReported()
    {
        Script script;
        ModalScript modal([](QDialog &) { return int(QDialog::Rejected); });
        // A database that cannot be opened gives one reported error, labelled with the entry
        // routine, and no entry.
        QVERIFY(!open_glider_book_entry(Db(QStringLiteral("nowhere"))));
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("open_glider_book_entry"));
    }

    void entryNeedsTheFlightsRight()
    {
        TempClubDb club;
        seed(club.db());
        Script script;
        bool opened = false;
        ModalScript modal([&](QDialog &) {
            opened = true;
            return int(QDialog::Rejected);
        });
        // With the flights right turned off, neither routine opens its dialog. Each shows one
        // message, two in all.
        program_state().rights[kRightFlights] = false;
        QVERIFY(!open_glider_book_entry(club.db()));
        QVERIFY(!open_motor_book_entry(club.db()));
        QVERIFY(!opened);
        QCOMPARE(script.messages.size(), 2);
    }
};

VELMORA_TEST_MAIN(TestLogbookDialogs)
#include "test_logbook_dialogs.moc"
