// frmCommEntryPres: the row tests and total, the cancelled line, the doctor, the colour markers
// and the previous orders of the current line.
#include "prescriptions/frmCommEntryPres.h"
#include "components/WaitHold.h"

#include "charging/ChargeGrid.h"
#include "charging/DoctorLookup.h"
#include "charging/RequestLineMarks.h"
#include "charging/RequestScreenGrid.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
// Module name handed to eventHandler by this file's handlers.
const QString kPresLinesModule = QStringLiteral("frmCommEntryPres");
} // namespace

QString frmCommEntryPres::TotalCharges() const { return chargeGrid_->columnTotal(kColAmount); }

bool frmCommEntryPres::BlankRow(int intRow) const { return IsBlankRequestRow(*flexMSEntry, intRow); }

bool frmCommEntryPres::CanSaveRow(int intRow) const {
    // The barcode switch is passed so the shared test can take the scan flag into account.
    return CanSaveRequestRow(*flexMSEntry, intRow, rowColumns(), gCheckBarCode);
}

bool frmCommEntryPres::canSave() const { return CanSaveRequestGrid(*flexMSEntry, rowColumns(), gCheckBarCode); }

// The qx:: qualifier calls the free function; without it the member would call itself.
bool frmCommEntryPres::IsMedicareItem(const QString& ItemID) { return qx::IsMedicareItem(SQLConnection(), ItemID); }

// A fresh request grid is built for each call.
void frmCommEntryPres::Mark_FixedPrice() { requestGrid().markFixedPrices(); }
void frmCommEntryPres::MarkAntiBiotic() { requestGrid().markAntibiotics(); }

// The row argument is not used; the profile is keyed by patient id and item code only.
void frmCommEntryPres::LoadListProfile(const QString& strIDNum, const QString& strItemID, int /*intRow*/) {
    profile_.load(gComponents.gDrug->Drug(), strIDNum, strItemID);
}

void frmCommEntryPres::Form_Activate() {
    // Lines whose code is not a Medicare item are painted from column 1 to column 19.
    MarkNonMedicareLines(SQLConnection(), *flexMSEntry, kColCode, kColCode, kLastNonMedicareCol);
}

bool frmCommEntryPres::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        runOutsideWait(this, [this] {
            if (isLoaded())
                eventHandler(kPresLinesModule, QStringLiteral("Form_Activate"), [&] { Form_Activate(); });
        });
    // The event always reaches QDialog, so default activation handling still runs.
    return QDialog::event(e);
}

RequestScreenGrid frmCommEntryPres::requestGrid() {
    // The take-home grid has no optional columns (supplier, PNF, generic name).
    return screenGrid({.code = kColCode, .description = kColDescription, .dosage = kColDosage,
                       .issued = kColIssued, .amount = kColAmount, .remarks = kColRemarks,
                       .unitPrice = kColSellPriceIn, .genericMark = kColGenericMark, .seniorCheck = kColSCDiscount,
                       .seniorMark = kColMark, .oldAmount = kColOldAmount, .proposedPrice = kColPriceTaken,
                       .fixedCharge = kColFixedCharge, .lastMarked = kLastFixedPriceCol});
}

RequestLineActions frmCommEntryPres::lineActions() {
    // Starts from the shared actions and then gives them this grid's columns; the marked span runs
    // from Requested (4) to Amount (7).
    RequestLineActions actions = requestGrid().lineActions();
    actions.columns = {.code = kColCode, .dosage = kColDosage, .remarks = kColRemarks, .seniorCheck = kColSCDiscount,
                       .requestNumber = kColRequestNumber, .requestedCode = kColRequestedCode,
                       .firstMarked = kColRequested, .lastMarked = kColAmount, .amount = kColAmount};
    // The prescription's own records are cancelled; the save revokes the station's request.
    actions.cancelMode = 1;
    actions.writeUserLog = false;
    actions.requireRequestNumber = false;
    return actions;
}

void frmCommEntryPres::cmdCancel_Click() {
    eventHandler(kPresLinesModule, QStringLiteral("cmdCancel_Click"), [&] { lineActions().cancelLine(); });
}

