/*
 * Tests how the out-patient manual posting screen resolves a typed visit or hospital number: which
 * picker it asks at each site, what the patient banner, doctor, account and charge slip fields
 * then show, and when the item grid is enabled. SetUp seeds three accounts, the default visit and
 * a registry patient whose visit row is removed. Table-driven tests open a fresh screen for each
 * row. Before each row they reset the scripted picker answers and the captured messages, because
 * those objects persist across rows. Each TEST_P is instantiated through QX_ON_BOTH_ENGINES.
 */
#include "frmEntryOPFixture.h"

#include "charging/ChargeGrid.h"
#include "charging/OutPatientPricing.h"
#include "charging/ColorLegend.h"
#include "charging/TypeABDiscounts.h"
#include "mainwindow/frmPharma.h"
#include "platform/FlexGrid.h"
#include "posting/PostingWindowOpeners.h"
#include "platform/Twips.h"
#include "shell/clsPatient.h"
#include "suite/InpatientFilePatient.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <tuple>
#include <QTimer>

namespace qx::test {
namespace {

// Fixture that adds the account rows, visits and age strings the out-patient visit tests compare
// against.
class frmEntryOPVisitTest : public frmEntryOPTest {
protected:
    // Returns before seeding when the base fixture reports the run as skipped, so no rows are
    // written.
    void SetUp() override {
        frmEntryOPTest::SetUp();
        if (IsSkipped())
            return;
        addAccount(QStringLiteral("ACME"), QStringLiteral("ACME CORP"));
        // The trailing true marks OUTCO as an out-price account, which
        // IsForOutPriceReadsTheAccountsFlag confirms and which makes the price label blink.
        addAccount(QStringLiteral("OUTCO"), QStringLiteral("OUT PRICE CO"), QString(), true);
        // STAFF, created with "S", is the account whose holders are refused with the
        // employee-entry message in the cases below.
        addAccount(QStringLiteral("STAFF"), QStringLiteral("HOSPITAL STAFF"), QStringLiteral("S"));
        // The tests address this visit as 5001A, patient REYES, MARIA LOPEZ, charged to ACME.
        addOutPatientVisit(db(), {.accountNum = QStringLiteral("ACME")});
        // A registry patient with no visit, charged to the out-price account.
        addOutPatientVisit(db(), {.idNum = QStringLiteral("5002B"),
                                  .person = {.hospNum = QStringLiteral("H000202"), .lastName = QStringLiteral("SANTOS"),
                                             .firstName = QStringLiteral("ANA"), .middleName = QString()}});
        // The helper also wrote a visit row for 5002B; deleting it leaves H000202 reachable only
        // as a master record, which makes the screen start a NEW visit.
        db().execute(QStringLiteral("DELETE FROM patient_data.tbOutPatient WHERE IDNum = '5002B'"));
    }
    // Sets the account a new visit for that hospital number inherits; AccountCheckOfANewVisit
    // varies it per row, including unknown codes.
    void setMasterAccount(const QString& hospNum, const QString& account) {
        db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET MasterAccountCode = ? WHERE HospNum = ?"),
                     {account, hospNum});
    }
    // Joins every banner label with '|', so a cleared four-label banner reads "|||" and a whole
    // banner compares in one assertion.
    static QString bannerOf(const frmEntryOP& form) {
        QStringList parts;
        for (const QLabel* label : form.lblPatInfo)
            parts << label->text();
        return parts.join(u'|');
    }
    // Ages are computed against today so the expected banners do not drift; these birth dates must
    // match the seeded patients.
    const QString visitAge = suite::InpatientFilePatient::ageOn(QDate(1985, 3, 2), QDate::currentDate());
    const QString masterAge = suite::InpatientFilePatient::ageOn(QDate(1970, 5, 17), QDate::currentDate());
};

TEST_P(frmEntryOPVisitTest, VisitSearch) {
    // Marks the default visit cash-basis-only with late charges closed, so loading it must be
    // refused.
    db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET CashBasisOnly = 1 WHERE IDNum = '5001A'"));
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5003C"), .accountNum = QStringLiteral("ACME")});
    // Cash basis with LateCharges = 1 is the case the screen still accepts.
    db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET CashBasisOnly = 1, LateCharges = 1 "
                                "WHERE IDNum = '5003C'"));
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5004D"), .accountNum = QStringLiteral("ACME")});
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5005E"),
                              .person = {.hospNum = QStringLiteral("H000303"), .lastName = QStringLiteral("LIM"),
                                         .firstName = QStringLiteral("ROSE"), .middleName = QString()}});
    // Like 5002B, H000303 keeps only its master record; its STAFF account drives the employee
    // refusal row.
    db().execute(QStringLiteral("DELETE FROM patient_data.tbOutPatient WHERE IDNum = '5005E'"));
    setMasterAccount(QStringLiteral("H000303"), QStringLiteral("STAFF"));

    struct Case {
        const char* name;
        const char* site;
        const char* typed;
        const char* picked;  // what the picker answers when shown
        bool master;
        // Text expected in txtIDNum afterwards; an empty value means the refusal cleared it.
        const char* wantBox;
        // "R" stands for the registered banner below; {AGE} and {AGE70} are replaced with visitAge
        // and masterAge.
        const char* wantBanner;
        bool gridEnabled;
        QStringList messages;
        const char* pickerAsked;  // "recent", "roster" or "" for none
        bool newVisit;
    };
    // Visits added without a person reuse REYES, so 5003C and 5004D expect this banner as well.
    const QString registered = QStringLiteral("REYES, MARIA LOPEZ|H000101|F|{AGE}");
    const QString late = QStringLiteral("The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!");
    // QVH and JAWKC rows expect the recent list, DEMO rows the roster; a number found directly
    // asks no picker. A cancelled or unknown pick keeps the typed text with an empty banner and a
    // locked grid.
    const Case cases[] = {
        {"typed and found, charge okay", "DEMO", "5004D", "", false, "5004D", "R", true, {}, "", false},
        {"typed, not found: roster elsewhere", "DEMO", "50", "5004D", false, "5004D", "R", true, {}, "roster", false},
        {"typed, not found: recent list at QVH", "QVH", "50", "5004D", false, "5004D", "R", true, {}, "recent", false},
        {"typed, not found: recent list at JAWKC", "JAWKC", "", "5004D", false, "5004D", "R", true, {}, "recent", false},
        {"picker cancelled", "DEMO", "ZZ", "", false, "ZZ", "|||", false, {}, "roster", false},
        {"picked visit unknown", "DEMO", "ZZ", "9999X", false, "ZZ", "|||", false, {"Hospital Number not found."}, "roster", false},
        {"cash basis only, late charges open", "DEMO", "5003C", "", false, "5003C", "R", true, {}, "", false},
        {"cash basis only and closed", "DEMO", "5001A", "", false, "", "|||", false, {late}, "", false},
        {"master record without account", "DEMO", "H000202", "H000202", true, "NEW", "SANTOS, ANA|H000202|M|{AGE70}", true, {}, "roster", true},
        {"master record of an employee account", "DEMO", "H000303", "H000303", true, "H000303", "|||", false,
         {QStringLiteral("Pls. post medicine to employee`s entry.")}, "roster", false},
        {"master record unknown", "DEMO", "H999", "H999", true, "H999", "|||", false, {}, "roster", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The site decides which picker the search falls back to.
        gSiteCode = QString::fromLatin1(c.site);
        // Both pickers get the same answer, since the row's site decides which one is actually
        // asked.
        recent->choice = roster->choice = QString::fromLatin1(c.picked);
        recent->master = c.master;
        // The ask logs and the messages are shared across rows and must be emptied so counts
        // reflect this row only.
        recent->asked.clear();
        roster->asked.clear();
        platform.messages->clear();
        // A new screen per row keeps the previous row's banner and grid state from leaking in.
        auto form = openScreen();
        chooseVisit(*form, QString::fromLatin1(c.typed));
        EXPECT_EQ(form->txtIDNum->text(), QString::fromLatin1(c.wantBox));
        QString banner = QString::fromLatin1(c.wantBanner) == "R" ? registered : QString::fromLatin1(c.wantBanner);
        banner.replace(QStringLiteral("{AGE}"), visitAge).replace(QStringLiteral("{AGE70}"), masterAge);
        EXPECT_EQ(bannerOf(*form), banner);
        EXPECT_EQ(form->grdItemList->isEnabled(), c.gridEnabled);
        EXPECT_EQ(platform.messages->texts(), c.messages);
        // At most one picker is consulted per search, and only when the typed number is not found
        // directly.
        EXPECT_EQ(recent->asked.size(), QString::fromLatin1(c.pickerAsked) == "recent" ? 1 : 0);
        EXPECT_EQ(roster->asked.size(), QString::fromLatin1(c.pickerAsked) == "roster" ? 1 : 0);
        EXPECT_EQ(form->isNewVisit(), c.newVisit);
    }
}

