// Totals, row checks, tendered cash and clearing of the cash-sale screen.
#include "cash/frmEntryCash.h"
#include "shell/WorkRights.h"

#include "charging/CashMoney.h"
#include "charging/CashReceipts.h"
#include "charging/ChargeGrid.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/TypedValues.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace qx {

namespace {
// An amount as the screen shows it, thousands separators dropped: its leading number.
double saleAmountOf(const QString& text) { return Val(Trim(QString(text).remove(QLatin1Char(',')))); }

// The tendered cash as typed: nothing typed is none; else a number within 0 and what an amount
// column holds, or nothing.
std::optional<double> tenderedOf(const QString& text) {
    // Commas are removed first, so "1,250.00" reads as 1250.
    const QString plain = Trim(QString(text).remove(QLatin1Char(',')));
    // An empty box means no cash tendered, not a refused amount.
    if (plain.isEmpty())
        return 0.0;
    // Gives no value for text that is not a number within 0 and kLargestAmount.
    return TypedNumber(plain, 0, kLargestAmount);
}
} // namespace

// Sums the net amounts and the type discounts separately. The discount labels are hidden whenever
// no type discount is applied, whatever the Senior and Other handlers did with them.
QString frmEntryCash::TotalCharges() {
    double total = 0;
    double discount = 0;
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        total += Val(flexMSEntry->textMatrix(row, colAmount));
        discount += Val(flexMSEntry->textMatrix(row, colTypeDiscount));
    }
    if (discount > 0) {
        lblDiscountTitle->show();
        lblDiscount->show();
        lblDiscount->setText(FormatSaleTotal(discount));
    } else {
        lblDiscountTitle->hide();
        lblDiscount->hide();
        lblDiscount->clear();
    }
    return FormatSaleTotal(total);
}

// Every repricing ends here, so the total label always follows the grid.
void frmEntryCash::refreshTotals() { lblTotal->setText(TotalCharges()); }

bool frmEntryCash::BlankRow(int row) const { return chargeGrid_->isBlankRow(row, 1); }

int frmEntryCash::BlankRows() const {
    int blank = 0;
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        if (BlankRow(row))
            ++blank;
    return blank;
}

// A complete line is non-blank, has a quantity above 0, is not waiting for a drug and has a code.
bool frmEntryCash::CanSaveRow(int row) const {
    return !BlankRow(row) && Val(flexMSEntry->textMatrix(row, colQuantity)) > 0 &&
           Trim(flexMSEntry->textMatrix(row, colWaiting)) != QLatin1String("*") &&
           !Trim(flexMSEntry->textMatrix(row, colCode)).isEmpty();
}

// Also re-enables Senior and Other for each complete line. The result is true only when every
// line, blank ones included, is complete: a grid of 4 lines with 3 complete gives false.
bool frmEntryCash::canSave() {
    int complete = 0;
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        if (!CanSaveRow(row))
            continue;
        ++complete;
        // Senior Citizen and Other Discount exclude each other; a box "Not available" stays disabled.
        if (chkSenior->isVisible())
            chkSenior->setEnabled(!chkEmployee->isChecked() && gCashSeniorDiscountRate > 0);
        if (chkEmployee->isVisible())
            chkEmployee->setEnabled(!chkSenior->isChecked() && gCashOtherDiscountRate > 0);
    }
    return complete == flexMSEntry->rows() - 1;
}

// Lists the lines that are filled but incomplete, each followed by ", ", with the last separator
// chopped off.
QString frmEntryCash::NoSaveRows() const {
    QString rows;
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        if (!BlankRow(row) && !CanSaveRow(row))
            rows += Str(row) + QStringLiteral(", ");
    if (rows.endsWith(QStringLiteral(", ")))
        rows.chop(2);
    return rows;
}

// A refused amount shows no change; the change is worked out from the total as the label shows it.
void frmEntryCash::ComputeChange() {
    const std::optional<double> tendered = tenderedOf(txtCash->text());
    if (!tendered) {
        lblChange->clear();
        return;
    }
    const double change = *tendered - saleAmountOf(lblTotal->text());
    // The sign is tested on the formatted value, so the change is judged as it would be shown.
    if (saleAmountOf(FormatSaleTotal(change)) < 0)
        lblChange->clear();
    else
        lblChange->setText(Format(change, QStringLiteral("##,###,###0.00")));
}

