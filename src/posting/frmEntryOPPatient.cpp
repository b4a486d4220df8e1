// frmEntryOP: choosing the visit (or a patient of the master record as a new visit), its account
// and the doctor; the charge-slip number shown and the out-patient price label.
#include "posting/frmEntryOP.h"

#include "charging/ChargeEligibility.h"
#include "charging/ChargeGrid.h"
#include "charging/DoctorLookup.h"
#include "charging/InpatientBanner.h"
#include "charging/OutPatientPricing.h"
#include "charging/PatientLookupBoxes.h"
#include "charging/PatientSelection.h"
#include "components/AccountFirms.h"
#include "components/Connection.h"
#include "components/OutpatientFile.h"
#include "components/OutpatientRecent.h"
#include "components/OutpatientRoster.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/clsPatient.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qx {

namespace {
// Module name given to eventHandler so these handlers' errors are reported under it.
const QString kVisitModule = QStringLiteral("frmEntryOP");

// Skips disabled controls, so a handler can ask for focus without checking first.
void focusIfEnabled(QWidget* control) {
    if (control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}
} // namespace

// LookupBoxKeyPress decides from the key whether to run the visit search; the doctor box below
// does the same with the doctor lookup.
void frmEntryOP::txtIDNum_KeyPress(int& keyAscii) {
    eventHandler(kVisitModule, QStringLiteral("txtIDNum_KeyPress"), [&] {
        LookupBoxKeyPress(keyAscii, [&] { cmdHospNum_Click(); });
    });
}

void frmEntryOP::txtDocCode_KeyPress(int& keyAscii) {
    eventHandler(kVisitModule, QStringLiteral("txtDocCode_KeyPress"), [&] {
        LookupBoxKeyPress(keyAscii, [&] { cmdDocCode_Click(); });
    });
}

void frmEntryOP::cmdHospNum_Click() {
    eventHandler(kVisitModule, QStringLiteral("cmdHospNum_Click"), [&] {
        // What the screen shows stays what it saves until a search takes another patient or
        // clears it: a search given up leaves the shown visit, new or not, as it was.
        saved_ = false;
        Connection& con = SQLConnection();
        OutpatientFile::OPDPatient& visit = *gComponents.gOPDPatient;
        VisitLookupOptions options{.openAccountRule = OpenAccountRule::LateChargesOpen};
        // Every site except QVH and JAWKC gets a picker list opened on the typed text. At those
        // two sites the lookup works on the typed text alone.
        if (gSiteCode != QLatin1String("QVH") && gSiteCode != QLatin1String("JAWKC"))
            options.picker = [](const QString& typed) { return gComponents.gOPDList->ShowList(typed); };
        // A snapshot of what the screen showed before the lookup. KeepShownVisit uses it to put
        // the box and the visit component back when the new choice is not taken.
        const ShownVisit shown{.visit = shownVisit_, .newVisit = isNewVisit_, .hospitalNumber = Trim(lblPatInfo[1]->text())};
        const VisitLookupResult found = LookUpVisit(con, visit, *gComponents.gOPDRecentList, txtIDNum->text(), options);
        // Lines are the shown visit's, at its prices: another visit takes them only as nothing.
        if ((found.kind == VisitLookupResult::Registered || found.kind == VisitLookupResult::Master) &&
            !TakeChargedPatient(*chargeGrid_, isNewVisit_ ? NewVisitKey(shown.hospitalNumber) : shownVisit_,
                                ChargedVisitKey(found, visit), [this] {
                                    chargeGrid_->hideEditor();
                                    setGrid();
                                })) {
            KeepShownVisit(con, *txtIDNum, visit, shown);
            return;
        }
        const VisitBanner banner{.visitBox = txtIDNum, .name = lblPatInfo[0], .hospitalNumber = lblPatInfo[1],
                                 .sex = lblPatInfo[2], .age = lblPatInfo[3], .doctorCode = txtDocCode,
                                 .doctor = lblDoctor, .accountNumber = txtAcctNum, .accountName = lblAccount};
        switch (found.kind) {
        case VisitLookupResult::Cancelled:
            // A search given up leaves the box on the visit the screen still shows and charges.
            if (!shownVisit_.isEmpty())
                txtIDNum->setText(shownVisit_);
            return;
        case VisitLookupResult::Refused:
            // No visit shown, or the shown visit itself refused now: nobody is left to charge, and
            // no line may be entered or posted under the refused visit.
            if (shownVisit_.isEmpty() ||
                (!isNewVisit_ && Trim(found.id).compare(Trim(shownVisit_), Qt::CaseInsensitive) == 0)) {
                txtIDNum->clear();
                shownVisit_.clear();
                for (QLabel* label : lblPatInfo)
                    label->clear();
                txtAcctNum->clear();
                lblAccount->clear();
                lblChargeSlip->clear();
                enableEntry(false);
                setOutPriceBlink(false);
                focusIfEnabled(txtIDNum);
                return;
            }
            // Falls through, so a refused visit other than the shown one is handled like one not
            // found.
            [[fallthrough]];
        case VisitLookupResult::NotFound:
        case VisitLookupResult::EmployeeAccount:
            // Another visit refused or not found: the shown one stays with its lines, banner and Save.
            KeepShownVisit(con, *txtIDNum, visit, shown);
            focusIfEnabled(txtIDNum);
            return;
        // A registered visit becomes the shown one. Its account number is kept for the out-price
        // check, its slip number is shown and entry is enabled. The Velmira label is set only when
        // gVelmira is on.
        case VisitLookupResult::Registered:
            banner.showVisit(visit);
            shownVisit_ = visit.OPDNumber();
            isNewVisit_ = false;
            if (gVelmira)
                lblVelmira->setVisible(IsVelmiraPatient(con, txtIDNum->text()));
            visitAccountNum_ = visit.AccountNumber();
            showChargeSlip();
            setOutPriceBlink(isForOutPrice(con, visitAccountNum_));
            enableEntry(true);
            return;
        // A patient from the master record leaves the switch and is set up below as a new visit.
        case VisitLookupResult::Master:
            break;
        }
        const clsPatient& patient = gPatientInfo();
        banner.showNewVisit(patient);
        // shownVisit_ takes whatever the box holds after showNewVisit filled the banner.
        shownVisit_ = txtIDNum->text();
        showChargeSlip();
        txtAcctNum->setText(patient.MasterAccountCode());
        // With a master account code, the account lookup runs on it and sets the out-price blink
        // itself. Without one, the blink is turned off.
        if (!patient.MasterAccountCode().isEmpty())
            cmdAcctNum_Click();
        else
            setOutPriceBlink(false);
        enableEntry(true);
        // isNewVisit_ is set only after the account lookup has run.
        isNewVisit_ = true;
        focusIfEnabled(grdItemList);
    });
}

void frmEntryOP::cmdAcctNum_Click() {
    eventHandler(kVisitModule, QStringLiteral("cmdAcctNum_Click"), [&] {
        Connection& con = SQLConnection();
        AccountFirms::Firm& company = *gComponents.gCompany;
        // Cancelled keeps the box and focuses it. Not found and employee-class accounts turn the
        // blink off. An employee-class account sends focus back to the visit box instead.
        switch (LookUpCompanyAccount(con, company, *gComponents.gCompanyList, txtAcctNum->text())) {
        case AccountLookup::Cancelled:
            focusIfEnabled(txtAcctNum);
            return;
        case AccountLookup::NotFound:
            setOutPriceBlink(false);
            focusIfEnabled(txtAcctNum);
            return;
        case AccountLookup::EmployeeClass:
            setOutPriceBlink(false);
            focusIfEnabled(txtIDNum);
            return;
        case AccountLookup::Found:
            break;
        }
        // On a found account, the box shows the company's code and the label its name. The price
        // label blinks only when that account is priced for out-patients.
        txtAcctNum->setText(company.CompanyCode());
        lblAccount->setText(company.CompanyName());
        setOutPriceBlink(isForOutPrice(con, txtAcctNum->text()));
        if (grdItemList->isEnabled())
            grdItemList->setFocus(Qt::OtherFocusReason);
    });
}

void frmEntryOP::cmdDocCode_Click() {
    eventHandler(kVisitModule, QStringLiteral("cmdDocCode_Click"), [&] {
        LookUpDoctor(*gComponents.gDoctor, *gComponents.gDoctorList,
                     {.codeBox = txtDocCode, .doctorCaption = lblDoctor, .itemGrid = grdItemList,
                      .focusGridOnlyWhenEnabled = true});
    });
}

// The slip number is looked up for the box's text, which the callers have just set to the visit
// being shown.
void frmEntryOP::showChargeSlip() {
    lblChargeSlip->setText(ShownDispensingChargeSlip(SQLConnection(), txtIDNum->text()));
}

// tmrPrice drives tmrPrice_Timer, whose ticks blink lblPrice while the out-price state is on.
void frmEntryOP::setOutPriceBlink(bool on) { SetOutPriceBlink(*tmrPrice, *lblPrice, on); }

void frmEntryOP::tmrPrice_Timer() { BlinkOutPriceLabel(*lblPrice); }

// Enabling turns on only the grid; the Save buttons are left to other code. Disabling also hides
// the editor and turns off both Save buttons, so nothing can be posted with nobody loaded.
void frmEntryOP::enableEntry(bool enabled) {
    grdItemList->setEnabled(enabled);
    if (!enabled) {
        chargeGrid_->hideEditor();
        cmdSave->setEnabled(false);
        cmdPrintSave->setEnabled(false);
    }
}

} // namespace qx
