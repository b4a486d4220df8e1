#include "EngineProbes.h"
#include "components/PostgresCursor.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>

namespace qx::test {
namespace {

sqlite3* sqliteHandle(Connection& c) {
    if (!c.isSQLite())
        return nullptr;
    const QVariant handle = c.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

int traceStatement(unsigned kind, void* context, void* statement, void* text) {
    if (kind != SQLITE_TRACE_STMT)
        return 0;
    const char* sql = static_cast<const char*>(text);
    if (sql && sql[0] == '-' && sql[1] == '-')
        return 0;  // a trigger's program
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    char* expanded = sqlite3_expanded_sql(stmt);
    const QString prepared = QString::fromUtf8(sqlite3_sql(stmt));
    static const QRegularExpression control(QStringLiteral("^\\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static_cast<QList<SentStatement>*>(context)->push_back(
        {prepared, QString::fromUtf8(expanded ? expanded : sqlite3_sql(stmt)), QString(),
         !sqlite3_stmt_readonly(stmt) && !control.match(prepared).hasMatch()});
    sqlite3_free(expanded);
    return 0;
}

int countCommit(void* counter) {
    ++*static_cast<qint64*>(counter);
    return 0;
}

// Runs `work`, undoing `cleanup` also when it throws.
void guarded(const std::function<void()>& work, const std::function<void()>& cleanup) {
    try {
        work();
    } catch (...) {
        cleanup();
        throw;
    }
    cleanup();
}

bool hasPlan(const QString& sql) {
    // Transaction control and settings have none; a UNION of parts in parentheses has one.
    static const QRegularExpression planned(QStringLiteral("^[\\s(]*(SELECT|WITH|INSERT|UPDATE|DELETE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return planned.match(sql).hasMatch();
}

// PostgreSQL: the statements the connection ran for `work`, each prepared again on the session
// under a name of its own for its plan to be read (the program's own are freed when read through
// a cursor).
QList<SentStatement> postgresStatementsOf(Connection& c, const std::function<void()>& work) {
    QStringList texts;
    c.setStatementSeen([&texts](const QString& sql) {
        if (!texts.contains(sql))
            texts << sql;
    });
    guarded(work, [&c] { c.setStatementSeen(nullptr); });
    static int prepared = 0;
    QList<SentStatement> sent;
    for (const QString& sql : texts) {
        SentStatement statement{sql, sql, QString()};
        if (hasPlan(sql)) {
            statement.preparedAs = QStringLiteral("qx_plan_%1").arg(++prepared);
            QSqlQuery q(c.database());
            if (!q.exec(QStringLiteral("PREPARE %1 AS %2").arg(statement.preparedAs, serverPlaceholders(sql))))
                statement.withValues = QStringLiteral("EXPLAIN failed: ") + q.lastError().text();
        }
        sent << statement;
    }
    return sent;
}

// PostgreSQL: "EXECUTE name(NULL, …)" of a captured statement, its values unknown (a failure's
// text, beginning "EXPLAIN failed", when the session no longer holds it).
QString executeWithAnyValues(Connection& c, const SentStatement& statement) {
    QSqlQuery parameters(c.database());
    if (!parameters.exec(QStringLiteral("SELECT cardinality(parameter_types) FROM pg_prepared_statements WHERE name = '%1'")
                             .arg(statement.preparedAs)) ||
        !parameters.next())
        return QStringLiteral("EXPLAIN failed: the statement is no longer prepared");
    QStringList nulls;
    for (int i = parameters.value(0).toInt(); i > 0; --i)
        nulls << QStringLiteral("NULL");
    return QStringLiteral("EXECUTE %1%2").arg(statement.preparedAs,
                                              nulls.isEmpty() ? QString() : QStringLiteral("(%1)").arg(nulls.join(QStringLiteral(", "))));
}

// PostgreSQL: the lines of the generic plan of `statement` under `settings` (each "name = value"),
// which hold for this EXPLAIN only.
QString planUnder(Connection& c, const SentStatement& statement, const QStringList& settings) {
    const QString execute = executeWithAnyValues(c, statement);
    if (execute.startsWith(QStringLiteral("EXPLAIN failed")))
        return execute;
    QSqlQuery q(c.database());
    for (const QString& setting : settings)
        q.exec(QStringLiteral("SET ") + setting);
    q.exec(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    // A plan the session keeps was made under the settings of its time.
    q.exec(QStringLiteral("DISCARD PLANS"));
    QStringList lines;
    if (!q.exec(QStringLiteral("EXPLAIN (COSTS OFF) ") + execute))
        lines << QStringLiteral("EXPLAIN failed: ") + q.lastError().text();
    while (q.next())
        lines << q.value(0).toString();
    for (const QString& setting : settings)
        q.exec(QStringLiteral("RESET ") + setting.section(u'=', 0, 0).trimmed());
    q.exec(QStringLiteral("RESET plan_cache_mode"));
    q.exec(QStringLiteral("DISCARD PLANS"));
    return lines.join(QLatin1Char('\n'));
}

// PostgreSQL: the first column of an index, empty for an expression.
QString leadingColumn(Connection& c, const QString& index) {
    QSqlQuery q(c.database());
    q.exec(QStringLiteral("SELECT a.attname FROM pg_class i JOIN pg_index x ON x.indexrelid = i.oid "
                          "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[0] "
                          "WHERE i.relname = '%1'")
               .arg(index));
    return q.next() ? q.value(0).toString() : QString();
}

// PostgreSQL: the plan's lines that read a table or an index through, each a node's own line. An
// index is searched when its condition bounds its first column; a condition on a later column
// only is tested against every entry.
QStringList postgresWholeReads(Connection& c, const QStringList& lines) {
    static const QRegularExpression node(QStringLiteral("^\\s*(?:->\\s+)?(.*)$"));
    static const QRegularExpression indexScan(
        QStringLiteral("^(?:Parallel )?(?:Index (?:Only )?Scan(?: Backward)? using|Bitmap Index Scan on) (\\S+)"));
    QStringList reads;
    QString bitmapRead;  // a bitmap index scan reads for the heap scan above it
    for (int i = 0; i < lines.size(); ++i) {
        const bool nodeLine = i == 0 || lines[i].trimmed().startsWith(QStringLiteral("->"));
        if (!nodeLine)
            continue;
        const QString what = node.match(lines[i]).captured(1).trimmed();
        if (what.contains(QLatin1String("Seq Scan on "))) {
            reads << what;
            continue;
        }
        if (what.contains(QLatin1String("Bitmap Heap Scan on ")))
            bitmapRead = what;
        const auto scan = indexScan.match(what);
        if (!scan.hasMatch())
            continue;
        const QString column = leadingColumn(c, scan.captured(1));
        // "(col = …", "((col)::text >= …", "(col IS NULL)"
        const QRegularExpression bounded(
            QStringLiteral("\\(\\(?%1\\)?(?:::[a-z ]+)?\\s*(?:=|<|>|<=|>=|~<~|~<=~|~>=~|~>~|IS NULL)")
                .arg(QRegularExpression::escape(column)));
        // Its details come before the nodes below it.
        bool searched = column.isEmpty();
        for (int d = i + 1; d < lines.size() && !lines[d].trimmed().startsWith(QStringLiteral("->")); ++d) {
            const QString detail = lines[d].trimmed();
            searched = searched || (detail.startsWith(QStringLiteral("Index Cond:")) && bounded.match(detail).hasMatch());
        }
        if (!searched)
            reads << (what.startsWith(QStringLiteral("Bitmap")) ? bitmapRead : what);
    }
    return reads;
}

// PostgreSQL: "t a" of a plan line reading table t under alias a.
QString readTable(const QString& line) {
    static const QRegularExpression on(QStringLiteral(" on (\\S+)(?: (\\S+))?"));
    const auto m = on.match(line);
    return m.hasMatch() ? m.captured(1) + u' ' + m.captured(2) : line;
}

// The second plan a PostgreSQL plan text may carry (see genericPlan).
const QString kWithoutIndexWalks = QStringLiteral("-- with no index walked in its order:");

// PostgreSQL: the plan the server would keep for the statement whatever its values, an index
// preferred wherever one can serve (table reads priced out) and every join made by looking rows
// up. On the few rows of a test's tables the planner may still walk a whole index, in the order a
// statement sorts by or to feed a join, where at a hospital's size it would search it; when the
// first plan reads anything whole, a second one is added in which no index may be walked (only
// searched, in a bitmap), so that a read is whole only when both plans read it whole. The
// settings hold for these EXPLAINs only.
QString genericPlan(Connection& c, const SentStatement& statement) {
    const QStringList searched{QStringLiteral("enable_seqscan = off"), QStringLiteral("enable_hashjoin = off"),
                               QStringLiteral("enable_mergejoin = off")};
    const QStringList walked{QStringLiteral("enable_indexscan = off"), QStringLiteral("enable_indexonlyscan = off")};
    QString plan = planUnder(c, statement, searched);
    if (!postgresWholeReads(c, plan.split(QLatin1Char('\n'))).isEmpty())
        plan += u'\n' + kWithoutIndexWalks + u'\n' + planUnder(c, statement, searched + walked);
    return plan;
}

} // namespace

QList<SentStatement> statementsOf(Connection& c, const std::function<void()>& work) {
    if (!c.isSQLite())
        return postgresStatementsOf(c, work);
    QList<SentStatement> sent;
    sqlite3* db = sqliteHandle(c);
    if (!db) {
        work();
        return sent;
    }
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, &sent);
    guarded(work, [db] { sqlite3_trace_v2(db, 0, nullptr, nullptr); });
    return sent;
}

QString queryPlan(Connection& c, const SentStatement& statement) {
    if (!hasPlan(statement.sql))
        return QString();
    if (statement.withValues.startsWith(QStringLiteral("EXPLAIN failed")))
        return statement.withValues;
    if (!statement.preparedAs.isEmpty())
        return genericPlan(c, statement);
    // EXPLAIN cannot be prepared on PostgreSQL: both go as plain text, values written in.
    QSqlQuery q(c.database());
    const QString explain = c.isSQLite() ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ");
    if (!q.exec(explain + statement.withValues))
        return QStringLiteral("EXPLAIN failed: ") + q.lastError().text();
    QStringList lines;
    while (q.next())
        lines << q.value(c.isSQLite() ? 3 : 0).toString();
    return lines.join(QLatin1Char('\n'));
}

QString orderedPlan(Connection& c, const SentStatement& statement) {
    if (!c.isSQLite())
        return planUnder(c, statement, {QStringLiteral("enable_sort = off"), QStringLiteral("enable_hashagg = off"),
                                        QStringLiteral("enable_seqscan = off")});
    QSqlQuery q(c.database());
    if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.withValues))
        return QStringLiteral("EXPLAIN failed: ") + q.lastError().text();
    QStringList lines;
    while (q.next())
        lines << q.value(1).toString() + u'|' + q.value(3).toString();
    return lines.join(u'\n');
}

QStringList AssumeHospitalSize(Connection& c, const QMap<QString, double>& rowsOf) {
    QStringList sized;
    for (auto it = rowsOf.cbegin(); it != rowsOf.cend(); ++it) {
        const QString& table = it.key();
        // An empty table reads as empty whatever pg_class says: the planner scales the rows it
        // reads there by the pages the table has now.
        const Recordset held = c.query(QStringLiteral("SELECT COUNT(*) AS Tables FROM pg_class r JOIN pg_namespace n ON n.oid = r.relnamespace "
                                                      "WHERE r.relname = lower(?) AND r.relkind = 'r' AND n.nspname <> 'pg_catalog' "
                                                      "AND pg_relation_size(r.oid) > 0"),
                                       {table});
        if (held.value(QStringLiteral("Tables")).toInt() == 0)
            continue;
        sized << table;
        c.executeScript(QStringLiteral("UPDATE pg_class SET reltuples = %1, relpages = 1 WHERE oid IN "
                                       "(SELECT r.oid FROM pg_class r JOIN pg_namespace n ON n.oid = r.relnamespace "
                                       "WHERE r.relname = lower('%2') AND n.nspname <> 'pg_catalog' "
                                       "UNION SELECT x.indexrelid FROM pg_index x JOIN pg_class r ON r.oid = x.indrelid "
                                       "WHERE r.relname = lower('%2'))")
                            .arg(it.value(), 0, 'f', 0)
                            .arg(table));
        c.executeScript(QStringLiteral("DELETE FROM pg_statistic WHERE starelid IN (SELECT oid FROM pg_class WHERE relname = lower('%1'))")
                            .arg(table));
    }
    return sized;
}

QString hospitalPlan(Connection& c, const SentStatement& statement) {
    if (c.isSQLite() || !hasPlan(statement.sql))
        return QString();
    if (statement.withValues.startsWith(QStringLiteral("EXPLAIN failed")))
        return statement.withValues;
    return planUnder(c, statement, {});
}

QStringList fullScans(Connection& c, const QString& plan, const QStringList& smallTables) {
    const QStringList lines = plan.split(QLatin1Char('\n'));
    QStringList exempt = smallTables;
    static const QRegularExpression subquery(QStringLiteral("^(?:MATERIALIZE|CO-ROUTINE) (\\S+)"));
    for (const QString& line : lines)
        if (const auto m = subquery.match(line.trimmed()); m.hasMatch())
            exempt << m.captured(1);
    static const QRegularExpression sqliteScan(QStringLiteral("^SCAN (\\S+)"));
    QStringList scans;
    QStringList candidates = lines;
    if (!c.isSQLite()) {
        // Whole in the first plan, and in the second where there is one.
        const qsizetype second = lines.indexOf(kWithoutIndexWalks);
        candidates = postgresWholeReads(c, second < 0 ? lines : lines.mid(0, second));
        if (second >= 0) {
            QStringList wholeInBoth;
            for (const QString& read : postgresWholeReads(c, lines.mid(second + 1)))
                wholeInBoth << readTable(read);
            candidates.removeIf([&](const QString& read) { return !wholeInBoth.contains(readTable(read)); });
        }
    }
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("EXPLAIN failed")))
            scans << line;
    for (const QString& line : candidates) {
        if (line.startsWith(QStringLiteral("EXPLAIN failed")))
            continue;
        QStringList names;
        if (c.isSQLite()) {
            const auto m = sqliteScan.match(line.trimmed());
            if (!m.hasMatch() || m.captured(1) == QStringLiteral("CONSTANT"))
                continue;
            names << m.captured(1);
        } else {
            names = readTable(line).split(u' ');
        }
        const bool allowed = std::any_of(names.begin(), names.end(), [&](const QString& name) {
            // PostgreSQL's own catalogue (a column's existence asked) is no history.
            return !name.isEmpty() && (exempt.contains(name, Qt::CaseInsensitive) || name.startsWith(QLatin1String("pg_")) ||
                                       exempt.contains(name.section(QLatin1Char('.'), -1), Qt::CaseInsensitive));
        });
        if (!allowed)
            scans << line.trimmed();
    }
    return scans;
}

qint64 writeCommitsOf(Connection& c, const std::function<void()>& work) {
    if (sqlite3* db = sqliteHandle(c)) {
        qint64 commits = 0;
        sqlite3_commit_hook(db, countCommit, &commits);
        guarded(work, [db] { sqlite3_commit_hook(db, nullptr, nullptr); });
        return commits;
    }
    // Each writing transaction takes a transaction id of its own; so does each asking.
    const auto lastId = [&c] { return c.query(QStringLiteral("SELECT txid_current() AS id")).value(QStringLiteral("id")).toLongLong(); };
    const qint64 before = lastId();
    work();
    return lastId() - before - 1;
}

} // namespace qx::test
