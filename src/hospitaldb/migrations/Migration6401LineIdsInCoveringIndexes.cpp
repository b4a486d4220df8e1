// PostgreSQL reads a covering index alone only when it holds every column the statement names,
// and its indexes do not carry the line's id as SQLite's carry the row id: the income reports
// (which match billed discounts to lines by id) and the first-dose test (which orders a patient's
// lines of an item by it) fetched every line of their range from the table. Their indexes there
// gain the id (and the first-dose test's summary code) in place of the narrower ones.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyLineIdsInCoveringIndexes(Connection& c) {
    if (c.isSQLite())
        return;
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_IncomeDayLines"),
                QStringLiteral("TransDate, InOut, LocationID, Shift, UserID, SummaryCode, AcctNum, RevenueID, RefNum, "
                               "IdNum, CashName, ItemID, Quantity, Amount, Discount, VATAmount, id"));
    c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ix_tbInvStockCard_IncomeDays"));
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_PatientItemLines"),
                QStringLiteral("IdNum, ItemID, TransDate, SummaryCode, id"));
    c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ix_tbInvStockCard_PatientItem"));
}

const MigrationRegistration lineIdsInCoveringIndexesMigration{
    {6401, QStringLiteral("Line ids in the covering indexes of the income reports and the first-dose test"),
     applyLineIdsInCoveringIndexes}};

} // namespace
} // namespace qx::hospitaldb
