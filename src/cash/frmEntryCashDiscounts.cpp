// Discounts of the cash-sale screen: senior citizen, the other discount on marked lines, the sale at
// cost, and the discount types A and B, with the repricing each of them starts.
#include "cash/frmEntryCash.h"

#include "charging/TypeABDiscounts.h"
#include "charging/CashMoney.h"
#include "charging/ChargeGrid.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/UpDown.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
// The question asked when a choice would throw away a rate typed in the other-discount box.
const QString kIgnoreRateQuestion = QStringLiteral("You have entered the discount rate. Are you sure to ignore?");

} // namespace

// Trims the box and drops every percent sign before reading it, so "12 %" reads as 12; callers
// count a result above 0 as a typed rate.
double frmEntryCash::typedOtherRate() const {
    return Val(Trim(txtOtherDesc->text()).remove(QLatin1Char('%')));
}

// Only a Yes answer lets the choice go ahead; any other answer keeps the typed rate.
bool frmEntryCash::askIgnoreTypedRate() {
    return MsgBox(kIgnoreRateQuestion, vbQuestion + vbYesNo, QStringLiteral("MESSAGE")) == vbYes;
}

// Prices every line from its base prices: the plain out-patient price, then the discounted price on
// the lines the pass applies to. The marked-rows pass (the typed rate) leaves the line numbers alone.
// A line carrying a type discount keeps it: the repricing becomes the amount it goes back to when the
// type discount is taken off.
void frmEntryCash::repriceRows(double rate, bool markedRowsOnly, bool markRows) {
    // The boxes are read once for the whole pass. Senior is tested before Other, so Senior wins if
    // both are ticked, and At Cost puts the unit cost in place of both price columns.
    const bool senior = chkSenior->isChecked();
    const bool other = chkEmployee->isChecked();
    const bool atCost = chkAtCost->isChecked();
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        const auto number = [&](int col) { return ToDouble(flexMSEntry->textMatrix(row, col)); };
        // Senior starts from the in-patient price and Other from the out-patient price. For
        // example, with in 100, out 120 and quantity 2, a senior line gets Discounted(100, rate)
        // and Discounted(200, rate), while an undiscounted line shows 120 and 240.
        const double basePrice = atCost ? number(colUnitCost) : number(colPriceIn);
        const double unitPrice = atCost ? number(colUnitCost) : number(colPriceOut);
        const double quantity = Val(flexMSEntry->textMatrix(row, colQuantity));
        double price = unitPrice;
        double amount = quantity * unitPrice;
        const bool typeDiscounted = carriesTypeDiscount(row);
        // The full pass uses the drug's discountable mark, and the marked-rows pass uses the line
        // mark that the % button toggles. On a type-discounted line the line mark is the type
        // discount's own star, so markedForOtherDiscount gives the real mark instead.
        QString mark = flexMSEntry->textMatrix(row, markedRowsOnly ? colLineMark : colDiscountable);
        if (markedRowsOnly && typeDiscounted)
            mark = markedForOtherDiscount(row) ? QStringLiteral("*") : QString();
        // This stays false when a line is marked but neither box is ticked; the full pass then
        // writes the bare line number, which drops an earlier star.
        bool discounted = false;
        if (mark == QLatin1String("*")) {
            if (senior) {
                price = Discounted(basePrice, rate);
                amount = Discounted(quantity * basePrice, rate);
                discounted = true;
            } else if (other) {
                price = Discounted(unitPrice, rate);
                amount = Discounted(quantity * unitPrice, rate);
                discounted = true;
            }
            // Only the full pass rewrites the number cell, with a star added after it when the
            // line was discounted.
            if (markRows)
                flexMSEntry->setTextMatrix(row, colNumber, Str(row) + (discounted ? QStringLiteral("*") : QString()));
        }
        // A price or amount of zero or less shows as a blank cell, not as 0.00.
        flexMSEntry->setTextMatrix(row, colUnitPrice, price > 0 ? FormatSaleAmount(price) : QString());
        // The type discount itself is not worked out again here. The line keeps its net amount in
        // colAmount, which applyTypeDiscount took from colEntryAmount.
        flexMSEntry->setTextMatrix(row, typeDiscounted ? colBeforeTypeDiscount : colAmount,
                                   amount > 0 ? FormatSaleAmount(amount) : QString());
    }
    // The totals are worked out once, after every line has been priced.
    refreshTotals();
}

// A non-empty type-discount cell is the only sign of a type discount. applyTypeDiscount fills that
// cell and RemoveDiscounts blanks it.
bool frmEntryCash::carriesTypeDiscount(int row) const {
    return !flexMSEntry->textMatrix(row, colTypeDiscount).isEmpty();
}

