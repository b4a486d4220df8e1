// frmEntry: the load step, the patient find with its account checks, the banner and closing.
#include "posting/frmEntry.h"

#include "charging/ChargeEligibility.h"
#include "charging/ChargeEntryClosing.h"
#include "charging/ChargeGrid.h"
#include "charging/InpatientBanner.h"
#include "charging/PatientLookupBoxes.h"
#include "charging/PatientSelection.h"
#include "charging/ColorLegend.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/QueryHelpers.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/frmDeletePassword.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
const QString kPatientModule = QStringLiteral("frmEntry");
} // namespace

// The e-cart flag is reset on each load. The colour legend, the fixed height and the
// previous-items frame appear only when gShowColorAntibioticClass is on.
void frmEntry::Form_Load() {
    eventHandler(kPatientModule, QStringLiteral("Form_Load"), [&] {
        useECartLocation_ = false;
        if (gShowColorAntibioticClass) {
            setFixedHeight(twipsToPixels(kColorCodedHeight));
            ColorLegendFrame->fill(SQLConnection());
            fraPrevious->show();
            flexMSHPrevious->show();
        }
        resetEntry();
        // Read once at load. Every find passes it to the account check as
        // restrictedItemsForCashBasis.
        hasUnrestrictedColumn_ = ColumnExists(SQLConnection(), QStringLiteral("tbInvMaster"), QStringLiteral("Unrestricted"));
        txtFind->setFocus(Qt::OtherFocusReason);
    });
}

// Typing turns Find back on; showPatient turns it off after a load.
void frmEntry::txtFind_Change() {
    if (!cmdFind->isEnabled())
        cmdFind->setEnabled(true);
}

void frmEntry::txtFind_KeyPress(int& keyAscii) {
    eventHandler(kPatientModule, QStringLiteral("txtFind_KeyPress"), [&] {
        // Enter runs the find, then moves focus to the grid if a load left it enabled.
        LookupBoxKeyPress(keyAscii, [&] {
            cmdFind_Click();
            if (grdItemList->isEnabled())
                grdItemList->setFocus(Qt::OtherFocusReason);
        });
    });
}

void frmEntry::cmdFind_Click() {
    eventHandler(kPatientModule, QStringLiteral("cmdFind_Click"), [&] {
        InpatientFile::Patient& patient = *gComponents.gPatient;
        const AdmissionFind found = FindAdmissionInBox(patient, *gComponents.gInpatientList, *txtFind);
        // A cancelled find puts the box back on the shown admission; with none shown, the typed
        // text stays.
        if (found == AdmissionFind::Cancelled) {
            if (!shownAdmission_.isEmpty())
                txtFind->setText(shownAdmission_);
            return;
        }
        if (found == AdmissionFind::NotFound) {
            // A number not found leaves the shown admission, its lines and Save as they were.
            if (!shownAdmission_.isEmpty())
                restoreShownPatient(patient);
            txtFind->setFocus(Qt::OtherFocusReason);
            return;
        }
        Connection& con = SQLConnection();
        // The found admission's account is checked before anything is shown. A refusal puts the
        // patient component back on the shown admission.
        const AdmissionCheckOutcome outcome =
            CheckAdmissionAccount(con, patient, Trim(txtFind->text()),
                                  {.proceedOnSwitch1 = true, .restrictedItemsForCashBasis = hasUnrestrictedColumn_});
        if (!outcome.loads) {
            restoreShownPatient(patient);
            if (txtFind->isEnabled())
                txtFind->setFocus(Qt::OtherFocusReason);
            return;
        }
        // TakeChargedPatient decides whether the grid's lines may pass from the shown admission to
        // the found one. The callback hides the editor and resets the grid.
        if (!TakeChargedPatient(*chargeGrid_, shownAdmission_, patient.AdmissionNumber(), [this] {
                chargeGrid_->hideEditor();
                setGrid();
            })) {
            restoreShownPatient(patient);
            return;
        }
        // Whoever approved this patient's closed bill signs his slips; no earlier approval does.
        verifyID_ = outcome.verifyID;
        // Once on, the e-cart flag stays on for later patients until Form_Load resets it. A first
        // patient with true and a second with false leaves it true.
        useECartLocation_ = useECartLocation_ || outcome.useECartLocation;
        restrictedItemsOnly_ = outcome.restrictedItemsOnly;
        showPatient(con, patient);
        // The account state is read after the banner is filled and kept in accountAtLoad_.
        accountAtLoad_ = ReadAdmissionAccountState(con, patient.AdmissionNumber());
    });
}

