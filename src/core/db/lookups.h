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
#include <QStringList>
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

// Whether the members, aircraft and code rows an entry names exist, asked
// in one statement: each check is one column of its one row. The checks of
// one entry have one shape whatever their values, so the statement stays
// prepared from one entry to the next.
class RowChecks {
public:
    void member(qint64 number);             // osoba.ID
    void aircraft(qint64 number);           // lietadlo.ID, of any kind
    void code(CodeTable table, qint64 id);  // the code table's id
    bool isEmpty() const { return checks_.isEmpty(); }
    // The index of the first check, in the order they were added, whose row
    // does not exist; -1 when every row exists.
    int firstMissing(const Db &db) const;

private:
    QStringList checks_;
    QVariantList params_;
};

// label text_ -> id
std::optional<QString> find_code_id_by_text(const Db &db, CodeTable table, const QString &text);
// id -> label text_
std::optional<QString> get_code_text_by_id(const Db &db, CodeTable table, const QString &id);

// The pair of each code table under its own name.
inline std::optional<QString> find_membership_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::MembershipType, text);
}
inline std::optional<QString> get_membership_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::MembershipType, id);
}
inline std::optional<QString> find_payment_method_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::PaymentMethod, text);
}
inline std::optional<QString> get_payment_method_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::PaymentMethod, id);
}
inline std::optional<QString> find_payment_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::PaymentType, text);
}
inline std::optional<QString> get_payment_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::PaymentType, id);
}
inline std::optional<QString> find_aircraft_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::AircraftType, text);
}
inline std::optional<QString> get_aircraft_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::AircraftType, id);
}
inline std::optional<QString> find_task_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::TaskType, text);
}
inline std::optional<QString> get_task_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::TaskType, id);
}
inline std::optional<QString> find_launch_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::LaunchType, text);
}
inline std::optional<QString> get_launch_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::LaunchType, id);
}
inline std::optional<QString> find_flight_kind_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::FlightKind, text);
}
inline std::optional<QString> get_flight_kind_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::FlightKind, id);
}
inline std::optional<QString> find_price_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::PriceType, text);
}
inline std::optional<QString> get_price_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::PriceType, id);
}
inline std::optional<QString> find_flight_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::FlightType, text);
}
inline std::optional<QString> get_flight_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::FlightType, id);
}
inline std::optional<QString> find_ownership_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::OwnershipType, text);
}
inline std::optional<QString> get_ownership_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::OwnershipType, id);
}
inline std::optional<QString> find_fuel_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::FuelType, text);
}
inline std::optional<QString> get_fuel_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::FuelType, id);
}
inline std::optional<QString> find_qualification_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::QualificationType, text);
}
inline std::optional<QString> get_qualification_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::QualificationType, id);
}
inline std::optional<QString> find_number_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::NumberType, text);
}
inline std::optional<QString> get_number_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::NumberType, id);
}
inline std::optional<QString> find_date_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::DateType, text);
}
inline std::optional<QString> get_date_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::DateType, id);
}
inline std::optional<QString> find_inspection_type_id_by_text(const Db &db, const QString &text)
{
    return find_code_id_by_text(db, CodeTable::InspectionType, text);
}
inline std::optional<QString> get_inspection_type_text_by_id(const Db &db, const QString &id)
{
    return get_code_text_by_id(db, CodeTable::InspectionType, id);
}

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
// Whether an aircraft with the registration carries IFR equipment.
bool has_ifr_equipment(const Db &db, const QString &registration);
// The registrations of the aircraft with IFR equipment, each once, in
// alphabetical order.
QStringList ifr_registrations(const Db &db);

// Whether a flight already carries the group id.
bool flight_group_exists(const Db &db, qint64 groupId);

// Price display text: typ_ceny + " (" + cena_ + ")". The type part of a text
// is what stands before its first "(", less the blank before it. Returns the
// price-type id cena.ID of the aircraft's price.
QString price_display_text(const QString &typCeny, const QString &cena);
std::optional<QString> find_price_id_by_text(const Db &db, const QString &aircraftNumber, const QString &priceText);
std::optional<QString> get_price_text_by_id(const Db &db, const QString &aircraftNumber, const QString &priceId);

// The member's balance as an amount text ("12,50"); "0.00" when the number
// is empty or no member has it.
QString get_member_balance_text(const Db &db, const QString &memberNumber);

// Whether some row of table has a number in column that starts with the
// typed digits, under the further condition " AND ..." with its values
// (table, column and condition from our own constants). An id field keeps
// what is typed meanwhile: "1" on the way to "12".
bool number_starts_with(const Db &db, const QString &table, const QString &column, const QString &digits,
                        const QString &andCondition = QString(), const QVariantList &params = {});

// Both directions of one lookup, ready for an id field paired with its pick
// list (IdPickPair accepts it as it is), and whether an id being typed may
// still become one that exists.
struct LookupPair {
    std::function<std::optional<QString>(const QString &id)> textById;
    std::function<std::optional<QString>(const QString &text)> idByText;
    std::function<bool(const QString &digits)> idStartsWith;
};
LookupPair code_table_lookup(const Db &db, CodeTable table);
LookupPair member_lookup(const Db &db);
LookupPair aircraft_lookup(const Db &db, AircraftKind kind);
// The aircraft number is asked for on every lookup, so the pair follows the
// aircraft currently chosen in the dialog.
LookupPair price_lookup(const Db &db, std::function<QString()> aircraftNumber);

}  // namespace velmora
