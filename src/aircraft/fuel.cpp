/*
 * Keeps the fuel price list, records drawings from the main tank and deliveries to it, and
 * computes fuel consumption per aircraft. The writing routines share one order of steps. First
 * they check the fuel right. Next they validate the input through check_before_write before any
 * transaction. Then they do the database work inside run_write or run_row_write, with the tank row
 * read through stock_for_update, and they show any refusal found inside only after that call
 * returns. Litres and totals are kept to the cent and prices to four places, and products are
 * rounded once using 128-bit arithmetic. The stock in hlavna_nadrz is changed by add_refuelling,
 * delete_refuelling and deliver_fuel, each inside the same write as its own row.
 */
#include "aircraft/fuel.h"

#include <QHash>
#include <QSqlQuery>

#include "aircraft/technical_records.h"
#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/sql_functions.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {

// Rounds a / b half away from zero.
qint64 div_round(__int128 a, __int128 b)
{
    // The sign is settled first and the rounding is done on magnitudes, so 7 / 2 gives 4 and -7 /
    // 2 gives -4.
    const bool negative = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    // Adding half the divisor before the truncating division rounds a half upward: 5 / 10 gives (5
    // + 5) / 10 = 1.
    const auto q = qint64((a + b / 2) / b);
    return negative ? -q : q;
}

std::optional<Money> read_number(const QString &text)
{
    const QString t = text.trimmed();
    // Blank text counts as no number; any other text is left to Money::tryParse.
    if (t.isEmpty()) return std::nullopt;
    return Money::tryParse(t);
}

// Text that is no whole number gives 0, as QString::toLongLong does on failure.
qint64 id_number(const QString &text) { return text.trimmed().toLongLong(); }

WriteContext context(const char *window, const char *label, const QString &inputs, bool lockRetry = false)
{
    return {QString::fromUtf8(window), QString::fromUtf8(label), inputs, lockRetry};
}

// A refusal found inside the transaction is told only after the rollback, so
// no message box waits while the write lock is held.
void tell(const QString &text, const char *caption)
{
    // Empty text means there is nothing to tell, so a successful write shows no box.
    if (!text.isEmpty()) show_message_box(text, QString::fromUtf8(caption), kInformation);
}

std::optional<Money> stock_for_update(const Db &db, qint64 fuelTypeId)
{
    // This is used only inside a write, so the stock that is read and the stock that is then
    // stored belong to the same transaction.
    QSqlQuery q = db.exec(QStringLiteral("SELECT litrov FROM hlavna_nadrz WHERE id_typ_PHM = ?") + db.forUpdate(), {fuelTypeId});
    if (!q.next()) return std::nullopt;
    // A fuel type without a tank row gives nullopt, which the callers tell apart from a stock of
    // zero.
    return money_of(q.value(0));
}

void store_stock(const Db &db, qint64 fuelTypeId, Money litres)
{
    db.update(QStringLiteral("hlavna_nadrz"), {{QStringLiteral("litrov"), money_value(litres)}}, QStringLiteral("id_typ_PHM = ?"),
              {fuelTypeId});
}

QString fuel_price_inputs(qint64 index, qint64 fuelTypeId, const QString &priceText)
{
    // For example, a new price for type 2 gives "0/2/1,85".
    return QString::number(index) + u'/' + QString::number(fuelTypeId) + u'/' + priceText;
}

QString missing_fuel_type(const Db &db, qint64 fuelTypeId)
{
    // Empty text means the fuel type exists.
    if (get_fuel_type_text_by_id(db, QString::number(fuelTypeId))) return {};
    return QStringLiteral("Typ paliva ") + QString::number(fuelTypeId) + QStringLiteral(" neexistuje.");
}

// The price the routine stores; told before any transaction begins.
std::optional<Money> price_to_write(const Db &db, const WriteContext &ctx, qint64 fuelTypeId, const QString &priceText)
{
    // Without the right the user has already been told, and nothing is written.
    if (!fuel_right_granted()) return std::nullopt;
    const auto price = fuel_price_amount(priceText);
    // A price that cannot be read is reported before the fuel type is looked up. Both checks run
    // before any transaction begins.
    if (!check_before_write(db, ctx, QString::fromUtf8(kFuelPriceDialogCaption),
                            [&] { return price ? missing_fuel_type(db, fuelTypeId) : QString::fromUtf8(kBadFuelPrice); }))
        return std::nullopt;
    return price;
}

