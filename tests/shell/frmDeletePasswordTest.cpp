/*
 * Checks the supervisor approval window and its static password check against employees who share
 * one password but differ in department and in two right flags. The static GetPassword is tested
 * on its own. The window tests then drive Enter, Return and Esc and read OKCharge and VerifyID
 * after each showing. A retry pause slows repeated refusals, and its wait schedule is tested both
 * through the window and directly.
 */
#include "frmSessionFixture.h"
#include "components/PasswordCheck.h"
#include "components/RetryPause.h"
#include "platform/WidgetInput.h"
#include "platform/Twips.h"
#include "shell/frmDeletePassword.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

class frmDeletePasswordTest : public SessionWindowTest {
protected:
    void SetUp() override {
        SessionWindowTest::SetUp();
        // Each row gives the ID, the department and the two right flags; a blank flag means that
        // right is missing.
        struct Row { const char* id; const char* department; const char* right1; const char* right2; };
        // The ID containing a quote checks that IDs are matched as literal text.
        for (const Row& r : {Row{"8", "15", "A", "S"}, Row{"7", "00", "A", "S"}, Row{"6", "22", "A", "S"},
                             Row{"5", "15", "A", ""}, Row{"4", "15", "", "S"}, Row{"O'K", "15", "A", "S"}})
            addEmployee(QString::fromLatin1(r.id), QStringLiteral("Admin"), QString::fromLatin1(r.department),
                         QString::fromLatin1(r.right1), QString::fromLatin1(r.right2));
    }
};

TEST_P(frmDeletePasswordTest, OnlyASupervisorOfThePharmacyOrAdministrationWithBothRightsIsAccepted) {
    struct Case { const char* user; const char* password; bool accepted; };
    const Case cases[] = {
        {"8", "Admin", true},   {"7", "Admin", true},   {"6", "Admin", false},  // department 22
        {"5", "Admin", false},  {"4", "Admin", false},                          // one right missing
        {"8", "ADMIN", false},                                                  // the case counts
        {"8", "Wrong", false},  {"9", "Admin", false},
        {"O'K", "Admin", true}, {"8' OR '1'='1", "Admin", false},
    };
    // The quoted ID is found and accepted, while the ID carrying SQL quoting finds no employee, so
    // both are matched as plain text.
    for (const Case& c : cases)
        EXPECT_EQ(frmDeletePassword::GetPassword(db(), QString::fromUtf8(c.user), QString::fromUtf8(c.password)),
                  c.accepted)
            << c.user << " " << c.password;
}

// A validation's short window leaves the next showing at the designed height, note included.
TEST_P(frmDeletePasswordTest, ShortenedHeightHoldsForOneShowingOnly) {
    frmDeletePassword w;
    // The designed height, read before any shortening.
    const int full = w.height();
    w.setHeightTwips(2400);
    w.show();
    EXPECT_EQ(w.height(), twipsToPixels(2400));
    // At 2400 twips the note label ends below the window's bottom edge.
    EXPECT_LT(w.height(), w.lblNote->geometry().bottom());
    w.close();
    // Closing alone restores the designed height, before the next show.
    EXPECT_EQ(w.height(), full);
    w.show();
    EXPECT_GE(w.height(), w.lblNote->geometry().bottom());
    w.close();
}

