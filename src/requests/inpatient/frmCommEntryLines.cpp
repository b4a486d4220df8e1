// frmCommEntry: the pending lines with stock and prices, and the colour legend.
#include "requests/inpatient/frmCommEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "charging/InpatientPriceRule.h"
#include "charging/RequestLineMarks.h"
#include "charging/RequestScreenGrid.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>

namespace qx {

// True only when the mark-up label reads as a non-zero number and gSocializePricing is set; a
// label of "0" gives false whatever the setting.
bool frmCommEntry::roomMarkUpApplies() const { return Val(lblMarkUp->text()) != 0 && gSocializePricing; }

// Lists the patient's pending requests for the requested station and lets the loader write the
// rows, pricing each through priceItemLine and then passing it to markFixedPriceLine.
void frmCommEntry::LoadPendingLines() {
    Connection& con = SQLConnection();
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const Recordset requests = drug.ListPendingRequests(patientID_, requestedStationID_);

    RequestLineLoader loader(RequestGridColumns{}, pictures_,
                             {.checkBarcode = gCheckBarCode,
                              .searchWithPatient = GetInvSwitch(con, QStringLiteral("89")),
                              .codeAloneWithoutSwitch89 = false,
                              .location = gLocationID,
                              .patientKey = lblPatInfo[7]->text()});
    loader.priceItemLine = [this](int row, const Recordset& rs, int index) { priceItemLine(row, rs, index); };
    // The screen grid is made once here and copied into the callback, so every written row is
    // marked through the same object.
    loader.lineWritten = [grid = requestGrid()](int row) { grid.markFixedPriceLine(row); };
    const RequestLineLoader::Result listed = loader.load(con, drug, *grdItemList, requests);

    // Only site QVH shows a target location; at any other site the label is cleared.
    lblTargetLocationID->setText(gSiteCode == QLatin1String("QVH") ? listed.targetLocation : QString());
    // When no request was found, the doctor, the totals and the item profile stay as they were.
    if (!listed.anyRequest)
        return;
    // The doctor boxes are replaced only when the loader returned a doctor id.
    if (!listed.doctorId.isEmpty()) {
        txtDocCode->setText(listed.doctorId);
        lblPatInfo[3]->setText(listed.doctor);
    }
    chargeGrid_->showTotals();
    const int row = grdItemList->row();
    // The profile follows the grid's current row once all the lines are written.
    LoadListProfile(lblPatInfo[7]->text(), grdItemList->textMatrix(row, kColCode), row);
}

// Prices one written row from record index of the request set: the code and quantity come from its
// Drug Code and Quantity fields, the admission from lblPatInfo[7] trimmed, and the mark-up from
// lblMarkUp read as a number.
void frmCommEntry::priceItemLine(int row, const Recordset& rs, int index) {
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const QString code = Text(rs.valueAt(index, rs.fieldIndex(QStringLiteral("Drug Code"))));
    const double quantity = Val(Text(rs.valueAt(index, rs.fieldIndex(QStringLiteral("Quantity")))));
    const InpatientPatient patient{.admission = Trim(lblPatInfo[7]->text()),
                                   .roomMarkUp = Val(lblMarkUp->text()),
                                   .sponsorshipBranch = false,
                                   .plainPriceText = true};
    const InpatientLinePrice price = PriceInpatientLine(SQLConnection(), drug, code, patient, quantity);
    grdItemList->setTextMatrix(row, kColSellPriceIn, price.unitPrice);
    // The price out is read from the drug's Invent() record after PriceInpatientLine has run with
    // that same drug.
    grdItemList->setTextMatrix(row, kColPriceOut, Text(drug.Invent().SellingPriceOut));
    grdItemList->setTextMatrix(row, kColPriceTaken, price.base.unitPrice);
    grdItemList->setTextMatrix(row, kColAmount, price.amount);
    // Only the MDRP colour is painted, and only on the Code cell; any other colour the pricing
    // returns is not applied.
    if (price.color == kMDRPCellColor)
        grdItemList->setCellBackColorAt(row, kColCode, kMDRPCellColor);
}

void frmCommEntry::ShowColorLegend() {
    Frame4->show();
    Frame4->fill(SQLConnection());
    // The antibiotic marks are applied after the legend is filled from the database.
    MarkAntiBiotic();
}

} // namespace qx
