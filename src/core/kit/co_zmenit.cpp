/*
 * Asks which font of a grid to change, through two radio buttons in one group box with OK and
 * "Zrušiť" wired to accept and reject. The caller can preset the answer with setChoice before
 * showing the dialog and reads it with choice once it returns: 1 for the data button, 0 for the
 * title button. The buttons share one parent, so checking one unchecks the other.
 */
#include "core/kit/co_zmenit.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

Td_co_zmenit::Td_co_zmenit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_co_zmenit"));
    setWindowTitle(QStringLiteral("Vyberte, čomu chcete zmeniť písmo"));
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    title_ = new QRadioButton(QStringLiteral("Záhlavie s názvami stĺpcov"), group);
    title_->setObjectName(QStringLiteral("title"));
    data_ = new QRadioButton(QStringLiteral("Zoznam s dátami"), group);
    data_->setObjectName(QStringLiteral("data"));
    // Checked at the start so that choice() reads 0 when setChoice is never called.
    title_->setChecked(true);
    auto *gl = new QVBoxLayout(group);
    gl->addWidget(title_);
    gl->addWidget(data_);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Zrušiť"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

int Td_co_zmenit::choice() const { return data_->isChecked() ? 1 : 0; }

// Any index but 1, such as 0 or -1, checks the title button.
void Td_co_zmenit::setChoice(int index) { (index == 1 ? data_ : title_)->setChecked(true); }

void Td_co_zmenit::showEvent(QShowEvent *event)
{
    // The base show runs first, then the focus goes to whichever button is checked, so the
    // keyboard starts on the preset answer.
    QDialog::showEvent(event);
    (data_->isChecked() ? data_ : title_)->setFocus();
}

}  // namespace velmora
