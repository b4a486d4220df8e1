#include "components/WaitHold.h"

#include <QPointer>
#include <QTimer>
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

} // namespace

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
