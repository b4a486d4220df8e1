// frmCommEntryPres: the load, with the patient banner and the pending take-home lines priced by
// the take-home rule.
#include "prescriptions/frmCommEntryPres.h"

#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "charging/InpatientBanner.h"
#include "charging/PriceLookups.h"
#include "charging/RequestLineMarks.h"
#include "charging/RequestScreenGrid.h"
#include "charging/TakeHomePriceRule.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/InpatientFile.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/frmShift.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace qx {

// Builds the form, clears the save and print flags, starts the request grid and sizes its columns,
// then loads the patient named by patientID_ and fills the grid with that patient's pending
// prescription lines. loadPatient runs first and hands lblPatInfo and lblMarkUp to the banner
// helpers, and the pricing of each loaded line later reads lblPatInfo[7] and lblMarkUp.
// RequestLineLoader walks the pending recordset and calls back into priceLoadedLine for each item
// line, so the take-home rule sets the price and amount cells. When gShowColorAntibioticClass is
// on, the antibiotic legend is filled and marked after the lines are in, and finishAdmissionLoad
// always runs last with the senior flag.
void frmCommEntryPres::Form_Load() {
    buildForm();
    // The save and print flags start cleared here; only the save buttons set them again, and
    // saveDispensing and PrintChargeSlip read them.
    entriesSaved_ = false;
    printRequested_ = false;
    printAfterSave_ = false;
    senior_ = false;
    requestGrid().start();
    layOutGrid();
    // Outside site QVH the target location and its caption stay hidden, and loadPendingLines also
    // leaves the label's text blank there.
    if (gSiteCode != QLatin1String("QVH")) {
        Label1[13]->hide();
        lblTargetLocationID->hide();
    }

    // The && chain short-circuits: an empty patientID_ skips LoadInfo, and a failed LoadInfo skips
    // loadPatient. loadPatient always returns true, so patientLoaded_ follows the ID and LoadInfo
    // alone.
    patientLoaded_ = !patientID_.isEmpty() && gComponents.gPatient->LoadInfo(patientID_) && loadPatient();
    if (patientLoaded_)
        loadPendingLines();

    // The legend is filled and marked after the pending lines are loaded, so the marking runs over
    // the loaded grid.
    if (gShowColorAntibioticClass) {
        Frame4->show();
        Frame4->fill(SQLConnection());
        MarkAntiBiotic();
    }
    // senior_ is still false here when no patient loaded.
    finishAdmissionLoad(senior_, requestGrid());
}

// Column widths are in twips and scale with the grid's width. For a grid 9500 twips wide, u = 500
// and v = round(593.75 + 300) = 894, so column 2 gets 2500 and column 4 gets 800. A width of 0
// hides its column.
void frmCommEntryPres::layOutGrid() {
    const double w = pixelsToTwips(flexMSEntry->width());
    const int u = static_cast<int>(std::lround(w / 19));
    const int v = static_cast<int>(std::lround(w / 16 + 300));
    const int widths[kCols] = {300, v,       5 * u, 2 * u, 2 * u - 200, 2 * u - 200, 2 * u - 500, 2 * u, 5 * u, 0,
                               0,   v + 300, 5 * u, 2 * v, 0,           0,           0,           0,     0,     5 * v,
                               0,   0,       0,     0,     500,         500,         v,           0};
    for (int col = 0; col < kCols; ++col)
        flexMSEntry->setColWidth(col, widths[col]);
    // The in-cell editor, its button and the up-down control take the height of row 1, converted
    // to pixels, so they fit over a cell.
    const int cellHeight = twipsToPixels(flexMSEntry->rowHeight(1));
    for (QWidget* part : std::initializer_list<QWidget*>{txtEntry(), cmdEntry(), UpDownCtl()})
        part->setFixedHeight(cellHeight);
}

// Fills the admission banner and the room markup from the loaded patient and sets up the
// senior-citizen discount. It always returns true.
bool frmCommEntryPres::loadPatient() {
    Connection& con = SQLConnection();
    InpatientFile::Patient& patient = *gComponents.gPatient;
    const QString admission = patient.AdmissionNumber();
    ShowRequestAdmission(con, patient, requestedStationID_, lblPatInfo, *txtDocCode, *lblExecPackage, *lblVelmira);
    ShowRoomMarkUp(con, *lblMarkUp, *lblRoomClass, admission);

    senior_ = patient.SeniorCitizen();
    if (senior_) {
        txtDiscount->setText(QString::number(gSeniorCitizenDiscount));
        chkSenior->setChecked(true);
    } else {
        // A patient who is not a senior gets no discount: the box is disabled and the SC discount
        // column is hidden at width 0.
        chkSenior->setChecked(false);
        txtDiscount->setEnabled(false);
        flexMSEntry->setColWidth(kColSCDiscount, 0);
    }
    return true;
}

