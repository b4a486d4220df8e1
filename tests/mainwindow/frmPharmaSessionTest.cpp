/*
 * Tests frmPharma's session commands: log-off through the lock screen frmLogOff, the idle lock,
 * the change of shift, and the user-settings, audit-trail, options, discount and charge-slip
 * windows. The fixture adds employees 1001 and 1002 next to 1234, the employee the window opens
 * with. Most tests script a modal screen through platform.modal's onShow, which fills the screen's
 * fields and clicks when it shows. The tests then check gEmployeeCode, the status bar, the rights
 * loaded, the user log and the messages raised. Guarded windows are switched by the login
 * component's mayEditRights.
 */
#include "MainWindowFixture.h"
#include "platform/WidgetInput.h"
#include "components/PasswordCheck.h"
#include "charging/frmBuildDiscount.h"
#include "charging/frmChargeSlipCopies.h"
#include "shell/frmAuditTrail.h"
#include "shell/frmOptions.h"
#include "shell/frmUserSetting.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

namespace qx::test {
namespace {

class frmPharmaSessionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // 1001 is stored with "pharma1" while the unlocks type "PHARMA1", and both are accepted;
        // the last arguments are what the log-off cases call the rights, "AS" for 1001 and "s" for
        // 1002.
        addEmployee(QStringLiteral("1001"), QStringLiteral("pharma1"), QStringLiteral("JOSE"), QStringLiteral("REYES"),
                    QStringLiteral("A"), QStringLiteral("S"));
        addEmployee(QStringLiteral("1002"), QStringLiteral("PHARMA2"), QStringLiteral("ANA"), QStringLiteral("LIM"),
                    QStringLiteral("s"));
    }
};

TEST_F(frmPharmaSessionTest, LogOffShowsTheIncomeSummaryOnlyForAnUpperCaseS) {
    auto window = openWindow();
    // Before any log-off the income summary menu shows, whatever the rights.
    ASSERT_TRUE(window->mnuIncomeSummary->isVisible());  // as designed until the first log-off
    struct Case { const char* employee; const char* password; bool visible; };
    const Case cases[] = {
        {"1002", "PHARMA2", false},  // rights "s"
        {"1001", "PHARMA1", true},   // rights "AS"
    };
    for (const Case& c : cases) {
        bool enteredWhileOpen = true;
        // Runs as the lock screen shows: it records Entered, types the case's sign-in and clicks
        // Image1, which checks the entry.
        platform.modal->onShow<frmLogOff>([&](frmLogOff& w) {
            enteredWhileOpen = w.Entered();
            w.txtEmplNo->setText(QString::fromLatin1(c.employee));
            w.txtPassword->setText(QString::fromLatin1(c.password));
            w.Image1_Click();
        });
        window->mnuLogOff->trigger();
        // Entered is false while the screen is open and true after, so the log-off cleared it
        // before showing and the unlock set it.
        EXPECT_FALSE(enteredWhileOpen);
        EXPECT_TRUE(frmLogOff::Default().Entered());
        // Only 1001's upper-case S shows the income summary; 1002's lower-case s hides it.
        EXPECT_EQ(window->mnuIncomeSummary->isVisible(), c.visible) << c.employee;
    }
}

