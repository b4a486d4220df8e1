#pragma once
#include "components/Connection.h"

#include <cmath>
#include <QSet>
#include <functional>
#include <span>

namespace qx::hospitaldb {

// A numbered schema change. Each runs once, in a transaction of its own, on both engines.
struct Migration {
    int number;
    QString name;
    std::function<void(Connection&)> apply;
};

// Registers a migration from a static object in its own file.
struct MigrationRegistration {
    explicit MigrationRegistration(Migration m);
};

// Demo data, filled in order by `fillDemo`; later files add their own steps.
struct DemoStep {
    int order;
    QString name;
    std::function<void(Connection&)> fill;
};
struct DemoRegistration {
    explicit DemoRegistration(DemoStep s);
};
// The moment the demo is being created (the connection's clock when `fillDemo` starts; outside a
// fill, this machine's clock) and its day.
QDateTime demoNow();
QDate demoToday();
// A moment of the demo's history: one before the creation day stays; one on that day (or later)
// is pressed into the part of the day already past, keeping the order of moments.
QDateTime demoMoment(const QDateTime& moment);
QDateTime demoMoment(const QDate& day, const QTime& time);
// Demo prices and amounts are kept to whole centavos.
inline double roundToCentavos(double v) { return std::round(v * 100.0) / 100.0; }

const QVector<Migration>& migrations();
// Number of the newest migration applied to these databases (0 when none); changes nothing.
int schemaVersion(Connection& c);
// The numbers of the migrations applied to these databases, read without creating or changing
// anything (none when the databases were never migrated).
QSet<int> appliedMigrations(Connection& c);
// How the databases stand against this program's own migrations.
enum class SchemaFit { Same, Older, Newer };
SchemaFit schemaFit(Connection& c);
// Applies every migration not yet applied; returns how many ran.
int migrate(Connection& c);
// Whether the demo data has been filled already.
bool hasDemoData(Connection& c);
// Fills the demo data in one transaction.
void fillDemo(Connection& c);

// Runs schema text with engine-neutral type words replaced:
//   {ID}        auto-numbered integer primary key
//   {REAL}      double        {MONEY} money (double, four places kept by the program)
//   {DATETIME}  date-time     {BLOB}  binary
// Statements are separated by ';' at line ends.
void ddl(Connection& c, const QString& script);
// A column that a later change adds to an existing table.
struct ColumnAdd {
    const char* schema;  // "" for INVENTORY
    const char* table;
    const char* column;
    const char* type;    // may use the type words of ddl()
};
// Adds each column that its table does not have yet.
void addMissingColumns(Connection& c, std::span<const ColumnAdd> columns);
// Creates an index on `schema`.`table` (schema "" for INVENTORY) unless it exists.
void createIndex(Connection& c, const QString& schema, const QString& table, const QString& name,
                 const QString& columns, bool unique = false);
// Creates an index over the rows of `schema`.`table` (schema "" for INVENTORY) that meet `where`
// unless it exists.
void createPartialIndex(Connection& c, const QString& schema, const QString& table, const QString& name,
                        const QString& columns, const QString& where);
// Whether this connection's session holds the temporary table `name` (lower case); a reader asks
// it instead of creating the table, so that it writes nothing.
bool temporaryTableExists(Connection& c, const QString& name);

} // namespace qx::hospitaldb
