/*
 * Feeds the idle measurement from the window system. An application-wide event filter reports each
 * key press, mouse button press, wheel turn and mouse move to idle_meter. install_idle_input also
 * sets QCursor::pos as the cursor source.
 */
#include "access/widgets/idle_input.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>

#include "access/idle.h"

namespace velmora {

namespace {

class IdleInputFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::Wheel:
            case QEvent::MouseMove:
                idle_meter().note_input();
                break;
            default:
                break;
        }
        // The base result is returned, so the event still reaches its target; the filter only
        // watches.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void install_idle_input()
{
    // The QPointer lets a later call see that the filter already exists, so a second filter is
    // never installed.
    static QPointer<IdleInputFilter> filter;
    if (!filter) {
        filter = new IdleInputFilter(qApp);
        qApp->installEventFilter(filter);
    }
    idle_sources().cursorPos = [] { return QCursor::pos(); };
}

}  // namespace velmora
