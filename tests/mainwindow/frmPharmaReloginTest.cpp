#include "HandOverFixture.h"
#include "platform/CommandState.h"
#include "shell/frmAuditTrail.h"

#include <QLabel>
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

QX_ON_BOTH_ENGINES(frmPharmaReloginTest);

} // namespace
} // namespace qx::test