// A search given up over a shown visit puts the box back on it: the box never names another
// patient than the one the screen charges.
TEST_P(frmEntryOPVisitTest, ASearchGivenUpLeavesTheBoxOnTheShownVisit) {
    auto form = openScreen();
    chooseVisit(*form, QStringLiteral("5001A"));
    const QString shown = bannerOf(*form);
    ASSERT_EQ(shown, QStringLiteral("REYES, MARIA LOPEZ|H000101|F|") + visitAge);
    // Empty answers mean the next picker is cancelled.
    recent->choice = roster->choice = QString();
    chooseVisit(*form, QStringLiteral("ZZ"));
    // The roster is asked, proving the search really ran before being given up.
    EXPECT_EQ(roster->asked.size(), 1);
    EXPECT_EQ(form->txtIDNum->text(), QStringLiteral("5001A"));
    EXPECT_EQ(bannerOf(*form), shown);
    EXPECT_TRUE(form->grdItemList->isEnabled());
}

TEST_P(frmEntryOPVisitTest, RegisteredVisitFillsDoctorAccountAndSlip) {
    auto form = openScreen();
    chooseVisit(*form, QStringLiteral("5001A"));
    EXPECT_EQ(form->txtDocCode->text(), QStringLiteral("D001"));
    EXPECT_EQ(form->lblDoctor->text(), QStringLiteral("DOCTOR D001, TEST"));
    EXPECT_EQ(form->txtAcctNum->text(), QStringLiteral("ACME"));
    EXPECT_EQ(form->lblAccount->text(), QStringLiteral("ACME CORP"));
    EXPECT_EQ(form->VisitAccountNum(), QStringLiteral("ACME"));
    // The slip number shown right after the load; ChargeSlipNumberBySiteAndSwitch22 covers the
    // other numbering cases.
    EXPECT_EQ(form->lblChargeSlip->text(), QStringLiteral("00000001"));
    EXPECT_FALSE(form->isNewVisit());
    // ACME is not an out-price account, so the blink timer stays off.
    EXPECT_FALSE(form->tmrPrice->isActive());
}

