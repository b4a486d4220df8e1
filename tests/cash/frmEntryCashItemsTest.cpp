/*
 * Exercises how the cash-sale screen fills a transcribed line once a drug is chosen, and how it
 * then commits a new quantity. Each test opens the screen through the CashSaleTest fixture, picks
 * drugs through its scripted picker, types into the grid's cell editor and reads back cells,
 * labels and message boxes. Prices, stock and item status live in the test database, so a case
 * rewrites a row there before calling open() for the screen to read it. The fixture seeds one
 * patient line and one item, and tests add further items where a case needs a substitute or an
 * inactive drug.
 */
#include "CashSaleFixture.h"

#include "charging/frmOverStock.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

using C = frmEntryCash;

// A patient with one transcribed line of generic 501, quantity 2, and the item 1001 of that
// generic: out-patient price 15.50, in-patient 18.00, unit cost 10.00, 40 in stock.
class frmEntryCashItemsTest : public CashSaleTest {
protected:
    // The base SetUp runs first, then the patient, the transcribed line and the item are written,
    // so each test starts from the same line of 2 units of generic 501.
    void SetUp() override {
        CashSaleTest::SetUp();
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
        addTranscribed(db(), {.genericId = "501", .quantity = 2});
        addSaleItem(db(), {.itemId = "1001", .genericId = "501", .onHand = 40, .priceIn = 18, .priceOut = 15.5,
                           .averageCost = 10, .seniorDiscounted = true});
    }
    // Touches only OnHand in tbInvent, letting a case put the stock below or above the quantity it
    // will type.
    void setStock(const QString& itemId, double onHand) {
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = ? WHERE ItemID = ?"), {onHand, itemId});
    }
};

