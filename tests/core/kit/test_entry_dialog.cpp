#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "core/db/db.h"
#include "core/kit/entry_dialog.h"
#include "core/kit/modal.h"
#include "core/kit/speed_button.h"
#include "support/keyboard_walk.h"
#include "support/modal_script.h"
#include "support/tab_chain.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// A small dialog on the base: a number whose leave check refuses "13", a
// date, a box; what the hooks saw is recorded.
class SmallDialog : public EntryDialog {
public:
    SmallDialog()
    {
        setObjectName(QStringLiteral("d_skuska"));
        number = field("number", EntryKeys::Digits);
        date = field("date", EntryKeys::Date);
        box = new QCheckBox(QStringLiteral("aktívny"), this);
        box->setObjectName(QStringLiteral("box"));
        addField(box);
        std::tie(confirm, cancel) = makeConfirmButtons();
        auto *fields = new QVBoxLayout;
        for (QWidget *w : {static_cast<QWidget *>(number), static_cast<QWidget *>(date), static_cast<QWidget *>(box)}) fields->addWidget(w);
        layOutWithButtons(fields);
    }

    QLineEdit *number, *date;
    QCheckBox *box;
    QPushButton *confirm, *cancel;
    int firstShows = 0;
    QStringList left;
    bool failInCheck = false;
    bool failInFirstShow = false;
    bool checksPass = true;
    int closingCheckRuns = 0;
    QString refusal;
    QList<int> closings;

protected:
    void firstShow() override
    {
        ++firstShows;
        if (failInFirstShow) throw DbError(QStringLiteral("SELECT"), QStringLiteral("connection lost"), false, false, true);
        number->setText(QStringLiteral("1"));
    }
    bool checkField(QWidget *field) override
    {
        left << field->objectName();
        if (failInCheck) throw DbError(QStringLiteral("SELECT"), QStringLiteral("disk I/O error"));
        return field != number || number->text() != u"13";
    }
    bool closingChecks() override
    {
        ++closingCheckRuns;
        return checksPass;
    }
    QString closingRefusal() const override { return refusal; }
    void closing(int result) override { closings << result; }

private:
    QLineEdit *field(const char *name, EntryKeys keys)
    {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        addField(e, keys);
        return e;
    }
};

void show_active(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

}  // namespace

