/*
 * Tests the grid helpers: layout saved to and loaded from an ini section, the column and font
 * dialogs, the toolbar, the export table and the wheel hook. Grid builds a small model whose
 * columns carry field names under kFieldNameRole. ModalScript and FontScript replace the global
 * modal runner and font chooser with scripted answers and put the old ones back when destroyed, so
 * no dialog ever waits for a person. init resets the global ini before every test, so each test
 * starts with no stored settings.
 */
#include <QFile>
#include <QFontDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/kit/co_zmenit.h"
#include "core/kit/definovanie_stlpcov.h"
#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "core/settings/ini_file.h"
#include "support/grid_view.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// The single ini section that every layout in these tests is saved to and read from.
const QString kSection = QStringLiteral("z_kvalifikacia");

// A grid of three columns over a plain model; the fields name the columns
// the way an SQL model would.
struct Grid {
    // Holds two rows and three columns; each cell's text is "row-column", e.g. "1-2".
    QStandardItemModel model{2, 3};
    QTableView view;
    // fields must hold at least three names, because the loop reads fields[0] to fields[2].
    Grid(const QStringList &fields = {QStringLiteral("id"), QStringLiteral("text_"), QStringLiteral("datum")})
    {
        for (int c = 0; c < 3; ++c) {
            model.setHeaderData(c, Qt::Horizontal, QStringLiteral("Stĺpec %1").arg(c));
            // Each column shows "Stĺpec n" as its caption and carries its field name under
            // kFieldNameRole, the name under which the column's settings are matched.
            model.setHeaderData(c, Qt::Horizontal, fields[c], kFieldNameRole);
            for (int r = 0; r < 2; ++r) model.setItem(r, c, new QStandardItem(QStringLiteral("%1-%2").arg(r).arg(c)));
        }
        view.setModel(&model);
        // The widths 70, 71 and 72 differ, so a test can tell each designed width apart from a
        // stored or fitted one.
        for (int c = 0; c < 3; ++c) view.setColumnWidth(c, 70 + c);
    }
};

// Runs modal dialogs with a scripted hand for the life of the object.
struct ModalScript {
    // The member initializer captures the current runner before the constructor body replaces it,
    // so the destructor can restore it for later tests.
    ModalRunner saved = modal_runner();
    explicit ModalScript(std::function<int(QDialog &)> hand) { modal_runner() = std::move(hand); }
    ~ModalScript() { modal_runner() = saved; }
};

