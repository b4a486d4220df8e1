// A site set up without the demo data, through the database tool alone: its hospital, its first
// employee, who then logs in; and the README's shared-server walk, run as written.
#include "ShellFixture.h"
#include "SourceTree.h"
#include "components/AppError.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SiteSetup.h"
#include "shell/HospitalSettings.h"
#include "suite/StaffLoginCurrentUser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace qx::test {
namespace {

using Login = suite::StaffLoginCurrentUser;

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

ToolRun runProgram(const QString& program, const QStringList& args, const QString& input = QString(),
                   const QString& folder = QString()) {
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, args);
    process.write(input.toUtf8());
    process.closeWriteChannel();
    ToolRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

ToolRun runTool(const QStringList& args, const QString& input = QString()) {
    return runProgram(databaseToolPath(), args, input);
}

Login::LoginResult logIn(const QString& url, const QString& employee, const QString& password) {
    Login login(url);
    login.setPasswordDeptCode(QStringLiteral("15"));
    return login.logIn(employee, password);
}

class SiteSetupTest : public ShellTest {};

// A real site starts from nothing but the tool: the hospital and the first employee, who logs in;
// a changed password takes the old one's place. Nothing of the demo is there.
TEST_P(SiteSetupTest, ToolMakesASiteWhoseFirstEmployeeLogsIn) {
    QTemporaryDir folder;
    std::unique_ptr<TestDatabase> server;
    QString url;
    if (GetParam() == Engine::SQLite) {
        url = QStringLiteral("sqlite:") + folder.path();
    } else {
        server = std::make_unique<TestDatabase>(Engine::PostgreSQL);
        url = server->url();
    }
    const QStringList at = GetParam() == Engine::SQLite ? QStringList{"--sqlite", folder.path()} : QStringList{"--pg", url};
    ToolRun run = runTool(QStringList{"init"} + at);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("no hospital information yet: set it with quillax-db hospital --name NAME"))
        << run.out.toStdString();
    EXPECT_EQ(logIn(url, "8", "Pharm@cy 1"), Login::LoginResult::UnknownEmployee);

