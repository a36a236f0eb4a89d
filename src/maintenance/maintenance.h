#pragma once
// Maintenance of the club database that needs no window: the "TERAZ!" backup,
// the chosen backup target, emptying the database and the figures of its
// information window. Questions are the caller's, asked before any of these run.
#include <QDateTime>
#include <QList>
#include <QString>

#include "core/base/interaction.h"
#include "core/db/db.h"

namespace velmora {

// "auto_zaloha_" + year, month, day, hour, minute, second + ".vlm", no leading zeros.
QString now_backup_file_name(const QDateTime &when);

// Copies the live database into programDir/zaloha under now_backup_file_name
// and returns the message the user is shown: success names the folder. Like
// every backup here it waits for another PC's write (copy_file_replacing);
// a user who chose not to wait is told so.
struct BackupResult {
    bool ok = false;
    QString message;
};
BackupResult backup_now(const QString &livePath, const QString &programDir, const QDateTime &when);

// The save dialog of a backup under its title, proposing the database
// file's name (for a server database its name + ".vlm").
FileRequest backup_file_request(const QString &livePath, const QString &title);

// The chosen backup name with ".vlm" appended unless it already has it
// anywhere (compared upper-cased).
QString backup_target_name(const QString &chosen);

// "Lokálna záloha": refuses the live file under any spelling or link, copies
// otherwise; the message is empty on success.
BackupResult backup_to_file(const QString &livePath, const QString &target);

// The backup offered before a new or empty database: the Yes/No question,
// then the save dialog until a usable target is chosen or the user gives up.
// True to go on (backed up, or declined); false when the whole operation
// stops (Cancel, or a failed copy, which is told). The live file is refused
// under any spelling or link.
bool run_backup_step(const QString &livePath, const QString &question);

// Deletes every row of every table object in one transaction; a failure is
// reported under "Prázdna databáza" and leaves every table as it was. Only
// the supervisor may do it. True when committed.
bool empty_database(const Db &db, const QString &nick, const QString &window);

// The figures of "Detail databázy".
struct DatabaseInfo {
    QString size;      // "0,32 MB ": MB to the hundredth, with a comma
    QString fileName;  // the file name, or the server's database name
    QString onDisk;    // the folder shortened to 40, or the server
    struct Table {
        QString name, records;  // "osoba", "3 (4,00 kB)"
    };
    QList<Table> tables;  // each table its objects read, once, sorted by name whatever its case
};
// pathOrAddress is the connected database's; its size is read without
// disconnecting.
DatabaseInfo database_info(const Db &db, const QString &pathOrAddress);

}  // namespace velmora
