/*
 * Connects the aircraft and price dialogs to the write routines. Add and change open a modal
 * dialog and pass its input on only when it is accepted. A change first reads the stored row and,
 * when the row is gone, says so without opening the dialog. Deletions ask their questions inside
 * reads_before_write under the deletion's context, and delete only when the questions return true.
 */
#include "aircraft/widgets/aircraft_routines.h"

#include "aircraft/aircraft_records.h"
#include "aircraft/prices.h"
#include "aircraft/widgets/d_cena.h"
#include "aircraft/widgets/d_lietadlo.h"
#include "core/base/interaction.h"
#include "core/db/lookups.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {
const QString kDeleteCaption = QStringLiteral("Vymazanie záznamu");
}

std::optional<qint64> add_aircraft_dialog(const Db &db, qint64 highestNumber, QWidget *parent)
{
    Td_lietadlo d(db, parent);
    // The dialog is preset from the highest number. The number returned comes from add_aircraft,
    // not from the dialog.
    d.presetNew(highestNumber);
    if (run_modal(d) != QDialog::Accepted) return std::nullopt;
    return add_aircraft(d.input(), db);
}

bool update_aircraft_dialog(const Db &db, qint64 number, QWidget *parent)
{
    const std::optional<AircraftInput> stored = read_aircraft(db, number);
    if (!stored) {
        show_message_box(QString::fromUtf8(kAircraftGone), QStringLiteral("Lietadlo"), kInformation);
        return false;
    }
    Td_lietadlo d(db, parent);
    d.presetChange(*stored);
    if (run_modal(d) != QDialog::Accepted) return false;
    return update_aircraft(d.input(), db);
}

bool delete_aircraft_with_questions(const Db &db, qint64 number)
{
    const bool confirmed = reads_before_write(db, aircraft_deletion_context(number), [&] {
        // When no registration is found, the question shows an empty line in its place.
        const QString registration = get_aircraft_registration_by_id(db, AircraftKind::Any, QString::number(number)).value_or(QString());
        if (show_message_box(QStringLiteral("Chystáte sa vymazať záznam lietadla z databázy.\r") + registration + u'\r', kDeleteCaption,
                             kOkCancel) != kOk)
            return false;
        const AircraftRelations relations = count_aircraft_relations(db, number);
        // Relations that block deletion are shown only for information and end the deletion.
        // Otherwise the same relation text is asked as a Yes/No question.
        if (relations.blocksDeletion()) {
            show_message_box(aircraft_relations_text(relations), kDeleteCaption, kInformation);
            return false;
        }
        return show_message_box(aircraft_relations_text(relations), kDeleteCaption, kQuestion) == kYes;
    });
    // The && ensures delete_aircraft runs only after every question was confirmed.
    return confirmed && delete_aircraft(number, db);
}

bool add_price_dialog(const Db &db, qint64 aircraftNumber, QWidget *parent)
{
    Td_cena d(db, parent);
    if (run_modal(d) != QDialog::Accepted) return false;
    // The list's aircraft number is bound to the new price when the input is taken.
    return add_price(d.input(aircraftNumber), db);
}

bool update_price_dialog(const Db &db, qint64 priceKey, QWidget *parent)
{
    const std::optional<PriceInput> stored = read_price(db, priceKey);
    if (!stored) {
        show_message_box(QString::fromUtf8(kPriceGone), QStringLiteral("Cena za letovú hodinu"), kInformation);
        return false;
    }
    Td_cena d(db, parent);
    d.presetChange(*stored);
    if (run_modal(d) != QDialog::Accepted) return false;
    // The stored aircraft number is passed, so the input keeps the price's own aircraft.
    return update_price(priceKey, d.input(stored->aircraftNumber), db);
}

bool delete_price_with_question(const Db &db, qint64 priceKey)
{
    const bool confirmed = reads_before_write(db, price_deletion_context(priceKey), [&] {
        const std::optional<PriceInput> stored = read_price(db, priceKey);
        // The list may show a price another PC has deleted since.
        if (!stored) {
            show_message_box(QString::fromUtf8(kPriceGone), kDeleteCaption, kInformation);
            return false;
        }
        // The question shows the label and amount as stored, with the currency symbol taken from
        // the settings.
        return show_message_box(price_delete_question(stored->priceTypeText, stored->amountText, settings().symbol_meny), kDeleteCaption,
                                kQuestion) == kYes;
    });
    return confirmed && delete_price(priceKey, db);
}

}  // namespace velmora
