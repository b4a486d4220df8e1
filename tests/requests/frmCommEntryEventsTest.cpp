/*
 * Drives the request-charging screen's event handlers directly on a form loaded from a test
 * database: grid double-clicks, grid focus, activation, the blink timer and Escape key presses.
 * Each test sets globals such as gCheckBarCode, gSeniorCitizenDiscount and gAllowPriceChange, or
 * edits the database, before load(). Tests then read grid cells, pictures and the total label. A
 * modal price dialog is answered through platform.modal->onNextShow, whose callback fills and
 * closes the dialog, so the new price is already in the grid when the double-click call returns.
 */
#include "frmCommEntryFixture.h"

#include "charging/ChargeGrid.h"
#include "charging/RequestLineMarks.h"
#include "charging/frmPriceInOut.h"

#include <QApplication>
#include <QTimer>

namespace qx::test {
namespace {

using C = frmCommEntry;

// Patient 1001 with two lines: PARACETAMOL 2 x 50.00 and an AMOXICILLIN line.
class frmCommEntryEventsTest : public frmCommEntryTest {
protected:
    // Rows the tests rely on: row 1 is PARACETAMOL at 50 a unit with quantity 2, so its amount is
    // 100.00. Row 2 is AMOXICILLIN at 12 with quantity 1, so a discount on row 1 shows up as a
    // total of row 1 plus 12.
    void SetUp() override {
        frmCommEntryTest::SetUp();
        // When the base fixture skips, returning keeps the item and request inserts from running.
        if (IsSkipped())
            return;
        addItem(db(), {.priceIn = 50});
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"), .priceIn = 12});
        request({.spec = {.quantity = 2, .requestNumber = QStringLiteral("RQ1")}});
        request({.spec = {.itemId = QStringLiteral("AMOX500"), .quantity = 1, .requestNumber = QStringLiteral("RQ2"),
                          .requestDate = QDateTime(QDate(2026, 1, 5), QTime(11, 0))}});
    }
};

TEST_P(frmCommEntryEventsTest, RowTestsDecideWhetherTheGridCanBeSaved) {
    auto form = load();
    FlexGrid& g = *form->grdItemList;
    struct Case { const char* name; int col; const char* text; bool barcode; bool rowSaves; };
    const Case cases[] = {
        {"complete", 0, nullptr, false, true},
        {"no dosage", C::kColDosage, " ", false, false},
        {"unresolved generic", C::kColGenericMark, "*", false, false},
        {"no issued quantity", C::kColIssued, "0", false, false},
        {"no amount", C::kColAmount, "", false, false},
        {"cancelled", C::kColIssued, "XXX", false, true},
        {"not scanned", 0, nullptr, true, false},
        {"scanned", C::kColScanned, "1", true, true},
    };
    // Each case loads its own form, so an edited cell cannot carry into the next case. With
    // barcode checking on, an unscanned line fails to save and a line with kColScanned "1" passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = load();
        FlexGrid& grid = *fresh->grdItemList;
        // Set before load() and cleared after the case, so later loads and later cases start with
        // barcode checking off.
        gCheckBarCode = c.barcode;
        if (c.text)
            grid.setTextMatrix(1, c.col, QString::fromLatin1(c.text));
        // No edit makes row 1 blank, so CanSaveRow is judged on the row rules alone.
        EXPECT_FALSE(fresh->BlankRow(1));
        EXPECT_EQ(fresh->CanSaveRow(1), c.rowSaves);
        gCheckBarCode = false;
    }
    // The first form was never edited, so both of its lines are complete.
    EXPECT_TRUE(form->canSave());
    // A blank row among filled lines keeps the grid from saving; an all-blank grid may save.
    g.setRows(4);
    // setRows(4) adds an empty row 3 after the two filled lines.
    EXPECT_TRUE(form->BlankRow(3));
    EXPECT_FALSE(form->canSave());
    // Only columns from 1 up are cleared in every row; column 0 keeps its text when canSave is
    // checked.
    for (int row = 1; row < g.rows(); ++row)
        for (int col = 1; col < g.cols(); ++col)
            g.setTextMatrix(row, col, QString());
    EXPECT_TRUE(form->canSave());
}

TEST_P(frmCommEntryEventsTest, SeniorDiscountGoesOnAndOffOverTheDiscountColumn) {
    // Giving the patient a senior citizen ID and a 20 percent discount turns the discount column
    // on.
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET SeniorCitizenID = 'SC-1'"));
    gSeniorCitizenDiscount = 20;
    auto form = load();
    FlexGrid& g = *form->grdItemList;
    EXPECT_EQ(g.textMatrix(1, C::kColAmount), QStringLiteral("100.00"));
    g.setCol(C::kColCode);

    // The argument is the column under the pointer, while the current column stays on the code
    // column. Switching on gives 100.00 x 0.8 = 80, shown without decimals, and keeps 100.00 in
    // kColOldAmount. The new total is 80 + 12 = 92.00.
    form->grdItemList_DblClick(C::kColSCDiscount);
    EXPECT_EQ(g.textMatrix(1, C::kColAmount), QStringLiteral("80"));
    EXPECT_EQ(g.textMatrix(1, C::kColOldAmount), QStringLiteral("100.00"));
    EXPECT_EQ(g.textMatrix(1, C::kColMark), QStringLiteral("*"));
    EXPECT_EQ(g.cellPicture(1, C::kColCode).toImage(), form->pictures().tickedBox.toImage());
    EXPECT_EQ(form->lblPatInfo[6]->text(), QStringLiteral("92.00"));

    // A second double-click restores the amount kept in kColOldAmount and clears the mark and the
    // ticked box.
    form->grdItemList_DblClick(C::kColSCDiscount);
    EXPECT_EQ(g.textMatrix(1, C::kColAmount), QStringLiteral("100.00"));
    EXPECT_EQ(g.textMatrix(1, C::kColMark), QString());
    EXPECT_EQ(g.cellPicture(1, C::kColCode).toImage(), form->pictures().emptyBox.toImage());

    // Another column under the pointer, a cancelled line or a percent of 100: nothing changes.
    form->grdItemList_DblClick(C::kColCode);
    // The percent is 100 for one double-click only, then back to 20, so the cancelled-dosage case
    // is checked on its own.
    form->txtDiscount->setText(QStringLiteral("100"));
    form->grdItemList_DblClick(C::kColSCDiscount);
    form->txtDiscount->setText(QStringLiteral("20"));
    g.setTextMatrix(1, C::kColDosage, QStringLiteral("CANCELLED"));
    form->grdItemList_DblClick(C::kColSCDiscount);
    EXPECT_EQ(g.textMatrix(1, C::kColAmount), QStringLiteral("100.00"));
    EXPECT_EQ(g.textMatrix(1, C::kColMark), QString());
}

TEST_P(frmCommEntryEventsTest, PriceChangeOnTheAmount) {
    gAllowPriceChange = true;
    auto form = load();
    FlexGrid& g = *form->grdItemList;
    g.setCol(C::kColAmount);
    // The callback runs on the next modal window shown, checks what the dialog was given and
    // proceeds with a new price of 45.
    platform.modal->onNextShow([](QWidget& w) {
        auto& dialog = static_cast<frmPriceInOut&>(w);
        EXPECT_EQ(dialog.ItemDesc(), QStringLiteral("PARACETAMOL 500 MG TABLET"));
        EXPECT_EQ(dialog.ItemQuantity(), 2);
        dialog.txtNewPrice->setText(QStringLiteral("45"));
        dialog.imgProceed_Click();
    });
    form->grdItemList_DblClick(C::kColAmount);
    // New amount is price x quantity: 45 x 2 = 90.00, and kColPriceTaken records 45.00.
    EXPECT_EQ(g.textMatrix(1, C::kColAmount), QStringLiteral("90.00"));
    EXPECT_EQ(g.textMatrix(1, C::kColPriceTaken), QStringLiteral("45.00"));

    // Closed without a new price: the line keeps the price it has.
    platform.modal->onNextShow([](QWidget& w) { w.close(); });
    form->grdItemList_DblClick(C::kColAmount);
    EXPECT_EQ(g.textMatrix(1, C::kColAmount), QStringLiteral("90.00"));
    EXPECT_EQ(g.textMatrix(1, C::kColPriceTaken), QStringLiteral("45.00"));

    // A cancelled line has no numbers to offer: no dialog.
    for (int col : {C::kColRequested, C::kColIssued, C::kColStock, C::kColAmount})
        g.setTextMatrix(1, col, QStringLiteral("XXX"));
    // Count of dialogs shown so far; an unchanged count after the double-click proves no dialog
    // opened.
    const int shown = int(platform.modal->shown().size());
    form->grdItemList_DblClick(C::kColAmount);
    EXPECT_EQ(int(platform.modal->shown().size()), shown);
}

// A new price gives the line the new price's amount undiscounted: whatever order the discount is
// switched in afterwards, the amount is what the shown price makes, never the old price's.
TEST_P(frmCommEntryEventsTest, APriceChangeClearsWhatTheSeniorDiscountWouldRestore) {
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET SeniorCitizenID = 'SC-1'"));
    gSeniorCitizenDiscount = 20;
    gAllowPriceChange = true;
    struct Case {
        const char* name;
        int togglesAfter;
        const char* amount;
        const char* mark;
        const char* total;
    };
    // Each case turns the discount on (80), sets the price to 45, then double-clicks the discount
    // column togglesAfter more times. After no toggles the line has 90.00 undiscounted with no
    // mark, and the total is 90 + 12 = 102.00. After one toggle the discount applies to the new
    // amount: 90 x 0.8 = 72, total 84.00. After two toggles the amount is back to 90.00, not the
    // old price's 100.00.
    const Case cases[] = {
        {"price changed while discounted", 0, "90.00", "", "102.00"},
        {"then the discount switched off", 1, "72", "*", "84.00"},
        {"then switched off again", 2, "90.00", "", "102.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = load();
        FlexGrid& g = *form->grdItemList;
        g.setCol(C::kColCode);
        form->grdItemList_DblClick(C::kColSCDiscount);
        // ASSERT ends the case here, since every later number assumes the discount took.
        ASSERT_EQ(g.textMatrix(1, C::kColAmount), QStringLiteral("80"));
        // The current column goes to the amount for the price double-click and back to the code
        // column for the discount toggles.
        g.setCol(C::kColAmount);
        platform.modal->onNextShow([](QWidget& w) {
            auto& dialog = static_cast<frmPriceInOut&>(w);
            dialog.txtNewPrice->setText(QStringLiteral("45"));
            dialog.imgProceed_Click();
        });
        form->grdItemList_DblClick(C::kColAmount);
        g.setCol(C::kColCode);
        for (int i = 0; i < c.togglesAfter; ++i)
            form->grdItemList_DblClick(C::kColSCDiscount);
        EXPECT_EQ(g.textMatrix(1, C::kColAmount), QString::fromLatin1(c.amount));
        EXPECT_EQ(g.textMatrix(1, C::kColMark), QString::fromLatin1(c.mark));
        EXPECT_EQ(form->lblPatInfo[6]->text(), QString::fromLatin1(c.total));
    }
}

TEST_P(frmCommEntryEventsTest, SaveButtonsFollowTheScanWithBarcodeChecking) {
    gCheckBarCode = true;
    auto form = load();
    FlexGrid& g = *form->grdItemList;
    for (int row : {1, 2})
        g.setTextMatrix(row, C::kColScanned, QStringLiteral("1"));
    // With both lines scanned, GotFocus enables saving.
    form->grdItemList_GotFocus();
    EXPECT_TRUE(form->cmdSave->isEnabled());
    g.setTextMatrix(1, C::kColScanned, QStringLiteral("0"));
    g.setRow(1);
    // Row 1 is unscanned again; GotFocus disables both save buttons and reports row 1 as the row
    // awaiting a scan.
    form->grdItemList_GotFocus();
    EXPECT_FALSE(form->cmdSave->isEnabled());
    EXPECT_FALSE(form->cmdPrintSave->isEnabled());
    EXPECT_EQ(form->BarcodeCheckRow(), 1);
}

TEST_P(frmCommEntryEventsTest, ActivationColoursLinesMedicareDoesNotCover) {
    // Only PARA500, the row 1 line, is marked as not covered.
    db().execute(QStringLiteral("UPDATE tbInvMaster SET MedicareType = CASE WHEN ItemID = 'PARA500' THEN 'N' ELSE 'Y' END"));
    auto form = load();
    FlexGrid& g = *form->grdItemList;
    // The current cell is moved off row 1 to check that activation's colouring leaves it in place.
    g.setRow(2);
    g.setCol(C::kColIssued);
    form->Form_Activate();
    for (int col : {C::kColCode, C::kColGenericName})
        EXPECT_EQ(g.cellBackColorAt(1, col), kNonMedicareColor) << col;
    EXPECT_EQ(g.cellBackColorAt(1, C::kColDescription), g.backColor());
    EXPECT_EQ(g.cellBackColorAt(2, C::kColCode), g.backColor());
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), C::kColIssued);
}

