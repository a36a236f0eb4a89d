#pragma once
// "Detail obratu": the entry dialog of one cash-book movement (deposit,
// payment from the account, transfer between accounts). It only collects
// and checks; add_cashbook_entry writes.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/db/db.h"
#include "core/kit/entry_dialog.h"
#include "members/cashbook.h"

namespace velmora {

class Td_konto : public EntryDialog {
    Q_OBJECT
public:
    explicit Td_konto(const Db &db, QWidget *parent = nullptr);
    ~Td_konto() override;

    // "0": any member; another number presets the member and locks it.
    void presetMember(const QString &memberNumber);
    CashbookEntryInput input() const;

    // The help lines shown when zobrazit_pomoc is set.
    static QStringList helpLines();

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit9;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox5;
    QCheckBox *CheckBox1, *CheckBox3, *CheckBox4;
    QLabel *suma_, *receiverLabel;
    QPushButton *Button6, *Button2, *Button3;
    QToolButton *SpeedButton1, *SpeedButton2;

public slots:
    // The rule of "Potvrdiť" and the receiver's visibility.
    void Timer1Timer();
    void check_help();

protected:
    void firstShow() override;
    bool checkField(QWidget *field) override;
    bool closingChecks() override;
    void closing(int result) override;

private:
    void refillMembers();
    void editCodeList(int page);
    void pickDate();
    void showHelp(const QStringList &lines);
    void closeHelp();

    Db db_;
    QString preset_;
    bool helpShown_ = false;
};

}  // namespace velmora
