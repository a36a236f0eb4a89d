/*
 * Defines show_past_memberships, whose body only marks its three arguments with Q_UNUSED and
 * returns.
 */
#include "members/widgets/tz_predosle_clenstva.h"

namespace velmora {

void show_past_memberships(const Db &db, qint64 memberNumber, QWidget *parent)
{
    Q_UNUSED(db);
    Q_UNUSED(memberNumber);
    Q_UNUSED(parent);
}

}  // namespace velmora
