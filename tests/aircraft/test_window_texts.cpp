// The aircraft windows show every text whole with the shipped font, each
// opened the way its menu item or button opens it.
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
        open_aircraft_list(nullptr);
        open_price_list(f.db(), 10, nullptr);
        add_aircraft_dialog(f.db(), 10, nullptr);
        add_price_dialog(f.db(), 10, nullptr);
        open_technical_records(f.db(), 10, nullptr);
        open_inspections(f.db(), 10, nullptr);
        Td_sposobilost technical(f.db(), 10);
        run_modal(technical);
        Td_prehliadka inspection(f.db(), 10);
        run_modal(inspection);
        show_fuel_consumption(f.db(), {10}, nullptr);
        QCOMPARE(f.shown.opened,
                 QStringList({QStringLiteral("z_lietadlo"), QStringLiteral("z_cena"), QStringLiteral("d_lietadlo"),
                              QStringLiteral("d_cena"), QStringLiteral("z_Sposobilost"), QStringLiteral("z_prehliadky"),
                              QStringLiteral("d_sposobilost"), QStringLiteral("d_prehliadka"), QStringLiteral("d_spotreba")}));
        f.verifyNothingClipped();
    }
};

VELMORA_TEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