// Replaces the font chooser with one that records each font it is offered and returns the fixed
// answer; std::nullopt plays a cancelled font dialog.
struct FontScript {
    FontChooser saved = font_chooser();
    QList<QFont> offered;
    explicit FontScript(std::optional<QFont> answer)
    {
        // The lambda holds this, so the FontScript must outlive every call, which holds while it
        // stays in scope until its destructor restores the saved chooser.
        font_chooser() = [this, answer](const QFont &initial, QWidget *) {
            offered.append(initial);
            return answer;
        };
    }
    ~FontScript() { font_chooser() = saved; }
};

}  // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test slot and empties the global ini, so no test sees what another one
    // saved.
    void init() { ini() = IniFile(); }

    void emptySectionKeepsTheDesignedLayout()
    {
        Grid g;
        g.view.setColumnHidden(2, true);
        const QFont titleBefore = grid_font(&g.view, true);
        // Reading from an empty section keeps the designed widths 70 and 71 and the model's
        // caption.
        load_or_save_grid_layout(kSection, &g.view, false);
        QCOMPARE(g.view.columnWidth(0), 70);
        QCOMPARE(g.view.columnWidth(1), 71);
        QCOMPARE(grid_caption(&g.view, 1), QStringLiteral("Stĺpec 1"));
        // A missing visibility key means visible.
        QVERIFY(!g.view.isColumnHidden(2));
        QCOMPARE(grid_font(&g.view, true).family(), titleBefore.family());
        QCOMPARE(grid_font(&g.view, true).pointSize(), titleBefore.pointSize());
    }

    void layoutSurvivesCloseAndReopenThroughTheFile()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("velmora.ini"));
        {
            Grid g;
            load_or_save_grid_layout(kSection, &g.view, false);
            g.view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&g.view));
            // Drags the header as a user would; only a width set this way counts as the user's and
            // is written on save.
            test::drag_column_width(&g.view, 0, 123);
            test::drag_column_width(&g.view, 2, 90);
            set_grid_caption(&g.view, 1, QStringLiteral("Kvalifikácia"));
            g.view.setColumnHidden(2, true);
            set_grid_font(&g.view, false, QFont(QStringLiteral("DejaVu Serif"), 13));
            set_grid_font_color(&g.view, false, 0x0000FF);  // BGR: red
            QFont title(QStringLiteral("DejaVu Sans"), 7);
            title.setBold(true);
            title.setUnderline(true);
            set_grid_font(&g.view, true, title);
            // true saves the layout into the ini in memory; saveAs then writes it to the file.
            load_or_save_grid_layout(kSection, &g.view, true);
            QVERIFY(ini().saveAs(path));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Style values are sums of flags, as these tests show: bold 1 and italic 2, so bold plus
        // underline gives 5, with underline as 4; color 0x0000FF is written as 255.
        for (const char *line :
             {"grid_0=123", "grid_text_1=Kvalifikácia", "grid_visibility_1=1", "grid_visibility_2=0", "grid_2=90", "FontData_Size=13",
              "FontData_Color=255", "FontTitle_Style=5", "FontTitle_Color=-2147483640", "FontTitle_CharSet=1"})
            QVERIFY2(bytes.contains(line), line);

        // Reopens from the written file, as a restarted program would, with a fresh Grid.
        ini() = IniFile(path);
        Grid g;
        load_or_save_grid_layout(kSection, &g.view, false);
        QCOMPARE(g.view.columnWidth(0), 123);
        QCOMPARE(grid_caption(&g.view, 1), QStringLiteral("Kvalifikácia"));
        QVERIFY(g.view.isColumnHidden(2));
        QCOMPARE(grid_font(&g.view, false).pointSize(), 13);
        QCOMPARE(grid_font(&g.view, true).pointSize(), 7);
        QVERIFY(grid_font(&g.view, true).bold() && grid_font(&g.view, true).underline());
        QVERIFY(!grid_font(&g.view, false).bold());
        // The stored BGR value 0x0000FF comes back as red Text in the palette.
        QCOMPARE(g.view.palette().color(QPalette::Text), QColor(255, 0, 0));
        // The title color was never set, so it reads back as kSystemWindowTextColor.
        QCOMPARE(grid_font_color(&g.view, true), kSystemWindowTextColor);
        // The hidden column's width is kept for when it is shown again.
        g.view.setColumnHidden(2, false);
        QCOMPARE(g.view.columnWidth(2), 90);
    }

    // Only the widths the user set are stored: one stored before stays while
    // the column is left alone, one the program gave is worked out anew, and
    // fitting widens the program's columns alone, each to its longest text.
    void onlyWidthsTheUserSetAreSaved()
    {
        // Stores a user width for column 1 before the grid is loaded, as an earlier session would
        // have.
        ini().writeInteger(kSection, QStringLiteral("grid_1"), 200);
        Grid g;
        const QString longest = QStringLiteral("VSO-10 Gradient, jednomiestny vetroň");
        // Column 0 keeps the program's width, and column 2 will get a user width, so both hold the
        // long text to check which of them fitting widens.
        g.model.item(1, 0)->setText(longest);
        g.model.item(0, 2)->setText(longest);
        load_or_save_grid_layout(kSection, &g.view, false);
        QCOMPARE(g.view.columnWidth(1), 200);
        g.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.view));
        test::drag_column_width(&g.view, 2, 60);
        QCOMPARE(g.view.columnWidth(2), 60);

        // Fitting widens only column 0: column 1 keeps its stored 200 and column 2 keeps the
        // dragged 60, even though its text is longer.
        fit_columns_to_titles(&g.view);
        fit_columns_to_contents(&g.view);
        QVERIFY(test::cell_shows_whole(&g.view, g.model.index(1, 0)));
        QCOMPARE(g.view.columnWidth(1), 200);
        QCOMPARE(g.view.columnWidth(2), 60);

        load_or_save_grid_layout(kSection, &g.view, true);
        // Column 0's width came from the program, so saving writes no grid_0 key.
        QVERIFY(!ini().valueExists(kSection, QStringLiteral("grid_0")));
        QCOMPARE(ini().readInteger(kSection, QStringLiteral("grid_1"), 0), 200);
        QCOMPARE(ini().readInteger(kSection, QStringLiteral("grid_2"), 0), 60);
    }

    void columnDialogNoneHidesEveryColumn()
    {
        Grid g;
        {
            ModalScript hand([](QDialog &d) {
                // Clicks the dialog's "ziadny" button, which unticks every column; Accepted
                // applies the change.
                d.findChild<QPushButton *>(QStringLiteral("ziadny"))->click();
                return int(QDialog::Accepted);
            });
            define_grid_columns(&g.view);
        }
        for (int c = 0; c < 3; ++c) QVERIFY(g.view.isColumnHidden(c));
        load_or_save_grid_layout(kSection, &g.view, true);
        Grid reopened;
        // The all-hidden state survives a save and a load into a fresh grid.
        load_or_save_grid_layout(kSection, &reopened.view, false);
        for (int c = 0; c < 3; ++c) QVERIFY(reopened.view.isColumnHidden(c));

        // "Všetky" ticks them all again; Zrušiť changes nothing.
        {
            ModalScript hand([](QDialog &d) {
                d.findChild<QPushButton *>(QStringLiteral("vsetky"))->click();
                return int(QDialog::Rejected);
            });
            define_grid_columns(&reopened.view);
        }
        QVERIFY(reopened.view.isColumnHidden(0));
        {
            ModalScript hand([](QDialog &d) {
                d.findChild<QPushButton *>(QStringLiteral("vsetky"))->click();
                return int(QDialog::Accepted);
            });
            define_grid_columns(&reopened.view);
        }
        QVERIFY(!reopened.view.isColumnHidden(0));
    }

    void columnsOfOneFieldTakeTheFirstTitle()
    {
        // Columns 0 and 2 share the field text_, so they share one stored caption.
        Grid g({QStringLiteral("text_"), QStringLiteral("datum"), QStringLiteral("text_")});
        ModalScript hand([](QDialog &d) {
            auto &dialog = static_cast<TfDefinovanieStlpcov &>(d);
            // The caption typed for column 0 is applied to both text_ columns, and the one typed
            // for column 2 is ignored, as the compares below show.
            dialog.setCaption(0, QStringLiteral("Typ"));
            dialog.setCaption(2, QStringLiteral("Ignorovaný"));
            dialog.setColumnVisible(1, false);
            return int(QDialog::Accepted);
        });
        define_grid_columns(&g.view);
        QCOMPARE(grid_caption(&g.view, 0), QStringLiteral("Typ"));
        QCOMPARE(grid_caption(&g.view, 2), QStringLiteral("Typ"));
        QVERIFY(g.view.isColumnHidden(1));
        QVERIFY(!g.view.isColumnHidden(2));
    }

    // The choice dialog picks what to change, the chooser supplies the font, and both font sets
    // are then written to the ini even though only one of them changed.
    void dataFontLeavesTitleFontButBothAreWritten()
    {
        Grid g;
        const QFont titleBefore = grid_font(&g.view, true);
        QFont chosen(QStringLiteral("DejaVu Serif"), 17);
        chosen.setItalic(true);
        FontScript fonts(chosen);
        QString caption;
        {
            ModalScript hand([&](QDialog &d) {
                caption = d.windowTitle();
                // Choice 1 picks the data font; fontDialogRunsThroughTheModalRunner shows that
                // choice 0 picks the title font.
                static_cast<Td_co_zmenit &>(d).setChoice(1);
                return int(QDialog::Accepted);
            });
            change_grid_font(kSection, &g.view);
        }
        QCOMPARE(caption, QStringLiteral("Vyberte, čomu chcete zmeniť písmo"));
        // The chooser is called once, with the current font as its starting point.
        QCOMPARE(fonts.offered.size(), 1);
        QCOMPARE(grid_font(&g.view, false).pointSize(), 17);
        QVERIFY(grid_font(&g.view, false).italic());
        QCOMPARE(grid_font(&g.view, true).pointSize(), titleBefore.pointSize());
        QVERIFY(!grid_font(&g.view, true).italic());
        QCOMPARE(ini().readInteger(kSection, QStringLiteral("FontData_Size"), 0), 17);
        // Italic alone is written as style 2.
        QCOMPARE(ini().readInteger(kSection, QStringLiteral("FontData_Style"), 0), 2);
        QCOMPARE(ini().readInteger(kSection, QStringLiteral("FontTitle_Size"), 0), titleBefore.pointSize());

        // Cancel in the choice dialog or in the font dialog changes nothing.
        ini() = IniFile();
        {
            ModalScript hand([](QDialog &) { return int(QDialog::Rejected); });
            change_grid_font(kSection, &g.view);
        }
        // Declared after fonts, so it is destroyed first and puts back fonts' chooser, and fonts
        // then puts back the original; the reverse order would leave a dead chooser in place.
        FontScript cancelled(std::nullopt);
        {
            // Accepting without setChoice keeps the preselected title choice; the chooser then
            // returns nullopt, so nothing changes.
            ModalScript hand([](QDialog &) { return int(QDialog::Accepted); });
            change_grid_font(kSection, &g.view);
        }
        QCOMPARE(cancelled.offered.size(), 1);
        QCOMPARE(grid_font(&g.view, true).pointSize(), titleBefore.pointSize());  // title was preselected
        QVERIFY(ini().sections().isEmpty());
    }

    // The real font dialog is a modal window too: it is answered through
    // run_modal, never left waiting for a human.
    void fontDialogRunsThroughTheModalRunner()
    {
        // No FontScript is set here, so the default chooser shows a real QFontDialog, and the
        // scripted runner answers it.
        Grid g;
        QFont chosen(QStringLiteral("DejaVu Sans"), 15);
        chosen.setBold(true);
        QStringList seen;
        // Builds a runner for one answer; acceptFont is copied because the outer parameter is gone
        // once hand returns, while chosen and seen are captured by reference and live for the
        // whole test.
        const auto hand = [&](bool acceptFont) {
            return [&, acceptFont](QDialog &d) {
                seen << d.metaObject()->className();
                if (auto *choice = qobject_cast<Td_co_zmenit *>(&d)) {
                    choice->setChoice(0);
                    return int(QDialog::Accepted);
                }
                auto *fonts = qobject_cast<QFontDialog *>(&d);
                // Any other dialog is rejected, so an unexpected one cannot hang the test.
                if (!fonts) return int(QDialog::Rejected);
                fonts->setCurrentFont(chosen);
                return int(acceptFont ? QDialog::Accepted : QDialog::Rejected);
            };
        };
        const QFont dataBefore = grid_font(&g.view, false);
        {
            ModalScript script(hand(false));
            change_grid_font(kSection, &g.view);
        }
        // The choice dialog comes first, then the font dialog, each through the modal runner.
        QCOMPARE(seen, (QStringList{QStringLiteral("velmora::Td_co_zmenit"), QStringLiteral("QFontDialog")}));
        // Rejecting the font dialog leaves the title font as it was and writes no section.
        QVERIFY(!grid_font(&g.view, true).bold());
        QVERIFY(ini().sections().isEmpty());
        {
            ModalScript script(hand(true));
            change_grid_font(kSection, &g.view);
        }
        QCOMPARE(grid_font(&g.view, true).pointSize(), 15);
        QVERIFY(grid_font(&g.view, true).bold());
        QCOMPARE(grid_font(&g.view, false).pointSize(), dataBefore.pointSize());
        // Bold alone is written as style 1, and the unchanged data size is written along with it.
        QCOMPARE(ini().readInteger(kSection, QStringLiteral("FontTitle_Style"), 0), 1);
        QCOMPARE(ini().readInteger(kSection, QStringLiteral("FontData_Size"), 0), dataBefore.pointSize());
    }

    void toolbarPlacement()
    {
        QWidget parent;
        parent.resize(600, 24);
        QToolButton x, c, f, d;
        // Buttons are 40 wide and 22 high at y 1 and start at x 295, placed in the order x, c, f,
        // d: 295, 335, 375 and 415. d and f are passed in the opposite order.
        create_grid_toolbar(&x, &c, 295, &parent, &d, &f);
        QCOMPARE(x.geometry(), QRect(295, 1, 40, 22));
        QCOMPARE(c.geometry(), QRect(335, 1, 40, 22));
        QCOMPARE(f.geometry(), QRect(375, 1, 40, 22));
        QCOMPARE(d.geometry(), QRect(415, 1, 40, 22));
        QCOMPARE(x.toolTip(), QStringLiteral("Exportuje dáta do súboru XML."));
        QCOMPARE(d.toolTip(), QStringLiteral("Upraví zobrazovanie a názvy stĺpcov v tabuľke."));
        QCOMPARE(f.cursor().shape(), Qt::PointingHandCursor);
    }

    void exportTableFollowsTheGrid()
    {
        Grid g;
        g.model.setRowCount(1);
        g.view.setColumnHidden(1, true);
        QList<int> begun;
        ProgressHooks saved = progress_hooks();
        // Sets only the first of the three progress hooks, which records each step count that is
        // begun.
        progress_hooks() = {[&](int steps) { begun.append(steps); }, {}, {}};
        const ExportTable t = grid_export_table(&g.view);
        // Restored before the compares, so a failing QCOMPARE, which returns early, cannot leave
        // the hook pointing at the dead local list.
        progress_hooks() = saved;
        QCOMPARE(begun, QList<int>{1});  // one record: a gauge from 0 to 0
        // The hidden column 1 is left out, so two columns remain and the second keeps field datum
        // and caption "Stĺpec 2".
        QCOMPARE(t.columns.size(), 2);
        QCOMPARE(t.columns[1].field, QStringLiteral("datum"));
        QCOMPARE(t.columns[1].caption, QStringLiteral("Stĺpec 2"));
        QCOMPARE(t.rows, QList<QStringList>{(QStringList{QStringLiteral("0-0"), QStringLiteral("0-2")})});
    }

    // An export is always handed to the program registered for its kind;
    // where none takes it, the user learns where the file went.
    void exportIsOpenedOrAnnounced()
    {
        // TempProgramDir supplies the exports folder, and Script records the URLs handed out and
        // the messages shown.
        test::TempProgramDir dir;
        test::Script script;
        Grid g;
        export_grid_csv(QStringLiteral("zoznam_clenov"), &g.view);
        const QString csv = dir.file(QStringLiteral("exports/csv/zoznam_clenov.csv"));
        // The opener took the CSV, so no message is shown.
        QCOMPARE(script.urls, QList<QUrl>{QUrl::fromLocalFile(csv)});
        QVERIFY(script.messages.isEmpty());
        // Makes the opener refuse the next URL, so the export has to announce its path instead.
        script.urlResult = false;
        export_account_xml(QStringLiteral("export_pokladne"), &g.view);
        const QString xml = dir.file(QStringLiteral("exports/xml/export_pokladne.xml"));
        // The XML URL is still offered to the opener first, which makes two URLs in all.
        QCOMPARE(script.urls.size(), 2);
        // The message is "Súbor vytvorený", a CR, then the full path of the file.
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Súbor vytvorený\r") + xml});
    }

    // Turns reach the grid that has the focus, wherever the pointer is; a
    // grid of texts and a grid without the focus keep their own scrolling.
    void wheelMovesRecordsNotTheView_data()
    {
        // Each case starts on record 5 of 20, and 120 units make one record. Partial turns add up:
        // seven steps of 40 make 280, which moves two records with 40 left over, giving row 3.
        // 1200 would move ten records but stops at row 0, and -3600 stops at row 19.
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("row");
        QTest::newRow("forward notch: prior record") << QList<int>{120} << 4;
        QTest::newRow("fast turn forward: three prior") << QList<int>{360} << 2;
        QTest::newRow("backward notch: next record") << QList<int>{-120} << 6;
        QTest::newRow("fast turn back: three next") << QList<int>{-360} << 8;
        QTest::newRow("half notch: nothing") << QList<int>{60} << 5;
        QTest::newRow("two half notches: one record") << QList<int>{60, 60} << 4;
        QTest::newRow("touchpad steps add up") << QList<int>{40, 40, 40, 40, 40, 40, 40} << 3;
        QTest::newRow("half notch taken back") << QList<int>{60, -60, 60} << 5;
        QTest::newRow("past the first record") << QList<int>{1200} << 0;
        QTest::newRow("past the last record") << QList<int>{-3600} << 19;
    }
    void wheelMovesRecordsNotTheView()
    {
        QFETCH(QList<int>, deltas);
        QFETCH(int, row);
        install_grid_wheel_hook();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QStandardItemModel m(20, 1);
        auto *v = new QTableView(&window);
        v->setModel(&m);
        auto *other = new QTableView(&window);
        other->setModel(&m);
        layout->addWidget(v);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        v->setFocus();
        if (!v->hasFocus()) QSKIP("no focus on this platform");
        v->setCurrentIndex(m.index(5, 0));
        const int scrolled = v->verticalScrollBar()->value();
        // Alternately over the grid and over the other one: the focus decides.
        for (int i = 0; i < deltas.size(); ++i) {
            // Sends a vertical angle delta with no pixel delta, at the same spot in whichever
            // viewport receives it.
            QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, deltas[i]), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
            // Odd events go to the other view's viewport; the focus still routes them to v.
            QApplication::sendEvent(i % 2 ? other->viewport() : v->viewport(), &e);
            // The hook accepts every turn it handles, including a half notch that moves nothing.
            QVERIFY(e.isAccepted());
        }
        QCOMPARE(v->currentIndex().row(), row);
        // The view without the focus never scrolls, whichever viewport the turn was sent to.
        QCOMPARE(other->verticalScrollBar()->value(), 0);
        // When no record changes, v does not scroll either.
        if (row == 5) QCOMPARE(v->verticalScrollBar()->value(), scrolled);
    }

    void wheelLeavesOtherWidgetsAlone()
    {
        install_grid_wheel_hook();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // A QTableWidget counts as a grid of texts and keeps Qt's own scrolling.
        auto *texts = new QTableWidget(50, 1, &window);
        QStandardItemModel m(50, 1);
        // The grid with a model but no focus scrolls its view and leaves the current record unset.
        auto *unfocused = new QTableView(&window);
        unfocused->setModel(&m);
        // This grid gets no model, for the case where the focused grid has nothing to move.
        auto *empty = new QTableView(&window);
        layout->addWidget(texts);
        layout->addWidget(unfocused);
        layout->addWidget(empty);
        window.resize(300, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        auto turn = [](QAbstractScrollArea *target) {
            QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target->viewport(), &e);
        };
        texts->setFocus();
        if (!texts->hasFocus()) QSKIP("no focus on this platform");
        turn(texts);
        QVERIFY(texts->verticalScrollBar()->value() > 0);
        turn(unfocused);
        QVERIFY(unfocused->verticalScrollBar()->value() > 0);
        QVERIFY(!unfocused->currentIndex().isValid());
        // A grid without a model moves nothing, and nothing else moves.
        empty->setFocus();
        const int before = unfocused->verticalScrollBar()->value();
        turn(unfocused);
        QCOMPARE(unfocused->verticalScrollBar()->value(), before);
        // A sideways turn over a focused grid scrolls it sideways.
        unfocused->setFocus();
        // Forty columns give the view horizontal room, and processEvents lets the scroll range
        // update before the sideways turn.
        m.setColumnCount(40);
        QCoreApplication::processEvents();
        QWheelEvent sideways(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                             false);
        QApplication::sendEvent(unfocused->viewport(), &sideways);
        // The sideways turn scrolls horizontally and leaves the vertical position where it was.
        QVERIFY(unfocused->horizontalScrollBar()->value() > 0);
        QCOMPARE(unfocused->verticalScrollBar()->value(), before);
    }
};

VELMORA_TEST_MAIN(TestGrid)
#include "test_grid.moc"
