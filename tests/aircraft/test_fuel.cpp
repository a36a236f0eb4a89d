/*
 * Tests the fuel functions against a fresh club database built by the Club fixture in each test.
 * The covered areas are price indexes and lookups, drawings that lower the main tank stock and
 * deletions that give it back, deliveries, refusals, rights and per-aircraft consumption. init
 * grants every right before each test, and the single right a test clears is restored for the next
 * one. Refusals go through test::verify_refused, which gets the database, the fixture's script and
 * the expected message. Messages and errors shown by the code under test collect in c.script,
 * which the tests read to tell a told refusal from an error. lockAndSecondConnection replaces
 * interaction().messageBox so that a second connection can write while a question is open.
 */
#include <QSqlQuery>

#include "aircraft/fuel.h"
#include "core/db/sql_functions.h"
#include "core/settings/settings.h"
#include "support/fuel_club.h"

using namespace velmora;

namespace {

constexpr qint64 kBenzin = 1;  // the shipped fuel types 1 and 2
constexpr qint64 kNafta = 2;

// The fuel club (aircraft 30 of the type "Zlín Z-43") and glider 10.
struct Club : test::FuelClub {
    // refusedDrawings shows that a drawing for aircraft 10 is refused with "Lietadlo 10
    // neexistuje.", so this aircraft is present yet never a valid drawing target.
    Club() { test::add_aircraft(db(), 10, QStringLiteral("OM-1234"), true, false); }
    // Writes the main tank row directly, with no tankovanie delivery row, so tests that check
    // stock against its history use deliver_fuel instead.
    void stock(qint64 type, const QString &litres) const
    {
        db().insert(QStringLiteral("hlavna_nadrz"), {{QStringLiteral("id_typ_PHM"), type}, {QStringLiteral("litrov"), litres}});
    }
    // Returns litrov as the stored text, so comparisons such as "69.50" also check the two-decimal
    // form it was written in.
    QString stored_stock(qint64 type = kBenzin) const
    {
        return test::text(db(), QStringLiteral("SELECT litrov FROM hlavna_nadrz WHERE id_typ_PHM = ?"), {type});
    }
    // Returns the index add_fuel_price hands out; priceIndexesAndLookups shows indexes count up
    // over the whole cena_PHM table, whatever the type.
    qint64 price(qint64 type, const QString &amount) const { return add_fuel_price(db(), type, amount); }
};

// A valid drawing of fuel type 1 for aircraft 30 on 1.6.2026. A priceIndex of 0 leaves the price
// field empty, as a drawing elsewhere has no price, and an empty total is left for add_refuelling
// to handle.
RefuellingInput drawing(const QString &litres, qint64 priceIndex, const QString &total = QString(), bool elsewhere = false)
{
    return {QStringLiteral("1.6.2026"),
            QStringLiteral("1"),
            QStringLiteral("30"),
            QString::number(kBenzin),
            priceIndex ? QString::number(priceIndex) : QString(),
            litres,
            total,
            elsewhere};
}

using FuelWrite = std::function<bool(const Club &)>;

QString stored_total(const Db &db, qint64 key)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT suma FROM PHM WHERE id_PHM = ?"), {key});
    if (!q.next()) return QStringLiteral("<none>");
    return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
}

}  // namespace

// Lets std::function be a QTest data column, so refusedFuelWrites_data can carry each write as a
// callable.
Q_DECLARE_METATYPE(FuelWrite)

