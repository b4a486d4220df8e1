/*
 * A credit advise dialog that returns items from a paid receipt. The user looks up the receipt by
 * its OR number, and then picks its posted items into a ChargeGrid built from gridConfig. The OR
 * number look-up goes through cmdORNumber_Click and GetItemToReplace, which fill the payee and
 * lock the number box. Grid commits are routed by column: a code goes to cmdEntry_Click, which
 * opens the frmPostedOR picker, and a quantity goes to commitQuantity, which prices the line.
 * Zero-width grid columns carry each line's hidden picker data (returned quantity, per-unit
 * discount and VAT) from the pick to the quantity commit. ClearAll returns the dialog to its empty
 * state.
 */
#include "cash/frmReturnCash.h"

#include "cash/frmPostedOR.h"
#include "charging/ChargeGrid.h"
#include "charging/LineLocation.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {

// Module name passed to generalProcedure with each procedure's name.
const QString kReturnCashModule = QStringLiteral("frmReturnCash");

// The leading number of a cell or of the editor's text, 0 when there is none.
double adviseNumber(const QString& text) { return Val(Trim(text)); }

} // namespace

// Controls must exist before handlers are connected to them, and Form_Load runs last because it
// uses both the grid and the buttons.
frmReturnCash::frmReturnCash(QWidget* parent) : QDialog(parent) {
    buildControls();
    connectHandlers();
    Form_Load();
}

frmReturnCash::~frmReturnCash() = default;

// The column layout handed to ChargeGrid, which is rebuilt on each call. Quantity is limited to 5
// digits, so a returned quantity can be at most 99999. The OR number and code columns share one
// editor kind and quantity has another.
ChargeGridConfig frmReturnCash::gridConfig() {
    ChargeGridConfig c;
    c.cols = kCols;
    c.rows = kGridRows;
    c.formatString = QStringLiteral(
        "<OR Number |<Code |<Product Description |<Qty. Issued |<Quantity |<Unit Price |<Stock |<Amount");
    // Form_Load reads this list for every column below kCols, so it needs at least kCols entries.
    // The first eight match the eight headers; the zero-width rest hold the hidden per-line data
    // written in cmdEntry_Click.
    c.colWidths = {1500, 800, 3000, 1100, 1000, 1500, 1000, 1500, 0, 0, 0, 0, 0, 0, 0, 0};
    c.exemptCols = {colDescription, colIssued, colUnitPrice, colStock, colAmount, colReturned, colDiscountType,
                    colDiscount, colVAT, colVATExempt, colDiscountRate, colUnitDiscount, colUnitVAT};
    c.editorKinds = {{colORNumber, 1}, {colCode, 1}, {colQuantity, 2}};
    c.maxLengths = {{colQuantity, 5}};
    c.digitsOnlyCols = {colQuantity};
    // The receipt comes only from the picker; a code typed is what the picker opens on.
    c.lockedCols = {colORNumber};
    c.firstEditableColumn = colCode;
    c.rightWrapColumn = colQuantity;
    c.leftMinColumn = 0;
    c.saveTextCols = {colORNumber, colCode};
    c.savePositiveCols = {colQuantity};
    return c;
}

void frmReturnCash::buildControls() {
    setWindowTitle(QStringLiteral("Credit Advise"));
    // Geometry here is given in twips and converted by the twips helpers.
    resize(twipsToPixels(10600), twipsToPixels(7300));

    fraPatInfo = new QGroupBox(QStringLiteral("Patient Information"), this);
    setTwipsGeometry(fraPatInfo, 120, 60, 10335, 1420);
    twipsLabel(fraPatInfo, QStringLiteral("OR Number:"), QRect(180, 300, 1230, 285));
    txtORNumber = new QLineEdit(fraPatInfo);
    txtORNumber->setObjectName(QStringLiteral("txtORNumber"));
    setTwipsGeometry(txtORNumber, 1440, 280, 2200, 315);
    cmdORNumber = twipsButton(fraPatInfo, QStringLiteral("..."), QRect(3680, 280, 400, 315));
    cmdORNumber->setToolTip(QStringLiteral("Find the receipt"));
    twipsLabel(fraPatInfo, QStringLiteral("Payee Name:"), QRect(180, 680, 1230, 285));
    lblPayee = twipsValueLabel(fraPatInfo, 1440, 660, 5600);
    twipsLabel(fraPatInfo, QStringLiteral("Total Charges:"), QRect(180, 1040, 1230, 285));
    lblTotal = twipsValueLabel(fraPatInfo, 1440, 1020, 2200, Qt::AlignRight);

    Frame1 = new QGroupBox(QStringLiteral("List Of Posted Medicines for CM"), this);
    setTwipsGeometry(Frame1, 120, 1560, 10335, 4800);
    flexMSEntry = new FlexGrid(Frame1);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    setTwipsGeometry(flexMSEntry, 120, 260, 10095, 4400);
    chargeGrid_ = new ChargeGrid(flexMSEntry, gridConfig());
    // Changes in the amount column refresh lblTotal through TotalCharges, with a leading space.
    chargeGrid_->bindTotals({colAmount}, [this] { lblTotal->setText(QStringLiteral(" ") + TotalCharges()); });

    cmdRemoveLine = twipsButton(this, QStringLiteral("Remove Line"), QRect(120, 6480, 1500, 375));
    cmdReprint = twipsButton(this, QStringLiteral("Reprint CM"), QRect(1740, 6480, 1500, 375));
    cmdPrintSave = twipsButton(this, QStringLiteral("Print/Save"), QRect(6600, 6480, 1200, 375));
    cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    cmdSave = twipsButton(this, QStringLiteral("Save"), QRect(7920, 6480, 1200, 375));
    cmdSave->setToolTip(QStringLiteral("Save Entry"));
    cmdClose = twipsButton(this, QStringLiteral("Close"), QRect(9240, 6480, 1200, 375));
    cmdClose->setToolTip(QStringLiteral("Close this Window"));
    // Tab goes from the number box to its look-up button and then into the grid.
    setTabOrder(txtORNumber, cmdORNumber);
    setTabOrder(cmdORNumber, flexMSEntry);
}

