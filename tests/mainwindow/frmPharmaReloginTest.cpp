#include "HandOverFixture.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "platform/CommandState.h"
#include "shell/frmAuditTrail.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

namespace qx::test {
namespace {

// Whoever unlocks the workstation is, from then on, the employee every check answers for: the
// session's identity, the login component's, the menus' rights and the two windows the login
// component guards.
class frmPharmaReloginTest : public HandOverTestOn<DbTest> {
protected:
    // Every command a right governs, but processing, which the load keeps off for a node to set.
    static QList<QAction*> governedCommands(frmPharma& window) {
        const char* const names[] = {"mnuAutoDispense",          "mnuManualPosting",
                                     "mnuPostReturnedMedicines", "mnuAdjustment", "mnuListOfMedicinesPosted",
                                     "mnuDrugsInquiry", "mnuVerification"};
        QList<QAction*> commands;
        for (const char* name : names) {
            QAction* action = window.command(QString::fromLatin1(name));
            EXPECT_NE(action, nullptr) << name;
            if (action)
                commands << action;
        }
        return commands << window.mnuReport->menuAction();
    }

    // Whether the user-rights editor and the audit trail open for the employee now working.
    std::pair<bool, bool> guardedWindowsOpen(frmPharma& window) {
        const auto editorsBefore = platform.modal->shown().count(QStringLiteral("qx::frmUserSetting"));
        window.mnuUserSetting->trigger();
        const bool editor = platform.modal->shown().count(QStringLiteral("qx::frmUserSetting")) > editorsBefore;
        window.mnuAuditTrail->trigger();
        const bool auditTrail = window.AuditTrailWindow() && window.AuditTrailWindow()->isVisible();
        return {editor, auditTrail};
    }
};

TEST_P(frmPharmaReloginTest, AdminThenAssistantThenAdminAgain) {
    struct Step { const char* employee; const char* password; bool rights; const char* name; };
    const Step steps[] = {
        {"1002", "pharma2", false, "ANA GARCIA"},
        {"8", "admin", true, "MARIA SANTOS"},
    };
    auto window = openWindow();
    window->show();
    const QList<QAction*> commands = governedCommands(*window);
    window->LoadUserSettings(gEmployeeCode);
    for (QAction* command : commands)
        EXPECT_TRUE(commandEnabled(command)) << command->objectName().toStdString();
    EXPECT_EQ(guardedWindowsOpen(*window), std::make_pair(true, true));

    for (const Step& s : steps) {
        const QString employee = QString::fromLatin1(s.employee);
        unlockNextBy(employee, QString::fromLatin1(s.password));
        window->mnuLogOff->trigger();
        window->Form_Activate();

        EXPECT_EQ(gEmployeeCode, employee);
        EXPECT_EQ(realLogin->EmployeeCode(), employee);
        EXPECT_EQ(realLogin->EmployeeName(), QString::fromLatin1(s.name));
        EXPECT_EQ(gEmployeePosition, realLogin->Position());
        EXPECT_EQ(window->StatusBarPanel1->text(), gEmployeeName + QLatin1Char(' '));
        EXPECT_EQ(realLogin->checkusersettings(), s.rights) << s.employee;
        for (QAction* command : commands)
            EXPECT_EQ(commandEnabled(command), s.rights) << s.employee << ' ' << command->objectName().toStdString();
        EXPECT_EQ(gCanProcessRequest, s.rights);
        // The audit trail the employee before left open is no one else's to read.
        if (!s.rights) {
            EXPECT_FALSE(window->AuditTrailWindow() && window->AuditTrailWindow()->isVisible());
        }
        EXPECT_EQ(guardedWindowsOpen(*window), std::make_pair(s.rights, s.rights)) << s.employee;
    }
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
}

// The load keeps processing off until a node is clicked; an unlock, or the rights applied again,
// before any click leaves it off whoever signs in, and the first click sets it by his right.
TEST_P(frmPharmaReloginTest, UnlockBeforeAnyNodeClickKeepsProcessingOff) {
    auto window = openWindow();
    window->show();
    QAction* const pending = window->command(QStringLiteral("mnuPending"));
    QAction* const button = window->tbrPharmaButton(1);
    ASSERT_TRUE(pending && button);
    EXPECT_FALSE(commandEnabled(pending));
    EXPECT_FALSE(commandEnabled(button));
    unlockNextBy(QStringLiteral("8"), QStringLiteral("admin"));
    window->mnuLogOff->trigger();
    window->Form_Activate();
    EXPECT_EQ(gEmployeeCode, QStringLiteral("8"));
    EXPECT_FALSE(commandEnabled(pending));
    EXPECT_FALSE(commandEnabled(button));
    window->LoadUserSettings(gEmployeeCode);
    EXPECT_FALSE(commandEnabled(pending));
    // A node whose list has a request to process sets it by the right of the employee working.
    addAdmittedPatient(db());
    addPendingRequest(db());
    QTreeWidgetItem* requests = window->TreeNode(QStringLiteral("_1.1"));
    window->treCategory->setCurrentItem(requests);
    window->treCategory_NodeClick(requests);
    EXPECT_TRUE(commandEnabled(pending));
    EXPECT_TRUE(commandEnabled(button));
}

// The keep-alive is one of the window's timers: a command waiting for the server holds it as it
// holds the others, and it ticks again once the wait is over.
TEST_P(frmPharmaReloginTest, TheKeepAliveNeverTicksInsideACommandsWait) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "the embedded files take no keys";
    auto window = openWindow();
    window->show();
    int ticks = 0;
    int ticksInside = 0;
    QObject::connect(window->tmrSessionKeepAlive, &QTimer::timeout, window.get(), [&] {
        ++ticks;
        if (SQLConnection().commandWaiting())
            ++ticksInside;
    });
    window->tmrSessionKeepAlive->start(20);
    SQLConnection().query(QStringLiteral("SELECT pg_sleep(0.4)"));
    EXPECT_EQ(ticksInside, 0);
    const int afterWait = ticks;
    QElapsedTimer clock;
    clock.start();
    while (ticks == afterWait && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window->tmrSessionKeepAlive->stop();
    EXPECT_GT(ticks, afterWait);
}

// On a shared server the login's key lives while its pharmacist works: kept three times within the
// idle limit while he is not idle, let go when he is; a lock ends it and the unlock's key works;
// an exit chosen at the lock still logs the locked employee out, under his ended key.
TEST_P(frmPharmaReloginTest, TheLoginsKeyIsKeptWhileThePharmacistWorksAndEndsAtTheLock) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "the embedded files take no keys";
    auto window = openWindow();
    window->show();
    EXPECT_TRUE(window->tmrSessionKeepAlive->isActive());
    EXPECT_EQ(window->tmrSessionKeepAlive->interval(), 19'666);  // the unset limit's 59 seconds
    const auto unusedFor = [this](int seconds) {
        OwnerExecute(db(), QStringLiteral("UPDATE password.qxSessions SET LastUsedAt = now() - interval '%1 seconds'")
                               .arg(seconds));
    };
    const auto secondsUnused = [this] {
        double age = 0;
        AsDatabaseOwner(db(), [&](Connection& owner) {
            age = owner.query(QStringLiteral("SELECT EXTRACT(EPOCH FROM now() - LastUsedAt) AS Age FROM password.qxSessions "
                                             "WHERE SessionKey = ?"),
                              {WorkingSessionKey()})
                      .number(QStringLiteral("Age"));
        });
        return age;
    };
    unusedFor(50);
    platform.idle->idleMs = 58'000;
    window->tmrSessionKeepAlive_Timer();
    EXPECT_LT(secondsUnused(), 10);
    unusedFor(50);
    platform.idle->idleMs = 60'000;
    window->tmrSessionKeepAlive_Timer();
    EXPECT_GE(secondsUnused(), 50);

    const QString locked = WorkingSessionKey();
    unlockNextBy(QStringLiteral("1002"), QStringLiteral("PHARMA2"));
    idleLock(*window);
    window->Form_Activate();
    EXPECT_NE(WorkingSessionKey(), locked);
    if (!db().isSQLite()) {
        // The locked sign-in's key binds no session again.
        auto another = testDatabase().openAnother();
        EXPECT_THROW(another->query(QStringLiteral("SELECT password.qx_bind_session(?, 0)"), {locked}), AppError);
    }
    EXPECT_EQ(userLog().last(), QStringLiteral("1002|Workstation unlocked by ANA GARCIA (was MARIA SANTOS)"));

    platform.modal->onShow<frmLogOff>([](frmLogOff& w) {
        w.setEntered(false);
        w.hide();
    });
    gExitRequested = true;
    idleLock(*window);
    window->Form_Activate();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(userLog().last(), QStringLiteral("1002|Logout User : ANA GARCIA"));
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
}

QX_ON_BOTH_ENGINES(frmPharmaReloginTest);

} // namespace
} // namespace qx::test
