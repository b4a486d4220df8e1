// frmCommEntryOP: the load with the visit's header, the pending lines priced by the out-patient
// request rule, the marks and the optional columns.
#include "requests/outpatient/frmCommEntryOP.h"

#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "charging/InpatientBanner.h"
#include "charging/InpatientPriceRule.h"
#include "charging/OutPatientPricing.h"
#include "charging/RequestLineMarks.h"
#include "charging/RequestScreenGrid.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/OutpatientFile.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "requests/outpatient/ComputeUnitPrice.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/frmShift.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qx {

void frmCommEntryOP::Form_Load() {
    // The one instance is reused across showings, so the previous visit's account is cleared
    // before anything reads it.
    strAccountNum_.clear();
    buildForm();
    requestGrid().start();

    bool senior = false;
    // Short-circuit order: the search runs only for a non-empty id, and the header loads only for
    // a found visit. loadVisit returns true in every case, so a found visit always gets its
    // pending lines. With no visit, senior stays false.
    if (!patientID_.isEmpty() && gComponents.gOPDPatient->Search(patientID_) && loadVisit(senior))
        LoadPendingLines();

    if (gShowColorAntibioticClass) {
        // The antibiotic colour legend needs extra height below the grid.
        setFixedHeight(twipsToPixels(kHeightWithLegend));
        Frame4->fill(SQLConnection());
        MarkAntiBiotic();
    }
    // A senior visit is served as it was requested: nothing on the lines may change.
    if (senior) {
        chargeGrid_->hideEditor();
        grdItemList->setEnabled(false);
        cmdCancel->setEnabled(false);
    } else {
        grdItemList->setEnabled(true);
        cmdCancel->setEnabled(true);
        // Only a senior visit sees an editable discount box; for any other visit the box stays
        // locked.
        txtDiscount->setEnabled(false);
    }
    // Both save buttons start disabled; they are enabled only after the lines are loaded and
    // canSave approves them.
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    requestGrid().openEditorForScan();
    if (gSiteCode == QLatin1String("SIKE") || gPharmaSwitches.IsKelvarHospital())
        cmdPrintPrescription->show();
    if (canSave()) {
        cmdPrintSave->setEnabled(true);
        cmdSave->setEnabled(true);
    }
    // Column widths are set last, once the loaded lines are in the grid.
    SetSupplierColWidth();
    SetPNFColWidth();
    SetGenericNameColWidth();
}

bool frmCommEntryOP::loadVisit(bool& senior) {
    Connection& con = SQLConnection();
    const OutpatientFile::OPDPatient& visit = *gComponents.gOPDPatient;
    // Banner slots: 7 the visit number that later steps key on, 0 the hospital number, 1 the
    // station, 2 the name, 3 the doctor, 4 the requesting station, 8 the account.
    lblPatInfo[7]->setText(visit.OPDNumber());
    lblPatInfo[0]->setText(visit.HospitalNumber());
    lblPatInfo[1]->setText(stationName_);
    lblPatInfo[2]->setText(visit.PatientName());
    txtDocCode->setText(visit.DoctorCode());
    lblPatInfo[3]->setText(visit.Doctor());
    lblPatInfo[4]->setText(requestedStationID_ + QStringLiteral(" (OP)"));
    lblPatInfo[8]->setText(visit.AccountName());
    strAccountNum_ = visit.AccountNumber();
    // For an out-price account the price timer starts; otherwise the timer stops and its price
    // label is hidden.
    if (isForOutPrice(con, strAccountNum_)) {
        TimerPrice->start();
    } else {
        TimerPrice->stop();
        lblPrice->hide();
    }
    lblPatInfo[9]->setText(visit.Age());
    lblPatInfo[10]->setText(Left(visit.Sex(), 1));
    lblPatInfo[5]->setText(ShownDispensingChargeSlip(con, lblPatInfo[7]->text()));
    // The visit's own patient decides, not whichever admission the in-patient record holds.
    senior = visit.SeniorCitizen();
    if (senior) {
        // A senior visit shows the configured senior discount and a ticked box.
        txtDiscount->setText(QString::number(gSeniorCitizenDiscount));
        chkSenior->setChecked(true);
    } else {
        chkSenior->setChecked(false);
        txtDiscount->setEnabled(false);
        // A non-senior visit hides the Stock column by setting its width to zero.
        grdItemList->setColWidth(kColStock, 0);
    }
    return true;
}

