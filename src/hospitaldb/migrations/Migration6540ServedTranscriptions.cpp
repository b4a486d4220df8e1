// A transcribed line keeps whether a stock-card line serves its request, so that the lists of the
// lines still waiting read them from a partial index of those lines instead of testing every line
// against the stock card. The lines served before the mark existed are marked here.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

const ColumnAdd kServedColumn[] = {
    {"", "tbPharmaTranscription", "Served", "INTEGER NOT NULL DEFAULT 0"},
};

void applyServedTranscriptions(Connection& c) {
    addMissingColumns(c, kServedColumn);
    c.execute(QStringLiteral("UPDATE tbPharmaTranscription SET Served = 1 WHERE Served = 0 AND EXISTS "
                             "(SELECT 1 FROM tbInvStockCard k WHERE k.RequestNumber = tbPharmaTranscription.RequestNum)"));
    createPartialIndex(c, QString(), QStringLiteral("tbPharmaTranscription"), QStringLiteral("ix_tbPharmaTranscription_Waiting"),
                       QStringLiteral("RevenueID, IdNum"),
                       QStringLiteral("Served = 0 AND COALESCE(TRIM(RecordStatus), '') = ''"));
}

const MigrationRegistration servedTranscriptionsMigration{
    {6540, QStringLiteral("The transcribed lines served, and an index of those waiting"), applyServedTranscriptions}};

} // namespace
} // namespace qx::hospitaldb
