#pragma once
#include "components/DatabaseUrl.h"
#include "components/PollScope.h"
#include "components/PostgresStatements.h"
#include "components/Recordset.h"
#include "components/RowCursor.h"
#include "components/StatementThread.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

class QSqlQuery;
struct sqlite3;
struct pg_cancel;

namespace qx {

class StatementCache;

// The hospital databases, by the schema names that SQL text qualifies them with.
// INVENTORY is the default and stays unqualified.
inline const QStringList& hospitalDatabases() {
    static const QStringList names{QStringLiteral("billing"),    QStringLiteral("patient_data"),
                                   QStringLiteral("build_file"), QStringLiteral("station"),
                                   QStringLiteral("password"),   QStringLiteral("radiology")};
    return names;
}

// Why a statement failed when the fault lies with reaching the database, not with the statement.
enum class DatabaseFault {
    None,
    ConnectionLost,     // the server session is gone (server restarted, connection killed or cut)
    ServerUnreachable,  // no session could be opened
    Locked,             // another program held the database past the wait
    DiskFull,
    ReadWrite,          // the files could not be read or written
    NotAnswering,       // the server neither answered nor refused within the wait
    Cancelled,          // the user stopped waiting
    Standby,            // the server answers but takes no changes: it is a standby
    ReadOnly,           // the server answers but takes no changes: it is set to read only
};
// Classifies a failure from the driver's native code (PostgreSQL: SQLSTATE; SQLite: result code)
// and its text.
DatabaseFault classifyDatabaseFault(Engine engine, const QString& nativeCode, const QString& text);
// The plain sentence a user is told for a fault (no statement, procedure or line in it).
QString databaseFaultText(DatabaseFault fault);


// How long a poll waits for its answer on the window's thread before it is given up (a little more
// than the poll's own wait, which a live server keeps).
constexpr int kPollAnswerMs = kPollWaitMs + 250;
// What a command that waits longer than a moment shows.
inline const QString kWaitingForDatabaseText = QStringLiteral("Waiting for the database server\u2026");

// The one connection the whole program shares. Values are always bound; date-times are
// written as "yyyy-MM-dd hh:mm:ss" text on both engines so that they read back unchanged
// whatever the client's time zone.
//
// Its driver lives on a thread of its own, so that no statement holds the window: a command's
// statement that takes longer than a moment shows kWaitingForDatabaseText with a Cancel (the
// WaitNotice service) while the window goes on painting, and is given up after waitLimitMs() or on
// Cancel (the server's statement cancelled, the session dropped when it does not answer that
// either; SQLite's lock wait interrupted), told as any unreachable database. A poll waits
// kPollAnswerMs at most and is then abandoned. One command waits at a time: a statement asked for
// while another command waits is refused plainly, a poll at once.
class Connection {
public:
    // Opens the databases at `url`; throws AppError when they cannot be reached.
    static std::unique_ptr<Connection> open(const QString& url);
    // The same, for the workstation: embedded databases that are not there yet are not created
    // (the error says how to create them).
    static std::unique_ptr<Connection> openExisting(const QString& url);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Engine engine() const { return url_.engine; }
    bool isSQLite() const { return url_.engine == Engine::SQLite; }
    const DatabaseUrl& url() const { return url_; }
    QString connectionString() const { return url_.toString(); }
    bool isOpen() const;
    // Closes and opens the databases again (a new server session), e.g. after the server went
    // away; statements prepared on the old session are forgotten. Not allowed inside a transaction.
    void reconnect();

