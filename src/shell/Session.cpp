/*
 * Holds the process-wide session state and clears it at logout. That state is the component set,
 * the logged-in employee, cash-sales settings, two rights flags and the main form. SQLConnection
 * reaches the database through the current user's component.
 */
#include "shell/Session.h"

#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"

namespace qx {

SuiteComponents gComponents;
QString gUserLocationRights;
QString gDefaultStockLocationID;
bool gFirstActivation = false;
bool gShiftChanged = false;
bool gExitRequested = false;
bool gRefreshWorkList = false;
QString gStartDate;
QString gHostID;
qint16 gCommunicationTimer = 0;
qint16 gSeniorCitizenDiscount = 0;
QString gEmployeeCode;
QString gEmployeeName;
QString gEmployeeInitial;
QString gEmployeePosition;
double gCashSeniorDiscountRate = 0;
double gCashOtherDiscountRate = 0;
QString gCashReportDate;
bool gCashSalesFirstActivate = false;
bool gCanProcessRequest = false;
bool gCanUnitDose = false;
std::unique_ptr<MainForm> gMainForm;

void RaiseObjectNotSet() {
    throw AppError(91, QStringLiteral("prjQuillax"), QStringLiteral("Object variable or With block variable not set"));
}

// Callers needing the session's database all pass through the current-user slot of gComponents.
Connection& SQLConnection() {
    return SlotComponent(gComponents.gCurrentUser).SQLConnection();
}

// The working session is forgotten and the main form destroyed before the components are released
// in main-window order. After that, each global returns to the value it is defined with above.
void resetSession() {
    ForgetWorkingSession();
    gMainForm.reset();
    gComponents.releaseInMainWindowOrder();
    gUserLocationRights.clear();
    gDefaultStockLocationID.clear();
    gFirstActivation = false;
    gShiftChanged = false;
    gExitRequested = false;
    gRefreshWorkList = false;
    gStartDate.clear();
    gHostID.clear();
    gCommunicationTimer = 0;
    gSeniorCitizenDiscount = 0;
    gEmployeeCode.clear();
    gEmployeeName.clear();
    gEmployeeInitial.clear();
    gEmployeePosition.clear();
    gCashSeniorDiscountRate = 0;
    gCashOtherDiscountRate = 0;
    gCashReportDate.clear();
    gCashSalesFirstActivate = false;
    gCanProcessRequest = false;
    gCanUnitDose = false;
}

} // namespace qx
