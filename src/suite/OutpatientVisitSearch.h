#pragma once
#include "components/Connection.h"

namespace qx::suite {

// The most visits a picker of out-patient visits lists.
inline constexpr int kListedVisits = 500;

// The newest out-patient visits whose patient's name ("LAST, FIRST MIDDLE") or visit or hospital
// number starts with `search` (every visit when it is empty), at most kListedVisits, newest first:
// IDNum, HospNum, PatientName, AdmDate.
Recordset newestOutpatientVisitsMatching(Connection& c, const QString& search);

} // namespace qx::suite
