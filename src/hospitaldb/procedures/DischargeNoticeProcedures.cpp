// A department's discharge notices: the list, one admission's notice, whether the admission still
// has pending requests of the department, and the department's clearance of the patient.
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/Procedures.h"

namespace qx::hospitaldb {
namespace {

using namespace procparams;

// The department's notices, oldest notice first and by admission within a day; the left joins keep
// a notice listed even when its admission or master record is missing, and the name then comes out
// as ", ".
const ProcedureRegistration loadDischargeNotice{{
    QStringLiteral("Pharma_LoadDischargeNotice"),
    {text("@DepartmentID", 10)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // Each name part is passed through COALESCE because concatenating a NULL yields NULL, so
        // one missing middle name would otherwise blank the whole PatientName.
        return c.query(QStringLiteral(
                           "SELECT COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
                           "COALESCE(m.MiddleName, '') AS PatientName, p.RoomID AS RoomID, n.IDNum AS IDNum, "
                           "n.DischargeNurse AS DischargeNurse, n.NoticeDate AS NoticeDate, n.ClearDate AS ClearDate "
                           "FROM patient_data.tbDischargeNotice n "
                           "LEFT JOIN patient_data.tbPatient p ON p.IDNum = n.IDNum "
                           "LEFT JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                           "WHERE n.DepartmentID = ? ORDER BY n.NoticeDate, n.IDNum"),
                       {a.text(QStringLiteral("DEPARTMENTID")).trimmed()});
    },
    true}};

// The admission's request lines of the department still waiting to be served.
const ProcedureRegistration checkWithPending{{
    QStringLiteral("Pharma_CheckWithPending"),
    {text("@IDNum", 20), text("@DepartmentID", 10)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // COUNT always returns exactly one row, so a caller reads total and gets 0 rather than no
        // row when nothing is pending; a line counts as pending while its RecordStatus is NULL or
        // empty.
        return c.query(QStringLiteral("SELECT COUNT(*) AS total FROM station.tbNurseCommunicationFile "
                                      "WHERE IDNum = ? AND DepartmentID = ? AND COALESCE(RecordStatus, '') = ''"),
                       {a.text(QStringLiteral("IDNUM")).trimmed(), a.text(QStringLiteral("DEPARTMENTID")).trimmed()});
    },
    true}};

// The full notice of one admission for the department, with the attending doctor joined through
// the admission's DoctorID; a missing doctor leaves Doctor as ", " instead of dropping the notice.
const ProcedureRegistration loadDischargeNoticePatient{{
    QStringLiteral("Pharma_LoadDischargeNoticePatient"),
    {text("@IDNum", 20), text("@DepartmentID", 10)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        return c.query(QStringLiteral(
                           "SELECT m.LastName AS LastName, m.FirstName AS FirstName, m.MiddleName AS MiddleName, "
                           "p.HospNum AS HospNum, n.IDNum AS IDNum, p.AdmDate AS AdmDate, "
                           "COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '') AS Doctor, p.RoomID AS RoomID, "
                           "n.NoticeDate AS NoticeDate, n.OrderedDate AS OrderedDate, n.DischargeNurse AS DischargeNurse, "
                           "n.Remarks AS Remarks, n.UserID AS UserID, n.ClearDate AS ClearDate, n.ClearRemarks AS ClearRemarks "
                           "FROM patient_data.tbDischargeNotice n "
                           "LEFT JOIN patient_data.tbPatient p ON p.IDNum = n.IDNum "
                           "LEFT JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum "
                           "LEFT JOIN build_file.tbCoDoctor d ON d.doctorid = p.DoctorID "
                           "WHERE n.IDNum = ? AND n.DepartmentID = ?"),
                       {a.text(QStringLiteral("IDNUM")).trimmed(), a.text(QStringLiteral("DEPARTMENTID")).trimmed()});
    },
    true}};

// Records the department's clearance on the admission's open notice. Without an open notice
// there is nothing to clear: the call fails rather than let a clearance be reported that was
// never recorded.
const ProcedureRegistration clearPatientForDischarge{{
    QStringLiteral("Pharma_ClearPatientForDischarge"),
    {text("@IDNum", 20), text("@DepartmentID", 10), text("@UserID", 20), text("@Remarks", 255)},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        // Trimmed once and reused for the update, the error text and the saved-document note, so
        // all three name the same admission.
        const QString idNum = a.text(QStringLiteral("IDNUM")).trimmed();
        // Only a notice whose ClearDate is still NULL matches, so clearing twice finds no row the
        // second time and the first clearance date is kept; UserID is overwritten with the
        // clearing user, and Remarks goes in untrimmed as given.
        const int cleared = c.execute(QStringLiteral("UPDATE patient_data.tbDischargeNotice SET ClearDate = ?, UserID = ?, "
                                                     "ClearRemarks = ? WHERE IDNum = ? AND DepartmentID = ? AND ClearDate IS NULL"),
                                      {c.serverNow(), a.text(QStringLiteral("USERID")).trimmed(), a.value(QStringLiteral("REMARKS")),
                                       idNum, a.text(QStringLiteral("DEPARTMENTID")).trimmed()});
        // Zero rows means the department has no notice for the admission or has already cleared
        // it; both cases raise the same database error.
        if (cleared == 0)
            throw AppError(kDbErrorNumber, QStringLiteral("Pharma_ClearPatientForDischarge"),
                           QStringLiteral("Admission %1 has no open discharge notice to clear.").arg(idNum));
        // Reached only after a row was updated, since the throw above skips it.
        c.noteSavedDocuments(QStringLiteral("discharge clearance of ") + idNum);
        // The clearance returns no recordset; the caller learns of success only from the absence
        // of an error.
        return std::nullopt;
    }}};

} // namespace
} // namespace qx::hospitaldb
