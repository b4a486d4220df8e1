// Saving of the replacement screen: the line and total checks, then every receipt line taken back
// and every replacement issued under the receipt's number, in one transaction; the receipt print.
#include "cash/frmCashReplace.h"

#include "charging/CashReceipts.h"
#include "shell/WorkRights.h"

#include "charging/ChargeGrid.h"
#include "charging/ChargePosting.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/Locations.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "shell/HospitalSettings.h"
#include "shell/ReportOpening.h"
#include "shell/Session.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {

// A caption's amount in centavos, its thousands separators dropped.
qint64 captionCentavos(const QLabel* label) { return qRound64(Val(QString(label->text()).remove(QLatin1Char(','))) * 100); }

// One stock-card line of a replacement at `location`: the fixed positions of both kinds.
DrugCatalog::StockCardArgs replacementLine(const QString& transDate, const QString& hospNum, const QString& idNum,
                                           const QString& item, const QString& receipt, double quantity, double amount,
                                           const QString& doctor, const QString& location) {
    DrugCatalog::StockCardArgs a;
    // The line has 28 positions; only the ones set here are filled, and positions 16 and 17 are
    // left for the caller, which sets them on take-back lines only.
    a.count = 28;
    a[1] = hospNum;
    a[2] = idNum;
    a[3] = item;
    a[4] = transDate;
    a[5] = receipt;
    a[6] = quantity;
    // Both quantity positions carry the same value.
    a[7] = quantity;
    a[8] = amount;
    a[9] = gEmployeeCode;
    a[10] = QString();
    a[11] = doctor;
    a[12] = location;
    a[13] = QString();
    a[14] = QStringLiteral("OPD");
    a[15] = qint16(frmShift::Default().Shift());
    a[22] = QStringLiteral("O");
    a[26] = qint16(0);
    a[28] = gHostID;
    return a;
}

// Whether a replacement has already taken the receipt's lines back.
bool receiptAlreadyReplaced(Connection& con, const QString& receipt) {
    // Looks for a PH stock-card row with negative quantity under this receipt, which is the shape
    // of the take-back lines this save writes.
    return !con.query(QStringLiteral("SELECT 1 FROM tbInvStockCard WHERE RefNum = ? AND SummaryCode = 'PH' AND Quantity < 0 "
                                     "LIMIT 1"),
                      {receipt})
                .isEmpty();
}

} // namespace