void frmCommEntryOP::LoadPendingLines() {
    Connection& con = SQLConnection();
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    // Lists this visit's pending requests from the requesting station.
    const Recordset requests = drug.ListPendingRequests(patientID_, requestedStationID_, QStringLiteral("O"));
    RequestGridColumns columns;
    columns.unitPrice = kColUnitPrice;
    // Generic marks use two neighbouring columns, 22 and 23.
    columns.genericMarks = {kColGenericMark, kColGenericMark + 1};
    columns.fixedCharge = kColFixedCharge;
    columns.barcode = kColBarCode;
    columns.scanFlag = kColScanned;
    RequestLineLoader loader(columns, pictures_,
                             {.checkBarcode = gCheckBarCode,
                              .searchWithPatient = GetInvSwitch(con, QStringLiteral("89")),
                              .codeAloneWithoutSwitch89 = true,
                              .location = gLocationID,
                              .patientKey = lblPatInfo[7]->text(),
                              .numberGenericLines = false});
    // Each listed line is priced by priceItemLine, and after it is written it is checked for the
    // fixed-price mark. The lambda holds its own RequestScreenGrid, built once here.
    loader.priceItemLine = [this](int row, const Recordset& rs, int index) { priceItemLine(row, rs, index); };
    loader.lineWritten = [grid = requestGrid()](int row) { grid.markFixedPriceLine(row); };
    const RequestLineLoader::Result listed = loader.load(con, drug, *grdItemList, requests);
    // With no request there are no totals and no profile to load.
    if (!listed.anyRequest)
        return;
    // A doctor named on the requests replaces the visit's doctor in the header.
    if (!listed.doctorId.isEmpty()) {
        txtDocCode->setText(listed.doctorId);
        lblPatInfo[3]->setText(listed.doctor);
    }
    chargeGrid_->showTotals();
    const int row = grdItemList->row();
    // The profile is loaded for whichever row the grid has current once loading ends.
    LoadListProfile(Trim(lblPatInfo[7]->text()), grdItemList->textMatrix(row, kColCode), row);
}

void frmCommEntryOP::priceItemLine(int row, const Recordset& rs, int index) {
    Connection& con = SQLConnection();
    const DrugCatalog::InventRecord& invent = gComponents.gDrug->Drug().Invent();
    const QString code = Text(rs.valueAt(index, rs.fieldIndex(QStringLiteral("Drug Code"))));
    // Prices a listed request by its own quantity. The fixed charge is whatever the row's
    // fixed-charge cell holds when this callback runs.
    const OutPatientRequestPrice price =
        ComputeUnitPrice(con, invent,
                         {.itemCode = code,
                          .visitId = Trim(lblPatInfo[7]->text()),
                          .quantity = Val(Text(rs.valueAt(index, rs.fieldIndex(QStringLiteral("Quantity"))))),
                          .outPriceAccount = isForOutPrice(con, strAccountNum_),
                          .fixedCharge = Val(grdItemList->textMatrix(row, kColFixedCharge))});
    grdItemList->setTextMatrix(row, kColUnitPrice, price.unitPrice);
    grdItemList->setTextMatrix(row, kColPriceIn, Text(invent.SellingPriceIn));
    grdItemList->setTextMatrix(row, kColPriceOut, Text(invent.SellingPriceOut));
    grdItemList->setTextMatrix(row, kColAmount, price.amount);
    // A line that the rule flags as MDRP gets its code cell painted.
    if (price.mdrp)
        grdItemList->setCellBackColorAt(row, kColCode, kMDRPCellColor);
}

void frmCommEntryOP::LoadListProfile(const QString& visit, const QString& itemCode, int row) {
    // Each of these delegates to a RequestScreenGrid built anew on each call over this screen's
    // columns and controls.
    requestGrid().loadListProfile(visit, itemCode, row);
}

void frmCommEntryOP::Mark_FixedPrice() { requestGrid().markFixedPrices(); }
void frmCommEntryOP::MarkAntiBiotic() { requestGrid().markAntibiotics(); }
void frmCommEntryOP::SetSupplierColWidth() { requestGrid().setSupplierColWidth(); }
void frmCommEntryOP::SetPNFColWidth() { requestGrid().setPNFColWidth(); }
void frmCommEntryOP::SetGenericNameColWidth() { requestGrid().setGenericNameColWidth(); }

} // namespace qx
