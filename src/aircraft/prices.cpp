/*
 * Reads, adds, changes and deletes an aircraft's prices per flight hour in the price table. Add
 * and change first refuse an amount beyond the money bound, or one that is not a non-negative
 * number, with a message box before any transaction. Inside the lambda they hand to run_write,
 * they then recheck that the aircraft or the price row still exists and that no other row of the
 * aircraft holds the same price type. On a failed check they set a refusal text and throw, so
 * nothing is written. The refusal is shown only after run_write has returned, and amounts are
 * stored with two decimals.
 */
#include "aircraft/prices.h"

#include <QSqlQuery>

#include "aircraft/aircraft_records.h"
#include "aircraft/technical_records.h"
#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"

namespace velmora {

namespace {

// The table name is held once as a QString, so every query can splice it in with arg.
const QString kTable = QString::fromLatin1(kPriceTable);

QString price_inputs(const PriceInput &in)
{
    // The write context's inputs joined by '/'. For example, aircraft 7, type id 3, label "A" and
    // amount "120,5" give "7/3/A/120,5".
    return QString::number(in.aircraftNumber) + u'/' + QString::number(in.priceTypeId) + u'/' + in.priceTypeText + u'/' + in.amountText;
}

// Another row of the aircraft (not exceptKey) with the type, by id or label.
bool type_taken(const Db &db, const PriceInput &in, qint64 aircraftNumber, qint64 exceptKey)
{
    // A row matches on the type id or on the label, so the same type counts as taken even when
    // only one of the two agrees. Add passes 0 as exceptKey. Update passes the key of the row it
    // changes, so keeping that row's own type is not a duplicate.
    return int_of(db.scalar(
               QStringLiteral("SELECT count(*) FROM %1 WHERE id_lietadlo = ? AND (ID = ? OR typ_ceny = ?) AND id_cena <> ?").arg(kTable),
               {aircraftNumber, in.priceTypeId, in.priceTypeText, exceptKey})) > 0;
}

void tell_refusal(const QString &refusal)
{
    // An empty text means there is nothing to tell. This is the case after a successful write, or
    // when the write failed for a reason other than these checks.
    if (!refusal.isEmpty()) show_message_box(refusal, QStringLiteral("Cena za letovú hodinu"), kInformation);
}

// Told before any transaction begins.
bool refuse_amount(const PriceInput &in)
{
    // Returns true when the amount is refused, so the callers can chain it with || and stop at the
    // first refusal.
    if (is_valid_price_amount(in.amountText)) return false;
    tell_refusal(QString::fromUtf8(kBadPriceAmount));
    return true;
}

bool refuse_amount_beyond_bound(const PriceInput &in)
{
    // Add and update call this before refuse_amount, so an amount past the bound gets this message
    // rather than the general one.
    if (!Money::isBeyondBound(in.amountText)) return false;
    tell_refusal(QString::fromUtf8(kAmountBoundMessage));
    return true;
}

}  // namespace

QStringList price_list_texts(const Db &db, qint64 aircraftNumber)
{
    QStringList items;
    // Rows come ordered by the key id_cena. Each row becomes one display text built from the type
    // label and the stored amount.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT typ_ceny, cena_ FROM %1 WHERE id_lietadlo = ? ORDER BY id_cena").arg(kTable), {aircraftNumber});
    while (q.next()) items << price_display_text(q.value(0).toString(), q.value(1).toString());
    return items;
}

bool is_valid_price_amount(const QString &text)
{
    // Blank text is refused before parsing. A parsed negative amount is refused as well, while 0
    // passes.
    const std::optional<Money> m = text.trimmed().isEmpty() ? std::nullopt : Money::tryParse(text);
    return m && !m->isNegative();
}

std::optional<PriceInput> read_price(const Db &db, qint64 priceKey)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT id_lietadlo, ID, typ_ceny, cena_ FROM %1 WHERE id_cena = ?").arg(kTable), {priceKey});
    // No row with the key gives nullopt. The callers tell kPriceGone in that case.
    if (!q.next()) return std::nullopt;
    return PriceInput{int_of(q.value(0)), int_of(q.value(1)), q.value(2).toString(), q.value(3).toString()};
}

// The typed text is parsed and written back with two decimals, so "120,5" is stored as "120.50".
QString price_amount_text(const QString &typed) { return parse_decimal_text(typed).toText(2); }

