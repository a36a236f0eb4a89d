// The kit's windows show every text whole with the shipped font, each opened
// the way the program opens it; lists start with readable column titles.
#include <QStandardItemModel>
#include <QTimer>

#include "core/kit/calendar.h"
#include "core/kit/ciselniky.h"
#include "core/kit/error_report.h"
#include "core/kit/grid.h"
#include "core/kit/help_window.h"
#include "core/kit/list_window.h"
#include "core/kit/moment.h"
#include "core/settings/ini_file.h"
#include "support/window_texts.h"

using namespace velmora;

namespace {

// A list whose titles are its field names, as the members list shows them.
class MembersList : public ListWindow {
public:
    explicit MembersList(const Db &db) : ListWindow(QStringLiteral("z_texty_test"), db)
    {
        setBaseQuery(QStringLiteral("SELECT ID, datum_narodenia, prislusnost_zavesne_lietanie, meno FROM osoba"));
    }
};

}  // namespace

class TestWindowTexts : public QObject {
    Q_OBJECT
private slots:
    void init() { ini() = IniFile(); }

    void kitDialogsShowTheirTextsWhole()
    {
        // "Por. číslo" is 30 pixels wide by design.
        test::WindowTextsFixture f({QStringLiteral("Por. číslo")});
        pick_date(nullptr);
        QTableView grid;
        QStandardItemModel model(1, 2);
        grid.setModel(&model);
        change_grid_font(QStringLiteral("z_texty_test"), &grid);
        define_grid_columns(&grid);
        show_error_report(QStringLiteral("z_clen"), QStringLiteral("Pridať"), QString(), QStringLiteral("disk I/O error"));
        edit_code_list(0);
        QCOMPARE(f.shown.opened,
                 QStringList({QStringLiteral("d_kalendar"), QStringLiteral("d_co_zmenit"), QStringLiteral("fDefinovanieStlpcov"),
                              QStringLiteral("fChyba"), QStringLiteral("d_ciselniky")}));
        // The windows that are not modal.
        QStringList clipped = test::clipped_when_shown(show_help(code_list_help_lines()));
        close_help();
        Td_moment moment;
        clipped << test::clipped_when_shown(&moment);
        f.verifyNothingClipped(clipped);
    }

    // The real message box, with a caption longer than its text.
    void messageBoxShowsItsCaptionWhole()
    {
        test::WindowTextsFixture f;
        install_widget_interaction();
        QStringList clipped;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            QVERIFY(QTest::qWaitForWindowExposed(box));
            clipped = test::clipped_texts(box);
            box->close();
        });
        QCOMPARE(show_message_box(QStringLiteral("Áno?"), QStringLiteral("Vloženie testovacích dát"), kQuestion), int(kNo));
        f.verifyNothingClipped(clipped);
    }

    // Titles such as "datum_narodenia" show whole when a list opens; a width
    // the user saved in the settings file still wins.
    void listColumnsStartWideEnoughForTheirTitles()
    {
        test::WindowTextsFixture f;
        {
            MembersList w(f.db());
            w.requery();
            f.verifyNothingClipped(test::clipped_when_shown(&w));
        }
        ini().writeInteger(QStringLiteral("z_texty_test"), QStringLiteral("grid_1"), 60);
        MembersList again(f.db());
        again.requery();
        again.aktivuj_grid();
        QCOMPARE(again.grid()->columnWidth(1), 60);
        QCOMPARE(again.grid()->columnWidth(2), again.grid()->horizontalHeader()->sectionSizeHint(2));
    }

    // A list of labels opens with its texts whole too; a saved width still wins.
    void listColumnsCanStartWideEnoughForTheirTexts()
    {
        test::WindowTextsFixture f;
        f.db().exec(QStringLiteral("UPDATE osoba SET meno = ? WHERE ID = 7"), {QStringLiteral("Mária Terézia Alžbeta Krásnohorská")});
        {
            MembersList w(f.db());
            w.setColumnsFitContents(true);
            w.requery();
            f.verifyNothingClipped(test::clipped_when_shown(&w) + test::clipped_cells(&w));
        }
        ini().writeInteger(QStringLiteral("z_texty_test"), QStringLiteral("grid_3"), 60);
        MembersList again(f.db());
        again.setColumnsFitContents(true);
        again.requery();
        again.aktivuj_grid();
        QCOMPARE(again.grid()->columnWidth(3), 60);
    }
};

VELMORA_TEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
