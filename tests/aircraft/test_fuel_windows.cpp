/*
 * Drives the fuel windows through scripted dialogs, simulated clicks and keystrokes, each test on
 * a fresh club database seeded by Club. Tests that open modal dialogs install a test::ModalScript
 * whose callback fills the dialog, checks its preview and returns the result code. Messages the
 * windows show are collected in c.script and compared as texts. Because init sets every right
 * before each test, a test that turns a right off does not affect the next one.
 */
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "aircraft/fuel.h"
#include "aircraft/fuel_lists.h"
#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "core/kit/modal.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "support/fuel_club.h"
#include "support/keyboard_walk.h"
#include "support/modal_script.h"

using namespace velmora;

namespace {

// Stock 100 of type 1, its price 1,459 (index 1).
struct Club : test::FuelClub {
    Club()
    {
        db().insert(QStringLiteral("hlavna_nadrz"),
                    {{QStringLiteral("id_typ_PHM"), 1}, {QStringLiteral("litrov"), QStringLiteral("100.00")}});
        add_fuel_price(db(), 1, QStringLiteral("1,459"));
    }
};

}  // namespace

class TestFuelWindows : public QObject {
    Q_OBJECT
private slots:
    // Every entry of the rights array is set to true before each test, so
    // listsOpenFromTheMenuWithTheRight can clear kRightFuel without leaking into later tests.
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    // The dialog fills the total from price and litres, whichever comes
    // last; the list then stands on the new drawing.
    void drawingThroughTheList()
    {
        Club c;
        Tz_PHM list(c.db());
        list.reopen();
        // The callback runs when add_refuelling opens the dialog; returning Rejected on a wrong
        // preview leaves the list empty, so the count check below fails instead of the test
        // hanging on a modal dialog.
        test::ModalScript modal([](QDialog &dialog) {
            auto &d = static_cast<Td_PHM &>(dialog);
            d.Edit1->setText(QStringLiteral("1.6.2026"));
            d.Edit2->setText(QStringLiteral("1"));
            d.Edit3->setText(QStringLiteral("30"));
            d.Edit4->setText(QStringLiteral("1"));
            d.Edit6->setText(QStringLiteral("30,5"));
            // Leaving Edit6 runs the litres check against the stock, here 30,5 of 100.
            d.leaveField(d.Edit6);
            d.Edit5->setText(QStringLiteral("1"));
            // Timer1Timer refreshes the preview: 1,459 × 30,5 = 44,4995, shown as 44,50, and the
            // stock label still reads 100,00 because nothing is written yet.
            d.Timer1Timer();
            if (d.Edit7->text() != u"44,50" || d.stav_PHM->text() != u"100,00" || !d.Button2->isEnabled()) return int(QDialog::Rejected);
            d.Button2->click();
            return d.result();
        });
        list.add_refuelling(0);
        QCOMPARE(list.recordCount(), 1);
        // The stored litres use a dot ("30.50") while the tank text uses a comma: 100 − 30,5 =
        // 69,50.
        QCOMPARE(list.currentValue(QStringLiteral("litrov")).toString(), QStringLiteral("30.50"));
        QCOMPARE(main_tank_litres_text(c.db(), 1), QStringLiteral("69,50"));
    }

