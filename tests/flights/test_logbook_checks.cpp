// The closing checks of the logbook dialogs, without a window: each row
// changes a valid entry and names the refusals in the order shown.
#include "flights/logbook_checks.h"
#include "support/flight_entries.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

using GliderChange = Change<GliderFlightEntry>;
using MotorChange = Change<MotorFlightEntry>;

// Expected when two launch kinds are ticked together; in the "all three launches" row it comes
// before kOwnAndHelped.
const QString kTwoLaunches = QStringLiteral("Nie je možné zadať dva typy štartu súčasne.");
// Expected when the own-power launch is ticked along with an aerotow.
const QString kOwnAndHelped = QStringLiteral(
    "Omylom ste zvolili štart vlastnou silou a aj štart s cudzou pomocou.\rZvoľte, prosím, buď štart vlastnou silou \ralebo niektorý "
    "zo štartov s cudzou pomocou (aerovlekom alebo navijákom).");
// Expected when no launch kind is ticked at all, as without_tow alone leaves the entry.
const QString kNoLaunch = QStringLiteral(
    "Omylom ste nezvolili žiaden spôsob štartu bezmotorového lietadla.\rVyberte si, prosím, či bol štart aerovlekom, štart navijákom "
    "alebo štart vlastnou silou.");
// Expected for a blank glider price, a cleared tow price or a missing tow leg on an aerotow. It is
// given once even when both prices are empty.
const QString kNoPrice = QStringLiteral("Nie je zadaná cena za vetroň alebo vlečné lietadlo, hoci ide o aerovlek.");
// Expected when one member number fills two positions after blanks are trimmed, as with " 2 "
// against the second person or "4 " against the motor pilot.
const QString kSamePersons =
    QStringLiteral("Zadali ste rovnaké osoby na viacej pozícií v lete.\rJedna osoba môže obsadiť iba jednu pozíciu.");
// Expected only when no leg carries a nonzero price. A glider price of 0,00 next to a tow price of
// 12,00 gives no refusal.
const QString kZeroPrice =
    QStringLiteral("Výpočet letu prebehol s cenou 0,00. \rPrejdite všetky polia formulára klávesou TAB a prepočítajte, prosím, formulár.");

// The glider launched otherwise than by aerotow: the dialog then hands out
// no tow leg.
void without_tow(GliderFlightEntry &e)
{
    // The flag and the leg are both cleared. Resetting the leg alone still counts as an aerotow
    // and is refused for the missing price ("aerotow without its leg").
    e.aerotow = false;
    e.tow.reset();
}

}  // namespace

