/*
 * Reads one employee's pharmacy rights from tbPharmaUserSettings and turns each flag column into a
 * bool through flagOf. The code is trimmed and upper-cased before it is matched against the folded
 * column. With no matching row, stored and every right stay false.
 */
#include "shell/PharmaUserRights.h"

#include "components/Connection.h"
#include "platform/Values.h"

namespace qx {

namespace {

// A column the recordset lacks reads as false, and so does a Null, which is defaulted to 0 before
// CBool, so a table without a column simply withholds that right.
bool flagOf(const Recordset& rs, const QString& column) {
    if (!rs.hasField(column))
        return false;
    return CBool(NullToDefault(rs.value(column), 0));
}

} // namespace

PharmaUserRights ReadPharmaUserRights(Connection& con, const QString& employeeCode) {
    const Recordset rs = con.query(
        QStringLiteral("SELECT * FROM tbPharmaUserSettings WHERE EmployeeIDFolded = UPPER(TRIM(?))"),
        {employeeCode});
    PharmaUserRights rights;
    if (rs.eof())
        return rights;
    rights.stored = true;
    // Member pointers pair each flag with its column name, so one loop fills them all;
    // canViewIncomeReport is read on its own after the loop.
    struct Column { bool PharmaUserRights::*flag; const char* name; };
    static const Column kColumns[] = {
        {&PharmaUserRights::canProcessRequest, "canProcessRequest"},
        {&PharmaUserRights::canUnitDose, "canUnitDose"},
        {&PharmaUserRights::canManualPosting, "canManualPosting"},
        {&PharmaUserRights::canReturned, "canReturned"},
        {&PharmaUserRights::canCorrection, "canCorrection"},
        {&PharmaUserRights::canViewPostedMeds, "canViewPostedMeds"},
        {&PharmaUserRights::canDrugInquiry, "canDrugInquiry"},
        {&PharmaUserRights::canVerification, "canVerification"},
        {&PharmaUserRights::canViewReport, "canViewReport"},
        {&PharmaUserRights::canViewListofCorectedReports, "canViewListofCorectedReports"},
    };
    for (const Column& c : kColumns)
        rights.*(c.flag) = flagOf(rs, QString::fromLatin1(c.name));
    rights.canViewIncomeReport = flagOf(rs, QStringLiteral("canViewIncomeReport"));
    return rights;
}

} // namespace qx
