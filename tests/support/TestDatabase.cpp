#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/PasswordScramble.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SiteSetup.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <stdexcept>

namespace qx::test {

namespace {
QString adminUrl() { return qEnvironmentVariable("QUILLAX_TEST_PG"); }

void adminExec(const QString& sql) {
    auto admin = Connection::open(adminUrl());
    admin->executeScript(sql);
}

// Migrating a fresh set of SQLite files runs hundreds of statements, each with its own journal
// file: most of a database test's time. The first database of each kind (empty, demo) a test
// program makes is migrated and then copied aside; later ones start as copies of it. The demo's
// rows are dated from the day they were made, so a copy serves only on that day: a run that
// passes midnight makes its demo again.
struct SqliteTemplate {
    std::unique_ptr<QTemporaryDir> folder;
    QDate madeOn;
};

SqliteTemplate& sqliteTemplate(bool demo) {
    static SqliteTemplate saved[2];
    return saved[demo ? 1 : 0];
}

void copySqliteFiles(const QString& from, const QString& to) {
    const QDir source(from);
    for (const QString& file : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(file), QDir(to).filePath(file)))
            throw std::runtime_error("cannot copy the test database file " + file.toStdString());
    }
}

// With QUILLAX_TEST_PG_WORKSTATION set, a PostgreSQL test works as a role that holds only what
// `quillax-db grant` gives a workstation: whatever it does that the grants do not allow fails.
const QString kWorkstationRole = QStringLiteral("qx_workstation");

bool asWorkstationRole() { return !qEnvironmentVariable("QUILLAX_TEST_PG_WORKSTATION").isEmpty(); }

void grantWorkstationRole(Connection& owner) {
    owner.executeScript(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN CONNECTION LIMIT 250; "
                                       "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$")
                            .arg(kWorkstationRole));
    hospitaldb::grantWorkstation(owner, kWorkstationRole);
    // The fixtures lay rows no save of the program writes (items, patients, other departments'
    // requests and notices) on the test's own connection, and those tables take their writes too.
    // The ledgers, the rights and the rates keep exactly what the grant gives: a fixture writes
    // there as the owner (AsDatabaseOwner).
    static const QRegularExpression keptExact(QStringLiteral(
        "^(billing\\..*|inventory\\.(tbinvstockcard|tbpharmacashstockcard|tbinvuserlog|tbinvdocumentclaim|"
        "tbinvsalesinvoice|tbpharmausersettings|tbpharmadiscounttype|qxschemamigrations)|password\\..*)$"));
    const Recordset held = hospitaldb::workstationTablePrivileges(owner, kWorkstationRole);
    for (int row = 0; row < held.recordCount(); ++row) {
        const QString table = held.valueAt(row, QStringLiteral("TableName")).toString();
        if (!keptExact.match(table).hasMatch())
            owner.executeScript(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON %1 TO %2").arg(table, kWorkstationRole));
    }
    // A fixture that logs no one in still has its saves logged, directly (UserLog); the program,
    // logged in, writes the log only through the server's function, and nothing erases it.
    owner.executeScript(QStringLiteral("GRANT INSERT ON inventory.tbInvUserLog TO %1").arg(kWorkstationRole));
}
// The server refuses every write of the workstation role on a session nobody signed in on: a
// test's connection as that role is signed in first, as an employee holding every right, as the
// login window would sign in a pharmacist (of the administration, so that no list of the
// pharmacy's employees shows him). The program's own record of who works is left alone.
const QString kFixtureEmployee = QStringLiteral("QXFIXTURE");

void signInAsFixtureEmployee(Connection& con) {
    static const QString password = QStringLiteral("FIXTURE");
    addEmployee(con, {.id = kFixtureEmployee,
                      .password = password,
                      .department = QStringLiteral("00"),
                      .lastName = QStringLiteral("FIXTURE"),
                      .firstName = QStringLiteral("TEST"),
                      .pharmacyRights = {QStringLiteral("canManualPosting"), QStringLiteral("canProcessRequest"),
                                         QStringLiteral("canUnitDose"), QStringLiteral("canReturned"),
                                         QStringLiteral("canCorrection"), QStringLiteral("canViewPostedMeds"),
                                         QStringLiteral("canDrugInquiry"), QStringLiteral("canVerification"),
                                         QStringLiteral("canViewReport"), QStringLiteral("canViewIncomeReport"),
                                         QStringLiteral("canViewListofCorectedReports")}});
    const QString key =
        con.query(QStringLiteral("SELECT password.qx_login(CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), "
                                 "'login', NULL, CAST(? AS TEXT)) AS SessionKey"),
                  {kFixtureEmployee, password, ScrambleText(QStringLiteral("E"), kPasswordKey, password), con.hostId()})
            .text(QStringLiteral("SessionKey"));
    if (key.isEmpty())
        throw std::runtime_error("the fixture's employee could not sign in");
    con.setSignInKey(key);
}
} // namespace

