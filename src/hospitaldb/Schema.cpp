#include "hospitaldb/Schema.h"
#include "components/AppError.h"
#include "hospitaldb/TextOrder.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace qx::hospitaldb {

namespace {
QVector<Migration>& migrationList() {
    static QVector<Migration> list;
    return list;
}
QVector<DemoStep>& demoList() {
    static QVector<DemoStep> list;
    return list;
}

void ensureVersionTable(Connection& c) {
    if (!c.isSQLite()) {
        for (const QString& s : QStringList{QStringLiteral("inventory")} + hospitalDatabases())
            c.executeScript(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + s);
    }
    c.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS qxSchemaMigrations (Number INTEGER PRIMARY KEY, "
                                   "Name TEXT NOT NULL, AppliedAt TEXT NOT NULL)"));
}
} // namespace

MigrationRegistration::MigrationRegistration(Migration m) {
    auto& list = migrationList();
    // The databases record a migration by its number: a second one under it would never run where
    // the first already had. Registrations run before main(), so stop the program there.
    for (const Migration& known : list)
        if (known.number == m.number)
            qFatal("Migration %d is registered twice (%s; %s).", m.number, qPrintable(known.name), qPrintable(m.name));
    list.push_back(std::move(m));
    std::sort(list.begin(), list.end(), [](const Migration& a, const Migration& b) { return a.number < b.number; });
}

DemoRegistration::DemoRegistration(DemoStep s) {
    auto& list = demoList();
    list.push_back(std::move(s));
    std::sort(list.begin(), list.end(), [](const DemoStep& a, const DemoStep& b) { return a.order < b.order; });
}

const QVector<Migration>& migrations() { return migrationList(); }

