#include "components/Connection.h"
#include "components/CommandWrites.h"
#include "components/AppError.h"
#include "components/PlatformServices.h"
#include "components/PostgresRows.h"
#include "components/ProcedureArgs.h"
#include "components/RowCursor.h"
#include "components/StatementCache.h"
#include "components/TextCut.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <climits>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/socket.h>

namespace qx {

namespace {

std::atomic<int> connectionSerial{0};

// The engine's own handle under a SQLite connection; nullptr on another engine.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(handle.constData())
                                                                          : nullptr;
}

// The libpq connection under a PostgreSQL connection; nullptr on another engine or when closed.
PGconn* postgresHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), "pg_conn*") == 0 ? *static_cast<PGconn* const*>(handle.constData())
                                                                           : nullptr;
}

// libpq's options of every session: a server that does not answer is given up in seconds, and an
// idle connection whose server or network went away is noticed by TCP keepalives rather than after
// the operating system's time-out (Unix sockets ignore the TCP ones).
QString postgresConnectOptions(const DatabaseUrl& url) {
    // The address's own options come last: the server library lets a later one win.
    const QString own = url.connectOptionsText();
    return QStringLiteral("connect_timeout=3;keepalives=1;keepalives_idle=10;keepalives_interval=3;"
                          "keepalives_count=3;tcp_user_timeout=15000") +
           (own.isEmpty() ? QString() : QStringLiteral(";") + own);
}

// Statements run on SQLite that may have written (anything not known to only read), on any
// connection of this thread. A procedure call during which it did not move wrote nothing.
thread_local qint64 sqliteWritingStatements = 0;

// The engine's own statement under a SQLite query; nullptr on another engine.
sqlite3_stmt* sqliteStatement(const QSqlQuery& q) {
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt* const*>(handle.constData());
    return nullptr;
}

bool statementOnlyReads(const QSqlQuery& q) {
    sqlite3_stmt* statement = sqliteStatement(q);
    return statement && sqlite3_stmt_readonly(statement);
}

void countIfWriting(const QSqlQuery& q) {
    sqlite3_stmt* statement = sqliteStatement(q);
    if (statement && sqlite3_stmt_readonly(statement))
        return;
    ++sqliteWritingStatements;
}

// A value of the SQLite row under `statement`, as Qt's driver gives it: whole numbers as 64-bit
// integers, reals as doubles, blobs as bytes, Null as a null text.
QVariant sqliteValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return QByteArray(bytes, sqlite3_column_bytes(statement, column));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
    }
    }
}

const char* const kDateTimeText = "yyyy-MM-dd hh:mm:ss";

