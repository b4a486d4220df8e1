/*
 * Checks how StaffLoginCurrentUser decides a login against the password tables and what it keeps
 * once a login passes. StaffLoginTest seeds four employees through addEmployee, then drives logIn,
 * the identity getters, ChangeUser and messageFor on each engine, including servers that cannot be
 * reached, refuse the database role or take no changes. LoginWindowTest runs ShowMain on SQLite
 * while ScriptedPlatform scripts the modal frmLogin window, so typed tries, message boxes and
 * Cancel are checked without a person. DemoLoginTest logs in the demo data's employees instead of
 * a hand-made seed.
 */
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/PasswordScramble.h"
#include "suite/StaffLoginCurrentUser.h"
#include "suite/frmLogin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace qx;
using namespace qx::test;
using qx::suite::StaffLoginCurrentUser;
using R = StaffLoginCurrentUser::LoginResult;

namespace {

// Writes one employee into both password tables: the password is stored scrambled under
// kPasswordKey, right1 goes to Right_Code1 (empty unless given) and Right_Code2 is always empty.
// Every employee gets the same names, initials and position, so the name checks show how the name
// is assembled, not which employee it belongs to.
void addEmployee(Connection& c, const QString& id, const QString& password, const QString& department,
                 const QString& right1 = QString()) {
    c.execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, Password, DepartmentID, Right_Code1, "
                             "Right_Code2) VALUES (?, ?, ?, ?, '')"),
              {id, ScrambleText(QStringLiteral("E"), kPasswordKey, password), department, right1});
    c.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, "
                             "Initials, Position) VALUES (?, 'REYES', 'JOSE', 'CRUZ', 'JCR', 'PHARMACIST')"),
              {id});
}

// Seeds four employees before each test: 1001 and 1002 in department 15, with only 1001 holding
// right 'A'; O'NEIL, whose number contains a quote; and 9001 in department 22. The shared `user`
// is set to department 15.
class StaffLoginTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skipped engine has no database, so nothing may be written.
        if (IsSkipped())
            return;
        addEmployee(db(), QStringLiteral("1001"), QStringLiteral("Pharma1"), QStringLiteral("15"), QStringLiteral("A"));
        addEmployee(db(), QStringLiteral("1002"), QStringLiteral("SECRET"), QStringLiteral("15"));
        addEmployee(db(), QStringLiteral("O'NEIL"), QStringLiteral("QUOTE"), QStringLiteral("15"));
        addEmployee(db(), QStringLiteral("9001"), QStringLiteral("NURSE1"), QStringLiteral("22"));
        user = std::make_unique<StaffLoginCurrentUser>(testDatabase().url());
        user->setPasswordDeptCode(QStringLiteral("15"));
    }
    std::unique_ptr<StaffLoginCurrentUser> user;
};

TEST_P(StaffLoginTest, AcceptsAndRefusesAsThePasswordTableSays) {
    struct Case { const char* employee; const char* password; R expected; };
    // The number carrying quotes and an OR clause must match nobody, so it is looked up as one
    // whole number; 'quote' passes for QUOTE, and a password of blanks counts as empty.
    const Case cases[] = {
        {"1002", "WRONG", R::WrongPassword},
        {"7777", "SECRET", R::UnknownEmployee},
        {"9001", "NURSE1", R::WrongPassword},  // another department is refused as a wrong password
        {"9001", "WRONG", R::WrongPassword},
        {"1001' OR '1'='1", "X", R::UnknownEmployee},
        {"", "SECRET", R::EmptyEmployee},
        {"1002", "  ", R::EmptyPassword},
        {"O'NEIL", "quote", R::Accepted},
        {" 1001 ", " PHARMA1 ", R::Accepted},  // blanks and letter case do not matter
    };
    // Each case gets its own object so an earlier acceptance cannot leave it connected.
    for (const Case& c : cases) {
        StaffLoginCurrentUser fresh(testDatabase().url());
        fresh.setPasswordDeptCode(QStringLiteral("15"));
        EXPECT_EQ(fresh.logIn(QString::fromUtf8(c.employee), QString::fromUtf8(c.password)), c.expected)
            << c.employee;
        // Connected() must be true exactly when the login was accepted.
        EXPECT_EQ(fresh.Connected(), c.expected == R::Accepted) << c.employee;
    }
}

