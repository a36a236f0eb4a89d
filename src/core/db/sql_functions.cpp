#include "core/db/sql_functions.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace velmora {
namespace {

void fold_function(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString folded = QString::fromUtf16(text, bytes / 2).toCaseFolded();
    sqlite3_result_text16(ctx, folded.utf16(), int(folded.size() * 2), SQLITE_TRANSIENT);
}

}  // namespace

bool register_fold_function(const Db &db)
{
    if (db.dialect() != Dialect::SQLite) return true;
    const QVariant handle = db.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return false;
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.constData());
    if (!h) return false;
    return sqlite3_create_function_v2(h, "velmora_fold", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, fold_function, nullptr, nullptr,
                                      nullptr) == SQLITE_OK;
}

}  // namespace velmora
