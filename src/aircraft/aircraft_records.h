#pragma once
// The club's aircraft (table lietadlo): adding, changing and deleting one.
// The aircraft number ID is how every other table refers to an aircraft, so
// it is unique, drawn inside the write transaction and never changed.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/db/db.h"

namespace velmora {

inline constexpr const char *kAircraftTable = "lietadlo";

inline constexpr const char *kDuplicateAircraftNumber = "Číslo sa nachádza viackrát v databáze lietadiel.";
inline constexpr const char *kDuplicateRegistration = "Imatrikulácia sa nachádza v databáze.";
inline constexpr const char *kAircraftGone =
    "Lietadlo sa v databáze už nenachádza (bolo zmazané na inom počítači).\rZmeny neboli zapísané.";
inline constexpr const char *kNoAircraftRight = "Nemáte oprávnenie na správu lietadiel.";
inline constexpr const char *kBadAircraftNumber = "Index lietadla zadajte ako celé číslo od 1 do 2147483647, prosím.";
inline constexpr const char *kNoRegistration = "Zadajte imatrikuláciu lietadla, prosím.";
inline constexpr const char *kNoAircraftKind = "Zvoľte druh lietadla, prosím.";
inline constexpr const char *kBadEngineHours = "Motohodiny/nálet hodín zadajte v tvare h:MM, prosím.";
// The largest aircraft number: what an integer column holds in both databases.
inline constexpr qint64 kMaxAircraftNumber = 2147483647;

// Writing aircraft and their prices needs the aircraft right, wherever the
// window was opened from; false (and told) when the user lacks it.
bool aircraft_right_granted();

// druh_lietadla 0 to 10, in the order of the kind choice.
const QStringList &aircraft_kind_labels();
// Kinds that fly without an engine in the glider logbook: "vetroň" and
// "voľný balón".
bool is_unpowered_kind(int kind);

// Engine hours as the flight routines write and read them: one or more
// digits of hours, ":" and minutes 00 to 59 ("0:00", "01:30", "100:00").
bool is_valid_engine_hours(const QString &text);

struct AircraftInput {
    qint64 number = 0;  // ID
    // The user kept the proposed number: it is drawn again inside the
    // transaction, so two PCs adding at once get different numbers.
    bool numberProposed = false;
    QString registration;  // stored in upper case
    qint64 typeId = 0;
    QString typeText;  // the type's label, for spojene_pole
    qint64 ownershipId = 0;
    int kind = 0;
    QString engineHours = QStringLiteral("0:00");
    bool towPlane = false;
    bool unpowered = false;
    bool aerobatic = false;
    bool ifr = false;
    bool active = true;
};

// The rules by which the dialog enables "Potvrdiť", as the add and change
// routines check them again: the refusal text, "" when the input may be
// written. A proposed number is drawn anew and not checked.
QString aircraft_input_refusal(const AircraftInput &input);

// Rows other than the given aircraft's own (exceptNumber; none when 0) that
// already hold the number or the registration.
qint64 count_aircraft_with_number(const Db &db, qint64 number, qint64 exceptNumber = 0);
qint64 count_aircraft_with_registration(const Db &db, const QString &registration, qint64 exceptNumber = 0);
// The highest aircraft number, 0 when there is none.
qint64 highest_aircraft_number(const Db &db);

// The stored aircraft with this number as the dialog presets it (typeText
// is left empty: the dialog shows the type's label itself).
std::optional<AircraftInput> read_aircraft(const Db &db, qint64 number);

// Appends the aircraft in one transaction with the lock retry. Input the
// dialog would refuse, or a number or registration taken by then, is told
// and nothing is written. Returns the number written.
std::optional<qint64> add_aircraft(const AircraftInput &input, const Db &db);
// Rewrites every column but the number of the aircraft input.number, with
// the lock retry. Input the dialog would refuse is told, and so is an
// aircraft that no longer exists, not taken for a success.
bool update_aircraft(const AircraftInput &input, const Db &db);

// Rows of other tables that belong to an aircraft.
struct AircraftRelations {
    qint64 flights = 0;      // let
    qint64 prices = 0;       // cena
    qint64 fuel = 0;         // PHM
    qint64 logbook = 0;      // zapisnik
    qint64 numbers = 0;      // sposobilost
    qint64 inspections = 0;  // prehliadky
    // Flights and logbook rows are never deleted with an aircraft.
    bool blocksDeletion() const { return flights + logbook > 0; }
};
AircraftRelations count_aircraft_relations(const Db &db, qint64 number);
// "K lietadlu sú pridružené nasledovné vzťahy:…" with the closing line that
// fits: the refusal when the relations block the deletion, else the question.
QString aircraft_relations_text(const AircraftRelations &relations);

// Deletes the aircraft with its prices, technical numbers, inspections and
// fuel drawings in one transaction, without the lock retry. Refused (and
// told) when it has flights or logbook rows, also when another PC recorded
// one after the question.
bool delete_aircraft(qint64 number, const Db &db);
// The deletion's report context, for the reads and questions before it too.
WriteContext aircraft_deletion_context(qint64 number);

}  // namespace velmora
