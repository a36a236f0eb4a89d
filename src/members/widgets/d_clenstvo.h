#pragma once
// "Členský poplatok": the entry dialog of one membership fee. It only
// collects and checks; add_membership_fee writes.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "core/db/db.h"
#include "core/kit/entry_dialog.h"
#include "members/membership_fees.h"

namespace velmora {

class Td_clenstvo : public EntryDialog {
    Q_OBJECT
public:
    explicit Td_clenstvo(const Db &db, QWidget *parent = nullptr);

    // 0: any member; another number presets the member and locks it.
    void presetMember(qint64 memberNumber);
    MembershipFeeInput input() const;

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit8;
    QComboBox *ComboBox1, *ComboBox3, *ComboBox4;
    QCheckBox *CheckBox1;
    QLabel *suma_;
    QPushButton *Button1, *Button2, *Button3;
    QToolButton *SpeedButton1, *SpeedButton2;

public slots:
    // The rule of "Potvrdiť".
    void Timer1Timer();

protected:
    void firstShow() override;
    bool checkField(QWidget *field) override;
    bool closingChecks() override;

private:
    void editCodeList(int page);

    Db db_;
    QString preset_;
};

// "Pridať" of the fee overview: the dialog, then add_membership_fee. The
// new fee's id_clenstvo, 0 when nothing was written.
qint64 open_membership_fee(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);

}  // namespace velmora
