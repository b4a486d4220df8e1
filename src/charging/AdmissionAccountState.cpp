/*
 * Reads one admission's account flags and pairs some of them with refusals for each screen:
 * request entry, manual posting and unit-dose opening. A screen reads the state when it loads the
 * admission. Before saving, AdmissionStillChargeable reads it again and refuses a flag that has
 * become set since then. ClosedBillApprovalCheck lets a bill found closed at save time go ahead
 * with a supervisor's approval instead of refusing it outright.
 */
#include "charging/AdmissionAccountState.h"

#include "charging/ChargeEligibility.h"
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

// Each flag comes from its own query on the same connection. lateChargesClosed and cashBasisOnly
// are the negations of the late-charge and charge-okay checks.
AdmissionAccountState ReadAdmissionAccountState(Connection& con, const QString& admission) {
    AdmissionAccountState state;
    state.closedToday = IsBillingDateToday(con, admission);
    state.billClosed = gPatientInfo().isBilled(con, admission);
    state.cleared = HasClearance(con, admission);
    state.lateChargesClosed = !IPDHasLateCharges(con, admission);
    const std::optional<Recordset> notice =
        con.callProcedure(QStringLiteral("Pharma_LoadDischargeNoticeWarning"), {{QStringLiteral("@IDNum"), admission}});
    // Any row returned by the warning procedure counts as a discharge notice.
    state.dischargeNotice = notice && notice->recordCount() > 0;
    state.cashBasisOnly = !IsChargeOkay(con, admission);
    return state;
}

namespace {
const QString kClosedToday = QStringLiteral("Patient's bill has been closed today.  Please verify with Billing section.");
const QString kBillClosed = QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.");
} // namespace

AdmissionLoadRules RequestScreenLoadRules() {
    return {{&AdmissionAccountState::closedToday, accountRefusal(kClosedToday)},
            {&AdmissionAccountState::billClosed, accountRefusal(kBillClosed)}};
}

AdmissionLoadRules ManualPostingLoadRules() {
    return {{&AdmissionAccountState::lateChargesClosed,
             accountRefusal(QStringLiteral(
                 "The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!"))},
            {&AdmissionAccountState::closedToday, accountRefusal(kClosedToday)},
            {&AdmissionAccountState::billClosed, accountRefusal(kBillClosed)},
            {&AdmissionAccountState::cleared,
             accountRefusal(QStringLiteral("The Patient is already cleared.  Please verify with Billing section."))}};
}

// Each message begins with who; the first three refusals use critical icons, while the closed-bill
// ones share the request screen's wording.
AdmissionLoadRules UnitDoseOpeningRules(const QString& who) {
    return {{&AdmissionAccountState::cashBasisOnly,
             {who + QStringLiteral("is for cash basis only. Please verify with the billing section."), vbCritical,
              QStringLiteral("WARNING"), nullptr}},
            {&AdmissionAccountState::dischargeNotice,
             {who + QStringLiteral(" is with discharge notice. Please verify with the billing section."), vbCritical,
              QStringLiteral("WARNING"), nullptr}},
            {&AdmissionAccountState::cleared,
             {who + QStringLiteral(" is already cleared. Please verify with the billing section."), vbCritical,
              kAccountMessageTitle, nullptr}},
            {&AdmissionAccountState::closedToday, accountRefusal(kClosedToday)},
            {&AdmissionAccountState::billClosed, accountRefusal(kBillClosed)}};
}

// Holds atLoad and verifyId by reference, so both must outlive the returned check. The check
// passes when the bill was already closed at load, is not billed now, or was closed today, which
// the load rules refuse. Otherwise it asks for a supervisor's approval: a refusal gives the
// closed-bill refusal, and an approval marks atLoad so that a later run of this check passes
// without asking again.
SaveCheck ClosedBillApprovalCheck(AdmissionAccountState& atLoad, const QString& admission, QString& verifyId) {
    return [&atLoad, admission, &verifyId]() -> std::optional<SaveRefusal> {
        Connection& con = SQLConnection();
        // A bill closed today is refused inside the save, as the load refuses it.
        if (atLoad.billClosed || !gPatientInfo().isBilled(con, admission) || IsBillingDateToday(con, admission))
            return std::nullopt;
        if (const std::optional<SaveRefusal> refused = SupervisorApproval(verifyId, kAccountMessageTitle)())
            return accountRefusal(kBillClosed);
        atLoad.billClosed = true;
        return std::nullopt;
    };
}

std::function<void(Connection&)> AdmissionStillChargeable(const AdmissionAccountState& atLoad, const QString& admission,
                                                          const AdmissionLoadRules& rules) {
    // Copies the state, admission and rules, so the function can run after the caller's values are
    // gone. It rereads the state on the saving connection and throws SaveRefused for the first
    // rule, in list order, whose flag is set now but was clear at load. For example, with
    // billClosed false at load and true now, it throws with the closed-bill refusal. Flags already
    // set at load pass here.
    return [atLoad, admission, rules](Connection& con) {
        const AdmissionAccountState now = ReadAdmissionAccountState(con, admission);
        for (const AdmissionLoadRule& rule : rules)
            if (now.*rule.state && !(atLoad.*rule.state))
                throw SaveRefused{rule.refusal};
    };
}

} // namespace qx
