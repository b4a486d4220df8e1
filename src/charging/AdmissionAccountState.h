#pragma once
#include "charging/ChargePosting.h"

#include <QString>
#include <functional>
#include <vector>

namespace qx {

class Connection;

// What an admission's account showed when a charging screen loaded it. Another workstation may
// close the bill, clear or discharge the patient while the screen is open, so the save reads the
// account again inside its transaction and refuses, in the load's words, what the load would
// have refused.
struct AdmissionAccountState {
    bool closedToday = false;        // the bill was closed today
    bool billClosed = false;         // the bill is closed (a billing date is set)
    bool cleared = false;            // the pharmacy cleared the patient
    bool lateChargesClosed = false;  // discharged, and the account takes no late charges
    bool dischargeNotice = false;    // a discharge notice is out for the patient
    bool cashBasisOnly = false;      // the admission is for cash basis only
};

AdmissionAccountState ReadAdmissionAccountState(Connection& con, const QString& admission);

// One state a screen's load refuses, with the words it refuses in.
struct AdmissionLoadRule {
    bool AdmissionAccountState::*state;
    SaveRefusal refusal;
};
// What a screen's load refuses, in the order it checks.
using AdmissionLoadRules = std::vector<AdmissionLoadRule>;

// The in-patient request screen's load: a bill closed today, then a closed bill.
AdmissionLoadRules RequestScreenLoadRules();
// Manual posting and company medicines: late charges closed, closed today, closed, cleared.
AdmissionLoadRules ManualPostingLoadRules();
// Unit dose, opened by the main window after its checks (cash basis, discharge notice, cleared,
// each naming `who`), and a bill closed today or closed, which its save refuses or has approved.
AdmissionLoadRules UnitDoseOpeningRules(const QString& who);

// Before the save: a bill closed since the load asks the supervisor, as the load would have; his
// approval is kept in `atLoad` (the closed bill is then the state approved) and his id in
// `verifyId`.
SaveCheck ClosedBillApprovalCheck(AdmissionAccountState& atLoad, const QString& admission, QString& verifyId);

// Inside the save's transaction, before anything is written: raises SaveRefused when the account
// now shows a state the screen's load refuses and did not show at the load.
std::function<void(Connection&)> AdmissionStillChargeable(const AdmissionAccountState& atLoad, const QString& admission,
                                                          const AdmissionLoadRules& rules);

} // namespace qx
