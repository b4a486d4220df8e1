#include "charging/AdmissionAccountState.h"

#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/clsPatient.h"

namespace qx {

namespace {
const QString kAccountMessageTitle = QStringLiteral("MESSAGE");

SaveRefusal accountRefusal(const QString& text) { return {text, vbInformation, kAccountMessageTitle, nullptr}; }
} // namespace

AdmissionAccountState ReadAdmissionAccountState(Connection& con, const QString& admission) {
    AdmissionAccountState state;
    state.closedToday = IsBillingDateToday(con, admission);
    state.billClosed = gPatientInfo().isBilled(con, admission);
    state.cleared = HasClearance(con, admission);
    state.lateChargesClosed = !IPDHasLateCharges(con, admission);
    return state;
}

SaveCheck ClosedBillApprovalCheck(AdmissionAccountState& atLoad, const QString& admission, QString& verifyId) {
    return [&atLoad, admission, &verifyId]() -> std::optional<SaveRefusal> {
        Connection& con = SQLConnection();
        // A bill closed today is refused inside the save, as the load refuses it.
        if (atLoad.billClosed || !gPatientInfo().isBilled(con, admission) || IsBillingDateToday(con, admission))
            return std::nullopt;
        if (const std::optional<SaveRefusal> refused = SupervisorApproval(verifyId, kAccountMessageTitle)())
            return accountRefusal(QStringLiteral("Patient bill is closed.  You are not allowed to enter charges."));
        atLoad.billClosed = true;
        return std::nullopt;
    };
}

std::function<void(Connection&)> AdmissionStillChargeable(const AdmissionAccountState& atLoad, const QString& admission) {
    return [atLoad, admission](Connection& con) {
        const AdmissionAccountState now = ReadAdmissionAccountState(con, admission);
        // In the order the load checks them.
        if (now.lateChargesClosed && !atLoad.lateChargesClosed)
            throw SaveRefused{accountRefusal(QStringLiteral(
                "The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!"))};
        if (now.closedToday && !atLoad.closedToday)
            throw SaveRefused{
                accountRefusal(QStringLiteral("Patient's bill has been closed today.  Please verify with Billing section."))};
        if (now.billClosed && !atLoad.billClosed)
            throw SaveRefused{accountRefusal(QStringLiteral("Patient bill is closed.  You are not allowed to enter charges."))};
        if (now.cleared && !atLoad.cleared)
            throw SaveRefused{
                accountRefusal(QStringLiteral("The Patient is already cleared.  Please verify with Billing section."))};
    };
}

} // namespace qx
