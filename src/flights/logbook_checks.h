#pragma once
// The closing checks of the logbook entry dialogs: what keeps "Potvrdiť"
// from closing the dialog once every required field is filled. Each returns
// the refusal texts in the order the checks run; the dialog shows the first.
#include <QStringList>

#include "flights/flight_recording.h"

namespace velmora {

QStringList glider_entry_refusals(const GliderFlightEntry &entry);
QStringList motor_entry_refusals(const MotorFlightEntry &entry);

}  // namespace velmora
