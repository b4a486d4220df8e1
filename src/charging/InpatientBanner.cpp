/*
 * Fills an in-patient charging screen's banner from the admission. It raises message boxes for a
 * closed bill or a patients-med tag, sets the executive package, sponsorship and room mark-up
 * labels, writes the patient labels, and steps the VIP blink colour. Both tags come from the same
 * second-patient-table read in patient2Tags, which TellIfPatientsMed and IsVIPPatient each run
 * again. ShowRequestAdmission raises the patients-med message and sets the package and sponsorship
 * labels before it writes any patient label.
 */
#include "charging/InpatientBanner.h"

#include "charging/Numbering.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/Switches.h"

#include <QLabel>
#include <QLineEdit>

namespace qx {

const QString kOpenBillDate = QStringLiteral("01/01/1900");

namespace {
const QString kBannerMessageTitle = QStringLiteral("MESSAGE");

// The admission's row of the second patient table; empty when there is none.
Recordset patient2Tags(Connection& con, const QString& admission) {
    return con.query(QStringLiteral("SELECT PatientsMed, VIP FROM patient_data.tbPatient2 WHERE IdNum = ?"),
                     {Trim(admission)});
}

bool tagIsSet(const Recordset& rs, const QString& column) {
    // Returns false when the admission has no row or the column is null; otherwise it returns the
    // column read as a boolean.
    return !rs.isEmpty() && !rs.isNull(column) && CBool(rs.value(column));
}
} // namespace

void ShowBillClosedToday() {
    MsgBox(QStringLiteral("Patient's bill has been closed today.  Please verify with Billing section."), vbInformation,
           kBannerMessageTitle);
}

void ShowBillClosedRefusal() {
    MsgBox(QStringLiteral("Patient bill is closed.  You are not allowed to enter charges."), vbInformation,
           kBannerMessageTitle);
}

void TellIfPatientsMed(Connection& con, const QString& admission) {
    if (tagIsSet(patient2Tags(con, admission), QStringLiteral("PatientsMed")))
        MsgBox(QStringLiteral("This patient is tagged under patients med."), vbInformation, QStringLiteral("Message"));
}

bool IsVIPPatient(Connection& con, const QString& admission) {
    return tagIsSet(patient2Tags(con, admission), QStringLiteral("VIP"));
}

// The series is chosen by the drug component's charge-slip setting and the trimmed patient key,
// and the function shows its current number.
QString ShownDispensingChargeSlip(Connection& con, const QString& patientKey) {
    // The save claims from the same series.
    return ChargeSlipSeriesFor(con, gComponents.gDrug->Drug().Chargeslip(), Trim(patientKey))->current();
}

void ShowExecutivePackage(Connection& con, QLabel& label, const QString& admission) {
    const QString package = GetExecutivePackage(con, admission);
    // An admission without a package hides the label and leaves the label's earlier text in place.
    label.setVisible(!package.isEmpty());
    if (!package.isEmpty())
        label.setText(package);
}

void ShowSponsorship(Connection& con, QLabel& label, const QString& admission) {
    // With gVelmira off, the label's visibility is left as it was.
    if (gVelmira)
        label.setVisible(IsVelmiraPatient(con, admission));
}

void ShowRoomMarkUp(Connection& con, QLabel& markUp, QLabel& roomClass, const QString& admission) {
    // With gSocializePricing off, both labels are left untouched.
    if (!gSocializePricing)
        return;
    const std::optional<Recordset> room =
        con.callProcedure(QStringLiteral("Pharma_GetRoomClassAndMarkUp"), {{QStringLiteral("@IDNum"), admission}});
    // A patient without a room row shows no mark-up: a label left from the patient before would
    // price his lines with that patient's mark-up.
    if (!room || room->isEmpty()) {
        for (QLabel* label : {&markUp, &roomClass}) {
            label->clear();
            label->hide();
        }
        return;
    }
    // A room row shows both labels and writes the mark-up and room class exactly as the procedure
    // gives them.
    markUp.show();
    roomClass.show();
    markUp.setText(Text(room->value(QStringLiteral("MarkUp"))));
    roomClass.setText(Text(room->value(QStringLiteral("RoomClass"))));
}

void ShowRequestAdmission(Connection& con, const InpatientFile::Patient& patient, const QString& requestingStation,
                          const std::array<QPointer<QLabel>, 11>& patInfo, QLineEdit& doctorCode, QLabel& execPackage,
                          QLabel& sponsorship) {
    const QString admission = patient.AdmissionNumber();
    TellIfPatientsMed(con, admission);
    ShowExecutivePackage(con, execPackage, admission);
    ShowSponsorship(con, sponsorship, admission);

    // patInfo entries 5 and 6 are not written here, so their labels keep whatever they held.
    patInfo[7]->setText(admission);
    patInfo[0]->setText(patient.HospitalNumber());
    patInfo[1]->setText(patient.StationID() + QStringLiteral(" - ") + patient.Station());
    patInfo[2]->setText(patient.PatientName());
    doctorCode.setText(patient.DoctorID());
    patInfo[3]->setText(patient.Doctor());
    patInfo[4]->setText(requestingStation + QStringLiteral(" (") + patient.RoomNumber() + QStringLiteral(")"));
    patInfo[8]->setText(patient.Company());
    patInfo[9]->setText(patient.Age());
    // Only the first letter of the sex is shown.
    patInfo[10]->setText(Left(patient.Sex(), 1));
}

ColorValue NextVIPBlinkColor(ColorValue current) {
    // The cycle steps from 0xC0C0FF to 0xFF, then 0xC0, then 0x80. Any other value, including
    // 0x80, restarts at kVIPBlinkStart, so a caller starting from any colour falls into the cycle.
    switch (current) {
    case 0xC0C0FF: return 0xFF;
    case 0xFF: return 0xC0;
    case 0xC0: return 0x80;
    default: return kVIPBlinkStart;
    }
}

} // namespace qx
