// "Stav kont", the club total in the status bars of the members list and of
// "Správa kont": money with two decimals, computed afresh from the stored
// balances whenever the window comes to the front or reopens its list, so
// that another PC's writes show.
#include <QWidget>

#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_pokladna.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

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

class TestClubTotalWindows : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        settings() = ProgramSettings();
        settings().zobrazit_pomoc = false;
        program_state().rights[kRightMembers] = program_state().rights[kRightAccounts] = true;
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

    void windowShowsWhatIsStored_data()
    {
        QTest::addColumn<bool>("members");
        QTest::newRow("Správa členov") << true;
        QTest::newRow("Správa kont") << false;
    }
    void windowShowsWhatIsStored()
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

VELMORA_TEST_MAIN(TestClubTotalWindows)
#include "test_club_total_windows.moc"