    // With auto_zoradovanie the list opens newest first; title clicks add
    // to that order, and the column already sorted is refused.
    void titleClicksAddToTheOrder()
    {
        Club c;
        // With this setting the list opens already sorted by datum descending, which is why the
        // first click makes the order two entries long.
        settings().auto_zoradovanie = true;
        add_refuelling(c.db(), {QStringLiteral("1.6.2026"), QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("1"), QString(),
                                QStringLiteral("5"), QString(), true});
        Tz_PHM list(c.db());
        list.reopen();
        // Finds the model column whose field name matches, ignoring case, and emits the header's
        // sectionClicked signal as a title click would.
        const auto click = [&](const QString &field) {
            for (int col = 0; col < list.model()->columnCount(); ++col)
                if (list.model()->record().fieldName(col).compare(field, Qt::CaseInsensitive) == 0)
                    emit list.grid()->horizontalHeader()->sectionClicked(col);
        };
        click(QStringLiteral("litrov"));
        QCOMPARE(list.order().size(), 2);
        QVERIFY(list.order()[0].field.compare(QStringLiteral("datum"), Qt::CaseInsensitive) == 0 && list.order()[0].descending);
        QVERIFY(list.order()[1].field.compare(QStringLiteral("litrov"), Qt::CaseInsensitive) == 0 && !list.order()[1].descending);
        // Clicking datum again is refused: the order keeps its two entries and exactly one message
        // is shown.
        click(QStringLiteral("datum"));
        QCOMPARE(list.order().size(), 2);
        QCOMPARE(c.script.texts().size(), 1);
        QVERIFY(c.script.texts().first().startsWith(QStringLiteral("Toto pole ste už zoraďovali.")));
    }