TEST_P(StaffLoginTest, KeepsTheIdentityAndOffersTheConnection) {
    // Before any login there is no connection to hand out, so SQLConnection() throws AppError.
    EXPECT_FALSE(user->Connected());
    EXPECT_THROW(user->SQLConnection(), AppError);
    ASSERT_EQ(user->logIn(QStringLiteral("1001"), QStringLiteral("PHARMA1")), R::Accepted);
    EXPECT_TRUE(user->Connected());
    EXPECT_EQ(user->EmployeeCode(), QStringLiteral("1001"));
    // The name is built as first name, the middle name's initial with a point, then last name.
    EXPECT_EQ(user->EmployeeName(), QStringLiteral("JOSE C. REYES"));
    EXPECT_EQ(user->Initial(), QStringLiteral("JCR"));
    EXPECT_EQ(user->Position(), QStringLiteral("PHARMACIST"));
    EXPECT_EQ(user->SQLConnection().connectionString(), testDatabase().url());
    EXPECT_TRUE(user->checkusersettings());  // right 'A'
    EXPECT_FALSE(user->ServerName().isEmpty());

    // `other` is never given a department code, yet its login of 1002 is accepted; 1002 holds no
    // right 'A', so checkusersettings() is false.
    StaffLoginCurrentUser other(testDatabase().url());
    ASSERT_EQ(other.logIn(QStringLiteral("1002"), QStringLiteral("SECRET")), R::Accepted);
    EXPECT_FALSE(other.checkusersettings());
}

TEST_P(StaffLoginTest, AnEmployeeWhoUnlocksTheWorkstationBecomesTheLoggedInEmployee) {
    // ChangeUser needs an employee already logged in.
    EXPECT_THROW(user->ChangeUser(QStringLiteral("1002")), AppError);  // nobody logged in yet
    ASSERT_EQ(user->logIn(QStringLiteral("1001"), QStringLiteral("PHARMA1")), R::Accepted);
    ASSERT_TRUE(user->checkusersettings());

    // The number is trimmed and put in capitals before lookup, and the rights follow the new
    // employee: O'NEIL holds no right 'A'.
    user->ChangeUser(QStringLiteral(" o'neil "));
    EXPECT_EQ(user->EmployeeCode(), QStringLiteral("O'NEIL"));
    EXPECT_FALSE(user->checkusersettings());
    // An unknown number throws and leaves the current employee in place.
    EXPECT_THROW(user->ChangeUser(QStringLiteral("7777")), AppError);
    EXPECT_EQ(user->EmployeeCode(), QStringLiteral("O'NEIL"));  // an unknown number changes nothing

    // Changing back restores the first employee's identity and right, and the connection stays
    // open throughout.
    user->ChangeUser(QStringLiteral("1001"));
    EXPECT_EQ(user->EmployeeName(), QStringLiteral("JOSE C. REYES"));
    EXPECT_TRUE(user->checkusersettings());
    EXPECT_TRUE(user->Connected());
}

TEST_P(StaffLoginTest, AnUnreachableDatabaseIsToldApart) {
    // Port 1 and a socket directory that does not exist give a server that cannot be reached at
    // all.
    StaffLoginCurrentUser nowhere(QStringLiteral("postgresql://nobody@/nodb?host=/nonexistent-socket-dir&port=1"));
    QString detail;
    // The third argument receives the failure's detail, which is then handed to messageFor.
    EXPECT_EQ(nowhere.logIn(QStringLiteral("1001"), QStringLiteral("PHARMA1"), &detail), R::Unreachable);
    EXPECT_FALSE(detail.isEmpty());
    EXPECT_FALSE(nowhere.Connected());
    // messageFor is static, so it builds the text without a logged-in object.
    EXPECT_TRUE(StaffLoginCurrentUser::messageFor(R::Unreachable, detail).startsWith(QStringLiteral("Unable to reach")));
    // A stranger learns nothing of who exists.
    EXPECT_EQ(StaffLoginCurrentUser::messageFor(R::UnknownEmployee), StaffLoginCurrentUser::messageFor(R::WrongPassword));
}

// A server that answers and refuses the workstation's database role is not told as unreachable.
TEST_P(StaffLoginTest, ADatabaseRoleTheServerRefusesIsToldAsSuch) {
    // Refusing a role needs a server that has roles.
    if (GetParam() == Engine::SQLite)
        GTEST_SKIP() << "the embedded files have no roles";
    DatabaseUrl stranger = DatabaseUrl::parse(testDatabase().url());
    // Only the user in the test's own URL changes, so the server answers but rejects the role.
    stranger.user = QStringLiteral("qx_no_such_role");
    StaffLoginCurrentUser refused(stranger.toString());
    QString detail;
    EXPECT_EQ(refused.logIn(QStringLiteral("1001"), QStringLiteral("PHARMA1"), &detail), R::ServerRefusedWorkstation);
    EXPECT_TRUE(StaffLoginCurrentUser::messageFor(R::ServerRefusedWorkstation, detail)
                    .startsWith(QStringLiteral("The database server refused the workstation's database role or its password.")));
}

