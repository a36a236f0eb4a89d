/*
 * Counts or deletes the rows of one related table that refer to a member or aircraft. The selector
 * number picks the table, the reference column and the counted column from kSelectors. The id text
 * must parse as a whole number, and it is bound as a value rather than pasted into the statement.
 * An unknown selector or a bad id raises DbError before any statement runs.
 */
#include "core/db/related_rows.h"

namespace velmora {

namespace {

struct Selector {
    int number;
    const char *table;
    const char *reference;  // the column naming the member or aircraft
    // The column passed to count(), which counts only its non-NULL values among the matching rows.
    const char *counted;
};

constexpr Selector kSelectors[] = {
    {kMemberFlights, "let", "ID", "ID"},
    {kMemberFees, "clenstvo", "ID", "ID"},
    {kMemberBalanceRows, "obraty", "ID", "ID"},
    {kMemberCashBook, "pokladna", "ID", "ID"},
    {kMemberLogbook, "zapisnik", "ID", "ID"},
    {kAircraftFlights, "let", "id_lietadlo", "id_lietadlo"},
    {kAircraftPrices, "cena", "id_lietadlo", "id_lietadlo"},
    {kAircraftLogbook, "zapisnik", "id_lietadlo", "id_lietadlo"},
    {kMemberFlightPayments, "platba_za_let", "id_osoba", "ID"},
    {kAircraftFuel, "phm", "id_lietadlo", "id_PHM"},
    {kMemberFuel, "phm", "ID", "ID"},
    {kMemberTrackedData, "kvalifikacie", "ID", "ID"},
    {kAircraftTechnical, "sposobilost", "id_lietadlo", "id_sposobilost"},
    {kAircraftInspections, "prehliadky", "id_lietadlo", "id_lietadlo"},
};

const Selector &selector_of(int selector, const QString &operation)
{
    for (const Selector &s : kSelectors)
        if (s.number == selector) return s;
    // The message names the unknown selector number; operation names the routine that raised.
    throw DbError(operation, QStringLiteral("Neznámy výber tabuľky: %1").arg(selector));
}

// The original pasted the id into the statement, so an empty or mistyped id
// made it fail and the caller rolled back. Bound, such an id would silently
// match nothing; refusing it keeps the caller's rollback.
qint64 id_of(const QString &id, const QString &operation)
{
    bool ok = false;
    // Surrounding spaces are trimmed, so " 42 " gives 42. An empty text or "4x" fails to parse and
    // raises.
    const qint64 value = id.trimmed().toLongLong(&ok);
    if (!ok) throw DbError(operation, QStringLiteral("Neplatné číslo záznamu: \"%1\"").arg(id));
    return value;
}

}  // namespace

QString count_related_rows(const Db &db, int selector, const QString &id)
{
    const QString operation = QStringLiteral("count_related_rows");
    const Selector &s = selector_of(selector, operation);
    const qint64 value = id_of(id, operation);
    const QVariant count = db.scalar(QStringLiteral("SELECT count(%1) AS pocet FROM %2 WHERE %3 = ?")
                                         .arg(QLatin1String(s.counted), QLatin1String(s.table), QLatin1String(s.reference)),
                                     {value});
    // count() gives 0 when no row matches, so the text is "0".
    return QString::number(int_of(count));
}

void delete_related_rows(const Db &db, int selector, const QString &id)
{
    const QString operation = QStringLiteral("delete_related_rows");
    const Selector &s = selector_of(selector, operation);
    const qint64 value = id_of(id, operation);
    Transaction tx(db);
    // If the DELETE raises, commit is never reached.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(s.table), QLatin1String(s.reference)), {value});
    tx.commit();
}

}  // namespace velmora
