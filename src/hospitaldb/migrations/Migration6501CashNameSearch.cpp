// The cash lists before today search every year of the pharmacy's assessments for a name through
// a folded column of the payer's name, as the patient and item searches do.
#include "hospitaldb/FoldedSearch.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyCashNameSearch(Connection& c) { addFoldedSearchColumnsOf(c, QStringLiteral("tbCashAssessment")); }

const MigrationRegistration cashNameSearchMigration{
    {6501, QStringLiteral("Folded payer names of the cash assessments"), applyCashNameSearch}};

} // namespace
} // namespace qx::hospitaldb
