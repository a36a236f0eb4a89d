/*
 * Lists, checks, reads and writes the periodic inspections of an aircraft in prehliadky, keyed by
 * id_dalmady. Before its transaction, each add or change passes may_write, which checks the
 * aircraft right and then check_inspection; the write then runs through run_write or run_row_write
 * under a WriteContext carrying the window, the action's label and the input as text.
 * inspection_fields is the one place that maps the input to columns, emptying the column of the
 * other kind, and read_inspection maps a row back, choosing the kind from hodin.
 */
#include "aircraft/inspections.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "aircraft/aircraft_records.h"
#include "aircraft/technical_records.h"
#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"

namespace velmora {

namespace {

const QString kTable = QStringLiteral("prehliadky");

WriteContext context(const char *label, const QString &inputs)
{
    return {QString::fromLatin1(kInspectionsWindow), QString::fromLatin1(label), inputs, false};
}

QString inputs_text(const InspectionInput &in)
{
    // The input as one text for the write's report, joined by '/': aircraft 12, kind hours, type
    // 3, 50 hours and no date give "12/0/3/50/".
    return QStringList{QString::number(in.aircraftNumber), QString::number(int(in.kind)), in.typeId, in.hours, in.date}.join(u'/');
}

// Only the column of the chosen kind holds a value; the other is emptied, so
// a kind switched by "Upraviť" really switches.
QList<Field> inspection_fields(const InspectionInput &in)
{
    const bool byHours = in.kind == InspectionKind::EngineHours;
    return {{QStringLiteral("id_lietadlo"), in.aircraftNumber},
            {QStringLiteral("id_typ_prehliadky"), in.typeId.trimmed().toLongLong()},
            {QStringLiteral("hodin"), int_or_null(byHours ? in.hours : QString())},
            {QStringLiteral("datum"), date_value(byHours ? QDate() : parse_date_text(in.date.trimmed()))}};
}

// Told before any transaction begins.
bool may_write(const Db &db, const WriteContext &ctx, const InspectionInput &in)
{
    // The right is checked before the input, so a user without it never sees an input message.
    if (!aircraft_right_granted()) return false;
    return check_before_write(db, ctx, QString::fromUtf8(kInspectionDialogCaption), [&] { return check_inspection(db, in); });
}

}  // namespace

ListQuery inspections_list(qint64 aircraftNumber)
{
    ListQuery q;
    q.baseSql = QStringLiteral(
        "SELECT prehliadky.hodin, prehliadky.datum, lietadlo.imatrikulacia, typ_lietadla.text_ AS typ_lietadla, "
        "typ_prehliadky.text_ AS typ_prehliadky, prehliadky.id_dalmady "
        "FROM ((prehliadky LEFT JOIN lietadlo ON prehliadky.id_lietadlo = lietadlo.ID) "
        "LEFT JOIN typ_lietadla ON lietadlo.id_typ_lietadla = typ_lietadla.id) "
        "LEFT JOIN typ_prehliadky ON prehliadky.id_typ_prehliadky = typ_prehliadky.id WHERE prehliadky.id_lietadlo = ?");
    q.baseParams = {aircraftNumber};
    // hodin and id_dalmady sort as numbers and datum as a date; the list opens ascending by hodin.
    q.kinds = {{QStringLiteral("hodin"), ColumnKind::Number},
               {QStringLiteral("datum"), ColumnKind::Date},
               {QStringLiteral("id_dalmady"), ColumnKind::Number}};
    q.order = {{QStringLiteral("hodin")}};
    return q;
}

QString inspections_report_name(qint64 aircraftNumber) { return QStringLiteral("prehliadka_") + QString::number(aircraftNumber); }

QString check_inspection(const Db &db, const InspectionInput &in)
{
    const bool byHours = in.kind == InspectionKind::EngineHours;
    // Only the field of the chosen kind is required; the other may still hold text left from
    // switching kinds.
    const QString value = (byHours ? in.hours : in.date).trimmed();
    if (in.typeId.trimmed().isEmpty() || value.isEmpty())
        return byHours ? QStringLiteral("Zadajte typ prehliadky a počet motohodín, prosím.")
                       : QStringLiteral("Zadajte typ prehliadky a dátum, prosím.");
    if (byHours) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        // Worked: "0" and "00000" match the pattern but fail toInt() < 1, and "100000" fails the
        // pattern, giving the range 1 to 99999.
        if (!digits.match(value).hasMatch() || value.toInt() < 1)
            return QStringLiteral("Interval prehliadky zadajte celým počtom motohodín od 1 do 99999, prosím.");
    } else if (!is_valid_date_text(value)) {
        return QString::fromUtf8(kNotDateText);
    }
    // Existence is checked only after the format, so a malformed entry is refused before any
    // lookup; AircraftKind::Any admits every kind of aircraft.
    if (!get_aircraft_registration_by_id(db, AircraftKind::Any, QString::number(in.aircraftNumber)))
        return QString::fromUtf8(kAircraftGone);
    if (!get_inspection_type_text_by_id(db, in.typeId))
        return QStringLiteral("Typ prehliadky ") + in.typeId.trimmed() + QStringLiteral(" neexistuje.");
    return {};
}

