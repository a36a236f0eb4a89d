#pragma once
#include "core/db/db.h"

namespace velmora {

// velmora_fold(text): the text case-folded by Qt's Unicode rules, so that
// case-insensitive matching of Slovak text works in SQLite, whose own LIKE
// and lower() fold ASCII letters only. Every SQLite connection gets it when
// opened; on PostgreSQL, LOWER serves. True when the function is available.
bool register_fold_function(const Db &db);

}  // namespace velmora
