#pragma once
// The aircraft and price routines that the list windows start: each opens
// its dialog or asks its questions, then hands the input to the write
// routine. The caller reopens its list afterwards.
#include <QWidget>
#include <optional>

#include "core/db/db.h"

namespace velmora {

// Proposes highestNumber + 1. Returns the number written (it may differ
// from the proposal when another PC took it meanwhile).
std::optional<qint64> add_aircraft_dialog(const Db &db, qint64 highestNumber, QWidget *parent);
// False when cancelled, refused or failed.
bool update_aircraft_dialog(const Db &db, qint64 number, QWidget *parent);
// The registration question, the relation list, then the deletion.
bool delete_aircraft_with_questions(const Db &db, qint64 number);

bool add_price_dialog(const Db &db, qint64 aircraftNumber, QWidget *parent);
// priceKey: the row's id_cena.
bool update_price_dialog(const Db &db, qint64 priceKey, QWidget *parent);
bool delete_price_with_question(const Db &db, qint64 priceKey);

}  // namespace velmora
