/*
 * Runs the "Replace Medicine" dialog, which lists the lines of a paid receipt in an upper grid and
 * takes replacement items in a lower entry grid driven by a ChargeGrid. A receipt number typed in
 * or confirmed with Enter is looked up through a stored procedure. The receipt's rows are copied
 * into the upper grid and totalled, and mListedReceipt fixes which receipt a later save acts on.
 * Edits in the entry grid reach this code through ChargeGrid signals: codes are resolved against
 * the drug catalog and fill the line, and quantities are checked and priced. Closing asks before
 * discarding savable lines unless mClosing says the close is already decided.
 */
#include "cash/frmCashReplace.h"

#include "charging/CashMoney.h"
#include "charging/ChargeGrid.h"
#include "charging/ItemEntry.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/DrugPicker.h"
#include "components/Locations.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {

// W/16 of the grid's width, rounded to a whole number.
int replaceSixteenth() { return int(Round(frmCashReplace::kGridWidth / 16.0)); }

// Returns the drug record of the gDrug slot; enterItem passes it to ResolveItemCode and then reads
// Status and the line fields from it, so those reads depend on the look-up just before them.
DrugCatalog::Drug& replaceDrug() { return SlotComponent(gComponents.gDrug).Drug(); }

// An item typed in and a substitute are refused in the same words.
LineItemRefusal replaceRefusal() {
    // A fresh refusal is built on each call; the inactive message reads replaceDrug() when it
    // runs, so it names whichever drug was loaded last.
    LineItemRefusal refusal;
    refusal.duplicate = QStringLiteral("The same item was already requested");
    refusal.inactive = [] {
        const DrugCatalog::Drug& drug = replaceDrug();
        MsgBox(drug.DrugName() + QLatin1Char(' ') + drug.Description() + QStringLiteral(" was set to inactive."),
               vbInformation, QStringLiteral("MESSAGE"));
    };
    return refusal;
}

} // namespace

frmCashReplace::frmCashReplace(QWidget* parent) : QDialog(parent) {
    // buildControls must run first, because it creates chargeGrid_, which connectHandlers and
    // layout() then use.
    buildControls();
    connectHandlers();
    chargeGrid_->layout();
    const std::vector<int> widths = gridConfig().colWidths;
    // The widths vector has exactly kCols (16) entries, because the loop indexes it once for each
    // column.
    for (int col = 0; col < kCols; ++col)
        flexMSEntry->setColWidth(col, widths[col]);
    flexMSEntry->setEnabled(true);
    ClearAll(true);
}

frmCashReplace::~frmCashReplace() = default;

