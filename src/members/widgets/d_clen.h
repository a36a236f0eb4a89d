#pragma once
// "Člen": the entry dialog of one member. It only collects and checks the
// input; add_member / update_member write it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/kit/entry_dialog.h"
#include "members/member_records.h"

namespace velmora {

// A section's role choice ("inštruktor", "žiak", "pilot"; none chosen at
// first), in the member dialog and in the list's filter panel.
QComboBox *role_box(QWidget *parent, const char *name);

class Td_clen : public EntryDialog {
    Q_OBJECT
public:
    explicit Td_clen(QWidget *parent = nullptr);

    // New member: the proposed number (the hidden mode label holds "-1").
    void setNewMember(qint64 proposedNumber);
    // Editing: the member's stored values; the balance field is disabled.
    void setMember(qint64 number, const MemberInput &in);
    bool isNew() const { return modeLabel->text() == u"-1"; }
    MemberInput input() const;

    // Opens the earlier memberships of the member (set by the members
    // module; the button stays disabled for a member not saved yet).
    std::function<void(Td_clen *dialog, qint64 number)> openPastMemberships;

    // The controls, named as the callers and tests reach them.
    QLineEdit *numberEdit, *menoEdit, *priezviskoEdit, *jikEdit, *birthEdit, *adresaEdit, *mestoEdit, *sinceEdit;
    QLineEdit *telefonEdit, *mobilEdit, *emailEdit, *inyEdit, *amountEdit;
    QCheckBox *juniorBox, *motoBox, *bezmotoBox, *balonBox, *paraBox, *aeromodelBox, *zavesneBox, *vlekarBox, *aktivnyBox;
    QComboBox *pohlavieBox, *motoRole, *bezmotoRole, *balonRole;
    QLabel *amountLabel, *amountNote, *currencyLabel, *helpLabel, *modeLabel;
    QPushButton *pastButton, *okButton, *cancelButton;
    QTimer *enableTimer;

public slots:
    // The 500 ms rule: "Potvrdiť" and the role choices.
    void updateEnabling();

    // An emptied balance field counts as 0, whichever way the dialog closes.
    void done(int result) override;

protected:
    void firstShow() override;
    // The check made when a field is left; false keeps the focus there.
    bool checkField(QWidget *field) override;
    bool closingChecks() override;
};

}  // namespace velmora
