#pragma once
// The SQL of a list window: its base query as a subquery, the structured
// filter and the order, every value bound and every field checked against the
// base query's own output columns. No widget code, so it is tested on its own.
#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>

#include "core/db/db.h"
#include "core/db/row_stream.h"

namespace velmora {

// How a column's stored value is shown, compared and sorted.
enum class ColumnKind {
    Text,    // as stored
    Number,  // integers and decimals, decimal comma when shown
    Money,   // amount kept as canonical text: shown "12,50", sorted as a number
    Date,    // ISO text / DATE: shown "d.M.yyyy"
    Bool,    // 0/1 / boolean: shown "True"/"False"
    Hours,   // "h:mm" text (engine hours): shown as stored, sorted by its minutes
};

// The text a grid shows for a stored value of a kind: amounts "12,50",
// dates "d.M.yyyy", numbers with a decimal comma.
QString display_text(const QVariant &value, ColumnKind kind);

struct SortKey {
    QString field;
    bool descending = false;
};

// One condition of a list's filter: a column of the base query, an
// operator and a bound value. Conditions are joined with AND.
struct FilterCondition {
    enum Op {
        Equal,
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        StartsWith,
        Contains,  // text as typed, "%" and "_" literal
        StartsWithNoCase,
        ContainsNoCase,  // letters of any case, Slovak ones too
        In,
        IsNull,
        IsNotNull
    };
    QString field;
    Op op = Equal;
    QVariant value;  // In: a QVariantList; Date: a QDate; Bool: a bool
};

// The SQL of a list, built from its parts; kept apart from the window so it
// can be checked on its own.
class ListQuery {
public:
    QString baseSql;
    QVariantList baseParams;
    QHash<QString, ColumnKind> kinds;  // lower-case field name -> kind
    QStringList fields;                // the base query's output columns (whitelist)
    QStringList textFields;            // those holding texts (lower case), as the database declares them
    QList<FilterCondition> filter;
    QString dateField;       // the global date filter's column ("" = none)
    QDate dateFrom, dateTo;  // either may be null (no bound)
    QList<SortKey> order;

    ColumnKind kindOf(const QString &field) const;
    bool hasField(const QString &field) const;
    // The field as the outer query names it; throws DbError for a field that
    // is not a plain column of the base query.
    QString column(const QString &field) const;
    QString selectSql(QVariantList *params) const;
    QString countSql(QVariantList *params) const;
    // The distinct non-null values of a field over the filtered rows, each in
    // the place where it first appears in the ordered list.
    QString distinctSql(const QString &field, QVariantList *params) const;
    // Only the output columns: "SELECT * FROM (base) q WHERE 1 = 0".
    QString fieldsSql() const;
    Dialect dialect = Dialect::SQLite;
    bool foldFunction = false;  // velmora_fold is known to the connection

    // Takes the connection's dialect and case folding, and reads the base
    // query's output columns once (the whitelist of fields).
    void attach(const Db &db);
    // The number of rows with the filter, counted in SQL.
    int count(const Db &db) const;
    // The rows, filtered and ordered, ready to be fetched.
    QSqlQuery run(const Db &db) const;
    // The same rows read once, front to back, as they come (RowStream).
    std::unique_ptr<RowStream> stream(const Db &db) const;
    // A filter panel's value list for a field: display text and stored
    // value, in list order, without empty texts, each text once (amounts
    // stored as "7" and "7.00" are one value).
    QList<std::pair<QString, QVariant>> distinctValues(const Db &db, const QString &field) const;

    // The ORDER BY keys of order over the outer query "q" ("" for none):
    // amounts as numbers, hours by their minutes, texts in the Slovak
    // alphabetical order, as the list itself is ordered.
    QString orderKeys() const;

private:
    QString from() const;
    QString whereSql(QVariantList *params) const;
    QString orderSql() const;
    QString sortExpression(const QString &field) const;
    // What a field is ordered by: amounts as numbers, hours by their
    // minutes, texts in the Slovak alphabetical order.
    QString orderExpression(const QString &field) const;
    QString textExpression(const QString &field) const;
    QString condition(const FilterCondition &c, QVariantList *params) const;
};

}  // namespace velmora
