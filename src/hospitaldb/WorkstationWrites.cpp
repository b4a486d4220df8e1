/*
 * Holds the hand-kept lists that say what the workstation's database role may change, and turns an
 * entry of the write list into the privilege text GRANT and the server use. Each list is a
 * function-local static, built on its first call and returned by const reference, so callers share
 * one copy for the program's life. The lists depend on each other. Every column in the guarded,
 * save-marked and one-way lists is also in its table's updateColumns here. The guarded tables are
 * absent from the write list. writePrivileges and tableWritePrivileges both start from writeKinds,
 * so their kinds come in the same order.
 */
#include "hospitaldb/WorkstationWrites.h"

namespace qx::hospitaldb {

// Entries fill the struct in order: table, insert, update, remove, then the UPDATE columns and the
// INSERT columns. An entry with neither column list grants its kinds on the whole table. For
// example, tbPharmaOptions may insert only OptionRow and its two settings, and may update only the
// two settings.
const QList<TableWrites>& workstationWrites() {
    // The stock card, billing and the other ledgers are added to and marked, never erased; only
    // print staging and the returns' work queue are emptied. Where the program changes a few
    // columns of a table holding amounts, prices or a patient's particulars, only those are
    // granted. The user log is written through its function (guardedTables). A test compares this
    // list with the program's statements; the server stamps and checks every write (migration of
    // the written tables' stamps).
    static const QList<TableWrites> writes = {
        {"inventory.tbChargeSlipTerminal", true, true, false},
        {"inventory.tbInvDocumentClaim", true, false, false},
        {"inventory.tbInvDocumentCounter", true, true, false},
        {"inventory.tbInvSISequence", true, true, false},
        {"inventory.tbInvSalesInvoice", true, true, false, "Cancelled, CancelledBy, CancelledDate"},
        {"inventory.tbInvSaveKey", true, false, false},
        {"inventory.tbInvStockCard", true, true, false,
         "VerifyID, isDirectTransaction, CashIDnum, CashName, Discount, Balance, Remarks"},
        {"inventory.tbInvUnitDoseDiscontinue", true, false, false},
        {"inventory.tbInvent", true, true, false, "OnHand", "ItemID, LocationID, OnHand"},
        {"inventory.tbKVRSPackageRequest", false, true, false},
        {"inventory.tbKVRSPackageRequestItem", false, true, false},
        {"inventory.tbPharmaCMPrint", true, true, true},
        {"inventory.tbPharmaCardMaster", true, true, false},
        {"inventory.tbPharmaCardType", true, true, false},
        {"inventory.tbPharmaCashPrint", true, false, true},
        {"inventory.tbPharmaCashStockCard", true, false, false},
        {"inventory.tbPharmaChargePrint", true, true, true},
        {"inventory.tbPharmaChargePrintDump", true, false, true},
        {"inventory.tbPharmaCommunication", false, true, true},
        {"inventory.tbPharmaCompanyMeds", true, false, false},
        {"inventory.tbPharmaComputerLocation", true, true, false},
        {"inventory.tbPharmaOptions", true, true, false, "CommunicationTimer, SeniorCitizenDiscount",
         "OptionRow, CommunicationTimer, SeniorCitizenDiscount"},
        {"inventory.tbPharmaOverStockLog", true, false, false},
        {"inventory.tbPharmaTranscription", false, true, false},
        {"billing.tbAssessmentNum", true, true, false},
        {"billing.tbBillCharges", true, false, false},
        {"billing.tbCashAssessment", true, true, false, "RecordStatus, DiscountType, DiscountRate"},
        {"billing.tbCashCommunication", false, true, false},
        {"billing.tbCashCreditAdvise", true, false, false},
        {"billing.tbCashNumbers", true, true, false},
        {"patient_data.tbDischargeNotice", false, true, false, "ClearDate, UserID, ClearRemarks"},
        {"patient_data.tbMaster", false, true, false, "SeniorCitizenID, SCBookletNumber"},
        {"patient_data.tbOutPatient", true, true, false,
         "LateCharges, PharmaSeniorDiscounted, HospNum, AccountNum, DoctorID, VisitType, ERNum, UserID, AdmDate",
         "HospNum, AccountNum, DoctorID, VisitType, ERNum, UserID, AdmDate, IDNum"},
        {"patient_data.tbPatient", false, true, false, "LateCharges, PharmaSeniorDiscounted"},
        {"patient_data.tbPatient2", false, true, false, "PatientsMed"},
        {"station.tbNurseCommunicationFile", false, true, false},
        {"station.tbNurseHomeMeds", false, true, false},
        {"station.tbNurseUnitDose", false, true, false},
    };
    // The reference stays valid after return because it names a static object, so callers may keep
    // it.
    return writes;
}

const QList<GuardedTable>& guardedTables() {
    // None of these three tables is in workstationWrites, so the role gets no write on them. The
    // function text must match the server function's argument types exactly, because GRANT EXECUTE
    // names it with them.
    static const QList<GuardedTable> tables = {
        {"inventory.tbPharmaUserSettings", "inventory.qx_save_user_rights(text, text[], integer[])"},
        {"inventory.tbPharmaDiscountType",
         "inventory.qx_save_discount_rates(text, double precision, double precision, double precision, "
         "double precision)"},
        {"inventory.tbInvUserLog", "inventory.qx_save_user_log(text)"},
    };
    return tables;
}

// Each table and column here is also in that table's updateColumns, so the grant allows the write
// and the server adds the rights check. The rights are written with commas and no spaces.
const QList<GuardedColumn>& guardedColumns() {
    // The rights of the windows that change them (the lists of posted medicines, returns and
    // corrections, the take-home prescriptions' balance).
    static const QList<GuardedColumn> columns = {
        {"inventory.tbInvStockCard", "Remarks", "canReturned,canCorrection"},
        {"inventory.tbInvStockCard", "Balance", "canProcessRequest"},
        {"patient_data.tbPatient", "LateCharges", "canReturned,canCorrection"},
        {"patient_data.tbOutPatient", "LateCharges", "canReturned,canCorrection"},
        {"patient_data.tbPatient", "PharmaSeniorDiscounted", "canViewPostedMeds"},
        {"patient_data.tbOutPatient", "PharmaSeniorDiscounted", "canViewPostedMeds"},
        {"patient_data.tbMaster", "SeniorCitizenID", "canViewPostedMeds"},
        {"patient_data.tbMaster", "SCBookletNumber", "canViewPostedMeds"},
        {"patient_data.tbPatient2", "PatientsMed", "canViewPostedMeds"},
    };
    return columns;
}

const QList<SaveMarkedColumn>& saveMarkedColumns() {
    // Every column here is in its table's updateColumns in workstationWrites: four stock-card
    // columns and two assessment columns.
    static const QList<SaveMarkedColumn> columns = {
        {"inventory.tbInvStockCard", "Discount"},
        {"inventory.tbInvStockCard", "CashIDnum"},
        {"inventory.tbInvStockCard", "CashName"},
        {"inventory.tbInvStockCard", "isDirectTransaction"},
        {"billing.tbCashAssessment", "DiscountType"},
        {"billing.tbCashAssessment", "DiscountRate"},
    };
    return columns;
}

const QList<OneWayStatus>& oneWayStatuses() {
    // The value is compared as text: 'R' is a revoked assessment and '1' a cancelled invoice. Both
    // columns are among their tables' update columns.
    static const QList<OneWayStatus> statuses = {
        {"billing.tbCashAssessment", "RecordStatus", "R"},
        {"inventory.tbInvSalesInvoice", "Cancelled", "1"},
    };
    return statuses;
}

const QList<ForwardCounter>& forwardOnlyCounters() {
    // Column names are separated by ", ". The document counter has a single column, NextValue.
    static const QList<ForwardCounter> counters = {
        {"inventory.tbInvDocumentCounter", "NextValue"},
        {"billing.tbAssessmentNum", "assessmentnum, CMAdviseNum, CMNumber"},
        {"billing.tbCashNumbers", "CashNumber, DrugNumber, NonDrugNumber"},
    };
    return counters;
}

// The order is always INSERT, UPDATE, DELETE, whatever the entry. An entry with all three flags
// false gives an empty list.
QStringList writeKinds(const TableWrites& writes) {
    QStringList kinds;
    if (writes.insert)
        kinds << QStringLiteral("INSERT");
    if (writes.update)
        kinds << QStringLiteral("UPDATE");
    if (writes.remove)
        kinds << QStringLiteral("DELETE");
    return kinds;
}

QString writePrivileges(const TableWrites& writes) {
    QStringList kinds;
    for (const QString& kind : writeKinds(writes)) {
        // DELETE always maps to nullptr, because an entry carries column lists only for UPDATE and
        // INSERT.
        const char* columns = kind == QLatin1String("UPDATE")   ? writes.updateColumns
                              : kind == QLatin1String("INSERT") ? writes.insertColumns
                                                                : nullptr;
        // For tbInvent this gives "INSERT (ItemID, LocationID, OnHand), UPDATE (OnHand)". For
        // tbPharmaCMPrint, which has no column lists, it gives "INSERT, UPDATE, DELETE".
        kinds << (columns ? kind + QStringLiteral(" (%1)").arg(QString::fromLatin1(columns)) : kind);
    }
    return kinds.join(QStringLiteral(", "));
}

QString tableWritePrivileges(const TableWrites& writes) {
    QStringList kinds;
    for (const QString& kind : writeKinds(writes))
        if (!(kind == QLatin1String("UPDATE") && writes.updateColumns) && !(kind == QLatin1String("INSERT") && writes.insertColumns))
            kinds << kind;
    return kinds.join(QStringLiteral(", "));
}

} // namespace qx::hospitaldb
