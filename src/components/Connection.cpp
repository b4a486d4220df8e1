// What runs on the connection's session and thread: statements and their rows, cursors, schema
// text, stored procedures and transactions.
#include "components/Connection.h"
#include "components/AppError.h"
#include "components/CommandWrites.h"
#include "components/EngineHandles.h"
#include "components/PostgresCursor.h"
#include "components/PostgresRows.h"
#include "components/PostgresStatements.h"
#include "components/ProcedureArgs.h"
#include "components/RowCursor.h"
#include "components/SaveKeys.h"

#include <QScopeGuard>
#include "components/StatementCache.h"
#include "components/TextCut.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <climits>
#include <utility>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace qx {

namespace {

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
    // The drivers take the small and the platform-sized integers for characters or text (one of
    // them splices a character into the statement): every integer goes as a 64-bit one.
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::UInt:
        return v.toLongLong();
    case QMetaType::ULong:
        return v.toULongLong();
    case QMetaType::Float:
        return QString::number(v.toFloat()).toDouble();
    default:
        return v;
    }
}

// A NUL in a text cuts the server's statement short and the embedded engine drops the rest of the
// value: refused plainly before anything is bound, on both engines.
void refuseUnstorableText(const QVariant& v) {
    if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                       QStringLiteral("The text holds a character the database cannot store."))
            .markOrdinary();
}

void refuseUnstorableTexts(const QVariantList* binds, const QVariantMap* named) {
    if (binds)
        for (const QVariant& v : *binds)
            refuseUnstorableText(v);
    if (named)
        for (const QVariant& v : *named)
            refuseUnstorableText(v);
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

} // namespace

void Connection::fail(const QString& what, const QString& sql, const QString& detail) const {
    QString text = what;
    if (!detail.trimmed().isEmpty())
        text += QStringLiteral(": ") + detail.trimmed();
    if (!sql.isEmpty())
        text += QStringLiteral(" [") + sql.simplified().left(400) + QLatin1Char(']');
    // Whatever reached the text, no password leaves in it.
    throw AppError(kDbErrorNumber, QStringLiteral("Connection"), maskDatabasePasswords(text));
}

// A prepare the server never answered is a lost session, not a bad statement: it is told and
// looked up as any other lost statement.
void Connection::failPrepare(const QString& sql, const QSqlError& error) {
    if (sessionBroken() || classifyDatabaseFault(engine(), error.nativeErrorCode(), error.text()) != DatabaseFault::None)
        failStatement(sql, error);
    fail(QStringLiteral("Invalid statement"), sql, error.text());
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
    if (!q.prepare(sql))
        failPrepare(sql, q.lastError());
    int dropped = 0;
    QSqlQuery& kept = cache_->insert(sql, std::move(q), &dropped);
    if (!isSQLite())
        roundTrips_ += dropped;  // each dropped statement is freed on the server
    return kept;
}

bool Connection::beforeRun(const QString& sql, const QVariantList* binds, const QVariantMap* named) {
    refuseUnstorableTexts(binds, named);
    settleCursor();
    beforeStatement();
    if (statementFault_ && statementFault_(sql))
        failUnreachable(DatabaseFault::ConnectionLost);
    return txDepth_ > 0 && !workWritten_ && statementIsWork(sql);
}

QSqlQuery& Connection::run(const QString& sql, const QVariantList* binds, const QVariantMap* named) {
    const bool work = beforeRun(sql, binds, named);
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
                failPrepare(sql, q.lastError());
        }
        bindNamed(q, *named);
    }
    ++roundTrips_;
    checkWriteDecided(sql);
    if (statementSeen_)
        statementSeen_(sql);
    if (readOnlyTx_ && !statementOnlyReads(q))
        fail(QStringLiteral("A read-only procedure may not write"), sql, QString());
    countIfWriting(q);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        failStatement(sql, error);
    }
    // A statement that changed no row saved nothing (a cancel that found nothing pending).
    if (work && q.numRowsAffected() > 0)
        workWritten_ = true;
    noteAnswered();
    return q;
}

