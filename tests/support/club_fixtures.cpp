/*
 * Writes rows straight into a temporary club database through Db::insert and reads results back
 * through Db::scalar, so a test can set up a club and check what a routine left behind.
 * seed_flying_club lays down the shared club; the add_ helpers add single rows, and add_payment
 * also charges the account as recording does. A flight's key from add_flight feeds
 * add_logbook_row, so flights come first. Snapshots flatten tables into sorted text rows, and
 * verify_refused compares two of them around a write that must fail.
 */
#include "support/club_fixtures.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/base/money.h"
#include "support/test_support.h"

namespace velmora::test {

void seed_flying_club(const Db &db)
{
    // One seeded member; instructor sets both instructor flags, i_bmoto and i_moto.
    struct M {
        int id;
        const char *surname, *name;
        bool tow, instructor;
    };
    // Four members, each active with "100.000" on the account; only member 3 is a tow pilot and
    // only member 2 an instructor.
    for (const M &m : {M{1, "Horák", "Peter", false, false}, M{2, "Kováč", "Ján", false, true}, M{3, "Vlekár", "Igor", true, false},
                       M{4, "Malá", "Eva", false, false}}) {
        // The literals carry diacritics, hence UTF-8; the display text is "surname name", e.g.
        // "Horák Peter".
        const QString surname = QString::fromUtf8(m.surname), name = QString::fromUtf8(m.name);
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), m.id},
                                            {QStringLiteral("meno"), name},
                                            {QStringLiteral("priezvisko"), surname},
                                            {QStringLiteral("spojene_pole"), surname + u' ' + name},
                                            {QStringLiteral("konto"), QStringLiteral("100.000")},
                                            {QStringLiteral("aktivny_zaznam"), true},
                                            {QStringLiteral("vlekar"), m.tow},
                                            {QStringLiteral("i_bmoto"), m.instructor},
                                            {QStringLiteral("i_moto"), m.instructor}});
    }
    // One seeded aircraft: its kind flags, its engine hours as "h:mm" text and its hourly club
    // price.
    struct A {
        int id;
        const char *registration;
        bool glider, tow, ifr;
        const char *hours, *price;
    };
    // Each aircraft gets exactly one price row of the type "aeroklubová" written right after it.
    for (const A &a : {A{10, "OM-1234", true, false, false, "100:50", "30.00"}, A{20, "OM-MAA", false, true, false, "10:00", "60.00"},
                       A{30, "OM-ZZZ", false, false, false, "5:55", "120.00"}, A{40, "OM-IFR", false, false, true, "1:00", "150.00"}}) {
        db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), a.id},
                                               {QStringLiteral("imatrikulacia"), QString::fromLatin1(a.registration)},
                                               {QStringLiteral("bezmoto"), a.glider},
                                               {QStringLiteral("vlecna"), a.tow},
                                               {QStringLiteral("ifr"), a.ifr},
                                               {QStringLiteral("aktivny_zaznam"), true},
                                               {QStringLiteral("motohodiny"), QString::fromLatin1(a.hours)}});
        // Every price row is written with ID 1; the rows differ only by id_lietadlo.
        db.insert(QStringLiteral("cena"), {{QStringLiteral("ID"), 1},
                                           {QStringLiteral("id_lietadlo"), a.id},
                                           {QStringLiteral("typ_ceny"), QStringLiteral("aeroklubová")},
                                           {QStringLiteral("cena_"), QString::fromLatin1(a.price)}});
    }
}

// The balance is stored as given, so a test can put in text such as the default "0.000" or any
// other value.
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

// Date and second person keep the Leg defaults: 1.5.2026 and no second person.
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
    // The pilot goes into column ID, and each flight counts one start. A tow id or payment group
    // of 0 or less is written as NULL, and the key returned is the id_let the insert reports.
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
    // Unlike add_flight, the group goes in as given, so a group of 0 is stored as 0, not NULL.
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
    // Parsed once, so the payment row, the cash-book row and the charge on the balance all use the
    // same amount.
    const Money m = Money::parse(amount);
    const qint64 key = db.insert(QStringLiteral("platba_za_let"),
                                 {{QStringLiteral("ID"), group},
                                  {QStringLiteral("id_osoba"), payer},
                                  {QStringLiteral("suma"), money_value(m)},
                                  {QStringLiteral("z_konta"), fromAccount}},
                                 QStringLiteral("id_platba_za_let"));
    // Only a payment from the account touches the cash book and the balance; a cash payment adds
    // just its platba_za_let row.
    if (fromAccount) {
        db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), payer},
                                               {QStringLiteral("datum"), date_value(date)},
                                               {QStringLiteral("suma"), money_value(m)},
                                               {QStringLiteral("vydaj"), true},
                                               {QStringLiteral("z_konta"), true},
                                               {QStringLiteral("za_let"), true},
                                               {QStringLiteral("poznamka"), QStringLiteral("poplatok za let")},
                                               {QStringLiteral("id_platba_za_let"), key}});
        // The balance is read back and reduced, then stored with three decimals; a member at
        // 100.000 charged 40 ends at 60.000.
        const Money balance = money_of(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {payer})) - m;
        db.update(QStringLiteral("osoba"), {{QStringLiteral("konto"), money_value(balance, 3)}}, QStringLiteral("ID = ?"), {payer});
    }
    return key;
}