    run = runTool(QStringList{"hospital", "--name", "ST. RAPHAEL HOSPITAL", "--address", "12 RIZAL STREET", "--site", "QVH"} + at);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("hospital information and settings created for \"ST. RAPHAEL HOSPITAL\"\n"));
    run = runTool(QStringList{"employee", "8", "--password-stdin", "--department", "15", "--last-name", "SANTOS",
                              "--first-name", "MARIA", "--rights", "A", "--supervisor"} + at,
                  QStringLiteral("Pharm@cy 1\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("employee 8 added\n"));

    Login login(url);
    login.setPasswordDeptCode(QStringLiteral("15"));
    ASSERT_EQ(login.logIn("8", "pharm@cy 1"), Login::LoginResult::Accepted);
    EXPECT_EQ(login.EmployeeName(), QStringLiteral("MARIA SANTOS"));
    EXPECT_TRUE(login.checkusersettings());
    Connection& c = login.SQLConnection();
    EXPECT_EQ(hospitaldb::schemaFit(c), hospitaldb::SchemaFit::Same);
    ASSERT_TRUE(LoadHospitalInfo(c));
    EXPECT_EQ(gHospitalName, QStringLiteral("ST. RAPHAEL HOSPITAL"));
    EXPECT_EQ(gSiteCode, QStringLiteral("QVH"));
    EXPECT_TRUE(LoadHospitalSettings(c));
    EXPECT_FALSE(hospitaldb::hasDemoData(c));
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM password.tbPasswordMain").value(0).toInt(), 1);

    // A second run changes what it is given and nothing else.
    run = runTool(QStringList{"employee", "8", "--password-stdin"} + at, QStringLiteral("NEWPASS\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("employee 8 changed\n"));
    EXPECT_EQ(logIn(url, "8", "Pharm@cy 1"), Login::LoginResult::WrongPassword);
    EXPECT_EQ(logIn(url, "8", "newpass"), Login::LoginResult::Accepted);
    run = runTool(QStringList{"hospital", "--name", "ST. RAPHAEL MEDICAL CENTER"} + at);
    EXPECT_EQ(run.out, QStringLiteral("hospital information set for \"ST. RAPHAEL MEDICAL CENTER\"\n"));
    const Recordset info = login.SQLConnection().query("SELECT Company, Address1, ClientName FROM patient_data.tbHospitalInfo");
    EXPECT_EQ(info.recordCount(), 1);
    EXPECT_EQ(info.text("Address1"), QStringLiteral("12 RIZAL STREET"));
    EXPECT_EQ(info.text("ClientName"), QStringLiteral("QVH"));

    // A new employee without what the login needs is refused, and nothing is written.
    run = runTool(QStringList{"employee", "1001", "--last-name", "REYES"} + at);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Employee # 1001 is new: give a password, a department and a last name.")) << run.err.toStdString();
    EXPECT_EQ(logIn(url, "1001", "x"), Login::LoginResult::UnknownEmployee);
}

QX_ON_BOTH_ENGINES(SiteSetupTest);

// The tool's own messages never carry a password, and `version` changes nothing, so a workstation
// role may run it and an empty folder stays empty.
TEST(DbToolSecretsTest, OutputHidesPasswordsAndVersionChangesNothing) {
    for (const QStringList& args :
         {QStringList{"version", "--pg", "postgresq://quillax:TopSecret42@dbhost/hospital"},
          QStringList{"migrate", "--pg", "postgresql://quillax:TopSecret42@127.0.0.1:1/hospital"}}) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_FALSE((run.out + run.err).contains("TopSecret42")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("quillax:***@")) << run.err.toStdString();
    }
    QTemporaryDir empty;
    const ToolRun run = runTool({"version", "--sqlite", empty.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("No databases at")) << run.err.toStdString();
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// Splits a command line as the shell does for the README's commands: words, "quoted words".
QStringList shellWords(const QString& line) {
    QStringList words;
    static const QRegularExpression word(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words << (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2));
    }
    return words;
}

// The README's section for IT, run as written against a fresh server: roles and database, the
// tool's steps as the owner, the workstation's login as the workstation role, backup and
// restore, the upgrade steps; the grants it lists are the ones the tool gives.
TEST(SharedServerWalkTest, ReadmeSectionRunsFromAFreshServerToALogin) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    QFile readme(sourcePath(QStringLiteral("README.md")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("\n## A shared server\n"));
    ASSERT_GE(start, 0);
    const QString section = text.mid(start, text.indexOf(QStringLiteral("\n## "), start + 1) - start);

    const DatabaseUrl admin = DatabaseUrl::parse(qEnvironmentVariable("QUILLAX_TEST_PG"));
    auto superuser = Connection::open(admin.toString());
    for (const char* cleanUp : {"DROP DATABASE IF EXISTS hospital WITH (FORCE)",
                                "DROP DATABASE IF EXISTS hospital_restored WITH (FORCE)", "DROP ROLE IF EXISTS quillax_ws",
                                "DROP ROLE IF EXISTS quillax_owner"})
        superuser->executeScript(QString::fromLatin1(cleanUp));
    // The README's server is "dbhost" on the standard port; here it is the test cluster's socket.
    const QString at = QStringLiteral("/\\1?host=%1&port=%2").arg(admin.host).arg(admin.port);
    const auto onTestServer = [&](QString line) {
        line.replace(QRegularExpression(QStringLiteral(R"(@dbhost/(\w+))")), QStringLiteral("@") + at);
        line.replace(QStringLiteral("-h dbhost"), QStringLiteral("-h %1 -p %2").arg(admin.host).arg(admin.port));
        return line;
    };
    const QString employeePassword = QStringLiteral("Chief-2026");
    QTemporaryDir workFolder;
    int commands = 0;
    for (const QString& raw : section.split(u'\n')) {
        if (!raw.startsWith(QStringLiteral("    ")))
            continue;
        const QString line = onTestServer(raw.trimmed());
        const QStringList words = shellWords(line);
        SCOPED_TRACE(raw.trimmed().toStdString());
        if (line.startsWith(QStringLiteral("sudo -u postgres psql -c "))) {
            superuser->executeScript(words.last());
        } else if (line.startsWith(QStringLiteral("build/quillax-db "))) {
            const bool asksPassword = words.contains(QStringLiteral("--password-stdin"));
            const ToolRun run = runTool(words.mid(1), asksPassword ? employeePassword + u'\n' : QString());
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        } else if (line.startsWith(QStringLiteral("pg_dump ")) || line.startsWith(QStringLiteral("pg_restore "))) {
            const ToolRun run = runProgram(words.first(), words.mid(1), QString(), workFolder.path());
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        } else {
            continue;
        }
        ++commands;
    }
    EXPECT_EQ(commands, 12);

    // The workstation, as the README sets it up, logs in as the workstation role.
    const QString workstationUrl = onTestServer(QStringLiteral("postgresql://quillax_ws@dbhost/hospital"));
    ASSERT_TRUE(section.contains(QStringLiteral("Url=postgresql://quillax_ws@dbhost/hospital")));
    Login login(workstationUrl);
    login.setPasswordDeptCode(QStringLiteral("15"));
    ASSERT_EQ(login.logIn("8", employeePassword), Login::LoginResult::Accepted);
    EXPECT_EQ(login.EmployeeName(), QStringLiteral("MARIA SANTOS"));
    Connection& workstation = login.SQLConnection();
    EXPECT_EQ(hospitaldb::schemaFit(workstation), hospitaldb::SchemaFit::Same);
    ASSERT_TRUE(LoadHospitalInfo(workstation));
    EXPECT_EQ(gHospitalName, QStringLiteral("ST. RAPHAEL HOSPITAL"));
    // It writes rows, and cannot change the schema.
    EXPECT_EQ(workstation.execute("UPDATE tbPharmaSwitch SET KeyValue = 0 WHERE IDKey = '1'"), 1);
    EXPECT_THROW(workstation.executeScript("CREATE TABLE inventory.qxNotAllowed (x INTEGER)"), AppError);
    const ToolRun version = runTool({"version", "--pg", workstationUrl});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out.trimmed().toInt(), hospitaldb::migrations().last().number);

    // The restored copy holds the site.
    EXPECT_EQ(logIn(onTestServer(QStringLiteral("postgresql://quillax_owner@dbhost/hospital_restored")), "8",
                    employeePassword),
              Login::LoginResult::Accepted);

    // The grants the README lists are the tool's own.
    const qsizetype listed = section.indexOf(QStringLiteral("<!-- grants -->\n"));
    const qsizetype listEnd = section.indexOf(QStringLiteral("<!-- /grants -->"));
    ASSERT_GE(listed, 0);
    QStringList readmeGrants;
    for (const QString& l : section.mid(listed, listEnd - listed).split(u'\n').mid(1))
        if (!l.trimmed().isEmpty())
            readmeGrants << l.trimmed();
    const ToolRun shown = runTool({"grant", "quillax_ws", "--show", "--pg",
                                   onTestServer(QStringLiteral("postgresql://quillax_owner@dbhost/hospital"))});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QStringList toolGrants = shown.out.trimmed().split(u'\n');
    EXPECT_EQ(toolGrants.mid(0, readmeGrants.size()), readmeGrants);
    EXPECT_EQ(toolGrants.size(), 1 + 4 * 7);

}

} // namespace
} // namespace qx::test
