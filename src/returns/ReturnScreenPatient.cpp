// The return screen's patient look-up, doctor pick and posted-medicine list.
#include "returns/ReturnScreen.h"

#include "charging/ChargeGrid.h"
#include "charging/DoctorLookup.h"
#include "charging/PatientLookupBoxes.h"
#include "charging/PatientSelection.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/InpatientFile.h"
#include "components/OutpatientFile.h"
#include "components/OutpatientRoster.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/KeyCodes.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
// Banner values and the find box are written after one blank; every reader trims.
QString shown(const QString& value) { return QStringLiteral(" ") + value; }
} // namespace

// Enter is swallowed by setting the key to 0 and runs the look-up. Any other key is upper-cased in
// place, and because keyAscii is passed by reference, the box receives the upper-case character.
void ReturnScreen::txtFind_KeyPress(int& keyAscii) {
    eventHandler(profile_.module, QStringLiteral("txtFind_KeyPress"), [&] {
        if (keyAscii == keys::Return) {
            keyAscii = 0;
            cmdFind_Click();
            return;
        }
        keyAscii = QChar(keyAscii).toUpper().unicode();
    });
}

// After showAdmission turns Find off, the first edit of the box turns it back on so that another
// admission can be searched.
void ReturnScreen::txtFind_Change() {
    // Only the in-patient form disables its Find button after a load.
    if (profile_.inPatient && !cmdFind->isEnabled())
        cmdFind->setEnabled(true);
}

void ReturnScreen::cmdFind_Click() {
    eventHandler(profile_.module, QStringLiteral("cmdFind_Click"), [&] {
        if (profile_.inPatient)
            findAdmission();
        else
            findVisit();
    });
}

// Cancelled and NotFound both put back the loaded patient, and NotFound also returns focus to the
// box. A found admission must still pass the account check made for returns before its banner is
// shown.
void ReturnScreen::findAdmission() {
    InpatientFile::Patient& patient = SlotComponent(gComponents.gPatient);
    QString box = txtFind->text();
    const AdmissionFind found = FindAdmission(patient, SlotComponent(gComponents.gInpatientList), box);
    // The look-up may rewrite what was typed, and the box takes the rewritten text only when it
    // differs.
    if (box != txtFind->text())
        txtFind->setText(box);
    if (found == AdmissionFind::Cancelled) {
        restoreLoadedPatient();
        return;
    }
    if (found == AdmissionFind::NotFound) {
        restoreLoadedPatient();
        txtFind->setFocus(Qt::OtherFocusReason);
        return;
    }
    const AdmissionCheckOutcome outcome =
        CheckAdmissionAccount(SQLConnection(), patient, Trim(box), {.forReturns = true});
    if (!outcome.loads) {
        restoreLoadedPatient();
        return;
    }
    // The approval that the account check brought is kept for the save's supervisor check, whereas
    // a visit look-up clears it.
    supervisorVerifyID_ = outcome.verifyID;
    showAdmission();
}

// Every banner value goes through shown(), with the sex cut to its first letter. Find is turned
// off until the box is edited, and the trimmed admission number becomes the patient the lines
// belong to.
void ReturnScreen::showAdmission() {
    InpatientFile::Patient& patient = SlotComponent(gComponents.gPatient);
    txtFind->setText(shown(patient.AdmissionNumber()));
    setBannerText(profile_.slotHospNum, shown(patient.HospitalNumber()));
    setBannerText(profile_.slotStation, shown(patient.StationID() + QStringLiteral(" - ") + patient.Station()));
    setBannerText(profile_.slotName, shown(patient.PatientName()));
    txtDocCode->setText(shown(patient.DoctorID()));
    setBannerText(profile_.slotDoctor, shown(patient.Doctor()));
    setBannerText(profile_.slotRoom, shown(patient.RoomNumber() + QStringLiteral(" - ") + patient.Room()));
    setBannerText(profile_.slotAge, shown(patient.Age()));
    setBannerText(profile_.slotSex, shown(Left(patient.Sex(), 1)));
    setBannerText(profile_.slotNumber, shown(nextDocumentNumber()));
    cmdFind->setEnabled(false);
    startEntry(Trim(patient.AdmissionNumber()));
}

void ReturnScreen::findVisit() {
    OutpatientFile::OPDPatient& visit = SlotComponent(gComponents.gOPDPatient);
    OutpatientRoster::OutpatientList& picker = SlotComponent(gComponents.gOPDList);
    VisitLookupOptions options;
    // The picker captures the component by reference, so it is only called during LookUpVisit
    // below.
    options.picker = [&picker](const QString& typed) { return picker.ShowList(typed); };
    options.openAccountRule = OpenAccountRule::DischargedLateChargesOpen;
    const VisitLookupResult found = LookUpVisit(SQLConnection(), visit, txtFind->text(), options);
    // A cancelled visit look-up, unlike the admission one, leaves the box and the components as
    // the look-up left them.
    if (found.kind == VisitLookupResult::Cancelled)
        return;
    if (found.kind != VisitLookupResult::Registered) {
        restoreLoadedPatient();
        if (txtFind->isEnabled())
            txtFind->setFocus(Qt::OtherFocusReason);
        return;
    }
    supervisorVerifyID_.clear();
    showVisit();
}

