#include "core/settings/database_path.h"

#include <QDir>
#include <QFileInfo>

#include "core/db/db.h"

namespace velmora {

QString resolve_database_path(const QString &stored, const QString &programDir)
{
    if (stored.isEmpty() || Db::isPostgresAddress(stored) || QDir::isAbsolutePath(stored)) return stored;
    return QDir::cleanPath(programDir + u'/' + stored);
}

namespace {

// path relative to dir when it lies inside it; empty otherwise.
QString inside(const QString &dir, const QString &path)
{
    if (dir.isEmpty() || path.isEmpty()) return QString();
    const QString relative = QDir(dir).relativeFilePath(path);
    if (relative.isEmpty() || relative == u"." || relative == u".." || relative.startsWith(QStringLiteral("../")) ||
        QDir::isAbsolutePath(relative))
        return QString();
    return relative;
}

}  // namespace

QString stored_database_path(const QString &pathOrAddress, const QString &programDir)
{
    if (pathOrAddress.isEmpty() || Db::isPostgresAddress(pathOrAddress)) return pathOrAddress;
    const QString full = resolve_database_path(pathOrAddress, QDir(programDir).absolutePath());
    if (const QString relative = inside(QDir::cleanPath(QDir(programDir).absolutePath()), full); !relative.isEmpty()) return relative;
    // The same folders under their real names: the file's own name is kept,
    // so a link inside the program directory stays a file of the directory.
    const QFileInfo file(full);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty()) {
        const QString relative = inside(QFileInfo(programDir).canonicalFilePath(), folder + u'/' + file.fileName());
        if (!relative.isEmpty()) return relative;
    }
    return pathOrAddress;
}

}  // namespace velmora
