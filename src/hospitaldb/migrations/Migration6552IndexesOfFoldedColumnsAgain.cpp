// On PostgreSQL the collation pass made the folded search columns again and lost every index that
// held one beside other columns (the cash lists' search indexes since they were made): made again
// where missing. The pass now keeps them.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyIndexesOfFoldedColumnsAgain(Connection& c) {
    if (c.isSQLite())
        return;
    createIndex(c, QStringLiteral("billing"), QStringLiteral("tbCashAssessment"), QStringLiteral("ix_tbCashAssessment_ListLines"),
                QStringLiteral("RevenueID, TransDate, RefNum, NameFolded, IDNum, ORNumber, id"));
    createIndex(c, QStringLiteral("billing"), QStringLiteral("tbCashAssessment"), QStringLiteral("ix_tbCashAssessment_NameLines"),
                QStringLiteral("NameFolded, RevenueID, TransDate, RefNum, id"));
    createIndex(c, QStringLiteral("patient_data"), QStringLiteral("tbMaster"), QStringLiteral("ix_tbMaster_NamePatients"),
                QStringLiteral("LastNameFolded, HospNum"));
}

const MigrationRegistration indexesOfFoldedColumnsAgainMigration{
    {6552, QStringLiteral("The indexes that held a folded search column, made again where the collation pass lost them"),
     applyIndexesOfFoldedColumnsAgain}};

} // namespace
} // namespace qx::hospitaldb
