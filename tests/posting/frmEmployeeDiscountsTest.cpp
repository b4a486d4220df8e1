/*
 * Tests the employee posting screen's type A and type B discounts, its QVH employee discount and
 * its percentage box, all on grid lines written straight into the cells. SetUp builds the rate
 * lists the discounts read, `line` fills a row, and `cells` reads back a row's amount, mark and
 * discount (columns 8, 11 and 12). Each test applies a discount through the screen's check boxes,
 * combo boxes and buttons, or calls its computing methods directly, then compares the cells and
 * the total labels. The tests set globals such as `gSiteCode` and `gDiscountEmployee`;
 * `resetSession` and `resetHospitalSettings` run before and after each test around them.
 */
#include "posting/frmEmployee.h"

#include "ScriptedPlatform.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/WidgetInput.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace qx {
namespace {

// The employee screen's discounts over lines written straight into the grid, with the rate lists
// as the screen loads them (type A after an empty entry; type B from the same rates).
class frmEmployeeDiscountsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSession();
        resetHospitalSettings();
        form = std::make_unique<frmEmployee>();
        test::showActive(form.get());
        form->flexMSEntry->setEnabled(true);
        // Only `cmbA` starts with an empty entry, so its rates sit at indexes 1 to 4 (1 is 20 %, 2
        // is 10 %), while in `cmbB1` and `cmbB2` index 0 is 20 % and index 1 is 10 %.
        form->cmbA->addItem(QString());
        for (const char* rate : {"20.00%", "10.00%", "5.00%", "2.50%"}) {
            // The code is "D" plus the rate's first two characters: "20.00%" gives "D20", but
            // "5.00%" gives "D5.".
            const QString code = QStringLiteral("D") + QString::fromLatin1(rate).left(2);
            form->cmbA->addItem(QString::fromLatin1(rate) + QStringLiteral(" | ") + code + QStringLiteral(" | NAME"), code);
            form->cmbB1->addItem(QString::fromLatin1(rate) + QStringLiteral(" NAME"), code);
            form->cmbB2->addItem(QString::fromLatin1(rate) + QStringLiteral(" NAME"), code);
        }
    }
    void TearDown() override {
        form.reset();
        resetSession();
        resetHospitalSettings();
    }
    // Column 1 gets a distinct value per row (row times 100), the quantity is 1, and the gross
    // goes into both column 8 and column 13.
    void line(int row, const QString& gross, const QString& mdrp = QStringLiteral("0"), const QString& fixed = QStringLiteral("0")) {
        FlexGrid* g = form->flexMSEntry;
        g->setTextMatrix(row, 1, QString::number(row * 100));
        g->setTextMatrix(row, 5, QStringLiteral("TID"));
        g->setTextMatrix(row, 6, QStringLiteral("1"));
        g->setTextMatrix(row, 8, gross);
        g->setTextMatrix(row, 13, gross);
        g->setTextMatrix(row, 17, fixed);
        g->setTextMatrix(row, 22, mdrp);
    }
    QString cells(int row) {
        FlexGrid* g = form->flexMSEntry;
        return g->textMatrix(row, 8) + u'|' + g->textMatrix(row, 11) + u'|' + g->textMatrix(row, 12);
    }
    void applyA(int index) {
        form->chkTypeA->setChecked(true);
        form->cmbA->setCurrentIndex(index);
        form->cmdApplyA->click();
    }
    void applyB(int first, int second) {
        form->chkTypeB->setChecked(true);
        form->cmbB1->setCurrentIndex(first);
        form->cmbB2->setCurrentIndex(second);
        form->cmdApplyB->click();
    }

    ScriptedPlatform platform;
    std::unique_ptr<frmEmployee> form;
};

