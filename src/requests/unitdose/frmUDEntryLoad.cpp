// frmUDEntry: the opening, the patient header, the request list with its route filter and the
// issued-today marks, the item's profile, and the two windows opened from the header.
#include "requests/unitdose/frmUDEntry.h"

#include "charging/ChargeEligibility.h"
#include "charging/ChargeGrid.h"
#include "charging/InpatientBanner.h"
#include "charging/LineLocation.h"
#include "charging/Numbering.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "platform/Values.h"
#include "requests/serving/RequestServing.h"
#include "shell/HospitalSettings.h"
#include "shell/QueryHelpers.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

namespace {
const QString kUDLoadModule = QStringLiteral("frmUDEntry");
} // namespace

// Resets the save, print and approval state of this opening. It then lays out the grid and fills
// the header, and loads the list with the "O" route filter. A kept window starts each opening from
// this state.
void frmUDEntry::Form_Load() {
    eventHandler(kUDLoadModule, QStringLiteral("Form_Load"), [&] {
        // SaveDone stops a second save and SlipPrinted a second print within the same opening.
        DataSaved = PrintAfterSave = SaveDone = SlipPrinted = false;
        accountAtOpening_ = AdmissionAccountState{};
        approvedBy_.clear();
        chargeGrid_->pending().clearAll();
        chargeGrid_->pending().set(PendingGridMove::FirstFocus);
        // The window is kept between openings, however the last one ended.
        profile_.close();

        layOutGrid();
        // The editor, its button and the up-down control take the pixel height of the first data
        // row so that they fit over a cell.
        const int cellHeight = twipsToPixels(flexMSEntry->rowHeight(1));
        for (QWidget* part : std::initializer_list<QWidget*>{txtEntry(), cmdEntry(), UpDownCtl()})
            part->setFixedHeight(cellHeight);

        for (QLabel* value : lblPatInfo)
            value->clear();
        lblVelmira->hide();
        for (QPushButton* button : {cmdCancel, cmdDiscontinue})
            button->setEnabled(true);
        loadHeader();

        // Option2_Click is called directly so that the list is loaded with the "O" filter whether
        // or not checking the button raises a click.
        Option2->setChecked(true);
        Option2_Click();
        // Both save buttons start disabled on every opening.
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        // The sponsorship label was hidden above and is shown again only at this one site.
        // ShowSponsorship in loadHeader sets its text either way.
        if (gSiteCode == QLatin1String("NORVAX"))
            lblVelmira->show();
        // The grid comes first in the tab order: its first focus lays the editor over the line.
        if (flexMSEntry->isEnabled())
            flexMSEntry->setFocus(Qt::OtherFocusReason);
    });
}

// Fills the banner only when a patient id was given and the patient loads; otherwise the labels
// stay as Form_Load cleared them. Slot 7 is the admission number used by look-ups, saves and the
// posted list. Slot 5 is the charge slip number, which save passes on and replaces after posting.
// Slot 6 is not set here.
void frmUDEntry::loadHeader() {
    if (patientID_.isEmpty())
        return;
    InpatientFile::Patient& patient = *gComponents.gPatient;
    if (!patient.LoadInfo(patientID_))
        return;
    const QString blank = QStringLiteral(" ");
    lblPatInfo[7]->setText(blank + patient.AdmissionNumber());
    lblPatInfo[0]->setText(blank + patient.HospitalNumber());
    lblPatInfo[1]->setText(blank + patient.StationID() + QStringLiteral(" - ") + patient.Station());
    lblPatInfo[2]->setText(blank + patient.PatientName());
    lblPatInfo[3]->setText(blank + patient.Doctor());
    lblPatInfo[4]->setText(blank + patient.RoomNumber() + QStringLiteral(" - ") + patient.Room());
    // The number the save claims from: the drug component's, at every site.
    lblPatInfo[5]->setText(blank + DrugChargeSlipSeries(gComponents.gDrug->Drug().Chargeslip()).current());
    lblPatInfo[8]->setText(blank + patient.Age());
    lblPatInfo[9]->setText(blank + Left(patient.Sex(), 1));
    ShowSponsorship(SQLConnection(), *lblVelmira, patient.AdmissionNumber());
}

void frmUDEntry::layOutGrid() {
    chargeGrid_->layout();
    for (int col = 0; col < kCols; ++col)
        flexMSEntry->setColAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
    // columnWidths gets the grid width in twips, and its result is indexed for every column, so it
    // must hold at least kCols widths.
    const std::vector<int> widths = columnWidths(pixelsToTwips(flexMSEntry->width()));
    for (int col = 0; col < kCols; ++col)
        flexMSEntry->setColWidth(col, widths[static_cast<size_t>(col)]);
}