// The lock screen tells an unknown employee and a wrong password alike, logs each refused unlock
// under the employee whose session is locked, and slows repeated guesses.
TEST_F(frmPharmaSessionTest, RefusedUnlocksAreToldAlikeLoggedAndSlowed) {
    auto window = openWindow();
    // The session locked is one a login opened: its key names whom a refusal is logged under.
    ASSERT_FALSE(CheckEmployeePassword(db(), QStringLiteral("1001"), QStringLiteral("pharma1"), PasswordPurpose::Login).isEmpty());
    gEmployeeCode = QStringLiteral("1001");
    const QString locked = gEmployeeCode;
    frmLogOff& lock = frmLogOff::Default();
    struct Try { const char* employee; const char* password; int wait; };
    // The first two refusals, an unknown employee and a wrong password, start no wait; the third
    // starts a 1000 ms one.
    const Try tries[] = {{"1002", "WRONG", 0}, {"7777", "PHARMA2", 0}, {"1002", "GUESS", 1000}};
    for (const Try& t : tries) {
        lock.txtEmplNo->setText(QString::fromLatin1(t.employee));
        lock.txtPassword->setText(QString::fromLatin1(t.password));
        lock.Image1_Click();
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Invalid identification entry!")) << t.employee;
        EXPECT_EQ(lock.retryPause().currentWait(), t.wait) << t.employee;
        // The password box is disabled exactly while a wait runs.
        EXPECT_EQ(lock.txtPassword->isEnabled(), t.wait == 0);
    }
    const auto boxesBefore = platform.messages->boxes().size();
    lock.txtEmplNo->setText(QStringLiteral("1002"));
    lock.txtPassword->setText(QStringLiteral("PHARMA2"));
    lock.Image1_Click();  // during the wait: not looked at
    // No new message box means the click during the wait was never checked, even with the right
    // password.
    EXPECT_EQ(platform.messages->boxes().size(), boxesBefore);
    EXPECT_EQ(gEmployeeCode, locked);
    const Recordset logged = db().query(QStringLiteral("SELECT Activity FROM tbInvUserLog WHERE EmployeeID = ? "
                                                       "AND Activity LIKE 'Failed unlock%' ORDER BY LogID"),
                                        {locked});
    // One failed unlock per try, all logged under 1001 rather than under the employee typed; the
    // second names the unknown 7777.
    ASSERT_EQ(logged.recordCount(), 3);
    EXPECT_EQ(logged.valueAt(1, QStringLiteral("Activity")).toString(), QStringLiteral("Failed unlock as Employee# : 7777"));

    // Ends the wait by hand; the employee field still holds 1002 from before.
    lock.retryPause().endWait();
    lock.txtPassword->setText(QStringLiteral("PHARMA2"));
    lock.Image1_Click();
    EXPECT_EQ(gEmployeeCode, QStringLiteral("1002"));
    // A successful unlock resets the failure count to zero.
    EXPECT_EQ(lock.retryPause().failures(), 0);
}

// Ctrl+O locks the workstation from inside a modal screen too, where the menu's shortcut cannot
// reach; the screen stays for whoever unlocks.
TEST_F(frmPharmaSessionTest, CtrlOLocksFromInsideAModalScreen) {
    auto window = openWindow();
    // A real modal dialog owned by the window, with a line edit holding focus, so the key press
    // starts inside it.
    QDialog screen(window.get());
    screen.setModal(true);
    auto* box = new QLineEdit(&screen);
    showActive(&screen);
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    int locks = 0;
    platform.modal->onShow<frmLogOff>([&](frmLogOff& w) {
        ++locks;
        w.txtEmplNo->setText(QStringLiteral("1001"));
        w.txtPassword->setText(QStringLiteral("PHARMA1"));
        w.Image1_Click();
    });
    // "\x0f" is the control character Ctrl+O produces, given as the event's text.
    pressKey(box, Qt::Key_O, QStringLiteral("\x0f"), Qt::ControlModifier);
    EXPECT_EQ(locks, 1);
    // The dialog stays open through the lock and the unlock.
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(gEmployeeCode, QStringLiteral("1001"));
    pressKey(box, Qt::Key_O, QStringLiteral("o"));
    EXPECT_EQ(locks, 1) << "a plain O is typed";
}

TEST_F(frmPharmaSessionTest, ReloginShowsTheNewEmployeeAndLoadsHisRights) {
    // 1234 has no rights and 1001 has process request and view report, so the report menu coming
    // on shows 1001's row was loaded.
    saveRights(QStringLiteral("1234"), QStringLiteral("000000000"));
    saveRights(QStringLiteral("1001"), QStringLiteral("010000001"));
    auto window = openWindow();
    ASSERT_FALSE(window->mnuReport->menuAction()->isEnabled());

    unlockAs(QStringLiteral("1001"), QStringLiteral("PHARMA1"));
    window->mnuLogOff_Click();
    window->Form_Activate();

    EXPECT_EQ(gEmployeeCode, QStringLiteral("1001"));
    // First and last name, followed by a trailing space.
    EXPECT_EQ(window->StatusBarPanel1->text(), QStringLiteral("JOSE REYES "));
    EXPECT_TRUE(window->mnuReport->menuAction()->isEnabled());
    EXPECT_TRUE(gCanProcessRequest);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
}

