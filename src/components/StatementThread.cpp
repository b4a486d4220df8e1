/*
 * Runs posted jobs one at a time on one worker thread started by the constructor. post appends a
 * job under the mutex and wakes the loop. The loop marks the job running and runs it outside the
 * lock, keeping any exception it throws. It then marks the job done under the lock, notifies every
 * waiter and calls the job's wake. idle and waitFor read that same mutex-guarded state.
 */
#include "components/StatementThread.h"

#include <chrono>

namespace qx {

StatementThread::StatementThread() {
    thread_ = std::thread([this] { loop(); });
    id_ = thread_.get_id();
}

StatementThread::~StatementThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    thread_.join();
}

void StatementThread::post(std::shared_ptr<StatementJob> job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    queued_.notify_one();
}

bool StatementThread::idle() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !running_;
}

bool StatementThread::waitFor(const StatementJob& job, int ms) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return job.done.load(); });
}

void StatementThread::loop() {
    for (;;) {
        std::shared_ptr<StatementJob> job;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Once stopping is set the loop keeps draining the queue, and it returns only when
            // nothing is left.
            if (queue_.empty())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            running_ = job.get();
        }
        try {
            job->work();
        } catch (...) {
            job->error = std::current_exception();
        }
        // The work's captures (the caller's values) go with it, on this thread.
        job->work = nullptr;
        {
            std::lock_guard lock(mutex_);
            running_ = nullptr;
            job->done = true;
        }
        finished_.notify_all();
        if (job->wake)
            job->wake();
    }
}

} // namespace qx
