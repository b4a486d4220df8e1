// Every password try (the login, the lock screen, a supervisor's approval) goes through one check:
// on a shared server the login function, which the workstation role may call but not get around.
#include "ShellFixture.h"
#include "components/AppError.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/SiteSetup.h"

#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <libpq-fe.h>
#include <mutex>
#include <set>
#include <thread>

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
        {"9001", "NURSE1", P::Login, "", false},        // a working session is the pharmacy's, whoever asks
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
    // A refusal is logged under the working session's employee (here 2001's, the last login),
    // naming the number typed.
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE EmployeeID = '2001' "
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

// A number pasted far longer than any box takes is a wrong try like any other, on either engine:
// refused, logged cut, and nothing ends.
TEST_P(PasswordTriesTest, AnOverlongNumberOrPasswordIsAPlainRefusal) {
    addEmployee(db(), "2001", "Pharm@cy", "15", "AS");
    const QString longNumber(4000, QLatin1Char('9'));
    for (const PasswordPurpose purpose : {PasswordPurpose::Login, PasswordPurpose::Unlock, PasswordPurpose::Approval}) {
        EXPECT_TRUE(CheckEmployeePassword(db(), longNumber, QStringLiteral("Pharm@cy"), purpose, QStringLiteral("15")).isEmpty());
        EXPECT_TRUE(CheckEmployeePassword(db(), QStringLiteral("2001"), QStringLiteral("Pharm@cy") + QString(4000, QLatin1Char('x')),
                                          purpose, QStringLiteral("15"))
                        .isEmpty());
    }
    EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE LENGTH(Activity) < 60 AND Activity LIKE ?"),
                    {QStringLiteral("Failed %: 99999999999999999999%")}),
              3);
    EXPECT_FALSE(CheckEmployeePassword(db(), QStringLiteral("2001"), QStringLiteral("Pharm@cy"), PasswordPurpose::Login,
                                       QStringLiteral("15"))
                     .isEmpty());
}

QX_ON_BOTH_ENGINES(PasswordTriesTest);

// Every statement text of the server's sessions, read as fast as the server answers, until stopped:
// what any session of the workstation's role (here: any at all) could have read.
class StatementTextWatcher {
public:
    explicit StatementTextWatcher(const QString& url) {
        session_ = PQconnectdb(url.toUtf8().constData());
        thread_ = std::thread([this] {
            while (!stop_) {
                PGresult* r = PQexec(session_, "SELECT query FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                                               "AND query <> ''");
                if (PQresultStatus(r) == PGRES_TUPLES_OK) {
                    const std::lock_guard lock(mutex_);
                    for (int i = 0; i < PQntuples(r); ++i)
                        seen_.insert(PQgetvalue(r, i, 0));
                    ++polls_;
                }
                PQclear(r);
            }
        });
    }
    ~StatementTextWatcher() { stop(); }
    std::set<std::string> stop() {
        if (thread_.joinable()) {
            stop_ = true;
            thread_.join();
            PQfinish(session_);
        }
        const std::lock_guard lock(mutex_);
        return seen_;
    }
    int polls() const { return polls_; }

private:
    PGconn* session_;
    std::atomic<bool> stop_{false};
    std::atomic<int> polls_{0};
    std::mutex mutex_;
    std::set<std::string> seen_;
    std::thread thread_;
};

// The server's own log of the throwaway cluster the tests run on (scripts/with-pg keeps it beside
// its socket); empty when the server is another.
QString serverLog(const QString& url) {
    const DatabaseUrl parsed = DatabaseUrl::parse(url);
    QString host = parsed.host;
    for (const auto& [name, value] : parsed.options)
        if (name == QLatin1String("host"))
            host = value;
    QFile log(host + QStringLiteral("/log"));
    if (host.isEmpty() || !host.startsWith(QLatin1Char('/')) || !log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(log.readAll());
}

// Other sessions of the workstation's role see each statement's text; the passwords typed and the
// keys given travel apart from it, and the server's log of a failing statement shows none either.
TEST(PasswordTriesServerTest, NoPasswordOrKeyInAnyStatementTextOrTheServersLog) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    TestDatabase server(Engine::PostgreSQL);
    Connection& owner = server.connection();
    const QString password = QStringLiteral("Zq7SECRETpw");
    const QString changed = QStringLiteral("Kv4CHANGEDpw");
    const QString wrong = QStringLiteral("Wx2WRONGpw");
    addEmployee(owner, "8", password.toLatin1().constData(), "15", "AS");
    auto ws = OpenAsGrantedRole(server, owner, QStringLiteral("qx_watched_ws"));
    ForgetWorkingSession();

    StatementTextWatcher watcher(server.url());
    QStringList secrets{password, changed, wrong, password.toUpper(), changed.toUpper(), wrong.toUpper()};
    EXPECT_TRUE(CheckEmployeePassword(*ws, QStringLiteral("8"), wrong, PasswordPurpose::Login, QStringLiteral("15")).isEmpty());
    const QString key = CheckEmployeePassword(*ws, QStringLiteral("8"), password, PasswordPurpose::Login, QStringLiteral("15"));
    ASSERT_FALSE(key.isEmpty());
    KeepWorkingSessionAlive(*ws);
    const QString approval = CheckEmployeePassword(*ws, QStringLiteral("8"), password, PasswordPurpose::Approval);
    ASSERT_FALSE(approval.isEmpty());
    {
        Transaction tx(*ws);
        UseSupervisorApproval(*ws, QStringLiteral("8"));
    }
    hospitaldb::EmployeeRecord e;
    e.id = QStringLiteral("8");
    e.password = changed;
    hospitaldb::writeEmployee(owner, e);
    EndWorkingSession(*ws);
    // A statement the server refuses is written to its log with its text.
    EXPECT_THROW(KeepWorkingSessionAlive(*ws), AppError);
    secrets << key << approval;
    const std::set<std::string> seen = watcher.stop();
    EXPECT_GT(watcher.polls(), 0);
    bool loginSeen = false;
    for (const std::string& text : seen) {
        loginSeen = loginSeen || text.find("qx_login") != std::string::npos;
        for (const QString& secret : secrets)
            EXPECT_EQ(text.find(secret.toStdString()), std::string::npos) << text;
    }
    EXPECT_TRUE(loginSeen);
    const QString log = serverLog(server.url());
    if (!log.isEmpty()) {
        EXPECT_TRUE(log.contains(QStringLiteral("qx_keep_session")));
        for (const QString& secret : secrets)
            EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    }
    ForgetWorkingSession();
}

// A guesser who rolls back each try is slowed and recorded all the same (the server's log has each
// failure at once); and a correct password is answered within two seconds while 25 others guess,
// rolling back, as fast as the server lets them.
TEST(PasswordTriesServerTest, GuessesRolledBackAreSlowedAndRecordedAndTheEmployeeStillSignsIn) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    TestDatabase server(Engine::PostgreSQL);
    Connection& owner = server.connection();
    addEmployee(owner, "8", "ADMIN", "15", "AS");
    addEmployee(owner, "1003", "PHARMA3", "15", "");
    auto guesser = OpenAsGrantedRole(server, owner, QStringLiteral("qx_guessing_ws"));
    ForgetWorkingSession();
    const int logged = serverLog(server.url()).count(QStringLiteral("Quillax: failed login as Employee# : 1003"));

