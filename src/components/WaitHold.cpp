#include "components/WaitHold.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qx {

namespace {

struct HeldCall {
    QPointer<QObject> context;
    std::function<void()> call;
};

thread_local int holdDepth = 0;
thread_local std::vector<HeldCall> heldCalls;

void postNow(QObject* context, std::function<void()> call) {
    // Looked at again when it runs: a call posted before a wait began would otherwise run inside it.
    QTimer::singleShot(0, context, [context, call = std::move(call)]() mutable {
        if (WaitHold::holding())
            heldCalls.push_back({context, std::move(call)});
        else
            call();
    });
}

// Calls handed to the window's thread from another thread (the change listener's): kept in a queue
// of the program's own, and the window's thread woken through a pipe it watches. The other thread
// never posts into Qt's event queue, whose locks are Qt's own and which the window's thread reads
// at every turn of its loop.
struct OtherThreadCalls {
    std::mutex mutex;
    std::vector<HeldCall> calls;
    int pipe[2] = {-1, -1};
    QPointer<QSocketNotifier> notifier;  // on the window's thread, gone with the application

    static OtherThreadCalls& instance() {
        static OtherThreadCalls handed;
        return handed;
    }
    OtherThreadCalls() {
        if (pipe2(pipe, O_NONBLOCK | O_CLOEXEC) != 0)
            pipe[0] = pipe[1] = -1;
    }
    // On the window's thread, as the application starts.
    void watch() {
        if (pipe[0] < 0 || notifier)
            return;
        notifier = new QSocketNotifier(pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { runHanded(); });
    }
    bool hand(QObject* context, std::function<void()> call) {
        if (pipe[1] < 0)
            return false;
        {
            std::lock_guard lock(mutex);
            calls.push_back({context, std::move(call)});
        }
        const char wake = 1;
        (void)!write(pipe[1], &wake, 1);  // a full pipe wakes the window's thread already
        return true;
    }
    void runHanded() {
        char drained[64];
        while (read(pipe[0], drained, sizeof drained) > 0) {
        }
        std::vector<HeldCall> handed;
        {
            std::lock_guard lock(mutex);
            handed.swap(calls);
        }
        for (HeldCall& h : handed)
            if (h.context)
                postToWindow(h.context.data(), std::move(h.call));
    }
};

void watchOtherThreadCalls() { OtherThreadCalls::instance().watch(); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchOtherThreadCalls)

WaitHold::WaitHold() { ++holdDepth; }

WaitHold::~WaitHold() {
    if (--holdDepth > 0)
        return;
    std::vector<HeldCall> held;
    held.swap(heldCalls);
    for (HeldCall& h : held)
        if (h.context)
            postNow(h.context.data(), std::move(h.call));
}

bool WaitHold::holding() { return holdDepth > 0; }

void postToWindow(QObject* context, std::function<void()> call) {
    QCoreApplication* const app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread() && OtherThreadCalls::instance().hand(context, call))
        return;
    if (WaitHold::holding())
        heldCalls.push_back({context, std::move(call)});
    else
        postNow(context, std::move(call));
}

void runOutsideWait(QObject* context, std::function<void()> call) {
    if (WaitHold::holding())
        heldCalls.push_back({context, std::move(call)});
    else
        call();
}

} // namespace qx
