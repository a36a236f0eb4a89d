#include "core/db/backup.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "core/base/interaction.h"
#include "core/db/schema.h"
#include "core/db/sql_functions.h"

namespace velmora {

QString stop_backup_file_name(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QStringLiteral("auto_zaloha_%1_%2_%3_%4_%5_%6.vlm")
        .arg(d.day())
        .arg(d.month())
        .arg(d.year())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

bool is_same_file(const QString &a, const QString &b)
{
    std::error_code ec;
    const std::filesystem::path pa(a.toStdString()), pb(b.toStdString());
    if (!std::filesystem::exists(pb, ec)) return false;
    return std::filesystem::equivalent(pa, pb, ec) && !ec;
}

namespace {

bool set_error(QString *error, const QString &text)
{
    if (error) *error = text;
    return false;
}

// A backup writes its copy into a hidden file of this prefix in the target
// folder; SQLite adds its side files beside it while it writes.
const QString kCopyPrefix = QStringLiteral(".velmora_zaloha_");
const QStringList kSideSuffixes = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// How long a copy must have stood unchanged before a sweep takes it for a
// killed backup's leftover. A free lock alone does not tell: on some network
// shares each PC keeps its own locks, so another PC's copy in progress looks
// free there. A copy is written all the time it is made, and no club's
// backup lasts anywhere near a day; the margin also covers a file server
// whose clock is hours off the PC's (a hardware clock kept in local time is
// one or two hours off here). A leftover only takes disk space until a
// backup into its folder a day later.
constexpr qint64 kLeftoverAgeSeconds = 24 * 60 * 60;

bool unchanged_for_long(const QString &path)
{
    const QDateTime changed = QFileInfo(path).lastModified();
    return changed.isValid() && changed.secsTo(QDateTime::currentDateTime()) > kLeftoverAgeSeconds;
}

// A backup holds an flock on its copy until the copy is renamed or removed.
// The sweep removes only a copy that has not changed for long and whose lock
// it takes without waiting, so it passes by a copy that another backup
// (another PC's, in a shared folder) is still writing.
void remove_leftover_copies(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({kCopyPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    const auto sideSuffix = [](const QString &name) {
        for (const QString &suffix : kSideSuffixes)
            if (name.endsWith(suffix)) return suffix;
        return QString();
    };
    for (const QString &name : names) {
        if (!sideSuffix(name).isEmpty()) continue;
        // SQLite may write into the journal for a while before the copy itself.
        const bool idle = std::all_of(kSideSuffixes.begin(), kSideSuffixes.end(), [&](const QString &suffix) {
            return !QFileInfo::exists(dir.filePath(name + suffix)) || unchanged_for_long(dir.filePath(name + suffix));
        });
        if (!idle || !unchanged_for_long(dir.filePath(name))) continue;
        QFile copy(dir.filePath(name));
        if (!copy.open(QIODevice::ReadWrite) || ::flock(copy.handle(), LOCK_EX | LOCK_NB) != 0) continue;
        for (const QString &suffix : kSideSuffixes) QFile::remove(dir.filePath(name + suffix));
        QFile::remove(dir.filePath(name));
    }
    for (const QString &name : names) {
        const QString suffix = sideSuffix(name);
        if (!suffix.isEmpty() && !QFileInfo::exists(dir.filePath(name.chopped(suffix.size()))) && unchanged_for_long(dir.filePath(name)))
            QFile::remove(dir.filePath(name));
    }
}

// Whether the open file is still the one its name leads to.
bool still_named(const QTemporaryFile &file)
{
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(file.handle(), &opened) == 0 && ::stat(QFile::encodeName(file.fileName()).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The hidden file a backup fills, locked against the sweeps. A lock that
// another holds means a sweep (an older program's, which did not wait for
// the age) is about to remove the file, and one taken after such a sweep
// removed it holds no name: either way the copy goes into a new file. A
// folder whose file system keeps no locks leaves the age alone to guard it.
std::unique_ptr<QTemporaryFile> locked_copy_file(const QString &folder, QString *error)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto file = std::make_unique<QTemporaryFile>(folder + u'/' + kCopyPrefix + QStringLiteral("XXXXXX"));
        file->setAutoRemove(true);
        if (!file->open()) {
            set_error(error, file->errorString());
            return nullptr;
        }
        if (::flock(file->handle(), LOCK_EX | LOCK_NB) == 0) {
            if (still_named(*file)) return file;
        } else if (errno != EWOULDBLOCK) {
            return file;
        }
    }
    set_error(error, QStringLiteral("Dočasný súbor zálohy nemožno uzamknúť v adresári ") + folder);
    return nullptr;
}

const QString kBackupConnection = QStringLiteral("velmora_backup");
const QString kSnapshotConnection = QStringLiteral("velmora_snapshot");
const QString kCompactConnection = QStringLiteral("velmora_compact");

// A value read from the server as the SQLite club file stores it.
QVariant stored_value(const ColumnDef &column, const QVariant &v)
{
    if (v.isNull()) return v;
    switch (column.type) {
        case ColumnDef::Type::Date:
            return date_value(v.toDate());
        case ColumnDef::Type::Bool:
            return v.toBool();
        default:
            return v;
    }
}

// Every club table of the server, read in one read-only repeatable-read
// transaction so the tables agree with each other while other PCs write,
// into the empty SQLite file at path, given the shipped club schema.
void copy_server_tables(const QString &address, const QString &path)
{
    const QString schemaText = shipped_club_schema();
    const SchemaDef schema = parse_schema(schemaText);
    const Db out = Db::openSqlite(kSnapshotConnection, path);
    create_schema(out, schemaText, QString());
    // The rows arrive table by table, a link possibly before its target.
    out.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    const Db source = Db::openPostgres(kBackupConnection, address);
    source.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    // Between its statements it waits only on one table's rows going into
    // the file, seconds for the largest club: the session's limit on an idle
    // transaction stays, so a snapshot left behind by a program that
    // vanished holds back neither the server's clean-up nor its table locks.
    Transaction tx(out);
    for (const TableDef &t : schema.tables) {
        QStringList names;
        for (const ColumnDef &c : t.columns) names << c.name;
        QSqlQuery rows = source.exec(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), t.name));
        while (rows.next()) {
            QList<Field> fields;
            for (int i = 0; i < t.columns.size(); ++i) fields.append({t.columns[i].name, stored_value(t.columns[i], rows.value(i))});
            out.insert(t.name, fields);
        }
    }
    source.exec(QStringLiteral("COMMIT"));
    tx.commit();
}

// The live file's pages into the empty file at path through the engine's
// online backup, which copies a large club faster than VACUUM INTO. All
// pages go in one step, under one read lock of the source, so the copy is
// one committed state of the file; waiting for that lock follows the
// source connection's busy time-out.
void copy_sqlite_pages(const QString &livePath, const QString &path)
{
    const Db source = Db::openSqlite(kBackupConnection, livePath);
    const Db copy = Db::openSqlite(kSnapshotConnection, path);
    sqlite3 *from = sqlite_engine_handle(source), *to = sqlite_engine_handle(copy);
    if (!from || !to) throw DbError(QStringLiteral("backup"), QStringLiteral("Ovládač databázy nie je SQLite."));
    sqlite3_backup *pages = sqlite3_backup_init(to, "main", from, "main");
    if (!pages) throw DbError(QStringLiteral("backup"), QString::fromUtf8(sqlite3_errmsg(to)));
    const int rc = sqlite3_backup_step(pages, -1);
    sqlite3_backup_finish(pages);
    if (rc != SQLITE_DONE) {
        const int primary = rc & 0xFF;
        throw DbError(QStringLiteral("backup"), QString::fromUtf8(sqlite3_errstr(rc)), primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
    }
}

}  // namespace

bool backup_database(const QString &livePath, const QString &target, QString *error, bool *locked)
{
    if (locked) *locked = false;
    const bool server = Db::isPostgresAddress(livePath);
    if (!server && !QFileInfo(livePath).isFile()) return set_error(error, QStringLiteral("Súbor databázy neexistuje: ") + livePath);
    if (is_same_file(livePath, target)) return set_error(error, QStringLiteral("Databázu nemožno odzálohovať do samej seba."));
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath()))
        return set_error(error, QStringLiteral("Adresár zálohy nemožno vytvoriť: ") + targetInfo.absolutePath());

    remove_leftover_copies(targetInfo.absolutePath());

    // An empty private file that the copy fills; renamed onto the target
    // only when complete, so a failed copy never leaves a half-written backup.
    // It stays open, locked against the sweep, until then.
    const std::unique_ptr<QTemporaryFile> tmp = locked_copy_file(targetInfo.absolutePath(), error);
    if (!tmp) return false;
    const QString tmpPath = tmp->fileName();
    const auto closeAll = [&tmpPath] {
        Db::close(kBackupConnection);
        Db::close(kSnapshotConnection);
        for (const QString &suffix : kSideSuffixes) QFile::remove(tmpPath + suffix);
    };
    try {
        if (server)
            copy_server_tables(livePath, tmpPath);
        else
            copy_sqlite_pages(livePath, tmpPath);
        closeAll();
    } catch (const DbError &e) {
        closeAll();
        if (locked) *locked = e.isLock();
        return set_error(error, e.message());
    } catch (const std::exception &e) {
        closeAll();
        return set_error(error, QString::fromUtf8(e.what()));
    }
    // The target may have become the live file meanwhile (a link made under
    // our feet); check again right before the rename.
    if (is_same_file(livePath, target)) return set_error(error, QStringLiteral("Databázu nemožno odzálohovať do samej seba."));
    if (std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(targetInfo.absoluteFilePath()).constData()) != 0)
        return set_error(error, QStringLiteral("Zálohu nemožno premenovať na ") + target);
    tmp->setAutoRemove(false);
    return true;
}

