/*
 * Builds and runs the "Employee Medicines" dialog. The constructor lays out the header, the
 * request grid, the discount controls, the buttons and the legend, all in twips. It hands cell
 * editing to a ChargeGrid and type A/B discounts to a TypeABDiscounts; both call back into
 * showTotals. Form_Load resets the screen for a session and applies site-specific layout for the
 * site codes "QVH" and "NORVAX". The totals are always recomputed from the saveable grid lines,
 * and TotalCharges writes the discount label before showTotals reads it. Most handlers run inside
 * eventHandler or generalProcedure under this file's module name.
 */
#include "posting/frmEmployee.h"

#include "charging/ChargeEntryClosing.h"
#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "charging/PatientLookupBoxes.h"
#include "charging/TypeABDiscounts.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "posting/frmEmployeeList.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/UserLog.h"
#include "shell/WindowOpeners.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

namespace {
// The module name passed to every eventHandler and generalProcedure call in this file.
const QString kEmployeeModule = QStringLiteral("frmEmployee");

} // namespace

ChargeGridConfig frmEmployee::gridConfig(int gridWidth) {
    ChargeGridConfig c;
    c.cols = kCols;
    // Row 0 is the header, so the lines occupy rows 1 to 30.
    c.rows = kLines + 1;
    c.formatString = QStringLiteral(
        "<# |<Code |<Product Description |<Brand Name  |<UOM |<Dosage Frq. |>Quantity |>Stock |>Amount |<Remarks");
    // Columns 2 to 9 follow a twenty-third of the grid; the code column is a twentieth plus the
    // line-number column. Columns 20 and 21 keep the grid's default width.
    const int unit = static_cast<int>(Round(gridWidth / 23.0));
    const int lineCol = 300;
    c.colWidths = {lineCol, static_cast<int>(Round(gridWidth / 20.0 + lineCol)), 5 * unit, 4 * unit,
                   static_cast<int>(Round(1.5 * unit)), 2 * unit, 2 * unit, 2 * unit, 2 * unit, 5 * unit,
                   2000, 2000, 2000, 2000, 500, 500, 0, 500, 1000, 1000};
    c.numberLines = true;
    c.exemptCols = {colDescription, colStock, colAmount, colSeniorDiscount, colFixedPrice, colRateA, colBrand, colUOM};
    // The brand and unit columns carry a button and a spinner in the tables but are exempt, so
    // only the code column shows its button and its 20-character limit.
    c.editorKinds = {{colCode, 1}, {colBrand, 1}, {colUOM, 2}};
    c.maxLengths = {{colCode, 20}, {colBrand, 8}, {colUOM, 5}};
    // Only these two columns accept digits alone.
    c.digitsOnlyCols = {colQuantity, colAmount};
    c.rightWrapColumn = colQuantity;
    c.leftMinColumn = 0;
    c.loadTextOnEnterCell = true;
    c.saveTextCols = {colCode, colDosage};
    c.savePositiveCols = {colQuantity};
    return c;
}