void ReturnScreen::showVisit() {
    OutpatientFile::OPDPatient& visit = SlotComponent(gComponents.gOPDPatient);
    txtFind->setText(shown(visit.OPDNumber()));
    setBannerText(profile_.slotHospNum, shown(visit.HospitalNumber()));
    setBannerText(profile_.slotName, shown(visit.PatientName()));
    // Unlike the admission's, the doctor code is written without the leading blank; doctorCheck
    // trims it either way.
    txtDocCode->setText(visit.DoctorCode());
    setBannerText(profile_.slotDoctor, shown(visit.Doctor()));
    setBannerText(profile_.slotAge, shown(visit.Age()));
    setBannerText(profile_.slotSex, shown(Left(visit.Sex(), 1)));
    setBannerText(profile_.slotNumber, shown(nextDocumentNumber()));
    startEntry(Trim(visit.OPDNumber()));
}

// The number shown is the current one of the memo or adjustment series this screen posts to, and
// the save reads it back from the banner as its shown number.
QString ReturnScreen::nextDocumentNumber() {
    DrugCatalog::ChargeslipNumbers& numbers = SlotComponent(gComponents.gDrug).Drug().Chargeslip();
    return returnOrAdjustment_ == kReturn ? numbers.CurrentCreditMemo() : numbers.CurrentAdjustmentSlip();
}

// A fresh entry for the patient just loaded: the grid enabled and empty on line 1, Code.
void ReturnScreen::startEntry(const QString& patientId) {
    loadedPatientID_ = patientId;
    flexMSEntry->setEnabled(true);
    flexMSEntry->setRow(1);
    flexMSEntry->setCol(colCode);
    flexMSEntry->setFocus(Qt::OtherFocusReason);
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        chargeGrid_->clearLine(row, 0, flexMSEntry->cols() - 1);
    chargeGrid_->setEditorText(QString());
    chargeGrid_->openEditor();
    showTotal();
    // While isEntrySaved is set, saveEntry answers AlreadySaved, and while isSlipPrinted is set
    // the print button does nothing; a new patient clears both flags.
    isEntrySaved = false;
    isSlipPrinted = false;
}

// A refused look-up keeps the patient the lines belong to: the components and the box go back
// to that patient (none loaded: the grid stays disabled).
void ReturnScreen::restoreLoadedPatient() {
    // With no patient loaded, the components and the box keep what the refused look-up left.
    if (loadedPatientID_.isEmpty())
        return;
    // loadedPatientID_ holds whatever startEntry was given, which is the admission number on this
    // form and the visit number on the out-patient form.
    if (profile_.inPatient)
        SlotComponent(gComponents.gPatient).LoadInfo(loadedPatientID_);
    else
        SlotComponent(gComponents.gOPDPatient).Search(loadedPatientID_);
    txtFind->setText(shown(loadedPatientID_));
    if (profile_.inPatient)
        cmdFind->setEnabled(true);
}

// The doctor's banner label is the one at the profile's doctor slot, and the grid takes focus
// afterwards only while it is enabled.
void ReturnScreen::cmdDocCode_Click() {
    eventHandler(profile_.module, QStringLiteral("cmdDocCode_Click"), [&] {
        LookUpDoctor(SlotComponent(gComponents.gDoctor), SlotComponent(gComponents.gDoctorList),
                     {.codeBox = txtDocCode, .doctorCaption = lblPatInfo[static_cast<size_t>(profile_.slotDoctor)],
                      .itemGrid = flexMSEntry, .focusGridOnlyWhenEnabled = true});
    });
}

// Enter is swallowed and runs the doctor look-up; other keys reach the box unchanged, with none of
// the find box's upper-casing.
void ReturnScreen::txtDocCode_KeyPress(int& keyAscii) {
    if (keyAscii == keys::Return) {
        keyAscii = 0;
        cmdDocCode_Click();
    }
}

void ReturnScreen::cmdPosted_Click() {
    eventHandler(profile_.module, QStringLiteral("cmdPosted_Click"), [&] {
        // The posted list opens in the in-patient or out-patient window, for the patient that
        // PatientOfBox reads from the find box.
        OpenWindow(profile_.inPatient ? QStringLiteral("frmListPosted") : QStringLiteral("frmListPostedOP"),
                   {{QStringLiteral("IDNum"), PatientOfBox(*txtFind)}});
    });
}

} // namespace qx
