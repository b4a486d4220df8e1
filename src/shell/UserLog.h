#pragma once
#include "components/UserLogWriter.h"

#include <QString>
#include <QStringList>

namespace qx {

class Connection;

// Appends one user-log line for the logged-in employee (gEmployeeCode; on a shared server, the
// employee of the working session's key, through the server's function) by the one writer of
// WriteUserLogLine; the database dates it.
// The text is stored as given, quotes included. Errors reach the caller; inside a save's
// transaction the line is kept or dropped with the save.
void SaveUserLog(Connection& con, const QString& activity);
void SaveUserLog(const QString& activity);
// A line of the session's own (a login, a hand-over at the lock): refused by an ordinary condition
// (the database away, the files held, the sign-in ended) it is told, and what follows it goes on,
// so that the window still locks and answers for the employee now working.
void SaveSessionLogLine(const QString& activity);
// The logout's line ("Logout User : ..."): on a shared server it also ends the working session's
// key, and is taken even after a lock ended it, once.
void SaveLogoutLine(Connection& con, const QString& activity);

// The line of a save whose screen writes none of its own, in the pharmacist's words: "Saved cash
// receipt PH00000001 of SANTOS, ROSA (Pharmacy Cash Sales)" (what was saved, for whom, on which
// screen; "changes" when it names no document).
QString SavedActivity(const QStringList& documents, const QStringList& patients, const QString& screen);
// The line of upkeep a refused save still wrote: "Refused save of SANTOS, ROSA (Communication File
// Entry): Entries has incomplete information.  Please check.".
QString RefusedSaveActivity(const QStringList& patients, const QString& screen, const QString& refusal);

} // namespace qx
