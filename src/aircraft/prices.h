#pragma once
// Prices per flight hour (table cena): one price per aircraft and price type.
// The flight dialogs price a flight from these rows, so a type is never held
// twice by one aircraft and an amount is stored only when it reads as one.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/base/money.h"
#include "core/db/db.h"

namespace velmora {

inline constexpr const char *kPriceTable = "cena";
inline constexpr const char *kPriceListWindowName = "z_cena";

inline constexpr const char *kDuplicatePriceType = "Lietadlo už má cenu tohto typu.";
inline constexpr const char *kPriceGone = "Cena sa v databáze už nenachádza (bola zmazaná na inom počítači).\rZmeny neboli zapísané.";

inline constexpr const char *kBadPriceAmount = "Zadaná suma nie je cenou.\rZadajte sumu 0 alebo väčšiu v tvare 150,50, prosím.";

// Only an amount that reads as a number and is not below zero may be
// stored: a stray "," would otherwise price every flight at 0.
bool is_valid_price_amount(const QString &text);

struct PriceInput {
    qint64 aircraftNumber = 0;  // id_lietadlo; kept on a change
    qint64 priceTypeId = 0;     // ID
    QString priceTypeText;      // typ_ceny, the label at the time of writing
    QString amountText;         // as typed ("120,5")
};

// The stored price with the key id_cena (amountText as stored, "120.50").
std::optional<PriceInput> read_price(const Db &db, qint64 priceKey);

// The aircraft's prices as a flight dialog's price list shows them
// ("type (amount)"), in the order they were entered.
QStringList price_list_texts(const Db &db, qint64 aircraftNumber);

// The amount as stored in cena_ ("120.50").
QString price_amount_text(const QString &typed);

// Each runs in one transaction without the lock retry; a failure rolls back
// and opens the error report. Writing prices needs the aircraft right. An
// amount the dialog would refuse, or an aircraft that does not exist, is
// told and nothing is written.
bool add_price(const PriceInput &input, const Db &db);
// Changes the row with the key id_cena; id_lietadlo stays.
bool update_price(qint64 priceKey, const PriceInput &input, const Db &db);
bool delete_price(qint64 priceKey, const Db &db);
// The deletion's report context, for the reads and questions before it too.
WriteContext price_deletion_context(qint64 priceKey);

// "Skutočne si prajete vymazať cenu\r" + type + " - " + amount + " " + symbol + "?"
QString price_delete_question(const QString &priceTypeText, const QString &storedAmount, const QString &currencySymbol);

}  // namespace velmora
