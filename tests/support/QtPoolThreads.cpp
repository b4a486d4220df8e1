#include "QtPoolThreads.h"

#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#include <cstring>
#include <dlfcn.h>
#include <sys/prctl.h>
#include <cstdarg>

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

} // namespace qx::test

#if defined(__SANITIZE_THREAD__)
// A thread Qt starts for one of its own classes names itself after that class as it starts, on
// that thread; the program's threads never name themselves. The threads of the classes below run
// nothing of the program's and post their results with Qt's own locks: they are left unwatched
// from there on. Stands before ThreadSanitizer's own prctl, to which it passes the call on.
extern "C" int prctl(int option, ...) {
    va_list args;
    va_start(args, option);
    const unsigned long arg2 = va_arg(args, unsigned long);
    const unsigned long arg3 = va_arg(args, unsigned long);
    const unsigned long arg4 = va_arg(args, unsigned long);
    const unsigned long arg5 = va_arg(args, unsigned long);
    va_end(args);
    static const char* const qtOwnThreads[] = {
        "QFileInfoGatherer",  // a file dialog's listing of folders
    };
    if (option == PR_SET_NAME && arg2 != 0)
        for (const char* name : qtOwnThreads)
            if (std::strcmp(reinterpret_cast<const char*>(arg2), name) == 0) {
                thread_local qx::test::UnwatchedThread unwatched;
                break;
            }
    using Prctl = int (*)(int, ...);
    static const auto next = reinterpret_cast<Prctl>(dlsym(RTLD_NEXT, "prctl"));
    return next(option, arg2, arg3, arg4, arg5);
}
#endif

namespace qx::test {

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
