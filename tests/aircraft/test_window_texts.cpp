// The aircraft windows show every text whole with the shipped font, each
// opened the way its menu item or button opens it.
#include "aircraft/widgets/aircraft_routines.h"
#include "aircraft/widgets/z_cena.h"
#include "aircraft/widgets/z_lietadlo.h"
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
        QCOMPARE(f.shown.opened, QStringList({QStringLiteral("z_lietadlo"), QStringLiteral("z_cena"), QStringLiteral("d_lietadlo"),
                                              QStringLiteral("d_cena")}));
        f.verifyNothingClipped();
    }
};

VELMORA_TEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
