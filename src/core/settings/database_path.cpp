#include "core/settings/database_path.h"

#include <QDir>
#include <QFile>
#include <filesystem>

#include "core/db/db.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

fs::path local_path(const QString &path) { return fs::path(QFile::encodeName(path).toStdString()); }

QString from_local(const fs::path &path) { return QFile::decodeName(QByteArray::fromStdString(path.native())); }

QString absolute_spelling(const QString &path, const QString &base) { return QDir::isAbsolutePath(path) ? path : base + u'/' + path; }

// A folder as the system finds it: every link and ".." resolved by the file
// system, never by spelling (a ".." after a linked folder leads out of the
// link's target, not out of the folder holding the link). A part that does
// not exist yet is only tidied; empty when the folders cannot be read.
QString real_folder(const QString &absolute)
{
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(local_path(absolute), ec);
    return ec ? QString() : from_local(folder);
}

// A file as the system finds it: its folder resolved, its own name kept, so
// a club file that is itself a link in the program directory stays a file
// of the directory.
QString real_location(const QString &absolute)
{
    const fs::path path = local_path(absolute);
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") return real_folder(absolute);
    const QString folder = real_folder(from_local(path.parent_path()));
    return folder.isEmpty() ? QString() : from_local(local_path(folder) / name);
}

bool has_parent_step(const QString &path) { return path.split(u'/').contains(QStringLiteral("..")); }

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

QString resolve_database_path(const QString &stored, const QString &programDir)
{
    if (stored.isEmpty() || Db::isPostgresAddress(stored) || QDir::isAbsolutePath(stored)) return stored;
    const QString spelled = programDir + u'/' + stored;
    if (has_parent_step(stored))
        if (const QString real = real_location(spelled); !real.isEmpty()) return real;
    return QDir::cleanPath(spelled);
}

QString stored_database_path(const QString &pathOrAddress, const QString &programDir)
{
    if (pathOrAddress.isEmpty() || Db::isPostgresAddress(pathOrAddress)) return pathOrAddress;
    const QString dir = absolute_spelling(programDir, QDir::currentPath());
    const QString relative = inside(real_folder(dir), real_location(absolute_spelling(pathOrAddress, dir)));
    return relative.isEmpty() ? pathOrAddress : relative;
}

}  // namespace velmora