// The build order matters. The grid must exist before buildDiscounts hands it to TypeABDiscounts,
// and buildButtons gives discounts_ its total labels, so it must follow buildDiscounts.
frmEmployee::frmEmployee(QWidget* parent) : QDialog(parent) {
    // The default writer goes to SaveUserLog; the member is public and can be replaced, and
    // cmdClearRow_Click checks that it is set before calling it.
    saveUserLog = [](const QString& activity) { SaveUserLog(activity); };
    setWindowTitle(QStringLiteral("Employee Medicines"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // This is the starting size; Form_Load may raise the height for the colour legend or the width
    // for the NORVAX price frame.
    setFixedSize(twipsToPixels(11700), twipsToPixels(kDesignedHeight));

    buildHeader();

    Frame1 = twipsPlaced(new QGroupBox(QStringLiteral("List of &Requests"), this), {120, 1860, 11460, 3840});
    flexMSEntry = twipsPlaced(new FlexGrid(this), {240, 2100, kGridWidth, 3480});
    chargeGrid_ = new ChargeGrid(flexMSEntry, gridConfig(kGridWidth));
    // Lines are entered one after another: no editor below a line without a code.
    chargeGrid_->editorBlocked = [this](int row, int) {
        // For example, row 3 gets no editor while row 2's code is empty; row 1 is never blocked.
        return row > 1 && flexMSEntry->textMatrix(row - 1, colCode).isEmpty();
    };

    buildDiscounts();
    buildButtons();
    // Which lines count depends on every cell of a line.
    chargeGrid_->bindTotals({}, [this] { showTotals(); });

    Frame4 = new ColorLegend(this);
    Frame4->setTitle(QStringLiteral("LEGEND: Grid Font Color"));
    Frame4->setGeometry(twipsToPixels(120, 7800, 11460, 585));

    // The item-entry helper is created after chargeGrid_ and discounts_ exist, and the form owns
    // it.
    itemEntry_ = std::make_unique<ManualItemEntry>(itemEntryConfig());

    connect(chargeGrid_, &ChargeGrid::cellEntered, this, &frmEmployee::flexMSEntry_EnterCell);
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &frmEmployee::flexMSEntry_GotFocus);
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, &frmEmployee::txtEntry_DblClick);
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, &frmEmployee::cmdEntry_Click);
    // Escape asks to close. If the close is refused and the window stays visible, focus moves to
    // the Exit button.
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, [this] {
        cmdClose_Click();
        if (isVisible())
            cmdClose->setFocus(Qt::OtherFocusReason);
    });

    // This numbers the lines and hides the zero-width columns; Form_Load and ClearAll run it
    // again.
    setGrid();
}

frmEmployee::~frmEmployee() = default;

void frmEmployee::buildHeader() {
    // Access keys are unique in the window: the buttons keep theirs (Alt+S, Alt+P, Alt+L, Alt+C,
    // Alt+X); the captions that shared a letter with them mark another of their letters.
    fraPatInfo = twipsPlaced(new QGroupBox(QStringLiteral("Pa&tient Information"), this), {120, 60, 11460, 1380});
    QWidget* f = fraPatInfo;
    // setBuddy makes the label's access key move focus to the OPD number box.
    twipsLabel(f, QStringLiteral("&OPD No."), {120, 300, 950, 315})->setBuddy(txtIDNum = twipsLineEdit(f, {1100, 300, 1400, 315}));
    cmdHospNum = twipsButton(f, QStringLiteral("..."), {2520, 300, 360, 315}, QStringLiteral("Find Patient"));
    lblPatInfo[0] = twipsBoxLabel(f, {3000, 300, 4880, 315});
    twipsLabel(f, QStringLiteral("Hospital No."), {8000, 300, 1040, 315});
    lblPatInfo[1] = twipsBoxLabel(f, {9060, 300, 1270, 315});
    twipsLabel(f, QStringLiteral("Sex"), {120, 660, 950, 315});
    lblPatInfo[2] = twipsBoxLabel(f, {1100, 660, 500, 315});
    twipsLabel(f, QStringLiteral("Age"), {1700, 660, 400, 315});
    lblPatInfo[3] = twipsBoxLabel(f, {2130, 660, 750, 315});
    twipsLabel(f, QStringLiteral("Acco&unt No."), {3000, 660, 1050, 315})
        ->setBuddy(txtAcctNum = twipsLineEdit(f, {4080, 660, 1200, 315}));
    cmdAcctNum = twipsButton(f, QStringLiteral("..."), {5300, 660, 360, 315});
    lblAccount[0] = twipsBoxLabel(f, {5700, 660, 4330, 315});
    lblDateEmployedCaption = twipsLabel(f, QStringLiteral("Date Employed"), {120, 1020, 1300, 315});
    lblAccount[1] = twipsBoxLabel(f, {1430, 1020, 1270, 315});
    // The date-employed caption and its value start hidden.
    lblDateEmployedCaption->hide();
    lblAccount[1]->hide();
    twipsLabel(f, QStringLiteral("Charge Slip"), {8000, 1020, 1040, 315});
    lblAccount[2] = twipsBoxLabel(f, {9060, 1020, 1270, 315});
    chkFringe = twipsPlaced(new QCheckBox(QStringLiteral("Fringe Benefit?"), f), {3000, 1020, 1800, 315});

    lblCreditLimit = twipsLabel(this, QStringLiteral("Credit Limit:"), {120, 1480, 1100, 315});
    lblCredit = twipsBoxLabel(this, {1250, 1480, 1300, 315});
    lblCreditTotal = twipsLabel(this, QStringLiteral("Total Medicine Charges:"), {2680, 1480, 2040, 315});
    lblTotalCredit = twipsBoxLabel(this, {4750, 1480, 1300, 315});
    // The credit figures start hidden; Form_Load shows them only when the site code is "QVH".
    for (QLabel* l : {lblCreditLimit, lblCredit, lblCreditTotal, lblTotalCredit})
        l->hide();

    for (QWidget* box : std::initializer_list<QWidget*>{txtIDNum, txtAcctNum, cmdHospNum, cmdAcctNum})
        connect(new ControlEvents(box), &ControlEvents::gotFocus, this, &frmEmployee::hideCellEditor);
    connect(cmdHospNum, &QPushButton::clicked, this, &frmEmployee::cmdHospNum_Click);
    connect(cmdAcctNum, &QPushButton::clicked, this, &frmEmployee::cmdAcctNum_Click);
    connect(new ControlEvents(txtIDNum), &ControlEvents::keyPress, this, &frmEmployee::txtIDNum_KeyPress);
    connect(new ControlEvents(txtAcctNum), &ControlEvents::keyPress, this, &frmEmployee::txtAcctNum_KeyPress);
    // The handler runs on every change of the value, by the user or by the code.
    connect(chkFringe, &QCheckBox::stateChanged, this, [this] { chkFringe_Click(); });
    // The box stays editable for the next look-up; left edited, it shows the account charged again.
    KeepBoxOnLoadedPatient(*txtAcctNum, cmdAcctNum, [this] { return loadedAccount_; });
}

