#pragma once
// Td_bkniha ("Bezmotorový let"): one flight of the glider logbook, the glider
// leg and, for an aerotow, the tow plane's leg, each with its price and up to
// four payers. Writes nothing; entry() hands the values to the recording.
#include <QGroupBox>
#include <QPixmap>

#include "flights/widgets/flight_entry_dialog.h"

namespace velmora {

class Td_bkniha : public FlightEntryDialog {
    Q_OBJECT
public:
    explicit Td_bkniha(const Db &db, QWidget *parent = nullptr);

    GliderFlightEntry entry() const;
    void nacitaj_KOMBA() override;
    void Timer1Timer() override;
    bool requiredFilled() const override;

    // Glider leg, besides the shared fields.
    QLineEdit *Edit40;
    QComboBox *ComboBox21;
    QLineEdit *Edit36;
    QComboBox *ComboBox17;
    QLineEdit *Edit5;
    QLineEdit *Edit7;
    QLabel *edit19;  // hidden: the glider minutes
    QLabel *Label23;
    QLabel *cena_za_vetron;
    QCheckBox *CheckBox2;
    QCheckBox *CheckBox13;
    QCheckBox *CheckBox15;
    QCheckBox *CheckBox11;  // štart aerovlekom
    QCheckBox *CheckBox12;  // štart navijákom
    QCheckBox *CheckBox14;  // štart vlastnou silou
    QLineEdit *cena_za_navijak;
    QCheckBox *CheckBox18;
    QCheckBox *CheckBox19;
    QLineEdit *Edit39;
    QLabel *Label48;
    QLabel *Label53;
    QLabel *Image1;
    PayerSlotsUi glider;

    // Tow leg.
    QGroupBox *Panel1;
    QLineEdit *Edit21;
    QComboBox *ComboBox10;
    QLineEdit *Edit22;
    QComboBox *ComboBox11;
    QLineEdit *Edit25;
    QLineEdit *edit23;
    QComboBox *ComboBox24;
    QLineEdit *edit24;
    QComboBox *ComboBox25;
    QLineEdit *Edit26;
    QComboBox *ComboBox12;
    QLabel *cena_za_vlecnu;
    QLineEdit *Edit27;
    QLineEdit *Edit41;
    QCheckBox *CheckBox17;
    PayerSlotsUi tow;

    QPushButton *gliderPricesButton;
    QPushButton *towPricesButton;

protected:
    void fieldLeft(QWidget *field) override;
    QString leaveLabel(const QWidget *field) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QString closingRefusal() const override;
    QList<PayerSlotsUi *> payerLegs() override { return {&glider, &tow}; }
    void pilotChosen() override;

private:
    void launchClicked(QCheckBox *box);
    void landingLeft(QLineEdit *takeoff, QLineEdit *landing, bool towLeg);
    void takeoffLeft();
    void gliderPrice();
    void towPrice();
    void loadBackground();
    void showBackground(const QPixmap &picture);
    void changeBackground();
};

}  // namespace velmora
