/*
 * Builds the login window. On the left are the program name and what it records; on the right are
 * a nick field, a masked password field and OK and Zrušiť; a status bar below shows the version
 * text from program_state(). OK accepts the dialog and Zrušiť rejects it. show_login_window runs
 * the dialog modally and reads credentials() only after an accept. When first shown, the window
 * centres itself on its screen and puts the focus into the nick field.
 */
#include "access/widgets/d_start.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "core/kit/modal.h"
#include "core/settings/settings.h"

namespace velmora {

Td_start::Td_start(QWidget *parent) : EntryDialog(parent)
{
    setObjectName(QStringLiteral("d_start"));
    setWindowTitle(QStringLiteral("Dobrý deň, overenie prístupových práv k programu."));

    auto *title = new QLabel(QStringLiteral("Velmora"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big = title->font();
    // Doubles the inherited size, so a 9-point font becomes 18 points.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);

    auto *top = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    auto *about = new QVBoxLayout;
    about->addWidget(title);
    // Each line of the description gets its own label; the literals are read as UTF-8 because they
    // carry diacritics.
    for (const char *line :
         {"Program eviduje", "- pilotov a lietadlá", "- finančné obraty", "- lety, PHM", "- členské príspevky", "- zápisníky pilotov"})
        about->addWidget(new QLabel(QString::fromUtf8(line), this));
    about->addStretch();
    body->addLayout(about);

    auto *form = new QVBoxLayout;
    LabeledEdit1 = new QLineEdit(this);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    LabeledEdit2 = new QLineEdit(this);
    LabeledEdit2->setObjectName(QStringLiteral("LabeledEdit2"));
    LabeledEdit2->setEchoMode(QLineEdit::Password);
    form->addWidget(new QLabel(QStringLiteral("Meno"), this));
    form->addWidget(LabeledEdit1);
    form->addWidget(new QLabel(QStringLiteral("Heslo"), this));
    form->addWidget(LabeledEdit2);
    form->addStretch();
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Zrušiť"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    form->addLayout(buttons);
    body->addLayout(form);
    top->addLayout(body);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // The dialog has no size grip in its status bar.
    StatusBar1->setSizeGripEnabled(false);
    top->addWidget(StatusBar1);
    // The version text is computed once, when the window is built.
    StatusBar1->addWidget(new QLabel(version_status_text(program_state()), StatusBar1));

    // Only the two edits are registered as fields; the buttons are connected directly below.
    addField(LabeledEdit1);
    addField(LabeledEdit2);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// The nick field takes the focus, so typing can start at once.
void Td_start::firstShow() { LabeledEdit1->setFocus(Qt::OtherFocusReason); }

void Td_start::setVisible(bool visible)
{
    // Centred on the screen: over its parent it would stand wherever the main
    // window is before the start has placed it.
    if (visible && !isVisible()) {
        // adjustSize runs only when nothing has set a size yet, so the centring below uses the
        // final size. For example, an available area 1920×1040 has its centre at (960,520); a
        // 400×300 window (rect centre (200,150)) is moved to (760,370).
        if (!testAttribute(Qt::WA_Resized)) adjustSize();
        // screen() can be null; the window then keeps its position.
        if (const QScreen *s = screen()) move(s->availableGeometry().center() - rect().center());
    }
    // The base call comes after the move, so the window appears already in place.
    EntryDialog::setVisible(visible);
}

Credentials Td_start::credentials() const { return {LabeledEdit1->text(), LabeledEdit2->text()}; }

std::optional<Credentials> show_login_window(QWidget *parent)
{
    // The dialog lives on this stack frame, so its edits, including the typed password, are gone
    // when the function returns.
    Td_start d(parent);
    // Any result but Accepted, including closing the window, counts as cancelled.
    if (run_modal(d) != QDialog::Accepted) return std::nullopt;
    return d.credentials();
}

}  // namespace velmora
