// The income reports read the patient kind each line keeps on PostgreSQL as well: the covering index
// of the lines of a range gains it, so that a report summed by kind reads no line from the table
// and is planned from the kind's own statistics instead of a kind worked out line by line.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyKindInIncomeLinesIndex(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ix_tbInvStockCard_IncomeDayLines"));
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_IncomeDayLines"),
                QStringLiteral("TransDate, InOut, PatientKind, LocationID, Shift, UserID, SummaryCode, AcctNum, RevenueID, RefNum, "
                               "IdNum, CashName, ItemID, Quantity, Amount, Discount, VATAmount, id"));
}

const MigrationRegistration kindInIncomeLinesIndexMigration{
    {6549, QStringLiteral("The patient kind in the covering index of the income lines"), applyKindInIncomeLinesIndex}};

} // namespace
} // namespace qx::hospitaldb
