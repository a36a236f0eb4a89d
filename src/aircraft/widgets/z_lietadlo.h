#pragma once
// "Správa lietadiel": the list of the club's aircraft, from which they are
// added, changed and deleted, filtered and reported, and their prices,
// technical numbers and inspections kept.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <functional>

#include "core/kit/list_window.h"

namespace velmora {

// The fuel consumption that "Tohto" and "Všetkých" under "Spotreba" start;
// the fuel module sets them. While one is empty its button stays hidden.
struct FuelConsumptionHooks {
    std::function<void(const Db &db, qint64 aircraftNumber, QWidget *parent)> thisAircraft;
    std::function<void(const Db &db, QWidget *parent)> allAircraft;
};
FuelConsumptionHooks &fuel_consumption_hooks();

class Tz_lietadlo : public ListWindow {
    Q_OBJECT
public:
    Tz_lietadlo(const Db &db, QWidget *parent = nullptr);

    // The current row's aircraft number; 0 when no row is current.
    qint64 currentNumber() const;
    // The aircraft count of category n for the national report.
    int daj_cislo(int n) const;
    // Whether a row is painted as an inactive aircraft.
    bool highlightsRow(int row) const;
    // "Tlačiť .html": the report of the list as shown; its path or "".
    QString printReport();

    QPushButton *Button5;   // "Zoznam" under "Ceny"
    QPushButton *Button15;  // "Filter"
    QPushButton *Button4;   // "Tlačiť .html"
    QPushButton *Button9;   // "Tohto" under "Spotreba"
    QPushButton *Button10;  // "Všetkých"
    QPushButton *Button6;   // "Spôsobilosť"
    QPushButton *Button18;  // "Prehliadky"
    QLabel *Label4;
    QButtonGroup *RadioGroup1;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
    QMenu *PopupMenu1;

protected:
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;
    QList<FilterCondition> panelConditions() const override;
    void clearPanel() override;

private:
    void openPrices();
    void openTechnicalRecords();
    void openInspections();
};

// Opens the list modally; refused without the aircraft right.
void open_aircraft_list(QWidget *parent);

}  // namespace velmora
