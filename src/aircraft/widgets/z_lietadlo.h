#pragma once
// "Správa lietadiel": the list of the club's aircraft, from which they are
// added, changed and deleted and their prices kept.
#include <QMenu>
#include <QPushButton>

#include "core/kit/list_window.h"

namespace velmora {

class Tz_lietadlo : public ListWindow {
    Q_OBJECT
public:
    Tz_lietadlo(const Db &db, QWidget *parent = nullptr);

    // The current row's aircraft number; 0 when no row is current.
    qint64 currentNumber() const;

    QPushButton *Button5;  // "Zoznam" under "Ceny"
    QMenu *PopupMenu1;

protected:
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;

private:
    void openPrices();
};

// Opens the list modally; refused without the aircraft right.
void open_aircraft_list(QWidget *parent);

}  // namespace velmora