// A total as the drawing stores it: empty is 0, else a number from 0 within
// the bound, kept to the cent.
std::optional<Money> refuelling_total_amount(const QString &text)
{
    // A blank total is accepted as 0.
    if (text.trimmed().isEmpty()) return Money();
    const auto total = read_number(text);
    if (!total || !total->inBound()) return std::nullopt;
    // The sign is checked after rounding, so it is the sign of the cents actually stored.
    const Money cents = total->rounded(2);
    if (cents.isNegative()) return std::nullopt;
    return cents;
}

QString refuelling_inputs(const RefuellingInput &in)
{
    // The eight inputs are joined with "/", and elsewhere is written as 1 or 0.
    return QStringList{in.date,       in.member, in.aircraft, in.fuelType,
                       in.priceIndex, in.litres, in.total,    in.elsewhere ? QStringLiteral("1") : QStringLiteral("0")}
        .join(u'/');
}

// litres ÷ (minutes ÷ 60) to the cent, rounded once.
QString consumption_text(qint64 minutes, std::optional<Money> litres)
{
    // Without minutes, without litres, or with a sum that is not positive, the text is empty,
    // which the consumption table shows as not available.
    if (minutes <= 0 || !litres || !litres->isPositive()) return {};
    // Dividing the raw litres by kScale / 100 yields cents. For 90 litres over 120 minutes, 90 ×
    // 60 × 100 / 120 gives 4500 cents, which is 45.00 litres per hour.
    const qint64 cents = div_round(static_cast<__int128>(litres->raw()) * 60, static_cast<__int128>(minutes) * (Money::kScale / 100));
    return Money::fromRaw(cents * (Money::kScale / 100)).toDisplay(2);
}

QString placeholders(qsizetype n)
{
    // For n = 3 this builds "?,?,?"; callers do not call it with an empty list.
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(u',');
}

}  // namespace

bool fuel_right_granted()
{
    if (has_right(kRightFuel)) return true;
    show_message_box(QString::fromUtf8(kNoFuelRight), QString::fromUtf8(kFuelCaption), kError);
    return false;
}

// ---- prices -------------------------------------------------------------

QString fuel_price_text(Money price)
{
    // Trailing zeros are dropped, but two decimals always stay: 1.8500 becomes 1.85, 1.8750
    // becomes 1.875, and 2.0000 becomes 2.00.
    QString text = price.toText(4);
    while (text.endsWith(u'0') && text.size() - text.indexOf(u'.') > 3) text.chop(1);
    return text;
}

QString fuel_price_display(Money price) { return fuel_price_text(price).replace(u'.', u','); }

QList<FuelPrice> fill_fuel_price_list(const Db &db, qint64 fuelTypeId)
{
    // Rows come in id_cena_PHM order, so the first row with a given amount is the one that stays
    // in the list.
    QSqlQuery q = db.exec(QStringLiteral("SELECT id, suma FROM cena_PHM WHERE id_typ_PHM = ? ORDER BY id_cena_PHM"), {fuelTypeId});
    QList<FuelPrice> prices;
    while (q.next()) {
        // The sum is stored as text, and a row whose text is no number is skipped.
        const auto price = read_number(q.value(1).toString());
        if (!price) continue;
        // An amount already listed is skipped, so each amount appears once, under the index of its
        // first row.
        const bool seen = std::any_of(prices.begin(), prices.end(), [&](const FuelPrice &p) { return p.price == *price; });
        if (!seen) prices.append({int_of(q.value(0)), *price});
    }
    // The amounts are unique at this point, so the result is in ascending price.
    std::stable_sort(prices.begin(), prices.end(), [](const FuelPrice &a, const FuelPrice &b) { return a.price < b.price; });
    return prices;
}

std::optional<qint64> find_fuel_price_id(const Db &db, qint64 fuelTypeId, const QString &priceText)
{
    // The lookup compares parsed amounts rather than text, using the same folded list the dialog
    // shows.
    const auto wanted = read_number(priceText);
    if (!wanted) return std::nullopt;
    for (const FuelPrice &p : fill_fuel_price_list(db, fuelTypeId))
        if (p.price == *wanted) return p.index;
    return std::nullopt;
}

