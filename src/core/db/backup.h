#pragma once
// Backups and compaction of the club database. A backup never touches the
// live file: a consistent copy is written into a private temporary file in
// the target folder from a separate short-lived connection and then renamed
// onto the target.
#include <QDateTime>
#include <QString>

#include "core/db/db.h"

namespace velmora {

// "auto_zaloha_" + day, month, year, hour, minute, second + ".vlm", no leading zeros.
QString stop_backup_file_name(const QDateTime &when);

// True when both names lead to one existing file (any spelling, symbolic or hard link).
bool is_same_file(const QString &a, const QString &b);

// Copies the club database at livePath to target: an SQLite file as it is,
// a PostgreSQL address as a snapshot of every club table in a new SQLite
// club file, which "Výber" opens like any other. Refused (false, with the
// reason in *error) when the target is the live file under any spelling or
// link.
bool backup_database(const QString &livePath, const QString &target, QString *error = nullptr);

// Every backup of the program goes through here: the club database copied
// onto target, where an existing file of that name is replaced only by the
// finished copy (a failed copy leaves it as it was). False when the copy failed.
bool copy_file_replacing(const QString &livePath, const QString &target);

// The size of a file in bytes; 0 when it cannot be read.
qint64 file_size(const QString &path);

// PRAGMA integrity_check (anything but "ok" is a failure), then VACUUM in
// place; PostgreSQL: VACUUM ANALYZE of each club table. Every statement and
// model on db must be finished. Throws DbError.
void compact_database(const Db &db);
// The same on a short-lived connection of its own; failures go to the error
// report with the window name and the label "Oprava a zhustenie". True on success.
bool compact_and_repair_database(const QString &pathOrAddress, const QString &window);

}  // namespace velmora
