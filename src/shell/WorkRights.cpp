/*
 * Holds the table of which stored right governs each main-window command, window and writing
 * command, and answers from it whether the employee working now may open a window, run a write, or
 * keep a window after a hand-over. Each lookup is a linear scan of kWorkRights by kind and exact
 * name, and each answer reads the rights afresh through WorkingEmployeeHolds, so a hand-over
 * counts at the next check. A refusal by WorkingEmployeeMayWrite or WorkingEmployeeMayOpen tells
 * the employee through TellUnauthorizedAccess before answering false. When this file's globals are
 * initialized it also installs a check that sends every window governed by a right through
 * WorkingEmployeeMayOpen as it is shown.
 */
#include "shell/WorkRights.h"

#include "components/CommandWrites.h"
#include "components/ModalShowingCheck.h"
#include "platform/ErrorHandling.h"

#include <QMetaObject>
#include <QWidget>

namespace qx {

namespace {

using R = PharmaUserRights;
using K = WorkKind;
using H = HandOverRule;

// Placed in openBecause of every row that names a right; only rows without a right carry a reason
// for being open.
constexpr const char* kGoverned = "";
// Shared reasons for rows without a right; they are text for readers of the table, and no code in
// this file reads openBecause.
const char* const kCashAssessment = "the cash assessment and its buttons are open to every employee";
const char* const kNoMenuRight = "its command is governed by no right";
const char* const kPromptOnly = "a prompt that opens a window governed on its own";

// Lookups return the first row of matching kind and name. Rows that give no fifth value take
// HandOverRule::Stays from the struct's default, so every charging screen stays open for its
// opener across a hand-over.
const WorkRight kWorkRights[] = {
    // The main window's commands, in the order they are applied.
    {K::Command, "mnuPending", &R::canProcessRequest, kGoverned},
    {K::Command, "mnuAutoDispense", &R::canUnitDose, kGoverned},
    {K::Command, "mnuManualPosting", &R::canManualPosting, kGoverned},
    {K::Command, "tbrPharma.Buttons(4)", &R::canManualPosting, kGoverned},
    {K::Command, "tbrPharma.Buttons(5)", &R::canManualPosting, kGoverned},
    {K::Command, "mnuPostReturnedMedicines", &R::canReturned, kGoverned},
    {K::Command, "tbrPharma.Buttons(7)", &R::canReturned, kGoverned},
    {K::Command, "mnuAdjustment", &R::canCorrection, kGoverned},
    {K::Command, "tbrPharma.Buttons(8)", &R::canCorrection, kGoverned},
    {K::Command, "mnuListOfMedicinesPosted", &R::canViewPostedMeds, kGoverned},
    {K::Command, "tbrPharma.Buttons(10)", &R::canViewPostedMeds, kGoverned},
    {K::Command, "mnuDrugsInquiry", &R::canDrugInquiry, kGoverned},
    {K::Command, "tbrPharma.Buttons(11)", &R::canDrugInquiry, kGoverned},
    {K::Command, "mnuVerification", &R::canVerification, kGoverned},
    {K::Command, "mnuReport", &R::canViewReport, kGoverned},
    {K::NodeButton, "tbrPharma.Buttons(1)", &R::canProcessRequest, kGoverned},
    {K::NodeButton, "tbrPharma.Buttons(2)", &R::canUnitDose, kGoverned},
    {K::Write, "frmPharma.RevokeAssessment", nullptr, kCashAssessment},
    {K::Write, "frmPharma.RxMark", nullptr, "the unit-dose list's Rx mark is governed by no right"},

    // Charging screens: their writes ask the right; a hand-over leaves them to their opener.
    {K::Window, "frmCommEntry", &R::canProcessRequest, kGoverned},
    {K::Window, "frmCommEntryOP", &R::canProcessRequest, kGoverned},
    {K::Window, "frmCommEntryPres", &R::canProcessRequest, kGoverned},
    {K::Window, "frmUDEntry", &R::canUnitDose, kGoverned},
    {K::Window, "frmEntry", &R::canManualPosting, kGoverned},
    {K::Window, "frmEntryOP", &R::canManualPosting, kGoverned},
    {K::Window, "frmReturn", &R::canReturned, kGoverned},
    {K::Window, "frmReturnOP", &R::canReturned, kGoverned},
    {K::Write, "frmReturn.Correction", &R::canCorrection, kGoverned},
    {K::Write, "frmReturnOP.Correction", &R::canCorrection, kGoverned},
    {K::Window, "frmPostReturn", &R::canReturned, kGoverned},
    {K::Window, "frmReturnCash", &R::canReturned, kGoverned},
    {K::Window, "frmEmployee", nullptr, "the Employee's Medicines menu entry is governed by no right"},
    {K::Window, "frmEmployeeList", nullptr, "registers a visit for Employee's Medicines, which no right governs"},
    {K::Window, "frmEntryMarkup", nullptr, "the Company Medicines menu is governed by no right"},
    {K::Window, "frmEntryOPMarkUp", nullptr, "the Company Medicines menu is governed by no right"},
    {K::Window, "frmCashEntry", nullptr, kCashAssessment},
    {K::Window, "frmEntryCash", nullptr, kCashAssessment},
    {K::Window, "frmSISequence", nullptr, kCashAssessment},
    {K::Window, "frmChangeInvoiceNumber", nullptr, kCashAssessment},
    {K::Window, "frmCashReplace", nullptr, kNoMenuRight},
    {K::Window, "frmSICancellation", nullptr, kNoMenuRight},
    {K::Window, "frmSurcharge", nullptr, kNoMenuRight},
    {K::Window, "frmBarcodeSettings", nullptr, "the Options menu is governed by no right"},
    {K::Window, "frmBuildDiscount", nullptr, "the Options menu is governed by no right; a supervisor saves or approves"},
    {K::Window, "frmCardMaster", nullptr, kCashAssessment},
    {K::Window, "frmClearPatient", nullptr, "the discharge clearance is governed by no right"},
    {K::Window, "frmListPharmaCommunication", nullptr, kNoMenuRight},
    {K::Window, "frmRequestKVRS", nullptr, "a notice every employee is shown"},
    {K::Window, "frmRefill", nullptr, "the refill list of the tree is governed by no right"},

    // Lists of patients and postings, report prompts and report windows: closed before an
    // employee who may not open them himself.
    {K::Window, "frmPatlist", nullptr, "Reprint Patient Barcode is governed by no right", H::Closes},
    {K::Window, "frmListPosted", &R::canViewPostedMeds, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmListPostedOP", &R::canViewPostedMeds, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmListPostedCash", &R::canViewPostedMeds, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmUnpostedCreditAdvise", &R::canReturned, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmVerification", &R::canVerification, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmView", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmReportViewer", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmReportViewervbModal", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmAuditTrail", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmStockCard", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmReports", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmReportsRange", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmReportDateRange", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmLocDateRange", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmStationDate", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmPostedDrugs", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmDispReport", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmEmployeeReport", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmCardTransactions", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmReportEcart", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmPDEA", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmReportFilter", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmCashReport", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
    {K::Window, "frmSIRange", &R::canViewReport, kGoverned, H::ClosesUnlessHeld},
};

// A row with no right passes without reading the employee's rights; otherwise the stored rights
// are read at this moment, so a right taken away since login refuses at once.
bool holdsOrNone(const WorkRight& row) { return !row.right || WorkingEmployeeHolds(row.right); }

} // namespace

std::span<const WorkRight> WorkRights() { return kWorkRights; }

// The whole name is compared exactly and with case, so "frmreturn" does not find frmReturn; a null
// answer is what the callers below treat as an unknown window or, for writes, a command with no
// row of its own.
const WorkRight* FindWorkRight(WorkKind kind, const QString& name) {
    for (const WorkRight& row : kWorkRights)
        if (row.kind == kind && name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

// Uses the top-level window that holds the widget, so a button inside frmCommEntry answers
// frmCommEntry.
QString WorkWindowName(const QWidget& widget) {
    const QWidget* window = widget.window();
    const QString className = QString::fromLatin1((window ? window : &widget)->metaObject()->className());
    // The class name includes its namespace, as in qx::frmCommEntry; keeping the part after the
    // last :: gives frmCommEntry, and a name without :: is kept whole.
    return className.section(QStringLiteral("::"), -1);
}

bool WorkingEmployeeMayWrite(const QWidget& screen, const QString& command) {
    return WorkingEmployeeMayWrite(WorkWindowName(screen), command);
}

// markCommandAsSave runs before the decision, whatever it turns out to be. The lookup tries the
// command's own Write row first and falls back to the window's row: for window frmReturn, command
// Correction finds frmReturn.Correction and asks canCorrection, while command Save finds no such
// row and asks frmReturn's canReturned. An empty command goes straight to the window's row.
bool WorkingEmployeeMayWrite(const QString& window, const QString& command) {
    // From here on the command writes: a database lost now is told as a save's failure.
    markCommandAsSave();
    const WorkRight* row = command.isEmpty() ? nullptr : FindWorkRight(WorkKind::Write, window + u'.' + command);
    if (!row)
        row = FindWorkRight(WorkKind::Window, window);
    // noteWriteDecided runs only on the allowed path; an unknown window, having no row at all, is
    // refused just like a right not held.
    if (row && holdsOrNone(*row)) {
        noteWriteDecided();
        return true;
    }
    TellUnauthorizedAccess();
    return false;
}

// Unlike the showing check below, a window missing from the table is refused here, so each window
// opened through this function needs a row.
bool WorkingEmployeeMayOpen(const QString& window) {
    const WorkRight* row = FindWorkRight(WorkKind::Window, window);
    if (row && holdsOrNone(*row))
        return true;
    TellUnauthorizedAccess();
    return false;
}

namespace {

// Whatever shows a window the table governs by a right (a list's print, a notice's, a package's
// report, a monitor's labels), the employee working holds that right, or it does not open.
const bool governedWindowsChecked = (setModalShowingCheck([](const QString& window) {
    // Lets through, without a message, any window the table does not know and any row without a
    // right; only a governed window goes to WorkingEmployeeMayOpen, which reads the rights and
    // tells a refusal. The comma expression around the lambda installs the check during this
    // file's initialization and stores true only to give it a place to run.
    const WorkRight* row = FindWorkRight(WorkKind::Window, window);
    return !row || !row->right || WorkingEmployeeMayOpen(window);
}), true);

} // namespace

// A window the table lacks stays; Stays keeps it, Closes drops it for every employee, and
// ClosesUnlessHeld keeps it only when the row has no right or the new employee holds it. Nothing
// is shown or closed here; the caller acts on the answer.
bool StaysForWorkingEmployee(const QWidget& window) {
    const WorkRight* row = FindWorkRight(WorkKind::Window, WorkWindowName(window));
    if (!row)
        return true;
    switch (row->handOver) {
    case HandOverRule::Stays: return true;
    case HandOverRule::Closes: return false;
    case HandOverRule::ClosesUnlessHeld: return holdsOrNone(*row);
    }
    // Reached only for a value outside the three enumerators, and the window then stays.
    return true;
}

} // namespace qx