bool frmCashReplace::SaveEntry() {
    // Without a successful look-up there is nothing to take back.
    if (mListedReceipt.isEmpty()) {
        MsgBox(QStringLiteral("Pls Input valid ornumber to replace.."), vbInformation, QStringLiteral("Message"));
        return false;
    }
    bool ok = true;
    // The content checks do not stop at the first failure, so the total check can show its message
    // too.
    if (BlankRows() == flexMSEntry->rows() - 1) {
        MsgBox(QStringLiteral("You have no entries yet."), vbExclamation, QStringLiteral("MESSAGE"));
        flexMSEntry->setFocus(Qt::OtherFocusReason);
        ok = false;
    } else if (!canSave() || !NoSaveRows().isEmpty()) {
        // Only complete lines are issued: a code without its quantity is named, not posted as 0.
        MsgBox(QStringLiteral("You have incomplete entry in line # ") + NoSaveRows(), vbCritical, QStringLiteral("WARNING"));
        flexMSEntry->setFocus(Qt::OtherFocusReason);
        ok = false;
    }
    // Compares in whole centavos so that formatting and floating point don't decide the result,
    // e.g. "1,234.50" becomes 123450.
    if (captionCentavos(lblTotalReplace) < captionCentavos(lblTotal)) {
        MsgBox(QStringLiteral("Total amount must be equal or lesser to the amount of receipts listed on top."), vbCritical,
               QStringLiteral("WARNING"));
        ok = false;
    }
    // Write rights are checked only once the content is acceptable.
    if (!ok || !WorkingEmployeeMayWrite(*this))
        return false;

    Connection& con = SQLConnection();
    const QString receipt = mListedReceipt;
    const auto receiptCell = [this](int row, int col) { return flexGrdReplace->textMatrix(row, col); };
    bool replacedBefore = false;
    QString creditedBefore;
    // Both flags are set inside the transaction and tested after it, because an early return skips
    // commit without making the call fail.
    const bool posted = tellingErrors([&] {
        Transaction tx(con);
        if (receiptAlreadyReplaced(con, receipt)) {
            replacedBefore = true;
            return;
        }
        // What a credit advise took back of the receipt cannot be taken back again.
        QMap<ReceiptItem, double> listed;
        for (int row = 1; row < flexGrdReplace->rows(); ++row)
            listed[{Trim(receipt), Trim(receiptCell(row, rcCode))}] += Val(receiptCell(row, rcQuantity));
        const QMap<ReceiptItem, double> left = ReceiptQuantitiesLeftToCredit(con, listed.keys().toVector());
        for (auto it = listed.cbegin(); it != listed.cend(); ++it)
            if (left.value(it.key()) + 1e-9 < it.value()) {
                creditedBefore = it.key().second;
                return;
            }
        // Every line of the replacement carries the server's moment of the save.
        const QString now = Format(con.serverNow(), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
        QVector<DrugCatalog::StockCardArgs> lines;
        for (int row = 1; row < flexGrdReplace->rows(); ++row) {
            // Each paid line goes back where its sale took it from.
            DrugCatalog::StockCardArgs a = replacementLine(
                now, receiptCell(row, rcHospNum), receiptCell(row, rcIDNum), receiptCell(row, rcCode), receipt,
                -Val(receiptCell(row, rcQuantity)), -Val(receiptCell(row, rcAmount)), receiptCell(row, rcDoctor),
                Trim(receiptCell(row, rcLocation)));
            a[16] = QStringLiteral("PH");
            a[17] = QStringLiteral("PH");
            lines << a;
        }
        for (int row = 1; row < flexMSEntry->rows(); ++row) {
            const auto cell = [&](int col) { return flexMSEntry->textMatrix(row, col); };
            // Lines without a code are skipped, since the checks above have already refused
            // incomplete lines.
            if (cell(colCode).isEmpty())
                continue;
            // Replacement lines take the patient and doctor from the receipt's first row and
            // always come from the main pharmacy.
            lines << replacementLine(now, receiptCell(1, rcHospNum), receiptCell(1, rcIDNum), cell(colCode), receipt,
                                     Val(cell(colQuantity)), Val(cell(colAmount)), receiptCell(1, rcDoctor),
                                     kMainPharmacyLocation);
        }
        // Every take-back and replacement line is appended in one call, before the commit.
        SlotComponent(gComponents.gDrug).Drug().AppendStockCards(lines);
        con.noteSavedDocuments(QStringLiteral("replacement of receipt ") + Trim(receipt));
        tx.commit();
    });
    // The refusals are tested before posted is returned, because those paths end the transaction
    // without raising an error.
    if (replacedBefore) {
        MsgBox(QStringLiteral("The items of this receipt were already replaced."), vbExclamation, QStringLiteral("WARNING"));
        return false;
    }
    if (!creditedBefore.isEmpty()) {
        MsgBox(QStringLiteral("Item %1 of this receipt was already taken back by a credit advise: the receipt cannot be "
                              "replaced.")
                   .arg(creditedBefore),
               vbExclamation, QStringLiteral("WARNING"));
        return false;
    }
    return posted;
}

std::shared_ptr<report::Report> frmCashReplace::OpenReplacementOR(const QString& receiptNumber) {
    return OpenReplacementReceipt(receiptNumber);
}

void frmCashReplace::PrintReplacementOR() {
    generalProcedure(QStringLiteral("frmCashReplace"), QStringLiteral("PrintReplacementOR"), [&] {
        // Disabling the button first prevents a second print while this one runs.
        cmdPrintSave->setEnabled(false);
        // The receipt the save replaced, whatever the box holds now.
        OpenReplacementOR(mListedReceipt)->printOut(false);
        ClearAll(true);
    });
}

void frmCashReplace::cmdSave_Click() {
    const CommandScope command(QStringLiteral("frmCashReplace.cmdSave_Click"));
    unhandledErrorGuard([&] {
        if (!SaveEntry())
            return;
        ClearAll(true);
        // Setting mClosing before close() lets closeEvent close without asking about unsaved
        // entries.
        mClosing = true;
        close();
    });
}

void frmCashReplace::cmdPrintSave_Click() {
    const CommandScope command(QStringLiteral("frmCashReplace.cmdPrintSave_Click"));
    unhandledErrorGuard([&] {
        if (!SaveEntry())
            return;
        // The print is passed as a callback, labelled with the receipt number that was saved.
        PrintPostedOrTell(QStringLiteral("Replacement of receipt ") + mListedReceipt, kPostedReceipts,
                          [this] { PrintReplacementOR(); });
        ClearAll(true);
        // Same as a plain save: the close is already decided, so no question is asked.
        mClosing = true;
        close();
    });
}

} // namespace qx
