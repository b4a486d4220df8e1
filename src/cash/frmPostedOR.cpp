/*
 * Lists the lines of one paid pharmacy receipt and hands back the single line the user selects.
 * Each programmatic show runs Form_Load, which empties the grid and then loads the lines of ORNum
 * through a stored procedure. The grid has eight visible columns plus six zero-width ones that
 * carry the discount, VAT and location values read by handBack. Loading makes the searched line
 * current, enables Select Item and fills in the total. Selection applies checks in a fixed order:
 * heading, blank and credit-memo rows are ignored, fully returned lines are refused, pending
 * advises are shown, and the line is handed back only while the total is above zero. done clears
 * the outputs on every close except a hand-back.
 */
#include "cash/frmPostedOR.h"

#include "cash/frmUnpostedCreditAdvise.h"
#include "charging/CashReceipts.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/KeyCodes.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/QueryHelpers.h"
#include "shell/Session.h"
#include "shell/Switches.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qx {

namespace {

const QString kPostedORModule = QStringLiteral("frmPostedOR");
const QString kPharmacyRevenue = QStringLiteral("PH");

enum PostedORColumn {
    postedColTransDate, postedColRefnum, postedColCode, postedColDescription, postedColUnitPrice, postedColQuantity,
    postedColBalance, postedColAmount, postedColDiscountType, postedColDiscount, postedColVatAmount, postedColVatExempt,
    postedColDiscountRate, postedColLocation, kPostedORColumns
};

// A width of zero hides the last six columns. They exist only so that handBack can read their
// values back from the row.
const int kPostedORWidths[kPostedORColumns] = {2000, 1500, 1000, 3000, 1500, 1000, 1000, 1500, 0, 0, 0, 0, 0, 0};

} // namespace

