/*
 * Measures idle time for the inactivity lock from two replaceable sources, read through
 * idle_sources(): a millisecond tick and the cursor position. IdleMeter stores the tick of the
 * last input and of the last cursor movement. start() must run first; otherwise both stored ticks
 * stay 0 and the idle time counts from the tick's origin.
 */
#include "access/idle.h"

#include <QElapsedTimer>
#include <algorithm>

namespace velmora {

IdleSources &idle_sources()
{
    static IdleSources sources{[] {
                                   // A function-local static starts on the first tick read, so
                                   // every later read counts from that moment.
                                   static QElapsedTimer timer = [] {
                                       QElapsedTimer t;
                                       t.start();
                                       return t;
                                   }();
                                   return timer.elapsed();
                               },
                               [] { return QPoint(); }};
    return sources;
}

void IdleMeter::start()
{
    const qint64 now = idle_sources().tickMs();
    lastInput_ = now;
    lastMove_ = now;
    lastPos_ = idle_sources().cursorPos();
}

void IdleMeter::note_input() { lastInput_ = idle_sources().tickMs(); }

qint64 IdleMeter::input_idle_seconds() const { return (idle_sources().tickMs() - lastInput_) / 1000; }

qint64 IdleMeter::mouse_idle_seconds()
{
    const QPoint pos = idle_sources().cursorPos();
    const qint64 now = idle_sources().tickMs();
    if (pos != lastPos_) {
        lastPos_ = pos;
        lastMove_ = now;
        return 1;
    }
    // Integer division truncates, so 2999 ms of stillness gives 2 seconds.
    return (now - lastMove_) / 1000;
}

// The smaller idle time decides, so recent input or recent cursor movement alone keeps the lock
// off. With limitMinutes 10, both must reach 600 seconds. The call also stores a new cursor
// position.
bool IdleMeter::login_due(int limitMinutes) { return std::min(input_idle_seconds(), mouse_idle_seconds()) >= qint64(limitMinutes) * 60; }

IdleMeter &idle_meter()
{
    static IdleMeter meter;
    return meter;
}

int inactivity_interval_ms(bool settingsConfirmed, int limitMinutes) { return settingsConfirmed ? limitMinutes * 60000 : 5000; }

}  // namespace velmora