TEST_F(frmPharmaSessionTest, ReloginAtTheIdleLockAlsoLoadsTheNewRights) {
    saveRights(QStringLiteral("1234"), QStringLiteral("000000000"));
    saveRights(QStringLiteral("1001"), QStringLiteral("000000001"));
    auto window = openWindow();
    // Ten minutes idle, as the platform's idle source reports it, is enough for the auto-lock to
    // lock when its timer handler is called by hand.
    platform.idle->idleMs = 600'000;
    unlockAs(QStringLiteral("1001"), QStringLiteral("PHARMA1"));
    window->TimerAutoLock_Timer();
    window->Form_Activate();
    EXPECT_EQ(window->StatusBarPanel1->text(), QStringLiteral("JOSE REYES "));
    EXPECT_TRUE(window->mnuReport->menuAction()->isEnabled());
    EXPECT_TRUE(window->mnuIncomeSummary->isVisible());  // the idle lock leaves the menu as it was
}

TEST_F(frmPharmaSessionTest, LogOffEndedByExitClosesTheProgramWithoutTheQuestion) {
    auto window = openWindow();
    window->show();
    platform.modal->onShow<frmLogOff>([this](frmLogOff& w) {
        // The yes is queued before Animation1 is clicked, so the exit question that click raises
        // is answered.
        platform.messages->answer(vbYes);
        w.Animation1_Click();
    });
    window->mnuLogOff_Click();
    window->Form_Activate();
    EXPECT_TRUE(gExitRequested);
    EXPECT_FALSE(window->isVisible());
    // The exit question is the only message raised.
    EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Are you sure to exit this program?")});
    // The log-off is logged under 1234, the employee signed in before.
    EXPECT_EQ(userLog().last(), QStringLiteral("1234|Logout User : JUAN D. DELA CRUZ"));
}

