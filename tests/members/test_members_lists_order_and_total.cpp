// The members list and "Správa kont": names in the Slovak alphabetical order
// (case only breaks a tie, "ch" comes after "h", each letter with a
// diacritic after its own letter, not after "z"), and "Stav kont", the club
// total in their status bars, as money with two decimals, computed afresh
// from the stored balances whenever the window comes to the front or reopens
// its list, so that another PC's writes show.
#include <QHeaderView>
#include <QWidget>

#include "core/kit/grid.h"
#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_pokladna.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The order PostgreSQL's "sk-x-icu" gives these names.
const QStringList kAlphabetical{QStringLiteral("Cibuľa"),  QStringLiteral("Čierna"), QStringLiteral("Ďurica"),  QStringLiteral("Dzurinda"),
                                QStringLiteral("Hudák"),   QStringLiteral("Chmeľ"),  QStringLiteral("Novák"),   QStringLiteral("Nováková"),
                                QStringLiteral("novotný"), QStringLiteral("Sabo"),   QStringLiteral("Šťastný"), QStringLiteral("ŽIAK")};

void add_members(const Db &db)
{
    // Entered in an order of their own, neither alphabetical nor by bytes.
    const QStringList entered{QStringLiteral("ŽIAK"),   QStringLiteral("Novák"),    QStringLiteral("Šťastný"), QStringLiteral("Chmeľ"),
                              QStringLiteral("Čierna"), QStringLiteral("novotný"),  QStringLiteral("Sabo"),    QStringLiteral("Dzurinda"),
                              QStringLiteral("Hudák"),  QStringLiteral("Nováková"), QStringLiteral("Cibuľa"),  QStringLiteral("Ďurica")};
    for (int i = 0; i < entered.size(); ++i) add_member(db, i + 1, entered[i]);
}

QStringList surnames(const ListWindow &w)
{
    QStringList out;
    for (int r = 0; r < w.model()->rowCount(); ++r) out << w.model()->record(r).value(QStringLiteral("priezvisko")).toString();
    return out;
}

void click_title(ListWindow &w, const QString &field)
{
    for (int c = 0; c < w.model()->columnCount(); ++c)
        if (grid_field_name(w.grid(), c).compare(field, Qt::CaseInsensitive) == 0) emit w.grid()->horizontalHeader()->sectionClicked(c);
}

QString shown(const QString &total) { return total + QStringLiteral(" €"); }

// Brings window to the front, after another window had it.
void activate(QWidget &window)
{
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

class TestMembersListsOrderAndTotal : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        settings() = ProgramSettings();
        settings().zobrazit_pomoc = false;
        program_state().rights[kRightMembers] = program_state().rights[kRightAccounts] = true;
    }

    // Opening sorted by surname, and a click on the surname's title.
    void surnamesInAlphabeticalOrder_data()
    {
        QTest::addColumn<bool>("autoSort");
        QTest::addColumn<bool>("descending");
        QTest::newRow("opened sorted") << true << false;
        QTest::newRow("title click") << false << false;
        QTest::newRow("title click, descending") << false << true;
    }
    void surnamesInAlphabeticalOrder()
    {
        QFETCH(bool, autoSort);
        QFETCH(bool, descending);
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        add_members(club.db());
        settings().auto_zoradovanie = autoSort;
        Tz_clen w(club.db());
        QVERIFY(w.reopen());
        if (!autoSort) {
            w.descendingBox()->setChecked(descending);
            click_title(w, QStringLiteral("priezvisko"));
        }
        QStringList expected = kAlphabetical;
        if (descending) std::reverse(expected.begin(), expected.end());
        QCOMPARE(surnames(w), expected);
        QVERIFY(script.texts().isEmpty());
    }

    // After a balance change the total reads as every amount on screen.
    void totalAfterABalanceChangeHasTwoDecimals()
    {
        TempClubDb club;
        Script script;
        add_member(club.db(), 1, QStringLiteral("Novák"), QStringLiteral("50.000"));
        change_member_balance(club.db(), 1, Money::parse(QStringLiteral("0.5")), true);
        QCOMPARE(program_state().club_total_text, QStringLiteral("50,50"));
        change_member_balance(club.db(), QStringLiteral("1"), QStringLiteral("100,125"), false);
        QCOMPARE(program_state().club_total_text, QStringLiteral("-49,63"));
    }

    void windowShowsTheTotalStored_data()
    {
        QTest::addColumn<bool>("members");
        QTest::newRow("Správa členov") << true;
        QTest::newRow("Správa kont") << false;
    }
    void windowShowsTheTotalStored()
    {
        QFETCH(bool, members);
        TempClubDb club;
        Script script;
        add_member(club.db(), 1, QStringLiteral("Novák"), QStringLiteral("260.000"));
        add_member(club.db(), 2, QStringLiteral("Malý"), QStringLiteral(""));
        program_state().club_total_text = QStringLiteral("0,00");
        std::unique_ptr<ListWindow> window;
        QLabel *total = nullptr;
        if (members) {
            auto *w = new Tz_clen(club.db());
            total = w->totalPanel();
            window.reset(w);
        } else {
            auto *w = new Tz_pokladna(club.db(), 0);
            total = w->totalPanel();
            window.reset(w);
        }
        QVERIFY(window->reopen());
        QCOMPARE(total->text(), shown(QStringLiteral("260,00")));
        window->show();

        // Another PC pays 30 into an account: the window shows it when it
        // comes to the front again.
        const Db other = club.openOther(QStringLiteral("other"));
        other.exec(QStringLiteral("UPDATE osoba SET konto = ? WHERE ID = 2"), {QStringLiteral("30.000")});
        activate(*window);
        QCOMPARE(total->text(), shown(QStringLiteral("290,00")));
        QCOMPARE(program_state().club_total_text, QStringLiteral("290,00"));

        // ... and when it reopens its list (a sort, a filter, a write).
        other.exec(QStringLiteral("UPDATE osoba SET konto = ? WHERE ID = 1"), {QStringLiteral("-0.015")});
        QVERIFY(window->reopen());
        QCOMPARE(total->text(), shown(QStringLiteral("29,99")));
        Db::close(QStringLiteral("other"));
    }
};

VELMORA_TEST_MAIN(TestMembersListsOrderAndTotal)
#include "test_members_lists_order_and_total.moc"
