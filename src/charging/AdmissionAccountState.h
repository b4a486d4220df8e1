#pragma once
#include "charging/ChargePosting.h"

#include <QString>
#include <functional>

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
};

AdmissionAccountState ReadAdmissionAccountState(Connection& con, const QString& admission);

// Before the save: a bill closed since the load asks the supervisor, as the load would have; his
// approval is kept in `atLoad` (the closed bill is then the state approved) and his id in
// `verifyId`.
SaveCheck ClosedBillApprovalCheck(AdmissionAccountState& atLoad, const QString& admission, QString& verifyId);

// Inside the save's transaction, before anything is written: raises SaveRefused when the account
// got worse than `atLoad` says.
std::function<void(Connection&)> AdmissionStillChargeable(const AdmissionAccountState& atLoad, const QString& admission);

} // namespace qx
