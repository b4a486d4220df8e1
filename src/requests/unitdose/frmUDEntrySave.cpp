// frmUDEntry: serving the lines under a charge slip, printing it, discontinuing and by-passing.
#include "requests/unitdose/frmUDEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/ChargePosting.h"
#include "charging/LineLocation.h"
#include "charging/ManualItemEntry.h"
#include "charging/Numbering.h"
#include "charging/SlipPrinting.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/WorkRights.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QPushButton>

namespace qx {

namespace {
const QString kUDSaveModule = QStringLiteral("frmUDEntry");
const QString kUnitDoseTransType = QStringLiteral("UD");
} // namespace

// Returns the first data row that still lacks a dosage, a non-zero issued quantity or a non-zero
// amount, or 0 when every row is complete. Rows whose dosage cell is marked not servable,
// discontinued or by-passed are not checked.
int frmUDEntry::EntryCheck() const {
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        const QString state = flexMSEntry->textMatrix(row, kColDosage);
        if (state == kNotServable || state == kDiscontinued || state == kByPassed)
            continue;
        if (Val(flexMSEntry->textMatrix(row, kColIssued)) == 0 || Val(flexMSEntry->textMatrix(row, kColAmount)) == 0 ||
            state.isEmpty())
            return row;
    }
    return 0;
}

// Returns -1 when the save was refused or stopped. Otherwise it returns the number of rows posted
// under the slip, which may be 0 when every counted line was discontinued.
int frmUDEntry::save() {
    if (!WorkingEmployeeMayWrite(*this))
        return -1;
    const int incomplete = EntryCheck();
    // Data rows start at 1, so any value from 1 up names the incomplete line.
    if (incomplete >= 1) {
        MsgBox(QStringLiteral("There is incomplete entry in line # ") + QString::number(incomplete) +
                   QStringLiteral(". Please the following information:  Dosage, Quantity, Amount."),
               vbInformation, QStringLiteral("OOOPS!"));
        return -1;
    }
    // Checked after the entry check, so a repeated click still reports incomplete lines but can
    // never post twice.
    if (SaveDone)
        return -1;
    if (!canSave()) {
        MsgBox(QStringLiteral("Entries has incomplete information.  Please check."), vbExclamation);
        // A failed canSave also sets SaveDone, so this opening cannot save again.
        SaveDone = true;
        return -1;
    }
    Connection& con = SQLConnection();
    DrugCatalog::Drug& drug = CurrentDrug();
    const InpatientFile::Patient& patient = *gComponents.gPatient;
    const QString admission = Trim(lblPatInfo[7]->text());
    // A closed bill is charged only with a supervisor's approval, closed before the opening or since.
    if (!RunSaveChecks({ClosedBillApprovalCheck(accountAtOpening_, admission, approvedBy_)}))
        return -1;
    // Every line of one save shares this one server timestamp.
    const QString transDate = Format(QVariant(con.serverNow()), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    const auto cell = [&](int row, int col) { return flexMSEntry->textMatrix(row, col); };

    // Every served line is checked before a number is claimed: a save posts all its lines or none.
    ChargeSlipSave slip;
    bool counted = false;
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        // counted records that at least one row passed CanSaveRow, even if all such rows were
        // discontinued and none is posted; DataSaved follows it.
        if (!CanSaveRow(row))
            continue;
        counted = true;
        // Discontinued lines were sent to both databases when they were discontinued.
        if (cell(row, kColDosage) == kDiscontinued)
            continue;
        const QString code = cell(row, kColCode);
        const double quantity = Val(cell(row, kColIssued));
        // A missing drug stops the save before PostChargeSlip, so no line is posted and no number
        // is claimed.
        if (!drug.SearchDrug(code)) {
            MsgBox(QStringLiteral("Drug code ") + Trim(code) + QStringLiteral(" in line # ") + QString::number(row) +
                       QStringLiteral(" is not found.  Nothing was saved."),
                   vbInformation, QStringLiteral("OOOPS!"));
            return -1;
        }
        // An amount that is zero, negative or unreadable is recomputed from the in-patient price.
        // For example, price 8.00 and quantity 3 give 24.00.
        double amount = Val(cell(row, kColAmount));
        if (!(amount > 0))
            amount = drug.Invent().SellingPriceIn * quantity;
        PostingLine line;
        line.row = row;
        line.itemCode = code;
        line.quantity = cell(row, kColIssued);
        line.stockOnHand = cell(row, kColStock);
        line.location = LineLocation(*flexMSEntry, row, kColCode);
        DrugCatalog::StockCardArgs& a = line.args;
        // The stock card takes slots 1 to 28. Slots not assigned here keep whatever StockCardArgs
        // starts with.
        a.count = 28;
        a[1] = patient.HospitalNumber();
        a[2] = patient.AdmissionNumber();
        a[3] = code;
        a[4] = transDate;
        a[6] = quantity;
        a[7] = 0;
        a[8] = amount;
        a[9] = gEmployeeCode;
        a[10] = cell(row, kColDosage);
        a[11] = QString();
        a[kStockCardLocation] = line.location;
        a[13] = QString();
        a[14] = patient.RoomNumber();
        a[15] = int(frmShift::Default().Shift());
        a[18] = kUnitDoseTransType;
        a[20] = cell(row, kColRemarks);
        a[21] = cell(row, kColPassOn);
        a[23] = 2;
        a[26] = 0;
        a[28] = gHostID;
        slip.lines.push_back(line);
    }

    // The drug component's number at every site, claimed inside the save.
    DrugChargeSlipSeries series(drug.Chargeslip());
    slip.series = &series;
    slip.drug = &drug;
    slip.idNum = admission;
    slip.claimedBy = gEmployeeCode;
    slip.shownNumber = Trim(lblPatInfo[5]->text());
    slip.stagingKey = gHostID;
    // The supervisor who let a closed bill be charged is stamped on its lines, his approval checked
    // by a shared server.
    slip.afterPosting = [approver = approvedBy_](Connection& c, const QString& number, const std::vector<PostingLine>& lines) {
        StampApprovingSupervisor(c, number, lines, approver);
    };
    // The account state seen at opening goes with the slip, so PostChargeSlip can refuse the save
    // as SaveRefused if the account has since changed.
    slip.stillChargeable = AdmissionStillChargeable(
        accountAtOpening_, admission,
        UnitDoseOpeningRules(patient.PatientName() + QStringLiteral(" ( with Admission # ") + admission + QStringLiteral(" ) ")));
    ChargeSlipPosted posted;
    try {
        posted = PostChargeSlip(con, slip);
    } catch (const SaveRefused& refused) {
        // The account changed since the opening: told in the opening's words, the lines kept.
        MsgBox(refused.refusal.text, refused.refusal.style, refused.refusal.title);
        return -1;
    }
    TellPostedBefore();
    // The banner number changes only when rows were posted; a save of only discontinued lines
    // keeps the old number.
    if (!posted.rows.empty())
        lblPatInfo[5]->setText(QStringLiteral(" ") + posted.slipNumber);
    if (counted)
        DataSaved = true;
    // Set after every completed post, so one opening never posts a second slip.
    SaveDone = true;
    return static_cast<int>(posted.rows.size());
}