    // A statement that fails because the database cannot be reached or used raises an ordinary
    // AppError (databaseUnreachable) told in plain words. A lost session is reopened by itself
    // before the next statement outside a transaction; inside one nothing is replayed: the
    // transaction fails whole. A COMMIT whose answer was lost raises commitUnconfirmed.
    //
    // Since when the last statements failed that way (invalid while the database answers), and
    // when it answered again after such a failure (invalid before any).
    QDateTime unreachableSince() const;
    QDateTime reachableAgainAt() const;
    // What the outage under way began with (None while the database answers); Standby or ReadOnly
    // while the server answers but takes no changes, which counts as unreachable for saves.
    DatabaseFault unreachableFault() const;
    // Whether the server took changes at its last answer (a standby, or a server set to read only,
    // does not); the embedded files always do.
    bool acceptsChanges() const { return serverReadOnly_ == DatabaseFault::None; }
    // On a shared server, the key of the sign-in this connection's server session is bound to (a
    // login or an unlock made on it binds it there); empty: nobody signed in on it. A session opened
    // again (after an outage, a failover or a restart) is bound again with it, and a session kept
    // through an outage is bound anew, so that an outage never ends a sign-in. Kept in memory only.
    void setSignInKey(const QString& key);
    // The pharmacist was at work at the workstation just now: a session bound again tells the server
    // the idle time counted from here, never the time the server did not answer.
    void noteSignInAtWork();

    // Reopens a lost session and reads every database (SQLite: every file); false when the database
    // still cannot be reached (the failure is recorded as any statement's is). On PostgreSQL any
    // statement answered says the database is back; on SQLite only this does.
    bool checkReachable();
    // How long a statement outside a poll waits for another program's lock on the embedded files
    // (SQLite), in milliseconds.
    int lockWaitMs() const { return lockWaitMs_; }
    void setLockWaitMs(int ms) { lockWaitMs_ = ms; }
    // How long a command waits for the database before the wait is given up on this side (the site's
    // setting Database/WaitSeconds, 30 s when not set), in milliseconds.
    int waitLimitMs() const { return waitLimitMs_; }
    void setWaitLimitMs(int ms) { waitLimitMs_ = ms; }
    // Whether a command is waiting for this connection now.
    bool commandWaiting() const { return commandWaiting_; }

    // Runs a statement that returns rows, fetches them all and frees the statement.
    Recordset query(const QString& sql, const QVariantList& binds = {});
    Recordset query(const QString& sql, const QVariantMap& namedBinds);
    // Runs a statement that changes rows; returns how many it changed.
    int execute(const QString& sql, const QVariantList& binds = {});
    int execute(const QString& sql, const QVariantMap& namedBinds);
    // Runs a statement that returns rows and gives them as they are read (see RowCursor).
    std::unique_ptr<RowCursor> openCursor(const QString& sql, const QVariantMap& namedBinds = {},
                                          CursorPlan plan = CursorPlan::FirstRows);
    // Runs one statement of schema text as it stands (no binding: PostgreSQL refuses DDL through
    // prepare). Text of several statements is refused on both engines.
    void executeScript(const QString& sql);

    // Calls a registered stored procedure by name with values named as the caller names
    // them (matched upper-cased, with or without '@'). Returns its rows, if it has any;
    // output parameters are written to *outputs when given.
    // A procedure declared read-only runs in a transaction that takes no write lock (SQLite: a
    // deferred one; PostgreSQL: READ ONLY), so that polls and look-ups never wait for another
    // workstation's save.
    std::optional<Recordset> callProcedure(const QString& name, const QVariantMap& values = {},
                                           QVariantMap* outputs = nullptr);

    // The shared clock: the server's local time (embedded: this machine's), to the second.
    QDateTime serverNow();
    // Holds the shared clock at `moment` (to the second) until pinned again, so that saves stamp a
    // chosen moment: the demo's history and tests of dated postings. An invalid moment frees it.
    void pinClock(const QDateTime& moment);
    bool clockPinned() const { return pinnedNow_.isValid(); }
    // The workstation id, never empty on a working connection unless set so on purpose.
    QString hostId() const { return hostId_; }
    void setHostId(const QString& id);

    int commandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int seconds);
    // Statements run, and the requests they cost the engine: preparing a statement, running it
    // and freeing it on the server each count one. A statement run again reuses its preparation.
    qint64 statementCount() const { return statements_; }
    qint64 roundTripCount() const { return roundTrips_; }
    // Prepared statements kept for reuse (at most kStatementCacheSize).
    int cachedStatementCount() const;
    static constexpr int kStatementCacheSize = 200;
    bool inTransaction() const { return txDepth_ > 0; }