void frmReturnCash::connectHandlers() {
    connect(cmdORNumber, &QPushButton::clicked, this, &frmReturnCash::cmdORNumber_Click);
    connect(txtORNumber, &QLineEdit::returnPressed, this, &frmReturnCash::cmdORNumber_Click);
    connect(cmdRemoveLine, &QPushButton::clicked, this, &frmReturnCash::cmdRemoveLine_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmReturnCash::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmReturnCash::cmdPrintSave_Click);
    connect(cmdReprint, &QPushButton::clicked, this, &frmReturnCash::cmdReprint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmReturnCash::cmdClose_Click);
    // Entering a cell or focusing the grid re-evaluates whether the save buttons are enabled.
    connect(chargeGrid_, &ChargeGrid::cellEntered, this, [this](int, int) { enableSaveByRows(); });
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &frmReturnCash::enableSaveByRows);
    // An editor commit is dispatched by column in txtEntry_DblClick, and a look-up always goes to
    // the picker path.
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, [this](int, int, const QString&) { txtEntry_DblClick(); });
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, [this](int, int, const QString&) { cmdEntry_Click(); });
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, [this] { cmdClose->setFocus(Qt::OtherFocusReason); });
}

QLineEdit* frmReturnCash::txtEntry() const { return chargeGrid_->editor()->textBox(); }
QPushButton* frmReturnCash::cmdEntry() const { return chargeGrid_->editor()->lookupButton(); }

// The grid stays disabled until a receipt look-up runs. Reprint stays hidden until a save
// succeeds, and both save buttons wait for a savable grid.
void frmReturnCash::Form_Load() {
    unhandledErrorGuard([&] {
        chargeGrid_->layout();
        flexMSEntry->setFixedCols(0);  // the receipt column is a line's own cell
        const std::vector<int> widths = gridConfig().colWidths;
        for (int col = 0; col < kCols; ++col)
            flexMSEntry->setColWidth(col, widths[col]);
        flexMSEntry->setEnabled(false);
        chargeGrid_->pending().set(PendingGridMove::FirstFocus);
        cmdReprint->hide();
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
    });
}

// Print/Save and Save are always enabled together, following ChargeGrid::canSave.
void frmReturnCash::enableSaveByRows() {
    const bool savable = canSave();
    cmdPrintSave->setEnabled(savable);
    cmdSave->setEnabled(savable);
}

// Returns false when the procedure gives no recordset or an empty one. On a match, the number box
// is overwritten with the receipt's refnum and the payee label is filled.
bool frmReturnCash::GetItemToReplace(const QString& receiptNumber) {
    return generalProcedure(kReturnCashModule, QStringLiteral("GetItemToReplace"), [&] {
        const std::optional<Recordset> rs = SQLConnection().callProcedure(
            QStringLiteral("Pharma_GetProductToReplace"), {{QStringLiteral("@ORNumber"), receiptNumber}});
        if (!rs || rs->isEmpty())
            return false;
        txtORNumber->setText(rs->text(QStringLiteral("refnum")));
        lblPayee->setText(rs->text(QStringLiteral("PaymentFrom")));
        return true;
    });
}

// Sums the amount column of every line into lblTotal, using a format that differs from
// TotalCharges.
void frmReturnCash::TotalToReplace() {
    lblTotal->setText(Format(chargeGrid_->sumColumn(colAmount), QStringLiteral("#########.00")));
}