// Values go to both engines in one shape: date-times as text in the one format the layer
// reads, flags as 0/1.
QVariant toBindValue(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return v;
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        return d.time().msec() ? d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
                               : d.toString(QString::fromLatin1(kDateTimeText));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

QDateTime readDateTimeParam(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return parseDbDateTime(v);
    const QString s = v.toString().trimmed();
    for (const char* fmt : {"M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm:ss", "M/d/yyyy h:mm AP", "M/d/yyyy h:mm",
                            "M/d/yyyy"}) {
        QDateTime d = QDateTime::fromString(s, QString::fromLatin1(fmt));
        if (d.isValid())
            return d;
    }
    return parseDbDateTime(s);
}

// SQLite's own upper() and lower() fold ASCII only, so "PEÑA" would never find "Peña" there while
// the server finds it: both are replaced on every embedded connection by Qt's Unicode case mapping.
void foldCase(sqlite3_context* ctx, sqlite3_value* value, bool toUpper) {
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    const QString s = QString::fromUtf8(text, sqlite3_value_bytes(value));
    const QByteArray folded = (toUpper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}
void upperCase(sqlite3_context* ctx, int, sqlite3_value** argv) { foldCase(ctx, argv[0], true); }
void lowerCase(sqlite3_context* ctx, int, sqlite3_value** argv) { foldCase(ctx, argv[0], false); }

// The engine's memory statistics take a process-wide lock on every allocation, and a work list
// of many rows allocates for each value; nothing here reads them. Only possible before the engine
// starts, so done before the first database is opened (refused harmlessly after).
void switchOffMemoryStatistics() {
    static const bool once = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace

DatabaseFault classifyDatabaseFault(Engine engine, const QString& nativeCode, const QString& text) {
    const QString code = nativeCode.trimmed();
    if (engine == Engine::SQLite) {
        bool ok = false;
        const int primary = code.toInt(&ok) & 0xFF;
        if (ok) {
            switch (primary) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                return DatabaseFault::Locked;
            case SQLITE_FULL:
                return DatabaseFault::DiskFull;
            case SQLITE_IOERR:
            case SQLITE_CANTOPEN:
                return DatabaseFault::ReadWrite;
            default:
                break;
            }
        }
        return text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive) ? DatabaseFault::Locked
                                                                                      : DatabaseFault::None;
    }
    if (code == QLatin1String("08001") || code == QLatin1String("08004") || code == QLatin1String("57P03"))
        return DatabaseFault::ServerUnreachable;
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02"))
        return DatabaseFault::ConnectionLost;
    if (code == QLatin1String("53100"))
        return DatabaseFault::DiskFull;
    const QString lower = text.toLower();
    for (const char* unreachable : {"could not connect", "connection refused", "could not translate host name",
                                    "timeout expired"})
        if (lower.contains(QLatin1String(unreachable)))
            return DatabaseFault::ServerUnreachable;
    for (const char* lost : {"no connection to the server", "server closed the connection", "terminating connection",
                             "could not send data to server", "could not receive data from server",
                             "connection to server", "not connected"})
        if (lower.contains(QLatin1String(lost)))
            return DatabaseFault::ConnectionLost;
    return DatabaseFault::None;
}

QString databaseFaultText(DatabaseFault fault) {
    switch (fault) {
    case DatabaseFault::ConnectionLost:
        return QStringLiteral("The connection to the database server was lost.");
    case DatabaseFault::ServerUnreachable:
        return QStringLiteral("The database server cannot be reached.");
    case DatabaseFault::Locked:
        return QStringLiteral("The database is in use by another program and did not become free in time.");
    case DatabaseFault::DiskFull:
        return QStringLiteral("The disk that holds the database is full.");
    case DatabaseFault::ReadWrite:
        return QStringLiteral("The database files could not be read or written.");
    case DatabaseFault::NotAnswering:
        return QStringLiteral("The database server did not answer in time.");
    case DatabaseFault::Cancelled:
        return QStringLiteral("The wait for the database was cancelled.");
    case DatabaseFault::None:
        break;
    }
    return QString();
}

QString defaultHostId() {
    const QByteArray env = qgetenv("QUILLAX_HOST_ID");
    if (!env.isNull())
        return leftWholeChars(QString::fromLocal8Bit(env).trimmed().toUpper(), 10);
    QSettings s(QStringLiteral("Quillax"), QStringLiteral("Quillax"));
    QString id = s.value(QStringLiteral("Workstation/HostID")).toString().trimmed();
    if (id.isEmpty())
        id = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
    if (id.isEmpty())
        id = QStringLiteral("WORKSTATN");
    return leftWholeChars(id.toUpper(), 10);
}

Connection::Connection(const DatabaseUrl& url)
    : url_(url), name_(QStringLiteral("qx%1").arg(connectionSerial.fetch_add(1))), hostId_(defaultHostId()),
      cache_(std::make_unique<StatementCache>(kStatementCacheSize)), thread_(std::make_unique<StatementThread>()) {
    const QSettings site(QStringLiteral("Quillax"), QStringLiteral("Quillax"));
    bool ok = false;
    const int seconds = site.value(QStringLiteral("Database/WaitSeconds")).toInt(&ok);
    if (ok && seconds > 0)
        waitLimitMs_ = int(qMin<qint64>(qint64(seconds) * 1000, INT_MAX));
}

std::unique_ptr<Connection> Connection::open(const QString& url) {
    std::unique_ptr<Connection> c(new Connection(DatabaseUrl::parse(url)));
    c->onConnectionThread([connection = c.get()] { connection->openDatabases(); });
    return c;
}

std::unique_ptr<Connection> Connection::openExisting(const QString& url) {
    const DatabaseUrl address = DatabaseUrl::parse(url);
    if (address.engine == Engine::SQLite) {
        const QDir dir(address.sqliteDir);
        QStringList files{QStringLiteral("inventory.db")};
        for (const QString& schema : hospitalDatabases())
            files << schema + QStringLiteral(".db");
        for (const QString& file : files)
            if (!dir.exists(file))
                throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                               QStringLiteral("No databases at %1: create them with quillax-db init, or set "
                                              "Database/Url in %2.")
                                   .arg(QDir::toNativeSeparators(address.sqliteDir),
                                        QDir::toNativeSeparators(databaseSettingsFile())));
    }
    std::unique_ptr<Connection> c(new Connection(address));
    c->onConnectionThread([connection = c.get()] { connection->openDatabases(); });
    return c;
}

Connection::~Connection() {
    // Closed on its own thread, waited for without an event loop: the window may be going away.
    auto job = std::make_shared<StatementJob>();
    job->work = [this] { closeDatabases(); };
    thread_->post(job);
    thread_.reset();
}

void Connection::openDatabases() {
    if (isSQLite())
        openSqlite();
    else
        openPostgres();
    open_ = true;
    rememberHandles();
}

void Connection::rememberHandles() {
    std::lock_guard lock(handleMutex_);
    if (isSQLite()) {
        sqliteEngine_ = sqliteHandle(db_);
        return;
    }
    PGconn* conn = postgresHandle(db_);
    serverSocket_ = conn ? PQsocket(conn) : -1;
    serverCancel_.reset(conn ? PQgetCancel(conn) : nullptr, [](PGcancel* cancel) {
        if (cancel)
            PQfreeCancel(cancel);
    });
}

void Connection::forgetHandles() {
    std::lock_guard lock(handleMutex_);
    sqliteEngine_ = nullptr;
    serverSocket_ = -1;
    serverCancel_.reset();
}

void Connection::perform(const std::shared_ptr<StatementJob>& job) {
    // The caller's kind of statement goes with the work: a poll's waits are set on the other thread.
    const bool poll = PollScope::active();
    job->work = [work = underThisCommand(std::move(job->work)), poll] {
        std::optional<PollScope> scope;
        if (poll)
            scope.emplace();
        work();
    };
    // A poll never joins a command's transaction, and inside one nothing is abandoned.
    if (poll && txDepth_ == 0)
        waitForPoll(job);
    else
        waitForCommand(job);
    if (job->error)
        std::rethrow_exception(job->error);
}

