#pragma once
#include "shell/PharmaUserRights.h"

#include <QString>

namespace qx {

// Whoever unlocks the lock screen is the employee working from then on. A screen another
// employee opened may stay open for him (its opener may come back), so what it saves, prints or
// posts asks, at that moment, whether the employee working holds the right that governs it.

// One of the stored rights that govern a command or a screen.
using PharmaRight = bool PharmaUserRights::*;

// Whether the code names the employee working now (blanks and case aside).
bool IsWorkingEmployee(const QString& employeeCode);
// Whether the employee working now holds the right, as his stored rights say now.
bool WorkingEmployeeHolds(PharmaRight right);
// Whether the login component lets the employee working now edit the rights.
bool WorkingEmployeeMayEditRights();
// The refusal of a command or save the employee working may not use.
void TellUnauthorizedAccess();
// For a save of the window the login component guards (the rights editor): True when the
// employee working may edit the rights now; otherwise tells him so and answers False.
bool WorkingEmployeeMayEditRightsNow();

} // namespace qx
