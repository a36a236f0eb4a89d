#pragma once
// "Letová spôsobilosť": the technical numbers and dates of one aircraft,
// added, deleted and printed; and its dialog "Detail údajov lietadla".
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "aircraft/technical_records.h"
#include "aircraft/widgets/aircraft_record_list.h"
#include "core/db/db.h"

namespace velmora {

class Td_sposobilost : public AircraftRecordDialog {
    Q_OBJECT
public:
    Td_sposobilost(const Db &db, qint64 aircraftNumber, QWidget *parent = nullptr);

    TechnicalRecordInput input() const;
    // "Potvrdiť" while the number type and the number are given and the
    // date, when given, is a real one.
    void Timer1Timer();
    void refillPickLists() override;

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QComboBox *ComboBox1, *ComboBox2;
    QToolButton *dateButton, *numberTypesButton, *dateTypesButton;
    QPushButton *Button2, *Button3;
    QTimer *Timer1;

protected:
    QString closingRefusal() const override;
};

class Tz_Sposobilost : public AircraftRecordList {
    Q_OBJECT
public:
    Tz_Sposobilost(const Db &db, qint64 aircraftNumber, QWidget *parent = nullptr);

protected:
    void addRecord() override;
    void deleteRecord() override;

private:
    void reopenOnFirstRow();
};

// Opens the list of the aircraft modally; refused without the aircraft right.
void open_technical_records(const Db &db, qint64 aircraftNumber, QWidget *parent);

}  // namespace velmora
