/*
 * Resolves the program directory: a path set through set_program_dir, stored cleaned, takes
 * precedence over the executable's folder until an empty path clears it.
 */
#include "core/base/paths.h"

#include <QCoreApplication>
#include <QDir>

namespace velmora {
namespace {
QString &override_dir()
{
    static QString dir;
    return dir;
}
}  // namespace

QString program_dir()
{
    if (!override_dir().isEmpty()) return override_dir();
    return QCoreApplication::applicationDirPath();
}

void set_program_dir(const QString &dir) { override_dir() = dir.isEmpty() ? QString() : QDir::cleanPath(dir); }

QString program_path(const QString &relative) { return program_dir() + u'/' + relative; }

}  // namespace velmora
