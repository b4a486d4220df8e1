#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <memory>

struct _XDisplay;

namespace qx {

// How long a whole X display has gone without key or pointer input, in any window of any
// program, as the X screen-saver extension counts it.
class X11IdleTime {
public:
    // The display the program's own windows are on, when it runs on X11.
    static std::unique_ptr<X11IdleTime> forApplication();
    // A connection of its own to the display (empty: $DISPLAY).
    static std::unique_ptr<X11IdleTime> open(const QByteArray& displayName = QByteArray());
    ~X11IdleTime();
    X11IdleTime(const X11IdleTime&) = delete;
    X11IdleTime& operator=(const X11IdleTime&) = delete;

    // Milliseconds since the display's last input; -1 when the server gave no answer.
    qint64 idleMilliseconds() const;

private:
    X11IdleTime(_XDisplay* display, bool owned) : display_(display), owned_(owned) {}
    // Null unless the display offers the extension (the display is closed when owned).
    static std::unique_ptr<X11IdleTime> withExtension(_XDisplay* display, bool owned);

    _XDisplay* display_;
    bool owned_;
};

} // namespace qx
