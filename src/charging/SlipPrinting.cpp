/*
 * Fills charge-slip report parameters from a ChargeSlipHeader and prints the slips.
 * BannerChargeSlipHeader builds a header from the patient banner and the server clock.
 * SetChargeSlipReport opens the report and gives each parameter its value through
 * ChargeSlipParameterValue's name table. PrintSlipReport shows the preview and prints the copies.
 * OpenSlipReport fills parameters from a caller's map instead, and the copy count comes from the
 * site code or from a stored setting that SaveChargeSlipCopies writes.
 */
#include "charging/SlipPrinting.h"
#include "charging/frmChargeSlipCopies.h"
#include "charging/frmView.h"

#include "components/ModalShowingCheck.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "components/Connection.h"
#include "shell/ReportOpening.h"
#include "shell/Switches.h"

#include <QHash>
#include <algorithm>

namespace qx {

namespace {

// The name that errors from these steps are logged under.
const QString kSlipPrintingModule = QStringLiteral("mdlMain");
// GetChargeSlipCopies and SaveChargeSlipCopies read and write the copy count under these three
// keys.
const QString kSettingsApp = QStringLiteral("Ruzari Zozoze");
const QString kSettingsSection = QStringLiteral("Settings");
const QString kCopiesKey = QStringLiteral("ChargeSlipCopies");

using HeaderField = QString ChargeSlipHeader::*;

// Parameter names, upper-cased, and the header value each receives.
const QHash<QString, HeaderField>& headerParameters() {
    // The keys are upper-case because lookups upper-case the name first. Several report names
    // share one field, for example ADMNUM and @IDNUM both receive patientId.
    static const QHash<QString, HeaderField> names{
        {QStringLiteral("NAME"), &ChargeSlipHeader::name},
        {QStringLiteral("ADMNUM"), &ChargeSlipHeader::patientId},
        {QStringLiteral("@IDNUM"), &ChargeSlipHeader::patientId},
        {QStringLiteral("HOSPNUM"), &ChargeSlipHeader::hospNum},
        {QStringLiteral("ROOM"), &ChargeSlipHeader::room},
        {QStringLiteral("ENCODER"), &ChargeSlipHeader::encoder},
        {QStringLiteral("ISSUEDBY"), &ChargeSlipHeader::issuedBy},
        {QStringLiteral("TRANSTYPE"), &ChargeSlipHeader::transType},
        {QStringLiteral("INPUTUSERID"), &ChargeSlipHeader::printKey},
        {QStringLiteral("@VARUSERID"), &ChargeSlipHeader::printKey},
        {QStringLiteral("REFNUM"), &ChargeSlipHeader::slipNumber},
        {QStringLiteral("@REFNUMBER"), &ChargeSlipHeader::slipNumber},
        {QStringLiteral("STRREFNUM"), &ChargeSlipHeader::slipNumber},
        {QStringLiteral("TRANSDATE"), &ChargeSlipHeader::transDate},
        {QStringLiteral("PROCESSDATE"), &ChargeSlipHeader::transDate},
        {QStringLiteral("DOCTOR"), &ChargeSlipHeader::doctor},
        {QStringLiteral("COMPANY"), &ChargeSlipHeader::company},
        {QStringLiteral("STATION"), &ChargeSlipHeader::station},
        {QStringLiteral("AGE"), &ChargeSlipHeader::age},
        {QStringLiteral("SEX"), &ChargeSlipHeader::sex},
        {QStringLiteral("DATEREQUEST"), &ChargeSlipHeader::requestDate},
        {QStringLiteral("REQUESTDATE"), &ChargeSlipHeader::requestDate},
        {QStringLiteral("PACKAGE"), &ChargeSlipHeader::package},
        {QStringLiteral("POSITION"), &ChargeSlipHeader::position},
        {QStringLiteral("REMARKS"), &ChargeSlipHeader::remarks},
        {QStringLiteral("POSTEDDATE"), &ChargeSlipHeader::postedDate},
        {QStringLiteral("ACCOUNT"), &ChargeSlipHeader::account},
    };
    return names;
}

} // namespace

std::optional<QString> ChargeSlipParameterValue(const ChargeSlipHeader& header, const QString& parameterName) {
    // Trims and upper-cases the name, so " refNum " matches REFNUM.
    const QString name = UCase(Trim(parameterName));
    // The hospital's name and address come from the session's globals, not from the header.
    if (name == QStringLiteral("HOSPITALNAME"))
        return gHospitalName;
    if (name == QStringLiteral("HOSPITALADDRESS"))
        return gHospitalAddress;
    const auto field = headerParameters().constFind(name);
    // A name outside the table returns nothing, and SetChargeSlipReport then leaves that parameter
    // without a value.
    if (field == headerParameters().constEnd())
        return std::nullopt;
    // Reads the header field the table points to.
    return header.*(field.value());
}

ChargeSlipHeader BannerChargeSlipHeader(Connection& con, const std::function<QString(int index)>& banner,
                                        const QString& issuedBy, const QString& slipNumber) {
    ChargeSlipHeader header;
    // banner(7) serves three times: as the patient id, as the key of the account search and as the
    // key of the package lookup.
    header.name = banner(2);
    header.patientId = banner(7);
    header.hospNum = banner(0);
    header.room = banner(4);
    header.encoder = gEmployeeName;
    header.issuedBy = issuedBy;
    header.transType = QStringLiteral("CF");
    header.printKey = gHostID;
    header.slipNumber = slipNumber;
    header.doctor = banner(3);
    header.company = SearchAccount(con, banner(7));
    header.age = banner(9);
    header.sex = banner(10);
    // The request date carries the server's time, while transDate below carries only the server's
    // day.
    header.requestDate = Format(QVariant(con.serverNow()), QStringLiteral("mm/dd/yyyy hh:nn AMPM"));
    // The slip shows when and for which station it was posted.
    header.transDate = SlipPostingDay(con);
    header.station = banner(1);
    header.package = GetExecutivePackage(con, banner(7));
    header.position = gEmployeePosition;
    return header;
}

QString SlipPostingDay(Connection& con) { return Format(QVariant(con.serverNow()), QStringLiteral("mm/dd/yyyy")); }

void SetChargeSlipReport(std::shared_ptr<report::Report>& report, const QString& fileName,
                         const ChargeSlipHeader& header) {
    // The report is cleared first and assigned only at the end, so a failure while opening leaves
    // the caller with no report rather than the previous slip.
    report.reset();
    generalProcedure(kSlipPrintingModule, QStringLiteral("SetChargeSlipReport"), [&] {
        auto opened = report::Report::open(ResolveReportPath(fileName));
        opened->setTitle(gHospitalName);
        LogOnReportTables(*opened, QStringLiteral("INVENTORY"));
        for (report::ParameterField& field : opened->parameterFields()) {
            // Every parameter's values are cleared first, so a name the header does not supply
            // stays empty instead of keeping a stale value. Prompting is turned off below, so the
            // viewer does not ask for it either.
            field.clearCurrentValues();
            if (const auto value = ChargeSlipParameterValue(header, field.name()))
                field.addCurrentValue(*value);
        }
        opened->setEnableParameterPrompting(false);
        report = std::move(opened);
    });
}

void PrintCashCMSlip(const QString& orNumber, const QString& adviseNumber, const QString& remarks) {
    generalProcedure(kSlipPrintingModule, QStringLiteral("PrintCashCMSlip"), [&] {
        const QVariantMap parameters{{QStringLiteral("@ORNumber"), orNumber},
                                     {QStringLiteral("@AdviseNo"), adviseNumber},
                                     {QStringLiteral("HOSPNAME"), gHospitalName},
                                     {QStringLiteral("REMARKS"), remarks}};
        OpenCrystalReportByName(ResolveReportPath(QStringLiteral("CashCM_Slip.rpt")), QStringLiteral("Inventory"),
                                parameters);
        // The credit advise's slip, printed by its save or again: a document, not a report.
        const PrintsADocument advise;
        ShowCrystalReport(false, QString(), false, false);
    });
}

int PrintSlipReport(const std::shared_ptr<report::Report>& report, bool useSiteDefault, bool askCopiesAtZmx) {
    int printOuts = 0;
    bool printedFromPreview = false;
    // Switch 16 shows the preview, and switch 28 also prints one copy before it. For example, with
    // both on and Print clicked in the preview, 1 is returned: the preview's own print is not
    // counted.
    if (GetPharmaSwitch(QStringLiteral("16"))) {
        if (GetPharmaSwitch(QStringLiteral("28"))) {
            report->printOut(false);
            ++printOuts;
        }
        frmView& window = ReportWindow();
        window.LoadReport(report);
        // A window that did not come up printed nothing.
        window.clickedPrint = false;
        showModal(window);
        printedFromPreview = window.clickedPrint;
    }
    // A print from the preview ends the run with no further copies.
    if (printedFromPreview)
        return printOuts;
    int copies = 1;
    // At ZMX with `askCopiesAtZmx`, the user chooses the count, and a count below 1 becomes 1.
    // Otherwise the stored or site count is used. With the preview closed unprinted, both switches
    // on and 2 copies, 3 is returned.
    if (askCopiesAtZmx && gSiteCode == QStringLiteral("ZMX")) {
        frmChargeSlipCopies dialog;
        showModal(dialog);
        copies = std::max<int>(dialog.NumCopies, 1);
    } else {
        copies = GetChargeSlipCopies(useSiteDefault);
    }
    for (int copy = 0; copy < copies; ++copy) {
        report->printOut(false);
        ++printOuts;
    }
    return printOuts;
}

int PrintSlipCopies(const std::shared_ptr<report::Report>& report, int copies) {
    int printOuts = 0;
    // A count of 0 or below prints nothing and returns 0.
    for (; printOuts < copies; ++printOuts)
        report->printOut(false);
    return printOuts;
}

std::shared_ptr<report::Report> OpenSlipReport(const QString& fileName, const QVariantMap& values) {
    // Keys are normalised the same way as field names, so case and surrounding blanks do not
    // matter. When two keys normalise alike, the one later in the map's order replaces the
    // earlier.
    QHash<QString, QVariant> byName;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        byName.insert(UCase(Trim(it.key())), it.value());
    auto opened = report::Report::open(ResolveReportPath(fileName));
    opened->setTitle(gHospitalName);
    LogOnReportTables(*opened, QStringLiteral("Inventory"));
    for (report::ParameterField& field : opened->parameterFields()) {
        field.clearCurrentValues();
        const auto value = byName.constFind(UCase(Trim(field.name())));
        if (value != byName.constEnd())
            field.addCurrentValue(value.value());
    }
    opened->setEnableParameterPrompting(false);
    // The caller gets the opened report with every known parameter set and prompting off.
    return opened;
}

int ReprintCopies(bool useSiteDefault) {
    // At ZMX the dialog's count is returned as it stands, without the floor of 1 that
    // PrintSlipReport applies.
    if (gSiteCode == QStringLiteral("ZMX")) {
        frmChargeSlipCopies dialog;
        showModal(dialog);
        return dialog.NumCopies;
    }
    return GetChargeSlipCopies(useSiteDefault);
}

qint16 GetChargeSlipCopies(bool useSiteDefault) {
    // At ZMX with the site default, the count is fixed at 2 and the stored setting is ignored.
    if (gSiteCode == QStringLiteral("ZMX") && useSiteDefault)
        return 2;
    const QString stored = GetSetting(kSettingsApp, kSettingsSection, kCopiesKey, QStringLiteral("1"));
    // A missing setting reads as "1". A non-numeric one, for example "two", gives 1.
    if (!IsNumeric(stored))
        return 1;
    const double copies = CDbl(stored);
    // Values below 0.5 or from 32767.5 up fall back to 1, which keeps the conversion within what a
    // qint16 holds.
    if (copies < 0.5 || copies >= 32767.5)
        return 1;
    // The floor of 1 keeps at least one copy printed.
    return std::max<qint16>(CInt(copies), 1);
}

// The text is stored as given; GetChargeSlipCopies checks it when it reads it back.
void SaveChargeSlipCopies(const QString& copies) { SaveSetting(kSettingsApp, kSettingsSection, kCopiesKey, copies); }

} // namespace qx