// Each data function builds a table of changes and expected refusals. The matching test applies
// one change to a fresh valid entry and compares the whole list, so both the order and the number
// of refusals matter.
class TestLogbookChecks : public QObject {
    Q_OBJECT
private slots:
    void gliderEntry_data()
    {
        // Each change is a callable that edits the entry in place. The empty lambda of the first
        // row keeps the entry as built.
        QTest::addColumn<GliderChange>("change");
        QTest::addColumn<QStringList>("refusals");
        // aerotow_flight() on its own passes every check; the other rows start from this entry.
        QTest::newRow("aerotow as confirmed") << GliderChange([](GliderFlightEntry &) {}) << QStringList();
        QTest::newRow("winch alone") << GliderChange([](GliderFlightEntry &e) {
            without_tow(e);
            e.winch = true;
        }) << QStringList();
        QTest::newRow("own power alone") << GliderChange([](GliderFlightEntry &e) {
            without_tow(e);
            e.selfLaunch = true;
        }) << QStringList();
        // The tow stays in place, so only the two-launch refusal fires and no price refusal is
        // added.
        QTest::newRow("aerotow and winch") << GliderChange([](GliderFlightEntry &e) { e.winch = true; }) << QStringList{kTwoLaunches};
        QTest::newRow("aerotow and own power") << GliderChange([](GliderFlightEntry &e) { e.selfLaunch = true; })
                                               << QStringList{kOwnAndHelped};
        // Both launch refusals are listed, the two-launch one first: the launch checks run before
        // the price and person checks.
        QTest::newRow("all three launches") << GliderChange([](GliderFlightEntry &e) { e.winch = e.selfLaunch = true; })
                                            << QStringList{kTwoLaunches, kOwnAndHelped};
        // Clearing the aerotow leaves no launch at all, so the entry gets the no-launch refusal
        // and nothing about prices.
        QTest::newRow("no launch") << GliderChange(without_tow) << QStringList{kNoLaunch};
        // A price of a single blank counts as missing, so the price check trims the text before
        // testing it.
        QTest::newRow("no glider price") << GliderChange([](GliderFlightEntry &e) { e.price = QStringLiteral(" "); })
                                         << QStringList{kNoPrice};
        QTest::newRow("no tow price") << GliderChange([](GliderFlightEntry &e) { e.tow->price.clear(); }) << QStringList{kNoPrice};
        // The aerotow flag without a tow leg is refused as a missing price, not as a missing
        // launch.
        QTest::newRow("aerotow without its leg") << GliderChange([](GliderFlightEntry &e) { e.tow.reset(); }) << QStringList{kNoPrice};
        // "1" is the pilot's number in aerotow_flight(), so the second seat repeats the pilot.
        QTest::newRow("pilot in the second seat")
            << GliderChange([](GliderFlightEntry &e) { e.secondPersonNumber = QStringLiteral("1"); }) << QStringList{kSamePersons};
        // The blanks around "2" are trimmed before the numbers are compared, so the tow pilot
        // matches the second person.
        QTest::newRow("second person tows, typed with blanks")
            << GliderChange([](GliderFlightEntry &e) { e.tow->pilotNumber = QStringLiteral(" 2 "); }) << QStringList{kSamePersons};
        // A second person is optional: an empty number takes part in no comparison.
        QTest::newRow("no second person") << GliderChange([](GliderFlightEntry &e) { e.secondPersonNumber.clear(); }) << QStringList();
        // Both prices at zero give the zero-price refusal. Each leg's payers, 40,00 and 12,00,
        // then no longer match 0,00, so each leg adds a payers refusal, glider first.
        QTest::newRow("both prices zero") << GliderChange([](GliderFlightEntry &e) { e.price = e.tow->price = QStringLiteral("0,00"); })
                                          << QStringList{kZeroPrice, payers_refusal_text(PaidLeg::Glider, "40,00", "0,00"),
                                                         payers_refusal_text(PaidLeg::Tow, "12,00", "0,00")};
        // Empty prices give the missing-price refusal and, since neither leg has a nonzero price,
        // the zero-price refusal. No payers refusal follows, so the payer check is skipped for a
        // leg without a price.
        QTest::newRow("no price at all") << GliderChange([](GliderFlightEntry &e) {
            e.price.clear();
            e.tow->price.clear();
        }) << QStringList{kNoPrice, kZeroPrice};
        // The glider's payer is zeroed to match its 0,00, and the tow still costs 12,00, so
        // nothing is refused. The zero-price refusal needs every leg at zero.
        QTest::newRow("tow price alone is no glider price") << GliderChange([](GliderFlightEntry &e) {
            e.price = QStringLiteral("0,00");
            e.payers[0].amount = QStringLiteral("0,00");
        }) << QStringList();
        // Each leg's payers against its price, to the cent as recorded.
        QTest::newRow("glider payers short") << GliderChange([](GliderFlightEntry &e) {
            e.payers[0].amount = QStringLiteral("10,00");
            e.payers[1] = {QStringLiteral("2"), QStringLiteral("14,00"), true};
        }) << QStringList{payers_refusal_text(PaidLeg::Glider, "24,00", "40,00")};
        // 10,004 + 29,996 is exactly 40,00, so the third decimals cancel and the leg adds up.
        QTest::newRow("glider payers split, adding up") << GliderChange([](GliderFlightEntry &e) {
            e.payers[0].amount = QStringLiteral("10,004");
            e.payers[1] = {QStringLiteral("2"), QStringLiteral("29,996"), true};
        }) << QStringList();
        // The tow's own 12,00 plus 0,01 from a second payer gives 12,01. Paying more than the
        // price is refused just like paying less.
        QTest::newRow("tow payers above the price") << GliderChange([](GliderFlightEntry &e) {
            e.tow->payers[1] = {QStringLiteral("2"), QStringLiteral("0,01"), false};
        }) << QStringList{payers_refusal_text(PaidLeg::Tow, "12,01", "12,00")};
        // No payer paying anything is accepted: the sum check applies only when someone pays.
        QTest::newRow("nobody pays the glider")
            << GliderChange([](GliderFlightEntry &e) { e.payers[0].amount = QStringLiteral("0,00"); }) << QStringList();
        // Without an aerotow, the tow leg's payers are not checked, even when they hold an amount.
        QTest::newRow("tow payers of a winch launch are none") << GliderChange([](GliderFlightEntry &e) {
            e.aerotow = false;
            e.winch = true;
            e.tow->payers[0].amount = QStringLiteral("1,00");
        }) << QStringList();
        // Both legs fall short and are reported glider first; "11" reads as 11,00.
        QTest::newRow("both legs short") << GliderChange([](GliderFlightEntry &e) {
            e.payers[0].amount = QStringLiteral("39,99");
            e.tow->payers[0].amount = QStringLiteral("11");
        }) << QStringList{payers_refusal_text(PaidLeg::Glider, "39,99", "40,00"), payers_refusal_text(PaidLeg::Tow, "11,00", "12,00")};
    }
    // Every row starts from its own aerotow_flight(), so no change carries over into the next row.
    void gliderEntry()
    {
        QFETCH(GliderChange, change);
        QFETCH(QStringList, refusals);
        GliderFlightEntry e = aerotow_flight();
        change(e);
        // QCOMPARE on the lists checks both the order and the number of refusals.
        QCOMPARE(glider_entry_refusals(e), refusals);
    }

