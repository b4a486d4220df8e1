#include "components/RowCursor.h"
#include "components/AppError.h"
#include "components/Connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qx {

RowCursor::RowCursor(Connection* connection, std::unique_ptr<QSqlQuery> statement) : state_(std::make_shared<State>()) {
    const QSqlRecord rec = statement->record();
    for (int i = 0; i < rec.count(); ++i)
        names_ << rec.fieldName(i);
    state_->fields = int(names_.size());
    state_->statement = std::move(statement);
    state_->connection = connection;
}

RowCursor::~RowCursor() {
    if (Connection* connection = state_->connection.load())
        connection->releaseCursor(state_);
}

bool RowCursor::State::readRow(QVariantList& row) {
    if (!statement)
        return false;
    if (!statement->next()) {
        const QSqlError error = statement->lastError();
        if (error.isValid())
            failure = error.text().trimmed().isEmpty() ? QStringLiteral("A row of the report could not be read.")
                                                       : error.text().trimmed();
        statement.reset();
        return false;
    }
    row.clear();
    row.reserve(fields);
    for (int i = 0; i < fields; ++i)
        row << statement->value(i);
    return true;
}

void RowCursor::State::readAhead() {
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
    QVariantList row;
    while (rows.size() < count && readRow(row))
        rows << row;
    if (rows.isEmpty() && !failure.isEmpty())
        throw AppError(kDbErrorNumber, QStringLiteral("RowCursor"), failure);
    ended = !statement && aheadRead >= ahead.size() && failure.isEmpty();
    return rows;
}

QVector<QVariantList> RowCursor::fetch(int count) {
    // The rows still on the server are read on the connection's thread, as every statement is.
    if (Connection* connection = state_->connection.load())
        return connection->onConnectionThread([connection, state = state_, count] {
            QVector<QVariantList> rows = state->take(count);
            // A read stopped by a wait given up is the wait's outage, not a fault of the rows.
            if (!state->failure.isEmpty())
                connection->refuseIfGivenUp();
            if (!state->statement)
                connection->releaseCursor(state);
            return rows;
        });
    return state_->take(count);
}

} // namespace qx
