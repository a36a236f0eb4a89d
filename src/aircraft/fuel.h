#pragma once
// Fuel: prices per litre (cena_PHM), drawings (PHM), the main tank's stock
// per fuel type (hlavna_nadrz) and its deliveries (tankovanie), and the
// consumption per flight hour. Litres and amounts are exact decimals (Money).
//
// The stock is a running figure, not a sum of the history: every change is
// made inside its row's transaction from the stock stored then, never from a
// figure a dialog showed, so two PCs drawing at once cannot lose a change and
// a drawing never takes more than the stock.
#include <QList>
#include <QString>
#include <optional>

#include "core/base/money.h"
#include "core/db/db.h"

namespace velmora {

inline constexpr const char *kFuelCaption = "Správa PHM";
inline constexpr const char *kNoFuelRight = "Nemáte oprávnenie na správu PHM.";
inline constexpr const char *kRefuellingDialog = "d_PHM";
inline constexpr const char *kRefuellingDialogCaption = "Čerpanie PHM";
inline constexpr const char *kMainTankDialog = "d_HN";
inline constexpr const char *kMainTankDialogCaption = "Hlavná nádrž";
inline constexpr const char *kFuelPriceListWindow = "z_cena_PHM";
inline constexpr const char *kFuelPriceDialog = "d_cena_PHM";
inline constexpr const char *kFuelPriceDialogCaption = "Cena PHM";
inline constexpr const char *kAboveStock =
    "Omylom ste zadali vyšší stav čerpania, než je stav paliva v cisterne.\rZopakujte svoju voľbu, prosím. ";
inline constexpr const char *kNoFuelType = "Nebolo nájdené žiadne palivo.\rPoužite menu Číselníky pre pridanie typu paliva.";
inline constexpr const char *kFuelPriceGone =
    "Cena PHM sa v databáze už nenachádza (bola zmazaná na inom počítači).\rZmeny neboli zapísané.";
inline constexpr const char *kRefuellingGone =
    "Záznam tankovania sa v databáze už nenachádza (bol zmazaný na inom počítači).\rZmeny neboli zapísané.";
// A number a fuel field does not take; each names its field.
inline constexpr const char *kBadLitresDrawn = "Údaj \"natankovaných litrov\" zadajte ako číslo od 0,01 do 999999999,99, prosím.";
inline constexpr const char *kBadRefuellingTotal = "Údaj \"celková suma\" zadajte ako číslo od 0 do 999999999,99, prosím.";
inline constexpr const char *kBadLitresAdded = "Údaj \"dotankovanie\" zadajte ako číslo od 0,01 do 999999999,99, prosím.";
inline constexpr const char *kBadFuelPrice = "Údaj \"cena/liter\" zadajte ako číslo od 0 do 999999999,99, prosím.";
inline constexpr const char *kStockBeyondBound = "Údaj \"nový stav\" by bol vyšší ako 999999999,99 litrov.\rDotankovanie nebolo zapísané.";
inline constexpr const char *kConsumptionNotAvailable = "N/A";

// True with the fuel right; otherwise tells "Nemáte oprávnenie na správu PHM.".
bool fuel_right_granted();

// ---- prices -------------------------------------------------------------

// A price per litre as stored: a point and two to four decimals ("1.45",
// "1.459"); shown with a comma ("1,45").
QString fuel_price_text(Money price);
QString fuel_price_display(Money price);

struct FuelPrice {
    qint64 index = 0;  // cena_PHM.id
    Money price;
};

// The type's prices in numeric order, each amount once with its lowest key
// (the row the amount's text resolves to).
QList<FuelPrice> fill_fuel_price_list(const Db &db, qint64 fuelTypeId);
// The index of the type's first row with that amount; nullopt when none has
// it or the text is no number.
std::optional<qint64> find_fuel_price_id(const Db &db, qint64 fuelTypeId, const QString &priceText);
// The price of (type, index); nullopt when there is no such row.
std::optional<Money> get_fuel_price(const Db &db, qint64 fuelTypeId, qint64 index);
// The lowest fuel type the price list opens on; nullopt when there is none
// (the caller shows kNoFuelType).
std::optional<qint64> lowest_fuel_type(const Db &db);

// A price per litre the price routines take: a number from 0 within the
// bound of Money; nullopt otherwise (kBadFuelPrice).
std::optional<Money> fuel_price_amount(const QString &priceText);

// "Pridat cenu PHM": the new row's price index, drawn inside the write so two
// PCs never share one; 0 when nothing was written. A price that
// fuel_price_amount refuses or a fuel type that does not exist is told and
// nothing is written.
qint64 add_fuel_price(const Db &db, qint64 fuelTypeId, const QString &priceText);
// "Úprava ceny PHM": only the amount changes, under the same checks. A row
// deleted meanwhile is told (kFuelPriceGone) and gives false. Recorded
// drawings keep their totals.
bool edit_fuel_price(const Db &db, qint64 index, qint64 fuelTypeId, const QString &priceText);
// The caller has asked the delete question. A row already deleted on another
// PC is told (kFuelPriceGone) and gives false.
bool delete_fuel_price(const Db &db, qint64 index);

// ---- drawings and the main tank ----------------------------------------

// price × litres rounded once to the cent, half away from zero.
Money refuelling_total(Money price, Money litres);

// Litres as a drawing or a delivery moves them: read once and rounded to the
// hundredth once, so the row, the stock and a later deletion all move by
// the same figure. nullopt unless that is above 0 and within the bound of
// Money.
std::optional<Money> fuel_litres(const QString &text);

// The stored stock of the type; nullopt without a stock row.
std::optional<Money> main_tank_litres(const Db &db, qint64 fuelTypeId);
// The stock shown: "0,00" without a stock row.
QString main_tank_litres_text(const Db &db, qint64 fuelTypeId);

// What the drawing dialog collects, as typed.
struct RefuellingInput {
    QString date;        // "d.M.yyyy"
    QString member;      // osoba.ID
    QString aircraft;    // lietadlo.ID (motor aircraft)
    QString fuelType;    // typ_PHM.id
    QString priceIndex;  // cena_PHM.id, needed unless elsewhere
    QString litres;      // "30,5"
    QString total;       // "44,50"; empty stores 0
    bool elsewhere = false;
};

// "" when the drawing may be written, else the refusal: every field set, a
// real date, litres that fuel_litres takes (kBadLitresDrawn), unless drawn
// elsewhere a total from 0 within the bound (kBadRefuellingTotal), the litres
// not above the stored stock (a type without a stock row has none) unless
// drawn elsewhere, member, aircraft, type and price existing.
QString check_refuelling(const Db &db, const RefuellingInput &in);

// "pridat PHM" with the lock retry: the drawing and, unless drawn elsewhere,
// the stock lowered by its litres in the same transaction, checked there
// against the stored stock. The new row's own key; 0 when nothing was
// written (the user has been told).
qint64 add_refuelling(const Db &db, const RefuellingInput &in);
// "zmazanie polozky hlavnej nadrze": gives back the litres of the row
// actually deleted, read by its key inside the transaction. A row already
// deleted on another PC gives back nothing and is told (kRefuellingGone);
// false then. The caller has asked the question.
bool delete_refuelling(const Db &db, qint64 key);

// The preview "novy_stav": the shown stock plus the litres added (kept to
// the hundredth), "" while "dotankovanie" is no number within the bound.
QString main_tank_preview(const Db &db, qint64 fuelTypeId, const QString &addedText);
// "uprava hlavnej nadrze": the stock read inside the transaction plus the
// litres added (a type without a stock row gets one), and a tankovanie row
// dated today. Litres that fuel_litres refuses (kBadLitresAdded), a fuel type
// that does not exist and a new stock beyond the bound (kStockBeyondBound)
// are told and write nothing. False when nothing was written.
bool deliver_fuel(const Db &db, qint64 fuelTypeId, const QString &addedText);

// ---- consumption --------------------------------------------------------

// Litres per flight hour, "20,00"; "" when the aircraft has no flight
// minutes above 0 or no litres above 0. Fuel drawn elsewhere counts.
QString aircraft_fuel_consumption(const Db &db, qint64 aircraftNumber);

struct ConsumptionRow {
    QString aircraft;     // registration + ", " + type label
    QString consumption;  // "20,00" or "N/A"
};
// One row per aircraft, in the order given; one statement each for the
// minutes and the litres of all of them.
QList<ConsumptionRow> fuel_consumption_rows(const Db &db, const QList<qint64> &aircraftNumbers);

}  // namespace velmora
