#include "components/PasswordCheck.h"

#include "components/Connection.h"
#include "components/PasswordScramble.h"

namespace qx {

bool EmployeePasswordMatches(Connection& c, const QString& employeeId, const QString& typed) {
    if (!c.isSQLite())
        return c.query(QStringLiteral("SELECT CASE WHEN password.qx_password_matches(?, ?) THEN 1 ELSE 0 END AS Matches"),
                       {employeeId, typed})
                   .number(QStringLiteral("Matches")) != 0;
    const Recordset rs = c.query(QStringLiteral("SELECT Password FROM password.tbPasswordMain "
                                                "WHERE UPPER(TRIM(EmployeeID)) = UPPER(TRIM(?))"),
                                 {employeeId});
    for (int row = 0; row < rs.recordCount(); ++row) {
        const QString stored = ScrambleText(QStringLiteral("D"), kPasswordKey, rs.valueAt(row, QStringLiteral("Password")).toString());
        if (stored.toUpper() == typed.toUpper())
            return true;
    }
    return false;
}

QString PasswordFormCondition(const Connection& c, const QString& idColumn, const QString& passwordColumn) {
    if (c.isSQLite())
        return passwordColumn + QStringLiteral(" = ?");
    return QStringLiteral("password.qx_password_form_matches(%1, ?)").arg(idColumn);
}

} // namespace qx
