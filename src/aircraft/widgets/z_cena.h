#pragma once
// "Zoznam cien": the prices per flight hour of one aircraft, chosen by its
// number or registration. Opened from the aircraft list and from the logbook
// dialogs; writing needs the aircraft right wherever it was opened from.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include "core/kit/list_window.h"

namespace velmora {

class Tz_cena : public ListWindow {
    Q_OBJECT
public:
    Tz_cena(const Db &db, QWidget *parent = nullptr);

    // Shows the aircraft's prices (its registration in the pick list).
    void showAircraft(qint64 aircraftNumber);
    // The aircraft shown; 0 when none is chosen.
    qint64 aircraftNumber() const;

    QLineEdit *Edit2;
    QComboBox *ComboBox1;
    QMenu *PopupMenu1;

protected:
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;
    void beforeLayoutSave() override;
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void aircraftChanged();
    void hideKey();
};

// Opens the price list on the aircraft, modally.
void open_price_list(const Db &db, qint64 aircraftNumber, QWidget *parent);

}  // namespace velmora