// In "B 10 then 5", 100 less 10 % is 90 and less 5 % is 85.50, a 14.50 discount; for JAWKC the 20
// % is taken off the 100 left of 112 without 12 % VAT, leaving 92.00.
TEST_F(frmEmployeeDiscountsTest, TypesAAndBOnTheGross) {
    struct Case {
        const char* name;
        const char* site;
        const char* gross;
        std::function<void()> apply;
        const char* want;
    };
    const Case cases[] = {
        {"A 20 %", "", "100", [this] { applyA(1); }, "80.00|*|20.00"},
        {"A again at 10 % replaces it", "", "100", [this] { applyA(1); applyA(2); }, "90.00|*|10.00"},
        {"B 10 then 5", "", "100", [this] { applyB(1, 2); }, "85.50|*|14.50"},
        {"B's second rate 2.5 applies as listed", "", "100", [this] { applyB(1, 3); }, "87.75|*|12.25"},
        {"JAWKC takes the rate without VAT", "JAWKC", "112", [this] { applyA(1); }, "92.00|*|20.00"},
        {"QVH gives the employee rate whatever is ticked", "QVH", "200", [this] { applyB(1, 2); },
         "180.00|*|20.00"},
    };
    // The same form serves every case, so each starts from `ClearAll` with type B unticked and the
    // grid enabled again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSiteCode = QString::fromLatin1(c.site);
        gDiscountEmployee = 10;
        form->ClearAll();
        form->chkTypeB->setChecked(false);
        form->flexMSEntry->setEnabled(true);
        line(1, QString::fromLatin1(c.gross));
        // Rows 2 and 3 must stay undiscounted whatever is applied, with the mark and discount
        // cells left empty.
        line(2, QStringLiteral("50"), QStringLiteral("1"));  // MDRP: never discounted
        line(3, QStringLiteral("0"));                          // nothing to discount
        c.apply();
        EXPECT_EQ(cells(1), c.want);
        EXPECT_EQ(cells(2), "50||");
        EXPECT_EQ(cells(3), "0||");
        // Only row 1 carries a discount, so the total discount label must equal that row's
        // discount cell.
        EXPECT_EQ(Trim(form->lblDiscount->text()), form->flexMSEntry->textMatrix(1, 12));
    }
}

// At 20 %, 100 and 40 become 80 and 32: net 112.00, discount 28.00, gross 140.00, each label led
// by a space.
TEST_F(frmEmployeeDiscountsTest, RemovingTheTickRestoresTheLines) {
    line(1, QStringLiteral("100"));
    line(2, QStringLiteral("40"));
    applyA(1);
    EXPECT_EQ(form->txtDiscount->text(), "20");
    EXPECT_EQ(form->GetDiscountCode(), "D20");
    EXPECT_EQ(form->lblNet->text(), " 112.00");
    EXPECT_EQ(form->lblDiscount->text(), " 28.00");
    EXPECT_EQ(form->lblGross->text(), " 140.00");
    form->chkTypeA->setChecked(false);
    EXPECT_EQ(cells(1), "100||");
    EXPECT_EQ(cells(2), "40||");
    EXPECT_EQ(form->txtDiscount->text(), "0");
    EXPECT_EQ(form->cmbA->currentIndex(), 0);
    EXPECT_EQ(form->GetDiscountCode(), "");
    EXPECT_EQ(form->TotalDiscount(), "0.00");
    // Ticking B takes A's discount off first.
    applyA(2);
    form->chkTypeB->setChecked(true);
    EXPECT_EQ(cells(1), "100||");
    EXPECT_FALSE(form->chkTypeA->isChecked());
}

// A senior line priced 80.00 less the box's 20 % (64.00 a unit): a type's rate takes the box rate's
// place on the listed 160.00 instead of coming off 128.00 again, and taking the type off gives the
// line its box price back.
TEST_F(frmEmployeeDiscountsTest, ATypeTakesThePlaceOfTheBoxRateOnASeniorLine) {
    // Two units at a box price of 64 (column 10) with 16 off each (column 11) give a listed price
    // of 80 a unit, 160.00 in all; A at 20 % then gives 160 less 32 = 128.00, and B at 10 then 5
    // gives 160 × 0.9 × 0.95 = 136.80.
    struct Case {
        const char* name;
        std::function<void()> apply;
        const char* want;  // amount | mark | discount | unit price, then Gross | Discount | Net
    };
    const Case cases[] = {
        {"A 20 %", [this] { applyA(1); }, "128.00|*|32.00|80 160.00|32.00|128.00"},
        {"A 20 % then 10 %", [this] { applyA(1); applyA(2); }, "144.00|*|16.00|80 160.00|16.00|144.00"},
        {"B 10 then 5", [this] { applyB(1, 2); }, "136.80|*|23.20|80 160.00|23.20|136.80"},
    };
    FlexGrid* g = form->flexMSEntry;
    // The unit price cell is part of the check, since it reads 80 while a type is applied and 64
    // again once the types are unticked.
    const auto shown = [&] {
        return (cells(1) + u'|' + g->textMatrix(1, 10) + u' ' + Trim(form->lblGross->text()) + u'|' +
                Trim(form->lblDiscount->text()) + u'|' + Trim(form->lblNet->text()))
            .toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->ClearAll();
        form->flexMSEntry->setEnabled(true);
        line(1, QStringLiteral("128.00"));
        g->setTextMatrix(1, 6, QStringLiteral("2"));
        g->setTextMatrix(1, 10, QStringLiteral("64"));
        g->setTextMatrix(1, 11, QStringLiteral("16"));
        c.apply();
        EXPECT_EQ(shown(), c.want);
        form->chkTypeA->setChecked(false);
        form->chkTypeB->setChecked(false);
        // The box's 32.00 is the line's discount again, shown off its listed 160.00.
        EXPECT_EQ(shown(), "128.00|16||64 160.00|32.00|128.00");
    }
}

