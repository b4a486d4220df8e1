/*
 * Drives the type A and type B discount component over a grid whose lines carry an amount in
 * column 8, a marker in column 11, a discount in column 12 and a gross in column 13, with gross,
 * discount and net labels beside it. The fixture wires in the labels and a totals callback and
 * fills the three rate lists. Each test ticks a type, picks rates and clicks an apply button, then
 * reads the cells and labels back.
 */
#include "charging/TypeABDiscounts.h"

#include "ScriptedPlatform.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/WidgetInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace qx {
namespace {

// A grid of lines with their gross amounts (column 13) and the totals labels, as a screen shows
// them, with the component over it.
class TypeABDiscountsTest : public ::testing::Test {
protected:
    // totalCharges sums column 8 from row 1, past the one fixed header row, so the amount a
    // discount writes there is what the net label and totals show.
    void SetUp() override {
        grid->setCols(18);
        grid->setRows(6);
        grid->setFixedRows(1);
        discounts.totalCharges = [this] {
            double sum = 0;
            for (int r = 1; r < grid->rows(); ++r)
                sum += Val(grid->textMatrix(r, 8));
            return Format(sum, QStringLiteral("###0.00"));
        };
        discounts.lblGross = gross;
        discounts.lblDiscount = discount;
        discounts.lblNet = net;
        for (QComboBox* list : {discounts.cmbA, discounts.cmbB1, discounts.cmbB2})
            list->addItems({"0.00%", "1.12%", "2.50%", "5.00%", "10.00%", "20.00%"});
    }
    // Writes a line as an entry screen leaves it, with the same figure as amount and gross, so
    // unticking a type can restore column 8 from column 13.
    void line(int row, const QString& grossAmount) {
        grid->setTextMatrix(row, 8, grossAmount);
        grid->setTextMatrix(row, 11, "12.5");  // the GSIS amount entry wrote
        grid->setTextMatrix(row, 13, grossAmount);
    }
    static void choose(QComboBox* list, const QString& rate) { list->setCurrentText(rate); }
    QString cell(int row, int col) const { return grid->textMatrix(row, col); }