// Every login is recorded on the server, so a server that takes no changes (a standby, or one set
// to read only) logs nobody in, and says why rather than that it cannot be reached.
TEST_P(StaffLoginTest, AServerThatTakesNoChangesIsToldSo) {
    if (GetParam() == Engine::SQLite)
        GTEST_SKIP() << "the embedded files always take changes";
    const QString database = DatabaseUrl::parse(testDatabase().url()).dbname;
    // The setting applies to sessions opened afterwards, which is why each StaffLoginCurrentUser
    // below is built after it and connects read only.
    db().executeScript(QStringLiteral("ALTER DATABASE %1 SET default_transaction_read_only = on").arg(database));
    {
        StaffLoginCurrentUser readOnly(testDatabase().url());
        readOnly.setPasswordDeptCode(QStringLiteral("15"));
        QString detail;
        EXPECT_EQ(readOnly.logIn(QStringLiteral("1001"), QStringLiteral("PHARMA1"), &detail), R::ServerTakesNoChanges);
        EXPECT_EQ(StaffLoginCurrentUser::messageFor(R::ServerTakesNoChanges, detail),
                  QStringLiteral("The database server accepts no changes now: it is set to read only.\nEvery login is "
                                 "recorded on the server: log in when the server takes changes again, or through the "
                                 "primary server."));
        // After this result the object reports that it has already told why it is not connected.
        EXPECT_TRUE(readOnly.ToldWhyNotConnected());
    }
    {
        // The login window says so once and ends: no try can pass until the server takes changes.
        StaffLoginCurrentUser readOnly(testDatabase().url());
        readOnly.setPasswordDeptCode(QStringLiteral("15"));
        ScriptedPlatform platform;
        platform.modal->onShow<suite::frmLogin>([](suite::frmLogin& w) {
            // The script would try twice; a window that stayed open after the first refusal would
            // show a second box.
            for (int tries = 0; tries < 2 && w.isVisible(); ++tries) {
                w.txtEmplNo->setText(QStringLiteral("1001"));
                w.txtPassword->setText(QStringLiteral("PHARMA1"));
                w.cmdOK->click();
            }
        });
        readOnly.ShowMain();
        EXPECT_FALSE(readOnly.Connected());
        EXPECT_TRUE(readOnly.ToldWhyNotConnected());
        // Exactly one box proves the window closed after the first try instead of counting it as
        // one of three refusals.
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_TRUE(platform.messages->last().text.startsWith(QStringLiteral("The database server accepts no changes now")));
    }
    // Resetting makes later sessions writable again; `again` proves a fresh login then passes.
    db().executeScript(QStringLiteral("ALTER DATABASE %1 RESET default_transaction_read_only").arg(database));
    StaffLoginCurrentUser again(testDatabase().url());
    again.setPasswordDeptCode(QStringLiteral("15"));
    EXPECT_EQ(again.logIn(QStringLiteral("1001"), QStringLiteral("PHARMA1")), R::Accepted);
}

// Instantiates the parameterized tests above; GetParam() gives the Engine each run uses.
QX_ON_BOTH_ENGINES(StaffLoginTest);

// Runs on SQLite only, with just employee 1002, and scripts the login window through `platform`.
class LoginWindowTest : public SqliteTest {
protected:
    void SetUp() override {
        SqliteTest::SetUp();
        addEmployee(db(), QStringLiteral("1002"), QStringLiteral("SECRET"), QStringLiteral("15"));
        user = std::make_unique<StaffLoginCurrentUser>(testDatabase().url());
        user->setPasswordDeptCode(QStringLiteral("15"));
    }
    // Scripts the login window: each pair is typed and OK pressed, in order.
    void answerWith(std::vector<std::pair<QString, QString>> tries, bool cancelAtEnd = false) {
        // The lambda runs later, when ShowMain shows frmLogin, so `tries` is copied in. Typing
        // stops once the window is hidden, which happens when it accepts a login or gives up.
        platform.modal->onShow<suite::frmLogin>([tries, cancelAtEnd](suite::frmLogin& w) {
            for (const auto& [employee, password] : tries) {
                if (!w.isVisible())
                    return;
                w.txtEmplNo->setText(employee);
                w.txtPassword->setText(password);
                w.cmdOK->click();
            }
            // Cancel is pressed only if the window is still open after all tries.
            if (cancelAtEnd && w.isVisible())
                w.cmdCancel->click();
        });
    }
    ScriptedPlatform platform;
    std::unique_ptr<StaffLoginCurrentUser> user;
};

