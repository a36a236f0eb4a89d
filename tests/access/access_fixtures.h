#pragma once
// Users of a test program database, written as the installation or an older
// version of the program left them.
#include <QList>
#include <QSqlQuery>

#include "core/db/db.h"

namespace velmora::test {

// A pristup row with heslo as given (a digest or a crypt string) and one
// opravnenie row per entry of rights, in that order.
inline qint64 add_user_row(const Db &db, const QString &nick, const QString &heslo, bool mayAdminister, const QList<bool> &rights)
{
    const qint64 key =
        db.insert(QStringLiteral("pristup"),
                  {{QStringLiteral("nick"), nick}, {QStringLiteral("heslo"), heslo}, {QStringLiteral("moze_pridavat"), mayAdminister}},
                  QStringLiteral("id_pristup"));
    for (bool r : rights) db.insert(QStringLiteral("opravnenie"), {{QStringLiteral("id_pristup"), key}, {QStringLiteral("moze"), r}});
    return key;
}

inline QList<bool> all_rights() { return {true, true, true, true, true, true}; }

// The stored rights of a user in key order, as "101101".
inline QString stored_rights(const Db &db, qint64 key)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT moze FROM opravnenie WHERE id_pristup = ? ORDER BY id_opravnenie"), {key});
    QString s;
    while (q.next()) s += int_of(q.value(0)) ? u'1' : u'0';
    return s;
}

inline QString stored_heslo(const Db &db, const QString &nick)
{
    return db.scalar(QStringLiteral("SELECT heslo FROM pristup WHERE nick = ?"), {nick}).toString();
}

}  // namespace velmora::test
