#pragma once
#include "components/AppError.h"
#include "components/PollScope.h"

#include <QString>
#include <optional>
#include <source_location>
#include <utility>

// The program's error convention. A general procedure passes an error up with its own name and
// line appended (innermost first); an event handler ends in one guard that shows the
// "Application Error" box and ends the program (through EndProgram, which tests replace); a timer
// handler ignores its errors.
namespace qx {

constexpr long vbObjectError = static_cast<long>(0x80040000);
// The number a general procedure raises again with.
constexpr long kRaisedAgainNumber = vbObjectError + 100;
// A report file that cannot be found.
constexpr long kMissingReportNumber = vbObjectError + 1;

// "prjQuillax.<module>.<procedure>"
QString fullProcedureName(const QString& module, const QString& procedure);

// The error being handled (call inside a catch block) as an AppError; other exceptions keep their
// text as the description.
AppError currentError();

// Raises the error being handled again with number 0x80040064, the procedure's full name as the
// source and "\nin <full name> at line <n>" appended to the description. Call inside a catch block.
[[noreturn]] void raiseAgain(const QString& module, const QString& procedure,
                             std::source_location where = std::source_location::current());
[[noreturn]] void raiseAgain(const QString& module, const QString& procedure, int line);

// The description as a user reads it: without the "in prjQuillax.<module>.<procedure> at line <n>"
// lines general procedures appended on the way up.
QString plainDescription(const QString& description);
// An ordinary condition (AppError::ordinary, e.g. no printer) being handled is told in a plain
// exclamation box with its description alone; true when it was. Call inside a catch block.
bool tellIfOrdinary();

// The text of the "Application Error" box: "<description>\nin <full name> at line <n>".
QString applicationErrorText(const QString& description, const QString& module, const QString& procedure,
                             int line);
// Shows the "Application Error" warning box for the error being handled, then ends the program; an
// ordinary condition is told plainly instead and the program goes on.
void reportApplicationError(const QString& module, const QString& procedure, int line);
// Shows the platform's report of an error no handler took ("Run-time error '13':" and the
// description, titled "Quillax"), then ends the program; an ordinary condition is told plainly.
void reportUnhandledError();

// A general procedure's body: any error is raised again under the procedure's name.
template <typename F>
auto generalProcedure(const QString& module, const QString& procedure, F&& body,
                      std::source_location where = std::source_location::current()) -> decltype(body()) {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        raiseAgain(module, procedure, where);
    }
}

// One command the user gave, from its event handler down (handlers called by a handler join the
// outermost): a database that cannot be reached is told once in it, in a save's words when the
// command reached a save. A command given in a window that another command shows modally is a
// command of its own: told afresh, its windows shown.
class CommandScope {
public:
    CommandScope();
    // `handler` names the handler in the observer's report of a write made before its rights decision.
    explicit CommandScope(const QString& handler);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    struct State {
        int depth = 0;
        bool save = false;
        bool toldUnreachable = false;
        int modalDepth = 0;  // the modal showings open when the command began
        QString site;        // the screen whose handler began it
        QString refusal;     // what a check of its save refused it with
    };

private:
    std::optional<State> outer_;
};
// Whether a user's command is being handled on this thread now (a timer's tick inside a command's
// message box or modal screen finds one): what the command read must not change under it.
bool commandInProgress();
// Marks the command being handled as a save (its checks or its posting have begun): the entries of
// the window worked in are those the save's key is kept for.
void markCommandAsSave();
// The save of the command being handled was refused (`why`: what the user was told): whatever it
// writes afterwards is upkeep, recorded as the refusal, never as a save.
void markCommandSaveRefused(const QString& why);
// What the command being handled had its save refused with; empty while none was.
QString commandSaveRefusal();

// Call first inside a catch block of a step that tells its own error (or none) and goes on: a
// database that cannot be reached is raised again instead, so that it ends the whole command and is
// told once, by the command's guard.
void passOnUnreachableDatabase();
// Inside a catch block of a command's own failure message: a database that cannot be reached (or a
// save refused as posted before) is told in its plain words (once a command) instead; true when it was.
bool tellIfDatabaseUnreachable();

// What the user is told when the database cannot be reached (`error` is databaseUnreachable): in a
// save, that the entries were not posted; in any command, why, that the entries are kept and to try
// again when the database is back. No statement, procedure or line.
QString unreachableDatabaseText(const AppError& error, bool inSave);

// An event handler's body: any error shows the "Application Error" box and ends the program.
// A database that cannot be reached is an ordinary condition: told plainly, the program goes on.
template <typename F>
void eventHandler(const QString& module, const QString& procedure, F&& body,
                  std::source_location where = std::source_location::current()) {
    CommandScope command(module + u'.' + procedure);
    try {
        std::forward<F>(body)();
    } catch (...) {
        reportApplicationError(module, procedure, int(where.line()));
    }
}

// "frmSurcharge.cmdSave_Click" of the function a source location lies in (a lambda: of the
// function that holds it).
QString handlerNameAt(const std::source_location& where);

// A handler that has no error handler of its own: an error ends the program with the platform's
// report instead of escaping into the event loop. It is a user's command (CommandScope) named
// after the function that calls the guard, or `handler`.
template <typename F>
void unhandledErrorGuard(const QString& handler, F&& body) {
    CommandScope command(handler);
    try {
        std::forward<F>(body)();
    } catch (...) {
        reportUnhandledError();
    }
}
template <typename F>
void unhandledErrorGuard(F&& body, std::source_location where = std::source_location::current()) {
    unhandledErrorGuard(handlerNameAt(where), std::forward<F>(body));
}

// Shows the description of the error being handled in the error message box (an ordinary condition
// plainly); call inside a catch block.
void tellCurrentError();

// A look-up whose failure is told to the user and leaves the window open: false after the message.
template <typename F>
bool tellingErrors(F&& body) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        tellCurrentError();
        return false;
    }
}

// A print or export whose ordinary conditions (no printer, a file that cannot be written) are told
// plainly: false after the message. Other errors reach the caller.
template <typename F>
bool tellingOrdinaryConditions(F&& body) {
    try {
        std::forward<F>(body)();
        return true;
    } catch (...) {
        if (tellIfOrdinary())
            return false;
        throw;
    }
}

// A timer handler's body: errors are ignored, and its database statements are polls (PollScope):
// they give up quickly rather than freeze the window.
template <typename F>
void ignoringErrors(F&& body) noexcept {
    PollScope poll;
    try {
        std::forward<F>(body)();
    } catch (...) {
    }
}

} // namespace qx
