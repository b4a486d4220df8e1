/*
 * Checks the cash-sale screen's row checks, its total and discount label, tendered cash and
 * change, and ClearAll. Rather than choosing drugs, each test writes grid cells directly through
 * openWith, fill and blank, then calls the screen's checks or drives the cash box with focus
 * changes and Return.
 */
#include "CashSaleFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx::test {
namespace {

using C = frmEntryCash;

class frmEntryCashTotalsTest : public CashSaleTest {
protected:
    // A screen of `lines` rows, each a complete line unless the test changes it.
    void openWith(int lines) {
        // open() runs first, then the grid is cut to a header plus `lines` rows, each 2 units at
        // 10.00.
        open();
        grid()->setRows(lines + 1);
        for (int row = 1; row <= lines; ++row)
            fill(row, QStringLiteral("I%1").arg(row), QStringLiteral("2"), QStringLiteral("10.00"));
    }
    void fill(int row, const QString& code, const QString& quantity, const QString& amount) {
        // Number, code, quantity and amount are written and no waiting mark, which is enough for
        // canSave to pass.
        grid()->setTextMatrix(row, C::colNumber, Str(row));
        grid()->setTextMatrix(row, C::colCode, code);
        grid()->setTextMatrix(row, C::colQuantity, quantity);
        grid()->setTextMatrix(row, C::colAmount, amount);
    }
    void blank(int row) {
        // Starts at column 1, so column 0 keeps what it held.
        for (int col = 1; col < grid()->cols(); ++col)
            grid()->setTextMatrix(row, col, QString());
    }
};

TEST_F(frmEntryCashTotalsTest, RowChecks) {
    openWith(5);
    EXPECT_TRUE(form->canSave());
    EXPECT_TRUE(form->NoSaveRows().isEmpty());

    blank(4);
    // One blank row blocks saving yet is not named in NoSaveRows; BlankRows counts it.
    EXPECT_FALSE(form->canSave());
    EXPECT_TRUE(form->NoSaveRows().isEmpty());
    EXPECT_EQ(form->BlankRows(), 1);

    grid()->setTextMatrix(3, C::colQuantity, QStringLiteral("0"));
    grid()->setTextMatrix(5, C::colWaiting, QStringLiteral("*"));
    // Row 3 with quantity 0 and row 5 still waiting are both listed, each number two characters
    // wide and joined by ", ".
    EXPECT_EQ(form->NoSaveRows(), QStringLiteral(" 3,  5"));
    grid()->setTextMatrix(2, C::colCode, QString());
    EXPECT_FALSE(form->CanSaveRow(2));
    EXPECT_TRUE(form->CanSaveRow(1));
}

TEST_F(frmEntryCashTotalsTest, TotalAndTheDiscountLabel) {
    openWith(3);
    // 3 lines × 10.00.
    EXPECT_EQ(form->TotalCharges(), QStringLiteral("30.00"));
    EXPECT_FALSE(form->lblDiscount->isVisible());
    grid()->setTextMatrix(1, C::colAmount, QStringLiteral("1234.5"));
    grid()->setTextMatrix(1, C::colTypeDiscount, QStringLiteral("10.00"));
    grid()->setTextMatrix(2, C::colTypeDiscount, QStringLiteral("5.50"));
    // 1234.5 + 10 + 10 = 1,254.50, so the type discounts are not subtracted; they are summed into
    // the label instead, 10.00 + 5.50 = 15.50, which becomes visible.
    EXPECT_EQ(form->TotalCharges(), QStringLiteral("1,254.50"));
    EXPECT_TRUE(form->lblDiscount->isVisible());
    EXPECT_EQ(form->lblDiscount->text(), QStringLiteral("15.50"));
}

TEST_F(frmEntryCashTotalsTest, TenderedCashAndChange) {
    openWith(1);
    form->lblTotal->setText(QStringLiteral("1,250.00"));
    form->txtCash->setFocus();
    QApplication::processEvents();
    form->txtCash->setText(QStringLiteral("1000"));
    pressKey(form->txtCash, Qt::Key_Return, QStringLiteral("\r"));
    // 1000 is below the 1,250.00 total.
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Amount is greater than tendered cash."));
    EXPECT_TRUE(form->lblChange->text().isEmpty());

    form->txtCash->setText(QStringLiteral("2000"));
    pressKey(form->txtCash, Qt::Key_Return, QStringLiteral("\r"));
    // 2000 − 1,250.00 = 750.00, and no box beyond the first appeared.
    EXPECT_EQ(form->lblChange->text(), QStringLiteral("750.00"));
    EXPECT_EQ(platform.messages->boxes().size(), 1u);

    // Leaving shows the amount formatted; coming back gives the plain number to edit.
    form->txtCash->setText(QStringLiteral("1500"));
    form->cmdClose->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->txtCash->text(), QStringLiteral("1,500.00"));
    form->txtCash->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(form->txtCash->text(), QStringLiteral("1500"));
}

