/*
 * Keeps, per thread, a stack of command frames and whether the innermost command has decided that
 * it may write. `enterUserCommand` or `ModalShowingDecidesItself` pushes a frame,
 * `leaveUserCommand` pops it, and `noteWriteDecided` marks the top one. `checkWriteDecided` throws
 * an ordinary `AppError` for a statement that writes work without that decision, tells the
 * observer and queues the handler. Leaving the outermost frame resets the decision and hands the
 * queued handlers to the recorder. `underThisCommand` carries the caller's state to work that runs
 * on another thread.
 */
#include "components/CommandWrites.h"

#include "components/AppError.h"
#include "components/PollScope.h"

#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <utility>
#include <vector>

namespace qx {

namespace {

// The three vectors are parallel stacks of equal length; empty means outside any command, and
// `decided` belongs to the top frame.
struct CommandWriteState {
    std::vector<bool> outerDecided;  // one entry per command handler being run
    std::vector<bool> afresh;        // whether that handler decides for itself
    std::vector<QString> handlers;
    bool decided = false;
    int sessionRecords = 0;
    int onlyInCommands = 0;
    quint64 entered = 0;
};
// Each thread has its own stack, so a statement on another thread sees no command unless
// `underThisCommand` copies one in.
thread_local CommandWriteState commandWrites;

UndecidedWriteObserver& observer() {
    static UndecidedWriteObserver o;
    return o;
}

// Handlers whose writes were refused, recorded when the command ends; the connection's own thread
// refuses them too.
QMutex refusedLock;
std::vector<QString> refusedHandlers;

RefusedWriteRecorder& recorder() {
    static RefusedWriteRecorder r;
    return r;
}

// The list is swapped out under the lock and the recorder is called without holding it, so a
// refusal raised while recording can take the lock again. `WriteOutsideWork` keeps the recorder's
// own statements from being judged as work.
void recordRefusedWrites() {
    std::vector<QString> refused;
    {
        const QMutexLocker locked(&refusedLock);
        refused = std::exchange(refusedHandlers, {});
    }
    if (!recorder())
        return;
    for (const QString& handler : refused) {
        const WriteOutsideWork record;
        try {
            recorder()(handler);
        } catch (...) {
            // The refusal was told; a record that cannot be written now must not end the program.
        }
    }
}

} // namespace

const char* const kNoCommandHandler = "a handler outside any command";

const char* const kUndecidedWriteText =
    "Nothing was saved: the program did not check whether you may do this. It was recorded for the IT staff.";

namespace {

// A frame that starts afresh begins undecided; otherwise it keeps the outer frame's decision.
void pushCommandFrame(const QString& handler, bool startsAfresh) {
    commandWrites.handlers.push_back(handler);
    commandWrites.outerDecided.push_back(commandWrites.decided);
    commandWrites.afresh.push_back(startsAfresh);
    if (startsAfresh)
        commandWrites.decided = false;
}

} // namespace

void enterUserCommand(const QString& handler, bool startsAfresh) {
    ++commandWrites.entered;
    pushCommandFrame(handler, startsAfresh);
}

QString unguardedHandlerOfModalWindow(const QString& window) {
    return QStringLiteral("%1 of %2").arg(QString::fromLatin1(kNoCommandHandler), window);
}

// Outside any command nothing is pushed, and the destructor then pops nothing.
ModalShowingDecidesItself::ModalShowingDecidesItself(const QString& window) {
    if (commandWrites.outerDecided.empty())
        return;
    // A frame of its own, not a command the user gave: the counter of commands entered stays.
    pushCommandFrame(unguardedHandlerOfModalWindow(window), true);
    entered_ = true;
}

ModalShowingDecidesItself::~ModalShowingDecidesItself() {
    if (entered_)
        leaveUserCommand();
}

// Example: an afresh frame whose outer was decided restores true even if it decided nothing
// itself, and an inner decision does not leak out. A frame that is not afresh, with an undecided
// outer, passes its own true outward.
void leaveUserCommand() {
    if (commandWrites.outerDecided.empty())
        return;
    const bool outer = commandWrites.outerDecided.back();
    const bool afresh = commandWrites.afresh.back();
    commandWrites.outerDecided.pop_back();
    commandWrites.afresh.pop_back();
    commandWrites.handlers.pop_back();
    if (commandWrites.outerDecided.empty()) {
        commandWrites.decided = false;
        recordRefusedWrites();
        return;
    }
    commandWrites.decided = afresh ? outer : (outer || commandWrites.decided);
}

quint64 userCommandsEntered() { return commandWrites.entered; }

// Later writes in this command, and in the outer frames once the inner ones end, need a new
// decision.
void forgetWriteDecisions() {
    commandWrites.decided = false;
    std::fill(commandWrites.outerDecided.begin(), commandWrites.outerDecided.end(), false);
}

RefusedWriteRecorder setRefusedWriteRecorder(RefusedWriteRecorder r) { return std::exchange(recorder(), std::move(r)); }

void noteWriteDecided() {
    if (!commandWrites.outerDecided.empty())
        commandWrites.decided = true;
}

// Outside any command this is always true.
bool writeDecidedInCommand() { return commandWrites.outerDecided.empty() || commandWrites.decided; }

UndecidedWriteObserver setUndecidedWriteObserver(UndecidedWriteObserver o) {
    return std::exchange(observer(), std::move(o));
}

namespace {

// Whether a statement writes the hospital's data on behalf of someone's work, command or not.
bool statementWritesWork(const QString& statement) {
    // The print staging is a slip's or list's working table: staging it again changes no document.
    static const QRegularExpression staging(
        QStringLiteral("^\\s*(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+(inventory\\.)?tbPharma(Charge|CM|Cash)Print(Dump)?\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Nothing counts as work while a `PollScope` is active or a `WriteOutsideWork` guard is alive.
    return !PollScope::active() && commandWrites.sessionRecords == 0 && statementTextWrites(statement) &&
           !staging.match(statement).hasMatch();
}

} // namespace

bool statementIsWork(const QString& statement) {
    return !commandWrites.outerDecided.empty() && statementWritesWork(statement);
}

// Gives the innermost non-empty handler name, or empty when all are empty.
QString handlerInCommand() {
    for (auto it = commandWrites.handlers.rbegin(); it != commandWrites.handlers.rend(); ++it)
        if (!it->isEmpty())
            return *it;
    return {};
}

// Outside commands a write is refused only under a `WritesOnlyInCommands` guard. Inside a command
// it is refused when the frame is undecided and the statement is work.
void checkWriteDecided(const QString& statement) {
    const bool outsideCommands = commandWrites.outerDecided.empty();
    if (outsideCommands ? commandWrites.onlyInCommands == 0 || !statementWritesWork(statement)
                        : commandWrites.decided || !statementIsWork(statement))
        return;
    const QString handler = outsideCommands ? QString::fromLatin1(kNoCommandHandler) : handlerInCommand();
    if (observer())
        observer()(handler, statement);
    {
        const QMutexLocker locked(&refusedLock);
        refusedHandlers.push_back(handler);
    }
    // Marked ordinary, so the user gets a plain message and the program goes on.
    throw AppError(kDbErrorNumber, QStringLiteral("prjQuillax"), QString::fromLatin1(kUndecidedWriteText)).markOrdinary();
}

std::function<void()> underThisCommand(std::function<void()> work) {
    // The state is copied when this is called. When the work runs, the copy replaces the running
    // thread's state, and that thread's own state comes back on exit, even when `work` throws.
    return [state = commandWrites, work = std::move(work)] {
        struct Adopted {
            CommandWriteState own;
            explicit Adopted(const CommandWriteState& caller) : own(std::exchange(commandWrites, caller)) {}
            ~Adopted() { commandWrites = std::move(own); }
        } adopted(state);
        work();
    };
}

WritesOnlyInCommands::WritesOnlyInCommands() { ++commandWrites.onlyInCommands; }
WritesOnlyInCommands::~WritesOnlyInCommands() { --commandWrites.onlyInCommands; }

WriteOutsideWork::WriteOutsideWork() { ++commandWrites.sessionRecords; }
WriteOutsideWork::~WriteOutsideWork() { --commandWrites.sessionRecords; }

// Example: "CREATE TEMP TABLE t" fails the lookahead and does not match, "create table t" matches,
// and "SELECT" never matches.
bool statementTextWrites(const QString& statement) {
    // Session-local tables of a report's procedure are no write to the hospital's data.
    static const QRegularExpression writes(
        QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE|UPSERT|REPLACE|ALTER|DROP|TRUNCATE|CREATE(?!\\s+TEMP))\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return writes.match(statement).hasMatch();
}

} // namespace qx
