#include "flights/widgets/flight_entry.h"

#include <functional>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/modal.h"
#include "core/kit/slot_guard.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "flights/flight_recording.h"
#include "flights/widgets/d_bkniha.h"
#include "flights/widgets/d_mkniha.h"

namespace velmora {

namespace {

const QString kDateKey = QStringLiteral("datum");

// Shows the dialog, records a confirmed entry before the dialog closes, and
// remembers the typed date also when the dialog was cancelled or the
// recording failed.
template <class Dialog, class Record>
bool run_entry(Dialog &dialog, const QString &section, Record record)
{
    dialog.Edit1->setText(ini().readString(section, kDateKey, format_date(current_date())));
    struct RememberDate {
        Dialog &dialog;
        const QString &section;
        ~RememberDate() { ini().writeString(section, kDateKey, dialog.Edit1->text()); }
    } remember{dialog, section};
    dialog.setRecording([&] { return record(dialog.entry()); });
    return run_modal(dialog) == QDialog::Accepted && dialog.recorded();
}

// The list's "Pridať" runs the entry from a slot: a dialog that cannot even
// be set up (the club database gone) is reported, never thrown at the caller.
const QString kOpenerWindow = QString::fromLatin1(kMainWindowName);

}  // namespace

bool open_glider_book_entry(const Db &db, QWidget *parent)
{
    if (!ensure_flights_right()) return false;
    bool recorded = false;
    guarded(kOpenerWindow, QStringLiteral("open_glider_book_entry"), QString(), [&] {
        Td_bkniha dialog(db, parent);
        IdPickPair::setComboText(dialog.ComboBox22, settings().default_vzlet);
        IdPickPair::setComboText(dialog.ComboBox24, settings().default_vzlet);
        IdPickPair::setComboText(dialog.ComboBox23, settings().default_pristatie);
        IdPickPair::setComboText(dialog.ComboBox25, settings().default_pristatie);
        recorded = run_entry(dialog, QString::fromLatin1(kGliderDateSection),
                             [&](const GliderFlightEntry &e) { return record_glider_logbook_flight(db, e); });
    });
    return recorded;
}

bool open_motor_book_entry(const Db &db, QWidget *parent)
{
    if (!ensure_flights_right()) return false;
    bool recorded = false;
    guarded(kOpenerWindow, QStringLiteral("open_motor_book_entry"), QString(), [&] {
        Td_mkniha dialog(db, parent);
        IdPickPair::setComboText(dialog.ComboBox22, settings().default_vzlet);
        IdPickPair::setComboText(dialog.ComboBox23, settings().default_pristatie);
        recorded = run_entry(dialog, QString::fromLatin1(kMotorDateSection),
                             [&](const MotorFlightEntry &e) { return record_motor_logbook_flight(db, e); });
    });
    return recorded;
}

bool open_glider_book_entry(QWidget *parent) { return open_glider_book_entry(Db(QString::fromLatin1(kClubConnection)), parent); }

bool open_motor_book_entry(QWidget *parent) { return open_motor_book_entry(Db(QString::fromLatin1(kClubConnection)), parent); }

}  // namespace velmora