void frmEmployee::buildDiscounts() {
    // Tells the discount helper which grid columns hold the amount, the senior mark, the discount
    // and the gross.
    discounts_ = new TypeABDiscounts(this, flexMSEntry,
                                     {.amount = colAmount, .mark = colSeniorDiscount, .discount = colDiscount, .gross = colGross});
    // The helper reads totals through TotalCharges and asks for a refresh through showTotals, so
    // both paths produce the same figures.
    discounts_->totalCharges = [this] { return TotalCharges(); };
    discounts_->totalsChanged = [this] { showTotals(); };
    discounts_->setPolicy(discountPolicy());
    // These are aliases for controls that discounts_ created, so the rest of the screen can use
    // its own names for them.
    chkTypeA = discounts_->chkTypeA;
    chkTypeB = discounts_->chkTypeB;
    TypeA = discounts_->TypeA;
    TypeB = discounts_->TypeB;
    cmbA = discounts_->cmbA;
    cmbB1 = discounts_->cmbB1;
    cmbB2 = discounts_->cmbB2;
    cmdApplyA = discounts_->cmdApplyA;
    cmdApplyB = discounts_->cmdApplyB;
    txtDiscount = discounts_->txtDiscount;
    // The box also shows "0.00".
    txtDiscount->setMaxLength(32767);

    lblDiscountCaption = twipsLabel(this, QStringLiteral("Discou&nt"), {120, 5780, 800, 315});
    twipsPlaced(txtDiscount, {950, 5780, 700, 315});
    lblDiscountCaption->setBuddy(txtDiscount);
    lblPercent = twipsLabel(this, QStringLiteral("%"), {1680, 5780, 200, 315});
    // This starts at "0"; Form_Load later sets it to "0.00".
    txtDiscount->setText(QStringLiteral("0"));
    twipsPlaced(chkTypeA, {2000, 5780, 1700, 315});
    twipsPlaced(TypeA, {2000, 6100, 3300, 500});
    twipsPlaced(cmbA, {60, 120, 2300, 315});
    twipsPlaced(cmdApplyA, {2420, 120, 800, 315});
    twipsPlaced(chkTypeB, {5400, 5780, 1700, 315});
    twipsPlaced(TypeB, {5400, 6100, 4200, 500});
    twipsPlaced(discounts_->lbl1, {60, 120, 250, 315});
    twipsPlaced(discounts_->lbl2, {1860, 120, 250, 315});
    twipsPlaced(cmbB1, {320, 120, 1500, 315});
    twipsPlaced(cmbB2, {2120, 120, 1200, 315});
    twipsPlaced(cmdApplyB, {3360, 120, 800, 315});
    // Runs after every discount control has been placed.
    connectDiscounts();

    // Wider than designed, so that "Out-Patient Selling Price" shows whole; the window grows to
    // hold it where the frame is shown.
    Frame5 = twipsPlaced(new QGroupBox(QStringLiteral("Price Basis"), this), {9700, 5720, 2760, 900});
    optUnitCost = twipsPlaced(new QRadioButton(QStringLiteral("Unit Cost"), Frame5), {60, 220, 1700, 300});
    optIN = twipsPlaced(new QRadioButton(QStringLiteral("Out-Patient Selling Price"), Frame5), {60, 540, 2640, 300});
    // setChecked does not emit clicked, so optUnitCost_Click does not run here.
    optUnitCost->setChecked(true);
    // Hidden unless Form_Load finds the site code "NORVAX".
    Frame5->hide();
    connect(optIN, &QRadioButton::clicked, this, &frmEmployee::optIN_Click);
    connect(optUnitCost, &QRadioButton::clicked, this, &frmEmployee::optUnitCost_Click);
}

