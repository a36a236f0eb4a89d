#pragma once
// Random picks for the test-data buttons of the cash book and the flights
// list. Every draw goes through random_below(), so a test scripts it.
#include <QString>
#include <QVariantList>
#include <functional>

#include "core/db/db.h"

namespace velmora {

// A random id among the first hundred rows the query gives (its first
// column); 0 when the draw falls beyond the rows read or when there are none.
qint64 random_row_id(const Db &db, const QString &sql, const QVariantList &params = {});
// A random member number, as random_row_id over the members by key.
qint64 random_member_id(const Db &db);
// Draws until the picker gives an id above 0. A picker that never does (no
// usable row at all) ends the run with an error instead of hanging it.
qint64 draw_until_found(const std::function<qint64()> &picker);

}  // namespace velmora
