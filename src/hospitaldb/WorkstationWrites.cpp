#include "hospitaldb/WorkstationWrites.h"

namespace qx::hospitaldb {

const QList<TableWrites>& workstationWrites() {
    // The stock card, billing and the other ledgers are added to and marked, never erased; only
    // print staging and the returns' work queue are emptied. The user log is written through its
    // function (guardedTables). A test compares this list with the program's statements.
    static const QList<TableWrites> writes = {
        {"inventory.tbChargeSlipTerminal", true, true, false},
        {"inventory.tbInvDocumentClaim", true, false, false},
        {"inventory.tbInvDocumentCounter", true, true, false},
        {"inventory.tbInvSISequence", true, true, false},
        {"inventory.tbInvSalesInvoice", true, true, false},
        {"inventory.tbInvSaveKey", true, false, false},
        {"inventory.tbInvStockCard", true, true, false},
        {"inventory.tbInvUnitDoseDiscontinue", true, false, false},
        {"inventory.tbInvent", true, true, false},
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
        {"inventory.tbPharmaOptions", true, true, false},
        {"inventory.tbPharmaOverStockLog", true, false, false},
        {"inventory.tbPharmaTranscription", false, true, false},
        {"billing.tbAssessmentNum", true, true, false},
        {"billing.tbBillCharges", true, false, false},
        {"billing.tbCashAssessment", true, true, false},
        {"billing.tbCashCommunication", false, true, false},
        {"billing.tbCashCreditAdvise", true, false, false},
        {"billing.tbCashNumbers", true, true, false},
        {"patient_data.tbDischargeNotice", false, true, false},
        {"patient_data.tbMaster", false, true, false},
        {"patient_data.tbOutPatient", true, true, false},
        {"patient_data.tbPatient", false, true, false},
        {"patient_data.tbPatient2", false, true, false},
        {"station.tbNurseCommunicationFile", false, true, false},
        {"station.tbNurseHomeMeds", false, true, false},
        {"station.tbNurseUnitDose", false, true, false},
    };
    return writes;
}

const QList<GuardedTable>& guardedTables() {
    static const QList<GuardedTable> tables = {
        {"inventory.tbPharmaUserSettings", "inventory.qx_save_user_rights(text, text[], integer[])"},
        {"inventory.tbPharmaDiscountType",
         "inventory.qx_save_discount_rates(text, double precision, double precision, double precision, "
         "double precision)"},
        {"inventory.tbInvUserLog", "inventory.qx_save_user_log(text)"},
    };
    return tables;
}

QString writePrivileges(const TableWrites& writes) {
    QStringList kinds;
    if (writes.insert)
        kinds << QStringLiteral("INSERT");
    if (writes.update)
        kinds << QStringLiteral("UPDATE");
    if (writes.remove)
        kinds << QStringLiteral("DELETE");
    return kinds.join(QStringLiteral(", "));
}

} // namespace qx::hospitaldb
