#pragma once
#include <QString>

namespace qx {

class Connection;

// Whether `typed` is the employee's password, ignoring case, as the login and the lock screen
// compare. On a shared server the stored password never leaves it: the server answers.
bool EmployeePasswordMatches(Connection& c, const QString& employeeId, const QString& typed);

// A condition that holds when the row's password is exactly the stored form bound to its one
// parameter (ScrambleText "E" of what was typed), for a query that selects on `idColumn` and
// `passwordColumn` of the password table.
QString PasswordFormCondition(const Connection& c, const QString& idColumn, const QString& passwordColumn);

} // namespace qx
