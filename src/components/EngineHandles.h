#pragma once
// The engines' own handles under a connection's Qt driver, for what the driver does not offer.
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace qx {

// The engine's own handle under a SQLite connection; nullptr on another engine.
inline sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(handle.constData())
                                                                          : nullptr;
}

// The libpq connection under a PostgreSQL connection; nullptr on another engine or when closed.
inline PGconn* postgresHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), "pg_conn*") == 0 ? *static_cast<PGconn* const*>(handle.constData())
                                                                           : nullptr;
}

} // namespace qx
