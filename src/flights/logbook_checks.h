#pragma once
// The closing checks of the logbook entry dialogs: what keeps "Potvrdiť"
// from closing the dialog once every required field is filled. Each returns
// the refusal texts in the order the checks run; the dialog shows the first.
// Last, each leg's payers add up to its price when anyone pays for it
// (payer_total_refusal): an amount typed over never charges more or less
// than the flight costs without a word.
#include <QStringList>

#include "flights/flight_recording.h"

namespace velmora {

QStringList glider_entry_refusals(const GliderFlightEntry &entry);
QStringList motor_entry_refusals(const MotorFlightEntry &entry);

}  // namespace velmora
