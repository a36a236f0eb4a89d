// The flights' windows show every text whole with the shipped font, each
// opened the way its menu item or button opens it.
#include "flights/widgets/d_balance.h"
#include "flights/widgets/flight_entry.h"
#include "flights/widgets/statistika.h"
#include "flights/widgets/z_let.h"
#include "flights/widgets/z_platby.h"
#include "support/window_texts.h"

#include <QListWidget>
#include <QScrollBar>

using namespace velmora;

class TestWindowTexts : public QObject {
    Q_OBJECT
private slots:
    void everyWindowShowsItsTextsWhole()
    {
        test::WindowTextsFixture f;
        open_flights_list(f.db(), nullptr);
        open_glider_book_entry(f.db());
        open_motor_book_entry(f.db());
        // As the test-data run and the flights list's "Platby" open them.
        Td_balance ratio;
        run_modal(ratio);
        Tz_platby payments(f.db(), 3);
        run_modal(payments);
        QCOMPARE(f.shown.opened, QStringList({QStringLiteral("z_LET"), QStringLiteral("d_bkniha"), QStringLiteral("d_mkniha"),
                                              QStringLiteral("d_balance"), QStringLiteral("z_platby")}));
        // The notes come last and show without scrolling.
        const QHeaderView *h = payments.grid()->horizontalHeader();
        QVERIFY(h->sectionViewportPosition(h->count() - 1) + h->sectionSize(h->count() - 1) <= payments.grid()->viewport()->width());
        f.verifyNothingClipped();
    }

    // "Počet členov" and "Počet lietadiel" show their titles and counts
    // whole, each in its cell.
    void countsShowTheirCellsWhole()
    {
        test::WindowTextsFixture f;
        Td_statistika_1 members(f.db());
        Td_statistika_2 aircraft(f.db());
        QStringList clipped;
        for (QDialog *counts : std::initializer_list<QDialog *>{&members, &aircraft}) {
            clipped << test::clipped_when_shown(counts);
            clipped << test::clipped_table_widget_cells(counts);
        }
        f.verifyNothingClipped(clipped);
    }

    // "Vybrať štatistiku" opens with every statistic in view, the first at
    // the top, and its texts whole.
    void statisticsChoiceShowsEveryItem()
    {
        test::WindowTextsFixture f;
        Td_statistika choice;
        fit_caption(choice);
        const QStringList clipped = test::clipped_when_shown(&choice);
        const QListWidget *list = choice.CheckListBox1;
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        QStringList hidden;
        for (int i = 0; i < list->count(); ++i)
            if (!list->viewport()->rect().contains(list->visualItemRect(list->item(i)))) hidden << list->item(i)->text();
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u'\n')));
        f.verifyNothingClipped(clipped);
    }
};

VELMORA_TEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
