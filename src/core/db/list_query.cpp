/*
 * Builds the SQL of a list window around a base SELECT, wrapped as the subquery "q": the date
 * range, filter conditions, sort keys, row count and distinct values of one column. Every value is
 * a bound parameter, and a column name reaches the SQL only after column() has matched it to the
 * list's own fields. attach must run first: it sets the dialect, registers the fold function and
 * reads the field names, and the text fields, from an empty run of the base query. Each builder
 * starts its params from baseParams and then appends them in the order their marks appear: date
 * bounds first, then each filter condition. display_text turns a stored value into the text the
 * list shows, and distinctValues uses that text to drop values that look alike.
 */
#include "core/db/list_query.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>

#include "core/base/money.h"
#include "core/base/value_texts.h"
#include "core/db/sql_functions.h"

namespace velmora {
namespace {

// Guards column(): a field name is pasted into the SQL, so only letters, digits and underscores
// pass, and the name may not start with a digit.
bool plain_identifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// The backslash is doubled first, so the backslashes added for % and _ are not doubled again. The
// result is paired with ESCAPE '\' in condition(). For example, "50%_a" becomes "50\%\_a".
QString like_pattern(const QString &text)
{
    QString p = text;
    p.replace(u'\\', QLatin1String("\\\\"));
    p.replace(u'%', QLatin1String("\\%"));
    p.replace(u'_', QLatin1String("\\_"));
    return p;
}

// Puts a filter value into the form the column stores, so that the comparison matches. Dates go
// through date_value, whether they come as a QDate or as text. Amounts become four-decimal text,
// which condition() then casts. A number that reads as an integer binds as one ("7" gives 7); any
// other number binds as amount text. A null Text or Hours value binds as an empty string, not
// NULL, so that "= ?" still compares.
QVariant bound_value(const QVariant &v, ColumnKind kind)
{
    switch (kind) {
        case ColumnKind::Date:
            if (v.metaType().id() == QMetaType::QDate) return date_value(v.toDate());
            return date_value(parse_date_text(v.toString()));
        case ColumnKind::Bool:
            return QVariant(v.toBool());
        case ColumnKind::Money:
            return Money::parse(v.toString()).toText(4);
        case ColumnKind::Number: {
            bool ok = false;
            const qlonglong i = v.toString().trimmed().toLongLong(&ok);
            if (ok) return QVariant(i);
            const Money m = Money::parse(v.toString());
            return m.toText(4);
        }
        case ColumnKind::Text:
        case ColumnKind::Hours:
            break;
    }
    return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
}

}  // namespace

// The kinds are keyed by lower-case name; a field without an entry counts as Text.
ColumnKind ListQuery::kindOf(const QString &field) const { return kinds.value(field.toLower(), ColumnKind::Text); }

bool ListQuery::hasField(const QString &field) const
{
    for (const QString &f : fields)
        if (f.compare(field, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Refuses any name that is not a plain identifier or one of the list's fields, rather than letting
// it into the SQL. The "q." prefix names the subquery alias that from() gives.
QString ListQuery::column(const QString &field) const
{
    if (!plain_identifier(field) || !hasField(field))
        throw DbError(QStringLiteral("list"), QStringLiteral("Pole \"%1\" nie je stĺpcom zoznamu.").arg(field));
    return QStringLiteral("q.") + field;
}

// Trailing semicolons are stripped because the base query is put inside parentheses, where a ";"
// would be a syntax error.
QString ListQuery::from() const
{
    QString base = baseSql.trimmed();
    while (base.endsWith(u';')) base.chop(1);
    return QStringLiteral(" FROM (") + base + QStringLiteral(") q");
}

// Returns no rows but still carries a record with the column names and types, which attach()
// reads.
QString ListQuery::fieldsSql() const { return QStringLiteral("SELECT *") + from() + QStringLiteral(" WHERE 1 = 0"); }

QString ListQuery::sortExpression(const QString &field) const
{
    const QString c = column(field);
    // Only amounts need a numeric expression; every other kind sorts by the column itself.
    if (kindOf(field) != ColumnKind::Money) return c;
    // Amounts are texts; ordering them as texts would put "9.00" after "10.00".
    // SQLite's CAST takes "" (and any text that is no number) as 0; PostgreSQL
    // refuses such a text, which would fail the whole list, so it gets the
    // same 0 explicitly.
    return dialect == Dialect::PostgreSQL
               ? QStringLiteral("CASE WHEN TRIM(%1) ~ '^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)$' THEN CAST(TRIM(%1) AS NUMERIC) ELSE 0 END")
                     .arg(c)
               : QStringLiteral("CAST(%1 AS REAL)").arg(c);
}

QString ListQuery::orderExpression(const QString &field) const
{
    const QString c = column(field);
    switch (kindOf(field)) {
        case ColumnKind::Money:
            return sortExpression(field);
        case ColumnKind::Hours:
            // "598:10" before "1245:30"; a text that is no time first, as
            // an empty value is.
            if (dialect == Dialect::SQLite) return foldFunction ? QStringLiteral("velmora_minutes(%1)").arg(c) : c;
            // Turns "h:m" text into minutes. "598:10" gives 598*60+10 = 35890. "-1:30" gives -60 -
            // ABS(30) = -90, so the minutes follow the hours' sign. Text that fails the pattern
            // falls through the outer CASE, which has no ELSE, to NULL; orderKeys() puts NULL
            // first in an ascending list.
            return QStringLiteral(
                       "CASE WHEN %1 ~ '^[[:space:]]*[-+]?[0-9]{1,9}[[:space:]]*:[[:space:]]*[-+]?[0-9]{1,9}[[:space:]]*$' "
                       "THEN CASE WHEN LTRIM(%1) LIKE '-%' "
                       "THEN CAST(SPLIT_PART(%1, ':', 1) AS BIGINT) * 60 - ABS(CAST(SPLIT_PART(%1, ':', 2) AS BIGINT)) "
                       "ELSE CAST(SPLIT_PART(%1, ':', 1) AS BIGINT) * 60 + CAST(SPLIT_PART(%1, ':', 2) AS BIGINT) END END")
                .arg(c);
        case ColumnKind::Text:
            // A column the database keeps as a number or a date takes no
            // collation on PostgreSQL; SQLite compares such values before
            // any collation is asked.
            if (dialect == Dialect::SQLite) return foldFunction ? slovak_order(dialect, c) : c;
            // Only fields that attach() found reported as strings get the collation.
            return textFields.contains(field.toLower()) ? slovak_order(dialect, c) : c;
        default:
            return c;
    }
}

QString ListQuery::textExpression(const QString &field) const
{
    // PostgreSQL has no LIKE or comparison with '' on a number or a date.
    const QString c = column(field);
    // Amounts are left as they are because they are already text.
    return dialect == Dialect::PostgreSQL && kindOf(field) != ColumnKind::Money ? QStringLiteral("CAST(%1 AS TEXT)").arg(c) : c;
}

QString ListQuery::condition(const FilterCondition &c, QVariantList *params) const
{
    const ColumnKind kind = kindOf(c.field);
    const QString col = column(c.field);
    // An amount is compared as a number on both sides: the column through sortExpression, and the
    // bound text through a CAST. Each compare() appends exactly one parameter for its one mark.
    const QString left = kind == ColumnKind::Money ? sortExpression(c.field) : col;
    const QString right = kind != ColumnKind::Money        ? QStringLiteral("?")
                          : dialect == Dialect::PostgreSQL ? QStringLiteral("CAST(? AS NUMERIC)")
                                                           : QStringLiteral("CAST(? AS REAL)");
    const auto compare = [&](const char *op) {
        params->append(bound_value(c.value, kind));
        return left + u' ' + QLatin1String(op) + u' ' + right;
    };
    switch (c.op) {
        case FilterCondition::Equal:
            return compare("=");
        case FilterCondition::NotEqual:
            return compare("<>");
        case FilterCondition::Less:
            return compare("<");
        case FilterCondition::LessOrEqual:
            return compare("<=");
        case FilterCondition::Greater:
            return compare(">");
        case FilterCondition::GreaterOrEqual:
            return compare(">=");
        case FilterCondition::StartsWith:
            params->append(like_pattern(c.value.toString()) + u'%');
            return textExpression(c.field) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        case FilterCondition::Contains:
            params->append(u'%' + like_pattern(c.value.toString()) + u'%');
            return textExpression(c.field) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        case FilterCondition::StartsWithNoCase:
        case FilterCondition::ContainsNoCase: {
            // The pattern is case-folded in Qt. The column is lowered on PostgreSQL, or folded by
            // velmora_fold once that is registered. Otherwise SQLite's own LIKE, which ignores
            // case only for ASCII letters, is left to match.
            const QString folded = like_pattern(c.value.toString().toCaseFolded());
            params->append(c.op == FilterCondition::StartsWithNoCase ? folded + u'%' : u'%' + folded + u'%');
            const QString expr = dialect == Dialect::PostgreSQL ? QStringLiteral("LOWER(%1)").arg(textExpression(c.field))
                                 : foldFunction                 ? QStringLiteral("velmora_fold(%1)").arg(col)
                                                                : col;
            return expr + QStringLiteral(" LIKE ? ESCAPE '\\'");
        }
        case FilterCondition::In: {
            const QVariantList values = c.value.toList();
            // An empty list matches no row instead of producing the invalid "IN ()".
            if (values.isEmpty()) return QStringLiteral("1 = 0");
            QStringList marks;
            for (const QVariant &v : values) {
                params->append(bound_value(v, kind));
                marks.append(right);
            }
            return left + QStringLiteral(" IN (") + marks.join(QLatin1String(", ")) + u')';
        }
        case FilterCondition::IsNull:
            // For text-like kinds an empty string counts as null, since both show as an empty
            // cell.
            if (kind == ColumnKind::Text || kind == ColumnKind::Money || kind == ColumnKind::Hours)
                return QStringLiteral("(%1 IS NULL OR %2 = '')").arg(col, textExpression(c.field));
            return col + QStringLiteral(" IS NULL");
        case FilterCondition::IsNotNull:
            if (kind == ColumnKind::Text || kind == ColumnKind::Money || kind == ColumnKind::Hours)
                return QStringLiteral("(%1 IS NOT NULL AND %2 <> '')").arg(col, textExpression(c.field));
            return col + QStringLiteral(" IS NOT NULL");
    }
    // Reached only by an operator the switch does not name; such a condition filters nothing.
    return QStringLiteral("1 = 1");
}

QString ListQuery::whereSql(QVariantList *params) const
{
    QStringList parts;
    // The date bounds are inclusive and are appended before the filter conditions, so their
    // parameters come first, matching the order of their marks.
    if (!dateField.isEmpty()) {
        const QString col = column(dateField);
        if (dateFrom.isValid()) {
            parts.append(col + QStringLiteral(" >= ?"));
            params->append(date_value(dateFrom));
        }
        if (dateTo.isValid()) {
            parts.append(col + QStringLiteral(" <= ?"));
            params->append(date_value(dateTo));
        }
    }
    // Each condition is parenthesised so that an OR inside it cannot bind across the AND joins.
    for (const FilterCondition &c : filter) parts.append(u'(' + condition(c, params) + u')');
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QLatin1String(" AND "));
}

QString ListQuery::orderKeys() const
{
    QStringList keys;
    // Empty values come first in an ascending list as SQLite puts them;
    // PostgreSQL would put them last.
    const bool pg = dialect == Dialect::PostgreSQL;
    // On PostgreSQL, NULLS FIRST for ascending and NULLS LAST for descending copy SQLite, where
    // NULL sorts as the smallest value.
    for (const SortKey &k : order)
        keys.append(orderExpression(k.field) + (k.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
                    (!pg            ? QString()
                     : k.descending ? QStringLiteral(" NULLS LAST")
                                    : QStringLiteral(" NULLS FIRST")));
    return keys.join(QLatin1String(", "));
}

QString ListQuery::orderSql() const
{
    const QString keys = orderKeys();
    return keys.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + keys;
}

QString ListQuery::selectSql(QVariantList *params) const
{
    *params = baseParams;
    const QString where = whereSql(params);
    return QStringLiteral("SELECT *") + from() + where + orderSql();
}

QString ListQuery::countSql(QVariantList *params) const
{
    *params = baseParams;
    return QStringLiteral("SELECT COUNT(*)") + from() + whereSql(params);
}

QString ListQuery::distinctSql(const QString &field, QVariantList *params) const
{
    *params = baseParams;
    const QString col = column(field);
    const QString keys = orderKeys();
    // Each row numbered by its place in the list; a value's first place
    // orders the groups.
    return QStringLiteral("SELECT v FROM (SELECT ") + col + QStringLiteral(" AS v, ROW_NUMBER() OVER (") +
           (keys.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + keys) + QStringLiteral(") AS n") + from() + whereSql(params) +
           QStringLiteral(") d WHERE v IS NOT NULL GROUP BY v ORDER BY MIN(n)");
}

QString display_text(const QVariant &value, ColumnKind kind)
{
    if (value.isNull()) return QString();
    switch (kind) {
        case ColumnKind::Date:
            // SQLite keeps a date as "yyyy-MM-dd": read by hand, as QDate's
            // ISO reading is slow on a long list; anything else goes there.
            if (value.metaType().id() == QMetaType::QString) {
                const QString &s = *static_cast<const QString *>(value.constData());
                // Returns -1 for any non-digit. The "> '9'" test also rejects the non-ASCII digits
                // that isDigit accepts.
                const auto digits = [&](int from, int count) {
                    int n = 0;
                    for (int i = from; i < from + count; ++i) {
                        if (!s[i].isDigit() || s[i].unicode() > u'9') return -1;
                        n = n * 10 + (s[i].unicode() - u'0');
                    }
                    return n;
                };
                if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
                    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
                    if (y >= 0 && m >= 0 && d >= 0) return format_date(QDate(y, m, d));
                }
            }
            return format_date(date_of(value));
        case ColumnKind::Money: {
            const QString t = value.toString();
            // A blank amount shows as empty; text that does not parse as an amount is shown as it
            // stands.
            if (t.trimmed().isEmpty()) return QString();
            const auto m = Money::tryParse(t);
            return m ? m->toDisplay(2) : t;
        }
        case ColumnKind::Bool:
            // SQLite gives a flag as an integer: read without a conversion.
            if (value.metaType().id() == QMetaType::LongLong)
                return *static_cast<const qlonglong *>(value.constData()) ? QStringLiteral("True") : QStringLiteral("False");
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case ColumnKind::Number:
            // An integer, as SQLite gives most numbers, has no point to turn.
            if (value.metaType().id() == QMetaType::LongLong) return QString::number(*static_cast<const qlonglong *>(value.constData()));
            // A double is shown with up to 15 significant digits in the locale's form and without
            // group separators; any other type just has its points turned into commas.
            if (value.metaType().id() == QMetaType::Double) {
                QLocale l;
                l.setNumberOptions(QLocale::OmitGroupSeparator);
                return l.toString(value.toDouble(), 'g', 15);
            }
            return value.toString().replace(u'.', u',');
        case ColumnKind::Text:
        case ColumnKind::Hours:
            break;
    }
    return value.toString();
}

void ListQuery::attach(const Db &db)
{
    dialect = db.dialect();
    // The fold function is registered only while none is known, so a later attach to the same
    // query does not register it again.
    if (!foldFunction) foldFunction = register_fold_function(db);
    // Fields are read only when the list is still empty. A field list set beforehand is kept, and
    // textFields is then left as it was.
    if (fields.isEmpty()) {
        const QSqlRecord r = db.exec(fieldsSql(), baseParams).record();
        textFields.clear();
        for (int i = 0; i < r.count(); ++i) {
            fields.append(r.fieldName(i));
            if (r.field(i).metaType().id() == QMetaType::QString) textFields.append(r.fieldName(i).toLower());
        }
    }
}

int ListQuery::count(const Db &db) const
{
    QVariantList params;
    const QString sql = countSql(&params);
    // When scalar() finds no row it returns an invalid QVariant, which toLongLong turns into 0.
    return int(db.scalar(sql, params).toLongLong());
}

QSqlQuery ListQuery::run(const Db &db) const
{
    QVariantList params;
    const QString sql = selectSql(&params);
    // The gateway hands the rows to the caller to read once, front to back:
    // on SQLite forward-only, so that no copy of every row read is kept; on
    // PostgreSQL whole, so that the next statement on the connection cannot
    // take the rest.
    return db.exec(sql, params);
}

std::unique_ptr<RowStream> ListQuery::stream(const Db &db) const
{
    QVariantList params;
    const QString sql = selectSql(&params);
    // The stream gets the finished SQL and its parameters, and reads the rows itself as they come.
    return std::make_unique<RowStream>(db, sql, params);
}

QList<std::pair<QString, QVariant>> ListQuery::distinctValues(const Db &db, const QString &field) const
{
    QVariantList params;
    const QString sql = distinctSql(field, &params);
    QSqlQuery rows = db.exec(sql, params);
    const ColumnKind kind = kindOf(field);
    QList<std::pair<QString, QVariant>> out;
    QSet<QString> seen;
    while (rows.next()) {
        const QVariant v = rows.value(0);
        const QString text = display_text(v, kind);
        // Different stored values can show as the same text. Only the first value for each text is
        // kept, which preserves the order from distinctSql, and empty texts are skipped.
        if (text.isEmpty() || seen.contains(text)) continue;
        seen.insert(text);
        out.append({text, v});
    }
    return out;
}

}  // namespace velmora