// On the server every value travels as a parameter of the protocol, apart from the text: another
// session of the same role reads the text, never a password or a key.
PostgresStatements::Outcome Connection::runOnServer(const QString& sql, const QVariantList* binds,
                                                    const QVariantMap* named) {
    const bool work = beforeRun(sql, binds, named);
    PGconn* session = postgresHandle(db_);
    if (!session)
        fail(QStringLiteral("Unable to reach the database server's session"), sql, QString());
    ++statements_;
    checkWriteDecided(sql);
    if (statementSeen_)
        statementSeen_(sql);
    QVariantList values;
    QVariantMap namedValues;
    if (binds)
        for (const QVariant& v : *binds)
            values << toBindValue(v);
    if (named)
        for (auto it = named->constBegin(); it != named->constEnd(); ++it)
            namedValues.insert(it.key(), toBindValue(it.value()));
    PostgresStatements::Outcome outcome = serverStatements_->run(session, sql, binds ? &values : nullptr, named ? &namedValues : nullptr);
    roundTrips_ += outcome.requests;
    if (outcome.error.isValid()) {
        if (outcome.error.text() == QLatin1String("Parameter count mismatch"))
            fail(outcome.error.text(), sql, QString());
        if (outcome.prepareFailed)
            failPrepare(sql, outcome.error);
        failStatement(sql, outcome.error);
    }
    if (work && outcome.affected > 0)
        workWritten_ = true;
    noteAnswered();
    return outcome;
}

Recordset Connection::runRows(const QString& sql, const QVariantList* binds, const QVariantMap* named) {
    if (!isSQLite())
        return PostgresStatements::rowsOf(runOnServer(sql, binds, named));
    return fetchAll(run(sql, binds, named));
}

