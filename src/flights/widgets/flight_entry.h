#pragma once
// Opening the logbook entry dialogs from the flights list ("Pridať"): the
// dialog is preset (places from the settings, the date last used), shown
// modally, and a confirmed entry is recorded before the dialog closes; one
// that could not reach the database leaves the dialog open with what was
// typed. The date field's text is remembered in the settings file after
// every use, confirmed or not.
// The caller refreshes its list afterwards, whatever the outcome.
#include <QWidget>

#include "core/db/db.h"

namespace velmora {

// Settings-file sections holding each dialog's last date (key "datum").
inline constexpr const char *kGliderDateSection = "bkniha";
inline constexpr const char *kMotorDateSection = "d_mkniha";

// True when a flight was recorded. Without the flights right nothing opens.
bool open_glider_book_entry(const Db &db, QWidget *parent = nullptr);
bool open_motor_book_entry(const Db &db, QWidget *parent = nullptr);
// On the club database connection.
bool open_glider_book_entry(QWidget *parent = nullptr);
bool open_motor_book_entry(QWidget *parent = nullptr);

}  // namespace velmora
