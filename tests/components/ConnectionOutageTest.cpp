// What the connection does when the database cannot be reached: the failure is an ordinary,
// plainly worded condition; a lost session is reopened before the next statement outside a
// transaction and nothing is replayed inside one; polls give up quickly; a statement past the
// command's wait is cancelled; read-only procedures take no write lock.
#include "ForeignLock.h"
#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/Procedures.h"

#include <QDir>
#include <QElapsedTimer>

#include <functional>

using namespace qx;
using namespace qx::test;

namespace {

TEST(DatabaseFaultTest, ClassifiesWhatTheDriversSay) {
    struct Case {
        Engine engine;
        const char* code;
        const char* text;
        DatabaseFault fault;
    };
    const Case cases[] = {
        {Engine::PostgreSQL, "57P01", "FATAL: terminating connection due to administrator command", DatabaseFault::ConnectionLost},
        {Engine::PostgreSQL, "57P02", "crash shutdown", DatabaseFault::ConnectionLost},
        {Engine::PostgreSQL, "57P03", "the database system is starting up", DatabaseFault::ServerUnreachable},
        {Engine::PostgreSQL, "08006", "connection failure", DatabaseFault::ConnectionLost},
        {Engine::PostgreSQL, "08001", "could not connect", DatabaseFault::ServerUnreachable},
        {Engine::PostgreSQL, "", "no connection to the server\n", DatabaseFault::ConnectionLost},
        {Engine::PostgreSQL, "", "server closed the connection unexpectedly", DatabaseFault::ConnectionLost},
        {Engine::PostgreSQL, "", "connection to server on socket \"/tmp/x\" failed: Connection refused",
         DatabaseFault::ServerUnreachable},
        {Engine::PostgreSQL, "53100", "could not extend file: No space left on device", DatabaseFault::DiskFull},
        {Engine::PostgreSQL, "42P01", "relation \"tbx\" does not exist", DatabaseFault::None},
        {Engine::PostgreSQL, "57014", "canceling statement due to statement timeout", DatabaseFault::None},
        {Engine::PostgreSQL, "57014", "ERROR:  canceling statement due to user request", DatabaseFault::Cancelled},
        {Engine::PostgreSQL, "23505", "duplicate key value violates unique constraint", DatabaseFault::None},
        {Engine::PostgreSQL, "25006", "cannot execute INSERT in a read-only transaction", DatabaseFault::ReadOnly},
        {Engine::SQLite, "5", "database is locked", DatabaseFault::Locked},
        {Engine::SQLite, "13", "database or disk is full", DatabaseFault::DiskFull},
        {Engine::SQLite, "10", "disk I/O error", DatabaseFault::ReadWrite},
        {Engine::SQLite, "266", "disk I/O error", DatabaseFault::ReadWrite},  // an extended I/O code
        {Engine::SQLite, "1", "no such table: tbx", DatabaseFault::None},
        {Engine::SQLite, "19", "UNIQUE constraint failed", DatabaseFault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(classifyDatabaseFault(c.engine, QString::fromLatin1(c.code), QString::fromLatin1(c.text)), c.fault);
    }
}

// Only reads; a write in it is refused on both engines.
const ProcedureRegistration outageReadOnlyCount{
    {QStringLiteral("Test_OutageCount"), {},
     [](Connection& c, ProcArgs&) -> std::optional<Recordset> {
         return c.query(QStringLiteral("SELECT COUNT(*) AS n FROM tbOutageProbe"));
     },
     true}};
const ProcedureRegistration outageReadOnlyWrite{
    {QStringLiteral("Test_OutageWriteInReadOnly"), {},
     [](Connection& c, ProcArgs&) -> std::optional<Recordset> {
         c.execute(QStringLiteral("INSERT INTO tbOutageProbe (Name) VALUES ('x')"));
         return std::nullopt;
     },
     true}};

class ConnectionOutageTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        db().executeScript(QStringLiteral("CREATE TABLE tbOutageProbe (Name TEXT)"));
        db().execute(QStringLiteral("INSERT INTO tbOutageProbe (Name) VALUES ('a')"));
    }
    QString inventoryFile() { return QDir(db().url().sqliteDir).filePath(QStringLiteral("inventory.db")); }
    // Ends this connection's server session from another one, as an administrator would.
    void terminateSession() {
        const QString pid = db().query(QStringLiteral("SELECT pg_backend_pid()")).value(0).toString();
        testDatabase().openAnother()->query(QStringLiteral("SELECT pg_terminate_backend(?::int)"), {pid});
    }
    int rows() { return db().query(QStringLiteral("SELECT COUNT(*) FROM tbOutageProbe")).value(0).toInt(); }
};

TEST_P(ConnectionOutageTest, AReadOnlyProcedureRefusesAWrite) {
    EXPECT_THROW(db().callProcedure(QStringLiteral("Test_OutageWriteInReadOnly")), AppError);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(rows(), 1);
}

