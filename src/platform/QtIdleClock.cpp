/*
 * Idle time comes from the X11 display when it answers, and otherwise from a timer that an
 * application-wide event filter restarts on each input event to this program.
 */
#include "platform/QtIdleClock.h"

#include <QCoreApplication>
#include <QEvent>

namespace qx {

QtIdleClock::QtIdleClock() : QtIdleClock(X11IdleTime::forApplication()) {}

QtIdleClock::QtIdleClock(std::unique_ptr<X11IdleTime> display) : display_(std::move(display)) {
    sinceInput_.start();
    // Without an application object no filter is installed, so the fallback counts from
    // construction only.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

QtIdleClock::~QtIdleClock() {
    // Removes the filter so that the application stops calling into a destroyed clock.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

qint64 QtIdleClock::idleMilliseconds() {
    // A display that stops answering leaves the program's own input to count.
    if (display_)
        if (const qint64 displayIdle = display_->idleMilliseconds(); displayIdle >= 0)
            return displayIdle;
    return sinceInput_.elapsed();
}

bool QtIdleClock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        sinceInput_.restart();
        break;
    default:
        break;
    }
    // The base filter returns false, so no event is consumed and input still reaches its widget.
    return QObject::eventFilter(watched, event);
}

} // namespace qx
