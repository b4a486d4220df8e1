#pragma once
#include <functional>

class QObject;

namespace qx {

// Nothing of the program's own runs inside a wait: while a command waits for its statement the
// window's thread only paints and answers the wait's notice. Its timers do not fire before the
// wait ends (the wait runs none), and the calls the program posts to the window's thread (queued
// keys, a step put off until the events queued are done) are held and posted once it ends.
class WaitHold {
public:
    // A command begins waiting on this thread...
    WaitHold();
    // ... and its wait ended: what was held is posted now, in its order.
    ~WaitHold();
    WaitHold(const WaitHold&) = delete;
    WaitHold& operator=(const WaitHold&) = delete;
    // Whether a command waits on this thread now.
    static bool holding();
};

// Posts `call` to the window's thread, to run once the events already queued are done and no
// command waits; nothing runs when `context` is gone by then. Safe from any thread.
void postToWindow(QObject* context, std::function<void()> call);
// Runs `call` now, or, when a command waits on this thread, once the wait has ended (as
// postToWindow does): for the program's handlers that a focus change or a window's activation
// sets off, which a wait must not run.
void runOutsideWait(QObject* context, std::function<void()> call);

} // namespace qx
