// What the workstation's database role may do on a shared server: derived from the program's own
// statements, and, as the server holds it after a grant, equal to a reviewed list.
#include "SourceTree.h"
#include "components/AppError.h"
#include "TestDatabase.h"
#include "hospitaldb/SiteSetup.h"
#include "hospitaldb/WorkstationWrites.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace qx::test {
namespace {

// Code that runs as the databases' owner (migrations, the demo, the site's set-up, the tool), not
// as a workstation.
bool runsAsOwner(const QString& path) {
    static const QRegularExpression owner(QStringLiteral(
        "src/(hospitaldb/(migrations/|DemoData|DemoSuite|DemoSession|SiteSetup|Schema|FoldedSearch|TextOrder)|tools/)"));
    return owner.match(path).hasMatch();
}

// The text of a source file's string literals, in order: a statement split over literals that
// follow one another (or are added together) reads as one; other literals stay apart.
QString literalsOf(const QString& source) {
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression joined(QStringLiteral(R"(^[\s)]*(\+\s*(QStringLiteral\(|QLatin1String\()?)?$)"));
    QString text;
    qsizetype previousEnd = -1;
    for (auto it = literal.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        if (previousEnd >= 0)
            text += joined.match(source.mid(previousEnd, m.capturedStart() - previousEnd)).hasMatch() ? QStringLiteral(" ")
                                                                                                       : QStringLiteral(" \x01 ");
        text += m.captured(1);
        previousEnd = m.capturedEnd();
    }
    return text;
}

QString qualifiedTable(const QString& name) {
    return (name.contains(u'.') ? name : QStringLiteral("inventory.") + name).toLower();
}

// "table kind" for every write the workstation's code makes.
QSet<QString> writesInSource() {
    // Session-local tables of the report procedures (CREATE TEMP TABLE) are no table of the server's.
    static const QSet<QString> temporary{QStringLiteral("inventory.tbpharmaincomesummary"),
                                         QStringLiteral("inventory.pharma_incomecash")};
    static const QRegularExpression statement(
        QStringLiteral(R"((INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+([A-Za-z_][\w.]*)(\s+SET\b)?)"));
    static const QRegularExpression upsert(QStringLiteral(R"(^[^;]*?ON CONFLICT[^;]*?DO UPDATE)"));
    static const QRegularExpression nextStatement(QStringLiteral(R"(\b(INSERT\s+INTO|DELETE\s+FROM|SELECT)\b)"));
    // Statements whose table is a constant of the code rather than of the statement's text.
    static const QRegularExpression rowsInserted(QStringLiteral(R"re(insertRows\(\s*\w+,\s*QStringLiteral\("([\w.]+)"\))re"));
    static const QRegularExpression erased(QStringLiteral(R"re(eraseFrom\("([\w.]+)"\))re"));
    static const QRegularExpression counterRow(
        QStringLiteral(R"re((?:CounterRow\s+\w+\([^)]*\)\s*\{\s*return\s*\{|kAssessmentNumTable\s*=\s*)QStringLiteral\("([\w.]+)"\))re"));
    static const QRegularExpression seniorFlagTable(
        QStringLiteral(R"re(seniorFlagTable\(\) const \{[^}]*?QStringLiteral\("([\w.]+)"\)[^}]*?QStringLiteral\("([\w.]+)"\))re"));
    QSet<QString> writes;
    const auto add = [&](const QString& table, const char* kind) {
        const QString t = qualifiedTable(table);
        if (!temporary.contains(t))
            writes.insert(t + u' ' + QString::fromLatin1(kind));
    };
    QDirIterator files(sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (runsAsOwner(path))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        const QString text = literalsOf(source);
        for (auto it = statement.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString verb = m.captured(1).section(u' ', 0, 0).simplified().toUpper();
            if (verb.startsWith(QLatin1String("UPDATE")) && m.captured(3).isEmpty())
                continue;  // "FOR UPDATE", "DO UPDATE", prose
            if (m.captured(2).contains(u'%'))
                continue;
            if (verb.startsWith(QLatin1String("INSERT"))) {
                add(m.captured(2), "INSERT");
                QString rest = text.mid(m.capturedEnd());
                const auto next = nextStatement.match(rest);
                if (next.hasMatch())
                    rest.truncate(next.capturedStart());
                if (upsert.match(rest).hasMatch())
                    add(m.captured(2), "UPDATE");
            } else {
                add(m.captured(2), verb.startsWith(QLatin1String("DELETE")) ? "DELETE" : "UPDATE");
            }
        }
        for (auto it = rowsInserted.globalMatch(source); it.hasNext();)
            add(it.next().captured(1), "INSERT");
        for (auto it = erased.globalMatch(source); it.hasNext();)
            add(it.next().captured(1), "DELETE");
        // A counter row is made at its first use and moved on (INSERT ... ON CONFLICT DO UPDATE).
        for (auto it = counterRow.globalMatch(source); it.hasNext();) {
            const QString table = it.next().captured(1);
            add(table, "INSERT");
            add(table, "UPDATE");
        }
        for (auto it = seniorFlagTable.globalMatch(source); it.hasNext();) {
            const auto m = it.next();
            add(m.captured(1), "UPDATE");
            add(m.captured(2), "UPDATE");
        }
    }
    return writes;
}

// The list the grant gives is the program's statements, no more and no less: a save that writes a
// table the list misses fails on a shared server, a table listed that no statement writes is a
// door left open. Nothing is ever deleted from a ledger.
TEST(WorkstationPrivilegesTest, TheGrantedWritesAreTheProgramsStatements) {
    QSet<QString> granted;
    for (const hospitaldb::TableWrites& w : hospitaldb::workstationWrites())
        for (const QString& kind : hospitaldb::writeKinds(w))
            granted.insert(QString::fromLatin1(w.table).toLower() + u' ' + kind);
    QSet<QString> used = writesInSource();
    ASSERT_GT(used.size(), 40);
    // The tables kept behind a right or a supervisor: the program's statements on them run on the
    // embedded files alone; on a shared server the role only reads them and calls their functions.
    for (const hospitaldb::GuardedTable& guarded : hospitaldb::guardedTables()) {
        const QString table = QString::fromLatin1(guarded.table).toLower();
        EXPECT_TRUE(used.contains(table + QStringLiteral(" UPDATE")) || used.contains(table + QStringLiteral(" INSERT")))
            << table.toStdString();
        for (const char* kind : {" INSERT", " UPDATE", " DELETE"}) {
            used.remove(table + QString::fromLatin1(kind));
            EXPECT_FALSE(granted.contains(table + QString::fromLatin1(kind))) << table.toStdString() << kind;
        }
    }
    QStringList missing = (used - granted).values(), surplus = (granted - used).values();
    missing.sort();
    surplus.sort();
    EXPECT_TRUE(missing.isEmpty()) << "written by the program, not granted: " << missing.join(u',').toStdString();
    EXPECT_TRUE(surplus.isEmpty()) << "granted, written by no statement: " << surplus.join(u',').toStdString();
    for (const char* ledger : {"inventory.tbinvstockcard", "inventory.tbpharmacashstockcard", "inventory.tbinvuserlog",
                               "billing.tbbillcharges", "billing.tbcashassessment", "billing.tbcashcreditadvise",
                               "inventory.tbinvsalesinvoice", "inventory.tbinvdocumentclaim"})
        EXPECT_FALSE(granted.contains(QString::fromLatin1(ledger) + QStringLiteral(" DELETE"))) << ledger;
}

// Everything the workstation role holds on the server after a grant, compared with the reviewed
// list in golden/workstation-privileges.txt: a new privilege fails here until it is reviewed
// (QX_UPDATE_GOLDEN=1 writes the list anew).
TEST(WorkstationPrivilegesTest, TheRoleHoldsExactlyTheReviewedPrivileges) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    TestDatabase server(Engine::PostgreSQL);
    Connection& owner = server.connection();
    const QString role = QStringLiteral("qx_reviewed_ws");
    owner.executeScript(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN CONNECTION LIMIT 250; "
                                       "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$")
                            .arg(role));
    // A role that may open any number of sessions is refused, told what the administrator runs.
    owner.executeScript(QStringLiteral("DO $$ BEGIN CREATE ROLE qx_unlimited_ws LOGIN; "
                                       "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
    try {
        hospitaldb::grantWorkstation(owner, QStringLiteral("qx_unlimited_ws"));
        ADD_FAILURE() << "granted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("qx_unlimited_ws may open any number of sessions: as the server's "
                                                  "administrator, run ALTER ROLE qx_unlimited_ws CONNECTION LIMIT n first, "
                                                  "n being three for each workstation. Nothing was granted."));
    }
    EXPECT_EQ(owner.query(QStringLiteral("SELECT CASE WHEN has_table_privilege('qx_unlimited_ws', 'inventory.tbInvent', "
                                         "'SELECT') THEN 1 ELSE 0 END AS Held"))
                  .number(QStringLiteral("Held")),
              0);
    // Granted twice, as after an upgrade: the second grant leaves what the first did.
    hospitaldb::grantWorkstation(owner, role);
    hospitaldb::grantWorkstation(owner, role);
    // Large objects are the server's administrator's to take away, in each database (here the
    // test's connection is his).
    EXPECT_TRUE(hospitaldb::mayCreateLargeObjects(owner, role));
    owner.executeScript(hospitaldb::revokeLargeObjectCreation());
    EXPECT_FALSE(hospitaldb::mayCreateLargeObjects(owner, role));

    QStringList held;
    const Recordset tables = hospitaldb::workstationTablePrivileges(owner, role);
    for (int row = 0; row < tables.recordCount(); ++row)
        held << QStringLiteral("table %1: %2").arg(tables.valueAt(row, QStringLiteral("TableName")).toString(),
                                                    tables.valueAt(row, QStringLiteral("Privileges")).toString());
    const QString schemas = QStringLiteral("('inventory', 'billing', 'patient_data', 'build_file', 'station', 'password', "
                                           "'radiology')");
    const Recordset columns = owner.query(
        QStringLiteral("SELECT CAST(table_schema || '.' || table_name || '.' || column_name AS TEXT) AS Name, "
                       "CAST(privilege_type AS TEXT) AS Kind FROM information_schema.column_privileges "
                       "WHERE grantee = ? AND table_schema IN %1 "
                       "AND NOT has_table_privilege(?, table_schema || '.' || table_name, privilege_type) ORDER BY 1, 2")
            .arg(schemas),
        {role, role});
    // Columns granted on their own (a table's grant covers its columns).
    for (int row = 0; row < columns.recordCount(); ++row)
        held << QStringLiteral("column %1: %2").arg(columns.valueAt(row, QStringLiteral("Name")).toString().toLower(),
                                                     columns.valueAt(row, QStringLiteral("Kind")).toString());
    const Recordset sequences = owner.query(
        QStringLiteral("SELECT CAST(n.nspname || '.' || c.relname AS TEXT) AS Name, "
                       "TRIM(BOTH ', ' FROM CASE WHEN has_sequence_privilege(?, c.oid, 'USAGE') THEN 'USAGE' ELSE '' END "
                       "|| CASE WHEN has_sequence_privilege(?, c.oid, 'SELECT') THEN ', SELECT' ELSE '' END "
                       "|| CASE WHEN has_sequence_privilege(?, c.oid, 'UPDATE') THEN ', UPDATE' ELSE '' END) AS Kinds "
                       "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE c.relkind = 'S' AND n.nspname IN %1 ORDER BY 1")
            .arg(schemas),
        {role, role, role});
    for (int row = 0; row < sequences.recordCount(); ++row)
        held << QStringLiteral("sequence %1: %2").arg(sequences.valueAt(row, QStringLiteral("Name")).toString(),
                                                       sequences.valueAt(row, QStringLiteral("Kinds")).toString());
    const Recordset functions = owner.query(
        QStringLiteral("SELECT CAST(n.nspname || '.' || p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ')' "
                       "AS TEXT) AS Name FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                       "WHERE n.nspname IN %1 AND has_function_privilege(?, p.oid, 'EXECUTE') ORDER BY 1")
            .arg(schemas),
        {role});
    for (int row = 0; row < functions.recordCount(); ++row)
        held << QStringLiteral("function %1: EXECUTE").arg(functions.valueAt(row, QStringLiteral("Name")).toString());
    const Recordset schemaRights = owner.query(
        QStringLiteral("SELECT CAST(nspname AS TEXT) AS Name, "
                       "TRIM(BOTH ', ' FROM CASE WHEN has_schema_privilege(?, oid, 'USAGE') THEN 'USAGE' ELSE '' END "
                       "|| CASE WHEN has_schema_privilege(?, oid, 'CREATE') THEN ', CREATE' ELSE '' END) AS Kinds "
                       "FROM pg_namespace WHERE nspname IN %1 ORDER BY 1")
            .arg(schemas),
        {role, role});
    for (int row = 0; row < schemaRights.recordCount(); ++row)
        held << QStringLiteral("schema %1: %2").arg(schemaRights.valueAt(row, QStringLiteral("Name")).toString(),
                                                     schemaRights.valueAt(row, QStringLiteral("Kinds")).toString());
    const QString actual = held.join(u'\n') + u'\n';

    QFile reviewed(sourcePath(QStringLiteral("tests/hospitaldb/golden/workstation-privileges.txt")));
    if (qEnvironmentVariableIntValue("QX_UPDATE_GOLDEN")) {
        ASSERT_TRUE(reviewed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        reviewed.write(actual.toUtf8());
        return;
    }
    ASSERT_TRUE(reviewed.open(QIODevice::ReadOnly)) << "run with QX_UPDATE_GOLDEN=1 to write the reviewed list";
    EXPECT_EQ(QString::fromUtf8(reviewed.readAll()).toStdString(), actual.toStdString());
}

} // namespace
} // namespace qx::test