std::optional<Money> get_fuel_price(const Db &db, qint64 fuelTypeId, qint64 index)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT suma FROM cena_PHM WHERE id_typ_PHM = ? AND id = ?"), {fuelTypeId, index});
    if (!q.next()) return std::nullopt;
    return read_number(q.value(0).toString());
}

std::optional<qint64> lowest_fuel_type(const Db &db)
{
    // MIN over an empty typ_PHM gives NULL, which means there is no fuel type at all.
    const QVariant v = db.scalar(QStringLiteral("SELECT MIN(id) FROM typ_PHM"));
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return int_of(v);
}

std::optional<Money> fuel_price_amount(const QString &priceText)
{
    const auto price = read_number(priceText);
    // Zero is an accepted price; negative amounts and amounts beyond the bound are refused.
    if (!price || price->isNegative() || !price->inBound()) return std::nullopt;
    return price;
}

qint64 add_fuel_price(const Db &db, qint64 fuelTypeId, const QString &priceText)
{
    // No index exists yet, so the inputs text carries 0 in its place.
    const WriteContext ctx = context(kFuelPriceListWindow, "Pridat cenu PHM", fuel_price_inputs(0, fuelTypeId, priceText));
    const auto price = price_to_write(db, ctx, fuelTypeId, priceText);
    if (!price) return 0;
    qint64 index = 0;
    const bool ok = run_write(db, ctx, [&] {
        // The next id is taken inside the same write as the insert that uses it.
        index = db.nextNumber(QStringLiteral("cena_PHM"), QStringLiteral("id"));
        db.insert(
            QStringLiteral("cena_PHM"),
            {{QStringLiteral("id"), index}, {QStringLiteral("id_typ_PHM"), fuelTypeId}, {QStringLiteral("suma"), fuel_price_text(*price)}});
    });
    // 0 tells the caller that nothing was added.
    return ok ? index : 0;
}

bool edit_fuel_price(const Db &db, qint64 index, qint64 fuelTypeId, const QString &priceText)
{
    const WriteContext ctx = context(kFuelPriceListWindow, "Úprava ceny PHM", fuel_price_inputs(index, fuelTypeId, priceText));
    const auto price = price_to_write(db, ctx, fuelTypeId, priceText);
    if (!price) return false;
    // kFuelPriceGone is the message for an update that affects no row, for example when the price
    // was deleted in the meantime.
    return run_row_write(db, ctx, QString::fromUtf8(kFuelPriceGone), QString::fromUtf8(kFuelPriceDialogCaption), [&] {
        return db.update(QStringLiteral("cena_PHM"), {{QStringLiteral("suma"), fuel_price_text(*price)}},
                         QStringLiteral("id = ? AND id_typ_PHM = ?"), {index, fuelTypeId});
    });
}

bool delete_fuel_price(const Db &db, qint64 index)
{
    if (!fuel_right_granted()) return false;
    // Deletion needs only the right; there is no value to check.
    return run_row_write(db, context(kFuelPriceListWindow, "Zmazanie ceny PHM", QString::number(index)), QString::fromUtf8(kFuelPriceGone),
                         QString::fromUtf8(kDeleteRecordCaption),
                         [&] { return db.execAffected(QStringLiteral("DELETE FROM cena_PHM WHERE id = ?"), {index}); });
}

// ---- drawings and the main tank ----------------------------------------

Money refuelling_total(Money price, Money litres)
{
    // Both in ten-thousandths: the product is in 10^-8, the cent is 10^6 of it.
    const qint64 cents = div_round(static_cast<__int128>(price.raw()) * litres.raw(), __int128(Money::kScale) * 100);
    // Cents are scaled back to Money. For example, 1.875 × 10.50 litres is 19.6875, which is
    // stored as 19.69.
    return Money::fromRaw(cents * (Money::kScale / 100));
}