    // Every save is recorded in the user log, in its own transaction: an outermost transaction that
    // changed rows by work (statementIsWork) or claimed a document's number, and wrote no user-log
    // line, is given one by the recorder just before its COMMIT, with the documents the save named
    // and the handler that made it (the recorder leaves out work no employee does: a schema's
    // migration, the tools); a recorder that fails fails the save. None set: nothing is recorded.
    // Answers the recorder set before.
    using SaveRecorder = std::function<void(Connection&, const QStringList& documents, const QString& handler)>;
    static SaveRecorder setSaveRecorder(SaveRecorder recorder);
    // The user log's writer: a line was written in the open transaction.
    void noteUserLogLine();
    // What the open transaction saves ("charge slip C000123M") and for which patient (his id, or
    // the name of a customer who has none), for its user-log line.
    void noteSavedDocuments(const QString& documents, const QString& patient = QString());
    // The patients noted so far in the open transaction, in order (for the recorder).
    QStringList savedFor() const { return savedFor_; }
    // Whether any connection of the program has a transaction open now.
    static bool anyTransactionOpen();

    // Tests: told the text of each statement run through query, execute, a procedure or a cursor,
    // on the connection's thread (none set: nothing).
    void setStatementSeen(std::function<void(const QString& sql)> seen) { statementSeen_ = std::move(seen); }
    // Tests: asked at each outermost COMMIT whether its answer is lost, after the server committed
    // or before it did; a lost answer leaves the session lost, as a network cut would.
    // FilesFailedAfterCommitting: the embedded files committed, then answered an I/O error (a
    // folder whose sync fails).
    enum class CommitAnswer { Given, LostAfterCommitting, LostBeforeCommitting, FilesFailedAfterCommitting };
    void setCommitAnswer(std::function<CommitAnswer()> answer) { commitAnswer_ = std::move(answer); }
    // Tests: a statement run through query or execute for which `fault` says true fails as on a
    // lost connection, on the connection's thread.
    void setStatementFault(std::function<bool(const QString& sql)> fault) { statementFault_ = std::move(fault); }

    // Whether the server session of a COMMIT whose answer was lost is still committing (PostgreSQL:
    // held by a synchronous standby that does not answer); what it saved is not seen until it ends.
    bool abandonedCommitRunning();

    // Whether `column` exists on `table` of `schema` ("" for INVENTORY).
    bool columnExists(const QString& schema, const QString& table, const QString& column);