TEST_P(frmEntryOPVisitTest, LateChargesRefusalEmptiesTheHeaderAndLocksEntry) {
    auto form = openScreen();
    chooseVisit(*form, QStringLiteral("5001A"));
    ASSERT_TRUE(form->grdItemList->isEnabled());
    // A line is typed so the test can show that the refusal keeps existing lines.
    form->grdItemList->setTextMatrix(1, 1, QStringLiteral("PARA500"));
    // The flag changes between two loads of the same visit, proving the late-charges check runs on
    // every load and not only the first.
    db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET CashBasisOnly = 1 WHERE IDNum = '5001A'"));
    chooseVisit(*form, QStringLiteral("5001A"));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(platform.messages->last().style, vbInformation);
    EXPECT_EQ(form->txtIDNum->text(), QString());
    EXPECT_EQ(form->txtAcctNum->text(), QString());
    EXPECT_EQ(form->lblAccount->text(), QString());
    EXPECT_EQ(form->lblChargeSlip->text(), QString());
    // The doctor and the lines stay; nothing more can be entered or saved under nobody.
    EXPECT_EQ(form->txtDocCode->text(), QStringLiteral("D001"));
    EXPECT_EQ(form->grdItemList->textMatrix(1, 1), QStringLiteral("PARA500"));
    // With the header emptied, grid and Save are both disabled so nothing can be posted without a
    // patient.
    EXPECT_FALSE(form->grdItemList->isEnabled());
    EXPECT_FALSE(form->cmdSave->isEnabled());
    // Focus returns to the visit box so the user can type another number.
    EXPECT_TRUE(form->txtIDNum->hasFocus());
}

