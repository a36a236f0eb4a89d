#include "support/club_fixtures.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/base/money.h"

namespace velmora::test {

void add_member(const Db &db, qint64 number, const QString &surname, const QVariant &balance, const QString &firstName, const QString &jik)
{
    db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), number},
                                        {QStringLiteral("meno"), firstName},
                                        {QStringLiteral("priezvisko"), surname},
                                        {QStringLiteral("spojene_pole"), surname + u' ' + firstName},
                                        {QStringLiteral("JIK"), jik},
                                        {QStringLiteral("konto"), balance}});
}

void add_aircraft(const Db &db, qint64 number, const QString &registration, bool glider, bool tow, const QString &hours, int kind)
{
    db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), number},
                                           {QStringLiteral("imatrikulacia"), registration},
                                           {QStringLiteral("bezmoto"), glider},
                                           {QStringLiteral("vlecna"), tow},
                                           {QStringLiteral("druh_lietadla"), kind},
                                           {QStringLiteral("motohodiny"), hours}});
}

Leg leg(int book, qint64 pilot, qint64 aircraft, qint64 minutes, qint64 towId, qint64 group, bool aerotow)
{
    Leg l;
    l.book = book;
    l.pilot = pilot;
    l.aircraft = aircraft;
    l.minutes = minutes;
    l.towId = towId;
    l.group = group;
    l.aerotow = aerotow;
    return l;
}

qint64 add_flight(const Db &db, const Leg &l)
{
    return db.insert(QStringLiteral("let"),
                     {{QStringLiteral("datum"), date_value(l.date)},
                      {QStringLiteral("kniha"), l.book},
                      {QStringLiteral("ID"), l.pilot},
                      {QStringLiteral("osoba2"), text_or_null(l.secondPerson)},
                      {QStringLiteral("id_lietadlo"), l.aircraft},
                      {QStringLiteral("minuty_letu"), l.minutes},
                      {QStringLiteral("pocet_startov"), 1},
                      {QStringLiteral("aerovlek"), l.aerotow},
                      {QStringLiteral("id_aerovlek"), l.towId > 0 ? QVariant(l.towId) : QVariant()},
                      {QStringLiteral("id_platba"), l.group > 0 ? QVariant(l.group) : QVariant()}},
                     QStringLiteral("id_let"));
}

qint64 add_logbook_row(const Db &db, qint64 flightId, qint64 member, const Leg &l)
{
    return db.insert(QStringLiteral("zapisnik"),
                     {{QStringLiteral("datum"), date_value(l.date)},
                      {QStringLiteral("kniha"), l.book},
                      {QStringLiteral("ID"), member},
                      {QStringLiteral("id_lietadlo"), l.aircraft},
                      {QStringLiteral("minuty_letu"), l.minutes},
                      {QStringLiteral("id_platba"), l.group},
                      {QStringLiteral("id_let"), flightId}},
                     QStringLiteral("id_zapisnik"));
}

qint64 add_payment(const Db &db, qint64 group, qint64 payer, const QString &amount, bool fromAccount, const QDate &date)
{
    const Money m = Money::parse(amount);
    const qint64 key = db.insert(QStringLiteral("platba_za_let"),
                                 {{QStringLiteral("ID"), group},
                                  {QStringLiteral("id_osoba"), payer},
                                  {QStringLiteral("suma"), money_value(m)},
                                  {QStringLiteral("z_konta"), fromAccount}},
                                 QStringLiteral("id_platba_za_let"));
    if (fromAccount) {
        db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), payer},
                                               {QStringLiteral("datum"), date_value(date)},
                                               {QStringLiteral("suma"), money_value(m)},
                                               {QStringLiteral("vydaj"), true},
                                               {QStringLiteral("z_konta"), true},
                                               {QStringLiteral("za_let"), true},
                                               {QStringLiteral("poznamka"), QStringLiteral("poplatok za let")},
                                               {QStringLiteral("id_platba_za_let"), key}});
        const Money balance = money_of(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {payer})) - m;
        db.update(QStringLiteral("osoba"), {{QStringLiteral("konto"), money_value(balance, 3)}}, QStringLiteral("ID = ?"), {payer});
    }
    return key;
}

QString balance_of(const Db &db, qint64 member)
{
    return money_of(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {member})).toText(3);
}

QString hours_of(const Db &db, qint64 aircraft)
{
    return db.scalar(QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = ?"), {aircraft}).toString();
}

qint64 count_rows(const Db &db, const QString &table, const QString &where, const QVariantList &params)
{
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + where, params));
}

QStringList snapshot(const Db &db)
{
    return snapshot(db, {QStringLiteral("let"), QStringLiteral("zapisnik"), QStringLiteral("platba_za_let"), QStringLiteral("pokladna"),
                         QStringLiteral("osoba"), QStringLiteral("obraty"), QStringLiteral("lietadlo")});
}

QStringList snapshot(const Db &db, const QStringList &tables)
{
    QStringList rows;
    for (const QString &t : tables) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY 1, 2"));
        while (q.next()) {
            QStringList values{t};
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            rows << values.join(u'|');
        }
    }
    return rows;
}

}  // namespace velmora::test
