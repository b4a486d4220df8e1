// Saving of the assessment window: the line readers, the save in one transaction (numbers, lines
// or stand-alone sale, staging, invoice, user log), the pre-numbered save and the three commands.
#include "cash/frmCashEntry.h"
#include "shell/WorkRights.h"
#include "cash/frmSISequence.h"

#include "charging/CashAssessmentNumbers.h"
#include "charging/CashMoney.h"
#include "charging/ChargePosting.h"
#include "charging/PriceLookups.h"
#include "charging/PrintStaging.h"
#include "charging/SlipPrinting.h"
#include "platform/report/Report.h"
#include "charging/StockCard.h"
#include "hospitaldb/ProcedureBatches.h"
#include "charging/frmChargeslip.h"
#include "charging/frmView.h"
#include "components/AppError.h"
#include "shell/ItemLookups.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "components/SaveKeys.h"
#include "hospitaldb/StockCardKinds.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/QueryHelpers.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/UserLog.h"
#include "shell/clsPharmaSwitches.h"
#include "shell/frmShift.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace qx {

namespace {

// The same module name the pricing file gives the error wrappers.
const QString kCashSaveModule = QStringLiteral("frmCashEntry");
// The patient ID staged on every print line and used as the key for clearing staged prints.
const QString kCashCustomerId = QStringLiteral("CASH");
// The number a preview stages its lines under; no number is claimed for it.
const QString kPreviewNumber = QStringLiteral("PREVIEW");
// Its first two letters, "CF", are what the posting and slip code test to tell a senior-citizen
// discount.
const QString kSeniorClass = QStringLiteral("CF-SENIOR CITIZENS DISCOUNT");
// A typed or sequenced number another save holds: the transaction rolls back before it is told.
struct NumberAlreadyUsed {};

QString trimmedEnd(const QString& text) {
    // Only trailing spaces are removed: "  Ana  " becomes "  Ana". Leading spaces and other
    // whitespace are kept.
    QString s = text;
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

// The column whose amount a line is assessed at: the gross under inventory switch 106 or
// pharmacy switch 17, else the net.
int assessedAmountColumn() {
    // Both switches are read again on each call. SaveAssessment stores the result once in
    // save.amountColumn, so every line of one save uses the same column.
    return GetInvSwitch(QStringLiteral("106")) || gPharmaSwitches.Switch17() ? frmCashEntry::colGross
                                                                              : frmCashEntry::colAmount;
}

// Where a stand-alone sale takes its stock from.
const QString kStandAloneLocation = QStringLiteral("20");

// The assessed lines as the save's key names them, in grid order; rows without a code hold none.
SaveLines assessedLines(FlexGrid& grid, const QString& location) {
    SaveLines lines;
    // Row 0 is the header. Rows without a code are skipped, and the save loops below count lines
    // the same way so that postedBefore's index matches.
    for (int row = 1; row < grid.rows(); ++row)
        if (!grid.textMatrix(row, frmCashEntry::colCode).isEmpty())
            lines.add(row, grid.textMatrix(row, frmCashEntry::colCode), ToDouble(grid.textMatrix(row, frmCashEntry::colQuantity)),
                      ToDouble(grid.textMatrix(row, frmCashEntry::colPriceBase)), location);
    return lines;
}

QString salesInvoiceNumber() {
    // The sequence is zero-padded to six digits: "42" gives "SI000042".
    return QStringLiteral("SI") + Format(Val(frmSISequence::SISequenceNumber()), QStringLiteral("000000"));
}

// The first sequence after `used` that no sale holds.
qint64 nextFreeSISequence(qint64 used) {
    qint64 next = used + 1;
    // Example: with 43 and 44 already held, nextFreeSISequence(42) returns 45.
    while (frmSISequence::checkSISequence(QString::number(next)))
        ++next;
    return next;
}

// The refunds the invoices of lost saves found posted by the save in the transaction carry.
double RefundOfLostSaveInvoices(Connection& con) {
    const SaveKeys::Outcome before = SaveKeys::instance().postedBefore();
    // Nothing is subtracted unless the earlier save that was found posted claimed a sales invoice
    // and named its numbers.
    if (before.kind != hospitaldb::kSalesInvoiceClaimKind || before.numbers.isEmpty())
        return 0;
    QVariantList numbers;
    for (const QString& number : before.numbers)
        numbers << number;
    return con
        .query(QStringLiteral("SELECT COALESCE(SUM(Refund), 0) FROM tbInvSalesInvoice WHERE SINumber IN (%1)")
                   .arg(QStringList(numbers.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
               numbers)
        .value(0)
        .toDouble();
}

} // namespace

// What every line of one save shares, and the lines it gathers to write at once.
struct frmCashEntry::AssessmentSave {
    // The struct is built as AssessmentSave save{con}, so the connection is the only member needed
    // at construction.
    Connection& con;
    // Set to the claimed billing or sales-invoice number, or to kPreviewNumber for a preview.
    QString number;
    QString postingUser;
    QString customerName;
    bool preview = false;
    // True only for a real save under the pharmacy stand-alone switch; its lines go to stock cards
    // instead of cash assessments.
    bool standAlone = false;
    // Copied from the window only for a print or preview, and only when the staging table has the
    // matching column.
    QString scpwdId, s2Id;
    QDateTime now;
    QString serverDate;  // "mm/dd/yyyy hh:mm:ss"
    // Overwritten by each posted line, so SaveSI receives the type of the last line posted.
    QString lastDiscountType;
    int amountColumn = colAmount;
    // Generic name and VAT exemption per item code, fetched once for all coded rows.
    QHash<QString, AssessedItem> items;
    // These three buffers are filled line by line and written once after the loop. The stock-card
    // and assessment buffers stay empty for a preview.
    std::vector<StockCardValues> stockCardLines;
    QVector<hospitaldb::CashAssessmentLine> assessmentLines;
    std::vector<ChargePrintLine> printLines;
    // The rows actually posted this time, which exclude lines posted earlier. SaveSI totals its
    // charges and discounts over exactly these rows.
    std::vector<int> postedRows;
};

double frmCashEntry::GetRowAmount(int row) {
    return generalProcedure(kCashSaveModule, QStringLiteral("GetRowAmount"),
                            [&] { return ToDouble(grdItemList->textMatrix(row, assessedAmountColumn())); });
}

double frmCashEntry::GetRowUnitPrice(int row) {
    return generalProcedure(kCashSaveModule, QStringLiteral("GetRowUnitPrice"), [&] {
        const double fixedPrice = ToDouble(grdItemList->textMatrix(row, colFixedPrice));
        // At site KTH a positive fixed price is posted as the unit price instead of the price-base
        // column.
        if (gSiteCode == QLatin1String("KTH") && fixedPrice > 0)
            return fixedPrice;
        return ToDouble(grdItemList->textMatrix(row, colPriceBase));
    });
}

void frmCashEntry::GetCardInfo(int row, double& discount, QString& cardNumber, QString& cardTypeId) {
    generalProcedure(kCashSaveModule, QStringLiteral("GetCardInfo"), [&] {
        // The outputs are cleared first, so a line with no manufacturer's discount carries no card
        // number or card type.
        discount = 0;
        cardNumber.clear();
        cardTypeId.clear();
        const double percent = ToDouble(grdItemList->textMatrix(row, colMfrDiscountPercent));
        const double amount = ToDouble(grdItemList->textMatrix(row, colMfrDiscountAmount));
        // The percent takes precedence: percent 5 with amount 20 gives 5. The amount is used only
        // when the percent is 0.
        if (percent != 0)
            discount = percent;
        else if (amount != 0)
            discount = amount;
        else
            return;
        cardNumber = Trim(txtZarviCard->text());
        cardTypeId = Trim(lblCardTypeID->text());
    });
}

void frmCashEntry::GetRowDiscountInfo(int row, double& discount, QString& discountName, QString& discountType,
                                      double& discountRate) {
    generalProcedure(kCashSaveModule, QStringLiteral("GetRowDiscountInfo"), [&] {
        const double manualRate = ToDouble(Trim(txtDscRate->text()));
        if (gEmployeeDiscountPH) {
            // Under the employee discount, the out-patient markup column is read as the discount
            // and the employee class as its name. Otherwise the line's discount column is read.
            discount = ToDouble(grdItemList->textMatrix(row, colOutPatientMarkUp));
            discountName = cboClassEmployee->currentText();
        } else {
            discount = ToDouble(grdItemList->textMatrix(row, colDiscount));
        }
        const bool kth = gSiteCode == QLatin1String("KTH");
        if (gPharmaOptDiscountType) {
            // If no option button is checked, the name and rate keep the caller's values, which
            // both callers start as 0 and empty.
            if (optSeniorCitizen->isChecked()) {
                discountName = kSeniorClass;
                discountRate = gDiscountSeniorCitizen;
            } else if (optManual->isChecked()) {
                discountName = Trim(cboOthers->currentText());
                discountRate = manualRate;
            } else if (optNone->isChecked()) {
                if (kth)
                    discountName.clear();
                discountRate = 0;
            }
        } else if (chkTypeA->isChecked()) {
            discountRate = ToDouble(cmbA->currentText());
            discountName = cboClass->currentText();
        } else {
            discountRate = 0;
            discountName.clear();
        }
        // At KTH a fixed-price line gets rate 0 unless the senior-citizen option is chosen.
        if (kth && !optSeniorCitizen->isChecked() && ToDouble(grdItemList->textMatrix(row, colFixedPrice)) != 0)
            discountRate = 0;
        // LAZE sends the rate itself as the type, and other sites send the first two letters of
        // the name. Switch 13 then replaces either with a type taken from the chosen option or
        // class.
        discountType = gSiteCode == QLatin1String("LAZE") ? Text(discountRate) : Left(discountName, 2);
        if (gPharmaSwitches.Switch13()) {
            discountType.clear();
            if (gPharmaOptDiscountType) {
                if (optSeniorCitizen->isChecked())
                    discountType = QStringLiteral("CF");
                else if (optManual->isChecked())
                    discountType = Left(Trim(cboOthers->currentText()), 2);
            } else {
                discountType = Left(Trim(cboClass->currentText()), 2);
            }
        }
    });
}

QStringList frmCashEntry::lineCharges() const {
    QStringList charges;
    const auto money = [&](int row, int col) {
        // Each row becomes "gross|discount|amount" rounded to two decimals, for example
        // "37.50|3.75|33.75". Blank rows are included, so the list compares row by row.
        return Format(Round(ToDouble(grdItemList->textMatrix(row, col)), 2), QStringLiteral("0.00"));
    };
    for (int row = 1; row < grdItemList->rows(); ++row)
        charges << money(row, colGross) + u'|' + money(row, colDiscount) + u'|' + money(row, colAmount);
    return charges;
}

bool frmCashEntry::CheckSlipExists(const QString& refNum) {
    return generalProcedure(kCashSaveModule, QStringLiteral("CheckSlipExists"),
                            [&] { return AssessmentSlipExists(SQLConnection(), refNum); });
}

bool frmCashEntry::SaveAssessment(bool print, bool preview) {
    return generalProcedure(kCashSaveModule, QStringLiteral("SaveAssessment"), [&] {
        // Cleared first and set only once every check passes and the amounts are unchanged. The
        // preview command reads it to decide whether to show the slip.
        mSaveValidated = false;
        if (!WorkingEmployeeMayWrite(*this))
            return false;
        QString postingUser;
        if (!discountRateAccepted() || !Validated(postingUser))
            return false;
        // What is saved is what the choice in force gives, ticked or not; a save never posts
        // amounts other than the lines showed, so one that changes them shows them first.
        const QStringList shown = lineCharges();
        ComputeAllDiscounts();
        // A preview does not stop when the amounts change; only a real save is held back so that
        // the user sees the new amounts.
        if (!preview && lineCharges() != shown) {
            showTotals();
            MsgBox(QStringLiteral("The discount chosen was applied to the lines. Please check their amounts and save again."),
                   vbInformation, QStringLiteral("Message"));
            return false;
        }
        mSaveValidated = true;

        Connection& con = SQLConnection();
        AssessmentSave save{con};
        save.postingUser = postingUser;
        save.customerName = trimmedEnd(txtPatName->text());
        save.preview = preview;
        // A preview never counts as stand-alone, so it posts no stock card and no invoice.
        save.standAlone = !preview && gPharmaSwitches.PharmacyCashStandAlone();
        // Dates come from the server clock, not the workstation.
        save.now = con.serverNow();
        save.serverDate = Format(save.now, QStringLiteral("mm/dd/yyyy hh:mm:ss"));
        if (print || preview) {
            if (gPharmaSwitches.Switch200() && !txtSCPWDID->text().isEmpty() &&
                ColumnExists(con, QStringLiteral("tbPharmaChargePrint"), QStringLiteral("SCPWDID")))
                save.scpwdId = txtSCPWDID->text();
            if (gPharmaSwitches.Switch201() && !txtS2Number->text().isEmpty() &&
                ColumnExists(con, QStringLiteral("tbPharmaChargePrint"), QStringLiteral("S2ID")))
                save.s2Id = txtS2Number->text();
        }

        // Remembered so that any failure can put the sales-invoice sequence back. The stand-alone
        // claim loop moves it forward.
        QString previousSequence = frmSISequence::SISequenceNumber();
        try {
            // tx is declared inside the try, so it is destroyed before either catch block runs.
            // tx.commit() is the only commit.
            Transaction tx(con);
            // Stand-alone lines take their stock from kStandAloneLocation, and other saves pass no
            // location.
            SaveLines lines = assessedLines(*grdItemList, save.standAlone ? kStandAloneLocation : QString());
            // A walk-in customer (no in- or out-patient, the id box holding only the walk-in marker)
            // is told apart by the name typed.
            const bool walkIn = !chkInPatient->isChecked() && !chkOutPatient->isChecked();
            lines.setParty(walkIn ? SaveKeys::walkIn(save.customerName) : Trim(txtIdNumber->text()));
            // The lines are declared before any number is claimed, and lines.postedBefore below
            // then skips those an earlier save already posted.
            lines.declare(con);
            if (preview) {
                save.number = kPreviewNumber;
            } else if (save.standAlone) {
                save.number = salesInvoiceNumber();
                // Each failed claim either throws NumberAlreadyUsed or, when a lost earlier save
                // holds the number, moves the sequence to the next free one and tries again.
                // Example: SI000042 held by a lost save leads to a claim of SI000043 if that one
                // is free.
                while (!ClaimSalesInvoiceNumber(con, save.number, kCashCustomerId, gEmployeeCode)) {
                    // The number a save whose answer was lost claimed is taken by it once it is found
                    // used, whatever this save comes to: the next free one serves.
                    if (!SaveKeys::instance().claimedByLostSave(hospitaldb::kSalesInvoiceClaimKind, save.number))
                        throw NumberAlreadyUsed{};
                    frmSISequence::setSISequenceNumber(QString::number(nextFreeSISequence(Val(frmSISequence::SISequenceNumber()))));
                    // Updated so that a later failure restores the advanced sequence, not the
                    // number the lost save keeps.
                    previousSequence = frmSISequence::SISequenceNumber();
                    save.number = salesInvoiceNumber();
                }
            } else {
                save.number = ClaimBillingNumber(
                    con, gPreNumberAssessment ? PreNumberedAssessmentSeries() : AssessmentNumberSeries(),
                    Trim(txtIdNumber->text()), save.postingUser);
            }
            // Stored on the window before the lines are posted, because SaveSI, the charge-slip
            // printing and the preview read the number from mPreNumberRefNum.
            mPreNumberRefNum = save.number;
            if (gHasValidation && !preview)
                UseSupervisorApproval(con, save.postingUser);
            // One key in every mode, as the slip reads it: a preview never shows another customer's lines.
            ClearChargePrint(con, gEmployeeCode, kCashCustomerId, save.number, false);
            save.amountColumn = assessedAmountColumn();
            QStringList codes;
            for (int row = 1; row < grdItemList->rows(); ++row)
                if (!grdItemList->textMatrix(row, colCode).isEmpty())
                    codes << grdItemList->textMatrix(row, colCode);
            // One lookup serves every line instead of a query per row.
            save.items = AssessedItems(con, codes);
            qsizetype lineIndex = 0;
            for (int row = 1; row < grdItemList->rows(); ++row)
                if (!grdItemList->textMatrix(row, colCode).isEmpty() && !lines.postedBefore(lineIndex++))
                    postAssessmentLine(row, save);
            Drug_AddStockCards(con, save.stockCardLines);
            hospitaldb::addCashAssessments(con, save.assessmentLines);
            AppendChargePrints(con, save.printLines);
            // The user log is written only for real saves, and only while a command's SaveLogScope
            // has set the activity.
            if (!preview && !mSaveLogActivity.isEmpty())
                SaveUserLog(con, mSaveLogActivity + Trim(txtPatName->text()) + QStringLiteral(" | Assessment# : ") +
                                     save.number);
            // The invoice is written inside the same transaction, after the stock cards, so both
            // commit or neither does.
            if (save.standAlone)
                SaveSI(save.lastDiscountType, save.postedRows);
            tx.commit();
            // Runs only after the commit succeeds.
            TellPostedBefore();
        } catch (const NumberAlreadyUsed&) {
            // Told once the transaction is rolled back: no box holds its locks.
            frmSISequence::setSISequenceNumber(previousSequence);
            MsgBox(QStringLiteral("SI Sequence Number already used."), vbInformation);
            // A preview command reading mSaveValidated after this refusal does not show the slip.
            mSaveValidated = false;
            return false;
        } catch (...) {
            // Any other failure puts the sequence back and is rethrown to the surrounding
            // generalProcedure.
            frmSISequence::setSISequenceNumber(previousSequence);
            throw;
        }
        // The charge-slip window opens only after a real save has committed.
        if (!preview) {
            frmChargeslip slip(this);
            slip.setChargeslip(save.number);
            showModal(slip);
        }
        return true;
    });
}

void frmCashEntry::postAssessmentLine(int row, AssessmentSave& save) {
    const auto cell = [&](int col) { return grdItemList->textMatrix(row, col); };
    const QString code = cell(colCode);
    if (code.isEmpty())
        return;
    const double quantity = ToDouble(cell(colQuantity));
    // Rounded to two decimals from the column chosen for the whole save, the gross or the net.
    const double amount = Round2(ToDouble(cell(save.amountColumn)));
    const QString description = Trim(code) + QStringLiteral(" - ") + cell(colDescription);
    double cardDiscount = 0;
    QString cardNumber, cardTypeId;
    GetCardInfo(row, cardDiscount, cardNumber, cardTypeId);
    const double unitPrice = GetRowUnitPrice(row);
    double discount = 0, discountRate = 0;
    QString discountName, discountType;
    GetRowDiscountInfo(row, discount, discountName, discountType, discountRate);
    // The discount posted is the row's discount column, replacing whatever GetRowDiscountInfo
    // returned in it.
    discount = ToDouble(cell(colDiscount));
    const AssessedItem item = save.items.value(code);
    const bool vatExemptItem = item.vatExempt;
    const qint16 mdrp = CInt(ToDouble(cell(colMDRP)));
    // VAT is carried only when mVATExemptClass is set; otherwise it is posted as 0.
    const double vat = mVATExemptClass ? ToDouble(cell(colVAT)) : 0;
    const double taxable = ToDouble(cell(colTaxable));
    const double shownUnitPrice = ToDouble(cell(colUnitPrice));
    const double net = ToDouble(cell(colAmount));
    const double fixedPrice = ToDouble(cell(colFixedPrice));
    save.lastDiscountType = discountType;
    // Recorded even in a preview, where nothing but print lines is written.
    save.postedRows.push_back(row);

    if (!save.preview) {
        if (save.standAlone) {
            StockCardValues v;
            v.summaryCode = QStringLiteral("PH");
            v.hospNum = Trim(txtHospNum->text());
            v.idNum = Trim(txtIdNumber->text());
            v.itemId = code;
            v.transDate = save.serverDate;
            v.revenueId = QStringLiteral("PH");
            v.refNum = save.number;
            v.quantity = v.quantityRec = quantity;
            // The amount the assessment would carry: the gross under inventory switch 106 or
            // pharmacy switch 17, else what the line charges; the discount goes beside it.
            v.amount = amount;
            v.userId = save.postingUser;
            v.requestById = Trim(txtDoctorID->text());
            v.locationId = kStandAloneLocation;
            v.remark = Left(discountName, 2);
            v.inOut = QStringLiteral("O");
            // Kept on the line: the cash posted-medicine list and the invoice's cancellation read
            // the customer's name from it.
            v.cashName = save.customerName;
            // Marked senior when the discount name starts with "CF", as kSeniorClass does.
            v.senior = Left(discountName, 2) == QLatin1String("CF");
            v.communication = 0;
            v.postOrReturn = 1;
            v.reportDate = save.now;
            v.shift = frmShift::Default().Shift();
            v.discountRevenueId = discountType;
            v.discount = discount;
            v.vatAmount = vat;
            v.netAmount = net;
            v.cashIdNum = v.idNum;
            v.vatExempt = gInvSwitchVATExemptItems && vatExemptItem;
            save.stockCardLines.push_back(v);
        } else {
            const bool no207 = !gPharmaSwitches.Switch207();
            // Under switch 207 the discount is sent as 0 and the type empty. Otherwise switch 206
            // rounds it to two decimals, so 3.456 becomes 3.46.
            const double sentDiscount = !no207 ? 0 : gPharmaSwitches.Switch206() ? Round(discount, 2) : discount;
            // The row carries the screen's discount type and rate whatever the procedure's own values say.
            save.assessmentLines.push_back(
                {{{QStringLiteral("@REFNUM"), save.number}, {QStringLiteral("@NAME"), save.customerName},
                 {QStringLiteral("@ITEMID"), code}, {QStringLiteral("@REVENUEID"), QStringLiteral("PH")},
                 {QStringLiteral("@QUANTITY"), quantity}, {QStringLiteral("@AMOUNT"), amount},
                 {QStringLiteral("@DEPARTMENTID"), QString()}, {QStringLiteral("@USERID"), save.postingUser},
                 {QStringLiteral("@IDNUM"), Trim(txtIdNumber->text())}, {QStringLiteral("@HOSPNUM"), Trim(txtHospNum->text())},
                 {QStringLiteral("@DOCTORID"), txtDoctorID->text()}, {QStringLiteral("@UNITPRICE"), unitPrice},
                 {QStringLiteral("@DISCOUNT"), sentDiscount},
                 {QStringLiteral("@DISCOUNTTYPE"), no207 ? discountType : QString()},
                 {QStringLiteral("@DISCOUNTNAME"), discountName}, {QStringLiteral("@CHECKERID"), Trim(txtCheckerID->text())},
                 {QStringLiteral("@SCNUMBER"), Trim(txtSCNumber->text())}, {QStringLiteral("@CARDNUM"), cardNumber},
                 {QStringLiteral("@SHIFT"), QString::number(frmShift::Default().Shift())},
                 {QStringLiteral("@CARDTYPEID"), cardTypeId}, {QStringLiteral("@CARDDISCOUNT"), cardDiscount},
                 {QStringLiteral("@CASHPRICE"), 0.0}, {QStringLiteral("@MDRP"), fixedPrice},
                 {QStringLiteral("@VELMIRA"), chkVelmira->isChecked()}, {QStringLiteral("@GSISNUMBER"), txtGSISNumber->text()},
                 {QStringLiteral("@LOCATIONID"), QString()}, {QStringLiteral("@DISCOUNTRATE"), qint64(Round(discountRate, 0))}},
                 discountType, discountRate, gInvSwitchVATExemptItems && vatExemptItem});
        }
    }

    // A print line is staged for every posted row in every mode, keyed by the employee code and
    // the save's number, which is how the slip finds it.
    ChargePrintLine line;
    line.key = gEmployeeCode;
    line.refNum = save.number;
    // The description reads "code - description generic", with the generic name from the batch
    // fetched for the save.
    line.description = description + QLatin1Char(' ') + item.generic;
    line.quantity = Text(quantity);
    line.amount = amount;
    line.idNum = kCashCustomerId;
    line.itemId = code;
    line.unitPrice = unitPrice;
    line.discount = discount;
    line.discountType = Left(discountName, 2);
    line.discountPercentage = discountRate;
    line.vatExempt = vatExemptItem;
    line.mdrp = mdrp;
    line.scpwdId = save.scpwdId;
    line.s2Id = save.s2Id;
    line.taxableAmount = taxable;
    line.vatAmount = vat;
    line.origUnitPrice = shownUnitPrice;
    line.netAmount = net;
    save.printLines.push_back(line);
}

void frmCashEntry::SaveSI(const QString& discountType, const std::vector<int>& postedRows) {
    generalProcedure(kCashSaveModule, QStringLiteral("SaveSI"), [&] {
        Connection& con = SQLConnection();
        // A refund is given once for the entries: what a lost save's invoice took is not taken again.
        const double refund = std::max(0.0, ToDouble(txtRefund->text()) - RefundOfLostSaveInvoices(con));
        con.callProcedure(QStringLiteral("sp_Inv_SI_Save"),
                          {{QStringLiteral("@SINumber"), mPreNumberRefNum},
                           {QStringLiteral("@Payee"), Trim(txtPatName->text())},
                           {QStringLiteral("@Total"), TotalChargesOf(postedRows)},
                           {QStringLiteral("@Discount"), TotalDiscountOf(postedRows)},
                           {QStringLiteral("@Refund"), Round(refund, 2)},
                           {QStringLiteral("@DiscountType"), discountType},
                           {QStringLiteral("@EmployeeCode"), gEmployeeCode}});
        // The sequence just used is stored, then the window moves on to the next free one and
        // shows it.
        frmSISequence::saveOrUpdateSISequence(frmSISequence::SISequenceNumber());
        frmSISequence::setSISequenceNumber(QString::number(nextFreeSISequence(Val(frmSISequence::SISequenceNumber()))));
        setSISequenceNumber();
    });
}

bool frmCashEntry::SaveAssessmentPreNum(bool print) {
    return generalProcedure(kCashSaveModule, QStringLiteral("SaveAssessmentPreNum"), [&] {
        if (!WorkingEmployeeMayWrite(*this))
            return false;
        QString postingUser = gEmployeeCode;
        // Only the supervisor check runs here; the discount-rate and Validated checks of
        // SaveAssessment are not made.
        if (!RunSaveChecks({SupervisorCheck(postingUser)}))
            return false;
        bool refused = false;
        // Every refusal below is shown before returning, so an empty grid or incomplete line and a
        // zero line each get their own message.
        if (BlankRows() == grdItemList->rows() - 1) {
            MsgBox(QStringLiteral("You have no entries yet."), vbExclamation, QStringLiteral("MESSAGE"));
            grdItemList->setFocus(Qt::OtherFocusReason);
            refused = true;
        } else if (!canSave()) {
            MsgBox(QStringLiteral("You have incomplete entry in line # ") + NoSaveRows(), vbCritical,
                   QStringLiteral("WARNING"));
            grdItemList->setFocus(Qt::OtherFocusReason);
            refused = true;
        }
        bool zeroLine = false;
        // A coded line with zero quantity or zero amount refuses the whole save.
        for (int row = 1; row < grdItemList->rows(); ++row)
            if (!grdItemList->textMatrix(row, colCode).isEmpty() &&
                (ToDouble(grdItemList->textMatrix(row, colQuantity)) == 0 || ToDouble(grdItemList->textMatrix(row, colAmount)) == 0))
                zeroLine = true;
        if (zeroLine) {
            MsgBox(QStringLiteral("Please check the quantity or amount of the assessed items. Some entries have zero value!"),
                   vbCritical, QStringLiteral("WARNING"));
            refused = true;
        }
        if (refused)
            return false;
        const QString number = Trim(txtRefNum->text());
        if (number.isEmpty()) {
            MsgBox(QStringLiteral("Cash slip number is not valid. Pls Check!"), vbInformation, QStringLiteral("Message"));
            return false;
        }

        Connection& con = SQLConnection();
        const QString customerName = trimmedEnd(txtPatName->text());
        // The discount name and rate text are worked out once for the whole slip: from the Type A
        // class when that mode is used, or from the senior-citizen option otherwise. They are
        // empty when neither is chosen.
        const bool typeA = !gPharmaOptDiscountType;
        const QString discountName = typeA ? (chkTypeA->isChecked() ? cboClass->currentText() : QString())
                                           : (optSeniorCitizen->isChecked() ? kSeniorClass : QString());
        const QString rateText = typeA ? (chkTypeA->isChecked() ? cmbA->currentText() : QString())
                                       : (optSeniorCitizen->isChecked() ? Text(gDiscountSeniorCitizen) : QString());
        try {
            Transaction tx(con);
            SaveLines lines = assessedLines(*grdItemList, QString());
            lines.declare(con);
            // The typed number is claimed inside the transaction. One already held throws
            // NumberAlreadyUsed, and the catch tells the user.
            if (!ClaimTypedPreNumber(con, number, Trim(txtIdNumber->text()), postingUser))
                throw NumberAlreadyUsed{};
            mPreNumberRefNum = number;
            if (gHasValidation)
                UseSupervisorApproval(con, postingUser);
            ClearChargePrint(con, gEmployeeCode, kCashCustomerId, number, false);
            QStringList codes;
            // Item names are fetched only when a slip is printed.
            for (int row = 1; row < grdItemList->rows(); ++row)
                if (print && !grdItemList->textMatrix(row, colCode).isEmpty())
                    codes << grdItemList->textMatrix(row, colCode);
            const QHash<QString, AssessedItem> items = AssessedItems(con, codes);
            QVector<hospitaldb::CashAssessmentLine> assessmentLines;
            std::vector<ChargePrintLine> printLines;
            qsizetype lineIndex = 0;
            for (int row = 1; row < grdItemList->rows(); ++row) {
                const auto cell = [&](int col) { return grdItemList->textMatrix(row, col); };
                const QString code = cell(colCode);
                if (code.isEmpty() || lines.postedBefore(lineIndex++))
                    continue;
                const double quantity = ToDouble(cell(colQuantity));
                // Amount and unit price are posted rounded to two decimals, while the print line
                // keeps the unrounded unit price.
                const double amount = Round(ToDouble(cell(colAmount)), 2);
                const double unitPrice = Round(ToDouble(cell(colPriceBase)), 2);
                const double discount = ToDouble(cell(colDiscount));
                double cardDiscount = 0;
                QString cardNumber, cardTypeId;
                GetCardInfo(row, cardDiscount, cardNumber, cardTypeId);
                const bool s207 = gPharmaSwitches.Switch207();
                assessmentLines.push_back({
                    {{QStringLiteral("@REFNUM"), number}, {QStringLiteral("@NAME"), customerName},
                     {QStringLiteral("@ITEMID"), code}, {QStringLiteral("@REVENUEID"), QStringLiteral("PH")},
                     {QStringLiteral("@QUANTITY"), quantity}, {QStringLiteral("@AMOUNT"), amount},
                     {QStringLiteral("@DEPARTMENTID"), QString()}, {QStringLiteral("@USERID"), postingUser},
                     {QStringLiteral("@IDNUM"), Trim(txtIdNumber->text())}, {QStringLiteral("@HOSPNUM"), Trim(txtHospNum->text())},
                     {QStringLiteral("@DOCTORID"), txtDoctorID->text()}, {QStringLiteral("@UNITPRICE"), unitPrice},
                     {QStringLiteral("@DISCOUNT"), s207 ? 0.0 : gPharmaSwitches.Switch206() ? Round(discount, 2) : discount},
                     {QStringLiteral("@DISCOUNTTYPE"), s207 ? QString() : rateText},
                     {QStringLiteral("@DISCOUNTNAME"), discountName}, {QStringLiteral("@CHECKERID"), Trim(txtCheckerID->text())},
                     {QStringLiteral("@SCNUMBER"), Trim(txtSCNumber->text())}, {QStringLiteral("@CARDNUM"), cardNumber},
                     {QStringLiteral("@SHIFT"), QString::number(frmShift::Default().Shift())},
                     {QStringLiteral("@CARDTYPEID"), cardTypeId}, {QStringLiteral("@CARDDISCOUNT"), cardDiscount},
                     {QStringLiteral("@CASHPRICE"), 0.0}, {QStringLiteral("@MDRP"), ToDouble(cell(colFixedPrice))},
                     {QStringLiteral("@VELMIRA"), false}, {QStringLiteral("@GSISNUMBER"), QString()},
                     {QStringLiteral("@LOCATIONID"), QString()}, {QStringLiteral("@DISCOUNTRATE"), qint64(0)}}});
                // Without printing, only the assessment lines are written and no print line is
                // staged.
                if (!print)
                    continue;
                ChargePrintLine line;
                line.key = gEmployeeCode;
                line.refNum = number;
                line.description = Trim(code) + QStringLiteral(" - ") + cell(colDescription) + QLatin1Char(' ') +
                                   items.value(code).generic;
                line.quantity = Text(quantity);
                line.amount = amount;
                line.idNum = kCashCustomerId;
                line.itemId = code;
                line.unitPrice = ToDouble(cell(colPriceBase));
                line.discount = discount;
                // The slip's discount type is the rate text, or "0" when none was chosen.
                line.discountType = rateText.isEmpty() ? QStringLiteral("0") : rateText;
                printLines.push_back(line);
            }
            hospitaldb::addCashAssessments(con, assessmentLines);
            AppendChargePrints(con, printLines);
            if (!mSaveLogActivity.isEmpty())
                SaveUserLog(con, mSaveLogActivity + Trim(txtPatName->text()) + QStringLiteral(" | Assessment# : ") + number);
            tx.commit();
            TellPostedBefore();
        } catch (const NumberAlreadyUsed&) {
            MsgBox(QStringLiteral("Cash slip number already exists! Please check your series number."), vbInformation,
                   QStringLiteral("Message"));
            return false;
        }
        const std::optional<qint64> next = BillingCounterValue(con, QStringLiteral("PreNumberAssessment"));
        // The next counter value is shown zero-padded to eight digits: 1234 gives "PH00001234",
        // and a missing value gives "PH00000000".
        txtRefNum->setText(QStringLiteral("PH") + Format(next.value_or(0), QStringLiteral("00000000")));
        return true;
    });
}

} // namespace qx

namespace qx {

namespace {

// Passed to the report view's setWhatReport for the preview.
constexpr qint16 kAssessSlipPreview = 74;
// Where a saved assessment's slip is printed again: the main window's assessment lists.
const QString kAssessmentReprint = QStringLiteral("the assessment lists (\"Reprint Assessment\")");

// Sets the user-log activity a save writes for its length, and clears it again however it ends.
class SaveLogScope {
public:
    // The activity is set on construction and cleared by the destructor on every exit, including
    // an exception, so no later save logs it by mistake.
    SaveLogScope(QString& slot, const QString& activity) : slot_(slot) { slot_ = activity; }
    ~SaveLogScope() { slot_.clear(); }
    // Not copyable, so only one object clears the slot.
    SaveLogScope(const SaveLogScope&) = delete;
    SaveLogScope& operator=(const SaveLogScope&) = delete;

private:
    QString& slot_;
};

} // namespace

// The checks the two saving commands share: a registered patient needs its name, and the
// employee discount its type.
static bool customerAndEmployeeChecksPass(frmCashEntry& w) {
    // A registered in- or out-patient without a name is refused, and focus goes to the ID box so a
    // patient can be searched.
    if (w.txtPatName->text().isEmpty() && (w.chkInPatient->isChecked() || w.chkOutPatient->isChecked())) {
        MsgBox(QStringLiteral("Incomplete Data. Please search registered patient."), vbInformation, QStringLiteral("Message"));
        w.txtIdNumber->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (gEmployeeDiscountPH && w.chkEmployee->isChecked() && w.cboClassEmployee->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Please choose the employee discount type before saving."), vbInformation,
               QStringLiteral("MESSAGE"));
        return false;
    }
    return true;
}

static bool doctorLicenceCheckPasses(frmCashEntry& w) {
    // The licence check runs over every code in the grid against the doctor's ID. On failure the
    // doctor's name is shown for correcting the doctor record.
    if (CheckDangerousDrugLicense(SQLConnection(), Trim(w.txtDoctorID->text()), *w.grdItemList, frmCashEntry::colCode))
        return true;
    MsgBox(QStringLiteral("Please check S2Number and S2 Expiry of doctor: ") + w.txtDoctor->text() +
               QStringLiteral(" on build file module. "),
           vbInformation);
    return false;
}

// A save that fails is told and leaves the window as it was, its lines kept for another try.
template <typename F>
static bool runSave(F&& save) {
    try {
        // Only AppError is caught and turns into false. Any other exception passes on to the
        // command's eventHandler.
        return save();
    } catch (const AppError& e) {
        if (!tellIfOrdinary())
            ShowErrorMessage(e.description());
        return false;
    }
}

void frmCashEntry::cmdSave_Click() {
    eventHandler(kCashSaveModule, QStringLiteral("cmdSave_Click"), [&] {
        // Refund, discount type and customer checks run before anything is claimed.
        if (!refundChecked() || !checkDiscountType() || !customerAndEmployeeChecksPass(*this))
            return;
        if (gSiteCode == QLatin1String("NORVAX") && txtPatName->text().isEmpty()) {
            MsgBox(QStringLiteral("Please inser value for Patient/Business Name before saving."), vbInformation,
                   QStringLiteral("MESSAGE"));
            txtPatName->setFocus(Qt::OtherFocusReason);
            return;
        }
        // This command tests inventory switch 93, while the print-and-save command tests pharmacy
        // switch 93.
        if (GetInvSwitch(QStringLiteral("93")) && !doctorLicenceCheckPasses(*this))
            return;
        const SaveLogScope log(mSaveLogActivity, QStringLiteral("Saved Assessment under Patient : "));
        bool saved = false;
        if (gPreNumberAssessment) {
            // The pre-numbered path checks the slip number before saving. The save claims it again
            // inside its transaction.
            if (CheckSlipExists(Trim(txtRefNum->text()))) {
                MsgBox(QStringLiteral("Cash slip number already exists! Please check your series number."), vbInformation,
                       QStringLiteral("Message"));
                return;
            }
            saved = runSave([&] { return SaveAssessmentPreNum(false); });
        } else {
            saved = runSave([&] { return SaveAssessment(false, false); });
        }
        // The window is emptied only when the save succeeded; a failed save keeps the lines.
        if (saved)
            ClearAll(true);
    });
}

void frmCashEntry::cmdPrintSave_Click() {
    eventHandler(kCashSaveModule, QStringLiteral("cmdPrintSave_Click"), [&] {
        if (!refundChecked() || !checkDiscountType())
            return;
        const QString name = Trim(txtPatName->text());
        if (gSiteCode == QLatin1String("PYLO") && (name == QLatin1String("CASH") || name.isEmpty())) {
            MsgBox(QStringLiteral("Enter Patient's Name"), vbOKOnly);
            txtPatName->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (txtPatName->text().isEmpty() && (chkInPatient->isChecked() || chkOutPatient->isChecked())) {
            // Called here only for its message and focus. The command stops whichever way the
            // check answers.
            customerAndEmployeeChecksPass(*this);
            return;
        }
        // An empty amount is refused as well as a zero one.
        for (int row = 1; row < grdItemList->rows(); ++row) {
            if (grdItemList->textMatrix(row, colCode).isEmpty())
                continue;
            const QString amount = grdItemList->textMatrix(row, colAmount);
            if (ToDouble(grdItemList->textMatrix(row, colQuantity)) == 0 || amount.isEmpty() || ToDouble(amount) == 0) {
                MsgBox(QStringLiteral("Please check the quantity or amount of the assessed items. Some entries have zero value!"),
                       vbCritical, QStringLiteral("WARNING"));
                return;
            }
        }
        if (!customerAndEmployeeChecksPass(*this))
            return;
        if (gPharmaSwitches.Switch93() && !doctorLicenceCheckPasses(*this))
            return;
        bool saved = false;
        // At FLQC the print-and-save command takes the pre-numbered path with printing, using the
        // typed slip number.
        if (gSiteCode == QLatin1String("FLQC")) {
            if (CheckSlipExists(Trim(txtRefNum->text()))) {
                MsgBox(QStringLiteral("Cash slip number already exists! Please check your series number."), vbInformation,
                       QStringLiteral("Message"));
                return;
            }
            saved = runSave([&] { return SaveAssessmentPreNum(true); });
        } else {
            // The posting's line; the print logs its own outcome after it.
            const SaveLogScope log(mSaveLogActivity, QStringLiteral("Saved Assessment under Patient : "));
            saved = runSave([&] { return SaveAssessment(true, false); });
        }
        if (!saved)
            return;
        // The assessment stands once saved: a slip that cannot print is told with its number, and
        // the window is emptied all the same, so that no second Save takes the same lines again.
        PrintPostedAndLogOrTell(QStringLiteral("Assessment ") + mPreNumberRefNum, kAssessmentReprint, [this] {
            // Admitted patients get the in-patient slip; everyone else gets the cash slip.
            if (chkInPatient->isChecked())
                PrintAssessSlipInPatient();
            else
                PrintAssessSlip();
        });
        // Runs even when printing failed, as the comment above requires.
        ClearAll(true);
    });
}

void frmCashEntry::cmdPrintPreview_Click() {
    eventHandler(kCashSaveModule, QStringLiteral("cmdPrintPreview_Click"), [&] {
        if (!refundChecked() || !checkDiscountType())
            return;
        // The preview stages its lines under kPreviewNumber. Its result is ignored, and
        // mSaveValidated decides below whether anything is shown.
        runSave([&] { return SaveAssessment(false, true); });
        frmView& view = ReportWindow();
        QString patientName = Trim(txtPatName->text());
        if (gVelmira) {
            const QString plan = chkVelmira->isChecked() ? QStringLiteral("Velmira") : GetHospitalPlan(Trim(txtIdNumber->text()));
            if (!plan.isEmpty())
                patientName += QStringLiteral(" / Velmira");
        }
        view.setPatientName(patientName);
        // "CF" marks a senior-citizen discount, chosen either as the Type A class or as the senior
        // option.
        const bool senior = (Left(cboClass->currentText(), 2) == QLatin1String("CF") && chkTypeA->isChecked()) ||
                            optSeniorCitizen->isChecked();
        view.setHospNum(senior ? QStringLiteral("CF") : QString());
        mDiscountName = DiscountNameShown();
        // The name and senior mark are set on the view even when the preview save was refused, but
        // the view is shown only after a validated save.
        if (!mSaveValidated)
            return;
        view.setAdmNum(kCashCustomerId);
        view.setVlRefnum(mPreNumberRefNum);
        view.setDoctor(Trim(txtDoctor->text()));
        view.setDiscNameAssess(mDiscountName);
        view.setWhatReport(kAssessSlipPreview);
        showModal(view);
        setHourglass(false);
    });
}

} // namespace qx

namespace qx {

// The slip of the save just made, from its staged lines: "AssessSlip.rpt" for a walk-in or
// out-patient customer, "AssessSlipInPatient.rpt" for an admitted one.
static void printAssessmentSlip(frmCashEntry& w, bool inPatient) {
    // The print-and-save button is disabled while the slip is produced. ClearAll at the end resets
    // the window.
    w.cmdPrintSave->setEnabled(false);
    ChargeSlipHeader header;
    header.name = Trim(w.txtPatName->text());
    // The sponsorship suffix appears only on the cash slip, never on the in-patient one.
    if (!inPatient && gVelmira) {
        const QString plan = w.chkVelmira->isChecked() ? QStringLiteral("Velmira") : w.GetHospitalPlan(Trim(w.txtIdNumber->text()));
        if (!plan.isEmpty())
            header.name += QStringLiteral(" / Velmira");
    }
    header.patientId = kCashCustomerId;
    const bool senior = (Left(w.cboClass->currentText(), 2) == QLatin1String("CF") && w.chkTypeA->isChecked()) ||
                        w.optSeniorCitizen->isChecked();
    header.hospNum = !inPatient && senior ? QStringLiteral("CF") : QString();
    header.room = inPatient ? w.mRoomID : QString();
    header.encoder = gEmployeeName;
    header.printKey = gEmployeeCode;
    header.slipNumber = w.mPreNumberRefNum;
    header.doctor = Trim(w.txtDoctor->text());
    header.position = inPatient ? QString() : gEmployeePosition;
    w.mDiscountName = w.DiscountNameShown();
    std::shared_ptr<report::Report> report;
    SetChargeSlipReport(report, inPatient ? QStringLiteral("AssessSlipInPatient.rpt") : QStringLiteral("AssessSlip.rpt"),
                        header);
    // A parameter the report does not define is skipped; one that exists has its values replaced
    // by the single value given.
    const auto put = [&report](const char* name, const QString& value) {
        if (report::ParameterField* field = report->findParameter(QString::fromLatin1(name))) {
            field->clearCurrentValues();
            field->addCurrentValue(value);
        }
    };
    put("DISCOUNTNAME", w.mDiscountName);
    put("TRANSTYPE", QString());
    // Only the cash slip takes the reference number as a parameter.
    if (!inPatient)
        put("@REFNUM", w.mPreNumberRefNum);
    // The assessment slips take the stored copies at every site, ZMX included.
    PrintSlipReport(report, false, false);
    w.ClearAll(true);
}

void frmCashEntry::PrintAssessSlip() {
    // Both slips share printAssessmentSlip and differ only in the in-patient flag, inside
    // generalProcedure.
    generalProcedure(kCashSaveModule, QStringLiteral("PrintAssessSlip"), [&] { printAssessmentSlip(*this, false); });
}

void frmCashEntry::PrintAssessSlipInPatient() {
    generalProcedure(kCashSaveModule, QStringLiteral("PrintAssessSlipInPatient"), [&] { printAssessmentSlip(*this, true); });
}

} // namespace qx
