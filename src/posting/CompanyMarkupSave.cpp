// Company-medicine screens: the save both screens share (checks, one transaction with the
// stock-card lines, the company-medicine records, the supervisor stamp and the over-stock log)
// and the print that saves first.
#include "posting/CompanyMarkupScreen.h"
#include "shell/WorkRights.h"

#include "charging/ChargeGrid.h"
#include "charging/ChargeSlipRestage.h"
#include "charging/Numbering.h"
#include "charging/SlipPrinting.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "shell/Session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

// Packages this grid's column positions for the shared posting helpers. postedCol is -1 because
// the Column enum has no posted-flag column. Rows are judged by CanSaveRow, and the doctor box and
// the loaded patient key go along with the grid.
ManualPostingGrid CompanyMarkupScreen::postingGrid() const {
    ManualPostingGrid screen;
    screen.grid = flexMSEntry;
    screen.codeCol = colCode;
    screen.dosageCol = colDosage;
    screen.quantityCol = colQuantity;
    screen.stockCol = colStock;
    screen.amountCol = colAmount;
    screen.postedCol = -1;
    screen.canSaveRow = [this](int row) { return CanSaveRow(row); };
    screen.doctorBox = txtDocCode;
    screen.patientKey = loadedPatientKey();
    return screen;
}

