#pragma once
// The club the fuel tests draw in: the shipped fuel types 1 and 2, member 1
// (the surname given), active motor aircraft 30 "OM-ZZZ" of the shipped
// aircraft type 1, and the clock at 15.6.2026 10:00.
#include "support/club_fixtures.h"
#include "support/test_support.h"

namespace velmora::test {

struct FuelClub {
    TempClubDb club;
    Script script;
    const Db &db() const { return club.db(); }
    explicit FuelClub(const QString &memberSurname = QStringLiteral("Horák"))
    {
        script.setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        add_member(db(), 1, memberSurname);
        add_aircraft(db(), 30, QStringLiteral("OM-ZZZ"), false, false);
        db().exec(QStringLiteral("UPDATE lietadlo SET id_typ_lietadla = 1, aktivny_zaznam = ? WHERE ID = 30"), {true});
    }
};

}  // namespace velmora::test
