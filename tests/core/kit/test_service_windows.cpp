/*
 * Tests the service windows: the error report's lines and its mailto link, the report form's
 * sending and its menu item, the date picker with its calendar buttons and keys, the help window
 * and the progress gauge. No dialog waits for a human, because ModalScript swaps the modal runner
 * for a function that acts on the dialog and returns its result. The saved runner is put back when
 * the ModalScript leaves scope. test::Script collects the messages and opened links, scripts the
 * answers to questions, and sets the time the date picker takes as today.
 */
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrlQuery>

#include "core/kit/calendar.h"
#include "core/kit/error_report.h"
#include "core/kit/help_window.h"
#include "core/kit/modal.h"
#include "core/kit/moment.h"
#include "support/test_support.h"

using namespace velmora;

namespace {
// Runs the dialog's own code instead of waiting for a human.
struct ModalScript {
    // saved is initialised from the current runner before the new one is assigned, so nested or
    // later scripts return to whatever ran before.
    ModalScript(std::function<int(QDialog &)> f) : saved(modal_runner()) { modal_runner() = std::move(f); }
    // Restoring here lets each block in pickDate install its own runner without leaking it into
    // the next block or the next test.
    ~ModalScript() { modal_runner() = saved; }
    ModalRunner saved;
};
// Finds the button by object name, so a missing or renamed button fails the check with that name
// as the message.
void click(QWidget &w, const QString &name)
{
    auto *b = w.findChild<QPushButton *>(name);
    QVERIFY2(b, qPrintable(name));
    b->click();
}
}  // namespace