std::optional<Money> fuel_litres(const QString &text)
{
    const auto litres = read_number(text);
    if (!litres || !litres->inBound()) return std::nullopt;
    // The value is rounded to hundredths before the sign test, so 0.004 becomes 0.00 and is
    // refused.
    const Money hundredths = litres->rounded(2);
    if (!hundredths.isPositive()) return std::nullopt;
    return hundredths;
}

std::optional<Money> main_tank_litres(const Db &db, qint64 fuelTypeId)
{
    // This is the same read as stock_for_update but outside any write; it serves displays and the
    // checks made before a write.
    QSqlQuery q = db.exec(QStringLiteral("SELECT litrov FROM hlavna_nadrz WHERE id_typ_PHM = ?"), {fuelTypeId});
    if (!q.next()) return std::nullopt;
    return money_of(q.value(0));
}

// A fuel type without a tank row shows 0.
QString main_tank_litres_text(const Db &db, qint64 fuelTypeId) { return main_tank_litres(db, fuelTypeId).value_or(Money()).toDisplay(2); }

QString check_refuelling(const Db &db, const RefuellingInput &in)
{
    // A price index is required only when the fuel is drawn from the main tank.
    if (in.date.trimmed().isEmpty() || in.member.trimmed().isEmpty() || in.aircraft.trimmed().isEmpty() ||
        in.fuelType.trimmed().isEmpty() || in.litres.trimmed().isEmpty() || (!in.elsewhere && in.priceIndex.trimmed().isEmpty()))
        return QStringLiteral("Zadajte dátum, člena, lietadlo, palivo, cenu a počet litrov, prosím.");
    if (!is_valid_date_text(in.date.trimmed())) return QString::fromUtf8(kNotDateText);
    const auto litres = fuel_litres(in.litres);
    if (!litres) return QString::fromUtf8(kBadLitresDrawn);
    // The total is checked only for main-tank drawings.
    if (!in.elsewhere && !refuelling_total_amount(in.total)) return QString::fromUtf8(kBadRefuellingTotal);
    if (!get_member_display_name_by_id(db, in.member.trimmed()))
        return QStringLiteral("Člen ") + in.member.trimmed() + QStringLiteral(" neexistuje.");
    if (!get_aircraft_registration_by_id(db, AircraftKind::Motor, in.aircraft.trimmed()))
        return QStringLiteral("Lietadlo ") + in.aircraft.trimmed() + QStringLiteral(" neexistuje.");
    if (!get_fuel_type_text_by_id(db, in.fuelType.trimmed()))
        return QStringLiteral("Typ paliva ") + in.fuelType.trimmed() + QStringLiteral(" neexistuje.");
    // Fuel taken elsewhere needs no price and leaves the stock untouched.
    if (in.elsewhere) return {};
    if (!get_fuel_price(db, id_number(in.fuelType), id_number(in.priceIndex)))
        return QStringLiteral("Cena PHM ") + in.priceIndex.trimmed() + QStringLiteral(" neexistuje.");
    // A fuel type without a tank row counts as a stock of 0, so any drawing from it is refused.
    // The stock is read again under the write.
    if (*litres > main_tank_litres(db, id_number(in.fuelType)).value_or(Money())) return QString::fromUtf8(kAboveStock);
    return {};
}

