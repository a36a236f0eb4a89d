#include "core/db/backup.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <filesystem>

#include "core/base/interaction.h"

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
const QString kCompactConnection = QStringLiteral("velmora_compact");

}  // namespace

bool backup_database(const QString &livePath, const QString &target, QString *error)
{
    if (Db::isPostgresAddress(livePath)) return set_error(error, QStringLiteral("Databázu na serveri nemožno skopírovať do súboru."));
    if (!QFileInfo(livePath).isFile()) return set_error(error, QStringLiteral("Súbor databázy neexistuje: ") + livePath);
    if (is_same_file(livePath, target)) return set_error(error, QStringLiteral("Databázu nemožno odzálohovať do samej seba."));
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath()))
        return set_error(error, QStringLiteral("Adresár zálohy nemožno vytvoriť: ") + targetInfo.absolutePath());

    // An empty private file that VACUUM INTO fills; renamed onto the target
    // only when complete, so a failed copy never leaves a half-written backup.
    QTemporaryFile tmp(targetInfo.absolutePath() + QStringLiteral("/.velmora_zaloha_XXXXXX"));
    tmp.setAutoRemove(true);
    if (!tmp.open()) return set_error(error, tmp.errorString());
    tmp.close();
    const QString tmpPath = tmp.fileName();
    try {
        Db source = Db::openSqlite(kBackupConnection, livePath);
        source.exec(QStringLiteral("VACUUM INTO ?"), {tmpPath});
        Db::close(kBackupConnection);
    } catch (const DbError &e) {
        Db::close(kBackupConnection);
        return set_error(error, e.message());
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
        db.exec(QStringLiteral("VACUUM ANALYZE"));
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

}  // namespace velmora
