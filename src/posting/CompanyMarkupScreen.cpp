/*
 * Base dialog for the company-medicine screens. It builds the entry grid through ChargeGrid with
 * one shared configuration, the buttons below the grid and the mark-up box, and routes grid, key
 * and button events to handlers run through eventHandler under the screen's module name. Each
 * subclass passes its Columns and implements the pure virtuals for its patient panel, pricing,
 * totals and slip. resetEntry and patientAccepted set the flags and the approval that the save and
 * print read. Save and Print are re-enabled from canSave() each time a cell is entered or the grid
 * gets the focus, and most grid queries forward to ChargeGrid.
 */
#include "posting/CompanyMarkupScreen.h"

#include "charging/ChargeEntryClosing.h"
#include "charging/ChargeGrid.h"
#include "charging/PatientSelection.h"
#include "charging/ItemEntry.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

CompanyMarkupScreen::CompanyMarkupScreen(QWidget* parent, const QString& module, Columns columns)
    : QDialog(parent), cols_(columns), module_(module) {
    setWindowTitle(QStringLiteral("COMPANY MEDICINES (DIFFERENT MARKUP)"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

// Worked example for cols = 14: the exempt columns are {0, 2, 5, 6, 9, 10, 11, 12, 13}, so the
// editor opens only on code, dosage, quantity, remarks and unit price. Quantity takes digits only,
// up to 5 characters.
ChargeGridConfig CompanyMarkupScreen::markupGridConfig(int cols) {
    ChargeGridConfig c;
    c.cols = cols;
    c.rows = kLines + 1;
    c.numberLines = true;
    // The columns beyond the editor's tables carry prices, cost and choices no commit stores:
    // the editor never opens on them.
    c.exemptCols = {colLine, colDescription, colStock, colAmount};
    for (int col = colUnitPrice + 1; col < cols; ++col)
        c.exemptCols.insert(col);
    c.editorKinds = {{colCode, 1}, {colDosage, 1}, {colQuantity, 2}};
    c.maxLengths = {{colCode, 20}, {colDosage, 8}, {colQuantity, 5}};
    c.digitsOnlyCols = {colQuantity};
    c.rightWrapColumn = colQuantity;
    c.leftMinColumn = 0;
    c.loadTextOnEnterCell = true;
    c.saveTextCols = {colCode, colDosage};
    c.savePositiveCols = {colQuantity, colAmount};
    return c;
}

// Must run before resetEntry and the handlers, which all dereference chargeGrid_, flexMSEntry and
// the buttons created here. Only Cancel Request and Exit are connected in this function.
void CompanyMarkupScreen::buildGrid(const QString& formatString, const std::vector<int>& widths, int cols,
                                    QRect frameTwips, QRect gridTwips, int buttonsTop) {
    Frame1 = new QGroupBox(QStringLiteral("List of &Requests"), this);
    setTwipsGeometry(Frame1, frameTwips);
    flexMSEntry = new FlexGrid(this);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    setTwipsGeometry(flexMSEntry, gridTwips);
    ChargeGridConfig config = markupGridConfig(cols);
    config.formatString = formatString;
    config.colWidths = widths;
    chargeGrid_ = new ChargeGrid(flexMSEntry, config);

    cmdPosted = twipsButton(this, QStringLiteral("&List of Posted Medicines"), {120, buttonsTop, 2600, 495},
                            QStringLiteral("Posted Mediciines"));
    cmdClearRow = twipsButton(this, QStringLiteral("&Cancel Request"), {2800, buttonsTop, 1600, 495},
                              QStringLiteral("Cancel Request"));
    cmdSave = twipsButton(this, QStringLiteral("&Save"), {6400, buttonsTop, 1600, 495}, QStringLiteral("Save Entry"));
    cmdPrintSave = twipsButton(this, QStringLiteral("&Print"), {8100, buttonsTop, 1600, 495},
                               QStringLiteral("Print/Save Entry"));
    cmdClose = twipsButton(this, QStringLiteral("E&xit"), {9800, buttonsTop, 1600, 495},
                           QStringLiteral("Close this Window"));

    connect(chargeGrid_, &ChargeGrid::cellEntered, this, &CompanyMarkupScreen::flexMSEntry_EnterCell);
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &CompanyMarkupScreen::flexMSEntry_GotFocus);
    connect(chargeGrid_, &ChargeGrid::cellDoubleClicked, this, &CompanyMarkupScreen::flexMSEntry_DblClick);
    // Esc starts the close; a user who stays at its question is left on Exit.
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, [this] {
        cmdClose_Click();
        if (isVisible())
            cmdClose->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdClearRow, &QPushButton::clicked, this, &CompanyMarkupScreen::cmdClearRow_Click);
    connect(cmdClose, &QPushButton::clicked, this, &CompanyMarkupScreen::cmdClose_Click);
}

// The box takes at most 5 characters; Enter and validation both go through takeMarkUp, and the
// editor closes when the box gets the focus.
void CompanyMarkupScreen::buildMarkUpBox(QWidget* parent, QRect captionTwips, QRect boxTwips) {
    QLabel* caption = twipsLabel(parent, QStringLiteral("COMPANY MARKUP:"), captionTwips);
    paintRole(caption, QPalette::WindowText, colors::Red);
    txtMarkUp = new QLineEdit(parent);
    txtMarkUp->setObjectName(QStringLiteral("txtMarkUp"));
    setTwipsGeometry(txtMarkUp, boxTwips);
    txtMarkUp->setAlignment(Qt::AlignCenter);
    txtMarkUp->setMaxLength(5);
    caption->setBuddy(txtMarkUp);
    auto* markUpEvents = new ControlEvents(txtMarkUp);
    connect(markUpEvents, &ControlEvents::keyPress, this, &CompanyMarkupScreen::txtMarkUp_KeyPress);
    connect(markUpEvents, &ControlEvents::validate, this, [this](bool&) {
        eventHandler(module_, QStringLiteral("txtMarkUp_Validate"), [&] { takeMarkUp(); });
    });
    hideEditorOnFocus(txtMarkUp);
}

// These three reach into the grid's editor and are valid only after buildGrid.
QLineEdit* CompanyMarkupScreen::txtEntry() const { return chargeGrid_->editor()->textBox(); }
QPushButton* CompanyMarkupScreen::cmdEntry() const { return chargeGrid_->editor()->lookupButton(); }
UpDown* CompanyMarkupScreen::upDown() const { return chargeGrid_->editor()->spinner(); }

// Clears all three flags and the approval, then lays out the grid, hides and empties the editor,
// and queues a first-focus move. The three buttons stay disabled until enableButtons runs on a
// cell entry or grid focus.
void CompanyMarkupScreen::resetEntry() {
    savingForPrint_ = false;
    entrySaved_ = false;
    slipPrinted_ = false;
    patientVerifyID_.clear();
    chargeGrid_->layout();
    chargeGrid_->hideEditor();
    chargeGrid_->setEditorText(QString());
    chargeGrid_->pending().clearAll();
    chargeGrid_->pending().set(PendingGridMove::FirstFocus);
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdClearRow->setEnabled(false);
}

bool CompanyMarkupScreen::takePatient(const QString& shown, const QString& found) {
    // This callback runs when the entered lines are discarded: it closes and empties the editor
    // and lays out the grid again.
    return TakeChargedPatient(*chargeGrid_, shown, found, [this] {
        chargeGrid_->hideEditor();
        chargeGrid_->layout();
        chargeGrid_->setEditorText(QString());
    });
}

// A fresh patient may be saved and printed once more. The approval kept here is what runSave later
// stamps on the stock card.
void CompanyMarkupScreen::patientAccepted(const QString& verifyID) {
    entrySaved_ = false;
    slipPrinted_ = false;
    patientVerifyID_ = verifyID;
}

void CompanyMarkupScreen::hideEditorOnFocus(QWidget* control) {
    connect(new ControlEvents(control), &ControlEvents::gotFocus, this, [this] { chargeGrid_->hideEditor(); });
}

void CompanyMarkupScreen::focusIfEnabled(QWidget* control) {
    if (control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void CompanyMarkupScreen::PutTextBox(int intRow, int intCol, double sngWhichCtrl, int intMax) {
    chargeGrid_->putTextBox(intRow, intCol, sngWhichCtrl, intMax);
}

bool CompanyMarkupScreen::ExcemptCol(int col) const { return chargeGrid_->isExempt(col); }

bool CompanyMarkupScreen::BlankRow(int intRow) const { return chargeGrid_->isBlankRow(intRow, colCode); }

bool CompanyMarkupScreen::CanSaveRow(int intRow) const { return chargeGrid_->canSaveRow(intRow); }

bool CompanyMarkupScreen::canSave() const { return chargeGrid_->canSave(); }

QString CompanyMarkupScreen::TotalCharges() const { return chargeGrid_->columnTotal(colAmount); }

// Does nothing on a blank row or when the answer is No. Clearing starts at colCode, so the line
// number in colLine stays.
void CompanyMarkupScreen::cmdClearRow_Click() {
    eventHandler(module_, QStringLiteral("cmdClearRow_Click"), [&] {
        const int row = flexMSEntry->row();
        if (BlankRow(row))
            return;
        if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion + vbYesNo) == vbNo)
            return;
        chargeGrid_->clearLine(row, colCode, cols_.last);
        cmdClearRow->setEnabled(false);
        chargeGrid_->hideEditor();
        chargeGrid_->setEditorText(QString());
        focusIfEnabled(flexMSEntry);
    });
}

void CompanyMarkupScreen::flexMSEntry_DblClick() {
    // Acts only when price changes are allowed, the amount column was clicked and the row is not
    // blank.
    eventHandler(module_, QStringLiteral("flexMSEntry_DblClick"), [&] {
        const int row = flexMSEntry->row();
        if (!gAllowPriceChange || flexMSEntry->col() != colAmount || BlankRow(row))
            return;
        const auto cell = [&](int col) { return flexMSEntry->textMatrix(row, col); };
        // Only a priced line with a quantity can be handed to the dialog.
        const double quantity = Val(cell(colQuantity));
        // The line needs a code and a quantity above 0 and at most 32767: a quantity of 3 goes on
        // to the dialog, while 0 or 40000 end here.
        if (Trim(cell(colCode)).isEmpty() || !(quantity > 0) || quantity > 32767)
            return;
        LinePrice line;
        line.description = cell(colDescription);
        line.quantity = quantity;
        line.itemPrice = Val(cell(cols_.lookedUpPrice));
        line.newItemPrice = Val(cell(colUnitPrice));
        line.totalAmount = Val(cell(colAmount));
        const std::optional<LinePrice> changed = AskPriceChange(this, line);
        if (!changed)
            return;
        // Amounts are written with two decimals, so 125.5 becomes "125.50". The gross column
        // mirrors the amount only where the screen keeps one (cols_.gross >= 0).
        const QString amount = Format(changed->totalAmount, QStringLiteral("#######0.00"));
        flexMSEntry->setTextMatrix(row, colAmount, amount);
        flexMSEntry->setTextMatrix(row, colUnitPrice, Format(changed->itemPrice, QStringLiteral("#######0.00")));
        if (cols_.gross >= 0)
            flexMSEntry->setTextMatrix(row, cols_.gross, amount);
        linePriceChanged(row);
    });
}

// No action by default; a screen overrides it to react to the new price.
void CompanyMarkupScreen::linePriceChanged(int) {}

void CompanyMarkupScreen::cmdClose_Click() {
    eventHandler(module_, QStringLiteral("cmdClose_Click"), [&] { close(); });
}

void CompanyMarkupScreen::txtMarkUp_KeyPress(int& keyAscii) {
    eventHandler(module_, QStringLiteral("txtMarkUp_KeyPress"), [&] {
        // Only Enter (13) acts. It is zeroed so the box does not take it, and the focus stays in
        // the box when takeMarkUp answers false.
        if (keyAscii != 13)
            return;
        keyAscii = 0;
        if (!takeMarkUp())
            return;
        // The editor's box when it is shown, else the grid, which opens it on its current cell.
        if (txtEntry()->isVisible())
            txtEntry()->setFocus(Qt::OtherFocusReason);
        else if (flexMSEntry->isEnabled())
            flexMSEntry->setFocus(Qt::OtherFocusReason);
    });
}

void CompanyMarkupScreen::flexMSEntry_EnterCell() {
    eventHandler(module_, QStringLiteral("flexMSEntry_EnterCell"), [&] { enableButtons(); });
}

void CompanyMarkupScreen::flexMSEntry_GotFocus() {
    eventHandler(module_, QStringLiteral("flexMSEntry_GotFocus"), [&] { enableButtons(); });
}

// Save and Print share one condition; Cancel Request depends only on whether the current row is
// blank.
void CompanyMarkupScreen::enableButtons() {
    const bool savable = canSave();
    cmdPrintSave->setEnabled(savable);
    cmdSave->setEnabled(savable);
    cmdClearRow->setEnabled(!BlankRow(flexMSEntry->row()));
}

// A dialog rejection, such as Esc, is routed through close() so closeEvent and its question run
// instead of a plain hide.
void CompanyMarkupScreen::reject() { close(); }

void CompanyMarkupScreen::closeEvent(QCloseEvent* event) {
    // Whether the close is accepted is decided by CloseChargeEntryWindow from the grid's state,
    // with default options.
    CloseChargeEntryWindow(*this, event, module_, *chargeGrid_, {});
}

} // namespace qx