qint64 add_refuelling(const Db &db, const RefuellingInput &in)
{
    if (!fuel_right_granted()) return 0;
    const WriteContext ctx = context(kRefuellingDialog, "pridat PHM", refuelling_inputs(in), true);
    if (!check_before_write(db, ctx, QString::fromUtf8(kRefuellingDialogCaption), [&] { return check_refuelling(db, in); })) return 0;
    // id_number would give 0 for unreadable text, but check_refuelling has already found this fuel
    // type.
    const qint64 type = id_number(in.fuelType);
    // The one figure the row, the stock and a later deletion all take.
    const Money litres = *fuel_litres(in.litres);
    QList<Field> fields = {{QStringLiteral("tankovanie_inde"), in.elsewhere},
                           {QStringLiteral("datum"), date_value(parse_date_text(in.date.trimmed()))},
                           {QStringLiteral("ID"), id_number(in.member)},
                           {QStringLiteral("id_lietadlo"), id_number(in.aircraft)},
                           {QStringLiteral("id_typ_PHM"), type},
                           {QStringLiteral("litrov"), money_value(litres)}};
    // The check has already accepted this total, so the parse here cannot come back empty.
    if (!in.elsewhere) fields.append({QStringLiteral("suma"), money_value(*refuelling_total_amount(in.total))});
    qint64 key = 0;
    QString refusal;
    const bool ok = run_write(db, ctx, [&] {
        // The refusal is cleared because the body may run more than once within run_write; a
        // refusal from an earlier attempt must not survive a later one that succeeds.
        refusal.clear();
        if (!in.elsewhere) {
            // The stock as stored now: another PC may have drawn since the
            // dialog showed it.
            const auto stock = stock_for_update(db, type);
            if (!stock || litres > *stock) {
                refusal = QString::fromUtf8(kAboveStock);
                // Throwing ends the body before the stock or the row is written, and the message
                // waits in refusal until the write is over.
                throw ReportedFailure("above the stock");
            }
            // The stock is lowered in the same write as the insert of the drawing's row.
            store_stock(db, type, *stock - litres);
        }
        key = db.insert(QStringLiteral("PHM"), fields, QStringLiteral("id_PHM"));
    });
    // The message box appears only after run_write has returned, so it never waits while the tank
    // row is held.
    tell(refusal, kRefuellingDialogCaption);
    return ok ? key : 0;
}

bool delete_refuelling(const Db &db, qint64 key)
{
    if (!fuel_right_granted()) return false;
    return run_row_write(
        db, context("z_PHM", "zmazanie polozky hlavnej nadrze", QString::number(key)), QString::fromUtf8(kRefuellingGone),
        QString::fromUtf8(kDeleteRecordCaption), [&] {
            // The row is read before it is deleted, because its type, litres and source decide
            // whether the stock gets the litres back.
            const std::optional<QVariantList> row =
                db.firstRow(QStringLiteral("SELECT id_typ_PHM, litrov, tankovanie_inde FROM PHM WHERE id_PHM = ?") + db.forUpdate(), {key});
            // A row that is already gone gives 0 affected rows, the same as a DELETE that finds
            // nothing.
            if (!row) return 0;
            const qint64 type = int_of(row->at(0));
            const Money litres = money_of(row->at(1));
            const bool elsewhere = row->at(2).toBool();
            // Only main-tank drawings return their litres. If the tank row is missing, no row is
            // created and the litres are not put back.
            if (!elsewhere)
                if (const auto stock = stock_for_update(db, type)) store_stock(db, type, *stock + litres);
            return db.execAffected(QStringLiteral("DELETE FROM PHM WHERE id_PHM = ?"), {key});
        });
}

QString main_tank_preview(const Db &db, qint64 fuelTypeId, const QString &addedText)
{
    const auto added = read_number(addedText);
    if (!added || !added->inBound()) return {};
    // This is a preview only: it checks no right and writes nothing, and it rounds the added
    // amount to hundredths as a delivery would.
    return (main_tank_litres(db, fuelTypeId).value_or(Money()) + added->rounded(2)).toDisplay(2);
}

bool deliver_fuel(const Db &db, qint64 fuelTypeId, const QString &addedText)
{
    if (!fuel_right_granted()) return false;
    // The amount is parsed before the check, and a nullopt result is reported as litres that
    // cannot be added.
    const auto added = fuel_litres(addedText);
    const WriteContext ctx = context(kMainTankDialog, "uprava hlavnej nadrze", QString::number(fuelTypeId) + u'/' + addedText);
    if (!check_before_write(db, ctx, QString::fromUtf8(kMainTankDialogCaption),
                            [&] { return added ? missing_fuel_type(db, fuelTypeId) : QString::fromUtf8(kBadLitresAdded); }))
        return false;
    QString refusal;
    const bool ok = run_write(db, ctx, [&] {
        refusal.clear();
        const auto stock = stock_for_update(db, fuelTypeId);
        // Within the bound: every stock, sum and report of it stays exact.
        if (!(stock.value_or(Money()) + *added).inBound()) {
            refusal = QString::fromUtf8(kStockBeyondBound);
            throw ReportedFailure("stock beyond the bound");
        }
        // The first delivery of a fuel type creates its tank row.
        if (stock)
            store_stock(db, fuelTypeId, *stock + *added);
        else
            db.insert(QStringLiteral("hlavna_nadrz"),
                      {{QStringLiteral("id_typ_PHM"), fuelTypeId}, {QStringLiteral("litrov"), money_value(*added)}});
        // Each delivery is logged in tankovanie with today's date, inside the same write as the
        // stock change.
        db.insert(QStringLiteral("tankovanie"), {{QStringLiteral("datum"), date_value(current_date())},
                                                 {QStringLiteral("id_typ_PHM"), fuelTypeId},
                                                 {QStringLiteral("litrov"), money_value(*added)}});
    });
    tell(refusal, kMainTankDialogCaption);
    return ok;
}

