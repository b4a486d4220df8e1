/*
 * Counts refused tries in a row. Once past the free ones, it disables the given controls and
 * starts a single-shot timer; the timer's timeout re-enables them and runs the end callback.
 */
#include "components/RetryPause.h"

#include <algorithm>

namespace qx {

int RetryPause::waitAfter(int failures) {
    constexpr int kFreeTries = 2;
    constexpr int kLongestWait = 30000;
    if (failures <= kFreeTries)
        return 0;
    // Example: 3 failures gives 0 doublings and 1000 ms; 4 gives 2000; 8 or more gives 1000<<5 =
    // 32000, capped to 30000.
    const int doublings = std::min(failures - kFreeTries - 1, 5);
    return std::min(1000 << doublings, kLongestWait);
}

RetryPause::RetryPause(QList<QWidget*> controls, std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {
    // Held as QPointer, so a control deleted during a wait is skipped.
    for (QWidget* control : controls)
        controls_ << control;
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { endWait(); });
}

void RetryPause::failed() {
    ++failures_;
    const int wait = waitAfter(failures_);
    // The first two failures disable nothing and start no timer.
    if (wait == 0)
        return;
    enableControls(false);
    timer_.start(wait);
}

void RetryPause::succeeded() {
    failures_ = 0;
    if (waiting())
        endWait();
}

void RetryPause::endWait() {
    timer_.stop();
    enableControls(true);
    if (onEnd_)
        onEnd_();
}

void RetryPause::enableControls(bool enabled) {
    for (const QPointer<QWidget>& control : controls_)
        if (control)
            control->setEnabled(enabled);
}

} // namespace qx
