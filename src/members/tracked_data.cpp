/*
 * Checks, lists, adds, changes and deletes kvalifikacie rows. Add and change pass through
 * may_write, which asks for the members right and runs check_tracked_item before any transaction
 * begins; deletion asks only for the right. Change and delete go through run_row_write, which is
 * given kTrackedItemGone to report a row deleted on another PC.
 */
#include "members/tracked_data.h"

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "members/member_list.h"
#include "members/member_records.h"

namespace velmora {

namespace {

// Each operation passes its own label, which is the label a failure is reported under.
WriteContext context(const char *label) { return {QString::fromLatin1(kTrackedDataWindow), QString::fromLatin1(label), QString(), false}; }

// Converts the trimmed texts without checking them, so it relies on check_tracked_item having
// passed. A text that does not convert would become 0.
QList<Field> item_fields(const TrackedItemInput &in)
{
    return {{QStringLiteral("ID"), in.memberNumber.trimmed().toLongLong()},
            {QStringLiteral("id_typ_kvalifikacie"), in.typeId.trimmed().toLongLong()},
            {QStringLiteral("datum"), date_value(parse_date_text(in.date.trimmed()))}};
}

// The routine is the last gate: a caller without the dialog cannot store
// what the dialog would refuse. Told before any transaction begins.
bool may_write(const Db &db, const WriteContext &ctx, const TrackedItemInput &in)
{
    if (!ensure_members_right()) return false;
    return check_before_write(db, ctx, QString::fromUtf8(kTrackedDataDialogCaption), [&] { return check_tracked_item(db, in); });
}

}  // namespace

QString tracked_data_caption(const QString &spojenePole) { return QStringLiteral("Prehľad kvalifikácií člena - ") + spojenePole; }

QString tracked_data_report_name(qint64 memberNumber) { return QStringLiteral("kvalikacia") + QString::number(memberNumber); }

ListQuery tracked_data_list(qint64 memberNumber)
{
    ListQuery q;
    q.baseSql = QStringLiteral(
        "SELECT kvalifikacie.id_kvalifikacia, typ_kvalifikacie.text_, kvalifikacie.datum, kvalifikacie.id_typ_kvalifikacie, "
        "kvalifikacie.ID FROM (kvalifikacie LEFT JOIN osoba ON kvalifikacie.ID = osoba.ID) LEFT JOIN typ_kvalifikacie ON "
        "kvalifikacie.id_typ_kvalifikacie = typ_kvalifikacie.ID WHERE kvalifikacie.ID = ?");
    q.baseParams = {memberNumber};
    q.kinds = {{QStringLiteral("id_kvalifikacia"), ColumnKind::Number},
               {QStringLiteral("datum"), ColumnKind::Date},
               {QStringLiteral("id_typ_kvalifikacie"), ColumnKind::Number},
               {QStringLiteral("id"), ColumnKind::Number}};
    // The single key is datum, with no descending flag given.
    q.order = {{QStringLiteral("datum")}};
    return q;
}

// The first failing check wins: required fields first, then the date, then the member, then the
// type.
QString check_tracked_item(const Db &db, const TrackedItemInput &in)
{
    const QString date = in.date.trimmed();
    if (in.memberNumber.trimmed().isEmpty() || in.typeId.trimmed().isEmpty() || date.isEmpty())
        return QStringLiteral("Zadajte člena, typ detailu a dátum platnosti, prosím.");
    // An impossible date or one before 1800 would be stored as 1.1.1000.
    if (!is_valid_date_text(date)) return QString::fromUtf8(kNotDateMessage);
    if (!get_member_display_name_by_id(db, in.memberNumber))
        return QStringLiteral("Člen číslo ") + in.memberNumber.trimmed() + QStringLiteral(" neexistuje.");
    if (!get_qualification_type_text_by_id(db, in.typeId))
        return QStringLiteral("Typ detailu číslo ") + in.typeId.trimmed() + QStringLiteral(" neexistuje.");
    return {};
}

qint64 add_tracked_item(const Db &db, const TrackedItemInput &in)
{
    const WriteContext ctx = context("nova kvalifikacia");
    if (!may_write(db, ctx, in)) return 0;
    qint64 key = 0;
    // The new row is found by its own key: another PC may add one at once.
    const bool ok =
        run_write(db, ctx, [&] { key = db.insert(QStringLiteral("kvalifikacie"), item_fields(in), QStringLiteral("id_kvalifikacia")); });
    // A key set before a failed commit is not returned.
    return ok ? key : 0;
}

bool change_tracked_item(const Db &db, qint64 key, const TrackedItemInput &in)
{
    const WriteContext ctx = context("editacia kvalifikacie");
    if (!may_write(db, ctx, in)) return false;
    // The update's result is what run_row_write uses to tell a row deleted meanwhile from one that
    // was changed.
    return run_row_write(db, ctx, QString::fromUtf8(kTrackedItemGone), QString::fromUtf8(kTrackedDataDialogCaption), [&] {
        return db.update(QStringLiteral("kvalifikacie"), item_fields(in), QStringLiteral("id_kvalifikacia = ?"), {key});
    });
}

bool delete_tracked_item(const Db &db, qint64 key)
{
    // Only the members right is asked for here. There is no input to check, and asking the
    // question is the caller's job.
    if (!ensure_members_right()) return false;
    return run_row_write(db, context("zmazanie kvalifikacie"), QString::fromUtf8(kTrackedItemGone),
                         QString::fromUtf8(kTrackedDataDeleteCaption),
                         [&] { return db.execAffected(QStringLiteral("DELETE FROM kvalifikacie WHERE id_kvalifikacia = ?"), {key}); });
}

}  // namespace velmora