TEST_F(LoginWindowTest, LogsInAfterARefusedTry) {
    // The wrong try shows one box; the second try succeeds and closes the window.
    answerWith({{"1002", "WRONG"}, {"1002", "SECRET"}});
    user->ShowMain();
    EXPECT_TRUE(user->Connected());
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Invalid identification entry!"));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("MESSAGE"));
}

TEST_F(LoginWindowTest, ThreeRefusedTriesGiveUp) {
    // After three refusals the window closes, so the fourth, correct pair is never typed; an
    // unknown employee counts as a refusal with the same text.
    answerWith({{"1002", "A"}, {"1002", "B"}, {"7777", "C"}, {"1002", "SECRET"}});
    user->ShowMain();
    EXPECT_FALSE(user->Connected());
    EXPECT_EQ(platform.messages->texts(),
              (QStringList{"Invalid identification entry!", "Invalid identification entry!",
                           "Invalid identification entry!"}));
}

TEST_F(LoginWindowTest, EmptyBoxesAreNotTriesAndCancelGivesUp) {
    // An empty employee box is reported before the password box: ("", "") and ("", "X") both give
    // the employee message, ("1002", "") the password one. None counts toward the three refusals,
    // and Cancel then closes the window.
    answerWith({{"", ""}, {"1002", ""}, {"", "X"}}, true);
    user->ShowMain();
    EXPECT_FALSE(user->Connected());
    EXPECT_EQ(platform.messages->texts(),
              (QStringList{"You have not entered your Employee # yet.", "You have not entered your password.",
                           "You have not entered your Employee # yet."}));
    // No modal window is left open after Cancel.
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}

TEST_F(LoginWindowTest, EnterMovesToThePasswordAndLogsInThere) {
    platform.modal->onShow<suite::frmLogin>([](suite::frmLogin& w) {
        w.txtEmplNo->setFocus();
        w.txtEmplNo->setText(QStringLiteral("1002"));
        // Return in the employee box moves focus to the password box; Return there submits, so no
        // OK click is needed and no box is shown.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w.txtEmplNo, &enter);
        w.txtPassword->setText(QStringLiteral("SECRET"));
        QApplication::sendEvent(w.txtPassword, &enter);
    });
    user->ShowMain();
    EXPECT_TRUE(user->Connected());
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_F(LoginWindowTest, TypedLettersBecomeCapitals) {
    // Built directly on the user, without ShowMain, so its boxes can be edited and read at once.
    suite::frmLogin w(*user);
    w.txtEmplNo->setFocus();
    w.txtEmplNo->insert(QStringLiteral("ab"));  // insert() emits textEdited, as typing does
    w.txtPassword->insert(QStringLiteral("secret"));
    EXPECT_EQ(w.txtEmplNo->text(), QStringLiteral("AB"));
    EXPECT_EQ(w.txtPassword->text(), QStringLiteral("SECRET"));
    // The password box masks what is typed.
    EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);
}

} // namespace

namespace {

class DemoLoginTest : public DbTest {
protected:
    // Loads the demo data in place of a hand-made seed.
    bool withDemo() const override { return true; }
};

// The demo's pharmacy employees log in with the passwords they were given; the supervisor may
// open the user settings.
TEST_P(DemoLoginTest, DemoEmployeesLogIn) {
    struct Case { const char* employee; const char* password; R expected; };
    // Employee 8 is accepted with 'admin' in small letters; 1002 is refused with PHARMA1 and 9001
    // with NURSE1.
    const Case cases[] = {{"8", "admin", R::Accepted}, {"1001", "PHARMA1", R::Accepted},
                          {"1002", "PHARMA1", R::WrongPassword}, {"9001", "NURSE1", R::WrongPassword}};
    for (const Case& c : cases) {
        StaffLoginCurrentUser user(testDatabase().url());
        user.setPasswordDeptCode(QStringLiteral("15"));
        EXPECT_EQ(user.logIn(QString::fromLatin1(c.employee), QString::fromLatin1(c.password)), c.expected) << c.employee;
    }
    // The supervisor logs in without a department code and holds the right that opens the user
    // settings.
    StaffLoginCurrentUser supervisor(testDatabase().url());
    ASSERT_EQ(supervisor.logIn(QStringLiteral("8"), QStringLiteral("ADMIN")), R::Accepted);
    EXPECT_EQ(supervisor.EmployeeName(), QStringLiteral("MARIA L. SANTOS"));
    EXPECT_EQ(supervisor.Position(), QStringLiteral("CHIEF PHARMACIST"));
    EXPECT_TRUE(supervisor.checkusersettings());
}

QX_ON_BOTH_ENGINES(DemoLoginTest);

} // namespace
