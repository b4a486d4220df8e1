// frmCommEntry: the cell editor's commit over the shared request-line entry, and the unit price
// of this screen's rule.
#include "requests/inpatient/frmCommEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/InpatientPriceRule.h"
#include "charging/PriceLookups.h"
#include "charging/RequestCellEntry.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/frmShift.h"

#include <QLabel>

namespace qx {

namespace {
// This is the module name under which the procedure and handler wrappers below label their calls.
const QString kCommEntryEditModule = QStringLiteral("frmCommEntry");
} // namespace

QString frmCommEntry::TotalCharges() const {
    // The column total is computed inside generalProcedure under this module and procedure name.
    return generalProcedure(kCommEntryEditModule, QStringLiteral("TotalCharges"),
                            [&] { return chargeGrid_->columnTotal(kColAmount); });
}

void frmCommEntry::txtEntry_DblClick() {
    // Each commit builds a fresh entry, so it reads the grid and patient key as they stand at that
    // moment.
    eventHandler(kCommEntryEditModule, QStringLiteral("txtEntry_DblClick"), [&] { cellEntry().commit(); });
}

RequestCellEntry frmCommEntry::cellEntry() {
    RequestCellEntry entry;
    entry.parent = this;
    entry.chargeGrid = chargeGrid_;
    entry.patientKey = Trim(lblPatInfo[7]->text());
    entry.pictures = pictures_;
    // The entry gets a pointer to the member, so the scanned-row position it updates outlives this
    // short-lived entry.
    entry.scanRow = &barcodeCheckRow_;
    entry.cancelLine = [this] { return lineActions().cancelLine(); };
    // The bool argument is ignored; every priced line goes through fillLine.
    entry.priceItemLine = [this](int row, bool) { fillLine(row); };
    entry.priceSubstitute = [this](int row) { writeItemColumns(row); };
    return entry;
}

void frmCommEntry::writeItemColumns(int row) {
    Connection& con = SQLConnection();
    const DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const auto put = [&](int col, const QString& text) { grdItemList->setTextMatrix(row, col, text); };
    // The admission comes from lblPatInfo[7], and the room mark-up is Val of lblMarkUp, so
    // non-numeric text yields 0.
    const InpatientPatient patient{.admission = Trim(lblPatInfo[7]->text()),
                                   .roomMarkUp = Val(lblMarkUp->text()),
                                   .sponsorshipBranch = false,
                                   .plainPriceText = true};
    const QString unitPrice = InpatientBaseUnitPrice(con, drug, patient).unitPrice;
    // The same base unit price goes into both SellPriceIn and PriceTaken.
    put(kColSellPriceIn, unitPrice);
    put(kColPriceTaken, unitPrice);
    // The fixed charge is looked up for the drug at the global gLocationID and stored as text.
    put(kColFixedCharge, Text(GetFixedCharge(con, drug.DrugCode(), gLocationID)));
}

} // namespace qx
