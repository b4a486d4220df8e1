// Saving of the credit advise screen: the supervisor and line checks, then the advise posted in one
// transaction; then the slip, and the reprint of the last advise.
#include "cash/frmReturnCash.h"

#include "cash/CreditAdvisePosting.h"
#include "charging/ChargeGrid.h"
#include "charging/ChargePosting.h"
#include "charging/SlipPrinting.h"
#include "charging/LineLocation.h"
#include "charging/StockCard.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/InputBox.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/WorkRights.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
// Where a saved advise is printed again: the main window's command of that name.
const QString kCreditAdviseReprint = QStringLiteral("\"Reprint Credit Advise\"");
} // namespace

namespace {
const QString kAdviseNotSaved = QStringLiteral("Not successfully saved. pls check the encoded data.");
} // namespace

bool frmReturnCash::SaveCM() {
    if (!WorkingEmployeeMayWrite(*this))
        return false;
    QString user = gEmployeeCode;
    if (!RunSaveChecks({SupervisorCheck(user)}))
        return false;
    if (BlankRows() == flexMSEntry->rows() - 1) {
        MsgBox(QStringLiteral("You have no entries yet."), vbExclamation, QStringLiteral("MESSAGE"));
        flexMSEntry->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Only complete lines are saved: a line without its quantity is named and kept for correction.
    const QString incomplete = NoSaveRows();
    if (!canSave() || !incomplete.isEmpty()) {
        MsgBox(QStringLiteral("You have incomplete entry in line # ") + incomplete, vbCritical, QStringLiteral("WARNING"));
        flexMSEntry->setFocus(Qt::OtherFocusReason);
        return false;
    }

    CreditAdvise advise;
    advise.payee = lblPayee->text();
    advise.user = user;
    advise.userApproved = gHasValidation;
    advise.shift = qint16(frmShift::Default().Shift());
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        const auto cell = [&](int col) { return flexMSEntry->textMatrix(row, col); };
        if (cell(colCode).isEmpty())
            continue;
        CreditAdviseLine line;
        line.row = row;
        line.receipt = cell(colORNumber);
        line.itemId = cell(colCode);
        line.unitPrice = ToDouble(cell(colUnitPrice));
        line.quantity = ToDouble(cell(colQuantity));
        line.amount = ToDouble(cell(colAmount));
        line.discountType = cell(colDiscountType);
        line.discountAmount = ToDouble(cell(colDiscount));
        line.vatAmount = ToDouble(cell(colVAT));
        line.vatExempt = cell(colVATExempt) == QLatin1String("Y");
        line.discountRate = ToDouble(cell(colDiscountRate));
        line.location = LineLocation(*flexMSEntry, row, colCode);
        advise.lines.push_back(line);
    }
    QString number;
    const bool saved = RunSaveOrTell(
        [&] { number = PostCreditAdvise(SQLConnection(), SlotComponent(gComponents.gDrug).Drug(), advise); });
    if (!saved)
        return false;
    mLastAdvise = number;
    cmdReprint->show();
    return true;
}

void frmReturnCash::cmdSave_Click() {
    unhandledErrorGuard([&] {
        if (SaveCM())
            ClearAll();
    });
}

QString frmReturnCash::askRemarks() const {
    if (gSiteCode != QLatin1String("OXBEN"))
        return QString();
    QString remarks;
    while (remarks.isEmpty())
        remarks = InputBox(QStringLiteral("Enter Remarks: "), QStringLiteral("Remarks")).value_or(QString());
    return remarks;
}

bool frmReturnCash::printLastAdvise(const QString& remarks) {
    const QString receipt = Trim(txtORNumber->text());
    if (!isSaveInStockcard(SQLConnection(), receipt, Trim(mLastAdvise))) {
        MsgBox(kAdviseNotSaved, vbCritical | vbInformation, QStringLiteral("Message"));
        return false;
    }
    PrintCashCMSlip(receipt, mLastAdvise, remarks);
    ClearAll();
    return true;
}

void frmReturnCash::cmdPrintSave_Click() {
    unhandledErrorGuard([&] {
        const QString remarks = askRemarks();
        if (mPrintLatch)
            return;
        cmdPrintSave->setEnabled(false);
        // A refused save has told why; only the advise this press saved is printed.
        if (!SaveCM()) {
            enableSaveByRows();
            return;
        }
        // The advise stands once saved: a slip that cannot print is told with its number, and the
        // lines are cleared all the same, so that no second Save credits them again.
        bool refused = false;
        if (!PrintPostedOrTell(QStringLiteral("Credit advise ") + mLastAdvise, kCreditAdviseReprint,
                               [&] { refused = !printLastAdvise(remarks); }))
            ClearAll();
        if (refused)
            mPrintLatch = true;
    });
}

void frmReturnCash::cmdReprint_Click() {
    unhandledErrorGuard([&] { printLastAdvise(askRemarks()); });
}

} // namespace qx
