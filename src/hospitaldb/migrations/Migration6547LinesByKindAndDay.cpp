// The income reports that list a range kind by kind and day by day (and item by item) read it in
// that order from an index, instead of sorting the whole range before their first page. The day
// and item are worked out as the reports work them out (on SQLite with its own functions only,
// which the standard tools know).
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyLinesByKindAndDay(Connection& c) {
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_KindDays"),
                c.isSQLite() ? QStringLiteral("PatientKind, substr(TransDate, 1, 10), COALESCE(ItemID, '')")
                             : QStringLiteral("PatientKind, CAST(TransDate AS DATE), COALESCE(ItemID, '')"));
}

const MigrationRegistration linesByKindAndDayMigration{
    {6547, QStringLiteral("An index of the stock-card lines by patient kind and day"), applyLinesByKindAndDay}};

} // namespace
} // namespace qx::hospitaldb
