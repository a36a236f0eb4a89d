#pragma once
// Td_bkniha ("Bezmotorový let"): one flight of the glider logbook, the glider
// leg and, for an aerotow, the tow plane's leg, each with its price and up to
// four payers. Writes nothing; entry() hands the values to the recording.
#include <QGroupBox>

#include "flights/widgets/flight_entry_dialog.h"

namespace velmora {

class Td_bkniha : public FlightEntryDialog {
    Q_OBJECT
public:
    explicit Td_bkniha(const Db &db, QWidget *parent = nullptr);

    GliderFlightEntry entry() const;
    void nacitaj_KOMBA() override;
    void Timer1Timer() override;
    // "Potvrdiť" may be pressed: every required field is filled.
    bool requiredFilled() const;

    // Glider leg.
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
    QLineEdit *Edit40;
    QComboBox *ComboBox21;
    QLineEdit *Edit4;
    QComboBox *ComboBox4;
    QLineEdit *Edit36;
    QComboBox *ComboBox17;
    QLineEdit *Edit5;
    QLineEdit *Edit7;
    QLineEdit *Edit17;
    QLineEdit *edit8;
    QComboBox *ComboBox22;
    QLineEdit *edit18;
    QComboBox *ComboBox23;
    QLabel *edit19;  // hidden: the glider minutes
    QLabel *Label23;
    QLineEdit *Edit20;
    QComboBox *ComboBox9;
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

    QPushButton *Button2;  // Potvrdiť
    QPushButton *Button3;  // Nepotvrdiť
    QPushButton *gliderPricesButton;
    QPushButton *towPricesButton;

public slots:
    void done(int result) override;

protected:
    void fieldLeft(QWidget *field) override;
    QString leaveLabel(const QWidget *field) const override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void launchClicked(QCheckBox *box);
    void pilotTextChanged(const QString &text);
    void pilotLeft();
    void landingLeft(QLineEdit *takeoff, QLineEdit *landing, bool towLeg);
    void takeoffLeft();
    void gliderPrice();
    void towPrice();
    void loadBackground();
    void changeBackground();
    void pricesButton(bool towLeg);
    QString closingRefusal() const;

    bool firstShow_ = true;
};

}  // namespace velmora
