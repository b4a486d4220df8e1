// frmEntryOP: the save's checks, the posting of the lines under one charge slip (a new visit's
// lines registering one visit), their staging and the slip print.
#include "posting/frmEntryOP.h"

#include "charging/ChargeGrid.h"
#include "charging/ChargePosting.h"
#include "charging/ChargeSlipRestage.h"
#include "charging/Numbering.h"
#include "charging/SlipPrinting.h"
#include "charging/TypeABDiscounts.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/OutpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "posting/OutPatientSlipHeader.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/WorkRights.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
const QString kOPSaveModule = QStringLiteral("frmEntryOP");
// Written into a[2] for a new visit's lines; the visit the stock card actually opens is read back
// after posting.
const QString kNewVisitId = QStringLiteral("NEWOPD");
} // namespace

// Packs the grid, its columns, the row check, the doctor and the patient key for the shared
// posting helpers. Validate and Save both build it, so both see the same columns and the same
// shown visit.
ManualPostingGrid frmEntryOP::postingGrid() const {
    ManualPostingGrid screen;
    screen.grid = grdItemList;
    screen.codeCol = colCode;
    screen.dosageCol = colDosage;
    screen.quantityCol = colQuantity;
    screen.stockCol = colStock;
    screen.amountCol = colAmount;
    screen.overStockChoiceCol = colOverStock;
    screen.postedCol = colPosted;
    screen.canSaveRow = [this](int row) { return CanSaveRow(row); };
    screen.doctorBox = txtDocCode;
    screen.doctorName = lblDoctor->text();
    screen.patientKey = Trim(shownVisit_);
    return screen;
}

// Runs the discount question first, then the shared manual-posting checks in their order. The
// result is whatever RunSaveChecks returns.
bool frmEntryOP::Validate() {
    return generalProcedure(kOPSaveModule, QStringLiteral("Validate"), [&] {
        std::vector<SaveCheck> checks;
        // Asked on the boxes alone, whether or not a rate was applied.
        checks.push_back([this]() -> std::optional<SaveRefusal> {
            if (!discounts_->chkTypeA->isChecked() && !discounts_->chkTypeB->isChecked())
                return std::nullopt;
            if (MsgBox(QStringLiteral("Please make sure than the discount rate was applied to the entries.  You can do "
                                      "this by clicking the APPLY button.  Do you wish to save your entries now?"),
                       vbCritical + vbYesNo) == vbYes)
                return std::nullopt;
            QWidget* apply = discounts_->chkTypeA->isChecked() ? discounts_->cmdApplyA : discounts_->cmdApplyB;
            return SaveRefusal{QString(), 0, QString(), apply};
        });
        // verifyID_ is handed to the shared checks after Save has cleared it.
        const std::vector<SaveCheck> shared =
            ManualPostingChecks(SQLConnection(), gComponents.gDrug->Drug(), postingGrid(), verifyID_);
        checks.insert(checks.end(), shared.begin(), shared.end());
        return RunSaveChecks(checks);
    });
}

