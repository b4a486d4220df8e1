/*
 * Builds and runs the out-patient manual posting dialog. The constructor lays out the patient
 * header, the item grid, a hidden discount panel, the buttons and a colour legend. It then wires
 * the grid's signals to the handlers here. Form_Load resets the visit state and fills the banner
 * from the OPD record when a patient ID was set. The save buttons start disabled and are
 * re-enabled by enableSaveButtons whenever the grid gains focus or a cell is entered. Row checks
 * and totals are delegated to ChargeGrid under generalProcedure, and button handlers run under
 * eventHandler, each tagged with kEntryOPModule and the routine's name for error reports.
 */
#include "posting/frmEntryOP.h"

#include "charging/ChargeEntryClosing.h"
#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "charging/PatientLookupBoxes.h"
#include "charging/TypeABDiscounts.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/UserLog.h"
#include "shell/WindowOpeners.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace qx {

namespace {
// Module name given to eventHandler and generalProcedure so that errors name this screen.
const QString kEntryOPModule = QStringLiteral("frmEntryOP");

// Auto-fill is switched on first, because a label does not paint its window role without it.
void paintBack(QLabel* label, ColorValue color) {
    label->setAutoFillBackground(true);
    paintRole(label, QPalette::Window, color);
}
} // namespace

// Uses 18 columns and kLines + 1 rows, so row 0 holds the headings and rows 1 to 30 hold the
// lines.
ChargeGridConfig frmEntryOP::gridConfig(int gridWidth) {
    ChargeGridConfig c;
    c.cols = 18;
    c.rows = kLines + 1;
    c.formatString = QStringLiteral(
        "<# |<Code |<Product Description |<Brand Name  |<UOM |<Dosage Frq. |>Quantity |>Stock |>Amount |<Remarks");
    // Columns 2 to 9 follow a twenty-third of the grid; the code column alone is a twentieth
    // plus the line-number column.
    const int unit = static_cast<int>(Round(gridWidth / 23.0));
    const int lineCol = 300;
    // Worked for kGridWidth 11220: unit = Round(487.8) = 488 and the code column = Round(561 +
    // 300) = 861. Columns 10 to 15 have width 0 and stay hidden behind the ten visible headings,
    // and the fixed-charge and posted columns get 500 each.
    c.colWidths = {lineCol, static_cast<int>(Round(gridWidth / 20.0 + lineCol)), 5 * unit, 4 * unit, unit, 2 * unit,
                   2 * unit, 2 * unit, 2 * unit, 5 * unit, 0, 0, 0, 0, 0, 0, 500, 500};
    c.numberLines = true;
    c.exemptCols = {colLine, colDescription, colBrand, colUOM, colStock, colAmount, colFixedCharge, colPosted};
    c.editorKinds = {{colCode, 1}, {colBrand, 1}, {colUOM, 2}, {colDosage, 14}};
    // The screen's length table (code 20, brand 8, UOM 5) is handed to the editor and never
    // applied, so the editor takes any length here.
    c.digitsOnlyCols = {colQuantity, colAmount};
    c.rightWrapColumn = colQuantity;
    c.leftMinColumn = colCode;
    c.loadTextOnEnterCell = true;
    // These two lists give CanSaveRow its rule: code and dosage must hold text, and quantity and
    // amount must be above 0.
    c.saveTextCols = {colCode, colDosage};
    c.savePositiveCols = {colQuantity, colAmount};
    return c;
}

