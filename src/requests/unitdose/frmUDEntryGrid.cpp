// frmUDEntry: the request grid's shape, the editor placement, the line tests and the buttons that
// follow the current line.
#include "requests/unitdose/frmUDEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/RequestRowTests.h"
#include "charging/RequestScreenGrid.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include <QLabel>
#include <QPushButton>

namespace qx {

namespace {
const QString kUDGridModule = QStringLiteral("frmUDEntry");
} // namespace

// The format string heads 9 visible columns out of kCols 11, so Unit Price and Pass On carry no
// header.
ChargeGridConfig frmUDEntry::gridConfig() {
    ChargeGridConfig c = requestGridConfig(kCols);
    c.formatString = QStringLiteral(
        "<# |<Code |<Product Description |<Dosage Frq. |<Qty. Requested |<Qty. Issued |<Stock |<Amount |<Remarks");
    // Exempt columns take no editor: the row number, description, requested quantity, stock and
    // amount.
    c.exemptCols = {kColNumber, kColDescription, kColRequested, kColStock, kColAmount};
    c.editorKinds = {{kColCode, 1}, {kColDosage, 1}, {kColIssued, 2}};
    // Codes are capped at 10 characters and dosages at 8, and entries are upper-cased.
    c.maxLengths = {{kColCode, 10}, {kColDosage, 8}};
    c.upperCase = true;
    c.firstEditableColumn = kColCode;
    c.rightWrapColumn = kColRemarks;
    // The editor shows the text of the cell it is laid over.
    c.loadTextOnEnterCell = false;
    return c;
}

// Everything is scaled to a sixteenth of the grid width. For a 12000-twip grid, u is 750: Code
// gets 1150, Description and Remarks 3750 each, and Dosage, Issued, Stock and Amount 1500 each.
// Requested, Unit Price and Pass On keep width 0.
std::vector<int> frmUDEntry::columnWidths(int gridTwips) {
    const int u = static_cast<int>(Round(gridTwips / 16.0));
    std::vector<int> widths(kCols, 0);
    widths[kColNumber] = 400;
    widths[kColCode] = static_cast<int>(Round(gridTwips / 16.0 + 400));
    widths[kColDescription] = widths[kColRemarks] = 5 * u;
    for (int col : {kColDosage, kColIssued, kColStock, kColAmount})
        widths[static_cast<size_t>(col)] = 2 * u;
    return widths;
}

void frmUDEntry::connectGrid() {
    // Lines issued today under "All" and by-passed lines take no editor; nor do the hidden columns.
    chargeGrid_->editorBlocked = [this](int row, int col) {
        const QString state = flexMSEntry->textMatrix(row, kColDosage);
        return col > kColRemarks || state == kNotServable || state == kByPassed;
    };
    // The tooltip ignores the cell it is asked about and always shows the remarks of the current
    // row.
    chargeGrid_->toolTipFor = [this](int, int) {
        return QStringLiteral("REMARKS: ") + flexMSEntry->textMatrix(flexMSEntry->row(), kColRemarks);
    };
    connect(chargeGrid_, &ChargeGrid::cellEntered, this, &frmUDEntry::flexMSEntry_EnterCell);
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &frmUDEntry::flexMSEntry_GotFocus);
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, &frmUDEntry::escapeToClose);
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, &frmUDEntry::cmdEntry_Click);
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, &frmUDEntry::txtEntry_DblClick);
}

void frmUDEntry::PutTextBox(int intRow, int intCol, double sngWhichCtrl, int intMax) {
    chargeGrid_->putTextBox(intRow, intCol, sngWhichCtrl, intMax);
}

bool frmUDEntry::ExcemptCol(int col) const { return chargeGrid_->isExempt(col); }

bool frmUDEntry::BlankRow(int row) const { return IsBlankRequestRow(*flexMSEntry, row); }

// A line marked DISCONTINUED can always be saved, even when it is blank. Any other line needs a
// code, a dosage and an issued quantity above 0; a line with an issued quantity of 0 cannot be
// saved.
bool frmUDEntry::CanSaveRow(int row) const {
    const auto cell = [&](int col) { return flexMSEntry->textMatrix(row, col); };
    if (cell(kColDosage) == kDiscontinued)
        return true;
    if (BlankRow(row))
        return false;
    return !Trim(cell(kColCode)).isEmpty() && !Trim(cell(kColDosage)).isEmpty() && Val(cell(kColIssued)) > 0;
}

// True as soon as any data row can be saved; a grid with only its header row gives false.
bool frmUDEntry::canSave() const {
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        if (CanSaveRow(row))
            return true;
    return false;
}

// Counts a row as by-passed when it is marked XXX or BYPASSED. A grid with no data rows gives
// true, which keeps the save buttons disabled.
bool frmUDEntry::AllByPassed() const {
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        const QString state = flexMSEntry->textMatrix(row, kColDosage);
        if (state != kNotServable && state != kByPassed)
            return false;
    }
    return true;
}

// By-Pass is disabled on lines already XXX or BYPASSED, and Discontinue on lines whose remarks
// already show the discontinued mark.
void frmUDEntry::setLineButtons() {
    const int row = flexMSEntry->row();
    const QString state = flexMSEntry->textMatrix(row, kColDosage);
    cmdCancel->setEnabled(state != kNotServable && state != kByPassed);
    cmdDiscontinue->setEnabled(flexMSEntry->textMatrix(row, kColRemarks) != kDiscontinuedRemark);
}

void frmUDEntry::flexMSEntry_EnterCell() {
    eventHandler(kUDGridModule, QStringLiteral("flexMSEntry_EnterCell"), [&] {
        if (flexMSEntry->rows() < 1)
            return;
        setLineButtons();
        const int row = flexMSEntry->row();
        // Loads the previous orders for the admission in banner slot 7 and the current line's
        // code.
        LoadListProfile(lblPatInfo[7]->text(), flexMSEntry->textMatrix(row, kColCode), row);
        // Entering a cell only ever enables the save buttons; getting the focus follows canSave.
        if (AllByPassed()) {
            cmdPrintSave->setEnabled(false);
            cmdSave->setEnabled(false);
        } else if (canSave()) {
            cmdPrintSave->setEnabled(true);
            cmdSave->setEnabled(true);
        }
    });
}

// Unlike entering a cell, getting the focus can also disable the save buttons, following
// AllByPassed and canSave.
void frmUDEntry::flexMSEntry_GotFocus() {
    eventHandler(kUDGridModule, QStringLiteral("flexMSEntry_GotFocus"), [&] {
        const bool savable = !AllByPassed() && canSave();
        cmdSave->setEnabled(savable);
        cmdPrintSave->setEnabled(savable);
        if (flexMSEntry->rows() >= 1)
            setLineButtons();
    });
}

} // namespace qx