ChargeGridConfig frmCashReplace::gridConfig() {
    // With kGridWidth 10155, w = Round(634.6875) = 635, so the code column is 1035 wide, the
    // description 3375, and price, quantity, stock and amount 1270 each; columns from colRemarks
    // on are 0 wide and hidden.
    const int w = replaceSixteenth();
    ChargeGridConfig c;
    c.cols = kCols;
    c.rows = kGridRows;
    c.formatString = QStringLiteral("<# |<Code |<Product Description |>Unit Price |>Quantity |>Stock |>Amount |<Remarks "
                                    "|<OldUnitPrice |<OldAmount |<IP Price");
    c.colWidths = {400, w + 400, 5 * w + 200, 2 * w, 2 * w, 2 * w, 2 * w, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    c.numberLines = true;
    // Together with the loop below, every column except colCode, colQuantity and colAmount ends up
    // in the exempt set that ExcemptCol reports.
    c.exemptCols = {colNumber, colDescription, colUnitPrice, colStock, colRemarks};
    for (int col = colOldUnitPrice; col < kCols; ++col)
        c.exemptCols.insert(col);
    c.editorKinds = {{colCode, 1}, {colQuantity, 2}};
    // A code may be typed up to 10 characters long and a quantity up to 5.
    c.maxLengths = {{colCode, 10}, {colQuantity, 5}};
    c.digitsOnlyCols = {colQuantity, colAmount};
    c.lockedCols = {colAmount};
    c.firstEditableColumn = colCode;
    c.rightWrapColumn = colAmount;
    c.leftMinColumn = colCode;
    c.pageRows = 9;
    // These save-column sets go to the ChargeGrid, which is what CanSaveRow and canSave consult.
    c.saveTextCols = {colCode};
    c.savePositiveCols = {colQuantity};
    return c;
}

void frmCashReplace::buildControls() {
    setWindowTitle(QStringLiteral("Replace Medicine"));
    // Sizes are written in twips and converted to pixels, as is every geometry call below.
    resize(twipsToPixels(10700), twipsToPixels(9000));
    Frame1 = new QGroupBox(QStringLiteral("&1. List of Drug to Replace"), this);
    setTwipsGeometry(Frame1, 120, 60, 10455, 3300);
    twipsLabel(Frame1, QStringLiteral("OR NUMBER"), QRect(150, 300, 1100, 285));
    txtORNumber = new QLineEdit(Frame1);
    txtORNumber->setMaxLength(80);
    setTwipsGeometry(txtORNumber, 1300, 280, 2200, 315);
    cmdORNumber = twipsButton(Frame1, QStringLiteral("..."), QRect(3550, 280, 400, 315));
    twipsLabel(Frame1, QStringLiteral("Patient/Business Name"), QRect(4180, 300, 1960, 285));
    txtPatName = new QLineEdit(Frame1);
    txtPatName->setEnabled(false);
    setTwipsGeometry(txtPatName, 6150, 280, 4100, 315);
    flexGrdReplace = new FlexGrid(Frame1);
    setTwipsGeometry(flexGrdReplace, 150, 700, 10155, 2100);
    // The receipt grid holds only its heading row until GetItemToReplace resizes it to the
    // receipt.
    flexGrdReplace->setRows(1);
    flexGrdReplace->setFixedRows(1);
    twipsLabel(Frame1, QStringLiteral("Total Amount"), QRect(6900, 2900, 1300, 285));
    lblTotalReplace = twipsValueLabel(Frame1, 8250, 2880, 2000, Qt::AlignRight);

    Frame2 = new QGroupBox(QStringLiteral("&2. List of Drugs "), this);
    setTwipsGeometry(Frame2, 120, 3420, 10455, 3720);
    flexMSEntry = new FlexGrid(Frame2);
    setTwipsGeometry(flexMSEntry, 150, 240, kGridWidth, 3360);
    // The ChargeGrid wraps flexMSEntry, so it can only be built after that grid exists.
    chargeGrid_ = new ChargeGrid(flexMSEntry, gridConfig());

    auto* amountFrame = new QGroupBox(QStringLiteral("&3. Amount"), this);
    setTwipsGeometry(amountFrame, 6900, 7200, 3675, 700);
    twipsLabel(amountFrame, QStringLiteral("Total Amount"), QRect(120, 300, 1300, 285));
    lblTotal = twipsValueLabel(amountFrame, 1450, 280, 2100, Qt::AlignRight);
    // lblTotal must already exist, because the callback writes to it each time an amount in
    // colAmount changes.
    chargeGrid_->bindTotals({colAmount}, [this] { refreshTotal(); });

    cmdSave = twipsButton(this, QStringLiteral("&Save"), QRect(120, 8100, 1300, 450));
    cmdSave->setToolTip(QStringLiteral("Save Entry"));
    cmdPrintSave = twipsButton(this, QStringLiteral("&Print"), QRect(1500, 8100, 1300, 450));
    cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    cmdClearRow = twipsButton(this, QStringLiteral("C&ancel "), QRect(2880, 8100, 1300, 450));
    cmdClearRow->setToolTip(QStringLiteral("Cancel Request"));
    cmdClearAll = twipsButton(this, QStringLiteral("Cl&ear All"), QRect(4260, 8100, 1300, 450));
    cmdClearAll->setToolTip(QStringLiteral("Clear all entries"));
    cmdClose = twipsButton(this, QStringLiteral("&Close"), QRect(9270, 8100, 1300, 450));
    cmdClose->setToolTip(QStringLiteral("Close this Window"));
}

void frmCashReplace::connectHandlers() {
    connect(cmdORNumber, &QPushButton::clicked, this, &frmCashReplace::cmdORNumber_Click);
    // Pressing Enter in the receipt box runs the same look-up as the "..." button.
    connect(txtORNumber, &QLineEdit::returnPressed, this, &frmCashReplace::cmdORNumber_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmCashReplace::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmCashReplace::cmdPrintSave_Click);
    connect(cmdClearRow, &QPushButton::clicked, this, &frmCashReplace::cmdClearRow_Click);
    connect(cmdClearAll, &QPushButton::clicked, this, &frmCashReplace::cmdClearAll_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCashReplace::cmdClose_Click);
    connect(chargeGrid_, &ChargeGrid::cellEntered, this,
            [this](int row, int) { cmdClearRow->setEnabled(row > 0 && !BlankRow(row)); });
    // A commit is routed by column in txtEntry_DblClick, while a lookup request always goes to the
    // code look-up.
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, [this](int, int, const QString&) { txtEntry_DblClick(); });
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, [this](int, int, const QString&) { cmdEntry_Click(); });
    connect(chargeGrid_, &ChargeGrid::cellDoubleClicked, this, [this](int, int, int) { flexMSEntry_DblClick(); });
    // Escape goes through close(), so it reaches closeEvent and its unsaved-entry question.
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, &frmCashReplace::cmdClose_Click);
}

