// The members' windows show every text whole with the shipped font, each
// opened the way its menu item or button opens it.
#include "members/widgets/d_clen.h"
#include "members/widgets/d_clenstvo.h"
#include "members/widgets/d_historia_konta.h"
#include "members/widgets/d_konto.h"
#include "members/widgets/member_dialogs.h"
#include "members/widgets/member_flows.h"
#include "members/widgets/z_clen.h"
#include "members/widgets/z_clenstvo.h"
#include "members/widgets/z_kvalifikacia.h"
#include "members/widgets/z_pokladna.h"
#include "members/widgets/z_predosle_clenstva.h"
#include "support/window_texts.h"

using namespace velmora;

class TestWindowTexts : public QObject {
    Q_OBJECT
private slots:
    void everyWindowShowsItsTextsWhole()
    {
        test::WindowTextsFixture f;
        show_members_list(f.db());
        show_accounts_list(f.db(), 0);
        show_accounts_list(f.db(), 7);
        show_past_memberships(f.db(), 7);
        run_add_member(f.db());
        open_cashbook_entry(f.db(), QStringLiteral("0"));
        QCOMPARE(f.shown.opened, QStringList({QStringLiteral("z_clen"), QStringLiteral("z_pokladna"), QStringLiteral("z_pokladna"),
                                              QStringLiteral("z_predosle_clenstva"), QStringLiteral("d_clen"), QStringLiteral("d_konto")}));
        f.verifyNothingClipped();
    }

    // The windows the members list opens for a member.
    void windowsOfAMemberShowTheirTextsWhole()
    {
        test::WindowTextsFixture f;
        show_account_history(f.db(), 7);
        show_tracked_data(f.db(), 7, QStringLiteral("Horák Ján"));
        show_fee_overview(f.db(), 7);
        open_membership_fee(f.db(), 7);
        QCOMPARE(f.shown.opened, QStringList({QStringLiteral("d_historia_konta"), QStringLiteral("z_kvalifikacia"),
                                              QStringLiteral("z_clenstvo"), QStringLiteral("d_clenstvo")}));
        f.verifyNothingClipped();
    }

    // A balance is stored with three decimals and shown as every amount is,
    // to the cent.
    void memberDialogShowsTheBalanceToTheCent()
    {
        test::WindowTextsFixture f;
        f.db().exec(QStringLiteral("UPDATE osoba SET konto = ? WHERE ID = 7"), {QStringLiteral("70.500")});
        QString shown;
        test::ModalScript modal([&](QDialog &d) {
            auto &c = static_cast<Td_clen &>(d);
            shown = c.amountLabel->text() + c.amountEdit->text();
            return int(QDialog::Rejected);
        });
        QVERIFY(!run_update_member(f.db(), 7));
        QCOMPARE(shown, QStringLiteral("terajš. stav konta 70,50"));
    }

    // The calendar's "..." beside a date keeps its own width, though its
    // column holds the wide pick lists of the lines below.
    void dateButtonsKeepTheirWidth()
    {
        test::WindowTextsFixture f;
        settings().pomocne_tlacidla = true;
        Td_clenstvo fee(f.db());
        Td_kvalifikacia tracked(f.db());
        Td_konto entry(f.db());
        const QList<std::pair<QDialog *, const char *>> dialogs = {{&fee, "Button1"}, {&tracked, "Button1"}, {&entry, "Button6"}};
        for (const auto &[dialog, name] : dialogs) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            const auto *button = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
            QVERIFY(button && button->isVisible() && button->text() == u"...");
            const QString says = QStringLiteral("%1: %2 px, its own %3 px").arg(dialog->objectName()).arg(button->width());
            QVERIFY2(button->width() <= button->sizeHint().width(), qPrintable(says.arg(button->sizeHint().width())));
            dialog->hide();
        }
    }

    // The members list at its default size with the filter panel shown:
    // the panel's captions, the side buttons and the quick search whole.
    void membersListFilterPanelShowsItsTextsWhole()
    {
        test::WindowTextsFixture f;
        Tz_clen list(f.db());
        QVERIFY(list.reopen());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.size(), QSize(1000, 600));
        list.filterButton->click();
        QVERIFY(list.filterPanel->isVisible());
        QStringList clipped = test::clipped_when_shown(&list);
        // The quick search takes a surname as long as the texts shown beside it.
        const int surname = list.search->fontMetrics().horizontalAdvance(QStringLiteral("Mmmmmmmmmmmmmmm"));
        if (list.search->width() < surname) clipped << QStringLiteral("quick search %1 px < %2 px").arg(list.search->width()).arg(surname);
        f.verifyNothingClipped(clipped);
    }
};

VELMORA_TEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