bool add_price(const PriceInput &input, const Db &db)
{
    // The order is right, bound, then validity. Each refusal returns false before any transaction
    // is opened.
    if (!aircraft_right_granted() || refuse_amount_beyond_bound(input) || refuse_amount(input)) return false;
    QString refusal;
    const WriteContext ctx{QString::fromLatin1(kMainWindowName), QStringLiteral("Pridať cenu"), price_inputs(input), false};
    const bool ok = run_write(db, ctx, [&] {
        // Cleared on each run of the lambda, so only a refusal set by the current run is shown
        // afterwards.
        refusal.clear();
        // The aircraft is counted again inside the transaction, because another PC may have
        // deleted it after the dialog opened.
        if (count_aircraft_with_number(db, input.aircraftNumber) == 0) {
            refusal = QString::fromUtf8(kAircraftGone);
            throw ReportedFailure("aircraft deleted meanwhile");
        }
        if (type_taken(db, input, input.aircraftNumber, 0)) {
            refusal = QString::fromUtf8(kDuplicatePriceType);
            throw ReportedFailure("duplicate price type");
        }
        // The amount is normalised by price_amount_text, not stored as typed.
        db.insert(kTable, {{QStringLiteral("ID"), input.priceTypeId},
                           {QStringLiteral("id_lietadlo"), input.aircraftNumber},
                           {QStringLiteral("typ_ceny"), input.priceTypeText},
                           {QStringLiteral("cena_"), price_amount_text(input.amountText)}});
    });
    // Shown after run_write has returned, so the message box is not open during the transaction.
    tell_refusal(refusal);
    return ok;
}

bool update_price(qint64 priceKey, const PriceInput &input, const Db &db)
{
    if (!aircraft_right_granted() || refuse_amount_beyond_bound(input) || refuse_amount(input)) return false;
    QString refusal;
    const WriteContext ctx{QString::fromLatin1(kMainWindowName), QStringLiteral("Upraviť cenu"), price_inputs(input), false};
    const bool ok = run_write(db, ctx, [&] {
        refusal.clear();
        // The aircraft is read from the stored row, not taken from the input. An invalid QVariant
        // means that no row has this key any more.
        const QVariant aircraft = db.scalar(QStringLiteral("SELECT id_lietadlo FROM %1 WHERE id_cena = ?").arg(kTable), {priceKey});
        if (!aircraft.isValid()) {
            refusal = QString::fromUtf8(kPriceGone);
            throw ReportedFailure("price deleted meanwhile");
        }
        // The stored row's own key is excluded, so a change that keeps its type is not a
        // duplicate.
        if (type_taken(db, input, int_of(aircraft), priceKey)) {
            refusal = QString::fromUtf8(kDuplicatePriceType);
            throw ReportedFailure("duplicate price type");
        }
        // id_lietadlo is not among the columns written, so the price stays with its aircraft.
        db.update(kTable,
                  {{QStringLiteral("ID"), input.priceTypeId},
                   {QStringLiteral("typ_ceny"), input.priceTypeText},
                   {QStringLiteral("cena_"), price_amount_text(input.amountText)}},
                  QStringLiteral("id_cena = ?"), {priceKey});
    });
    tell_refusal(refusal);
    return ok;
}

bool delete_price(qint64 priceKey, const Db &db)
{
    if (!aircraft_right_granted()) return false;
    // The lambda returns execAffected's count of deleted rows. run_row_write receives kPriceGone
    // and the caption together with it.
    return run_row_write(db, price_deletion_context(priceKey), QString::fromUtf8(kPriceGone), QString::fromUtf8(kDeleteRecordCaption),
                         [&] { return db.execAffected(QStringLiteral("DELETE FROM %1 WHERE id_cena = ?").arg(kTable), {priceKey}); });
}

WriteContext price_deletion_context(qint64 priceKey)
{
    // Only the key forms the inputs text. delete_price_with_question uses the same context for the
    // read and the question that come before the deletion.
    return {QString::fromLatin1(kPriceListWindowName), QStringLiteral("Zmazanie ceny"), QString::number(priceKey), false};
}

QString price_delete_question(const QString &priceTypeText, const QString &storedAmount, const QString &currencySymbol)
{
    // The stored amount, such as "120.50", is parsed again and rendered by amount_text for
    // display. A "\r" separates the lines of the message box text.
    return QStringLiteral("Skutočne si prajete vymazať cenu\r") + priceTypeText + QStringLiteral(" - ") +
           amount_text(parse_decimal_text(storedAmount)) + u' ' + currencySymbol + u'?';
}

}  // namespace velmora