QLineEdit* frmCashReplace::txtEntry() const { return chargeGrid_->editor()->textBox(); }

bool frmCashReplace::ExcemptCol(int col) const { return chargeGrid_->isExempt(col); }

// ---- Receipt ----

bool frmCashReplace::GetItemToReplace(const QString& receiptNumber) {
    // Returns false when the procedure gives no recordset or an empty one, which leaves the grid
    // and the boxes as they were.
    return generalProcedure(QStringLiteral("frmCashReplace"), QStringLiteral("GetItemToReplace"), [&] {
        const std::optional<Recordset> rs = SQLConnection().callProcedure(
            QStringLiteral("Pharma_GetProductToReplace"), {{QStringLiteral("@ORNumber"), receiptNumber}});
        if (!rs || rs->isEmpty())
            return false;
        txtORNumber->setText(rs->text(QStringLiteral("refnum")));
        txtPatName->setText(rs->text(QStringLiteral("PaymentFrom")));
        FlexGrid& grid = *flexGrdReplace;
        // Field c lands in grid column c + 1 behind one fixed column, so each rc* constant is a
        // field index plus one; for example rcLocation 14 is field 13.
        grid.setCols(rs->fieldCount() + 1);
        grid.setRows(rs->recordCount() + 1);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        for (int c = 0; c < rs->fieldCount(); ++c)
            grid.setTextMatrix(0, c + 1, rs->fieldName(c));
        for (int r = 0; r < rs->recordCount(); ++r)
            for (int c = 0; c < rs->fieldCount(); ++c)
                grid.setTextMatrix(r + 1, c + 1, Text(rs->valueAt(r, c)));
        // Hides the location column only when the recordset has at least that many columns.
        if (rcLocation < grid.cols())
            grid.setColWidth(rcLocation, 0);
        return true;
    });
}

void frmCashReplace::TotalToReplace() {
    double total = 0;
    for (int row = 1; row < flexGrdReplace->rows(); ++row)
        total += Val(flexGrdReplace->textMatrix(row, rcAmount));
    // The total is written without thousands separators, e.g. 1234.5 becomes "1234.50".
    lblTotalReplace->setText(Format(total, QStringLiteral("#########.00")));
}

