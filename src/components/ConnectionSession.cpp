// The connection's session: opening the databases, reopening a lost session, reading whether
// the database answers, and the faults told when it does not.
#include "components/Connection.h"
#include "components/AppError.h"
#include "components/EngineHandles.h"
#include "components/PasswordCheck.h"
#include "components/PlatformServices.h"
#include "components/ServerSessionText.h"
#include "components/StatementCache.h"
#include "components/TextCut.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSysInfo>
#include <atomic>
#include <climits>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace qx {

namespace {

std::atomic<int> connectionSerial{0};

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
    // A standby, or a server set to read only, refusing a change.
    if (code == QLatin1String("25006"))
        return DatabaseFault::ReadOnly;
    // A statement the server cancelled at the user's Cancel is a cancelled wait, not a fault of the
    // statement (one past its own timeout is).
    if (code == QLatin1String("57014") && text.contains(QLatin1String("user request"), Qt::CaseInsensitive))
        return DatabaseFault::Cancelled;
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
    case DatabaseFault::Standby:
        return QStringLiteral("The database server accepts no changes now: it is a standby.");
    case DatabaseFault::ReadOnly:
        return QStringLiteral("The database server accepts no changes now: it is set to read only.");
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

namespace {

std::mutex connectionsMutex;
QSet<const Connection*>& liveConnections() {
    static QSet<const Connection*> connections;
    return connections;
}

} // namespace

bool Connection::anyTransactionOpen() {
    std::lock_guard lock(connectionsMutex);
    for (const Connection* c : liveConnections())
        if (c->inTransaction())
            return true;
    return false;
}

Connection::Connection(const DatabaseUrl& url)
    : url_(url), name_(QStringLiteral("qx%1").arg(connectionSerial.fetch_add(1))), hostId_(defaultHostId()),
      cache_(std::make_unique<StatementCache>(kStatementCacheSize)),
      serverStatements_(std::make_unique<PostgresStatements>(kStatementCacheSize)), thread_(std::make_unique<StatementThread>()) {
    const QSettings site(QStringLiteral("Quillax"), QStringLiteral("Quillax"));
    bool ok = false;
    const int seconds = site.value(QStringLiteral("Database/WaitSeconds")).toInt(&ok);
    if (ok && seconds > 0)
        waitLimitMs_ = int(qMin<qint64>(qint64(seconds) * 1000, INT_MAX));
    std::lock_guard lock(connectionsMutex);
    liveConnections().insert(this);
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
    {
        std::lock_guard lock(connectionsMutex);
        liveConnections().remove(this);
    }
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
    // A duplicate of the session's socket: shutting it down ends the session, and its number is not
    // freed for another file while it is held, even after the driver closed its own.
    if (serverSocket_ >= 0)
        ::close(serverSocket_);
    const int socket = conn ? PQsocket(conn) : -1;
    serverSocket_ = socket >= 0 ? ::fcntl(socket, F_DUPFD_CLOEXEC, 0) : -1;
    serverCancel_.reset(conn ? PQgetCancel(conn) : nullptr, [](PGcancel* cancel) {
        if (cancel)
            PQfreeCancel(cancel);
    });
}

void Connection::forgetHandles() {
    std::lock_guard lock(handleMutex_);
    sqliteEngine_ = nullptr;
    if (serverSocket_ >= 0)
        ::close(serverSocket_);
    serverSocket_ = -1;
    serverCancel_.reset();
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
    settleEveryCursor();
    if (db_.isValid()) {
        if (txDepth_ > 0)
            rollbackTransaction();
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    cache_->clear();
    serverStatements_->clear(nullptr);
}

void Connection::reconnect() {
    if (txDepth_ > 0)
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                       QStringLiteral("The databases cannot be opened again inside a transaction."));
    reports_.reset();
    onConnectionThread([this] {
        closeDatabases();
        lost_ = false;
        appliedWaitMs_ = -1;
        openDatabases();
    });
}

namespace {

// How often a session being opened looks whether its wait was given up.
constexpr int kOpeningLookMs = 50;
// The server library's own limit per host (connect_timeout), which its steps taken one at a time
// do not keep.
constexpr int kOpeningLimitPerHostMs = 3000;

} // namespace

// The driver's open cannot be interrupted: a session opened again is first reached step by step,
// looking between steps whether its wait was given up, so that Cancel or the wait's limit ends a
// reopen as it ends a statement. Only a server that answered is then opened by the driver.
void Connection::reachServerStepByStep() {
    std::unique_ptr<PGconn, void (*)(PGconn*)> probe(PQconnectStart(libpqConnectionText(url_).constData()), PQfinish);
    if (!probe || PQstatus(probe.get()) == CONNECTION_BAD)
        fail(QStringLiteral("Unable to connect to the database server"), url_.displayText(),
             probe ? QString::fromUtf8(PQerrorMessage(probe.get())) : QString());
    const qint64 limit = qint64(kOpeningLimitPerHostMs) * (url_.host.count(QLatin1Char(',')) + 1);
    QElapsedTimer waited;
    waited.start();
    PostgresPollingStatusType step = PGRES_POLLING_WRITING;
    for (;;) {
        if (step == PGRES_POLLING_OK)
            return;
        if (step == PGRES_POLLING_FAILED)
            fail(QStringLiteral("Unable to connect to the database server"), url_.displayText(),
                 QString::fromUtf8(PQerrorMessage(probe.get())));
        refuseIfGivenUp();
        // Past the library's own limit the driver's open decides, as it does for a first open
        // (with several hosts it moves on to the next one).
        if (waited.elapsed() >= limit)
            return;
        pollfd ready{PQsocket(probe.get()), short(step == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (ready.fd < 0 || ::poll(&ready, 1, kOpeningLookMs) > 0)
            step = PQconnectPoll(probe.get());
    }
}

void Connection::reopenLost() {
    closeDatabases();
    lost_ = false;
    appliedWaitMs_ = -1;
    try {
        if (!isSQLite())
            reachServerStepByStep();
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
    bool bindDue = false;
    {
        std::lock_guard lock(stateMutex_);
        bindDue = bindDue_;
    }
    if (bindDue)
        bindSignIn();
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
    if (isSQLite())
        return;
    // A server that answers but takes no changes is not back for the saves.
    const DatabaseFault readOnly = readOnlyFault();
    serverReadOnly_ = readOnly;
    if (readOnly == DatabaseFault::None) {
        noteReachableAgain();
        return;
    }
    std::lock_guard lock(stateMutex_);
    if (!unreachableSince_.isValid())
        unreachableSince_ = QDateTime::currentDateTime();
    unreachableFault_ = readOnly;
}

// The server reports both with every change (PostgreSQL 14 and later), so no statement asks.
DatabaseFault Connection::readOnlyFault() const {
    PGconn* conn = isSQLite() ? nullptr : postgresHandle(db_);
    if (!conn)
        return DatabaseFault::None;
    const auto on = [conn](const char* parameter) {
        const char* value = PQparameterStatus(conn, parameter);
        return value && qstrcmp(value, "on") == 0;
    };
    if (on("in_hot_standby"))
        return DatabaseFault::Standby;
    if (on("default_transaction_read_only"))
        return DatabaseFault::ReadOnly;
    return DatabaseFault::None;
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
    // A server function refused a login's key that ended (the pharmacist signs in again), or a
    // supervisor's approval that approves nothing now.
    if (!isSQLite() && error.nativeErrorCode().trimmed() == QLatin1String(kSessionEndedState))
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"), kSessionEndedText).markOrdinary();
    if (!isSQLite() && error.nativeErrorCode().trimmed() == QLatin1String(kApprovalEndedState))
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"), kApprovalEndedText).markOrdinary();
    DatabaseFault fault = classifyDatabaseFault(engine(), error.nativeErrorCode(), error.text());
    // A change refused by a transaction the program began read only is the statement's own fault.
    if (fault == DatabaseFault::ReadOnly)
        fault = readOnlyFault();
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
        bindDue_ = true;
        if (!unreachableSince_.isValid()) {
            unreachableSince_ = QDateTime::currentDateTime();
            unreachableFault_ = fault;
        }
        if (fault == DatabaseFault::Standby || fault == DatabaseFault::ReadOnly) {
            unreachableFault_ = fault;
            serverReadOnly_ = fault;
        }
    }
    throw AppError(kDbErrorNumber, QStringLiteral("Connection"), databaseFaultText(fault)).markDatabaseUnreachable();
}

int Connection::cachedStatementCount() const { return cache_->size() + serverStatements_->size(); }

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
    // Several hosts go as the server library takes them; their ports with the options.
    if (!url_.host.isEmpty())
        db_.setHostName(url_.host);
    db_.setPort(url_.port);
    db_.setConnectOptions(sessionOptionsText(url_));
    if (!db_.open())
        fail(QStringLiteral("Unable to connect to the database server"), url_.displayText(), db_.lastError().text());
    // Known before the session's first statement, so that a wait on any of them can be given up.
    rememberHandles();
    executeScript(QStringLiteral("SET client_min_messages TO warning"));
    executeScript(QStringLiteral("SET search_path TO inventory, public"));
    // The server's compiler of statements (on unless a site turns it off) spent 1.2 s of a month's
    // income report's 1.5 s compiling; none of the program's statements runs long enough to repay it.
    executeScript(QStringLiteral("SET jit TO off"));
    nameSession();
    bindSignIn();
}

void Connection::setSignInKey(const QString& key) {
    std::lock_guard lock(stateMutex_);
    signInKey_ = key;
    signInAtWork_.start();
    bindDue_ = false;
}

void Connection::noteSignInAtWork() {
    std::lock_guard lock(stateMutex_);
    signInAtWork_.start();
}

void Connection::bindSignIn() {
    QString key;
    qint64 idleSeconds = 0;
    {
        std::lock_guard lock(stateMutex_);
        bindDue_ = false;
        key = signInKey_;
        if (signInAtWork_.isValid())
            idleSeconds = signInAtWork_.elapsed() / 1000;
    }
    if (isSQLite() || key.isEmpty())
        return;
    // The key goes as a parameter, apart from the statement's text, as every value does.
    static const QString bind = QStringLiteral("SELECT password.qx_bind_session(CAST(? AS TEXT), CAST(? AS INTEGER)) AS Bound");
    const QVariantList values{key, int(qMin<qint64>(idleSeconds, INT_MAX))};
    const PostgresStatements::Outcome outcome = serverStatements_->run(postgresHandle(db_), bind, &values, nullptr);
    ++statements_;
    roundTrips_ += outcome.requests;
    if (!outcome.error.isValid())
        return;
    const QString state = outcome.error.nativeErrorCode().trimmed();
    if (state == QLatin1String(kSessionEndedState)) {
        // Ended on the server (a lock or a logout that reached it): the session stays unbound, and
        // the server's functions tell the pharmacist to sign in again.
        std::lock_guard lock(stateMutex_);
        if (signInKey_ == key)
            signInKey_.clear();
        return;
    }
    {
        std::lock_guard lock(stateMutex_);
        bindDue_ = true;
    }
    // A server that takes no changes (read only, a standby) cannot note the binding; what was saved
    // can still be read, and every write is refused there anyway. Bound once it takes changes.
    const DatabaseFault fault = classifyDatabaseFault(engine(), outcome.error.nativeErrorCode(), outcome.error.text());
    if (fault == DatabaseFault::ReadOnly || fault == DatabaseFault::Standby)
        return;
    // The session an outage left still holds it for a moment: told as the outage, tried again.
    if (state == QLatin1String(kSignInElsewhereState))
        failUnreachable(DatabaseFault::ConnectionLost);
    failStatement(bind, outcome.error);
}

// The server's administrator sees which workstation holds each session.
void Connection::nameSession() {
    // A setting takes no bound value; the name is quoted as a literal instead (standard strings).
    QString name = QStringLiteral("Quillax ") + hostId_;
    name.replace(QLatin1Char('\''), QStringLiteral("''"));
    executeScript(QStringLiteral("SET application_name TO '%1'").arg(name));
}

void Connection::setHostId(const QString& id) {
    if (reports_)
        reports_->setHostId(id + QStringLiteral(" reports"));
    hostId_ = id;
    if (!isSQLite() && isOpen())
        onConnectionThread([this] { nameSession(); });
}

void Connection::setCommandTimeout(int seconds) {
    if (reports_)
        reports_->setCommandTimeout(seconds);
    commandTimeout_ = seconds;
    if (!isSQLite() && isOpen() && txDepth_ == 0)
        onConnectionThread([this] { applyWaits(); });
}

} // namespace qx