void Connection::waitForPoll(const std::shared_ptr<StatementJob>& job) {
    // A poll never queues behind a command or an abandoned poll: it looks again at its next tick.
    if (commandWaiting_ || !thread_->idle())
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                       QStringLiteral("The connection is still busy with an earlier statement."));
    thread_->post(job);
    if (thread_->waitFor(*job, kPollAnswerMs))
        return;
    giveUp(*job, WaitEnd::Abandoned, true);
    noteNotAnswering();
    throw AppError(kDbErrorNumber, QStringLiteral("Connection"), databaseFaultText(DatabaseFault::NotAnswering))
        .markDatabaseUnreachable();
}

namespace {

// A command's wait shorter than this holds the window without an event loop (nearly every statement).
constexpr int kQuietWaitMs = 100;
// After this the command's wait shows what it waits for.
constexpr int kWaitNoticeAfterMs = 1000;
// A server that does not answer its cancel within this is dropped.
constexpr int kDropAfterCancelMs = 1000;

class CommandWaitFlag {
public:
    explicit CommandWaitFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~CommandWaitFlag() { flag_ = false; }
    CommandWaitFlag(const CommandWaitFlag&) = delete;
    CommandWaitFlag& operator=(const CommandWaitFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

void Connection::waitForCommand(const std::shared_ptr<StatementJob>& job) {
    if (commandWaiting_)
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                       QStringLiteral("Another command is still waiting for the database: try again when it is done."))
            .markOrdinary();
    CommandWaitFlag waiting(commandWaiting_);
    QAbstractEventDispatcher* const dispatcher =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()
            ? QThread::currentThread()->eventDispatcher()
            : nullptr;
    if (dispatcher)
        job->wake = [dispatcher] { dispatcher->wakeUp(); };
    QElapsedTimer waited;
    waited.start();
    thread_->post(job);
    if (thread_->waitFor(*job, kQuietWaitMs))
        return;
    // The window paints and its timers run while the statement waits; input waits for the notice.
    std::unique_ptr<QTimer> heartbeat;
    if (dispatcher) {
        heartbeat = std::make_unique<QTimer>();
        heartbeat->start(50);
    }
    const std::shared_ptr<WaitNotice> notice = platformServices().waitNotice;
    bool shown = false;
    qint64 givenUpAt = -1;
    bool dropped = false;
    // The embedded engine's own lock wait ends first and is told as a lock.
    const qint64 limit = qint64(waitLimitMs_) + (isSQLite() ? 1000 : 0);
    while (!job->done) {
        const qint64 ms = waited.elapsed();
        if (job->ended == WaitEnd::None && ms >= limit)
            giveUp(*job, WaitEnd::TimedOut, false);
        if (job->ended != WaitEnd::None && givenUpAt < 0)
            givenUpAt = ms;
        if (givenUpAt >= 0 && !dropped && ms - givenUpAt >= kDropAfterCancelMs) {
            dropped = true;
            dropSession();
        }
        if (!shown && dispatcher && notice && ms >= kWaitNoticeAfterMs) {
            shown = true;
            notice->show(kWaitingForDatabaseText, [this, job] { giveUp(*job, WaitEnd::Cancelled, false); });
        }
        if (dispatcher)
            QCoreApplication::processEvents((shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) |
                                            QEventLoop::WaitForMoreEvents);
        else
            thread_->waitFor(*job, 50);
    }
    if (shown)
        notice->hide();
    const WaitEnd ended = job->ended;
    if (ended == WaitEnd::None || !job->error)
        return;
    // A lost COMMIT answer keeps its own word; any other failure of a wait given up is told as such.
    try {
        std::rethrow_exception(job->error);
    } catch (const AppError& e) {
        if (e.commitUnconfirmed())
            return;
    } catch (...) {
    }
    if (ended == WaitEnd::TimedOut)
        noteNotAnswering();
    job->error = std::make_exception_ptr(
        AppError(kDbErrorNumber, QStringLiteral("Connection"),
                 databaseFaultText(ended == WaitEnd::Cancelled ? DatabaseFault::Cancelled : DatabaseFault::NotAnswering))
            .markDatabaseUnreachable());
}

void Connection::giveUp(StatementJob& job, WaitEnd why, bool dropNow) {
    WaitEnd none = WaitEnd::None;
    if (!job.ended.compare_exchange_strong(none, why))
        return;
    std::lock_guard lock(handleMutex_);
    if (sqliteEngine_) {
        sqlite3_interrupt(sqliteEngine_);
        return;
    }
    if (dropNow) {
        if (serverSocket_ >= 0)
            ::shutdown(serverSocket_, SHUT_RDWR);
        return;
    }
    // The server is asked to cancel the statement on a connection of the cancel's own, which a server
    // that does not answer holds: never on this thread, one at a time.
    if (!serverCancel_ || cancelSent_->exchange(true))
        return;
    std::thread([cancel = serverCancel_, sent = cancelSent_] {
        char error[256];
        PQcancel(cancel.get(), error, int(sizeof error));
        *sent = false;
    }).detach();
}

void Connection::dropSession() {
    std::lock_guard lock(handleMutex_);
    if (serverSocket_ >= 0)
        ::shutdown(serverSocket_, SHUT_RDWR);
}

// What the session's failure after it was dropped said is not what happened: the server did not answer.
void Connection::noteNotAnswering() {
    std::lock_guard lock(stateMutex_);
    if (!unreachableSince_.isValid())
        unreachableSince_ = QDateTime::currentDateTime();
    unreachableFault_ = DatabaseFault::NotAnswering;
}

// On the connection's thread: a statement of a wait given up is not sent at all.
void Connection::refuseIfGivenUp() {
    const StatementJob* job = thread_->running();
    if (!job)
        return;
    const WaitEnd ended = job->ended;
    if (ended != WaitEnd::None)
        failUnreachable(ended == WaitEnd::Cancelled ? DatabaseFault::Cancelled : DatabaseFault::NotAnswering);
}

int Connection::sqliteBusyWait(void* connection, int attempt) {
    auto* c = static_cast<Connection*>(connection);
    if (attempt == 0)
        c->busyWaited_.start();
    const StatementJob* job = c->thread_->running();
    if (job && job->ended != WaitEnd::None)
        return 0;
    const qint64 left = c->appliedWaitMs_ - c->busyWaited_.elapsed();
    if (left <= 0)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(qMin<qint64>(left, 10)));
    return 1;
}

QDateTime Connection::unreachableSince() const {
    std::lock_guard lock(stateMutex_);
    return unreachableSince_;
}

QDateTime Connection::reachableAgainAt() const {
    std::lock_guard lock(stateMutex_);
    return reachableAgainAt_;
}

DatabaseFault Connection::unreachableFault() const {
    std::lock_guard lock(stateMutex_);
    return unreachableSince_.isValid() ? unreachableFault_ : DatabaseFault::None;
}

// The session ends before its kept statements are freed: the server forgets them with the session,
// so none costs a request, and none outlives the driver it was prepared on.
void Connection::closeDatabases() {
    forgetHandles();
    open_ = false;
    settleCursor();
    if (db_.isValid()) {
        if (txDepth_ > 0)
            rollbackTransaction();
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    cache_->clear();
}

void Connection::reconnect() {
    if (txDepth_ > 0)
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                       QStringLiteral("The databases cannot be opened again inside a transaction."));
    onConnectionThread([this] {
        closeDatabases();
        lost_ = false;
        appliedWaitMs_ = -1;
        openDatabases();
    });
}

void Connection::reopenLost() {
    closeDatabases();
    lost_ = false;
    appliedWaitMs_ = -1;
    try {
        openDatabases();
    } catch (const AppError&) {
        closeDatabases();
        lost_ = true;
        failUnreachable(DatabaseFault::ServerUnreachable);
    }
}

bool Connection::checkReachable() {
    try {
        return onConnectionThread([this] { return readEveryDatabase(); });
    } catch (const AppError& e) {
        if (e.databaseUnreachable())
            return false;
        throw;
    }
}

bool Connection::readEveryDatabase() {
    // The explicit retry: never held back as the polls of one tick are.
    if (lost_ && txDepth_ == 0) {
        lastReopenTry_.start();
        reopenLost();
    }
    if (!isSQLite()) {
        runPlain(QStringLiteral("SELECT 1"));
        return true;
    }
    // Another program's lock is on a file, not on the engine: every file is read.
    QStringList reads{QStringLiteral("(SELECT COUNT(*) FROM main.sqlite_master)")};
    for (const QString& schema : hospitalDatabases())
        reads << QStringLiteral("(SELECT COUNT(*) FROM %1.sqlite_master)").arg(schema);
    runPlain(QStringLiteral("SELECT ") + reads.join(QStringLiteral(" + ")));
    noteReachableAgain();
    return true;
}

void Connection::beforeStatement() {
    refuseIfGivenUp();
    if (txDepth_ > 0)
        return;
    if (lost_) {
        // The polls of one timer tick try the server once: the others give up at once.
        if (PollScope::active() && lastReopenTry_.isValid() && lastReopenTry_.elapsed() < kPollWaitMs * 2)
            failUnreachable(DatabaseFault::ServerUnreachable);
        lastReopenTry_.start();
        reopenLost();
    }
    applyWaits();
}

void Connection::applyWaits() {
    int wanted = isSQLite() ? lockWaitMs_.load() : int(qMin<qint64>(qint64(commandTimeout_) * 1000, INT_MAX));
    if (PollScope::active())
        wanted = qMin(wanted, kPollWaitMs);
    // While the files are known to be held, a poll only looks whether they are free again: the
    // window waits on one lock a tick at most, not on each of the tick's statements.
    if (PollScope::active() && isSQLite() && unreachableSince().isValid())
        wanted = 0;
    // The embedded engine's lock wait ends within the command's wait.
    if (isSQLite())
        wanted = qMin(wanted, int(waitLimitMs_));
    if (wanted == appliedWaitMs_ || !db_.isOpen())
        return;
    appliedWaitMs_ = wanted;
    if (isSQLite())
        return;  // sqliteBusyWait reads it
    runPlain(QStringLiteral("SET statement_timeout TO %1").arg(wanted));
}

void Connection::noteAnswered() {
    // One embedded file read says nothing of another held by someone else: there only
    // checkReachable, which reads them all, says the database is back.
    if (!isSQLite())
        noteReachableAgain();
}

void Connection::noteReachableAgain() {
    std::lock_guard lock(stateMutex_);
    if (unreachableSince_.isValid()) {
        unreachableSince_ = QDateTime();
        unreachableFault_ = DatabaseFault::None;
        reachableAgainAt_ = QDateTime::currentDateTime();
    }
}

bool Connection::sessionBroken() const {
    if (isSQLite())
        return false;
    PGconn* conn = postgresHandle(db_);
    return conn && PQstatus(conn) == CONNECTION_BAD;
}

void Connection::failStatement(const QString& sql, const QSqlError& error) {
    DatabaseFault fault = classifyDatabaseFault(engine(), error.nativeErrorCode(), error.text());
    if (fault == DatabaseFault::None && sessionBroken())
        fault = DatabaseFault::ConnectionLost;
    if (fault == DatabaseFault::None)
        fail(QStringLiteral("Statement failed"), sql, error.text());
    failUnreachable(fault);
}

void Connection::failUnreachable(DatabaseFault fault) {
    if (!isSQLite() && (fault == DatabaseFault::ConnectionLost || fault == DatabaseFault::ServerUnreachable ||
                        sessionBroken()))
        lost_ = true;
    {
        std::lock_guard lock(stateMutex_);
        if (!unreachableSince_.isValid()) {
            unreachableSince_ = QDateTime::currentDateTime();
            unreachableFault_ = fault;
        }
    }
    throw AppError(kDbErrorNumber, QStringLiteral("Connection"), databaseFaultText(fault)).markDatabaseUnreachable();
}

int Connection::cachedStatementCount() const { return cache_->size(); }

bool Connection::isOpen() const { return open_; }

void Connection::openSqlite() {
    QDir dir(url_.sqliteDir);
    // Patients and stored passwords are the user's own: a folder and files created here are
    // readable by nobody else.
    if (!dir.exists()) {
        if (!QDir().mkpath(url_.sqliteDir))
            fail(QStringLiteral("Cannot create the database folder"), url_.sqliteDir, QString());
        QFile::setPermissions(url_.sqliteDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList newFiles;
    for (const QString& name : QStringList{QStringLiteral("inventory")} + hospitalDatabases())
        if (!dir.exists(name + QStringLiteral(".db")))
            newFiles << dir.filePath(name + QStringLiteral(".db"));
    switchOffMemoryStatistics();
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(dir.filePath(QStringLiteral("inventory.db")));
    if (!db_.open())
        fail(QStringLiteral("Unable to open the inventory database"), db_.databaseName(), db_.lastError().text());
    registerUnicodeCaseFolding();
    // Another program's lock is waited for in steps that a given-up wait can end.
    sqlite3_busy_handler(sqliteHandle(db_), &Connection::sqliteBusyWait, this);
    // Rollback journal (not WAL): a transaction over several attached files stays atomic.
    executeScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
    executeScript(QStringLiteral("PRAGMA synchronous=FULL"));
    for (const QString& schema : hospitalDatabases()) {
        execute(QStringLiteral("ATTACH DATABASE ? AS ") + schema, {dir.filePath(schema + QStringLiteral(".db"))});
        executeScript(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema));
        executeScript(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(schema));
    }
    // The engine gives its journals the mode of their database file.
    for (const QString& file : newFiles)
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

void Connection::registerUnicodeCaseFolding() {
    sqlite3* sqlite = sqliteHandle(db_);
    if (!sqlite)
        fail(QStringLiteral("Unable to reach the embedded database engine"), db_.databaseName(), QString());
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const int upper = sqlite3_create_function_v2(sqlite, "upper", 1, flags, nullptr, &upperCase,
                                                 nullptr, nullptr, nullptr);
    const int lower = sqlite3_create_function_v2(sqlite, "lower", 1, flags, nullptr, &lowerCase,
                                                 nullptr, nullptr, nullptr);
    if (upper != SQLITE_OK || lower != SQLITE_OK)
        fail(QStringLiteral("Unable to register the case functions"), db_.databaseName(),
             QString::fromUtf8(sqlite3_errmsg(sqlite)));
}

void Connection::openPostgres() {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db_.setDatabaseName(url_.dbname);
    db_.setUserName(url_.user);
    db_.setPassword(url_.password);
    if (!url_.host.isEmpty())
        db_.setHostName(url_.host);
    db_.setPort(url_.port);
    db_.setConnectOptions(postgresConnectOptions(url_));
    if (!db_.open())
        fail(QStringLiteral("Unable to connect to the database server"), url_.displayText(), db_.lastError().text());
    executeScript(QStringLiteral("SET client_min_messages TO warning"));
    executeScript(QStringLiteral("SET search_path TO inventory, public"));
    // The server's compiler of statements (on unless a site turns it off) spent 1.2 s of a month's
    // income report's 1.5 s compiling; none of the program's statements runs long enough to repay it.
    executeScript(QStringLiteral("SET jit TO off"));
    nameSession();
}

// The server's administrator sees which workstation holds each session.
void Connection::nameSession() {
    // A setting takes no bound value; the name is quoted as a literal instead (standard strings).
    QString name = QStringLiteral("Quillax ") + hostId_;
    name.replace(QLatin1Char('\''), QStringLiteral("''"));
    executeScript(QStringLiteral("SET application_name TO '%1'").arg(name));
}

void Connection::setHostId(const QString& id) {
    hostId_ = id;
    if (!isSQLite() && isOpen())
        onConnectionThread([this] { nameSession(); });
}

void Connection::setCommandTimeout(int seconds) {
    commandTimeout_ = seconds;
    if (!isSQLite() && isOpen() && txDepth_ == 0)
        onConnectionThread([this] { applyWaits(); });
}

void Connection::fail(const QString& what, const QString& sql, const QString& detail) const {
    QString text = what;
    if (!detail.trimmed().isEmpty())
        text += QStringLiteral(": ") + detail.trimmed();
    if (!sql.isEmpty())
        text += QStringLiteral(" [") + sql.simplified().left(400) + QLatin1Char(']');
    // Whatever reached the text, no password leaves in it.
    throw AppError(kDbErrorNumber, QStringLiteral("Connection"), maskDatabasePasswords(text));
}

QSqlQuery& Connection::prepared(const QString& sql, bool* wasKept) {
    if (QSqlQuery* kept = cache_->find(sql)) {
        if (wasKept)
            *wasKept = true;
        return *kept;
    }
    if (wasKept)
        *wasKept = false;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    ++roundTrips_;
    if (!q.prepare(sql)) {
        const QSqlError error = q.lastError();
        if (sessionBroken() || classifyDatabaseFault(engine(), error.nativeErrorCode(), error.text()) != DatabaseFault::None)
            failStatement(sql, error);
        fail(QStringLiteral("Invalid statement"), sql, error.text());
    }
    int dropped = 0;
    QSqlQuery& kept = cache_->insert(sql, std::move(q), &dropped);
    if (!isSQLite())
        roundTrips_ += dropped;  // each dropped statement is freed on the server
    return kept;
}

QSqlQuery& Connection::run(const QString& sql, const QVariantList* binds, const QVariantMap* named) {
    settleCursor();
    beforeStatement();
    bool wasKept = false;
    QSqlQuery& q = prepared(sql, &wasKept);
    ++statements_;
    // A kept statement still holds the values of its last run: each must be given again.
    const qsizetype held = q.boundValues().size();
    if (binds) {
        if (held > 0 && binds->size() != held)
            fail(QStringLiteral("Parameter count mismatch"), sql, QString());
        for (const QVariant& v : *binds)
            q.addBindValue(toBindValue(v));
    }
    if (named) {
        // Clearing by position would switch the statement to positional binding, and SQLite then
        // refuses a name used twice ("Parameter count mismatch"): a kept statement is prepared
        // again instead, which forgets its last values.
        if (wasKept && held > 0) {
            ++roundTrips_;
            if (!q.prepare(sql))
                fail(QStringLiteral("Invalid statement"), sql, q.lastError().text());
        }
        bindNamed(q, *named);
    }
    ++roundTrips_;
    checkWriteDecided(sql);
    if (statementSeen_)
        statementSeen_(sql);
    if (isSQLite()) {
        if (readOnlyTx_ && !statementOnlyReads(q))
            fail(QStringLiteral("A read-only procedure may not write"), sql, QString());
        countIfWriting(q);
    }
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        failStatement(sql, error);
    }
    noteAnswered();
    return q;
}

void Connection::bindNamed(QSqlQuery& q, const QVariantMap& named) {
    for (auto it = named.constBegin(); it != named.constEnd(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(),
                    toBindValue(it.value()));
}

std::unique_ptr<RowCursor> Connection::openCursor(const QString& sql, const QVariantMap& namedBinds) {
    return onConnectionThread([this, sql, namedBinds] { return startCursor(sql, namedBinds); });
}

std::unique_ptr<RowCursor> Connection::startCursor(const QString& sql, const QVariantMap& namedBinds) {
    settleCursor();
    beforeStatement();
    // A statement of its own: the kept one of the same text may run while this one is still read.
    auto q = std::make_unique<QSqlQuery>(db_);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    ++statements_;
    roundTrips_ += isSQLite() ? 2 : 3;  // prepare, run (and free on the server)
    if (!q->prepare(sql)) {
        if (sessionBroken())
            failStatement(sql, q->lastError());
        fail(QStringLiteral("Invalid statement"), sql, q->lastError().text());
    }
    bindNamed(*q, namedBinds);
    if (statementSeen_)
        statementSeen_(sql);
    if (isSQLite())
        countIfWriting(*q);
    if (!q->exec())
        failStatement(sql, q->lastError());
    noteAnswered();
    std::unique_ptr<RowCursor> cursor(new RowCursor(this, std::move(q)));
    cursor_ = cursor.get();
    return cursor;
}

void Connection::settleCursor() {
    if (RowCursor* open = cursor_) {
        cursor_ = nullptr;
        open->readAhead();
        open->connection_ = nullptr;
    }
}

void Connection::releaseCursor(RowCursor* cursor) {
    if (cursor_ == cursor)
        cursor_ = nullptr;
    cursor->connection_ = nullptr;
}

Recordset Connection::fetchAll(QSqlQuery& q) {
    QStringList names;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    const int fields = int(names.size());
    QVector<QVariantList> rows;
    const auto readRow = [&](const auto& value) {
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(value(i));
        rows.append(std::move(row));
    };
    sqlite3_stmt* const statement = sqliteStatement(q);
    if (!statement) {
        if (!q.next()) {
            q.finish();
            return Recordset(std::move(names), std::move(rows));
        }
        // As on SQLite: the driver read the first row, the others come straight from the engine.
        readRow([&](int i) { return q.value(i); });
        if (PostgresRows rest(q); rest.usable()) {
            const QString error = rest.readRest(rows);
            if (!error.isEmpty()) {
                const QString sql = q.lastQuery();
                q.finish();
                failStatement(sql, QSqlError(QString(), error, QSqlError::StatementError));
            }
        } else {
            while (q.next())
                readRow([&](int i) { return q.value(i); });
        }
    } else if (q.next()) {
        // The driver stepped to the first row when it ran the statement; the others are read
        // straight from the engine, in UTF-8 as stored, without the driver's per-value copies.
        readRow([&](int i) { return q.value(i); });
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            readRow([&](int i) { return sqliteValue(statement, i); });
        if (step != SQLITE_DONE) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
            const QString sql = q.lastQuery();
            q.finish();
            failStatement(sql, QSqlError(QString(), error, QSqlError::StatementError, QString::number(step)));
        }
    }
    q.finish();
    return Recordset(std::move(names), std::move(rows));
}

Recordset Connection::query(const QString& sql, const QVariantList& binds) {
    return onConnectionThread([this, sql, binds] {
        QSqlQuery& q = run(sql, &binds, nullptr);
        return fetchAll(q);
    });
}

Recordset Connection::query(const QString& sql, const QVariantMap& namedBinds) {
    return onConnectionThread([this, sql, namedBinds] {
        QSqlQuery& q = run(sql, nullptr, &namedBinds);
        return fetchAll(q);
    });
}

int Connection::execute(const QString& sql, const QVariantList& binds) {
    return onConnectionThread([this, sql, binds] {
        QSqlQuery& q = run(sql, &binds, nullptr);
        const int n = q.numRowsAffected();
        q.finish();
        return n;
    });
}

int Connection::execute(const QString& sql, const QVariantMap& namedBinds) {
    return onConnectionThread([this, sql, namedBinds] {
        QSqlQuery& q = run(sql, nullptr, &namedBinds);
        const int n = q.numRowsAffected();
        q.finish();
        return n;
    });
}

void Connection::executeScript(const QString& sql) {
    onConnectionThread([this, sql] { runScript(sql); });
}

void Connection::runScript(const QString& sql) {
    // A schema change can alter what a kept statement returns (PostgreSQL then refuses to run it):
    // statements are prepared again after one. Session settings change no statement.
    settleCursor();
    if (!sql.trimmed().startsWith(QLatin1String("SET "), Qt::CaseInsensitive))
        forgetPreparedStatements();
    if (isSQLite()) {
        ++sqliteWritingStatements;
        runPlain(sql);
        return;
    }
    runOneServerStatement(sql);
}

// The driver sends schema text as one simple query and reads only its first answer: of several
// statements, a later one's failure would pass as success. The extended protocol takes exactly
// one statement (the embedded engine refuses several too) and answers for that one.
void Connection::runOneServerStatement(const QString& sql) {
    settleCursor();
    beforeStatement();
    ++statements_;
    ++roundTrips_;
    PGconn* conn = postgresHandle(db_);
    if (!conn)
        fail(QStringLiteral("Unable to reach the database server's session"), sql, QString());
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexecParams(conn, sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0), &PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn));
        failStatement(sql, QSqlError(QString(), message.trimmed(), QSqlError::StatementError,
                                     QString::fromLatin1(state ? state : "")));
    }
    noteAnswered();
}