TEST_P(frmEntryOPVisitTest, AccountCheckOfANewVisit) {
    struct Case {
        const char* name;
        const char* master;
        const char* picked;
        const char* wantBox;
        const char* wantName;
        QStringList messages;
        bool blinking;
    };
    const Case cases[] = {
        {"known account", "ACME", "", "ACME", "ACME CORP", {}, false},
        {"out-price account blinks", "OUTCO", "", "OUTCO", "OUT PRICE CO", {}, true},
        {"unknown account, picker cancelled", "NOSUCH", "", "NOSUCH", "", {}, false},
        {"unknown account, picked one", "NOSUCH", "OUTCO", "OUTCO", "OUT PRICE CO", {}, true},
        {"picked account unknown", "NOSUCH", "GHOST", "NOSUCH", "", {"Account code does not exist."}, false},
        {"picked employee account", "NOSUCH", "STAFF", "NOSUCH", "", {"Pls. post medicine to employee`s entry."}, false},
    };
    // The picker is scripted once to return H000202 as a master record, and every row reuses that
    // answer.
    pickVisit(QStringLiteral("H000202"), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new visit takes its account from the master record, so each row changes only that
        // column.
        setMasterAccount(QStringLiteral("H000202"), QString::fromLatin1(c.master));
        // The answer given when the account picker is shown; an empty value cancels it.
        accounts->choice = QString::fromLatin1(c.picked);
        platform.messages->clear();
        auto form = openScreen();
        chooseVisit(*form, QStringLiteral("H000202"));
        EXPECT_EQ(form->txtIDNum->text(), QStringLiteral("NEW"));
        EXPECT_EQ(form->txtAcctNum->text(), QString::fromLatin1(c.wantBox));
        EXPECT_EQ(form->lblAccount->text(), QString::fromLatin1(c.wantName));
        EXPECT_EQ(platform.messages->texts(), c.messages);
        // Only rows that end on OUTCO start the blink timer, including the row where OUTCO is
        // picked in place of an unknown code.
        EXPECT_EQ(form->tmrPrice->isActive(), c.blinking);
        // A refused account does not stop the new visit.
        EXPECT_TRUE(form->grdItemList->isEnabled());
        EXPECT_TRUE(form->isNewVisit());
    }
}

TEST_P(frmEntryOPVisitTest, OutPatientPriceLabelBlinksExactlyWhileTheAccountShownHasOutPrices) {
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5006F"), .accountNum = QStringLiteral("OUTCO")});
    auto form = openScreen();
    chooseVisit(*form, QStringLiteral("5006F"));
    ASSERT_TRUE(form->tmrPrice->isActive());
    // The label toggles once a second.
    EXPECT_EQ(form->tmrPrice->interval(), 1000);
    // Ticks are driven by hand: the first shows the label, the second hides it.
    form->tmrPrice_Timer();
    EXPECT_TRUE(form->lblPrice->isVisible());
    form->tmrPrice_Timer();
    EXPECT_FALSE(form->lblPrice->isVisible());
    // This third tick leaves the label visible, so the check after the switch proves that stopping
    // the blink also hides it.
    form->tmrPrice_Timer();
    // A new visit without an account, then a registered visit on an ordinary account: no blink.
    pickVisit(QStringLiteral("H000202"), true);
    chooseVisit(*form, QStringLiteral("H000202"));
    EXPECT_FALSE(form->tmrPrice->isActive());
    EXPECT_FALSE(form->lblPrice->isVisible());
    recent->master = false;
    // Switching back to an out-price visit restarts the blink, and switching to an ordinary one
    // stops it again.
    chooseVisit(*form, QStringLiteral("5006F"));
    EXPECT_TRUE(form->tmrPrice->isActive());
    chooseVisit(*form, QStringLiteral("5001A"));
    EXPECT_FALSE(form->tmrPrice->isActive());
}

