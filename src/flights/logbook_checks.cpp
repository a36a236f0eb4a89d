/*
 * Collects the refusals of a glider or motor logbook entry, one text per failing check, so one
 * entry can gather several. The glider entry is checked for its launch choice, prices, one person
 * per seat, a zero total and each leg's payer sums; the motor entry only for seats and payers.
 */
#include "flights/logbook_checks.h"

#include "core/base/value_texts.h"
#include "flights/price_calc.h"

namespace velmora {

namespace {

bool blank(const QString &text) { return text.trimmed().isEmpty(); }

// One person flies in one seat only: the numbers given, compared as typed.
bool same_person_twice(const QStringList &numbers)
{
    // Blank numbers are dropped so empty seats never match each other. removeDuplicates returns
    // how many it removed: {"12", " 12", ""} keeps "12" twice, removes one and reports a
    // duplicate, while "7" and "07" count as two people.
    QStringList given;
    for (const QString &n : numbers)
        if (!blank(n)) given << n.trimmed();
    return given.removeDuplicates() > 0;
}

// The leg's payers against its price, as the recording reads them. A leg
// without a price is told by its own check.
void check_payers(QStringList &refusals, PaidLeg leg, const QString &price, const FlightPayers &payers)
{
    if (blank(price)) return;
    std::array<Money, 4> amounts;
    for (int i = 0; i < 4; ++i) amounts[i] = parse_decimal_text(payers[i].amount);
    const QString refusal = payer_total_refusal(leg, parse_decimal_text(price), amounts);
    if (!refusal.isEmpty()) refusals << refusal;
}

const QString kSamePersons =
    QStringLiteral("Zadali ste rovnaké osoby na viacej pozícií v lete.\rJedna osoba môže obsadiť iba jednu pozíciu.");

}  // namespace

QStringList glider_entry_refusals(const GliderFlightEntry &e)
{
    QStringList refusals;
    const bool aerotow = e.aerotow, winch = e.winch, self = e.selfLaunch;
    if (aerotow && winch) refusals << QStringLiteral("Nie je možné zadať dva typy štartu súčasne.");
    if (self && (aerotow || winch))
        refusals << QStringLiteral(
            "Omylom ste zvolili štart vlastnou silou a aj štart s cudzou pomocou.\rZvoľte, prosím, buď štart vlastnou "
            "silou \ralebo niektorý zo štartov s cudzou pomocou (aerovlekom alebo navijákom).");
    if (!aerotow && !winch && !self)
        refusals << QStringLiteral(
            "Omylom ste nezvolili žiaden spôsob štartu bezmotorového lietadla.\rVyberte si, prosím, či bol štart "
            "aerovlekom, štart navijákom alebo štart vlastnou silou.");
    // Without a tow leg the tow price stays empty, which the aerotow price check below then
    // refuses.
    const QString towPrice = e.tow ? e.tow->price : QString();
    if (blank(e.price) || (aerotow && blank(towPrice)))
        refusals << QStringLiteral("Nie je zadaná cena za vetroň alebo vlečné lietadlo, hoci ide o aerovlek.");
    // The tow pilot counts only for an aerotow with its tow leg present; otherwise an empty number
    // is passed and dropped.
    if (same_person_twice({e.pilotNumber, e.secondPersonNumber, aerotow && e.tow ? e.tow->pilotNumber : QString()}))
        refusals << kSamePersons;
    Money total = parse_decimal_text(e.price);
    // The tow price is added only for an aerotow, so a winch launch needs a glider price above
    // zero on its own.
    if (aerotow) total += parse_decimal_text(towPrice);
    if (total.isZero())
        refusals << QStringLiteral(
            "Výpočet letu prebehol s cenou 0,00. \rPrejdite všetky polia formulára klávesou TAB a prepočítajte, "
            "prosím, formulár.");
    check_payers(refusals, PaidLeg::Glider, e.price, e.payers);
    if (aerotow && e.tow) check_payers(refusals, PaidLeg::Tow, e.tow->price, e.tow->payers);
    return refusals;
}

QStringList motor_entry_refusals(const MotorFlightEntry &e)
{
    QStringList refusals;
    if (same_person_twice({e.pilotNumber, e.secondPersonNumber})) refusals << kSamePersons;
    check_payers(refusals, PaidLeg::Motor, e.price, e.payers);
    return refusals;
}

}  // namespace velmora
