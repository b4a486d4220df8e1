/*
 * Checks the cash sale's discounts on a single priced line. It covers the senior discount, the
 * at-cost price, the other discount with its typed rate and spinner, and the type A and type B
 * rates listed in tbPharmaDiscounts. The fixture inserts rates 10 (type A and B) and 5 (type B
 * only), opens the form, and writes one line straight into the grid. Each test then ticks boxes or
 * clicks buttons and reads the line's cells and labels. Where a box asks before it changes, the
 * scripted answers decide whether the change goes through.
 */
#include "CashSaleFixture.h"
#include "charging/TypeABDiscounts.h"

#include "charging/CashMoney.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

using C = frmEntryCash;

// One priced line: in-patient 100.00, out-patient 110.00, unit cost 60.00, quantity 2.
class frmEntryCashDiscountsTest : public CashSaleTest {
protected:
    // Rewrites the grid to a header and one line, so every test starts from the same amounts: 2 x
    // 110.00 = 220.00. The discountable mark in colDiscountable decides whether the senior
    // discount reaches the line.
    void openWithLine(bool discountable = true) {
        db().execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (10, 1, 1), (5, 0, 1)"));
        open();
        grid()->setRows(2);
        const auto set = [&](int col, const char* text) { grid()->setTextMatrix(1, col, QString::fromLatin1(text)); };
        set(C::colCode, "1001");
        set(C::colQuantity, "2");
        set(C::colPriceIn, "100");
        set(C::colPriceOut, "110");
        set(C::colUnitCost, "60");
        set(C::colDiscountable, discountable ? "*" : "");
        set(C::colUnitPrice, "110.00");
        set(C::colAmount, "220.00");
        set(C::colEntryAmount, "220.00");
        grid()->setRow(1);
        grid()->setCol(C::colCode);
    }
    // Ticks or unticks a box as a click does.
    static void click(QCheckBox* box) { box->click(); }
};

TEST_F(frmEntryCashDiscountsTest, DiscountArithmetic) {
    EXPECT_EQ(FormatSaleAmount(Discounted(100, 20)), QStringLiteral("80.00"));
    // 29.00 is 10% of 200 (20) followed by 5% of the remaining 180 (9). 24.00 is 12% of 200.
    EXPECT_EQ(FormatSaleAmount(TypeABDiscountOf(200, {false, 0, 10, 5}, true)), QStringLiteral("29.00"));
    EXPECT_EQ(FormatSaleAmount(TypeABDiscountOf(200, {true, 12, 10, 5}, true)), QStringLiteral("24.00"));
    EXPECT_EQ(FormatSaleTotal(1234567.5), QStringLiteral("1,234,567.50"));
}

TEST_F(frmEntryCashDiscountsTest, SeniorRepricesDiscountableLines) {
    // 80.00 matches the in-patient price 100.00 less 20%, and 48.00 matches the unit cost 60.00
    // less 20%. Each amount is twice the price, and a repriced line gets a "*" after its number.
    struct Case { const char* name; bool discountable; bool atCost; const char* price; const char* amount; const char* number; };
    const Case cases[] = {
        {"senior", true, false, "80.00", "160.00", " 1*"},
        {"not discountable", false, false, "110.00", "220.00", " 1"},
        {"at cost with senior", true, true, "48.00", "96.00", " 1*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWithLine(c.discountable);
        click(form->chkSenior);
        if (c.atCost)
            click(form->chkAtCost);
        EXPECT_EQ(cell(1, C::colUnitPrice), QString::fromLatin1(c.price));
        EXPECT_EQ(cell(1, C::colAmount), QString::fromLatin1(c.amount));
        EXPECT_EQ(cell(1, C::colNumber), QString::fromLatin1(c.number));
        // While the senior discount is ticked, the other discount cannot be chosen.
        EXPECT_FALSE(form->chkEmployee->isEnabled());
    }
    openWithLine();
    click(form->chkSenior);
    // Unticking restores the out-patient price, removes the mark, and lets the other discount be
    // chosen again.
    click(form->chkSenior);
    EXPECT_EQ(cell(1, C::colUnitPrice), QStringLiteral("110.00"));
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("220.00"));
    EXPECT_EQ(cell(1, C::colNumber), QStringLiteral(" 1"));
    EXPECT_TRUE(form->chkEmployee->isEnabled());
}

