/*
 * Checks what the pharmacy main window does when an idle lock is unlocked by a different employee:
 * open screens close or refuse to save, commands and menus follow the new employee's rights, and a
 * failed database write during the hand-over is reported without undoing the switch. Each test
 * queues the next unlock's employee and password with unlockNextBy and then calls idleLock, which
 * returns with the new employee already in gEmployeeCode. Handlers registered with
 * platform.modal->onShow run while a modal screen is opening, so the lock can be made to fall
 * while that screen is open. Results are read from captured messages, gEmployeeCode, command
 * states and the rights table.
 */
#include "Builders.h"
#include "ForeignLock.h"
#include "HandOverFixture.h"
#include "cash/frmReturnCash.h"
#include "charging/frmBuildDiscount.h"
#include "platform/CommandState.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryOP.h"
#include "prescriptions/frmCommEntryPres.h"
#include "requests/unitdose/frmUDEntry.h"
#include "returns/ReturnScreen.h"
#include "platform/WindowCurtains.h"
#include "shell/frmLogOff.h"
#include "shell/frmUserSetting.h"
#include "suite/InpatientFilePatient.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTreeWidget>

namespace qx::test {
namespace {

// A workstation handed over at the lock: whatever is open answers for the employee now working.
class frmPharmaHandOverTest : public HandOverTestOn<DbTest> {
protected:
    // Snapshots the rights table as one
    // "EmployeeID|canManualPosting|canProcessRequest|canViewReport" string per row, ordered by
    // EmployeeID, so two snapshots are equal only when no row was added, removed or changed in
    // those columns.
    QStringList rightsRows() {
        QStringList rows;
        for (Recordset rs = db().query(QStringLiteral("SELECT EmployeeID, canManualPosting, canProcessRequest, "
                                                      "canViewReport FROM tbPharmaUserSettings ORDER BY EmployeeID"));
             !rs.eof(); rs.moveNext())
            rows << rs.text(QStringLiteral("EmployeeID")) + u'|' + rs.text(QStringLiteral("canManualPosting")) + u'|' +
                        rs.text(QStringLiteral("canProcessRequest")) + u'|' + rs.text(QStringLiteral("canViewReport"));
        return rows;
    }
};

TEST_P(frmPharmaHandOverTest, RightsEditorClosesBeforeAnAssistantAndRefusesHisForcedSave) {
    auto window = openWindow();
    const QStringList before = rightsRows();
    QPointer<frmUserSetting> editor;
    // Runs while the rights editor is being shown modally, so the lock and unlock below happen
    // with the editor open and the save attempt comes after the hand-over.
    platform.modal->onShow<frmUserSetting>([&](frmUserSetting& w) {
        editor = &w;
        unlockNextBy(QStringLiteral("1002"), QStringLiteral("PHARMA2"));
        idleLock(*window);
        // The hand-over must already have hidden the editor by the time idleLock returns.
        EXPECT_FALSE(w.isVisible()) << "the editor outlived the hand-over";
        // Forced through anyway: the assistant ticks every right for himself and saves.
        w.LoadUserRights(QStringLiteral("1002"));
        w.chkSelectAll->setChecked(true);
        w.chkSelectAll_Click();
        // Cleared so that the only message counted below is the one the save itself raises.
        platform.messages->clear();
        w.cmdSave_Click();
    });
    // Opening the editor from its menu fires the handler above; the checks after it run once the
    // modal call has returned.
    window->mnuUserSetting->trigger();
    ASSERT_TRUE(editor);
    EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Unauthorized Access...")});
    // The forced save must leave every stored right as it was before the editor opened.
    EXPECT_EQ(rightsRows(), before);
    // No modal screen may remain open once the handler has finished.
    EXPECT_EQ(platform.modal->leftOpen(), 0);
    // The editor's closing applied the assistant's rights: none.
    EXPECT_FALSE(commandEnabled(window->command(QStringLiteral("mnuManualPosting"))));
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_P(frmPharmaHandOverTest, ProcessButtonAndIncomeSummaryFollowEachIdleUnlock) {
    // A station, an item, an admitted patient and a pending request give node _1.1 something to
    // list before the window opens.
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoStation (StationID, Station, Status) VALUES ('3F', 'STATION 3F', 'A')"));
    addItem(db());
    addAdmittedPatient(db());
    addPendingRequest(db());
    // The patient component reaches the test database through the lambda and connects with its
    // connection string.
    gComponents.gPatient = std::make_shared<suite::InpatientFilePatient>([this] { return &db(); });
    gComponents.gPatient->InitConnect(db().connectionString());
    auto window = openWindow();
    QTreeWidgetItem* all = window->TreeNode(QStringLiteral("_1.1"));
    window->treCategory->setCurrentItem(all);
    window->treCategory_NodeClick(all);
    QAction* pending = window->command(QStringLiteral("mnuPending"));
    // Preconditions under the employee the window opened for: the process button is enabled and
    // the income summary menu is shown.
    ASSERT_TRUE(commandEnabled(window->tbrPharmaButton(1)));
    ASSERT_TRUE(window->mnuIncomeSummary->isVisible());

    // Assistant, chief, assistant: the second and third steps show that rights are granted back
    // and taken away again on each unlock, not only once.
    struct Step { const char* employee; const char* password; bool process, incomeSummary; };
    const Step steps[] = {
        {"1002", "PHARMA2", false, false},
        {"8", "ADMIN", true, true},
        {"1002", "PHARMA2", false, false},
    };
    for (const Step& s : steps) {
        unlockNextBy(QString::fromLatin1(s.employee), QString::fromLatin1(s.password));
        idleLock(*window);
        // Each step also re-activates the window, and the checks must hold after that as well.
        window->Form_Activate();
        ASSERT_EQ(gEmployeeCode, QString::fromLatin1(s.employee));
        EXPECT_EQ(commandEnabled(window->tbrPharmaButton(1)), s.process) << s.employee;
        EXPECT_EQ(commandEnabled(pending), s.process) << s.employee;
        EXPECT_EQ(window->mnuIncomeSummary->isVisible(), s.incomeSummary) << s.employee;
        // The tree's selection survives every hand-over.
        EXPECT_EQ(frmPharma::NodeKey(window->treCategory->currentItem()), QStringLiteral("_1.1"));
    }
    // No step may raise any message.
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
}

// The hand-over's line refused (the files held by another program for writing): told plainly, and
// the window answers for the assistant all the same.
TEST_P(frmPharmaHandOverTest, AHandOverWhoseLineIsRefusedStillAnswersForTheEmployeeNowWorking) {
    // Holding a database file from outside applies only to the SQLite engine, so the other engine
    // skips this test.
    if (!db().isSQLite())
        GTEST_SKIP() << "a file lock is the embedded databases'";
    auto window = openWindow();
    ASSERT_TRUE(commandEnabled(window->command(QStringLiteral("mnuManualPosting"))));
    // The lock wait is cut to 20 ms so the hand-over's write against the held file gives up
    // quickly instead of stalling.
    SQLConnection().setLockWaitMs(20);
    // A separate holder takes a write lock on inventory.db in the database directory before the
    // unlock.
    ForeignLock held(QDir(db().url().sqliteDir).filePath(QStringLiteral("inventory.db")), ForeignLock::Writing);
    ASSERT_TRUE(held.held());
    platform.messages->clear();
    unlockNextBy(QStringLiteral("1002"), QStringLiteral("PHARMA2"));
    idleLock(*window);
    // Released once the hand-over has run, so the checks below read a free file.
    held.release();
    EXPECT_EQ(platform.messages->texts(),
              QStringList{QStringLiteral("The database is in use by another program and did not become free in time. "
                                         "The entries are kept: try again when the database is back.")});
    // Despite the refused write, the employee switched and the window's commands now follow the
    // assistant's rights.
    EXPECT_EQ(gEmployeeCode, QStringLiteral("1002"));
    EXPECT_FALSE(commandEnabled(window->command(QStringLiteral("mnuManualPosting"))));
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

// While locked, no open window can be read behind the lock; after an idle unlock over an open
// screen the status bar names the employee now working before that screen closes.
TEST_P(frmPharmaHandOverTest, TheLockCoversEveryOpenWindowAndTheStatusBarNamesWhoUnlocked) {
    auto window = openWindow();
    window->show();
    // A widget counts as covered when its direct child named kCurtainName is visible, fills the
    // widget's whole rect and is the last of its direct children, which in Qt's child order is the
    // one stacked on top.
    const auto covered = [](QWidget& w) {
        const QWidget* curtain = w.findChild<QWidget*>(QString::fromLatin1(WindowCurtains::kCurtainName),
                                                      Qt::FindDirectChildrenOnly);
        const QList<QWidget*> controls = w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        return curtain && curtain->isVisible() && curtain->geometry() == w.rect() && controls.constLast() == curtain;
    };
    QString statusWhileOpen;
    bool lockUncovered = false;
    int curtainsLeft = -1;
    platform.modal->onShow<frmBuildDiscount>([&](frmBuildDiscount& screen) {
        screen.show();
        // Registered only once the discount screen is showing, so it fires for the lock that falls
        // over that screen.
        platform.modal->onShow<frmLogOff>([&](frmLogOff& lock) {
            EXPECT_TRUE(covered(*window));
            EXPECT_TRUE(covered(screen));
            // The main window's own layout, run while locked, raises pictures of its own.
            window->Form_Resize();
            EXPECT_TRUE(covered(*window));
            // The lock dialog itself must stay uncovered; it is then unlocked by typing the
            // assistant's code and password.
            lockUncovered = !covered(lock);
            unlockByKeys(lock, QStringLiteral("1002"), QStringLiteral("PHARMA2"));
        });
        idleLock(*window);
        // Read after the unlock but before the discount screen is hidden.
        statusWhileOpen = window->StatusBarPanel1->text();
        // Curtains still present on the window or on the screen after the unlock; expected to be
        // none.
        curtainsLeft = int(window->findChildren<QWidget*>(QString::fromLatin1(WindowCurtains::kCurtainName)).size() +
                           screen.findChildren<QWidget*>(QString::fromLatin1(WindowCurtains::kCurtainName)).size());
        screen.hide();
    });
    // Opening the discount screen runs both handlers in turn.
    window->mnuDiscountType_Click();
    EXPECT_TRUE(lockUncovered);
    // The trailing space is part of the expected status text.
    EXPECT_EQ(statusWhileOpen, QStringLiteral("ANA GARCIA "));
    EXPECT_EQ(curtainsLeft, 0);
}

// Should a hand-over ever pass the commands by, their handlers still ask the employee working.
TEST_P(frmPharmaHandOverTest, GovernedCommandsAskTheEmployeeWorkingWhenTheirStatesAnswerForAnother) {
    // These commands record their names in opened instead of opening a screen, so a refused
    // command leaves the list empty.
    registerSpyOpeners({"mnuPending.frmCommEntry", "mnuManualInPatient", "mnuListInPatient", "mnuEmployeesMeds"});
    auto window = openWindow();
    putListRow(*window, QStringLiteral("_1.1"), {"H000001", "0001234", "DELA CRUZ", "301", "STATION 3F", "3F"});
    // Enabled by hand so the refusal must come from the handler's own check, not from a disabled
    // button.
    window->tbrPharmaButton(1)->setEnabled(true);
    // The assistant took over without the lock telling the window.
    gEmployeeCode = QStringLiteral("1002");
    struct Case { const char* how; std::function<void()> run; };
    const Case cases[] = {
        {"button 1", [&] { window->tbrPharma_ButtonClick(1); }},
        {"manual posting menu", [&] { window->RunCommand(QStringLiteral("mnuManualInPatient")); }},
        {"posted list choice", [&] { window->tbrPharma_ButtonMenuClick(10, 1); }},
    };
    for (const Case& c : cases) {
        gEmployeeCode = QStringLiteral("1002");
        // Each case reloads the chief's settings, so command states answer for employee 8 while
        // gEmployeeCode names the assistant.
        window->LoadUserSettings(QStringLiteral("8"));
        platform.messages->clear();
        c.run();
        EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Unauthorized Access...")}) << c.how;
        EXPECT_TRUE(opened.isEmpty()) << c.how << ": " << opened.join(u'|').toStdString();
        // A refused command also reapplies the working employee's rights, leaving manual posting
        // disabled.
        EXPECT_FALSE(commandEnabled(window->command(QStringLiteral("mnuManualPosting")))) << c.how;
    }
    // A command no right governs still runs for him.
    window->LoadUserSettings(QStringLiteral("8"));
    window->RunCommand(QStringLiteral("mnuEmployeesMeds"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("mnuEmployeesMeds")});
}

// Every screen a right governs, opened by the chief pharmacist and saved after a hand-over: the
// assistant without that right, with no rights at all or with every other one, is refused before
// anything is read or posted.
TEST_P(frmPharmaHandOverTest, EachGovernedSaveAsksItsOwnRight) {
    // Each case pairs a screen with the rights string that grants everything except the right its
    // save asks for, plus how to open and save it.
    struct Case {
        const char* screen;
        const char* allButIt;  // the nine rights in the editor's order
        std::function<std::unique_ptr<QWidget>()> open;
        std::function<void(QWidget&)> save;
    };
    // Makes an opener for frmReturn in the given mode, so the return and correction cases share
    // one screen type with different rights.
    const auto returnScreen = [](qint16 mode) {
        return [mode] {
            auto screen = std::make_unique<frmReturn>();
            screen->setReturnOrAdjustment(mode);
            return std::unique_ptr<QWidget>(std::move(screen));
        };
    };
    const Case cases[] = {
        {"frmEntry", "011111111", [] { return std::make_unique<frmEntry>(); },
         [](QWidget& w) { static_cast<frmEntry&>(w).cmdSave_Click(); }},
        {"frmEntryOP", "011111111", [] { return std::make_unique<frmEntryOP>(); },
         [](QWidget& w) { static_cast<frmEntryOP&>(w).cmdSave_Click(); }},
        {"frmCommEntryPres", "101111111", [] { return std::make_unique<frmCommEntryPres>(); },
         [](QWidget& w) { static_cast<frmCommEntryPres&>(w).cmdSave_Click(); }},
        {"frmUDEntry", "110111111", [] { return std::make_unique<frmUDEntry>(); },
         [](QWidget& w) { static_cast<frmUDEntry&>(w).cmdSave_Click(); }},
        {"frmReturn (return)", "111011111", returnScreen(ReturnScreen::kReturn),
         [](QWidget& w) { static_cast<frmReturn&>(w).cmdSave_Click(); }},
        {"frmReturn (correction)", "111101111", returnScreen(ReturnScreen::kAdjustment),
         [](QWidget& w) { static_cast<frmReturn&>(w).cmdSave_Click(); }},
        {"frmReturnCash", "111011111", [] { return std::make_unique<frmReturnCash>(); },
         [](QWidget& w) { static_cast<frmReturnCash&>(w).cmdSave_Click(); }},
    };
    for (const Case& c : cases) {
        // Each screen is tried twice: with no rights at all, and with only its own right missing.
        for (const char* rights : {"000000000", c.allButIt}) {
            savePharmacyRights(db(), QStringLiteral("1002"), QString::fromLatin1(rights));
            // Opened as the chief, then saved as the assistant, so the save's own check is what
            // must refuse.
            gEmployeeCode = QStringLiteral("8");
            std::unique_ptr<QWidget> screen = c.open();
            screen->show();
            gEmployeeCode = QStringLiteral("1002");
            platform.messages->clear();
            c.save(*screen);
            EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Unauthorized Access...")})
                << c.screen << " with rights " << rights;
            screen->hide();
        }
    }
    // No refused save wrote a stock card row.
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) AS n FROM tbInvStockCard")).number(QStringLiteral("n")), 0);
}

// Instantiates every TEST_P above across the fixture's database engines.
QX_ON_BOTH_ENGINES(frmPharmaHandOverTest);

} // namespace
} // namespace qx::test
