/*
 * Builds the data of one member's account history: the caption from osoba, the obraty list query
 * with the global date filter, and typed date bounds stored on a ListQuery. Each date bound is
 * checked before anything on the query is changed.
 */
#include "members/account_history.h"

#include "core/base/value_texts.h"
#include "core/settings/date_filter.h"

namespace velmora {

QString account_history_caption(const Db &db, qint64 memberNumber)
{
    // For a missing member the scalar is an invalid QVariant whose text is empty, so the caption
    // is just "Stavy konta - ".
    return QStringLiteral("Stavy konta - ") +
           db.scalar(QStringLiteral("SELECT spojene_pole FROM osoba WHERE ID = ?"), {memberNumber}).toString();
}

ListQuery account_history_query(qint64 memberNumber)
{
    ListQuery q;
    q.baseSql = QStringLiteral("SELECT id_obraty, ID, datum, suma FROM obraty WHERE ( datum is not null )");
    // The global date filter is appended before the member condition, so its parameters come
    // before memberNumber in baseParams, matching the order of the placeholders.
    append_date_filter(q.baseSql, q.baseParams);
    q.baseSql += QStringLiteral(" AND ID = ?");
    q.baseParams << memberNumber;
    q.kinds.insert(QStringLiteral("id_obraty"), ColumnKind::Number);
    q.kinds.insert(QStringLiteral("id"), ColumnKind::Number);
    q.kinds.insert(QStringLiteral("datum"), ColumnKind::Date);
    q.kinds.insert(QStringLiteral("suma"), ColumnKind::Money);
    // Rows are ordered by datum, and rows of the same day by their id_obraty key.
    q.order = {{QStringLiteral("datum"), true}, {QStringLiteral("id_obraty"), true}};
    return q;
}

bool set_typed_date_range(ListQuery &q, const QString &field, const QString &od, const QString &doDate)
{
    // Typed dates were compared as text, which depends on how they were
    // typed; read as dates they bound the rows of their own days too.
    const QString from = od.trimmed(), to = doDate.trimmed();
    // Both texts are checked before any field is set, so a refusal leaves q exactly as it was.
    if (!is_valid_date_text(from) || !is_valid_date_text(to)) return false;
    // One empty side gives an invalid QDate, an open bound: "od" typed and "do" empty sets
    // dateField and dateFrom, and leaves dateTo invalid.
    q.dateField = from.isEmpty() && to.isEmpty() ? QString() : field;
    q.dateFrom = from.isEmpty() ? QDate() : parse_date_text(from);
    q.dateTo = to.isEmpty() ? QDate() : parse_date_text(to);
    return true;
}

}  // namespace velmora