QString balance_of(const Db &db, qint64 member)
{
    // Three decimals, the same form the seeded "100.000" balances take, so tests compare it as
    // text.
    return money_of(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = ?"), {member})).toText(3);
}

QString hours_of(const Db &db, qint64 aircraft)
{
    return db.scalar(QStringLiteral("SELECT motohodiny FROM lietadlo WHERE ID = ?"), {aircraft}).toString();
}

qint64 count_rows(const Db &db, const QString &table, const QString &where, const QVariantList &params)
{
    // The table name and condition are pasted into the SQL text; only params are bound. The
    // default condition "1 = 1" counts every row.
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM ") + table + QStringLiteral(" WHERE ") + where, params));
}

// Like text below, this reads only the first value the query returns.
qint64 count(const Db &db, const QString &sql, const QVariantList &params) { return int_of(db.scalar(sql, params)); }

QString text(const Db &db, const QString &sql, const QVariantList &params) { return db.scalar(sql, params).toString(); }

namespace {

// Rows as "table|value|value…", each table's rows sorted, so two snapshots
// compare as row sets whatever order the database reads them in.
QStringList rows_of(const Db &db, const QStringList &tables)
{
    // Tables stay in the order given; only the rows within each table are sorted.
    QStringList rows;
    for (const QString &t : tables) {
        QStringList tableRows;
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM ") + t);
        while (q.next()) {
            // Each row starts with its table's name, so equal values in two tables never read as
            // the same row.
            QStringList values{t};
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            tableRows << values.join(u'|');
        }
        // Sorting makes the list independent of the order the database returns rows in.
        tableRows.sort();
        rows << tableRows;
    }
    return rows;
}

}  // namespace

QStringList snapshot(const Db &db)
{
    // The seven tables that recording or deleting a flight writes to.
    return rows_of(db, {QStringLiteral("let"), QStringLiteral("zapisnik"), QStringLiteral("platba_za_let"), QStringLiteral("pokladna"),
                        QStringLiteral("osoba"), QStringLiteral("obraty"), QStringLiteral("lietadlo")});
}

QStringList snapshot(const Db &db, const QStringList &tables) { return rows_of(db, tables); }

QStringList snapshot_all(const Db &db) { return rows_of(db, club_tables()); }

void verify_refused(const Db &db, Script &script, const std::function<bool()> &write, const QString &message)
{
    // Messages are cleared first, so only those the write itself produces are compared.
    script.messages.clear();
    // The state before the write, compared whole afterwards: any changed, added or removed row in
    // any club table fails the test.
    const QStringList before = snapshot_all(db);
    QVERIFY(!write());
    QCOMPARE(snapshot_all(db), before);
    // Exactly one message, the expected one, and the error list stays empty.
    QCOMPARE(script.texts(), QStringList{message});
    QVERIFY(script.errors.isEmpty());
}

void add_numbered_cash_rows(const Db &db, int count)
{
    // All rows go in one transaction, committed at the end; a count of 3 writes IDs 1, 2 and 3
    // with notes "riadok 1" to "riadok 3".
    Transaction tx(db);
    for (int i = 1; i <= count; ++i)
        db.insert(QStringLiteral("pokladna"),
                  {{QStringLiteral("ID"), i}, {QStringLiteral("poznamka"), QStringLiteral("riadok %1").arg(i)}});
    tx.commit();
}

// numbers_to(5, {2, 4}) gives 1, 3, 5; an n of 0 or less gives an empty list.
QList<qint64> numbers_to(int n, const QList<qint64> &without)
{
    QList<qint64> out;
    for (int i = 1; i <= n; ++i)
        if (!without.contains(i)) out.append(i);
    return out;
}

}  // namespace velmora::test