// The grid is enabled and cleared whether or not the receipt is found; only a found receipt locks
// the number box and refreshes the total. The editor then opens on row 1's code cell.
void frmReturnCash::cmdORNumber_Click() {
    unhandledErrorGuard([&] {
        const bool found = GetItemToReplace(txtORNumber->text());
        if (!found)
            MsgBox(QStringLiteral("Please Enter Valid OR Number."), vbInformation, QStringLiteral("Message"));
        else
            txtORNumber->setEnabled(false);
        flexMSEntry->setEnabled(true);
        // Row 0 holds the headers, so lines run from row 1.
        for (int row = 1; row < flexMSEntry->rows(); ++row)
            chargeGrid_->clearLine(row, 0, kCols - 1);
        chargeGrid_->setEditorText(QString());
        // The total follows the emptied grid, never the lines of an earlier receipt.
        if (found)
            TotalToReplace();
        flexMSEntry->setRow(1);
        flexMSEntry->setCol(colCode);
        flexMSEntry->setFocus(Qt::OtherFocusReason);
        chargeGrid_->openEditor();
    });
}

void frmReturnCash::cmdClose_Click() { close(); }

// Only the code column can produce a line. On the locked OR number column, chosen stays empty, so
// the commit is rejected at the end.
void frmReturnCash::cmdEntry_Click() {
    unhandledErrorGuard([&] {
        const int row = flexMSEntry->row();
        if (flexMSEntry->col() != colCode && flexMSEntry->col() != colORNumber) {
            chargeGrid_->rejectCommit();
            return;
        }
        QString chosen;
        if (flexMSEntry->col() == colCode) {
            // The receipt is looked up again from the box's trimmed text before the picker opens.
            // An unknown receipt rejects the commit.
            if (!GetItemToReplace(Trim(txtORNumber->text()))) {
                chargeGrid_->rejectCommit();
                return;
            }
            frmPostedOR picker(this);
            picker.ORNum = txtORNumber->text();
            picker.Search = chargeGrid_->editorText();
            showModal(picker);
            chosen = picker.ItemID;
            // A cancelled picker changes nothing on the line, which shows what it holds.
            if (chosen.isEmpty())
                chargeGrid_->setEditorText(flexMSEntry->textMatrix(row, colCode));
            if (!chosen.isEmpty()) {
                // The check spans every row, including the current one. Re-picking the item a line
                // already holds is therefore refused.
                if (isItemExists(picker.ORNum, picker.ItemID)) {
                    MsgBox(QStringLiteral("Item is already on the list!"), vbInformation);
                    chargeGrid_->rejectCommit();
                    return;
                }
                const auto put = [&](int col, const QString& text) { flexMSEntry->setTextMatrix(row, col, text); };
                // Discount and VAT are stored per unit and multiplied back in commitQuantity. For
                // example, a discount of 30 on 3 issued gives 10 per unit, and returning 2 of them
                // gives a discount of 20.
                const double issued = picker.Quantity;
                put(colORNumber, picker.ORNum);
                put(colCode, picker.ItemID);
                put(colDescription, picker.Description);
                put(colIssued, Text(issued));
                put(colUnitPrice, Text(picker.UnitPrice));
                put(colStock, picker.Balance);
                // Kept so that commitQuantity can cap the returnable quantity at issued minus
                // returned.
                put(colReturned, picker.ReturnedQuantity);
                put(colDiscountType, picker.DiscountType);
                // A line of no quantity has no per-unit figure; it is not expected from a paid receipt.
                put(colUnitDiscount, Text(issued != 0 ? picker.DiscountAmount / issued : 0.0));
                put(colUnitVAT, Text(issued != 0 ? picker.VatAmount / issued : 0.0));
                put(colVATExempt, picker.VatExempt ? QStringLiteral("Y") : QString());
                put(colDiscountRate, Text(picker.DiscountRate));
                // Its stock goes back where the sale took it from.
                SetLineLocation(*flexMSEntry, row, picker.ItemID, picker.LocationID);
                // The receipt the lines come from is the one the advise is printed for: the box is
                // fixed on it, as a look-up that found it fixes it.
                txtORNumber->setEnabled(false);
            }
        }
        // The quantity cell is reached only after a real pick has filled the description. Every
        // other path rejects the commit.
        if (!chosen.isEmpty() && !flexMSEntry->textMatrix(row, colDescription).isEmpty()) {
            chargeGrid_->setEditorText(QString());
            chargeGrid_->acceptCommit();  // on to the quantity
            return;
        }
        chargeGrid_->rejectCommit();
    });
}

