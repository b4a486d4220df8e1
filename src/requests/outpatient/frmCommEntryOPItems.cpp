// frmCommEntryOP: the "..." action over the shared request-line entry, and a line priced from a
// found item by the out-patient rule.
#include "requests/outpatient/frmCommEntryOP.h"

#include "charging/ChargeGrid.h"
#include "charging/OutPatientPricing.h"
#include "charging/PriceLookups.h"
#include "charging/RequestCellEntry.h"
#include "charging/RequestItemEntry.h"
#include "charging/RequestScreenGrid.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "requests/outpatient/ComputeUnitPrice.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/frmShift.h"

#include <QLabel>

namespace qx {

namespace {
const QString kOPItemsModule = QStringLiteral("frmCommEntryOP");
} // namespace

// A fresh RequestCellEntry is built on each click, so the lookup sees the visit number, pictures
// and scan row as they stand at that moment.
void frmCommEntryOP::cmdEntry_Click() {
    eventHandler(kOPItemsModule, QStringLiteral("cmdEntry_Click"), [&] { cellEntry().lookUp(); });
}

RequestCellEntry frmCommEntryOP::cellEntry() {
    RequestCellEntry entry;
    entry.parent = this;
    // The editor works on the same charge grid the screen shows, so its lines land in grdItemList.
    entry.chargeGrid = chargeGrid_;
    // The later columns sit one to the left of the in-patient grid's.
    entry.columns = {.logChoice = kColLogChoice, .fixedCharge = kColFixedCharge, .barcode = kColBarCode,
                     .scanFlag = kColScanned};
    // Banner label 7 holds the visit number written by loadVisit; every pricing step of this
    // screen keys on it.
    entry.patientKey = Trim(lblPatInfo[7]->text());
    entry.pictures = pictures_;
    // The editor receives a pointer to the screen's own barcode-check row, so a scan it handles
    // moves that row for later scans.
    entry.scanRow = &barcodeCheckRow_;
    entry.cancelLine = [this] { return lineActions().cancelLine(); };
    // A found item is priced through fillLine, which also applies the FENT rule and the fixed
    // charge; a substitute gets only the price columns, with no scan path.
    entry.priceItemLine = [this](int row, bool changedByScan) { fillLine(row, changedByScan); };
    entry.priceSubstitute = [this](int row) { writePriceColumns(row, false); };
    // A cancelled request's line is settled under the cross.
    entry.cancelledScan = pictures_.wrong;
    entry.changeOnlyTypedCodes = true;
    entry.outPatientSubstitute = true;
    entry.overStockCancelWritesNothing = true;
    entry.outPatientAmount = true;
    return entry;
}

// Reads the drug component's current item, so the component must already be positioned on the
// chosen drug. The unit price comes from the out-patient base rule; whether the account is priced
// out is queried again on each call.
QString frmCommEntryOP::writePriceColumns(int row, bool changedByScan) {
    Connection& con = SQLConnection();
    const DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const DrugCatalog::InventRecord& invent = drug.Invent();
    const QString code = drug.DrugCode();
    const auto put = [&](int col, const QString& text) { grdItemList->setTextMatrix(row, col, text); };
    const QString unitPrice = OutPatientBaseUnitPrice(con, invent,
                                                      {.itemCode = code,
                                                       .visitId = Trim(lblPatInfo[7]->text()),
                                                       .outPriceAccount = isForOutPrice(con, strAccountNum_),
                                                       .changedByScan = changedByScan});
    // Unit price, both selling prices and this location's fixed charge go into their columns;
    // fillLine reads the fixed charge back from the grid.
    put(kColUnitPrice, unitPrice);
    put(kColPriceIn, Text(invent.SellingPriceIn));
    put(kColPriceOut, Text(invent.SellingPriceOut));
    put(kColFixedCharge, Text(GetFixedCharge(con, code, gLocationID)));
    return unitPrice;
}

void frmCommEntryOP::fillLine(int row, bool changedByScan) {
    Connection& con = SQLConnection();
    const DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const DrugCatalog::InventRecord& invent = drug.Invent();
    const QString code = drug.DrugCode();
    const QString visit = Trim(lblPatInfo[7]->text());
    // The price columns must be written first: the fixed charge read on the next line comes from
    // the cell this call fills.
    QString unitPrice = writePriceColumns(row, changedByScan);
    const double fixedCharge = Val(grdItemList->textMatrix(row, kColFixedCharge));

    const double quantity = Val(grdItemList->textMatrix(row, kColIssued));
    // For example, 3 issued at a unit price of 12.50 give 37.50.
    QString amount = Format(quantity * Val(unitPrice), QStringLiteral("######.00"));
    // At FENT an emergency or HMO visit pays the in-patient price; a fixed charge still sets the
    // amount after it.
    if (!changedByScan && gSiteCode == QLatin1String("FENT") &&
        (IsERPatient(con, visit) || GetHMOClass(con, visit) == QLatin1String("HMO"))) {
        // The in-patient selling price replaces both the unit price and the amount, and the grid's
        // unit-price cell is rewritten to match; a scanned change keeps the out-patient price.
        unitPrice = Text(invent.SellingPriceIn);
        amount = Format(quantity * invent.SellingPriceIn, QStringLiteral("######0.00"));
        grdItemList->setTextMatrix(row, kColUnitPrice, unitPrice);
    }
    // A non-zero fixed charge takes precedence over both prices. A fixed charge of 20 with 3
    // issued gives 60.00, FENT or not.
    if (fixedCharge != 0)
        amount = Format(fixedCharge * quantity, QStringLiteral("#####0.00"));

    // Only the barcode column is set here; the remaining columns keep RequestGridColumns'
    // defaults.
    RequestGridColumns columns;
    columns.barcode = kColBarCode;
    FinishRequestLineFill(con, *grdItemList, columns,
                          {.row = row,
                           .itemCode = code,
                           .patientKey = visit,
                           .quantity = quantity,
                           .unitPrice = unitPrice,
                           .amount = amount,
                           .barcode = invent.Barcode},
                          pictures_);
}

} // namespace qx
