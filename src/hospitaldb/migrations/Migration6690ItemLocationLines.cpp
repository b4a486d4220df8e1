// The fast- and slow-moving drug reports sum each stocked item's issues at its location over a
// range: through the index of items and locations alone they fetched every line of the range from
// the table for its summary code and quantity (a year: a million lines, 10-27 s on SQLite). The
// index carries them now, and the line's id they count, in place of the narrower one.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyItemLocationLines(Connection& c) {
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_ItemLocationLines"),
                QStringLiteral("ItemID, LocationID, TransDate, SummaryCode, Quantity, id"));
    c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ix_tbInvStockCard_ItemLocation"));
}

const MigrationRegistration itemLocationLinesMigration{
    {6690, QStringLiteral("Summary codes and quantities in the index of items' lines at their locations"),
     applyItemLocationLines}};

} // namespace
} // namespace qx::hospitaldb
