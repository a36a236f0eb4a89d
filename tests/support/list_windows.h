/*
 * Seeds a fresh club database with three rows for each list table, then opens any of the program's
 * list windows by its instance name over that database, its list already read. ListClub bundles
 * the seeded database with a program folder and scripted answers, and fixes the clock.
 * list_window_names gives the names that open_list_window knows, so a test can loop over every
 * list. open_list_window builds the named window with the keys its opener would pass (member 1,
 * aircraft 10, fuel type 1 and so on), calls reopen and returns the window with its grid.
 */
#pragma once
// Every list window of the program on a small club, opened as its opener
// opens it. Header only, for the window tests.
#include <QDateTime>
#include <QTableView>
#include <functional>
#include <memory>

#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_cena.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "aircraft/widgets/z_prehliadky.h"
#include "aircraft/widgets/z_sposobilost.h"
#include "aircraft/widgets/z_sprava.h"
#include "flights/widgets/z_let.h"
#include "flights/widgets/z_platby.h"
#include "flights/widgets/z_zapisnik.h"
#include "members/widgets/d_historia_konta.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_clenstvo.h"
#include "members/widgets/z_kvalifikacia.h"
#include "members/widgets/z_pokladna.h"
#include "members/widgets/z_predosle_clenstva.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

namespace velmora::test {

// Three rows for every list: members 1 to 3 with a cash-book row each,
// aircraft 10 to 30 with prices, technical records and inspections of
// aircraft 10, member 1's memberships, tracked data, balance history,
// drawings, payments and glider flights, three deliveries and three prices
// of fuel type 1.
inline void seed_three_of_each(const Db &db)
{
    // Each dated row falls on day plus i, so the rows fall on 2.5, 3.5 and 4.5.2026, all before
    // the 5.5.2026 that ListClub sets as now.
    const QDate day(2026, 5, 1);
    // i runs from 1 to 3, so member ids come out as 1, 2 and 3 and aircraft ids as 10, 20 and 30.
    for (int i = 1; i <= 3; ++i) {
        add_member(db, i, QStringLiteral("Člen%1").arg(i));
        add_aircraft(db, 10 * i, QStringLiteral("OM-%1").arg(i), false, false);
        // All three prices hang on aircraft 10, the aircraft open_list_window passes to z_cena,
        // z_Sposobilost and z_prehliadky.
        db.insert(QStringLiteral("cena"), {{QStringLiteral("id_lietadlo"), 10},
                                           {QStringLiteral("ID"), i},
                                           {QStringLiteral("typ_ceny"), QStringLiteral("typ %1").arg(i)},
                                           {QStringLiteral("cena_"), QStringLiteral("10.00")}});
        db.insert(QStringLiteral("sposobilost"), {{QStringLiteral("id_lietadlo"), 10},
                                                  {QStringLiteral("id_typ_cisla"), 1},
                                                  {QStringLiteral("text_"), QStringLiteral("A-%1").arg(i)}});
        // The hours come out as 50, 100 and 150.
        db.insert(QStringLiteral("prehliadky"),
                  {{QStringLiteral("id_lietadlo"), 10}, {QStringLiteral("id_typ_prehliadky"), 1}, {QStringLiteral("hodin"), 50 * i}});
        // These rows name no member or aircraft, and their dates of 2.5 to 4.5 lie inside the
        // interval that z_sprava is opened with.
        db.insert(QStringLiteral("terminy"),
                  {{QStringLiteral("datum"), date_value(day.addDays(i))}, {QStringLiteral("text_"), QString::number(i)}});
        // Member 1 gets the years 2021, 2022 and 2023, each dated 31 January of that year.
        db.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), 1},
                                               {QStringLiteral("datum"), date_value(QDate(2020 + i, 1, 31))},
                                               {QStringLiteral("za_rok"), 2020 + i}});
        db.insert(
            QStringLiteral("kvalifikacie"),
            {{QStringLiteral("ID"), 1}, {QStringLiteral("id_typ_kvalifikacie"), 1}, {QStringLiteral("datum"), date_value(day.addDays(i))}});
        db.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 1},
                                             {QStringLiteral("datum"), date_value(day.addDays(i))},
                                             {QStringLiteral("suma"), QStringLiteral("1.000")}});
        // The litres come out as 10, 20 and 30, all for member 1, aircraft 10 and fuel type 1.
        db.insert(QStringLiteral("PHM"), {{QStringLiteral("datum"), date_value(day.addDays(i))},
                                          {QStringLiteral("ID"), 1},
                                          {QStringLiteral("id_lietadlo"), 10},
                                          {QStringLiteral("id_typ_PHM"), 1},
                                          {QStringLiteral("litrov"), 10 * i},
                                          {QStringLiteral("suma"), QStringLiteral("1.000")}});
        // The same call runs on each pass, giving three identical rows under 5, the value z_platby
        // is opened with.
        add_payment(db, 5, 1, QStringLiteral("10.00"), false);
        // Each row belongs to member i, with the note "riadok 1" to "riadok 3".
        db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), i},
                                               {QStringLiteral("datum"), date_value(day.addDays(i))},
                                               {QStringLiteral("suma"), QStringLiteral("5.00")},
                                               {QStringLiteral("poznamka"), QStringLiteral("riadok %1").arg(i)}});
        // Each flight gets its own day, then its logbook row is tied to member 1 through the id
        // that add_flight returns.
        Leg flight = leg(0, 1, 10, 30 * i);
        flight.date = day.addDays(i);
        add_logbook_row(db, add_flight(db, flight), 1, flight);
        // The litres are stored as text: "100.00", "200.00" and "300.00".
        db.insert(QStringLiteral("tankovanie"), {{QStringLiteral("datum"), date_value(day.addDays(i))},
                                                 {QStringLiteral("id_typ_PHM"), 1},
                                                 {QStringLiteral("litrov"), QStringLiteral("%1.00").arg(100 * i)}});
        // The prices of fuel type 1, the type z_cena_PHM is opened with, come out as "1.50",
        // "2.50" and "3.50".
        db.insert(QStringLiteral("cena_PHM"),
                  {{QStringLiteral("id"), i}, {QStringLiteral("id_typ_PHM"), 1}, {QStringLiteral("suma"), QStringLiteral("%1.50").arg(i)}});
    }
}