// An empty filter lists requests of every route.
void frmUDEntry::Option1_Click() {
    eventHandler(kUDLoadModule, QStringLiteral("Option1_Click"), [&] { LoadUnitDoseList(QString()); });
}

// Lists only requests whose drug route equals "O".
void frmUDEntry::Option2_Click() {
    eventHandler(kUDLoadModule, QStringLiteral("Option2_Click"), [&] { LoadUnitDoseList(QStringLiteral("O")); });
}

// Writes one servable line. The code, names, stock and in-patient price come from the drug the
// catalog last found with SearchDrug; dosage, quantity and amount come from the request. A null
// amount leaves the amount cell blank instead of 0.00.
void frmUDEntry::writeLine(int row, int line, const Recordset& requests) {
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    flexMSEntry->setTextMatrix(row, kColNumber, QString::number(line));
    flexMSEntry->setTextMatrix(row, kColCode, drug.DrugCode());
    // A listed unit dose is served from the screen's dispensing location.
    SetLineLocation(*flexMSEntry, row, drug.DrugCode(), gLocationID);
    flexMSEntry->setTextMatrix(row, kColDescription, drug.DrugName() + QStringLiteral(" ") + drug.Description());
    flexMSEntry->setTextMatrix(row, kColDosage, Text(requests.value(QStringLiteral("DosageID"))));
    flexMSEntry->setTextMatrix(row, kColIssued, Text(requests.value(QStringLiteral("Quantity"))));
    flexMSEntry->setTextMatrix(row, kColStock, Text(drug.Invent().StockOnHand));
    flexMSEntry->setTextMatrix(row, kColUnitPrice, Text(drug.Invent().SellingPriceIn));
    const QVariant amount = requests.value(QStringLiteral("Amount"));
    flexMSEntry->setTextMatrix(row, kColAmount, IsNull(amount) ? QString() : Format(amount, QStringLiteral("######0.00")));
}

// Rebuilds the grid from the patient's unit-dose requests, one line per request that is found in
// the catalog, passes the route filter and is not discontinued. It then loads the current row's
// profile and enables the grid only if some request passed the filter.
void frmUDEntry::LoadUnitDoseList(const QString& filter) {
    generalProcedure(kUDLoadModule, QStringLiteral("LoadUnitDoseList"), [&] {
        Connection& con = SQLConnection();
        DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
        flexMSEntry->setRedraw(false);
        layOutGrid();
        const Recordset requests = drug.ListUnitDose(patientID_);
        bool found = false;
        qint16 line = 1;
        for (int i = 0; i < requests.recordCount(); ++i) {
            const auto field = [&](const char* name) { return requests.valueAt(i, QString::fromLatin1(name)); };
            // A request whose drug the catalog cannot find gets no line and does not count as
            // found.
            if (!drug.SearchDrug(Text(field("DrugCode"))))
                continue;
            const QVariant route = drug.OralOrInjectible();
            // With a route filter, only matching drugs pass. With the empty filter every drug
            // passes, and filtered is then true only for a route stored as empty text.
            const bool filtered = !IsNull(route) && route.toString() == filter;
            if (!filtered && !filter.isEmpty())
                continue;
            // Set before the discontinued check, so a list of only discontinued requests still
            // enables the grid even though it shows no line.
            found = true;
            // Status R is what cmdDiscontinue_Click stores; such requests are left off the list.
            if (Trim(Text(field("RecordStatus"))) == QLatin1String("R"))
                continue;
            // line counts only the shown requests, so grid row n always holds line n even when
            // requests are skipped.
            flexMSEntry->setRows(line + 1);
            // A one-row recordset lets writeLine read this request through the same value() calls
            // as a full result.
            const Recordset current(requests.fieldNames(), {requests.row(i)});
            const bool issuedToday = IsIssuedToday(con, patientID_, drug.DrugCode());
            // A line that matches the filter is always written as servable, even if it was issued
            // today; the issued-today mark then goes in its remarks.
            if (filtered || !issuedToday) {
                writeLine(line, line, current);
                flexMSEntry->setTextMatrix(line, kColRemarks, issuedToday ? kIssuedToday : Text(field("Remark")));
            } else {
                // Issued today and shown under "All" with another route: listed, never served.
                flexMSEntry->setTextMatrix(line, kColNumber, QString::number(line));
                flexMSEntry->setTextMatrix(line, kColCode, drug.DrugCode());
                flexMSEntry->setTextMatrix(line, kColDescription,
                                           drug.DrugName() + QStringLiteral(" ") + drug.Description());
                for (int col : {kColDosage, kColIssued, kColStock, kColUnitPrice, kColAmount})
                    flexMSEntry->setTextMatrix(line, col, kNotServable);
                flexMSEntry->setTextMatrix(line, kColRemarks, kIssuedToday);
            }
            chargeGrid_->showTotals();
            ++line;
        }
        // The profile follows whatever row is current after the rebuild. It is loaded whenever the
        // query returned records, even if none of them was shown.
        if (requests.recordCount() > 0) {
            const int row = flexMSEntry->row();
            LoadListProfile(lblPatInfo[7]->text(), flexMSEntry->textMatrix(row, kColCode), row);
        }
        flexMSEntry->setRedraw(true);
        // When no request passed the filter, the editor is hidden and the grid disabled, so
        // nothing can be edited.
        if (found) {
            chargeGrid_->setEditorText(flexMSEntry->text());
        } else {
            chargeGrid_->hideEditor();
        }
        flexMSEntry->setEnabled(found);
    });
}

