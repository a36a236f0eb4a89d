/*
 * Start and stop steps that need no window: a check that four required files exist in the program
 * directory, removal of leftover temporary files, and the stop backup, which copies the database
 * into the zaloha folder and reports one of three outcomes unless quiet.
 */
#include "app/shell_steps.h"

#include <QFile>
#include <QFileInfo>

#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/db/backup.h"

namespace velmora {

// Returns false at the first missing name; a directory of that name counts as missing, since
// isFile is false for it.
bool check_program_files()
{
    for (const char *name : {"access_", "Links.ini", "velmora", "velmora.ini"})
        if (!QFileInfo(program_path(QString::fromLatin1(name))).isFile()) return false;
    return true;
}

void delete_temp_files()
{
    for (const char *name : {"temp", "temp_01"}) {
        const QString path = program_path(QString::fromLatin1(name));
        // Only regular files are removed, and a failed remove is ignored, so a leftover that
        // cannot be deleted does not stop the start.
        if (QFileInfo(path).isFile()) QFile::remove(path);
    }
}

bool make_stop_backup(const QString &databasePath, const QDateTime &now, bool quiet)
{
    const QString folder = program_path(QStringLiteral("zaloha"));
    // The target file name is derived from now by stop_backup_file_name.
    const BackupStatus status = copy_file_replacing(databasePath, folder + u'/' + stop_backup_file_name(now));
    const bool made = status == BackupStatus::Made;
    // Quiet returns before any box, so a shutdown never waits on the user; the returned result is
    // the same either way.
    if (quiet) return made;
    // Made names the folder, GaveUp shows its own message, and any other status asks for a manual
    // copy.
    if (made)
        show_message_box(QStringLiteral("Záloha bola úspešne vytvorená v adresári: \r") + folder + u'/', QStringLiteral("Velmora"),
                         kInformation);
    else if (status == BackupStatus::GaveUp)
        show_message_box(QString::fromUtf8(kBackupGaveUpMessage), QStringLiteral("Velmora"), kError);
    else
        show_message_box(QStringLiteral("Došlo ku chybe pri kopírovaní zálohy. \rSkopírujte súbor manuálne, prosím."),
                         QStringLiteral("Velmora"), kError);
    return made;
}

}  // namespace velmora
