#include "components/UserLogWriter.h"

#include "components/CommandWrites.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"

namespace qx {

void WriteUserLogLine(Connection& con, const QString& employee, const QString& activity) {
    const WriteOutsideWork record;
    // The workstation role a shared server grants may not insert the line itself.
    const QString session = WorkingSessionKey();
    if (con.isSQLite() || session.isEmpty())
        con.callProcedure(QStringLiteral("sp_Inv_SaveUserLog"), {{QStringLiteral("@EmployeeID"), employee},
                                                                 {QStringLiteral("@Module"), kUserLogModule},
                                                                 {QStringLiteral("@Activity"), activity}});
    else
        con.query(QStringLiteral("SELECT inventory.qx_save_user_log(CAST(? AS TEXT), CAST(? AS TEXT)) AS Saved"),
                  {session, activity});
    con.noteUserLogLine();
}

} // namespace qx
