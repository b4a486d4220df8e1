// frmEmployee: finding the visit (or registering one for an employee), the fringe-benefit
// question, the charge account with its credit figures, and the charge-slip number shown.
#include "posting/frmEmployee.h"
#include "shell/WorkRights.h"

#include "charging/ChargeGrid.h"
#include "charging/InpatientBanner.h"
#include "charging/PatientSelection.h"
#include "charging/PatientLookupBoxes.h"
#include "components/AccountFirms.h"
#include "components/Connection.h"
#include "components/OutpatientFile.h"
#include "components/OutpatientRecent.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "posting/clsEmployeeReg.h"
#include "posting/frmEmployeeList.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/clsPatient.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
// The error wrappers in this file report under this module name.
const QString kEmployeePatientModule = QStringLiteral("frmEmployee");
// Account kind for the company search and picker: FB when the fringe box is ticked, Y otherwise.
const QString kFringeAccounts = QStringLiteral("FB");
const QString kOrdinaryAccounts = QStringLiteral("Y");

// Focus goes only to an enabled control; for a disabled one, focus stays where it was.
void focusIfEnabled(QWidget* control) {
    if (control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

// Returns the label text with a leading space.
QString captioned(const QString& value) { return QLatin1Char(' ') + value; }
} // namespace

// The list is made on first use, parented to this window and reused by later look-ups, so its
// search text and mayRegister are set again each time it is shown.
frmEmployeeList& frmEmployee::employeeList() {
    if (!employeeList_)
        employeeList_ = std::make_unique<frmEmployeeList>(this);
    return *employeeList_;
}

void frmEmployee::txtIDNum_KeyPress(int& keyAscii) {
    // Hands the key to LookupBoxKeyPress, whose look-up action is cmdHospNum_Click.
    eventHandler(kEmployeePatientModule, QStringLiteral("txtHospNum_KeyPress"),
                 [&] { LookupBoxKeyPress(keyAscii, [this] { cmdHospNum_Click(); }); });
}

// Finds the visit for the typed ID and shows it, or registers one through the employee list. The
// shown visit, whether it was new and its hospital number are taken before LookUpVisit fills the
// shared OPD patient and the box, so a refused or failed look-up can restore them.
void frmEmployee::cmdHospNum_Click() {
    eventHandler(kEmployeePatientModule, QStringLiteral("cmdHospNum_Click"), [&] {
        // The look-up registers the employee's visit when he has none.
        if (!WorkingEmployeeMayWrite(*this, QStringLiteral("NewVisit")))
            return;
        // A search given up leaves the shown patient, new visit or not, as it was.
        Connection& con = SQLConnection();
        OutpatientFile::OPDPatient& visit = *gComponents.gOPDPatient;
        VisitLookupOptions options{.refuseEmployeeMasterAccount = false};
        options.fallbackPicker = [this](const QString& typed) {
            clsEmployeeReg& registration = gEmployeeReg();
            // Closing the list without registering must not load the previous registration.
            registration.setOPD_ID(QString());
            frmEmployeeList& list = employeeList();
            // A registration is always another visit: the lines of the shown one go first, or
            // nothing is registered.
            list.mayRegister = [this] {
                return TakeChargedPatient(*chargeGrid_, QString(), QStringLiteral("a new registration"), [this] {
                    chargeGrid_->hideEditor();
                    setGrid();
                });
            };
            list.setSearch(typed);
            list.Form_Load();
            showModal(list);
            // An OPD_ID still empty, as cleared above, means nothing was registered.
            return registration.OPD_ID();
        };
        // Lines are the shown visit's: another patient found takes them only as nothing.
        const QString shownVisit = shownVisit_;
        const QString shownHospitalNumber = Trim(lblPatInfo[1]->text());
        const bool wasNewVisit = newPatient_;
        // With nobody loaded the box holds only what was typed.
        const ShownVisit shown{.visit = flexMSEntry->isEnabled() ? shownVisit : QString(),
                               .newVisit = wasNewVisit,
                               .hospitalNumber = shownHospitalNumber};
        const VisitLookupResult found = LookUpVisit(con, visit, *gComponents.gOPDRecentList, txtIDNum->text(), options);
        // A found visit or master record takes the grid's lines only if TakeChargedPatient gives
        // them up. The lines are keyed by NewVisitKey for an unsaved new visit and by the shown
        // visit otherwise. A refusal restores the shown visit and ends the look-up.
        if ((found.kind == VisitLookupResult::Registered || found.kind == VisitLookupResult::Master) &&
            !TakeChargedPatient(*chargeGrid_, wasNewVisit ? NewVisitKey(shownHospitalNumber) : shownVisit,
                                ChargedVisitKey(found, visit), [this] {
                                    chargeGrid_->hideEditor();
                                    setGrid();
                                })) {
            KeepShownVisit(con, *txtIDNum, visit, shown);
            return;
        }
        const VisitBanner banner{.visitBox = txtIDNum, .name = lblPatInfo[0], .hospitalNumber = lblPatInfo[1],
                                 .sex = lblPatInfo[2], .age = lblPatInfo[3], .prefix = QStringLiteral(" ")};
        switch (found.kind) {
        case VisitLookupResult::Cancelled:
        case VisitLookupResult::EmployeeAccount:
        case VisitLookupResult::Refused:
        case VisitLookupResult::NotFound:
            // The shown visit stays with its lines, banner and Save; with none, the box keeps
            // what was typed.
            if (!shown.visit.isEmpty())
                KeepShownVisit(con, *txtIDNum, visit, shown);
            focusIfEnabled(txtIDNum);
            return;
        // For an existing visit, a No to the fringe question runs the account look-up at once. The
        // account box and button are enabled. Focus goes to the grid when an account is already in
        // the box, and to the box otherwise.
        case VisitLookupResult::Registered:
            newPatient_ = false;
            banner.showVisit(visit);
            shownVisit_ = Trim(txtIDNum->text());
            lblAccount[2]->setText(ShownDispensingChargeSlip(con, txtIDNum->text()));
            if (!askFringe())
                cmdAcctNum_Click();
            flexMSEntry->setEnabled(true);
            txtAcctNum->setEnabled(true);
            cmdAcctNum->setEnabled(true);
            txtDiscount->setEnabled(true);
            txtIDNum->setEnabled(false);
            if (!txtAcctNum->text().isEmpty())
                focusIfEnabled(flexMSEntry);
            else
                focusIfEnabled(txtAcctNum);
            return;
        // A master record falls through to the new-visit steps below. There, the fringe answer
        // runs no account look-up, and the account box is not enabled.
        case VisitLookupResult::Master:
            break;
        }
        // This path marks the visit as new with newPatient_, and the next look-up keys its lines
        // by that.
        banner.showNewVisit(gPatientInfo());
        shownVisit_ = Trim(txtIDNum->text());
        txtIDNum->setEnabled(false);
        lblAccount[2]->setText(ShownDispensingChargeSlip(con, txtIDNum->text()));
        askFringe();
        flexMSEntry->setEnabled(true);
        txtDiscount->setEnabled(true);
        newPatient_ = true;
        // Both focus calls run; the grid, enabled just above, ends up with the focus.
        focusIfEnabled(txtAcctNum);
        focusIfEnabled(flexMSEntry);
    });
}

// Asks the question, ticks or clears the fringe box to match, and returns true for Yes. Callers
// run the account look-up only on No.
bool frmEmployee::askFringe() {
    const bool fringe = MsgBox(QStringLiteral("Is this a fringe benefit?"), vbYesNo, QStringLiteral("IMPORTANT")) == vbYes;
    chkFringe->setChecked(fringe);
    return fringe;
}

void frmEmployee::txtAcctNum_KeyPress(int& keyAscii) {
    eventHandler(kEmployeePatientModule, QStringLiteral("txtAcctNum_KeyPress"), [&] {
        // The key LookupBoxKeyPress acts on asks the fringe question again before any account
        // look-up.
        LookupBoxKeyPress(keyAscii, [this] {
            if (!askFringe())
                cmdAcctNum_Click();
        });
    });
}

// Ticking or clearing the box changes the account kind. The account and its figures are cleared,
// and a look-up of the new kind runs.
void frmEmployee::chkFringe_Click() {
    eventHandler(kEmployeePatientModule, QStringLiteral("chkFringe_Click"), [&] {
        txtAcctNum->clear();
        lblAccount[0]->clear();
        loadedAccount_.clear();
        // The credit figures belong to the account in the box.
        lblCredit->clear();
        lblTotalCredit->clear();
        cmdAcctNum_Click();
    });
}

// Fringe accounts are always chosen in the picker. A typed ordinary code is used directly when the
// company search finds it, and only otherwise does the picker open. The chosen code is searched
// again, so the company object holds it before its name, date and credit are shown.
void frmEmployee::cmdAcctNum_Click() {
    eventHandler(kEmployeePatientModule, QStringLiteral("cmdAcctNum_Click"), [&] {
        AccountFirms::Firm& company = *gComponents.gCompany;
        AccountFirms::FirmList& picker = *gComponents.gCompanyList;
        const bool fringe = chkFringe->isChecked();
        const QString kind = fringe ? kFringeAccounts : kOrdinaryAccounts;
        const QString typed = Trim(txtAcctNum->text());
        // Until this look-up finds one, no account is charged.
        loadedAccount_.clear();
        QString code;
        if (fringe)
            code = picker.ShowList(typed, kind);
        else
            code = company.Search(typed, kind) ? typed : picker.ShowList(typed, kind);
        // When nothing is chosen, an enabled box is emptied along with its labels and keeps the
        // focus, and loadedAccount_ stays empty.
        if (code.isEmpty()) {
            if (txtAcctNum->isEnabled()) {
                txtAcctNum->clear();
                lblAccount[0]->clear();
                lblCredit->clear();
                lblTotalCredit->clear();
                txtAcctNum->setFocus(Qt::OtherFocusReason);
            }
            return;
        }
        if (!company.Search(Trim(code), kind)) {
            ShowInfo(QStringLiteral("Account code doesn't exists."));
            focusIfEnabled(txtAcctNum);
            return;
        }
        // loadedAccount_ is set only here, from the company found.
        loadedAccount_ = company.CompanyCode();
        txtAcctNum->setText(loadedAccount_);
        lblAccount[0]->setText(captioned(company.CompanyName()));
        lblAccount[1]->setText(captioned(company.DateEmployed()));
        loadCreditFigures(company.CompanyCode());
        focusIfEnabled(flexMSEntry);
    });
}

// Shows the account's credit limit and its charges so far, with two decimals each.
void frmEmployee::loadCreditFigures(const QString& account) {
    Connection& con = SQLConnection();
    lblCredit->setText(Format(GetCompanyCreditLimit(con, account), QStringLiteral("#####00.00")));
    lblTotalCredit->setText(Format(GetChargesOnAccount(con, account), QStringLiteral("#####00.00")));
}

} // namespace qx
