#pragma once
// The fuel windows: the drawing dialog "Čerpanie PHM", the delivery dialog
// "Hlavná nádrž", the drawings list "Správa PHM" and the deliveries list.
// The dialogs only collect; the writes and their checks are in aircraft/fuel.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "aircraft/fuel.h"
#include "core/kit/entry_dialog.h"
#include "core/kit/list_window.h"

namespace velmora {

class Td_PHM : public EntryDialog {
    Q_OBJECT
public:
    Td_PHM(const Db &db, qint64 fuelTypeId, QWidget *parent = nullptr);
    RefuellingInput input() const;
    // The 100 ms timer's step: what is enabled, "Potvrdiť" among them.
    void Timer1Timer();

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
    QToolButton *Button6, *SpeedButton2;
    QLabel *stav_PHM;
    // "cena paliva/liter ", "stav zásob" and "celková suma ": off with the
    // fields they name when the fuel was drawn elsewhere.
    QLabel *priceCaption, *stockCaption, *totalCaption;
    QCheckBox *CheckBox1;
    QPushButton *Button2, *Button3;
    QTimer *Timer1;

protected:
    void firstShow() override;
    bool checkField(QWidget *field) override;
    QString closingRefusal() const override;
    void refreshState() override { Timer1Timer(); }

private:
    void fuelTypeChanged();
    void showStock() const;
    void recomputeTotal();
    void refillPickLists();
    Db db_;
};

class Td_HN : public EntryDialog {
    Q_OBJECT
public:
    Td_HN(const Db &db, QWidget *parent = nullptr);
    qint64 fuelType() const { return Edit1->text().toLongLong(); }

    QLineEdit *Edit1, *Edit2;
    QComboBox *ComboBox1;
    QToolButton *SpeedButton2;
    QLabel *stav_paliva, *novy_stav;
    QPushButton *Button2, *Button3;

private:
    void refresh();
    Db db_;
};

class Tz_PHM : public ListWindow {
    Q_OBJECT
public:
    Tz_PHM(const Db &db, QWidget *parent = nullptr);
    // "Pridať": the drawing dialog and its write; the list then on the new row.
    void add_refuelling(qint64 fuelTypeId);
    void TlacitHtml();

    QPushButton *filter_, *report_;

protected:
    void addRecord() override { add_refuelling(0); }
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;
};

class Tz_tankovania : public ListWindow {
    Q_OBJECT
public:
    Tz_tankovania(const Db &db, QWidget *parent = nullptr);
    void deliver();
    void TlacitHtml();
    void Stav();

    QPushButton *prices_, *tank_, *report_, *state_, *types_, *filter_;

protected:
    void updateControls(bool hasRecords) override;
};

// "Cena PHM": the fuel type is the list's and cannot change; "index ceny"
// is only shown (the write draws it).
class Td_cena_PHM : public EntryDialog {
    Q_OBJECT
public:
    Td_cena_PHM(const Db &db, qint64 fuelTypeId, QWidget *parent = nullptr);
    QLineEdit *Edit1, *Edit2, *Edit3;
    QComboBox *ComboBox1;
    QPushButton *Button2, *Button3;

private:
    Db db_;
};

// "Zoznam cien PHM": the prices of the chosen fuel type in numeric order.
class Tz_cena_PHM : public ListWindow {
    Q_OBJECT
public:
    Tz_cena_PHM(const Db &db, qint64 fuelTypeId, QWidget *parent = nullptr);
    qint64 fuelType() const { return ComboBox1->currentText().isEmpty() ? 0 : Edit1->text().toLongLong(); }

    QLineEdit *Edit1;
    QComboBox *ComboBox1;
    QToolButton *SpeedButton2;

protected:
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;
    void beforeLayoutSave() override;
    void showEvent(QShowEvent *event) override;

private:
    void typeChanged();
    // The record key and the fuel type only name a row: hidden, and shown
    // again before the layout is saved.
    void hideKeys(bool hidden = true);
};

// "Zoznam" of the deliveries list: the price list on the lowest fuel type,
// or kNoFuelType when there is none.
void open_fuel_price_list(const Db &db, QWidget *parent);

// "Prehľad spotreby": one row per aircraft ("registration, type" and the
// litres per flight hour or "N/A"), "Tlačiť .html" and "Zavrieť".
class Td_spotreba : public QDialog {
    Q_OBJECT
public:
    Td_spotreba(const QList<ConsumptionRow> &rows, QWidget *parent = nullptr);
    QTableWidget *ValueListEditor1;
    QPushButton *print_, *close_;

private:
    QList<ConsumptionRow> rows_;
};

// The consumption of the aircraft given, in their order (the aircraft
// list's "Tohto" passes its current row, "Všetkých" the numbers of its rows
// as filtered and sorted, gliders left out). Nothing is shown, and false
// returned, when no aircraft is given.
bool show_fuel_consumption(const Db &db, const QList<qint64> &aircraftNumbers, QWidget *parent);

// "Správa PHM" > "Tankovania" and > "Hlavná nádrž": each refused without
// the fuel right.
void open_refuelling_list(QWidget *parent);
void open_deliveries_list(QWidget *parent);

}  // namespace velmora