// The type discount marks every line it takes; the other discount's own mark shows after the line
// number while Other Discount is ticked.
bool frmEntryCash::markedForOtherDiscount(int row) const {
    // Without a type discount, the line mark is the other discount's own mark.
    if (!carriesTypeDiscount(row))
        return flexMSEntry->textMatrix(row, colLineMark) == QLatin1String("*");
    // While a type discount holds the line mark, the star after the line number stands in for the
    // other discount's mark. It counts only while Other Discount is ticked.
    return chkEmployee->isChecked() && Trim(flexMSEntry->textMatrix(row, colNumber)).endsWith(u'*');
}

void frmEntryCash::DiscountItems() {
    // With neither box ticked the rate stays 0. repriceRows then applies no discount at all,
    // because both of its branches need a ticked box.
    double rate = 0;
    if (chkSenior->isChecked())
        rate = gCashSeniorDiscountRate;
    else if (chkEmployee->isChecked())
        rate = gCashOtherDiscountRate;
    // A full pass: it uses the discountable mark and rewrites the line numbers.
    repriceRows(rate, false, true);
}

// Uses the rate typed by the clerk, not gCashOtherDiscountRate, and leaves the line numbers as
// they are.
void frmEntryCash::OtherDiscountItems() { repriceRows(typedOtherRate(), true, false); }

// Returns only the discount amount; applyTypeDiscount subtracts it from the entry amount itself.
double frmEntryCash::ComputeDiscount(double amount) const {
    // Type A is a plain percentage on the cash sale.
    return TypeABDiscountOf(amount, {chkTypeA->isChecked(), ListedRate(cmbA), ListedRate(cmbB1), ListedRate(cmbB2)}, true);
}

// Each line is handled on its own. Lines with no entry amount are skipped inside
// applyTypeDiscount.
void frmEntryCash::ComputeAllDiscounts() {
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        applyTypeDiscount(row);
    refreshTotals();
}

// A second Apply keeps the amount the line had before the first, so that taking the discount off
// still gives that amount back.
void frmEntryCash::applyTypeDiscount(int row) {
    // The discount is taken from the entry amount that priceLine stored, not from the current
    // amount. A senior or other discount on the line is replaced: an entry of 200 with a discount
    // of 20 gives an amount of 180.00 and a type discount of 20.00.
    const double entryAmount = Val(flexMSEntry->textMatrix(row, colEntryAmount));
    // Blank and zero lines get no type discount. The negated test also turns away a value that is
    // not a number.
    if (!(entryAmount > 0))
        return;
    // Only the first Apply saves the amount from before the discount.
    if (!carriesTypeDiscount(row))
        flexMSEntry->setTextMatrix(row, colBeforeTypeDiscount, flexMSEntry->textMatrix(row, colAmount));
    const double discount = ComputeDiscount(entryAmount);
    flexMSEntry->setTextMatrix(row, colAmount, Format(entryAmount - discount, QStringLiteral("########0.00")));
    flexMSEntry->setTextMatrix(row, colTypeDiscount, Format(discount, QStringLiteral("########0.00")));
    // This star fills the same cell the other discount uses for its mark. markedForOtherDiscount
    // tells the two apart from then on.
    flexMSEntry->setTextMatrix(row, colLineMark, QStringLiteral("*"));
}

// Each line gets back the amount it had just before the type discount (a senior or other discount
// included) and the other discount's mark it had.
void frmEntryCash::RemoveDiscounts() {
    // Lines without a type discount are left untouched.
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        if (!carriesTypeDiscount(row))
            continue;
        // This is read before the cells are cleared. Once the type-discount cell is blank, the
        // line would read its type-discount star as the other discount's mark.
        const bool marked = markedForOtherDiscount(row);
        flexMSEntry->setTextMatrix(row, colAmount, flexMSEntry->textMatrix(row, colBeforeTypeDiscount));
        for (int col : {colBeforeTypeDiscount, colTypeDiscount})
            flexMSEntry->setTextMatrix(row, col, QString());
        flexMSEntry->setTextMatrix(row, colLineMark, marked ? QStringLiteral("*") : QString());
    }
    refreshTotals();
}

