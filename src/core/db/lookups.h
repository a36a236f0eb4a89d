#pragma once
// Lookups between what an entry dialog shows (a code-table label, a member's
// display text, a registration, a price text) and the id the record stores.
// Ids travel as text, as the id fields beside the pick lists hold them.
//
// Every routine is read-only and binds its values. It returns std::nullopt
// when the input is empty, when the id is not a whole number, or when no row
// matches: the caller's value then stays as it was. When several rows match,
// the one with the lowest key wins.
#include <QString>
#include <functional>
#include <optional>

#include "core/db/db.h"

namespace velmora {

// The code tables that have a lookup pair (the airfield list has none).
enum class CodeTable {
    MembershipType,     // typ_clenstva
    PaymentMethod,      // sposob_platby
    PaymentType,        // typ_platby
    AircraftType,       // typ_lietadla
    TaskType,           // typ_ulohy
    LaunchType,         // typ_startu
    FlightKind,         // typ_druhu_letu
    PriceType,          // typ_ceny
    FlightType,         // typ_letu
    OwnershipType,      // typ_vlastnictva
    FuelType,           // typ_PHM
    QualificationType,  // typ_kvalifikacie
    NumberType,         // typ_cisla
    DateType,           // typ_datumu
    InspectionType,     // typ_prehliadky
};

// Table name of a code table.
QString code_table_name(CodeTable table);

// label text_ -> id
std::optional<QString> find_code_id_by_text(const Db &db, CodeTable table, const QString &text);
// id -> label text_
std::optional<QString> get_code_text_by_id(const Db &db, CodeTable table, const QString &id);

// The pair of each code table under its own name.
#define VELMORA_CODE_LOOKUP_PAIR(thing, table)                                                   \
    inline std::optional<QString> find_##thing##_id_by_text(const Db &db, const QString &text)   \
    {                                                                                            \
        return find_code_id_by_text(db, CodeTable::table, text);                                 \
    }                                                                                            \
    inline std::optional<QString> get_##thing##_text_by_id(const Db &db, const QString &id)      \
    {                                                                                            \
        return get_code_text_by_id(db, CodeTable::table, id);                                    \
    }
VELMORA_CODE_LOOKUP_PAIR(membership_type, MembershipType)
VELMORA_CODE_LOOKUP_PAIR(payment_method, PaymentMethod)
VELMORA_CODE_LOOKUP_PAIR(payment_type, PaymentType)
VELMORA_CODE_LOOKUP_PAIR(aircraft_type, AircraftType)
VELMORA_CODE_LOOKUP_PAIR(task_type, TaskType)
VELMORA_CODE_LOOKUP_PAIR(launch_type, LaunchType)
VELMORA_CODE_LOOKUP_PAIR(flight_kind, FlightKind)
VELMORA_CODE_LOOKUP_PAIR(price_type, PriceType)
VELMORA_CODE_LOOKUP_PAIR(flight_type, FlightType)
VELMORA_CODE_LOOKUP_PAIR(ownership_type, OwnershipType)
VELMORA_CODE_LOOKUP_PAIR(fuel_type, FuelType)
VELMORA_CODE_LOOKUP_PAIR(qualification_type, QualificationType)
VELMORA_CODE_LOOKUP_PAIR(number_type, NumberType)
VELMORA_CODE_LOOKUP_PAIR(date_type, DateType)
VELMORA_CODE_LOOKUP_PAIR(inspection_type, InspectionType)
#undef VELMORA_CODE_LOOKUP_PAIR

// Member display text: spojene_pole, plus "/" + JIK when JIK is set.
QString member_display_text(const QString &spojenePole, const QString &jik);
// The text before the first "/" must equal spojene_pole; the text after it,
// when not empty, must equal JIK ("Novák Ján/" matches by name alone).
// Returns the member number osoba.ID.
std::optional<QString> find_member_id_by_display_name(const Db &db, const QString &displayText);
std::optional<QString> get_member_display_name_by_id(const Db &db, const QString &memberNumber);

enum class AircraftKind { Glider = 1, Motor = 2, TowPlane = 3, Any = 4 };
// Returns lietadlo.ID of the aircraft of that kind with the registration.
std::optional<QString> find_aircraft_id_by_registration(const Db &db, AircraftKind kind, const QString &registration);
std::optional<QString> get_aircraft_registration_by_id(const Db &db, AircraftKind kind, const QString &aircraftNumber);

// Price display text: typ_ceny + " (" + cena_ + ")". The type part of a text
// is what stands before its first "(", less the blank before it. Returns the
// price-type id cena.ID of the aircraft's price.
QString price_display_text(const QString &typCeny, const QString &cena);
std::optional<QString> find_price_id_by_text(const Db &db, const QString &aircraftNumber, const QString &priceText);
std::optional<QString> get_price_text_by_id(const Db &db, const QString &aircraftNumber, const QString &priceId);

// The member's balance as an amount text ("12,50"); "0.00" when the number
// is empty or no member has it.
QString get_member_balance_text(const Db &db, const QString &memberNumber);

// Both directions of one lookup, ready for an id field paired with its pick
// list (IdPickPair accepts it as it is).
struct LookupPair {
    std::function<std::optional<QString>(const QString &id)> textById;
    std::function<std::optional<QString>(const QString &text)> idByText;
};
LookupPair code_table_lookup(const Db &db, CodeTable table);
LookupPair member_lookup(const Db &db);
LookupPair aircraft_lookup(const Db &db, AircraftKind kind);
// The aircraft number is asked for on every lookup, so the pair follows the
// aircraft currently chosen in the dialog.
LookupPair price_lookup(const Db &db, std::function<QString()> aircraftNumber);

}  // namespace velmora
