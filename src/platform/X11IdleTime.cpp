// Kept out of the unity batches: the X headers define macros (None, Bool, Status, KeyPress) that
// other files' names would collide with.
#include "platform/X11IdleTime.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace qx {

std::unique_ptr<X11IdleTime> X11IdleTime::withExtension(_XDisplay* display, bool owned) {
    if (!display)
        return nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        if (owned)
            XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<X11IdleTime>(new X11IdleTime(display, owned));
}

std::unique_ptr<X11IdleTime> X11IdleTime::forApplication() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The program's own connection: Qt closes it, not this.
    return x11 ? withExtension(x11->display(), false) : nullptr;
}

std::unique_ptr<X11IdleTime> X11IdleTime::open(const QByteArray& displayName) {
    return withExtension(XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData()), true);
}

X11IdleTime::~X11IdleTime() {
    if (owned_)
        XCloseDisplay(display_);
}

qint64 X11IdleTime::idleMilliseconds() const {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return -1;
    const bool answered = XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info) != 0;
    const qint64 idle = answered ? qint64(info->idle) : -1;
    XFree(info);
    return idle;
}

} // namespace qx