    QElapsedTimer clock;
    clock.start();
    for (int guess = 0; guess < 20; ++guess) {
        Transaction tx(*guesser);
        EXPECT_TRUE(CheckEmployeePassword(*guesser, QStringLiteral("1003"), QStringLiteral("GUESS%1").arg(guess),
                                          PasswordPurpose::Login, QStringLiteral("15"))
                        .isEmpty());
    }
    EXPECT_GE(clock.elapsed(), 2000);
    if (const QString log = serverLog(server.url()); !log.isEmpty()) {
        EXPECT_EQ(log.count(QStringLiteral("Quillax: failed login as Employee# : 1003")) - logged, 20);
    }

    // 25 loops guess 8's password, each try rolled back, while 8 signs in.
    DatabaseUrl asRole = DatabaseUrl::parse(server.url());
    asRole.user = QStringLiteral("qx_guessing_ws");
    std::atomic<bool> stop{false};
    std::atomic<int> tries{0};
    std::vector<std::thread> loops;
    for (int i = 0; i < 25; ++i)
        loops.emplace_back([&, i] {
            PGconn* session = PQconnectdb(asRole.toString().toUtf8().constData());
            for (int n = 0; !stop; ++n) {
                const QByteArray guess = QStringLiteral("G%1X%2").arg(i).arg(n).toUtf8();
                const char* values[] = {"8", guess.constData(), "", "login", "15", "GUESSER"};
                PQclear(PQexec(session, "BEGIN"));
                PQclear(PQexecParams(session, "SELECT password.qx_login($1, $2, $3, $4, $5, $6)", 6, nullptr, values,
                                     nullptr, nullptr, 0));
                PQclear(PQexec(session, "ROLLBACK"));
                ++tries;
            }
            PQfinish(session);
        });
    while (tries < 50) {
        std::this_thread::yield();
    }
    auto workstation = OpenAsGrantedRole(server, owner, QStringLiteral("qx_guessing_ws"));
    clock.restart();
    const QString key = CheckEmployeePassword(*workstation, QStringLiteral("8"), QStringLiteral("ADMIN"),
                                              PasswordPurpose::Login, QStringLiteral("15"));
    const qint64 answeredIn = clock.elapsed();
    stop = true;
    for (std::thread& loop : loops)
        loop.join();
    EXPECT_FALSE(key.isEmpty());
    EXPECT_LT(answeredIn, 2000);
    ForgetWorkingSession();
}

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