class TestServiceWindows : public QObject {
    Q_OBJECT
private slots:
    // Each label is padded on the left so that every colon sits at index 10. For example, "
    // formulár:" is two spaces and eight letters, " procedúra:" is one space and nine, and "text
    // chyby:" is ten characters with no padding.
    void reportLinesLineUp()
    {
        const QStringList lines = error_report_lines(QStringLiteral("d_bkniha"), QStringLiteral("pridat bezmoto kniha"),
                                                     QStringLiteral("ID=5"), QStringLiteral("disk full"));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("  formulár: d_bkniha"));
        QCOMPARE(lines[3], QStringLiteral("text chyby: disk full"));
        for (const QString &l : lines) QCOMPARE(l.indexOf(u':'), 10);
    }

    // Each memo line is one paragraph; characters that would end a mailto
    // field stay inside the body.
    void mailIsEncoded()
    {
        const QStringList lines = {QStringLiteral("a & b"), QStringLiteral("#1? 100% ok"), QStringLiteral("čšž")};
        const QUrl url = error_report_mail(QStringLiteral("podpora@velmora.sk"), lines);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("podpora@velmora.sk"));
        const QUrlQuery q(url);
        QCOMPARE(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Chybové hlásenie"));
        const QString body = q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        QCOMPARE(body, QStringLiteral("<p>a & b</p><p>#1? 100% ok</p><p>čšž</p>"));
        QCOMPARE(body.count(QStringLiteral("<p>")), 3);
        // In the encoded form no raw space or '#' is left, so a mail client cannot end the body
        // early at a fragment. The checks also expect no text/html parameter and only the subject
        // and body items.
        const QString wire = url.toString(QUrl::FullyEncoded);
        QVERIFY(!wire.contains(u' '));
        QVERIFY(!wire.contains(u'#'));
        QVERIFY(!wire.contains(QStringLiteral("text/html")));
        QCOMPARE(q.queryItems().size(), 2);
    }

    // With the online test false, nothing is handed over and the user is told the PC is offline.
    // With it true, one link goes out whose body has four paragraphs, one per report line.
    void sendingDependsOnTheOnlineTest()
    {
        test::Script script;
        bool online = false;
        error_report_source().online = [&] { return online; };
        error_report_source().address = [] { return QStringLiteral("x@y.sk"); };
        TfChyba f;
        f.setLines(error_report_lines(QStringLiteral("w"), QStringLiteral("l"), QString(), QStringLiteral("m")));
        f.PoslatSpravuClick();
        QVERIFY(script.urls.isEmpty());
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("Počítač nie je pripojený do siete Internet.\rSystém nemôže načítať stránku.")});

        online = true;
        f.PoslatSpravuClick();
        QCOMPARE(script.urls.size(), 1);
        QCOMPARE(QUrlQuery(script.urls[0]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).count(QStringLiteral("<p>")), 4);
        QCOMPARE(script.messages.size(), 1);
        // A failed hand-over is said, not ignored.
        script.urlResult = false;
        f.PoslatSpravuClick();
        QCOMPARE(script.messages.size(), 2);
        QCOMPARE(script.messages[1].kind, int(kError));
        // The installed lambdas capture the local online flag by reference, so the source is reset
        // before that flag goes out of scope.
        error_report_source() = {};
    }

    // report_error shows the form modally with its four lines. The menu entry first asks about the
    // e-mail client: No leaves the form unshown, and Yes shows it empty.
    void reportWindowAndMenuItem()
    {
        test::Script script;
        install_error_report();
        QStringList shown;
        QString caption;
        ModalScript modal([&](QDialog &d) {
            auto &f = dynamic_cast<TfChyba &>(d);
            shown = f.lines();
            caption = f.windowTitle();
            return int(QDialog::Rejected);
        });
        report_error(QStringLiteral("z_clen"), QStringLiteral("zmazanie"), QStringLiteral("7"), QStringLiteral("locked"));
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown[1], QStringLiteral(" procedúra: zmazanie"));
        QCOMPARE(caption, QStringLiteral("Formulár pre nahlásenie chyby programu Velmora"));

        // This marker shows whether the modal runner ran at all during the No case.
        shown = {QStringLiteral("unchanged")};
        script.answer(kNo);
        report_error_from_menu();
        QCOMPARE(shown, QStringList{QStringLiteral("unchanged")});
        QCOMPARE(script.messages.last().caption, QStringLiteral("E-mail klient"));
        script.answer(kYes);
        report_error_from_menu();
        QVERIFY(shown.isEmpty());
    }

    // With today set to 31.3.2024, a rejected picker gives an empty string and an accepted one
    // gives the date as d.M.yyyy. rok_plus moves to 1.3.2025, not 31.3.2025.
    void pickDate()
    {
        test::Script script;
        script.setNow(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        {
            ModalScript modal([](QDialog &) { return int(QDialog::Rejected); });
            QCOMPARE(pick_date(), QString());
        }
        {
            ModalScript modal([](QDialog &) { return int(QDialog::Accepted); });
            QCOMPARE(pick_date(), QStringLiteral("31.3.2024"));
        }
        {
            ModalScript modal([](QDialog &d) {
                click(d, QStringLiteral("rok_plus"));
                return int(QDialog::Accepted);
            });
            QCOMPARE(pick_date(), QStringLiteral("1.3.2025"));
        }
    }

    // In each row, the year and month buttons land on the first day of the target month. That is
    // how 29 February 2024 minus a year becomes 1 February 2023 rather than an invalid day.
    void calendarButtons_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("+1 from 31 March") << QDate(2024, 3, 31) << "rok_plus" << QDate(2025, 3, 1);
        QTest::newRow("-1 from 29 February") << QDate(2024, 2, 29) << "rok_minus" << QDate(2023, 2, 1);
        QTest::newRow("month 2 on 15 July") << QDate(2024, 7, 15) << "mesiac_2" << QDate(2024, 2, 1);
        QTest::newRow("month 12") << QDate(2024, 1, 31) << "mesiac_12" << QDate(2024, 12, 1);
    }
    void calendarButtons()
    {
        QFETCH(QDate, start);
        QFETCH(QString, button);
        Td_kalendar d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Kalendár"));
        d.setDate(start);
        click(d, button);
        QTEST(d.date(), "expected");
    }

    // From the keyboard: the arrows move the day and Enter in the month grid
    // takes it, as does Enter after a day typed into the grid. The
    // typed-date popup is Qt's own and keeps its markup (the part being
    // typed in bold), not shown as "<b>3</b>" literally.
    void calendarByKeyboard()
    {
        // Today is 30.12.2026. In the first call the Right arrow moves to the 31st. In the second
        // call "3" then "1" are typed, giving the same day, and the popup label is captured after
        // the "3".
        test::Script script;
        script.setNow(QDateTime(QDate(2026, 12, 30), QTime(10, 0)));
        install_widget_interaction();
        QString picked;
        Qt::TextFormat popupFormat = Qt::PlainText;
        QString popupText;
        ModalScript modal([&](QDialog &d) {
            d.show();
            QApplication::setActiveWindow(&d);
            // If the dialog never becomes active, the key clicks would reach nothing. It is
            // rejected instead, so the date comparison fails.
            if (!QTest::qWaitForWindowActive(&d)) return int(QDialog::Rejected);
            auto *grid = static_cast<Td_kalendar &>(d).calendar()->findChild<QAbstractItemView *>();
            grid->setFocus();
            // picked is only assigned after the first pick_date returns, so it is empty only
            // during that first call.
            if (picked.isEmpty()) {
                QTest::keyClick(grid, Qt::Key_Right);
            } else {
                QTest::keyClicks(grid, QStringLiteral("3"));
                for (QLabel *label : d.findChildren<QLabel *>())
                    if (label->isVisible() && label->text().contains(u'3')) {
                        popupFormat = label->textFormat();
                        popupText = label->text();
                    }
                QTest::keyClicks(grid, QStringLiteral("1"));
            }
            QTest::keyClick(grid, Qt::Key_Return);
            // Enter should close the dialog; if it is still visible, the keys did not take the
            // date.
            return d.isVisible() ? int(QDialog::Rejected) : d.result();
        });
        picked = pick_date();
        QCOMPARE(picked, QStringLiteral("31.12.2026"));
        // The day typed into the grid, then Enter.
        QCOMPARE(pick_date(), QStringLiteral("31.12.2026"));
        QVERIFY2(popupText.contains(QStringLiteral("<b>")), qPrintable(popupText));
        QCOMPARE(popupFormat, Qt::AutoText);
    }

    // show_help reuses the one open window and replaces its text. close_help may not take effect
    // at once, so QTRY_VERIFY waits. A gauge started with 5 runs from 0 to 4, and a sixth step
    // still leaves it at 4.
    void helpAndProgressWindows()
    {
        QWidget owner;
        Td_help *h = show_help({QStringLiteral("a"), QStringLiteral("b")}, &owner);
        QCOMPARE(h->windowTitle(), QStringLiteral("Pomocník"));
        QVERIFY(h->memo()->isReadOnly());
        QCOMPARE(show_help({QStringLiteral("c")}, &owner), h);  // one at a time
        QCOMPARE(h->memo()->toPlainText(), QStringLiteral("c"));
        close_help();
        QTRY_VERIFY(!help_window());

        Td_moment m;
        m.start(5);
        QCOMPARE(m.gauge()->maximum(), 4);
        for (int i = 0; i < 6; ++i) m.step();
        QCOMPARE(m.gauge()->value(), 4);
    }
};

VELMORA_TEST_MAIN(TestServiceWindows)
#include "test_service_windows.moc"
