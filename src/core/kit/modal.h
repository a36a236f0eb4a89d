#pragma once
// Every modal window is shown through run_modal, so a test can fill in and
// confirm a dialog instead of waiting for a human.
#include <QDialog>
#include <functional>

namespace velmora {

using ModalRunner = std::function<int(QDialog &)>;

// The installed runner (default: QDialog::exec).
ModalRunner &modal_runner();
int run_modal(QDialog &dialog);

// Installs the real message box, file chooser and URL opener.
void install_widget_interaction();

// Sets the visual form of a message kind on a box; used by the real
// implementation and kept apart so its button texts can be checked.
struct MessageButtons {
    QString yes = QStringLiteral("Áno");
    QString no = QStringLiteral("Nie");
    QString ok = QStringLiteral("OK");
    QString cancel = QStringLiteral("Zrušiť");
};

}  // namespace velmora
