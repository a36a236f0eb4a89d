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
    bool requiredFilled() const override;
    // The rules group: 0 "VFR", 1 "IFR".
    int rulesIndex() const { return IFR->isChecked() ? 1 : 0; }
    void setRulesIndex(int index) { (index == 1 ? IFR : VFR)->setChecked(true); }

    // Besides the shared fields.
    QLineEdit *Edit5;
    QComboBox *ComboBox10;
    QLineEdit *Edit19;  // hidden: the minutes
    QLabel *Label8;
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
    QPushButton *pricesButton;

protected:
    void fieldLeft(QWidget *field) override;
    QString closingRefusal() const override;
    QList<PayerSlotsUi *> payerLegs() override { return {&payers}; }
    void pilotChosen() override;

private:
    void price();
    void rulesLeft();
    void secondPilotKindEnabled();
};

}  // namespace velmora
