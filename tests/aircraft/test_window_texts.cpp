// The aircraft windows show every text whole with the shipped font, each
// opened the way its menu item or button opens it.
#include <QGridLayout>

#include "aircraft/widgets/aircraft_routines.h"
#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_cena.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "aircraft/widgets/z_prehliadky.h"
#include "aircraft/widgets/z_sposobilost.h"
#include "support/window_texts.h"

using namespace velmora;

class TestWindowTexts : public QObject {
    Q_OBJECT
private slots:
    void everyWindowShowsItsTextsWhole()
    {
        // The grids show their code labels and registrations whole too.
        test::WindowTextsFixture f({}, true);
        f.db().exec(QStringLiteral("UPDATE typ_lietadla SET text_ = ? WHERE id = 1"),
                    {QStringLiteral("VSO-10 Gradient, jednomiestny vetroň")});
        f.db().exec(QStringLiteral("UPDATE typ_vlastnictva SET text_ = ? WHERE id = 2"),
                    {QStringLiteral("Malá letecká organizácia, súkromné")});
        // Aircraft 10 is pointed at the changed type rows so its windows show the long labels.
        f.db().exec(QStringLiteral("UPDATE lietadlo SET id_typ_lietadla = 1, id_typ_vlastnictva = 2 WHERE ID = 10"));
        f.db().insert(QStringLiteral("sposobilost"),
                      {{QStringLiteral("id_lietadlo"), 10},
                       {QStringLiteral("id_typ_cisla"), 1},
                       {QStringLiteral("text_"), QStringLiteral("Osvedčenie o letovej spôsobilosti 12/2026")}});
        f.db().insert(QStringLiteral("prehliadky"),
                      {{QStringLiteral("id_lietadlo"), 10}, {QStringLiteral("id_typ_prehliadky"), 1}, {QStringLiteral("hodin"), 50}});
        f.db().insert(
            QStringLiteral("cena"),
            {{QStringLiteral("id_lietadlo"), 10}, {QStringLiteral("typ_ceny"), 1}, {QStringLiteral("cena_"), QStringLiteral("30.00")}});
        // Windows open in the order of the list checked below; f.shown.opened records each name as
        // it opens.
        open_aircraft_list(nullptr);
        open_price_list(f.db(), 10, nullptr);
        add_aircraft_dialog(f.db(), 10, nullptr);
        add_price_dialog(f.db(), 10, nullptr);
        open_technical_records(f.db(), 10, nullptr);
        open_inspections(f.db(), 10, nullptr);
        // These dialogs are built directly and run through run_modal, because they are opened from
        // buttons rather than through routines.
        Td_sposobilost technical(f.db(), 10);
        run_modal(technical);
        Td_prehliadka inspection(f.db(), 10);
        run_modal(inspection);
        show_fuel_consumption(f.db(), {10}, nullptr);
        Td_HN delivery(f.db());
        // A value is entered before the dialog runs, so it opens with its fields filled.
        delivery.Edit1->setText(QStringLiteral("1"));
        run_modal(delivery);
        QCOMPARE(f.shown.opened, QStringList({QStringLiteral("z_lietadlo"), QStringLiteral("z_cena"), QStringLiteral("d_lietadlo"),
                                              QStringLiteral("d_cena"), QStringLiteral("z_Sposobilost"), QStringLiteral("z_prehliadky"),
                                              QStringLiteral("d_sposobilost"), QStringLiteral("d_prehliadka"), QStringLiteral("d_spotreba"),
                                              QStringLiteral("d_HN")}));
        // Checked once at the end, over every window opened above.
        f.verifyNothingClipped();
    }

    // "Hlavná nádrž" names the stock it shows and its unit on the stock's line.
    void mainTankDialogShowsTheStockInLitres()
    {
        test::WindowTextsFixture f;
        // One stock row for fuel type 1, stored with a dot decimal.
        f.db().insert(QStringLiteral("hlavna_nadrz"),
                      {{QStringLiteral("id_typ_PHM"), 1}, {QStringLiteral("litrov"), QStringLiteral("80.50")}});
        Td_HN d(f.db());
        // "1" matches the id_typ_PHM of the stock row inserted above.
        d.Edit1->setText(QStringLiteral("1"));
        const auto *form = d.findChild<QGridLayout *>();
        QVERIFY(form);
        int row = 0, column = 0, rows = 0, columns = 0;
        // Finds the grid row that holds the stock field, then reads every label in that row from
        // left to right.
        form->getItemPosition(form->indexOf(d.stav_paliva), &row, &column, &rows, &columns);
        QStringList line;
        for (int c = 0; c < form->columnCount(); ++c)
            if (const QLayoutItem *item = form->itemAtPosition(row, c))
                if (const auto *label = qobject_cast<QLabel *>(item->widget())) line << label->text();
        // The stock is shown with a comma decimal ("80,50" from the stored "80.50"), between its
        // caption and its unit.
        QCOMPARE(line, (QStringList{QStringLiteral("aktuálny stav "), QStringLiteral("80,50"), QStringLiteral("v litroch")}));
    }
};

VELMORA_TEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
