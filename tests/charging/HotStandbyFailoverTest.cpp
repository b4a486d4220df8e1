// A primary with a streaming, synchronous standby of the test's own: saves go on through the
// posting service while the primary is stopped as by a power cut and the standby promoted. Every
// save told posted is on the new primary, no number is given twice, and the workstation posts again
// without a restart; a session on the standby before its promotion is told plainly that it takes no
// changes, and takes them once it is promoted.
#include "Builders.h"
#include "InpatientLines.h"
#include "PrivateServer.h"
#include "ScriptedPlatform.h"
#include "SourceTree.h"
#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/SaveKeys.h"
#include "shell/Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>
#include <atomic>
#include <thread>

using namespace qx;
using namespace qx::test;

namespace {

// A primary of the test's own whose database's saves wait for a synchronous standby (the test
// servers otherwise run without waiting on commits), with two items to post.
class PrivateServerPostingTest : public DbTest {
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

class HotStandbyFailoverTest : public PrivateServerPostingTest {
protected:
    void SetUp() override {
        PrivateServerPostingTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(server_->startStandby()) << server_->error().toStdString();
        // Every COMMIT waits until the standby holds it.
        db().executeScript(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '*'"));
        db().query(QStringLiteral("SELECT pg_reload_conf()"));
    }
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

// The README's hot-standby steps, each run as written on the server its prompt names ("dbhost$",
// "dbhost2$"), on a primary and a standby of the test's own: the replication role, the copy, the
// standby started, every save waiting for it; then the primary lost and the standby promoted as
// the README says. The standby was given the primary's settings, as the README asks, so it would
// wait for a standby of its own were its promotion step not as written: it posts within 2 s.
class ReadmeStandbyWalkTest : public PrivateServerPostingTest {
protected:
    // The hot-standby commands of the README, in order, with their prompts.
    static QStringList readmeCommands() {
        QFile readme(sourcePath(QStringLiteral("README.md")));
        if (!readme.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype start = text.indexOf(QStringLiteral("**A hot standby.**"));
        const QString section = text.mid(start, text.indexOf(QStringLiteral("**Upgrades.**"), start) - start);
        QStringList commands;
        for (const QString& line : section.split(u'\n'))
            if (line.startsWith(QStringLiteral("    dbhost$ ")) || line.startsWith(QStringLiteral("    dbhost2$ ")))
                commands << line.trimmed();
        return commands;
    }
    // The README's commands of one server's administrator: psql's statements, the standby's
    // server stopped or started, the copy of the primary.
    void run(const QString& prompted) {
        const bool onStandby = prompted.startsWith(QStringLiteral("dbhost2$ "));
        const QStringList words = shellWords(prompted.section(QStringLiteral("$ "), 1));
        SCOPED_TRACE(prompted.toStdString());
        const QStringList asPostgres{QStringLiteral("sudo"), QStringLiteral("-u"), QStringLiteral("postgres")};
        if (words.mid(0, 4) == asPostgres + QStringList{QStringLiteral("psql")}) {
            auto admin = Connection::open(server_->superuserUrl(QStringLiteral("postgres"), onStandby));
            for (qsizetype i = 4; i + 1 < words.size(); i += 2) {
                ASSERT_EQ(words[i], QStringLiteral("-c"));
                if (words[i + 1].startsWith(QStringLiteral("SELECT")))
                    admin->query(words[i + 1]);
                else
                    admin->executeScript(words[i + 1]);
            }
        } else if (words.mid(0, 4) == asPostgres + QStringList{QStringLiteral("pg_basebackup")}) {
            QStringList args;
            for (qsizetype i = 4; i < words.size(); ++i) {
                if (words[i] == QStringLiteral("-D")) {
                    ++i;  // the standby's folder is the test's own
                    continue;
                }
                args << (words[i] == QStringLiteral("dbhost") ? server_->socketDir() : words[i]);
            }
            ASSERT_TRUE(onStandby);
            ASSERT_TRUE(server_->baseBackup(args)) << server_->error().toStdString();
            // Given the same settings as the primary, which may make every save wait.
            QFile conf(server_->standbyDataDir() + QStringLiteral("/postgresql.conf"));
            ASSERT_TRUE(conf.open(QIODevice::Append));
            conf.write("\nsynchronous_standby_names = '*'\n");
        } else if (words == QStringList{QStringLiteral("sudo"), QStringLiteral("systemctl"), QStringLiteral("start"),
                                        QStringLiteral("postgresql@15-main")}) {
            ASSERT_TRUE(onStandby);
            ASSERT_TRUE(server_->startStandbyServer()) << server_->error().toStdString();
        } else if (words.mid(0, 3) != QStringList{QStringLiteral("sudo"), QStringLiteral("systemctl"), QStringLiteral("stop")}) {
            ADD_FAILURE() << "a command the walk does not know";
        }
    }
};

TEST_P(ReadmeStandbyWalkTest, TheReadmeStepsInOrderGiveAStandbyThatTakesOverAndPostsAtOnce) {
    const QStringList commands = readmeCommands();
    ASSERT_EQ(commands.size(), 7);
    std::unique_ptr<Connection> workstation;
    bool alone = false;
    for (const QString& command : commands) {
        const bool promotion = command.contains(QStringLiteral("pg_promote()"));
        if (command.contains(QStringLiteral("synchronous_standby_names = ''")) && !promotion) {
            // The primary's way to go on alone while its standby is down: not part of this walk.
            alone = true;
            continue;
        }
        if (promotion) {
            // A standby just started streams as soon as it has caught up with the primary; until
            // then the primary counts it only as a candidate, however it is named.
            const std::unique_ptr<Connection> primary = Connection::open(server_->superuserUrl(QStringLiteral("postgres")));
            QString syncState;
            QElapsedTimer caughtUp;
            caughtUp.start();
            do {
                const Recordset waits = primary->query(QStringLiteral("SELECT sync_state FROM pg_stat_replication"));
                syncState = waits.eof() ? QString() : waits.text(QStringLiteral("sync_state"));
                if (syncState != QLatin1String("sync"))
                    QThread::msleep(20);
            } while (syncState != QLatin1String("sync") && caughtUp.elapsed() < 20000);
            EXPECT_EQ(syncState, QStringLiteral("sync")) << "saves wait for the standby";
            // A workstation of the README's two-server address.
            workstation = Connection::open(server_->bothServersUrl(db().url().dbname));
            workstation->setHostId(QStringLiteral("TESTHOST"));
            SaveKeys::instance().reset();
            EXPECT_NO_THROW(postTwoInpatientLines(*workstation));
            ASSERT_TRUE(server_->stopHard());
        }
        run(command);
        if (HasFatalFailure())
            return;
    }
    EXPECT_TRUE(alone) << "the README tells how the primary goes on alone";
    ASSERT_TRUE(workstation) << "the README promotes the standby";
    // The workstation, unchanged, posts on the promoted server.
    QElapsedTimer clock;
    clock.start();
    bool posted = false;
    while (!posted && clock.elapsed() < 2000) {
        SaveKeys::instance().reset();
        try {
            postTwoInpatientLines(*workstation);
            posted = true;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.databaseUnreachable()) << e.description().toStdString();
        }
    }
    EXPECT_TRUE(posted) << "no save posted within 2 s of the promotion";
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(workstation->query(QStringLiteral("SELECT COUNT(*) AS n FROM tbInvStockCard")).number(QStringLiteral("n")), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReadmeStandbyWalkTest, ::testing::Values(Engine::PostgreSQL), engineName);

INSTANTIATE_TEST_SUITE_P(Engines, HotStandbyFailoverTest, ::testing::Values(Engine::PostgreSQL), engineName);

} // namespace
