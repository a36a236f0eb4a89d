#include "core/db/statement_cache.h"

#include <unordered_map>

namespace velmora::statement_cache {
namespace {

// Statement texts built from data (a list's filter, an insert's columns)
// would otherwise pile up for as long as the connection lives; a routine
// uses a few dozen at most, so starting afresh now and then costs little.
constexpr std::size_t kMaxKept = 128;

// Node-based, so a statement stays where it is while others come and go.
using Statements = std::unordered_map<QString, Kept>;

std::unordered_map<QString, Statements> &connections()
{
    static std::unordered_map<QString, Statements> c;
    return c;
}

}  // namespace

Kept *find(const QString &connection, const QString &sql, qsizetype params)
{
    const auto c = connections().find(connection);
    if (c == connections().end()) return nullptr;
    const auto s = c->second.find(sql);
    if (s == c->second.end() || s->second.params != params) return nullptr;
    return &s->second;
}

Kept &keep(const QString &connection, const QString &sql, QSqlQuery &&query, qsizetype params, bool rows)
{
    Statements &s = connections()[connection];
    s.erase(sql);
    if (s.size() >= kMaxKept) s.clear();
    return s.emplace(sql, Kept{std::move(query), params, rows}).first->second;
}

void drop(const QString &connection, const QString &sql)
{
    const auto c = connections().find(connection);
    if (c != connections().end()) c->second.erase(sql);
}

void clear(const QString &connection) { connections().erase(connection); }

}  // namespace velmora::statement_cache
