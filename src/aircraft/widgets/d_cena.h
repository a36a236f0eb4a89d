#pragma once
// "Cena za letovú hodinu": the price-type and amount of one price. It only
// collects and checks the input; add_price and update_price write it.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "aircraft/prices.h"
#include "core/db/db.h"
#include "core/kit/entry_dialog.h"

namespace velmora {

class Td_cena : public EntryDialog {
    Q_OBJECT
public:
    Td_cena(const Db &db, QWidget *parent = nullptr);

    // A change starts from the stored row: its label chooses the type.
    void presetChange(const PriceInput &price);
    // The input for the aircraft (the dialog does not choose it).
    PriceInput input(qint64 aircraftNumber) const;

    // "Potvrdiť" only while a type is chosen and the amount reads as one.
    void Timer1Timer();
    void refillPickList();

    QLineEdit *Edit8, *Edit2;
    QComboBox *ComboBox4;
    QToolButton *calculatorButton, *codeListButton;
    QPushButton *Button2, *Button3;
    QTimer *Timer1;

protected:
    bool event(QEvent *e) override;
    bool closingChecks() override;
    void refreshState() override { Timer1Timer(); }

private:
    Db db_;
};

}  // namespace velmora
