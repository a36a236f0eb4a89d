// Lists sorted by a text column read in the Slovak alphabetical order, as a
// Slovak reader expects: case only breaks a tie, "ch" comes after "h" and
// each letter with a diacritic after its own letter, not after "z".
#include <QHeaderView>

#include "core/kit/grid.h"
#include "core/settings/settings.h"
#include "members/widgets/z_clen.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The order PostgreSQL's "sk-x-icu" gives these names.
const QStringList kAlphabetical{QStringLiteral("Cibuľa"),  QStringLiteral("Čierna"), QStringLiteral("Ďurica"),  QStringLiteral("Dzurinda"),
                                QStringLiteral("Hudák"),   QStringLiteral("Chmeľ"),  QStringLiteral("Novák"),   QStringLiteral("Nováková"),
                                QStringLiteral("novotný"), QStringLiteral("Sabo"),   QStringLiteral("Šťastný"), QStringLiteral("ŽIAK")};

// Twelve members get IDs 1 to 12 in this order, so neither ID order nor byte order matches
// kAlphabetical.
void add_members(const Db &db)
{
    // Entered in an order of their own, neither alphabetical nor by bytes.
    const QStringList entered{QStringLiteral("ŽIAK"),   QStringLiteral("Novák"),    QStringLiteral("Šťastný"), QStringLiteral("Chmeľ"),
                              QStringLiteral("Čierna"), QStringLiteral("novotný"),  QStringLiteral("Sabo"),    QStringLiteral("Dzurinda"),
                              QStringLiteral("Hudák"),  QStringLiteral("Nováková"), QStringLiteral("Cibuľa"),  QStringLiteral("Ďurica")};
    for (int i = 0; i < entered.size(); ++i) add_member(db, i + 1, entered[i]);
}

// Reads priezvisko from each model row in the order shown.
QStringList surnames(const ListWindow &w)
{
    QStringList out;
    for (int r = 0; r < w.model()->rowCount(); ++r) out << w.model()->record(r).value(QStringLiteral("priezvisko")).toString();
    return out;
}

// Emits sectionClicked for the column whose grid field name matches ignoring case, as clicking its
// title does; with no match nothing is clicked.
void click_title(ListWindow &w, const QString &field)
{
    for (int c = 0; c < w.model()->columnCount(); ++c)
        if (grid_field_name(w.grid(), c).compare(field, Qt::CaseInsensitive) == 0) emit w.grid()->horizontalHeader()->sectionClicked(c);
}

}  // namespace

class TestAlphabeticalOrderWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs before each case: fresh settings with zobrazit_pomoc off, and the members and accounts
    // rights granted.
    void init()
    {
        settings() = ProgramSettings();
        settings().zobrazit_pomoc = false;
        program_state().rights[kRightMembers] = program_state().rights[kRightAccounts] = true;
    }

    void membersListOpensSortedBySurname()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        add_members(club.db());
        // With auto_zoradovanie on, the list is expected to arrive sorted by surname on opening,
        // with no click.
        settings().auto_zoradovanie = true;
        Tz_clen w(club.db());
        QVERIFY(w.reopen());
        QCOMPARE(surnames(w), kAlphabetical);
    }

    void titleClickSortsBySurname_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::newRow("ascending") << false;
        QTest::newRow("descending") << true;
    }
    void titleClickSortsBySurname()
    {
        QFETCH(bool, descending);
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        add_members(club.db());
        // Off here, so only the title click decides the order.
        settings().auto_zoradovanie = false;
        Tz_clen w(club.db());
        QVERIFY(w.reopen());
        // The descending box is set before the click that reads it.
        w.descendingBox()->setChecked(descending);
        click_title(w, QStringLiteral("priezvisko"));
        QStringList expected = kAlphabetical;
        if (descending) std::reverse(expected.begin(), expected.end());
        QCOMPARE(surnames(w), expected);
        // Sorting shows no message.
        QVERIFY(script.texts().isEmpty());
    }
};

VELMORA_TEST_MAIN(TestAlphabeticalOrderWindows)
#include "test_alphabetical_order_windows.moc"
