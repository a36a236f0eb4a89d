#pragma once
// Prices, flight minutes and payer shares of the logbook entry dialogs, kept
// apart from the windows so that every rule is checked without one. All money
// is Money; nothing goes through floating point.
#include <QString>
#include <array>
#include <optional>

#include "core/base/money.h"

namespace velmora {

// The hourly price shown in a price-list item "typ_ceny (cena_)": the number
// in the last pair of parentheses, so a price type that itself holds " ("
// still gives the right price. nullopt when the item holds no such number.
std::optional<Money> hourly_price_of_item(const QString &item);

// minutes × hourly / 60, rounded half away from zero to the cent.
Money time_price(int minutes, Money hourly);

struct GliderPriceInput {
    int minutes = 0;
    Money hourly;
    bool crossCountry = false;          // "prelet"
    bool crossCountryDiscount = false;  // setting uplatnovat_zlavu_pri_prelete
    int capHours = 5;                   // setting pocet_hodin_bmoto
    bool winch = false;                 // "štart navijákom"
    Money winchPrice;                   // field cena_za_navijak
    int starts = 0;                     // "počet štartov"
};

// The glider leg: the time price (a cross-country flight with the discount
// on is charged for at most capHours hours), plus the winch price per start
// for a winch launch.
Money glider_leg_price(const GliderPriceInput &in);

// A clock time typed into a time field, as minutes after midnight: "h:mm"
// with its colon, or three or four digits without it, the colon standing
// fixed before the last two ("930" and "0930" 9:30, "1000" 10:00). nullopt
// for anything that is not a time of day.
std::optional<int> clock_time_minutes(const QString &text);
// The same time as the program writes it, "h:mm" ("1000" gives "10:00");
// nullopt for anything that is not a time of day.
std::optional<QString> clock_time_text(const QString &text);
// True when a time field holds nothing but its mask ("  :  ").
bool is_blank_time(const QString &text);
// Minutes from take-off to landing on the same day; nullopt when either is
// not a time or the landing is not later than the take-off.
std::optional<int> flight_minutes(const QString &takeoff, const QString &landing);

// The percentages and amounts of a leg's four payer slots, as the dialog
// shows them (amounts "0,00"), with what the share steps last worked from.
//
// The shares of one price add up to that price: each slot's amount is its
// own share rounded to the cent, except the slot that completes 100 % (the
// last slot holding a percentage above zero of a split summing to 100),
// which takes the price less every other slot's amount. An amount the user
// typed over (one that is not what the program last put there) stays as
// typed and counts as it stands.
struct PayerShares {
    std::array<QString, 4> percent;
    std::array<QString, 4> amount;
    // The percentage each slot's step last ran on, so that passing a split
    // again leaves it as it is ("" when it has not run since the slot was
    // last emptied).
    std::array<QString, 4> stepRanOn;
    // The amount the program last put into each slot.
    std::array<QString, 4> computed;
};

// Leaving slot's percentage field (0-based) with the leg's price and minutes.
// The step runs only when the percentage changed since the slot's step last
// ran. The remainder goes to the next slot together with its amount at once,
// so no part of the price is left without its amount. Returns the refusal
// message (the field keeps the focus) or an empty text. maxSuffix ends the
// "maximálne" message (" %." on the glider leg, " %" on the tow and motor).
QString leave_share_percent(PayerShares &shares, int slot, const QString &price, const QString &minutes, const QString &maxSuffix);

// Leaving slot's amount field (0-based) with the leg's price: a typed amount
// shows as the program writes amounts ("70" as "70,00"), and the slot that
// completes 100 % takes the price less every other amount at once, typed
// ones included, so what is recorded never depends on which fields are
// passed afterwards. Without a price only the amount's form changes.
void leave_share_amount(PayerShares &shares, int slot, const QString &price);

// Every amount the program computed anew from its percentage at a new price
// (a slot without one is emptied; without a price every computed amount
// is); amounts typed over stay. Steps whose percentages changed while there
// was no price run first, in slot order; one that refuses its percentage
// returns its message (the slot in refusedSlot, to take the focus) and
// leaves that slot and the ones after it without amounts. A split summing
// to 100 counts as the one its steps ran on.
QString recompute_share_amounts(PayerShares &shares, const QString &price, const QString &maxSuffix = QStringLiteral(" %"),
                                int *refusedSlot = nullptr);

// The legs whose payers pay for one price each.
enum class PaidLeg { Glider, Tow, Motor };

// A leg's payers are charged (an amount above zero) but their amounts, each
// to the cent as recorded, do not add up to the leg's price, also to the
// cent: the refusal naming the leg, to be told before the flight is stored.
// "" when they add up, or when nobody pays anything (the flight recorded
// without a payment).
QString payer_total_refusal(PaidLeg leg, Money price, const std::array<Money, 4> &amounts);

}  // namespace velmora
