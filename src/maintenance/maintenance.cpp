/*
 * Database maintenance helpers: a timestamped automatic backup into the program's zaloha
 * directory, and the save-dialog request and target name for a manual backup. They also cover
 * copying to a chosen file with a check against copying onto itself, and an interactive backup
 * step with a retry loop. Supervisor-only emptying of every table and a summary of database size
 * with per-table row counts and sizes complete the set. Every copy goes through
 * copy_file_replacing, whose Made, GaveUp and Failed outcomes become success or a message.
 */
#include "maintenance/maintenance.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/db/backup.h"
#include "core/db/tdm.h"
#include "core/settings/settings.h"

namespace velmora {

// Fields are not zero padded, so a time of 9:05:07 ends the name in _9_5_7.vlm.
QString now_backup_file_name(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QStringLiteral("auto_zaloha_%1_%2_%3_%4_%5_%6.vlm")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

BackupResult backup_now(const QString &livePath, const QString &programDir, const QDateTime &when)
{
    const QString dir = QDir(programDir).filePath(QStringLiteral("zaloha"));
    switch (copy_file_replacing(livePath, QDir(dir).filePath(now_backup_file_name(when)))) {
        case BackupStatus::Made:
            return {true, QStringLiteral("Záloha bola úspešne vytvorená v adresári: \r") + dir + u'/'};
        case BackupStatus::GaveUp:
            return {false, QString::fromUtf8(kBackupGaveUpMessage)};
        case BackupStatus::Failed:
            // Failed falls through to the general copy error message below.
            break;
    }
    return {false, QStringLiteral("Došlo ku chybe pri kopírovaní zálohy. \rSkopírujte súbor manuálne, prosím.")};
}

FileRequest backup_file_request(const QString &livePath, const QString &title)
{
    FileRequest request;
    request.save = true;
    request.title = title;
    // For a PostgreSQL address the proposed name is the URL's last path part plus .vlm; for a file
    // it is the file's own name.
    request.fileName =
        Db::isPostgresAddress(livePath) ? QUrl(livePath).fileName() + QStringLiteral(".vlm") : QFileInfo(livePath).fileName();
    request.filter = QStringLiteral("súbor databázy Velmora (*.vlm)");
    return request;
}

QString backup_target_name(const QString &chosen)
{
    // Matches anywhere, in any case: "zaloha.VLM" is kept as is, while "zaloha" becomes
    // "zaloha.vlm".
    if (chosen.toUpper().contains(QStringLiteral(".VLM"))) return chosen;
    return chosen + QStringLiteral(".vlm");
}

BackupResult backup_to_file(const QString &livePath, const QString &target)
{
    // Checked before copying, so the live database is never the copy's target.
    if (is_same_file(livePath, target))
        return {false,
                QStringLiteral("Vybrali ste cieľ kópie totožný s databázovým súborom.\rDatabázu nemožno odzálohovať do samej seba.")};
    switch (copy_file_replacing(livePath, target)) {
        case BackupStatus::Made:
            return {true, QString()};
        case BackupStatus::GaveUp:
            return {false, QString::fromUtf8(kBackupGaveUpMessage)};
        case BackupStatus::Failed:
            break;
    }
    return {false, QStringLiteral("Došlo ku chybe pri kopírovaní zálohy. \rSkopírujte súbor manuálne.")};
}

bool run_backup_step(const QString &livePath, const QString &question)
{
    // Any answer but Yes skips the backup and returns true, so the caller goes on.
    if (show_message_box(question, QStringLiteral("Zálohovanie databázy"), kQuestion) != kYes) return true;
    const QString choices = QStringLiteral(
        "Stlačte \"Áno\", ak si prajete zopakovať výber cieľa zálohovania.\r"
        "Stlačte \"Nie\", ak si prajete pokračovať bez odzálohovania databázy.\r"
        "Stlačte \"Zrušiť\", ak si prajete prerušiť operáciu vytvárania databázy.");
    // Returns true on a made copy or on "Nie", false on a failed copy or on any answer other than
    // Yes or No; "Áno" repeats the file choice.
    for (;;) {
        const QString target =
            choose_file(backup_file_request(livePath, QStringLiteral("Vyberte cieľový adresár a súbor pre uloženie zálohy")));
        QString problem;
        // An empty target means the file dialog was cancelled.
        if (target.isEmpty())
            problem = QStringLiteral("Prerušili ste operáciu výberu cieľa zálohy.\rPrajete si zopakovať výber cieľa zálohy?\r");
        else if (is_same_file(livePath, target))
            problem = QStringLiteral(
                "Vybrali ste cieľ kópie totožný s aktuálnym databázovým súborom.\rDatabázu nemožno odzálohovať do samej seba.\r"
                "Prajete si odzálohovať databázu?\r");
        if (problem.isEmpty()) {
            const BackupStatus status = copy_file_replacing(livePath, target);
            if (status == BackupStatus::Made) return true;
            const QString why = status == BackupStatus::GaveUp
                                    ? QString::fromUtf8(kBackupGaveUpMessage)
                                    : QStringLiteral("Došlo ku chybe pri kopírovaní zálohy. \rSkopírujte súbor manuálne.");
            // A failed copy ends the step at once, with no retry.
            show_message_box(why + QStringLiteral("\rProgram zrušil operáciu vytvárania databázy."), QString(), kError);
            return false;
        }
        const int answer = show_message_box(problem + choices, QStringLiteral("Nesprávny cieľový súbor"), kYesNoCancel);
        if (answer == kNo) return true;
        if (answer != kYes) return false;
    }
}

bool empty_database(const Db &db, const QString &nick, const QString &window)
{
    // Any other nick gets false without a message and deletes nothing.
    if (nick != QLatin1String(kSupervisorNick)) return false;
    return run_write(db, {window, QStringLiteral("Prázdna databáza"), QString(), false}, [&] {
        // References are ON DELETE SET NULL, so no order of the objects blocks.
        for (const TableObject &t : table_objects()) db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t.table)));
    });
}

