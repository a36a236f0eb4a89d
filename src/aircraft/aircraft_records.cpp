/*
 * Checks, reads and writes aircraft rows in the table lietadlo. add_aircraft and update_aircraft
 * both check the right and then aircraft_input_refusal before any transaction. Inside run_write
 * they check the number and registration against the stored rows, then write the columns that
 * aircraft_fields lists. A refusal found inside the transaction is stored and the body throws.
 * tell_refusal shows it once run_write has returned.
 */
#include "aircraft/aircraft_records.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "core/base/interaction.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {

const QString kTable = QString::fromLatin1(kAircraftTable);

// spojene_pole joins the upper-case registration and the type label with a space, so "ab-1" with
// type "X" is stored as "AB-1 X".
QList<Field> aircraft_fields(const AircraftInput &in)
{
    // The order of the columns as the dialog lists them; ID comes first and
    // is left out on a change.
    return {{QStringLiteral("imatrikulacia"), in.registration.toUpper()},
            {QStringLiteral("id_typ_lietadla"), in.typeId},
            {QStringLiteral("id_typ_vlastnictva"), in.ownershipId},
            {QStringLiteral("druh_lietadla"), in.kind},
            {QStringLiteral("motohodiny"), in.engineHours},
            {QStringLiteral("vlecna"), in.towPlane},
            {QStringLiteral("bezmoto"), in.unpowered},
            {QStringLiteral("akrobaticke"), in.aerobatic},
            {QStringLiteral("ifr"), in.ifr},
            {QStringLiteral("aktivny_zaznam"), in.active},
            {QStringLiteral("spojene_pole"), in.registration.toUpper() + u' ' + in.typeText}};
}

// A refusal found inside the transaction is shown only after the rollback,
// so no message box waits while the write lock is held.
void tell_refusal(const QString &refusal)
{
    if (!refusal.isEmpty()) show_message_box(refusal, QStringLiteral("Lietadlo"), kInformation);
}

}  // namespace

bool aircraft_right_granted()
{
    // Users with the right pass silently; others get the error box and false.
    if (has_right(kRightAircraft)) return true;
    show_message_box(QString::fromUtf8(kNoAircraftRight), QStringLiteral("Správa lietadiel"), kError);
    return false;
}

const QStringList &aircraft_kind_labels()
{
    // The index in this list is the stored druh_lietadla, and aircraft_input_refusal accepts only
    // 0 to size-1, so the order must stay as it is.
    static const QStringList labels = {QStringLiteral("1-motor. piestové"),
                                       QStringLiteral("viac-motor. piestové"),
                                       QStringLiteral("1-motor. turbo"),
                                       QStringLiteral("viac-motor. turbo"),
                                       QStringLiteral("1-motor. jet"),
                                       QStringLiteral("viac-motor. jet"),
                                       QStringLiteral("vrtulník"),
                                       QStringLiteral("vetroň"),
                                       QStringLiteral("TMG"),
                                       QStringLiteral("ULLA"),
                                       QStringLiteral("voľný balón")};
    return labels;
}

// 7 and 10 are the indices of "vetroň" and "voľný balón" in aircraft_kind_labels.
bool is_unpowered_kind(int kind) { return kind == 7 || kind == 10; }

bool is_valid_engine_hours(const QString &text)
{
    // Hours have no upper limit, but minutes need exactly two digits: "5:07" passes, while "5:7"
    // and "5:60" fail.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+:[0-5][0-9]$"));
    return pattern.match(text).hasMatch();
}

QString aircraft_input_refusal(const AircraftInput &in)
{
    // The checks run in order, and the first one that fails gives the refusal. Only a typed number
    // is range-checked, since a proposed one is drawn again: 0 fails and 2147483647 passes.
    if (!in.numberProposed && (in.number < 1 || in.number > kMaxAircraftNumber)) return QString::fromUtf8(kBadAircraftNumber);
    if (in.registration.trimmed().isEmpty()) return QString::fromUtf8(kNoRegistration);
    if (in.kind < 0 || in.kind >= aircraft_kind_labels().size()) return QString::fromUtf8(kNoAircraftKind);
    if (!is_valid_engine_hours(in.engineHours)) return QString::fromUtf8(kBadEngineHours);
    return {};
}

qint64 count_aircraft_with_number(const Db &db, qint64 number, qint64 exceptNumber)
{
    // With the default exceptNumber 0, the condition ID <> 0 holds for every valid number from 1
    // upward.
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ID = ? AND ID <> ?").arg(kTable), {number, exceptNumber}));
}

