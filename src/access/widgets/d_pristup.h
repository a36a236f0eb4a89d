#pragma once
// Td_pristup "Prístup k programu": a new user's nick, password twice, whether
// he may administer, and his six module rights. It only collects them;
// add_user writes.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "access/users.h"
#include "core/kit/entry_dialog.h"

namespace velmora {

class Td_pristup : public EntryDialog {
    Q_OBJECT
public:
    explicit Td_pristup(QWidget *parent = nullptr);

    NewUser input() const;
    // "Potvrdiť" follows the input on every change, both ways.
    void updateConfirm();

    QLineEdit *Edit1;            // "meno "
    QLineEdit *Edit2;            // "heslo "
    QLineEdit *Edit3;            // "heslo znovu"
    QCheckBox *CheckBox1;        // "môže spravovať oprávnené osoby"
    QListWidget *CheckListBox1;  // "môže pristupovať k modulom"
    QPushButton *bVsetky;        // "všetky"
    QPushButton *bZiadne;        // "žiadne"
    QPushButton *Button2;        // "Potvrdiť"
    QPushButton *Button3;        // "Nepotvrdiť"

protected:
    QString closingRefusal() const override;

private:
    void checkAll(bool on);
};

}  // namespace velmora
