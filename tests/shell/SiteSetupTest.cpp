// A site set up without the demo data, through the database tool alone: its hospital, its first
// employee, who then logs in; and the README's shared-server walk, run as written.
#include "ShellFixture.h"
#include "SourceTree.h"
#include "components/AppError.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SiteSetup.h"
#include "hospitaldb/WorkstationWrites.h"
#include "shell/GuardedSettings.h"
#include "shell/HospitalSettings.h"
#include "shell/UserLog.h"
#include "shell/frmDeletePassword.h"
#include "suite/StaffLoginCurrentUser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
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

// An older tool does not claim to have brought newer databases up to date: it refuses them, as an
// older workstation does, and changes nothing.
TEST_P(SiteSetupTest, AnOlderToolRefusesNewerDatabases) {
    const int newest = hospitaldb::migrations().last().number;
    // What a later version's migrate leaves behind.
    db().execute(QStringLiteral("INSERT INTO qxSchemaMigrations (Number, Name, AppliedAt) VALUES (?, 'later', ?)"),
                 {newest + 1, QDateTime(QDate(2027, 1, 4), QTime(8, 0))});
    const QStringList at = GetParam() == Engine::SQLite
                               ? QStringList{"--sqlite", DatabaseUrl::parse(testDatabase().url()).sqliteDir}
                               : QStringList{"--pg", testDatabase().url()};
    if (GetParam() == Engine::PostgreSQL)
        AsDatabaseOwner(db(), [](Connection& owner) {
            owner.executeScript(QStringLiteral("DO $$ BEGIN CREATE ROLE qx_later_ws LOGIN CONNECTION LIMIT 250; "
                                               "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$"));
        });
    for (const char* command : {"migrate", "init", "grant"}) {
        if (command == QLatin1String("grant") && GetParam() == Engine::SQLite)
            continue;
        const QStringList role = command == QLatin1String("grant") ? QStringList{"qx_later_ws"} : QStringList{};
        const ToolRun run = runTool(QStringList{QString::fromLatin1(command)} + role + at);
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_EQ(run.err, QStringLiteral("quillax-db: the databases are newer than this tool: use the quillax-db of "
                                          "the new version\n"))
            << command;
    }
    EXPECT_EQ(hospitaldb::schemaVersion(db()), newest + 1);
}

