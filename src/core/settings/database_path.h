#pragma once
// The club database's path as the setup row stores it and as the program
// opens it. A club file inside the program directory is stored relative to
// it ("databaza.vlm"), so a copied or moved program folder opens, writes and
// backs up its own file, never the one of the folder it came from; a file
// elsewhere and a PostgreSQL address are stored as they are.
#include <QString>

#include "core/base/paths.h"

namespace velmora {

// What the program opens: a relative path counts from programDir, its ".."
// stepping out of the folder a link leads to, as the system steps; an
// absolute path and a PostgreSQL address are kept.
QString resolve_database_path(const QString &stored, const QString &programDir = program_dir());

// What the setup row stores: a file whose folder lies inside programDir once
// links are followed as the system follows them (any spelling that leads
// there, through a linked folder included) relative to it, anything else
// unchanged. resolve_database_path undoes it.
QString stored_database_path(const QString &pathOrAddress, const QString &programDir = program_dir());

}  // namespace velmora
