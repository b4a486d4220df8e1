// frmCommEntry: the load, with the patient header and the admission checks.
#include "requests/inpatient/frmCommEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/DoctorLookup.h"
#include "charging/InpatientBanner.h"
#include "charging/RequestScreenGrid.h"
#include "components/Connection.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/QueryHelpers.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/WindowOpeners.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
const QString kCommLoadModule = QStringLiteral("frmCommEntry");
} // namespace

void frmCommEntry::Form_Load() {
    // The form is built and the grid started first, because the entry editor's parts copy the
    // height of grid row 1, converted from twips.
    buildForm();
    requestGrid().start();
    const int cellHeight = grdItemList->rowHeight(1);
    for (QWidget* part : std::initializer_list<QWidget*>{txtEntry(), cmdEntry(), UpDownCtl()})
        part->setFixedHeight(twipsToPixels(cellHeight));

    // Outside site QVH, the target location and its caption are hidden.
    if (gSiteCode != QLatin1String("QVH")) {
        Label1[13]->hide();
        lblTargetLocationID->hide();
    }

    bool senior = false;
    // A patient is loaded only for a non-empty patientID_ whose info loads. If loadPatient
    // refuses, the method returns before the legend, finishAdmissionLoad and the column widths;
    // with no patient loaded, senior stays false.
    if (!patientID_.isEmpty()) {
        if (gComponents.gPatient->LoadInfo(patientID_)) {
            if (!loadPatient(senior))
                return;
            LoadPendingLines();
        }
    }

    if (gShowColorAntibioticClass)
        ShowColorLegend();
    finishAdmissionLoad(senior, requestGrid());
    SetSupplierColWidth();
    SetPNFColWidth();
    SetGenericNameColWidth();
}

// Refuses, with a message, an admission whose billing date is today or whose bill is not open.
// Otherwise it keeps the account state read at load and fills the header, the charge slip and the
// room mark-up.
bool frmCommEntry::loadPatient(bool& senior) {
    Connection& con = SQLConnection();
    InpatientFile::Patient& patient = *gComponents.gPatient;
    const QString admission = patient.AdmissionNumber();
    if (IsBillingDateToday(con, admission)) {
        ShowBillClosedToday();
        return false;
    }
    if (patient.Billed() != kOpenBillDate) {
        ShowBillClosedRefusal();
        return false;
    }
    accountAtLoad_ = ReadAdmissionAccountState(con, admission);
    ShowRequestAdmission(con, patient, requestedStationID_, lblPatInfo, *txtDocCode, *lblExecPackage, *lblVelmira);
    // The design shows the barcode button already; the switch cannot hide it.
    if (GetPharmaSwitch(con, QStringLiteral("18")))
        cmdPrintBarCode->show();

    lblPatInfo[5]->setText(ShownDispensingChargeSlip(con, lblPatInfo[7]->text()));
    ShowRoomMarkUp(con, *lblMarkUp, *lblRoomClass, admission);

    // A senior patient gets gSeniorCitizenDiscount in the discount box; for anyone else the box is
    // disabled and the Stock column gets zero width.
    senior = patient.SeniorCitizen();
    if (senior) {
        txtDiscount->setText(QString::number(gSeniorCitizenDiscount));
    } else {
        txtDiscount->setEnabled(false);
        grdItemList->setColWidth(kColStock, 0);
    }
    return true;
}

void frmCommEntry::cmdDocCode_Click() {
    eventHandler(kCommLoadModule, QStringLiteral("cmdDocCode_Click"), [&] {
        LookUpDoctor(*gComponents.gDoctor, *gComponents.gDoctorList,
                     {.codeBox = txtDocCode, .doctorCaption = lblPatInfo[3], .itemGrid = grdItemList,
                      .focusGridOnlyWhenEnabled = true});
    });
}

void frmCommEntry::txtDocCode_KeyPress(int& keyAscii) {
    // Enter (13) is swallowed, so the box gets no character, and runs the doctor lookup instead.
    if (keyAscii == 13) {
        keyAscii = 0;
        cmdDocCode_Click();
    }
}

void frmCommEntry::cmdPosted_Click() {
    eventHandler(kCommLoadModule, QStringLiteral("cmdPosted_Click"), [&] {
        // The posted list is given the trimmed admission number from lblPatInfo[7] as IDNum.
        OpenWindow(QStringLiteral("frmListPosted"), {{QStringLiteral("IDNum"), Trim(lblPatInfo[7]->text())}});
    });
}

} // namespace qx
