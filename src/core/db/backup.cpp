#include "core/db/backup.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <filesystem>

#include "core/base/interaction.h"
#include "core/db/schema.h"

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

}  // namespace

bool backup_database(const QString &livePath, const QString &target, QString *error)
{
    const bool server = Db::isPostgresAddress(livePath);
    if (!server && !QFileInfo(livePath).isFile()) return set_error(error, QStringLiteral("Súbor databázy neexistuje: ") + livePath);
    if (is_same_file(livePath, target)) return set_error(error, QStringLiteral("Databázu nemožno odzálohovať do samej seba."));
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath()))
        return set_error(error, QStringLiteral("Adresár zálohy nemožno vytvoriť: ") + targetInfo.absolutePath());

    // An empty private file that the copy fills; renamed onto the target
    // only when complete, so a failed copy never leaves a half-written backup.
    QTemporaryFile tmp(targetInfo.absolutePath() + QStringLiteral("/.velmora_zaloha_XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open()) return set_error(error, tmp.errorString());
    tmp.close();
    const QString tmpPath = tmp.fileName();
    const auto closeAll = [] {
        Db::close(kBackupConnection);
        Db::close(kSnapshotConnection);
    };
    try {
        if (server) {
            copy_server_tables(livePath, tmpPath);
        } else {
            Db source = Db::openSqlite(kBackupConnection, livePath);
            source.exec(QStringLiteral("VACUUM INTO ?"), {tmpPath});
        }
        closeAll();
    } catch (const DbError &e) {
        closeAll();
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
    tmp.setAutoRemove(false);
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

bool copy_file_replacing(const QString &livePath, const QString &target) { return backup_database(livePath, target); }

qint64 file_size(const QString &path) { return QFileInfo(path).size(); }

}  // namespace velmora
