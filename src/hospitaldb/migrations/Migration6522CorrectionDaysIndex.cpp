// The list of corrected items reads the corrections of its days from a partial index of them,
// which are few among the stock card's lines, instead of every line of the range.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyCorrectionDaysIndex(Connection& c) {
    createPartialIndex(c, QString(), QStringLiteral("tbInvStockCard"), QStringLiteral("ix_tbInvStockCard_CorrectionDays"),
                       QStringLiteral("TransDate"), QStringLiteral("SummaryCode = 'PA'"));
}

const MigrationRegistration correctionDaysIndexMigration{
    {6522, QStringLiteral("The corrections of the stock card by day"), applyCorrectionDaysIndex}};

} // namespace
} // namespace qx::hospitaldb