// Senior and Other exclude each other. Ticking Senior clears the typed rate, unticks Other through
// its own handler and then disables Other.
void frmEntryCash::chkSenior_Click() {
    unhandledErrorGuard([&] {
        if (chkSenior->isChecked()) {
            // If the clerk keeps the typed rate, the box is unticked and the handler runs again.
            // Its unticked branch enables Other, hides the labels and reprices before focus goes
            // back to the rate box.
            if (typedOtherRate() > 0 && !askIgnoreTypedRate()) {
                chkSenior->setChecked(false);
                chkSenior_Click();
                if (txtOtherDesc->isEnabled())
                    txtOtherDesc->setFocus(Qt::OtherFocusReason);
                DiscountItems();
                return;
            }
            // The rate is cleared before Other is unticked, so chkEmployee_Click finds no typed
            // rate and does not ask the question a second time.
            txtOtherDesc->clear();
            if (chkEmployee->isChecked()) {
                chkEmployee->setChecked(false);
                chkEmployee_Click();
            }
            chkEmployee->setEnabled(false);
            lblDiscountTitle->show();
            lblDiscount->show();
        } else {
            // Other is enabled again only when its configured rate is above 0.
            chkEmployee->setEnabled(gCashOtherDiscountRate > 0);
            lblDiscountTitle->hide();
            lblDiscount->hide();
        }
        // Reprices with the senior rate, or with 0 once Senior is unticked.
        DiscountItems();
    });
}

void frmEntryCash::chkEmployee_Click() {
    unhandledErrorGuard([&] {
        // Ticking Other locks At Cost and Senior and opens the rate box and its spinner.
        if (chkEmployee->isChecked()) {
            chkAtCost->setEnabled(false);
            chkSenior->setEnabled(false);
            txtOtherDesc->setEnabled(true);
            udOtherDisc->setEnabled(true);
            const int row = flexMSEntry->row();
            // The % button is enabled only when the current row is a filled line and a rate is
            // already typed; otherwise txtOtherDesc_Change enables it later.
            if (row > 0 && !BlankRow(row) && typedOtherRate() > 0)
                cmdDiscount->setEnabled(true);
            lblDiscountTitle->show();
            lblDiscount->show();
            txtOtherDesc->setFocus(Qt::OtherFocusReason);
        } else if (typedOtherRate() > 0) {
            if (askIgnoreTypedRate()) {
                chkAtCost->setEnabled(true);
                chkSenior->setEnabled(gCashSeniorDiscountRate > 0);
                txtOtherDesc->setEnabled(false);
                udOtherDisc->setEnabled(false);
                cmdDiscount->setEnabled(false);
                cmdDiscount->setText(QStringLiteral("%"));
                lblDiscountTitle->hide();
                lblDiscount->hide();
                txtOtherDesc->clear();
                // Lines that carried a line mark get their bare number back. The line mark is then
                // cleared on every line, type-discounted lines included.
                for (int row = 1; row < flexMSEntry->rows(); ++row) {
                    if (flexMSEntry->textMatrix(row, colLineMark) == QLatin1String("*"))
                        flexMSEntry->setTextMatrix(row, colNumber, Str(row));
                    flexMSEntry->setTextMatrix(row, colLineMark, QString());
                }
            } else {
                // A No answer ticks the box again and runs the handler again, so its ticked branch
                // puts the controls back as they were.
                chkEmployee->setChecked(true);
                chkEmployee_Click();
                if (txtOtherDesc->isEnabled())
                    txtOtherDesc->setFocus(Qt::OtherFocusReason);
            }
        } else {
            chkAtCost->setEnabled(true);
            chkSenior->setEnabled(gCashSeniorDiscountRate > 0);
            txtOtherDesc->setEnabled(false);
            udOtherDisc->setEnabled(false);
            cmdDiscount->setEnabled(false);
            lblDiscountTitle->hide();
            lblDiscount->hide();
            txtOtherDesc->clear();
        }
        // Runs on every path and reprices the marked lines with whatever rate the box now holds.
        OtherDiscountItems();
    });
}

// Ticking At Cost does not untick a ticked Senior box. DiscountItems then takes the senior
// discount from the unit cost.
void frmEntryCash::chkAtCost_Click() {
    unhandledErrorGuard([&] {
        if (chkAtCost->isChecked()) {
            // Returns without repricing, because the inner call has already run DiscountItems.
            if (typedOtherRate() > 0 && !askIgnoreTypedRate()) {
                chkAtCost->setChecked(false);
                chkAtCost_Click();
                if (txtOtherDesc->isEnabled())
                    txtOtherDesc->setFocus(Qt::OtherFocusReason);
                return;
            }
            Frame2->setEnabled(false);
            chkEmployee->setEnabled(false);
            chkSenior->setEnabled(false);
            txtOtherDesc->clear();
        } else {
            Frame2->setEnabled(true);
            // The two boxes still exclude each other, and a box "Not available" stays disabled.
            chkEmployee->setEnabled(!chkSenior->isChecked() && gCashOtherDiscountRate > 0);
            chkSenior->setEnabled(!chkEmployee->isChecked() && gCashSeniorDiscountRate > 0);
        }
        DiscountItems();
    });
}

