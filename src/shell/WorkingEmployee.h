#pragma once
#include "shell/PharmaUserRights.h"

#include <QString>

class QWidget;

namespace qx {

// Whoever unlocks the lock screen is the employee working from then on. A screen another
// employee opened stays open for him (its opener may come back), so what it saves, prints or
// posts asks, at that moment, whether the employee working could have opened it himself.

// One of the stored rights that govern a command or a screen.
using PharmaRight = bool PharmaUserRights::*;

// Notes, for every window from now on as it is shown, the employee working then. Once per run.
void NoteWindowOpeners();
// The employee who was working when the window holding `widget` was last shown; empty when not
// noted.
QString WindowOpenedBy(const QWidget& widget);
// Whether the code names the employee working now (blanks and case aside).
bool IsWorkingEmployee(const QString& employeeCode);
// Whether the employee working now holds the right, as his stored rights say now.
bool WorkingEmployeeHolds(PharmaRight right);
// Whether the login component lets the employee working now edit the rights.
bool WorkingEmployeeMayEditRights();
// The refusal of a command or save the employee working may not use.
void TellUnauthorizedAccess();
// For a save, print or posting of a screen governed by `right`: True when the employee working
// opened the screen himself or holds the right; otherwise tells him so and answers False.
bool WorkingEmployeeMay(PharmaRight right, const QWidget& screen);
// The same for a window the login component guards (the rights editor).
bool WorkingEmployeeMayEditRightsIn(const QWidget& screen);

} // namespace qx