frmEntryOP::frmEntryOP(QWidget* parent) : QDialog(parent) {
    // The default log writer calls SaveUserLog. cmdClearRow_Click tests the function before
    // calling it, so it may be emptied.
    saveUserLog = [](const QString& activity) { SaveUserLog(activity); };
    setWindowTitle(QStringLiteral("Manual Posting ( OUT-PATIENT )"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Width and height are fixed from twips. Form_Load may grow the height to show the legend.
    setFixedSize(twipsToPixels(11700), twipsToPixels(kDesignedHeight));

    buildHeader();

    Frame1 = new QGroupBox(QStringLiteral("&Request List"), this);
    Frame1->setGeometry(twipsToPixels(120, 2040, 11460, 4320));
    grdItemList = new FlexGrid(this);
    grdItemList->setGeometry(twipsToPixels(240, 2280, kGridWidth, 3960));
    chargeGrid_ = new ChargeGrid(grdItemList, gridConfig(kGridWidth));

    // discounts_ is created before buildButtons, which hands it the totals labels. chargeGrid_
    // must exist too, since buildButtons binds the totals on it.
    discounts_ = new TypeABDiscounts(this, grdItemList, {});
    // The discount panel reads the gross through this callback, so it always sees the grid's
    // current amount total.
    discounts_->totalCharges = [this] { return TotalCharges(); };
    // Laid out and never shown on this screen: no discount applies and the percentage stays 0.
    for (QWidget* w : std::initializer_list<QWidget*>{discounts_->chkTypeA, discounts_->chkTypeB, discounts_->TypeA,
                                                       discounts_->TypeB, discounts_->txtDiscount})
        w->hide();

    buildButtons();

    Frame4 = new ColorLegend(this);
    Frame4->setTitle(QStringLiteral("LEGEND - Grid Font Color"));
    // At y 7460 the legend lies below the designed height of 7400, so it is out of view until
    // Form_Load grows the window.
    Frame4->setGeometry(twipsToPixels(120, 7460, 11460, 660));

    tmrPrice = new QTimer(this);
    // The timer fires tmrPrice_Timer every second while it runs. closeEvent stops it.
    tmrPrice->setInterval(1000);
    connect(tmrPrice, &QTimer::timeout, this, &frmEntryOP::tmrPrice_Timer);

    // Built last among the parts, from itemEntryConfig, once the grid and discount panel it works
    // with exist.
    itemEntry_ = std::make_unique<ManualItemEntry>(itemEntryConfig());

    connect(chargeGrid_, &ChargeGrid::cellEntered, this, &frmEntryOP::grdItemList_EnterCell);
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &frmEntryOP::grdItemList_GotFocus);
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, &frmEntryOP::txtEntry_DblClick);
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, &frmEntryOP::cmdEntry_Click);
    connect(chargeGrid_, &ChargeGrid::cellDoubleClicked, this, &frmEntryOP::grdItemList_DblClick);
    // Escape on the grid asks to close. If the close was refused and the window is still visible,
    // focus moves to Exit.
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, [this] {
        cmdClose_Click();
        if (isVisible())
            cmdClose->setFocus(Qt::OtherFocusReason);
    });
    // Entering the percentage box hides the grid's cell editor, so the editor does not stay open
    // over a cell that has lost focus.
    connect(discounts_, &TypeABDiscounts::percentageFocused, this, &frmEntryOP::hideCellEditor);
    connect(discounts_, &TypeABDiscounts::returnToGrid, this,
            [this] { grdItemList->setFocus(Qt::OtherFocusReason); });

    // Lays out the grid and leaves the cursor on row 1, Code.
    setGrid();
}

