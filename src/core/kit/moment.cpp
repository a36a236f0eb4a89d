/*
 * Builds a borderless, always-on-top progress window with a caption over a gauge, centred on the
 * primary screen's available area. Call start before stepping: it sets the gauge's range, and step
 * then moves it on by one.
 */
#include "core/kit/moment.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace velmora {

Td_moment::Td_moment(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("d_moment"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *label = new QLabel(QStringLiteral("Moment prosím, pracujem"), frame);
    label->setAlignment(Qt::AlignCenter);
    gauge_ = new QProgressBar(frame);
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(label);
    inner->addWidget(gauge_);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    resize(320, 90);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void Td_moment::start(int steps)
{
    // With steps 5 the range is 0..4, so four steps fill it; zero or negative steps give the range
    // 0..0.
    gauge_->setRange(0, qMax(0, steps - 1));
    gauge_->setValue(0);
}

void Td_moment::step()
{
    // Steps past the end stay at the maximum.
    gauge_->setValue(qMin(gauge_->maximum(), gauge_->value() + 1));
    // repaint paints at once, so the gauge moves even while a long loop keeps events from being
    // processed.
    gauge_->repaint();
}

}  // namespace velmora
