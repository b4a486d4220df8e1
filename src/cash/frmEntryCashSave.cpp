// The save of the cash-sale screen: its checks, the posting of the complete lines under receipt
// numbers, the receipt print and the closing.
#include "cash/frmEntryCash.h"
#include "shell/WorkRights.h"

#include "charging/CashReceipts.h"
#include "charging/ChargePosting.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/frmShift.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace qx {

// The checks run in order, and each failure returns before anything is posted. Posting, receipt
// printing and closing follow only when every check passes.
void frmEntryCash::cmdPrintSave_Click() {
    unhandledErrorGuard([&] {
        // Row 0 is the header, so a count equal to rows() - 1 means every line is blank.
        if (BlankRows() == flexMSEntry->rows() - 1) {
            MsgBox(QStringLiteral("You have no entries yet."), vbExclamation, QStringLiteral("MESSAGE"));
            flexMSEntry->setFocus(Qt::OtherFocusReason);
            return;
        }
        // canSave needs every line of the grid to be complete.
        if (!canSave()) {
            MsgBox(QStringLiteral("You have incomplete entry in line # ") + NoSaveRows(), vbCritical, QStringLiteral("WARNING"));
            flexMSEntry->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The question is asked only when a type box is ticked. A No answer puts focus on that
        // type's Apply button.
        if ((chkTypeA->isChecked() || chkTypeB->isChecked()) &&
            MsgBox(QStringLiteral("Please make sure than the discount rate was applied to the entries.  You can do this by "
                                  "clicking the APPLY button.  Do you wish to save your entries now?"),
                   vbCritical + vbYesNo) == vbNo) {
            (chkTypeA->isChecked() ? cmdApplyA : cmdApplyB)->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!WorkingEmployeeMayWrite(*this))
            return;

        // The button stays disabled while posting runs and is enabled again on both outcomes.
        cmdPrintSave->setEnabled(false);
        CashSale sale;
        sale.patientName = lblPatInfo[0]->text();
        sale.customerId = Trim(mIDNum);
        sale.doctor = lblPatInfo[2]->text();
        sale.senior = chkSenior->isChecked();
        // The senior rate is used before the typed rate. With neither box ticked, discountRate
        // keeps CashSale's own value.
        if (chkSenior->isChecked())
            sale.discountRate = gCashSeniorDiscountRate;
        else if (chkEmployee->isChecked())
            sale.discountRate = typedOtherRate();
        sale.employeeCode = gEmployeeCode;
        sale.hostId = gHostID;
        sale.reportDate = gCashReportDate;
        sale.shift = frmShift::Default().Shift();
        // Every complete line is posted, however long the grid.
        for (int row = 1; row < flexMSEntry->rows(); ++row) {
            if (!CanSaveRow(row))
                continue;
            const auto cell = [&](int col) { return flexMSEntry->textMatrix(row, col); };
            const double amount = Val(cell(colAmount));
            // The last field is the line's discount: entry amount minus amount, rounded to 2
            // places and never below 0. An entry of 240 with an amount of 192 gives 48.
            sale.lines.push_back({Trim(cell(colCode)), cell(colDescription), Val(cell(colQuantity)), amount,
                                  cell(colLineMark) == QLatin1String("*"), Trim(cell(colClass)), cell(colRemarks),
                                  cell(colRequestNum), cell(colTypeDiscount),
                                  std::max(0.0, Round(Val(cell(colEntryAmount)) - amount, 2))});
            // Each posted line keeps its grid row.
            sale.lines.back().row = row;
        }

        std::optional<QVector<CashSaleReceipt>> receipts;
        tellingErrors([&] { receipts = PostCashSale(SQLConnection(), SlotComponent(gComponents.gCashNumbers), sale); });
        // An empty optional means posting failed and tellingErrors has reported why; the button is
        // enabled again so the clerk can retry.
        if (!receipts) {
            cmdPrintSave->setEnabled(true);
            return;
        }
        TellPostedBefore();
        // The sale stands once posted: receipts that cannot print are told by their numbers, the
        // sale is not undone and the window closes as after any print.
        QStringList numbers;
        for (const CashSaleReceipt& receipt : *receipts)
            numbers << receipt.number;
        PrintPostedOrTell(QStringLiteral("Receipt ") + numbers.join(QStringLiteral(", ")), kPostedReceipts,
                          [] { PrintCashReceipts(gHostID, gCashSeniorDiscountRate, gEmployeePosition); });

        cmdPrintSave->setEnabled(true);
        // mEntrySaved is set before close() so that it is already true while the window closes.
        mEntrySaved = true;
        close();
    });
}

} // namespace qx
