#pragma once
// Idle measurement for the inactivity lock. Linux has no portable "last input
// to the system", so input counts when it reaches this program (the window
// side's application-wide event filter calls note_input), and the cursor is
// polled at each check. Both run on one monotonic tick, never the wall clock,
// so a clock change neither locks the program nor keeps it open.
#include <QPoint>
#include <functional>

namespace velmora {

struct IdleSources {
    std::function<qint64()> tickMs;     // monotonic milliseconds
    std::function<QPoint()> cursorPos;  // the cursor's global position
};

// The installed sources. Defaults: a monotonic timer started at first use and
// a cursor that never moves (the logic half has no screen; the window side
// installs QCursor::pos). Tests install scripted ones.
IdleSources &idle_sources();

class IdleMeter {
public:
    // The first call at start: the cursor's position and the start count as
    // the last movement and the last input.
    void start();
    // A key, mouse button, wheel or mouse move reached one of our windows.
    void note_input();
    // Whole seconds since the last input.
    qint64 input_idle_seconds() const;
    // 1 when the cursor moved since the last call (its position and the tick
    // are stored), else whole seconds since it was last seen moving.
    qint64 mouse_idle_seconds();
    // The inactivity timer's test: the smaller idle time has reached
    // limitMinutes (limit_overenia).
    bool login_due(int limitMinutes);

private:
    qint64 lastInput_ = 0;
    qint64 lastMove_ = 0;
    QPoint lastPos_;
};

// The program-wide meter.
IdleMeter &idle_meter();

// The inactivity timer's interval: 5000 ms until the settings dialog has been
// confirmed in this run, then limit_overenia minutes. (So after a confirmation
// the lock falls between one and two limits after the last input.)
int inactivity_interval_ms(bool settingsConfirmed, int limitMinutes);

}  // namespace velmora