std::optional<CompanyMarkupScreen::Posted> CompanyMarkupScreen::runSave() {
    if (!WorkingEmployeeMayWrite(*this))
        return std::nullopt;
    Connection& con = SQLConnection();
    DrugCatalog::Drug& drug = CurrentDrug();
    const PostingPlan plan = postingPlan();
    ManualPostingGrid screen = postingGrid();
    // The over-stock choice column comes from the plan because each screen places its own columns
    // beyond the first nine.
    screen.overStockChoiceCol = plan.overStockChoiceCol;

    std::vector<SaveCheck> checks = leadingSaveChecks();
    QString unusedVerifier;
    // Supervisor validation and the licence check are off here; the approval stamped after posting
    // is the one kept in patientVerifyID_ when the patient was accepted.
    const std::vector<SaveCheck> shared = ManualPostingChecks(
        con, drug, screen, unusedVerifier, {.supervisorValidation = false, .dangerousDrugLicence = false});
    checks.insert(checks.end(), shared.begin(), shared.end());
    if (!RunSaveChecks(checks))
        return std::nullopt;
    // The already-saved refusal comes after the checks, so a repeated save still runs them first.
    // entrySaved_ goes back to false only through resetEntry or patientAccepted.
    if (entrySaved_) {
        MsgBox(QStringLiteral("The entries of this patient were already saved."), vbInformation);
        return std::nullopt;
    }
    // Save stays disabled while posting; it is enabled again from canSave() only when nothing was
    // posted.
    cmdSave->setEnabled(false);

    // The server's clock gives every line of this save the same transaction time.
    const QString transDate = Format(QVariant(con.serverNow()), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    // The series is owned here; save.series only borrows it, which holds because
    // PostChargeSlipOrTell runs before the function returns.
    const std::unique_ptr<NumberSeries> series = ChargeSlipSeriesFor(con, drug.Chargeslip(), plan.patientKey);
    ChargeSlipSave save;
    save.series = series.get();
    save.drug = &drug;
    save.idNum = plan.patientKey;
    save.claimedBy = gEmployeeCode;
    save.shownNumber = Trim(slipLabel()->text());
    save.stagingKey = gHostID;
    save.stillChargeable = plan.stillChargeable;
    // The shared line is built first, then args[1] and args[2] take the hospital number and visit,
    // and the screen's fillArgs runs last, so it can overwrite either.
    for (int row : UnpostedCompleteRows(screen)) {
        PostingLine line = ManualPostingLine(screen, row, transDate, plan.valueCount);
        line.args[1] = plan.hospNum;
        line.args[2] = plan.visit;
        plan.fillArgs(row, line.args);
        save.lines.push_back(line);
    }
    // The approval is copied before posting, so the callback stamps the value the save started
    // with.
    const QString verifier = patientVerifyID_;
    QString postedVisit = plan.visit;
    // postedVisit is captured by reference: the value the callback finds is what the banner shows
    // and what is returned after the posting.
    save.afterPosting = [&](Connection& c, const QString& slip, const std::vector<PostingLine>& lines) {
        // A new visit's lines were registered under the visit the stock card opened for them.
        if (plan.newVisit) {
            // The first stock-card row of this slip and hospital number, by id, carries the visit
            // the posting opened. With no row, postedVisit keeps plan.visit, such as "NEWOPD".
            const Recordset rs = c.query(QStringLiteral("SELECT IdNum FROM tbInvStockCard WHERE RefNum = ? AND "
                                                        "HospNum = ? ORDER BY id LIMIT 1"),
                                         {slip, plan.hospNum});
            if (!rs.eof())
                postedVisit = rs.text(QStringLiteral("IdNum")).trimmed();
        }
        QStringList codes;
        for (const PostingLine& line : lines) {
            const auto cell = [&](int col) { return flexMSEntry->textMatrix(line.row, col); };
            // One company-medicine record per posted line, read from the grid row the line came
            // from. This needs the grid intact, which is why ClearAll runs only after the posting.
            c.callProcedure(QStringLiteral("sp_Pharma_Insert_CompanyMeds"),
                            {{QStringLiteral("@RefNum"), slip},
                             {QStringLiteral("@HospNum"), plan.hospNum},
                             {QStringLiteral("@IDNum"), postedVisit},
                             {QStringLiteral("@ItemID"), cell(colCode)},
                             {QStringLiteral("@UnitPrice"), Val(cell(colUnitPrice))},
                             {QStringLiteral("@Quantity"), Val(cell(colQuantity))},
                             {QStringLiteral("@Amount"), Val(cell(colAmount))},
                             // The mark-up that priced this line, whatever the box holds now.
                             {QStringLiteral("@MarkUp"), Val(cell(plan.markUpCol))},
                             {QStringLiteral("@ListCost"), Val(cell(plan.listCostCol))},
                             {QStringLiteral("@UserID"), gEmployeeCode}});
            codes << Trim(line.itemCode);
        }
        // Only the approval given for this patient on this screen is stamped.
        if (!verifier.isEmpty())
            SetStockCardVerifier(c, slip, codes, verifier);
        LogOverStockChoices(c, lines, gEmployeeCode);
        // Re-staged only on the print path when the plan asks for it, under the posted visit and
        // this workstation, so the slip opened next reads what was posted.
        if (savingForPrint_ && plan.restageForPrint)
            RestagePostedChargeSlip(c, drug, {.idNum = postedVisit, .slipNumber = slip, .key = gHostID, .toDump = false});
    };

    const std::optional<ChargeSlipPosted> posted = PostChargeSlipOrTell(con, save);
    // A posting that answers with no rows counts as nothing posted: the screen keeps its lines and
    // Save follows the grid again.
    if (!posted || posted->rows.empty()) {
        cmdSave->setEnabled(canSave());
        return std::nullopt;
    }
    // The label shows the new slip number followed by one space.
    slipLabel()->setText(posted->slipNumber + QStringLiteral(" "));
    if (plan.newVisit)
        patientBox()->setText(postedVisit);
    // On the print path the lines stay until the slip is opened; runPrint clears them afterwards.
    if (!savingForPrint_)
        ClearAll();
    focusIfEnabled(patientBox());
    // Disabling the grid and setting entrySaved_ make a second save of this patient end at the
    // already-saved message.
    flexMSEntry->setEnabled(false);
    entrySaved_ = true;
    return Posted{posted->slipNumber, postedVisit};
}

// Order: requesting doctor, zero-entries check, already-printed refusal, then a save with
// savingForPrint_ set, then print and clear. `line` is set before each step so an error can name
// it.
void CompanyMarkupScreen::runPrint(int& line) {
    line = 100;
    if (Trim(txtDocCode->text()).isEmpty()) {
        line = 102;
        MsgBox(QStringLiteral("pls add requesting doctor.."), vbInformation, QStringLiteral("Message"));
        line = 104;
        txtDocCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    line = 106;
    // ZeroEntriesCheck answers a check that is called at once; a refusal carries its own text,
    // style and title.
    const std::optional<SaveRefusal> zero = ZeroEntriesCheck(postingGrid())();
    line = 120;
    if (zero) {
        line = 122;
        MsgBox(zero->text, zero->style, zero->title);
        return;
    }
    line = 124;
    if (slipPrinted_) {
        MsgBox(QStringLiteral("The charge slip of this patient was already printed."), vbInformation);
        return;
    }
    line = 126;
    cmdPrintSave->setEnabled(false);
    line = 128;
    // This must be set before runSave, which reads it to keep the lines and to re-stage the slip.
    savingForPrint_ = true;
    line = 130;
    const std::optional<Posted> posted = runSave();
    if (!posted) {
        // Nothing was posted (told by the save): no slip, the lines stay.
        savingForPrint_ = false;
        cmdPrintSave->setEnabled(canSave());
        return;
    }
    line = 132;
    // The lines are posted: a slip that cannot be made or printed is told, and the print ends as usual.
    std::shared_ptr<report::Report> slip;
    // slip is declared outside the callback so the report outlives it. It is released only after
    // the flags are set.
    PrintPostedSlipOrTell(posted->slipNumber, [&] {
        slip = openSlip(posted->slipNumber, posted->visit);
        line = 134;
        PrintSlipCopies(slip, slipCopies());
    });
    line = 136;
    // Once the lines are posted, the screen is cleared and slipPrinted_ is set whether or not the
    // slip printed.
    ClearAll();
    line = 138;
    savingForPrint_ = false;
    line = 140;
    slipPrinted_ = true;
    line = 142;
    slip.reset();
}

} // namespace qx