void frmEmployee::buildButtons() {
    twipsLabel(this, QStringLiteral("Gross "), {120, 6700, 600, 315});
    lblGross = twipsBoxLabel(this, {750, 6700, 1300, 315});
    twipsLabel(this, QStringLiteral("Discount"), {2150, 6700, 800, 315});
    lblDiscount = twipsBoxLabel(this, {2980, 6700, 1300, 315});
    twipsLabel(this, QStringLiteral("Net Amt."), {4380, 6700, 800, 315});
    lblNet = twipsBoxLabel(this, {5210, 6700, 1300, 315});
    for (QLabel* l : {lblGross, lblDiscount, lblNet})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The helper writes to the same three labels that showTotals fills.
    discounts_->lblGross = lblGross;
    discounts_->lblDiscount = lblDiscount;
    discounts_->lblNet = lblNet;
    lblMDRP = twipsLabel(this, QStringLiteral("MDRP"), {6600, 6700, 700, 315});
    lblMDRP->setAlignment(Qt::AlignCenter);
    lblMDRP->setAutoFillBackground(true);
    QPalette pink = lblMDRP->palette();
    pink.setColor(QPalette::Window, toQColor(0xFF80FF));
    lblMDRP->setPalette(pink);

    cmdClearRow = twipsButton(this, QStringLiteral("&Cancel Request"), {120, 7150, 1500, 450}, QStringLiteral("Cancel Request"));
    cmdPosted = twipsButton(this, QStringLiteral("&List of Posted Medicines"), {1700, 7150, 2700, 450}, QStringLiteral("Posted Mediciines"));
    cmdSave = twipsButton(this, QStringLiteral("&Save"), {6700, 7150, 1250, 450}, QStringLiteral("Save Entry"));
    cmdPrintSave = twipsButton(this, QStringLiteral("Save and &Print"), {8030, 7150, 1600, 450}, QStringLiteral("Print/Save Entry"));
    cmdClose = twipsButton(this, QStringLiteral("E&xit"), {9710, 7150, 1250, 450}, QStringLiteral("Close this Window"));

    connect(cmdClearRow, &QPushButton::clicked, this, &frmEmployee::cmdClearRow_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &frmEmployee::cmdPosted_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEmployee::cmdClose_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEmployee::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmEmployee::cmdPrintSave_Click);
}

// The editor's text box and lookup button belong to the grid's cell editor, not to the form.
QLineEdit* frmEmployee::txtEntry() const { return chargeGrid_->editor()->textBox(); }
QPushButton* frmEmployee::cmdEntry() const { return chargeGrid_->editor()->lookupButton(); }

