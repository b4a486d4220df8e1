/*
 * Loads the cash side's assessment, paid-assessment and prescription lists into one shared
 * recordset and runs a few single-purpose writes and look-ups. The loads through loadList replace
 * both list_ and showsNewestOnly_ and return a reference to list_, so a caller holding an earlier
 * result sees it change at the next load. Revoke_Assessment talks to the employee through message
 * boxes, while the other methods pass errors on to their caller.
 */
#include "shell/clsCashInfo.h"

#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/QueryHelpers.h"
#include "shell/Session.h"
#include "shell/UserLog.h"

namespace qx {

// showsNewestOnly_ is reset before the call so a failed load does not keep the previous list's
// flag; an absent output reads as false.
const Recordset& clsCashInfo::loadList(const QString& operation, const QString& procedure, const QVariantMap& values) {
    try {
        showsNewestOnly_ = false;
        QVariantMap outputs;
        list_ = SQLConnection().callProcedure(procedure, values, &outputs).value_or(Recordset());
        showsNewestOnly_ = outputs.value(QStringLiteral("SHOWSNEWESTONLY")).toInt() != 0;
        return list_;
    } catch (...) {
        // The list loads pass an error on under their bare name, without a line.
        const AppError e = currentError();
        throw AppError(e.number(), operation, e.description()).keepConditionOf(e);
    }
}

const Recordset& clsCashInfo::LoadPharmaPaidAssessment(qint16 intOption, const QString& Search) {
    return loadList(QStringLiteral("LoadPharmaPaidAssessment"), QStringLiteral("Pharma_PaidAssessmentList"),
                    {{QStringLiteral("@Option"), intOption}, {QStringLiteral("@Search"), Search}});
}

const Recordset& clsCashInfo::LoadPharmaPaidAssessmentItems(const QString& strORNumber) {
    return loadList(QStringLiteral("LoadPharmaPaidAssessmentItems"), QStringLiteral("Pharma_PaidAssessmentItems"),
                    {{QStringLiteral("@ORNumber"), strORNumber}});
}

const Recordset& clsCashInfo::LoadPharmaAssessment(qint16 intOption, const QString& strSearchPatient) {
    // An empty search picks the procedure that takes no @Search, instead of passing an empty one.
    if (strSearchPatient.isEmpty())
        return loadList(QStringLiteral("LoadPharmaAssessment"), QStringLiteral("Pharma_AssessmentList"),
                        {{QStringLiteral("@Option"), intOption}});
    return loadList(QStringLiteral("LoadPharmaAssessment"), QStringLiteral("Pharma_AssessmentList_WithSearch"),
                    {{QStringLiteral("@Option"), intOption}, {QStringLiteral("@Search"), strSearchPatient}});
}

// Bypasses loadList, so showsNewestOnly_ keeps whatever the last list load set.
const Recordset& clsCashInfo::LoadPharmaPrescription(qint16 intOption, qint16 intHomeMed) {
    try {
        list_ = SQLConnection()
                    .callProcedure(QStringLiteral("Pharma_PrescriptionList"),
                                   {{QStringLiteral("@INTOPTION"), intOption}, {QStringLiteral("@ISHOMEMED"), intHomeMed}})
                    .value_or(Recordset());
        return list_;
    } catch (...) {
        // Numbered as its statement lines run from 100 in steps of 2: the list is opened at 108.
        raiseAgain(QStringLiteral("clsCashInfo"), QStringLiteral("LoadPharmaPrescription"), 108);
    }
}

// The log line goes through the same connection inside the same transaction and is committed with
// the revocation; an exception in the procedure or the log shows the save-error box and answers
// false. Revoked comes from the first row, and a missing or empty result counts as 0, which after
// the commit answers false with its own message.
bool clsCashInfo::Revoke_Assessment(const QString& strIDNum) {
    int revoked = 0;
    try {
        Connection& con = SQLConnection();
        Transaction tx(con);
        const std::optional<Recordset> rs =
            con.callProcedure(QStringLiteral("Pharma_CashRevokeAssessment"), {{QStringLiteral("@RefNum"), strIDNum}});
        revoked = rs && !rs->isEmpty() ? rs->value(QStringLiteral("Revoked")).toInt() : 0;
        // The revocation's line goes with it.
        if (revoked > 0)
            SaveUserLog(con, QStringLiteral("Revoked Assessment. AssessSlip# : ") + strIDNum);
        tx.commit();
    } catch (...) {
        MsgBox(QStringLiteral("Error in Saving. "), vbCritical, QStringLiteral("Message"));
        return false;
    }
    if (revoked == 0) {
        MsgBox(QStringLiteral("No unpaid assessment carries this number. Nothing was revoked."), vbExclamation,
               QStringLiteral("Message"));
        return false;
    }
    MsgBox(QStringLiteral("Request has been revoked."), vbInformation, QStringLiteral("Message"));
    return true;
}

// Errors are not caught here and reach the caller. The three fields change only after the company
// row and the server date have all been read, so a failure or an empty table leaves the previous
// values.
bool clsCashInfo::GetHospitalInfo() {
    Connection& con = SQLConnection();
    const Recordset rs = con.query(
        QStringLiteral("SELECT Company, Address1 AS Address FROM patient_data.tbHospitalInfo ORDER BY id LIMIT 1"));
    if (rs.recordCount() == 0)
        return false;
    const QString name = CStr(rs.value(QStringLiteral("Company")));
    const QString address = CStr(rs.value(QStringLiteral("Address")));
    serverDate_ = GetServerDate(con);
    hospitalName_ = name;
    hospitalAddress_ = address;
    return true;
}

// Marks every row with that reference; a reference with no rows changes nothing and reports
// nothing.
void clsCashInfo::Update_CashCommunication(const QString& strRefNum) {
    SQLConnection().execute(QStringLiteral("UPDATE billing.tbCashCommunication SET RecordStatus = 'Y' WHERE Refnum = ?"),
                            {strRefNum});
}

QString clsCashInfo::GetCashAdmNum(const QString& strIdnumber) {
    const Recordset rs = SQLConnection().query(
        QStringLiteral("SELECT COALESCE(CashIDnum, 'CASH') AS CashIDnum FROM tbInvStockCard WHERE RefNum = ? ORDER BY id LIMIT 1"),
        {strIdnumber});
    // Both a reference with no stock-card row and a null CashIDnum give CASH; only the row with
    // the lowest id is read.
    return rs.recordCount() > 0 ? rs.text(QStringLiteral("CashIDnum")) : QStringLiteral("CASH");
}

clsCashInfo& gCashInfo() {
    static clsCashInfo info;
    return info;
}

} // namespace qx
