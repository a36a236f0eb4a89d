#pragma once
// The progress window Td_moment ("Moment prosím, pracujem") of exports and
// long loops: borderless, on top, centred.
#include <QWidget>

class QProgressBar;

namespace velmora {

class Td_moment : public QWidget {
    Q_OBJECT
public:
    explicit Td_moment(QWidget *parent = nullptr);
    // Gauge from 0 to steps - 1, at 0.
    void start(int steps);
    // One step further, painted at once.
    void step();
    QProgressBar *gauge() const { return gauge_; }

private:
    QProgressBar *gauge_;
};

}  // namespace velmora