void compact_database(const Db &db)
{
    if (db.dialect() == Dialect::PostgreSQL) {
        // The club's own tables by name: a VACUUM of the whole database would
        // try every catalogue too, which the club's role may not vacuum, and
        // leave a warning for each in the server's log.
        for (const TableDef &t : parse_schema(shipped_club_schema()).tables) db.exec(QStringLiteral("VACUUM ANALYZE %1").arg(t.name));
        return;
    }
    QSqlQuery q = db.exec(QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    while (q.next()) problems << q.value(0).toString();
    q.finish();
    if (problems != QStringList{QStringLiteral("ok")}) throw DbError(QStringLiteral("PRAGMA integrity_check"), problems.join(u'\n'));
    db.exec(QStringLiteral("VACUUM"));
}

bool compact_and_repair_database(const QString &pathOrAddress, const QString &window)
{
    try {
        {
            Db db = Db::open(kCompactConnection, pathOrAddress);
            compact_database(db);
        }
        Db::close(kCompactConnection);
        return true;
    } catch (const DbError &e) {
        Db::close(kCompactConnection);
        report_error(window, QStringLiteral("Oprava a zhustenie"), QString(), e.message());
        return false;
    }
}

std::function<void(bool)> &backup_wait_cursor()
{
    static std::function<void(bool)> cursor;
    return cursor;
}

BackupStatus copy_file_replacing(const QString &livePath, const QString &target)
{
    for (;;) {
        bool made = false, locked = false;
        {
            if (backup_wait_cursor()) backup_wait_cursor()(true);
            const auto cursorBack = qScopeGuard([] {
                if (backup_wait_cursor()) backup_wait_cursor()(false);
            });
            made = backup_database(livePath, target, nullptr, &locked);
        }
        if (made) return BackupStatus::Made;
        if (!locked) return BackupStatus::Failed;
        // The copy holds no lock of its own while the question waits.
        if (!ask_lock_retry()) return BackupStatus::GaveUp;
    }
}

qint64 file_size(const QString &path) { return QFileInfo(path).size(); }

}  // namespace velmora
