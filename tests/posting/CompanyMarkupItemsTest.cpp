/*
 * Tests how the two company-medicine screens price lines, total them, take keys and refuse
 * look-ups, using the fixture's database and helpers. Each test opens a screen, sets the mark-up,
 * commits lines through the grid editor with Enter, and then reads the cells and total labels. The
 * table-driven tests reopen the screen for every case, so no line carries over from one case to
 * the next. Message, modal and picker answers are set before the action that raises them, and
 * message lists are cleared just before the step being checked.
 */
#include "CompanyMarkupFixture.h"

#include "charging/TypeABDiscounts.h"
#include "charging/frmPriceInOut.h"
#include "platform/Values.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

using S = CompanyMarkupScreen;
using OP = frmEntryOPMarkUp;
using IP = frmEntryMarkup;

class CompanyMarkupItemsTest : public CompanyMarkupTest {
protected:
    void addRates() {
        // Three Type A rates (12, 20, 0) and three Type B rates (2.5, 5, 10); the TypeA and TypeB
        // flags decide which list a rate is offered in.
        db().execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES "
                                    "(12, 1, 0), (20, 1, 0), (0, 1, 0), (2.5, 0, 1), (5, 0, 1), (10, 0, 1)"));
    }
    // findText returns -1 for text that is not listed, and setCurrentIndex(-1) then leaves the
    // list with no rate chosen.
    void chooseRate(QComboBox* list, const QString& text) { list->setCurrentIndex(list->findText(text)); }
};

// An item whose GSIS price the list holds without a value: told only where that price prices the
// line (a GSIS member's), not to every visit whose screen shows the GSIS amount beside the line.
TEST_P(CompanyMarkupItemsTest, AMissingGsisPriceIsToldOnlyWhenItPricesTheLine) {
    // The GSIS price row for item 8080 at location 20 exists but holds NULL.
    db().execute(QStringLiteral("INSERT INTO tbPharmaItemPrice (ItemID, LocationID, PriceKind, Price) "
                                "VALUES ('8080', '20', 'GSIS', NULL)"));
    const QString told = QStringLiteral("The item has no GSIS price: it is priced at 0.");
    // Four passes, member or not on each screen; only the two member passes expect the message,
    // exactly once.
    for (const bool member : {false, true}) {
        for (const bool company : {false, true}) {
            SCOPED_TRACE(std::string(company ? "company medicines" : "manual posting") + (member ? ", GSIS member" : ""));
            QCheckBox* gsis = nullptr;
            if (company) {
                // Mark-up 0 is set so the look-up is not stopped by the missing mark-up, which
                // LookUpRefusals shows is refused.
                openOP(QStringLiteral("5001A"));
                op->txtMarkUp->setText(QStringLiteral("0"));
                gsis = op->chkGSIS;
            } else {
                openOn(QStringLiteral("5001A"));
                gsis = form->chkGSIS;
            }
            {
                // Only while it is set: the box goes with its screen at the end of the case.
                const QSignalBlocker quiet(gsis);
                // The blocker holds back the box's signals while it is ticked, so only the look-up
                // below reacts to the member setting.
                gsis->setChecked(member);
            }
            // Cleared so only messages raised by the code look-up are counted.
            platform.messages->clear();
            if (company)
                type(*op, 1, S::colCode, QStringLiteral("8080"));
            else
                enter(1, frmEntryOP::colCode, QStringLiteral("8080"));
            // On failure, every message text is printed, joined by bars.
            EXPECT_EQ(platform.messages->texts().count(told), member ? 1 : 0) << platform.messages->texts().join(u'|').toStdString();
            // Both screens are dropped on each pass; the one that was not opened is already empty.
            op.reset();
            form.reset();
        }
    }
}

