/*
 * Builds the dialog that collects a new user: the nick, the password twice, the administer check
 * box and a checklist of the six module rights taken from module_right_names. input() turns these
 * controls back into a NewUser. Every text change passes that NewUser to new_user_confirmable to
 * enable or disable Button2. The closing refusal passes the same NewUser to new_user_refusal, so
 * both rules judge exactly what input() reads. The dialog itself writes nothing.
 */
#include "access/widgets/d_pristup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <tuple>

namespace velmora {

Td_pristup::Td_pristup(QWidget *parent) : EntryDialog(parent)
{
    setObjectName(QStringLiteral("d_pristup"));
    setWindowTitle(QStringLiteral("Prístup k programu"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // Only the two password fields are masked; the nick stays readable.
    for (QLineEdit *e : {Edit2, Edit3}) e->setEchoMode(QLineEdit::Password);
    CheckBox1 = new QCheckBox(QStringLiteral("môže spravovať oprávnené osoby"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    for (const QString &name : module_right_names()) {
        auto *item = new QListWidgetItem(name, CheckListBox1);
        // The items can be checked and selected but not edited, so the right names stay fixed and
        // only their check states change.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    // Leaves room for one row more than the list holds: with 18-pixel rows and six items, the list
    // is at least 126 pixels high.
    CheckListBox1->setMinimumHeight(CheckListBox1->sizeHintForRow(0) * (CheckListBox1->count() + 1));
    bVsetky = new QPushButton(QStringLiteral("všetky"), this);
    bVsetky->setObjectName(QStringLiteral("bVsetky"));
    bZiadne = new QPushButton(QStringLiteral("žiadne"), this);
    bZiadne->setObjectName(QStringLiteral("bZiadne"));
    // The first button of the pair becomes Button2 ("Potvrdiť") and the second Button3
    // ("Nepotvrdiť").
    std::tie(Button2, Button3) = makeConfirmButtons();

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("meno "), this), 0, 0);
    form->addWidget(Edit1, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("heslo "), this), 1, 0);
    form->addWidget(Edit2, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("heslo znovu"), this), 2, 0);
    form->addWidget(Edit3, 2, 1);
    form->addWidget(CheckBox1, 3, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("môže pristupovať k modulom"), this), 4, 0, 1, 2);
    form->addWidget(CheckListBox1, 5, 0, 1, 2);
    auto *all = new QHBoxLayout;
    all->addWidget(bVsetky);
    all->addWidget(bZiadne);
    all->addStretch();
    form->addLayout(all, 6, 0, 1, 2);
    layOutWithButtons(form);

    // Only the three texts drive updateConfirm, because the confirm rule looks at the nick and the
    // two passwords alone; the check box and the rights list do not change it.
    for (QLineEdit *e : {Edit1, Edit2, Edit3}) {
        addField(e);
        connect(e, &QLineEdit::textChanged, this, &Td_pristup::updateConfirm);
    }
    addField(CheckBox1);
    addField(CheckListBox1);
    connect(bVsetky, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(bZiadne, &QPushButton::clicked, this, [this] { checkAll(false); });
    // Runs once before any typing, so "Potvrdiť" starts in the state the empty fields call for.
    updateConfirm();
}

NewUser Td_pristup::input() const
{
    // The rights start all false. The loop stops at whichever is shorter, the six-slot array or
    // the list, so missing items leave their rights false and extra items are ignored.
    NewUser user{Edit1->text(), Edit2->text(), Edit3->text(), CheckBox1->isChecked(), {}};
    for (int i = 0; i < int(user.rights.size()) && i < CheckListBox1->count(); ++i)
        user.rights[std::size_t(i)] = CheckListBox1->item(i)->checkState() == Qt::Checked;
    return user;
}

void Td_pristup::updateConfirm() { Button2->setEnabled(new_user_confirmable(input())); }

// Hands on new_user_refusal's answer: an empty text when the input may be added, otherwise the
// message to show.
QString Td_pristup::closingRefusal() const { return new_user_refusal(input()); }

void Td_pristup::checkAll(bool on)
{
    // "všetky" and "žiadne" both come here and set every item alike, checked or unchecked.
    for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace velmora
