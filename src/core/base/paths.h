#pragma once
// The program directory: the executable's folder, holding access_, the
// settings files, templates, pictures, exports and backups. Tests point it at
// a temporary folder.
#include <QString>

namespace velmora {

QString program_dir();
void set_program_dir(const QString &dir);  // empty restores the executable's folder
// program_dir() + "/" + relative
QString program_path(const QString &relative);

}  // namespace velmora
