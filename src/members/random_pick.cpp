/*
 * Draws random row ids for test data: random_row_id picks among at most 100 rows, and
 * draw_until_found repeats a draw until it lands on a row.
 */
#include "members/random_pick.h"

#include <QList>
#include <QSqlQuery>
#include <stdexcept>

#include "core/base/interaction.h"

namespace velmora {

qint64 random_row_id(const Db &db, const QString &sql, const QVariantList &params)
{
    QList<qint64> ids;
    QSqlQuery q = db.exec(sql, params);
    while (ids.size() < 100 && q.next()) ids.append(int_of(q.value(0)));
    if (ids.isEmpty()) return 0;
    // With 40 rows read, positions 41 to 100 give 0, so fewer rows mean more empty draws.
    const int position = random_below(100) + 1;
    return position <= ids.size() ? ids[position - 1] : 0;
}

qint64 random_member_id(const Db &db) { return random_row_id(db, QStringLiteral("SELECT ID FROM osoba ORDER BY id_osoba")); }

qint64 draw_until_found(const std::function<qint64()> &picker)
{
    for (int i = 0; i < 10000; ++i)
        if (const qint64 id = picker(); id > 0) return id;
    throw std::runtime_error("no usable id for a test record");
}

}  // namespace velmora