    ScriptedPlatform platform;
    QDialog window;
    // The widgets are children of the dialog, which deletes them; they are declared before
    // discounts because members are built in declaration order and its constructor receives the
    // window and grid.
    FlexGrid* grid = new FlexGrid(&window);
    QLabel* gross = new QLabel(&window);
    QLabel* discount = new QLabel(&window);
    QLabel* net = new QLabel(&window);
    TypeABDiscounts discounts{&window, grid, {}};
};

// Type A at 20 takes 20% of 250, leaving 200; at 1.12 it divides 112 by 1.12, leaving 100; at 10
// it divides 100 by 10, leaving 10 and a discount of 90. Type B compounds its two rates: 200 less
// 10% is 180, less 5% is 171, a discount of 29; with 2.5% the second step leaves 175.50.
TEST_F(TypeABDiscountsTest, DiscountPerTypeAndRate) {
    struct Case { const char* name; bool typeA; const char* rate1; const char* rate2; const char* gross; const char* disc; const char* amount; };
    const Case cases[] = {
        {"A 20 is a percentage", true, "20.00%", "", "250.00", "50.00", "200.00"},
        {"A 1.12 takes the VAT out", true, "1.12%", "", "112.00", "12.00", "100.00"},
        {"A 10 is a divisor", true, "10.00%", "", "100.00", "90.00", "10.00"},
        {"A 0 takes nothing", true, "0.00%", "", "100.00", "0.00", "100.00"},
        {"B 10 then 5", false, "10.00%", "5.00%", "200.00", "29.00", "171.00"},
        {"B second rate 2.5 as listed", false, "10.00%", "2.50%", "200.00", "24.50", "175.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (c.typeA ? discounts.chkTypeA : discounts.chkTypeB)->setChecked(true);
        choose(c.typeA ? discounts.cmbA : discounts.cmbB1, QString::fromLatin1(c.rate1));
        if (!c.typeA)
            choose(discounts.cmbB2, QString::fromLatin1(c.rate2));
        line(1, QString::fromLatin1(c.gross));
        (c.typeA ? discounts.cmdApplyA : discounts.cmdApplyB)->click();
        EXPECT_EQ(cell(1, 12), QString::fromLatin1(c.disc));
        EXPECT_EQ(cell(1, 8), QString::fromLatin1(c.amount));
        EXPECT_EQ(cell(1, 11), "*");
        EXPECT_EQ(net->text(), QString::fromLatin1(c.amount));
        EXPECT_EQ(discount->text(), QString::fromLatin1(c.disc));
        discounts.chkTypeA->setChecked(false);
        discounts.chkTypeB->setChecked(false);
    }
}

TEST_F(TypeABDiscountsTest, ApplyTwiceUntickAndChangeOfType) {
    line(1, "250.00");
    line(2, "100.00");
    EXPECT_FALSE(discounts.TypeA->isEnabled());
    EXPECT_FALSE(discounts.cmdApplyA->isEnabled());
    discounts.chkTypeA->setChecked(true);
    EXPECT_TRUE(discounts.TypeA->isEnabled());
    EXPECT_TRUE(discounts.cmdApplyA->isEnabled());
    EXPECT_FALSE(discounts.TypeB->isEnabled());
    choose(discounts.cmbA, "20.00%");
    discounts.cmdApplyA->click();
    // Applying twice still leaves 200 and 80, not 160 and 64, because each apply works from the
    // gross in column 13; the total discount is 50 plus 20.
    discounts.cmdApplyA->click();
    EXPECT_EQ(cell(1, 8), "200.00");
    EXPECT_EQ(cell(2, 8), "80.00");
    EXPECT_EQ(discounts.TotalDiscount(), "70.00");
    line(3, "10.00");  // added after the apply: undiscounted until the next one
    EXPECT_EQ(cell(3, 8), "10.00");
    EXPECT_EQ(cell(3, 12), "");

    // Ticking B unticks A, which takes A's discounts off first.
    discounts.chkTypeB->setChecked(true);
    EXPECT_FALSE(discounts.chkTypeA->isChecked());
    EXPECT_EQ(discounts.cmbA->currentIndex(), 0);
    EXPECT_EQ(cell(1, 8), "250.00");
    EXPECT_EQ(cell(1, 11), "");
    EXPECT_EQ(cell(1, 12), "");
    EXPECT_EQ(discounts.TotalDiscount(), "0.00");
    // 360.00 is the three restored amounts, 250 + 100 + 10.
    EXPECT_EQ(net->text(), "360.00");
    EXPECT_TRUE(discounts.cmdApplyB->isEnabled());
    EXPECT_FALSE(discounts.TypeA->isEnabled());

    choose(discounts.cmbB1, "10.00%");
    discounts.cmdApplyB->click();
    // cmbB2 was never chosen, so it stays on its first entry, 0.00%, and row 3 drops by 10% from
    // 10 to 9.00.
    EXPECT_EQ(cell(3, 8), "9.00");
    discounts.chkTypeB->setChecked(false);
    EXPECT_FALSE(discounts.cmdApplyB->isEnabled());
    EXPECT_EQ(discounts.cmbB1->currentIndex(), 0);
    EXPECT_EQ(cell(3, 8), "10.00");
    EXPECT_EQ(discount->text(), "0.00");
}

TEST_F(TypeABDiscountsTest, EmptyRateListsTakeNothingOff) {
    for (QComboBox* list : {discounts.cmbA, discounts.cmbB1, discounts.cmbB2})
        list->clear();
    line(1, "100.00");
    discounts.chkTypeA->setChecked(true);
    discounts.cmdApplyA->click();
    EXPECT_EQ(cell(1, 8), "100.00");
    discounts.chkTypeB->setChecked(true);
    discounts.cmdApplyB->click();
    EXPECT_EQ(cell(1, 8), "100.00");
    EXPECT_EQ(discounts.TotalDiscount(), "0.00");
}

TEST_F(TypeABDiscountsTest, PercentageBox) {
    test::showActive(&window);
    discounts.txtDiscount->show();
    discounts.txtDiscount->setFocus();
    // Only the digits of 1a5-0 are kept, so the box holds 150, which validation refuses as above
    // 100.
    test::typeText(discounts.txtDiscount, "1a5-0");
    EXPECT_EQ(discounts.txtDiscount->text(), "150");
    EXPECT_FALSE(discounts.txtDiscount_Validate());
    net->setFocus();
    EXPECT_TRUE(discounts.txtDiscount->hasFocus()) << "above 100 keeps the focus";
    // While the box holds what it refused, the price rules read no rate from it.
    for (const char* refused : {"150", "32768", "-5", "1e9", "12,5"}) {
        discounts.txtDiscount->setText(QString::fromLatin1(refused));
        EXPECT_EQ(discounts.percentage(), 0) << refused;
    }
    discounts.txtDiscount->setText("50");
    gross->setText("200.00");
    net->setFocus();
    EXPECT_FALSE(discounts.txtDiscount->hasFocus());
    EXPECT_EQ(discount->text(), "010.00");
    EXPECT_EQ(net->text(), "190.00");
    EXPECT_EQ(discounts.percentage(), 50);
}

} // namespace
} // namespace qx
