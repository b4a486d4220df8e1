// frmCommEntryPres: saving a take-home dispensing under its charge slips, the slips' print and
// the doctor's prescription.
#include "prescriptions/frmCommEntryPres.h"

#include "charging/ChargePosting.h"
#include "charging/DoctorPrescription.h"
#include "charging/LineLocation.h"
#include "charging/Numbering.h"
#include "charging/RequestSaveChecks.h"
#include "charging/SlipPrinting.h"
#include "charging/StockCard.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/WorkRights.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>

namespace qx {

namespace {

// Saves a take-home dispensing as charge slips. The buttons set printRequested_ and
// printAfterSave_ and call saveDispensing, which runs two rounds of save checks and collects the
// postable lines and the cancelled lines' requests. It then splits the postable lines into passes
// of at most linesPerSlip lines and posts them through PostChargeSlipsOrTell, numbered from the
// admission's charge-slip series. The first pass revokes the cancelled requests, and when printing
// under IsKelvarHospital it first writes the issued quantities back. Every pass logs over-stock
// choices, stamps the supervisor and marks the take-home records. Stock-card balances are
// recomputed after posting, or after the second check round fails.
const QString kPresSaveModule = QStringLiteral("frmCommEntryPres");

// The four grid columns that the prescription print and write-back helpers read.
PrescriptionColumns prescriptionColumns() {
    using P = frmCommEntryPres;
    return {.code = P::kColCode, .dosage = P::kColDosage, .issued = P::kColIssued,
            .requestNumber = P::kColRequestNumber};
}
// The amount limit handed to LargeAmountCheck.
constexpr double kLargeAmount = 5000;
// Used when gMaximumReceiptEntry is below 1.
constexpr int kDefaultLinesPerSlip = 20;

// Marks the admission's open take-home records of the item with the slip they were issued under,
// and as served when the whole requested quantity was issued. Cancelled or served records keep
// their state.
void recordTakeHomeIssue(Connection& con, const QString& patientId, const QString& itemCode, const QString& slip,
                         bool fullyIssued) {
    // A record is open when its RecordStatus is null or blank after trimming. The slip is stamped
    // before the status changes, because once a record is 'P' it no longer matches this filter.
    const QString open = QStringLiteral(" WHERE IdNum = ? AND ItemID = ? AND COALESCE(TRIM(RecordStatus), '') = ''");
    con.execute(QStringLiteral("UPDATE station.tbNurseHomeMeds SET ReferenceNum = ?") + open,
                {Trim(slip), patientId, itemCode});
    if (fullyIssued)
        con.execute(QStringLiteral("UPDATE station.tbNurseHomeMeds SET RecordStatus = 'P'") + open,
                    {patientId, itemCode});
}

// The reference number the admission's take-home records carry (the first record's), proposed as
// the slip number of each pass.
QString takeHomeReference(Connection& con, const QString& admission) {
    // The admission's records are taken in id order. With no record, or a null reference, an empty
    // text is proposed.
    const Recordset rs = con.query(QStringLiteral("SELECT COALESCE(ReferenceNum, '') AS ReferenceNum FROM "
                                                  "station.tbNurseHomeMeds WHERE IdNum = ? ORDER BY id LIMIT 1"),
                                   {admission});
    return rs.isEmpty() ? QString() : rs.text(QStringLiteral("ReferenceNum"));
}

} // namespace

void frmCommEntryPres::connectSaveButtons() {
    connect(cmdSave, &QPushButton::clicked, this, &frmCommEntryPres::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmCommEntryPres::cmdPrintSave_Click);
    connect(cmdPinrtPresSave, &QPushButton::clicked, this, &frmCommEntryPres::cmdPinrtPresSave_Click);
    connect(cmdPrintPrescription, &QPushButton::clicked, this, &frmCommEntryPres::cmdPrintPrescription_Click);
}

void frmCommEntryPres::cmdSave_Click() {
    eventHandler(kPresSaveModule, QStringLiteral("cmdSave_Click"), [&] {
        // A print command stopped earlier does not turn this save into a print.
        printRequested_ = false;
        printAfterSave_ = false;
        saveDispensing();
    });
}

// The prescription's print-and-save button does the same as print-and-save.
void frmCommEntryPres::cmdPinrtPresSave_Click() { cmdPrintSave_Click(); }

void frmCommEntryPres::cmdPrintSave_Click() {
    eventHandler(kPresSaveModule, QStringLiteral("cmdPrintSave_Click"), [&] {
        const RequestCheckGrid lines{.grid = flexMSEntry, .rowColumns = rowColumns(), .description = kColDescription,
                                     .stock = kColStock};
        // These checks run before any flag is set, so a refusal here leaves the earlier flags and
        // the grid untouched.
        if (!RunSaveChecks({RequestingDoctorCheck(txtDocCode), RequestZeroEntriesCheck(lines)}))
            return;
        // PrintChargeSlip prints nothing until saveDispensing passes its checks and sets this flag
        // again.
        saveValidated_ = false;
        printRequested_ = true;
        printAfterSave_ = true;
        // Whatever the save did, the patient leaves with the doctor's prescription where the
        // hospital prints one; lines the save did not post stay pending in the database.
        saveDispensing();
        // The quantities went back to the requests inside the save, only if it posted: a refused
        // save leaves the ward's requests as they were.
        if (gPharmaSwitches.IsKelvarHospital())
            printPrescriptionAfterSave();
        // printRequested_ keeps saveDispensing from closing the screen itself, so the prescription
        // can print first. The screen closes here whether or not the save posted.
        close();
    });
}

// Prints the doctor's prescription for the admission, and a positive result clears cancelledForm_.
// With no slip posted it goes through tellingOrdinaryConditions. Otherwise PrintPostedOrTell names
// every posted slip and passes kNoReprint.
void frmCommEntryPres::printPrescriptionAfterSave() {
    const auto print = [this] {
        if (PrintDoctorPrescription(SQLConnection(), Trim(lblPatInfo[7]->text()), txtDocCode->text(), QStringLiteral("1")) > 0)
            cancelledForm_ = false;
    };
    if (postedSlips_.isEmpty()) {
        tellingOrdinaryConditions(print);
        return;
    }
    // Nothing in the program prints it again once the screen has closed on the served lines.
    PrintPostedOrTell(QStringLiteral("Prescription of charge slip ") + postedSlips_.join(QStringLiteral(", ")),
                      kNoReprint, print);
}

// Prints the prescription straight from the grid through PrintPrescriptionWritingBack, and a
// positive result clears cancelledForm_.
void frmCommEntryPres::cmdPrintPrescription_Click() {
    eventHandler(kPresSaveModule, QStringLiteral("cmdPrintPrescription_Click"), [&] {
        if (PrintPrescriptionWritingBack(*this, SQLConnection(), *flexMSEntry, prescriptionColumns(),
                                         Trim(lblPatInfo[7]->text()), txtDocCode->text(), QStringLiteral("1")) > 0)
            cancelledForm_ = false;
    });
}

// Returns the first grid row whose item FirstInactiveDrugRow reports, looking each code up with
// SearchDrug. The lookup ignores its second argument.
int frmCommEntryPres::InactiveDrugs() {
    return generalProcedure(kPresSaveModule, QStringLiteral("InactiveDrugs"), [&] {
        DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
        return FirstInactiveDrugRow(*flexMSEntry, rowColumns(), gCheckBarCode, drug,
                                    [&drug](const QString& code, const QString&) { return drug.SearchDrug(code); });
    });
}

// postedSlips_ is cleared first, so after any refusal printPrescriptionAfterSave takes its no-slip
// path.
bool frmCommEntryPres::saveDispensing() {
    postedSlips_.clear();
    if (!WorkingEmployeeMayWrite(*this))
        return false;
    Connection& con = SQLConnection();
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const auto cell = [this](int row, int col) { return flexMSEntry->textMatrix(row, col); };
    const RequestCheckGrid lines{.grid = flexMSEntry, .rowColumns = rowColumns(), .description = kColDescription,
                                 .stock = kColStock};
    QString verifyId;
    // The checks run in this order, and the first refusal stops the save. SupervisorCheck fills
    // verifyId, which the passes later stamp on their slips.
    if (!RunSaveChecks({RequestingDoctorCheck(txtDocCode), WholeListStockCheck(con, lines),
                        LargeAmountCheck(lines, kLargeAmount, QStringLiteral("MESSAGE")),
                        StockOnHandRefusalCheck(lines), RequestZeroEntriesCheck(lines),
                        SupervisorCheck(verifyId, QStringLiteral("MESSAGE"))}))
        return false;
    const QString targetLocation = Trim(lblTargetLocationID->text());
    const QString admission = Trim(lblPatInfo[7]->text());
    const QString hospitalNumber = Trim(lblPatInfo[0]->text());
    // At site TZNH no stock-card balance is recomputed, neither after posting nor after a refused
    // check.
    const bool recomputes = gSiteCode != QLatin1String("TZNH");
    // The balances of the grid's items on the slip each was posted under (the label's otherwise).
    const auto recompute = [&](Connection& c, const std::map<int, QString>& slipOfRow, const QString& shown) {
        if (!recomputes)
            return;
        // Row 0 is skipped, and so are rows with a blank code. A row posted in this save uses its
        // own slip, and every other row uses shown.
        for (int row = 1; row < flexMSEntry->rows(); ++row) {
            const QString code = Trim(cell(row, kColCode));
            if (code.isEmpty())
                continue;
            const auto posted = slipOfRow.find(row);
            RecomputeStockCardBalance(c, code, LineLocation(*flexMSEntry, row, kColCode),
                                      posted != slipOfRow.end() ? posted->second : shown,
                                      hospitalNumber, admission);
        }
    };

    cmdSave->setEnabled(false);
    // A row posts only if CanSaveRow allows it, it is not cancelled, its issued quantity is not
    // "XXX", it has a code and it has no posted mark yet. A row marked "P" by an earlier pass of
    // this screen is therefore not posted twice.
    const auto posts = [&](int row) {
        return CanSaveRow(row) && Trim(cell(row, kColDosage)) != kCancelledLineState &&
               Trim(cell(row, kColIssued)) != QLatin1String("XXX") && !cell(row, kColCode).isEmpty() &&
               cell(row, kColPosted).isEmpty();
    };
    ManualPostingGrid named;
    named.grid = flexMSEntry;
    named.codeCol = kColCode;
    // The second round checks, in order, that the entries are complete, that no item is inactive
    // and that each postable line is still found at its location. The inactive check also clears
    // saveValidated_ and moves the cursor to the code column.
    const bool passed = RunSaveChecks(
        {[this]() -> std::optional<SaveRefusal> {
             if (canSave())
                 return std::nullopt;
             return SaveRefusal{QStringLiteral("Entries has incomplete information.  Please check."), vbExclamation,
                                QString(), nullptr};
         },
         InactiveDrugCheck([this] { return InactiveDrugs(); }, true, flexMSEntry,
                           [this] {
                               saveValidated_ = false;
                               flexMSEntry->setCol(kColCode);
                           }),
         LinesStillFoundCheck(named, posts,
                              [&](int row, const QString& location) {
                                  return drug.SearchDrug(cell(row, kColCode), location);
                              })});
    // On refusal the balances are still recomputed, in their own transaction, under the slip
    // number shown in lblPatInfo[5].
    if (!passed) {
        Transaction tx(con);
        recompute(con, {}, Trim(lblPatInfo[5]->text()));
        tx.commit();
        return false;
    }
    saveValidated_ = true;

    // The lines of the save in passes of at most MaximumReceiptEntry lines.
    InpatientFile::Patient& patient = *gComponents.gPatient;
    // The transaction date is the server's clock, not the workstation's.
    const QString transDate = Format(QVariant(con.serverNow()), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    const QString doctor = Trim(txtDocCode->text());
    const int shift = frmShift::Default().Shift();
    // With gMaximumReceiptEntry at 0 the limit is 20, so 45 postable lines give passes of 20, 20
    // and 5.
    const int linesPerSlip = gMaximumReceiptEntry < 1 ? kDefaultLinesPerSlip : gMaximumReceiptEntry;
    std::vector<PostingLine> postable;
    // The cancelled lines' requests, each with the item asked for: only that line is revoked.
    std::vector<std::pair<QString, QString>> revoked;
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        // A cancelled line is never posted. Its request is revoked for the requested code, or for
        // the line's code when none was requested, and a cancelled line with no request number is
        // dropped.
        if (Trim(cell(row, kColDosage)) == kCancelledLineState) {
            const QString request = Trim(cell(row, kColRequestNumber));
            const QString requested = Trim(cell(row, kColRequestedCode));
            if (!request.isEmpty())
                revoked.emplace_back(request, requested.isEmpty() ? Trim(cell(row, kColCode)) : requested);
            continue;
        }
        if (!posts(row))
            continue;
        PostingLine line;
        line.row = row;
        line.itemCode = cell(row, kColCode);
        line.quantity = cell(row, kColIssued);
        line.stockOnHand = cell(row, kColStock);
        line.overStockChoice = cell(row, kColLogChoice);
        line.location = LineLocation(*flexMSEntry, row, kColCode);
        // !(amount > 0) also catches a NaN. A line without a positive amount is priced at
        // SellingPriceIn times the quantity when its drug is found at the line's location, so 12.5
        // times 4 gives 50.
        double amount = Val(cell(row, kColAmount));
        if (!(amount > 0) && drug.SearchDrug(cell(row, kColCode), line.location))
            amount = drug.Invent().SellingPriceIn * Val(line.quantity);
        DrugCatalog::StockCardArgs& a = line.args;
        // count is the number of stock-card argument slots, and the slots set below fill their
        // fixed positions.
        a.count = 28;
        a[1] = patient.HospitalNumber();
        a[2] = patient.AdmissionNumber();
        a[3] = Trim(line.itemCode);
        a[4] = transDate;
        a[6] = Val(line.quantity);
        a[7] = 0;
        a[8] = amount;
        a[9] = gEmployeeCode;
        a[10] = Trim(cell(row, kColDosage));
        a[11] = doctor;
        a[kStockCardLocation] = line.location;
        a[13] = targetLocation;
        a[14] = patient.RoomNumber();
        a[15] = shift;
        a[20] = Trim(cell(row, kColRemarks));
        a[21] = Trim(cell(row, kColRequestNumber));
        a[23] = 1;
        a[25] = cell(row, kColRequestedCode);
        a[28] = gHostID;
        postable.push_back(line);
    }

    // The slip numbers come from the admission's charge-slip series, and the admission's take-home
    // reference is proposed first.
    const std::unique_ptr<NumberSeries> counter = ChargeSlipSeriesFor(con, drug.Chargeslip(), admission);
    ProposedChargeSlipSeries series(con, *counter, [&con, admission] { return takeHomeReference(con, admission); });
    const QString patientId = patientID_;
    // The prescription printed after this save shows the quantities issued.
    const bool writeBack = printRequested_ && gPharmaSwitches.IsKelvarHospital();
    std::vector<ChargeSlipSave> passes;
    // The || passes.empty() clause makes at least one pass even with no postable line, so the
    // revocations and the write-back still run. With 20 lines at a limit of 20, first goes 0 then
    // 20, and the loop stops after one pass.
    for (size_t first = 0; first < postable.size() || passes.empty(); first += size_t(linesPerSlip)) {
        ChargeSlipSave pass;
        pass.series = &series;
        pass.drug = &drug;
        pass.idNum = admission;
        pass.claimedBy = gEmployeeCode;
        pass.shownNumber = Trim(lblPatInfo[5]->text());
        // Posting is staged under this workstation's host ID only when a print was asked for.
        pass.stagingKey = printRequested_ ? gHostID : QString();
        const size_t end = std::min(postable.size(), first + size_t(linesPerSlip));
        // min(first, end) keeps the range valid for the empty pass, where first and end are both
        // 0.
        pass.lines.assign(postable.begin() + long(std::min(first, end)), postable.begin() + long(end));
        // Only the first pass revokes and writes back, so each runs once per save. revoked and
        // writeBack are copied into it, and the rest is captured by reference.
        if (passes.empty())
            pass.beforePosting = [&, revoked, writeBack](Connection& c) {
                if (writeBack)
                    WriteIssuedQuantitiesBack(c, *flexMSEntry, prescriptionColumns(), admission);
                for (const auto& [request, item] : revoked)
                    drug.RevokePendingRequest(request, gEmployeeCode, item);
            };
        // A take-home record is marked served only when the issued quantity equals the row's
        // requested quantity, so 10 of 10 gives 'P' and 6 of 10 only stamps the slip.
        pass.afterPosting = [&, patientId](Connection& c, const QString& slip, const std::vector<PostingLine>& done) {
            LogOverStockChoices(c, done, gEmployeeCode);
            StampApprovingSupervisor(c, slip, done, verifyId);
            for (const PostingLine& line : done)
                recordTakeHomeIssue(c, patientId, Trim(line.itemCode), slip,
                                    Val(Trim(line.quantity)) == Val(Trim(cell(line.row, kColRequested))));
        };
        passes.push_back(std::move(pass));
    }

    // Taken before posting, because the loop below overwrites lblPatInfo[5].
    const QString shown = Trim(lblPatInfo[5]->text());
    const std::optional<std::vector<ChargeSlipPosted>> posted =
        PostChargeSlipsOrTell(con, passes, [&](Connection& c, const std::vector<ChargeSlipPosted>& slips) {
            std::map<int, QString> slipOfRow;
            for (const ChargeSlipPosted& slip : slips)
                for (int row : slip.rows)
                    slipOfRow[row] = slip.slipNumber;
            // Rows outside any posted slip use the last slip's number, or the shown number when
            // there is no slip or the last slip has no rows.
            recompute(c, slipOfRow, slips.empty() || slips.back().rows.empty() ? shown : slips.back().slipNumber);
        });
    // A failed posting returns before any row is marked, so every line stays postable.
    if (!posted)
        return false;
    entriesSaved_ = true;
    cancelledForm_ = false;
    QStringList printed;
    // Rows of a posted slip get "P", which posts() then skips. The banner shows the last slip that
    // had rows, and slips without rows are neither shown nor printed.
    for (const ChargeSlipPosted& slip : *posted) {
        for (int row : slip.rows)
            flexMSEntry->setTextMatrix(row, kColPosted, QStringLiteral("P"));
        if (!slip.rows.empty()) {
            lblPatInfo[5]->setText(slip.slipNumber);
            printed << slip.slipNumber;
        }
    }
    postedSlips_ = printed;
    if (printAfterSave_)
        for (const QString& slip : printed)
            PrintPostedSlipOrTell(slip, [&] { PrintChargeSlip(slip); });
    // A plain save closes the screen here, while print-and-save closes in its own handler.
    if (!printRequested_)
        close();
    return true;
}

// Prints the charge slip with the banner, the first row's nurse as the issuer and the configured
// number of copies. It prints nothing unless the last save passed its checks.
void frmCommEntryPres::PrintChargeSlip(const QString& slipNumber) {
    generalProcedure(kPresSaveModule, QStringLiteral("PrintChargeSlip"), [&] {
        const QString issuedBy = flexMSEntry->rows() > 1 ? Trim(flexMSEntry->textMatrix(1, kColNurse)) : QString();
        if (!saveValidated_)
            return;
        const auto banner = [this](int index) { return Trim(lblPatInfo[static_cast<size_t>(index)]->text()); };
        std::shared_ptr<report::Report> slip;
        SetChargeSlipReport(slip, QStringLiteral("ChargeSlip.rpt"),
                            BannerChargeSlipHeader(SQLConnection(), banner, issuedBy, slipNumber));
        PrintSlipCopies(slip, GetChargeSlipCopies(false));
        cancelledForm_ = false;
    });
}

} // namespace qx