    QSqlDatabase& database() { return db_; }

private:
    // Runs `work` on the connection's thread (at once when already there) and gives its result.
    template <typename F>
    auto onConnectionThread(F work) -> decltype(work());
    void perform(const std::shared_ptr<StatementJob>& job);
    void waitForPoll(const std::shared_ptr<StatementJob>& job);
    void waitForCommand(const std::shared_ptr<StatementJob>& job);
    // Gives up waiting for `job`: the engine is interrupted (and the session dropped when `dropNow`).
    void giveUp(const std::shared_ptr<StatementJob>& job, WaitEnd why, bool dropNow);
    // On the connection's thread, before a statement: a cancel sent for an earlier statement has
    // reached the server (or was given up), so that it never falls on this one.
    void awaitCancelSettled();
    void dropSession();
    void noteNotAnswering();
    void refuseIfGivenUp();
    void rememberHandles();
    void forgetHandles();
    static int sqliteBusyWait(void* connection, int attempt);
    // The work of the public calls of the same names, on the connection's thread.
    bool readEveryDatabase();
    void noteReachableAgain();
    std::unique_ptr<RowCursor> startCursor(const QString& sql, const QVariantMap& namedBinds, CursorPlan plan);
    std::unique_ptr<RowCursor> startServerCursor(const QString& sql, const QVariantMap& namedBinds, CursorPlan plan);
    // Makes `cursor` the connection's open one, read ahead before anything else runs; or, on the
    // embedded files outside a transaction, one read beside the other statements.
    std::unique_ptr<RowCursor> keepCursor(std::unique_ptr<RowCursor> cursor);
    // The session a server's report reads on outside any transaction, opened with the first such
    // report: a report left open never holds up the statements of this one.
    Connection& reportSession();
    void runScript(const QString& sql);
    void runOneServerStatement(const QString& sql);
    std::optional<Recordset> runProcedure(const QString& name, const QVariantMap& values, QVariantMap* outputs);
    void beginOutermost(bool readOnly, bool workTables);
    void commitOutermost();
    // Before an outermost COMMIT: the recorder's line, when the save wrote work and none.
    void recordSave();
    friend class Transaction;
    friend class RowCursor;
    explicit Connection(const DatabaseUrl& url);
    void openDatabases();
    void closeDatabases();
    void openSqlite();
    void registerUnicodeCaseFolding();
    void openPostgres();
    // Before a statement: reopens a lost session and sets the waits of a poll or a command, both
    // only outside a transaction.
    void beforeStatement();
    void applyWaits();
    void reopenLost();
    void reachServerStepByStep();
    void noteAnswered();
    // Standby or ReadOnly when the session's server takes no changes now, as it last reported.
    DatabaseFault readOnlyFault() const;
    [[noreturn]] void failStatement(const QString& sql, const QSqlError& error);
    [[noreturn]] void failPrepare(const QString& sql, const QSqlError& error);
    [[noreturn]] void failUnreachable(DatabaseFault fault);
    bool sessionBroken() const;
    void nameSession();
    // Binds the server session to the sign-in again (see setSignInKey), on the connection's thread
    // outside a transaction.
    void bindSignIn();
    // Before any statement: its values checked, the session ready; whether it writes work.
    bool beforeRun(const QString& sql, const QVariantList* binds, const QVariantMap* named);
    QSqlQuery& run(const QString& sql, const QVariantList* binds, const QVariantMap* named);
    PostgresStatements::Outcome runOnServer(const QString& sql, const QVariantList* binds, const QVariantMap* named);
    Recordset runRows(const QString& sql, const QVariantList* binds, const QVariantMap* named);
    int runChange(const QString& sql, const QVariantList* binds, const QVariantMap* named);
    // A command's write of work outside any transaction is a save of its own: it runs in a
    // transaction of its own, so that its user-log line (SaveRecorder) goes with it.
    bool writesAsASaveOfItsOwn(const QString& sql) const;
    template <typename F>
    auto asASaveOfItsOwn(F&& statement) -> decltype(statement());
    // Every row of a statement just run, then the statement finished.
    Recordset fetchAll(QSqlQuery& q);
    QSqlQuery& prepared(const QString& sql, bool* wasKept = nullptr);
    void forgetPreparedStatements();
    void runPlain(const QString& sql);
    void bindNamed(QSqlQuery& q, const QVariantMap& named);
    // Reads the open cursor's remaining rows ahead so that the connection can run something else.
    void settleCursor();
    // Reads ahead the cursors read beside other statements too: before the files close or their
    // schema changes.
    void settleEveryCursor();
    // Lets go of a cursor's statement on the connection's thread (from another thread: queued there,
    // not waited for).
    void releaseCursor(const std::shared_ptr<RowCursor::State>& cursor);
    [[noreturn]] void fail(const QString& what, const QString& sql, const QString& detail) const;
    void beginTransaction(bool readOnly = false, bool workTables = false);
    void commitTransaction();
    void rollbackTransaction();

