// The statement runner: the connection's thread, the waits for it on the window's thread, and
// giving a statement up (cancel, interrupt, drop).
#include "components/Connection.h"
#include "components/AppError.h"
#include "components/CommandWrites.h"
#include "components/PlatformServices.h"
#include "components/WaitHold.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <libpq-fe.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/socket.h>
#include <thread>
#include <utility>

namespace qx {

void Connection::perform(const std::shared_ptr<StatementJob>& job) {
    // The caller's kind of statement goes with the work: a poll's waits are set on the other thread.
    const bool poll = PollScope::active();
    job->work = [work = underThisCommand(std::move(job->work)), poll] {
        std::optional<PollScope> scope;
        if (poll)
            scope.emplace();
        work();
    };
    // A poll never joins a command's transaction; inside one of its own nothing is abandoned.
    if (poll && (txDepth_ == 0 || !txByPoll_))
        waitForPoll(job);
    else
        waitForCommand(job);
    // The failure is taken from the job: the statement thread may still hold the job, and the
    // exception is then let go on this thread, where it is caught.
    if (job->error)
        std::rethrow_exception(std::exchange(job->error, nullptr));
}

namespace {

// After a poll was given up, the polls that follow soon after give up at once: the window never
// waits on a server that does not answer for two polls in a row.
constexpr int kPollRestAfterAbandonMs = 2000;

AppError connectionBusy() {
    return AppError(kDbErrorNumber, QStringLiteral("Connection"),
                    QStringLiteral("The connection is still busy with an earlier statement."));
}

} // namespace

void Connection::waitForPoll(const std::shared_ptr<StatementJob>& job) {
    // A poll never queues behind a command or an abandoned poll, never reads a report's rows ahead
    // and never joins a command's transaction: it looks again at its next tick.
    if (commandWaiting_ || cursorOpen_ || (txDepth_ > 0 && !txByPoll_) || !thread_->idle())
        throw connectionBusy();
    if (pollAbandoned_.isValid() && pollAbandoned_.elapsed() < kPollRestAfterAbandonMs)
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"), databaseFaultText(DatabaseFault::NotAnswering))
            .markDatabaseUnreachable();
    thread_->post(job);
    if (thread_->waitFor(*job, kPollAnswerMs)) {
        pollAbandoned_.invalidate();
        return;
    }
    pollAbandoned_.start();
    giveUp(job, WaitEnd::Abandoned, true);
    noteNotAnswering();
    throw AppError(kDbErrorNumber, QStringLiteral("Connection"), databaseFaultText(DatabaseFault::NotAnswering))
        .markDatabaseUnreachable();
}

namespace {

// A command's wait shorter than this holds the window without an event loop (nearly every statement).
constexpr int kQuietWaitMs = 100;
// After this the command's wait shows what it waits for.
constexpr int kWaitNoticeAfterMs = 1000;
// A server that does not answer its cancel within this is dropped.
constexpr int kDropAfterCancelMs = 1000;
// How often the waiting window's thread looks at the wait's limits.
constexpr int kWaitLookMs = 50;

class CommandWaitFlag {
public:
    explicit CommandWaitFlag(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
    ~CommandWaitFlag() { flag_ = false; }
    CommandWaitFlag(const CommandWaitFlag&) = delete;
    CommandWaitFlag& operator=(const CommandWaitFlag&) = delete;

private:
    std::atomic<bool>& flag_;
};

// Wakes the window's event loop every kWaitLookMs while a command waits: the wait runs no timer.
class WaitLooks {
public:
    explicit WaitLooks(QAbstractEventDispatcher* dispatcher) {
        thread_ = std::thread([this, dispatcher] {
            std::unique_lock lock(mutex_);
            while (!stop_.wait_for(lock, std::chrono::milliseconds(kWaitLookMs), [this] { return stopping_; }))
                dispatcher->wakeUp();
        });
    }
    ~WaitLooks() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        thread_.join();
    }
    WaitLooks(const WaitLooks&) = delete;
    WaitLooks& operator=(const WaitLooks&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};

// The wait's notice, shown once and always taken down with the wait.
class ShownNotice {
public:
    ~ShownNotice() {
        if (notice_)
            notice_->hide();
    }
    void show(const std::shared_ptr<WaitNotice>& notice, std::function<void()> cancel) {
        notice_ = notice;
        notice_->show(kWaitingForDatabaseText, std::move(cancel));
    }
    bool shown() const { return notice_ != nullptr; }

private:
    std::shared_ptr<WaitNotice> notice_;
};

// Gives a wait up at its limit, and drops its session a while later, from a thread of its own: the
// limit acts even while something the window's thread runs inside the wait holds it (a box's own
// loop).
class LimitWatch {
public:
    LimitWatch(qint64 limitMs, qint64 dropAfterMs, std::function<void()> atLimit, std::function<void()> drop)
        : thread_([this, limitMs, dropAfterMs, atLimit = std::move(atLimit), drop = std::move(drop)] {
              std::unique_lock lock(mutex_);
              if (ended_.wait_for(lock, std::chrono::milliseconds(qMax<qint64>(limitMs, 0)), [this] { return over_; }))
                  return;
              lock.unlock();
              atLimit();
              lock.lock();
              if (ended_.wait_for(lock, std::chrono::milliseconds(dropAfterMs), [this] { return over_; }))
                  return;
              lock.unlock();
              drop();
          }) {}
    ~LimitWatch() {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    LimitWatch(const LimitWatch&) = delete;
    LimitWatch& operator=(const LimitWatch&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool over_ = false;
    std::thread thread_;  // last: it starts once the rest is made
};

} // namespace

void Connection::waitForCommand(const std::shared_ptr<StatementJob>& job) {
    if (commandWaiting_)
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                       QStringLiteral("Another command is still waiting for the database: try again when it is done."))
            .markOrdinary();
    CommandWaitFlag waiting(commandWaiting_);
    QAbstractEventDispatcher* const dispatcher =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()
            ? QThread::currentThread()->eventDispatcher()
            : nullptr;
    if (dispatcher)
        job->wake = [dispatcher] { dispatcher->wakeUp(); };
    QElapsedTimer waited;
    waited.start();
    thread_->post(job);
    if (thread_->waitFor(*job, kQuietWaitMs))
        return;
    // The window paints while the statement waits; nothing else of the program runs: no timer, no
    // call it posted, no input until the notice shows (then only the notice's own, as it is modal).
    const WaitHold hold;
    std::optional<WaitLooks> looks;
    if (dispatcher)
        looks.emplace(dispatcher);
    const std::shared_ptr<WaitNotice> notice = platformServices().waitNotice;
    ShownNotice shown;
    qint64 givenUpAt = -1;
    bool dropped = false;
    std::exception_ptr failedInside;
    // The embedded engine's own lock wait ends first and is told as a lock.
    const qint64 limit = qint64(waitLimitMs_) + (isSQLite() ? 1000 : 0);
    const LimitWatch watch(
        limit - waited.elapsed(), kDropAfterCancelMs, [this, job] { giveUp(job, WaitEnd::TimedOut, false); },
        [this, job] {
            if (!job->done)
                dropSession();
        });
    while (!job->done) {
        const qint64 ms = waited.elapsed();
        if (job->ended == WaitEnd::None && ms >= limit)
            giveUp(job, WaitEnd::TimedOut, false);
        if (job->ended != WaitEnd::None && givenUpAt < 0)
            givenUpAt = ms;
        if (givenUpAt >= 0 && !dropped && ms - givenUpAt >= kDropAfterCancelMs) {
            dropped = true;
            dropSession();
        }
        if (!shown.shown() && dispatcher && notice && ms >= kWaitNoticeAfterMs && !failedInside)
            shown.show(notice, [this, job] { giveUp(job, WaitEnd::Cancelled, false); });
        if (!dispatcher) {
            thread_->waitFor(*job, kWaitLookMs);
            continue;
        }
        try {
            QCoreApplication::processEvents((shown.shown() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
                                            QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers |
                                            QEventLoop::WaitForMoreEvents);
        } catch (...) {
            // What failed inside the wait ends it: the statement is given up and the failure goes on
            // to the command once the statement has ended. A COMMIT's outcome is the server's alone:
            // it is waited for, and the failure beside it raised after the command, where it would
            // have been raised without the wait.
            if (!failedInside)
                failedInside = std::current_exception();
            if (!committing_)
                giveUp(job, WaitEnd::Cancelled, false);
        }
    }
    if (failedInside && !committing_)
        std::rethrow_exception(failedInside);
    if (failedInside)
        postToWindow(QCoreApplication::instance(), [failedInside] { std::rethrow_exception(failedInside); });
    const WaitEnd ended = job->ended;
    if (ended == WaitEnd::None || !job->error)
        return;
    // A COMMIT is never cancelled: its wait given up leaves the save not confirmed, whatever the server
    // does with it. Any other failure of a wait given up is told as such.
    try {
        std::rethrow_exception(job->error);
    } catch (const AppError& e) {
        if (e.standbyUnconfirmed())
            return;
        if (e.commitUnconfirmed()) {
            job->error = std::make_exception_ptr(
                AppError(kDbErrorNumber, QStringLiteral("Connection"),
                         QStringLiteral("The wait for the database server was given up while the save was being "
                                        "committed, so whether it was saved could not be confirmed."))
                    .markCommitUnconfirmed());
            return;
        }
    } catch (...) {
    }
    if (ended == WaitEnd::TimedOut)
        noteNotAnswering();
    job->error = std::make_exception_ptr(
        AppError(kDbErrorNumber, QStringLiteral("Connection"),
                 databaseFaultText(ended == WaitEnd::Cancelled ? DatabaseFault::Cancelled : DatabaseFault::NotAnswering))
            .markDatabaseUnreachable());
}

void Connection::giveUp(const std::shared_ptr<StatementJob>& job, WaitEnd why, bool dropNow) {
    WaitEnd none = WaitEnd::None;
    if (!job->ended.compare_exchange_strong(none, why))
        return;
    std::lock_guard lock(handleMutex_);
    if (sqliteEngine_) {
        sqlite3_interrupt(sqliteEngine_);
        return;
    }
    if (dropNow || commitSent_) {
        if (serverSocket_ >= 0)
            ::shutdown(serverSocket_, SHUT_RDWR);
        return;
    }
    // The server is asked to cancel the statement on a connection of the cancel's own, which a server
    // that does not answer holds: never on this thread, one at a time. A statement that ended
    // meanwhile is not cancelled, and the next statement waits until the cancel has gone out.
    if (!serverCancel_ || cancelSent_->exchange(true))
        return;
    std::thread([cancel = serverCancel_, sent = cancelSent_, job] {
        if (!job->done) {
            char error[256];
            PQcancel(cancel.get(), error, int(sizeof error));
        }
        *sent = false;
    }).detach();
}

void Connection::awaitCancelSettled() {
    // A cancel the server holds is not waited for long: its wait drops the session meanwhile.
    QElapsedTimer waited;
    waited.start();
    while (cancelSent_->load() && waited.elapsed() < kDropAfterCancelMs * 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Connection::dropSession() {
    std::lock_guard lock(handleMutex_);
    if (serverSocket_ >= 0)
        ::shutdown(serverSocket_, SHUT_RDWR);
}

// What the session's failure after it was dropped said is not what happened: the server did not answer.
void Connection::noteNotAnswering() {
    std::lock_guard lock(stateMutex_);
    bindDue_ = true;
    if (!unreachableSince_.isValid())
        unreachableSince_ = QDateTime::currentDateTime();
    unreachableFault_ = DatabaseFault::NotAnswering;
}

// On the connection's thread: a statement of a wait given up is not sent at all.
void Connection::refuseIfGivenUp() {
    awaitCancelSettled();
    const StatementJob* job = thread_->running();
    if (!job)
        return;
    const WaitEnd ended = job->ended;
    if (ended != WaitEnd::None)
        failUnreachable(ended == WaitEnd::Cancelled ? DatabaseFault::Cancelled : DatabaseFault::NotAnswering);
}

int Connection::sqliteBusyWait(void* connection, int attempt) {
    auto* c = static_cast<Connection*>(connection);
    if (attempt == 0)
        c->busyWaited_.start();
    const StatementJob* job = c->thread_->running();
    if (job && job->ended != WaitEnd::None)
        return 0;
    const qint64 left = c->appliedWaitMs_ - c->busyWaited_.elapsed();
    if (left <= 0)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(qMin<qint64>(left, 10)));
    return 1;
}

} // namespace qx
