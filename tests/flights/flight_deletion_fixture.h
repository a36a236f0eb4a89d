/*
 * Test helpers that insert members, aircraft, flights, logbook rows and payments straight through
 * Db, and read back balances, engine hours, row counts and a full dump. A test builds a flight
 * with add_flight, then logbook rows with add_logbook_row using the returned id_let, then payments
 * with add_payment under the same group number. Snapshots taken before and after an operation
 * compare as plain string lists.
 */
#pragma once
// Small flights written row by row as the recording routines write them, and
// a snapshot of every table a deletion touches.
#include <QSqlRecord>
#include <QStringList>

#include "core/db/db.h"

namespace velmora::test {

// The member number is written as ID, not generated. The balance text defaults to three decimals,
// the same form balance_of returns.
inline void add_member(const Db &db, qint64 number, const QString &surname, const QString &balance = QStringLiteral("0.000"))
{
    db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), number},
                                        {QStringLiteral("meno"), QStringLiteral("Ján")},
                                        {QStringLiteral("priezvisko"), surname},
                                        {QStringLiteral("spojene_pole"), surname + QStringLiteral(" Ján")},
                                        {QStringLiteral("konto"), balance}});
}

// bezmoto carries the glider flag and vlecna the tow flag. The engine hours are stored as text in
// h:mm form, default "10:00".
inline void add_aircraft(const Db &db, qint64 number, const QString &registration, bool glider, bool tow,
                         const QString &hours = QStringLiteral("10:00"), int kind = 0)
{
    db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), number},
                                           {QStringLiteral("imatrikulacia"), registration},
                                           {QStringLiteral("bezmoto"), glider},
                                           {QStringLiteral("vlecna"), tow},
                                           {QStringLiteral("druh_lietadla"), kind},
                                           {QStringLiteral("motohodiny"), hours}});
}

// Fields of one flight. A towId or group of 0 means none, which add_flight writes as NULL.
struct Leg {
    int book = 0;  // kniha
    qint64 pilot = 0, aircraft = 0, minutes = 0, towId = 0, group = 0;
    bool aerotow = false;
    QDate date = QDate(2026, 5, 1);
    QString secondPerson;
};

// date and secondPerson keep their defaults here; set them on the returned Leg when needed.
inline Leg leg(int book, qint64 pilot, qint64 aircraft, qint64 minutes, qint64 towId = 0, qint64 group = 0, bool aerotow = false)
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

// Returns the generated id_let. The flight always has one start, and an empty secondPerson goes
// through text_or_null.
inline qint64 add_flight(const Db &db, const Leg &l)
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

// Returns the generated id_zapisnik. The group number is written as given, so a Leg without a
// group stores 0 here rather than NULL.
inline qint64 add_logbook_row(const Db &db, qint64 flightId, qint64 member, const Leg &l)
{
    return db.insert(QStringLiteral("zapisnik"), {{QStringLiteral("datum"), date_value(l.date)},
                                                  {QStringLiteral("kniha"), l.book},
                                                  {QStringLiteral("ID"), member},
                                                  {QStringLiteral("id_lietadlo"), l.aircraft},
                                                  {QStringLiteral("minuty_letu"), l.minutes},
                                                  {QStringLiteral("id_platba"), l.group},
                                                  {QStringLiteral("id_let"), flightId}},
                     QStringLiteral("id_zapisnik"));
}

// A payment row; a payer from the account also gets the cash-book row and
// the charge on the balance, as recording does.
inline qint64 add_payment(const Db &db, qint64 group, qint64 payer, const QString &amount, bool fromAccount,
                          const QDate &date = QDate(2026, 5, 1))
{
    // The amount text is parsed once and written in the same money form to both the payment and
    // the cash-book row.
    const Money m = Money::parse(amount);
    // Inserted first because its generated key links the cash-book row below.
    const qint64 key = db.insert(QStringLiteral("platba_za_let"), {{QStringLiteral("ID"), group},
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
        // Read-modify-write of the balance: "0.000" minus "12.50" is stored as "-12.500" with
        // three decimals.
        const Money balance = money_of(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {payer})) - m;
        db.update(QStringLiteral("osoba"), {{QStringLiteral("konto"), money_value(balance, 3)}}, QStringLiteral("ID = ?"), {payer});
    }
    return key;
}

inline QString balance_of(const Db &db, qint64 member)
{
    // Three decimals, so tests compare against text like "-12.500".
    return money_of(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {member})).toText(3);
}

inline QString hours_of(const Db &db, qint64 aircraft)
{
    return db.scalar(QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = ?"), {aircraft}).toString();
}

inline qint64 count_rows(const Db &db, const QString &table, const QString &where = QStringLiteral("1 = 1"),
                         const QVariantList &params = {})
{
    // table and where go into the SQL text unchanged; only params are bound, to the ? marks in
    // where. The default "1 = 1" counts every row.
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + where, params));
}

// Every row of the tables a flight's recording or deletion touches.
inline QStringList snapshot(const Db &db)
{
    QStringList rows;
    // The tables are dumped in this fixed order, and ORDER BY 1, 2 sorts rows by their first two
    // columns, so two snapshots of the same data compare equal.
    for (const char *t : {"let", "zapisnik", "platba_za_let", "pokladna", "osoba", "obraty", "lietadlo"}) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t) + QStringLiteral(" ORDER BY 1, 2"));
        while (q.next()) {
            QStringList values{QString::fromLatin1(t)};
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            // Each row becomes "table|value|value…" with every value taken through toString.
            rows << values.join(u'|');
        }
    }
    return rows;
}

}  // namespace velmora::test