// Sums the amount column over the data rows and skips cells marked not servable. Any other text,
// such as the "!!!" of a discontinued line, adds what Val reads from it.
QString frmUDEntry::TotalCharges() const {
    double total = 0;
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        const QString amount = flexMSEntry->textMatrix(row, kColAmount);
        if (Trim(amount) != kNotServable)
            total += Val(amount);
    }
    return Format(total, QStringLiteral("###0.00"));
}

// Installs a hook that profile_.load calls to add rows, then removes it. The hook captures this
// call's locals by reference, so it must not outlive the call, and later loads of the profile add
// nothing.
void frmUDEntry::LoadListProfile(const QString& admission, const QString& itemCode, int row) {
    generalProcedure(kUDLoadModule, QStringLiteral("LoadListProfile"), [&] {
        const bool discontinued = Trim(flexMSEntry->textMatrix(row, kColRemarks)) == kDiscontinuedRemark;
        profile_.addTrailingRows = [&](FlexGrid& grid) {
            for (int r = grid.fixedRows(); r < grid.rows(); ++r)
                grid.setMergeRow(r, false);
            // Only a line whose remarks show the discontinued remark gets an extra row.
            if (!discontinued)
                return;
            const std::optional<Recordset> info = SQLConnection().callProcedure(
                QStringLiteral("Drug_DiscontinueInfo"),
                {{QStringLiteral("@IDNum"), Trim(admission)}, {QStringLiteral("@ItemID"), Trim(itemCode)}});
            grid.setRows(grid.rows() + 1);
            const int added = grid.rows() - 1;
            // When the procedure returns nothing, the extra row carries only the discontinued text
            // in its first column.
            if (!info || info->isEmpty()) {
                grid.setTextMatrix(added, 0, ItemProfile::kDiscontinued);
            } else {
                grid.setTextMatrix(added, 0, Text(info->value(QStringLiteral("DiscDate"))));
                const QString by = QStringLiteral("Discontinued by ") + Text(info->value(QStringLiteral("DiscontinuedBy")));
                // Columns 1 to 4 get the same text so that merging the row joins them into one
                // cell; a narrower grid fills fewer.
                for (int col = 1; col <= 4 && col < grid.cols(); ++col)
                    grid.setTextMatrix(added, col, by);
            }
            grid.setMergeRow(added, true);
            grid.setMergeCells(FlexGrid::MergeCells::Free);
        };
        profile_.load(gComponents.gDrug->Drug(), admission, itemCode);
        profile_.addTrailingRows = nullptr;
    });
}

void frmUDEntry::cmdDrugProfile_Click() {
    eventHandler(kUDLoadModule, QStringLiteral("cmdDrugProfile_Click"), [&] {
        // ShowDrugProfile reads the banner labels by index through this accessor.
        ShowDrugProfile([this](int index) { return lblPatInfo[static_cast<size_t>(index)]; });
    });
}

void frmUDEntry::cmdPosted_Click() {
    eventHandler(kUDLoadModule, QStringLiteral("cmdPosted_Click"), [&] {
        // The posted-list window is opened for the admission number in slot 7.
        OpenWindow(QStringLiteral("frmListPosted"), {{QStringLiteral("IDNum"), Trim(lblPatInfo[7]->text())}});
    });
}

} // namespace qx