void frmCashReplace::cmdORNumber_Click() {
    unhandledErrorGuard([&] {
        // On failure the box and button stay enabled, so another number can be tried.
        if (!GetItemToReplace(txtORNumber->text())) {
            MsgBox(QStringLiteral("Pls Input valid ornumber to replace.."), vbInformation, QStringLiteral("Message"));
            return;
        }
        // The save replaces the receipt found, whatever is typed afterwards.
        mListedReceipt = Trim(txtORNumber->text());
        // Locking both controls keeps the listed receipt fixed for this dialog; ClearAll does not
        // re-enable them.
        txtORNumber->setEnabled(false);
        cmdORNumber->setEnabled(false);
        TotalToReplace();
    });
}

// ---- Item entry ----

void frmCashReplace::cmdEntry_Click() {
    unhandledErrorGuard([&] {
        // A commit is accepted only from the code column and only when enterItem succeeds;
        // anything else rejects the edit.
        if (flexMSEntry->col() != colCode || !enterItem()) {
            chargeGrid_->rejectCommit();
            return;
        }
        chargeGrid_->acceptCommit(chargeGrid_->editorText());
    });
}

bool frmCashReplace::enterItem() {
    const int row = flexMSEntry->row();
    const QString typed = chargeGrid_->editorText();
    // An empty editor fails at once, without a catalog look-up.
    if (typed.isEmpty())
        return false;
    ItemCodeRequest request;
    request.typed = typed;
    request.acceptBarcode = false;
    request.grid = flexMSEntry;
    request.codeCol = colCode;
    request.parent = this;
    request.location = kMainPharmacyLocation;
    // The picker opens the drug list seeded with the typed text.
    request.pick = [](const QString& text) { return SlotComponent(gComponents.gDrugList).ShowList(text); };
    DrugCatalog::Drug& drug = replaceDrug();
    const ItemCodeOutcome outcome = ResolveItemCode(SQLConnection(), drug, request);
    // The editor takes the resolved code even on the failing outcomes below.
    chargeGrid_->setEditorText(outcome.code);
    switch (outcome.result) {
    case ItemCodeResult::Empty:
        return false;
    case ItemCodeResult::Duplicate:
        MsgBox(replaceRefusal().duplicate, vbExclamation);
        return false;
    case ItemCodeResult::NotFound:
        MsgBox(QStringLiteral("Item code not found."), vbInformation);
        return false;
    case ItemCodeResult::Found:
        break;
    }
    // Any nonzero Status counts as inactive; the editor is then emptied so the refused code is not
    // committed.
    if (drug.Status() != 0) {
        replaceRefusal().inactive();
        chargeGrid_->setEditorText(QString());
        return false;
    }
    fillLineFromDrug(row);
    // When the line already had a quantity, for example because its code was retyped, it is
    // repriced at the new drug's unrounded price from colOldUnitPrice.
    if (Val(flexMSEntry->textMatrix(row, colQuantity)) > 0)
        priceLine(row, Val(flexMSEntry->textMatrix(row, colOldUnitPrice)));
    return true;
}

void frmCashReplace::fillLineFromDrug(int row) {
    const DrugCatalog::Drug& drug = replaceDrug();
    // Fills description, stock and price from the drug just loaded; colOldUnitPrice keeps the
    // unformatted catalog price, which the price-change dialog later reads as the original price.
    flexMSEntry->setTextMatrix(row, colDescription, drug.DrugName() + QLatin1Char(' ') + drug.Description());
    flexMSEntry->setTextMatrix(row, colStock, Text(drug.Invent().StockOnHand));
    flexMSEntry->setTextMatrix(row, colUnitPrice, Format(drug.Invent().SellingPriceOut, QStringLiteral("######0.00")));
    flexMSEntry->setTextMatrix(row, colOldUnitPrice, Text(drug.Invent().SellingPriceOut));
}

void frmCashReplace::priceLine(int row, double unitPrice) {
    const double quantity = Val(flexMSEntry->textMatrix(row, colQuantity));
    // The product is cut to two decimals before RoundPrice with a 0.25 step, e.g. 3 × 12.35 is
    // passed as 37.05 rather than a value with floating-point noise.
    const double amount = RoundPrice(Val(Format(quantity * unitPrice, QStringLiteral("#########0.00"))), 0.25);
    flexMSEntry->setTextMatrix(row, colAmount, Text(amount));
}

