#pragma once
// "Prehľad periodických prehliadok lietadla": the periodic inspections of
// one aircraft, added, changed, deleted and printed; and its dialog
// "Detail prehliadky".
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "aircraft/inspections.h"
#include "aircraft/widgets/aircraft_record_list.h"
#include "core/db/db.h"

namespace velmora {

class Td_prehliadka : public AircraftRecordDialog {
    Q_OBJECT
public:
    Td_prehliadka(const Db &db, qint64 aircraftNumber, QWidget *parent = nullptr);

    // "Upraviť" starts from the stored inspection.
    void presetChange(const InspectionInput &stored);
    InspectionInput input() const;
    InspectionKind kind() const;
    // "Zvoľte typ prehliadky": every field emptied, the type too.
    void chooseKind(InspectionKind kind);
    // Only the field of the chosen kind is open; "Potvrdiť" while the type
    // and that field hold a value that may be written.
    void Timer1Timer();
    void refillPickLists() override;

    QButtonGroup *RadioGroup1;
    QLineEdit *Edit2, *Edit6, *Edit1;
    QComboBox *ComboBox1;
    QToolButton *dateButton, *inspectionTypesButton;
    QPushButton *Button2, *Button3;
    QTimer *Timer1;

protected:
    QString closingRefusal() const override;
};

class Tz_prehliadky : public AircraftRecordList {
    Q_OBJECT
public:
    Tz_prehliadky(const Db &db, qint64 aircraftNumber, QWidget *parent = nullptr);

protected:
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;
};

// Opens the list of the aircraft modally; refused without the aircraft right.
void open_inspections(const Db &db, qint64 aircraftNumber, QWidget *parent);

}  // namespace velmora
