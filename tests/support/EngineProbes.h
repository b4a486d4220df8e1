#pragma once
// What the engine itself says of some work: the statements it ran (SQLite), the plan of a
// statement, the plan lines that read a table whole where an index should have been searched, and
// the transactions that wrote.
#include "components/Connection.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>

namespace qx::test {

struct SentStatement {
    QString sql;        // as prepared, with its placeholders
    QString withValues; // as run, the values written in (SQLite)
    QString preparedAs; // PostgreSQL: the name under which the session holds it prepared again
    bool writes = false; // SQLite: the statement may change a database (transaction control left out)
};

// The statements `work` runs, in order. SQLite: a trigger's inner statements left out.
// PostgreSQL: each text once, without its values; plain scripts (settings, schema) left out.
QList<SentStatement> statementsOf(Connection& c, const std::function<void()>& work);

// SQLite: the details of EXPLAIN QUERY PLAN, one a line. PostgreSQL: the text of EXPLAIN; of a
// statement captured there, the plan for any values with sequential scans priced out, so that it
// shows whether an index can serve the statement, whatever few rows a test's tables hold. Empty
// for a statement without a plan (transaction control, settings).
QString queryPlan(Connection& c, const SentStatement& statement);

// The plan of `statement` as it runs where it may sort nothing it can read in order: SQLite's
// lines as "parent|detail"; PostgreSQL's generic plan with sorts, hashed groupings and table reads
// priced out, so that a sort is left only where no index gives the order.
QString orderedPlan(Connection& c, const SentStatement& statement);

// PostgreSQL: plans from now on as at a hospital's size: each table of `rowsOf` that holds rows (and
// its indexes) holds its count as the planner reads them, with no statistics of its columns, so
// that a range is a small part of it; returns those tables (an empty one stays empty to the
// planner). Needs the database's owner.
QStringList AssumeHospitalSize(Connection& c, const QMap<QString, double>& rowsOf);
// PostgreSQL: the plan the server keeps for a captured statement whatever its values, nothing
// priced out. Empty on SQLite.
QString hospitalPlan(Connection& c, const SentStatement& statement);

// The lines of a plan that read a table whole (SQLite "SCAN t", also of a whole index;
// PostgreSQL "Seq Scan on t", and an index scan with no condition of its index), leaving out the
// tables or aliases in `smallTables` and the statement's own subqueries; an EXPLAIN that failed
// counts as such a line.
QStringList fullScans(Connection& c, const QString& plan, const QStringList& smallTables = {});

// Transactions that wrote, committed while `work` ran.
qint64 writeCommitsOf(Connection& c, const std::function<void()>& work);

} // namespace qx::test
