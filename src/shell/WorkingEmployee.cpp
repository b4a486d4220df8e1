/*
 * Answers questions about the employee working now from the session's gEmployeeCode and the login
 * component's current user; rights are read from the database on every call, not kept here.
 */
#include "shell/WorkingEmployee.h"

#include "components/CommandWrites.h"
#include "components/PlatformServices.h"
#include "components/StaffLogin.h"
#include "shell/Session.h"

namespace qx {

bool IsWorkingEmployee(const QString& employeeCode) {
    // Blanks at either end and letter case are ignored, so " ab01 " matches "AB01".
    return employeeCode.trimmed().compare(gEmployeeCode.trimmed(), Qt::CaseInsensitive) == 0;
}

bool WorkingEmployeeHolds(PharmaRight right) {
    return ReadPharmaUserRights(SQLConnection(), gEmployeeCode).*right;
}

bool WorkingEmployeeMayEditRights() {
    return gComponents.gCurrentUser && gComponents.gCurrentUser->checkusersettings();
}

void TellUnauthorizedAccess() { MsgBox(QStringLiteral("Unauthorized Access..."), vbOKOnly); }

bool WorkingEmployeeMayEditRightsNow() {
    if (WorkingEmployeeMayEditRights()) {
        noteWriteDecided();
        return true;
    }
    TellUnauthorizedAccess();
    return false;
}

} // namespace qx