    DatabaseUrl url_;
    QString name_;
    QSqlDatabase db_;
    QString hostId_;
    QDateTime pinnedNow_;
    int commandTimeout_ = 240;
    qint64 statements_ = 0;
    qint64 roundTrips_ = 0;
    std::unique_ptr<StatementCache> cache_;  // the embedded engine's
    std::unique_ptr<PostgresStatements> serverStatements_;
    std::shared_ptr<RowCursor::State> cursor_;  // the connection's thread's only
    std::atomic<bool> cursorOpen_{false};
    std::vector<std::weak_ptr<RowCursor::State>> readsBeside_;  // the connection's thread's only
    std::unique_ptr<Connection> reports_;  // the caller's thread's
    bool forReports_ = false;
    std::function<void(const QString& sql)> statementSeen_;
    std::function<CommitAnswer()> commitAnswer_;
    std::function<bool(const QString& sql)> statementFault_;
    std::atomic<int> txDepth_{0};
    bool rollbackOnly_ = false;
    bool lost_ = false;
    bool readOnlyTx_ = false;
    bool workTablesTx_ = false;  // the open transaction writes only temporary work tables
    bool txByPoll_ = false;  // the open transaction is a poll's own
    // What the open transaction did for its user-log line (see SaveRecorder).
    bool workWritten_ = false;
    bool userLogWritten_ = false;
    QStringList savedDocuments_;
    QStringList savedFor_;
    QElapsedTimer pollAbandoned_;  // since the last poll was given up (window's thread)
    mutable std::mutex stateMutex_;  // the outage's state, read by the window while the thread works
    QDateTime unreachableSince_;
    QDateTime reachableAgainAt_;
    QString signInKey_;
    QElapsedTimer signInAtWork_;
    bool bindDue_ = false;  // an outage was met since the session was last bound
    DatabaseFault unreachableFault_ = DatabaseFault::None;
    QElapsedTimer lastReopenTry_;
    std::atomic<int> lockWaitMs_{30000};
    std::atomic<int> waitLimitMs_{30000};
    int appliedWaitMs_ = -1;  // the wait the session has now; -1: not known
    QElapsedTimer busyWaited_;
    std::atomic<bool> commandWaiting_{false};
    bool committing_ = false;  // the window's thread waits for the outermost COMMIT
    std::atomic<bool> open_{false};
    // What the window's thread needs to interrupt the engine while the connection's thread waits in it.
    std::mutex handleMutex_;
    sqlite3* sqliteEngine_ = nullptr;
    int serverSocket_ = -1;
    std::shared_ptr<pg_cancel> serverCancel_;
    std::shared_ptr<std::atomic<bool>> cancelSent_ = std::make_shared<std::atomic<bool>>(false);
    // A COMMIT is on its way to the server: a wait given up then drops the session rather than
    // cancel it, as a cancelled wait for the synchronous standby would leave the save committed here
    // and missing there.
    std::atomic<bool> commitSent_{false};
    std::atomic<DatabaseFault> serverReadOnly_{DatabaseFault::None};
    std::atomic<int> abandonedCommitPid_{0};  // the server process of the last COMMIT whose answer was lost
    std::unique_ptr<StatementThread> thread_;  // last: it ends before the members its work uses
};

template <typename F>
auto Connection::onConnectionThread(F work) -> decltype(work()) {
    using Result = decltype(work());
    if (thread_->isCurrent())
        return work();
    auto job = std::make_shared<StatementJob>();
    if constexpr (std::is_void_v<Result>) {
        job->work = std::move(work);
        perform(job);
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        job->work = [work = std::move(work), result]() mutable { result->emplace(work()); };
        perform(job);
        return std::move(**result);
    }
}

// One save, one transaction: begins on construction (BEGIN IMMEDIATE on SQLite), commits only
// when told, rolls back otherwise. Nested guards join the outermost one; an inner guard left
// uncommitted dooms the whole transaction.
class Transaction {
public:
    explicit Transaction(Connection& c);
    // A transaction that only reads: it takes no write lock (see callProcedure).
    enum ReadOnlyTag { ReadOnly };
    Transaction(Connection& c, ReadOnlyTag);
    // A transaction that writes only the connection's own temporary work tables (a report's
    // preparation): it takes no lock on the hospital's files, and a COMMIT whose answer is lost is
    // told as the database gone, never as a save not confirmed.
    enum WorkTablesTag { WorkTables };
    Transaction(Connection& c, WorkTablesTag);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& c_;
    bool done_ = false;
};

// A stable id of this workstation: QUILLAX_HOST_ID, else the per-user setting, else the
// machine name upper-cased, at most 10 characters.
QString defaultHostId();

} // namespace qx