// The server's comparison of a typed password reads the stored form exactly as the workstation's
// own unscrambling does: long passwords past the key's length, letters of either case, characters
// of the upper code page.
TEST_P(SiteSetupTest, ThePasswordCheckReadsTheStoredFormAsTheWorkstationDoes) {
    const QString passwords[] = {QStringLiteral("a"), QStringLiteral("Pharm@cy 1"), QStringLiteral("ÑAÑO-€uro‘quoted’"),
                                 QStringLiteral("a-rather-long-password-past-the-key"), QStringLiteral("zZzZ~!{}")};
    int id = 2000;
    for (const QString& password : passwords) {
        SCOPED_TRACE(password.toStdString());
        hospitaldb::EmployeeRecord employee;
        employee.id = QString::number(++id);
        employee.password = password;
        employee.department = QStringLiteral("15");
        employee.lastName = QStringLiteral("CRUZ");
        employee.rightCode1 = QStringLiteral("A");
        employee.rightCode2 = QStringLiteral("S");
        hospitaldb::writeEmployee(db(), employee);
        const auto matches = [&](const QString& id, const QString& typed) {
            return !CheckEmployeePassword(db(), id, typed, PasswordPurpose::Login).isEmpty();
        };
        EXPECT_TRUE(matches(employee.id, password));
        EXPECT_TRUE(matches(employee.id, password.toUpper()));
        EXPECT_FALSE(matches(employee.id, password + QLatin1Char('x')));
        EXPECT_FALSE(matches(employee.id, password.chopped(1)));
        EXPECT_FALSE(matches(QStringLiteral("1999"), password));
        // The supervisor window compares the stored form, letter case included.
        EXPECT_TRUE(frmDeletePassword::GetPassword(db(), employee.id, password));
        EXPECT_EQ(frmDeletePassword::GetPassword(db(), employee.id, password.toLower()), password.toLower() == password);
    }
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
        } else if (line.startsWith(QStringLiteral("sudo -u postgres psql -d "))) {
            Connection::open(admin.withDatabase(words.at(words.indexOf(QStringLiteral("-d")) + 1)).toString())->executeScript(words.last());
        } else if (line.startsWith(QStringLiteral("build/quillax-db "))) {
            const bool asksPassword = words.contains(QStringLiteral("--password-stdin"));
            const ToolRun run = runTool(words.mid(1), asksPassword ? employeePassword + u'\n' : QString());
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        } else if (line.startsWith(QStringLiteral("pg_dump ")) || line.startsWith(QStringLiteral("pg_restore "))) {
            const ToolRun run = runProgram(words.first(), words.mid(1), QString(), workFolder.path());
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        } else if (line.startsWith(QStringLiteral("(umask 077; pg_dump ")) && line.endsWith(u')')) {
            // As a shell runs it: the dump is made under the private file mask.
            const ToolRun run = runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line}, QString(),
                                           workFolder.path());
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        } else {
            continue;
        }
        ++commands;
    }
    EXPECT_EQ(commands, 14);
    // The backup is its owner's alone.
    EXPECT_EQ(QFile::permissions(QDir(workFolder.path()).filePath(QStringLiteral("hospital.dump"))) &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());

    // Every connection the section makes is let in by its own pg_hba.conf and ~/.pgpass lines.
    const auto inList = [](const QString& list, const QString& name) {
        return list == QLatin1String("*") || list == QLatin1String("all") || list.split(u',').contains(name);
    };
    QList<QStringList> hbaLines, pgpassLines;
    for (const QString& raw : section.split(u'\n')) {
        const QStringList fields = raw.trimmed().split(QRegularExpression(QStringLiteral("\\s+")));
        if (raw.startsWith(QStringLiteral("    hostssl ")))
            hbaLines << fields;
        else if (raw.startsWith(QStringLiteral("    dbhost:")))
            pgpassLines << raw.trimmed().split(u':');
    }
    ASSERT_FALSE(hbaLines.isEmpty());
    ASSERT_FALSE(pgpassLines.isEmpty());
    const auto admitted = [&](const QString& database, const QString& role) {
        const bool hba = std::any_of(hbaLines.begin(), hbaLines.end(), [&](const QStringList& f) {
            return f.size() >= 3 && inList(f[1], database) && inList(f[2], role);
        });
        const bool pgpass = std::any_of(pgpassLines.begin(), pgpassLines.end(), [&](const QStringList& f) {
            return f.size() == 5 && inList(f[2], database) && inList(f[3], role);
        });
        return hba && pgpass;
    };
    static const QRegularExpression addressed(QStringLiteral(R"(postgresql://(\w+)@dbhost/(\w+))"));
    static const QRegularExpression dumped(QStringLiteral(R"(pg_(?:dump|restore) .*-U (\w+) (?:.*-d (\w+)|.* (\w+)\)?$))"));
    int connections = 0;
    for (const QString& raw : section.split(u'\n')) {
        for (auto it = addressed.globalMatch(raw); it.hasNext(); ++connections) {
            const auto m = it.next();
            EXPECT_TRUE(admitted(m.captured(2), m.captured(1))) << raw.toStdString();
        }
        const auto m = dumped.match(raw);
        if (m.hasMatch()) {
            ++connections;
            const QString database = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
            EXPECT_TRUE(admitted(database, m.captured(1))) << raw.toStdString();
        }
    }
    EXPECT_EQ(connections, 9);

    // A grant asked by another role than the owner is refused, and says so.
    const ToolRun notOwner = runTool({"grant", "quillax_ws", "--pg", onTestServer(QStringLiteral("postgresql://quillax_ws@dbhost/hospital"))});
    EXPECT_NE(notOwner.exitCode, 0);
    EXPECT_TRUE(notOwner.err.contains(QStringLiteral("Run grant as the databases' owner (quillax_owner) or a superuser, not as quillax_ws. Nothing was granted.")))
        << notOwner.err.toStdString();

    // The workstation, as the README sets it up, logs in as the workstation role (TLS is not used
    // on the test server's local socket).
    static const QRegularExpression urlLine(QStringLiteral(R"(\n    Url=(\S+))"));
    const QString readmeUrl = urlLine.match(section).captured(1);
    ASSERT_TRUE(readmeUrl.startsWith(QStringLiteral("postgresql://quillax_ws@dbhost/hospital?sslmode=verify-full&")));
    const QString workstationUrl = onTestServer(QStringLiteral("postgresql://quillax_ws@dbhost/hospital"));
    Login login(workstationUrl);
    login.setPasswordDeptCode(QStringLiteral("15"));
    ASSERT_EQ(login.logIn("8", employeePassword), Login::LoginResult::Accepted);
    EXPECT_EQ(login.EmployeeName(), QStringLiteral("MARIA SANTOS"));
    Connection& workstation = login.SQLConnection();
    EXPECT_EQ(hospitaldb::schemaFit(workstation), hospitaldb::SchemaFit::Same);
    ASSERT_TRUE(LoadHospitalInfo(workstation));
    EXPECT_EQ(gHospitalName, QStringLiteral("ST. RAPHAEL HOSPITAL"));
    // It writes the rows the program writes, and cannot change the schema, read or change a
    // password, switch a site's feature, erase the ledgers, rewrite the audit trail or the schema's
    // history.
    EXPECT_EQ(workstation.execute("UPDATE tbPharmaOptions SET CommunicationTimer = 5"), 1);
    for (const char* refused :
         {"UPDATE tbPharmaSwitch SET KeyValue = 1 WHERE IDKey = '1'", "DELETE FROM inventory.tbInvStockCard",
          "TRUNCATE inventory.tbInvStockCard", "DELETE FROM billing.tbBillCharges", "TRUNCATE inventory.tbPharmaChargePrint",
          "DELETE FROM billing.tbCashAssessment", "UPDATE tbInvMaster SET ItemName = 'X'",
          "CREATE TABLE inventory.qxNotAllowed (x INTEGER)", "SELECT EmployeeID, Password FROM password.tbPasswordMain",
          "SELECT * FROM password.tbPasswordMain",
          "UPDATE password.tbPasswordMain SET Right_Code1 = 'A', Right_Code2 = 'S' WHERE EmployeeID = '8'",
          "UPDATE password.tbPasswordMain SET Password = '5B' WHERE EmployeeID = '8'",
          "INSERT INTO password.tbPasswordMain (EmployeeID, Password, DepartmentID) VALUES ('666', '5B', '15')",
          "DELETE FROM password.tbPasswordMaster", "UPDATE inventory.tbInvUserLog SET Activity = 'x'",
          "UPDATE tbPharmaUserSettings SET canManualPosting = 1",
          "INSERT INTO tbPharmaUserSettings (EmployeeID, canViewReport) VALUES ('1003', 1)",
          "UPDATE tbPharmaDiscountType SET Cash = 90", "INSERT INTO tbPharmaDiscountType (Cash) VALUES (90)",
          "DELETE FROM inventory.tbInvUserLog", "DELETE FROM inventory.qxSchemaMigrations",
          "SELECT password.qx_unscrambled('5B')", "SELECT password.qx_password_matches('8', 'x')",
          "SELECT * FROM password.qxLoginAttempts", "SELECT lo_create(0)", "SELECT lo_from_bytea(0, 'x')"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(workstation.executeScript(QString::fromLatin1(refused)), AppError);
    }
    // The lock screen, the supervisor window and the audit trail work as that role.
    const QString employeeBefore = gEmployeeCode;
    const auto restoreEmployee = qScopeGuard([&] { gEmployeeCode = employeeBefore; });
    gEmployeeCode = QStringLiteral("8");
    EXPECT_FALSE(CheckEmployeePassword(workstation, QStringLiteral("8"), employeePassword.toLower(), PasswordPurpose::Unlock,
                                       QStringLiteral("15"))
                     .isEmpty());
    EXPECT_TRUE(
        CheckEmployeePassword(workstation, QStringLiteral("8"), QStringLiteral("guess"), PasswordPurpose::Unlock).isEmpty());
    EXPECT_TRUE(frmDeletePassword::GetPassword(workstation, QStringLiteral("8"), employeePassword));
    EXPECT_FALSE(frmDeletePassword::GetPassword(workstation, QStringLiteral("8"), employeePassword.toLower()));
    EXPECT_TRUE(frmDeletePassword::IsSupervisor(workstation, QStringLiteral("8")));
    EXPECT_FALSE(workstation.callProcedure(QStringLiteral("Pharma_GetPassword"),
                                           {{QStringLiteral("@EmployeeID"), QStringLiteral("8")},
                                            {QStringLiteral("@DepartmentID"), QStringLiteral("15")}})
                     ->eof());
    SaveUserLog(workstation, QStringLiteral("Walked the README"));
    // The first employee ticks his own working rights and sets the rates, through the server.
    SaveEmployeeRights(workstation, QStringLiteral("8"), {{QStringLiteral("canManualPosting"), true}});
    SaveDiscountRates(workstation, {0, 10, 20, 12}, QString(), QString());
    EXPECT_EQ(workstation.query(QStringLiteral("SELECT canManualPosting FROM tbPharmaUserSettings WHERE EmployeeID = '8'"))
                  .number(QStringLiteral("canManualPosting")),
              1);
    const auto trail = workstation.callProcedure(QStringLiteral("sp_Inv_AuditTrailLogs"),
                                                 {{QStringLiteral("@UserID"), QStringLiteral("8")},
                                                  {QStringLiteral("@StartDate"), QStringLiteral("01/01/2000")},
                                                  {QStringLiteral("@EndDate"), QStringLiteral("12/31/2099")},
                                                  {QStringLiteral("@Module"), kUserLogModule}});
    ASSERT_TRUE(trail.has_value());
    EXPECT_GE(trail->recordCount(), 1);
    const ToolRun version = runTool({"version", "--pg", workstationUrl});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out.trimmed().toInt(), hospitaldb::migrations().last().number);

    // The restored copy holds the site.
    EXPECT_EQ(logIn(onTestServer(QStringLiteral("postgresql://quillax_owner@dbhost/hospital_restored")), "8",
                    employeePassword),
              Login::LoginResult::Accepted);

    // The grants the README lists are the tool's own: its first lines, and the passwords' lines.
    const auto listedBetween = [&section](const QString& marker) {
        const qsizetype from = section.indexOf(QStringLiteral("<!-- %1 -->\n").arg(marker));
        const qsizetype to = section.indexOf(QStringLiteral("<!-- /%1 -->").arg(marker));
        QStringList lines;
        if (from >= 0)
            for (const QString& l : section.mid(from, to - from).split(u'\n').mid(1))
                if (!l.trimmed().isEmpty())
                    lines << l.trimmed();
        return lines;
    };
    const QStringList readmeGrants = listedBetween(QStringLiteral("grants"));
    const QStringList readmePasswordGrants = listedBetween(QStringLiteral("password grants"));
    const QStringList readmeWriteGrants = listedBetween(QStringLiteral("write grants"));
    ASSERT_FALSE(readmeGrants.isEmpty());
    ASSERT_FALSE(readmePasswordGrants.isEmpty());
    ASSERT_EQ(readmeWriteGrants.size(), hospitaldb::workstationWrites().size());
    const ToolRun shown = runTool({"grant", "quillax_ws", "--show", "--pg",
                                   onTestServer(QStringLiteral("postgresql://quillax_owner@dbhost/hospital"))});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    QStringList toolGrants = shown.out.trimmed().split(u'\n');
    // Last, what only the server's administrator can take away: taken, as the README has him do.
    ASSERT_FALSE(toolGrants.isEmpty());
    EXPECT_EQ(toolGrants.takeLast(), QStringLiteral("-- quillax_ws cannot create large objects"));
    EXPECT_EQ(toolGrants.mid(0, readmeGrants.size()), readmeGrants);
    const qsizetype passwordFirst = toolGrants.indexOf(readmePasswordGrants.first());
    ASSERT_GE(passwordFirst, 0);
    EXPECT_EQ(toolGrants.mid(passwordFirst, readmePasswordGrants.size()), readmePasswordGrants);
    EXPECT_EQ(toolGrants.mid(toolGrants.size() - readmeWriteGrants.size()), readmeWriteGrants);
    const QStringList readmeFunctionGrants = listedBetween(QStringLiteral("function grants"));
    ASSERT_EQ(readmeFunctionGrants.size(), hospitaldb::guardedTables().size());
    EXPECT_EQ(toolGrants.mid(toolGrants.size() - readmeWriteGrants.size() - readmeFunctionGrants.size(),
                             readmeFunctionGrants.size()),
              readmeFunctionGrants);
    // The first line, seven for each of the six schemas, the passwords' lines, the functions, the writes.
    EXPECT_EQ(toolGrants.size(),
              1 + 7 * 6 + readmePasswordGrants.size() + readmeFunctionGrants.size() + readmeWriteGrants.size());
}

} // namespace
} // namespace qx::test
