// PostgreSQL: the start-of-text ranges over the folded names (the visit picker's, the item, card
// and employee searches) search an ordinary index of their own. The one the history indexes added
// for the patient's name went with its column whenever the column was made again under another
// collation (as every new database's is), leaving the picker to read every patient.
#include "components/Connection.h"
#include "hospitaldb/FoldedSearch.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

const MigrationRegistration foldedRangeIndexesMigration{
    {6402, QStringLiteral("Range indexes of the folded names"), addFoldedRangeIndexes}};

} // namespace
} // namespace qx::hospitaldb
