/*
 * Tests the statistics windows: the two count grids for members and aircraft, the choice dialog
 * that picks statistics and a period, and the protocol dialog that reports how each statistic
 * ended. Each test builds a temporary club database, and a program folder where files get written.
 * A ModalScript callback answers each dialog that open_general_statistics opens, and records what
 * it shows. Script fixes the clock so the default period is known, and collects the messages and
 * errors shown. Results are read back from grid cells, the choice's fields, the protocol's two
 * memos and the exports/html folder.
 */
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "core/settings/settings.h"
#include "flights/widgets/statistika.h"
#include "support/club_fixtures.h"
#include "support/modal_script.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

QStringList cells(const QTableWidget *grid, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    QStringList out;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) out << (grid->item(r, c) ? grid->item(r, c)->text() : QStringLiteral("<none>"));
    return out;
}

}  // namespace

class TestStatisticsWindows : public QObject {
    Q_OBJECT
private slots:
    void emptyTablesShowZeros()
    {
        TempClubDb club;
        Td_statistika_1 members(club.db());
        // On an empty database every count cell of the member grid holds "0", not an empty text.
        QCOMPARE(cells(members.StringGrid1, 1, 4, 1, 4), QStringList(16, QStringLiteral("0")));
        QCOMPARE(members.StringGrid1->item(0, 0)->text(), QStringLiteral("Celkový prehľad členov ZOČ"));
        QCOMPARE(members.StringGrid1->item(3, 0)->text(),
                 QStringLiteral("Celkový prehľad (úsek bezmotorového lietania) - počet lietajúcich členov (Ž, P, I)"));
        // The given width at least, more where the texts need it.
        QVERIFY(members.StringGrid1->columnWidth(0) >= 550);
        Td_statistika_2 aircraft(club.db());
        // Rows 1–3 fill both columns with "0", while rows 4–6 leave the second column empty rather
        // than zero.
        QCOMPARE(cells(aircraft.StringGrid1, 1, 6, 1, 2), QStringList({"0", "0", "0", "0", "0", "0", "0", "", "0", "", "0", ""}));
        QCOMPARE(aircraft.StringGrid1->item(0, 2)->text(), QStringLiteral("Z toho akrobatické"));
    }

    void countsIncludeInactiveRowsAndAreFreshEachTime()
    {
        TempClubDb club;
        const Db &db = club.db();
        add_member(db, 1, QStringLiteral("Muž"));
        add_member(db, 2, QStringLiteral("Žena"));
        // Member 2 is set inactive but still counted: the total in cell (1,1) is 2, and her junior
        // and glider-section flags show up as 1s in the expected grid.
        db.exec(QStringLiteral("UPDATE osoba SET pohlavie = 1, junior = ?, prislusnost_bezmoto = ?, aktivny_zaznam = ? WHERE ID = 2"),
                {true, true, false});
        db.exec(QStringLiteral("UPDATE osoba SET pohlavie = 0, prislusnost_moto = ? WHERE ID = 1"), {true});
        add_aircraft(db, 10, QStringLiteral("OM-A"), false, false, QStringLiteral("1:00"), 2);
        add_aircraft(db, 11, QStringLiteral("OM-V"), true, false, QStringLiteral("1:00"), 7);
        // Aircraft 11 is inactive, yet the expected aircraft cells still count it, including as
        // acrobatic.
        db.exec(QStringLiteral("UPDATE lietadlo SET akrobaticke = ?, aktivny_zaznam = ? WHERE ID = 11"), {true, false});
        Td_statistika_1 members(db);
        QCOMPARE(cells(members.StringGrid1, 1, 4, 1, 4),
                 QStringList({"2", "1", "1", "1", "1", "1", "0", "0", "1", "0", "1", "1", "0", "0", "0", "0"}));
        Td_statistika_2 aircraft(db);
        QCOMPARE(cells(aircraft.StringGrid1, 1, 3, 1, 2), QStringList({"1", "0", "0", "0", "1", "1"}));
        add_member(db, 3, QStringLiteral("Tretí"));
        // A new window reads the database anew, so the member added after the first window shows
        // as a total of 3.
        Td_statistika_1 again(db);
        QCOMPARE(again.StringGrid1->item(1, 1)->text(), QStringLiteral("3"));
    }

