/*
 * Tests the list windows Tz_lietadlo and Tz_Sposobilost through their widgets: the filter panel,
 * sorting by title clicks, the predefined order, column widths kept in the ini file, button
 * states, fuel hooks, row highlighting, the report and the related lists. add_plane stores rows
 * whose type and ownership ids are both 1, so the joined label columns have values. column_of,
 * column and click_title read the grid and emit header clicks as a user's click would. init grants
 * every right and turns on grid highlighting before each test.
 */
#include <QHeaderView>

#include "aircraft/aircraft_list.h"
#include "aircraft/widgets/d_lietadlo.h"
#include "aircraft/widgets/z_lietadlo.h"
#include "aircraft/widgets/z_sposobilost.h"
#include "core/base/encoding.h"
#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "core/settings/ini_file.h"
#include "core/settings/settings.h"
#include "support/grid_view.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

struct Plane {
    qint64 number;
    QString registration;
    int kind;
    bool aerobatic;
    QString joined;  // spojene_pole
    // Maps to bezmoto. thisAircraftsConsumptionNeedsAnEngine uses it to make an engineless
    // aircraft.
    bool glider = false;
    bool active = true;
};

void add_plane(const Db &db, const Plane &p)
{
    db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), p.number},
                                           {QStringLiteral("imatrikulacia"), p.registration},
                                           {QStringLiteral("id_typ_lietadla"), 1},
                                           {QStringLiteral("id_typ_vlastnictva"), 1},
                                           {QStringLiteral("druh_lietadla"), p.kind},
                                           {QStringLiteral("akrobaticke"), p.aerobatic},
                                           {QStringLiteral("spojene_pole"), p.joined},
                                           {QStringLiteral("bezmoto"), p.glider},
                                           {QStringLiteral("aktivny_zaznam"), p.active}});
}

