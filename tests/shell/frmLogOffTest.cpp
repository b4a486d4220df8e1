/*
 * Exercises the lock window, which lets a pharmacy employee unlock a running session and take it
 * over. The session starts as employee 1234's. The tests type an employee number and password,
 * trigger the unlock image, and check the session globals, the login component and the
 * employeeLoggedIn signal. They also check refusals, key handling, exit confirmation, and how the
 * database working-session key is replaced across a lock and unlock.
 */
#include "frmSessionFixture.h"
#include "platform/WidgetInput.h"
#include "components/PasswordCheck.h"
#include "shell/UserLog.h"
#include "shell/frmLogOff.h"

#include <QScopeGuard>

#include <QLineEdit>

namespace qx::test {
namespace {

class frmLogOffTest : public SessionWindowTest {
protected:
    void SetUp() override {
        SessionWindowTest::SetUp();
        // A skipped engine has no database to seed, so setup stops here.
        if (IsSkipped())
            return;
        // The only employee with both rights, so Rights() gives AS after this employee unlocks.
        addEmployee(QStringLiteral("1001"), QStringLiteral("pharma1"), QStringLiteral("15"), QStringLiteral("A"),
                     QStringLiteral("S"), QStringLiteral("REYES"), QStringLiteral("JOSE"), QStringLiteral("CRUZ"),
                     QStringLiteral("JCR"));
        // An ID with a quote, no rights and an empty middle name.
        addEmployee(QStringLiteral("O'NEIL"), QStringLiteral("QUOTE"), QStringLiteral("15"), QString(), QString(),
                     QStringLiteral("O'NEIL"), QStringLiteral("ANA"), QString(), QStringLiteral("AO"));
        // Department 22 lies outside the pharmacy and must be refused.
        addEmployee(QStringLiteral("9001"), QStringLiteral("NURSE1"), QStringLiteral("22"));
        // Stored in small letters, to check which form of the code the session takes.
        addEmployee(QStringLiteral("ph07"), QStringLiteral("LOWER"), QStringLiteral("15"));
    }
    // Fills both boxes directly; the tests then submit through AllowEntry or Image1_Click.
    void type(frmLogOff& w, const QString& employee, const QString& password) {
        w.txtEmplNo->setText(employee);
        w.txtPassword->setText(password);
    }
};

TEST_P(frmLogOffTest, RefusedEntriesSayWhyAndChangeNothing) {
    struct Case { const char* employee; const char* password; const char* message; int icon; };
    // The blank-entry cases use an information icon. Every failed identification gives the same
    // exclamation text, whatever part failed.
    const Case cases[] = {
        {"  ", "PHARMA1", "You have not entered your Employee # yet.", vbInformation},
        {"1001", " ", "You have not entered your password.", vbInformation},
        {"5555", "PHARMA1", "Invalid identification entry!", vbExclamation},
        {"1001", "WRONG", "Invalid identification entry!", vbExclamation},
        {"9001", "NURSE1", "Invalid identification entry!", vbExclamation},  // not of the pharmacy
        {"1001' OR '1'='1", "PHARMA1", "Invalid identification entry!", vbExclamation},
    };
    // A fresh window per case, so no earlier entry lingers.
    for (const Case& c : cases) {
        frmLogOff w;
        w.show();
        type(w, QString::fromUtf8(c.employee), QString::fromUtf8(c.password));
        EXPECT_FALSE(w.AllowEntry()) << c.employee;
        EXPECT_EQ(platform.messages->last().text, c.message) << c.employee;
        EXPECT_EQ(platform.messages->last().title, "MESSAGE");
        EXPECT_EQ(platform.messages->last().icon(), c.icon);
        // A refusal leaves the session user, the login component and the rights untouched.
        EXPECT_EQ(gEmployeeCode, "1234");
        EXPECT_EQ(login->EmployeeCode(), "1234");
        EXPECT_EQ(w.Rights(), "");
    }
}

TEST_P(frmLogOffTest, AnotherEmployeeUnlocksAndBecomesTheSessionsUser) {
    gEmployeePosition = QStringLiteral("PHARMACIST");
    frmLogOff w;
    w.setEntered(false);
    QStringList loggedIn;
    QObject::connect(&w, &frmLogOff::employeeLoggedIn, [&loggedIn](const QString& code) { loggedIn << code; });
    w.show();
    // Stored from lower-case letters, typed in upper case, blanks around both ignored.
    type(w, QStringLiteral(" 1001 "), QStringLiteral(" PHARMA1 "));
    w.Image1_Click();
    EXPECT_TRUE(w.Entered());
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(gEmployeeCode, "1001");
    // The session name is built as first name, then middle initial with a period, then last name.
    EXPECT_EQ(gEmployeeName, "JOSE C. REYES");
    EXPECT_EQ(gEmployeeInitial, "JCR");
    // The unlock keeps the position that was set before it.
    EXPECT_EQ(gEmployeePosition, "PHARMACIST");
    // Rights are the two right flags joined, A then S.
    EXPECT_EQ(w.Rights(), "AS");
    EXPECT_EQ(loggedIn, QStringList{"1001"});
    EXPECT_EQ(login->EmployeeCode(), "1001");  // the login component answers for him too

    w.show();
    type(w, QStringLiteral("o'neil"), QStringLiteral("quote"));
    w.Image1_Click();
    EXPECT_EQ(gEmployeeCode, "O'NEIL");  // the boxes hold upper case whatever is put in
    EXPECT_EQ(w.Rights(), "");

    // A code stored in small letters is the session's as stored, as the login has it, whatever
    // the upper-case box held.
    w.show();
    type(w, QStringLiteral("ph07"), QStringLiteral("lower"));
    w.Image1_Click();
    EXPECT_TRUE(w.Entered());
    EXPECT_EQ(gEmployeeCode, "ph07");
    EXPECT_EQ(login->EmployeeCode(), "ph07");
    // Each unlock emits the signal once, with the code as the session now holds it.
    EXPECT_EQ(loggedIn.value(loggedIn.size() - 1), "ph07");
}

TEST_P(frmLogOffTest, TypingIsUpperCaseAndEnterMovesOnOrLogsIn) {
    frmLogOff w;
    w.show();
    EXPECT_TRUE(w.txtEmplNo->text().isEmpty());
    typeText(w.txtEmplNo, QStringLiteral("1001"));
    typeText(w.txtPassword, QStringLiteral("pharma1"));
    EXPECT_EQ(w.txtPassword->text(), "PHARMA1");
    pressKey(w.txtEmplNo, Qt::Key_Return, QStringLiteral("\r"));
    // Return in the employee box only sends a Tab keystroke to move on, and nothing is submitted.
    EXPECT_EQ(platform.keys->keys(), QStringList{"{TAB}"});
    EXPECT_TRUE(w.isVisible());
    pressKey(w.txtPassword, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(w.Entered());
    EXPECT_EQ(gEmployeeCode, "1001");

    w.show();  // rebuilt: the boxes start empty again
    EXPECT_TRUE(w.txtEmplNo->text().isEmpty());
    EXPECT_TRUE(w.txtPassword->text().isEmpty());
}

TEST_P(frmLogOffTest, ExitNeedsConfirmationAndIsTheOnlyOtherWayOut) {
    frmLogOff w;
    w.setEntered(true);
    w.show();
    // A plain close is ignored; the window stays until someone unlocks or confirms exit.
    w.close();
    EXPECT_TRUE(w.isVisible());

    // The answer is queued before the question is asked.
    platform.messages->answer(vbNo);
    pressKey(w.txtEmplNo, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(platform.messages->last().text, "Are you sure to exit this program?");
    // Yes/No with No as the default button, so a stray Enter keeps the program running.
    EXPECT_EQ(platform.messages->last().style, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(platform.messages->last().title, "MESSAGE");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Entered());
    EXPECT_FALSE(gExitRequested);

    platform.messages->answer(vbYes);
    // Clicking the animation is the other route to exit. With Yes, it hides the window, clears
    // Entered and requests exit.
    w.Animation1_Click();
    EXPECT_TRUE(w.isHidden());
    EXPECT_FALSE(w.Entered());
    EXPECT_TRUE(gExitRequested);
}

// On a shared server the lock ends the locked session's key, so that nothing can be written in
// that session's name until someone unlocks, whose unlock gives the key that works from then on.
TEST_P(frmLogOffTest, ALockEndsTheLockedSessionsKeyAndTheUnlockGivesTheNextOne) {
    // The working session opened below is forgotten when the test ends, even if an assertion
    // fails.
    const auto forget = qScopeGuard([] { ForgetWorkingSession(); });
    ASSERT_FALSE(
        CheckEmployeePassword(db(), QStringLiteral("1001"), QStringLiteral("PHARMA1"), PasswordPurpose::Login).isEmpty());
    const QString locked = WorkingSessionKey();
    SaveUserLog(db(), QStringLiteral("before the lock"));
    QWidget over;
    frmLogOff w;
    // Locking ends the current key; the PostgreSQL run also checks that a write under the ended
    // key is rejected.
    w.Lock(over);
    if (GetParam() == Engine::PostgreSQL) {
        try {
            SaveUserLog(db(), QStringLiteral("while locked"));
            ADD_FAILURE() << "a line taken under the locked key";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), kSessionEndedText);
        }
    }
    w.show();
    type(w, QStringLiteral("1001"), QStringLiteral("PHARMA1"));
    w.Image1_Click();
    // The unlock opened a new working session with a different key.
    EXPECT_NE(WorkingSessionKey(), locked);
    SaveUserLog(db(), QStringLiteral("after the unlock"));
    QStringList lines;
    // Failed-approval lines are left out, so only the lines written under valid keys remain, in
    // log order.
    for (Recordset rs = db().query(QStringLiteral("SELECT Activity FROM tbInvUserLog WHERE Activity NOT LIKE 'Failed%' "
                                                  "ORDER BY LogID"));
         !rs.eof(); rs.moveNext())
        lines << rs.text(QStringLiteral("Activity"));
    EXPECT_EQ(lines, (QStringList{"before the lock", "after the unlock"}));
}

QX_ON_BOTH_ENGINES(frmLogOffTest);

} // namespace
} // namespace qx::test