int Connection::runChange(const QString& sql, const QVariantList* binds, const QVariantMap* named) {
    if (!isSQLite())
        return runOnServer(sql, binds, named).affected;
    QSqlQuery& q = run(sql, binds, named);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

void Connection::bindNamed(QSqlQuery& q, const QVariantMap& named) {
    for (auto it = named.constBegin(); it != named.constEnd(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(),
                    toBindValue(it.value()));
}

std::unique_ptr<RowCursor> Connection::openCursor(const QString& sql, const QVariantMap& namedBinds, CursorPlan plan) {
    // A server's cursor holds its session until its last row: outside a transaction it reads on a
    // session of its own. Inside one it must see the transaction's rows, and is read ahead before
    // the transaction's next statement.
    if (!isSQLite() && !forReports_ && !inTransaction())
        return reportSession().openCursor(sql, namedBinds, plan);
    return onConnectionThread([this, sql, namedBinds, plan] { return startCursor(sql, namedBinds, plan); });
}

Connection& Connection::reportSession() {
    if (reports_ && reports_->isOpen())
        return *reports_;
    reports_.reset();
    std::unique_ptr<Connection> reports(new Connection(url_));
    reports->forReports_ = true;
    reports->hostId_ = hostId_ + QStringLiteral(" reports");
    reports->commandTimeout_ = commandTimeout_;
    reports->waitLimitMs_ = waitLimitMs_.load();
    // Seen as this connection's, by whoever watches it then.
    reports->statementSeen_ = [this](const QString& sql) {
        if (statementSeen_)
            statementSeen_(sql);
    };
    reports->onConnectionThread([connection = reports.get()] { connection->openDatabases(); });
    reports_ = std::move(reports);
    return *reports_;
}

std::unique_ptr<RowCursor> Connection::startCursor(const QString& sql, const QVariantMap& namedBinds, CursorPlan plan) {
    refuseUnstorableTexts(nullptr, &namedBinds);
    settleCursor();
    beforeStatement();
    if (!isSQLite())
        return startServerCursor(sql, namedBinds, plan);
    // A statement of its own: the kept one of the same text may run while this one is still read.
    auto q = std::make_unique<QSqlQuery>(db_);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    ++statements_;
    roundTrips_ += isSQLite() ? 2 : 3;  // prepare, run (and free on the server)
    if (!q->prepare(sql))
        failPrepare(sql, q->lastError());
    bindNamed(*q, namedBinds);
    if (statementSeen_)
        statementSeen_(sql);
    countIfWriting(*q);
    if (!q->exec())
        failStatement(sql, q->lastError());
    noteAnswered();
    return keepCursor(std::unique_ptr<RowCursor>(new RowCursor(this, std::move(q))));
}

std::unique_ptr<RowCursor> Connection::startServerCursor(const QString& sql, const QVariantMap& namedBinds, CursorPlan plan) {
    PGconn* session = postgresHandle(db_);
    if (!session)
        fail(QStringLiteral("Unable to reach the database server's session"), sql, QString());
    ++statements_;
    if (statementSeen_)
        statementSeen_(sql);
    // Outside a transaction the cursor begins a read-only one of its own, which the connection's
    // transactions never see: it ends before the connection runs anything else (settleCursor).
    auto server = std::make_unique<PostgresCursor>(session, txDepth_ == 0);
    QVariantMap values;
    for (auto it = namedBinds.constBegin(); it != namedBinds.constEnd(); ++it)
        values.insert(it.key(), toBindValue(it.value()));
    const QSqlError error = server->open(sql, values, plan);
    roundTrips_ += server->requests();
    if (error.isValid()) {
        if (error.text() == QLatin1String("Parameter count mismatch"))
            fail(error.text(), sql, QString());
        failStatement(sql, error);
    }
    noteAnswered();
    return keepCursor(std::unique_ptr<RowCursor>(new RowCursor(this, std::move(server))));
}

std::unique_ptr<RowCursor> Connection::keepCursor(std::unique_ptr<RowCursor> cursor) {
    // The embedded engine reads a statement's rows while others run on the same files, and commits
    // and rolls back beside it: outside a transaction nothing needs its rest first.
    if (isSQLite() && txDepth_ == 0) {
        std::erase_if(readsBeside_, [](const std::weak_ptr<RowCursor::State>& read) { return read.expired(); });
        readsBeside_.push_back(cursor->state_);
        return cursor;
    }
    cursor_ = cursor->state_;
    cursorOpen_ = true;
    return cursor;
}

void Connection::settleEveryCursor() {
    settleCursor();
    for (const std::weak_ptr<RowCursor::State>& read : std::exchange(readsBeside_, {}))
        if (const std::shared_ptr<RowCursor::State> open = read.lock(); open && open->connection.load() == this) {
            open->readAhead();
            open->connection = nullptr;
        }
}

void Connection::settleCursor() {
    if (const std::shared_ptr<RowCursor::State> open = std::move(cursor_)) {
        cursor_.reset();
        cursorOpen_ = false;
        open->readAhead();
        open->connection = nullptr;
    }
}

void Connection::releaseCursor(const std::shared_ptr<RowCursor::State>& cursor) {
    const auto release = [this, cursor] {
        if (cursor_ == cursor) {
            cursor_.reset();
            cursorOpen_ = false;
        }
        cursor->stopReading();
        cursor->connection = nullptr;
    };
    if (thread_->isCurrent()) {
        release();
        return;
    }
    auto job = std::make_shared<StatementJob>();
    job->work = release;
    thread_->post(job);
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

bool Connection::writesAsASaveOfItsOwn(const QString& sql) const { return txDepth_ == 0 && statementIsWork(sql); }

template <typename F>
auto Connection::asASaveOfItsOwn(F&& statement) -> decltype(statement()) {
    Transaction save(*this);
    auto result = statement();
    save.commit();
    return result;
}

Recordset Connection::query(const QString& sql, const QVariantList& binds) {
    if (writesAsASaveOfItsOwn(sql))
        return asASaveOfItsOwn([&] { return query(sql, binds); });
    return onConnectionThread([this, sql, binds] { return runRows(sql, &binds, nullptr); });
}

Recordset Connection::query(const QString& sql, const QVariantMap& namedBinds) {
    if (writesAsASaveOfItsOwn(sql))
        return asASaveOfItsOwn([&] { return query(sql, namedBinds); });
    return onConnectionThread([this, sql, namedBinds] { return runRows(sql, nullptr, &namedBinds); });
}

int Connection::execute(const QString& sql, const QVariantList& binds) {
    if (writesAsASaveOfItsOwn(sql))
        return asASaveOfItsOwn([&] { return execute(sql, binds); });
    return onConnectionThread([this, sql, binds] { return runChange(sql, &binds, nullptr); });
}

int Connection::execute(const QString& sql, const QVariantMap& namedBinds) {
    if (writesAsASaveOfItsOwn(sql))
        return asASaveOfItsOwn([&] { return execute(sql, namedBinds); });
    return onConnectionThread([this, sql, namedBinds] { return runChange(sql, nullptr, &namedBinds); });
}

void Connection::executeScript(const QString& sql) {
    onConnectionThread([this, sql] { runScript(sql); });
}

void Connection::runScript(const QString& sql) {
    // A schema change can alter what a kept statement returns (PostgreSQL then refuses to run it):
    // statements are prepared again after one. Session settings change no statement.
    settleEveryCursor();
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
    settleEveryCursor();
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
    cache_->clear();
    if (serverStatements_->size() > 0) {
        serverStatements_->clear(postgresHandle(db_));
        ++roundTrips_;
    }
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
    // A call of its own that wrote nothing is ended with a rollback. On SQLite a transaction
    // begins writing on every attached database, and committing one that spans several files
    // costs a super-journal and three syncs even when nothing was written; on either engine a
    // reading procedure sends no COMMIT, so a read given up can never be taken for a lost save.
    const bool outermost = txDepth_ == 0;
    const qint64 writingBefore = sqliteWritingStatements;
    std::optional<Transaction> tx;
    if (decl->readOnly)
        tx.emplace(*this, Transaction::ReadOnly);
    else
        tx.emplace(*this);
    std::optional<Recordset> result = decl->body(*this, args);
    const bool wroteNothing = decl->readOnly || (isSQLite() && sqliteWritingStatements == writingBefore);
    if (!outermost || !wroteNothing)
        tx->commit();
    if (outputs)
        for (const ProcParam& p : decl->params)
            if (p.direction != ParamDirection::In)
                outputs->insert(p.name, args.value(p.name));
    return result;
}

void Connection::beginTransaction(bool readOnly, bool workTables) {
    if (txDepth_ > 0) {
        ++txDepth_;
        return;
    }
    // A save whose COMMIT the server still holds keeps its locks: the next one would wait for them.
    if (!readOnly && !workTables && abandonedCommitPid_ != 0 && abandonedCommitRunning())
        throw AppError(kDbErrorNumber, QStringLiteral("Connection"), SaveKeys::kStillBeingConfirmed).markOrdinary();
    onConnectionThread([this, readOnly, workTables] { beginOutermost(readOnly, workTables); });
}

void Connection::beginOutermost(bool readOnly, bool workTables) {
    // The session is reopened and its waits set before the transaction: never inside it.
    settleCursor();
    beforeStatement();
    txDepth_ = 1;
    rollbackOnly_ = false;
    readOnlyTx_ = readOnly;
    workTablesTx_ = workTables;
    txByPoll_ = PollScope::active();
    workWritten_ = false;
    userLogWritten_ = false;
    savedDocuments_.clear();
    savedFor_.clear();
    try {
        // SQLite's deferred BEGIN locks only what the transaction writes: a temporary table's
        // writes lock no file of the hospital's.
        if (isSQLite())
            runPlain(readOnly || workTables ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        else
            runPlain(readOnly ? QStringLiteral("BEGIN READ ONLY") : QStringLiteral("BEGIN"));
    } catch (...) {
        txDepth_ = 0;
        readOnlyTx_ = false;
        workTablesTx_ = false;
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
    try {
        recordSave();
    } catch (...) {
        rollbackTransaction();
        throw;
    }
    try {
        committing_ = true;
        const auto waited = qScopeGuard([this] { committing_ = false; });
        onConnectionThread([this] { commitOutermost(); });
    } catch (const AppError& e) {
        SaveKeys::instance().transactionEnded(e.commitUnconfirmed() ? SaveKeys::End::Unconfirmed : SaveKeys::End::RolledBack);
        throw;
    } catch (...) {
        SaveKeys::instance().transactionEnded(SaveKeys::End::RolledBack);
        throw;
    }
    SaveKeys::instance().transactionEnded(SaveKeys::End::Committed);
}

namespace {

std::mutex saveRecorderMutex;
Connection::SaveRecorder& saveRecorder() {
    static Connection::SaveRecorder recorder;
    return recorder;
}

} // namespace

Connection::SaveRecorder Connection::setSaveRecorder(SaveRecorder recorder) {
    const std::lock_guard lock(saveRecorderMutex);
    return std::exchange(saveRecorder(), std::move(recorder));
}

void Connection::noteUserLogLine() {
    if (txDepth_ > 0)
        userLogWritten_ = true;
}

void Connection::noteSavedDocuments(const QString& documents, const QString& patient) {
    if (txDepth_ == 0)
        return;
    if (!documents.isEmpty() && !savedDocuments_.contains(documents))
        savedDocuments_ << documents;
    if (!patient.trimmed().isEmpty() && !savedFor_.contains(patient.trimmed()))
        savedFor_ << patient.trimmed();
}

void Connection::recordSave() {
    if ((!workWritten_ && savedDocuments_.isEmpty()) || userLogWritten_ || readOnlyTx_ || workTablesTx_ || txByPoll_)
        return;
    SaveRecorder recorder;
    {
        const std::lock_guard lock(saveRecorderMutex);
        recorder = saveRecorder();
    }
    if (!recorder)
        return;
    // Once: a recorder whose own write counts as work does not record itself.
    userLogWritten_ = true;
    recorder(*this, savedDocuments_, handlerInCommand());
}

namespace {

AppError commitUnconfirmedError() {
    return AppError(kDbErrorNumber, QStringLiteral("Connection"),
                    QStringLiteral("The connection to the database server was lost while the save was being "
                                   "committed, so whether it was saved could not be confirmed."))
        .markCommitUnconfirmed();
}

AppError standbyUnconfirmedError() {
    return AppError(kDbErrorNumber, QStringLiteral("Connection"),
                    QStringLiteral("The database server saved the entries, but its standby server did not confirm "
                                   "them: should the database server fail before the standby has them, they are "
                                   "lost."))
        .markStandbyUnconfirmed();
}

// Hears the server's warnings while a COMMIT runs: one that says the wait for the synchronous
// standby was given up (by an administrator's cancel, or the server going down) comes with a
// COMMIT that answers as done, though the standby may not hold the save.
class StandbyWarningWatch {
public:
    explicit StandbyWarningWatch(PGconn* conn) : conn_(conn) {
        if (conn_)
            previous_ = PQsetNoticeReceiver(conn_, &StandbyWarningWatch::receive, this);
    }
    ~StandbyWarningWatch() {
        if (conn_)
            PQsetNoticeReceiver(conn_, previous_, previousArg_);
    }
    StandbyWarningWatch(const StandbyWarningWatch&) = delete;
    StandbyWarningWatch& operator=(const StandbyWarningWatch&) = delete;
    bool heard() const { return heard_; }

private:
    static void receive(void* arg, const PGresult* result) {
        auto* watch = static_cast<StandbyWarningWatch*>(arg);
        const char* text = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        if (text && QByteArray(text).contains("wait for synchronous replication"))
            watch->heard_ = true;
    }
    PGconn* conn_;
    PQnoticeReceiver previous_ = nullptr;
    void* previousArg_ = nullptr;
    bool heard_ = false;
};

} // namespace

void Connection::commitOutermost() {
    readOnlyTx_ = false;
    // A work table's rows go with a session lost: whether its COMMIT was done matters to no one.
    const bool workTables = std::exchange(workTablesTx_, false);
    const auto answerLost = [this, workTables] {
        if (workTables)
            failUnreachable(DatabaseFault::ConnectionLost);
        throw commitUnconfirmedError();
    };
    // A session lost took its transaction with it: the COMMIT is never sent to a session reopened
    // for it, where it would commit nothing and answer as if it had.
    if (lost_) {
        txDepth_ = 0;
        failUnreachable(DatabaseFault::ConnectionLost);
    }
    const CommitAnswer answer = commitAnswer_ ? commitAnswer_() : CommitAnswer::Given;
    bool standbyGaveUp = false;
    try {
        // Still inside the transaction while COMMIT runs: no wait is set before it.
        if (answer == CommitAnswer::LostBeforeCommitting) {
            runPlain(QStringLiteral("ROLLBACK"));
        } else {
            PGconn* const server = isSQLite() ? nullptr : postgresHandle(db_);
            const StandbyWarningWatch watch(server);
            // The server library forgets the process once the session is lost.
            const int serverProcess = server ? PQbackendPID(server) : 0;
            commitSent_ = server != nullptr;
            try {
                runPlain(QStringLiteral("COMMIT"));
                if (answer == CommitAnswer::FilesFailedAfterCommitting)
                    failUnreachable(DatabaseFault::ReadWrite);
            } catch (const AppError& e) {
                commitSent_ = false;
                // The server session may go on committing after its answer was lost (a synchronous
                // standby not answering holds it): known by its process until it ends.
                if (server && e.databaseUnreachable() && lost_)
                    abandonedCommitPid_ = serverProcess;
                throw;
            } catch (...) {
                commitSent_ = false;
                throw;
            }
            commitSent_ = false;
            standbyGaveUp = watch.heard();
        }
        txDepth_ = 0;
    } catch (const AppError& e) {
        txDepth_ = 0;
        // The server may have committed before its answer was lost: the save cannot be told failed.
        if (e.databaseUnreachable() && lost_)
            answerLost();
        QSqlQuery q(db_);
        q.exec(QStringLiteral("ROLLBACK"));
        // The embedded files may hold a COMMIT that answered an I/O error (its sync failed after
        // the journal was done with): looked up like a lost answer.
        if (isSQLite() && e.databaseUnreachable() && e.description() == databaseFaultText(DatabaseFault::ReadWrite))
            throw AppError(kDbErrorNumber, QStringLiteral("Connection"),
                           QStringLiteral("The database files could not be read or written while the save was being "
                                          "committed, so whether it was saved could not be confirmed."))
                .markCommitUnconfirmed();
        throw;
    }
    if (standbyGaveUp)
        throw standbyUnconfirmedError();
    if (answer == CommitAnswer::Given)
        return;
    lost_ = true;
    {
        std::lock_guard lock(stateMutex_);
        if (!unreachableSince_.isValid()) {
            unreachableSince_ = QDateTime::currentDateTime();
            unreachableFault_ = DatabaseFault::ConnectionLost;
        }
    }
    answerLost();
}

bool Connection::abandonedCommitRunning() {
    if (isSQLite() || abandonedCommitPid_ == 0)
        return false;
    const Recordset rs = query(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND state = 'active' "
                                              "AND upper(query) LIKE 'COMMIT%'"),
                               {abandonedCommitPid_.load()});
    if (rs.isEmpty())
        abandonedCommitPid_ = 0;
    return !rs.isEmpty();
}

void Connection::rollbackTransaction() {
    if (txDepth_ > 1) {
        --txDepth_;
        rollbackOnly_ = true;
        return;
    }
    SaveKeys::instance().transactionEnded(SaveKeys::End::RolledBack);
    // Never refused: a transaction left open would hold its locks. A session lost took its
    // transaction with it.
    const auto rollback = [this] {
        txDepth_ = 0;
        rollbackOnly_ = false;
        readOnlyTx_ = false;
        workTablesTx_ = false;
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

Transaction::Transaction(Connection& c, WorkTablesTag) : c_(c) { c_.beginTransaction(false, true); }

Transaction::~Transaction() {
    if (!done_)
        c_.rollbackTransaction();
}

void Transaction::commit() {
    done_ = true;
    c_.commitTransaction();
}

} // namespace qx
