#pragma once
// "Lietadlo": the dialog in which an aircraft is entered or changed. It only
// collects and checks the input; add_aircraft and update_aircraft write it.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "aircraft/aircraft_records.h"
#include "core/db/db.h"
#include "core/kit/entry_dialog.h"

namespace velmora {

class Td_lietadlo : public EntryDialog {
    Q_OBJECT
public:
    Td_lietadlo(const Db &db, QWidget *parent = nullptr);

    // A new aircraft: the number after the highest, "0:00" engine hours.
    void presetNew(qint64 highestNumber);
    // A change: the stored aircraft, its number fixed.
    void presetChange(const AircraftInput &aircraft);
    bool isNew() const { return novy_zaznam->text() == u"-1"; }
    AircraftInput input() const;

    // The checks run when a field is left (and again on "Potvrdiť"); false
    // after the duplicate message, with the focus back in the field.
    bool Edit14Exit();
    bool Edit1Exit();
    // Leaving the kind choice ticks "bezmotorové lietadlo" for the kinds
    // that fly without an engine and clears it for every other.
    void RadioGroup1Exit();
    // The timer's rule for "Potvrdiť".
    void Timer1Timer();
    // Refills the pick lists keeping what they show.
    void refillPickLists();
    // "Potvrdiť": the closing checks, then the dialog closes.
    void Button2Click() { accept(); }

    QLineEdit *Edit14, *Edit1, *Edit2, *Edit15, *Edit3;
    QComboBox *ComboBox1, *ComboBox2;
    QGroupBox *RadioGroup1;
    QButtonGroup *kinds;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
    QPushButton *Button2, *Button3;
    QToolButton *SpeedButton1, *SpeedButton2;
    QLabel *novy_zaznam;
    QTimer *Timer1;

protected:
    bool event(QEvent *e) override;
    bool checkField(QWidget *field) override;
    // Every field filled, no duplicate, an inactive aircraft confirmed.
    bool closingChecks() override;

private:
    void editCodeList(int page);

    Db db_;
    QString proposed_;
};

}  // namespace velmora