void frmCommEntryPres::loadPendingLines() {
    Connection& con = SQLConnection();
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const std::optional<Recordset> lines =
        con.callProcedure(QStringLiteral("Drug_ListPendingPrescription"),
                          {{QStringLiteral("@IDNum"), patientID_}, {QStringLiteral("@isHomeMed"), isHomeMed_ ? 1 : 0}});
    // A procedure call that yields no recordset is treated as an empty list, so the loader still
    // runs and finds no request.
    const Recordset listed = lines ? *lines : Recordset();

    // Maps the loader's fields onto this grid's columns. The fields given -1 get no kCol constant
    // of this grid.
    RequestGridColumns columns{.code = kColCode, .genericName = -1, .description = kColDescription, .brand = -1,
                               .supplier = -1, .pnf = -1, .uom = -1, .dosage = kColDosage,
                               .requested = kColRequested, .issued = kColIssued, .stock = kColStock,
                               .amount = kColAmount, .remarks = kColRemarks, .unitPrice = kColSellPriceIn,
                               .requestNumber = kColRequestNumber, .seniorCheck = kColSCDiscount, .nurse = kColNurse,
                               .requestDate = kColRequestDate, .oldAmount = kColOldAmount,
                               .requestedCode = kColRequestedCode, .genericMarks = {},
                               .fixedCharge = kColFixedCharge, .barcode = kColBarCode, .scanFlag = kColScanned};
    RequestLineLoader loader(columns, pictures_,
                             {.checkBarcode = gCheckBarCode,
                              .searchWithPatient = false,
                              .codeAloneWithoutSwitch89 = false,
                              .location = gLocationID,
                              .patientKey = lblPatInfo[7]->text(),
                              .numberGenericLines = false,
                              .nurseField = QStringLiteral("clsCurrentUser")});
    // The loader calls back with the grid row and the recordset index of each item line, and
    // priceLoadedLine then overwrites that row's price and amount cells.
    loader.priceItemLine = [this](int row, const Recordset& rs, int index) { priceLoadedLine(row, rs, index); };
    // Every written line is marked as fixed-price where it applies and starts with an unticked
    // senior-discount box.
    loader.lineWritten = [this](int row) {
        requestGrid().markFixedPriceLine(row);
        flexMSEntry->setCellPicture(row, kColSCDiscount, pictures_.emptyBox);
    };
    const RequestLineLoader::Result result = loader.load(con, drug, *flexMSEntry, listed);
    lblTargetLocationID->setText(gSiteCode == QLatin1String("QVH") ? result.targetLocation : QString());
    // With no request loaded there are no totals to show and no item whose profile could be shown.
    if (!result.anyRequest)
        return;
    chargeGrid_->showTotals();
    // The profile shown is that of the grid's current row.
    const int row = flexMSEntry->row();
    LoadListProfile(lblPatInfo[7]->text(), flexMSEntry->textMatrix(row, kColCode), row);
}

// Prices one pending line with the take-home rule. The unit price comes from the admission in
// lblPatInfo[7] and the markup in lblMarkUp, and it is written to both the sell-price-in and
// price-taken cells. The price-out cell takes the current drug's SellingPriceOut. The amount comes
// from that price, the row's fixed charge and the recordset's Quantity.
void frmCommEntryPres::priceLoadedLine(int row, const Recordset& rs, int index) {
    Connection& con = SQLConnection();
    const DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const double quantity = Val(Text(rs.valueAt(index, QStringLiteral("Quantity"))));
    const InpatientBasePrice price = TakeHomeUnitPrice(con, drug, Trim(lblPatInfo[7]->text()), Val(lblMarkUp->text()));
    flexMSEntry->setTextMatrix(row, kColSellPriceIn, price.unitPrice);
    flexMSEntry->setTextMatrix(row, kColPriceTaken, price.unitPrice);
    flexMSEntry->setTextMatrix(row, kColPriceOut, Text(drug.Invent().SellingPriceOut));
    flexMSEntry->setTextMatrix(row, kColAmount,
                               TakeHomeLoadAmount(price, Val(flexMSEntry->textMatrix(row, kColFixedCharge)), quantity));
}

} // namespace qx
