// frmEntry: the save's checks, the posting of the lines under one charge slip and the slip print.
#include "posting/frmEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/ChargePosting.h"
#include "charging/ItemEntry.h"
#include "charging/Numbering.h"
#include "charging/SlipPrinting.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/WorkRights.h"
#include "shell/frmDeletePassword.h"
#include "shell/frmShift.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
// Module name handed to eventHandler and generalProcedure by every handler in this file.
const QString kSaveModule = QStringLiteral("frmEntry");
} // namespace

// Bundles the grid, its column indices, the row test, the doctor box and caption, and the shown
// admission into one value for the shared posting checks and line builders; it is rebuilt on each
// call, so it reflects the captions as they stand.
ManualPostingGrid frmEntry::postingGrid() const {
    ManualPostingGrid screen;
    screen.grid = grdItemList;
    screen.codeCol = colCode;
    screen.dosageCol = colDosage;
    screen.quantityCol = colQuantity;
    screen.stockCol = colStock;
    screen.amountCol = colAmount;
    screen.overStockChoiceCol = colOverStockChoice;
    screen.postedCol = colPosted;
    // The row test captures this, so the returned screen must not outlive the form.
    screen.canSaveRow = [this](int row) { return CanSaveRow(row); };
    screen.doctorBox = txtDocCode;
    screen.doctorName = lblPatInfo[3]->text();
    screen.patientKey = shownAdmission_;
    return screen;
}

void frmEntry::cmdSave_Click() {
    // Mode 0 saves without printing.
    eventHandler(kSaveModule, QStringLiteral("cmdSave_Click"), [&] { saveWithMode(0); });
}

void frmEntry::cmdPrintSave_Click() {
    // Mode 1 saves, logs the posting and prints the slip.
    eventHandler(kSaveModule, QStringLiteral("cmdPrintSave_Click"), [&] { saveWithMode(1); });
}

// Write rights, then checks, then posting: any false stops here and leaves the screen as it is for
// correction; only a committed save clears it.
void frmEntry::saveWithMode(int mode) {
    if (!WorkingEmployeeMayWrite(*this))
        return;
    if (!Validate())
        return;
    if (!Save(mode))
        return;
    // The screen is cleared only after Save succeeded, and the find box takes focus if it can.
    ClearAll();
    if (txtFind->isEnabled())
        txtFind->setFocus(Qt::OtherFocusReason);
    if (grdItemList->isEnabled())
        grdItemList->setEnabled(false);
}

bool frmEntry::Validate() {
    return generalProcedure(kSaveModule, QStringLiteral("Validate"), [&] {
        // The shared manual-posting checks and the closed-bill check run together, so the first
        // failing check of either kind stops the save.
        std::vector<SaveCheck> checks =
            ManualPostingChecks(SQLConnection(), gComponents.gDrug->Drug(), postingGrid(), verifyID_);
        // A bill closed since the patient was loaded asks the supervisor, as the load does.
        checks.push_back(ClosedBillApprovalCheck(accountAtLoad_, shownAdmission_, verifyID_));
        return RunSaveChecks(checks);
    });
}