void Connection::runPlain(const QString& sql) {
    settleCursor();
    beforeStatement();
    QSqlQuery q(db_);
    ++statements_;
    ++roundTrips_;
    if (!q.exec(sql))
        failStatement(sql, q.lastError());
    noteAnswered();
    q.finish();
}

void Connection::forgetPreparedStatements() {
    const int dropped = cache_->clear();
    if (!isSQLite())
        roundTrips_ += dropped;
}

void Connection::pinClock(const QDateTime& moment) {
    pinnedNow_ = moment.isValid() ? QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute(), moment.time().second()))
                                  : QDateTime();
}

QDateTime Connection::serverNow() {
    if (pinnedNow_.isValid())
        return pinnedNow_;
    if (isSQLite()) {
        QDateTime now = QDateTime::currentDateTime();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        return now;
    }
    // Read as text: the driver would shift a timestamp by the client's offset.
    Recordset rs = query(QStringLiteral("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS') AS now"));
    return parseDbDateTime(rs.value(0));
}

bool Connection::columnExists(const QString& schema, const QString& table, const QString& column) {
    if (isSQLite()) {
        Recordset rs = query(QStringLiteral("SELECT 1 FROM pragma_table_info(?, ?) WHERE lower(name) = lower(?)"),
                             {table, schema.isEmpty() ? QStringLiteral("main") : schema.toLower(), column});
        return !rs.isEmpty();
    }
    Recordset rs = query(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = ? "
                                        "AND table_name = lower(?) AND column_name = lower(?)"),
                         {schema.isEmpty() ? QStringLiteral("inventory") : schema.toLower(), table, column});
    return !rs.isEmpty();
}