void frmCashReplace::txtEntry_DblClick() {
    unhandledErrorGuard([&] {
        // Commits from any other column are neither accepted nor rejected here.
        switch (flexMSEntry->col()) {
        case colCode:
            cmdEntry_Click();
            break;
        case colQuantity:
            commitQuantity();
            break;
        case colAmount:
            // The amount is accepted exactly as typed, without being repriced.
            chargeGrid_->acceptCommit(chargeGrid_->editorText());
            break;
        default:
            break;
        }
    });
}

void frmCashReplace::commitQuantity() {
    const int row = flexMSEntry->row();
    QuantityCommitRequest request;
    request.parent = this;
    request.typed = chargeGrid_->editorText();
    // The stock shown on the line is passed as the limit CommitQuantity checks against; wholeOnly
    // false lets fractional quantities through.
    request.stockOnHand = Val(flexMSEntry->textMatrix(row, colStock));
    request.wholeOnly = false;
    request.leadingNumber = true;
    request.findSubstitute = [this, row] {
        const QString code = SlotComponent(gComponents.gDrugList).ShowList();
        if (code.isEmpty())
            return true;
        if (!replaceDrug().SearchDrug(code)) {
            MsgBox(QStringLiteral("Drug code not found!"), vbExclamation);
            return true;
        }
        if (!AcceptSubstitute(replaceDrug(), *flexMSEntry, colCode, 1, replaceRefusal()))
            return true;
        flexMSEntry->setTextMatrix(row, colCode, code);
        fillLineFromDrug(row);
        return true;
    };
    const QuantityCommitOutcome outcome = CommitQuantity(request);
    // Every verdict other than Commit rejects the editor's text.
    if (outcome.verdict != QuantityVerdict::Commit) {
        chargeGrid_->rejectCommit();
        return;
    }
    flexMSEntry->setTextMatrix(row, colQuantity, request.typed);
    // Unlike enterItem, this prices from the displayed two-decimal unit price.
    priceLine(row, Val(flexMSEntry->textMatrix(row, colUnitPrice)));
    chargeGrid_->acceptCommit(request.typed);
}

void frmCashReplace::flexMSEntry_DblClick() {
    unhandledErrorGuard([&] {
        // Price changes are possible only when gAllowPriceChange is set, and only from the
        // unit-price cell of a line that has both a quantity and an amount.
        if (!gAllowPriceChange)
            return;
        const int row = flexMSEntry->row();
        const auto cell = [&](int col) { return flexMSEntry->textMatrix(row, col); };
        if (flexMSEntry->col() == colUnitPrice && !BlankRow(row) && !Trim(cell(colQuantity)).isEmpty() &&
            !Trim(cell(colAmount)).isEmpty()) {
            LinePrice line;
            line.description = cell(colDescription);
            line.quantity = qint16(CInt(Val(cell(colQuantity))));
            // The original price is the hidden catalog value, while the new price is the one
            // displayed, which may already have been changed.
            line.itemPrice = Val(cell(colOldUnitPrice));
            line.newItemPrice = Val(cell(colUnitPrice));
            line.totalAmount = Val(cell(colAmount));
            if (const std::optional<LinePrice> changed = AskPriceChange(this, line)) {
                // Only the amount and the displayed price change; colOldUnitPrice keeps the
                // catalog price for later edits.
                flexMSEntry->setTextMatrix(row, colAmount, Format(changed->totalAmount, QStringLiteral("#######0.00")));
                flexMSEntry->setTextMatrix(row, colUnitPrice, Format(changed->itemPrice, QStringLiteral("#######0.00")));
            }
        }
    });
}

