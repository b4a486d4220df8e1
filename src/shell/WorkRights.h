#pragma once
#include "shell/WorkingEmployee.h"

#include <QString>
#include <span>

class QWidget;

namespace qx {

// The one table of which right governs which work: the main window's commands, every window the
// registry of window openers shows, and the writing commands of those windows. A window's writes
// (save, print-and-save, cancel, delay, discontinue, return, correction) ask its row's right at the
// moment they run, whoever opened the window and by whatever path.

enum class WorkKind {
    Command,     // a main-window menu or toolbar button whose Enabled state follows the right
    NodeButton,  // a toolbar button the tree's node click sets by the right
    Window,      // a window, by its class name; its writes ask the same right
    Write,       // a window's writing command that asks another right than its window ("frmReturn.Correction")
};

// What a hand-over to another employee does with the window while it is open.
enum class HandOverRule {
    Stays,              // a charging screen: kept for its opener to come back to; its writes refuse others
    ClosesUnlessHeld,   // closed before an employee without the right sees it
    Closes,             // closed at every hand-over (what it shows is the previous employee's search)
};

struct WorkRight {
    WorkKind kind;
    const char* name;
    PharmaRight right;  // nullptr: no right governs it
    const char* openBecause;  // rows without a right: why every employee may use it
    HandOverRule handOver = HandOverRule::Stays;
};

// Every row, commands in the order the main window applies them.
std::span<const WorkRight> WorkRights();
// The row of that kind and name; null when the table has none.
const WorkRight* FindWorkRight(WorkKind kind, const QString& name);
// The class name a window is known by in the table ("frmCommEntry").
QString WorkWindowName(const QWidget& widget);
// For a writing command of the window holding `screen`: true when its governing right (the
// command's own row, else the window's) is none or held by the employee working now; otherwise
// tells "Unauthorized Access..." and answers false. A window the table does not know is refused.
bool WorkingEmployeeMayWrite(const QWidget& screen, const QString& command = QString());
// The same by the window's class name.
bool WorkingEmployeeMayWrite(const QString& window, const QString& command = QString());
// For a window about to open, by whatever path: true when its row's right is none or held by the
// employee working now; otherwise tells "Unauthorized Access..." and answers false. A window the
// table does not know is refused.
bool WorkingEmployeeMayOpen(const QString& window);
// Whether the employee working now may keep seeing the window after a hand-over to him.
bool StaysForWorkingEmployee(const QWidget& window);

} // namespace qx