ProcArgs readProcedureArgs(const ProcedureDecl& procedure, const QVariantMap& values) {
    const ProcedureDecl* decl = &procedure;
    ProcArgs args(decl->params);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        QString key = it.key().trimmed();
        if (key.startsWith(QLatin1Char('@')))
            key = key.mid(1);
        key = key.toUpper();
        const ProcParam* param = nullptr;
        for (const ProcParam& p : decl->params)
            if (p.name == key)
                param = &p;
        if (!param)
            continue;  // not declared: not sent, as a command with refreshed parameters does
        QVariant v = it.value();
        if (!v.isNull() && v.isValid()) {
            bool ok = true;
            switch (param->type) {
            case ParamType::Text: {
                QString s = v.typeId() == QMetaType::QDateTime ? toBindValue(v).toString() : v.toString();
                v = param->size > 0 ? leftWholeChars(s, param->size) : s;
                break;
            }
            case ParamType::Integer:
            case ParamType::Flag: {
                const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
                if (param->type == ParamType::Flag)
                    v = d != 0.0 ? 1 : 0;
                else
                    v = static_cast<qint64>(std::llround(d));
                break;
            }
            case ParamType::Double:
            case ParamType::Money: {
                const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
                v = d;
                break;
            }
            case ParamType::DateTime: {
                QDateTime d = readDateTimeParam(v);
                ok = d.isValid();
                v = d;
                break;
            }
            }
            if (!ok)
                throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                               QStringLiteral("Error converting the value of @%1 for procedure %2.")
                                   .arg(param->name, decl->name));
        }
        args.set(key, v);
    }
    return args;
}

