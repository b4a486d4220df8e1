// Kept out of the unity batches, as the X headers' macros would collide with other tests' names.
#include "platform/QtIdleClock.h"
#include "platform/X11IdleTime.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (None, Bool) that gtest's own names would meet.
#include <X11/Xlib.h>

namespace qx {
namespace {

// Input somewhere on the display, as another program's would be: the display's idle count
// starts again.
void inputElsewhereOnTheDisplay() {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XResetScreenSaver(display);
    XSync(display, False);
    XCloseDisplay(display);
}

// Runs where a display with the screen-saver extension is at hand (for example under xvfb-run).
TEST(X11IdleTimeTest, TheClockCountsTheWholeDisplaysInput) {
    std::unique_ptr<X11IdleTime> display = X11IdleTime::open();
    if (!display)
        GTEST_SKIP() << "no X display with the screen-saver extension";
    QtIdleClock clock(X11IdleTime::open());
    ASSERT_TRUE(clock.watchesDisplay());
    inputElsewhereOnTheDisplay();
    const qint64 displayIdle = display->idleMilliseconds();
    const qint64 clockIdle = clock.idleMilliseconds();
    EXPECT_GE(displayIdle, 0);
    EXPECT_LT(displayIdle, 1000);
    EXPECT_GE(clockIdle, displayIdle);
    EXPECT_LT(clockIdle - displayIdle, 1000);
}

TEST(X11IdleTimeTest, NoDisplayLeavesTheProgramsOwnInput) {
    EXPECT_EQ(X11IdleTime::open(":no such display"), nullptr);
    // Offscreen there is no display to ask: the program's own input counts.
    QtIdleClock clock;
    EXPECT_FALSE(clock.watchesDisplay());
    EXPECT_GE(clock.idleMilliseconds(), 0);
}

} // namespace
} // namespace qx
