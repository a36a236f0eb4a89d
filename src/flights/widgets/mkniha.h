#pragma once
// Td_mkniha ("Motorová kniha"): one flight of the motor logbook with its
// flight rules, price and up to four payers. Writes nothing; entry() hands
// the values to the recording.
#include <QGroupBox>
#include <QRadioButton>

#include "flights/widgets/flight_entry_dialog.h"

namespace velmora {

class Td_mkniha : public FlightEntryDialog {
    Q_OBJECT
public:
    explicit Td_mkniha(const Db &db, QWidget *parent = nullptr);

    MotorFlightEntry entry() const;
    void nacitaj_KOMBA() override;
    void Timer1Timer() override;
    bool requiredFilled() const;
    // The rules group: 0 "VFR", 1 "IFR".
    int rulesIndex() const { return IFR->isChecked() ? 1 : 0; }
    void setRulesIndex(int index) { (index == 1 ? IFR : VFR)->setChecked(true); }

    QLineEdit *Edit1;
    QPushButton *Button6;
    QLineEdit *Edit2;
    QComboBox *ComboBox1;
    QLineEdit *Edit6;
    QComboBox *ComboBox3;
    QLineEdit *Edit3;
    QComboBox *ComboBox2;
    QCheckBox *CheckBox1;
    QLineEdit *Edit37;
    QComboBox *ComboBox18;
    QLineEdit *Edit38;
    QComboBox *ComboBox19;
    QLabel *Label22;
    QLineEdit *Edit5;
    QComboBox *ComboBox10;
    QLineEdit *Edit4;
    QComboBox *ComboBox4;
    QLineEdit *Edit17;
    QLineEdit *edit8;
    QComboBox *ComboBox22;
    QLineEdit *edit18;
    QComboBox *ComboBox23;
    QLineEdit *Edit19;  // hidden: the minutes
    QLabel *Label8;
    QLineEdit *Edit20;
    QComboBox *ComboBox9;
    QLabel *cena;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox15;
    QCheckBox *CheckBox18;
    QGroupBox *RadioGroup1;
    QRadioButton *VFR;
    QRadioButton *IFR;
    QLineEdit *Edit7;
    QLineEdit *Edit21;
    PayerSlotsUi payers;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *pricesButton;

public slots:
    void done(int result) override;

protected:
    void fieldLeft(QWidget *field) override;
    void showEvent(QShowEvent *event) override;

private:
    void price();
    void rulesLeft();
    void pilotTextChanged(const QString &text);
    void pilotLeft();
    void secondPilotKindEnabled();

    bool firstShow_ = true;
};

}  // namespace velmora
