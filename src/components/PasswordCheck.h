#pragma once
#include <QString>

namespace qx {

class Connection;

// What a password is tried for: the login and the lock screen compare it as typed, ignoring case;
// a supervisor's approval compares its stored form exactly.
enum class PasswordPurpose { Login, Unlock, Approval };

// The longest employee number and password a box that asks for them takes: the hospital gives
// none longer, and nothing longer reaches the database.
inline constexpr int kEmployeeNumberSize = 20;
inline constexpr int kPasswordSize = 40;

// One try of an employee's password, the one way every window asks. On a shared server the
// server's login function answers: each try after failures waits longer (for the failures of its
// number and of its own session, counted and logged on the server whatever the caller does with its
// transaction), never for a lock a correct password needs; every try is recorded where the
// workstation cannot touch it, each failure logged in the user log (under the working session's
// employee, else the number typed). The embedded files belong to one user: the program compares and
// logs the same way. A login or an unlock is for an employee of the pharmacy or the administration;
// `department`, when
// given, is the one the employee must belong to too. A number or password longer than a box takes
// is a failed try. Returns the key of the session the try opens, empty when refused; a login or
// unlock makes it the working session's key.
QString CheckEmployeePassword(Connection& c, const QString& employeeId, const QString& typed, PasswordPurpose purpose,
                              const QString& department = QString());

// The key of the working session (the last login or unlock that succeeded); empty before one.
QString WorkingSessionKey();
// On a shared server a working session's key ends at a lock and at the logout, and once unused for
// longer than the site's idle limit; a function given a key that ended refuses with this SQLSTATE,
// which the connection tells as kSessionEndedText.
inline constexpr char kSessionEndedState[] = "QX401";
extern const QString kSessionEndedText;
// A session opened again is bound again to its sign-in once the session that held it is gone; while
// another session still holds it, the server refuses with this SQLSTATE.
inline constexpr char kSignInElsewhereState[] = "QX409";
// Ends the working session's key on a shared server (a lock). The next unlock gets a new one.
void EndWorkingSession(Connection& c);
// Keeps the working session's key from the idle limit while its employee works without saving.
void KeepWorkingSessionAlive(Connection& c);

// On a shared server a verifier stamped on what a save posts is a supervisor whose approval the
// server checked: the key of his last approval at this workstation is handed to the server in the
// save's transaction before the stamp. An approval serves the saves of the sign-in it was given in
// and ends with it; a save whose verifier approves nothing now is refused with this SQLSTATE, which
// the connection tells as kApprovalEndedText. Nothing on the embedded files, nor for no verifier.
inline constexpr char kApprovalEndedState[] = "QX403";
extern const QString kApprovalEndedText;
void UseSupervisorApproval(Connection& c, const QString& verifier);
// Forgets the working session and the approvals given in it (a new start, the tests).
void ForgetWorkingSession();

} // namespace qx