void frmEmployee::Form_Load() {
    eventHandler(kEmployeeModule, QStringLiteral("Form_Load"), [&] {
        Connection& con = SQLConnection();
        // Reset to true on every load.
        skipMDRPDiscount_ = true;
        if (gShowColorAntibioticClass) {
            // The window grows to kColorCodedHeight so that the legend, filled from the database,
            // is visible.
            setFixedHeight(twipsToPixels(kColorCodedHeight));
            Frame4->fill(con);
        }
        setGrid();
        chargeGrid_->pending().clearAll();
        // Pending grid moves from an earlier session are dropped, and a first-focus move is
        // queued.
        chargeGrid_->pending().set(PendingGridMove::FirstFocus);
        // The save and cancel buttons stay disabled until entering or focusing the grid recomputes
        // them.
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        cmdClearRow->setEnabled(false);
        txtAcctNum->setEnabled(true);
        cmdAcctNum->setEnabled(true);
        txtDiscount->setEnabled(false);
        newPatient_ = false;
        TypeA->setEnabled(false);
        TypeB->setEnabled(false);
        cmdApplyA->setEnabled(false);
        cmdApplyB->setEnabled(false);
        // The lists are reloaded on every load and end up on their first entry.
        loadDiscountLists();
        txtDiscount->setText(QStringLiteral("0.00"));
        // At "QVH", type A and the percentage box are hidden and the credit figures are shown.
        if (gSiteCode == QLatin1String("QVH")) {
            for (QWidget* w : std::initializer_list<QWidget*>{TypeA, chkTypeA, txtDiscount, lblDiscountCaption, lblPercent})
                w->hide();
            for (QLabel* l : {lblCreditLimit, lblCredit, lblCreditTotal, lblTotalCredit})
                l->show();
        }
        if (gSiteCode == QLatin1String("NORVAX")) {
            // 9700 + 2760 + 120 = 12580 twips: the price frame's left edge plus its width plus a
            // margin.
            setFixedWidth(twipsToPixels(9700 + 2760 + 120));
            Frame5->show();
        }
    });
}

