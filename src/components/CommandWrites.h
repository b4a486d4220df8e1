#pragma once
#include <QString>
#include <functional>

namespace qx {

// A database write made inside a user's command must come after that command decided that the
// employee working may write (the one table of rights). The connection checks every statement
// that writes; a write no decision preceded is told to the observer, which the tests and the
// random walk set so that a button that writes and asks nothing fails there. Polls are no command.

// Entered and left around every command's handler (nested handlers join their outer command: a
// decision made inside a nested one counts for the rest of the outer one too).
void enterUserCommand(const QString& handler = QString());
void leaveUserCommand();
// The command being handled asked the rights table and may write.
void noteWriteDecided();
// Whether the command being handled may write now (true outside any command).
bool writeDecidedInCommand();

// While one exists, the writes made are no work of the command: they record the session (the user
// log, which records refusals and hand-overs too; the workstation's own settings) or make a missing
// row at its initial value (a counter), or fill a report's own working table, which changes no
// document. No right governs them.
class WriteOutsideWork {
public:
    WriteOutsideWork();
    ~WriteOutsideWork();
    WriteOutsideWork(const WriteOutsideWork&) = delete;
    WriteOutsideWork& operator=(const WriteOutsideWork&) = delete;
};

// Called with the innermost named handler's name and the statement of each write made inside a command
// before its decision; none set: nothing is checked. Answers the observer set before.
using UndecidedWriteObserver = std::function<void(const QString& handler, const QString& statement)>;
UndecidedWriteObserver setUndecidedWriteObserver(UndecidedWriteObserver observer);
// For the connection: `work` made to run on the connection's own thread as part of the command being
// handled on this one (its decision and its handlers go with it).
std::function<void()> underThisCommand(std::function<void()> work);
// For the connection: a statement is about to run.
void checkWriteDecided(const QString& statement);

// Whether a statement's text writes (on an engine that cannot say so of a prepared statement).
bool statementTextWrites(const QString& statement);

} // namespace qx