QSet<int> appliedMigrations(Connection& c) {
    const bool hasTable = c.isSQLite()
        ? !c.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'qxSchemaMigrations'"))
               .isEmpty()
        : !c.query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname = 'inventory' "
                                  "AND tablename = 'qxschemamigrations'"))
               .isEmpty();
    QSet<int> applied;
    if (!hasTable)
        return applied;
    Recordset rs = c.query(QStringLiteral("SELECT Number FROM qxSchemaMigrations"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        applied.insert(rs.value(0).toInt());
    return applied;
}

int schemaVersion(Connection& c) {
    const QSet<int> applied = appliedMigrations(c);
    return applied.isEmpty() ? 0 : *std::max_element(applied.begin(), applied.end());
}

SchemaFit schemaFit(Connection& c) {
    QSet<int> unknown = appliedMigrations(c);
    bool missing = false;
    for (const Migration& m : migrationList())
        missing = !unknown.remove(m.number) || missing;
    // A migration this program does not know means a newer program migrated the databases.
    if (!unknown.isEmpty())
        return SchemaFit::Newer;
    return missing ? SchemaFit::Older : SchemaFit::Same;
}

int migrate(Connection& c) {
    ensureVersionTable(c);
    // Numbers are claimed in ranges by separate changes, so a lower number may arrive after a
    // higher one has run: each migration runs once by its own record, not by the highest.
    QSet<int> applied;
    Recordset rs = c.query(QStringLiteral("SELECT Number FROM qxSchemaMigrations"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        applied.insert(rs.value(0).toInt());
    int ran = 0;
    for (const Migration& m : migrationList()) {
        if (applied.contains(m.number))
            continue;
        Transaction tx(c);
        m.apply(c);
        c.execute(QStringLiteral("INSERT INTO qxSchemaMigrations (Number, Name, AppliedAt) VALUES (?, ?, ?)"),
                  {m.number, m.name, QDateTime::currentDateTime()});
        tx.commit();
        ++ran;
    }
    // After every migration, so that columns a later one adds are collated as well.
    if (!c.isSQLite()) {
        Transaction tx(c);
        collateTextByCodePoint(c);
        tx.commit();
    }
    return ran;
}

bool hasDemoData(Connection& c) {
    c.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS qxDemo (Filled INTEGER)"));
    return !c.query(QStringLiteral("SELECT 1 FROM qxDemo LIMIT 1")).isEmpty();
}

namespace {
QDateTime demoCreated;
} // namespace

QDateTime demoNow() { return demoCreated.isValid() ? demoCreated : QDateTime::currentDateTime(); }

QDate demoToday() { return demoNow().date(); }

QDateTime demoMoment(const QDateTime& moment) {
    const QDateTime now = demoNow();
    const QDateTime midnight(now.date(), QTime(0, 0));
    if (moment < midnight)
        return moment;
    // The whole creation day, and anything after it, is pressed into the part of the day already
    // past: the order of the moments stays, and none lies after the creation moment. Pressed to the
    // millisecond, so that a demo made just after midnight keeps its moments apart: to the second,
    // a day's postings pressed into its first minute fell on a few seconds and lost their order.
    const qint64 dayMs = 24 * 3600 * 1000;
    const qint64 past = midnight.msecsTo(now);
    const qint64 offset = std::min(midnight.msecsTo(moment), dayMs - 1);
    return midnight.addMSecs(offset * past / dayMs);
}

QDateTime demoMoment(const QDate& day, const QTime& time) { return demoMoment(QDateTime(day, time)); }

void fillDemo(Connection& c) {
    if (hasDemoData(c))
        return;
    // Every save the demo makes stamps the creation moment, and its history lies before it.
    const bool pinned = c.clockPinned();
    demoCreated = c.serverNow();
    c.pinClock(demoCreated);
    struct Restore {
        Connection& c;
        bool pinned;
        ~Restore() {
            demoCreated = QDateTime();
            if (!pinned)
                c.pinClock(QDateTime());
        }
    } restore{c, pinned};
    Transaction tx(c);
    for (const DemoStep& s : demoList())
        s.fill(c);
    c.execute(QStringLiteral("INSERT INTO qxDemo (Filled) VALUES (1)"));
    tx.commit();
}

void ddl(Connection& c, const QString& script) {
    QString s = script;
    const bool lite = c.isSQLite();
    s.replace(QStringLiteral("{ID}"), lite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                           : QStringLiteral("BIGSERIAL PRIMARY KEY"));
    s.replace(QStringLiteral("{REAL}"), lite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION"));
    s.replace(QStringLiteral("{MONEY}"), lite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION"));
    s.replace(QStringLiteral("{DATETIME}"), lite ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP"));
    s.replace(QStringLiteral("{BLOB}"), lite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"));
    static const QRegularExpression split(QStringLiteral(";\\s*(\\n|$)"));
    for (const QString& stmt : s.split(split, Qt::SkipEmptyParts)) {
        if (!stmt.trimmed().isEmpty())
            c.executeScript(stmt.trimmed());
    }
}

void addMissingColumns(Connection& c, std::span<const ColumnAdd> columns) {
    for (const ColumnAdd& a : columns) {
        const QString schema = QString::fromLatin1(a.schema);
        const QString table = QString::fromLatin1(a.table);
        const QString column = QString::fromLatin1(a.column);
        if (c.columnExists(schema, table, column))
            continue;
        const QString qualified = schema.isEmpty() ? table : schema + QLatin1Char('.') + table;
        ddl(c, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(qualified, column, QString::fromLatin1(a.type)));
    }
}

void createPartialIndex(Connection& c, const QString& schema, const QString& table, const QString& name,
                        const QString& columns, const QString& where) {
    const QString on = schema.isEmpty() ? table : schema + u'.' + table;
    if (c.isSQLite())
        c.executeScript(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE %4")
                            .arg(schema.isEmpty() ? name : schema + u'.' + name, table, columns, where));
    else
        c.executeScript(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE %4").arg(name, on, columns, where));
}

bool temporaryTableExists(Connection& c, const QString& name) {
    return !c.query(c.isSQLite() ? QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND LOWER(name) = ?")
                                 : QStringLiteral("SELECT 1 FROM pg_catalog.pg_class WHERE relnamespace = pg_my_temp_schema() "
                                                  "AND relname = ?"),
                    {name})
                .isEmpty();
}

void createIndex(Connection& c, const QString& schema, const QString& table, const QString& name,
                 const QString& columns, bool unique) {
    const QString u = unique ? QStringLiteral("UNIQUE ") : QString();
    if (c.isSQLite()) {
        const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
        c.executeScript(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2%3 ON %4 (%5)")
                            .arg(u, prefix, name, table, columns));
    } else {
        const QString qualified = schema.isEmpty() ? table : schema + QLatin1Char('.') + table;
        c.executeScript(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)").arg(u, name, qualified, columns));
    }
}

} // namespace qx::hospitaldb
