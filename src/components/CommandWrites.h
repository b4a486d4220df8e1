#pragma once
#include <QString>
#include <functional>

namespace qx {

// A database write made inside a user's command must come after that command decided that the
// employee working may write (the one table of rights). The connection checks every statement
// that writes; a write no decision preceded is refused (its transaction rolls back, the user is
// told plainly, and the handler's name is recorded when its outermost command ends) and told to
// the observer, which the tests and the random walk set so that such a button fails there. Polls
// are no command.

// Entered and left around every command's handler. A nested handler joins its outer command (a
// decision made inside it counts for the rest of the outer one too), unless it `startsAfresh`: a
// command given in a window another command shows modally decides for itself, and its decision
// ends with it.
void enterUserCommand(const QString& handler = QString(), bool startsAfresh = false);
void leaveUserCommand();
// While a window is shown modally inside a command, its handlers do not join that command: a
// handler with a guard decides for itself, and a write of one without its guard is refused under
// the window's name. Outside any command it changes nothing (the program's event loop refuses
// unguarded writes there itself).
class ModalShowingDecidesItself {
public:
    explicit ModalShowingDecidesItself(const QString& window);
    ~ModalShowingDecidesItself();
    ModalShowingDecidesItself(const ModalShowingDecidesItself&) = delete;
    ModalShowingDecidesItself& operator=(const ModalShowingDecidesItself&) = delete;

private:
    bool entered_ = false;
};
// How many handlers have been entered as commands on this thread (tests: whether a handler ran as one).
quint64 userCommandsEntered();
// The command being handled asked the rights table and may write.
void noteWriteDecided();
// Whether the command being handled may write now (true outside any command).
bool writeDecidedInCommand();
// Another employee works from now on: no decision made before counts for him.
void forgetWriteDecisions();

// Records a write refused for want of a decision, by the innermost named handler that made it;
// called when the outermost command ends (its transaction is over). Answers the recorder set before.
using RefusedWriteRecorder = std::function<void(const QString& handler)>;
RefusedWriteRecorder setRefusedWriteRecorder(RefusedWriteRecorder recorder);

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

// While one exists on the thread that runs the windows, every handler a user sets off runs as a
// command (the handlers' guards open one): a write of work made outside any command is a handler
// that forgot its guard, refused and told to the observer like a write before its decision (its
// handler named kNoCommandHandler, recorded when the next command ends). The program holds one
// around its event loop; the start-up, the tools and a test's own fixtures hold none.
class WritesOnlyInCommands {
public:
    WritesOnlyInCommands();
    ~WritesOnlyInCommands();
    WritesOnlyInCommands(const WritesOnlyInCommands&) = delete;
    WritesOnlyInCommands& operator=(const WritesOnlyInCommands&) = delete;
};
extern const char* const kNoCommandHandler;
// The name a write of a handler without its guard is refused under in a window shown modally.
QString unguardedHandlerOfModalWindow(const QString& window);

// Called with the innermost named handler's name and the statement of each write made inside a command
// before its decision; none set: nothing is checked. Answers the observer set before.
using UndecidedWriteObserver = std::function<void(const QString& handler, const QString& statement)>;
UndecidedWriteObserver setUndecidedWriteObserver(UndecidedWriteObserver observer);
// For the connection: `work` made to run on the connection's own thread as part of the command being
// handled on this one (its decision and its handlers go with it).
std::function<void()> underThisCommand(std::function<void()> work);
// For the connection: a statement is about to run. A write no decision preceded is refused (an
// ordinary AppError).
void checkWriteDecided(const QString& statement);
// What the user is told of such a write.
extern const char* const kUndecidedWriteText;

// Whether a statement's text writes (on an engine that cannot say so of a prepared statement).
bool statementTextWrites(const QString& statement);
// Whether a statement about to run on this thread is work of a user's command: it writes, not to
// the print staging, and neither a poll nor a WriteOutsideWork covers it. Outside any command (a
// schema's migration, the demo's history, the tools) nothing is.
bool statementIsWork(const QString& statement);
// The innermost named handler of the command being handled on this thread ("" outside any).
QString handlerInCommand();

} // namespace qx
