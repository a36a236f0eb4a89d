#pragma once
// The list of tables and columns under data/schema yields the DDL of both
// dialects, so SQLite and PostgreSQL databases always have the same shape.
//
// Format, one item a line ("#" starts a comment):
//   table NAME
//     COLUMN TYPE [notnull] [unique] [default=VALUE] [ref=TABLE.COLUMN]
//   index TABLE COLUMN[,COLUMN…]
// TYPE: key (auto-numbered primary key), int, text, money (amount kept as
// canonical text), decimal (exact quantity kept as text), bool, date.
// A ref column is a nullable link that becomes empty when its row is deleted.
#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/db.h"

namespace velmora {

struct ColumnDef {
    enum class Type { Key, Int, Text, Money, Decimal, Bool, Date };
    QString name;
    Type type = Type::Text;
    bool notNull = false;
    bool unique = false;
    QString defaultValue;
    QString refTable, refColumn;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    const ColumnDef *column(const QString &name) const;  // case-insensitive
};

struct IndexDef {
    QString table;
    QStringList columns;
};

struct SchemaDef {
    QList<TableDef> tables;
    QList<IndexDef> indexes;
    const TableDef *table(const QString &name) const;  // case-insensitive
};

SchemaDef parse_schema(const QString &text);  // throws std::runtime_error with the line
QStringList ddl_statements(const SchemaDef &schema, Dialect dialect);
// Splits a seed file into statements: each ends with ";" at a line's end.
QStringList split_sql_statements(const QString &text);

// Creates the tables and runs the seed statements in one transaction.
void create_schema(const Db &db, const QString &schemaText, const QString &seedText);
// The same, but only on a database holding none of the schema's tables: a
// club's data is never touched. False when any of them exists.
bool create_schema_if_absent(const Db &db, const QString &schemaText, const QString &seedText);

// Adds to the schema's existing tables the columns they lack, each with its
// default, in one transaction: an older database gains new columns and keeps
// every stored value. Answers the columns added ("table.column").
QStringList add_missing_columns(const Db &db, const QString &schemaText);  // throws

QString read_text_file(const QString &path);  // throws std::runtime_error

// data/schema/club.schema as the program was built with it.
QString shipped_club_schema();

}  // namespace velmora