TEST_P(frmEntryOPVisitTest, IsForOutPriceReadsTheAccountsFlag) {
    EXPECT_TRUE(isForOutPrice(db(), QStringLiteral("OUTCO")));
    EXPECT_FALSE(isForOutPrice(db(), QStringLiteral("ACME")));
    // A code containing a quote must simply be reported as not found.
    EXPECT_FALSE(isForOutPrice(db(), QStringLiteral("O'NEIL")));
    // An empty code is never an out-price account.
    EXPECT_FALSE(isForOutPrice(db(), QString()));
}

TEST_P(frmEntryOPVisitTest, ChargeSlipNumberBySiteAndSwitch22) {
    // Counter row for the user with value 57; at QVH it shows up as "C000057M".
    db().execute(QStringLiteral("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1234', 57)"));
    struct Case { const char* site; bool switch22; bool master; const char* slip; };
    // With switch 22 on at DEMO, the slip is the visit number, or NEW for a new visit, followed by
    // "-0001"; with it off the plain counter format "00000001" is used.
    const Case cases[] = {{"QVH", true, false, "C000057M"}, {"DEMO", true, false, "5001A-0001"},
                          {"DEMO", true, true, "NEW-0001"}, {"DEMO", false, true, "00000001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        gSiteCode = QString::fromLatin1(c.site);
        setPharmaSwitch(QStringLiteral("22"), c.switch22);
        pickVisit(QStringLiteral("H000202"), c.master);
        auto form = openScreen();
        // A master pick loads H000202 as a new visit; otherwise the registered visit 5001A is
        // typed.
        chooseVisit(*form, c.master ? QStringLiteral("H000202") : QStringLiteral("5001A"));
        EXPECT_EQ(form->lblChargeSlip->text(), QString::fromLatin1(c.slip));
    }
}

// Doctor look-up from the code box: found codes are normalized to upper case and an unknown code
// falls back to the doctor picker.
TEST_P(frmEntryOPVisitTest, DoctorSearch) {
    struct Case { const char* name; const char* typed; const char* picked; const char* wantBox; const char* wantDoctor; QStringList messages; };
    const Case cases[] = {
        {"typed and found", "d001", "", "D001", " DR. TEST DOCTOR D001", {}},
        {"unknown, picked", "X", "D001", "D001", " DR. TEST DOCTOR D001", {}},
        {"unknown, picker cancelled", "X", "", "X", "", {}},
        {"picked doctor unknown", "X", "D999", "X", "", {"Doctor's code is not found."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doctors->choice = QString::fromLatin1(c.picked);
        platform.messages->clear();
        auto form = openScreen();
        // The box must have focus and be empty so the typed text is the whole code.
        form->txtDocCode->setFocus();
        form->txtDocCode->clear();
        typeText(form->txtDocCode, QString::fromLatin1(c.typed));
        // Return triggers the look-up, sending the key with its "\r" text as a real key press
        // would.
        pressKey(form->txtDocCode, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(form->txtDocCode->text(), QString::fromLatin1(c.wantBox));
        EXPECT_EQ(form->lblDoctor->text(), QString::fromLatin1(c.wantDoctor));
        EXPECT_EQ(platform.messages->texts(), c.messages);
    }
}

TEST_P(frmEntryOPVisitTest, LoadingFillsTheLegendAndTheDiscountLists) {
    // Rows with TypeA set feed cmbA and rows with TypeB set feed cmbB1; the 7.0 row has neither
    // flag and must appear in no list.
    for (const auto& [rate, a, b] : {std::tuple{20.0, 1, 0}, {1.12, 1, 0}, {10.0, 0, 1}, {5.0, 0, 1}, {7.0, 0, 0}})
        db().execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (?, ?, ?)"), {rate, a, b});
    // The colour legend option makes the screen open at its taller colour-coded height.
    gShowColorAntibioticClass = true;
    auto form = openScreen();
    EXPECT_EQ(form->height(), twipsToPixels(frmEntryOP::kColorCodedHeight));
    // Before any visit is chosen, the grid and every posting command are disabled.
    EXPECT_FALSE(form->grdItemList->isEnabled());
    EXPECT_FALSE(form->cmdSave->isEnabled());
    EXPECT_FALSE(form->cmdPrintSave->isEnabled());
    EXPECT_FALSE(form->cmdClearRow->isEnabled());
    QStringList typeA, typeB;
    for (int i = 0; i < form->discounts()->cmbA->count(); ++i)
        typeA << form->discounts()->cmbA->itemText(i);
    for (int i = 0; i < form->discounts()->cmbB1->count(); ++i)
        typeB << form->discounts()->cmbB1->itemText(i);
    // Rates appear in ascending order with two decimals, so 20 and 1.12 list as "1.12%" then
    // "20.00%".
    EXPECT_EQ(typeA, (QStringList{"1.12%", "20.00%"}));
    EXPECT_EQ(typeB, (QStringList{"5.00%", "10.00%"}));
    // cmbB2 is filled from the same Type B rows, giving two entries.
    EXPECT_EQ(form->discounts()->cmbB2->count(), 2);
    EXPECT_EQ(form->discounts()->cmbA->currentIndex(), 0);
    EXPECT_FALSE(form->discounts()->TypeA->isEnabled());
    EXPECT_FALSE(form->discounts()->cmdApplyB->isEnabled());
    EXPECT_FALSE(form->discounts()->chkTypeA->isVisible());

    // With the option off and the table emptied, the screen keeps its designed height, the legend
    // label stays blank, and an empty list has no current index.
    gShowColorAntibioticClass = false;
    db().execute(QStringLiteral("DELETE FROM tbPharmaDiscounts"));
    auto plain = openScreen();
    EXPECT_EQ(plain->height(), twipsToPixels(frmEntryOP::kDesignedHeight));
    EXPECT_EQ(plain->Frame4->lblRed->text(), QString());
    EXPECT_EQ(plain->discounts()->cmbA->count(), 0);
    EXPECT_EQ(plain->discounts()->cmbA->currentIndex(), -1);
}

TEST_P(frmEntryOPVisitTest, PatientIDPresetsTheBanner) {
    auto form = std::make_unique<frmEntryOP>();
    // The patient id is set before Form_Load, which loads the banner and slip for it.
    form->setPatientID(QStringLiteral("5001A"));
    form->Form_Load();
    EXPECT_EQ(form->txtIDNum->text(), QStringLiteral("5001A"));
    EXPECT_EQ(form->lblPatInfo[0]->text(), QStringLiteral("REYES, MARIA LOPEZ"));
    EXPECT_EQ(form->lblChargeSlip->text(), QStringLiteral("00000001"));
    // Unlike choosing a visit, presetting the id leaves the grid disabled.
    EXPECT_FALSE(form->grdItemList->isEnabled());
}

TEST_P(frmEntryOPVisitTest, MenuCommandAndToolbarButtonOpenTheScreenModally) {
    // Registers the openers the main window's menu and toolbar commands use to reach this screen.
    RegisterPostingWindowOpeners();
    frmPharma mainWindow;
    int opened = 0;
    // Runs on every modal show; closing the form at the end lets the next entry point open it
    // again.
    platform.modal->onShow<frmEntryOP>([&](frmEntryOP& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Manual Posting ( OUT-PATIENT )"));
        EXPECT_FALSE(form.grdItemList->isEnabled());
        chooseVisit(form, QStringLiteral("5001A"));
        EXPECT_EQ(form.lblPatInfo[0]->text(), QStringLiteral("REYES, MARIA LOPEZ"));
        EXPECT_TRUE(form.grdItemList->isEnabled());
        ++opened;
        form.close();
    });
    // The three entry points tried: the menu command, item 2 of toolbar button 4's menu, and
    // button 4 itself.
    mainWindow.command(QStringLiteral("mnuManualOutPatient"))->trigger();
    mainWindow.tbrPharma_ButtonMenuClick(4, 2);
    mainWindow.tbrPharma_ButtonClick(4);
    EXPECT_EQ(opened, 3);
    // Each of the three opens was a modal show of this screen's class.
    EXPECT_EQ(platform.modal->shown(), QStringList(3, QStringLiteral("qx::frmEntryOP")));
}

QX_ON_BOTH_ENGINES(frmEntryOPVisitTest);

} // namespace
} // namespace qx::test
