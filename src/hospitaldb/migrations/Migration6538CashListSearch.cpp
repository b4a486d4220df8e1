// A search of the cash lists finds the newest lines that match without reading the lines
// themselves: walking the pharmacy's newest lines, each tested on its name and numbers, or through
// the start of the name, newest first within it. PostgreSQL's indexes carry the line's id, which
// SQLite's carry as the row id.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyCashListSearch(Connection& c) {
    const QString id = c.isSQLite() ? QString() : QStringLiteral(", id");
    createIndex(c, QStringLiteral("billing"), QStringLiteral("tbCashAssessment"), QStringLiteral("ix_tbCashAssessment_ListLines"),
                QStringLiteral("RevenueID, TransDate, RefNum, NameFolded, IDNum, ORNumber") + id);
    createIndex(c, QStringLiteral("billing"), QStringLiteral("tbCashAssessment"), QStringLiteral("ix_tbCashAssessment_NameLines"),
                QStringLiteral("NameFolded, RevenueID, TransDate, RefNum") + id);
}

const MigrationRegistration cashListSearchMigration{
    {6538, QStringLiteral("The cash lists' search through the newest lines and the names' start"), applyCashListSearch}};

} // namespace
} // namespace qx::hospitaldb
