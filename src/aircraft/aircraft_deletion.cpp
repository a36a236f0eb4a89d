/*
 * Counts the rows other tables hold for an aircraft, words them as the deletion question or
 * refusal, and deletes the aircraft with its related rows. delete_aircraft checks the right first.
 * Inside run_row_write it locks the aircraft row, checks the row still exists and counts the
 * relations again. Flights or logbook rows make it refuse with the relations text. Otherwise it
 * deletes every relation in kAircraftSelectors order and then the row. The refusal is shown only
 * after the transaction has ended.
 */
#include "aircraft/aircraft_records.h"
#include "aircraft/technical_records.h"
#include "core/base/interaction.h"
#include "core/db/related_rows.h"

namespace velmora {

namespace {

// The order in which the relations are counted, listed and deleted.
constexpr int kAircraftSelectors[] = {kAircraftFlights, kAircraftPrices,    kAircraftLogbook,
                                      kAircraftFuel,    kAircraftTechnical, kAircraftInspections};

// The aircraft number is passed as text, and the returned count is converted to a number.
qint64 related(const Db &db, int selector, qint64 number) { return count_related_rows(db, selector, QString::number(number)).toLongLong(); }

}  // namespace

AircraftRelations count_aircraft_relations(const Db &db, qint64 number)
{
    AircraftRelations r;
    r.flights = related(db, kAircraftFlights, number);
    r.prices = related(db, kAircraftPrices, number);
    r.fuel = related(db, kAircraftFuel, number);
    r.logbook = related(db, kAircraftLogbook, number);
    r.numbers = related(db, kAircraftTechnical, number);
    r.inspections = related(db, kAircraftInspections, number);
    return r;
}

QString aircraft_relations_text(const AircraftRelations &r)
{
    // Lines end in \r, and blank lines set the counts apart from the heading and the closing
    // sentence.
    QString text = QStringLiteral("K lietadlu sú pridružené nasledovné vzťahy:\r\r");
    text += QStringLiteral("- lety: ") + QString::number(r.flights) + u'\r';
    text += QStringLiteral("- ceny: ") + QString::number(r.prices) + u'\r';
    text += QStringLiteral("- PHM: ") + QString::number(r.fuel) + u'\r';
    text += QStringLiteral("- zápisník: ") + QString::number(r.logbook) + u'\r';
    text += QStringLiteral("- čísla: ") + QString::number(r.numbers) + u'\r';
    text += QStringLiteral("- prehliadky: ") + QString::number(r.inspections) + u'\r';
    text += u'\r';
    // For example, 2 flights and 0 logbook rows close with the refusal, while 3 prices and nothing
    // else close with the question.
    text += r.blocksDeletion() ? QStringLiteral("Odstráňte najskôr lety lietadla, až potom vymažte záznam.")
                               : QStringLiteral("Skutočne si prajete vymazať zvolený záznam?");
    return text;
}

WriteContext aircraft_deletion_context(qint64 number)
{
    // The aircraft number as text identifies the record in the report context.
    return {QString::fromLatin1(kMainWindowName), QStringLiteral("zmazanie lietadla"), QString::number(number), false};
}

bool delete_aircraft(qint64 number, const Db &db)
{
    // Without the right, aircraft_right_granted has already told the user, and nothing is written.
    if (!aircraft_right_granted()) return false;
    QString refusal;
    const WriteContext ctx = aircraft_deletion_context(number);
    const QString table = QString::fromLatin1(kAircraftTable);
    const bool ok = run_row_write(db, ctx, QString::fromUtf8(kAircraftGone), QString::fromUtf8(kDeleteRecordCaption), [&] {
        refusal.clear();
        // The aircraft row first: a flight recorded on another PC locks it
        // too, so the relations counted below stay as counted.
        db.lockRows(table, QStringLiteral("ID"), {number});
        // If the aircraft is already gone, the body returns 0 affected rows to run_row_write,
        // which was given kAircraftGone.
        if (count_aircraft_with_number(db, number) == 0) return 0;
        // Counted again under the write lock: a flight recorded on another PC
        // since the question must not go with the aircraft.
        const AircraftRelations now = count_aircraft_relations(db, number);
        if (now.blocksDeletion()) {
            refusal = aircraft_relations_text(now);
            // Throwing ends the body before any delete runs; the text is kept in refusal and shown
            // after the transaction.
            throw ReportedFailure("aircraft has flights");
        }
        // Related rows go before the aircraft row. Flights and logbook rows are zero here, since
        // blocksDeletion was false, so those deletes find nothing.
        for (const int selector : kAircraftSelectors) delete_related_rows(db, selector, QString::number(number));
        // The affected row count is the body's result.
        return db.execAffected(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), {number});
    });
    // Shown after run_row_write returns, so no message box waits while the write lock is held.
    if (!refusal.isEmpty()) show_message_box(refusal, QString::fromUtf8(kDeleteRecordCaption), kInformation);
    return ok;
}

}  // namespace velmora