// Matches on the receipt and item code pair, scanning data rows and stopping at the first hit.
bool frmReturnCash::isItemExists(const QString& receiptNumber, const QString& itemCode) const {
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        if (flexMSEntry->textMatrix(row, colORNumber) == receiptNumber && flexMSEntry->textMatrix(row, colCode) == itemCode)
            return true;
    return false;
}

bool frmReturnCash::ExcemptCol(int col) const { return chargeGrid_->isExempt(col); }

// Columns other than quantity, OR number and code neither accept nor reject the commit.
void frmReturnCash::txtEntry_DblClick() {
    unhandledErrorGuard([&] {
        const int col = flexMSEntry->col();
        if (col == colQuantity)
            commitQuantity();
        else if (col == colORNumber || col == colCode)
            cmdEntry_Click();
    });
}

// The checks run in order: whole number, then the available quantity, then a positive value. For
// example, with 10 issued and 3 returned, 7 are available: 8 is refused with the 7 shown, and 0
// passes the cap but fails as not positive. Amount, discount and VAT are each the per-unit cell
// times the quantity, so 4 at 12.50 gives 50.
void frmReturnCash::commitQuantity() {
    const int row = flexMSEntry->row();
    const QString text = chargeGrid_->editorText();
    if (HasFraction(Trim(text))) {
        ShowInfo(QStringLiteral("Invalid quantity because of the decimal."));
        chargeGrid_->rejectCommit();
        return;
    }
    const double q = adviseNumber(text);
    const double available = adviseNumber(flexMSEntry->textMatrix(row, colIssued)) -
                             adviseNumber(flexMSEntry->textMatrix(row, colReturned));
    if (q > available) {
        MsgBox(QStringLiteral("Qty returned should be less than or equal to ") + Text(available), vbInformation);
        chargeGrid_->rejectCommit();
        return;
    }
    if (!(q > 0)) {
        ShowInfo(QStringLiteral("Quantity is invalid."));
        chargeGrid_->rejectCommit();
        return;
    }
    const auto cell = [&](int col) { return adviseNumber(flexMSEntry->textMatrix(row, col)); };
    flexMSEntry->setTextMatrix(row, colAmount, FormatAmount(cell(colUnitPrice) * q));
    flexMSEntry->setTextMatrix(row, colDiscount, FormatAmount(cell(colUnitDiscount) * q));
    flexMSEntry->setTextMatrix(row, colVAT, FormatAmount(cell(colUnitVAT) * q));
    // The accepted quantity is written back as a whole number.
    chargeGrid_->acceptCommit(Format(q, QStringLiteral("#########0")));
    // In this format even when the amount is the one the receipt's look-up showed in its own.
    lblTotal->setText(QStringLiteral(" ") + TotalCharges());
}

// Does nothing while the grid has fewer than 4 rows. Otherwise it hides the editor, removes the
// current row and re-evaluates the save buttons.
void frmReturnCash::cmdRemoveLine_Click() {
    unhandledErrorGuard([&] {
        if (flexMSEntry->rows() < 4)
            return;
        chargeGrid_->hideEditor();
        flexMSEntry->removeItem(flexMSEntry->row());
        enableSaveByRows();
    });
}

bool frmReturnCash::BlankRow(int row) const { return chargeGrid_->isBlankRow(row); }

// SaveCM treats a count equal to rows() - 1 as a grid with no entries.
int frmReturnCash::BlankRows() const {
    int blank = 0;
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        blank += BlankRow(row) ? 1 : 0;
    return blank;
}

bool frmReturnCash::CanSaveRow(int row) const { return chargeGrid_->canSaveRow(row); }

bool frmReturnCash::canSave() const { return chargeGrid_->canSave(); }

// Lists the rows that have content but cannot be saved, for example "2, 5". The result is empty
// when every filled row is savable.
QString frmReturnCash::NoSaveRows() const {
    QStringList rows;
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        if (!BlankRow(row) && !CanSaveRow(row))
            rows << Str(row);
    return rows.join(QStringLiteral(", "));
}

QString frmReturnCash::TotalCharges() const { return chargeGrid_->columnTotal(colAmount); }

// The number box and its button are re-enabled so the next receipt can be looked up; the grid is
// emptied but left enabled.
void frmReturnCash::ClearAll() {
    generalProcedure(kReturnCashModule, QStringLiteral("ClearAll"), [&] {
        for (int row = 1; row < flexMSEntry->rows(); ++row)
            chargeGrid_->clearLine(row, 0, kCols - 1);
        cmdORNumber->setEnabled(true);
        txtORNumber->clear();
        lblPayee->clear();
        lblTotal->clear();
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        chargeGrid_->hideEditor();
        txtORNumber->setEnabled(true);
    });
}

} // namespace qx