void frmEntryOP::buildHeader() {
    fraPatInfo = new QGroupBox(QStringLiteral("Pa&tient Information"), this);
    fraPatInfo->setGeometry(twipsToPixels(120, 60, 11460, 1500));
    QWidget* f = fraPatInfo;

    // The buddy lets the "&OPD No." mnemonic move focus to txtIDNum.
    twipsLabel(f, QStringLiteral("&OPD No."), {120, 300, 950, 315})->setBuddy(txtIDNum = twipsLineEdit(f, {1100, 300, 1400, 315}));
    cmdHospNum = twipsButton(f, QStringLiteral("..."), {2520, 300, 360, 315}, QStringLiteral("Find Patient"));
    twipsLabel(f, QStringLiteral("Name"), {3000, 300, 550, 315});
    // The lblPatInfo slots are 0 name, 1 hospital number, 2 sex and 3 age. Form_Load and ClearAll
    // rely on this order.
    lblPatInfo[0] = twipsBoxLabel(f, {3580, 300, 4300, 315});
    twipsLabel(f, QStringLiteral("Hosp. #"), {8000, 300, 700, 315});
    lblPatInfo[1] = twipsBoxLabel(f, {8730, 300, 1300, 315});
    twipsLabel(f, QStringLiteral("Sex"), {120, 660, 950, 315});
    lblPatInfo[2] = twipsBoxLabel(f, {1100, 660, 500, 315});
    twipsLabel(f, QStringLiteral("Age"), {1700, 660, 400, 315});
    lblPatInfo[3] = twipsBoxLabel(f, {2130, 660, 750, 315});
    twipsLabel(f, QStringLiteral("&Account No."), {3000, 660, 1050, 315})
        ->setBuddy(txtAcctNum = twipsLineEdit(f, {4080, 660, 1200, 315}));
    cmdAcctNum = twipsButton(f, QStringLiteral("..."), {5300, 660, 360, 315});
    lblAccount = twipsBoxLabel(f, {5700, 660, 4330, 315});
    twipsLabel(f, QStringLiteral("&Doctor's Code"), {120, 1020, 1200, 315})
        ->setBuddy(txtDocCode = twipsLineEdit(f, {1340, 1020, 1160, 315}));
    cmdDocCode = twipsButton(f, QStringLiteral("..."), {2520, 1020, 360, 315});
    lblDoctor = twipsBoxLabel(f, {3000, 1020, 4880, 315});
    twipsLabel(f, QStringLiteral("Charge Slip"), {7950, 1020, 990, 315});
    lblChargeSlip = twipsBoxLabel(f, {8960, 1020, 1370, 315});
    // The charge account always comes from the patient record.
    txtAcctNum->setEnabled(false);
    cmdAcctNum->setEnabled(false);

    // These status labels and the GSIS box are created hidden.
    lblSC = twipsLabel(this, QString(), {120, 1620, 1500, 300});
    lblSC->hide();
    lblVelmira = twipsBoxLabel(this, {1700, 1620, 2400, 360}, QStringLiteral("VELMIRA  PATIENT"));
    lblVelmira->setAlignment(Qt::AlignCenter);
    lblVelmira->hide();
    lblPrice = twipsLabel(this, QStringLiteral("OUT PATIENT PRICE"), {4200, 1620, 2600, 360});
    paintRole(lblPrice, QPalette::WindowText, 255);
    lblPrice->hide();
    chkGSIS = new QCheckBox(QStringLiteral("&GSIS Member"), this);
    chkGSIS->setGeometry(twipsToPixels(6900, 1620, 1600, 300));
    chkGSIS->setEnabled(false);
    chkGSIS->hide();

    // Focus on any header box or button hides the grid's cell editor.
    for (QWidget* box : std::initializer_list<QWidget*>{txtIDNum, txtDocCode, txtAcctNum, cmdHospNum, cmdDocCode, cmdAcctNum})
        connect(new ControlEvents(box), &ControlEvents::gotFocus, this, &frmEntryOP::hideCellEditor);
    connect(cmdHospNum, &QPushButton::clicked, this, &frmEntryOP::cmdHospNum_Click);
    connect(cmdAcctNum, &QPushButton::clicked, this, &frmEntryOP::cmdAcctNum_Click);
    connect(cmdDocCode, &QPushButton::clicked, this, &frmEntryOP::cmdDocCode_Click);
    connect(new ControlEvents(txtIDNum), &ControlEvents::keyPress, this, &frmEntryOP::txtIDNum_KeyPress);
    // Ties the OPD box and its find button to shownVisit_, the visit the banner shows.
    KeepBoxOnLoadedPatient(*txtIDNum, cmdHospNum, [this] { return shownVisit_; });
    connect(new ControlEvents(txtDocCode), &ControlEvents::keyPress, this, &frmEntryOP::txtDocCode_KeyPress);
}

