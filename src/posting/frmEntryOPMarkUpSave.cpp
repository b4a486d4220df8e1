// frmEntryOPMarkUp: what the save posts for the visit (a new visit for a master record), the
// discount reminder and the charge slip.
#include "posting/frmEntryOPMarkUp.h"

#include "charging/SlipPrinting.h"
#include "charging/TypeABDiscounts.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "posting/OutPatientSlipHeader.h"
#include "shell/Session.h"
#include "shell/PatientChecks.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
// Maps a two-letter station code to the name printed on the slip header. Any other code, an empty
// one included, is returned unchanged: "ER" becomes "Emergency Room", while "WARD3" stays "WARD3".
QString stationName(const QString& code) {
    if (code == QLatin1String("OR"))
        return QStringLiteral("Operating Room");
    if (code == QLatin1String("ER"))
        return QStringLiteral("Emergency Room");
    if (code == QLatin1String("DR"))
        return QStringLiteral("Delivery Room");
    if (code == QLatin1String("RR"))
        return QStringLiteral("Recovery Room");
    return code;
}
} // namespace

QLineEdit* frmEntryOPMarkUp::patientBox() const { return txtHospNum; }
// The key is the visit the screen shows, trimmed, not the box's text, so a number typed but not
// yet looked up never becomes the key the lines are charged under.
QString frmEntryOPMarkUp::loadedPatientKey() const { return Trim(shownVisit_); }
QLabel* frmEntryOPMarkUp::slipLabel() const { return lblChargeSlip; }

// Builds one check that runs ahead of the shared ones. With neither discount box ticked it passes
// at once. With a box ticked it asks whether the rate was applied: Yes passes, No refuses the
// save.
std::vector<SaveCheck> frmEntryOPMarkUp::leadingSaveChecks() {
    return {[this]() -> std::optional<SaveRefusal> {
        if (!discounts_->chkTypeA->isChecked() && !discounts_->chkTypeB->isChecked())
            return std::nullopt;
        if (MsgBox(QStringLiteral("Please make sure than the discount rate was applied to the entries.  You can do this "
                                  "by clicking the APPLY button.  Do you wish to save your entries now?"),
                   vbCritical + vbYesNo) == vbYes)
            return std::nullopt;
        // When both boxes are ticked, type A wins, so the refusal points at cmdApplyA.
        QWidget* apply = discounts_->chkTypeA->isChecked() ? discounts_->cmdApplyA : discounts_->cmdApplyB;
        // The dialog has already spoken to the user, so the refusal sets only the Apply button for
        // the user to go to.
        return SaveRefusal{QString(), 0, QString(), apply};
    }};
}

// Tells the shared mark-up posting where this screen's columns are and how to fill each line's
// stock-card values for the visit now shown.
CompanyMarkupScreen::PostingPlan frmEntryOPMarkUp::postingPlan() {
    PostingPlan plan;
    plan.patientKey = loadedPatientKey();
    plan.hospNum = Trim(lblPatInfo[1]->text());
    plan.newVisit = fromMasterRecord_;
    // A master record has no visit yet. Its lines go under the placeholder "NEWOPD", and newVisit
    // asks the posting to register one. Otherwise they go under the shown visit.
    plan.visit = fromMasterRecord_ ? QStringLiteral("NEWOPD") : shownVisit_;
    plan.accountNum = Trim(shownAccount_);
    plan.listCostCol = colListCost;
    plan.markUpCol = colMarkUp;
    plan.overStockChoiceCol = colOverStockChoice;
    // 31 values per line; the highest index fillArgs sets below is a[31].
    plan.valueCount = 31;
    plan.restageForPrint = true;
    // The doctor and account are read now and captured by value, so every row gets what the screen
    // showed when the plan was built, even if the boxes change later.
    const QString doctor = Trim(txtDocCode->text());
    const QString account = plan.accountNum;
    // Runs once per row. It sets the doctor, the "OPD" and "O" markers, the row's discount and the
    // account. A blank discount cell posts as "0"; "10" posts as "10".
    plan.fillArgs = [this, doctor, account](int row, DrugCatalog::StockCardArgs& a) {
        a[11] = doctor;
        a[14] = QStringLiteral("OPD");
        a[22] = QStringLiteral("O");
        const QString discount = flexMSEntry->textMatrix(row, colDiscount);
        a[25] = discount.isEmpty() ? QStringLiteral("0") : discount;
        a[31] = account;
    };
    return plan;
}

void frmEntryOPMarkUp::cmdSave_Click() {
    // Errors escaping the save are caught by unhandledErrorGuard instead of leaving the click
    // handler.
    unhandledErrorGuard([&] { runSave(); });
}

void frmEntryOPMarkUp::cmdPrintSave_Click() {
    unhandledErrorGuard([&] {
        // runPrint takes the counter by reference; its value afterwards is not read here.
        int line = 0;
        runPrint(line);
    });
}

int frmEntryOPMarkUp::slipCopies() const { return GetChargeSlipCopies(true); }

// The header comes from the banner labels, the visit and the slip number. The station is looked up
// from the visit and turned into its display name. SetChargeSlipReport fills the report through
// the reference, and it is returned as filled.
std::shared_ptr<report::Report> frmEntryOPMarkUp::openSlip(const QString& slipNumber, const QString& visit) {
    ChargeSlipHeader header = OutPatientSlipHeader(lblPatInfo, *lblDoctor, *txtAcctNum, *lblAccount, visit, slipNumber);
    header.station = stationName(GetStation(SQLConnection(), visit, QString()));
    std::shared_ptr<report::Report> report;
    SetChargeSlipReport(report, QStringLiteral("OPDChargeSlip.rpt"), header);
    return report;
}

} // namespace qx