class TestEntryDialog : public QObject {
    Q_OBJECT
private slots:
    void enterMovesOnAndFieldsTakeTheirKeys()
    {
        test::Script script;
        SmallDialog d;
        show_active(d);
        d.number->setFocus();
        d.number->clear();
        QTest::keyClicks(d.number, QStringLiteral("1a2."));
        QCOMPARE(d.number->text(), QStringLiteral("12"));
        QTest::keyClick(d.number, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.date);
        QTest::keyClicks(d.date, QStringLiteral("1.x2"));
        QCOMPARE(d.date->text(), QStringLiteral("1.2"));
        // A field that takes no focus now is passed over; Enter never
        // presses a button, so the dialog stays open.
        d.box->setEnabled(false);
        QTest::keyClick(d.date, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), d.confirm);
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // Leaving by Enter ran the leave checks.
        QCOMPARE(d.left, (QStringList{QStringLiteral("number"), QStringLiteral("date")}));
    }

    // What reaches a field of each kind: typed characters by the kind, other
    // keys except in the strict form.
    void eachKindTakesItsKeys_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");  // typed at the cursor
        QTest::addColumn<int>("key");        // or one key pressed there
        QTest::addColumn<QString>("result");
        const auto row = [](const char *name, EntryKeys keys, const char *start, int cursor, const char *typed, int key,
                            const char *result) {
            QTest::newRow(name) << int(keys) << QString::fromUtf8(start) << cursor << QString::fromUtf8(typed) << key
                                << QString::fromUtf8(result);
        };
        row("any", EntryKeys::Any, "", 0, "aB1,", 0, "aB1,");
        row("digits", EntryKeys::Digits, "", 0, "1a,2", 0, "12");
        row("date", EntryKeys::Date, "", 0, "1.x6:", 0, "1.6");
        row("time", EntryKeys::Time, "", 0, "8:3x.", 0, "8:3");
        row("amount", EntryKeys::Amount, "", 0, "12,5a-", 0, "12,5");
        row("signed amount", EntryKeys::SignedAmount, "", 0, "-12,5a", 0, "-12,5");
        row("none", EntryKeys::None, "", 0, "ab1", 0, "");
        row("date: Delete passes", EntryKeys::Date, "12", 0, "", Qt::Key_Delete, "2");
        row("choose only: typing dropped", EntryKeys::ChooseOnly, "12", 2, "3", 0, "12");
        row("choose only: Backspace dropped", EntryKeys::ChooseOnly, "12", 2, "", Qt::Key_Backspace, "12");
    }
    void eachKindTakesItsKeys()
    {
        QFETCH(int, keys);
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, result);
        QLineEdit field;
        set_entry_keys(&field, EntryKeys(keys));
        QCOMPARE(entry_keys(&field), EntryKeys(keys));
        field.setText(start);
        field.setCursorPosition(cursor);
        if (key)
            QTest::keyClick(&field, Qt::Key(key));
        else
            QTest::keyClicks(&field, typed);
        QCOMPARE(field.text(), result);
    }

    // The decimal point typed into a field that takes the decimal comma is
    // that comma, from the main keyboard and from the keypad, whether the
    // keypad sends "." or ","; the comma goes where the cursor is. Fields
    // without a comma keep their keys.
    void theDecimalPointIsTheComma_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("result");  // typed into "75" between the digits
        const auto row = [](const char *name, EntryKeys keys, Qt::Key key, const char *text, Qt::KeyboardModifiers modifiers,
                            const char *result) {
            QTest::newRow(name) << int(keys) << int(key) << QString::fromLatin1(text) << int(modifiers) << QString::fromLatin1(result);
        };
        const auto keypad = Qt::KeyboardModifiers(Qt::KeypadModifier);
        const auto none = Qt::KeyboardModifiers();
        row("amount: point", EntryKeys::Amount, Qt::Key_Period, ".", none, "7,5");
        row("amount: keypad point", EntryKeys::Amount, Qt::Key_Period, ".", keypad, "7,5");
        row("amount: keypad comma", EntryKeys::Amount, Qt::Key_Comma, ",", keypad, "7,5");
        row("amount: comma", EntryKeys::Amount, Qt::Key_Comma, ",", none, "7,5");
        row("signed amount: point", EntryKeys::SignedAmount, Qt::Key_Period, ".", none, "7,5");
        row("signed amount: keypad point", EntryKeys::SignedAmount, Qt::Key_Period, ".", keypad, "7,5");
        row("amount: Ctrl+point types nothing", EntryKeys::Amount, Qt::Key_Period, ".", Qt::ControlModifier, "75");
        row("digits: point dropped", EntryKeys::Digits, Qt::Key_Period, ".", none, "75");
        row("digits: keypad point dropped", EntryKeys::Digits, Qt::Key_Period, ".", keypad, "75");
        row("digits: keypad comma dropped", EntryKeys::Digits, Qt::Key_Comma, ",", keypad, "75");
        row("date: point stays", EntryKeys::Date, Qt::Key_Period, ".", none, "7.5");
        row("date: keypad point stays", EntryKeys::Date, Qt::Key_Period, ".", keypad, "7.5");
        row("any: point stays", EntryKeys::Any, Qt::Key_Period, ".", none, "7.5");
    }
    void theDecimalPointIsTheComma()
    {
        QFETCH(int, keys);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, result);
        QLineEdit field;
        set_entry_keys(&field, EntryKeys(keys));
        field.setText(QStringLiteral("75"));
        field.setCursorPosition(1);
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(field.text(), result);
    }

    void aRefusedLeaveSendsTheFocusBack()
    {
        test::Script script;
        SmallDialog d;
        show_active(d);
        d.number->setFocus();
        d.number->setText(QStringLiteral("13"));
        d.date->setFocus(Qt::TabFocusReason);
        QCOMPARE(d.left, QStringList{QStringLiteral("number")});
        QTRY_COMPARE(QApplication::focusWidget(), d.number);
        QCOMPARE(d.left, (QStringList{QStringLiteral("number"), QStringLiteral("date")}));
        // The focus going to another window (a message box) is no leaving.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(d.number, &away);
        QCOMPARE(d.left.size(), 2);
        d.number->setText(QStringLiteral("14"));
        d.date->setFocus(Qt::TabFocusReason);
        QCOMPARE(d.left.size(), 3);
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), d.date);
        QVERIFY(script.errors.isEmpty());
    }

    void aFailingLeaveCheckIsReportedOnce()
    {
        test::Script script;
        SmallDialog d;
        d.failInCheck = true;
        d.leaveField(d.date);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].window, QStringLiteral("d_skuska"));
        QCOMPARE(script.errors[0].label, QStringLiteral("date"));
        QCOMPARE(script.errors[0].message, QStringLiteral("disk I/O error"));
    }

    void firstShowSetsUpOnceAcrossReactivations()
    {
        test::Script script;
        SmallDialog d;
        QVERIFY(!d.isVisible());
        QCOMPARE(d.firstShows, 0);
        d.show();
        QCOMPARE(d.firstShows, 1);
        QCOMPARE(d.number->text(), QStringLiteral("1"));
        d.number->setText(QStringLiteral("5"));
        // As after a message box: shown and activated again.
        d.hide();
        d.show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&d, &activate);
        QCOMPARE(d.firstShows, 1);
        QCOMPARE(d.number->text(), QStringLiteral("5"));
    }

    void theClosingCheckRefusesOrLetsClose()
    {
        test::Script script;
        SmallDialog d;
        d.show();
        // A check that spoke for itself refuses silently; the refusal text
        // is shown by the dialog.
        d.checksPass = false;
        d.refusal = QStringLiteral("Chýba meno.");
        d.confirm->click();
        QVERIFY(d.isVisible());
        QVERIFY(script.messages.isEmpty());
        d.checksPass = true;
        d.confirm->click();
        QVERIFY(d.isVisible());
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Chýba meno.")});
        QVERIFY(d.closings.isEmpty());
        d.refusal.clear();
        d.accept();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.closings, QList<int>{QDialog::Accepted});

        // Cancelling checks nothing.
        SmallDialog c;
        c.show();
        c.checksPass = false;
        c.cancel->click();
        QVERIFY(!c.isVisible());
        QCOMPARE(c.result(), int(QDialog::Rejected));
        QCOMPARE(c.closings, QList<int>{QDialog::Rejected});
        QCOMPARE(script.messages.size(), 1);
    }

    // A keyboard user is never stuck: Enter on the focused button presses
    // it ("Potvrdiť", a month of the calendar), in an entry dialog and in any
    // dialog run modally, also where another button is the default.
    void enterOnAFocusedButtonPressesIt()
    {
        test::Script script;
        SmallDialog d;
        int picks = 0;
        auto *pick = new QToolButton(&d);
        pick->setText(QStringLiteral("..."));
        connect(pick, &QToolButton::clicked, &d, [&] { ++picks; });
        d.layout()->addWidget(pick);
        show_active(d);
        pick->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pick, Qt::Key_Return);
        QCOMPARE(picks, 1);
        QVERIFY(d.isVisible());
        d.confirm->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.confirm, Qt::Key_Enter);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));

        QDialog plain;
        auto *ok = new QPushButton(QStringLiteral("OK"), &plain);
        ok->setDefault(true);
        auto *month = new QPushButton(QStringLiteral("3"), &plain);
        month->setAutoDefault(false);
        auto *layout = new QVBoxLayout(&plain);
        layout->addWidget(ok);
        layout->addWidget(month);
        int months = 0;
        connect(ok, &QPushButton::clicked, &plain, &QDialog::accept);
        connect(month, &QPushButton::clicked, &plain, [&] { ++months; });
        const ModalRunner saved = modal_runner();
        modal_runner() = [&](QDialog &dialog) {
            show_active(dialog);
            month->setFocus(Qt::TabFocusReason);
            QTest::keyClick(month, Qt::Key_Return);
            return dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
        };
        const int result = run_modal(plain);
        modal_runner() = saved;
        QCOMPARE(months, 1);
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // The small buttons beside a field ("..." for the calendar or the
    // code-list editor, "=" for the calculator) are for the mouse: Enter and
    // Tab pass them over, so neither ever opens the window they stand for,
    // while a click still does and the hint stays.
    void speedButtonsAreForTheMouse()
    {
        test::Script script;
        SmallDialog d;
        auto *pick = new QPushButton(QStringLiteral("..."), &d);
        auto *calculator = new QToolButton(&d);
        calculator->setText(QStringLiteral("="));
        calculator->setToolTip(QStringLiteral("Otvoriť systémovú kalkulačku."));
        // Beside the number, where Enter from it would reach them first.
        QWidget::setTabOrder(d.number, pick);
        QWidget::setTabOrder(pick, calculator);
        QWidget::setTabOrder(calculator, d.date);
        make_speed_button(pick);
        make_speed_button(calculator);
        d.layout()->addWidget(pick);
        d.layout()->addWidget(calculator);
        int clicks = 0;
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(pick), static_cast<QAbstractButton *>(calculator)})
            connect(b, &QAbstractButton::clicked, &d, [&] { ++clicks; });
        show_active(d);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            d.number->setFocus();
            QTest::keyClick(d.number, key);
            QCOMPARE(QApplication::focusWidget(), d.date);
        }
        QCOMPARE(clicks, 0);
        QTest::mouseClick(pick, Qt::LeftButton);
        QTest::mouseClick(calculator, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(calculator->toolTip(), QStringLiteral("Otvoriť systémovú kalkulačku."));
        QVERIFY(!pick->autoDefault());
        QVERIFY(script.messages.isEmpty());
    }

    // A box reached by Enter shows its focus as one reached by Tab does, and
    // Enter moves on from it. A character typed on it was meant for the
    // field after it (the user typed on without looking): it arrives there.
    // Space still ticks the box.
    void aBoxOnTheEnterRoad()
    {
        test::Script script;
        SmallDialog d;
        auto *after = new QLineEdit(&d);
        after->setObjectName(QStringLiteral("after"));
        QWidget::setTabOrder(d.box, after);
        d.layout()->addWidget(after);
        show_active(d);
        d.date->setFocus(Qt::MouseFocusReason);
        d.setAttribute(Qt::WA_KeyboardFocusChange, false);
        QTest::keyClick(d.date, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.box);
        QVERIFY(test::shows_keyboard_focus(d.box));
        QTest::keyClick(d.box, Qt::Key_Space);
        QVERIFY(d.box->isChecked());
        QTest::keyClicks(d.box, QStringLiteral("42"));
        QCOMPARE(QApplication::focusWidget(), after);
        QCOMPARE(after->text(), QStringLiteral("42"));
        QVERIFY(d.box->isChecked());
        d.box->setFocus();
        QTest::keyClick(d.box, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), after);
        QCOMPARE(after->text(), QStringLiteral("42"));
    }

    // The chain check reads a dialog as a user does: a form column first,
    // row by row and each row left to right, then the group beside it whole.
    // A control made out of its place is found, for Tab and for Enter.
    void theChainCheckReadsTheScreen()
    {
        test::Script script;
        struct TwoColumns : EntryDialog {
            explicit TwoColumns(bool wrongOrder)
            {
                setObjectName(QStringLiteral("d_stlpce"));
                const auto make = [this](const char *name) {
                    auto *e = new QLineEdit(this);
                    e->setObjectName(QString::fromLatin1(name));
                    addField(e);
                    return e;
                };
                // In screen order: the id and list of one row, the time
                // under them; then the group on the right.
                QLineEdit *id = make("id");
                QLineEdit *list = make("list");
                QLineEdit *time = wrongOrder ? nullptr : make("time");
                auto *group = new QGroupBox(QStringLiteral("vlečné"), this);
                auto *box = new QCheckBox(QStringLiteral("nočný let"), group);
                box->setObjectName(QStringLiteral("box"));
                addField(box);
                QLineEdit *note = make("note");
                note->setParent(group);
                if (wrongOrder) time = make("time");
                std::tie(confirm, cancel) = makeConfirmButtons();
                auto *form = new QGridLayout;
                form->addWidget(id, 0, 0);
                form->addWidget(list, 0, 1);
                form->addWidget(time, 1, 0);
                auto *groupLayout = new QVBoxLayout(group);
                groupLayout->addWidget(box);
                groupLayout->addWidget(note);
                auto *columns = new QHBoxLayout;
                columns->addLayout(form);
                columns->addWidget(group);
                layOutWithButtons(columns);
            }
            QPushButton *confirm, *cancel;
        };
        TwoColumns right(false);
        show_active(right);
        QList<QWidget *> controls = right.findChildren<QWidget *>();
        controls.removeIf([](const QWidget *w) { return !(w->focusPolicy() & Qt::TabFocus); });
        QCOMPARE(test::control_names(test::screen_order(right, controls)),
                 QStringList({"id", "list", "time", "box", "note", "Button2", "Button3"}));
        QCOMPARE(test::chain_out_of_screen_order(right), QStringList());

        TwoColumns wrong(true);
        show_active(wrong);
        const QStringList out = test::chain_out_of_screen_order(wrong);
        QCOMPARE(out.size(), 2);
        QVERIFY2(out[0].startsWith(QStringLiteral("d_stlpce Tab goes box note time")), qPrintable(out[0]));
        QVERIFY2(out[1].startsWith(QStringLiteral("d_stlpce Enter goes box note time")), qPrintable(out[1]));
    }

    // A dialog whose set-up on the first showing failed (the database out of
    // reach) tells it once and is cancelled however it is run: by the real
    // modal loop it closes by itself; a confirmation pressed or answered
    // anyway cancels it, with no closing check run.
    void aFailedFirstShowingCancels_data()
    {
        QTest::addColumn<QString>("run");
        QTest::newRow("modal loop") << QStringLiteral("exec");
        QTest::newRow("Potvrdiť pressed") << QStringLiteral("press");
        QTest::newRow("answered Accepted") << QStringLiteral("answer");
    }
    void aFailedFirstShowingCancels()
    {
        QFETCH(QString, run);
        test::Script script;
        SmallDialog d;
        d.failInFirstShow = true;
        bool stuck = false;
        std::optional<test::ModalScript> scripted;
        if (run == u"exec") {
            // Ends a loop that would otherwise wait for a human.
            QTimer::singleShot(5000, &d, [&] {
                stuck = true;
                d.hide();
            });
        } else {
            scripted.emplace([&](QDialog &dialog) {
                dialog.show();
                if (run == u"answer") return int(QDialog::Accepted);
                d.number->setText(QStringLiteral("7"));
                d.confirm->click();
                return dialog.result();
            });
        }
        QCOMPARE(run_modal(d), int(QDialog::Rejected));
        QVERIFY(!stuck);
        QVERIFY(d.firstShowFailed());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kConnectionLostText)});
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(d.closingCheckRuns, 0);
        // Closed once the events of its showing are done, and only once.
        QCoreApplication::processEvents();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.closings, QList<int>{QDialog::Rejected});
    }

    void aFailingClosingCheckKeepsTheDialogOpen()
    {
        test::Script script;
        struct Failing : SmallDialog {
            bool closingChecks() override { throw std::runtime_error("zlyhalo"); }
        } f;
        f.show();
        f.accept();
        QVERIFY(f.isVisible());
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("FormCloseQuery"));
        QVERIFY(f.closings.isEmpty());
    }
};

VELMORA_TEST_MAIN(TestEntryDialog)
#include "test_entry_dialog.moc"