// Shows the bare number while the box is being edited.
void frmEntryCash::txtCash_GotFocus() {
    unhandledErrorGuard([&] {
        const double tendered = tenderedOf(txtCash->text()).value_or(0);
        if (tendered > 0)
            txtCash->setText(Text(tendered));
        txtCash->setAlignment(Qt::AlignLeft);
        txtCash->selectAll();
    });
}

void frmEntryCash::txtCash_Enter() {
    unhandledErrorGuard([&] {
        const std::optional<double> tendered = tenderedOf(txtCash->text());
        if (!tendered) {
            // No change is shown for an amount that is refused.
            lblChange->clear();
            RefuseTyped(txtCash, QStringLiteral("Tendered Cash is invalid."));
            return;
        }
        // Tendering exactly the total is enough and gives a change of zero.
        if (*tendered >= saleAmountOf(lblTotal->text())) {
            ComputeChange();
            if (cmdPrintSave->isEnabled())
                cmdPrintSave->setFocus(Qt::OtherFocusReason);
        } else {
            lblChange->clear();
            MsgBox(QStringLiteral("Amount is greater than tendered cash."), vbExclamation, QStringLiteral("MESSAGE"));
            txtCash->setFocus(Qt::OtherFocusReason);
        }
    });
}

void frmEntryCash::txtCash_LostFocus() {
    unhandledErrorGuard([&] {
        // A refused amount stays as typed, for the clerk to mend.
        if (const std::optional<double> tendered = tenderedOf(txtCash->text()))
            txtCash->setText(*tendered > 0 ? FormatSaleTotal(*tendered) : QString());
        // Amounts show right-aligned once editing ends.
        txtCash->setAlignment(Qt::AlignRight);
    });
}

void frmEntryCash::ClearAll(bool blnClearAll) {
    mFirstFocus = true;
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        flexMSEntry->setTextMatrix(row, colNumber, Str(row));
        for (int col = 1; col < flexMSEntry->cols(); ++col)
            flexMSEntry->setTextMatrix(row, col, QString());
    }
    HideEntryControls();
    chargeGrid_->setEditorText(QString());

    // The slip number is read first. Only when the employee may write is the number group updated
    // and read again, so the label shows the number after the update. A failure is reported and
    // the clearing goes on.
    tellingErrors([&] {
        TillNumbers::CashNumbers& numbers = SlotComponent(gComponents.gCashNumbers);
        numbers.GetNumbers();
        lblCSSlip->setText(QStringLiteral(" ") + CashReceiptNumber(numbers.CashNumber()));
        if (!WorkingEmployeeMayWrite(*this))
            return;
        numbers.UpdateNumberGroup(Trim(lblCSSlip->text()), QStringLiteral("PH") + Text(numbers.DrugNumber()),
                                  QStringLiteral("SC") + Text(numbers.NonDrugNumber()), gCashReportDate);
        numbers.GetNumbers();
        lblCSSlip->setText(QStringLiteral(" ") + CashReceiptNumber(numbers.CashNumber()));
    });

    // With blnClearAll false, the total, the tendered cash and the change stay as they are.
    if (blnClearAll) {
        lblTotal->clear();
        txtCash->clear();
        lblChange->clear();
    }
    if (flexMSEntry->rows() > 1) {
        flexMSEntry->setCol(colCode);
        flexMSEntry->setRow(1);
    }
    lblPatInfo[0]->clear();

    // Each box is unticked through its own handler so that its controls and the repricing follow.
    // The rate is cleared before Other is unticked, so its handler skips the ignore-rate question.
    if (chkSenior->isChecked()) {
        chkSenior->setChecked(false);
        chkSenior_Click();
    }
    if (chkAtCost->isChecked()) {
        chkAtCost->setChecked(false);
        chkAtCost_Click();
    }
    txtOtherDesc->clear();
    if (chkEmployee->isChecked()) {
        chkEmployee->setChecked(false);
        chkEmployee_Click();
    }
    cmdDiscount->setEnabled(false);
}

} // namespace qx