int column_of(const ListWindow &w, const QString &field)
{
    // Fields are matched ignoring case. -1 is returned when the grid shows no such field.
    for (int c = 0; c < w.model()->columnCount(); ++c)
        if (grid_field_name(w.grid(), c).compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// The list's values of a field, in row order.
QStringList column(const ListWindow &w, const QString &field)
{
    QStringList out;
    // Values are read from the model's records by field name, not from the displayed text.
    for (int r = 0; r < w.model()->rowCount(); ++r) out << w.model()->record(r).value(field).toString();
    return out;
}

// Emitting sectionClicked runs the window's own title-click handling without a mouse event.
void click_title(ListWindow &w, const QString &field) { emit w.grid()->horizontalHeader()->sectionClicked(column_of(w, field)); }

}  // namespace

class TestAircraftListWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        std::fill(std::begin(program_state().rights), std::end(program_state().rights), true);
        // Highlighting is turned on so inactiveRowsColouredByTheSetting starts from the
        // highlighted state. That test switches the setting off itself.
        settings().zvyraznovat_grid = true;
    }

    void filterJoinsKindFlagsAndAQuotedCriterion()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const QString quoted = QStringLiteral("Zlín 'Trenér'");
        // Only planes 1 and 5 are kind 6, aerobatic and carry the quoted text. Plane 2 differs in
        // text, plane 3 is not aerobatic and plane 4 is kind 7.
        for (const Plane &p :
             {Plane{1, QStringLiteral("OM-A"), 6, true, quoted}, Plane{2, QStringLiteral("OM-B"), 6, true, QStringLiteral("Z")},
              Plane{3, QStringLiteral("OM-C"), 6, false, quoted}, Plane{4, QStringLiteral("OM-D"), 7, true, quoted},
              Plane{5, QStringLiteral("OM-E"), 6, true, quoted}})
            add_plane(club.db(), p);
        Tz_lietadlo w(club.db());
        QVERIFY(w.reopen());
        QVERIFY(w.filterPanel()->isHidden());
        // The filter panel starts hidden and Button15 shows it.
        w.Button15->click();
        QVERIFY(!w.filterPanel()->isHidden());

        // A title click while the panel is open makes that column the panel's field and fills its
        // value list.
        click_title(w, QStringLiteral("spojene_pole"));
        QCOMPARE(w.filterPanel()->field(), QStringLiteral("spojene_pole"));
        ColumnFilterPanel *panel = w.filterPanel();
        QVERIFY(panel->valueBox()->findText(quoted) >= 0);
        panel->valueBox()->setCurrentIndex(panel->valueBox()->findText(quoted));
        panel->updateButtons();
        panel->addCriterionButton()->click();
        QCOMPARE(panel->criteriaList()->count(), 1);
        w.RadioGroup1->button(6)->setChecked(true);
        // CheckBox2 excludes plane 3, which is kind 6 with the quoted text but not aerobatic,
        // leaving IDs 1 and 5.
        w.CheckBox2->setChecked(true);
        panel->activateButton()->click();
        QVERIFY(w.panelFilterActive());
        QCOMPARE(column(w, QStringLiteral("ID")), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));

        // "VŠETKY" alone: no condition, the whole list.
        panel->deactivateButton()->click();
        QCOMPARE(w.RadioGroup1->checkedId(), -1);
        QVERIFY(!w.CheckBox2->isChecked());
        w.RadioGroup1->button(kAllAircraftKinds)->setChecked(true);
        panel->activateButton()->click();
        // The all-kinds choice alone yields no condition, so no panel filter is active and all
        // five rows show. The quote raised no message anywhere.
        QVERIFY(!w.panelFilterActive());
        QCOMPARE(w.recordCount(), 5);
        QVERIFY(script.texts().isEmpty());
    }

    void descendingTitleClickThenPredefinedOrder()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        add_plane(club.db(), {1, QStringLiteral("OM-B"), 0, false, QString()});
        add_plane(club.db(), {2, QStringLiteral("OM-A"), 0, false, QString()});
        add_plane(club.db(), {3, QStringLiteral("OM-C"), 0, false, QString()});
        Tz_lietadlo w(club.db());
        QVERIFY(w.reopen());
        QVERIFY(w.predefinedButton()->isVisibleTo(&w));
        // With descendingBox ticked, a title click sorts that column descending.
        w.descendingBox()->setChecked(true);
        click_title(w, QStringLiteral("imatrikulacia"));
        QCOMPARE(column(w, QStringLiteral("imatrikulacia")),
                 (QStringList{QStringLiteral("OM-C"), QStringLiteral("OM-B"), QStringLiteral("OM-A")}));
        w.predefinedButton()->click();
        QCOMPARE(column(w, QStringLiteral("imatrikulacia")),
                 (QStringList{QStringLiteral("OM-A"), QStringLiteral("OM-B"), QStringLiteral("OM-C")}));
    }

    // Engine hours sort by their time, registrations by the Slovak
    // alphabet whatever their case.
    void hoursByTimeAndRegistrationsAlphabetically()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        add_plane(db, {1, QStringLiteral("OM-CH1"), 0, false, QString()});
        add_plane(db, {2, QStringLiteral("om-h2"), 0, false, QString()});
        add_plane(db, {3, QStringLiteral("OM-Č3"), 0, false, QString()});
        add_plane(db, {4, QStringLiteral("OM-D4"), 0, false, QString()});
        // Sorted as text, "-0:30" and "1245:30" would come before "598:09". Sorted by time, the
        // order is -0:30, 598:09, 598:10, 1245:30.
        const char *hours[] = {"1245:30", "598:10", "-0:30", "598:09"};
        for (qint64 id = 1; id <= 4; ++id)
            db.exec(QStringLiteral("UPDATE lietadlo SET motohodiny = ? WHERE ID = ?"), {QString::fromLatin1(hours[id - 1]), id});
        Tz_lietadlo w(club.db());
        QVERIFY(w.reopen());
        click_title(w, QStringLiteral("motohodiny"));
        QCOMPARE(column(w, QStringLiteral("motohodiny")),
                 (QStringList{QStringLiteral("-0:30"), QStringLiteral("598:09"), QStringLiteral("598:10"), QStringLiteral("1245:30")}));
        w.descendingBox()->setChecked(true);
        click_title(w, QStringLiteral("motohodiny"));
        QCOMPARE(column(w, QStringLiteral("motohodiny")).first(), QStringLiteral("1245:30"));
        w.predefinedButton()->click();
        QCOMPARE(column(w, QStringLiteral("imatrikulacia")),
                 (QStringList{QStringLiteral("OM-Č3"), QStringLiteral("OM-D4"), QStringLiteral("om-h2"), QStringLiteral("OM-CH1")}));
        QVERIFY(script.texts().isEmpty());
    }

    // In a new club each aircraft list first opens empty. Closing it stores
    // none of the widths the program fitted to the titles, so once rows come
    // every column shows its longest text whole, in the saved font; a width
    // the user set stays.
    void gridsFitTheirTextsUnlessTheUserSetTheWidth_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("text");
        QTest::newRow("z_lietadlo") << QStringLiteral("z_lietadlo") << QStringLiteral("VSO-10 Gradient, jednomiestny vetroň");
        QTest::newRow("z_Sposobilost") << QStringLiteral("z_Sposobilost")
                                       << QStringLiteral("ARC-123 Osvedčenie kontroly letovej spôsobilosti");
    }
    void gridsFitTheirTextsUnlessTheUserSetTheWidth()
    {
        QFETCH(QString, window);
        QFETCH(QString, text);
        // Clearing the ini keeps widths saved by an earlier row or test from affecting this one.
        ini() = IniFile();
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        const Db &db = club.db();
        const bool aircraftList = window == QStringLiteral("z_lietadlo");
        // The airworthiness window is opened for aircraft 10, so that row must exist before the
        // first, empty opening.
        if (!aircraftList) add_plane(db, {10, QStringLiteral("OM-1234"), 0, false, QString()});
        const auto open = [&] {
            std::unique_ptr<ListWindow> w;
            if (aircraftList)
                w = std::make_unique<Tz_lietadlo>(db);
            else
                w = std::make_unique<Tz_Sposobilost>(db, 10);
            if (w->reopen()) w->show();
            return w;
        };
        const auto cellOf = [](const ListWindow &w, const QString &shown) {
            for (int r = 0; r < w.model()->rowCount(); ++r)
                for (int c = 0; c < w.model()->columnCount(); ++c)
                    if (w.model()->index(r, c).data().toString() == shown) return w.model()->index(r, c);
            return QModelIndex();
        };

        // The first opening shows an empty list and is closed at once. The stored
        // grid_visibility_0 shows that the window wrote its settings on closing.
        open()->reject();
        QCOMPARE(ini().readString(window, QStringLiteral("grid_visibility_0")), QStringLiteral("1"));
        // The user has chosen a larger data font meanwhile.
        ini().writeInteger(window, QStringLiteral("FontData_Size"), 16);
        if (aircraftList) {
            // For the aircraft list, the long text becomes the label of type 1, which the new
            // plane 10 uses, so it appears only after the first close.
            db.exec(QStringLiteral("UPDATE typ_lietadla SET text_ = ? WHERE id = 1"), {text});
            add_plane(db, {10, QStringLiteral("OM-1234"), 0, false, QString()});
        } else {
            db.insert(QStringLiteral("sposobilost"),
                      {{QStringLiteral("id_lietadlo"), 10}, {QStringLiteral("id_typ_cisla"), 1}, {QStringLiteral("text_"), text}});
        }
        int column = -1;
        {
            const std::unique_ptr<ListWindow> w = open();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            const QModelIndex cell = cellOf(*w, text);
            QVERIFY(cell.isValid());
            // The failure message shows the column width found, to help when the text is cut.
            QVERIFY2(test::cell_shows_whole(w->grid(), cell), qPrintable(QString::number(w->grid()->columnWidth(cell.column()))));
            column = cell.column();
            // The width is dragged as a user would, so it counts as the user's own and must be
            // stored.
            test::drag_column_width(w->grid(), column, 60);
            QCOMPARE(w->grid()->columnWidth(column), 60);
            w->reject();
        }
        const std::unique_ptr<ListWindow> w = open();
        QCOMPARE(w->grid()->columnWidth(column), 60);
        // The width of 60 survives reopening, even though it now cuts the long text.
        QVERIFY(!test::cell_shows_whole(w->grid(), cellOf(*w, text)));
        QVERIFY(script.errors.isEmpty());
    }

    void emptyTableLeavesOnlyAddingAndProposesOne()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        Tz_lietadlo w(club.db());
        QVERIFY(w.reopen());
        // With no rows, every button that needs a current aircraft is disabled and only adding
        // stays possible.
        for (QPushButton *b :
             {w.editButton(), w.deleteButton(), w.Button5, w.Button15, w.Button4, w.Button9, w.Button10, w.Button6, w.Button18})
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        QVERIFY(!w.xmlButton()->isEnabled());
        QVERIFY(w.addButton()->isEnabled());
        qint64 proposed = -1;
        test::ModalScript r([&](QDialog &d) {
            // The add dialog is rejected after its proposed number is read. On an empty table that
            // number is 1.
            proposed = static_cast<Td_lietadlo &>(d).input().number;
            return int(QDialog::Rejected);
        });
        w.addButton()->click();
        QCOMPARE(proposed, 1);
        // With no rows, printReport writes nothing and returns an empty path.
        QCOMPARE(w.printReport(), QString());
    }

    void thisAircraftsConsumptionNeedsAnEngine()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        // Plane 1 is a kind 7 glider (bezmoto set), and plane 2 is a powered kind 0.
        add_plane(club.db(), {1, QStringLiteral("OM-A"), 7, false, QString(), true});
        add_plane(club.db(), {2, QStringLiteral("OM-B"), 0, false, QString()});
        Tz_lietadlo w(club.db());
        QVERIFY(w.reopen());
        // Until the fuel module sets its hooks the two buttons stay hidden.
        QVERIFY(!w.Button9->isVisibleTo(&w));
        QVERIFY(!w.Button10->isVisibleTo(&w));
        QVERIFY(w.locate(QStringLiteral("ID"), 1));
        // For the glider, Button9 is disabled and Button10 enabled. For the powered plane 2,
        // Button9 is enabled.
        QVERIFY(!w.Button9->isEnabled());
        QVERIFY(w.Button10->isEnabled());
        QVERIFY(w.locate(QStringLiteral("ID"), 2));
        QVERIFY(w.Button9->isEnabled());

        qint64 asked = 0;
        // The hook is set before the second window is built, and that window shows Button9 even
        // before reopen.
        fuel_consumption_hooks().thisAircraft = [&](const Db &, qint64 number, QWidget *) { asked = number; };
        Tz_lietadlo withFuel(club.db());
        QVERIFY(withFuel.Button9->isVisibleTo(&withFuel));
        QVERIFY(withFuel.reopen());
        QVERIFY(withFuel.locate(QStringLiteral("ID"), 2));
        withFuel.Button9->click();
        // The hooks are reset before the comparison, so a failure cannot leave them set for later
        // tests.
        fuel_consumption_hooks() = {};
        QCOMPARE(asked, 2);
    }

    void inactiveRowsColouredByTheSetting()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        add_plane(club.db(), {1, QStringLiteral("OM-A"), 0, false, QString(), false, false});
        add_plane(club.db(), {2, QStringLiteral("OM-B"), 0, false, QString()});
        Tz_lietadlo w(club.db());
        QVERIFY(w.reopen());
        // Row 0 is the inactive OM-A and is highlighted. Switching the setting off removes the
        // highlight without reopening.
        QVERIFY(w.highlightsRow(0));
        QVERIFY(!w.highlightsRow(1));
        settings().zvyraznovat_grid = false;
        QVERIFY(!w.highlightsRow(0));
    }

    void reportAndRelatedListsFollowTheCurrentAircraft()
    {
        test::TempClubDb club;
        test::TempProgramDir dir;
        test::Script script;
        // With auto_spustanie_tlace off, printReport only writes the file.
        settings().auto_spustanie_tlace = false;
        // The registration contains angle brackets to check that the report escapes them.
        add_plane(club.db(), {4, QStringLiteral("OM-<B>"), 0, true, QString()});
        Tz_lietadlo w(club.db());
        QVERIFY(w.reopen());
        QVERIFY(w.locate(QStringLiteral("ID"), 4));
        QCOMPARE(w.daj_cislo(2), 1);

        const QString path = w.printReport();
        QVERIFY(path.endsWith(QStringLiteral("lietadla.html")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray html = f.readAll();
        QVERIFY(html.contains("OM-&lt;B&gt;"));
        QVERIFY(html.contains(to_windows1250(QStringLiteral("Správa lietadiel"))));

        QStringList opened;
        test::ModalScript r([&](QDialog &d) {
            opened << d.objectName();
            // For the airworthiness list, the aircraft number it was opened for is recorded too,
            // so it must be the current aircraft, 4.
            if (auto *s = qobject_cast<Tz_Sposobilost *>(&d)) opened << QString::number(s->aircraftNumber());
            return int(QDialog::Rejected);
        });
        // Button6 opens z_Sposobilost and Button18 opens z_prehliadky. Both are rejected by the
        // script.
        w.Button6->click();
        w.Button18->click();
        QCOMPARE(opened, (QStringList{QStringLiteral("z_Sposobilost"), QStringLiteral("4"), QStringLiteral("z_prehliadky")}));
        QCOMPARE(w.PopupMenu1->actions().size(), 11);
    }
};

VELMORA_TEST_MAIN(TestAircraftListWindow)
#include "test_aircraft_list_window.moc"
