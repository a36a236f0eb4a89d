#pragma once
// The ratio dialog of the test-data generator and the run behind "Test".
#include <QDialog>
#include <QSlider>

#include "core/db/db.h"

namespace velmora {

// "Vyberte pomer medzi typmi letov": the share of motor flights, 0 to 100.
class Td_balance : public QDialog {
    Q_OBJECT
public:
    explicit Td_balance(QWidget *parent = nullptr);
    QSlider *trackBar() const { return trackBar_; }

private:
    QSlider *trackBar_;
};

// The checks, the question, the ratio dialog and the hundred records with the
// progress window. True when flights were written.
bool run_flight_test_data(const Db &db, QWidget *parent);

}  // namespace velmora
