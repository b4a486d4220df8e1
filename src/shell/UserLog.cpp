#include "shell/UserLog.h"

#include "components/CommandWrites.h"
#include "components/Connection.h"
#include "shell/Session.h"

namespace qx {

void SaveUserLog(Connection& con, const QString& activity) {
    const WriteOutsideWork record;
    con.callProcedure(QStringLiteral("sp_Inv_SaveUserLog"), {{QStringLiteral("@EmployeeID"), gEmployeeCode},
                                                             {QStringLiteral("@Module"), kUserLogModule},
                                                             {QStringLiteral("@Activity"), activity}});
}

void SaveUserLog(const QString& activity) { SaveUserLog(SQLConnection(), activity); }

namespace {
// A write refused for want of a rights decision is a fault of the program the IT staff must see.
const bool refusedWritesRecorded = (setRefusedWriteRecorder([](const QString& handler) {
    SaveUserLog(QStringLiteral("Refused a write made before its rights check in ") + handler);
}), true);
} // namespace

} // namespace qx
