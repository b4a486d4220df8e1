#pragma once
#include "MainWindowFixture.h"
#include "platform/WidgetInput.h"
#include "shell/WorkingEmployee.h"
#include "suite/StaffLoginCurrentUser.h"

namespace qx::test {

// The chief pharmacist (8, every right, may edit the rights) logged in through the real login
// component; the pharmacy assistant (1002, no rights row) may unlock the workstation.
template <typename Base>
class HandOverTestOn : public MainWindowTestOn<Base> {
protected:
    using MainWindowTestOn<Base>::addEmployee;
    using MainWindowTestOn<Base>::saveRights;
    using MainWindowTestOn<Base>::testDatabase;

    void SetUp() override {
        MainWindowTestOn<Base>::SetUp();
        if (::testing::Test::IsSkipped())
            return;
        addEmployee(QStringLiteral("8"), QStringLiteral("ADMIN"), QStringLiteral("MARIA"), QStringLiteral("SANTOS"),
                    QStringLiteral("A"), QStringLiteral("S"));
        addEmployee(QStringLiteral("1002"), QStringLiteral("PHARMA2"), QStringLiteral("ANA"), QStringLiteral("GARCIA"));
        saveRights(QStringLiteral("8"), QStringLiteral("111111111"));
        realLogin = std::make_shared<suite::StaffLoginCurrentUser>(testDatabase().url());
        realLogin->setPasswordDeptCode(QStringLiteral("15"));
        ASSERT_EQ(realLogin->logIn(QStringLiteral("8"), QStringLiteral("ADMIN")),
                  suite::StaffLoginCurrentUser::LoginResult::Accepted);
        gComponents.gCurrentUser = realLogin;
        gEmployeeCode = realLogin->EmployeeCode();
        gEmployeeName = realLogin->EmployeeName();
    }

    // Unlocks the lock screen from the keyboard: number, password, Enter.
    static void unlockByKeys(frmLogOff& lock, const QString& employee, const QString& password) {
        lock.txtEmplNo->setFocus();
        typeText(lock.txtEmplNo, employee);
        lock.txtPassword->setFocus();
        typeText(lock.txtPassword, password);
        pressKey(lock.txtPassword, Qt::Key_Return, QStringLiteral("\r"));
    }
    // The next idle lock (or Log-Off) is unlocked by this employee.
    void unlockNextBy(const QString& employee, const QString& password) {
        this->platform.modal->template onShow<frmLogOff>(
            [employee, password](frmLogOff& w) { unlockByKeys(w, employee, password); });
    }
    // The workstation locks itself for idleness over whatever is open.
    void idleLock(frmPharma& window) {
        this->platform.idle->idleMs = 3'600'000;
        window.TimerAutoLock_Timer();
        this->platform.idle->idleMs = 0;
    }

    std::shared_ptr<suite::StaffLoginCurrentUser> realLogin;
};

} // namespace qx::test
