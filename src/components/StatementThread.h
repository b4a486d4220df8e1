#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace qx {

// Why the wait for a statement was given up on the client's side.
enum class WaitEnd { None, Cancelled, TimedOut, Abandoned };

// One piece of database work handed to a connection's own thread, and how it ended.
struct StatementJob {
    std::function<void()> work;
    std::exception_ptr error;
    std::atomic<bool> done{false};
    std::atomic<WaitEnd> ended{WaitEnd::None};
    std::function<void()> wake;  // run on the connection's thread once the work is done
};

// The thread a connection's driver lives on: its work runs there, one job after another, so that
// the window's thread can go on painting (or give up) while the database does not answer.
class StatementThread {
public:
    StatementThread();
    // Runs what is queued, then ends.
    ~StatementThread();
    StatementThread(const StatementThread&) = delete;
    StatementThread& operator=(const StatementThread&) = delete;

    void post(std::shared_ptr<StatementJob> job);
    bool isCurrent() const { return std::this_thread::get_id() == id_; }
    // Nothing queued and nothing running.
    bool idle() const;
    // Waits until `job` is done, at most `ms` milliseconds; true when it is.
    bool waitFor(const StatementJob& job, int ms);
    // The job running now (null between jobs); only meaningful on this thread.
    StatementJob* running() const { return running_; }

private:
    void loop();

    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<std::shared_ptr<StatementJob>> queue_;
    StatementJob* running_ = nullptr;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id id_;
};

} // namespace qx
