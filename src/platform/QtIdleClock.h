#pragma once
#include "components/PlatformServices.h"
#include "platform/X11IdleTime.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>

namespace qx {

// Time since the last key or mouse input. On X11 it is the whole display's, so that typing in
// another program counts too; where the display cannot tell (Wayland, offscreen) it is the input
// to this program, on a monotonic 64-bit clock watched from the moment the clock is made.
class QtIdleClock : public QObject, public IdleClock {
public:
    QtIdleClock();
    // Over that display's idle time; without one, the program's own input alone.
    explicit QtIdleClock(std::unique_ptr<X11IdleTime> display);
    ~QtIdleClock() override;
    qint64 idleMilliseconds() override;
    // True when the display's idle time is the one counted.
    bool watchesDisplay() const { return display_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<X11IdleTime> display_;
    QElapsedTimer sinceInput_;
};

} // namespace qx
