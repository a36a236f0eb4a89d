/*
 * Builds the about dialog: a read-only text with the program's description, labels with the
 * version number and date from program_state, and a default close button. show_about_box creates
 * it on the stack and runs it through run_modal, so it is destroyed when that call returns.
 */
#include "app/widgets/d_oprograme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"

namespace velmora {
namespace {
// Each entry is one paragraph, shown in this order with a blank line after it.
const char *const kParagraphs[] = {
    "Program je určený pre evidovanie informácií o členskej základni v aeroklube, o nálete jednotlivých členov, ich letovej "
    "činnosti a obratoch v rámci činnosti klubu. \r",
    "Obsahuje modul lietadiel, kde eviduje lietadlá aeroklubu. Taktiež lety jednotlivca, či už bezmotorové alebo motorové, "
    "eviduje platbu za lety do internej pokladne, ktorá umožňuje vykonávať obraty s kontom člena. ",
    "Program eviduje aj stav PHM a vytvára prehľad o jeho čerpaní. Autor sa nebráni ďalšiemu rozvoju aplikácie podľa vlastných "
    "požiadaviek používateľov v patričnom rozsahu. ",
    "Autor praje veľa úspechov pri práci s programom. ",
};
}  // namespace

Td_oprograme::Td_oprograme(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_oprograme"));
    setWindowTitle(QStringLiteral("O programe"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    for (const char *paragraph : kParagraphs) {
        // Every paragraph passes through message_text before it is appended, then an empty line
        // follows as a spacer.
        Memo1->appendPlainText(message_text(QString::fromUtf8(paragraph)));
        Memo1->appendPlainText(QString());
    }
    // The version texts are read once when the dialog is built, so a later change does not show in
    // an open box.
    lVerzia = new QLabel(program_state().version_number, this);
    lVerzia->setObjectName(QStringLiteral("lVerzia"));
    lDatumVerzie = new QLabel(program_state().version_date, this);
    lDatumVerzie->setObjectName(QStringLiteral("lDatumVerzie"));
    closeButton = new QPushButton(QStringLiteral("Zavrieť"), this);
    // The object name is Button1, not the member's name, so a lookup by name must use Button1.
    closeButton->setObjectName(QStringLiteral("Button1"));
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lVerzia);
    bottom->addWidget(lDatumVerzie);
    bottom->addStretch();
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);
    resize(460, 340);
}

void Td_oprograme::showEvent(QShowEvent *event)
{
    // Focus is set after the base showEvent, once the dialog is visible, so a key press goes to
    // the close button.
    QDialog::showEvent(event);
    closeButton->setFocus();
}

void show_about_box(QWidget *parent)
{
    // Whatever run_modal returns is ignored, because the box has no result to act on.
    Td_oprograme box(parent);
    run_modal(box);
}

}  // namespace velmora
