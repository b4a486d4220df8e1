// A primary with a streaming, synchronous standby of the test's own: saves go on through the
// posting service while the primary is stopped as by a power cut and the standby promoted. Every
// save told posted is on the new primary, no number is given twice, and the workstation posts again
// without a restart; a session on the standby before its promotion is told plainly that it takes no
// changes, and takes them once it is promoted.
#include "Builders.h"
#include "InpatientLines.h"
#include "PrivateServer.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/SaveKeys.h"
#include "shell/Session.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <atomic>
#include <thread>

using namespace qx;
using namespace qx::test;

namespace {

class HotStandbyFailoverTest : public DbTest {
protected:
    void SetUp() override {
        server_ = std::make_unique<PrivateServer>();
        if (!server_->usable())
            GTEST_SKIP() << server_->error().toStdString();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* item : {"I1", "I2"})
            addItem(db(), {.itemId = item, .genericId = QStringLiteral("G") + item, .onHand = 1000000});
        ASSERT_TRUE(server_->startStandby()) << server_->error().toStdString();
        // Every COMMIT waits until the standby holds it.
        db().executeScript(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '*'"));
        db().query(QStringLiteral("SELECT pg_reload_conf()"));
        db().executeScript(QStringLiteral("ALTER DATABASE %1 SET synchronous_commit = on").arg(db().url().dbname));
        gEmployeeCode = QStringLiteral("E001");
        SaveKeys::instance().reset();
    }
    void TearDown() override {
        gEmployeeCode.clear();
        SaveKeys::instance().reset();
        DbTest::TearDown();
        server_.reset();
    }
    std::unique_ptr<PrivateServer> server_;
    ScriptedPlatform platform;
};

TEST_P(HotStandbyFailoverTest, SavesToldPostedSurviveTheFailoverAndNoNumberIsGivenTwice) {
    auto workstation = Connection::open(server_->bothServersUrl(db().url().dbname));
    workstation->setHostId(QStringLiteral("TESTHOST"));
    auto onStandby =
        Connection::open(server_->bothServersUrl(db().url().dbname) + QStringLiteral("&target_session_attrs=standby"));

    // Before the promotion: a session on the standby says so, at once and at a save.
    EXPECT_FALSE(onStandby->acceptsChanges());
    EXPECT_EQ(onStandby->unreachableFault(), DatabaseFault::Standby);
    try {
        postTwoInpatientLines(*onStandby);
        ADD_FAILURE() << "the standby took a save";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.databaseUnreachable());
        EXPECT_EQ(e.description(), QStringLiteral("The database server accepts no changes now: it is a standby."));
    }

    QStringList toldPosted;
    int refused = 0;
    std::atomic<int> posted{0};
    std::atomic<bool> failedOver{false};
    std::string failoverError;
    std::thread failover([&] {
        while (posted < 15)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!server_->stopHard() || !server_->promoteStandby())
            failoverError = server_->error().toStdString();
        failedOver = true;
    });
    int postedAfter = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && postedAfter < 10) {
        const bool after = failedOver;
        try {
            toldPosted << postTwoInpatientLines(*workstation);
            ++posted;
            postedAfter += after ? 1 : 0;
        } catch (const AppError& e) {
            ++refused;
            if (e.savedBefore()) {
                toldPosted << SaveKeys::instance().refusedAsSavedBefore(*workstation).numbers;
                continue;
            }
            EXPECT_TRUE(e.databaseUnreachable()) << e.description().toStdString();
        }
    }
    failover.join();
    ASSERT_EQ(failoverError, "");
    EXPECT_EQ(postedAfter, 10) << "the workstation posts again on the promoted standby";
    EXPECT_GE(posted.load(), 25);

    EXPECT_EQ(QSet<QString>(toldPosted.begin(), toldPosted.end()).size(), toldPosted.size()) << "a number told twice";
    const Recordset slips = workstation->query(
        QStringLiteral("SELECT RefNum, COUNT(*) AS n, MIN(IdNum) AS who FROM tbInvStockCard GROUP BY RefNum"));
    QHash<QString, qint64> linesOf;
    for (int row = 0; row < slips.recordCount(); ++row) {
        EXPECT_EQ(slips.valueAt(row, 1).toLongLong(), 2) << "number given twice: " << slips.valueAt(row, 0).toString().toStdString();
        linesOf.insert(slips.valueAt(row, 0).toString(), slips.valueAt(row, 1).toLongLong());
    }
    for (const QString& number : toldPosted)
        EXPECT_TRUE(linesOf.contains(number)) << "told posted, missing on the new primary: " << number.toStdString();

    // The session that was on the standby takes changes now, without being opened again.
    SaveKeys::instance().reset();
    EXPECT_NO_THROW(postTwoInpatientLines(*onStandby));
    EXPECT_TRUE(onStandby->acceptsChanges());
    EXPECT_EQ(onStandby->unreachableFault(), DatabaseFault::None);
    RecordProperty("refused", refused);
}

INSTANTIATE_TEST_SUITE_P(Engines, HotStandbyFailoverTest, ::testing::Values(Engine::PostgreSQL), engineName);

} // namespace