    void choiceRunsTheTickedStatisticsAndShowsTheProtocol()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        // With the clock at 3 June 2024, the default period is the whole of May, as checked below.
        // The flight dated 31 May therefore falls inside it.
        script.setNow(QDateTime(QDate(2024, 6, 3), QTime(10, 0)));
        settings().auto_spustanie_tlace = false;
        add_member(club.db(), 1, QStringLiteral("Horák"));
        Leg l = leg(0, 1, 10, 30);
        l.date = QDate(2024, 5, 31);
        add_flight(club.db(), l);
        QStringList shown;
        QStringList protocol, period;
        ModalScript modal([&](QDialog &d) {
            shown << d.objectName();
            if (auto *choice = qobject_cast<Td_statistika *>(&d)) {
                d.show();  // first showing: the default period
                period << choice->Edit1->text() << choice->Edit2->text();
                choice->CheckListBox1->item(0)->setCheckState(Qt::Checked);
                choice->CheckListBox1->item(1)->setCheckState(Qt::Checked);
                choice->okButton->click();
                // Returning the dialog's own result lets the OK button's accept decide the
                // outcome, instead of a fixed code.
                return d.result();
            }
            // Memo1 lists the ticked statistics' titles and Memo2 their outcomes, one line each in
            // the same order.
            if (auto *p = qobject_cast<Td_protokol *>(&d)) protocol << p->Memo1->toPlainText() << p->Memo2->toPlainText();
            return int(QDialog::Rejected);
        });
        open_general_statistics(club.db(), nullptr);
        QCOMPARE(period, QStringList({"1.5.2024", "31.5.2024"}));
        QCOMPARE(shown, QStringList({"d_statistika", "d_protokol"}));
        QCOMPARE(protocol, QStringList({"Najviac štartov pilota (bezmotorový let)\nNajviac štartov pilota (motorový let)",
                                        " - OK (súbor statistika_0.html)\n - žiadne záznamy na zobrazenie "}));
    }

    // The protocol names each statistic that failed, the one the database
    // could not rank and the one whose file could not be written, beside
    // the one written.
    void protocolNamesAFailedStatistic()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        settings().auto_spustanie_tlace = false;
        add_member(club.db(), 1, QStringLiteral("Horák"));
        add_flight(club.db(), leg(0, 1, 10, 30));
        // The motor instructors' statistic reads this column.
        club.db().exec(QStringLiteral("ALTER TABLE osoba DROP COLUMN i_moto"));
        // A folder in the way of the report's file.
        QVERIFY(QDir(dir.file(QStringLiteral("exports/html"))).mkdir(QStringLiteral("statistika_2.html")));
        QStringList protocol, cut;
        bool exposed = false;
        ModalScript modal([&](QDialog &d) {
            if (auto *choice = qobject_cast<Td_statistika *>(&d)) {
                d.show();
                // The whole-period button empties both dates, so every flight counts whatever its
                // date.
                choice->wholeButton->click();
                for (int i : {0, 2, 13}) choice->CheckListBox1->item(i)->setCheckState(Qt::Checked);
                choice->okButton->click();
                return d.result();
            }
            if (auto *p = qobject_cast<Td_protokol *>(&d)) {
                protocol << p->Memo1->toPlainText().split(u'\n') << p->Memo2->toPlainText().split(u'\n');
                // Each line shows whole, none needs the list scrolled sideways.
                d.show();
                exposed = QTest::qWaitForWindowExposed(&d);
                // A line counts as cut if its text is wider than the memo's viewport, or if the
                // memo can scroll sideways at all.
                for (QPlainTextEdit *memo : {p->Memo1, p->Memo2}) {
                    const QFontMetrics metrics(memo->font());
                    for (const QString &line : memo->toPlainText().split(u'\n'))
                        if (metrics.horizontalAdvance(line) > memo->viewport()->width() || memo->horizontalScrollBar()->maximum() > 0)
                            cut << line;
                }
            }
            return int(QDialog::Rejected);
        });
        open_general_statistics(club.db(), nullptr);
        const QStringList titles = statistic_titles();
        QVERIFY(exposed);
        QCOMPARE(cut, QStringList());
        // Titles come first, then the outcomes in the same order. Statistic 2 fails on the folder
        // that sits at its file name, and statistic 13 fails on the dropped column.
        QCOMPARE(protocol, QStringList({titles[0], titles[2], titles[13], " - OK (súbor statistika_0.html)",
                                        " - CHYBA (súbor statistika_2.html sa nepodarilo vytvoriť)",
                                        " - CHYBA (štatistiku sa nepodarilo spracovať)"}));
        // Two statistics failed, yet exactly one error reaches the script.
        QCOMPARE(script.errors.size(), 1);
    }

    // On 19 January the choice offers the whole December; its buttons tick
    // all, none, and empty the period, whose empty ends stay open; "..."
    // only with the helper buttons.
    void choiceButtons()
    {
        Script script;
        // January 19 gives the previous month, so the default period crosses into December of the
        // year before.
        script.setNow(QDateTime(QDate(2025, 1, 19), QTime(8, 0)));
        // With the helper buttons off, the "..." buttons beside the dates stay hidden.
        settings().pomocne_tlacidla = false;
        Td_statistika d;
        d.show();
        QCOMPARE(d.Edit1->text(), QStringLiteral("1.12.2024"));
        QCOMPARE(d.Edit2->text(), QStringLiteral("31.12.2024"));
        QVERIFY(!d.fromButton->isVisible() && !d.toButton->isVisible());
        QVERIFY(d.okButton->isEnabled());
        d.allButton->click();
        QCOMPARE(d.ticked().size(), kStatisticsCount);
        d.noneButton->click();
        QVERIFY(d.ticked().isEmpty());
        d.wholeButton->click();
        QVERIFY(d.period().isEmpty());
        // An empty period reads as "overall", with no dates named.
        QCOMPARE(statistics_period_text(d.period()), QStringLiteral("celkovo.</br>"));
        d.Edit2->setText(QStringLiteral("31.5.2024"));
        // With only the end set, the start stays open and the text names just the end date.
        QCOMPARE(statistics_period_text(d.period()), QStringLiteral("za obdobie do 31.5.2024.</br>"));
    }

    void nothingTickedShowsNoProtocolAndAFalseDateKeepsTheChoiceOpen()
    {
        TempClubDb club;
        TempProgramDir dir;
        Script script;
        QStringList shown;
        bool refused = false;
        ModalScript modal([&](QDialog &d) {
            shown << d.objectName();
            auto *choice = qobject_cast<Td_statistika *>(&d);
            if (!choice) return int(QDialog::Rejected);
            d.show();
            // 31 February is not a date, so OK must refuse it and keep the dialog visible with the
            // date message.
            choice->Edit2->setText(QStringLiteral("31.2.2024"));
            choice->okButton->click();
            refused = d.isVisible() &&
                      script.texts().contains(QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím."));
            // An empty end date is accepted as open, so the second OK closes the choice even
            // though nothing is ticked.
            choice->Edit2->clear();
            choice->okButton->click();
            return d.result();
        });
        open_general_statistics(club.db(), nullptr);
        QVERIFY(refused);
        QCOMPARE(shown, QStringList({"d_statistika"}));
        // With nothing ticked, no report file is written and no protocol dialog appears.
        QVERIFY(QDir(dir.file("exports/html")).isEmpty());
    }
};

VELMORA_TEST_MAIN(TestStatisticsWindows)
#include "test_statistics_windows.moc"