    void litresAboveTheStockAreClearedOnLeaving()
    {
        Club c;
        Td_PHM d(c.db(), 1);
        // 100,01 is just above the 100 litres in stock, so leaving the field clears it and shows
        // kAboveStock.
        d.Edit6->setText(QStringLiteral("100,01"));
        d.leaveField(d.Edit6);
        QVERIFY(d.Edit6->text().isEmpty());
        QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kAboveStock)});
        // With CheckBox1 checked the stock check is skipped and the same value stays.
        d.CheckBox1->setChecked(true);
        d.Edit6->setText(QStringLiteral("100,01"));
        d.leaveField(d.Edit6);
        QCOMPARE(d.Edit6->text(), QStringLiteral("100,01"));
    }

    void deliveryPreviewFollowsTheType()
    {
        Club c;
        Td_HN d(c.db());
        // The preview adds the typed litres to the stock of the chosen type: 100 + 5 = 105,00 for
        // type 1; type 2 has no tank row in Club, so it shows 5,00.
        d.Edit1->setText(QStringLiteral("1"));
        d.Edit2->setText(QStringLiteral("5"));
        QCOMPARE(d.novy_stav->text(), QStringLiteral("105,00"));
        d.Edit1->setText(QStringLiteral("2"));
        QCOMPARE(d.novy_stav->text(), QStringLiteral("5,00"));
        QVERIFY(d.Button2->isEnabled());
        // A malformed number disables Button2.
        d.Edit2->setText(QStringLiteral("5,,"));
        QVERIFY(!d.Button2->isEnabled());
    }

    void priceList()
    {
        Club c;
        // Club already holds 1,459 as index 1 of type 1; these add index 2 (10,5, type 1) and
        // index 3 (2, type 2), so the price added in the dialog gets index 4.
        add_fuel_price(c.db(), 1, QStringLiteral("10,5"));
        add_fuel_price(c.db(), 2, QStringLiteral("2"));
        QStringList shown;
        test::ModalScript modal([&](QDialog &dialog) {
            // The same callback serves both windows: the price list opens first, and its Pridat
            // opens the price dialog, which is recognised by qobject_cast.
            if (auto *d = qobject_cast<Td_cena_PHM *>(&dialog)) {
                // In the price dialog opened from the list, the type and index fields are expected
                // to be locked.
                if (d->ComboBox1->isEnabled() || d->Edit3->isEnabled()) return int(QDialog::Rejected);
                d->Edit2->setText(QStringLiteral("9,5"));
                d->Button2->click();
                return d->result();
            }
            auto &w = static_cast<Tz_cena_PHM &>(dialog);
            w.Pridat();
            // Column 1 holds the index and column 3 the price; rows come back ordered by price, so
            // 9,50 lands between 1,459 and 10,50, and type 2's price is not listed.
            for (int r = 0; r < w.model()->rowCount(); ++r)
                shown << w.model()->index(r, 1).data().toString() + u'=' + w.model()->index(r, 3).data().toString();
            return int(QDialog::Rejected);
        });
        open_fuel_price_list(c.db(), nullptr);
        QCOMPARE(shown, (QStringList{QStringLiteral("1=1,459"), QStringLiteral("4=9,50"), QStringLiteral("2=10,50")}));

        // With no fuel types left the list does not open and kNoFuelType is shown instead.
        c.db().exec(QStringLiteral("DELETE FROM typ_PHM"));
        open_fuel_price_list(c.db(), nullptr);
        QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kNoFuelType)});
    }

    void consumptionWindow()
    {
        Club c;
        test::add_flight(c.db(), test::leg(0, 1, 30, 90));
        add_refuelling(c.db(), {QStringLiteral("1.6.2026"), QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("1"), QString(),
                                QStringLiteral("30"), QString(), true});
        QStringList shown;
        test::ModalScript modal([&](QDialog &dialog) {
            auto &d = static_cast<Td_spotreba &>(dialog);
            for (int r = 0; r < d.ValueListEditor1->rowCount(); ++r)
                shown << d.ValueListEditor1->item(r, 0)->text() + u'=' + d.ValueListEditor1->item(r, 1)->text();
            return int(QDialog::Accepted);
        });
        // An empty aircraft list returns false and opens no dialog, so shown stays empty.
        QVERIFY(!show_fuel_consumption(c.db(), {}, nullptr));
        QVERIFY(shown.isEmpty());
        QVERIFY(show_fuel_consumption(c.db(), {30}, nullptr));
        // One row per aircraft, labelled by registration and type, with its value formatted to two
        // decimals.
        QCOMPARE(shown, QStringList{QStringLiteral("OM-ZZZ, Zlín Z-43=20,00")});
    }

    // The aircraft list's "Spotreba": "Tohto" shows its current aircraft,
    // "Všetkých" every powered aircraft of the list, gliders left out.
    void aircraftListStartsTheConsumption()
    {
        Club c;
        // Registration is needed before Tz_lietadlo is built, since its consumption button is
        // expected to be present.
        register_aircraft_windows();
        test::add_flight(c.db(), test::leg(0, 1, 30, 90));
        Tz_lietadlo list(c.db());
        list.reopen();
        QVERIFY(!list.Button10->isHidden());
        QStringList shown;
        test::ModalScript modal([&](QDialog &dialog) {
            if (auto *d = qobject_cast<Td_spotreba *>(&dialog))
                for (int r = 0; r < d->ValueListEditor1->rowCount(); ++r) shown << d->ValueListEditor1->item(r, 0)->text();
            return int(QDialog::Accepted);
        });
        list.Button10->click();
        // The expected row count is taken from the database so it matches whatever aircraft the
        // fixture holds, counting only those with bezmoto false.
        const qint64 powered = int_of(c.db().scalar(QStringLiteral("SELECT count(*) FROM lietadlo WHERE bezmoto = ?"), {false}));
        QCOMPARE(shown.size(), int(powered));
        QVERIFY(shown.contains(QStringLiteral("OM-ZZZ, Zlín Z-43")));
    }

    // Each side button of the deliveries list stands under its group's
    // caption, with its hint; the popup repeats them in the given order.
    void deliveriesListButtonsAndPopup()
    {
        Club c;
        Tz_tankovania w(c.db());
        w.reopen();
        QStringList side;
        // Hidden widgets and layout items without a widget are skipped; labels are bracketed so
        // captions and buttons can be told apart in one list.
        for (int i = 0; i < w.sideLayout()->count(); ++i) {
            QWidget *item = w.sideLayout()->itemAt(i)->widget();
            if (!item || item->isHidden()) continue;
            if (auto *l = qobject_cast<QLabel *>(item)) side << u'[' + l->text() + u']';
            if (auto *b = qobject_cast<QPushButton *>(item)) side << b->text() + u'=' + b->toolTip();
        }
        QCOMPARE(side, (QStringList{"[Ceny]", "Zoznam=Zobrazí zoznam cien PHM.", "[Hl. nádrž]", "Upraviť=Upraví stav hlavnej nádrže.",
                                    "Tlačiť .html=Exportuje zoznam do súboru formátu HTML.",
                                    "Stav=Exportuje stav hlavnej nádrže do súboru formátu HTML.", "[Typy paliva]",
                                    "Číselníky=Zobrazí číselníky k PHM.", "Filter=Zobrazí panel pre výber kritérií.", "&Zavrieť="}));
        auto *popup = w.grid()->findChild<QMenu *>();
        QVERIFY(popup);
        QStringList items;
        for (QAction *a : popup->actions()) items << a->text();
        QCOMPARE(items, (QStringList{"Filter", "Tlačiť .html", "Zoznam", "Upraviť", "Stav", "Číselníky", "Zavrieť"}));
        // "Zoznam" of the popup opens the price list, "Číselníky" the fuel types.
        QStringList opened;
        test::ModalScript modal([&](QDialog &d) {
            opened << d.objectName();
            return int(QDialog::Rejected);
        });
        // Indices 2 and 5 are "Zoznam" and "Číselníky" in the popup order checked above; each
        // opened dialog is recorded by objectName.
        popup->actions()[2]->trigger();
        popup->actions()[5]->trigger();
        QCOMPARE(opened, (QStringList{QString::fromLatin1(kFuelPriceListWindow), QStringLiteral("d_ciselniky")}));
    }

    void drawingsListHints()
    {
        Club c;
        Tz_PHM w(c.db());
        w.reopen();
        QCOMPARE(w.addButton()->toolTip(), QStringLiteral("Pridá nový záznam tankovania."));
        QCOMPARE(w.deleteButton()->toolTip(), QStringLiteral("Zmaže záznam tankovania."));
        QCOMPARE(w.filter_->toolTip(), QStringLiteral("Zobrazí panel pre výber kritérií."));
        QCOMPARE(w.report_->toolTip(), QStringLiteral("Exportuje zoznam do súboru formátu HTML."));
        QVERIFY(!w.predefinedButton()->isHidden());
        // The predefined sort button is shown, and its hint names the order it applies.
        QCOMPARE(w.predefinedButton()->toolTip(), QStringLiteral("Zoradí zoznam podľa dátum zostupne a imatrikulácie vzostupne."));
    }

    // The captions of the drawing dialog; with the fuel drawn elsewhere the
    // price, the stock and the total are off, their captions with them.
    void drawingDialogCaptions()
    {
        Club c;
        Td_PHM d(c.db(), 1);
        QStringList captions;
        // stav_PHM is left out because its text is a number, not a caption.
        for (QLabel *l : d.findChildren<QLabel *>())
            if (!l->text().isEmpty() && l != d.stav_PHM) captions << l->text();
        for (const char *t :
             {"dátum ", "člen ", "lietadlo ", "druh paliva", "cena paliva/liter ", "stav zásob", "natankovaných litrov ", "celková suma "})
            QVERIFY2(captions.contains(QString::fromUtf8(t)), t);
        QCOMPARE(d.stav_PHM->text(), QStringLiteral("100,00"));
        d.CheckBox1->setChecked(true);
        // Checking CheckBox1 only takes effect on the labels after Timer1Timer refreshes the
        // dialog.
        d.Timer1Timer();
        for (QLabel *l : d.findChildren<QLabel *>())
            if (QStringList{"cena paliva/liter ", "stav zásob", "celková suma "}.contains(l->text()))
                QVERIFY2(!l->isEnabled(), qPrintable(l->text()));
    }

    // The drawing entered with the keyboard alone: Enter by Enter from the
    // date to "Potvrdiť", never into the calendar or the code lists; and Tab
    // follows the form from top to bottom, "Tankovalo sa na inom mieste" last.
    void drawingDialogByKeyboard()
    {
        Club c;
        // The setting is turned on before the dialog is built, so the walk checks Enter order with
        // those extra buttons on the form.
        settings().pomocne_tlacidla = true;
        Td_PHM d(c.db(), 0);
        QVERIFY(test::show_for_keyboard(d, d.Edit1));
        const test::KeyboardWalk walk = test::walk_to_confirm(d, d.Button2,
                                                              {{d.Edit2, QStringLiteral("1")},
                                                               {d.Edit3, QStringLiteral("30")},
                                                               {d.Edit4, QStringLiteral("1")},
                                                               {d.Edit5, QStringLiteral("1")},
                                                               {d.Edit6, QStringLiteral("10")}});
        VERIFY_WALKED_TO_CONFIRM(walk, d);
        QCOMPARE(c.script.texts(), QStringList());
        // The walk left no messages, and the total is 1,459 × 10 = 14,59.
        QCOMPARE(d.Edit7->text(), QStringLiteral("14,59"));

        Td_PHM tabbed(c.db(), 1);
        QVERIFY(test::show_for_keyboard(tabbed, tabbed.Edit1));
        tabbed.Timer1Timer();
        QList<QWidget *> order;
        // Tab is pressed until focus returns to a widget already seen or twelve are collected, so
        // a cycle shorter than the form still ends the loop.
        while (order.size() < 12 && !order.contains(QApplication::focusWidget())) {
            order << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const QList<QWidget *> form = {tabbed.Edit1,     tabbed.Edit2, tabbed.ComboBox1, tabbed.Edit3, tabbed.ComboBox2, tabbed.Edit4,
                                       tabbed.ComboBox3, tabbed.Edit5, tabbed.ComboBox4, tabbed.Edit6, tabbed.Edit7,     tabbed.CheckBox1};
        QCOMPARE(order, form);
    }

    // The id fields of the drawing and of the main tank take five digits at
    // most: a sixth typed is refused, and the five-digit id shows its row.
    void idFieldsTakeFiveDigits()
    {
        Club c;
        test::add_member(c.db(), 12345, QStringLiteral("Dlhý"));
        test::add_aircraft(c.db(), 12345, QStringLiteral("OM-MAX"), false, false);
        // The aircraft is given a type and marked active so that its id is picked up by ComboBox2.
        c.db().exec(QStringLiteral("UPDATE lietadlo SET id_typ_lietadla = 1, aktivny_zaznam = ? WHERE ID = 12345"), {true});
        c.db().insert(QStringLiteral("typ_PHM"), {{QStringLiteral("id"), 12345}, {QStringLiteral("text_"), QStringLiteral("Jet A-1")}});
        const qint64 price = add_fuel_price(c.db(), 12345, QStringLiteral("2,5"));
        // The price row's key is moved to 12345 so that Edit5 also has a five-digit id to look up.
        c.db().exec(QStringLiteral("UPDATE cena_PHM SET id = 12345 WHERE id = ?"), {price});
        const auto typeIn = [](const char *name, QLineEdit *edit, QComboBox *pick) {
            edit->setFocus();
            // Six digits are typed; the field keeps five, and the matching combo shows a row for
            // 12345.
            QTest::keyClicks(edit, QStringLiteral("123456"));
            QVERIFY2(edit->text() == u"12345" && !pick->currentText().isEmpty(), name);
        };

        Td_PHM d(c.db(), 0);
        QVERIFY(test::show_for_keyboard(d, d.Edit1));
        typeIn("d.Edit2", d.Edit2, d.ComboBox1);
        QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("Dlhý Ján"));
        typeIn("d.Edit3", d.Edit3, d.ComboBox2);
        QCOMPARE(d.ComboBox2->currentText(), QStringLiteral("OM-MAX"));
        typeIn("d.Edit4", d.Edit4, d.ComboBox3);
        QCOMPARE(d.ComboBox3->currentText(), QStringLiteral("Jet A-1"));
        d.Timer1Timer();  // the price index opens to the chosen fuel type
        typeIn("d.Edit5", d.Edit5, d.ComboBox4);

        Td_HN tank(c.db());
        QVERIFY(test::show_for_keyboard(tank, tank.Edit1));
        typeIn("tank.Edit1", tank.Edit1, tank.ComboBox1);
        QCOMPARE(tank.ComboBox1->currentText(), QStringLiteral("Jet A-1"));
        // The litres added take ten characters at most.
        tank.Edit2->setFocus();
        // Eleven characters are typed; the field keeps ten, "1234567,89", dropping the last 1.
        QTest::keyClicks(tank.Edit2, QStringLiteral("1234567,891"));
        QCOMPARE(tank.Edit2->text(), QStringLiteral("1234567,89"));

        // The price window is created inside a temporary program directory.
        test::TempProgramDir dir;
        Tz_cena_PHM prices(c.db(), 1);
        QVERIFY(test::show_for_keyboard(prices, prices.Edit1));
        // Edit1 is cleared first because the window opens with type 1 already filled in.
        prices.Edit1->clear();
        typeIn("prices.Edit1", prices.Edit1, prices.ComboBox1);
        QCOMPARE(prices.ComboBox1->currentText(), QStringLiteral("Jet A-1"));
    }

    // The total follows price and litres: refused litres empty it.
    void refusedLitresEmptyTheTotal()
    {
        Club c;
        Td_PHM d(c.db(), 1);
        d.Edit5->setText(QStringLiteral("1"));
        d.Edit6->setText(QStringLiteral("10"));
        // 1,459 × 10 = 14,59.
        QCOMPARE(d.Edit7->text(), QStringLiteral("14,59"));
        d.Edit6->setText(QStringLiteral("100,01"));
        d.leaveField(d.Edit6);
        QVERIFY(d.Edit6->text().isEmpty());
        // Refusing the litres also empties the total, not only the litres field.
        QVERIFY(d.Edit7->text().isEmpty());
    }

    // Another PC drew meanwhile: the refusal shows the stock as it is now.
    void drawingRefusedForAnotherPcsDrawingShowsTheStockNow()
    {
        Club c;
        Td_PHM d(c.db(), 1);
        d.Edit1->setText(QStringLiteral("1.6.2026"));
        d.Edit2->setText(QStringLiteral("1"));
        d.Edit3->setText(QStringLiteral("30"));
        d.Edit5->setText(QStringLiteral("1"));
        d.Edit6->setText(QStringLiteral("80"));
        // 80 is under the 100 litres in stock when the field is left, so no message is shown yet.
        d.leaveField(d.Edit6);
        QCOMPARE(d.stav_PHM->text(), QStringLiteral("100,00"));
        // Stands for a drawing from another PC: the stock drops to 50 behind the open dialog.
        c.db().exec(QStringLiteral("UPDATE hlavna_nadrz SET litrov = ? WHERE id_typ_PHM = ?"), {QStringLiteral("50.00"), 1});
        d.Timer1Timer();
        // Confirming checks the stock again: 80 > 50, so the dialog is not accepted and the stock
        // label is refreshed to 50,00.
        d.Button2->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kAboveStock)});
        QCOMPARE(d.stav_PHM->text(), QStringLiteral("50,00"));
    }

    // Choosing a fuel type keeps a chosen price only when it is one of its
    // prices; the list then never shows a price of another index.
    void priceFollowsItsIndexOnceATypeIsChosen()
    {
        Club c;
        add_fuel_price(c.db(), 2, QStringLiteral("2,5"));  // index 2
        Td_PHM d(c.db(), 0);
        d.Edit4->setText(QStringLiteral("2"));
        // Type 2 has only the one price added above, so the list holds one entry and none is
        // chosen yet.
        QCOMPARE(d.ComboBox4->count(), 1);
        QVERIFY(d.ComboBox4->currentText().isEmpty());
        QVERIFY(d.Edit5->text().isEmpty());
        d.Edit5->setText(QStringLiteral("2"));
        QCOMPARE(d.ComboBox4->currentText(), QStringLiteral("2,50"));
        d.Edit4->setText(QStringLiteral("1"));
        // Switching to type 1 drops the type-2 price, since it is not one of type 1's prices.
        QVERIFY(d.Edit5->text().isEmpty());
        QVERIFY(d.ComboBox4->currentText().isEmpty());
        // Choosing the only type-1 price fills its index, 1, into Edit5.
        d.ComboBox4->setCurrentIndex(0);
        QCOMPARE(d.Edit5->text(), QStringLiteral("1"));
        QCOMPARE(d.ComboBox4->currentText(), QStringLiteral("1,459"));
        // Setting the same type again keeps the price, since it belongs to that type.
        d.Edit4->setText(QStringLiteral("1"));
        QCOMPARE(d.Edit5->text(), QStringLiteral("1"));
        QCOMPARE(d.ComboBox4->currentText(), QStringLiteral("1,459"));
    }

    // The price list shows the index and the price as stored, nothing
    // beside them, also once shown with its saved layout; it writes no CSV file.
    void priceListShowsIndexAndPriceOnly()
    {
        Club c;
        test::TempProgramDir dir;
        // The new price is stored with four decimals, and the list shows it so, next to Club's
        // 1,459; sorting by price puts 1,4567 first.
        add_fuel_price(c.db(), 1, QStringLiteral("1,4567"));
        Tz_cena_PHM w(c.db(), 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList shown;
        for (int col = 0; col < w.model()->columnCount(); ++col)
            if (!w.grid()->isColumnHidden(col)) shown << w.model()->headerData(col, Qt::Horizontal).toString();
        QCOMPARE(shown, (QStringList{"Por. číslo", "Cena"}));
        QStringList prices;
        for (int r = 0; r < w.model()->rowCount(); ++r) prices << w.model()->index(r, 3).data().toString();
        QCOMPARE(prices, (QStringList{"1,4567", "1,459"}));
        QVERIFY(w.csvButton()->isVisible() && w.csvButton()->isEnabled());
        w.csvButton()->click();
        // Clicking the enabled CSV button leaves exports/csv empty.
        QVERIFY(QDir(dir.file(QStringLiteral("exports/csv"))).isEmpty());
        w.close();
    }

    void listsOpenFromTheMenuWithTheRight()
    {
        Club c;
        register_aircraft_windows();
        int opened = 0;
        test::ModalScript modal([&](QDialog &) {
            ++opened;
            return int(QDialog::Rejected);
        });
        // Both windows open while the fuel right is set; each counts as one modal dialog.
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kRefuelling), nullptr));
        QVERIFY(open_registered_window(QString::fromLatin1(window_ids::kMainTank), nullptr));
        QCOMPARE(opened, 2);
        // Without kRightFuel neither window opens: the count stays at 2 and kNoFuelRight is shown
        // once per attempt.
        program_state().rights[kRightFuel] = false;
        open_registered_window(QString::fromLatin1(window_ids::kRefuelling), nullptr);
        open_registered_window(QString::fromLatin1(window_ids::kMainTank), nullptr);
        QCOMPARE(opened, 2);
        QCOMPARE(c.script.texts(), (QStringList{QString::fromUtf8(kNoFuelRight), QString::fromUtf8(kNoFuelRight)}));
    }
};

VELMORA_TEST_MAIN(TestFuelWindows)
#include "test_fuel_windows.moc"