// Tendered cash is a number within 0 and what an amount column holds: anything else is refused
// by name with the focus kept and no change shown, and leaving keeps it as typed; an amount
// below the total shows no change either, not the one of an earlier amount.
TEST_F(frmEntryCashTotalsTest, TenderedCashWithinZeroAndTheColumn) {
    struct Case {
        const char* typed;
        const char* message;
        const char* change;
        const char* left;  // the box after leaving it
    };
    // 99999999.99 is accepted, leaving 99,999,999.99 − 1,250.00 = 99,998,749.99 change, while one
    // cent more, 100000000, is refused.
    const Case cases[] = {
        {"-2000", "Tendered Cash is invalid.", "", "-2000"},
        {"abc", "Tendered Cash is invalid.", "", "abc"},
        {"1e300", "Tendered Cash is invalid.", "", "1e300"},
        {"100000000", "Tendered Cash is invalid.", "", "100000000"},
        {"1000", "Amount is greater than tendered cash.", "", "1,000.00"},
        {"99999999.99", "", "99,998,749.99", "99,999,999.99"},
        {"1,500", "", "250.00", "1,500.00"},
    };
    openWith(1);
    form->lblTotal->setText(QStringLiteral("1,250.00"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each pass first tenders 2000 for a change of 750.00, so an empty change after the case
        // shows the earlier change was cleared.
        form->txtCash->setText(QStringLiteral("2000"));
        form->txtCash->setFocus();
        QApplication::processEvents();
        pressKey(form->txtCash, Qt::Key_Return, QStringLiteral("\r"));
        ASSERT_EQ(form->lblChange->text(), "750.00");
        // Cleared so only the case's own box is compared.
        platform.messages->clear();
        form->txtCash->setFocus();
        form->txtCash->setText(QString::fromLatin1(c.typed));
        pressKey(form->txtCash, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(platform.messages->boxes().empty() ? QString() : platform.messages->last().text, c.message);
        EXPECT_EQ(form->lblChange->text(), c.change);
        if (*c.message) {
            EXPECT_TRUE(form->txtCash->hasFocus());
        }
        form->cmdClose->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(form->txtCash->text(), c.left);
    }
}

TEST_F(frmEntryCashTotalsTest, ClearAllResetsTheScreen) {
    openWith(2);
    form->lblTotal->setText(QStringLiteral("20.00"));
    form->txtCash->setText(QStringLiteral("50"));
    form->chkSenior->setChecked(true);
    form->ClearAll(true);
    // Row numbers survive the clearing while the other cells are emptied.
    EXPECT_EQ(cell(2, C::colNumber), QStringLiteral(" 2"));
    EXPECT_TRUE(cell(2, C::colCode).isEmpty());
    // Unticking Senior Citizen reprices last, so the total shows the emptied grid's.
    EXPECT_EQ(form->lblTotal->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(form->txtCash->text().isEmpty());
    EXPECT_FALSE(form->chkSenior->isChecked());
    // The slip returns to the first number, PH00000001.
    EXPECT_EQ(form->lblCSSlip->text(), QStringLiteral(" PH00000001"));
}

} // namespace
} // namespace qx::test
