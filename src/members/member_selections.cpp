#include "members/member_selections.h"

#include "core/settings/settings.h"
#include "members/member_list.h"

namespace velmora {

namespace {

// The fee rows of one member and type within a range of years; the years
// are counted once each, so a year paid twice cannot stand in for a missing
// one.
const QString kYearsPaid = QStringLiteral(
    "(SELECT COUNT(DISTINCT za_rok) FROM clenstvo WHERE clenstvo.ID = %1 AND clenstvo.typ_clenstva = ? "
    "AND clenstvo.za_rok BETWEEN ? AND ?)");

// Every mark cleared and the selected ones set in one transaction: another
// PC's list, or a failure half-way, never sees a mixture of two selections.
bool run_selection(const Db &db, const QString &label, const QString &inputs, const QString &markSql, const QVariantList &markParams)
{
    if (!ensure_members_right()) return false;
    const WriteContext ctx{QString::fromLatin1(kMembersWindow), label, inputs, false};
    return run_write(db, ctx, [&] {
        db.exec(QStringLiteral("UPDATE osoba SET pravo_hlasovat = ?"), {false});
        if (!markSql.isEmpty()) db.exec(markSql, markParams);
    });
}

}  // namespace

bool has_membership_for_last_years(const Db &db, qint64 memberNumber, const QString &typeLabel, int years, int feeYear)
{
    if (years <= 0) return true;
    const QVariant paid =
        db.scalar(QStringLiteral("SELECT ") + kYearsPaid.arg(QStringLiteral("?")), {memberNumber, typeLabel, feeYear - years + 1, feeYear});
    return int_of(paid) == years;
}

bool has_membership_for_last_years(const Db &db, qint64 memberNumber, const QString &typeLabel)
{
    return has_membership_for_last_years(db, memberNumber, typeLabel, settings().pocet_phomo, member_fee_year());
}

bool select_voting_right(const Db &db, const QString &typeLabel, int years, int feeYear)
{
    const QString label = QStringLiteral("Právo hlasovať");
    const QString inputs = typeLabel + u' ' + QString::number(years) + u' ' + QString::number(feeYear);
    if (typeLabel.isEmpty()) return run_selection(db, label, inputs, QString(), {});
    if (years <= 0) return run_selection(db, label, inputs, QStringLiteral("UPDATE osoba SET pravo_hlasovat = ?"), {true});
    return run_selection(
        db, label, inputs,
        QStringLiteral("UPDATE osoba SET pravo_hlasovat = ? WHERE ") + kYearsPaid.arg(QStringLiteral("osoba.ID")) + QStringLiteral(" = ?"),
        {true, typeLabel, feeYear - years + 1, feeYear, years});
}

bool select_paid_membership(const Db &db, const QString &typeLabel, int feeYear)
{
    return run_selection(db, QStringLiteral("Výber podľa členstva"), typeLabel + u' ' + QString::number(feeYear),
                         QStringLiteral("UPDATE osoba SET pravo_hlasovat = ? WHERE EXISTS (SELECT 1 FROM clenstvo WHERE "
                                        "clenstvo.ID = osoba.ID AND clenstvo.typ_clenstva = ? AND clenstvo.za_rok = ?)"),
                         {true, typeLabel, feeYear});
}

bool select_unpaid_membership(const Db &db, int feeYear)
{
    return run_selection(db, unpaid_fees_caption(feeYear), QString::number(feeYear),
                         QStringLiteral("UPDATE osoba SET pravo_hlasovat = ? WHERE NOT EXISTS (SELECT 1 FROM clenstvo WHERE "
                                        "clenstvo.ID = osoba.ID AND clenstvo.za_rok = ?)"),
                         {true, feeYear});
}

QList<SortKey> member_selection_order(MemberSelection selection)
{
    // A list without ORDER BY would come in whatever order the database
    // finds its rows in; the key keeps the order of entry on every engine.
    if (selection == MemberSelection::VotingRight) return {{QStringLiteral("id_osoba"), false}};
    return {{QStringLiteral("priezvisko"), false}, {QStringLiteral("ID"), false}};
}

}  // namespace velmora
