// The audit trail asks for an employee's lines of a module over some days, the employee compared
// whatever its case and blanks (an unlock logs the number as typed): no index of the employee can
// serve that comparison, so the module's days bound what it reads.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyUserLogDays(Connection& c) {
    createIndex(c, QString(), QStringLiteral("tbInvUserLog"), QStringLiteral("ix_tbInvUserLog_ModuleDate"),
                QStringLiteral("Module, LogDate"));
}

const MigrationRegistration userLogDaysMigration{{6403, QStringLiteral("The user log by module and day"), applyUserLogDays}};

} // namespace
} // namespace qx::hospitaldb
