// Two lookups of the stock card that read many lines fetched each line from the table for columns
// their index lacked, which at five years is most of what a year's report costs before its data
// is in memory:
// - the fast- and slow-moving drug reports sum each stocked item's issues at its location over a
//   range (a year: a million lines, 10-27 s on SQLite) by summary code and quantity, counting ids;
// - the income reports share a slip's billed discount over the slip's lines, read by slip number
//   for their patient, code, amounts and ids.
// Each index now carries those columns, in place of the narrower one with the same leading keys.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyCoveringLineIndexes(Connection& c) {
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_ItemLocationLines"),
                QStringLiteral("ItemID, LocationID, TransDate, SummaryCode, Quantity, id"));
    c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ix_tbInvStockCard_ItemLocation"));
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_SlipLines"),
                QStringLiteral("RefNum, ItemID, IdNum, SummaryCode, Amount, Discount, id"));
    c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ix_tbInvStockCard_RefNum"));
}

const MigrationRegistration coveringLineIndexesMigration{
    {6690, QStringLiteral("The columns the drug-speed reports and the billed discounts read, in the stock card's indexes"),
     applyCoveringLineIndexes}};

} // namespace
} // namespace qx::hospitaldb
