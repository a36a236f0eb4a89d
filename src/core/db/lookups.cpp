/*
 * Translates between the texts an entry dialog shows and the numeric ids the records store, for
 * code tables, members, aircraft and prices. Each direction builds one parameterised SELECT, and
 * when several rows match, an ORDER BY on the key keeps the first. Id text is first passed through
 * whole_number, so malformed ids never reach the database. Table and column names come from the
 * kCodeTables constants or literals; only user values are bound. The LookupPair factories wrap
 * these routines in lambdas that run a fresh query on every call.
 */
#include "core/db/lookups.h"

#include <QSqlQuery>

#include "core/db/sql_functions.h"

namespace velmora {

namespace {

// The id column's spelling differs between tables ("id" or "ID"), so it is kept per table and
// spliced into the SQL as written.
struct CodeTableDef {
    CodeTable table;
    const char *name;
    const char *idColumn;
};

// Label columns are text_ and keys kluc in every code table.
constexpr CodeTableDef kCodeTables[] = {
    {CodeTable::MembershipType, "typ_clenstva", "id"},
    {CodeTable::PaymentMethod, "sposob_platby", "id"},
    {CodeTable::PaymentType, "typ_platby", "id"},
    {CodeTable::AircraftType, "typ_lietadla", "id"},
    {CodeTable::TaskType, "typ_ulohy", "id"},
    {CodeTable::LaunchType, "typ_startu", "id"},
    {CodeTable::FlightKind, "typ_druhu_letu", "ID"},
    {CodeTable::PriceType, "typ_ceny", "id"},
    {CodeTable::FlightType, "typ_letu", "id"},
    {CodeTable::OwnershipType, "typ_vlastnictva", "id"},
    {CodeTable::FuelType, "typ_PHM", "id"},
    {CodeTable::QualificationType, "typ_kvalifikacie", "ID"},
    {CodeTable::NumberType, "typ_cisla", "id"},
    {CodeTable::DateType, "typ_datumu", "id"},
    {CodeTable::InspectionType, "typ_prehliadky", "id"},
};

// Linear scan over the fifteen entries, which is cheap enough to repeat on every lookup.
const CodeTableDef &def_of(CodeTable table)
{
    for (const CodeTableDef &d : kCodeTables)
        if (d.table == table) return d;
    return kCodeTables[0];  // unreachable: every enumerator is listed
}

// Id fields accept pasted text: anything but a whole number names no row.
std::optional<qint64> whole_number(const QString &text)
{
    // " 12 " gives 12, and "-5" gives -5. "-", "1e3" and "" give nullopt. A minus sign counts only
    // in first place with digits after it. Digits that isDigit accepts but toLongLong rejects, and
    // values too large for qint64, fail the ok check.
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!t[i].isDigit() && !(i == 0 && t[i] == u'-' && t.size() > 1)) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// The first row's columns, or nullopt when no row matches.
std::optional<QSqlQuery> first_row(const Db &db, const QString &sql, const QVariantList &params)
{
    // The query returned is already positioned on its first row, so callers read value() straight
    // away.
    QSqlQuery q = db.exec(sql, params);
    if (!q.next()) return std::nullopt;
    return q;
}

std::optional<QString> first_value(const Db &db, const QString &sql, const QVariantList &params)
{
    const auto row = first_row(db, sql, params);
    if (!row) return std::nullopt;
    return row->value(0).toString();
}

// Appends the kind's value to params and returns the clause that binds it. The caller must append
// the clause after the placeholders whose values are already in params, so the order of "?"
// matches. Any adds neither a clause nor a value.
QString aircraft_condition(AircraftKind kind, QVariantList &params)
{
    switch (kind) {
        case AircraftKind::Glider:
            params << QVariant(true);
            return QStringLiteral(" AND bezmoto = ?");
        case AircraftKind::Motor:
            params << QVariant(false);
            return QStringLiteral(" AND bezmoto = ?");
        case AircraftKind::TowPlane:
            params << QVariant(true);
            return QStringLiteral(" AND vlecna = ?");
        case AircraftKind::Any:
            break;
    }
    return QString();
}

}  // namespace

QString code_table_name(CodeTable table) { return QString::fromLatin1(def_of(table).name); }

void RowChecks::member(qint64 number)
{
    // Each check is one EXISTS column that yields 0 or 1, so firstMissing can read every answer
    // from a single row.
    checks_.append(QStringLiteral("EXISTS (SELECT 1 FROM osoba WHERE ID = ?)"));
    params_.append(number);
}

void RowChecks::aircraft(qint64 number)
{
    checks_.append(QStringLiteral("EXISTS (SELECT 1 FROM lietadlo WHERE ID = ?)"));
    params_.append(number);
}

void RowChecks::code(CodeTable table, qint64 id)
{
    const CodeTableDef &d = def_of(table);
    // The name and id column come from kCodeTables; only the id is bound.
    checks_.append(QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)").arg(QLatin1String(d.name), QLatin1String(d.idColumn)));
    params_.append(id);
}

int RowChecks::firstMissing(const Db &db) const
{
    // With no checks there is nothing to ask, and no statement is sent.
    if (checks_.isEmpty()) return -1;
    // A SELECT with no FROM evaluates every EXISTS at once. If no row comes back at all, the loop
    // reports index 0 as missing.
    const std::optional<QVariantList> found = db.firstRow(QStringLiteral("SELECT ") + checks_.join(QStringLiteral(", ")), params_);
    for (int i = 0; i < checks_.size(); ++i)
        if (!found || int_of(found->value(i)) == 0) return i;
    return -1;
}

std::optional<QString> find_code_id_by_text(const Db &db, CodeTable table, const QString &text)
{
    // An empty label never matches; among equal labels the lowest kluc wins.
    if (text.isEmpty()) return std::nullopt;
    const CodeTableDef &d = def_of(table);
    return first_value(
        db, QStringLiteral("SELECT %1 FROM %2 WHERE text_ = ? ORDER BY kluc").arg(QLatin1String(d.idColumn), QLatin1String(d.name)),
        {text});
}

std::optional<QString> get_code_text_by_id(const Db &db, CodeTable table, const QString &id)
{
    // An id that is not a whole number returns nullopt before any query is made.
    const auto number = whole_number(id);
    if (!number) return std::nullopt;
    const CodeTableDef &d = def_of(table);
    return first_value(
        db, QStringLiteral("SELECT text_ FROM %2 WHERE %1 = ? ORDER BY kluc").arg(QLatin1String(d.idColumn), QLatin1String(d.name)),
        {*number});
}

QString member_display_text(const QString &spojenePole, const QString &jik)
{
    // ("Novák Ján", "123") gives "Novák Ján/123"; ("Novák Ján", "") gives "Novák Ján".
    return jik.isEmpty() ? spojenePole : spojenePole + u'/' + jik;
}

std::optional<QString> find_member_id_by_display_name(const Db &db, const QString &displayText)
{
    if (displayText.isEmpty()) return std::nullopt;
    // The split is at the first slash only: "A/B/C" looks for name "A" and JIK "B/C". "Novák Ján/"
    // leaves JIK empty, so only the name is compared.
    const qsizetype slash = displayText.indexOf(u'/');
    const QString name = slash < 0 ? displayText : displayText.left(slash);
    const QString jik = slash < 0 ? QString() : displayText.mid(slash + 1);
    QString sql = QStringLiteral("SELECT ID FROM osoba WHERE spojene_pole = ?");
    QVariantList params{name};
    if (!jik.isEmpty()) {
        sql += QStringLiteral(" AND JIK = ?");
        params << jik;
    }
    return first_value(db, sql + QStringLiteral(" ORDER BY id_osoba"), params);
}

std::optional<QString> get_member_display_name_by_id(const Db &db, const QString &memberNumber)
{
    const auto number = whole_number(memberNumber);
    if (!number) return std::nullopt;
    const auto row = first_row(db, QStringLiteral("SELECT spojene_pole, JIK FROM osoba WHERE ID = ? ORDER BY id_osoba"), {*number});
    if (!row) return std::nullopt;
    return member_display_text(row->value(0).toString(), row->value(1).toString());
}

std::optional<QString> find_aircraft_id_by_registration(const Db &db, AircraftKind kind, const QString &registration)
{
    if (registration.isEmpty()) return std::nullopt;
    QVariantList params{registration};
    // The registration is already in params, so the kind's value follows it, matching the order of
    // the placeholders.
    const QString condition = aircraft_condition(kind, params);
    return first_value(
        db, QStringLiteral("SELECT ID FROM lietadlo WHERE imatrikulacia = ?") + condition + QStringLiteral(" ORDER BY id_lietadlo"),
        params);
}

std::optional<QString> get_aircraft_registration_by_id(const Db &db, AircraftKind kind, const QString &aircraftNumber)
{
    const auto number = whole_number(aircraftNumber);
    if (!number) return std::nullopt;
    QVariantList params{*number};
    const QString condition = aircraft_condition(kind, params);
    return first_value(
        db, QStringLiteral("SELECT imatrikulacia FROM lietadlo WHERE ID = ?") + condition + QStringLiteral(" ORDER BY id_lietadlo"),
        params);
}

bool has_ifr_equipment(const Db &db, const QString &registration)
{
    if (registration.isEmpty()) return false;
    // The flag is bound as true, not written as a literal, so the comparison follows whatever
    // boolean binding the driver uses.
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM lietadlo WHERE imatrikulacia = ? AND ifr = ?"), {registration, true})) > 0;
}

QStringList ifr_registrations(const Db &db)
{
    QStringList out;
    // Grouped rather than DISTINCT: PostgreSQL orders a DISTINCT only by
    // what it selects, and the collation makes the order an expression.
    QSqlQuery q = db.exec(QStringLiteral("SELECT imatrikulacia FROM lietadlo WHERE ifr = ? GROUP BY imatrikulacia ORDER BY ") +
                              slovak_order(db, QStringLiteral("imatrikulacia")),
                          {true});
    while (q.next()) out << q.value(0).toString();
    return out;
}

bool flight_group_exists(const Db &db, qint64 groupId)
{
    // Any count above zero means the group id is taken.
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM let WHERE id_skupina = ?"), {groupId})) > 0;
}

QString price_display_text(const QString &typCeny, const QString &cena) { return typCeny + QStringLiteral(" (") + cena + u')'; }

std::optional<QString> find_price_id_by_text(const Db &db, const QString &aircraftNumber, const QString &priceText)
{
    // A paren at -1 (none) or 0 (nothing before it) leaves no type part.
    const qsizetype paren = priceText.indexOf(u'(');
    // Without "(" the type part is empty, and an empty type names no price.
    if (paren <= 0) return std::nullopt;
    QString typePart = priceText.left(paren);
    // chop drops the single character before "(", whatever it is. "Hodina (12,50)" gives "Hodina",
    // while "A(1)" gives "" and so nullopt.
    typePart.chop(1);
    const auto aircraft = whole_number(aircraftNumber);
    if (typePart.isEmpty() || !aircraft) return std::nullopt;
    return first_value(db, QStringLiteral("SELECT ID FROM cena WHERE id_lietadlo = ? AND typ_ceny = ? ORDER BY id_cena"),
                       {*aircraft, typePart});
}

std::optional<QString> get_price_text_by_id(const Db &db, const QString &aircraftNumber, const QString &priceId)
{
    const auto price = whole_number(priceId);
    const auto aircraft = whole_number(aircraftNumber);
    // Both numbers must be whole; a price id only counts under the chosen aircraft.
    if (!price || !aircraft) return std::nullopt;
    const auto row = first_row(db, QStringLiteral("SELECT typ_ceny, cena_ FROM cena WHERE id_lietadlo = ? AND ID = ? ORDER BY id_cena"),
                               {*aircraft, *price});
    if (!row) return std::nullopt;
    return price_display_text(row->value(0).toString(), row->value(1).toString());
}

QString get_member_balance_text(const Db &db, const QString &memberNumber)
{
    // The fallback stays "0.00" when the number is not whole or no member has it. Otherwise konto
    // is passed through money_of and shown with two decimals.
    QString result = QStringLiteral("0.00");
    const auto number = whole_number(memberNumber);
    if (!number) return result;
    const auto row = first_row(db, QStringLiteral("SELECT konto FROM osoba WHERE ID = ? ORDER BY id_osoba"), {*number});
    if (row) result = money_of(row->value(0)).toDisplay(2);
    return result;
}

bool number_starts_with(const Db &db, const QString &table, const QString &column, const QString &digits, const QString &andCondition,
                        const QVariantList &params)
{
    // Only ASCII 0–9 pass, so no "%" or "_" from the user can enter the LIKE pattern.
    if (digits.isEmpty()) return false;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return false;
    // The pattern goes first because LIKE's "?" precedes those of andCondition. For example, "1"
    // matches ids 1, 12 and 105.
    QVariantList values{digits + u'%'};
    values += params;
    return db
        .firstRow(
            QStringLiteral("SELECT 1 FROM %1 WHERE CAST(%2 AS TEXT) LIKE ?").arg(table, column) + andCondition + QStringLiteral(" LIMIT 1"),
            values)
        .has_value();
}

LookupPair code_table_lookup(const Db &db, CodeTable table)
{
    // Each lambda captures db and table by value and runs its query when called, so the pair
    // always reflects the current rows.
    return {[db, table](const QString &id) { return get_code_text_by_id(db, table, id); },
            [db, table](const QString &text) { return find_code_id_by_text(db, table, text); },
            [db, table](const QString &digits) {
                const CodeTableDef &d = def_of(table);
                return number_starts_with(db, QLatin1String(d.name), QLatin1String(d.idColumn), digits);
            }};
}

LookupPair member_lookup(const Db &db)
{
    return {[db](const QString &id) { return get_member_display_name_by_id(db, id); },
            [db](const QString &text) { return find_member_id_by_display_name(db, text); },
            [db](const QString &digits) { return number_starts_with(db, QStringLiteral("osoba"), QStringLiteral("ID"), digits); }};
}

LookupPair aircraft_lookup(const Db &db, AircraftKind kind)
{
    return {[db, kind](const QString &id) { return get_aircraft_registration_by_id(db, kind, id); },
            [db, kind](const QString &text) { return find_aircraft_id_by_registration(db, kind, text); },
            [db, kind](const QString &digits) {
                QVariantList params;
                // params starts empty on each call, so only the kind's value is bound after the
                // digit pattern.
                const QString condition = aircraft_condition(kind, params);
                return number_starts_with(db, QStringLiteral("lietadlo"), QStringLiteral("ID"), digits, condition, params);
            }};
}

LookupPair price_lookup(const Db &db, std::function<QString()> aircraftNumber)
{
    // aircraftNumber() is asked on every call, not once when the pair is built.
    return {[db, aircraftNumber](const QString &id) { return get_price_text_by_id(db, aircraftNumber(), id); },
            [db, aircraftNumber](const QString &text) { return find_price_id_by_text(db, aircraftNumber(), text); },
            [db, aircraftNumber](const QString &digits) {
                // When the aircraft number is not whole, the && short-circuits and no query is
                // run.
                const auto aircraft = whole_number(aircraftNumber());
                return aircraft && number_starts_with(db, QStringLiteral("cena"), QStringLiteral("ID"), digits,
                                                      QStringLiteral(" AND id_lietadlo = ?"), {*aircraft});
            }};
}

}  // namespace velmora
