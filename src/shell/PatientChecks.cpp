/*
 * Answers questions about patients, visits and companies with one query or stored procedure each,
 * reading only the first row. Procedure answers pass through firstRowOf, so a missing answer and
 * an empty one both take the same empty branch. Admissions are read from tbPatient, out-patient
 * visits from tbOutPatient, and companies from tbCoCompany. Only IsVAPatient catches errors; every
 * other function lets them reach its caller.
 */
#include "shell/PatientChecks.h"

#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Switches.h"

namespace qx {
namespace {

// Builds the single @IDNum argument that most of the procedures below take.
QVariantMap idArg(const QString& idNum) { return {{QStringLiteral("@IDNum"), idNum}}; }

// The first row of a procedure's answer, or an empty recordset.
Recordset firstRowOf(std::optional<Recordset> rs) { return rs ? std::move(*rs) : Recordset(); }

// Null counts as 0, so a Null flag reads False.
bool flagOf(const QVariant& v) { return CBool(NullToDefault(v, 0)); }

} // namespace

bool IsBillingDateToday(Connection& con, const QString& idNum) {
    Recordset rs = con.query(QStringLiteral("SELECT BillingDate FROM patient_data.tbPatient WHERE IDNum = ?"), {idNum});
    if (rs.isEmpty())
        return false;
    const QDateTime billed = rs.dateTime(QStringLiteral("BillingDate"));
    // Only the dates are compared, against the server's clock, so the workstation's clock plays no
    // part. A Null or invalid billing date gives False.
    return billed.isValid() && billed.date() == con.serverNow().date();
}

bool HasClearance(Connection& con, const QString& idNum) {
    // Any row at all counts as clearance; none of its columns are read.
    return !firstRowOf(con.callProcedure(QStringLiteral("Pharma_CheckClearance"), idArg(idNum))).isEmpty();
}

bool IPDHasLateCharges(Connection& con, const QString& idNum) {
    // Because of the DcrDate condition, an admission not yet discharged returns no row, and the
    // empty check turns that into True. A discharged one with LateCharges Null becomes 0 through
    // COALESCE and gives False.
    Recordset rs = con.query(QStringLiteral("SELECT COALESCE(LateCharges, 0) AS LateCharges FROM patient_data.tbPatient "
                                            "WHERE IDNum = ? AND DcrDate IS NOT NULL"),
                             {idNum});
    return rs.isEmpty() || flagOf(rs.value(QStringLiteral("LateCharges")));
}

bool IsIPDDischarged(Connection& con, const QString& idNum) {
    Recordset rs = con.query(QStringLiteral("SELECT DcrDate FROM patient_data.tbPatient WHERE IDNum = ?"), {idNum});
    if (rs.isEmpty())
        return false;
    const QDateTime discharged = rs.dateTime(QStringLiteral("DcrDate"));
    // A Null or invalid date and the 1 January 1900 date both count as not discharged.
    return discharged.isValid() && discharged.date() != QDate(1900, 1, 1);
}

QString GetExecutivePackage(Connection& con, const QString& idNum) {
    Recordset rs = firstRowOf(con.callProcedure(QStringLiteral("sp_Build_GetExecutivePackage"), idArg(idNum)));
    return rs.isEmpty() ? QString() : rs.text(QStringLiteral("Package"));
}

QString GetOPDCompanyClass(Connection& con, const QString& idNum) {
    // The LEFT JOIN keeps the visit even when no company matches, and COALESCE then gives "".
    // Visits whose HospNum equals their AccountNum return no row, so they also give "".
    Recordset rs = con.query(QStringLiteral("SELECT COALESCE(B.Class, '') AS Class FROM patient_data.tbOutPatient A "
                                            "LEFT JOIN build_file.tbCoCompany B ON B.AccountNum = A.AccountNum "
                                            "WHERE A.IDNum = ? AND A.HospNum <> A.AccountNum"),
                             {idNum});
    return rs.isEmpty() ? QString() : rs.text(QStringLiteral("Class"));
}

bool IsOPDAdmittedToday(Connection& con, const QString& idNum) {
    Recordset rs = firstRowOf(con.callProcedure(QStringLiteral("Pharma_GetOpdAdmissionDate"), idArg(idNum)));
    if (rs.isEmpty() || rs.isNull(QStringLiteral("AdmDate")) || rs.isNull(QStringLiteral("DateToday")))
        return false;
    // The two values are compared as text, in the form the procedure returns them; if either is
    // Null the answer is False.
    return rs.text(QStringLiteral("AdmDate")) == rs.text(QStringLiteral("DateToday"));
}

bool IsOPDDischarged(Connection& con, const QString& idNum) {
    Recordset rs = con.query(QStringLiteral("SELECT DcrDate FROM patient_data.tbOutPatient WHERE IDNum = ?"), {idNum});
    // Any non-Null DcrDate counts here; unlike IsIPDDischarged, there is no 1900 check.
    return !rs.isEmpty() && !rs.isNull(QStringLiteral("DcrDate"));
}

bool OPDHasLateCharges(Connection& con, const QString& idNum) {
    Recordset rs = con.query(QStringLiteral("SELECT COALESCE(LateCharges, 0) AS LateCharges FROM patient_data.tbOutPatient "
                                            "WHERE IDNum = ?"),
                             {idNum});
    // A visit with no row gives False, where IPDHasLateCharges gives True for an admission without
    // a row.
    return !rs.isEmpty() && flagOf(rs.value(QStringLiteral("LateCharges")));
}

bool IsERPatient(Connection& con, const QString& idNum) {
    Recordset rs = con.query(QStringLiteral("SELECT COALESCE(ERNum, 0) AS ERNum FROM patient_data.tbOutPatient WHERE IDNum = ?"),
                             {idNum});
    // ERNum Null or 0 means the visit is not an emergency-room visit.
    return !rs.isEmpty() && rs.number(QStringLiteral("ERNum")) != 0;
}

bool IsCompanyClassS(Connection& con, const QString& accountNum) {
    Recordset rs = con.query(QStringLiteral("SELECT Class FROM build_file.tbCoCompany WHERE AccountNum = ?"), {accountNum});
    // The comparison is exact and case-sensitive, so "s" or "S " gives False.
    return !rs.isEmpty() && rs.text(QStringLiteral("Class")) == QLatin1String("S");
}

double GetCompanyCreditLimit(Connection& con, const QString& accountNum) {
    Recordset rs = con.query(QStringLiteral("SELECT COALESCE(CreditLimit, 0) AS CreditLimit FROM build_file.tbCoCompany "
                                            "WHERE AccountNum = ?"),
                             {accountNum});
    return rs.isEmpty() ? 0.0 : rs.number(QStringLiteral("CreditLimit"));
}

double GetChargesOnAccount(Connection& con, const QString& accountNum) {
    Recordset rs = firstRowOf(con.callProcedure(QStringLiteral("Pharma_GetChargesAccount"),
                                                {{QStringLiteral("@AccountNum"), accountNum}}));
    // No row gives 0; otherwise the Amount column of the first row.
    return rs.isEmpty() ? 0.0 : rs.number(QStringLiteral("Amount"));
}

QString SearchAccount(Connection& con, const QString& idNum) {
    Recordset rs = firstRowOf(con.callProcedure(QStringLiteral("Pharma_SearchAccount"), idArg(idNum)));
    if (rs.isEmpty())
        return QString();
    // Account 5012 with company Alpha gives "5012 - Alpha"; a Null column adds empty text on its
    // side of the dash.
    return rs.text(QStringLiteral("AccountNum")) + QStringLiteral(" - ") + rs.text(QStringLiteral("Company"));
}

bool IsCompanyBlank(Connection& con, const QString& idNum, const QString& siteCode) {
    // Every site but FLQC answers False without touching the database.
    if (siteCode != QLatin1String("FLQC"))
        return false;
    Recordset rs = firstRowOf(con.callProcedure(QStringLiteral("Pharma_GetCompany"), idArg(idNum)));
    // A row whose Company trims to empty counts as blank; no row at all counts as not blank.
    return !rs.isEmpty() && Trim(rs.text(QStringLiteral("Company"))).isEmpty();
}

// Uses the site code in gSiteCode.
bool IsCompanyBlank(Connection& con, const QString& idNum) { return IsCompanyBlank(con, idNum, gSiteCode); }

bool IsVAPatient(Connection& con, const QString& idNum) {
    try {
        // A numeric id is read as an admission from tbPatient; any other id is read as an
        // out-patient visit from tbOutPatient.
        const QString table = IsNumeric(idNum) ? QStringLiteral("patient_data.tbPatient")
                                               : QStringLiteral("patient_data.tbOutPatient");
        Recordset rs = con.query(
            QStringLiteral("SELECT COALESCE(AccountNum, '') AS AccountNum FROM %1 WHERE IDNum = ?").arg(table), {idNum});
        return !rs.isEmpty() && rs.text(QStringLiteral("AccountNum")) == QLatin1String("VA");
    } catch (...) {
        passOnUnreachableDatabase();
        MsgBox(currentError().description(), vbOKOnly);
        return false;
    }
}

QString GetHMOClass(Connection& con, const QString& idNum) {
    Recordset rs = firstRowOf(con.callProcedure(QStringLiteral("Radiology_CheckIfHMO"), idArg(idNum)));
    // && binds before ?:, so "HMO" requires both a row and class "P".
    return !rs.isEmpty() && rs.text(QStringLiteral("Class")) == QLatin1String("P") ? QStringLiteral("HMO") : QString();
}

bool IsVelmiraPatient(Connection& con, const QString& patientId) {
    Recordset rs = firstRowOf(con.callProcedure(QStringLiteral("sp_Bui_GetVelmiraPatient"),
                                                {{QStringLiteral("@PatientID"), Trim(patientId)}}));
    return !rs.isEmpty() && flagOf(rs.value(QStringLiteral("Velmira")));
}

QString GetStation(Connection& con, const QString& idNum, const QString& reference) {
    Recordset rs = firstRowOf(con.callProcedure(QStringLiteral("Pharma_GetStation"),
                                                {{QStringLiteral("@IDNum"), idNum}, {QStringLiteral("@RefNum"), reference}}));
    return rs.isEmpty() ? QString() : rs.text(QStringLiteral("StationID"));
}

bool IsSatelliteLocation(Connection& con) {
    Recordset rs = firstRowOf(con.callProcedure(QStringLiteral("Pharma_GetDispensingLocation")));
    // The column is read under the name isSatelite, as the procedure returns it; a Null flag gives
    // False.
    return !rs.isEmpty() && flagOf(rs.value(QStringLiteral("isSatelite")));
}

int CancelNursingRequest(Connection& con, const QString& idNum, const QString& revenueId, const QString& itemId,
                         const QString& userId, qint16 mode, bool sendMode, const QString& requestNumber) {
    // These four arguments are always sent. The request number is added only when it is not blank
    // after trimming, and the mode only when sendMode is true.
    QVariantMap args{{QStringLiteral("@IDNum"), idNum},
                     {QStringLiteral("@RevenueID"), revenueId},
                     {QStringLiteral("@ItemID"), itemId},
                     {QStringLiteral("@UserID"), userId}};
    if (!requestNumber.trimmed().isEmpty())
        args.insert(QStringLiteral("@RequestNumber"), requestNumber.trimmed());
    if (sendMode)
        args.insert(QStringLiteral("@Mode"), mode);
    const std::optional<Recordset> rs = con.callProcedure(QStringLiteral("Pharma_CancelNursingRequest"), args);
    // No result set or an empty one gives 0; otherwise the Cancelled column of the first row, as
    // an int.
    return rs && !rs->isEmpty() ? rs->value(QStringLiteral("Cancelled")).toInt() : 0;
}

int CancelNursingRequest(Connection& con, const QString& idNum, const QString& revenueId, const QString& itemId,
                         const QString& userId, qint16 mode, const QString& requestNumber) {
    // gPharmaSwitches.IsKelvarHospital() decides whether the mode is sent.
    return CancelNursingRequest(con, idNum, revenueId, itemId, userId, mode, gPharmaSwitches.IsKelvarHospital(),
                                requestNumber);
}

} // namespace qx