TEST_F(frmEntryCashItemsTest, ChoosingTheDrugPricesTheLine) {
    struct Case {
        const char* name;
        std::function<void(frmEntryCash&)> tick;
        bool discountable;
        const char* unitPrice;
        const char* amount;
        // The default is 2 × 15.50: the entry amount keeps the out-patient price under the senior
        // and other discounts, and only the at-cost case lowers it, to 2 × 10.00.
        const char* entryAmount = "31.00";
    };
    const auto none = [](frmEntryCash&) {};
    const auto senior = [](frmEntryCash& f) { f.chkSenior->setChecked(true); };
    // Worked prices: the senior 14.40 equals the in-patient 18.00 less 20 percent, so 2 × 14.40 =
    // 28.80; the other discount of 10 on a line marked in colLineMark gives 15.50 less 10 percent
    // = 13.95, and 2 × 13.95 = 27.90.
    const Case cases[] = {
        {"plain out-patient price", none, true, "15.50", "31.00"},
        {"at cost", [](frmEntryCash& f) { f.chkAtCost->setChecked(true); }, true, "10.00", "20.00", "20.00"},
        {"senior on a discountable drug", senior, true, "14.40", "28.80"},
        {"senior on a drug not discountable", senior, false, "15.50", "31.00"},
        {"other discount on a marked line",
         [](frmEntryCash& f) {
             f.chkEmployee->setChecked(true);
             f.txtOtherDesc->setText(QStringLiteral("10"));
             f.flexMSEntry->setTextMatrix(1, C::colLineMark, QStringLiteral("*"));
         },
         true, "13.95", "27.90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item's senior flag is rewritten before each open, so the not-discountable case keeps
        // 15.50 even with Senior ticked.
        db().execute(QStringLiteral("UPDATE tbInvMaster SET isSeniorDiscounted = ? WHERE ItemID = '1001'"), {c.discountable ? 1 : 0});
        open();
        c.tick(*form);
        choose(1, QStringLiteral("1001"));
        // The picker is asked with the line's own generic, 501.
        EXPECT_EQ(picker->generics.last(), QStringLiteral("501"));
        EXPECT_EQ(cell(1, C::colCode), QStringLiteral("1001"));
        EXPECT_EQ(cell(1, C::colDescription), QStringLiteral("PARACETAMOL 500 MG TABLET"));
        EXPECT_EQ(cell(1, C::colStock), QStringLiteral("40"));
        EXPECT_EQ(cell(1, C::colUnitPrice), QString::fromLatin1(c.unitPrice));
        EXPECT_EQ(cell(1, C::colAmount), QString::fromLatin1(c.amount));
        EXPECT_EQ(cell(1, C::colEntryAmount), QString::fromLatin1(c.entryAmount));
        EXPECT_EQ(cell(1, C::colClass), QStringLiteral("A"));
        EXPECT_TRUE(cell(1, C::colWaiting).isEmpty());
        // The editor moves on to the line's quantity.
        EXPECT_EQ(grid()->col(), C::colQuantity);
        EXPECT_TRUE(form->chargeGrid()->isEditorVisible());
        EXPECT_EQ(form->lblTotal->text(), QString::fromLatin1(c.amount));
        EXPECT_TRUE(platform.messages->boxes().empty());
    }
}

TEST_F(frmEntryCashItemsTest, RefusedChoicesKeepTheLineWaiting) {
    // A second line on row 2 for generic 502, whose item 1002 starts with ItemStatus 1, the status
    // the screen reports as inactive.
    addTranscribed(db(), {.genericId = "502", .genericName = "AMOXICILLIN", .requestNum = "TR2"});
    addSaleItem(db(), {.itemId = "1002", .name = "AMOXICILLIN", .genericId = "502", .genericName = "AMOXICILLIN",
                       .itemStatus = 1});
    open();

    // Cancelled picker.
    enter(1, C::colCode, QStringLiteral("501"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Drug code not found."));
    EXPECT_EQ(form->txtEntry()->text(), QStringLiteral("501"));
    EXPECT_EQ(cell(1, C::colWaiting), QStringLiteral("*"));
    EXPECT_TRUE(form->txtEntry()->hasFocus());

    // Inactive drug: the editor is emptied, the line still waits.
    choose(2, QStringLiteral("1002"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("AMOXICILLIN 500 MG TABLET was set to inactive."));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("MESSAGE"));
    EXPECT_TRUE(form->txtEntry()->text().isEmpty());
    EXPECT_EQ(cell(2, C::colWaiting), QStringLiteral("*"));

    // A drug already on another line; the retry still offers the line's own generic.
    choose(1, QStringLiteral("1001"));
    ASSERT_EQ(cell(1, C::colCode), QStringLiteral("1001"));
    // Row 1 already holds 1001, so this choice on row 2 is a duplicate and row 2 keeps its generic
    // code.
    choose(2, QStringLiteral("1001"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("The same medicine was already requested"));
    EXPECT_EQ(cell(2, C::colCode), QStringLiteral("502"));
    EXPECT_EQ(cell(2, C::colWaiting), QStringLiteral("*"));
    // ItemStatus is reset in both tables before the retry, so 1002 is no longer refused as
    // inactive.
    db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemStatus = 0 WHERE ItemID = '1002'"));
    db().execute(QStringLiteral("UPDATE tbInvent SET ItemStatus = 0 WHERE ItemID = '1002'"));
    picker->answers << QStringLiteral("1002");
    // Return on the still-open editor retries the pick, and the queued answer 1002 is what the
    // picker returns.
    pressKey(form->txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(picker->generics.last(), QStringLiteral("502"));
    EXPECT_EQ(cell(2, C::colCode), QStringLiteral("1002"));
    EXPECT_TRUE(cell(2, C::colWaiting).isEmpty());
}

TEST_F(frmEntryCashItemsTest, CodesOutsideTheTranscriptionAreNotTaken) {
    open();
    choose(1, QStringLiteral("1001"));
    ASSERT_EQ(cell(1, C::colCode), QStringLiteral("1001"));
    // The filled line no longer waits: a typed code is refused, even an existing one.
    enter(1, C::colCode, QStringLiteral("1001"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Drug code not found."));
    // A text that is not a number opens the picker with it; its answer is not taken either.
    picker->answers << QStringLiteral("1001");
    // Non-numeric text is passed to the picker as its search; the picker's answer lands in the
    // editor and is then refused like a typed code.
    enter(1, C::colCode, QStringLiteral("PARA"));
    EXPECT_EQ(picker->searches.last(), QStringLiteral("PARA"));
    EXPECT_EQ(form->txtEntry()->text(), QStringLiteral("1001"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Drug code not found."));
}

TEST_F(frmEntryCashItemsTest, QuantityCommitAndTheOverStockChoice) {
    // 1003 is another item of generic 501 with 50 in stock and out-patient price 19, so as a
    // substitute it prices 5 × 19.00 = 95.00; 1004 has ItemStatus 1 and is refused.
    addSaleItem(db(), {.itemId = "1003", .name = "BIOGESIC", .genericId = "501", .onHand = 50, .priceIn = 20, .priceOut = 19});
    addSaleItem(db(), {.itemId = "1004", .name = "OLDPARA", .genericId = "501", .itemStatus = 1});
    struct Case {
        const char* name;
        double stock;
        const char* choice;       // "" when no dialog may show
        const char* substitute;   // the picker's answer for "2"
        bool committed;
        const char* code;
        const char* quantity;
        const char* amount;
    };
    // Stock 3 against a typed 5 brings up the over-stock dialog: "X" leaves 2 × 15.50 = 31.00, "1"
    // commits 5 × 15.50 = 77.50, and stock 5 lets the quantity through with no dialog.
    const Case cases[] = {
        {"cancel", 3, "X", "", false, "1001", "2", "31.00"},
        {"proceed", 3, "1", "", true, "1001", "5", "77.50"},
        {"substitute cancelled", 3, "2", "", true, "1001", "5", "77.50"},
        {"substitute taken", 3, "2", "1003", true, "1003", "5", "95.00"},
        // Refused: the line stays as it was and the editor keeps the typed quantity.
        {"inactive substitute", 3, "2", "1004", false, "1001", "2", "31.00"},
        {"enough stock", 5, "", "", true, "1001", "5", "77.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStock(QStringLiteral("1001"), c.stock);
        open();
        choose(1, QStringLiteral("1001"));
        int dialogs = 0;
        platform.modal->onShow("qx::frmOverStock", [&](QWidget& w) {
            ++dialogs;
            static_cast<frmOverStock&>(w).setChoice(QString::fromLatin1(c.choice));
        });
        // Only substitute cases with an item queue a picker answer; with none queued the
        // substitute pick is cancelled and the line still commits 5 of 1001.
        if (*c.substitute)
            picker->answers << QString::fromLatin1(c.substitute);
        enter(1, C::colQuantity, QStringLiteral("5"));
        EXPECT_EQ(dialogs, *c.choice ? 1 : 0);
        EXPECT_EQ(cell(1, C::colCode), QString::fromLatin1(c.code));
        EXPECT_EQ(cell(1, C::colQuantity), QString::fromLatin1(c.quantity));
        EXPECT_EQ(cell(1, C::colAmount), QString::fromLatin1(c.amount));
        if (c.committed) {
            // The prescription's only line: the editor stays on it, never back on its code.
            EXPECT_EQ(grid()->col(), C::colQuantity);
        } else {
            EXPECT_EQ(form->txtEntry()->text(), QStringLiteral("5"));
            EXPECT_TRUE(form->chargeGrid()->isEditorVisible());
        }
        // The hook captures dialogs by reference and dialogs ends with this iteration, so the hook
        // is replaced before the loop moves on.
        platform.modal->onShow("qx::frmOverStock", [](QWidget&) {});
    }
}

TEST_F(frmEntryCashItemsTest, InvalidQuantitiesAreRefused) {
    open();
    choose(1, QStringLiteral("1001"));
    // Zero, a lone point, empty text and a negative are each refused; messages are cleared on
    // every pass, so exactly one box is expected per entry, and the line keeps 2 and 31.00.
    for (const char* typed : {"0", ".", "", "-0.4"}) {
        SCOPED_TRACE(typed);
        platform.messages->clear();
        enter(1, C::colQuantity, QString::fromLatin1(typed));
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("Quantity is invalid."));
        EXPECT_EQ(cell(1, C::colQuantity), QStringLiteral("2"));
        EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("31.00"));
    }
}

TEST_F(frmEntryCashItemsTest, QuantityCommitKeepsTheDiscountRule) {
    open();
    form->chkSenior->setChecked(true);
    choose(1, QStringLiteral("1001"));
    // The senior price set at the choice survives the commit: 3 × 14.40 = 43.20, while the entry
    // amount uses the undiscounted 3 × 15.50 = 46.50.
    enter(1, C::colQuantity, QStringLiteral("3"));
    EXPECT_EQ(cell(1, C::colUnitPrice), QStringLiteral("14.40"));
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("43.20"));
    EXPECT_EQ(cell(1, C::colEntryAmount), QStringLiteral("46.50"));
}

} // namespace
} // namespace qx::test