void frmEntryOP::buildButtons() {
    twipsLabel(this, QStringLiteral("Net Amt."), {120, 6500, 800, 315});
    lblNet = twipsBoxLabel(this, {950, 6500, 1300, 315});
    lblNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Gross and discount stay hidden, and only the net amount is shown. discounts_ still receives
    // all three labels below.
    lblGross = twipsLabel(this, QString(), {120, 6900, 1000, 315});
    lblGross->hide();
    lblDiscount = twipsLabel(this, QString(), {1200, 6900, 1000, 315});
    lblDiscount->hide();
    discounts_->lblGross = lblGross;
    discounts_->lblDiscount = lblDiscount;
    discounts_->lblNet = lblNet;
    // Whenever the amount column's total changes, refreshTotals runs with a discount divisor of
    // 1000.
    chargeGrid_->bindTotals({colAmount}, [this] {
        refreshTotals(1000, QStringLiteral("####000.00"), QStringLiteral("###000.00"), QStringLiteral("###000.00"));
    });
    Label5 = twipsLabel(this, QStringLiteral("MDRP"), {2350, 6500, 700, 315});
    Label5->setAlignment(Qt::AlignCenter);
    paintBack(Label5, 0xFF80FF);
    chkDirectTransaction = new QCheckBox(QStringLiteral("Direct Transaction"), this);
    chkDirectTransaction->setGeometry(twipsToPixels(2350, 6900, 2000, 300));
    chkDirectTransaction->hide();

    cmdClearRow = twipsButton(this, QStringLiteral("&Cancel Request"), {3150, 6450, 1500, 450},
                              QStringLiteral("Cancel Request"));
    cmdPosted = twipsButton(this, QStringLiteral("&LIST OF POSTED MEDICINES"), {4730, 6450, 2700, 450},
                            QStringLiteral("Posted Mediciines"));
    // "&&" shows a literal ampersand in the caption.
    cmdPrintSave = twipsButton(this, QStringLiteral("&Print && Save"), {7510, 6450, 1350, 450},
                               QStringLiteral("Print/Save Entry"));
    cmdSave = twipsButton(this, QStringLiteral("&Save"), {8940, 6450, 1250, 450}, QStringLiteral("Save Entry"));
    cmdClose = twipsButton(this, QStringLiteral("E&xit"), {10270, 6450, 1250, 450},
                           QStringLiteral("Close this Window"));

    connect(cmdClearRow, &QPushButton::clicked, this, &frmEntryOP::cmdClearRow_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &frmEntryOP::cmdPosted_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmEntryOP::cmdPrintSave_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEntryOP::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEntryOP::cmdClose_Click);
}

// The editor's text box, look-up button and spinner are owned by chargeGrid_'s editor and only
// passed out here.
QLineEdit* frmEntryOP::txtEntry() const { return chargeGrid_->editor()->textBox(); }
QPushButton* frmEntryOP::cmdEntry() const { return chargeGrid_->editor()->lookupButton(); }
UpDown* frmEntryOP::upDown() const { return chargeGrid_->editor()->spinner(); }

void frmEntryOP::Form_Load() {
    eventHandler(kEntryOPModule, QStringLiteral("Form_Load"), [&] {
        Connection& con = SQLConnection();
        // With colour coding on, the window grows from 7400 to 8295 twips, and the legend is
        // filled from the database.
        if (gShowColorAntibioticClass) {
            setFixedHeight(twipsToPixels(kColorCodedHeight));
            Frame4->fill(con);
        }
        // Forgets any previous visit before loading, so a reused window starts with no account, no
        // shown visit and no new-visit flag.
        visitAccountNum_.clear();
        shownVisit_.clear();
        isNewVisit_ = false;
        setGrid();
        // Pending grid moves are cleared first, then a single first-focus move is queued.
        chargeGrid_->pending().clearAll();
        chargeGrid_->pending().set(PendingGridMove::FirstFocus);
        // Runs only when setPatientID gave an ID and the OPD search finds it. An empty ID skips
        // the search, and the banner stays blank.
        if (!patientID_.isEmpty() && gComponents.gOPDPatient->Search(patientID_)) {
            OutpatientFile::OPDPatient& visit = *gComponents.gOPDPatient;
            txtIDNum->setText(visit.OPDNumber());
            shownVisit_ = visit.OPDNumber();
            lblPatInfo[0]->setText(visit.PatientName());
            lblPatInfo[1]->setText(visit.HospitalNumber());
            // Only the first letter of the sex is shown.
            lblPatInfo[2]->setText(Left(visit.Sex(), 1));
            lblPatInfo[3]->setText(visit.Age());
            showChargeSlip();
        }
        // The buttons stay disabled until the grid gains focus or a cell is entered.
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        cmdClearRow->setEnabled(false);
        // Rates are loaded even though the discount controls are hidden.
        discounts_->LoadRates(con);
    });
}

