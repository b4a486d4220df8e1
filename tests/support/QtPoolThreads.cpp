#include "QtPoolThreads.h"

#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace qx::test {

#if defined(__SANITIZE_THREAD__)
namespace {
// Leaves the thread's accesses unwatched until it ends: a thread may not end so.
struct UnwatchedThread {
    UnwatchedThread() { __tsan_ignore_thread_begin(); }
    ~UnwatchedThread() { __tsan_ignore_thread_end(); }
};
} // namespace
#endif

void IgnoreQtPoolThreadsUnderThreadSanitizer() {
#if defined(__SANITIZE_THREAD__)
    QThreadPool& pool = *QThreadPool::globalInstance();
    // A thread that expired would be started again later, and watched.
    pool.setExpiryTimeout(-1);
    struct Started {
        std::mutex mutex;
        std::condition_variable changed;
        int running = 0;
    };
    const auto started = std::make_shared<Started>();
    const int threads = pool.maxThreadCount();
    // Each task holds its thread until all are running, so that the pool starts every one of them
    // and each thread runs one of them first.
    for (int i = 0; i < threads; ++i)
        pool.start([started, threads] {
            thread_local UnwatchedThread unwatched;
            std::unique_lock lock(started->mutex);
            ++started->running;
            started->changed.notify_all();
            started->changed.wait_for(lock, std::chrono::seconds(30), [&] { return started->running >= threads; });
        });
    std::unique_lock lock(started->mutex);
    started->changed.wait_for(lock, std::chrono::seconds(30), [&] { return started->running >= threads; });
#endif
}

} // namespace qx::test
