#include "components/CommandWrites.h"

#include "components/PollScope.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace qx {

namespace {

struct CommandWriteState {
    std::vector<bool> outerDecided;  // one entry per command handler being run
    std::vector<QString> handlers;
    bool decided = false;
    int sessionRecords = 0;
};
thread_local CommandWriteState commandWrites;

UndecidedWriteObserver& observer() {
    static UndecidedWriteObserver o;
    return o;
}

} // namespace

void enterUserCommand(const QString& handler) {
    commandWrites.handlers.push_back(handler);
    commandWrites.outerDecided.push_back(commandWrites.decided);
}

void leaveUserCommand() {
    if (commandWrites.outerDecided.empty())
        return;
    const bool outer = commandWrites.outerDecided.back();
    commandWrites.outerDecided.pop_back();
    commandWrites.handlers.pop_back();
    commandWrites.decided = commandWrites.outerDecided.empty() ? false : (outer || commandWrites.decided);
}

void noteWriteDecided() {
    if (!commandWrites.outerDecided.empty())
        commandWrites.decided = true;
}

bool writeDecidedInCommand() { return commandWrites.outerDecided.empty() || commandWrites.decided; }

UndecidedWriteObserver setUndecidedWriteObserver(UndecidedWriteObserver o) {
    return std::exchange(observer(), std::move(o));
}

void checkWriteDecided(const QString& statement) {
    if (!observer() || PollScope::active() || commandWrites.sessionRecords > 0 || writeDecidedInCommand() ||
        !statementTextWrites(statement))
        return;
    QString handler;
    for (auto it = commandWrites.handlers.rbegin(); it != commandWrites.handlers.rend() && handler.isEmpty(); ++it)
        handler = *it;
    observer()(handler, statement);
}

std::function<void()> underThisCommand(std::function<void()> work) {
    return [state = commandWrites, work = std::move(work)] {
        struct Adopted {
            CommandWriteState own;
            explicit Adopted(const CommandWriteState& caller) : own(std::exchange(commandWrites, caller)) {}
            ~Adopted() { commandWrites = std::move(own); }
        } adopted(state);
        work();
    };
}

WriteOutsideWork::WriteOutsideWork() { ++commandWrites.sessionRecords; }
WriteOutsideWork::~WriteOutsideWork() { --commandWrites.sessionRecords; }

bool statementTextWrites(const QString& statement) {
    // Session-local tables of a report's procedure are no write to the hospital's data.
    static const QRegularExpression writes(
        QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE|UPSERT|REPLACE|ALTER|DROP|TRUNCATE|CREATE(?!\\s+TEMP))\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return writes.match(statement).hasMatch();
}

} // namespace qx
