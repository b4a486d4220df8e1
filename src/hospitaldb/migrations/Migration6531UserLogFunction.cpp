// The user log is written on a shared server only through this function: it takes the employee
// from the session key the login function gave, so that no workstation can write a line as
// another employee (or another department's), and the workstation role holds no write on the log
// itself. The line is dated by the server's clock, as the program's own lines always were there.
// The embedded files belong to one user: the program writes them directly (UserLog).
#include "components/Connection.h"
#include "hospitaldb/migrations/SessionFunctions.h"

namespace qx::hospitaldb {
namespace {

const char* const kSaveUserLog = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_save_user_log(session text, activity text)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  worker text;
BEGIN
  worker := password.qx_session_employee(session);
  INSERT INTO inventory.tbInvUserLog (EmployeeID, Module, Activity, LogDate)
  VALUES (worker, 'Pharmacy', activity, date_trunc('second', localtimestamp));
END
$fn$)sql";

} // namespace

void applyUserLogFunction(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kSaveUserLog));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION inventory.qx_save_user_log(text, text) FROM PUBLIC"));
}

namespace {

const MigrationRegistration userLogFunctionMigration{
    {6531, QStringLiteral("The user log written through the server's function"), applyUserLogFunction}};

} // namespace
} // namespace qx::hospitaldb
