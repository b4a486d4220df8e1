#pragma once
#include "components/RowCursor.h"

#include <QSqlError>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

struct pg_conn;
struct pg_result;

namespace qx {

// The statement's text with its placeholders (":Name", "?") numbered as the server's ($1, $2, a
// name the same number each time it comes), texts and quoted names left alone. `order`, when
// given, receives the name under each number, "?" for a positional one.
QString serverPlaceholders(const QString& sql, QStringList* order = nullptr);

// A statement's rows read through a cursor on the server (PostgreSQL), a batch at a time. The
// server plans a cursor's statement for its first rows, not for its last: a report whose order an
// index gives reads its first page from that index instead of sorting its whole range first.
// Outside the caller's transaction the cursor lives in a read-only transaction of its own, ended
// (never committed) with its last row, its failure or its end; inside one it is closed then.
// Values are bound as the driver binds them: whole numbers as integers, other numbers as numeric,
// texts and dates as text the server reads by their context.
class PostgresCursor {
public:
    PostgresCursor(pg_conn* session, bool ownTransaction);
    ~PostgresCursor();
    PostgresCursor(const PostgresCursor&) = delete;
    PostgresCursor& operator=(const PostgresCursor&) = delete;

    // Declares the cursor and reads its first batch; the server's error when it could not.
    QSqlError open(const QString& sql, const QVariantMap& binds, CursorPlan plan = CursorPlan::FirstRows);
    const QStringList& fieldNames() const { return names_; }
    // The next row; false at the end or when a batch could not be read (error() says why).
    bool next(QVariantList& row);
    const QSqlError& error() const { return error_; }
    // Whether the server's session is gone (a failure then was its loss).
    bool sessionLost() const;
    // How many rows the batches read from now on hold at least.
    void wantBatch(int rows);
    // Requests sent to the server so far.
    int requests() const { return requests_; }

private:
    bool fetchBatch();
    // Runs one statement; an invalid error when it answered as `expected`. The result is kept.
    QSqlError run(const QByteArray& sql, int expected, const QVector<QByteArray>* values = nullptr,
                  const QVector<unsigned>* types = nullptr, const QVector<int>* formats = nullptr);
    void close();

    pg_conn* session_;
    bool ownTransaction_;
    bool open_ = false;      // the cursor (and its transaction) is still on the server
    bool lastBatch_ = false; // the batch held is the last one
    QByteArray name_;
    std::unique_ptr<pg_result, void (*)(pg_result*)> batch_;
    int row_ = 0;
    int batchSize_;
    QVector<unsigned> types_;
    QStringList names_;
    QSqlError error_;
    int requests_ = 0;
};

} // namespace qx
