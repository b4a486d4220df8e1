#pragma once
#include "components/RowSpool.h"

#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <atomic>
#include <memory>

class QSqlQuery;

namespace qx {

class Connection;

// The rows of a statement read as they are asked for, for results too large to wait for (reports).
// Before its connection runs anything else it reads the rest of the rows ahead, so the cursor never
// loses a row and never holds the connection up; the same happens when the connection closes. Rows
// read ahead beyond a window wait on the disk, so a long result read ahead costs no more memory.
// Its statement belongs to the connection's thread: read, advanced and freed there only. A row
// that cannot be read is an error, never the end of the rows.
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
        std::unique_ptr<QSqlQuery> statement;  // null once every row is read or a read failed
        RowSpool<QVariantList> ahead;
        qsizetype aheadRead = 0;
        QString failure;  // why a row could not be read
        int fields = 0;
        std::atomic<bool> ended{false};
        std::atomic<Connection*> connection{nullptr};  // null once settled or released
        bool readRow(QVariantList& row);
        void readAhead();
        QVector<QVariantList> take(int count);
    };
    RowCursor(Connection* connection, std::unique_ptr<QSqlQuery> statement);

    std::shared_ptr<State> state_;
    QStringList names_;
};

} // namespace qx
