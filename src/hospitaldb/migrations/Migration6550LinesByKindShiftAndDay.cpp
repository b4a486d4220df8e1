// The income reports of one patient kind in shift and day order (every shift) read each shift's
// lines of a range in day order from an index, instead of sorting the whole range before their
// first page. The shift and day are worked out as the reports work them out.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyLinesByKindShiftAndDay(Connection& c) {
    createIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_KindShiftDays"),
                c.isSQLite() ? QStringLiteral("PatientKind, COALESCE(Shift, 0), substr(TransDate, 1, 10)")
                             : QStringLiteral("PatientKind, COALESCE(Shift, 0), CAST(TransDate AS DATE)"));
}

const MigrationRegistration linesByKindShiftAndDayMigration{
    {6550, QStringLiteral("An index of the stock-card lines by patient kind, shift and day"), applyLinesByKindShiftAndDay}};

} // namespace
} // namespace qx::hospitaldb
