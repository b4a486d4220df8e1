// A window's opening and every write read the working employee's rights by his number as the
// original server compared it (case and blanks ignored): through the folded column of that number
// and its index, instead of a read of every employee's row.
#include "components/Connection.h"
#include "hospitaldb/FoldedSearch.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyUserRightsByFoldedEmployee(Connection& c) { addFoldedSearchColumnsOf(c, QStringLiteral("tbPharmaUserSettings")); }

const MigrationRegistration userRightsByFoldedEmployeeMigration{
    {6710, QStringLiteral("The employees' rights by their folded number"), applyUserRightsByFoldedEmployee}};

} // namespace
} // namespace qx::hospitaldb
