#pragma once

namespace qx::test {

// Qt's global thread pool scales and converts images for it while windows paint, and hands that
// work over with locks of its own that ThreadSanitizer cannot see, so that it reports races between
// those threads which are none; nothing of the program runs on that pool. Under ThreadSanitizer
// every thread of the pool is started here, at once and for good, and each one's own memory
// accesses are left unwatched from its first task on: the program's threads stay watched, and a
// race between two of them is reported as before (elsewhere: nothing). The threads Qt starts for
// some classes of its own (a file dialog's folder listing) post to the window's thread the same way:
// each is left unwatched as it starts (QtPoolThreads.cpp names them).
void IgnoreQtPoolThreadsUnderThreadSanitizer();

} // namespace qx::test
