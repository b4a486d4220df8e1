// The return screen's save buttons: the checks of each form, the posting of the lines under the
// credit memo or adjustment slip in one transaction, and the slip printed after it.
#include "returns/ReturnScreen.h"

#include "charging/ChargePosting.h"
#include "charging/LineLocation.h"
#include "charging/SlipPrinting.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "components/InpatientFile.h"
#include "components/OutpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "returns/ReturnCreditPosting.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/WorkRights.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {

// This message is shown after a failed posting when no other box has told the user why, both by
// the in-patient save and by the print-save.
const QString kNotSaved = QStringLiteral("Not successfully saved. pls check the encoded data.");
constexpr int kNotSavedStyle = vbInformation + vbCritical;

// ---- The checks, each form's in its order ----

SaveCheck doctorCheck(const ReturnScreen& form) {
    // The check captures the form by reference, so it reads the box when it runs rather than when
    // it is built.
    return [&form]() -> std::optional<SaveRefusal> {
        // The look-up writes the code after a blank: a blank code names no doctor.
        if (!Trim(form.txtDocCode->text()).isEmpty())
            return std::nullopt;
        return SaveRefusal{QStringLiteral("pls add requesting doctor.."), vbInformation, QStringLiteral("Message"),
                           form.txtDocCode};
    };
}

SaveCheck remarksCheck(const ReturnScreen& form) {
    return [&form]() -> std::optional<SaveRefusal> {
        // Only the in-patient form of site KTH takes a return without a reason.
        if (!form.txtRemarks->text().isEmpty() || (form.profile().inPatient && gSiteCode == QStringLiteral("KTH")))
            return std::nullopt;
        return SaveRefusal{QStringLiteral("Please enter reason/remarks for returning the Medicine(s)."), vbInformation,
                           QStringLiteral("MESSAGE"), form.txtRemarks};
    };
}

SaveCheck invalidRowCheck(const ReturnScreen& form) {
    return [&form]() -> std::optional<SaveRefusal> {
        // InvalidRow flags a line that holds a code and a slip but has zero quantity and zero
        // amount; the refusal names no field.
        if (!form.InvalidRow())
            return std::nullopt;
        return SaveRefusal{QStringLiteral("Pls. correct the invalid row."), vbInformation, QStringLiteral("Message"),
                           nullptr};
    };
}

SaveCheck zeroEntriesCheck(const ReturnScreen& form) {
    // The shared zero-entries check is given the grid and the columns that hold the code, the
    // quantity and the amount.
    ManualPostingGrid grid;
    grid.grid = form.flexMSEntry;
    grid.codeCol = ReturnScreen::colCode;
    grid.quantityCol = ReturnScreen::colQuantity;
    grid.amountCol = ReturnScreen::colAmount;
    return ZeroEntriesCheck(grid);
}

// A refusing check has already told the user why, so the order decides which message is seen. The
// in-patient form asks for remarks before the doctor and adds the invalid-row check, while the
// out-patient form asks for the doctor first and has no invalid-row check. The supervisor check
// comes first in both and is given the caller's verifyId.
std::vector<SaveCheck> saveChecks(const ReturnScreen& form, QString& verifyId) {
    if (form.profile().inPatient)
        return {SupervisorCheck(verifyId), remarksCheck(form), doctorCheck(form), invalidRowCheck(form),
                zeroEntriesCheck(form)};
    return {SupervisorCheck(verifyId), doctorCheck(form), remarksCheck(form), zeroEntriesCheck(form)};
}

// ---- The lines ----

