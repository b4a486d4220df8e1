/*
 * Exercises the posted-receipt picker, which lists a receipt's paid lines with one credit memo row
 * per advise, shows what remains, and on Select refuses, opens the unposted advise list, or hands
 * the chosen line back through its public fields. open sets ORNum before showing because the list
 * loads from it when the window is shown. listShown asks the scripted platform's modal record
 * whether frmUnpostedCreditAdvise was opened. Both test classes run on each database engine
 * through QX_ON_BOTH_ENGINES. The demo test reads one receipt that the demo databases hold.
 */
#include "CreditAdviseFixture.h"

#include "platform/Values.h"

#include <QLabel>
#include <QPushButton>

namespace qx::test {
namespace {

class frmPostedORTest : public CreditAdviseTest {
protected:
    // The picker shown for a receipt, its list loaded.
    void open(frmPostedOR& w, const QString& receipt) {
        w.ORNum = receipt;
        showActive(&w);
    }
    static bool listShown(ScriptedPlatform& p) {
        // The modal record keeps qualified class names, so the lookup carries the qx:: prefix.
        return p.modal->shown().contains(QStringLiteral("qx::frmUnpostedCreditAdvise"));
    }
};

// addPaidLine takes code, quantity and amount, and an optional fourth argument that the expected
// rows show as the VAT-exempt Y. addAdvise takes receipt, advise number, item, quantity, amount,
// status and user.
TEST_P(frmPostedORTest, ListsTheReceiptsLinesWithACreditMemoLinePerAdviseAndTheRemainingTotal) {
    addPaidLine(QStringLiteral("OR-9"), {"AMOX", 3, 75});
    addPaidLine(QStringLiteral("OR-9"), {"PARA", 10, 22.5, 1});
    addAdvise({"OR-9", "PH21", "AMOX", 1, 25, "P", "1001"});
    frmPostedOR w;
    open(w, QStringLiteral("OR-9"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Posted Medicines"));
    EXPECT_EQ(w.flexORDetails->cols(), 14);
    EXPECT_EQ(w.flexORDetails->textMatrix(0, 4), QStringLiteral("UniPrice "));
    QStringList shown;
    // rowsOf joins the first twelve cells of each data row with '|', and section drops the first
    // field, so each string starts at the receipt column.
    for (const QString& row : rowsOf(*w.flexORDetails, 12))
        shown << row.section(QLatin1Char('|'), 1);
    // AMOX is 3 sold at 75.00, so 25.00 each; its remaining quantity is 2 because advise PH21 took
    // 1, and PH21 appears as a CM row of -25.00. PARA is 22.50 over 10, so 2.25 each.
    EXPECT_EQ(shown, (QStringList{"OR-9|AMOX|AMOXICILLIN 500MG CAP|25.00|3|2|75.00|SC|1.5|0||20",
                                  "OR-9|PARA|PARACETAMOL 500MG TAB|2.25|10|10|22.50|SC|1.5|0|Y|20",
                                  "CM PH21|AMOX|AMOXICILLIN 500MG CAP|25.00|1|0|-25.00||0|0||0"}));
    // The total is the lines less the credit memos: 75.00 + 22.50 - 25.00 = 72.50, shown with a
    // leading space.
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral(" 72.50"));
    EXPECT_TRUE(w.cmdSelect->isEnabled());
}

// One case per row of the picker's rules: what the user sees and what is handed back.
TEST_P(frmPostedORTest, SelectRefusesPointsToAdvisesOrHandsTheLineBack) {
    struct Case {
        const char* name;
        std::vector<PaidLine> lines;
        std::vector<Advise> advises;
        bool switch30;
        int row;
        bool byDoubleClick;
        QStringList messages;
        bool listOpened;
        bool handedBack;
        const char* returnedQuantity;
        qint16 quantity;
        bool vatExempt;
        const char* total;
    };
    // Worked rows: in "2.5 advised", 75.00 less 62.50 leaves 12.50, and the line comes back with
    // ReturnedQuantity "2.5" and Quantity 3. In "all returned, switch 30 on", a posted 2 and a
    // pending 1 use up all 3, and only with switch 30 on does the advise list also open. The
    // handed-back Quantity takes a half to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Row 2
    // in "credit memo row" is the CM line, and selecting it does nothing.
    const Case cases[] = {
        {"no line", {}, {}, false, 1, false, {}, false, false, "0", 0, false, " 0.00"},
        {"credit memo row", {{"AMOX", 3, 75}}, {{"OR-5", "PH1", "AMOX", 1, 25, "P", "1001"}}, false, 2, false, {},
         false, false, "0", 0, false, " 50.00"},
        {"all returned, switch 30 on", {{"AMOX", 3, 75}},
         {{"OR-5", "PH1", "AMOX", 2, 50, "P", "1001"}, {"OR-5", "PH2", "AMOX", 1, 25, nullptr, "1001"}}, true, 1, false,
         {"All quantities have been returned!"}, true, false, "0", 0, false, " 0.00"},
        {"all returned, switch 30 off", {{"AMOX", 3, 75}}, {{"OR-5", "PH1", "AMOX", 3, 75, "P", "1001"}}, false, 1,
         false, {"All quantities have been returned!"}, false, false, "0", 0, false, " 0.00"},
        {"nothing returned", {{"AMOX", 3, 75}}, {}, false, 1, true, {}, false, true, "0", 3, false, " 75.00"},
        {"a pending advise", {{"AMOX", 3, 75}}, {{"OR-5", "PH1", "AMOX", 1, 25, nullptr, "1001"}}, false, 1, false,
         {"There are pending Credit Advises."}, true, true, "1", 3, false, " 50.00"},
        {"2.5 advised", {{"AMOX", 3, 75}}, {{"OR-5", "PH1", "AMOX", 2.5, 62.5, "P", "1001"}}, false, 1, false, {},
         false, true, "2.5", 3, false, " 12.50"},
        {"receipt total 0.00", {{"AMOX", 3, 0}}, {}, false, 1, false,
         {"Can't Process credit advise for the selected item. Total OR Amount is already equal to 0."}, false, false,
         "0", 0, false, " 0.00"},
        {"quantity 2.5", {{"AMOX", 2.5, 62.5}}, {}, false, 1, false, {}, false, true, "0", 2, false, " 62.50"},
        {"quantity 3.5, VAT-exempt", {{"AMOX", 3.5, 87.5, 1}}, {}, false, 1, true, {}, false, true, "0", 4, true,
         " 87.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied for every case so that lines and advises from earlier cases do
        // not count toward the remainder or the total.
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashCreditAdvise"));
        setPharmaSwitch(QStringLiteral("30"), c.switch30 ? 1 : 0);
        for (const PaidLine& l : c.lines)
            addPaidLine(QStringLiteral("OR-5"), l);
        for (const Advise& a : c.advises)
            addAdvise(a);
        // A new ScriptedPlatform for each case gives empty message and modal records to compare
        // against.
        ScriptedPlatform fresh;
        frmPostedOR w;
        open(w, QStringLiteral("OR-5"));
        EXPECT_EQ(w.lblTotal->text(), QString::fromLatin1(c.total));
        w.flexORDetails->setRow(c.row);
        if (c.byDoubleClick)
            doubleClick(w.flexORDetails->viewport(), cellCentre(*w.flexORDetails, c.row, 2));
        else
            w.cmdSelect->click();
        EXPECT_EQ(fresh.messages->texts(), c.messages);
        EXPECT_EQ(listShown(fresh), c.listOpened);
        // The picker hides only when it hands a line back; refusals and redirects leave it open.
        EXPECT_EQ(w.isVisible(), !c.handedBack);
        EXPECT_EQ(w.ItemID, c.handedBack ? QStringLiteral("AMOX") : QString());
        if (!c.handedBack)
            continue;
        EXPECT_EQ(w.ORNum, QStringLiteral("OR-5"));
        EXPECT_EQ(w.ReturnedQuantity, QString::fromLatin1(c.returnedQuantity));
        EXPECT_EQ(w.Quantity, c.quantity);
        EXPECT_EQ(w.VatExempt, c.vatExempt);
        EXPECT_EQ(w.Description, QStringLiteral("AMOXICILLIN 500MG CAP"));
        EXPECT_EQ(w.UnitPrice, 25.0);
        EXPECT_EQ(w.DiscountType, QStringLiteral("SC"));
        EXPECT_EQ(w.DiscountAmount, 1.5);
        EXPECT_EQ(w.DiscountRate, 20.0);
    }
}

// An earlier Select fills the handed-back fields; the checks after it show that Cancel, and the
// window's close box, reset them instead of keeping the earlier choice.
TEST_P(frmPostedORTest, CloseAfterAnEarlierSelectionHandsBackTheEmptySelection) {
    addPaidLine(QStringLiteral("OR-5"), {"AMOX", 3, 75});
    frmPostedOR w;
    open(w, QStringLiteral("OR-5"));
    w.flexORDetails->setRow(1);
    w.cmdSelect->click();
    ASSERT_EQ(w.ItemID, QStringLiteral("AMOX"));

    open(w, QStringLiteral("OR-5"));
    w.cmdCancel->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.ItemID, QString());
    // Cancel also empties ORNum, even though open had just set it.
    EXPECT_EQ(w.ORNum, QString());
    EXPECT_EQ(w.Quantity, 0);
    EXPECT_EQ(w.ReturnedQuantity, QStringLiteral("0"));

    open(w, QStringLiteral("OR-5"));
    w.flexORDetails->setRow(1);
    w.cmdSelect->click();
    open(w, QStringLiteral("OR-5"));
    w.close();  // the close box
    EXPECT_EQ(w.ItemID, QString());
}

QX_ON_BOTH_ENGINES(frmPostedORTest);

// The demo databases hold a paid receipt whose lines and credit advise both windows show.
class DemoReceiptTest : public ReportingTest {
protected:
    // Loads the demo databases for every test of this class.
    bool withDemo() const override { return true; }
};

TEST_P(DemoReceiptTest, TheDemoReceiptShowsThreeLinesAndItsCreditAdvise) {
    frmPostedOR picker;
    picker.ORNum = QStringLiteral("OR-700150");
    showActive(&picker);
    // Five rows: the header, three paid lines and one credit memo row, which row 4 shows as CM
    // PH100.
    ASSERT_EQ(picker.flexORDetails->rows(), 5);
    EXPECT_EQ(picker.flexORDetails->textMatrix(4, 1), QStringLiteral("CM PH100"));
    EXPECT_EQ(picker.flexORDetails->textMatrix(2, 6), QStringLiteral("3"));  // 4 sold, 1 advised
    EXPECT_GT(Val(picker.lblTotal->text()), 0.0);

    frmUnpostedCreditAdvise advises;
    advises.ORNumber = QStringLiteral("OR-700150");
    showActive(&advises);
    // The advise list has a header and one advise, PH100, with the payee in column 8.
    ASSERT_EQ(advises.fgList->rows(), 2);
    EXPECT_EQ(advises.fgList->textMatrix(1, 2), QStringLiteral("PH100"));
    EXPECT_EQ(advises.fgList->textMatrix(1, 8), QStringLiteral("REYES, JOSE CRUZ"));
}

QX_ON_BOTH_ENGINES(DemoReceiptTest);

} // namespace
} // namespace qx::test