TEST_P(frmCommEntryEventsTest, VIPBlinksThroughFourColours) {
    auto form = load();
    // The test ticks the blink itself; on a loaded machine the real timer may have ticked while the
    // screen loaded, so the colours are checked from wherever the cycle stands.
    form->timerB->stop();
    const QStringList cycle{"#ff0000", "#c00000", "#800000", "#ffc0c0"};
    QStringList seen;
    // Five ticks over a four-colour cycle come back to the starting colour, so the wrap-around is
    // checked too.
    for (int i = 0; i < 5; ++i) {
        form->timerB_Timer();
        seen << form->lblVIP->palette().color(QPalette::Window).name();
    }
    // indexOf gives -1 when the first colour is not in the cycle; the ASSERT then prints every
    // colour seen.
    const qsizetype first = cycle.indexOf(seen.first());
    ASSERT_GE(first, 0) << seen.join(u' ').toStdString();
    for (qsizetype i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], cycle[(first + i) % cycle.size()]) << i;
}

TEST_P(frmCommEntryEventsTest, EscapeInTheEditorGivesUpTheEditThenOnTheGridLeavesLikeExit) {
    gCheckBarCode = true;
    auto form = load();
    showActive(form.get());
    // With barcode checking on, the loaded form already shows the cell editor.
    ASSERT_TRUE(form->txtEntry()->isVisible());
    typeText(form->txtEntry(), QStringLiteral("5"));
    // The first Escape, with "5" typed, closes only the editor and keeps the form. processEvents
    // lets the queued handling finish before the checks.
    pressKey(form->txtEntry(), Qt::Key_Escape, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->txtEntry()->isVisible());
    // A second Escape on the grid itself closes the form as cancelled and unloads it.
    pressKey(form->grdItemList.data(), Qt::Key_Escape, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->CancelledForm());
    EXPECT_FALSE(form->isLoaded());
}

QX_ON_BOTH_ENGINES(frmCommEntryEventsTest);

} // namespace
} // namespace qx::test