class TestFuel : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function; everyWriteNeedsTheFuelRight clears kRightFuel, and this
    // loop gives it back so later tests are not refused.
    void init()
    {
        for (bool &r : program_state().rights) r = true;
    }

    void priceIndexesAndLookups()
    {
        Club c;
        // "10,5" is stored as "10.50"; the decimal comma is read as a decimal point.
        QCOMPARE(c.price(kBenzin, QStringLiteral("10,5")), 1);
        QCOMPARE(c.price(kBenzin, QStringLiteral("1,45")), 2);
        // The same value as index 2, written with a point, still gets a new index, so
        // add_fuel_price keeps duplicates.
        QCOMPARE(c.price(kBenzin, QStringLiteral("1.45")), 3);
        // The index runs over the whole table, not per type.
        QCOMPARE(c.price(kNafta, QStringLiteral("9,5")), 4);
        QCOMPARE(c.price(kBenzin, QStringLiteral("9.50")), 5);
        // Three decimals are kept: 1,459 is stored as "1.459", not rounded to 1.46.
        QCOMPARE(c.price(kBenzin, QStringLiteral("1,459")), 6);
        QCOMPARE(test::text(c.db(), QStringLiteral("SELECT suma FROM cena_PHM WHERE id = 6")), QStringLiteral("1.459"));
        QCOMPARE(test::text(c.db(), QStringLiteral("SELECT suma FROM cena_PHM WHERE id = 1")), QStringLiteral("10.50"));

        // Numeric order, each amount once with its lower key.
        QStringList listed;
        // Expected listing: index 4 is type 2 and drops out; 1,45 and 1.45 (indexes 2 and 3)
        // appear once as 2; the rest sort by value, 1,45 < 1,459 < 9,50 < 10,50, so 10,50 comes
        // last although it has index 1.
        for (const FuelPrice &p : fill_fuel_price_list(c.db(), kBenzin))
            listed << QString::number(p.index) + u'=' + fuel_price_display(p.price);
        QCOMPARE(listed,
                 (QStringList{QStringLiteral("2=1,45"), QStringLiteral("6=1,459"), QStringLiteral("5=9,50"), QStringLiteral("1=10,50")}));
        QCOMPARE(find_fuel_price_id(c.db(), kBenzin, QStringLiteral("1,45")), std::optional<qint64>(2));
        // The lookup compares by value: "1.450" finds index 2, the lower key of the two equal
        // amounts.
        QCOMPARE(find_fuel_price_id(c.db(), kBenzin, QStringLiteral("1.450")), std::optional<qint64>(2));
        QCOMPARE(find_fuel_price_id(c.db(), kNafta, QStringLiteral("1,45")), std::nullopt);
        QCOMPARE(find_fuel_price_id(c.db(), kBenzin, QStringLiteral("x")), std::nullopt);
        // 1.459 comes back as raw 14590, so Money holds four decimal places; asking for index 6
        // under type 2 gives nothing because the index belongs to type 1.
        QCOMPARE(get_fuel_price(c.db(), kBenzin, 6), std::optional<Money>(Money::fromRaw(14590)));
        QCOMPARE(get_fuel_price(c.db(), kNafta, 6), std::nullopt);
        QCOMPARE(lowest_fuel_type(c.db()), std::optional<qint64>(kBenzin));
    }

    void priceChangesAndDeletion()
    {
        Club c;
        c.stock(kBenzin, QStringLiteral("100.00"));
        const qint64 idx = c.price(kBenzin, QStringLiteral("1,50"));
        // A drawing of 10 l at 1,50 with the total typed as 15,00, made before the price changes.
        const qint64 key = add_refuelling(c.db(), drawing(QStringLiteral("10"), idx, QStringLiteral("15,00")));
        QVERIFY(key > 0);
        // Changing the price to 2 does not touch the stored total, which stays 15.00; totals are
        // kept as written, not worked out again from the price.
        QVERIFY(edit_fuel_price(c.db(), idx, kBenzin, QStringLiteral("2")));
        QCOMPARE(get_fuel_price(c.db(), kBenzin, idx), std::optional<Money>(Money::fromUnits(2)));
        QCOMPARE(stored_total(c.db(), key), QStringLiteral("15.00"));

        // A price deleted meanwhile is told, not taken for success.
        QVERIFY(delete_fuel_price(c.db(), idx));
        // Editing a price that no longer exists returns false and shows kFuelPriceGone as a
        // message, not as an error, and does not create the row again.
        QVERIFY(!edit_fuel_price(c.db(), idx, kBenzin, QStringLiteral("3")));
        QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kFuelPriceGone)});
        QVERIFY(c.script.errors.isEmpty());
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("cena_PHM")), 0);
    }

    // Stock is 100 before each drawing. The first row: 30,5 × 1,459 = 44.4995, stored as 44.50,
    // and the stock is 100 − 30.5 = 69.50. "rounded once": 4,95 × 1,001 = 4.95495 gives 4.95,
    // which holds only if the product is rounded a single time to hundredths. A drawing elsewhere
    // has no price, a NULL total and leaves the stock at 100.00.
    void drawingsAndTheStock_data()
    {
        QTest::addColumn<QString>("litres");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<QString>("total");  // as stored
        QTest::addColumn<QString>("stock");  // after the drawing
        QTest::newRow("30,5 l at 1,459") << "30,5"
                                         << "1,459" << false << "44.50"
                                         << "69.50";
        QTest::newRow("rounded once") << "4,95"
                                      << "1,001" << false << "4.95"
                                      << "95.05";
        QTest::newRow("the whole stock") << "100"
                                         << "1" << false << "100.00"
                                         << "0.00";
        QTest::newRow("elsewhere") << "30,5"
                                   << "" << true << "<null>"
                                   << "100.00";
    }
    void drawingsAndTheStock()
    {
        QFETCH(QString, litres);
        QFETCH(QString, price);
        QFETCH(bool, elsewhere);
        QFETCH(QString, total);
        QFETCH(QString, stock);
        Club c;
        c.stock(kBenzin, QStringLiteral("100.00"));
        qint64 idx = 0;
        QString typedTotal;
        if (!price.isEmpty()) {
            idx = c.price(kBenzin, price);
            // The typed total is worked out as the form would show it, with two decimals, and then
            // passed in as the user's entry.
            typedTotal = refuelling_total(*get_fuel_price(c.db(), kBenzin, idx), Money::parse(litres)).toDisplay(2);
        }
        const qint64 key = add_refuelling(c.db(), drawing(litres, idx, typedTotal, elsewhere));
        QVERIFY(key > 0);
        QCOMPARE(stored_total(c.db(), key), total);
        // Litres are stored as the parsed number with two decimals, e.g. "30,5" becomes "30.50".
        QCOMPARE(test::text(c.db(), QStringLiteral("SELECT litrov FROM PHM WHERE id_PHM = ?"), {key}), Money::parse(litres).toText(2));
        QCOMPARE(c.stored_stock(), stock);
        QCOMPARE(main_tank_litres_text(c.db(), kBenzin), Money::parse(stock).toDisplay(2));

        // Deleting gives back exactly what was taken, which is nothing for a drawing elsewhere, so
        // every row ends at 100.00.
        QVERIFY(delete_refuelling(c.db(), key));
        QCOMPARE(c.stored_stock(), QStringLiteral("100.00"));
        // Deleted already on another PC: gives back nothing and says so.
        test::verify_refused(
            c.db(), c.script, [&] { return delete_refuelling(c.db(), key); }, QString::fromUtf8(kRefuellingGone));
        QCOMPARE(c.stored_stock(), QStringLiteral("100.00"));
    }

    // A priced drawing with an empty total stores 0.00, while a drawing elsewhere stores NULL (see
    // stored_total).
    void emptyTotalStoresZero()
    {
        Club c;
        c.stock(kBenzin, QStringLiteral("50"));
        const qint64 key = add_refuelling(c.db(), drawing(QStringLiteral("5"), c.price(kBenzin, QStringLiteral("1"))));
        QCOMPARE(stored_total(c.db(), key), QStringLiteral("0.00"));
    }

    // field indexes the pointer array in refusedDrawings: 0 litres, 1 total, 2 date, 3 aircraft, 4
    // fuel type. The stock there is 20, so 20,01 is above it. 0,004 rounds to 0.00 and is refused
    // as zero. Setting fuel type 2 leaves price index 1 pointing at type 1, so the message names
    // price 1.
    void refusedDrawings_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString above = QString::fromUtf8(kAboveStock);
        const QString litres = QString::fromUtf8(kBadLitresDrawn);
        const QString total = QString::fromUtf8(kBadRefuellingTotal);
        QTest::newRow("above the stock") << 0 << "20,01" << above;
        QTest::newRow("litres 0") << 0 << "0" << litres;
        QTest::newRow("litres 0 once rounded") << 0 << "0,004" << litres;
        QTest::newRow("litres below 0") << 0 << "-5" << litres;
        QTest::newRow("litres no number") << 0 << "1,2,3" << litres;
        QTest::newRow("litres 10^12") << 0 << "1000000000000" << litres;
        QTest::newRow("total no number") << 1 << "abc" << total;
        QTest::newRow("total below 0") << 1 << "-10,00" << total;
        QTest::newRow("total 10^12") << 1 << "1000000000000" << total;
        QTest::newRow("impossible date") << 2 << "99.99.2026"
                                         << "Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.";
        QTest::newRow("a glider") << 3 << "10"
                                  << "Lietadlo 10 neexistuje.";
        QTest::newRow("price of another type") << 4 << "2"
                                               << "Cena PHM 1 neexistuje.";
    }
    // Each row spoils one field of a drawing that would pass (10 l at price 1 from a stock of 20)
    // and expects the given refusal.
    void refusedDrawings()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Club c;
        c.stock(kBenzin, QStringLiteral("20"));
        RefuellingInput in = drawing(QStringLiteral("10"), c.price(kBenzin, QStringLiteral("1")));
        // The order here must match the field numbers used in refusedDrawings_data.
        QString *fields[] = {&in.litres, &in.total, &in.date, &in.aircraft, &in.fuelType};
        *fields[field] = value;
        test::verify_refused(
            c.db(), c.script, [&] { return add_refuelling(c.db(), in) > 0; }, message);
    }

    // Litres are kept to the hundredth from the moment they are read: the
    // row, the stock and the deletion all move by that one figure, so the
    // stock never drifts from its history.
    void litresAreRoundedOnce()
    {
        // No stock() call: the stock comes only from the delivery, so the stock and its history
        // start equal.
        Club c;
        const qint64 idx = c.price(kBenzin, QStringLiteral("1"));
        // 100,005 is stored as 100.01, both in the tankovanie row and in the stock.
        QVERIFY(deliver_fuel(c.db(), kBenzin, QStringLiteral("100,005")));
        QCOMPARE(test::text(c.db(), QStringLiteral("SELECT litrov FROM tankovanie")), QStringLiteral("100.01"));
        QCOMPARE(c.stored_stock(), QStringLiteral("100.01"));
        QList<qint64> keys;
        // These round to 12.35, 0.01 and 7.99, together 20.35, leaving 100.01 − 20.35 = 79.66.
        for (const char *litres : {"12,345", "0,005", "7,994"}) keys << add_refuelling(c.db(), drawing(QString::fromLatin1(litres), idx));
        QVERIFY(!keys.contains(0));
        QCOMPARE(test::text(c.db(), QStringLiteral("SELECT litrov FROM PHM WHERE id_PHM = ?"), {keys[0]}), QStringLiteral("12.35"));
        QCOMPARE(test::text(c.db(), QStringLiteral("SELECT litrov FROM PHM WHERE id_PHM = ?"), {keys[1]}), QStringLiteral("0.01"));
        QCOMPARE(test::text(c.db(), QStringLiteral("SELECT litrov FROM PHM WHERE id_PHM = ?"), {keys[2]}), QStringLiteral("7.99"));
        QCOMPARE(c.stored_stock(), QStringLiteral("79.66"));
        // Deleting all three gives back 100.01 exactly, because each deletion moves by the rounded
        // figure that was stored.
        for (qint64 key : keys) QVERIFY(delete_refuelling(c.db(), key));
        QCOMPARE(c.stored_stock(), QStringLiteral("100.01"));
        QVERIFY(c.script.messages.isEmpty());
        QVERIFY(c.script.errors.isEmpty());
    }

    // Every fuel write is the last gate for its numbers and its fuel type:
    // the refusal names the field and every club table stays as it was.
    void refusedFuelWrites_data()
    {
        QTest::addColumn<FuelWrite>("write");
        QTest::addColumn<QString>("message");
        const QString added = QString::fromUtf8(kBadLitresAdded);
        const QString price = QString::fromUtf8(kBadFuelPrice);
        const QString noType = QStringLiteral("Typ paliva 9 neexistuje.");
        // The lambdas capture the literal's pointer by value; string literals live for the whole
        // program, so the stored callable stays valid.
        const auto deliver = [](const char *litres, qint64 type = kBenzin) {
            return FuelWrite([=](const Club &c) { return deliver_fuel(c.db(), type, QString::fromLatin1(litres)); });
        };
        QTest::newRow("delivery below 0") << deliver("-1000") << added;
        QTest::newRow("delivery 0") << deliver("0") << added;
        QTest::newRow("delivery 10^12") << deliver("1000000000000") << added;
        // refusedFuelWrites stocks type 2 at 999999999.99, so adding even 0,01 passes the stock's
        // bound.
        QTest::newRow("delivery past the bound of the stock") << deliver("999999999", kNafta) << QString::fromUtf8(kStockBeyondBound);
        QTest::newRow("delivery past the bound by a hundredth") << deliver("0,01", kNafta) << QString::fromUtf8(kStockBeyondBound);
        const auto addPrice = [](const char *amount, qint64 type = kBenzin) {
            return FuelWrite([=](const Club &c) { return add_fuel_price(c.db(), type, QString::fromLatin1(amount)) > 0; });
        };
        QTest::newRow("new price below 0") << addPrice("-10,00") << price;
        QTest::newRow("new price 10^12") << addPrice("1000000000000") << price;
        QTest::newRow("new price of no fuel type") << addPrice("10,00", 9) << noType;
        const auto editPrice = [](const char *amount, qint64 type = kBenzin) {
            // Always edits index 1; refusedFuelWrites checks that this index exists first.
            return FuelWrite([=](const Club &c) { return edit_fuel_price(c.db(), 1, type, QString::fromLatin1(amount)); });
        };
        QTest::newRow("changed price below 0") << editPrice("-10,00") << price;
        QTest::newRow("changed price 10^12") << editPrice("1000000000000") << price;
        QTest::newRow("changed price of no fuel type") << editPrice("10,00", 9) << noType;
        // Litres drawn elsewhere are checked by the same rule although the stock is not touched.
        QTest::newRow("10^12 litres drawn elsewhere") << FuelWrite([](const Club &c) {
            return add_refuelling(c.db(), drawing(QStringLiteral("1000000000000"), 0, QString(), true)) > 0;
        }) << QString::fromUtf8(kBadLitresDrawn);
    }
    void refusedFuelWrites()
    {
        QFETCH(FuelWrite, write);
        QFETCH(QString, message);
        Club c;
        c.stock(kBenzin, QStringLiteral("100"));
        c.stock(kNafta, QStringLiteral("999999999.99"));
        // Makes sure index 1 exists for the editPrice rows, so a refusal there comes from the
        // amount or type and not from a missing price.
        QCOMPARE(c.price(kBenzin, QStringLiteral("1")), 1);
        test::verify_refused(
            c.db(), c.script, [&] { return write(c); }, message);
    }

    // A price deleted on another PC is told, not taken for a deletion.
    void deletedPriceIsTold()
    {
        Club c;
        const qint64 idx = c.price(kBenzin, QStringLiteral("1"));
        QVERIFY(delete_fuel_price(c.db(), idx));
        // The second deletion finds no row and is refused with kFuelPriceGone.
        test::verify_refused(
            c.db(), c.script, [&] { return delete_fuel_price(c.db(), idx); }, QString::fromUtf8(kFuelPriceGone));
    }

    void typeWithoutStockHasNone()
    {
        Club c;
        // Type 2 gets a price but no main tank row in this fixture.
        const qint64 idx = c.price(kNafta, QStringLiteral("1"));
        RefuellingInput in = drawing(QStringLiteral("1"), idx);
        in.fuelType = QString::number(kNafta);
        // A drawing of 1 l from a type without a tank row is refused as above the stock, and the
        // stock then reads as 0,00.
        test::verify_refused(
            c.db(), c.script, [&] { return add_refuelling(c.db(), in) > 0; }, QString::fromUtf8(kAboveStock));
        QCOMPARE(main_tank_litres_text(c.db(), kNafta), QStringLiteral("0,00"));
    }

    // Another PC draws while this one waits on the lock: the write checks
    // the stock stored then and refuses; a retry that fits writes once.
    void lockAndSecondConnection()
    {
        Club c;
        c.stock(kBenzin, QStringLiteral("100"));
        const qint64 idx = c.price(kBenzin, QStringLiteral("1"));
        // A second connection to the same club database, used to write while this connection is
        // waiting.
        test::OtherWriter other(c.club, QStringLiteral("other_pc"));
        int asked = 0;
        // Non-question messages are recorded. Each question is answered yes only after the other
        // connection has set type 1 to 50.00 and committed, so the write sees that value.
        interaction().messageBox = [&](const QString &text, const QString &, int kind) {
            if (kind != kQuestion) {
                c.script.messages.append({text, QString(), kind});
                return int(kNone);
            }
            ++asked;
            other.db().exec(QStringLiteral("UPDATE hlavna_nadrz SET litrov = '50.00' WHERE id_typ_PHM = 1"));
            other.commit();
            return int(kYes);
        };
        // Drawing 60 l from the original 100: after the question the stock is 50.00, so the
        // drawing is refused and no PHM row is written.
        QCOMPARE(add_refuelling(c.db(), drawing(QStringLiteral("60"), idx)), 0);
        QCOMPARE(asked, 1);
        QCOMPARE(c.script.texts(), QStringList{QString::fromUtf8(kAboveStock)});
        QCOMPARE(c.stored_stock(), QStringLiteral("50.00"));
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("PHM")), 0);

        // Starts the other connection again so that the handler can repeat its update and commit
        // during the next question.
        other.begin();
        // 20 l against 50.00 fits: one row is written, its key is returned and the stock becomes
        // 30.00.
        const qint64 key = add_refuelling(c.db(), drawing(QStringLiteral("20"), idx));
        QVERIFY(key > 0);
        QCOMPARE(asked, 2);
        QCOMPARE(test::count_rows(c.db(), QStringLiteral("PHM")), 1);
        QCOMPARE(test::count(c.db(), QStringLiteral("SELECT id_PHM FROM PHM")), key);
        QCOMPARE(c.stored_stock(), QStringLiteral("30.00"));
        QVERIFY(c.script.errors.isEmpty());
    }

    void deliveries()
    {
        Club c;
        // The preview is the stored stock plus the entered litres, here 0 + 40,5 = 40,50; text
        // that does not parse gives an empty preview.
        QCOMPARE(main_tank_preview(c.db(), kBenzin, QStringLiteral("40,5")), QStringLiteral("40,50"));
        QCOMPARE(main_tank_preview(c.db(), kBenzin, QStringLiteral("4x")), QString());
        QVERIFY(deliver_fuel(c.db(), kBenzin, QStringLiteral("40,5")));
        QCOMPARE(c.stored_stock(), QStringLiteral("40.50"));
        QCOMPARE(test::snapshot(c.db(), {QStringLiteral("tankovanie")}).size(), 1);
        QCOMPARE(test::text(c.db(), QStringLiteral("SELECT litrov FROM tankovanie")), QStringLiteral("40.50"));
        // deliver_fuel takes no date, yet the row carries 15.6.2026 and not a date from the input.
        QCOMPARE(date_of(c.db().scalar(QStringLiteral("SELECT datum FROM tankovanie"))), QDate(2026, 6, 15));

        // The preview was for type 1; the type switched to 2 before writing.
        c.stock(kNafta, QStringLiteral("10"));
        // The preview shows 10 + 5 = 15,00 for type 2.
        QCOMPARE(main_tank_preview(c.db(), kNafta, QStringLiteral("5")), QStringLiteral("15,00"));
        // Another PC draws from type 2 meanwhile: kept.
        const Db other = c.club.openOther(QStringLiteral("other_pc"));
        // The other connection lowers type 2 to 7.00. The delivery adds to the value stored when
        // it writes, so the result is 7 + 5 = 12.00, not the 15,00 preview, and type 1 stays
        // 40.50.
        other.exec(QStringLiteral("UPDATE hlavna_nadrz SET litrov = '7.00' WHERE id_typ_PHM = 2"));
        QVERIFY(deliver_fuel(c.db(), kNafta, QStringLiteral("5")));
        QCOMPARE(c.stored_stock(kNafta), QStringLiteral("12.00"));
        QCOMPARE(c.stored_stock(kBenzin), QStringLiteral("40.50"));
        Db::close(QStringLiteral("other_pc"));

        test::verify_refused(
            c.db(), c.script, [&] { return deliver_fuel(c.db(), kBenzin, QStringLiteral("5,,")); }, QString::fromUtf8(kBadLitresAdded));
    }

    // Whatever happens, each type's stock is the deliveries less the
    // drawings not made elsewhere.
    void stockInvariantOverAScriptedSequence()
    {
        Club c;
        const qint64 idx1 = c.price(kBenzin, QStringLiteral("1,2"));
        const qint64 idx2 = c.price(kNafta, QStringLiteral("0,9"));
        QList<qint64> keys;
        // Keeps a key only when add_refuelling returns nonzero, so refused or failed drawings
        // leave no key behind.
        auto draw = [&](qint64 type, const QString &litres, bool elsewhere) {
            RefuellingInput in = drawing(litres, type == kBenzin ? idx1 : idx2, QString(), elsewhere);
            in.fuelType = QString::number(type);
            if (const qint64 k = add_refuelling(c.db(), in)) keys << k;
        };
        // Trace: type 1 gets 100.25 − 10.1 = 90.15 (the 7 l elsewhere changes nothing). Type 2
        // gets 30 − 12.5 = 17.5 after the 31 l drawing is refused. The three injected failures
        // each leave the stock unchanged. Deleting the 12.5 l drawing brings type 2 back to 30,
        // and a final 0,15 l leaves type 1 at 90.00.
        QVERIFY(deliver_fuel(c.db(), kBenzin, QStringLiteral("100,25")));
        QVERIFY(deliver_fuel(c.db(), kNafta, QStringLiteral("30")));
        draw(kBenzin, QStringLiteral("10,1"), false);
        draw(kBenzin, QStringLiteral("7"), true);
        draw(kNafta, QStringLiteral("31"), false);  // refused
        draw(kNafta, QStringLiteral("12,5"), false);
        // A trigger fails the PHM insert; the stock already lowered for this drawing must be put
        // back.
        test::inject_failure(c.db(), QStringLiteral("BEFORE INSERT ON PHM"));
        draw(kBenzin, QStringLiteral("5"), false);  // fails after the stock was lowered
        test::remove_injected_failure(c.db(), QStringLiteral("PHM"));
        test::inject_failure(c.db(), QStringLiteral("BEFORE INSERT ON tankovanie"));
        QVERIFY(!deliver_fuel(c.db(), kNafta, QStringLiteral("50")));
        test::remove_injected_failure(c.db(), QStringLiteral("tankovanie"));
        test::inject_failure(c.db(), QStringLiteral("BEFORE DELETE ON PHM"));
        // keys.first() is the 10.1 l drawing; its deletion fails here and nothing is given back.
        // keys.last() is the 12.5 l drawing of type 2.
        QVERIFY(!delete_refuelling(c.db(), keys.first()));
        test::remove_injected_failure(c.db(), QStringLiteral("PHM"));
        QVERIFY(delete_refuelling(c.db(), keys.last()));
        draw(kBenzin, QStringLiteral("0,15"), false);
        // Exactly the three injected failures are errors; the 31 l drawing refused above the stock
        // does not count as one.
        QCOMPARE(c.script.errors.size(), 3);

        // Each type is checked against its history: the sum of its deliveries minus the sum of its
        // drawings not made elsewhere, both summed exactly.
        for (qint64 type : {kBenzin, kNafta}) {
            const Money delivered = money_of(c.db().scalar(QStringLiteral("SELECT ") + exact_sum_sql(c.db(), QStringLiteral("litrov")) +
                                                               QStringLiteral(" FROM tankovanie WHERE id_typ_PHM = ?"),
                                                           {type}));
            const Money drawn = money_of(c.db().scalar(QStringLiteral("SELECT ") + exact_sum_sql(c.db(), QStringLiteral("litrov")) +
                                                           QStringLiteral(" FROM PHM WHERE id_typ_PHM = ? AND tankovanie_inde = ?"),
                                                       {type, false}));
            QCOMPARE(c.stored_stock(type), (delivered - drawn).toText(2));
        }
        QCOMPARE(c.stored_stock(kBenzin), QStringLiteral("90.00"));
        QCOMPARE(c.stored_stock(kNafta), QStringLiteral("30.00"));
    }

    void everyWriteNeedsTheFuelRight()
    {
        Club c;
        c.stock(kBenzin, QStringLiteral("100"));
        const qint64 idx = c.price(kBenzin, QStringLiteral("1"));
        // Made while the right is still held, so the deletion below has a row to refuse.
        const qint64 key = add_refuelling(c.db(), drawing(QStringLiteral("1"), idx));
        // With kRightFuel cleared, each of the six writes is refused with kNoFuelRight.
        program_state().rights[kRightFuel] = false;
        const QString no = QString::fromUtf8(kNoFuelRight);
        test::verify_refused(
            c.db(), c.script, [&] { return add_fuel_price(c.db(), kBenzin, QStringLiteral("2")) > 0; }, no);
        test::verify_refused(
            c.db(), c.script, [&] { return edit_fuel_price(c.db(), idx, kBenzin, QStringLiteral("2")); }, no);
        test::verify_refused(
            c.db(), c.script, [&] { return delete_fuel_price(c.db(), idx); }, no);
        test::verify_refused(
            c.db(), c.script, [&] { return add_refuelling(c.db(), drawing(QStringLiteral("1"), idx)) > 0; }, no);
        test::verify_refused(
            c.db(), c.script, [&] { return delete_refuelling(c.db(), key); }, no);
        test::verify_refused(
            c.db(), c.script, [&] { return deliver_fuel(c.db(), kBenzin, QStringLiteral("1")); }, no);
    }

    void consumption()
    {
        Club c;
        for (qint64 n : {31, 32, 33, 34, 35}) test::add_aircraft(c.db(), n, QStringLiteral("OM-") + QString::number(n), false, false);
        // book picks the logbook; aircraft 30 flies once in each of the two.
        auto fly = [&](qint64 aircraft, qint64 minutes, int book = 0) { test::add_flight(c.db(), test::leg(book, 1, aircraft, minutes)); };
        auto fuel = [&](qint64 aircraft, const QString &litres, bool elsewhere) {
            // PHM rows are inserted directly, so there is no stock or price to set up.
            c.db().insert(QStringLiteral("PHM"), {{QStringLiteral("id_lietadlo"), aircraft},
                                                  {QStringLiteral("id_typ_PHM"), kBenzin},
                                                  {QStringLiteral("litrov"), litres},
                                                  {QStringLiteral("tankovanie_inde"), elsewhere}});
        };
        // Aircraft 30: 60 + 30 = 90 minutes and 20 + 10 = 30 l, giving 30 / 1.5 = 20,00 l/h.
        // Aircraft 31: 0.25 l over 2 h = 0.125, shown as 0,13.
        fly(30, 60);
        fly(30, 30, 1);  // both logbooks count
        fuel(30, QStringLiteral("20.00"), false);
        fuel(30, QStringLiteral("10.00"), true);  // drawn elsewhere counts
        fly(31, 120);
        fuel(31, QStringLiteral("0.10"), false);
        fuel(31, QStringLiteral("0.15"), false);
        fly(32, 45);                              // flights only
        fuel(33, QStringLiteral("5.00"), false);  // fuel only
        fly(34, 0);
        fuel(34, QStringLiteral("5.00"), false);  // 0 minutes

        // The rows come back in the order of the ids given, 31 before 30. An aircraft with no
        // flights, no fuel or only 0 minutes shows N/A, and so does an aircraft with neither.
        const QList<ConsumptionRow> rows = fuel_consumption_rows(c.db(), {31, 30, 32, 33, 34, 35});
        QStringList shown;
        for (const ConsumptionRow &r : rows) shown << r.aircraft + u'=' + r.consumption;
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("OM-31, =0,13"), QStringLiteral("OM-ZZZ, Zlín Z-43=20,00"), QStringLiteral("OM-32, =N/A"),
                              QStringLiteral("OM-33, =N/A"), QStringLiteral("OM-34, =N/A"), QStringLiteral("OM-35, =N/A")}));
        QCOMPARE(aircraft_fuel_consumption(c.db(), 30), QStringLiteral("20,00"));
        QCOMPARE(aircraft_fuel_consumption(c.db(), 31), QStringLiteral("0,13"));
        // The single-aircraft form gives an empty string where the row shows N/A.
        QCOMPARE(aircraft_fuel_consumption(c.db(), 34), QString());
        QCOMPARE(aircraft_fuel_consumption(c.db(), 35), QString());
        QVERIFY(fuel_consumption_rows(c.db(), {}).isEmpty());
    }

    // The exact aggregate: a thousand tenths make exactly 100, where a
    // floating SUM drifts; texts that are no number count as 0.
    void exactSum()
    {
        Club c;
        for (int i = 0; i < 1000; ++i)
            c.db().insert(QStringLiteral("tankovanie"),
                          {{QStringLiteral("id_typ_PHM"), 1}, {QStringLiteral("litrov"), QStringLiteral("0.10")}});
        const QString sum =
            QStringLiteral("SELECT ") + exact_sum_sql(c.db(), QStringLiteral("litrov")) + QStringLiteral(" FROM tankovanie");
        // 1000 × 0.10 is exactly 100.0000.
        QCOMPARE(money_of(c.db().scalar(sum)).toText(4), QStringLiteral("100.0000"));
        // Summing no rows gives NULL, not 0.
        QVERIFY(c.db().scalar(sum + QStringLiteral(" WHERE id_typ_PHM = 9")).isNull());
    }
};

VELMORA_TEST_MAIN(TestFuel)
#include "test_fuel.moc"