void addEmployee(Connection& con, const EmployeeSpec& e) {
    const auto orNull = [](const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); };
    AsDatabaseOwner(con, [&](Connection& owner) {
        if (!owner.query(QStringLiteral("SELECT 1 FROM password.tbPasswordMain WHERE EmployeeID = ?"), {e.id}).isEmpty())
            return;
        owner.execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, Password, DepartmentID, "
                                     "Right_Code1, Right_Code2) VALUES (?, ?, ?, ?, ?)"),
                      {e.id, ScrambleText(QStringLiteral("E"), kPasswordKey, e.password), e.department,
                       orNull(e.right1), orNull(e.right2)});
        owner.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName, "
                                     "MiddleName, Initials) VALUES (?, ?, ?, ?, ?)"),
                      {e.id, e.lastName, e.firstName, orNull(e.middleName), orNull(e.initials)});
        if (!e.pharmacyRights.isEmpty())
            owner.execute(QStringLiteral("INSERT INTO tbPharmaUserSettings (EmployeeID, %1) VALUES (?%2)")
                              .arg(e.pharmacyRights.join(QStringLiteral(", ")),
                                   QStringLiteral(", 1").repeated(e.pharmacyRights.size())),
                          {e.id});
    });
}

void AsDatabaseOwner(Connection& con, const std::function<void(Connection&)>& work) {
    if (con.isSQLite() || !asWorkstationRole() || con.url().user != kWorkstationRole) {
        work(con);
        return;
    }
    // One owner's connection serves a test's fixtures (each test has a database of its own).
    static std::unique_ptr<Connection> owner;
    if (!owner || owner->url().dbname != con.url().dbname)
        owner = Connection::open(DatabaseUrl::parse(adminUrl()).withDatabase(con.url().dbname).toString());
    work(*owner);
}

std::unique_ptr<Connection> OpenAsGrantedRole(const TestDatabase& server, Connection& owner, const QString& role) {
    owner.executeScript(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN CONNECTION LIMIT 250; "
                                       "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$")
                            .arg(role));
    hospitaldb::grantWorkstation(owner, role);
    DatabaseUrl asRole = DatabaseUrl::parse(server.url());
    asRole.user = role;
    return Connection::open(asRole.toString());
}

void OwnerExecute(Connection& con, const QString& sql) {
    AsDatabaseOwner(con, [&](Connection& owner) { owner.execute(sql); });
}

void ChangeSchema(Connection& con, const QString& ddl) {
    AsDatabaseOwner(con, [&](Connection& owner) { owner.executeScript(ddl); });
}

bool TestDatabase::postgresAvailable() { return !adminUrl().isEmpty(); }

TestDatabase::TestDatabase(Engine engine, bool demo) : engine_(engine) {
    SqliteTemplate& sqliteSaved = sqliteTemplate(demo);
    const bool copied = engine == Engine::SQLite && sqliteSaved.folder && sqliteSaved.madeOn == QDate::currentDate();
    if (engine == Engine::SQLite) {
        dir_ = std::make_unique<QTemporaryDir>();
        url_ = QStringLiteral("sqlite:") + dir_->path();
        if (copied)
            copySqliteFiles(sqliteSaved.folder->path(), dir_->path());
    } else {
        pgName_ = QStringLiteral("qxt_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
        const QString tmpl = qEnvironmentVariable("QUILLAX_TEST_PG_TEMPLATE");
        // A file copy of the small template is twice as fast as the default copy through the
        // write-ahead log, whose safety a throwaway database does not need.
        adminExec(tmpl.isEmpty() ? QStringLiteral("CREATE DATABASE ") + pgName_
                                 : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                                       .arg(pgName_, tmpl));
        url_ = DatabaseUrl::parse(adminUrl()).withDatabase(pgName_).toString();
    }
    conn_ = Connection::open(url_);
    conn_->setHostId(QStringLiteral("TESTHOST"));
    if (copied)
        return;
    const QDate madeOn = QDate::currentDate();
    hospitaldb::migrate(*conn_);
    if (demo)
        hospitaldb::fillDemo(*conn_);
    if (engine == Engine::PostgreSQL && asWorkstationRole()) {
        grantWorkstationRole(*conn_);
        DatabaseUrl asRole = DatabaseUrl::parse(url_);
        asRole.user = kWorkstationRole;
        url_ = asRole.toString();
        conn_ = Connection::open(url_);
        conn_->setHostId(QStringLiteral("TESTHOST"));
        signInAsFixtureEmployee(*conn_);
    }
    if (engine == Engine::SQLite) {
        // No transaction is open here, so the files on disk are whole.
        auto saved = std::make_unique<QTemporaryDir>();
        copySqliteFiles(dir_->path(), saved->path());
        sqliteSaved = {std::move(saved), madeOn};
    }
}

TestDatabase::~TestDatabase() {
    conn_.reset();
    if (!pgName_.isEmpty()) {
        try {
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName_));
        } catch (const AppError&) {
        }
    }
}

std::unique_ptr<Connection> TestDatabase::openAnother() const {
    auto c = Connection::open(url_);
    c->setHostId(QStringLiteral("OTHERHOST"));
    if (c->url().user == kWorkstationRole)
        signInAsFixtureEmployee(*c);
    return c;
}

void DbTest::SetUp() {
    if (GetParam() == Engine::PostgreSQL && !TestDatabase::postgresAvailable()) {
        // Fixtures derived from this one go on with their own set-up after a skip; a throwaway
        // SQLite file gives them a database to do it on, and the skipped test body never runs.
        tdb_ = std::make_unique<TestDatabase>(Engine::SQLite, withDemo());
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    }
    tdb_ = std::make_unique<TestDatabase>(GetParam(), withDemo());
}

} // namespace qx::test
