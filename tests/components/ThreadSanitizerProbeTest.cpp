// A race planted between two of the program's threads, run only by scripts/sanitize --thread,
// which expects ThreadSanitizer to report it: the suppressions of the system's libraries must not
// hide a race of the program's own threads that passes through those libraries' code.
#include "components/StatementThread.h"

#include <QString>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>

namespace {

// The window's thread lets go of a text whose characters a statement's job still reads: Qt's own
// code frees them, the program's reads them.
TEST(ThreadSanitizerProbe, DISABLED_ARaceBetweenTwoOfTheProgramsThreadsIsReported) {
    qx::StatementThread statements;
    auto text = std::make_unique<QString>(QString(100, u'x'));
    const QChar* characters = text->constData();
    auto read = std::make_shared<std::atomic<int>>(0);
    auto job = std::make_shared<qx::StatementJob>();
    job->work = [characters, read] { read->store(characters[50].unicode()); };
    statements.post(job);
    text.reset();
    EXPECT_TRUE(statements.waitFor(*job, 10000));
}

} // namespace