namespace {

// A size in bytes as a count of unit (1024 for kB, 1024 × 1024 for MB) to the
// hundredth, rounded half up from the exact quotient, and written like an
// amount ("0,32").
QString size_text(qint64 bytes, qint64 unit)
{
    // Example: 335544 bytes in MB: (33554400 + 524288) / 1048576 = 32 hundredths, so "0,32";
    // negative sizes count as 0.
    const qint64 hundredths = (std::max<qint64>(bytes, 0) * 100 + unit / 2) / unit;
    return amount_text(Money::fromRaw(hundredths * (Money::kScale / 100)));
}

// The table's stored size in bytes: SQLite's dbstat where compiled in, else 0.
qint64 table_bytes(const Db &db, const QString &table)
{
    // Any DbError, as from a SQLite build without dbstat, gives 0 so that the table is still
    // listed; PostgreSQL looks the name up lower-cased, as unquoted names are stored.
    try {
        if (db.dialect() == Dialect::PostgreSQL)
            return int_of(db.scalar(QStringLiteral("SELECT pg_total_relation_size(to_regclass(?))"), {table.toLower()}));
        return int_of(db.scalar(QStringLiteral("SELECT coalesce(sum(pgsize), 0) FROM dbstat WHERE lower(name) = lower(?)"), {table}));
    } catch (const DbError &) {
        return 0;
    }
}

// Table names are the same in any case, to SQL as to the user.
bool same_table(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

DatabaseInfo database_info(const Db &db, const QString &pathOrAddress)
{
    DatabaseInfo info;
    qint64 bytes = 0;
    if (db.dialect() == Dialect::PostgreSQL) {
        // PostgreSQL reports the whole database's size, its name, and host:port as the location; a
        // URL without a port gives a port of -1, and the port is left out.
        bytes = int_of(db.scalar(QStringLiteral("SELECT pg_database_size(current_database())")));
        info.fileName = db.scalar(QStringLiteral("SELECT current_database()")).toString();
        const QUrl url(pathOrAddress);
        info.onDisk = shorten_with_ellipsis(url.host() + (url.port() > 0 ? u':' + QString::number(url.port()) : QString()), 40);
    } else {
        const QFileInfo file(pathOrAddress);
        // For SQLite, the file's size, name and directory are used.
        bytes = file_size(pathOrAddress);
        info.fileName = file.fileName();
        info.onDisk = shorten_with_ellipsis(file.absolutePath(), 40);
    }
    info.size = size_text(bytes, 1024 * 1024) + QStringLiteral(" MB ");
    for (const TableObject &t : table_objects()) {
        const QString table = QString::fromLatin1(t.table);
        // Two table objects read clenstvo: a table is listed once.
        if (std::any_of(info.tables.cbegin(), info.tables.cend(),
                        [&](const DatabaseInfo::Table &listed) { return same_table(listed.name, table); }))
            continue;
        // The table name comes from table_objects and is placed in the SQL text.
        const qint64 count = int_of(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)));
        // For example, 120 rows in 328 bytes give "120 (0,32 kB)".
        info.tables.push_back({table, QStringLiteral("%1 (%2 kB)").arg(count).arg(size_text(table_bytes(db, table), 1024))});
    }
    // Sorted by name in any case, whatever the order of table_objects.
    std::sort(info.tables.begin(), info.tables.end(),
              [](const DatabaseInfo::Table &a, const DatabaseInfo::Table &b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    return info;
}

}  // namespace velmora
