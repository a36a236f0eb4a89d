/*
 * Builds the list query and the report name for one aircraft's technical records, and adds or
 * deletes single records. Adding first runs check_technical_record through check_before_write.
 * Only when that passes does it insert inside run_write and return the new row's key. Deleting
 * hands a DELETE by key to run_row_write. Both need the aircraft right, and both report under a
 * context that names the technical-records window together with their own label.
 */
#include "aircraft/technical_records.h"

#include "aircraft/aircraft_records.h"
#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"

namespace velmora {

namespace {

WriteContext context(const char *label, const QString &inputs)
{
    return {QString::fromLatin1(kTechnicalRecordsWindow), QString::fromLatin1(label), inputs, false};
}

QString inputs_text(const TechnicalRecordInput &in)
{
    // For example, aircraft 7, number type "2", number "AB", with no date type and no date, gives
    // "7/2/AB//".
    return QStringList{QString::number(in.aircraftNumber), in.numberTypeId, in.number, in.dateTypeId, in.date}.join(u'/');
}

}  // namespace

ListQuery technical_records_list(qint64 aircraftNumber)
{
    ListQuery q;
    // The LEFT JOINs keep a record even when its aircraft row or type rows are missing. Such a
    // record then shows empty labels.
    q.baseSql = QStringLiteral(
        "SELECT sposobilost.id_sposobilost, lietadlo.imatrikulacia, typ_cisla.text_ AS typ_cisla, sposobilost.text_, "
        "typ_datumu.text_ AS typ_datumu, sposobilost.datum, sposobilost.id_typ_cisla, sposobilost.id_typ_datumu "
        "FROM ((sposobilost LEFT JOIN lietadlo ON sposobilost.id_lietadlo = lietadlo.ID) "
        "LEFT JOIN typ_cisla ON sposobilost.id_typ_cisla = typ_cisla.id) "
        "LEFT JOIN typ_datumu ON sposobilost.id_typ_datumu = typ_datumu.id WHERE sposobilost.id_lietadlo = ?");
    q.baseParams = {aircraftNumber};
    // These key and id columns are declared Number and datum is declared Date, so the list does
    // not handle them as text.
    for (const char *f : {"id_sposobilost", "id_typ_cisla", "id_typ_datumu"}) q.kinds.insert(QString::fromLatin1(f), ColumnKind::Number);
    q.kinds.insert(QStringLiteral("datum"), ColumnKind::Date);
    return q;
}

QString technical_records_report_name(qint64 aircraftNumber) { return QStringLiteral("sposobilost_") + QString::number(aircraftNumber); }

QString check_technical_record(const Db &db, const TechnicalRecordInput &in)
{
    // The number type is trimmed before the check but the number is not. A number made only of
    // spaces therefore passes.
    if (in.numberTypeId.trimmed().isEmpty() || in.number.isEmpty()) return QStringLiteral("Zadajte typ čísla a číslo, prosím.");
    // A mistyped date would otherwise be stored as 1.1.1000 and never announced.
    if (!is_valid_date_text(in.date.trimmed())) return QString::fromUtf8(kNotDateText);
    // The aircraft id is passed as text, with any aircraft kind accepted.
    if (!get_aircraft_registration_by_id(db, AircraftKind::Any, QString::number(in.aircraftNumber)))
        return QString::fromUtf8(kAircraftGone);
    if (!get_number_type_text_by_id(db, in.numberTypeId))
        return QStringLiteral("Typ čísla ") + in.numberTypeId.trimmed() + QStringLiteral(" neexistuje.");
    // The date type is looked up only when one was given, since it is optional.
    if (!in.dateTypeId.trimmed().isEmpty() && !get_date_type_text_by_id(db, in.dateTypeId))
        return QStringLiteral("Typ dátumu ") + in.dateTypeId.trimmed() + QStringLiteral(" neexistuje.");
    return {};
}

qint64 add_technical_record(const Db &db, const TechnicalRecordInput &in)
{
    if (!aircraft_right_granted()) return 0;
    const WriteContext ctx = context("Pridat sposobilost", inputs_text(in));
    // Returns 0 when check_before_write returns false. In that case the insert is never attempted.
    if (!check_before_write(db, ctx, QString::fromUtf8(kTechnicalRecordDialogCaption), [&] { return check_technical_record(db, in); }))
        return 0;
    // The date is trimmed once, and that value is used both for the emptiness test and for
    // parsing.
    const QString date = in.date.trimmed();
    qint64 key = 0;
    const bool ok = run_write(db, ctx, [&] {
        // The number type id was checked to exist, so it is converted with toLongLong. An empty
        // date gives an invalid QDate to date_value. The insert's result, read from the key column
        // id_sposobilost, becomes the returned key.
        key = db.insert(QStringLiteral("sposobilost"),
                        {{QStringLiteral("id_lietadlo"), in.aircraftNumber},
                         {QStringLiteral("id_typ_cisla"), in.numberTypeId.trimmed().toLongLong()},
                         {QStringLiteral("text_"), in.number},
                         {QStringLiteral("id_typ_datumu"), int_or_null(in.dateTypeId.trimmed())},
                         {QStringLiteral("datum"), date_value(date.isEmpty() ? QDate() : parse_date_text(date))}},
                        QStringLiteral("id_sposobilost"));
    });
    // Returns 0 whenever run_write reports failure, whatever key may have been set.
    return ok ? key : 0;
}

bool delete_technical_record(const Db &db, qint64 key)
{
    if (!aircraft_right_granted()) return false;
    // The lambda returns the affected row count. kTechnicalRecordGone is the text given for a row
    // that is already gone.
    return run_row_write(db, context("Zmazanie sposobilost", QString::number(key)), QString::fromUtf8(kTechnicalRecordGone),
                         QString::fromUtf8(kDeleteRecordCaption),
                         [&] { return db.execAffected(QStringLiteral("DELETE FROM sposobilost WHERE id_sposobilost = ?"), {key}); });
}

}  // namespace velmora
