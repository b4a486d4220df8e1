// Every password try (the login, the lock screen, a supervisor's approval) goes through one check:
// on a shared server the login function, which the workstation role may call but not get around.
#include "ShellFixture.h"
#include "components/AppError.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/SiteSetup.h"

#include <QElapsedTimer>

namespace qx::test {
namespace {

void addEmployee(Connection& c, const char* id, const char* password, const char* department, const char* rights) {
    hospitaldb::EmployeeRecord e;
    e.id = QString::fromLatin1(id);
    e.password = QString::fromLatin1(password);
    e.department = QString::fromLatin1(department);
    e.lastName = QStringLiteral("CRUZ");
    e.rightCode1 = QString::fromLatin1(rights).left(1);
    e.rightCode2 = QString::fromLatin1(rights).mid(1);
    AsDatabaseOwner(c, [&](Connection& owner) { hospitaldb::writeEmployee(owner, e); });
}

int count(Connection& c, const QString& sql, const QVariantList& binds = {}) {
    int n = 0;
    AsDatabaseOwner(c, [&](Connection& owner) { n = owner.query(sql, binds).valueAt(0, 0).toInt(); });
    return n;
}

class PasswordTriesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ForgetWorkingSession();
    }
    void TearDown() override {
        ForgetWorkingSession();
        ShellTest::TearDown();
    }
};

// What each purpose compares, whom a refusal is logged under, and which try opens the working
// session, alike on both engines.
TEST_P(PasswordTriesTest, EachPurposeComparesItsWayAndEveryRefusalIsLogged) {
    addEmployee(db(), "2001", "Pharm@cy", "15", "AS");
    addEmployee(db(), "9001", "NURSE1", "20", "");
    using P = PasswordPurpose;
    struct Case {
        const char* employee;
        const char* typed;
        P purpose;
        const char* department;
        bool accepted;
    };
    const Case cases[] = {
        {"2001", "pharm@cy", P::Login, "15", true},     // the login ignores case
        {" 2001 ", "PHARM@CY", P::Unlock, "15", true},  // so does the lock screen, and blanks round the number
        {"2001", "Pharm@cy", P::Approval, "", true},    // an approval compares exactly
        {"2001", "pharm@cy", P::Approval, "", false},
        {"2001", "pharm@cy", P::Login, "20", false},    // another department is refused like a wrong password
        {"9001", "NURSE1", P::Login, "15", false},
        {"9001", "NURSE1", P::Login, "", true},
        {"2001", "wrong", P::Login, "15", false},
        {"7777", "anything", P::Login, "15", false},    // a number nobody holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.employee) + " " + c.typed);
        const int logged = count(db(), QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog"));
        const QString key = CheckEmployeePassword(db(), QString::fromLatin1(c.employee), QString::fromLatin1(c.typed),
                                                  c.purpose, QString::fromLatin1(c.department));
        EXPECT_EQ(!key.isEmpty(), c.accepted);
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")), logged + (c.accepted ? 0 : 1));
    }
    // A refusal is logged under the working session's employee (here 9001's, the last login),
    // naming the number typed.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE EmployeeID = '9001' "
                                         "AND Activity = 'Failed login as Employee# : 7777'")),
              1);
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE EmployeeID = '2001' "
                                         "AND Activity = 'Failed approval as Employee# : 2001'")),
              1);
    // An approval's key is no working session: the login's stays.
    const QString working = WorkingSessionKey();
    EXPECT_FALSE(CheckEmployeePassword(db(), QStringLiteral("2001"), QStringLiteral("Pharm@cy"), P::Approval).isEmpty());
    EXPECT_EQ(WorkingSessionKey(), working);
}

QX_ON_BOTH_ENGINES(PasswordTriesTest);

// As the workstation role a guesser meets the server: each wrong try waits longer than the one
// before, whatever workstation or connection it comes from, and stays recorded where the role
// cannot read or erase it; the bare comparison is gone.
TEST(PasswordTriesServerTest, ThirtyWrongGuessesAreSlowedAndRecorded) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    TestDatabase server(Engine::PostgreSQL);
    Connection& owner = server.connection();
    addEmployee(owner, "8", "ADMIN", "15", "AS");
    auto first = OpenAsGrantedRole(server, owner, QStringLiteral("qx_guessing_ws"));
    auto second = OpenAsGrantedRole(server, owner, QStringLiteral("qx_guessing_ws"));
    ForgetWorkingSession();

    QElapsedTimer clock;
    clock.start();
    for (int guess = 0; guess < 30; ++guess)
        EXPECT_TRUE(CheckEmployeePassword(guess % 2 ? *first : *second, QStringLiteral("8"),
                                          QStringLiteral("GUESS%1").arg(guess), PasswordPurpose::Login, QStringLiteral("15"))
                        .isEmpty());
    EXPECT_GE(clock.elapsed(), 10000);
    EXPECT_EQ(owner.query(QStringLiteral("SELECT COUNT(*) FROM password.qxLoginAttempts WHERE EmployeeID = '8' "
                                         "AND NOT Succeeded"))
                  .valueAt(0, 0)
                  .toInt(),
              30);
    EXPECT_EQ(owner.query(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE Activity = 'Failed login as Employee# : 8'"))
                  .valueAt(0, 0)
                  .toInt(),
              30);
    for (const char* refused :
         {"SELECT * FROM password.qxLoginAttempts", "DELETE FROM password.qxLoginAttempts",
          "UPDATE password.qxLoginAttempts SET Succeeded = true", "SELECT * FROM password.qxSessions",
          "INSERT INTO password.qxSessions (SessionKey, EmployeeID) VALUES ('k', '8')",
          "SELECT password.qx_password_matches('8', 'ADMIN')", "SELECT password.qx_password_form_matches('8', '5B')",
          "SELECT password.qx_unscrambled('5B')", "DELETE FROM tbInvUserLog"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(first->executeScript(QString::fromLatin1(refused)), AppError);
    }
    // The right password still opens, after its wait, and the count starts again.
    const QString key = CheckEmployeePassword(*first, QStringLiteral("8"), QStringLiteral("admin"), PasswordPurpose::Login,
                                              QStringLiteral("15"));
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(WorkingSessionKey(), key);
    clock.restart();
    EXPECT_TRUE(CheckEmployeePassword(*first, QStringLiteral("8"), QStringLiteral("typo"), PasswordPurpose::Login).isEmpty());
    EXPECT_LT(clock.elapsed(), 5000);
    ForgetWorkingSession();
}

} // namespace
} // namespace qx::test