// Closes after any save that was not refused, including one that posted no row, unless a print is
// to follow.
void frmUDEntry::cmdSave_Click() {
    eventHandler(kUDSaveModule, QStringLiteral("cmdSave_Click"), [&] {
        const int posted = save();
        if (posted >= 0 && !PrintAfterSave)
            close();
    });
}

// Builds the slip header from the banner slots: 2 name, 0 hospital number, 4 room, 5 slip number,
// 3 doctor, 8 age and 9 sex. It adds server look-ups for the account, package and posting day,
// then prints ChargeSlip.rpt through the report that SetChargeSlipReport fills in.
void frmUDEntry::printSlip() {
    Connection& con = SQLConnection();
    const QString admission = Trim(lblPatInfo[7]->text());
    const auto banner = [&](int index) { return Trim(lblPatInfo[static_cast<size_t>(index)]->text()); };
    ChargeSlipHeader header;
    header.name = banner(2);
    header.patientId = admission;
    header.hospNum = banner(0);
    header.room = banner(4);
    header.encoder = gEmployeeName;
    header.transType = kUnitDoseTransType;
    header.printKey = Trim(gHostID);
    header.slipNumber = banner(5);
    header.doctor = banner(3);
    header.company = SearchAccount(con, admission);
    // The station is the only banner value passed untrimmed, with the leading blank that
    // loadHeader adds.
    header.station = lblPatInfo[1]->text();
    header.age = banner(8);
    header.sex = banner(9);
    header.transDate = SlipPostingDay(con);
    header.package = GetExecutivePackage(con, admission);
    header.position = gEmployeePosition;
    std::shared_ptr<report::Report> slip;
    SetChargeSlipReport(slip, QStringLiteral("ChargeSlip.rpt"), header);
    slip->printOut(false);
}

