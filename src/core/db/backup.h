#pragma once
// Backups and compaction of the club database. A backup never touches the
// live file: a consistent copy is written into a private hidden temporary
// file in the target folder from a separate short-lived connection and then
// renamed onto the target.
#include <QDateTime>
#include <QString>
#include <functional>

#include "core/db/db.h"

namespace velmora {

// "auto_zaloha_" + day, month, year, hour, minute, second + ".vlm", no leading zeros.
QString stop_backup_file_name(const QDateTime &when);

// True when both names lead to one existing file (any spelling, symbolic or hard link).
bool is_same_file(const QString &a, const QString &b);

// Copies the club database at livePath to target, once: an SQLite file page
// by page through the engine's online backup, a PostgreSQL address as a
// snapshot of every club table in a new SQLite club file, which "Výber"
// opens like any other. Either is a consistent copy of what was committed.
// Refused (false, with the reason in *error) when the target is the live
// file under any spelling or link. *locked tells a copy that failed because
// another connection held the database for writing past the connection's
// lock wait from any other failure. The hidden copies that killed backups
// left in the target's folder are removed first, once they have stood
// unchanged for a day and no backup holds them.
bool backup_database(const QString &livePath, const QString &target, QString *error = nullptr, bool *locked = nullptr);

// How a backup ended.
enum class BackupStatus {
    Made,
    Failed,
    // Another PC held the database for writing and the user chose not to
    // wait for it.
    GaveUp,
};

// What the user is told when he chose not to wait for another PC's write.
inline constexpr const char *kBackupGaveUpMessage =
    "Záloha nebola vytvorená, pretože do databázy práve zapisuje iný používateľ.\rZopakujte zálohovanie neskôr.";

// The wait cursor of a backup: switched on for each try of the copy and off
// again before the lock question, which shows the normal pointer. The
// window layer installs it; by default nothing is shown.
std::function<void(bool busy)> &backup_wait_cursor();

// Every backup of the program goes through here: the club database copied
// onto target, where an existing file of that name is replaced only by the
// finished copy (a failed copy leaves it as it was). Another PC's write is
// waited for as the writes wait: each try under the wait cursor, and a try
// that the writer kept out past the lock wait asks the lock question
// ("Tabuľka zamknutá"), whose "Áno" tries again.
BackupStatus copy_file_replacing(const QString &livePath, const QString &target);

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