void frmEntryOP::setGrid() {
    chargeGrid_->layout();
    grdItemList->setRow(1);
    grdItemList->setCol(colCode);
}

void frmEntryOP::PutTextBox(int intRow, int intCol, double sngWhichCtrl, int intMax) {
    chargeGrid_->putTextBox(intRow, intCol, sngWhichCtrl, intMax);
}

bool frmEntryOP::ExcemptCol(int col) const { return chargeGrid_->isExempt(col); }

// Each row check runs under generalProcedure with its routine name, so a failure inside ChargeGrid
// is reported as this screen's routine.
bool frmEntryOP::BlankRow(int intRow) const {
    return generalProcedure(kEntryOPModule, QStringLiteral("BlankRow"), [&] { return chargeGrid_->isBlankRow(intRow); });
}

bool frmEntryOP::CanSaveRow(int intRow) const {
    return generalProcedure(kEntryOPModule, QStringLiteral("CanSaveRow"), [&] { return chargeGrid_->canSaveRow(intRow); });
}

bool frmEntryOP::canSave() const {
    return generalProcedure(kEntryOPModule, QStringLiteral("canSave"), [&] { return chargeGrid_->canSave(); });
}

QString frmEntryOP::TotalCharges() const {
    return generalProcedure(kEntryOPModule, QStringLiteral("TotalCharges"),
                            [&] { return chargeGrid_->columnTotal(colAmount); });
}

QString frmEntryOP::TotalDiscount() const { return discounts_->TotalDiscount(); }

// The row < rows() bound keeps the loop inside a grid laid out with fewer than kLines + 1 rows.
bool frmEntryOP::checkUnPrinted() const {
    return generalProcedure(kEntryOPModule, QStringLiteral("checkUnPrinted"), [&] {
        // Exact texts: a code of blanks counts as a code.
        for (int row = 1; row <= kLines && row < grdItemList->rows(); ++row)
            if (grdItemList->textMatrix(row, colPosted).isEmpty() && !grdItemList->textMatrix(row, colCode).isEmpty())
                return true;
        return false;
    });
}

// visitAccountNum_, isNewVisit_ and saved_ are not touched here.
void frmEntryOP::ClearAll() {
    generalProcedure(kEntryOPModule, QStringLiteral("ClearAll"), [&] {
        for (QLabel* label : lblPatInfo)
            label->clear();
        setGrid();
        for (QLineEdit* box : {txtIDNum, txtAcctNum, txtDocCode, discounts_->txtDiscount})
            box->clear();
        shownVisit_.clear();
        for (QLabel* label : {lblAccount, lblDoctor, lblGross, lblDiscount, lblNet, lblChargeSlip})
            label->clear();
        chargeGrid_->setEditorText(QString());
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        chargeGrid_->hideEditor();
    });
}

