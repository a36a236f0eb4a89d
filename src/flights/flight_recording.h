#pragma once
// Recording a confirmed logbook entry. Everything one flight writes happens
// in one write transaction (with the lock-retry question), in this order:
//
//  1. Aerotow only: the tow plane's `let` row (kniha 1, aerovlek true), then,
//     when any tow payer's amount is above zero, one `platba_za_let` row per
//     tow payer slot with a member and an amount (note "aerovlek " + tow
//     registration); the tow row's id_platba is then the payment group.
//  2. The glider's (or motor aircraft's) `let` row (glider: kniha 0, id_aerovlek =
//     the tow row's own id_let or 0; motor: kniha 1), then its payment rows
//     the same way (note "poplatok za let " + registration).
//  3. `zapisnik` rows: the pilot, the second person (when one is given), the
//     tow pilot (aerotow). Each carries zapisnik.id_let = the id_let of its
//     own leg's `let` row, and id_platba = the group of its leg or 0.
//  4. For each payer with an amount above zero (glider or motor slots 1-4, then
//     tow slots 1-4) who pays from the account: a `pokladna` flight-fee row
//     (pokladna.id_platba_za_let = that payer's platba_za_let key) and the
//     balance change with its `obraty` row. A payer in cash has the payment
//     row only.
//  5. Engine hours (`lietadlo`.motohodiny) of the glider, then of the tow
//     plane, each by its own leg's minutes.
//
// The payment group is one number per flight (platba_za_let.ID = let.id_platba),
// drawn inside the transaction, so no other flight holds it. A leg's payment
// rows, its let.id_platba and its logbook rows' id_platba exist exactly when
// at least one of its payers has an amount above zero; deleting the flight
// finds every charge through them. Any failure, a failed balance change
// included, rolls the whole flight back.
//
// The entry values are the dialog's texts as typed. Each routine converts
// them once, at its start, into typed values (numbers, dates, minutes, every
// amount rounded to the cent) and everything after uses only those: the one
// amount of a payer goes to his payment row, his cash-book row and his
// balance. The flight is refused (error report, nothing written, the text in
// Slovak naming the field) when a date, number, time or amount cannot be
// read, when a payer's amount is below zero, when a leg's amounts do not add
// up to its price while anyone pays for it (payer_total_refusal), or when a
// member, aircraft or code row it names does not exist.
#include <QString>
#include <array>
#include <optional>

#include "core/db/db.h"

namespace velmora {

// One payer slot: member number, amount text ("12,40"), "z konta".
struct FlightPayer {
    QString memberNumber;
    QString amount;
    bool zKonta = false;
};
using FlightPayers = std::array<FlightPayer, 4>;

// A payer slot converted: the member (0 for none), the amount rounded to the
// cent (none when nothing was typed), "z konta".
struct PayerCharge {
    qint64 member = 0;
    std::optional<Money> amount;
    bool zKonta = false;
};

// The tow plane's leg of an aerotow.
struct TowLegEntry {
    QString aircraftNumber;  // lietadlo.ID
    QString registration;    // for the payment and cash-book notes
    QString pilotNumber;
    QString takeoffTime, takeoffPlace, landingTime, landingPlace;
    QString minutes;
    QString note;
    QString price;  // the leg's price "0,00"
    QString starts;
    bool night = false;
    bool accident = false;  // "motorového lietadla"
    FlightPayers payers;
};

struct GliderFlightEntry {
    QString date;  // "d.M.yyyy"
    QString aircraftNumber, registration;
    QString pilotNumber;
    QString pilotDisplay;  // the pilot's display text, the second person's osoba2
    QString secondPersonNumber;
    QString secondPersonDisplay;  // as chosen; a trailing "/" is dropped when stored
    bool instructorFlight = false;
    bool crossCountry = false;
    bool aerotow = false, winch = false;
    bool selfLaunch = false;  // "štart vlastnou silou": only the closing check reads it
    bool periodicCheck = false, night = false, accident = false;
    QString flightTypeId, pilotFlightKindId, secondFlightKindId, taskId, launchMethodId;
    QString starts, distanceKm, note;
    QString takeoffTime, takeoffPlace, landingTime, landingPlace;
    QString minutes;
    QString price;
    QString groupId;  // id_skupina, "" for none
    FlightPayers payers;
    std::optional<TowLegEntry> tow;  // present for an aerotow
};

struct MotorFlightEntry {
    QString date;
    QString aircraftNumber, registration;
    QString pilotNumber, pilotDisplay;
    QString secondPersonNumber;
    QString secondPersonDisplay;  // stored unchanged
    bool instructorFlight = false, periodicCheck = false, night = false, accident = false;
    int rules = 0;  // rulez: 0 VFR, 1 IFR
    QString flightTypeId, pilotFlightKindId, secondFlightKindId, taskId;
    QString note;
    QString takeoffTime, takeoffPlace, landingTime, landingPlace;
    QString minutes, price, groupId, starts;
    FlightPayers payers;
};

// The longest flight the routines take, in minutes: one day.
inline constexpr qint64 kMaxFlightMinutes = 1440;
inline constexpr const char *kFlightMinutesMessage = "Nesprávne zadaná dĺžka letu.\rDĺžka letu je od 0 do 1440 minút.";

// Operation labels for the error report.
inline constexpr const char *kGliderWriteLabel = "pridat bezmoto kniha";
inline constexpr const char *kMotorWriteLabel = "pridat moto kniha";

// Both return true when the flight was committed. Without the flights right
// nothing is written and the user is told.
bool add_glider_logbook_flight(const Db &db, const GliderFlightEntry &entry);
bool add_motor_logbook_flight(const Db &db, const MotorFlightEntry &entry);
// The same, telling also a flight that could not reach the database
// (NotStored: nothing written, the user told, the entry may be confirmed again).
WriteOutcome record_glider_logbook_flight(const Db &db, const GliderFlightEntry &entry);
WriteOutcome record_motor_logbook_flight(const Db &db, const MotorFlightEntry &entry);

// Appends one payment row inside the caller's transaction; nothing when the
// slot has no member or no amount. Returns the new id_platba_za_let, or 0.
qint64 add_flight_payment(const Db &db, qint64 group, const PayerCharge &payer, const QString &note);

// The message shown when the flights right is missing.
QString missing_flights_right_text();
// True with the flights right; otherwise tells the user and gives false.
bool ensure_flights_right();

}  // namespace velmora