// The stock-card values of a savable row: a credit ("PC") for a return, a correction otherwise.
CreditLine creditLine(const ReturnScreen& form, int row, const QString& transDate) {
    const FlexGrid& g = *form.flexMSEntry;
    const bool isReturn = form.ReturnOrAdjustment() == ReturnScreen::kReturn;
    CreditLine line;
    line.row = row;
    line.name = QStringLiteral("Line ") + QString::number(row) + QStringLiteral(" (") +
                Trim(g.textMatrix(row, ReturnScreen::colCode)) + QStringLiteral(")");
    DrugCatalog::StockCardArgs& a = line.args;
    a.count = 28;
    if (form.profile().inPatient) {
        // In-patient lines take the hospital number from the banner label and the patient from
        // loadedPatientID_. Out-patient lines read both from the visit component, and their room
        // is always "OPD".
        a[1] = Trim(form.lblPatInfo[static_cast<size_t>(form.profile().slotHospNum)]->text());
        a[2] = form.loadedPatientID();
        a[14] = SlotComponent(gComponents.gPatient).RoomNumber();
    } else {
        OutpatientFile::OPDPatient& visit = SlotComponent(gComponents.gOPDPatient);
        a[1] = visit.HospitalNumber();
        a[2] = visit.OPDNumber();
        a[14] = QStringLiteral("OPD");
        a[22] = QStringLiteral("O");
    }
    a[3] = g.textMatrix(row, ReturnScreen::colCode);
    a[4] = transDate;
    a[5] = Trim(g.textMatrix(row, ReturnScreen::colChargeSlip));
    a[6] = Val(g.textMatrix(row, ReturnScreen::colQuantity));
    a[7] = Val(g.textMatrix(row, ReturnScreen::colIssued));
    a[8] = Val(g.textMatrix(row, ReturnScreen::colAmount));
    a[9] = gEmployeeCode;
    a[10] = QString();
    a[11] = Trim(form.txtDocCode->text());
    // This is the location that SetLineLocation stored when fillNewLine filled the line, read back
    // from that line.
    a[kStockCardLocation] = LineLocation(g, row, ReturnScreen::colCode);
    a[13] = QString();
    a[15] = int(frmShift::Default().Shift());
    // Only a return sets the PC and C codes. Slot 24 tells the two kinds apart, with 2 for a
    // return and 3 otherwise.
    if (isReturn) {
        a[16] = QStringLiteral("PC");
        a[17] = QStringLiteral("PC");
        a[19] = QStringLiteral("C");
    }
    a[24] = isReturn ? 2 : 3;
    a[26] = Val(form.txtIssued->text());
    a[28] = gHostID;
    return line;
}

// The save's own statements: the verifier on the credit lines, the patient's late charges
// cleared, the reason on the memo's lines and print rows.
void writeVerifier(Connection& c, const QString& number, const std::vector<CreditLine>& lines, const QString& verifyId) {
    // The approval is used first. Then every stock-card row of this memo whose RefNum and ItemID
    // pair is one of the saved lines gets the verifier; %1 takes the VALUES list built from the
    // lines. A null id is bound as an empty string.
    UseSupervisorApproval(c, verifyId);
    ExecuteOverSlipItems(c,
                         QStringLiteral("UPDATE tbInvStockCard SET VerifyID = ? WHERE CreditMemoNum = ? "
                                        "AND (RefNum, ItemID) IN (VALUES %1)"),
                         {verifyId.isNull() ? QStringLiteral("") : verifyId, number}, SlipItemsOf(lines));
}

void clearLateCharges(Connection& c, bool inPatient, const QString& patientId) {
    // In-patient late charges are cleared only once the patient is discharged, whereas out-patient
    // late charges are cleared whenever they are set.
    if (inPatient) {
        if (IsIPDDischarged(c, patientId) && IPDHasLateCharges(c, patientId))
            c.execute(QStringLiteral("UPDATE patient_data.tbPatient SET LateCharges = 0 WHERE IDNum = ?"), {patientId});
    } else if (OPDHasLateCharges(c, patientId)) {
        c.execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET LateCharges = 0 WHERE IDNum = ?"), {patientId});
    }
}

} // namespace

void ReturnScreen::cmdSave_Click() {
    // The outcome is dropped, so cmdSave_Click shows no box of its own for any result.
    eventHandler(profile_.module, QStringLiteral("cmdSave_Click"), [&] { saveEntry(); });
}

bool ReturnScreen::workingEmployeeMaySave() const {
    // An adjustment needs the Correction right, while a return passes an empty name.
    return WorkingEmployeeMayWrite(*this, returnOrAdjustment_ == kAdjustment ? QStringLiteral("Correction") : QString());
}

