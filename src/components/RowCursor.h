#pragma once
#include "components/DatabaseUrl.h"
#include "components/RowSpool.h"

#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <atomic>
#include <memory>

class QSqlQuery;

namespace qx {

class Connection;
class PostgresCursor;
enum class DatabaseFault;

// The rows of a statement read as they are asked for, for results too large to wait for (reports).
// Before its connection runs anything else it reads the rest of the rows ahead, so the cursor never
// loses a row and never holds the connection up; the same happens when the connection closes. Rows
// read ahead beyond a window wait on the disk, so a long result read ahead costs no more memory.
// Its statement belongs to the connection's thread: read, advanced and freed there only. A row
// that cannot be read is an error, never the end of the rows; one lost with the database is told
// as the database unreachable. On PostgreSQL the rows come through a cursor on the server
// (PostgresCursor), so that the server plans the statement for its first rows.
// How the server plans a cursor's statement: for its first rows; or, for a statement whose order
// its indexes give, with sorting priced out as well, so that the server reads in that order
// rather than sort the whole result first (it plans each part of a UNION ALL, and a subquery under
// a join, for all its rows, whatever the cursor wants first).
enum class CursorPlan { FirstRows, IndexOrder };

class RowCursor {
public:
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    const QStringList& fieldNames() const { return names_; }
    // Up to `count` more rows in order; fewer at the end, none once all are read. Raises AppError
    // once the rows read before a failed read are taken.
    QVector<QVariantList> fetch(int count);
    bool atEnd() const { return state_->ended; }
    // Rows read ahead that sit in memory now: bounded, however many were read ahead.
    qsizetype rowsHeld() const { return state_->ahead.held(); }

private:
    friend class Connection;
    // What the cursor holds, touched on the connection's thread only while `connection` is set.
    struct State {
        State();
        ~State();
        // The rows still to read, one of the two; both null once every row is read or a read failed.
        std::unique_ptr<QSqlQuery> statement;
        std::unique_ptr<PostgresCursor> server;
        RowSpool<QVariantList> ahead;
        qsizetype aheadRead = 0;
        Engine engine = Engine::SQLite;
        QString failure;      // why a row could not be read
        QString failureCode;  // the engine's own code of it
        bool sessionLost = false;  // the server's session was gone when it failed
        int fields = 0;
        std::atomic<bool> ended{false};
        std::atomic<Connection*> connection{nullptr};  // null once settled or released
        bool reading() const { return statement || server; }
        void stopReading();
        bool readRow(QVariantList& row);
        void readAhead();
        // Up to `count` rows; none and a failure noted when the next could not be read.
        QVector<QVariantList> take(int count);
    };
    // What the engine's failure of a read says of the database (None: a fault of the rows).
    static DatabaseFault faultOf(const State& state);
    // The state's failure as told: the database's fault in plain words when it was one.
    [[noreturn]] static void failRead(const State& state);
    RowCursor(Connection* connection, std::unique_ptr<QSqlQuery> statement);
    RowCursor(Connection* connection, std::unique_ptr<PostgresCursor> server);

    std::shared_ptr<State> state_;
    QStringList names_;
};

} // namespace qx