void frmEmployee::loadDiscountLists() {
    // Both type-B lists offer the type-A rates; type A starts on an empty entry.
    Recordset rs = SQLConnection().query(QStringLiteral("SELECT Discount, DiscountCode, DiscountName FROM tbPharmaDiscounts "
                                                        "WHERE TypeA = 1 ORDER BY Discount DESC"));
    for (QComboBox* list : {cmbA, cmbB1, cmbB2})
        list->clear();
    cmbA->addItem(QString());
    for (; !rs.eof(); rs.moveNext()) {
        // The rate as the server writes a money value into six characters ("20.00").
        const QString rate = Left(Format(rs.number(QStringLiteral("Discount")), QStringLiteral("0.00")), 6) + u'%';
        const QString name = rs.text(QStringLiteral("DiscountName"));
        // Every entry keeps its row's code, which its discount goes to billing under.
        const QString code = Trim(rs.text(QStringLiteral("DiscountCode")));
        // The displayed text keeps the untrimmed code, while the stored item data is trimmed.
        cmbA->addItem(rate + QStringLiteral(" | ") + rs.text(QStringLiteral("DiscountCode")) + QStringLiteral(" | ") + name, code);
        cmbB1->addItem(rate + u' ' + name, code);
        cmbB2->addItem(rate + u' ' + name, code);
    }
    for (QComboBox* list : {cmbA, cmbB1, cmbB2})
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void frmEmployee::setGrid() {
    chargeGrid_->layout();
    // Runs after layout() so that these three columns end at width 0 every time.
    flexMSEntry->setColWidth(colMDRP, 0);
    flexMSEntry->setColWidth(colUnitCost, 0);
    flexMSEntry->setColWidth(colBoxRateTaken, 0);
    for (int row = 1; row < flexMSEntry->rows(); ++row)
        flexMSEntry->setTextMatrix(row, colLine, QLatin1Char(' ') + QString::number(row));
    flexMSEntry->setRow(1);
    flexMSEntry->setCol(colCode);
}

void frmEmployee::PutTextBox(int intRow, int intCol, double sngWhichCtrl, int intMax) {
    chargeGrid_->putTextBox(intRow, intCol, sngWhichCtrl, intMax);
}

bool frmEmployee::ExcemptCol(int col) const { return chargeGrid_->isExempt(col); }

bool frmEmployee::BlankRow(int intRow) const {
    // The generalProcedure wrapper returns whatever the grid's check returns.
    return generalProcedure(kEmployeeModule, QStringLiteral("BlankRow"), [&] { return chargeGrid_->isBlankRow(intRow); });
}

bool frmEmployee::CanSaveRow(int intRow) const {
    return generalProcedure(kEmployeeModule, QStringLiteral("CanSaveRow"), [&] { return chargeGrid_->canSaveRow(intRow); });
}

bool frmEmployee::canSave() const {
    return generalProcedure(kEmployeeModule, QStringLiteral("canSave"), [&] { return chargeGrid_->canSave(); });
}

// Only saveable lines count. For example, amounts 100 and 50 with discounts 10 and 0 return
// "150.00" and write "10.00" to lblDiscount. A total of 0 gives "0.00".
QString frmEmployee::TotalCharges() {
    return generalProcedure(kEmployeeModule, QStringLiteral("TotalCharges"), [&] {
        double total = 0;
        double discount = 0;
        for (int row = 1; row < flexMSEntry->rows(); ++row) {
            if (!chargeGrid_->canSaveRow(row))
                continue;
            total += Val(flexMSEntry->textMatrix(row, colAmount));
            discount += lineDiscount(row) + boxDiscount(row);
        }
        lblDiscount->setText(Format(discount, QStringLiteral("#########0.00")));
        return Format(total, QStringLiteral("######0.00"));
    });
}

double frmEmployee::lineDiscount(int row) const {
    const QString discount = Trim(flexMSEntry->textMatrix(row, colDiscount));
    // A discount typed or set on the line takes precedence and is rounded to the centavo.
    if (!discount.isEmpty())
        return Round(Val(discount), 2);
    // The unit-cost basis charges the unit cost and leaves the rest of the gross as discount.
    if (gSiteCode == QLatin1String("NORVAX") && optUnitCost->isChecked())
        return Round(Val(flexMSEntry->textMatrix(row, colGross)) - Val(flexMSEntry->textMatrix(row, colAmount)), 2);
    return 0;
}

// One figure everywhere: the labels, the save and the slip all take the lines' charges and
// discounts; a percentage the box put into a senior line's price is shown as that line's discount.
void frmEmployee::showTotals() {
    // TotalCharges must run first, because it writes the lblDiscount text that the next line
    // reads.
    const double net = Val(TotalCharges());
    const double discount = Val(lblDiscount->text());
    const QString pattern = QStringLiteral("#####00.00");
    lblNet->setText(QLatin1Char(' ') + Format(net, pattern));
    lblDiscount->setText(QLatin1Char(' ') + Format(discount, pattern));
    // For example, a net of 150 and a discount of 10 show a gross of 160.00; a net of 5 shows as
    // "05.00".
    lblGross->setText(QLatin1Char(' ') + Format(net + discount, pattern));
}

void frmEmployee::ClearAll() {
    generalProcedure(kEmployeeModule, QStringLiteral("ClearAll"), [&] {
        for (QLabel* label : lblPatInfo)
            label->clear();
        setGrid();
        txtIDNum->clear();
        // The banner's visit is cleared along with the box.
        shownVisit_.clear();
        txtAcctNum->clear();
        loadedAccount_.clear();
        txtDiscount->setText(QStringLiteral("0"));
        for (QLabel* label : lblAccount)
            label->clear();
        for (QLabel* label : {lblGross, lblDiscount, lblNet})
            label->clear();
        // Clears the editor as well, so no old text stays in the cell editor for the next patient.
        chargeGrid_->setEditorText(QString());
        // The next patient starts with no discount type of the last one.
        chkTypeA->setChecked(false);
        chkTypeB->setChecked(false);
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        chargeGrid_->hideEditor();
        // The next save will not register a new visit unless a patient is taken again.
        newPatient_ = false;
    });
}

void frmEmployee::cmdClearRow_Click() {
    eventHandler(kEmployeeModule, QStringLiteral("cmdClearRow_Click"), [&] {
        const int row = flexMSEntry->row();
        // Blank rows are never asked about or removed.
        if (!BlankRow(row) && MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion + vbYesNo) == vbYes) {
            // The log is written before the line is removed, while its code can still be read.
            if (saveUserLog)
                saveUserLog(QStringLiteral("Cancelled Request ItemID# : ") + Trim(flexMSEntry->textMatrix(row, colCode)) +
                            QStringLiteral(" |  under Patient : ") + Trim(lblPatInfo[0]->text()));
            chargeGrid_->removeLine(row, colCode);
            cmdClearRow->setEnabled(false);
            chargeGrid_->hideEditor();
            chargeGrid_->setEditorText(QString());
            if (flexMSEntry->isEnabled())
                flexMSEntry->setFocus(Qt::OtherFocusReason);
        }
        // The cursor goes back to row 1 whatever the answer was.
        flexMSEntry->setRow(1);
    });
}

