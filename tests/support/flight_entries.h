#pragma once
// Logbook entries as the dialogs hand them to the recording, flown in the
// club of seed_flying_club. Header only: the test support library itself
// links no module.
#include "core/base/value_texts.h"
#include "flights/flight_recording.h"
#include "flights/price_calc.h"

namespace velmora::test {

// What a leg's payers pay in all, each amount to the cent as charged: the
// price of a leg whose payers were made up first, so that they add up to it.
inline QString paid_in_all(const FlightPayers &payers)
{
    Money total;
    for (const FlightPayer &p : payers) total += parse_decimal_text(p.amount).rounded(2);
    return amount_text(total);
}

// What the user is told when a leg's payers pay total in all for a leg of
// the given price.
inline QString payers_refusal_text(PaidLeg leg, const char *total, const char *price)
{
    static const char *payers[] = {" vetroňa", " vlečného lietadla", ""};
    static const char *prices[] = {"cene za vetroň", "cene za vlečnú", "cene letu"};
    const int i = static_cast<int>(leg);
    return QStringLiteral("Sumy platiteľov%1 spolu (%2) sa nerovnajú %3 (%4).\rOpravte, prosím, sumy platiteľov tak, aby spolu dali cenu.")
        .arg(QString::fromUtf8(payers[i]), QString::fromLatin1(total), QString::fromUtf8(prices[i]), QString::fromLatin1(price));
}

// Member 1 "Horák Peter" flies glider 10 on a winch on 14.6.2025, 10:00 to
// 10:40, for 40,00 that he pays from his account.
inline GliderFlightEntry glider_flight()
{
    GliderFlightEntry e;
    e.date = QStringLiteral("14.6.2025");
    e.aircraftNumber = QStringLiteral("10");
    e.registration = QStringLiteral("OM-1234");
    e.pilotNumber = QStringLiteral("1");
    e.pilotDisplay = QStringLiteral("Horák Peter");
    e.winch = true;
    e.flightTypeId = QStringLiteral("1");
    e.pilotFlightKindId = QStringLiteral("1");
    e.taskId = QStringLiteral("1");
    e.launchMethodId = QStringLiteral("2");
    e.starts = QStringLiteral("1");
    e.distanceKm = QStringLiteral("0");
    e.takeoffTime = QStringLiteral("10:00");
    e.landingTime = QStringLiteral("10:40");
    e.takeoffPlace = e.landingPlace = QStringLiteral("LZIB");
    e.minutes = QStringLiteral("40");
    e.price = QStringLiteral("40,00");
    e.payers[0] = {QStringLiteral("1"), QStringLiteral("40,00"), true};
    return e;
}

// The same glider flight launched by aerotow, member 2 "Kováč Ján/2" in the
// second seat; member 3 tows in tow plane 20 from 10:00 to 10:12 for 12,00,
// which member 1 pays from his account.
inline GliderFlightEntry aerotow_flight()
{
    GliderFlightEntry e = glider_flight();
    e.winch = false;
    e.aerotow = true;
    e.launchMethodId = QStringLiteral("1");
    e.secondPersonNumber = QStringLiteral("2");
    e.secondPersonDisplay = QStringLiteral("Kováč Ján/2");
    e.secondFlightKindId = QStringLiteral("2");
    TowLegEntry t;
    t.aircraftNumber = QStringLiteral("20");
    t.registration = QStringLiteral("OM-MAA");
    t.pilotNumber = QStringLiteral("3");
    t.takeoffTime = QStringLiteral("10:00");
    t.landingTime = QStringLiteral("10:12");
    t.takeoffPlace = t.landingPlace = QStringLiteral("LZIB");
    t.minutes = QStringLiteral("12");
    t.price = QStringLiteral("12,00");
    t.starts = QStringLiteral("1");
    t.payers[0] = {QStringLiteral("1"), QStringLiteral("12,00"), true};
    e.tow = t;
    return e;
}

// Member 4 "Malá Eva" flies motor aircraft 30 on 2.7.2025, 8:00 to 9:05, for
// 130,00 that she pays from her account.
inline MotorFlightEntry motor_flight()
{
    MotorFlightEntry e;
    e.date = QStringLiteral("2.7.2025");
    e.aircraftNumber = QStringLiteral("30");
    e.registration = QStringLiteral("OM-ZZZ");
    e.pilotNumber = QStringLiteral("4");
    e.pilotDisplay = QStringLiteral("Malá Eva");
    e.flightTypeId = QStringLiteral("2");
    e.pilotFlightKindId = QStringLiteral("1");
    e.takeoffTime = QStringLiteral("8:00");
    e.landingTime = QStringLiteral("9:05");
    e.minutes = QStringLiteral("65");
    e.price = QStringLiteral("130,00");
    e.starts = QStringLiteral("1");
    e.payers[0] = {QStringLiteral("4"), QStringLiteral("130,00"), true};
    return e;
}

}  // namespace velmora::test