bool frmEntryOP::Save(int mode) {
    return generalProcedure(kOPSaveModule, QStringLiteral("Save"), [&] {
        // Cleared before the checks run, so this save starts without a verify ID from an earlier
        // one.
        verifyID_.clear();
        // Write rights are checked before anything is disabled, so a refusal leaves the screen as
        // it was.
        if (!WorkingEmployeeMayWrite(*this))
            return false;
        if (!Validate())
            return false;
        Connection& con = SQLConnection();
        DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
        // The visit the banner shows, whatever the box holds now.
        const QString visitBox = Trim(shownVisit_);
        const QString hospitalNumber = Trim(lblPatInfo[1]->text());
        const QString visitPosted = isNewVisit_ ? kNewVisitId : visitBox;
        // One server timestamp is formatted once and shared by every line of this slip.
        const QString transDate = Format(QVariant(con.serverNow()), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
        // Save stays off while posting. Only a failed posting turns the buttons back on; a
        // successful one leaves them for the next load.
        cmdSave->setEnabled(false);

        ChargeSlipSave save;
        // The series depends on the drug's Chargeslip and the visit. The unique_ptr keeps it alive
        // through this scope while save.series holds the raw pointer.
        const std::unique_ptr<NumberSeries> series = ChargeSlipSeriesFor(con, drug.Chargeslip(), visitBox);
        save.series = series.get();
        save.drug = &drug;
        save.idNum = visitBox;
        save.claimedBy = gEmployeeCode;
        save.shownNumber = Trim(lblChargeSlip->text());
        save.stagingKey = gHostID;
        const ManualPostingGrid screen = postingGrid();
        // Only complete rows not yet marked posted become lines, each with 31 values. a[31] is
        // left empty here, while the mark-up screen puts the account there.
        for (int row : UnpostedCompleteRows(screen)) {
            PostingLine line = ManualPostingLine(screen, row, transDate, 31);
            DrugCatalog::StockCardArgs& a = line.args;
            a[1] = hospitalNumber;
            a[2] = visitPosted;
            a[11] = Trim(txtDocCode->text());
            a[14] = QStringLiteral("OPD");
            a[22] = QStringLiteral("O");
            const QString discount = grdItemList->textMatrix(row, colDiscount);
            a[25] = discount.isEmpty() ? QStringLiteral("0") : discount;
            a[31] = QString();
            save.lines.push_back(line);
        }
        const auto followUp = ManualPostingFollowUp(verifyID_, true, chkDirectTransaction->isChecked());
        // stagedVisit starts as the shown visit and is captured by reference, so what afterPosting
        // finds reaches the print below.
        QString stagedVisit = visitBox;
        save.afterPosting = [&, followUp](Connection& c, const QString& slip, const std::vector<PostingLine>& lines) {
            followUp(c, slip, lines);
            // A new visit's lines were registered under the visit the stock card opened for them.
            const Recordset rs = c.query(QStringLiteral("SELECT IdNum FROM tbInvStockCard WHERE RefNum = ? AND HospNum = ? "
                                                        "ORDER BY id LIMIT 1"),
                                         {slip, hospitalNumber});
            if (!rs.eof())
                stagedVisit = rs.text(QStringLiteral("IdNum")).trimmed();
            // Only Print and Save (mode 1) restages. The slip is restaged first with an empty key
            // to the dump, then under this host's key for the print.
            if (mode != 1)
                return;
            RestagePostedChargeSlip(c, drug, {.idNum = stagedVisit, .slipNumber = slip, .key = QString(), .toDump = true});
            RestagePostedChargeSlip(c, drug, {.idNum = stagedVisit, .slipNumber = slip, .key = gHostID, .toDump = false});
        };
        const QString patientName = Trim(lblPatInfo[0]->text());
        // The posting's line; Print and Save logs the print's outcome after it.
        save.userLog = [patientName](const QString& slip) {
            return QStringLiteral("Saved Request under Patient : ") + patientName + QStringLiteral(" | ChargeSlip# : ") + slip;
        };

        // No value means the posting failed and the user was already told. The Save buttons come
        // back and the save returns false.
        const std::optional<ChargeSlipPosted> posted = PostChargeSlipOrTell(con, save);
        if (!posted) {
            enableSaveButtons();
            return false;
        }
        // Marks posted rows in the column postingGrid gives as postedCol, the column
        // UnpostedCompleteRows is handed.
        for (int row : posted->rows)
            grdItemList->setTextMatrix(row, colPosted, QStringLiteral("P"));
        lblChargeSlip->setText(posted->slipNumber);
        if (mode == 1)
            PrintPostedSlipAndLogOrTell(posted->slipNumber, [&] { PrintChargeSlip(stagedVisit); });
        // The screen is cleared and the grid disabled until another visit is loaded. saved_
        // records the successful save.
        ClearAll();
        if (txtIDNum->isEnabled())
            txtIDNum->setFocus(Qt::OtherFocusReason);
        if (grdItemList->isEnabled())
            grdItemList->setEnabled(false);
        saved_ = true;
        lblVelmira->hide();
        return true;
    });
}

void frmEntryOP::PrintChargeSlip(const QString& visitId) {
    generalProcedure(kOPSaveModule, QStringLiteral("PrintChargeSlip"), [&] {
        // The header is taken from the banner labels and the slip label as they stand when
        // printing.
        const ChargeSlipHeader header =
            OutPatientSlipHeader(lblPatInfo, *lblDoctor, *txtAcctNum, *lblAccount, visitId, Trim(lblChargeSlip->text()));
        std::shared_ptr<report::Report> report;
        SetChargeSlipReport(report, QStringLiteral("OPDChargeSlip.rpt"), header);
        // The out-patient slip asks no copies: the site default decides them (2 at site ZMX).
        PrintSlipReport(report, true, false);
    });
}

} // namespace qx