TEST_F(frmEntryCashDiscountsTest, OtherDiscountOnMarkedLines) {
    // The line is not discountable, yet the other discount still reaches it: 110.00 less 10% is
    // 99.00, and 198.00 for two.
    openWithLine(false);
    click(form->chkEmployee);
    EXPECT_TRUE(form->txtOtherDesc->isEnabled());
    EXPECT_FALSE(form->chkSenior->isEnabled());
    form->txtOtherDesc->setText(QStringLiteral("10"));
    ASSERT_TRUE(form->cmdDiscount->isEnabled());
    form->cmdDiscount->click();
    EXPECT_EQ(form->cmdDiscount->text(), QStringLiteral("OK"));
    EXPECT_EQ(cell(1, C::colUnitPrice), QStringLiteral("99.00"));
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("198.00"));
    EXPECT_EQ(cell(1, C::colNumber), QStringLiteral(" 1*"));
    // A double click on the code cell takes the mark off again.
    form->flexMSEntry_DblClick(C::colCode);
    EXPECT_TRUE(cell(1, C::colLineMark).isEmpty());
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("220.00"));
    EXPECT_EQ(cell(1, C::colNumber), QStringLiteral(" 1"));
}

TEST_F(frmEntryCashDiscountsTest, IgnoringTheTypedRate) {
    // Unticking Other Discount with a typed rate: No keeps it, Yes drops the rate and the marks.
    openWithLine();
    click(form->chkEmployee);
    form->txtOtherDesc->setText(QStringLiteral("10"));
    form->cmdDiscount->click();
    platform.messages->answer(vbNo);
    click(form->chkEmployee);
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("You have entered the discount rate. Are you sure to ignore?"));
    EXPECT_TRUE(form->chkEmployee->isChecked());
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("198.00"));
    platform.messages->answer(vbYes);
    click(form->chkEmployee);
    EXPECT_FALSE(form->chkEmployee->isChecked());
    EXPECT_TRUE(form->txtOtherDesc->text().isEmpty());
    EXPECT_TRUE(cell(1, C::colLineMark).isEmpty());
    EXPECT_EQ(cell(1, C::colNumber), QStringLiteral(" 1"));
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("220.00"));

    // At Cost with a typed rate: No unticks it again, Yes locks the discounts.
    openWithLine();
    form->txtOtherDesc->setText(QStringLiteral("5"));
    platform.messages->answer(vbNo);
    click(form->chkAtCost);
    EXPECT_FALSE(form->chkAtCost->isChecked());
    EXPECT_EQ(form->txtOtherDesc->text(), QStringLiteral("5"));
    platform.messages->answer(vbYes);
    click(form->chkAtCost);
    EXPECT_TRUE(form->chkAtCost->isChecked());
    EXPECT_FALSE(form->Frame2->isEnabled());
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("120.00"));

    // Senior with a typed rate: No leaves it unticked.
    openWithLine();
    form->txtOtherDesc->setText(QStringLiteral("5"));
    platform.messages->answer(vbNo);
    click(form->chkSenior);
    EXPECT_FALSE(form->chkSenior->isChecked());
    platform.messages->answer(vbYes);
    click(form->chkSenior);
    EXPECT_TRUE(form->chkSenior->isChecked());
    // Accepting senior clears the typed rate, and the line gets the senior price, 160.00 for two.
    EXPECT_TRUE(form->txtOtherDesc->text().isEmpty());
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("160.00"));
}