// Toggles the other-discount mark on the current line; the button reads OK while the line is
// marked and % while it is not.
void frmEntryCash::cmdDiscount_Click() {
    unhandledErrorGuard([&] {
        const int row = flexMSEntry->row();
        if (cmdDiscount->isEnabled() && row > 0) {
            toggleLineMark(row);
            const bool marked = flexMSEntry->textMatrix(row, colLineMark) == QLatin1String("*");
            cmdDiscount->setText(marked ? QStringLiteral("OK") : QStringLiteral("%"));
        }
        // Reprices even when the button is disabled or no row is current.
        OtherDiscountItems();
    });
}

void frmEntryCash::txtOtherDesc_Change() {
    unhandledErrorGuard([&] {
        const int row = flexMSEntry->row();
        // A rate that rounds to 0, such as 0.4, keeps the button disabled.
        cmdDiscount->setEnabled(Round(typedOtherRate()) > 0 && row > 0 && !BlankRow(row));
    });
}

void frmEntryCash::txtOtherDesc_GotFocus() {
    // The percent sign is taken off for editing and LostFocus puts it back; typedOtherRate strips
    // it in either case.
    txtOtherDesc->setText(Trim(QString(txtOtherDesc->text()).remove(QLatin1Char('%'))));
    txtOtherDesc->selectAll();
}

// The suffix is added whatever the box holds, an empty box included.
void frmEntryCash::txtOtherDesc_LostFocus() { txtOtherDesc->setText(Trim(txtOtherDesc->text()) + QStringLiteral(" %")); }

// Steps the rate up by 1, so 99 becomes 100. A rate of 100 or more is refused with a message.
void frmEntryCash::udOtherDisc_UpClick() {
    unhandledErrorGuard([&] {
        const double rate = typedOtherRate();
        if (rate >= 100) {
            MsgBox(QStringLiteral("Sorry, discount must not exceed 100%."), vbInformation, QStringLiteral("MESSAGE"));
            return;
        }
        txtOtherDesc->setText(Text(rate + 1) + QStringLiteral(" %"));
    });
}

// Steps the rate down by 1 and blanks the box once the result is 0 or less: 1 gives an empty box.
void frmEntryCash::udOtherDisc_DownClick() {
    unhandledErrorGuard([&] {
        double rate = typedOtherRate();
        if (!(rate > 0))
            return;
        rate -= 1;
        txtOtherDesc->setText(rate > 0 ? Text(rate) + QStringLiteral(" %") : QString());
    });
}

// Each list that has entries goes back to its first entry; empty lists are skipped.
void frmEntryCash::resetTypeLists() {
    for (QComboBox* list : {cmbA, cmbB1, cmbB2})
        if (list->count() > 0)
            list->setCurrentIndex(0);
}

// Type A and Type B exclude each other. Ticking A unticks B through its handler, which takes the
// applied discounts off and resets B's lists.
void frmEntryCash::chkTypeA_Click() {
    unhandledErrorGuard([&] {
        if (chkTypeA->isChecked()) {
            if (chkTypeB->isChecked()) {
                chkTypeB->setChecked(false);
                chkTypeB_Click();
            }
            TypeB->setEnabled(false);
            for (QComboBox* list : {cmbB1, cmbB2})
                if (list->count() > 0)
                    list->setCurrentIndex(0);
            TypeA->setEnabled(true);
            cmdApplyA->setEnabled(true);
        } else {
            // Every line's type discount is taken off before the A list is reset.
            TypeA->setEnabled(false);
            cmdApplyA->setEnabled(false);
            RemoveDiscounts();
            if (cmbA->count() > 0)
                cmbA->setCurrentIndex(0);
        }
    });
}

void frmEntryCash::chkTypeB_Click() {
    unhandledErrorGuard([&] {
        if (chkTypeB->isChecked()) {
            // TypeB is enabled before A is unticked, because chkTypeA_Click's unticked branch
            // touches only TypeA's controls.
            TypeB->setEnabled(true);
            if (chkTypeA->isChecked()) {
                chkTypeA->setChecked(false);
                chkTypeA_Click();
            }
            TypeA->setEnabled(false);
            if (cmbA->count() > 0)
                cmbA->setCurrentIndex(0);
            cmdApplyB->setEnabled(true);
        } else {
            TypeB->setEnabled(false);
            cmdApplyB->setEnabled(false);
            for (QComboBox* list : {cmbB1, cmbB2})
                if (list->count() > 0)
                    list->setCurrentIndex(0);
            RemoveDiscounts();
        }
    });
}

// Both Apply buttons run the same pass; ComputeDiscount reads chkTypeA to tell which type applies.
void frmEntryCash::cmdApplyA_Click() {
    unhandledErrorGuard([&] { ComputeAllDiscounts(); });
}

void frmEntryCash::cmdApplyB_Click() {
    unhandledErrorGuard([&] { ComputeAllDiscounts(); });
}

} // namespace qx