void frmCashReplace::cmdClearRow_Click() {
    unhandledErrorGuard([&] {
        const int row = flexMSEntry->row();
        // The heading row and blank lines cannot be deleted.
        if (row < 1 || BlankRow(row))
            return;
        if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion | vbYesNo) != vbYes)
            return;
        for (int r = row; r < flexMSEntry->rows() - 1; ++r)
            for (int col = 1; col < kCols; ++col)
                flexMSEntry->setTextMatrix(r, col, flexMSEntry->textMatrix(r + 1, col));
        chargeGrid_->clearLine(flexMSEntry->rows() - 1, 1, kCols - 1);
        cmdClearRow->setEnabled(false);
        chargeGrid_->hideEditor();
        const int col = flexMSEntry->col();
        // The editor is reloaded from the same cell, which now holds the next line's value.
        if (col == colCode || col == colQuantity)
            chargeGrid_->setEditorText(flexMSEntry->textMatrix(row, col));
        if (flexMSEntry->isEnabled())
            flexMSEntry->setFocus(Qt::OtherFocusReason);
    });
}

void frmCashReplace::cmdClearAll_Click() {
    unhandledErrorGuard([&] { ClearAll(true); });
}

void frmCashReplace::cmdClose_Click() { close(); }

bool frmCashReplace::confirmClose() {
    // No question is asked while a save-driven close is under way, when an exit was requested, or
    // when nothing could be saved.
    return mClosing || gExitRequested || !canSave() ||
           MayDiscardEntries(QStringLiteral("You have unsaved entry.  Do you wish to exit?"), vbInformation);
}

void frmCashReplace::reject() {
    // Escape on a QDialog calls reject(), so it is guarded like any other close.
    if (confirmClose())
        QDialog::reject();
}

void frmCashReplace::closeEvent(QCloseEvent* event) {
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    // Asked once: the dialog's own closing runs reject() too.
    const bool wasClosing = mClosing;
    mClosing = true;
    QDialog::closeEvent(event);
    // Restoring the flag means a close that is refused later still asks again.
    mClosing = wasClosing;
}

// ---- Row rules, totals and clearing ----

void frmCashReplace::refreshTotal() { lblTotal->setText(TotalCharges()); }

QString frmCashReplace::TotalCharges() const {
    // Uses thousands separators, e.g. 1234.5 becomes "1,234.50"; SaveEntry strips them again
    // before comparing.
    return Format(chargeGrid_->sumColumn(colAmount), QStringLiteral("##,###,##0.00"));
}

bool frmCashReplace::BlankRow(int row) const { return chargeGrid_->isBlankRow(row); }

int frmCashReplace::BlankRows() const {
    // Counts blank lines among rows 1 to rows() - 1; SaveEntry treats a count equal to rows() - 1
    // as "no entries".
    int blank = 0;
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        blank += BlankRow(row) ? 1 : 0;
    return blank;
}

bool frmCashReplace::CanSaveRow(int row) const { return chargeGrid_->canSaveRow(row); }

bool frmCashReplace::canSave() const { return chargeGrid_->canSave(); }

QString frmCashReplace::NoSaveRows() const {
    // Lists the line numbers that hold something but cannot be saved, e.g. "3, 7", for the save's
    // warning.
    QStringList rows;
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        if (!BlankRow(row) && !CanSaveRow(row))
            rows << QString::number(row);
    return rows.join(QStringLiteral(", "));
}

void frmCashReplace::ClearAll(bool clearTotal) {
    // Clears every line's columns from 1 on and rewrites its number; the receipt grid and
    // mListedReceipt are left as they are.
    for (int row = 1; row < flexMSEntry->rows(); ++row) {
        flexMSEntry->setTextMatrix(row, colNumber, QString::number(row));
        chargeGrid_->clearLine(row, 1, kCols - 1);
    }
    chargeGrid_->hideEditor();
    if (clearTotal)
        lblTotal->clear();
    flexMSEntry->setRow(1);
    flexMSEntry->setCol(colCode);
    // Resets the patient name to "CASH", which overwrites the name loaded from the receipt.
    txtPatName->setText(QStringLiteral("CASH"));
}

} // namespace qx