TEST_F(frmEntryCashDiscountsTest, RateSpinnerAndItsLimit) {
    openWithLine();
    click(form->chkEmployee);
    form->txtOtherDesc->setText(QStringLiteral("99"));
    // The spinner goes from 99 to "100 %". The next step up is refused with a message and the text
    // stays at 100.
    emit form->udOtherDisc->upClick();
    EXPECT_EQ(form->txtOtherDesc->text(), QStringLiteral("100 %"));
    emit form->udOtherDisc->upClick();
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Sorry, discount must not exceed 100%."));
    EXPECT_EQ(form->txtOtherDesc->text(), QStringLiteral("100 %"));
    form->txtOtherDesc->setText(QStringLiteral("1"));
    // One step down from 1 leaves the box empty.
    emit form->udOtherDisc->downClick();
    EXPECT_TRUE(form->txtOtherDesc->text().isEmpty());

    // A typed rate above 100 is refused as it is typed.
    platform.messages->clear();
    form->txtOtherDesc->setText(QStringLiteral("10"));
    form->txtOtherDesc->setCursorPosition(2);
    // Typing "1" after "10" would make 101, so the key is refused and the text stays "10".
    typeText(form->txtOtherDesc, QStringLiteral("1"));
    EXPECT_EQ(form->txtOtherDesc->text(), QStringLiteral("10"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Sorry, discount must not exceed 100%."));
    // So is a number too large to hold, given at once (a paste, an input method).
    platform.messages->clear();
    form->txtOtherDesc->clear();
    // One key event carries 400 nines at once, far too large for any number. It is refused, and
    // the box stays empty.
    QKeyEvent page(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QString(400, u'9'));
    QApplication::sendEvent(form->txtOtherDesc, &page);
    EXPECT_EQ(form->txtOtherDesc->text(), QString());
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Sorry, discount must not exceed 100%."));
}

// The cash sale takes the listed rates as every other screen does, never rounded to whole numbers.
TEST_F(frmEntryCashDiscountsTest, TypeRatesAreTheListedRates) {
    // These rates are added to the fixture's 10 and 5, so the lists offer fractional rates
    // alongside whole ones.
    db().execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (7.5, 1, 0), (2.5, 0, 1), "
                                "(12.5, 1, 0)"));
    struct Case { const char* name; bool typeA; const char* a; const char* b1; const char* b2; const char* discount; };
    const Case cases[] = {
        {"type A 7.5%", true, "7.5%", "", "", "15.00"},
        {"type A 12.5%, listed whole", true, "12.5%", "", "", "25.00"},
        {"type B 10% then 2.5%", false, "", "10%", "2.5%", "24.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWithLine();
        grid()->setTextMatrix(1, C::colEntryAmount, QStringLiteral("200.00"));
        click(c.typeA ? form->chkTypeA : form->chkTypeB);
        const auto choose = [](QComboBox* list, const char* rate) {
            if (*rate)
                list->setCurrentIndex(list->findText(QString::fromLatin1(rate)));
            ASSERT_TRUE(!*rate || list->currentText() == QString::fromLatin1(rate)) << rate;
        };
        choose(form->cmbA, c.a);
        choose(form->cmbB1, c.b1);
        choose(form->cmbB2, c.b2);
        (c.typeA ? form->cmdApplyA : form->cmdApplyB)->click();
        EXPECT_EQ(cell(1, C::colTypeDiscount), QString::fromLatin1(c.discount));
        // The form is closed because the next case's openWithLine() opens it again.
        form->close();
    }
}

TEST_F(frmEntryCashDiscountsTest, TypeAAndTypeB) {
    openWithLine();
    grid()->setTextMatrix(1, C::colEntryAmount, QStringLiteral("200.00"));
    click(form->chkTypeB);
    EXPECT_TRUE(form->TypeB->isEnabled());
    form->cmbB1->setCurrentIndex(1);  // 10%
    form->cmbB2->setCurrentIndex(0);  // 5%
    form->cmdApplyB->click();
    // 10% of 200 is 20, plus 5% of 180 is 9, giving 29.00. The amount becomes 200 - 29 = 171.00,
    // and the line keeps 220.00 as its amount before the type discounts.
    EXPECT_EQ(cell(1, C::colTypeDiscount), QStringLiteral("29.00"));
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("171.00"));
    EXPECT_EQ(cell(1, C::colBeforeTypeDiscount), QStringLiteral("220.00"));
    EXPECT_EQ(cell(1, C::colLineMark), QStringLiteral("*"));
    EXPECT_EQ(form->lblDiscount->text(), QStringLiteral("29.00"));
    // Ticking type A unticks B, whose discounts come off: the line has the amount it had before them.
    click(form->chkTypeA);
    EXPECT_FALSE(form->chkTypeB->isChecked());
    EXPECT_FALSE(form->TypeB->isEnabled());
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("220.00"));
    EXPECT_TRUE(cell(1, C::colLineMark).isEmpty());
    EXPECT_FALSE(form->lblDiscount->isVisible());
    // The only type A rate the fixture lists is 10, so 200.00 less 10% gives 180.00.
    form->cmdApplyA->click();
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("180.00"));
    // Unticking type A restores 220.00 and disables its Apply button.
    click(form->chkTypeA);
    EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("220.00"));
    EXPECT_FALSE(form->cmdApplyA->isEnabled());
}

} // namespace
} // namespace qx::test