TEST_P(frmDeletePasswordTest, OkAcceptsTrimmedEntriesAndEachShowingStartsRefused) {
    frmDeletePassword w;
    w.setHeightTwips(2400);
    w.show();
    w.txtUserID->setText(QStringLiteral("8"));
    w.txtPassword->setText(QStringLiteral("wrong"));
    w.cmdEnter_Click();
    // A refusal keeps the window open and keeps the typed password, so the user can try again.
    EXPECT_EQ(platform.messages->last().text, "Password not valid!");
    EXPECT_EQ(platform.messages->last().title, "Quillax");
    EXPECT_EQ(platform.messages->last().icon(), vbInformation);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.OKCharge());
    EXPECT_EQ(w.txtPassword->text(), "wrong");

    w.txtUserID->setText(QStringLiteral(" 8 "));
    w.txtPassword->setText(QStringLiteral(" Admin "));
    // Blanks around both entries are trimmed, and Return in the password box acts as Enter.
    pressKey(w.txtPassword, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(w.OKCharge());
    EXPECT_EQ(w.VerifyID(), "8");

    w.show();
    // A new showing clears the previous approval and ID.
    EXPECT_FALSE(w.OKCharge());
    EXPECT_EQ(w.VerifyID(), "");
    pressKey(w.txtUserID, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(w.isHidden());
    EXPECT_FALSE(w.OKCharge());
}

// Guessing is slowed and seen: each refusal is logged, and from the third on the window takes no
// try for a wait that doubles; a good approval ends the count.
TEST_P(frmDeletePasswordTest, RepeatedRefusalsWaitLongerEachTimeAndAreLogged) {
    // The working session is one a login opened: its key names whom a refusal is logged under.
    ASSERT_FALSE(CheckEmployeePassword(db(), QStringLiteral("5"), QStringLiteral("Admin"), PasswordPurpose::Login).isEmpty());
    gEmployeeCode = QStringLiteral("5");
    frmDeletePassword w;
    w.show();
    // Each pass makes one counted refusal. The first two cost nothing, the third starts a 1000 ms
    // wait, and each later one doubles it.
    const int expectedWaits[] = {0, 0, 1000, 2000, 4000};
    for (int wait : expectedWaits) {
        w.txtUserID->setText(QStringLiteral("8"));
        w.txtPassword->setText(QStringLiteral("guess"));
        w.cmdEnter_Click();
        EXPECT_EQ(w.retryPause().currentWait(), wait);
        EXPECT_EQ(w.txtPassword->isEnabled(), wait == 0);
        EXPECT_EQ(w.cmdEnter->isEnabled(), wait == 0);
        if (wait == 0)
            continue;
        // A try during the wait is not looked at, even with the right password.
        w.txtPassword->setText(QStringLiteral("Admin"));
        // This click falls inside the wait, so it is neither checked nor logged, and the failure
        // count does not grow.
        w.cmdEnter_Click();
        EXPECT_FALSE(w.OKCharge());
        // Ending the wait at once spares the test from sleeping and re-enables entry.
        w.retryPause().endWait();
        EXPECT_TRUE(w.txtPassword->isEnabled());
    }
    // Five counted refusals give five log lines under the working employee; the clicks made during
    // waits add none.
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) AS n FROM tbInvUserLog WHERE EmployeeID = '5' "
                                        "AND Activity = 'Failed approval as Employee# : 8'"))
                  .number(QStringLiteral("n")),
              5.0);
    // The last wait was ended inside the loop, so this correct try is checked, approves, and
    // resets the count.
    w.txtPassword->setText(QStringLiteral("Admin"));
    w.cmdEnter_Click();
    EXPECT_TRUE(w.OKCharge());
    EXPECT_EQ(w.retryPause().failures(), 0);
}

TEST(RetryPauseTest, TheWaitDoublesFromTheThirdRefusalUpToHalfAMinute) {
    // The index is the failure count. Counts 0 to 2 wait nothing, 3 waits 1000 ms, and each
    // further failure doubles the wait; 8 would give 32000 and is capped at 30000.
    const int expected[] = {0, 0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
    for (int failures = 0; failures < int(std::size(expected)); ++failures)
        EXPECT_EQ(RetryPause::waitAfter(failures), expected[failures]) << failures;
    // A count far past the cap still yields exactly 30000.
    EXPECT_EQ(RetryPause::waitAfter(1000), 30000);
}

// The supervisor who approved one request leaves nothing for the next one: the next showing
// starts empty, and Enter, Enter there approves nothing.
TEST_P(frmDeletePasswordTest, EachShowingStartsEmptySoNoApprovalIsLeftForTheNextRequest) {
    frmDeletePassword w;
    w.show();
    // Typing and Return go through key events, as a user would enter them.
    typeText(w.txtUserID, QStringLiteral("8"));
    pressKey(w.txtUserID, Qt::Key_Return, QStringLiteral("\r"));
    typeText(w.txtPassword, QStringLiteral("Admin"));
    pressKey(w.txtPassword, Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(w.isHidden());
    ASSERT_TRUE(w.OKCharge());

    w.show();
    EXPECT_EQ(w.txtUserID->text(), "");
    EXPECT_EQ(w.txtPassword->text(), "");
    // Two Returns on the cleared boxes submit empty entries, which are refused.
    pressKey(w.txtUserID, Qt::Key_Return, QStringLiteral("\r"));
    pressKey(w.txtPassword, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(w.OKCharge());
    EXPECT_EQ(w.VerifyID(), "");
    EXPECT_EQ(platform.messages->last().text, "Password not valid!");
    EXPECT_TRUE(w.isVisible());
    w.close();
}

QX_ON_BOTH_ENGINES(frmDeletePasswordTest);

} // namespace
} // namespace qx::test