frmPostedOR::frmPostedOR(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPostedOR"));
    setWindowTitle(QStringLiteral("Posted Medicines"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    fraInvoiceDetails = new QGroupBox(QStringLiteral("OR Details"), this);
    flexORDetails = new FlexGrid(fraInvoiceDetails);
    flexORDetails->setMinimumSize(760, 300);
    auto* frame = new QVBoxLayout(fraInvoiceDetails);
    frame->addWidget(flexORDetails);

    Label1 = new QLabel(QStringLiteral("Total Charges:"), this);
    lblTotal = new QLabel(this);
    cmdSelect = new QPushButton(QStringLiteral("&Select Item"), this);
    cmdSelect->setEnabled(false);
    cmdSelect->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addWidget(lblTotal);
    bottom->addStretch(1);
    bottom->addWidget(cmdSelect);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraInvoiceDetails, 1);
    layout->addLayout(bottom);

    connect(cmdSelect, &QPushButton::clicked, this, &frmPostedOR::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPostedOR::cmdCancel_Click);
    connect(flexORDetails, &FlexGrid::dblClick, this, &frmPostedOR::flexORDetails_DblClick);
    // The grid keeps the keys it reports; Enter on a line selects it, as the default button does.
    connect(flexORDetails, &FlexGrid::keyPress, this, [this](int& keyAscii) {
        if (keyAscii == keys::Return && cmdSelect->isEnabled()) {
            // Zeroing the key tells the grid that it has been handled, so it is not processed
            // again after the click.
            keyAscii = 0;
            cmdSelect->click();
        }
    });
    // Each highlight call runs inside eventHandler under the name of the grid event that triggered
    // it.
    const auto highlight = [this](bool on, const char* procedure) {
        eventHandler(kPostedORModule, QString::fromLatin1(procedure), [&] { SetGridHighlight(*flexORDetails, on); });
    };
    connect(flexORDetails, &FlexGrid::enterCell, this, [highlight] { highlight(true, "flexORDetails_EnterCell"); });
    connect(flexORDetails, &FlexGrid::gotFocus, this, [highlight] { highlight(true, "flexORDetails_GotFocus"); });
    connect(flexORDetails, &FlexGrid::leaveCell, this, [highlight] { highlight(false, "flexORDetails_LeaveCell"); });
    connect(flexORDetails, &FlexGrid::lostFocus, this, [highlight] { highlight(false, "flexORDetails_LostFocus"); });
}

// The grid loses the focus while the window is taken down; its handlers must not run on a window
// that is no longer whole.
frmPostedOR::~frmPostedOR() { flexORDetails->disconnect(this); }

void frmPostedOR::Form_Load() {
    eventHandler(kPostedORModule, QStringLiteral("Form_Load"), [this] {
        ClearORDetails();
        LoadORList(ORNum);
    });
}

void frmPostedOR::ClearORDetails() {
    generalProcedure(kPostedORModule, QStringLiteral("ClearORDetails"), [this] {
        flexORDetails->setRedraw(false);
        flexORDetails->clear();
        // The grid is left with a single blank data row. If the receipt has no lines, that row
        // stays, the total reads 0.00, and Select Item ignores the row because its code is empty.
        flexORDetails->setCols(4);
        flexORDetails->setFixedCols(0);
        flexORDetails->setRows(2);
        flexORDetails->setRedraw(true);
    });
}

void frmPostedOR::LoadORList(const QString& receiptNumber) {
    generalProcedure(kPostedORModule, QStringLiteral("LoadORList"), [&] {
        std::optional<Recordset> rs = SQLConnection().callProcedure(
            QStringLiteral("Pharma_LoadORDetails"),
            {{QStringLiteral("@ORNumber"), receiptNumber}, {QStringLiteral("@RevenueID"), kPharmacyRevenue}});
        FlexGrid& grid = *flexORDetails;
        grid.setFormatString(QStringLiteral(
            "<TransDate |<Refnum |<Code |<Product Description |<UniPrice |<Quantity |<Balance |<Amount"));
        grid.setCols(kPostedORColumns);
        for (int col = 0; col < kPostedORColumns; ++col)
            grid.setColWidth(col, kPostedORWidths[col]);
        grid.setRow(1);
        int line = 0;
        // An empty optional skips the loop entirely. Rows are added one at a time, and the first
        // line reuses the blank row left by ClearORDetails.
        for (; rs && !rs->eof(); rs->moveNext()) {
            ++line;
            if (grid.rows() < line + 1)
                grid.setRows(line + 1);
            // Numeric fields that are null read as 0, so blank prices and quantities show as 0 or
            // 0.00.
            const auto number = [&rs](const char* column) {
                return NullToDefault(rs->value(QString::fromLatin1(column)), 0);
            };
            grid.setTextMatrix(line, postedColTransDate, Text(rs->value(QStringLiteral("TransDate"))));
            grid.setTextMatrix(line, postedColRefnum, Text(rs->value(QStringLiteral("refnum"))));
            grid.setTextMatrix(line, postedColCode, Text(rs->value(QStringLiteral("Code"))));
            grid.setTextMatrix(line, postedColDescription, Text(rs->value(QStringLiteral("Product Description"))));
            grid.setTextMatrix(line, postedColUnitPrice, Format(number("UnitPrice"), QStringLiteral("0.00")));
            grid.setTextMatrix(line, postedColQuantity, Text(number("Quantity")));
            grid.setTextMatrix(line, postedColBalance, Text(number("Balance")));
            grid.setTextMatrix(line, postedColAmount, Format(number("Amount"), QStringLiteral("0.00")));
            grid.setTextMatrix(line, postedColDiscountType, Text(GetFieldValue(*rs, QStringLiteral("DiscountType"), QString())));
            grid.setTextMatrix(line, postedColDiscount, Text(GetFieldValue(*rs, QStringLiteral("Discount"), 0)));
            grid.setTextMatrix(line, postedColVatAmount, Text(GetFieldValue(*rs, QStringLiteral("VatAmount"), 0)));
            // The VAT-exempt flag is stored as "Y" or blank, and handBack turns only "Y" back into
            // true.
            grid.setTextMatrix(line, postedColVatExempt,
                               CBool(GetFieldValue(*rs, QStringLiteral("VatExempt"), false)) ? QStringLiteral("Y")
                                                                                             : QString());
            grid.setTextMatrix(line, postedColDiscountRate, Text(GetFieldValue(*rs, QStringLiteral("DiscountRate"), 0)));
            grid.setTextMatrix(line, postedColLocation, Text(GetFieldValue(*rs, QStringLiteral("LocationID"), QString())));
        }
        // Row 0 holds the headings: with it current, Select Item takes nothing.
        grid.setRow(searchedRow());
        cmdSelect->setEnabled(true);
        // TotalCharges also rewrites each Amount cell, so it has to run after every line has been
        // loaded.
        lblTotal->setText(QLatin1Char(' ') + TotalCharges());
    });
}

QString frmPostedOR::TotalCharges() {
    return generalProcedure(kPostedORModule, QStringLiteral("TotalCharges"), [this] {
        double total = 0;
        for (int row = 1; row < flexORDetails->rows(); ++row) {
            // Rows with an empty Amount add 0 and are rewritten as 0.00.
            const double amount = Val(flexORDetails->textMatrix(row, postedColAmount));
            flexORDetails->setTextMatrix(row, postedColAmount, Format(amount, QStringLiteral("0.00")));
            total += amount;
        }
        // The total has no thousands separator; for example, a total of 1234.5 shows as 1234.50
        // and an empty list shows as 0.00.
        return Format(total, QStringLiteral("###0.00"));
    });
}

double frmPostedOR::CheckReturnedQty(const QString& itemCode) {
    return generalProcedure(kPostedORModule, QStringLiteral("CheckReturnedQty"), [&] {
        // The figure is reset before the query, so if the lookup throws, an earlier line's
        // quantity is not left behind.
        ReturnedQuantity = QStringLiteral("0");
        // The receipt number is read from the current grid row, not from a parameter, so callers
        // must make the line current first, as cmdSelect_Click does.
        const QString receipt = Trim(flexORDetails->textMatrix(flexORDetails->row(), postedColRefnum));
        const double returned = ReceiptQuantityTakenBack(SQLConnection(), receipt, itemCode);
        ReturnedQuantity = Text(returned);
        return returned;
    });
}

bool frmPostedOR::CheckPendingCreditAdvise() {
    return generalProcedure(kPostedORModule, QStringLiteral("CheckPendingCreditAdvise"), [this] {
        const int row = flexORDetails->row();
        // An advise whose status is null or blank counts as pending, and LIMIT 1 turns the query
        // into an existence check: any row at all means yes.
        const Recordset rs = SQLConnection().query(
            QStringLiteral("SELECT 1 FROM billing.tbCashCreditAdvise WHERE COALESCE(TRIM(RecordStatus), '') = '' "
                           "AND ORNumber = ? AND ItemID = ? LIMIT 1"),
            {Trim(flexORDetails->textMatrix(row, postedColRefnum)), Trim(flexORDetails->textMatrix(row, postedColCode))});
        return !rs.eof();
    });
}

int frmPostedOR::searchedRow() const {
    // For example, a Search of " amx " becomes "AMX" and matches a code such as "amx500", because
    // both sides are upper-cased. Credit-memo rows are never chosen.
    const QString typed = Trim(Search).toUpper();
    if (typed.isEmpty())
        return 0;
    for (int row = 1; row < flexORDetails->rows(); ++row) {
        const QString refNum = Trim(flexORDetails->textMatrix(row, postedColRefnum));
        if (!refNum.startsWith(QLatin1String("CM")) &&
            Trim(flexORDetails->textMatrix(row, postedColCode)).toUpper().startsWith(typed))
            return row;
    }
    return 0;
}

void frmPostedOR::cmdSelect_Click() {
    eventHandler(kPostedORModule, QStringLiteral("cmdSelect_Click"), [this] {
        const int row = flexORDetails->row();
        if (row < 1)
            return;
        const QString code = Trim(flexORDetails->textMatrix(row, postedColCode));
        if (code.isEmpty())
            return;
        // A credit-memo line is already a return.
        if (Trim(flexORDetails->textMatrix(row, postedColRefnum)).startsWith(QLatin1String("CM")))
            return;
        // The returned quantity is rounded to a whole number first. For example, with 3 sold, a
        // return of 3 refuses the line, while 2.4 rounds to 2 and lets selection continue. A line
        // with nothing returned is never refused here.
        const double returned = Round(CheckReturnedQty(code), 0);
        if (ToDouble(flexORDetails->textMatrix(row, postedColQuantity)) <= returned && returned > 0) {
            MsgBox(QStringLiteral("All quantities have been returned!"), vbInformation);
            // Whether the advises are also shown for a fully returned line depends on pharma
            // switch "30".
            if (GetPharmaSwitch(QStringLiteral("30")))
                showLineAdvises(row);
            return;
        }
        // Pending advises are only shown to the user; selection goes on to the total check
        // afterwards.
        if (CheckPendingCreditAdvise()) {
            MsgBox(QStringLiteral("There are pending Credit Advises."), vbInformation);
            showLineAdvises(row);
        }
        // The total is read back from the label, which includes every listed row, so the receipt
        // as a whole decides whether a line can still be returned.
        if (Val(lblTotal->text()) > 0) {
            handBack(row);
            return;
        }
        // This message is reached only when the label's total is zero or below.
        MsgBox(QStringLiteral("Can't Process credit advise for the selected item. Total OR Amount is already equal to 0."),
               vbCritical, QStringLiteral("MESSAGE"));
    });
}

void frmPostedOR::flexORDetails_DblClick() {
    eventHandler(kPostedORModule, QStringLiteral("flexORDetails_DblClick"), [this] {
        const int row = flexORDetails->row();
        // Double-clicks on the heading row or on a blank line are ignored; any other line takes
        // the same path as Select Item.
        if (row >= 1 && !Trim(flexORDetails->textMatrix(row, postedColCode)).isEmpty())
            cmdSelect_Click();
    });
}

void frmPostedOR::cmdCancel_Click() {
    // reject ends in done, which clears every output member.
    eventHandler(kPostedORModule, QStringLiteral("cmdCancel_Click"), [this] { reject(); });
}

void frmPostedOR::showLineAdvises(int row) {
    // The advise window lives on the stack and is closed before this method returns, so the picker
    // stays open behind it.
    frmUnpostedCreditAdvise advises(this);
    advises.ItemID = Trim(flexORDetails->textMatrix(row, postedColCode));
    advises.ORNumber = Trim(flexORDetails->textMatrix(row, postedColRefnum));
    showModal(advises);
}

void frmPostedOR::handBack(int row) {
    const auto cell = [this, row](int col) { return flexORDetails->textMatrix(row, col); };
    ORNum = Trim(cell(postedColRefnum));
    ItemID = Trim(cell(postedColCode));
    Description = Trim(cell(postedColDescription));
    UnitPrice = ToDouble(cell(postedColUnitPrice));
    Quantity = CInt(ToDouble(cell(postedColQuantity)));
    Balance = Text(ToDouble(cell(postedColBalance)));
    DiscountType = cell(postedColDiscountType);
    DiscountAmount = ToDouble(cell(postedColDiscount));
    VatAmount = ToDouble(cell(postedColVatAmount));
    VatExempt = cell(postedColVatExempt) == QLatin1String("Y");
    DiscountRate = ToDouble(cell(postedColDiscountRate));
    LocationID = Trim(cell(postedColLocation));
    // The flag is raised only for the duration of accept, so done keeps the copied values. Any
    // later close finds it false and clears them again.
    handingBack_ = true;
    accept();
    handingBack_ = false;
}

void frmPostedOR::setEmptySelection() {
    ORNum.clear();
    ItemID.clear();
    LocationID.clear();
    Description.clear();
    Balance.clear();
    DiscountType.clear();
    Quantity = 0;
    UnitPrice = 0;
    DiscountAmount = 0;
    VatAmount = 0;
    DiscountRate = 0;
    VatExempt = false;
    // ReturnedQuantity is reset as well, so the figure from a refused line does not outlive the
    // close.
    ReturnedQuantity = QStringLiteral("0");
}

void frmPostedOR::done(int result) {
    // Close, Esc and the close box leave nothing chosen; only a hand-back closes with a line.
    if (!handingBack_)
        setEmptySelection();
    QDialog::done(result);
}

void frmPostedOR::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // As in the patient list, window-system shows such as a restore do not reload the receipt.
    if (!event->spontaneous())
        Form_Load();
}

} // namespace qx
