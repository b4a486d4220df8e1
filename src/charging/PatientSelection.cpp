/*
 * Carries out the charging screens' choice of admission, out-patient visit, master-record patient
 * and company account. Each choice is a sequence of component searches and database tests, and
 * every refusal is shown in a message box before the function returns. The result is left in the
 * components passed in, or in the global gPatientInfo() record for a master patient, and the
 * returned enum or struct tells the screen which of them now holds the patient.
 * TakeChargedPatient, ChargedVisitKey and KeepShownVisit are what a screen uses around a look-up
 * to keep its entered lines and its shown visit consistent.
 */
#include "charging/PatientSelection.h"

#include "charging/ChargeEligibility.h"
#include "charging/ChargeGrid.h"
#include "charging/InpatientBanner.h"
#include "components/AccountFirms.h"
#include "components/Connection.h"
#include "components/InpatientFile.h"
#include "components/InpatientRoster.h"
#include "components/OutpatientFile.h"
#include "components/OutpatientRecent.h"
#include "components/PlatformServices.h"
#include "platform/Values.h"
#include "shell/PatientChecks.h"
#include "shell/Switches.h"
#include "shell/clsPatient.h"
#include "shell/frmDeletePassword.h"

#include <QLineEdit>

namespace qx {

const QString kEmployeeAccountMessage = QStringLiteral("Pls. post medicine to employee`s entry.");

namespace {
const QString kMessageTitle = QStringLiteral("MESSAGE");
const QString kLateChargesClosed =
    QStringLiteral("The Patient's account is not open for Late Charges. Kindly coordinate with the PARS Section!");

void tellLateChargesClosed() { MsgBox(kLateChargesClosed, vbInformation, kMessageTitle); }

// Shows the supervisor dialog; true when a supervisor approved, whose id goes to `verifyID`.
bool askSupervisor(QString& verifyID) {
    // The dialog is a shared default instance whose OKCharge and VerifyID are read after the modal
    // returns. verifyID is cleared when the dialog does not approve, so it never keeps an id from
    // an earlier approval.
    frmDeletePassword& supervisor = frmDeletePassword::Default();
    showModal(supervisor);
    verifyID = supervisor.OKCharge() ? supervisor.VerifyID() : QString();
    return supervisor.OKCharge();
}
} // namespace

bool TakeChargedPatient(ChargeGrid& grid, const QString& shown, const QString& found,
                        const std::function<void()>& clearLines) {
    // An empty grid is taken over without asking.
    if (!grid.hasEntries())
        return true;
    // Keys are compared trimmed and without regard to case: shown " abc " and found "ABC" keep the
    // lines. An empty shown key never matches, so it falls through to the discard question when
    // the grid has lines.
    if (!Trim(shown).isEmpty() && Trim(shown).compare(Trim(found), Qt::CaseInsensitive) == 0)
        return true;
    // Declining the discard question returns false and leaves the grid untouched; otherwise
    // clearLines runs first, and the totals are shown again afterwards.
    if (!MayDiscardEntries(QStringLiteral("You have unsaved entry.  Do you wish to discard it?"), vbQuestion))
        return false;
    clearLines();
    grid.showTotals();
    return true;
}

// For example, " 456 " gives "NEW 456", so new visits of two different patients never share a key.
QString NewVisitKey(const QString& hospitalNumber) { return QStringLiteral("NEW ") + Trim(hospitalNumber); }

QString ChargedVisitKey(const VisitLookupResult& found, const OutpatientFile::OPDPatient& visit) {
    // Registered takes the number from the visit component and Master takes it from the global
    // patient record; every other kind yields an empty key.
    if (found.kind == VisitLookupResult::Registered)
        return visit.OPDNumber();
    if (found.kind == VisitLookupResult::Master)
        return NewVisitKey(gPatientInfo().HospitalNumber());
    return QString();
}

void KeepShownVisit(Connection& con, QLineEdit& visitBox, OutpatientFile::OPDPatient& visit, const ShownVisit& shown) {
    // With nothing shown, the box keeps what was typed and no component is searched again.
    if (Trim(shown.visit).isEmpty())
        return;
    visitBox.setText(shown.visit);
    // A new visit is restored by searching the master record by its trimmed hospital number; a
    // registered visit is restored by searching the visit component for the trimmed visit text.
    if (shown.newVisit)
        gPatientInfo().Search(con, Trim(shown.hospitalNumber));
    else
        visit.Search(Trim(shown.visit));
}

AdmissionFind FindAdmission(InpatientFile::Patient& patient, InpatientRoster::InpatientList& picker, QString& box,
                            const std::optional<int>& pickerMode) {
    // Only a non-numeric text goes to the picker; a numeric text is loaded directly. A picker that
    // returns nothing makes the result Cancelled.
    if (!IsNumeric(box))
        box = picker.ShowList(box, pickerMode);
    if (box.isEmpty())
        return AdmissionFind::Cancelled;
    // The not-found case is told here, so callers act only on the returned enum.
    if (!patient.LoadInfo(Trim(box))) {
        MsgBox(QStringLiteral("Patient number not found!"), vbInformation);
        return AdmissionFind::NotFound;
    }
    return AdmissionFind::Found;
}

AdmissionCheckOutcome CheckAdmissionAccount(Connection& con, InpatientFile::Patient& patient, const QString& key,
                                            const AdmissionCheckOptions& options) {
    // The default-constructed outcome (loads false, no flags, no id) is what every early refusal
    // returns.
    const AdmissionCheckOutcome refused;
    // The outcome starts as loadable; later steps add the e-cart or restricted-items flag, fill
    // verifyID, or clear loads.
    AdmissionCheckOutcome outcome{.loads = true};
    const QString admission = patient.AdmissionNumber();
    // Only a discharged admission needs its account open for late charges.
    if (options.forReturns && IsIPDDischarged(con, key) && !IPDHasLateCharges(con, key)) {
        tellLateChargesClosed();
        return refused;
    }
    // On non-return screens this billing-date test runs before the late-charges test below; on
    // return screens it runs after the discharged test above.
    if (IsBillingDateToday(con, admission)) {
        ShowBillClosedToday();
        return refused;
    }
    // On non-return screens the admission's late charges must be open here, whether or not it is
    // discharged.
    if (!options.forReturns && !IPDHasLateCharges(con, key)) {
        tellLateChargesClosed();
        return refused;
    }
    bool accountChecksPassed = false;
    // A bill date other than kOpenBillDate is handled in this order: supervisor approval, then
    // switch 1 when proceedOnSwitch1 is set, otherwise refusal. Passing by either route skips the
    // clearance and cash-basis checks below.
    if (patient.Billed() != kOpenBillDate) {
        if (askSupervisor(outcome.verifyID)) {
            accountChecksPassed = true;
        } else if (options.proceedOnSwitch1 && GetPharmaSwitch(con, QStringLiteral("1"))) {
            if (MsgBox(QStringLiteral("Patient bill is closed. Would you like to proceed?"), vbYesNo, kMessageTitle) == vbNo)
                return refused;
            outcome.useECartLocation = true;
            accountChecksPassed = true;
        } else {
            ShowBillClosedRefusal();
            return refused;
        }
    }
    if (!accountChecksPassed) {
        if (HasClearance(con, admission)) {
            MsgBox(QStringLiteral("The Patient is already cleared.  Please verify with Billing section."), vbInformation,
                   kMessageTitle);
            return refused;
        }
        // Cash basis is tested only on non-return screens. The branches are tried in order: switch
        // 1 (proceed from the e-cart location), restricted items only, or a warning that clears
        // loads.
        if (!options.forReturns && !IsChargeOkay(con, key)) {
            const QString leadIn =
                patient.PatientName() + QStringLiteral(" ( with Admission # ") + admission + QStringLiteral(" ) ");
            if (options.proceedOnSwitch1 && GetPharmaSwitch(con, QStringLiteral("1"))) {
                if (MsgBox(leadIn + QStringLiteral("is for cash basis only. Would you like to proceed?"), vbYesNo,
                           kMessageTitle) == vbNo)
                    return refused;
                outcome.useECartLocation = true;
            } else if (options.restrictedItemsForCashBasis) {
                MsgBox(leadIn +
                           QStringLiteral("is for cash basis only. Only non-restricted items are available for charging."),
                       vbInformation);
                outcome.restrictedItemsOnly = true;
            } else {
                MsgBox(leadIn + QStringLiteral("is for cash basis only. Please verify with the billing section."),
                       vbCritical, QStringLiteral("WARNING"));
                // This case does not return refused: it falls through to the patients-med notice
                // and returns the outcome with loads false.
                outcome.loads = false;
            }
        }
    }
    if (!options.forReturns)
        TellIfPatientsMed(con, admission);
    // This keeps the rule that verifyID is filled only in an outcome that loads.
    if (!outcome.loads)
        outcome.verifyID.clear();
    return outcome;
}

namespace {
// Whether the registered visit the component holds may be charged, asking the supervisor where
// the rule allows; tells its refusal.
bool passesOpenAccountRule(Connection& con, OutpatientFile::OPDPatient& visit, const QString& id,
                           OpenAccountRule rule, QString& verifyID) {
    // None passes every visit, and DischargedLateChargesOpen tests only discharged visits. The
    // other two rules first pass any visit that IsChargeOkayOPD accepts.
    if (rule == OpenAccountRule::None)
        return true;
    if (rule == OpenAccountRule::DischargedLateChargesOpen) {
        if (IsOPDDischarged(con, id) && !OPDHasLateCharges(con, id)) {
            tellLateChargesClosed();
            return false;
        }
        return true;
    }
    if (IsChargeOkayOPD(con, id))
        return true;
    // Late charges are read once, and the result serves both of the remaining rules.
    const bool lateChargesOpen = OPDHasLateCharges(con, id);
    if (rule == OpenAccountRule::LateChargesOpen) {
        if (!lateChargesOpen)
            tellLateChargesClosed();
        return lateChargesOpen;
    }
    // Under TodayOwnOrSupervisor, a visit admitted today, or one whose hospital number equals its
    // account number, passes without asking anyone.
    if (IsOPDAdmittedToday(con, id) || visit.HospitalNumber() == visit.AccountNumber())
        return true;
    if (!lateChargesOpen) {
        tellLateChargesClosed();
        return false;
    }
    // The supervisor is asked only when late charges are open; a refusal shows the closed-bill
    // message.
    if (askSupervisor(verifyID))
        return true;
    ShowBillClosedRefusal();
    return false;
}
} // namespace

namespace {
// `recent` null: the picker lists registered visits only.
VisitLookupResult lookUpVisit(Connection& con, OutpatientFile::OPDPatient& visit, OutpatientRecent::RecentList* recent,
                              const QString& typed, const VisitLookupOptions& options) {
    // The result starts as Cancelled with empty ids, and each return path below sets the kind it
    // stands for.
    VisitLookupResult result;
    // A visit the component knows by the typed text is a registered visit, whatever the picker
    // was last left saying.
    const bool directHit = visit.Search(typed);
    bool fromFallback = false;
    if (directHit) {
        result.id = typed;
    } else {
        // Picker order is options.picker if set, else the recent list, else none. With neither of
        // them and no fallbackPicker, the id stays empty and the result is Cancelled.
        result.id = options.picker ? options.picker(typed) : recent ? recent->ShowList(typed) : QString();
        // The fallback runs only when the first pick came back empty, and its id is always treated
        // as a registered visit.
        if (result.id.isEmpty() && options.fallbackPicker) {
            result.id = options.fallbackPicker(typed);
            fromFallback = true;
        }
    }
    if (result.id.isEmpty())
        return result;

    // The registered path is taken unless a recent list exists, the id came from it, and its
    // MasterOrRegistered() answers true; in that case the id is looked up as a master record.
    if (directHit || fromFallback || !recent || !recent->MasterOrRegistered()) {
        // After a direct hit this searches again with the same text. A failed search is NotFound,
        // with a message.
        if (!visit.Search(result.id)) {
            MsgBox(QStringLiteral("Hospital Number not found."), vbExclamation);
            result.kind = VisitLookupResult::NotFound;
            return result;
        }
        if (!passesOpenAccountRule(con, visit, result.id, options.openAccountRule, result.verifyID)) {
            // A refused result never carries a supervisor id.
            result.verifyID.clear();
            result.kind = VisitLookupResult::Refused;
            return result;
        }
        result.kind = VisitLookupResult::Registered;
        return result;
    }

    clsPatient& patient = gPatientInfo();
    // A master id that the patient record cannot find returns with the kind still Cancelled and no
    // message.
    if (!patient.Search(con, result.id))
        return result;
    // The trimmed master account code is tested; setting refuseEmployeeMasterAccount to false lets
    // such accounts through.
    if (options.refuseEmployeeMasterAccount && IsCompanyClassS(con, Trim(patient.MasterAccountCode()))) {
        MsgBox(kEmployeeAccountMessage, vbInformation, QStringLiteral("Message"));
        result.kind = VisitLookupResult::EmployeeAccount;
        return result;
    }
    result.kind = VisitLookupResult::Master;
    return result;
}
} // namespace

VisitLookupResult LookUpVisit(Connection& con, OutpatientFile::OPDPatient& visit, OutpatientRecent::RecentList& recent,
                              const QString& typed, const VisitLookupOptions& options) {
    // The two overloads differ only in whether a recent list exists; without one, every found id
    // takes the registered path.
    return lookUpVisit(con, visit, &recent, typed, options);
}

VisitLookupResult LookUpVisit(Connection& con, OutpatientFile::OPDPatient& visit, const QString& typed,
                              const VisitLookupOptions& options) {
    return lookUpVisit(con, visit, nullptr, typed, options);
}

AccountLookup LookUpCompanyAccount(Connection& con, AccountFirms::Firm& company, AccountFirms::FirmList& picker,
                                   const QString& typed) {
    // The trimmed code is tried first; only when the company component does not know it is the
    // picker shown, with the untrimmed text. An empty pick is Cancelled.
    const QString code = company.Search(Trim(typed)) ? Trim(typed) : picker.ShowList(typed);
    if (code.isEmpty())
        return AccountLookup::Cancelled;
    // Searching again makes the component hold the final code, whether it was typed or picked.
    if (!company.Search(code)) {
        MsgBox(QStringLiteral("Account code does not exist."), vbExclamation);
        return AccountLookup::NotFound;
    }
    // The employee-class refusal comes after the search, so the company component still holds the
    // refused account.
    if (IsCompanyClassS(con, Trim(code))) {
        MsgBox(kEmployeeAccountMessage, vbInformation, QStringLiteral("Message"));
        return AccountLookup::EmployeeClass;
    }
    return AccountLookup::Found;
}

} // namespace qx
