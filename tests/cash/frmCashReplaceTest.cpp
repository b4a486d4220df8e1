/*
 * Covers the screen that replaces medicine on a paid cash receipt. It looks the receipt up by its
 * OR number and prices replacement lines, rounding each amount up to the quarter. It also covers
 * the item picker, the over-stock and price-change dialogs, paging, the close question and the
 * save. Saving posts stock card rows that take each receipt line back and issue the new items, all
 * under the receipt's number. The tests also cover the printed replacement receipt, the rule
 * shared with credit advises about what is left to take back, and a save that fails mid-way and
 * leaves nothing posted. The parameterised suites are instantiated by QX_ON_BOTH_ENGINES.
 */
#include "../platform/WidgetInput.h"
#include "../platform/report/ReportTestSupport.h"
#include "Builders.h"
#include "CashReplaceFixture.h"
#include "FailureInjection.h"
#include "ScriptedPickers.h"
#include "ScriptedPlatform.h"
#include "SourceTree.h"
#include "TestDatabase.h"
#include "shell/LoggedInFixture.h"
#include "charging/ChargeGridNavigation.h"

#include "cash/CashWindowOpeners.h"
#include "cash/CreditAdvisePosting.h"
#include "charging/CashReceipts.h"
#include "charging/ChargePosting.h"
#include "cash/frmCashReplace.h"
#include "charging/CashMoney.h"
#include "charging/ChargeGrid.h"
#include "charging/frmOverStock.h"
#include "charging/frmPriceInOut.h"
#include "components/Connection.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPrinter.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogComponent.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace qx::test {
namespace {

TEST(CashMoneyRoundPrice, UpToTheNextQuarter) {
    struct Case {
        double price;
        double rounded;
    };
    // Prices round up to the next multiple of 0.25: 10.05 and 10.10 become 10.25, and 0.01 becomes
    // 0.25. Exact multiples such as 10, 10.25 and 1234.75 stay as they are.
    const Case cases[] = {{10.05, 10.25}, {10.10, 10.25}, {10.25, 10.25}, {10.30, 10.5}, {10.80, 11},
                          {10, 10},       {0.01, 0.25},   {1234.51, 1234.75}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(RoundPrice(c.price, 0.25)), Text(c.rounded)) << c.price;
}

TEST_P(frmCashReplaceTest, LookUpEntryAndAmounts) {
    openShown();
    EXPECT_EQ(form->windowTitle(), "Replace Medicine");
    EXPECT_EQ(form->txtPatName->text(), "CASH");
    lookUp(QStringLiteral("OR-404"));
    EXPECT_EQ(platform.messages->last().text, "Pls Input valid ornumber to replace..");
    // A receipt that is not found leaves only the grid's header row.
    EXPECT_EQ(form->flexGrdReplace->rows(), 1);
    // The surrounding spaces and the lower case still find the receipt, and the box then shows the
    // number as it is stored.
    lookUp(QStringLiteral(" or-50 "));
    EXPECT_EQ(form->txtORNumber->text(), "OR-50") << "the number as stored";
    EXPECT_EQ(form->txtPatName->text(), "ANA REYES");
    // The header plus the receipt's three lines, whose total of 19.70 is the most a replacement
    // may cost.
    EXPECT_EQ(form->flexGrdReplace->rows(), 4);
    EXPECT_EQ(form->flexGrdReplace->textMatrix(1, frmCashReplace::rcCode), "1001");
    EXPECT_EQ(form->flexGrdReplace->textMatrix(3, frmCashReplace::rcHospNum), "H77");
    EXPECT_EQ(form->lblTotalReplace->text(), "19.70");

    struct Case {
        const char* name;
        int row;
        const char* code;
        const char* quantity;
        const char* message;  // "" when the line is taken
        const char* amount;
    };
    const Case cases[] = {
        {"3 x 3.35 rounds up to the quarter", 1, "1001", "3", "", "10.25"},
        {"2 x 5.00 stays", 2, "1002", "2", "", "10"},
        {"the same item on another line", 3, "1001", "", "The same item was already requested", ""},
        {"inactive", 3, "1003", "", "OLD DRUG 500 MG TABLET was set to inactive.", ""},
        {"not found", 3, "9999", "", "Item code not found.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages->clear();
        line(c.row, QString::fromLatin1(c.code), QString::fromLatin1(c.quantity));
        if (*c.message) {
            EXPECT_EQ(platform.messages->last().text, c.message);
            EXPECT_TRUE(grid()->textMatrix(c.row, frmCashReplace::colCode).isEmpty());
        } else {
            EXPECT_EQ(grid()->textMatrix(c.row, frmCashReplace::colAmount), c.amount);
        }
    }
    EXPECT_EQ(form->lblTotal->text(), "20.25");

    // A text that is not a code opens the picker.
    picker->answers = {QStringLiteral("1004")};
    grid()->setRow(3);
    grid()->setCol(frmCashReplace::colCode);
    form->chargeGrid()->openEditor();
    form->txtEntry()->setText(QStringLiteral("CETI"));
    enter(form->txtEntry());
    EXPECT_EQ(picker->calls.value(0), "CETI@<none>");
    EXPECT_EQ(grid()->textMatrix(3, frmCashReplace::colCode), "1004");

    // Above the stock: cancelling keeps the editor, proceeding commits.
    platform.modal->onShow<frmOverStock>([](frmOverStock& w) {
        w.setChoice(QStringLiteral("X"));
        w.close();
    });
    form->txtEntry()->setText(QStringLiteral("2"));
    enter(form->txtEntry());
    EXPECT_TRUE(grid()->textMatrix(3, frmCashReplace::colQuantity).isEmpty());
    platform.modal->onShow<frmOverStock>([](frmOverStock& w) {
        w.setChoice(QStringLiteral("1"));
        w.close();
    });
    form->txtEntry()->setText(QStringLiteral("2"));
    enter(form->txtEntry());
    EXPECT_EQ(grid()->textMatrix(3, frmCashReplace::colAmount), "4");

    // Cancelling line 1 moves the others up; Clear All keeps the receipt.
    grid()->setRow(1);
    platform.messages->answer(vbYes);
    // click() does nothing on a disabled button, so the test enables Clear Row first.
    form->cmdClearRow->setEnabled(true);
    form->cmdClearRow->click();
    EXPECT_EQ(grid()->textMatrix(1, frmCashReplace::colCode), "1002");
    EXPECT_EQ(grid()->textMatrix(3, frmCashReplace::colCode), "");
    EXPECT_EQ(form->lblTotal->text(), "14.00");
    form->cmdClearAll->click();
    EXPECT_TRUE(form->BlankRow(1));
    EXPECT_EQ(form->txtORNumber->text(), "OR-50");
    EXPECT_EQ(form->lblTotalReplace->text(), "19.70");
}

TEST_P(frmCashReplaceTest, PagingPriceChangeAndTheCloseQuestion) {
    using R = frmCashReplace;
    openShown();
    // Every line holds a code and a quantity before the page keys are tried.
    for (int row = 1; row < R::kGridRows; ++row) {
        grid()->setTextMatrix(row, R::colCode, QStringLiteral("C%1").arg(row));
        grid()->setTextMatrix(row, R::colQuantity, QStringLiteral("1"));
    }
    // Nine lines a page, within lines 1 to 30.
    const NavigationCase cases[] = {
        {"Page Up from line 12", 12, R::colQuantity, Qt::Key_PageUp, 3, R::colQuantity, true},
        {"Page Up from line 9 stops on line 1", 9, R::colQuantity, Qt::Key_PageUp, 1, R::colQuantity, true},
        {"Page Down from line 5", 5, R::colCode, Qt::Key_PageDown, 14, R::colCode, true},
        {"Page Down from line 25 stops on line 30", 25, R::colQuantity, Qt::Key_PageDown, 30, R::colQuantity, true},
    };
    checkNavigation(*form->chargeGrid(), cases);
    form->ClearAll(true);

    // The price change: only where the hospital allows it, on a priced line's unit price.
    line(1, QStringLiteral("1001"), QStringLiteral("3"));
    line(2, QStringLiteral("1002"), QString());
    QStringList shown;
    platform.modal->onShow<frmPriceInOut>([&](frmPriceInOut& w) {
        shown << QStringList{w.ItemDesc(), QString::number(w.ItemQuantity()), Text(w.ItemPrice()),
                             Text(w.NewItemPrice()), Text(w.TotalAmount())}
                     .join(u'|');
        w.txtNewPrice->setText(QStringLiteral("4.1"));
        w.imgProceed_Click();
    });
    const auto doubleClick = [this](int row, int col) {
        grid()->setRow(row);
        grid()->setCol(col);
        form->flexMSEntry_DblClick();
    };
    // With gAllowPriceChange off, a double click on a priced line's unit price opens nothing.
    gAllowPriceChange = false;
    doubleClick(1, R::colUnitPrice);
    EXPECT_TRUE(shown.isEmpty());
    gAllowPriceChange = true;
    doubleClick(1, R::colDescription);
    doubleClick(2, R::colUnitPrice);
    EXPECT_TRUE(shown.isEmpty()) << "not the unit price, or no quantity";
    doubleClick(1, R::colUnitPrice);
    // The dialog receives the description, the quantity 3, the old and the new price 3.35, and the
    // line's quarter-rounded amount 10.25.
    EXPECT_EQ(shown, QStringList{"PARACETAMOL 500 MG TABLET|3|3.35|3.35|10.25"});
    EXPECT_EQ(grid()->textMatrix(1, R::colUnitPrice), "4.10");
    // 3 x 4.10 = 12.30. A quarter rounding would have made it 12.50.
    EXPECT_EQ(grid()->textMatrix(1, R::colAmount), "12.30") << "the dialog's amount, not rounded to the quarter";
    EXPECT_EQ(form->lblTotal->text(), "12.30");
    // gAllowPriceChange is global, so it is turned off again.
    gAllowPriceChange = false;

    // Closing with a savable line asks; No keeps the screen, from Close and from Escape.
    platform.messages->clear();
    // Three answers are queued: No for Close, No for Escape, and Yes for the second Close.
    platform.messages->answer({vbNo, vbNo, vbYes});
    form->cmdClose->click();
    EXPECT_EQ(platform.messages->last().text, "You have unsaved entry.  Do you wish to exit?");
    EXPECT_TRUE(form->isVisible());
    pressKey(grid(), Qt::Key_Escape);
    // The events are processed so that anything Escape queued has run before visibility is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    form->cmdClose->click();
    EXPECT_EQ(platform.messages->boxes().size(), 3u);
    EXPECT_FALSE(form->isVisible());
    // Without one nothing is asked.
    openShown();
    // A code without a quantity is not a savable line, so closing asks nothing.
    line(1, QStringLiteral("1001"), QString());
    platform.messages->clear();
    form->cmdClose->click();
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_FALSE(form->isVisible());
}

TEST_P(frmCashReplaceTest, SaveTakesTheReceiptBackAndIssuesTheReplacementsInOneTransaction) {
    // Printing is sent to a temporary folder so the one printed file can be counted. The test
    // points the setting back to nothing once the save is done.
    QTemporaryDir printFolder;
    report::setPrintFolder(printFolder.path());
    {
        // Copies the receipt's report definition into the program folder's Reports directory,
        // where the save looks for it when it prints.
        QFile source(sourcePath(QStringLiteral("Reports/ReplacementOR.rpt")));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString folder = QDir(platform.folders->program).filePath(QStringLiteral("Reports"));
        QDir().mkpath(folder);
        QFile target(QDir(folder).filePath(QStringLiteral("ReplacementOR.rpt")));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        target.write(source.readAll());
    }
    openShown();
    form->cmdSave->click();
    EXPECT_EQ(platform.messages->last().text, "Pls Input valid ornumber to replace..") << "no receipt listed";

    lookUp(QStringLiteral("OR-50"));
    // 0.01 above the receipt's 19.70 is refused.
    line(1, QStringLiteral("1002"), QStringLiteral("3"));
    line(2, QStringLiteral("1001"), QStringLiteral("1"));
    // lblTotal is overwritten to stand 0.01 above the receipt. TotalCharges() later writes the
    // true total back.
    form->lblTotal->setText(QStringLiteral("19.71"));
    form->cmdSave->click();
    EXPECT_EQ(platform.messages->last().text, "Total amount must be equal or lesser to the amount of receipts listed on top.");
    EXPECT_EQ(stockCard(), QStringList());
    // A code without its quantity is named, nothing posted.
    line(3, QStringLiteral("1004"), QString());
    form->lblTotal->setText(form->TotalCharges());
    form->cmdSave->click();
    EXPECT_EQ(platform.messages->last().text, "You have incomplete entry in line # 3");
    EXPECT_EQ(stockCard(), QStringList());
    grid()->setRow(3);
    platform.messages->answer(vbYes);
    form->cmdClearRow->setEnabled(true);
    form->cmdClearRow->click();

    // Equal totals: 15.00 + 3.50 is within 19.70; three lines back, two issued, then the receipt.
    form->cmdPrintSave->click();
    // The three take-back rows carry negative quantities and amounts, 6.70 + 5.00 + 8.00 = 19.70,
    // the whole receipt. They are followed by the two issued lines, all under OR-50.
    EXPECT_EQ(stockCard(), QStringList({"PH|OR-50|1001|-2|-6.70|CASH|E001", "PH|OR-50|1002|-1|-5.00|CASH|E001",
                                        "PH|OR-50|1004|-4|-8.00|CASH|E001", "PH|OR-50|1002|3|15.00|CASH|E001",
                                        "PH|OR-50|1001|1|3.50|CASH|E001"}));
    EXPECT_EQ(QDir(printFolder.path()).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(form->isVisible()) << "the screen closes";
    report::setPrintFolder(QString());
    // The receipt lists the lines taken back and the items issued under the receipt's number.
    gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
    gHospitalAddress = QStringLiteral("1 MAIN ST");
    const std::shared_ptr<report::Report> receipt = frmCashReplace::OpenReplacementOR(QStringLiteral("OR-50"));
    EXPECT_EQ(receipt->findParameter(QStringLiteral("@REFNUM"))->effectiveValue().toString(), "OR-50");
    receipt->setConnection(&db());
    receipt->setPrintTime(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
    report::test::expectGolden(QStringLiteral("../../../cash/golden/ReplacementOR.txt"), receipt->document().toText());

    // A second replacement of the same receipt is refused.
    openShown();
    lookUp(QStringLiteral("OR-50"));
    line(1, QStringLiteral("1001"), QStringLiteral("1"));
    form->cmdSave->click();
    EXPECT_EQ(platform.messages->last().text, "The items of this receipt were already replaced.");
    // The refused second replacement posted nothing beyond the first save's five rows.
    EXPECT_EQ(stockCard().size(), 5);
}

// Each paid line taken back goes where its sale took it from (the location kept with the paid
// line, else the main pharmacy), never where the workstation is; the items issued in its place
// leave the main pharmacy, where the screen looked their stock up.
TEST_P(frmCashReplaceTest, EachLineTakenBackGoesBackWhereItsSaleTookIt) {
    // Item 1001 is stocked at location 109, its paid line is marked as taken from 109, and the
    // workstation is at 186. So 1001 must go back to 109 and nothing may move through 186.
    addItem(db(), {.itemId = QStringLiteral("1001"), .name = QStringLiteral("PARACETAMOL"), .location = "109",
                   .onHand = 5, .priceOut = 3.35});
    OwnerExecute(db(), QStringLiteral("UPDATE billing.tbCashAssessment SET LocationID = '109' WHERE ItemID = '1001'"));
    gLocationID = QStringLiteral("186");
    openShown();
    lookUp(QStringLiteral("OR-50"));
    line(1, QStringLiteral("1002"), QStringLiteral("3"));
    form->cmdSave->click();
    QStringList moved;
    for (Recordset rs = db().query(QStringLiteral("SELECT ItemID, LocationID, Quantity FROM tbInvStockCard ORDER BY id"));
         !rs.eof(); rs.moveNext())
        moved << Trim(rs.text(QStringLiteral("ItemID"))) + u'@' + Trim(rs.text(QStringLiteral("LocationID"))) + u' ' +
                     Text(rs.value(QStringLiteral("Quantity")).toDouble());
    // The recorded messages are joined into the failure text, so a refused save shows why.
    EXPECT_EQ(moved, (QStringList{"1001@109 -2", "1002@20 -1", "1004@20 -4", "1002@20 3"}))
        << platform.messages->texts().join(u'|').toStdString();
}

// One rule of what is left to take back of a receipt: a credit advise and a replacement never both
// take the same quantity back into stock, whichever comes first.
class ReceiptTakeBackTest : public frmCashReplaceTest {
protected:
    // Posts a credit advise that takes the given quantity of 1001 back from OR-50 at 3.35 each,
    // from location 20. It returns whatever PostCreditAdvise returns.
    QString advise(double quantity) {
        CreditAdvise a{.payee = QStringLiteral("ANA REYES"), .user = QStringLiteral("E001")};
        a.lines.push_back({.row = 1, .receipt = QStringLiteral("OR-50"), .itemId = QStringLiteral("1001"),
                           .unitPrice = 3.35, .quantity = quantity, .amount = 3.35 * quantity,
                           .location = QStringLiteral("20")});
        return PostCreditAdvise(db(), drug->Drug(), a);
    }
    // Replaces OR-50 through the screen with one unit of 1002.
    void replace() {
        openShown();
        lookUp(QStringLiteral("OR-50"));
        line(1, QStringLiteral("1002"), QStringLiteral("1"));
        form->cmdSave->click();
    }
    QString left() { return Text(ReceiptQuantityLeftToCredit(db(), QStringLiteral("OR-50"), QStringLiteral("1001"))); }
};

TEST_P(ReceiptTakeBackTest, AReceiptAdvisedIsNotReplaced) {
    // Advising 2 units of 1001 leaves 0 to take back, so the receipt held 2 of them. The
    // replacement is then refused and the stock card stays as the advise left it.
    advise(2);
    EXPECT_EQ(left(), QStringLiteral("0"));
    const QStringList advised = stockCard();
    replace();
    EXPECT_EQ(platform.messages->last().text,
              "Item 1001 of this receipt was already taken back by a credit advise: the receipt cannot be replaced.");
    EXPECT_EQ(stockCard(), advised);
}

TEST_P(ReceiptTakeBackTest, AReceiptReplacedLeavesNothingToAdvise) {
    replace();
    // The filter counts the rows with a negative quantity, one for each receipt line taken back.
    ASSERT_EQ(stockCard().filter(QStringLiteral("|-")).size(), 3) << stockCard().join(u'\n').toStdString();
    EXPECT_EQ(left(), QStringLiteral("0"));
    EXPECT_EQ(Text(ReceiptQuantityTakenBack(db(), QStringLiteral("OR-50"), QStringLiteral("1001"))), QStringLiteral("2"));
    const QStringList replaced = stockCard();
    // Once the replacement has taken both units of 1001 back, an advise for even one unit throws
    // SaveRefused and posts nothing.
    EXPECT_THROW(advise(1), SaveRefused);
    EXPECT_EQ(stockCard(), replaced);
}

QX_ON_BOTH_ENGINES(ReceiptTakeBackTest);

TEST_P(frmCashReplaceTest, AFailureMidSaveLeavesNothingAndTheOpenerIsRegistered) {
    // Only inserts with a positive quantity are refused. The take-back rows go in first, so an
    // empty stock card shows they were rolled back together with the failed issue.
    RefuseInserts(db(), QStringLiteral("tbInvStockCard"), QStringLiteral("NEW.Quantity > 0"), true);
    openShown();
    lookUp(QStringLiteral("OR-50"));
    line(1, QStringLiteral("1002"), QStringLiteral("1"));
    form->cmdSave->click();
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("line refused")));
    EXPECT_EQ(stockCard(), QStringList());
    EXPECT_EQ(grid()->textMatrix(1, frmCashReplace::colCode), "1002") << "the lines are kept";
    // The form is destroyed before the menu opener creates its own.
    form.reset();

    // The opener is registered, then used through the menu name. ClearWindowOpeners() removes the
    // registration so it does not reach later tests.
    RegisterCashWindowOpeners();
    bool shown = false;
    platform.modal->onShow<frmCashReplace>([&](frmCashReplace& w) {
        shown = true;
        w.close();
    });
    OpenWindow(QStringLiteral("mnuCashAdjustment"));
    EXPECT_TRUE(shown);
    ClearWindowOpeners();
}

QX_ON_BOTH_ENGINES(frmCashReplaceTest);

} // namespace
} // namespace qx::test
