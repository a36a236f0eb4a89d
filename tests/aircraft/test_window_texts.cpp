// The aircraft windows show every text whole with the shipped font, each
// opened the way its menu item or button opens it.
#include "aircraft/widgets/aircraft_routines.h"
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
        test::WindowTextsFixture f;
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
        QCOMPARE(f.shown.opened, QStringList({QStringLiteral("z_lietadlo"), QStringLiteral("z_cena"), QStringLiteral("d_lietadlo"),
                                              QStringLiteral("d_cena"), QStringLiteral("z_Sposobilost"), QStringLiteral("z_prehliadky"),
                                              QStringLiteral("d_sposobilost"), QStringLiteral("d_prehliadka")}));
        f.verifyNothingClipped();
    }
};

VELMORA_TEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
