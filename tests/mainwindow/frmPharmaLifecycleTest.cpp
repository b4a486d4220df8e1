/*
 * These tests drive the pharmacy main window through its load, activation, close and idle-lock
 * timer. They run against the fixture's recording platform fakes for messages, modal windows, the
 * idle clock and program end. Each test builds a window and calls `Form_Load`, either directly or
 * through `openWindow`, before it activates, closes or ticks the window. The checks read back the
 * user log, the shared globals (`gLocationID`, `gFirstActivation`, the employee and site fields)
 * and the auto-lock timer.
 */
#include "ForeignLock.h"
#include "MainWindowFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace qx::test {
namespace {

using frmPharmaLifecycleTest = MainWindowTest;

TEST_F(frmPharmaLifecycleTest, LoadLogsTheUserInReadsTheIdleLimitAndStartsTheLock) {
    setIdleLimit(120);
    frmPharma window;
    window.Form_Load();
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
    EXPECT_EQ(userLog(), QStringList{QStringLiteral("1234|Login User : JUAN D. DELA CRUZ")});
    EXPECT_TRUE(frmLogOff::Default().Entered());
    EXPECT_EQ(window.IdleLimit(), 120);
    EXPECT_TRUE(window.TimerAutoLock->isActive());
    // One-second ticks let the timer compare the idle time, in whole seconds, with the limit.
    EXPECT_EQ(window.TimerAutoLock->interval(), 1000);
    EXPECT_EQ(gLocationID, QStringLiteral("20"));
}

// The login's line refused at the load (the files held by another program for writing): told
// plainly, and the window loads the rest, its idle lock above all.
TEST_F(frmPharmaLifecycleTest, ALoginLineRefusedAtTheLoadStillStartsTheLock) {
    setIdleLimit(120);
    // A 20 ms wait lets the refused write fail at once instead of stalling the test.
    SQLConnection().setLockWaitMs(20);
    // Holding inventory.db for writing from outside makes the login line's write fail during the
    // load.
    ForeignLock held(QDir(db().url().sqliteDir).filePath(QStringLiteral("inventory.db")), ForeignLock::Writing);
    ASSERT_TRUE(held.held());
    frmPharma window;
    window.Form_Load();
    // The hold is dropped right after the load, so the checks below never meet the locked file.
    held.release();
    // The refusal is reported in a message box and must not end the program.
    EXPECT_EQ(platform.programEnd->ended(), 0);
    EXPECT_EQ(platform.messages->texts(),
              QStringList{QStringLiteral("The database is in use by another program and did not become free in time. "
                                         "The entries are kept: try again when the database is back.")});
    EXPECT_TRUE(userLog().isEmpty());
    EXPECT_TRUE(frmLogOff::Default().Entered());
    EXPECT_EQ(window.IdleLimit(), 120);
    EXPECT_TRUE(window.TimerAutoLock->isActive());
    EXPECT_EQ(gLocationID, QStringLiteral("20"));
}

// With no stored limit the load falls back to 59 seconds; the second window shows that the HUZTO
// site code alone keeps the timer stopped.
TEST_F(frmPharmaLifecycleTest, IdleLimitIs59WhenUnsetAndTheLockNeverRunsAtHUZTO) {
    frmPharma window;
    window.Form_Load();
    EXPECT_EQ(window.IdleLimit(), 59);

    gSiteCode = QStringLiteral("HUZTO");
    frmPharma atHuzto;
    atHuzto.Form_Load();
    EXPECT_FALSE(atHuzto.TimerAutoLock->isActive());
}

TEST_F(frmPharmaLifecycleTest, FirstActivationAsksForTheShiftAndTitlesTheWindowByIt) {
    struct Case { int chosen; const char* title; int shift; };
    // `chosen` is passed to `chooseShift`: 0 closes the prompt without a choice, and 1–4 pick a
    // shift. Only the fourth shift's title carries the extra prefix.
    const Case cases[] = {
        {0, "Quillax (First Shift) v.1.0.0", 1},  // closed without a choice: the shift preselected
        {1, "Quillax (First Shift) v.1.0.0", 1},
        {2, "Quillax (Second Shift) v.1.0.0", 2},
        {3, "Quillax (Third Shift) v.1.0.0", 3},
        {4, "QEN Quillax (Fourth Shift) v.1.0.0", 4},
    };
    for (const Case& c : cases) {
        // The flag is set again for each case, so every window asks once; five cases give the five
        // prompts counted at the end.
        gFirstActivation = true;
        // Shift 3 is left in place before each load; case 0 must still end on shift 1, which shows
        // the prompt's preselection decides, not this old value.
        frmShift::Default().setShift(3);  // a value left over from before must not count
        frmPharma window;
        window.Form_Load();
        chooseShift(c.chosen);
        window.Form_Activate();
        EXPECT_EQ(window.windowTitle(), c.title) << c.chosen;
        EXPECT_EQ(frmShift::Default().Shift(), c.shift);
        EXPECT_FALSE(gFirstActivation);
        EXPECT_EQ(window.StatusBarPanel1->text(), QStringLiteral("JUAN D. DELA CRUZ "));
    }
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
    EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmShift")), 5);
}

TEST_F(frmPharmaLifecycleTest, ActivationsWhileTheShiftIsAskedDoNotAskAgain) {
    frmPharma window;
    window.Form_Load();
    // The hook runs while the modal shift prompt is open; the nested activations must find the
    // prompt in progress and open no second one.
    platform.modal->onShow<frmShift>([&window](frmShift& w) {
        // Closing a window over the prompt, or the prompt itself, activates the main window.
        window.Form_Activate();
        window.Form_Activate();
        w.optSecond->setChecked(true);
        w.cmdOK->click();
    });
    window.Form_Activate();
    EXPECT_EQ(platform.modal->shown(), QStringList{QStringLiteral("qx::frmShift")});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillax (Second Shift) v.1.0.0"));
    EXPECT_FALSE(gFirstActivation);
}

TEST_F(frmPharmaLifecycleTest, LaterActivationsAskNothingAndShowTheCurrentEmployee) {
    // `openWindow` already made the first activation and answered the shift prompt. That one
    // prompt is the only one in `shown()`, and the activation below must add none.
    auto window = openWindow();
    gEmployeeName = QStringLiteral("MARIA L. SANTOS");
    window->Form_Activate();
    EXPECT_EQ(platform.modal->shown(), QStringList{QStringLiteral("qx::frmShift")});
    EXPECT_EQ(window->StatusBarPanel1->text(), QStringLiteral("MARIA L. SANTOS "));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillax (First Shift) v.1.0.0"));
}

TEST_F(frmPharmaLifecycleTest, EveryActivationSetsTheLocationFromTheWorkstationsFlag) {
    struct Case { bool satellite; const char* location; const char* caption; };
    const Case cases[] = {
        {false, "20", "Pharmacy Main"},
        {true, "186", "Pharmacy Satelite"},
    };
    auto window = openWindow();
    for (const Case& c : cases) {
        setSatellite(c.satellite);
        // Starting from a foreign location proves each activation rewrites it: 20 with the
        // satellite flag off, 186 with it on.
        gLocationID = QStringLiteral("256");  // as the shift window or a screen may leave it
        window->Form_Activate();
        EXPECT_EQ(gLocationID, c.location);
        EXPECT_EQ(window->lblLocation->text(), c.caption);
        EXPECT_EQ(window->lblLocationBack->text(), c.caption);
    }
}

TEST_F(frmPharmaLifecycleTest, AnExitFromTheLockClosesTheWindowWithoutTheQuestion) {
    auto window = openWindow();
    window->show();
    // Lock screen left without an entry plus an exit request: activation hides the window, logs
    // out and releases the user without asking.
    frmLogOff::Default().setEntered(false);
    gExitRequested = true;
    window->Form_Activate();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
    EXPECT_EQ(userLog().last(), QStringLiteral("1234|Logout User : JUAN D. DELA CRUZ"));
    EXPECT_FALSE(gComponents.gCurrentUser);  // released with the window
}

TEST_F(frmPharmaLifecycleTest, ClosingAsksUnlessAnExitWasRequestedAndLogsTheUserOut) {
    auto window = openWindow();
    window->show();
    // Answering No makes `close()` return false and keeps the window and the current user.
    platform.messages->answer(vbNo);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Are you sure to close this program?"));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(platform.messages->last().buttons(), vbYesNo);
    EXPECT_EQ(platform.messages->last().icon(), vbInformation);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(gComponents.gCurrentUser);

    // The employee who unlocked the workstation last is the one logged out.
    gEmployeeCode = QStringLiteral("1001");
    gEmployeeName = QStringLiteral("JOSE REYES");
    platform.messages->answer(vbYes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(userLog().last(), QStringLiteral("1001|Logout User : JOSE REYES"));
    EXPECT_FALSE(gComponents.gCurrentUser);
    EXPECT_EQ(platform.programEnd->ended(), 0);  // no error box on the way out
}

TEST_F(frmPharmaLifecycleTest, IdleLockOpensOnceTheRoundedIdleTimeExceedsTheLimit) {
    // Idle milliseconds are rounded to whole seconds and the lock opens only when the result
    // exceeds the limit. For example, 59,499 ms rounds to 59, which is not above 59, while 59,500
    // ms rounds to 60 and locks. With a limit of 0, 500 ms already rounds to 1.
    struct Case { QVariant limit; qint64 idleMs; bool locks; };
    const Case cases[] = {
        {QVariant(), 59'499, false},  // 59 s when unset; 59.499 s rounds to 59
        {QVariant(), 59'500, true},
        {QVariant(0), 499, false},
        {QVariant(0), 500, true},
        {QVariant(1000), 1'000'400, false},
        {QVariant(1000), 1'000'500, true},
    };
    for (const Case& c : cases) {
        setIdleLimit(c.limit);
        gFirstActivation = true;
        frmPharma window;
        window.Form_Load();
        // Prompts opened by the load are counted first, so only the tick's own lock screen is
        // measured.
        const qsizetype before = platform.modal->shown().size();
        platform.idle->idleMs = c.idleMs;
        // Each case starts from an entered state, and the hook hides the lock screen so the modal
        // call returns.
        frmLogOff::Default().setEntered(true);
        platform.modal->onShow<frmLogOff>([](frmLogOff& w) { w.hide(); });
        window.TimerAutoLock_Timer();
        EXPECT_EQ(platform.modal->shown().size() - before, c.locks ? 1 : 0) << c.idleMs;
    }
}

TEST_F(frmPharmaLifecycleTest, IdleLockNeverOpensASecondLockScreenAndLeavesEnteredAsItWas) {
    auto window = openWindow();
    platform.idle->idleMs = 120'000;
    int ticksInside = 0;
    platform.modal->onShow<frmLogOff>([&](frmLogOff& w) {
        // The lock screen sees the entered state unchanged while it is open.
        EXPECT_TRUE(w.Entered());
        // The timer keeps ticking under the open lock screen.
        window->TimerAutoLock_Timer();
        window->TimerAutoLock_Timer();
        ++ticksInside;
        w.hide();
    });
    window->TimerAutoLock_Timer();
    EXPECT_EQ(ticksInside, 1);
    EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmLogOff")), 1);
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
}

TEST_F(frmPharmaLifecycleTest, IdleLockTickIgnoresItsErrors) {
    auto window = openWindow();
    // A copy of the services without an idle clock is installed for this scope only. The tick must
    // swallow the resulting failure: no lock screen, no message and no program end.
    PlatformServices withoutIdleClock = platformServices();
    withoutIdleClock.idle.reset();
    ScopedPlatformServices scope(withoutIdleClock);
    window->TimerAutoLock_Timer();
    EXPECT_TRUE(platform.modal->shown().count(QStringLiteral("qx::frmLogOff")) == 0);
    EXPECT_TRUE(platform.messages->texts().isEmpty());
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

} // namespace
} // namespace qx::test
