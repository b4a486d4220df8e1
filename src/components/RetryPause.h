#pragma once
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qx {

// Slows the guessing of passwords: after repeated refused tries the window that asked disables its
// entry for a while (none after the first two, 1 s after the third, doubling, at most 30 s). The
// wait holds no event loop; the count survives the window's showings and ends with a good try.
class RetryPause {
public:
    // The wait, in milliseconds, after `failures` refused tries in a row.
    static int waitAfter(int failures);

    // `controls` are disabled while waiting; `onEnd` runs when the wait is over (e.g. to focus the
    // password box again).
    RetryPause(QList<QWidget*> controls, std::function<void()> onEnd = {});

    // A refused try: counts it and starts the wait it earns.
    void failed();
    // An accepted try.
    void succeeded();
    int failures() const { return failures_; }
    bool waiting() const { return timer_.isActive(); }
    // How long the current wait lasts in all (0 when none).
    int currentWait() const { return waiting() ? timer_.interval() : 0; }
    // Ends the wait at once: the timer's own end, and what tests call instead of waiting.
    void endWait();

private:
    void enableControls(bool enabled);

    QList<QPointer<QWidget>> controls_;
    std::function<void()> onEnd_;
    QTimer timer_;
    int failures_ = 0;
};

} // namespace qx