void frmCommEntryPres::cmdDocCode_Click() {
    eventHandler(kPresLinesModule, QStringLiteral("cmdDocCode_Click"), [&] {
        LookUpDoctor(*gComponents.gDoctor, *gComponents.gDoctorList,
                     {.codeBox = txtDocCode, .doctorCaption = lblPatInfo[3], .itemGrid = flexMSEntry,
                      .focusGridOnlyWhenEnabled = false});
    });
}

void frmCommEntryPres::txtDocCode_KeyPress(int& keyAscii) {
    // Enter (13) is zeroed so the box does not take it, then the doctor look-up runs.
    if (keyAscii == 13) {
        keyAscii = 0;
        cmdDocCode_Click();
    }
}

void frmCommEntryPres::cmdPosted_Click() {
    eventHandler(kPresLinesModule, QStringLiteral("cmdPosted_Click"), [&] {
        // The posted list opens for the id shown in lblPatInfo[7].
        OpenWindow(QStringLiteral("frmListPosted"), {{QStringLiteral("IDNum"), Trim(lblPatInfo[7]->text())}});
    });
}

void frmCommEntryPres::connectGridEvents() {
    // Column 11 is switched by the double click, never edited; a cancelled line takes no editor.
    chargeGrid_->editorBlocked = [this](int row, int col) {
        // Column 11 is toggled only by the double click, never through the editor.
        return col == kColSCDiscount || flexMSEntry->textMatrix(row, kColDosage) == kCancelledLineState;
    };
    // With barcode checking the editor shows the cell of the row it is laid over.
    chargeGrid_->editorTextFor = [this](int row, int col) {
        // Without barcode checking the text comes from the grid's current row, not the row passed
        // in.
        return flexMSEntry->textMatrix(gCheckBarCode ? row : flexMSEntry->row(), col);
    };
    chargeGrid_->toolTipFor = [this](int, int) {
        // The tooltip shows the remarks of the current row, whatever cell the pointer is over.
        return QStringLiteral("REMARKS: ") + flexMSEntry->textMatrix(flexMSEntry->row(), kColRemarks);
    };
    connect(chargeGrid_, &ChargeGrid::cellEntered, this, &frmCommEntryPres::flexMSEntry_EnterCell);
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &frmCommEntryPres::flexMSEntry_GotFocus);
    // Escape in the grid leaves the screen the way Exit does.
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, &frmCommEntryPres::cmdClose_Click);
    connect(chargeGrid_, &ChargeGrid::cellDoubleClicked, this,
            [this](int, int, int mouseCol) { flexMSEntry_DblClick(mouseCol); });
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, &frmCommEntryPres::txtEntry_DblClick);
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, &frmCommEntryPres::cmdEntry_Click);
}

// Records the row for the barcode walk, disables Cancel on cancelled lines and loads the row's
// previous orders.
void frmCommEntryPres::flexMSEntry_EnterCell() {
    eventHandler(kPresLinesModule, QStringLiteral("flexMSEntry_EnterCell"), [&] {
        const int row = flexMSEntry->row();
        if (gCheckBarCode)
            barcodeCheckRow_ = row;
        cmdCancel->setEnabled(flexMSEntry->textMatrix(row, kColDosage) != kCancelledLineState);
        // Only enables the save buttons; flexMSEntry_GotFocus can disable them again.
        if (canSave()) {
            cmdPrintSave->setEnabled(true);
            cmdSave->setEnabled(true);
        }
        LoadListProfile(lblPatInfo[7]->text(), flexMSEntry->textMatrix(row, kColCode), row);
    });
}

void frmCommEntryPres::flexMSEntry_GotFocus() {
    eventHandler(kPresLinesModule, QStringLiteral("flexMSEntry_GotFocus"), [&] {
        // With barcode checking the current row must also be scanned (flag 1); for example, a row
        // flagged "0" disables both buttons even when canSave is true.
        const bool savable =
            canSave() && (!gCheckBarCode || Val(flexMSEntry->textMatrix(flexMSEntry->row(), kColScanned)) == 1);
        cmdSave->setEnabled(savable);
        cmdPrintSave->setEnabled(savable);
    });
}

} // namespace qx
