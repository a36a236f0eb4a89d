#pragma once
#include "core/db/db.h"

struct sqlite3;
struct pg_conn;

namespace velmora {

// The engine's own handle of an open SQLite connection; null for any other.
sqlite3 *sqlite_engine_handle(const Db &db);
// libpq's own handle (a PGconn) of a PostgreSQL connection; null for any other.
pg_conn *postgres_engine_handle(const Db &db);

// velmora_fold(text): the text case-folded by Qt's Unicode rules, so that
// case-insensitive matching of Slovak text works in SQLite, whose own LIKE
// and lower() fold ASCII letters only. Every SQLite connection gets it when
// opened; on PostgreSQL, LOWER serves. True when the function is available.
//
// velmora_sum(text) beside it: the exact sum of decimal texts ("30.50") as
// ten-thousandths, returned as "123.4500" (NULL over no value), so litres and
// amounts never pass through a floating SUM. Each text counts as
// parse_decimal_text reads it (one that is no number as 0), every character
// as the program reads it from the driver: a leading U+FEFF too, which makes
// it no number. A sum beyond what Money holds fails the statement.
//
// velmora_minutes(text): an "h:mm" time (engine hours) as its minutes, read
// as hhmm_to_minutes reads it, every character as the program reads it; NULL
// for a text that is no time.
//
// And the collation velmora_sk: the Slovak alphabetical order of ICU's
// collator with its own settings for Slovak, the order of PostgreSQL's
// "sk-x-icu".
//
// A connection that has them already keeps them as they are.
bool register_fold_function(const Db &db);
// The same on a connection of the engine's own.
bool register_sql_functions(sqlite3 *handle);

// An exact SUM over a decimal text column for the connection's dialect:
// velmora_sum on SQLite, on PostgreSQL SUM over NUMERIC of each text read by
// the same rules, so both give the same figure for the same stored texts.
// Read the result with money_of.
QString exact_sum_sql(const Db &db, const QString &column);

// A text expression of an ORDER BY in the Slovak alphabetical order:
// COLLATE velmora_sk on SQLite, COLLATE "sk-x-icu" on PostgreSQL (where the
// expression must be a text: a number or a date takes no collation).
QString slovak_order(const Db &db, const QString &expression);
QString slovak_order(Dialect dialect, const QString &expression);

}  // namespace velmora
