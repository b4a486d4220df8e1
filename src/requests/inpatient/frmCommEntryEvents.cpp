// frmCommEntry: the row tests, the grid's events, the activation colouring.
#include "requests/inpatient/frmCommEntry.h"
#include "components/WaitHold.h"

#include "charging/ChargeGrid.h"
#include "charging/ItemEntry.h"
#include "charging/RequestLineEntry.h"
#include "charging/RequestLineMarks.h"
#include "charging/RequestRowTests.h"
#include "charging/RequestScreenGrid.h"
#include "charging/SeniorDiscountToggle.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
const QString kCommEventsModule = QStringLiteral("frmCommEntry");
} // namespace

void frmCommEntry::connectGridEvents() {
    // Column 16 is switched by the double click, never edited; a cancelled line takes no editor.
    chargeGrid_->editorBlocked = [this](int row, int col) {
        // The state test reads the Dosage column: a row holding kCancelledLineState there gets no
        // editor in any column.
        return col == kColSCDiscount || grdItemList->textMatrix(row, kColDosage) == kCancelledLineState;
    };
    // The row and column passed in are ignored: the tip shows the Remarks of the grid's current
    // row, not of the cell under the mouse.
    chargeGrid_->toolTipFor = [this](int, int) {
        return QStringLiteral("REMARKS: ") + grdItemList->textMatrix(grdItemList->row(), kColRemarks);
    };
    connect(chargeGrid_, &ChargeGrid::cellEntered, this, &frmCommEntry::grdItemList_EnterCell);
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &frmCommEntry::grdItemList_GotFocus);
    // Only the mouse column is passed on; the handler reads the discount, the grid's current
    // column and the box pictures itself.
    connect(chargeGrid_, &ChargeGrid::cellDoubleClicked, this,
            [this](int, int, int mouseCol) { grdItemList_DblClick(mouseCol); });
    // Escape closes the screen through the Exit button's handler, and a commit from the grid runs
    // the entry box's double-click handler.
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, &frmCommEntry::cmdClose_Click);
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, &frmCommEntry::txtEntry_DblClick);
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, &frmCommEntry::cmdEntry_Click);
}

// The row tests pass the grid to the shared request checks with the default column layout; the
// save tests also take gCheckBarCode, so scanning can make a row unsavable.
bool frmCommEntry::BlankRow(int row) const { return IsBlankRequestRow(*grdItemList, row); }

bool frmCommEntry::CanSaveRow(int row) const {
    return CanSaveRequestRow(*grdItemList, row, RequestRowColumns{}, gCheckBarCode);
}

bool frmCommEntry::canSave() const { return CanSaveRequestGrid(*grdItemList, RequestRowColumns{}, gCheckBarCode); }

// At each cell entry, remembers the row for the scan check when barcode checking is on, enables
// Cancel only off cancelled lines, and loads the row code's item profile for the admission in
// lblPatInfo[7].
void frmCommEntry::grdItemList_EnterCell() {
    eventHandler(kCommEventsModule, QStringLiteral("grdItemList_EnterCell"), [&] {
        const int row = grdItemList->row();
        if (gCheckBarCode)
            barcodeCheckRow_ = row;
        cmdCancel->setEnabled(grdItemList->textMatrix(row, kColDosage) != kCancelledLineState);
        // This only switches the save buttons on; it never switches them off.
        if (canSave()) {
            cmdPrintSave->setEnabled(true);
            cmdSave->setEnabled(true);
        }
        LoadListProfile(lblPatInfo[7]->text(), grdItemList->textMatrix(row, kColCode), row);
    });
}

void frmCommEntry::grdItemList_GotFocus() {
    eventHandler(kCommEventsModule, QStringLiteral("grdItemList_GotFocus"), [&] {
        // With barcode checking on, the current row's scan column must also read as the number 1,
        // so a "0" there keeps both save buttons off even when canSave() is true.
        const bool savable = canSave() && (!gCheckBarCode ||
                                           Val(grdItemList->textMatrix(grdItemList->row(), kColScanned)) == 1);
        cmdSave->setEnabled(savable);
        cmdPrintSave->setEnabled(savable);
    });
}

void frmCommEntry::grdItemList_DblClick(int mouseCol) {
    eventHandler(kCommEventsModule, QStringLiteral("grdItemList_DblClick"), [&] {
        requestGrid().doubleClick(this, mouseCol, Val(txtDiscount->text()), grdItemList->col(), pictures_.tickedBox,
                                  pictures_.emptyBox);
    });
}

// Runs the database lookup inside generalProcedure, so a failure is handled under this module's
// name.
bool frmCommEntry::IsMedicareItem(const QString& itemId) {
    return generalProcedure(kCommEventsModule, QStringLiteral("IsMedicareItem"),
                            [&] { return qx::IsMedicareItem(SQLConnection(), itemId); });
}

void frmCommEntry::Form_Activate() {
    generalProcedure(kCommEventsModule, QStringLiteral("Form_Activate"), [&] {
        // Row 0 is the header, so the scan starts at 1. Medicare items are left alone, and every
        // other row gets kNonMedicareColor on its Code and Generic Name cells only. Each
        // activation queries once per row.
        for (int row = 1; row < grdItemList->rows(); ++row) {
            if (IsMedicareItem(grdItemList->textMatrix(row, kColCode)))
                continue;
            grdItemList->setCellBackColorAt(row, kColCode, kNonMedicareColor);
            grdItemList->setCellBackColorAt(row, kColGenericName, kNonMedicareColor);
        }
    });
}

// Only window activation is intercepted, and the colouring runs outside the wait hold and is
// skipped while the form is not loaded; every event still goes on to QDialog::event.
bool frmCommEntry::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        runOutsideWait(this, [this] {
            if (isLoaded())
                eventHandler(kCommEventsModule, QStringLiteral("Form_Activate"), [&] { Form_Activate(); });
        });
    return QDialog::event(e);
}

} // namespace qx
