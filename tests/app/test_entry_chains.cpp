// Every entry dialog of the program is walked by the keyboard as a user
// without a mouse walks it: Tab and Enter visit its fields in the order they
// stand on screen (within each panel top to bottom, a row left to right), in
// each of its shapes (a panel shown by a box, a page of a tabbed dialog).
#include <QCheckBox>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "access/widgets/d_pristup.h"
#include "access/widgets/d_start.h"
#include "access/widgets/f_nastavenie.h"
#include "aircraft/widgets/d_cena.h"
#include "aircraft/widgets/d_lietadlo.h"
#include "aircraft/widgets/fuel_windows.h"
#include "aircraft/widgets/z_prehliadky.h"
#include "aircraft/widgets/z_sposobilost.h"
#include "core/settings/settings.h"
#include "core/settings/setup_table.h"
#include "flights/widgets/d_bkniha.h"
#include "flights/widgets/d_mkniha.h"
#include "flights/widgets/statistika.h"
#include "members/widgets/d_clen.h"
#include "members/widgets/d_clenstvo.h"
#include "members/widgets/d_konto.h"
#include "members/widgets/member_dialogs.h"
#include "members/widgets/z_predosle_clenstva.h"
#include "support/club_fixtures.h"
#include "support/tab_chain.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// The flight tests' club, the shipped settings with the
// helper buttons shown (they take no focus, and the walk proves it), every
// right, no help window, scripted answers.
struct Club {
    Club()
    {
        settings() = ProgramSettings();
        settings().zobrazit_pomoc = false;
        settings().pomocne_tlacidla = true;
        program_state() = ProgramState();
        test::seed_flying_club(club.db());
        load_settings(program.db());
        settings().zobrazit_pomoc = false;
        settings().pomocne_tlacidla = true;
    }
    const Db &db() const { return club.db(); }

    test::TempClubDb club;
    test::TempProgramDb program;
    test::TempProgramDir dir;
    test::Script script;
};

bool show_active(QDialog &dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

// Shows the dialog as the active window, puts it in a shape (shape may be
// empty) and walks it; what is out of order, one line per chain.
QStringList walked(QDialog &dialog, const std::function<void()> &shape = {})
{
    if (!show_active(dialog)) return {dialog.objectName() + QStringLiteral(" not shown")};
    if (shape) shape();
    QCoreApplication::processEvents();
    return test::chain_out_of_screen_order(dialog);
}

// Fails the running test with every chain out of order, each in full.
#define verifyInOrder(out)                                              \
    do {                                                                \
        for (const QString &line : out) qWarning().noquote() << line;   \
        QVERIFY2((out).isEmpty(), "chains out of screen order, above"); \
    } while (false)

}  // namespace

class TestEntryChains : public QObject {
    Q_OBJECT
private slots:
    void flightDialogs()
    {
        Club c;
        QStringList out;
        {
            Td_bkniha d(c.db());
            out << walked(d);
        }
        {
            // With the tow panel shown by "štart aerovlekom".
            Td_bkniha d(c.db());
            out << walked(d, [&] { d.CheckBox11->click(); });
        }
        {
            // Every field a choice enables: the price lists of the chosen
            // glider and tow plane, the second pilot's kind of flight.
            Td_bkniha d(c.db());
            out << walked(d, [&] {
                d.CheckBox11->click();
                d.Edit2->setText(QStringLiteral("10"));
                d.Edit3->setText(QStringLiteral("2"));
                d.Edit21->setText(QStringLiteral("20"));
                d.Timer1Timer();
            });
        }
        {
            // The winch price, enabled by "štart navijákom".
            Td_bkniha d(c.db());
            out << walked(d, [&] {
                d.CheckBox12->click();
                d.Timer1Timer();
            });
        }
        {
            Td_mkniha d(c.db());
            out << walked(d);
        }
        {
            Td_mkniha d(c.db());
            out << walked(d, [&] {
                d.Edit2->setText(QStringLiteral("30"));
                d.Edit3->setText(QStringLiteral("2"));
                d.Timer1Timer();
            });
        }
        {
            Td_statistika d;
            out << walked(d);
        }
        verifyInOrder(out);
        QCOMPARE(c.script.texts(), QStringList());
    }

    void memberDialogs()
    {
        Club c;
        QStringList out;
        {
            Td_clen d;
            d.setNewMember(8);
            out << walked(d);
        }
        {
            // A member changed: "Predošlé členstvá" is enabled; the roles
            // of the ticked sections are.
            Td_clen d;
            d.setMember(1, MemberInput());
            out << walked(d, [&] {
                for (QCheckBox *section : {d.motoBox, d.bezmotoBox, d.balonBox}) section->click();
                d.updateEnabling();
            });
        }
        {
            Td_clenstvo d(c.db());
            out << walked(d);
        }
        {
            Td_konto d(c.db());
            out << walked(d);
        }
        {
            // A transfer shows the receiver.
            Td_konto d(c.db());
            out << walked(d, [&] { d.CheckBox4->click(); });
        }
        {
            Td_typ_clenstva d(c.db());
            out << walked(d);
        }
        {
            Td_kvalifikacia d(c.db());
            out << walked(d);
        }
        verifyInOrder(out);
    }

    void aircraftDialogs()
    {
        Club c;
        QStringList out;
        {
            Td_lietadlo d(c.db());
            d.presetNew(10);
            out << walked(d);
        }
        {
            Td_cena d(c.db());
            out << walked(d);
        }
        {
            Td_PHM d(c.db(), 1);
            out << walked(d);
        }
        {
            Td_HN d(c.db());
            out << walked(d);
        }
        {
            Td_cena_PHM d(c.db(), 1);
            out << walked(d);
        }
        {
            Td_prehliadka d(c.db(), 10);
            out << walked(d);
        }
        {
            Td_sposobilost d(c.db(), 10);
            out << walked(d);
        }
        verifyInOrder(out);
    }

    // The entry fields of a list window, above its grid: "Predošlé
    // členstvá" adds a membership of a past year from its year and type.
    void listWindowFields()
    {
        Club c;
        Tz_predosle_clenstva w(c.db(), 1);
        QVERIFY(w.reopen());
        QVERIFY(show_active(w));
        const QStringList out = test::fields_out_of_screen_order(w, {w.yearBox(), w.typeBox()});
        verifyInOrder(out);
    }

    void accessDialogs()
    {
        Club c;
        QStringList out;
        {
            Td_pristup d;
            out << walked(d);
        }
        {
            Td_start d;
            out << walked(d);
        }
        TfNastavenie d(c.program.db(), c.db());
        for (int page = 0; page < d.PageControl1->count(); ++page) {
            QStringList pageOut = walked(d, [&] { d.PageControl1->setCurrentIndex(page); });
            for (QString &line : pageOut) line.prepend(d.PageControl1->tabText(page) + QStringLiteral(": "));
            out << pageOut;
        }
        verifyInOrder(out);
    }
};

VELMORA_TEST_MAIN(TestEntryChains)
#include "test_entry_chains.moc"