// A killed session: the statement that meets it fails plainly, the next one outside a transaction
// runs on a new session. Inside a transaction nothing is replayed: the whole transaction fails.
TEST_P(ConnectionOutageTest, ALostSessionReopensOutsideATransactionOnly) {
    if (db().isSQLite())
        GTEST_SKIP() << "the embedded files have no session to lose";
    terminateSession();
    try {
        db().query(QStringLiteral("SELECT COUNT(*) FROM tbOutageProbe"));
        FAIL() << "the killed session answered";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.databaseUnreachable());
        EXPECT_TRUE(e.ordinary());
        EXPECT_EQ(e.description(), QStringLiteral("The connection to the database server was lost."));
    }
    EXPECT_TRUE(db().unreachableSince().isValid());
    EXPECT_EQ(rows(), 1) << "reopened by itself";
    EXPECT_FALSE(db().unreachableSince().isValid());
    EXPECT_TRUE(db().reachableAgainAt().isValid());

    {
        Transaction tx(db());
        db().execute(QStringLiteral("INSERT INTO tbOutageProbe (Name) VALUES ('b')"));
        terminateSession();
        EXPECT_THROW(db().execute(QStringLiteral("INSERT INTO tbOutageProbe (Name) VALUES ('c')")), AppError);
        EXPECT_THROW(db().execute(QStringLiteral("INSERT INTO tbOutageProbe (Name) VALUES ('d')")), AppError)
            << "no new session inside the transaction";
        try {
            tx.commit();
            ADD_FAILURE() << "a COMMIT on a session reopened for it answered as if it had committed";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.databaseUnreachable());
            EXPECT_FALSE(e.commitUnconfirmed()) << "the session was known lost before the COMMIT";
        }
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(rows(), 1) << "nothing of the transaction stays, nothing replayed";
}

// The first thing to meet a killed session may be the preparing of a statement, a kept one bound
// by name included: it is told lost, never as a fault of the statement.
TEST_P(ConnectionOutageTest, ALostSessionMetWhilePreparingIsToldLost) {
    if (db().isSQLite())
        GTEST_SKIP() << "the embedded files have no session to lose";
    const QString byName = QStringLiteral("SELECT COUNT(*) FROM tbOutageProbe WHERE Name = :name");
    const QVariantMap name{{QStringLiteral("name"), QStringLiteral("a")}};
    const std::function<void()> firstAfterTheKill[] = {
        [&] { db().query(byName, name); },  // kept from before, prepared again for its names
        [&] { db().openCursor(QStringLiteral("SELECT Name FROM tbOutageProbe")); },
    };
    for (const auto& statement : firstAfterTheKill) {
        db().query(byName, name);
        Transaction tx(db());
        terminateSession();
        try {
            statement();
            ADD_FAILURE() << "the killed session answered";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.databaseUnreachable()) << e.description().toStdString();
        }
    }
    EXPECT_EQ(rows(), 1) << "reopened by itself";
}

// Another program holds the embedded files: a poll gives up after a short wait, a command after
// its own; both are told plainly. While another workstation only writes, a read-only procedure
// still reads.
TEST_P(ConnectionOutageTest, PollsGiveUpQuicklyOnALockedFile) {
    if (!db().isSQLite())
        GTEST_SKIP() << "a file lock is the embedded databases'";
    db().setLockWaitMs(1500);
    {
        ForeignLock writing(inventoryFile(), ForeignLock::Writing);
        ASSERT_TRUE(writing.held());
        PollScope poll;
        EXPECT_EQ(db().callProcedure(QStringLiteral("Test_OutageCount"))->value(0).toInt(), 1);
    }
    ForeignLock exclusive(inventoryFile());
    ASSERT_TRUE(exclusive.held());
    const auto waitOf = [&](bool asPoll) {
        std::optional<PollScope> poll;
        if (asPoll)
            poll.emplace();
        QElapsedTimer clock;
        clock.start();
        try {
            db().callProcedure(QStringLiteral("Test_OutageCount"));
            ADD_FAILURE() << "read through an exclusive lock";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.databaseUnreachable());
            EXPECT_EQ(e.description(),
                      QStringLiteral("The database is in use by another program and did not become free in time."));
        }
        return clock.elapsed();
    };
    EXPECT_LT(waitOf(true), 1000) << "a poll gives up within a second";
    EXPECT_GE(waitOf(false), 1500) << "a command waits its full lock wait";
    exclusive.release();
    {
        PollScope poll;
        EXPECT_TRUE(db().checkReachable());
    }
    EXPECT_FALSE(db().unreachableSince().isValid());
}

// A statement that runs past the command's wait on a server that still answers: its cancel is asked
// for and honoured (the session kept, nothing reopened), and the command is told as an outage.
TEST_P(ConnectionOutageTest, AStatementPastTheWaitIsCancelledAndTheSessionKept) {
    const QString longStatement =
        db().isSQLite()
            ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) "
                             "SELECT COUNT(*) FROM n")
            : QStringLiteral("SELECT pg_sleep(20)");
    const QString session = db().isSQLite() ? QString() : QStringLiteral("SELECT pg_backend_pid()");
    const QString before = session.isEmpty() ? QString() : db().query(session).value(0).toString();
    db().setWaitLimitMs(400);
    QElapsedTimer clock;
    clock.start();
    try {
        db().query(longStatement);
        ADD_FAILURE() << "the statement ran to its end";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.databaseUnreachable());
        EXPECT_EQ(e.description(), QStringLiteral("The database server did not answer in time."));
    }
    EXPECT_LT(clock.elapsed(), db().isSQLite() ? 2500 : 1300) << "given up at the wait, not at the statement's end";
    EXPECT_FALSE(db().commandWaiting());
    db().setWaitLimitMs(30000);
    EXPECT_EQ(rows(), 1);
    if (!session.isEmpty()) {
        EXPECT_EQ(db().query(session).value(0).toString(), before) << "the server cancelled; nothing was dropped";
    }
}

QX_ON_BOTH_ENGINES(ConnectionOutageTest);

} // namespace