TEST_F(frmEmployeeDiscountsTest, TheNextPatientStartsWithoutTheLastOnesType) {
    // `ClearAll` at the end of the first pass leaves a cleared form for the second, so both types
    // are checked on the same screen.
    for (const bool typeA : {true, false}) {
        SCOPED_TRACE(typeA ? "type A" : "type B");
        line(1, QStringLiteral("100"));
        if (typeA)
            applyA(1);
        else
            applyB(1, 2);
        form->ClearAll();
        EXPECT_FALSE(form->chkTypeA->isChecked());
        EXPECT_FALSE(form->chkTypeB->isChecked());
        // With type B unticked, B's Apply button must be disabled again.
        EXPECT_FALSE(form->cmdApplyB->isEnabled());
        EXPECT_EQ(form->cmbA->currentIndex(), 0);
        EXPECT_EQ(form->cmbB1->currentIndex(), 0);
        EXPECT_EQ(form->txtDiscount->text(), "0");
    }
}

TEST_F(frmEmployeeDiscountsTest, QVHAutomaticEmployeeDiscountWithVAT) {
    gSiteCode = QStringLiteral("QVH");
    gDiscountEmployee = 10;
    gDiscountVAT = 12;
    line(1, QStringLiteral("110"));
    // Column 15 is set on row 1 only; row 2 has a fixed price of 25 and row 3 is MDRP, which this
    // computation discounts unlike types A and B.
    form->flexMSEntry->setTextMatrix(1, 15, QStringLiteral("10"));
    line(2, QStringLiteral("75"), QStringLiteral("0"), QStringLiteral("25"));  // fixed price: untouched
    line(3, QStringLiteral("50"), QStringLiteral("1"));                         // MDRP: discounted here
    form->ComputeAllDiscountsQVH();
    EXPECT_EQ(cells(1), "112.00|*|10.00");
    EXPECT_EQ(cells(2), "75||");
    EXPECT_EQ(cells(3), "50.40|*|5.00");
    // The totals agree with the rows: 112.00 + 75 + 50.40 is 237.40 net, and adding the 15.00
    // discount gives 252.40 gross.
    EXPECT_EQ(form->lblNet->text(), " 237.40");
    EXPECT_EQ(form->lblDiscount->text(), " 15.00");
    EXPECT_EQ(form->lblGross->text(), " 252.40");

    // Mark-up-group pricing: the saving against the regular amount, the amount kept.
    gMarkUpGroup = true;
    form->flexMSEntry->setTextMatrix(1, 8, QStringLiteral("134.40"));
    form->flexMSEntry->setTextMatrix(1, 21, QStringLiteral("145.60"));
    form->ComputeAllDiscountsQVH();
    // The discount is the regular amount in column 21 less the amount kept: 145.60 − 134.40 =
    // 11.20.
    EXPECT_EQ(cells(1), "134.40|*|11.20");
}

// The box prices only the senior items: a line of another item keeps its price, and the totals
// show no discount of the box beside it.
TEST_F(frmEmployeeDiscountsTest, PercentageBox) {
    form->txtDiscount->setEnabled(true);
    line(1, QStringLiteral("500"));
    form->txtDiscount->setFocus();
    form->txtDiscount->clear();
    // Typing drops the non-digits, so "1a0%" leaves "10" in the box.
    test::typeText(form->txtDiscount, "1a0%");
    EXPECT_EQ(form->txtDiscount->text(), "10");
    // The line is not a senior item, so leaving the box at 10 % keeps its 500.00 and the discount
    // shows as " 00.00".
    form->discounts()->txtDiscount_LostFocus();
    EXPECT_EQ(form->lblDiscount->text(), " 00.00");
    EXPECT_EQ(form->lblNet->text(), " 500.00");
    EXPECT_EQ(form->lblGross->text(), " 500.00");
    form->txtDiscount->setText(QStringLiteral("150"));
    // 150 is over 100, so validation fails before any focus change is tried.
    EXPECT_FALSE(form->discounts()->txtDiscount_Validate());
    // Leaving the box with it is refused, naming the box; the totals stay as they were.
    form->flexMSEntry->setFocus();
    // Processing events lets the focus change run the box's validation, which shows the message
    // and keeps the focus in the box.
    QApplication::processEvents();
    EXPECT_EQ(platform.messages->last().text, "Discount must be a number from 0 to 100.");
    EXPECT_TRUE(form->txtDiscount->hasFocus());
    EXPECT_EQ(form->lblNet->text(), " 500.00");
}

} // namespace
} // namespace qx