ReturnScreen::SaveOutcome ReturnScreen::saveEntry() {
    if (!workingEmployeeMaySave())
        return SaveOutcome::Told;
    // Only an approval given on this screen for this patient is recorded.
    QString verifyId = supervisorVerifyID_;
    // A check that refuses has told why: no second box follows it.
    if (!RunSaveChecks(saveChecks(*this, verifyId)))
        return SaveOutcome::Told;
    // The isEntrySaved test comes after the checks, so an already-saved entry still has its checks
    // run and any refusal told.
    if (isEntrySaved)
        return SaveOutcome::AlreadySaved;

    Connection& con = SQLConnection();
    DrugCatalog::Drug& drug = SlotComponent(gComponents.gDrug).Drug();
    // The buttons go off before posting. The print button is switched off here only on the
    // in-patient form, and cmdPrintSave_Click turns its own button off before it calls.
    cmdSave->setEnabled(false);
    if (profile_.inPatient)
        cmdPrintSave->setEnabled(false);

    const QString transDate = Format(QVariant(con.serverNow()), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    const bool inPatient = profile_.inPatient;
    CreditMemoSave save;
    save.kind = returnOrAdjustment_ == kReturn ? CreditMemoSeries::Kind::CreditMemo
                                               : CreditMemoSeries::Kind::AdjustmentSlip;
    save.claimedBy = gEmployeeCode;
    save.stagingKey = gHostID;
    save.shownNumber = Trim(numberLabel()->text());
    save.itemsStillFound = true;
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        if (CanSaveRow(row))
            save.lines.push_back(creditLine(*this, row, transDate));
    // The patient comes from the first saved line, falling back to loadedPatientID_ when no row is
    // savable.
    const QString patientId = save.lines.empty() ? loadedPatientID_ : Trim(save.lines.front().patientId());
    save.idNum = patientId;
    const QString remarks = txtRemarks->text();
    // The out-patient form records its verifier on every line, an empty one too.
    const bool verifierAlways = !inPatient;
    // Both lambdas hold copies of verifyId, patientId and remarks, not references to the screen's
    // fields or boxes.
    save.afterLines = [verifyId, verifierAlways](Connection& c, const QString& number, const std::vector<CreditLine>& lines) {
        if (verifierAlways || !verifyId.isEmpty())
            writeVerifier(c, number, lines, verifyId);
    };
    save.afterPosting = [inPatient, patientId, remarks](Connection& c, const QString& number) {
        // An empty number leaves the late charges and remarks untouched.
        if (number.isEmpty())
            return;
        clearLateCharges(c, inPatient, patientId);
        if (!remarks.isEmpty())
            SetCreditMemoRemarks(c, number, remarks);
    };

    // Both no result and an unposted result re-enable the buttons. No result gives Told. An
    // unposted result gives Told after the in-patient box, or Refused on the out-patient form,
    // which cmdPrintSave_Click answers with the same box.
    const std::optional<CreditMemoPosted> posted = PostCreditMemoOrTell(con, drug, save);
    if (!posted || !posted->posted()) {
        // Nothing stayed: the entry can be mended and saved again.
        if (posted && inPatient)
            MsgBox(kNotSaved, kNotSavedStyle, QStringLiteral("Message"));
        cmdSave->setEnabled(true);
        cmdPrintSave->setEnabled(true);
        return posted ? (inPatient ? SaveOutcome::Told : SaveOutcome::Refused) : SaveOutcome::Told;
    }
    // The banner takes the number actually posted, which printSlip reads back as REFNUM.
    setBannerText(profile_.slotNumber, QStringLiteral(" ") + posted->number);
    // Print-save keeps the lines and banner for the slip and clears them after printing, while a
    // plain save clears them at once. When no row is savable any more, nothing here changes the
    // screen.
    if (canSave()) {
        if (!isPrintSave)
            ClearAll();
        if (txtFind->isEnabled() && (!inPatient || txtFind->isVisible()))
            txtFind->setFocus(Qt::OtherFocusReason);
        if (flexMSEntry->isEnabled())
            flexMSEntry->setEnabled(false);
    }
    isEntrySaved = true;
    return SaveOutcome::Posted;
}

void ReturnScreen::cmdPrintSave_Click() {
    eventHandler(profile_.module, QStringLiteral("cmdPrintSave_Click"), [&] {
        // Its right is asked before anything else, as the plain save asks it.
        if (!workingEmployeeMaySave())
            return;
        // Only the doctor and zero-entries checks run here first; saveEntry then runs its full
        // list again.
        if (!RunSaveChecks({doctorCheck(*this), zeroEntriesCheck(*this)}))
            return;
        if (!isSlipPrinted) {
            cmdPrintSave->setEnabled(false);
            isPrintSave = true;
            SaveOutcome outcome = SaveOutcome::Refused;
            // isPrintSave is reset before any exception is passed on, so a later plain save does
            // not skip ClearAll.
            try {
                outcome = saveEntry();
            } catch (...) {
                isPrintSave = false;
                throw;
            }
            // The print mode ends with this click: a later Save is a plain one.
            isPrintSave = false;
            // Any outcome but Posted ends the click here. AlreadySaved gets the not-saved box and
            // clears isEntrySaved, so after a plain save this click tells the user and the next
            // click posts again.
            if (outcome != SaveOutcome::Posted) {
                if (outcome != SaveOutcome::Told)
                    MsgBox(kNotSaved, kNotSavedStyle, QStringLiteral("Message"));
                isEntrySaved = false;
                return;
            }
            // The caption joins the document kind and the posted number from the banner. printSlip
            // runs through PrintPostedOrTell, and ClearAll follows because print mode kept the
            // lines.
            PrintPostedOrTell((returnOrAdjustment_ == kReturn ? QStringLiteral("Credit memo ")
                                                              : QStringLiteral("Adjustment slip ")) +
                                  Trim(lblPatInfo[static_cast<size_t>(profile_.slotNumber)]->text()),
                              kPostedMedicines, [this] { printSlip(); });
            ClearAll();
        }
        // This is set after a print and again on every later click, which does nothing more until
        // startEntry clears it.
        isSlipPrinted = true;
    });
}

// The slip of the number just posted, straight to the printer once; it reads the rows the save
// staged under this workstation.
void ReturnScreen::printSlip() {
    // The report file depends on the form kind and on whether the entry is a return or an
    // adjustment.
    const bool memo = returnOrAdjustment_ == kReturn;
    const QString file = profile_.inPatient ? (memo ? QStringLiteral("CMSlip.rpt") : QStringLiteral("AdjustSlip.rpt"))
                                            : (memo ? QStringLiteral("OPDCMSlip.rpt") : QStringLiteral("OPDAdjustSlip.rpt"));
    const auto banner = [this](int slot) { return Trim(lblPatInfo[static_cast<size_t>(slot)]->text()); };
    // ADMNUM reads loadedPatientID_, so this must run before ClearAll empties it, which is the
    // order cmdPrintSave_Click keeps. RECEIVED and ENCODER both take the employee's name.
    QVariantMap values{
        {QStringLiteral("NAME"), banner(profile_.slotName)},
        {QStringLiteral("ADMNUM"), loadedPatientID_},
        {QStringLiteral("HOSPNUM"), banner(profile_.slotHospNum)},
        {QStringLiteral("RECEIVED"), Trim(gEmployeeName)},
        {QStringLiteral("ENCODER"), Trim(gEmployeeName)},
        {QStringLiteral("INPUTUSERID"), Trim(gHostID)},
        {QStringLiteral("REFNUM"), banner(profile_.slotNumber)},
        {QStringLiteral("HOSPITALNAME"), gHospitalName},
        {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
        {QStringLiteral("POSITION"), gEmployeePosition},
    };
    // A profile with no room slot, marked by a negative index, prints no ROOM value.
    if (profile_.slotRoom >= 0)
        values.insert(QStringLiteral("ROOM"), banner(profile_.slotRoom));
    PrintSlipCopies(OpenSlipReport(file, values), 1);
}

} // namespace qx
