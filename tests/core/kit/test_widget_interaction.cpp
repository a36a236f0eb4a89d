// What the real interaction shows: stored texts as they are, and Qt's own
// dialogs and buttons in Slovak.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/kit/modal.h"
#include "support/test_support.h"

using namespace velmora;

// Each test creates a `test::Script` and calls `install_widget_interaction` before it opens a real
// Qt widget.
class TestWidgetInteraction : public QObject {
    Q_OBJECT
private slots:
    // A surname "<b>Kral</b>" is no markup: not bold, and the box keeps its
    // line breaks.
    void messageBoxShowsStoredTextAsItIs()
    {
        test::Script script;
        install_widget_interaction();
        QString shown;
        int format = -1;
        // `show_message_box` blocks until its box closes, so this zero-delay timer runs inside the
        // box's own event loop; it reads the label and then closes the box so the call returns.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // The text label is found by the object name Qt gives to a message box's label.
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            shown = label->text();
            format = label->textFormat();
            box->close();
        });
        // The tags must stay literal characters, and the "\r" must come out as "\n", as the
        // comparison below expects.
        show_message_box(QStringLiteral("<b>Kral</b> Ján\rčlen č. 7"), QStringLiteral("Vymazanie člena"), kInformation);
        QCOMPARE(format, int(Qt::PlainText));
        QCOMPARE(shown, QStringLiteral("<b>Kral</b> Ján\nčlen č. 7"));
    }

    void labelsShowTheirTextAsItIs()
    {
        test::Script script;
        install_widget_interaction();
        QWidget window;
        auto *stored = new QLabel(QStringLiteral("<b>Kral</b>"), &window);
        auto *markup = new QLabel(QStringLiteral("<i>zámerne</i>"), &window);
        markup->setTextFormat(Qt::RichText);  // a window's own choice stays
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A label left at its default format shows plain text once its window is shown, while one
        // set to `RichText` keeps that format.
        QCOMPARE(stored->textFormat(), Qt::PlainText);
        QCOMPARE(markup->textFormat(), Qt::RichText);
        // A text set later is shown as it is as well.
        stored->setText(QStringLiteral("<u>Novák</u>"));
        QCOMPARE(stored->textFormat(), Qt::PlainText);
    }

    void qtsOwnDialogsSpeakSlovak()
    {
        test::Script script;
        install_widget_interaction();
        // The four buttons' texts must be in Slovak after `install_widget_interaction`.
        QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
        // Qt marks the mnemonic letter with '&', which is removed before comparing.
        const auto shown = [&](QDialogButtonBox::StandardButton b) { return box.button(b)->text().remove(u'&'); };
        QCOMPARE(shown(QDialogButtonBox::Save), QStringLiteral("Uložiť"));
        QCOMPARE(shown(QDialogButtonBox::Cancel), QStringLiteral("Zrušiť"));
        QCOMPARE(shown(QDialogButtonBox::Yes), QStringLiteral("Áno"));
        QCOMPARE(shown(QDialogButtonBox::No), QStringLiteral("Nie"));
        // The file dialog's overwrite question asks with these buttons.
        QMessageBox question;
        question.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Áno"));
        QFileDialog files;
        // With the native dialog turned off, the labels compared are those of Qt's own file
        // dialog.
        files.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(files.labelText(QFileDialog::LookIn), QStringLiteral("Hľadať v:"));
        QCOMPARE(files.labelText(QFileDialog::FileName).remove(u'&'), QStringLiteral("Názov súboru:"));
        files.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(files.labelText(QFileDialog::Accept).remove(u'&'), QStringLiteral("Uložiť"));
        QCOMPARE(files.labelText(QFileDialog::Reject).remove(u'&'), QStringLiteral("Zrušiť"));
    }
};

VELMORA_TEST_MAIN(TestWidgetInteraction)
#include "test_widget_interaction.moc"