TEST_P(CompanyMarkupItemsTest, MarkUpPriceRuleOnBothScreens) {
    addAccount(QStringLiteral("OUTCO"), QStringLiteral("OUT PRICE CO"), QString(), true);
    // With no list cost, item 1002 prices at 0 and 0.00 in the in-patient case.
    db().execute(QStringLiteral("UPDATE tbInvMaster SET ListCost = NULL WHERE ItemID = '1002'"));
    db().execute(QStringLiteral("INSERT INTO tbPharmaItemPrice (ItemID, LocationID, PriceKind, Price) VALUES ('8080', '20', 'GSIS', 70)"));
    struct Case {
        const char* name;
        bool outPatient;
        const char* markUp;
        const char* code;
        const char* account;  // out-patient only
        bool gsis;
        const char* discount;
        const char* unitPrice;
        const char* amount;   // after quantity 3
        const char* gsisCell; // out-patient column 9
    };
    // Unit price is list cost plus mark-up: 80 at 12.5 % is 90, and 3 of them is 270.00. On the
    // OUTCO account the 45 is 8080's out price of 50 less the 10 %, and it holds even with GSIS
    // ticked. A GSIS member without that account is priced at 70, so 3 of them is 210.00.
    const Case cases[] = {
        {"in-patient, mark-up 0", false, "0", "8080", "", false, "", "80", "240.00", ""},
        {"in-patient, 12.5 %", false, "12.5", "8080", "", false, "", "90", "270.00", ""},
        {"in-patient, no list cost", false, "10", "1002", "", false, "", "0", "0.00", ""},
        {"out-patient, 12.5 %", true, "12.5", "8080", "", false, "", "90", "270.00", "70"},
        {"out-patient price less 10 %", true, "12.5", "8080", "OUTCO", true, "10", "45", "135.00", "70"},
        {"GSIS member", true, "12.5", "8080", "", true, "", "70", "210.00", "70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyMarkupScreen* screen = nullptr;
        if (c.outPatient) {
            openOP();
            if (*c.account) {
                // The account is found before GSIS and the discount are set, so all three are in
                // place before the mark-up and the line.
                op->txtAcctNum->setText(QString::fromLatin1(c.account));
                op->cmdAcctNum->click();
            }
            op->chkGSIS->setChecked(c.gsis);
            op->discounts()->txtDiscount->setText(QString::fromLatin1(c.discount));
            screen = op.get();
        } else {
            openIP();
            screen = ip.get();
        }
        // The mark-up is set after the screen's other choices but before the code is typed, since
        // the look-up reads it.
        screen->txtMarkUp->setText(QString::fromLatin1(c.markUp));
        line(*screen, 1, QString::fromLatin1(c.code), QStringLiteral("3"));
        EXPECT_EQ(at(*screen, 1, S::colUnitPrice), QString::fromLatin1(c.unitPrice));
        EXPECT_EQ(at(*screen, 1, S::colAmount), QString::fromLatin1(c.amount));
        if (c.outPatient) {
            EXPECT_EQ(at(*screen, 1, OP::colGSIS), QString::fromLatin1(c.gsisCell));
            EXPECT_EQ(at(*screen, 1, OP::colMarkUp), QString::fromLatin1(c.markUp));
        } else {
            // The in-patient screen copies the marked-up unit price into its own column.
            EXPECT_EQ(at(*screen, 1, IP::colMarkUpOut), QString::fromLatin1(c.unitPrice));
            EXPECT_EQ(at(*screen, 1, IP::colMarkUp), QString::fromLatin1(c.markUp));
        }
    }
}

// Net Amt. is what the save posts: the percentage box takes nothing off a mark-up priced line,
// and on an out-patient-price account it is in the unit price already, not taken off twice.
TEST_P(CompanyMarkupItemsTest, LabelsShowWhatTheSavePosts) {
    // Item 1003 gets a list cost of 100, so at mark-up 0 the 5 already on the line gives 500.00.
    db().execute(QStringLiteral("UPDATE tbInvMaster SET ListCost = 100 WHERE ItemID = '1003'"));
    openOP();
    op->txtMarkUp->setText(QStringLiteral("0"));
    op->discounts()->txtDiscount->setText(QStringLiteral("10"));
    // A quantity already on the line when the item is looked up.
    op->flexMSEntry->setTextMatrix(1, S::colQuantity, QStringLiteral("5"));
    type(*op, 1, S::colCode, QStringLiteral("1003"));
    // The totals come out with no discount even though the box holds 10, because the box takes
    // nothing off a mark-up priced line.
    EXPECT_EQ(op->lblGross->text(), " 500.00");
    EXPECT_EQ(op->lblDiscount->text(), " 000.00");
    EXPECT_EQ(op->lblNet->text(), " 500.00");
    // Quantity 4 at 100 reprices both the line and the totals to 400.00.
    type(*op, 1, S::colQuantity, QStringLiteral("4"));
    EXPECT_EQ(op->lblGross->text(), " 400.00");
    EXPECT_EQ(op->lblDiscount->text(), " .00");
    EXPECT_EQ(op->lblNet->text(), " 400.00");
    EXPECT_EQ(at(*op, 1, S::colAmount), "400.00");
    EXPECT_EQ(at(*op, 1, OP::colGross), "400.00");
    // Leaving the percentage box changes nothing either.
    op->discounts()->txtDiscount_LostFocus();
    EXPECT_EQ(op->lblNet->text().trimmed(), "400.00");
    EXPECT_EQ(op->lblDiscount->text().trimmed(), "000.00");
}

TEST_P(CompanyMarkupItemsTest, KeysWalkTheLineAndTheEdges) {
    openIP();
    ip->txtMarkUp->setText(QStringLiteral("10"));
    // A code commit moves the editor on to dosage, and a dosage commit moves it to quantity.
    type(*ip, 1, S::colCode, QStringLiteral("8080"));
    EXPECT_EQ(ip->flexMSEntry->col(), S::colDosage);
    // The dosage stub's answer is set before the dosage commit that may consult it.
    dosages->answer = QStringLiteral("TID");
    type(*ip, 1, S::colDosage, QStringLiteral("BID"));
    EXPECT_EQ(ip->flexMSEntry->col(), S::colQuantity);
    ip->txtEntry()->setText(QStringLiteral("2"));
    pressKey(ip->txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    // Enter after the quantity goes to the next line's code. The total 176.00 is 2 × 88, which is
    // list cost 80 plus the 10 % mark-up.
    EXPECT_EQ(ip->flexMSEntry->row(), 2);
    EXPECT_EQ(ip->flexMSEntry->col(), S::colCode);
    EXPECT_EQ(ip->lblPatInfo[6]->text(), " 176.00");

    // Only digits and the point reach the quantity; codes are upper case.
    openEditorAt(*ip->chargeGrid(), 2, S::colQuantity);
    // Cleared first so the keys are not appended to the earlier text. Of "1", "a", ".", "%" and
    // "5", only "1.5" stays.
    ip->txtEntry()->clear();
    for (const QString& key : {QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("."), QStringLiteral("%"),
                               QStringLiteral("5")})
        typeText(ip->txtEntry(), key);
    EXPECT_EQ(ip->txtEntry()->text(), "1.5");
    // On the code cell a lower-case key arrives as upper case.
    openEditorAt(*ip->chargeGrid(), 2, S::colCode);
    ip->txtEntry()->clear();
    typeText(ip->txtEntry(), QStringLiteral("a"));
    EXPECT_EQ(ip->txtEntry()->text(), "A");

    // End moves right, Home left; Up on line 1 and Down on line 30 close the editor only.
    openEditorAt(*ip->chargeGrid(), 1, S::colDosage);
    // End and Home move between the line's cells, not within the editor's text.
    pressKey(ip->txtEntry(), Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(ip->flexMSEntry->col(), S::colQuantity);
    pressKey(ip->txtEntry(), Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_EQ(ip->flexMSEntry->col(), S::colDosage);
    openEditorAt(*ip->chargeGrid(), 1, S::colCode);
    // At the top and bottom edges the row does not change; only the editor closes.
    pressKey(ip->txtEntry(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(ip->flexMSEntry->row(), 1);
    EXPECT_FALSE(ip->txtEntry()->isVisible());
    openEditorAt(*ip->chargeGrid(), 30, S::colCode);
    pressKey(ip->txtEntry(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(ip->flexMSEntry->row(), 30);
    EXPECT_FALSE(ip->txtEntry()->isVisible());
}

TEST_P(CompanyMarkupItemsTest, LookUpRefusals) {
    // Zero-on-hand is allowed for every case here.
    gAllowZeroOnHand = true;
    struct Case {
        const char* name;
        const char* markUp;
        const char* typed;
        QStringList messages;
        const char* codeCell;
    };
    const QString markUpText = QStringLiteral("Please enter the mark-up percentage.");
    const Case cases[] = {
        {"no mark-up", "", "8080", {markUpText}, ""},
        {"mark-up not a number", "1O", "8080", {markUpText}, ""},
        {"inactive", "10", "2002", {QStringLiteral("Drug was set to inactive.")}, ""},
        {"no stock", "10", "3003", {QStringLiteral("INSULIN has no stocks left. The system can't process the specified item.")}, ""},
        {"duplicate", "10", "1001", {QStringLiteral("The same medicine was already requested")}, ""},
        {"unknown code", "10", "99999", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOP();
        op->txtMarkUp->setText(QStringLiteral("10"));
        type(*op, 2, S::colCode, QStringLiteral("1001"));
        op->txtMarkUp->setText(QString::fromLatin1(c.markUp));
        platform.messages->clear();
        type(*op, 1, S::colCode, QString::fromLatin1(c.typed));
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(at(*op, 1, S::colCode), QString::fromLatin1(c.codeCell));
        EXPECT_EQ(at(*op, 1, S::colDescription), "");
    }
}

TEST_P(CompanyMarkupItemsTest, QuantityCommit) {
    struct Case {
        const char* name;
        const char* site;
        bool zeroOnHand;
        const char* code;  // at mark-up 0: 8080 stock 10 price 80; 1003 stock 500 price 50; 9090 stock 10 price 500.01
        const char* markUp;
        const char* typed;
        const char* overStock;   // "" none shown
        int largeAnswer;         // 0: none expected
        const char* quantityCell;
        const char* choiceCell;
        QStringList messages;
    };
    // Above the stock of 10, the over-stock window's choice is written into its own column. The
    // large-quantity window appears at 101 × 50 = 5050.00 and at 10 × 500.01 = 5000.10, but not at
    // 100 × 50 = 5000.00. "1.2.3" is read as 1.2.
    const Case cases[] = {
        {"zero", "DEMO", false, "8080", "0", "0", "", 0, "", "", {QStringLiteral("Quantity is invalid.")}},
        {"equal to the stock", "DEMO", false, "8080", "0", "10", "", 0, "10", "", {}},
        {"fraction", "DEMO", false, "8080", "0", "2.5", "", 0, "2.5", "", {}},
        {"read as its leading number", "DEMO", false, "8080", "0", "1.2.3", "", 0, "1.2", "", {}},
        {"above, proceed", "DEMO", false, "8080", "0", "12", "1", 0, "12", "Proceed With Transaction", {}},
        {"above, cancel", "DEMO", false, "8080", "0", "12", "X", 0, "", "Cancel", {}},
        {"above at QVH with zero on hand", "QVH", true, "8080", "0", "12", "", 0, "", "",
         {QStringLiteral("Stock is not available to fill Prescription. Please enter quantity not greater than the stock onhand.")}},
        {"100 at 50: no prompt", "DEMO", false, "1003", "0", "100", "", 0, "100", "", {}},
        {"101: prompt, yes", "DEMO", false, "1003", "0", "101", "", 1, "101", "", {}},
        {"10 at 500.01: prompt, no", "DEMO", false, "9090", "0", "10", "", 2, "", "", {}},
    };
    db().execute(QStringLiteral("UPDATE tbInvMaster SET ListCost = 50 WHERE ItemID = '1003'"));
    addItem(db(), {.itemId = "9090", .name = "VACCINE", .genericId = "G9", .onHand = 10, .listCost = 500.01});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The site and zero-on-hand settings are reset on each case, since an earlier case may
        // have changed them.
        gSiteCode = QString::fromLatin1(c.site);
        gAllowZeroOnHand = c.zeroOnHand;
        openIP();
        ip->txtMarkUp->setText(QString::fromLatin1(c.markUp));
        type(*ip, 1, S::colCode, QString::fromLatin1(c.code));
        // The over-stock answer is registered after the code look-up and before the quantity
        // commit that raises it.
        if (*c.overStock)
            overStockAnswers(QString::fromLatin1(c.overStock),
                             QString::fromLatin1(*c.overStock == '1' ? "Proceed With Transaction" : "Cancel"));
        if (c.largeAnswer)
            largeQuantityAnswers(c.largeAnswer);
        // The modal stub's list grows across cases, so only the windows added by this commit are
        // counted.
        const qsizetype largeBefore = platform.modal->shown().count(QStringLiteral("qx::frmOverQty"));
        platform.messages->clear();
        type(*ip, 1, S::colQuantity, QString::fromLatin1(c.typed));
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(at(*ip, 1, S::colQuantity), QString::fromLatin1(c.quantityCell));
        EXPECT_EQ(at(*ip, 1, IP::colOverStockChoice), QString::fromLatin1(c.choiceCell));
        EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmOverQty")) - largeBefore, c.largeAnswer ? 1 : 0);
    }
}

TEST_P(CompanyMarkupItemsTest, ACancelOnOneLineDoesNotSkipTheLargeQuantityPromptOnTheNext) {
    openIP();
    ip->txtMarkUp->setText(QStringLiteral("0"));
    type(*ip, 1, S::colCode, QStringLiteral("8080"));
    overStockAnswers(QStringLiteral("X"), QStringLiteral("Cancel"));
    type(*ip, 1, S::colQuantity, QStringLiteral("12"));
    type(*ip, 2, S::colCode, QStringLiteral("1003"));
    largeQuantityAnswers(2);
    type(*ip, 2, S::colQuantity, QStringLiteral("101"));
    EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmOverQty")), 1);
    EXPECT_EQ(at(*ip, 2, S::colQuantity), "");
}

TEST_P(CompanyMarkupItemsTest, SubstituteIsLookedUpAndPricedByTheScreensRule) {
    for (bool outPatient : {false, true}) {
        SCOPED_TRACE(outPatient ? "out-patient" : "in-patient");
        CompanyMarkupScreen* screen = &openScreen(outPatient);
        screen->txtMarkUp->setText(QStringLiteral("25"));
        type(*screen, 1, S::colCode, QStringLiteral("1001"));  // stock 10, list cost 3.5
        // The picker's answer and the over-stock choice are set before the commit that opens them.
        picker->answers = {QStringLiteral("8080")};
        overStockAnswers(QStringLiteral("2"), QStringLiteral("Find Substitute Drug"));
        type(*screen, 1, S::colQuantity, QStringLiteral("5"));
        // Within the stock, so no prompt; now above it for the substitute.
        type(*screen, 1, S::colQuantity, QStringLiteral("12"));
        // The substitute 8080 is priced by the screen's rule: 80 plus 25 % is 100, and 12 of them
        // is 1200.00. Its list cost of 80 lands in the list-cost column.
        EXPECT_EQ(at(*screen, 1, S::colCode), "8080");
        EXPECT_EQ(at(*screen, 1, S::colUnitPrice), "100");
        EXPECT_EQ(at(*screen, 1, S::colAmount), "1200.00");
        // The list-cost column differs between the two screens, so it is picked per screen.
        EXPECT_EQ(at(*screen, 1, outPatient ? int(OP::colListCost) : int(IP::colListCost)), "80");
    }
}

TEST_P(CompanyMarkupItemsTest, ClearingALineAndChangingAPrice) {
    openOP();
    op->txtMarkUp->setText(QStringLiteral("0"));
    // At list cost 1, the lines come to 5.00 and 3.00.
    db().execute(QStringLiteral("UPDATE tbInvMaster SET ListCost = 1 WHERE ItemID IN ('1001', '1002')"));
    line(*op, 1, QStringLiteral("1001"), QStringLiteral("5"));
    line(*op, 2, QStringLiteral("1002"), QStringLiteral("3"));
    op->discounts()->txtDiscount->setText(QStringLiteral("10"));
    op->flexMSEntry->setRow(2);
    // The Yes is queued for the confirmation that clearing a row asks for.
    platform.messages->answer(vbYes);
    op->cmdClearRow->click();
    EXPECT_EQ(at(*op, 2, S::colCode), "");
    EXPECT_EQ(at(*op, 2, S::colLine), "2");
    EXPECT_EQ(op->lblGross->text(), " 005.00");
    EXPECT_EQ(op->lblDiscount->text(), " 000.00");
    EXPECT_EQ(op->lblNet->text(), " 005.00");
    EXPECT_FALSE(op->cmdClearRow->isEnabled());

    // The price change, only where allowed and only on the amount.
    gAllowPriceChange = true;
    line(*op, 3, QStringLiteral("8080"), QStringLiteral("3"));
    platform.modal->onShow<frmPriceInOut>([](frmPriceInOut& w) {
        w.txtNewPrice->setText(QStringLiteral("12"));
        w.imgProceed_Click();
    });
    op->flexMSEntry->setRow(3);
    op->flexMSEntry->setCol(S::colAmount);
    // A double-click on the amount cell of the chosen row opens the price window. 3 at 12 is
    // 36.00, and the new unit price is written with two decimals.
    op->flexMSEntry_DblClick();
    EXPECT_EQ(at(*op, 3, S::colAmount), "36.00");
    EXPECT_EQ(at(*op, 3, S::colUnitPrice), "12.00");
    EXPECT_EQ(at(*op, 3, OP::colGross), "36.00");

    // A part quantity is priced as it stands: 2.5 at 12 is 30.00.
    line(*op, 4, QStringLiteral("1003"), QStringLiteral("2.5"));
    op->flexMSEntry->setRow(4);
    op->flexMSEntry->setCol(S::colAmount);
    op->flexMSEntry_DblClick();
    EXPECT_EQ(at(*op, 4, S::colAmount), "30.00");
    EXPECT_EQ(at(*op, 4, S::colUnitPrice), "12.00");
}

// A changed price is in the totals at once, on either screen: 3 x 12 is what the labels show and
// what the save posts, never the 3 x the listed price before it.
TEST_P(CompanyMarkupItemsTest, AChangedPriceIsInTheTotals) {
    // One handler serves both screens' price windows.
    gAllowPriceChange = true;
    platform.modal->onShow<frmPriceInOut>([](frmPriceInOut& w) {
        w.txtNewPrice->setText(QStringLiteral("12"));
        w.imgProceed_Click();
    });
    const auto changePrice = [](CompanyMarkupScreen& screen) {
        screen.flexMSEntry->setRow(1);
        screen.flexMSEntry->setCol(S::colAmount);
        screen.flexMSEntry_DblClick();
        EXPECT_EQ(screen.flexMSEntry->textMatrix(1, S::colAmount), "36.00");
    };
    openIP();
    ip->txtMarkUp->setText(QStringLiteral("0"));
    line(*ip, 1, QStringLiteral("8080"), QStringLiteral("3"));
    // 3 at the listed price 80 is 240.00 before the change and 36.00 after it; the labels are
    // parsed with Val.
    ASSERT_EQ(at(*ip, 1, S::colAmount), "240.00");
    changePrice(*ip);
    EXPECT_EQ(Val(ip->lblPatInfo[6]->text()), 36.0);
    openOP();
    op->txtMarkUp->setText(QStringLiteral("0"));
    line(*op, 1, QStringLiteral("8080"), QStringLiteral("3"));
    changePrice(*op);
    EXPECT_EQ(Val(op->lblGross->text()), 36.0);
    EXPECT_EQ(Val(op->lblNet->text()), 36.0);
}

TEST_P(CompanyMarkupItemsTest, DiscountTypesOnTheLines) {
    addRates();
    struct Case {
        const char* name;
        bool typeA;
        const char* rate1;
        const char* rate2;
        const char* gross;
        const char* discount;
        const char* amount;
    };
    // Type B applies its rates in turn: 200 less 10 % is 180, and 180 less 5 % is 171.00, a
    // discount of 29.00. With 2.5 % the line comes to 175.50, a discount of 24.50.
    const Case cases[] = {
        {"A 20", true, "20.00%", "", "100.00", "20.00", "80.00"},
        {"A 12", true, "12.00%", "", "100.00", "91.67", "8.33"},
        {"A 0", true, "0.00%", "", "100.00", "0.00", "100.00"},
        {"B 10 then 5", false, "10.00%", "5.00%", "200.00", "29.00", "171.00"},
        {"B 10 then 2.5 as listed", false, "10.00%", "2.50%", "200.00", "24.50", "175.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOP();
        op->txtMarkUp->setText(QStringLiteral("0"));
        // The list cost is set to the case's gross, so quantity 1 at mark-up 0 prices the line at
        // exactly that gross.
        db().execute(QStringLiteral("UPDATE tbInvMaster SET ListCost = ? WHERE ItemID = '1003'"),
                     {QString::fromLatin1(c.gross).toDouble()});
        line(*op, 1, QStringLiteral("1003"), QStringLiteral("1"));
        TypeABDiscounts& d = *op->discounts();
        (c.typeA ? d.chkTypeA : d.chkTypeB)->setChecked(true);
        chooseRate(c.typeA ? d.cmbA : d.cmbB1, QString::fromLatin1(c.rate1));
        if (!c.typeA)
            chooseRate(d.cmbB2, QString::fromLatin1(c.rate2));
        // A second Apply must leave the same discount as one.
        for (int press = 0; press < 2; ++press)  // twice equals once
            (c.typeA ? d.cmdApplyA : d.cmdApplyB)->click();
        EXPECT_EQ(at(*op, 1, OP::colDiscount), QString::fromLatin1(c.discount));
        EXPECT_EQ(at(*op, 1, S::colAmount), QString::fromLatin1(c.amount));
        EXPECT_EQ(at(*op, 1, OP::colDiscountMark), "*");
        EXPECT_EQ(at(*op, 1, OP::colGSIS), "0") << "the GSIS price is kept apart";
        EXPECT_EQ(at(*op, 2, OP::colDiscountMark), "") << "a blank line has no mark";
        // Ticking the other type takes the discount off first (a discount of 0.00 leaves nothing to take).
        (c.typeA ? d.chkTypeB : d.chkTypeA)->setChecked(true);
        const bool none = QString::fromLatin1(c.discount) == QLatin1String("0.00");
        EXPECT_EQ(at(*op, 1, S::colAmount), QString::fromLatin1(c.gross));
        EXPECT_EQ(at(*op, 1, OP::colDiscount), none ? QStringLiteral("0.00") : QString());
        EXPECT_EQ(at(*op, 1, OP::colDiscountMark), none ? QStringLiteral("*") : QString());
    }
}

TEST_P(CompanyMarkupItemsTest, GsisTickAndClearRepriceAndDropTheDiscount) {
    addRates();
    db().execute(QStringLiteral("INSERT INTO tbPharmaItemPrice (ItemID, LocationID, PriceKind, Price) VALUES ('8080', '20', 'GSIS', 70)"));
    openOP();
    op->txtMarkUp->setText(QStringLiteral("0"));
    line(*op, 1, QStringLiteral("8080"), QStringLiteral("2"));
    TypeABDiscounts& d = *op->discounts();
    d.chkTypeA->setChecked(true);
    chooseRate(d.cmbA, QStringLiteral("20.00%"));
    d.cmdApplyA->click();
    // 2 at 80 is 160, less 20 % is 128.00. Ticking GSIS reprices to 2 at 70, 140.00, and drops the
    // discount. Clearing the tick goes back to 160.00.
    EXPECT_EQ(at(*op, 1, S::colAmount), "128.00");
    op->chkGSIS->setChecked(true);
    EXPECT_EQ(at(*op, 1, S::colUnitPrice), "70");
    EXPECT_EQ(at(*op, 1, S::colAmount), "140.00");
    EXPECT_EQ(at(*op, 1, OP::colGross), "140.00");
    EXPECT_EQ(at(*op, 1, OP::colDiscount), "");
    op->chkGSIS->setChecked(false);
    EXPECT_EQ(at(*op, 1, S::colUnitPrice), "80");
    EXPECT_EQ(at(*op, 1, S::colAmount), "160.00");
    EXPECT_EQ(op->lblGross->text(), " 160.00");
    // A quantity commit on a discounted line drops its discount until the next Apply.
    d.cmdApplyA->click();
    // Apply puts the 20 % back on; the quantity commit then reprices to 1 at 80 and drops the
    // discount and its mark.
    type(*op, 1, S::colQuantity, QStringLiteral("1"));
    EXPECT_EQ(at(*op, 1, S::colAmount), "80.00");
    EXPECT_EQ(at(*op, 1, OP::colDiscount), "");
    EXPECT_EQ(at(*op, 1, OP::colDiscountMark), "");
}

QX_ON_BOTH_ENGINES(CompanyMarkupItemsTest);

} // namespace
} // namespace qx::test