TEST_F(frmPharmaSessionTest, ChangeShiftRetitlesTheWindowAndMarksARealChange) {
    auto window = openWindow();
    ASSERT_EQ(window->windowTitle(), QStringLiteral("Quillax (First Shift) v.1.0.0"));

    // The same shift again: asked nothing, nothing marked.
    chooseShift(1);
    // trigger goes through the menu action, while the later steps call mnuChangeShift_Click
    // directly.
    window->mnuChangeShift->trigger();
    EXPECT_FALSE(gShiftChanged);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillax (First Shift) v.1.0.0"));

    // Another shift, not confirmed: the old one stays.
    platform.messages->answer(vbNo);
    chooseShift(3);
    window->mnuChangeShift_Click();
    EXPECT_FALSE(gShiftChanged);
    // The refused change leaves frmShift's shift at 1, although 3 was chosen.
    EXPECT_EQ(frmShift::Default().Shift(), 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillax (First Shift) v.1.0.0"));

    platform.messages->answer(vbYes);
    chooseShift(2);
    window->mnuChangeShift_Click();
    // The question comes only for a different shift.
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Are you sure to change the shift?"));
    EXPECT_TRUE(gShiftChanged);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillax (Second Shift) v.1.0.0"));
}

TEST_F(frmPharmaSessionTest, UserSettingsOpensOnlyWhenTheLoginAllowsAndReappliesTheRights) {
    saveRights(QStringLiteral("1234"), QStringLiteral("000000000"));
    auto window = openWindow();

    // With mayEditRights false no editor is shown at all.
    login->mayEditRights = false;
    window->mnuUserSetting->trigger();
    EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmUserSetting")), 0);

    login->mayEditRights = true;
    // Changes 1234's rights while the editor is open; the report menu coming on afterwards shows
    // the rights are read again once the editor closes.
    platform.modal->onShow<frmUserSetting>([this](frmUserSetting&) {
        // Rights changed for the employee at the workstation while the editor is open.
        saveRights(QStringLiteral("1234"), QStringLiteral("000000001"));
    });
    window->mnuUserSetting_Click();
    EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmUserSetting")), 1);
    EXPECT_TRUE(window->mnuReport->menuAction()->isEnabled());
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
}

TEST_F(frmPharmaSessionTest, AuditTrailOpensModelessOnlyWhenTheLoginAllowsAndStaysOneWindow) {
    auto window = openWindow();
    window->show();

    login->mayEditRights = false;
    window->mnuAuditTrail->trigger();
    // A refused audit trail creates no window.
    EXPECT_EQ(window->AuditTrailWindow(), nullptr);

    login->mayEditRights = true;
    window->mnuAuditTrail_Click();
    frmAuditTrail* first = window->AuditTrailWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    window->mnuAuditTrail_Click();
    // A second click reuses the open window instead of creating another.
    EXPECT_EQ(window->AuditTrailWindow(), first);
    // Being modeless, it never passes through the modal platform.
    EXPECT_TRUE(platform.modal->shown().count(QStringLiteral("qx::frmAuditTrail")) == 0);
}

TEST_F(frmPharmaSessionTest, OptionsOpensModelessAndIsNotOfferedInTheMenu) {
    // Set before opening, so the window is built with the scripted option set.
    gComponents.gOptions = std::make_shared<ScriptedOptionSet>();
    auto window = openWindow();
    // Hidden in the menu, yet the action still opens the window when triggered.
    EXPECT_FALSE(window->mnuOptions->isVisible());
    window->mnuOptions->trigger();
    frmOptions* options = window->OptionsWindow();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    EXPECT_FALSE(options->isModal());
    // The main window stays enabled while the options window is open.
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(frmPharmaSessionTest, MenuBarOffersTheSessionCommandsUnderTheirMenus) {
    frmPharma window;
    struct Case { QAction* command; QMenu* menu; const char* caption; };
    const Case cases[] = {
        {window.mnuChangeShift, window.mnuOptionsChange, "C&hanges Shift"},
        {window.mnuLogOff, window.mnuOptionsChange, "&Log-Off"},
        {window.mnuUserSetting, window.mnuOptionsChange, "&User Settings"},
        {window.mnuDiscountType, window.mnuOptionsChange, "Build Discount Percentage"},
        {window.mnuChargeSlip, window.mnuOptionsChange, "Charge Slip Copies"},
        {window.mnuAuditTrail, window.mnuReport, "Audit Trail Logs"},
        {window.mnuIncomeSummary, window.mnuReport, "&Income Report Summary"},
        {window.mnuOptions, window.mnuOthers, "&Options"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.command->text(), c.caption);
        EXPECT_TRUE(c.menu->actions().contains(c.command)) << c.caption;
    }
    // Ctrl+O is the log-off shortcut, the same key the modal-screen test presses.
    EXPECT_EQ(window.mnuLogOff->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(window.mnuReport->title(), QStringLiteral("&Reports"));
    EXPECT_EQ(window.mnuOptionsChange->title(), QStringLiteral("Option&s"));
}

TEST_F(frmPharmaSessionTest, DiscountPercentagesOpenModallyAtEverySite) {
    auto window = openWindow();
    // Shown whatever the site.
    EXPECT_TRUE(window->mnuDiscountType->isVisible());
    window->mnuDiscountType->trigger();
    EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmBuildDiscount")), 1);
}

TEST_F(frmPharmaSessionTest, ChargeSlipCopiesAreOfferedOnlyAtTheirSitesAndOpenInSettingsMode) {
    struct Case { const char* site; bool offered; };
    const Case cases[] = {{"DEMO", false}, {"HUZTO", true}, {"ZMX", true}, {"QVH", false}};
    for (const Case& c : cases) {
        gSiteCode = QString::fromLatin1(c.site);
        // A new window is opened after each site code is set, so each check sees that site's
        // visibility.
        auto window = openWindow();
        EXPECT_EQ(window->mnuChargeSlip->isVisible(), c.offered) << c.site;
    }
    auto window = openWindow();
    bool settingsMode = false;
    // fromMain records the mode the main window opens the copies screen in.
    platform.modal->onShow<frmChargeSlipCopies>([&](frmChargeSlipCopies& w) { settingsMode = w.fromMain; });
    window->mnuChargeSlip_Click();
    EXPECT_TRUE(settingsMode);
}

} // namespace
} // namespace qx::test
