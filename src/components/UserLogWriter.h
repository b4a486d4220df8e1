#pragma once
#include <QString>

namespace qx {

class Connection;

// The module name the user log is written and read under.
inline const QString kUserLogModule = QStringLiteral("Pharmacy");

// The one writer of a user-log line, whoever asks (the saves, the refusals, a failed password).
// On a shared server with a working session's key the server's function writes it under the key's
// employee, dated by its own clock; elsewhere (the embedded files; nobody logged in: the tools, a
// fixture) it is written directly under `employee`. Errors reach the caller; inside a save's
// transaction the line is kept or dropped with the save.
void WriteUserLogLine(Connection& con, const QString& employee, const QString& activity);

} // namespace qx
