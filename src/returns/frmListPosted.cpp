/*
 * In-patient posted-medicines list built on PostedList. It configures the base with an admission
 * layout and finds an admitted patient through the in-patient list and patient components. It then
 * fills the banner, opens the drug-profile report and reprints a row's charge slip or credit memo
 * by its transaction word. findPatient loads the patient into the shared gPatient slot, which
 * currentPatientId and bannerValues then read. Reprints also reload that slot, and all windows of
 * this class share one remarks string.
 */
#include "returns/frmListPosted.h"

#include "charging/ChargeSlipRestage.h"
#include "charging/SlipPrinting.h"
#include "charging/frmView.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"

#include <QLabel>
#include <QLineEdit>

namespace qx {

namespace {

// Serves both as the layout's name and as the module name given to generalProcedure.
const QString kListPostedModule = QStringLiteral("frmListPosted");

// Positions in the banner, in the same order bannerValues returns its values.
enum BannerSlot { slotHospNum, slotName, slotDoctor, slotStation, slotRoom, slotAge, slotSex };

// Starts from the shared admission layout and overrides only what differs for in-patients.
PostedListLayout inPatientLayout() {
    PostedListLayout l = AdmissionPostedListLayout();
    l.name = kListPostedModule;
    l.caption = QStringLiteral("List of Posted Medicines ( IN-PATIENT )");
    l.seniorFlagTable = QStringLiteral("patient_data.tbPatient");
    l.reprintTip = QStringLiteral("Print Charge Slip/Credit Memo");
    l.adjustedTotal = true;
    l.patientsMed = true;
    l.drugProfile = true;
    l.seniorList = true;
    l.listReport = 9;
    l.listPrintLog = QStringLiteral("Printed List Posted Medicines under Patient : ");
    l.reprintLog = QStringLiteral("Re-Printed List Posted Medicines under Patient : ");
    return l;
}

// The station a charge slip prints: the named rooms by their code, else the banner's station.
QString slipStation(const QString& code, const QString& bannerStation) {
    // Built once per run. A code not in the table falls back to the banner's station: "ER" prints
    // "Emergency Room", while any unlisted code prints the banner text.
    static const QHash<QString, QString> names{
        {QStringLiteral("OR"), QStringLiteral("Operating Room")},
        {QStringLiteral("ER"), QStringLiteral("Emergency Room")},
        {QStringLiteral("DR"), QStringLiteral("Delivery Room")},
        {QStringLiteral("ICU"), QStringLiteral("Intensive Care Unit")},
        {QStringLiteral("NIC"), QStringLiteral("Neunatal ICU")},
        {QStringLiteral("RR"), QStringLiteral("Recovery Room")},
    };
    return names.value(code, bannerStation);
}

} // namespace

// The layout is built before the PostedList base is constructed and is handed to it.
frmListPosted::frmListPosted(QWidget* parent) : PostedList(inPatientLayout(), parent) {}

// A function-local static gives one string for the whole run, shared by every frmListPosted. It is
// returned by reference so callers can set it before a reprint.
QString& frmListPosted::ReprintRemarks() {
    static QString remarks;
    return remarks;
}

bool frmListPosted::findPatient() {
    // Non-numeric text is treated as a name. ShowList lets the user pick from the in-patient list
    // and puts the chosen number back into the box.
    if (!IsNumeric(txtFind->text()))
        txtFind->setText(SlotComponent(gComponents.gInpatientList).ShowList(txtFind->text(), 2));
    // An empty box, such as after the pick list returned nothing, ends the search without a
    // message.
    if (txtFind->text().isEmpty())
        return false;
    if (!SlotComponent(gComponents.gPatient).LoadInfo(findText())) {
        ShowInfo(QStringLiteral("Patient not found."));
        return false;
    }
    return true;
}

// Valid only after findPatient has loaded the gPatient slot.
QString frmListPosted::currentPatientId() { return SlotComponent(gComponents.gPatient).AdmissionNumber(); }

// The order must match BannerSlot. Station and room join code and name with " - ", and sex keeps
// only its first letter, so "Female" becomes "F".
QStringList frmListPosted::bannerValues() {
    const InpatientFile::Patient& patient = SlotComponent(gComponents.gPatient);
    return {patient.HospitalNumber(),
            patient.PatientName(),
            patient.Doctor(),
            patient.StationID() + QStringLiteral(" - ") + patient.Station(),
            patient.RoomNumber() + QStringLiteral(" - ") + patient.Room(),
            patient.Age(),
            patient.Sex().left(1)};
}

// Fills age_ and sex_ from the procedure's first row. With no result or no row, the previous
// values stay.
void frmListPosted::GetParameters(const QString& admissionNumber) {
    generalProcedure(kListPostedModule, QStringLiteral("GetParameters"), [&] {
        const std::optional<Recordset> rs = SQLConnection().callProcedure(
            QStringLiteral("Pharma_GetPharmaPatientsCategory"), {{QStringLiteral("@IDNum"), admissionNumber}});
        if (!rs || rs->eof())
            return;
        age_ = rs->text(QStringLiteral("Age"));
        sex_ = rs->text(QStringLiteral("Sex"));
    });
}

// GetParameters runs first so age_ and sex_ belong to the listed patient. Every other field is
// copied from the banner.
void frmListPosted::requestDrugProfile() {
    GetParameters(listedPatient());
    frmView& view = ReportWindow();
    view.setWhatReport(16);
    view.setPatientName(bannerText(slotName));
    view.setDoctor(bannerText(slotDoctor));
    view.setAdmNum(listedPatient());
    view.setRoom(bannerText(slotRoom));
    view.setHospNum(bannerText(slotHospNum));
    view.setStation(bannerText(slotStation));
    view.setAge(age_);
    view.setSex(sex_);
}

// Matches the exact transaction word. Kind 1 prints a credit memo and kind 2 an adjustment slip;
// any other word prints nothing.
void frmListPosted::reprintRow(const QString& transaction, const QString& patientId, const QString& refNum) {
    if (transaction == QStringLiteral("Issued"))
        GetChargeRecords1(patientId, refNum);
    else if (transaction == QStringLiteral("Returned"))
        GetCreditMemo(patientId, refNum, 1);
    else if (transaction == QStringLiteral("Adjusted"))
        GetCreditMemo(patientId, refNum, 2);
}

void frmListPosted::GetChargeRecords1(const QString& IDNum, const QString& ChargeSlip) {
    generalProcedure(kListPostedModule, QStringLiteral("GetChargeRecords1"), [&] {
        Connection& con = SQLConnection();
        // The station and room come from the grid's current row, so that row must be the one being
        // reprinted.
        const int row = flexMSHList->row();
        const QString station =
            slipStation(GetStation(con, listedPatient(), flexMSHList->textMatrix(row, 1)), lblPatInfo[slotStation]->text());
        PostedSlipFirstLine first;
        PostedSlipRestage restage;
        restage.idNum = IDNum;
        restage.slipNumber = ChargeSlip;
        restage.key = gHostID;
        restage.byCodeOnly = true;
        restage.withDosage = true;
        restage.describe = BracketedDescriptionCharge;
        // If staging fails, nothing is printed. On success, first holds the encoder, dispenser and
        // dates of the slip's first line.
        if (!StagePostedSlipForReprint(con, SlotComponent(gComponents.gDrug).Drug(), restage, &first))
            return;
        InpatientFile::Patient& patient = SlotComponent(gComponents.gPatient);
        // Reloads the shared patient slot by IDNum, replacing whatever patient was loaded before.
        if (!patient.LoadInfo(IDNum))
            return;
        ChargeSlipHeader header;
        header.name = Trim(patient.PatientName());
        header.patientId = Trim(patient.AdmissionNumber());
        header.hospNum = Trim(patient.HospitalNumber());
        // The room joins column 11 of the row with the patient's room number.
        header.room = flexMSHList->textMatrix(row, 11) + u' ' + Trim(patient.RoomNumber());
        header.encoder = Trim(first.encoder);
        header.issuedBy = Trim(first.dispenserName);
        header.transType = QStringLiteral("Reprint");
        header.printKey = gHostID;
        header.slipNumber = Trim(ChargeSlip);
        header.transDate = Trim(first.transDate);
        header.doctor = bannerText(slotDoctor);
        header.company = SearchAccount(con, header.patientId);
        header.station = station;
        header.age = bannerText(slotAge);
        header.sex = bannerText(slotSex);
        // The time of the request the slip served, not the posting time the list shows; a slip
        // that served no request (a manual posting) shows the list row's date.
        header.requestDate = first.requestDate.isEmpty() ? Trim(flexMSHList->textMatrix(row, 0)) : first.requestDate;
        header.package = GetExecutivePackage(con, listedPatient());
        header.remarks = ReprintRemarks();
        // Starts empty and is filled by SetChargeSlipReport before printing.
        std::shared_ptr<report::Report> slip;
        SetChargeSlipReport(slip, QStringLiteral("ChargeSlip1.rpt"), header);
        PrintSlipCopies(slip, ReprintCopies(false));
    });
}

void frmListPosted::GetCreditMemo(const QString& IDNum, const QString& RefNum, int Kind) {
    generalProcedure(kListPostedModule, QStringLiteral("GetCreditMemo"), [&] {
        Connection& con = SQLConnection();
        PostedSlipFirstLine first;
        // The memo is staged without a describe function, unlike the charge slip.
        if (!StagePostedMemoForReprint(con, {.idNum = IDNum, .memoNumber = RefNum, .key = gHostID, .describe = {}}, &first))
            return;
        InpatientFile::Patient& patient = SlotComponent(gComponents.gPatient);
        if (!patient.LoadInfo(IDNum))
            return;
        const QVariantMap values{
            {QStringLiteral("NAME"), Trim(patient.PatientName())},
            {QStringLiteral("ADMNUM"), Trim(patient.AdmissionNumber())},
            {QStringLiteral("ROOM"), Trim(patient.RoomNumber())},
            {QStringLiteral("HOSPNUM"), Trim(patient.HospitalNumber())},
            {QStringLiteral("RECEIVED"), Trim(first.dispenserName)},
            {QStringLiteral("ENCODER"), Trim(first.encoder)},
            {QStringLiteral("INPUTUSERID"), Trim(gHostID)},
            {QStringLiteral("REFNUM"), Trim(RefNum)},
            {QStringLiteral("HOSPITALNAME"), gHospitalName},
            {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
            {QStringLiteral("REMARKS"), ReprintRemarks()},
        };
        // Kind 1 selects the credit-memo report; every other kind selects the adjustment slip.
        auto slip = OpenSlipReport(Kind == 1 ? QStringLiteral("CMSlip_2.rpt") : QStringLiteral("AdjustSlip_2.rpt"), values);
        PrintSlipCopies(slip, ReprintCopies(false));
    });
}

} // namespace qx