std::optional<Recordset> Connection::callProcedure(const QString& name, const QVariantMap& values,
                                                   QVariantMap* outputs) {
    if (thread_->isCurrent())
        return runProcedure(name, values, outputs);
    // The outputs are copied back once the call is done: a poll given up leaves the caller's alone.
    auto written = std::make_shared<QVariantMap>();
    const bool wanted = outputs != nullptr;
    std::optional<Recordset> rows = onConnectionThread(
        [this, name, values, written, wanted] { return runProcedure(name, values, wanted ? written.get() : nullptr); });
    if (outputs)
        for (auto it = written->constBegin(); it != written->constEnd(); ++it)
            outputs->insert(it.key(), it.value());
    return rows;
}

std::optional<Recordset> Connection::runProcedure(const QString& name, const QVariantMap& values, QVariantMap* outputs) {
    const ProcedureDecl* decl = ProcedureRegistry::instance().find(name);
    if (!decl)
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                       QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    ProcArgs args = readProcedureArgs(*decl, values);
    // On SQLite a transaction begins writing on every attached database, and committing one
    // that spans several files costs a super-journal and three syncs even when nothing was
    // written: a call of its own that wrote nothing is ended with a rollback, which costs none.
    const bool readOnlyEndsInRollback = isSQLite() && txDepth_ == 0;
    const qint64 writingBefore = sqliteWritingStatements;
    std::optional<Transaction> tx;
    if (decl->readOnly)
        tx.emplace(*this, Transaction::ReadOnly);
    else
        tx.emplace(*this);
    std::optional<Recordset> result = decl->body(*this, args);
    if (!readOnlyEndsInRollback || sqliteWritingStatements != writingBefore)
        tx->commit();
    if (outputs)
        for (const ProcParam& p : decl->params)
            if (p.direction != ParamDirection::In)
                outputs->insert(p.name, args.value(p.name));
    return result;
}