// The club of seed_three_of_each on a fresh database, in a program folder
// of its own, with the user's answers scripted, on 5.5.2026.
struct ListClub {
    ListClub()
    {
        // The clock is fixed, so lists that compare with today see the same rows on every run.
        script.setNow(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
        seed_three_of_each(club.db());
    }
    const Db &db() const { return club.db(); }

    // Members are built in declaration order, so the database exists before the constructor body
    // seeds it, and the script is torn down first.
    TempClubDb club;
    TempProgramDir dir;
    Script script;
};

// A window opened as its opener opens it: its grid and its navigator.
struct OpenedList {
    // The window owns the dialog, and grid points into it without owning it, so grid is valid only
    // while window lives.
    std::unique_ptr<QDialog> window;
    QTableView *grid = nullptr;
};

// The list windows by their instance names.
inline const QStringList &list_window_names()
{
    // The static is built once, on the first call. Every name must also be a key of the open table
    // in open_list_window: for any other name, value returns an empty std::function, and calling
    // it throws std::bad_function_call.
    static const QStringList names{
        QStringLiteral("z_predosle_clenstva"),
        QStringLiteral("z_clen"),
        QStringLiteral("d_historia_konta"),
        QStringLiteral("z_kvalifikacia"),
        QStringLiteral("z_cena"),
        QStringLiteral("z_lietadlo"),
        QStringLiteral("z_Sposobilost"),
        QStringLiteral("z_prehliadky"),
        QStringLiteral("z_sprava"),
        QStringLiteral("z_PHM"),
        QStringLiteral("z_platby"),
        QStringLiteral("z_pokladna"),
        QStringLiteral("z_clenstvo"),
        QStringLiteral("z_LET"),
        QStringLiteral("z_tankovania"),
        QStringLiteral("z_cena_PHM"),
        QStringLiteral("z_zapisnik"),
    };
    return names;
}

// The list window of that name on the club of seed_three_of_each, its list
// read.
inline OpenedList open_list_window(const QString &name, const Db &db)
{
    // The grid pointer is taken before the move, since w is empty afterwards. reopen reads the
    // list, so the caller gets it filled.
    const auto list = [](std::unique_ptr<ListWindow> w) {
        w->reopen();
        QTableView *grid = w->grid();
        return OpenedList{std::move(w), grid};
    };
    // The lambdas capture db and list by reference, which holds because the table is used and
    // dropped within this call.
    const QHash<QString, std::function<OpenedList()>> open{
        {QStringLiteral("z_predosle_clenstva"), [&] { return list(std::make_unique<Tz_predosle_clenstva>(db, 1)); }},
        {QStringLiteral("z_clen"), [&] { return list(std::make_unique<Tz_clen>(db)); }},
        {QStringLiteral("d_historia_konta"),
         [&] {
             // Runs the same steps as list, written out by hand for this type.
             auto w = std::make_unique<Td_historia_konta>(db, 1);
             w->reopen();
             QTableView *grid = w->grid();
             return OpenedList{std::move(w), grid};
         }},
        {QStringLiteral("z_kvalifikacia"), [&] { return list(std::make_unique<Tz_kvalifikacia>(db, 1)); }},
        {QStringLiteral("z_cena"),
         [&] {
             // The aircraft is chosen before list calls reopen, so the list reads the three prices
             // seeded for aircraft 10.
             auto w = std::make_unique<Tz_cena>(db);
             w->showAircraft(10);
             return list(std::move(w));
         }},
        {QStringLiteral("z_lietadlo"), [&] { return list(std::make_unique<Tz_lietadlo>(db)); }},
        {QStringLiteral("z_Sposobilost"), [&] { return list(std::make_unique<Tz_Sposobilost>(db, 10)); }},
        {QStringLiteral("z_prehliadky"), [&] { return list(std::make_unique<Tz_prehliadky>(db, 10)); }},
        {QStringLiteral("z_sprava"),
         [&] {
             // The interval runs from 1.5 to 1.6.2026 and covers the seeded deadline dates of 2.5
             // to 4.5.
             const DeadlineInterval interval{QDateTime(QDate(2026, 5, 1), QTime()), QDateTime(QDate(2026, 6, 1), QTime())};
             return list(std::make_unique<Tz_sprava>(db, interval, 30));
         }},
        {QStringLiteral("z_PHM"), [&] { return list(std::make_unique<Tz_PHM>(db)); }},
        {QStringLiteral("z_platby"), [&] { return list(std::make_unique<Tz_platby>(db, 5)); }},
        {QStringLiteral("z_pokladna"), [&] { return list(std::make_unique<Tz_pokladna>(db, 0)); }},
        {QStringLiteral("z_clenstvo"), [&] { return list(std::make_unique<Tz_clenstvo>(db, 0)); }},
        {QStringLiteral("z_LET"), [&] { return list(std::make_unique<Tz_LET>(db)); }},
        {QStringLiteral("z_tankovania"), [&] { return list(std::make_unique<Tz_tankovania>(db)); }},
        {QStringLiteral("z_cena_PHM"), [&] { return list(std::make_unique<Tz_cena_PHM>(db, 1)); }},
        {QStringLiteral("z_zapisnik"), [&] { return list(std::make_unique<Tz_zapisnik>(db, 1, 2)); }},
    };
    // Only the named window is built: the other lambdas in the table never run.
    return open.value(name)();
}

}  // namespace velmora::test
