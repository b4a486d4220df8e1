#include "components/RowCursor.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PostgresCursor.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qx {

namespace {

// Rows read ahead at a time from the server's cursor: the connection is wanted for something else.
constexpr int kReadAheadBatchRows = 4096;

// The statement, which shares its field names' texts, is freed on the connection's thread while
// the caller lets go of the names on its own: the cursor's names share nothing with it.
QString ownCopy(const QString& name) { return QString(name.constData(), name.size()); }

} // namespace

RowCursor::State::State() = default;
RowCursor::State::~State() = default;

RowCursor::RowCursor(Connection* connection, std::unique_ptr<QSqlQuery> statement) : state_(std::make_shared<State>()) {
    const QSqlRecord rec = statement->record();
    for (int i = 0; i < rec.count(); ++i)
        names_ << ownCopy(rec.fieldName(i));
    state_->fields = int(names_.size());
    state_->engine = connection->engine();
    state_->statement = std::move(statement);
    state_->connection = connection;
}

RowCursor::RowCursor(Connection* connection, std::unique_ptr<PostgresCursor> server) : state_(std::make_shared<State>()) {
    for (const QString& name : server->fieldNames())
        names_ << ownCopy(name);
    state_->fields = int(names_.size());
    state_->engine = connection->engine();
    state_->server = std::move(server);
    state_->connection = connection;
}

RowCursor::~RowCursor() {
    if (Connection* connection = state_->connection.load())
        connection->releaseCursor(state_);
}

void RowCursor::State::stopReading() {
    statement.reset();
    server.reset();
}

bool RowCursor::State::readRow(QVariantList& row) {
    if (server) {
        if (server->next(row))
            return true;
        if (const QSqlError& error = server->error(); error.isValid()) {
            failure = error.text().trimmed();
            failureCode = error.nativeErrorCode();
        }
    } else if (statement) {
        if (statement->next()) {
            row.clear();
            row.reserve(fields);
            for (int i = 0; i < fields; ++i)
                row << statement->value(i);
            return true;
        }
        const QSqlError error = statement->lastError();
        if (error.isValid()) {
            failure = error.text().trimmed();
            failureCode = error.nativeErrorCode();
        }
    } else {
        return false;
    }
    if (!failureCode.isEmpty() && failure.isEmpty())
        failure = QStringLiteral("A row of the report could not be read.");
    // Looked at before the cursor goes: a broken session says why the read failed.
    if (server && !failure.isEmpty())
        sessionLost = server->sessionLost();
    stopReading();
    return false;
}

void RowCursor::State::readAhead() {
    if (server)
        server->wantBatch(kReadAheadBatchRows);
    QVariantList row;
    while (readRow(row))
        ahead.append(row);
}

QVector<QVariantList> RowCursor::State::take(int count) {
    QVector<QVariantList> rows;
    while (rows.size() < count && aheadRead < ahead.size())
        rows << ahead.at(aheadRead++);
    if (aheadRead == ahead.size() && aheadRead > 0) {
        ahead.clear();
        aheadRead = 0;
    }
    if (server)
        server->wantBatch(count);
    QVariantList row;
    while (rows.size() < count && readRow(row))
        rows << row;
    ended = !reading() && aheadRead >= ahead.size() && failure.isEmpty();
    return rows;
}

DatabaseFault RowCursor::faultOf(const State& state) {
    const DatabaseFault fault = classifyDatabaseFault(state.engine, state.failureCode, state.failure);
    return fault == DatabaseFault::None && state.sessionLost ? DatabaseFault::ConnectionLost : fault;
}

void RowCursor::failRead(const State& state) {
    const DatabaseFault fault = faultOf(state);
    if (fault == DatabaseFault::None)
        throw AppError(kDbErrorNumber, QStringLiteral("RowCursor"), state.failure);
    throw AppError(kDbErrorNumber, QStringLiteral("Connection"), databaseFaultText(fault)).markDatabaseUnreachable();
}

QVector<QVariantList> RowCursor::fetch(int count) {
    // The rows still on the server are read on the connection's thread, as every statement is.
    if (Connection* connection = state_->connection.load())
        return connection->onConnectionThread([connection, state = state_, count] {
            QVector<QVariantList> rows = state->take(count);
            if (!state->reading())
                connection->releaseCursor(state);
            if (!state->failure.isEmpty()) {
                // A read stopped by a wait given up is the wait's outage, not a fault of the rows.
                connection->refuseIfGivenUp();
                // The connection notes a lost database at once (to reopen a lost session before its
                // next statement), while the rows read before it are still given.
                if (const DatabaseFault fault = faultOf(*state); fault != DatabaseFault::None) {
                    try {
                        connection->failUnreachable(fault);
                    } catch (const AppError&) {
                        if (rows.isEmpty())
                            throw;
                    }
                }
            }
            if (rows.isEmpty() && !state->failure.isEmpty())
                failRead(*state);
            return rows;
        });
    QVector<QVariantList> rows = state_->take(count);
    if (rows.isEmpty() && !state_->failure.isEmpty())
        failRead(*state_);
    return rows;
}

} // namespace qx
