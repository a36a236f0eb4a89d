#pragma once
// Every modal window is shown through run_modal, so a test can fill in and
// confirm a dialog instead of waiting for a human.
#include <QDialog>
#include <functional>

namespace velmora {

using ModalRunner = std::function<int(QDialog &)>;

// The installed runner (default: QDialog::exec).
ModalRunner &modal_runner();
// Runs the dialog through the installed runner, first widened where its
// caption would not fit the title bar (fit_caption); Enter on a focused
// button presses it (set_enter_presses_buttons). An entry dialog whose first
// showing failed to read what it shows comes back Rejected.
int run_modal(QDialog &dialog);

// The width a window needs for its caption to show whole in the title bar:
// the caption in a bold font a quarter larger than the window's own, as
// title bars commonly use, and room for the window icon and the minimise,
// maximise and close buttons.
int caption_width(const QWidget &window);
// Widens a window narrower than caption_width (a fixed one stays fixed);
// any other keeps the size it would have had.
void fit_caption(QWidget &window);

// Installs the real message box, file chooser and URL opener, with what
// the user sees of them: Qt's own dialogs and buttons in Slovak
// (load_qt_translation), and every label showing its text as plain text,
// never guessed markup (a label set to rich text by its window keeps it).
void install_widget_interaction();
// Qt's own translation for Slovak ("Hľadať v", "Uložiť", "Áno"), once.
void load_qt_translation();

// Sets the visual form of a message kind on a box; used by the real
// implementation and kept apart so its button texts can be checked.
struct MessageButtons {
    QString yes = QStringLiteral("Áno");
    QString no = QStringLiteral("Nie");
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("Zrušiť");
};

}  // namespace velmora