void frmUDEntry::cmdPrintSave_Click() {
    eventHandler(kUDSaveModule, QStringLiteral("cmdPrintSave_Click"), [&] {
        // After one printed save, a further click only closes the window. The slip is printed only
        // when rows were posted, but SlipPrinted is set even when none were.
        if (!SlipPrinted) {
            PrintAfterSave = true;
            const int posted = save();
            PrintAfterSave = false;
            // Only a slip that now has lines is printed; a refused save keeps the screen open
            // with its message.
            if (posted < 0)
                return;
            if (posted > 0)
                PrintPostedSlipOrTell(Trim(lblPatInfo[5]->text()), [this] { printSlip(); });
            SlipPrinted = true;
        }
        close();
    });
}

// Closes only when tellingOrdinaryConditions returns true for the print.
void frmUDEntry::cmdPrintBarCode_Click() {
    eventHandler(kUDSaveModule, QStringLiteral("cmdPrintBarcode_Click"), [&] {
        if (tellingOrdinaryConditions([this] { printSlip(); }))
            close();
    });
}

// Stamps the current row: dosageMark in the dosage column, quantityMark in every column from
// requested to amount, and remarksMark in remarks. It then refreshes the totals and disables the
// button until the next Form_Load.
void frmUDEntry::markLine(const QString& dosageMark, const QString& quantityMark, const QString& remarksMark,
                          QPushButton* button) {
    const int row = flexMSEntry->row();
    flexMSEntry->setTextMatrix(row, kColDosage, dosageMark);
    for (int col = kColRequested; col <= kColAmount; ++col)
        flexMSEntry->setTextMatrix(row, col, quantityMark);
    flexMSEntry->setTextMatrix(row, kColRemarks, remarksMark);
    chargeGrid_->hideEditor();
    if (flexMSEntry->isEnabled())
        flexMSEntry->setFocus(Qt::OtherFocusReason);
    chargeGrid_->showTotals();
    button->setEnabled(false);
}

void frmUDEntry::cmdDiscontinue_Click() {
    eventHandler(kUDSaveModule, QStringLiteral("cmdDiscontinue_Click"), [&] {
        const int row = flexMSEntry->row();
        // A row without a drug code is no item: there is nothing to discontinue.
        if (row < 1 || Trim(flexMSEntry->textMatrix(row, kColCode)).isEmpty())
            return;
        // Rights are checked only after a real item was found on the row and before the question
        // is asked.
        if (!WorkingEmployeeMayWrite(*this))
            return;
        if (MsgBox(QStringLiteral("Are you sure to discontinue the drug?"), vbQuestion | vbYesNo) != vbYes)
            return;
        // The station and the inventory learn of it together, so the two never disagree.
        Connection& con = SQLConnection();
        const QString admission = Trim(lblPatInfo[7]->text());
        const QString code = Trim(flexMSEntry->textMatrix(row, kColCode));
        // Both procedures run inside one transaction. If either throws, the commit is skipped and
        // the line is not marked.
        Transaction tx(con);
        con.callProcedure(QStringLiteral("Nurse_UpdateUnitDose"), {{QStringLiteral("@IDNum"), admission},
                                                                   {QStringLiteral("@ItemID"), code},
                                                                   {QStringLiteral("@RecordStatus"), QStringLiteral("R")}});
        con.callProcedure(QStringLiteral("Drug_UpdateUnitDose"), {{QStringLiteral("@IDNum"), admission},
                                                                  {QStringLiteral("@ItemID"), code},
                                                                  {QStringLiteral("@RecordStatus"), QStringLiteral("R")},
                                                                  {QStringLiteral("@EmployeeID"), gEmployeeCode}});
        tx.commit();
        // The discontinued mark in the dosage column makes both EntryCheck and save skip the line;
        // "!!!" fills its quantity and amount columns.
        markLine(kDiscontinued, QStringLiteral("!!!"), kDiscontinuedRemark, cmdDiscontinue);
    });
}

void frmUDEntry::cmdCancel_Click() {
    eventHandler(kUDSaveModule, QStringLiteral("cmdCancel_Click"), [&] {
        const int row = flexMSEntry->row();
        if (row < 1 || Trim(flexMSEntry->textMatrix(row, kColCode)).isEmpty())
            return;
        if (!WorkingEmployeeMayWrite(*this))
            return;
        if (MsgBox(QStringLiteral("Are you sure to by pass the request?"), vbQuestion | vbYesNo) != vbYes)
            return;
        // The not-servable mark in the amount column keeps the line out of TotalCharges, and the
        // by-passed mark in the dosage column keeps it out of EntryCheck and the save's checks.
        // Nothing is written to the database.
        markLine(kByPassed, kNotServable, kByPassed, cmdCancel);
    });
}

} // namespace qx
