// The members' windows show every text whole with the shipped font, each
// opened the way its menu item or button opens it.
#include "members/widgets/member_flows.h"
#include "members/widgets/z_clen.h"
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
};

VELMORA_TEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