// Label slots are fixed: 0 hospital number, 1 station, 2 name, 3 doctor, 4 room with station id, 5
// charge slip, 7 company, 8 age, 9 first letter of sex. Slot 6 is not set here. Room "301" at
// station "3N" shows "301 (3N)".
void frmEntry::showPatient(Connection& con, InpatientFile::Patient& patient) {
    txtFind->setText(patient.AdmissionNumber());
    shownAdmission_ = patient.AdmissionNumber();
    lblPatInfo[0]->setText(patient.HospitalNumber());
    lblPatInfo[1]->setText(patient.StationID() + QStringLiteral(" - ") + patient.Station());
    lblPatInfo[2]->setText(patient.PatientName());
    txtDocCode->setText(patient.DoctorID());
    lblPatInfo[3]->setText(patient.Doctor());
    lblPatInfo[4]->setText(patient.RoomNumber() + QStringLiteral(" (") + patient.StationID() + QStringLiteral(")"));

    lblPatInfo[5]->setText(ShownDispensingChargeSlip(con, txtFind->text()));

    lblPatInfo[7]->setText(patient.Company());
    lblPatInfo[8]->setText(patient.Age());
    lblPatInfo[9]->setText(Left(patient.Sex(), 1));

    ShowExecutivePackage(con, *lblExecPackage, patient.AdmissionNumber());
    ShowRoomMarkUp(con, *lblMarkUp, *lblRoomClass, patient.AdmissionNumber());

    // Puts the cursor on the first data cell. Focus is tried before the grid is enabled and then
    // given again after it.
    grdItemList->setRow(1);
    grdItemList->setCol(1);
    if (grdItemList->isEnabled())
        grdItemList->setFocus(Qt::OtherFocusReason);
    chargeGrid_->hideEditor();
    // Find stays off until the box's text changes.
    cmdFind->setEnabled(false);
    grdItemList->setEnabled(true);
    grdItemList->setFocus(Qt::OtherFocusReason);

    ShowSponsorship(con, *lblVelmira, txtFind->text());
}

// Lines are priced and posted for the patient the banner shows: a refused find puts the patient
// component and the box back on that patient, or leaves nobody to charge when there was none.
void frmEntry::restoreShownPatient(InpatientFile::Patient& patient) {
    if (!shownAdmission_.isEmpty()) {
        patient.LoadInfo(shownAdmission_);
        txtFind->setText(shownAdmission_);
        return;
    }
    // With no admission shown, nobody is left: the banner, the grid and the box are all cleared.
    clearBanner();
    setGrid();
    chargeGrid_->hideEditor();
    txtFind->clear();
}

// Empties every patient label and the doctor box, and hides the room class and mark-up labels.
// clearBanner also hides the package and Velmira labels.
void frmEntry::clearPatientValues() {
    for (QLabel* label : lblPatInfo)
        label->clear();
    txtDocCode->clear();
    for (QLabel* label : {lblRoomClass, lblMarkUp}) {
        label->clear();
        label->hide();
    }
}

void frmEntry::clearBanner() {
    clearPatientValues();
    lblExecPackage->hide();
    lblVelmira->hide();
}

void frmEntry::timerB_Timer() {
    ignoringErrors([&] {
        // Each tick moves to the next VIP colour. Errors are ignored, so the blink never
        // interrupts the user.
        vipColor_ = NextVIPBlinkColor(vipColor_);
        paintRole(lblVIP, QPalette::Window, vipColor_);
    });
}

// Routes reject through close, so dismissing the dialog goes through closeEvent's closing steps.
void frmEntry::reject() { close(); }

void frmEntry::closeEvent(QCloseEvent* event) {
    // CloseChargeEntryWindow decides whether the window closes; the callback closes profile_.
    CloseChargeEntryWindow(*this, event, kPatientModule, *chargeGrid_, [this] { profile_.close(); });
}

} // namespace qx