qint64 count_aircraft_with_registration(const Db &db, const QString &registration, qint64 exceptNumber)
{
    // Registrations are kept in upper case; older rows typed otherwise still
    // count, as they did where text comparison ignored case.
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE upper(imatrikulacia) = ? AND ID <> ?").arg(kTable),
                            {registration.toUpper(), exceptNumber}));
}

qint64 highest_aircraft_number(const Db &db) { return int_of(db.scalar(QStringLiteral("SELECT max(ID) FROM %1").arg(kTable))); }

std::optional<AircraftInput> read_aircraft(const Db &db, qint64 number)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT imatrikulacia, id_typ_lietadla, id_typ_vlastnictva, druh_lietadla, motohodiny, "
                                         "vlecna, bezmoto, akrobaticke, ifr, aktivny_zaznam FROM %1 WHERE ID = ?")
                              .arg(kTable),
                          {number});
    // No row has that number, so nothing is returned.
    if (!q.next()) return std::nullopt;
    AircraftInput in;
    in.number = number;
    in.registration = q.value(0).toString();
    in.typeId = int_of(q.value(1));
    in.ownershipId = int_of(q.value(2));
    in.kind = int(int_of(q.value(3)));
    in.engineHours = q.value(4).toString();
    in.towPlane = q.value(5).toBool();
    in.unpowered = q.value(6).toBool();
    in.aerobatic = q.value(7).toBool();
    in.ifr = q.value(8).toBool();
    in.active = q.value(9).toBool();
    return in;
}

std::optional<qint64> add_aircraft(const AircraftInput &input, const Db &db)
{
    if (!aircraft_right_granted()) return std::nullopt;
    QString refusal = aircraft_input_refusal(input);
    if (!refusal.isEmpty()) {
        tell_refusal(refusal);
        return std::nullopt;
    }
    qint64 written = 0;
    const WriteContext ctx{QString::fromLatin1(kMainWindowName), QStringLiteral("pridat lietadlo"), QString(), true};
    const bool ok = run_write(db, ctx, [&] {
        // Cleared at the start of each run of the body, so a refusal from an earlier attempt under
        // the lock retry does not outlive a later success.
        refusal.clear();
        qint64 number = input.number;
        if (input.numberProposed) {
            // Drawn inside the write transaction, so the number shown in the dialog is ignored and
            // two PCs adding at once get different numbers.
            number = db.nextNumber(kTable, QStringLiteral("ID"));
        } else if (count_aircraft_with_number(db, number) > 0) {
            refusal = QString::fromUtf8(kDuplicateAircraftNumber);
            throw ReportedFailure("duplicate aircraft number");
        }
        // The comparison is in upper case, and with exceptNumber left at 0 every stored row
        // counts.
        if (count_aircraft_with_registration(db, input.registration) > 0) {
            refusal = QString::fromUtf8(kDuplicateRegistration);
            throw ReportedFailure("duplicate registration");
        }
        QList<Field> fields = aircraft_fields(input);
        // ID goes first, followed by the columns in aircraft_fields order.
        fields.prepend({QStringLiteral("ID"), number});
        db.insert(kTable, fields);
        // Set only after the insert, so a failed run leaves 0, which is never returned.
        written = number;
    });
    // Shown after run_write returns; an empty refusal shows nothing.
    tell_refusal(refusal);
    if (!ok) return std::nullopt;
    return written;
}

bool update_aircraft(const AircraftInput &input, const Db &db)
{
    if (!aircraft_right_granted()) return false;
    QString refusal = aircraft_input_refusal(input);
    if (!refusal.isEmpty()) {
        tell_refusal(refusal);
        return false;
    }
    const WriteContext ctx{QString::fromLatin1(kMainWindowName), QStringLiteral("Upraviť lietadlo"), QString(), true};
    const bool ok = run_write(db, ctx, [&] {
        refusal.clear();
        // The row may have been deleted on another PC since the dialog opened. That case is
        // refused and not counted as an update of zero rows.
        if (count_aircraft_with_number(db, input.number) == 0) {
            refusal = QString::fromUtf8(kAircraftGone);
            throw ReportedFailure("aircraft deleted meanwhile");
        }
        // The aircraft's own row is excluded, so keeping its registration is no clash.
        if (count_aircraft_with_registration(db, input.registration, input.number) > 0) {
            refusal = QString::fromUtf8(kDuplicateRegistration);
            throw ReportedFailure("duplicate registration");
        }
        // ID is not among the written fields, so the number never changes.
        db.update(kTable, aircraft_fields(input), QStringLiteral("ID = ?"), {input.number});
    });
    tell_refusal(refusal);
    return ok;
}

}  // namespace velmora