void frmEmployee::cmdPosted_Click() {
    eventHandler(kEmployeeModule, QStringLiteral("cmdPosted_Click"), [&] {
        // Opens the posted list for the trimmed visit number, which is passed as IDNum.
        OpenWindow(QStringLiteral("frmListPostedOP"), {{QStringLiteral("IDNum"), Trim(txtIDNum->text())}});
    });
}

void frmEmployee::cmdClose_Click() {
    // close() goes through closeEvent, which may keep the window open.
    eventHandler(kEmployeeModule, QStringLiteral("cmdClose_Click"), [&] { close(); });
}

void frmEmployee::optIN_Click() {
    eventHandler(kEmployeeModule, QStringLiteral("optIN_Click"), [&] {
        TypeA->show();
        chkTypeA->setChecked(false);
        chkTypeA->show();
        txtDiscount->setText(QStringLiteral("0"));
        ApplyPrice();
        // Unlike the unit-cost handler, this one also removes the lines' discounts.
        RemoveDiscounts();
        showTotals();
    });
}

void frmEmployee::optUnitCost_Click() {
    eventHandler(kEmployeeModule, QStringLiteral("optUnitCost_Click"), [&] {
        TypeA->hide();
        chkTypeA->setChecked(false);
        chkTypeA->hide();
        txtDiscount->setText(QStringLiteral("0"));
        ApplyPrice();
        showTotals();
    });
}

void frmEmployee::flexMSEntry_EnterCell() {
    eventHandler(kEmployeeModule, QStringLiteral("flexMSEntry_EnterCell"), [&] {
        // The save buttons follow canSave, and cancel is enabled only on a non-blank row.
        enableSaveButtons();
        cmdClearRow->setEnabled(!BlankRow(flexMSEntry->row()));
    });
}

void frmEmployee::flexMSEntry_GotFocus() {
    eventHandler(kEmployeeModule, QStringLiteral("flexMSEntry_GotFocus"), [&] {
        cmdClearRow->setEnabled(!BlankRow(flexMSEntry->row()));
        enableSaveButtons();
    });
}

void frmEmployee::enableSaveButtons() {
    // Both save buttons are enabled or disabled together.
    const bool savable = canSave();
    cmdPrintSave->setEnabled(savable);
    cmdSave->setEnabled(savable);
}

void frmEmployee::hideCellEditor() { chargeGrid_->hideEditor(); }

// Routes Escape and any reject through close(), so closeEvent runs instead of the dialog just
// being hidden.
void frmEmployee::reject() { close(); }

void frmEmployee::closeEvent(QCloseEvent* event) {
    // The shared closing routine decides whether the window may close, using this module's name
    // and grid.
    CloseChargeEntryWindow(*this, event, kEmployeeModule, *chargeGrid_, {});
}

} // namespace qx