std::optional<InspectionInput> read_inspection(const Db &db, qint64 key)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT id_lietadlo, id_typ_prehliadky, hodin, datum FROM %1 WHERE id_dalmady = ?").arg(kTable), {key});
    if (!q.next()) return std::nullopt;
    InspectionInput in;
    in.aircraftNumber = int_of(q.value(0));
    // A NULL type gives an empty text, which check_inspection refuses when the dialog saves.
    in.typeId = q.value(1).isNull() ? QString() : QString::number(int_of(q.value(1)));
    const qint64 hours = int_of(q.value(2));
    // A hodin of 0 or NULL opens as a date inspection; the hours text is empty only for NULL, so a
    // stored 0 presets "0".
    in.kind = hours == 0 ? InspectionKind::Date : InspectionKind::EngineHours;
    in.hours = q.value(2).isNull() ? QString() : QString::number(hours);
    in.date = format_date(date_of(q.value(3)));
    return in;
}

qint64 add_inspection(const Db &db, const InspectionInput &in)
{
    const WriteContext ctx = context("Pridat prehliadku", inputs_text(in));
    if (!may_write(db, ctx, in)) return 0;
    qint64 key = 0;
    // The key is set inside the write and returned only when run_write reports success, otherwise
    // 0.
    const bool ok = run_write(db, ctx, [&] { key = db.insert(kTable, inspection_fields(in), QStringLiteral("id_dalmady")); });
    return ok ? key : 0;
}

bool change_inspection(const Db &db, qint64 key, const InspectionInput &in)
{
    const WriteContext ctx = context("Pridat prehliadku", inputs_text(in));
    if (!may_write(db, ctx, in)) return false;
    // The update's affected count lets run_row_write tell a row deleted meanwhile
    // (kInspectionGone) and give false.
    return run_row_write(db, ctx, QString::fromUtf8(kInspectionGone), QString::fromUtf8(kInspectionDialogCaption),
                         [&] { return db.update(kTable, inspection_fields(in), QStringLiteral("id_dalmady = ?"), {key}); });
}

bool delete_inspection(const Db &db, qint64 key)
{
    // Deletion checks only the right; the key alone is the input text of its report.
    if (!aircraft_right_granted()) return false;
    return run_row_write(db, context("Zmazanie prehliadky", QString::number(key)), QString::fromUtf8(kInspectionGone),
                         QString::fromUtf8(kDeleteRecordCaption),
                         [&] { return db.execAffected(QStringLiteral("DELETE FROM %1 WHERE id_dalmady = ?").arg(kTable), {key}); });
}

}  // namespace velmora