void Connection::beginTransaction(bool readOnly) {
    if (txDepth_ > 0) {
        ++txDepth_;
        return;
    }
    onConnectionThread([this, readOnly] { beginOutermost(readOnly); });
}

void Connection::beginOutermost(bool readOnly) {
    // The session is reopened and its waits set before the transaction: never inside it.
    settleCursor();
    beforeStatement();
    txDepth_ = 1;
    rollbackOnly_ = false;
    readOnlyTx_ = readOnly;
    try {
        if (isSQLite())
            runPlain(readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        else
            runPlain(readOnly ? QStringLiteral("BEGIN READ ONLY") : QStringLiteral("BEGIN"));
    } catch (...) {
        txDepth_ = 0;
        readOnlyTx_ = false;
        throw;
    }
}

void Connection::commitTransaction() {
    if (txDepth_ > 1) {
        --txDepth_;
        return;
    }
    if (rollbackOnly_) {
        rollbackTransaction();
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                       QStringLiteral("The transaction was rolled back by an inner step that did not complete."));
    }
    onConnectionThread([this] { commitOutermost(); });
}

void Connection::commitOutermost() {
    txDepth_ = 0;
    readOnlyTx_ = false;
    try {
        runPlain(QStringLiteral("COMMIT"));
    } catch (const AppError& e) {
        // The server may have committed before its answer was lost: the save cannot be told failed.
        if (e.databaseUnreachable() && lost_)
            throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                           QStringLiteral("The connection to the database server was lost while the save was being "
                                          "committed, so whether it was saved could not be confirmed."))
                .markCommitUnconfirmed();
        QSqlQuery q(db_);
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void Connection::rollbackTransaction() {
    if (txDepth_ > 1) {
        --txDepth_;
        rollbackOnly_ = true;
        return;
    }
    // Never refused: a transaction left open would hold its locks. A session lost took its
    // transaction with it.
    const auto rollback = [this] {
        txDepth_ = 0;
        rollbackOnly_ = false;
        readOnlyTx_ = false;
        settleCursor();
        if (lost_ || !db_.isOpen())
            return;
        ++roundTrips_;
        QSqlQuery q(db_);
        q.exec(QStringLiteral("ROLLBACK"));
    };
    if (thread_->isCurrent()) {
        rollback();
        return;
    }
    auto job = std::make_shared<StatementJob>();
    job->work = rollback;
    thread_->post(job);
    // A server that does not answer the rollback is dropped, which ends the transaction as well.
    if (!thread_->waitFor(*job, kPollAnswerMs))
        dropSession();
    while (!thread_->waitFor(*job, 50)) {
    }
}

Transaction::Transaction(Connection& c) : c_(c) { c_.beginTransaction(); }

Transaction::Transaction(Connection& c, ReadOnlyTag) : c_(c) { c_.beginTransaction(true); }

Transaction::~Transaction() {
    if (!done_)
        c_.rollbackTransaction();
}

void Transaction::commit() {
    done_ = true;
    c_.commitTransaction();
}

} // namespace qx
