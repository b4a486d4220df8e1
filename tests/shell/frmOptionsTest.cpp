/*
 * Tests the options window's number parsing, the shared discount-percentage rule, and how OK and
 * Esc pass values on. The setup stores one options row and binds an options component to the test
 * database. Each check then builds a second component to reread what was stored.
 */
#include "frmSessionFixture.h"
#include "platform/WidgetInput.h"
#include "shell/DiscountPercentage.h"
#include "shell/frmOptions.h"
#include "suite/SiteOptionsOptionSet.h"

#include <QLineEdit>

namespace qx::test {
namespace {

TEST(frmOptionsBoxValue, LeadingNumberRoundedToEvenWithinSixteenBits) {
    struct Case { const char* text; qint16 expected; };
    // 12.5 rounds down and 13.5 rounds up, both to the even neighbour. Out-of-range values clamp
    // to 32767 or -32768.
    const Case cases[] = {{"20", 20}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"12.5", 12}, {"13.5", 14},
                          {"-5", -5}, {"150", 150}, {"99999", 32767}, {"-99999", -32768}, {"32767.4", 32767}};
    for (const Case& c : cases)
        EXPECT_EQ(frmOptions::BoxValue(QString::fromLatin1(c.text)), c.expected) << c.text;
}

class frmOptionsTest : public SessionWindowTest {
protected:
    void SetUp() override {
        SessionWindowTest::SetUp();
        // Row 1 starts at a timer of 5 and a discount of 20, the values the window must show on
        // opening.
        db().execute(QStringLiteral("INSERT INTO tbPharmaOptions (OptionRow, CommunicationTimer, SeniorCitizenDiscount) "
                                    "VALUES (1, 5, 20)"));
        gComponents.gOptions = component();
    }
    std::shared_ptr<suite::SiteOptionsOptionSet> component() {
        // The component reaches the database through this callback, so it follows the test's
        // connection.
        auto options = std::make_shared<suite::SiteOptionsOptionSet>([this] { return &db(); });
        options->InitConnection(db().connectionString());
        return options;
    }
};

TEST_P(frmOptionsTest, OkHandsTheNewValuesToTheComponentAndTheSession) {
    frmOptions w;
    w.show();
    EXPECT_EQ(w.txtRefreshRate->text(), "5");
    EXPECT_EQ(w.txtSCDiscount->text(), "20");
    // Only the leading number counts: 10 mins gives 10, and 12.5 rounds to the even 12.
    w.txtRefreshRate->setText(QStringLiteral("10 mins"));
    w.txtSCDiscount->setText(QStringLiteral("12.5"));
    w.cmdOK_Click();
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(gCommunicationTimer, 10);
    EXPECT_EQ(gSeniorCitizenDiscount, 12);
    // A fresh component reads back what OK stored, rather than values held in memory.
    auto reread = component();
    reread->GetOptions();
    EXPECT_EQ(reread->CommunicationTimer(), 10);
    EXPECT_EQ(reread->SeniorCitizenDiscount(), 12);
}

// The one rule every discount percentage box follows.
TEST(DiscountPercentage, APlainNumberFrom0To100) {
    struct Case {
        const char* text;
        bool valid;
        bool validWhenEmptyIsNone;
    };
    // Blanks and a percent sign around the number are allowed. A value above 100, a negative value
    // or one with trailing letters is not. An empty or blank box passes only when the second
    // argument is true.
    const Case cases[] = {{"0", true, true},       {"100", true, true},    {"12.5", true, true},  {" 20 % ", true, true},
                          {".5", true, true},      {"100.01", false, false}, {"150", false, false}, {"-5", false, false},
                          {"12abc", false, false}, {"", false, true},      {"  ", false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsDiscountPercentage(QString::fromLatin1(c.text)), c.valid) << c.text;
        EXPECT_EQ(IsDiscountPercentage(QString::fromLatin1(c.text), true), c.validWhenEmptyIsNone) << c.text;
    }
}

TEST_P(frmOptionsTest, ASeniorDiscountAbove100IsRefused) {
    gSeniorCitizenDiscount = 20;
    frmOptions w;
    w.show();
    w.txtSCDiscount->setText(QStringLiteral("150"));
    // The refusal keeps the window open and changes neither the session value nor the stored row.
    w.cmdOK_Click();
    EXPECT_EQ(platform.messages->last().text, "Senior Citizen Discount must be a number from 0 to 100.");
    EXPECT_FALSE(w.isHidden());
    EXPECT_EQ(gSeniorCitizenDiscount, 20);
    auto reread = component();
    reread->GetOptions();
    EXPECT_EQ(reread->SeniorCitizenDiscount(), 20);
}

TEST_P(frmOptionsTest, EscapeChangesNothing) {
    gCommunicationTimer = 5;
    gSeniorCitizenDiscount = 20;
    frmOptions w;
    w.show();
    w.txtSCDiscount->setText(QStringLiteral("50"));
    // Esc hides the window without taking the 50 anywhere.
    pressKey(w.txtSCDiscount, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(gSeniorCitizenDiscount, 20);
    auto reread = component();
    reread->GetOptions();
    EXPECT_EQ(reread->SeniorCitizenDiscount(), 20);
}

QX_ON_BOTH_ENGINES(frmOptionsTest);

} // namespace
} // namespace qx::test
