/*
 * Tests the employee-medicines posting window through the fixture's stubs: `recent` answers the
 * recent-visit picker, `picker` answers the account lists, `platform.messages` holds scripted
 * message-box answers and records what was shown, and `platform.modal` records and drives modal
 * windows. Each test sets the stubs or the global site flags, opens a fresh form with
 * openEmployee, queues any answers before the action that needs them, then checks controls,
 * recorded queries and shown boxes. The cases cover finding the visit, the fringe-benefit
 * question, account look-up, the discount lists and site layout, control layout with access keys,
 * and opening from the main menu.
 */
#include "frmEmployeeFixture.h"
#include "WindowLayout.h"

#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "platform/FlexGrid.h"
#include "platform/KeyCodes.h"
#include "posting/PostingWindowOpeners.h"
#include "posting/clsEmployeeReg.h"
#include "posting/frmEmployee.h"
#include "posting/frmEmployeeList.h"
#include "suite/InpatientFilePatient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>

namespace qx::test {
namespace {

class frmEmployeeVisitTest : public frmEmployeeTest {};

TEST_P(frmEmployeeVisitTest, FindsThePatient) {
    // The ages are computed for today's date, so the expected banners stay right whichever day the
    // test runs.
    const QString visitAge = suite::InpatientFilePatient::ageOn(QDate(1985, 3, 2), QDate::currentDate());
    const QString masterAge = suite::InpatientFilePatient::ageOn(QDate(1970, 5, 17), QDate::currentDate());
    // The banner joins name, hospital number, sex and age with "|", each field after a leading
    // space; a form with no patient shows "|||".
    const QString registered = QStringLiteral(" REYES, MARIA LOPEZ| H000101| F| ") + visitAge;
    struct Case {
        const char* name;
        const char* typed;
        const char* recentChoice;
        bool master;
        const char* employeeRegisters;  // hospital number registered in the employee list, "" to close it
        const char* wantBox;
        QString wantBanner;
        bool wantEntry;  // grid enabled, ID box locked
        bool wantNew;
        const char* wantMessage;
        bool listShown;
    };
    // "SAN" is typed so the employee list registers H000202; the first such registration takes
    // slip "1B" and the next "2B". The three failing cases leave the banner as "|||", the grid
    // disabled and the ID box open.
    const Case cases[] = {
        {"a typed visit", "5001A", "", false, "", "5001A", registered, true, false, "", false},
        {"the recent-visit picker", "", "5001A", false, "", "5001A", registered, true, false, "", false},
        {"a master record", "", "H000202", true, "", "NEW",
         QStringLiteral(" SANTOS, ANA| H000202| M| ") + masterAge, true, true, "", false},
        {"the employee list registers", "SAN", "", false, "H000202", "1B",
         QStringLiteral(" SANTOS, ANA| H000202| M| ") + masterAge, true, false, "", true},
        // The recent-visit picker's master flag, left over from an earlier pick, is not the registration's.
        {"a registration after a stale master flag", "", "", true, "H000202", "2B",
         QStringLiteral(" SANTOS, ANA| H000202| M| ") + masterAge, true, false, "", true},
        {"the employee list closed", "", "", true, "", "", "|||", false, false, "", true},
        {"an employee without an advances account", "", "", false, "H000101", "", "|||", false, false,
         "Account Not Valid, Employee doesnt have Advances Account", true},
        {"a picked visit that is gone", "", "9999Z", false, "", "", "|||", false, false, "Hospital Number not found.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages->clear();
        // An empty handler replaces whatever the previous case left for the employee list, before
        // employeeListDoes sets this case's behaviour.
        platform.modal->onShow<frmEmployeeList>({});
        recent->asked.clear();
        recent->choice = QString::fromLatin1(c.recentChoice);
        recent->master = c.master;
        picker->choice = QStringLiteral("ACME");
        employeeListDoes(QString::fromLatin1(c.employeeRegisters));
        // The last registration of the run is never taken for this one.
        gEmployeeReg().setOPD_ID(QStringLiteral("77B"));
        // This snapshot makes the check below count only the list openings of this case.
        const QStringList shownBefore = platform.modal->shown();
        auto form = openEmployee();
        // Queued before entry; it answers the fringe-benefit question that follows a successful
        // find.
        platform.messages->answer(vbNo);  // not a fringe benefit
        enter(*form, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->txtIDNum->text(), c.wantBox);
        EXPECT_EQ(banner(*form), c.wantBanner);
        EXPECT_EQ(form->flexMSEntry->isEnabled(), c.wantEntry);
        EXPECT_EQ(form->txtIDNum->isEnabled(), !c.wantEntry);
        EXPECT_EQ(form->NewPatient(), c.wantNew);
        EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmEmployeeList")) -
                      shownBefore.count(QStringLiteral("qx::frmEmployeeList")),
                  c.listShown ? 1 : 0);
        // Only a typed "5001A" is found without consulting the recent-visit picker; "SAN" and an
        // empty box both ask it.
        EXPECT_EQ(recent->asked.isEmpty(), QString::fromLatin1(c.typed) == QLatin1String("5001A"));
        // A non-empty wantMessage means a failure message must be the first box shown.
        if (*c.wantMessage) {
            ASSERT_FALSE(platform.messages->boxes().empty());
            EXPECT_EQ(platform.messages->boxes().front().text, c.wantMessage);
        } else if (c.wantEntry) {
            // On success with no failure, the first box is the fringe question answered No above.
            EXPECT_EQ(platform.messages->boxes().front().text, "Is this a fringe benefit?");
            EXPECT_EQ(platform.messages->boxes().front().title, "IMPORTANT");
        }
        // An existing visit gets the account the picker returns, while a new patient from the
        // master record starts with none.
        if (c.wantEntry && !c.wantNew) {
            EXPECT_EQ(form->txtAcctNum->text(), "ACME");
        }
        if (c.wantNew) {
            EXPECT_EQ(form->txtAcctNum->text(), "");
        }
        // The slip number of the visit is shown.
        EXPECT_EQ(form->lblAccount[2]->text().isEmpty(), !c.wantEntry);
        form->ClearAll();
    }
    // The registration stored under slip 1B keeps STAFF as its account in the database, not the
    // ACME code the form was offered.
    EXPECT_EQ(db().query(QStringLiteral("SELECT HospNum, AccountNum FROM patient_data.tbOutPatient WHERE IDNum = '1B'"))
                  .text(QStringLiteral("AccountNum")),
              "STAFF");
}

// Each picker query is recorded as "text:kind", with FB for the fringe list and Y for the ordinary
// one. For example, No with the box clear searches with the existing "OLD" text, giving "OLD:Y".
// No after unticking a ticked box searches with an empty text, giving ":Y". A master record
// answered No keeps "OLD" untouched.
TEST_P(frmEmployeeVisitTest, FringeQuestionDecidesTheAccountKind) {
    struct Case {
        const char* name;
        bool master;
        bool boxBefore;
        MsgBoxResult answer;
        bool wantBox;
        QStringList wantAsked;
        const char* wantAccount;
    };
    const Case cases[] = {
        {"Yes ticks the box: the fringe list opens", false, false, vbYes, true, {":FB"}, "FBCO"},
        {"Yes with the box ticked searches nothing", false, true, vbYes, true, {}, "OLD"},
        {"No unticks the box: the ordinary search", false, true, vbNo, false, {":Y"}, "ACME"},
        {"No with the box clear still searches", false, false, vbNo, false, {"OLD:Y"}, "ACME"},
        {"No for a master record searches nothing", true, false, vbNo, false, {}, "OLD"},
        {"Yes for a master record opens the fringe list", true, false, vbYes, true, {":FB"}, "FBCO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recent->choice = c.master ? QStringLiteral("H000202") : QStringLiteral("5001A");
        recent->master = c.master;
        picker->choice = QStringLiteral("ACME");
        picker->fringeChoice = QStringLiteral("FBCO");
        auto form = openEmployee();
        {
            // The blocker stops the form's checkbox handler from running while the starting state
            // is set; it lifts at the closing brace.
            const QSignalBlocker quiet(form->chkFringe);
            form->chkFringe->setChecked(c.boxBefore);
        }
        // Seeding "OLD" shows whether the question replaced, cleared or kept the account.
        form->txtAcctNum->setText(QStringLiteral("OLD"));
        picker->asked.clear();
        platform.messages->answer(c.answer);
        // An empty entry leaves the find to the recent-visit picker's choice.
        enter(*form, QString());
        EXPECT_EQ(form->chkFringe->isChecked(), c.wantBox);
        EXPECT_EQ(picker->asked, c.wantAsked);
        EXPECT_EQ(form->txtAcctNum->text(), c.wantAccount);
    }
}

// A typed code is matched case-insensitively ("acme" gives ACME) without opening a list. With the
// fringe box ticked, the fringe list always opens. An empty picker answer clears code, name and
// credit. Credit is shown only at site QVH, with two decimals; charges show as "00.00".
TEST_P(frmEmployeeVisitTest, AccountLookUpAndCreditFigures) {
    // Gives visit 5001A the ACME account so the credit figures have an account to come from.
    db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET AccountNum = 'ACME' WHERE IDNum = '5001A'"));
    struct Case {
        const char* name;
        const char* site;
        bool fringe;
        const char* typed;
        const char* pickerAnswer;
        QStringList wantAsked;
        const char* wantCode;
        const char* wantName;
        const char* wantMessage;
        const char* wantCredit;
        const char* wantCharges;
        bool creditShown;
    };
    const Case cases[] = {
        {"an ordinary code typed is taken", "", false, "acme", "", {}, "ACME", " ACME CORP", "", "5000.00", "00.00", false},
        {"an unknown code opens the ordinary list", "", false, "AC", "ACME", {"AC:Y"}, "ACME", " ACME CORP", "", "5000.00",
         "00.00", false},
        {"a fringe account always opens its list", "QVH", true, "FBCO", "FBCO", {"FBCO:FB"}, "FBCO", " FRINGE CO", "",
         "123456.50", "00.00", true},
        {"a cancelled list empties the account", "QVH", false, "ZZZ", "", {"ZZZ:Y"}, "", "", "", "", "", true},
        {"an ordinary account is not a fringe one", "", true, "", "ACME", {":FB"}, "", "", "Account code doesn't exists.",
         "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSiteCode = QString::fromLatin1(c.site);
        platform.messages->clear();
        auto form = openEmployee();
        // The entry grid is enabled directly, so the account button runs as if a visit were
        // already entered.
        form->flexMSEntry->setEnabled(true);
        {
            const QSignalBlocker quiet(form->chkFringe);
            form->chkFringe->setChecked(c.fringe);
        }
        // Seeding "OLD" shows the credit label being overwritten or emptied.
        form->lblCredit->setText(QStringLiteral("OLD"));
        form->txtAcctNum->setText(QString::fromLatin1(c.typed));
        picker->asked.clear();
        // Both lists return the same answer, so whichever list opens decides the result.
        picker->choice = picker->fringeChoice = QString::fromLatin1(c.pickerAnswer);
        form->cmdAcctNum_Click();
        EXPECT_EQ(picker->asked, c.wantAsked);
        if (*c.wantMessage) {
            EXPECT_EQ(platform.messages->last().text, c.wantMessage);
            EXPECT_EQ(platform.messages->last().title, "Quillax");
            // For a refused account, only the message is checked.
            continue;
        }
        EXPECT_EQ(form->txtAcctNum->text(), c.wantCode);
        EXPECT_EQ(form->lblAccount[0]->text(), c.wantName);
        EXPECT_EQ(form->lblCredit->text(), c.wantCredit);
        EXPECT_EQ(form->lblTotalCredit->text(), c.wantCharges);
        EXPECT_EQ(form->lblCredit->isVisible(), c.creditShown);
    }
    // The employment date comes with the account.
    auto form = openEmployee();
    {
        const QSignalBlocker quiet(form->chkFringe);
        form->chkFringe->setChecked(true);
    }
    picker->fringeChoice = QStringLiteral("FBCO");
    form->cmdAcctNum_Click();
    // Picking the fringe account FBCO also fills its employment date into the second account
    // label.
    EXPECT_EQ(form->lblAccount[1]->text(), " 06/03/2019");
}

// Only TypeA = 1 discounts are listed, highest first, so the 5% "B ONLY" row appears in no list.
// cmbA has a blank first entry and shows "percent | code | name"; cmbB1 and cmbB2 show "percent
// name". A blank site shows the TypeA controls, QVH shows credit instead, and NORVAX shows both
// TypeA and the basis frame.
TEST_P(frmEmployeeVisitTest, LoadsItsListsAndSiteLayout) {
    db().execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, DiscountCode, DiscountName, TypeA) VALUES "
                                "(10, 'D10', 'EMPLOYEE', 1), (20, 'D20', 'SENIOR', 1), (5, 'D05', 'B ONLY', 0)"));
    struct Case {
        const char* site;
        bool typeAShown, creditShown, basisShown;
    };
    for (const Case& c : {Case{"", true, false, false}, Case{"QVH", false, true, false}, Case{"NORVAX", true, false, true}}) {
        SCOPED_TRACE(c.site);
        gSiteCode = QString::fromLatin1(c.site);
        auto form = openEmployee();
        EXPECT_EQ(form->chkTypeA->isVisible(), c.typeAShown);
        EXPECT_EQ(form->txtDiscount->isVisible(), c.typeAShown);
        EXPECT_EQ(form->lblCredit->isVisible(), c.creditShown);
        EXPECT_EQ(form->Frame5->isVisible(), c.basisShown);
        EXPECT_EQ(form->txtDiscount->text(), "0.00");
        EXPECT_FALSE(form->txtDiscount->isEnabled());
        EXPECT_FALSE(form->TypeA->isEnabled());
        EXPECT_FALSE(form->cmdSave->isEnabled());
        QStringList a, b1, b2;
        for (int i = 0; i < form->cmbA->count(); ++i)
            a << form->cmbA->itemText(i);
        for (int i = 0; i < form->cmbB1->count(); ++i)
            b1 << form->cmbB1->itemText(i);
        for (int i = 0; i < form->cmbB2->count(); ++i)
            b2 << form->cmbB2->itemText(i);
        EXPECT_EQ(a, QStringList({"", "20.00% | D20 | SENIOR", "10.00% | D10 | EMPLOYEE"}));
        EXPECT_EQ(b1, QStringList({"20.00% SENIOR", "10.00% EMPLOYEE"}));
        EXPECT_EQ(b2, b1);
        EXPECT_EQ(form->cmbA->currentIndex(), 0);
        EXPECT_EQ(form->cmbB2->currentIndex(), 0);
    }
}

// At every site's layout, with and without the colour legend, every control shows whole and
// apart, the buttons inside the window, each with an access key of its own.
TEST_P(frmEmployeeVisitTest, EveryControlShowsWholeWithItsOwnAccessKey) {
    struct Case { const char* site; bool legend; };
    for (const Case& c : {Case{"", false}, Case{"", true}, Case{"QVH", false}, Case{"NORVAX", true}}) {
        SCOPED_TRACE(std::string(c.site) + (c.legend ? " with the legend" : ""));
        gSiteCode = QString::fromLatin1(c.site);
        gShowColorAntibioticClass = c.legend;
        auto form = openEmployee();
        // Problems are joined into one string, so an empty result means none were found and a
        // failure lists each one on its own line.
        EXPECT_EQ(layoutProblems(*form).join(u'\n').toStdString(), "");
        const std::pair<QPushButton*, const char*> buttons[] = {
            {form->cmdClearRow, "Alt+C"}, {form->cmdPosted, "Alt+L"}, {form->cmdSave, "Alt+S"},
            {form->cmdPrintSave, "Alt+P"}, {form->cmdClose, "Alt+X"}};
        for (const auto& [button, key] : buttons) {
            EXPECT_TRUE(form->rect().contains(button->geometry())) << key;
            // QKeySequence::mnemonic reads the Alt key from the "&" marker in the button text.
            EXPECT_EQ(QKeySequence::mnemonic(button->text()).toString().toStdString(), key);
        }
        EXPECT_EQ(form->Frame4->isVisible(), c.legend);
    }
    // The legend flag is global, so it is reset here to keep it from carrying into later tests.
    gShowColorAntibioticClass = false;
}

TEST_P(frmEmployeeVisitTest, OpensFromTheMainMenu) {
    RegisterPostingWindowOpeners();
    bool shown = false;
    // The handler closes the form from inside the modal show, so OpenWindow can return.
    platform.modal->onShow<frmEmployee>([&](frmEmployee& form) {
        shown = true;
        EXPECT_EQ(form.windowTitle(), "Employee Medicines");
        form.cmdClose_Click();
    });
    // The window is reached only by its menu name, through the openers registered above.
    OpenWindow(QStringLiteral("mnuEmployeesMeds"));
    EXPECT_TRUE(shown);
}

QX_ON_BOTH_ENGINES(frmEmployeeVisitTest);

} // namespace
} // namespace qx::test
