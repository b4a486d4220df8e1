// Look-ups that years of history made slow: a patient's lines of one item (the profile, the issued
// quantity, the first-dose test), billing's credits of a day range (the discounts the income
// reports share out), the out-patient visits newest first (the visit picker) and the pharmacy's
// assessment lines newest first (the cash lists before today). The patient-id
// index of the stock card is the first column of the new one, so it goes.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyHistoryIndexes(Connection& c) {
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_PatientItem"),
                QStringLiteral("IdNum, ItemID, TransDate"));
    c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ix_tbInvStockCard_IdNum"));
    // The reports look for the credits of their days (the discounts), a few among the charges.
    createIndex(c, QStringLiteral("billing"), QStringLiteral("tbBillCharges"), QStringLiteral("ix_tbBillCharges_CreditDays"),
                QStringLiteral("DrCr, TransDate"));
    createIndex(c, QStringLiteral("patient_data"), QStringLiteral("tbOutPatient"), QStringLiteral("ix_tbOutPatient_AdmDate"),
                QStringLiteral("AdmDate, IDNum"));
    // The folded name's pattern index serves a LIKE with a known start; a range over a bound
    // text (the visit picker's) needs an ordinary one on PostgreSQL. SQLite's one index serves both.
    if (!c.isSQLite())
        createIndex(c, QStringLiteral("patient_data"), QStringLiteral("tbMaster"),
                    QStringLiteral("ix_tbMaster_LastNameFoldedRange"), QStringLiteral("LastNameFolded"));
    createIndex(c, QStringLiteral("billing"), QStringLiteral("tbCashAssessment"),
                QStringLiteral("ix_tbCashAssessment_RevenueDate"), QStringLiteral("RevenueID, TransDate"));
}

const MigrationRegistration historyIndexesMigration{
    {6400, QStringLiteral("Indexes of the look-ups that grow with history"), applyHistoryIndexes}};

} // namespace
} // namespace qx::hospitaldb
