#include "RandomActionWalk.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace qx::test {
namespace {

// A short walk under one fixed seed over every window and the main window's commands: no end of
// the program, no exception out of a handler, no hang, on every charging screen what is shown is
// what is billed, and the stock card, the document numbers and the money still sound afterwards.
// bench/bench_random_actions walks longer under any seed, with a printer or without.
class RandomWalkEnginesTest : public ::testing::TestWithParam<Engine> {};

TEST_P(RandomWalkEnginesTest, AFixedSeedWalksEveryWindowAndLeavesTheDataSound) {
    if (GetParam() == Engine::PostgreSQL && !TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available";
    RandomWalkOptions options;
    options.seed = 94;
    options.stepsPerWindow = 8;
    options.nestedSteps = 3;
    options.mainWindowSteps = 30;
    options.watchdogSeconds = 60;
    const RandomWalkResult result = RunRandomWalk(GetParam(), options);
    EXPECT_TRUE(result.failures.isEmpty()) << result.failures.size() << " failures\n"
                                           << result.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(result.windows, 50);
    EXPECT_GT(result.actions, 400);
    EXPECT_GT(result.messageBoxes, 20);
    // The oracle read the charging screens the walk worked on.
    EXPECT_GE(result.chargingActions.size(), 6) << QStringList(result.chargingActions.keys()).join(u',').toStdString();
}

QX_ON_BOTH_ENGINES(RandomWalkEnginesTest);

// The charging screens at a site that asks each item's dispensing location, another patient
// looked up over entered lines: every line is posted for the patient and at the place it was
// taken for, as well as at what it showed.
TEST(RandomActionTest, LinesAreBilledToWhomAndFromWhereTheyWereTaken) {
    RandomWalkOptions options;
    options.seed = 300;
    options.stepsPerWindow = 40;
    options.nestedSteps = 13;
    options.locationChooser = true;
    options.windows = {QStringLiteral("mnuManualInPatient"),  QStringLiteral("mnuManualOutPatient"),
                       QStringLiteral("mnuCompanyMeds"),      QStringLiteral("mnuCompanyOut"),
                       QStringLiteral("mnuEmployeesMeds"),    QStringLiteral("mnuPostInPatient"),
                       QStringLiteral("mnuPostOutPatient"),   QStringLiteral("mnuPending.frmCommEntry"),
                       QStringLiteral("mnuAutoDispense"),     QStringLiteral("mnuPreviousPres")};
    options.watchdogSeconds = 60;
    const RandomWalkResult result = RunRandomWalk(Engine::SQLite, options);
    EXPECT_TRUE(result.failures.isEmpty()) << result.failures.size() << " failures\n"
                                           << result.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(result.chargingDocuments.isEmpty());
}

// Seed 94 of the walk with every embedded file held by another program: the two windows whose load
// met the database away were shown all the same and ended the program at their first command. A
// window asked for by a command that told the database away is not shown.
TEST(RandomActionTest, WindowsOpenedWithTheDatabaseAwayAreNotShownHalfLoaded) {
    RandomWalkOptions options;
    options.seed = 94;
    options.stepsPerWindow = 6;
    options.databaseAway = true;
    options.windows = {QStringLiteral("frmPostReturn"), QStringLiteral("mnuProcessTranscription")};
    options.watchdogSeconds = 60;
    const RandomWalkResult result = RunRandomWalk(Engine::SQLite, options);
    EXPECT_TRUE(result.failures.isEmpty()) << result.failures.size() << " failures\n"
                                           << result.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.windows, 2);
}

// The idle lock due every second while the windows' commands wait on files another program holds:
// the lock screen comes only between commands, and nothing ends the program.
TEST(RandomActionTest, AnIdleLockShorterThanTheWaitsEndsNothing) {
    RandomWalkOptions options;
    options.seed = 95;
    options.stepsPerWindow = 6;
    options.databaseAway = true;
    options.idleLockSeconds = 0;
    options.windows = {QStringLiteral("frmPostReturn"), QStringLiteral("mnuProcessTranscription"),
                       QStringLiteral("mnuPostOutPatient")};
    options.watchdogSeconds = 60;
    const RandomWalkResult result = RunRandomWalk(Engine::SQLite, options);
    EXPECT_TRUE(result.failures.isEmpty()) << result.failures.size() << " failures\n"
                                           << result.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(result.lockScreens, 0) << "the lock never came due";
}

} // namespace
} // namespace qx::test
