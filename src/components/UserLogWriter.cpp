#include "components/UserLogWriter.h"

#include "components/CommandWrites.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"

namespace qx {

void WriteUserLogLine(Connection& con, const QString& employee, const QString& activity) {
    const WriteOutsideWork record;
    // The workstation role a shared server grants may not insert the line itself; the server's
    // function writes it under the employee signed in on the session.
    if (con.isSQLite() || WorkingSessionKey().isEmpty())
        con.callProcedure(QStringLiteral("sp_Inv_SaveUserLog"), {{QStringLiteral("@EmployeeID"), employee},
                                                                 {QStringLiteral("@Module"), kUserLogModule},
                                                                 {QStringLiteral("@Activity"), activity}});
    else
        con.query(QStringLiteral("SELECT inventory.qx_save_user_log(CAST(? AS TEXT)) AS Saved"), {activity});
    con.noteUserLogLine();
}

} // namespace qx