    void motorEntry_data()
    {
        QTest::addColumn<MotorChange>("change");
        QTest::addColumn<QStringList>("refusals");
        // motor_flight() passes every check as built.
        QTest::newRow("pilot alone") << MotorChange([](MotorFlightEntry &) {}) << QStringList();
        QTest::newRow("with a second person") << MotorChange([](MotorFlightEntry &e) { e.secondPersonNumber = QStringLiteral("1"); })
                                              << QStringList();
        // The blank after "4" is trimmed, so the second person repeats the pilot.
        QTest::newRow("pilot in the second seat")
            << MotorChange([](MotorFlightEntry &e) { e.secondPersonNumber = QStringLiteral("4 "); }) << QStringList{kSamePersons};
        // A missing pilot is not a refusal of this check.
        QTest::newRow("no pilot given") << MotorChange([](MotorFlightEntry &e) { e.pilotNumber.clear(); }) << QStringList();
        // 10,00 + 90,00 = 100,00 against the motor price of 130,00.
        QTest::newRow("payers short") << MotorChange([](MotorFlightEntry &e) {
            e.payers[0].amount = QStringLiteral("10,00");
            e.payers[1] = {QStringLiteral("1"), QStringLiteral("90,00"), true};
        }) << QStringList{payers_refusal_text(PaidLeg::Motor, "100,00", "130,00")};
        // The same-person refusal comes before the payers refusal. 130 + 5 = 135,00 exceeds the
        // price, and a payer whose third field is false still counts.
        QTest::newRow("same person and payers short") << MotorChange([](MotorFlightEntry &e) {
            e.secondPersonNumber = QStringLiteral("4");
            e.payers[0].amount = QStringLiteral("130");
            e.payers[2] = {QStringLiteral("1"), QStringLiteral("5"), false};
        }) << QStringList{kSamePersons, payers_refusal_text(PaidLeg::Motor, "135,00", "130,00")};
        // A lone payer at "0" means nobody pays, which is accepted.
        QTest::newRow("nobody pays") << MotorChange([](MotorFlightEntry &e) { e.payers[0].amount = QStringLiteral("0"); }) << QStringList();
    }
    void motorEntry()
    {
        QFETCH(MotorChange, change);
        QFETCH(QStringList, refusals);
        MotorFlightEntry e = motor_flight();
        change(e);
        QCOMPARE(motor_entry_refusals(e), refusals);
    }
};

VELMORA_TEST_MAIN(TestLogbookChecks)
#include "test_logbook_checks.moc"