bool frmEntry::Save(int mode) {
    return generalProcedure(kSaveModule, QStringLiteral("Save"), [&] {
        Connection& con = SQLConnection();
        const InpatientFile::Patient& patient = *gComponents.gPatient;
        DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
        // The admission the banner shows, whatever the box holds now.
        const QString admission = shownAdmission_;
        // The server clock is read and formatted once, so every line of this slip carries the same
        // stamp.
        const QString transDate = Format(QVariant(con.serverNow()), QStringLiteral("mm/dd/yyyy hh:mm:ss"));

        ChargeSlipSave save;
        // The unique_ptr owns the number series and save.series only borrows it; both live to the
        // end of this lambda, past PostChargeSlipOrTell.
        const std::unique_ptr<NumberSeries> series = ChargeSlipSeriesFor(con, drug.Chargeslip(), admission);
        save.series = series.get();
        save.drug = &drug;
        save.idNum = admission;
        save.claimedBy = gEmployeeCode;
        // The slip number shown in the banner is the same label that later receives the posted
        // number.
        save.shownNumber = Trim(lblPatInfo[5]->text());
        save.stagingKey = gHostID;
        // Judged against the account as it stood when the patient was loaded.
        save.stillChargeable = AdmissionStillChargeable(accountAtLoad_, admission, ManualPostingLoadRules());
        const ManualPostingGrid screen = postingGrid();
        // Only unposted complete rows become lines; the shared builder fills each one, then the
        // form overwrites argument slots 1, 2, 11, 14 and 20 with hospital number, admission
        // number, doctor code, room and the row's remarks.
        for (int row : UnpostedCompleteRows(screen)) {
            PostingLine line = ManualPostingLine(screen, row, transDate, 28);
            DrugCatalog::StockCardArgs& a = line.args;
            a[1] = patient.HospitalNumber();
            a[2] = patient.AdmissionNumber();
            a[11] = txtDocCode->text();
            a[14] = patient.RoomNumber();
            a[20] = grdItemList->textMatrix(row, colRemarks);
            save.lines.push_back(line);
        }
        save.afterPosting = ManualPostingFollowUp(verifyID_, false, chkDirectTransaction->isChecked());
        const QString patientName = Trim(lblPatInfo[2]->text());
        // Print and Save logs the posting with it and the print's outcome after it.
        if (mode == 1)
            save.userLog = [patientName](const QString& slip) {
                // The patient name is captured by value, so the log text stays valid whenever the
                // poster calls it with the slip number.
                return QStringLiteral("Saved Request Under Patient : ") + patientName + QStringLiteral(" |  ChargeSlip# : ") + slip;
            };

        const std::optional<ChargeSlipPosted> posted = PostChargeSlipOrTell(con, save);
        // An empty result returns false, so saveWithMode keeps the screen and its lines.
        if (!posted)
            return false;
        // Only the rows the posting reports get "P" in the posted column.
        for (int row : posted->rows)
            grdItemList->setTextMatrix(row, colPosted, QStringLiteral("P"));
        // Written before printing, because PrintChargeSlip reads the slip number back from this
        // label.
        lblPatInfo[5]->setText(posted->slipNumber);
        if (mode == 1)
            PrintPostedSlipAndLogOrTell(posted->slipNumber, [this] { PrintChargeSlip(); });
        return true;
    });
}

// Fills the slip header from the banner captions (indices 0 to 9), the session employee and host,
// and server look-ups for account, posting day and package, then loads ChargeSlip.rpt with it and
// prints.
void frmEntry::PrintChargeSlip() {
    generalProcedure(kSaveModule, QStringLiteral("PrintChargeSlip"), [&] {
        Connection& con = SQLConnection();
        const QString admission = shownAdmission_;
        ChargeSlipHeader header;
        header.name = Trim(lblPatInfo[2]->text());
        header.patientId = admission;
        header.hospNum = Trim(lblPatInfo[0]->text());
        header.room = Trim(lblPatInfo[4]->text());
        header.encoder = gEmployeeName;
        header.transType = QStringLiteral("Original Copy");
        header.printKey = gHostID;
        header.slipNumber = Trim(lblPatInfo[5]->text());
        header.doctor = Trim(lblPatInfo[3]->text());
        header.company = SearchAccount(con, admission);
        header.station = lblPatInfo[1]->text();
        header.age = Trim(lblPatInfo[8]->text());
        header.sex = Trim(lblPatInfo[9]->text());
        header.requestDate = Format(QVariant(con.serverNow()), QStringLiteral("MM/dd/yyyy hh:mm AMPM"));
        header.transDate = SlipPostingDay(con);
        header.package = GetExecutivePackage(con, admission);
        header.position = gEmployeePosition;
        // Starts empty and is handed to SetChargeSlipReport by reference.
        std::shared_ptr<report::Report> report;
        SetChargeSlipReport(report, QStringLiteral("ChargeSlip.rpt"), header);
        PrintSlipReport(report, false);
    });
}

} // namespace qx
