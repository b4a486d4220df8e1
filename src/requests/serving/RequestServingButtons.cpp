// Serving a request screen: the two save buttons, the charge slip and the drug profile.
#include "requests/serving/RequestServing.h"

#include "charging/ChargePosting.h"
#include "charging/RequestScreenWindow.h"
#include "charging/SlipPrinting.h"
#include "charging/frmView.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/WorkRights.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace qx {

namespace {
// The report number that ShowDrugProfile passes to the report window through setWhatReport.
constexpr qint16 kDrugProfileReport = 16;
} // namespace

// Fills only the parts every request screen shares: the module name, the window, the item grid,
// the doctor code box and the patient banner. Each caller then sets its own columns, flags and
// patient values on the result.
RequestServingScreen DescribeRequestServing(RequestScreenWindow& screen, const QString& module) {
    RequestServingScreen s;
    s.module = module;
    s.window = &screen;
    s.grid = screen.grdItemList;
    s.doctorCode = screen.txtDocCode;
    // Copies the label pointers, not the labels, so banner[i] reads the live lblPatInfo[i] of the
    // window.
    std::copy(screen.lblPatInfo.begin(), screen.lblPatInfo.end(), s.banner.begin());
    // The lambda holds the window by reference, so the returned description is only usable while
    // that window exists.
    s.setCancelledForm = [&screen](bool value) { screen.setCancelledForm(value); };
    return s;
}

// Runs in a fixed order: the write-right check, then validation, then the save, then the message,
// and last the close. Any early return leaves the window open with its lines as they were.
void ServeRequests(const RequestServingScreen& screen, bool print) {
    if (!WorkingEmployeeMayWrite(*screen.window))
        return;
    QString verifyId;
    if (!ValidateRequestServing(screen, verifyId))
        return;
    // Slot 2 of the banner is the patient name; an empty name only shortens the "nothing posted"
    // message.
    const QString patientName = Trim(screen.banner[2]->text());
    const auto report = [&](const QString& slip) {
        return (print ? QStringLiteral("Saved and Print Request Under Patient : ")
                      : QStringLiteral("Saved Request Under Patient : ")) +
               patientName + QStringLiteral(" |  ChargeSlip# : ") + slip;
    };
    // The line written with the posting says what the posting did; the print logs its own outcome.
    const auto logged = [&](const QString& slip) {
        return QStringLiteral("Saved Request Under Patient : ") + patientName + QStringLiteral(" |  ChargeSlip# : ") + slip;
    };
    // The supervisor id from validation is passed only while the hospital validates saves;
    // otherwise an empty id goes with the posting.
    const RequestSaveResult saved = SaveServedRequests(screen, gHasValidation ? verifyId : QString(), print, logged);
    // A failed save returns before the close, so the user stays on the screen and the cancelled
    // flag is untouched.
    if (!saved.saved)
        return;
    if (saved.postedLines == 0) {
        // Nothing was posted: no slip number was used, none is named and nothing prints.
        MsgBox(QStringLiteral("No medicine was left to post") +
                   (patientName.isEmpty() ? QString() : QStringLiteral(" for patient : ") + patientName) +
                   QStringLiteral("; no charge slip was used."),
               vbInformation);
    } else if (!print ||
               PrintPostedSlipAndLogOrTell(saved.slipNumber, [&] { PrintRequestChargeSlip(screen, saved.slipNumber); })) {
        // After a failed print the failure is the one message.
        MsgBox(report(saved.slipNumber), print ? vbOKOnly : vbInformation);
    }
    // Reached after a completed save even when nothing was posted or the print failed, so the
    // screen closes in both cases.
    screen.setCancelledForm(false);
    screen.window->close();
}

// The person issuing the slip is the requesting nurse on the first data row; a grid with only its
// header row gives an empty name.
ChargeSlipHeader RequestSlipHeader(const RequestServingScreen& screen, const QString& slipNumber) {
    const auto banner = [&](int index) { return Trim(screen.banner[static_cast<size_t>(index)]->text()); };
    const QString issuedBy =
        screen.grid->rows() > 1 ? Trim(screen.grid->textMatrix(1, screen.requestingNurse)) : QString();
    // The banner accessor lets the shared header builder read the labels by slot without knowing
    // the screen.
    ChargeSlipHeader header = BannerChargeSlipHeader(SQLConnection(), banner, issuedBy, slipNumber);
    if (screen.accountOnSlip) {
        header.postedDate = banner(8);
        // The out-patient slip prints the account the visit is charged to as its "Account".
        header.account = banner(8);
    }
    return header;
}

// The slip is built and printed inside generalProcedure, so an error there is reported under this
// screen's module name.
void PrintRequestChargeSlip(const RequestServingScreen& screen, const QString& slipNumber) {
    generalProcedure(screen.module, QStringLiteral("PrintChargeSlip"), [&] {
        std::shared_ptr<report::Report> slip;
        SetChargeSlipReport(slip, screen.slipReport, RequestSlipHeader(screen, slipNumber));
        PrintSlipReport(slip, false, false);
    });
}

// Takes a label accessor rather than a screen, so any window with the same banner slots can open
// the profile. Slot 2 goes to the name, 3 to the doctor, 7 to the admission, 4 to the room, 0 to
// the hospital number and 1 to the station, and the window is then shown modally.
void ShowDrugProfile(const std::function<QLabel*(int index)>& banner) {
    const auto value = [&](int index) { return Trim(banner(index)->text()); };
    frmView& view = ReportWindow();
    view.setWhatReport(kDrugProfileReport);
    view.setPatientName(value(2));
    view.setDoctor(value(3));
    view.setAdmNum(value(7));
    view.setRoom(value(4));
    view.setHospNum(value(0));
    view.setStation(value(1));
    showModal(view);
}

} // namespace qx
