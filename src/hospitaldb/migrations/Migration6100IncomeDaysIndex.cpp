// The cash reports and the reports of every patient kind read the day range whatever a line's
// InOut, so an index led by InOut could not serve them and they visited every line of the range
// in the table. Led by the day, the covering index of the income reports serves every kind; the
// one led by InOut is dropped.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyIncomeDaysIndex(Connection& c) {
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_IncomeDays"),
                QStringLiteral("TransDate, InOut, LocationID, Shift, UserID, SummaryCode, AcctNum, RevenueID, RefNum, "
                               "IdNum, CashName, ItemID, Quantity, Amount, Discount, VATAmount"));
    c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ix_tbInvStockCard_IncomeLines"));
}

const MigrationRegistration incomeDaysIndexMigration{
    {6100, QStringLiteral("Covering index of the income reports led by the day"), applyIncomeDaysIndex}};

} // namespace
} // namespace qx::hospitaldb