// ---- consumption --------------------------------------------------------

QString aircraft_fuel_consumption(const Db &db, qint64 aircraftNumber)
{
    // SUM over an aircraft with no flights gives NULL, which is read below as 0 minutes.
    const QVariant minutes = db.scalar(QStringLiteral("SELECT SUM(minuty_letu) FROM let WHERE id_lietadlo = ?"), {aircraftNumber});
    const QVariant litres = db.scalar(
        QStringLiteral("SELECT ") + exact_sum_sql(db, QStringLiteral("litrov")) + QStringLiteral(" FROM PHM WHERE id_lietadlo = ?"),
        {aircraftNumber});
    std::optional<Money> l;
    // A NULL litre sum means there are no drawings, and the consumption text is then empty.
    if (litres.isValid() && !litres.isNull()) l = money_of(litres);
    return consumption_text(minutes.isNull() ? 0 : int_of(minutes), l);
}

QList<ConsumptionRow> fuel_consumption_rows(const Db &db, const QList<qint64> &aircraftNumbers)
{
    QList<ConsumptionRow> rows;
    // An empty list would produce "IN ()", so the function returns before any query.
    if (aircraftNumbers.isEmpty()) return rows;
    QVariantList ids;
    for (qint64 n : aircraftNumbers) ids << n;
    // The same placeholder list is used in all three queries, each bound to the same ids.
    const QString in = QStringLiteral(" IN (") + placeholders(ids.size()) + QStringLiteral(") ");

    QHash<qint64, qint64> minutes;
    QSqlQuery m = db.exec(
        QStringLiteral("SELECT id_lietadlo, SUM(minuty_letu) FROM let WHERE id_lietadlo") + in + QStringLiteral("GROUP BY id_lietadlo"),
        ids);
    while (m.next()) minutes.insert(int_of(m.value(0)), int_of(m.value(1)));
    QHash<qint64, Money> litres;
    QSqlQuery l = db.exec(QStringLiteral("SELECT id_lietadlo, ") + exact_sum_sql(db, QStringLiteral("litrov")) +
                              QStringLiteral(" FROM PHM WHERE id_lietadlo") + in + QStringLiteral("GROUP BY id_lietadlo"),
                          ids);
    while (l.next()) litres.insert(int_of(l.value(0)), money_of(l.value(1)));
    QHash<qint64, QString> names;
    QSqlQuery n = db.exec(QStringLiteral("SELECT lietadlo.ID, lietadlo.imatrikulacia, typ_lietadla.text_ FROM lietadlo "
                                         "LEFT JOIN typ_lietadla ON lietadlo.id_typ_lietadla = typ_lietadla.id WHERE lietadlo.ID") +
                              in,
                          ids);
    while (n.next()) names.insert(int_of(n.value(0)), n.value(1).toString() + QStringLiteral(", ") + n.value(2).toString());

    // Rows follow the caller's order, and a number given twice yields two rows.
    for (qint64 a : aircraftNumbers) {
        const auto found = litres.constFind(a);
        // An aircraft missing from minutes counts 0 minutes, and one missing from litres counts no
        // litres; either way it shows as not available.
        const QString value = consumption_text(minutes.value(a), found == litres.cend() ? std::nullopt : std::optional<Money>(*found));
        // An aircraft with no lietadlo row gets an empty name.
        rows.append({names.value(a), value.isEmpty() ? QString::fromLatin1(kConsumptionNotAvailable) : value});
    }
    return rows;
}

}  // namespace velmora
