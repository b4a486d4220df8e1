#pragma once
#include "components/Recordset.h"

#include <QByteArray>
#include <QHash>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <list>
#include <memory>

struct pg_conn;
struct pg_result;

namespace qx {

// The statements of one PostgreSQL session, prepared on the server and run with their values as
// parameters of the extended protocol, apart from the statement's text: what every session of the
// same role may read of another's statement (pg_stat_activity, the server's log) shows "$1", never
// a typed password or a login's key. At most `capacity` are kept by their text, the least recently
// used freed first.
//
// Values go as text the server reads by the type it gave each parameter, as the driver's own
// statements did: a fraction bound where the server wants a whole number is rounded as the
// server's own cast rounds, bytes go as bytes, Null (and a null text) as Null.
class PostgresStatements {
public:
    explicit PostgresStatements(int capacity) : capacity_(capacity) {}
    PostgresStatements(const PostgresStatements&) = delete;
    PostgresStatements& operator=(const PostgresStatements&) = delete;

    struct Outcome {
        QSqlError error;       // invalid when the statement ran
        bool prepareFailed = false;  // the error came from preparing the text
        int requests = 0;      // requests it cost the server
        int affected = 0;      // rows changed
        std::shared_ptr<pg_result> rows;
    };
    // Runs `sql` on `session` with positional (`binds`) or named (`named`) values; a statement
    // kept from an earlier run is not prepared again.
    Outcome run(pg_conn* session, const QString& sql, const QVariantList* binds, const QVariantMap* named);
    // Every row of a run's result, as the layer gives rows on both engines.
    static Recordset rowsOf(const Outcome& outcome);

    int size() const { return static_cast<int>(entries_.size()); }
    // Frees every kept statement on the server when `session` still answers (nullptr: the session
    // is gone with them); returns how many there were.
    int clear(pg_conn* session);

private:
    struct Prepared {
        QByteArray name;
        QStringList order;         // the name under each parameter, "?" for a positional one
        QVector<unsigned> types;   // the server's type of each parameter; empty until asked
    };
    Prepared* find(const QString& sql);
    using Entries = std::list<std::pair<QString, Prepared>>;
    int capacity_;
    Entries entries_;  // most recently used first
    QHash<QString, Entries::iterator> index_;
    quint64 named_ = 0;
};

} // namespace qx
