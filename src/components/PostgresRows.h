#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

class QSqlQuery;

namespace qx {

// A PostgreSQL value sent as text under its type `oid`, as Qt's driver gives it (with doubles
// of low precision); `isConvertedHere` tells the types this file converts (any other is read as
// its text).
bool isConvertedHere(unsigned oid);
QVariant postgresValue(unsigned oid, const char* text, int length);
QVariant postgresNull(unsigned oid);

// The rows a forward-only PostgreSQL query still has after the driver read the first, taken
// straight from the client library: the driver's general date parsing alone costs a work list
// of 100,000 rows tens of milliseconds. Usable only when the query streams rows one at a time
// and every column has a type converted here.
class PostgresRows {
public:
    explicit PostgresRows(const QSqlQuery& q);
    bool usable() const { return usable_; }
    // Appends every row left; the server's message when it failed partway, else empty.
    QString readRest(QVector<QVariantList>& rows);

private:
    void* connection_ = nullptr;  // PGconn*
    QVector<unsigned> types_;
    bool usable_ = false;
};

} // namespace qx