// A blank row is ignored without asking. On Yes, the log is written before the line is cleared, so
// it can still read the item's code.
void frmEntryOP::cmdClearRow_Click() {
    eventHandler(kEntryOPModule, QStringLiteral("cmdClearRow_Click"), [&] {
        const int row = grdItemList->row();
        if (!BlankRow(row) && MsgBox(QStringLiteral("Are you sure to delete this request?"), vbQuestion + vbYesNo) == vbYes) {
            if (saveUserLog)
                saveUserLog(QStringLiteral("Cancelled Request ItemID# : ") + Trim(grdItemList->textMatrix(row, colCode)) +
                            QStringLiteral(" | Under Patient : ") + Trim(lblPatInfo[0]->text()));
            if (grdItemList->isEnabled())
                grdItemList->setFocus(Qt::OtherFocusReason);
            // Clears the current row from the Code column to the posted column.
            chargeGrid_->clearLine(row, colCode, colPosted);
            cmdClearRow->setEnabled(false);
            chargeGrid_->hideEditor();
            chargeGrid_->setEditorText(QString());
        }
        // Whatever the answer, the line's code cell loses the fixed-charge colour.
        grdItemList->setCol(colCode);
        grdItemList->setCellBackColor(colors::InfoBackground);
    });
}

void frmEntryOP::refreshTotals(double discountDivisor, const QString& grossPattern, const QString& discountPattern,
                               const QString& netPattern) {
    // An empty gross pattern shows TotalCharges' text as it is.
    lblGross->setText(grossPattern.isEmpty() ? TotalCharges() : Format(Val(TotalCharges()), grossPattern));
    // Discount and net are computed from the label texts just written, so they follow the shown,
    // rounded gross. For example, gross 200, percentage 25 and divisor 1000 give 25 / 1000 × 200 =
    // 5, and net is 195.
    lblDiscount->setText(Format(discounts_->percentage() / discountDivisor * Val(lblGross->text()), discountPattern));
    lblNet->setText(Format(Val(lblGross->text()) - Val(lblDiscount->text()), netPattern));
}

void frmEntryOP::cmdPosted_Click() {
    eventHandler(kEntryOPModule, QStringLiteral("cmdPosted_Click"), [&] {
        // Opens the posted list for the patient that PatientOfBox reads from the OPD box.
        OpenWindow(QStringLiteral("frmListPostedOP"), {{QStringLiteral("IDNum"), PatientOfBox(*txtIDNum)}});
    });
}

void frmEntryOP::cmdClose_Click() {
    eventHandler(kEntryOPModule, QStringLiteral("cmdClose_Click"), [&] { close(); });
}

void frmEntryOP::cmdSave_Click() {
    // Mode 0 saves only. Print & Save passes 1, which also prints the slip.
    eventHandler(kEntryOPModule, QStringLiteral("cmdSave_Click"), [&] { Save(0); });
}

void frmEntryOP::cmdPrintSave_Click() {
    eventHandler(kEntryOPModule, QStringLiteral("cmdPrintSave_Click"), [&] { Save(1); });
}

void frmEntryOP::grdItemList_EnterCell() {
    eventHandler(kEntryOPModule, QStringLiteral("grdItemList_EnterCell"), [&] {
        enableSaveButtons();
        // Cancel Request is offered only on a row that is not blank.
        cmdClearRow->setEnabled(!BlankRow(grdItemList->row()));
    });
}

void frmEntryOP::grdItemList_GotFocus() {
    eventHandler(kEntryOPModule, QStringLiteral("grdItemList_GotFocus"), [&] {
        cmdClearRow->setEnabled(!BlankRow(grdItemList->row()));
        enableSaveButtons();
    });
}

void frmEntryOP::enableSaveButtons() {
    // Both save buttons need a savable grid and an enabled grid.
    const bool savable = canSave() && grdItemList->isEnabled();
    cmdPrintSave->setEnabled(savable);
    cmdSave->setEnabled(savable);
}

void frmEntryOP::hideCellEditor() { chargeGrid_->hideEditor(); }

// Escape on the dialog goes through close(), so closeEvent's checks run rather than a plain
// reject.
void frmEntryOP::reject() { close(); }

void frmEntryOP::closeEvent(QCloseEvent* event) {
    // CloseChargeEntryWindow decides on the close event. It is given a step that stops the price
    // timer.
    CloseChargeEntryWindow(*this, event, kEntryOPModule, *chargeGrid_, [this] { tmrPrice->stop(); });
}

} // namespace qx
