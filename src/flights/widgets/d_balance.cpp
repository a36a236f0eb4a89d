/*
 * Offers a slider for the share between glider and motor flights and runs the test flight
 * generator with that choice, reporting its progress to the optional progress hooks.
 */
#include "flights/widgets/d_balance.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/kit/grid.h"
#include "core/kit/modal.h"
#include "flights/flight_test_data.h"

namespace velmora {

Td_balance::Td_balance(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_balance"));
    setWindowTitle(QStringLiteral("Vyberte pomer medzi typmi letov"));
    trackBar_ = new QSlider(Qt::Horizontal, this);
    trackBar_->setObjectName(QStringLiteral("TrackBar1"));
    trackBar_->setRange(0, 100);
    // The slider opens at its midpoint, an even share.
    trackBar_->setValue(50);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Bezmotorové lety"), this), 0, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Motorové lety"), this), 0, 1, Qt::AlignRight);
    layout->addWidget(trackBar_, 1, 0, 1, 2);
    layout->addWidget(ok, 2, 0, 1, 2, Qt::AlignHCenter);
    setFixedSize(360, 120);
}

bool run_flight_test_data(const Db &db, QWidget *parent)
{
    TestDataRun run;
    run.chooseRatio = [parent] {
        Td_balance dialog(parent);
        // A dismissed dialog gives -1 instead of a slider value.
        return run_modal(dialog) == QDialog::Accepted ? dialog.trackBar()->value() : -1;
    };
    bool started = false;
    // The gauge opens on the first progress report, sized for kTestFlightCount flights.
    // processEvents lets the window repaint between flights.
    run.progress = [&](int n) {
        if (!started && progress_hooks().begin) progress_hooks().begin(kTestFlightCount);
        started = true;
        QApplication::processEvents();
        if (progress_hooks().step) progress_hooks().step(n);
    };
    const bool written = generate_test_flights(db, run);
    // The gauge is closed only when a progress report came in, so a run that reported nothing
    // closes no gauge it never opened.
    if (started && progress_hooks().end) progress_hooks().end();
    return written;
}

}  // namespace velmora
