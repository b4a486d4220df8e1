/*
 * Builds the in-patient manual posting dialog and wires its controls to the handlers. The request
 * grid is a FlexGrid driven by a ChargeGrid, which owns the cell editor, the pending focus moves,
 * the column totals and the per-row save rule. The patient banner fills lblPatInfo by index, and
 * that index is what the totals and the cancel log refer to. The Save and Print & Save buttons are
 * enabled only while at least one grid line can be saved, and this is rechecked whenever a cell is
 * entered or the grid takes focus.
 */
#include "posting/frmEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "charging/PatientLookupBoxes.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/UserLog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace qx {

namespace {
// Module name under which eventHandler and generalProcedure report errors raised in this screen.
const QString kFrmEntryModule = QStringLiteral("frmEntry");

// Column indexes into the 17-column request grid, matching its heading: Code 1, Dosage Frq. 5,
// Quantity 6, Amount 8. kLastCol 16 is the right end of the range a cancelled line is cleared
// over.
constexpr int kCode = 1, kDosage = 5, kQuantity = 6, kAmount = 8, kLastCol = 16;

// Banner label on the patient frame's top edge, right-aligned with a coloured text role, created
// empty and hidden until a load fills it.
QLabel* redTopLineLabel(QWidget* parent, QRect twips) {
    auto* l = twipsLabel(parent, QString(), twips);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paintRole(l, QPalette::WindowText, 255);
    l->hide();
    return l;
}

// Icon-only lookup button that uses the style's contents-view icon, with the tip as its only text.
QPushButton* findButton(QWidget* parent, const QString& tip, QRect twips) {
    auto* b = twipsButton(parent, QString(), twips, tip);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return b;
}
} // namespace

// Row 0 is the heading, so rows 1..kLines hold request lines. The heading names twelve columns,
// and the zero widths for columns 10-16 keep those columns out of view. Quantity and Amount accept
// digits only and are saved only when positive, while Code and Dosage are saved as text.
ChargeGridConfig frmEntry::gridConfig() {
    ChargeGridConfig c;
    c.cols = 17;
    c.rows = kLines + 1;
    c.formatString = QStringLiteral(
        "># |>Code |<Product Description |<Brand Name |<UOM |<Dosage Frq. |>Quantity |>Stock |>Amount "
        "|<Remarks |< MarkUpIn |< MarkUpOut");
    c.colWidths = {300, 700, 2000, 2000, 700, 800, 1000, 800, 1000, 2000, 0, 0, 0, 0, 0, 0, 0};
    c.numberLines = true;
    c.exemptCols = {0, 2, 3, 4, 7, 8, 12, 13, 15, 16};
    c.editorKinds = {{1, 1}, {3, 1}, {4, 2}, {5, 10}, {6, 11}, {7, 13}};
    c.maxLengths = {{1, 20}, {3, 8}, {4, 5}};
    c.digitsOnlyCols = {kQuantity, kAmount};
    c.rightWrapColumn = kQuantity;
    c.leftMinColumn = kQuantity;
    c.loadTextOnEnterCell = true;
    c.saveTextCols = {kCode, kDosage};
    c.savePositiveCols = {kQuantity, kAmount};
    return c;
}

frmEntry::frmEntry(QWidget* parent)
    : QDialog(parent), profile_(nullptr, ItemProfile::Variant::ManualPosting) {
    // Opened from the menu the screen logs as every screen does; tests may catch the lines instead.
    saveUserLog = [](const QString& activity) { SaveUserLog(activity); };
    setWindowTitle(QStringLiteral("Manual Posting ( IN-PATIENT )"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(12000), twipsToPixels(kNormalHeight));

    // The banner must exist before the totals binding below, because that binding writes into
    // lblPatInfo[6].
    buildPatientPanel();

    fraList = new QGroupBox(QStringLiteral("2. &Request List"), this);
    fraList->setGeometry(twipsToPixels(120, 1980, 11760, 4200));
    grdItemList = new FlexGrid(this);
    grdItemList->setGeometry(twipsToPixels(240, 2220, 11520, 3840));
    chargeGrid_ = new ChargeGrid(grdItemList, gridConfig());
    // Each change to the Amount column rewrites the Total Charges banner label, which is slot 6 of
    // lblPatInfo.
    chargeGrid_->bindTotals({kAmount}, [this] { lblPatInfo[6]->setText(TotalCharges()); });

    cmdClearRow = twipsButton(this, QStringLiteral("&Cancel Request"), {120, 6300, 1600, 495},
                              QStringLiteral("Cancel Request"));
    cmdPrintPreview = twipsButton(this, QStringLiteral("Print Pre&view"), {1800, 6300, 1600, 495});
    // Print Preview and Direct Transaction are created but hidden and stay out of view on this
    // screen.
    cmdPrintPreview->hide();
    chkDirectTransaction = new QCheckBox(QStringLiteral("Direct Transaction"), this);
    chkDirectTransaction->setGeometry(twipsToPixels(3600, 6400, 2000, 300));
    chkDirectTransaction->hide();
    cmdSave = twipsButton(this, QStringLiteral("&Save"), {6600, 6300, 1600, 495}, QStringLiteral("Save Entry"));
    cmdPrintSave = twipsButton(this, QStringLiteral("&Print && Save"), {8300, 6300, 1600, 495},
                               QStringLiteral("Print/Save Entry"));
    cmdClose = twipsButton(this, QStringLiteral("E&xit"), {10000, 6300, 1600, 495},
                           QStringLiteral("Close this Window"));

    buildLowerPanels();
    itemEntry_ = std::make_unique<ManualItemEntry>(itemEntryConfig());

    connect(chargeGrid_, &ChargeGrid::cellEntered, this, &frmEntry::grdItemList_EnterCell);
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &frmEntry::grdItemList_GotFocus);
    connect(chargeGrid_, &ChargeGrid::editorTextEdited, this, &frmEntry::txtEntry_Typed);
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, &frmEntry::cmdClose_Click);
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, &frmEntry::txtEntry_DblClick);
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, &frmEntry::cmdEntry_Click);
    connect(chargeGrid_, &ChargeGrid::cellDoubleClicked, this, &frmEntry::grdItemList_DblClick);
    // The grid's click and every cell entry open the editor; the profile follows the line.
    connect(chargeGrid_, &ChargeGrid::editorOpened, this,
            [this](int row, int) { LoadListProfile(grdItemList->textMatrix(row, kCode), row); });
    connect(cmdClearRow, &QPushButton::clicked, this, &frmEntry::cmdClearRow_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEntry::cmdClose_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmEntry::cmdSave_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmEntry::cmdPrintSave_Click);

    // Run last, so the grid is laid out and every action button starts disabled before the first
    // focus arrives.
    resetEntry();
}

// Clears any queued grid moves and queues only the first-focus move. The Cancel and Save buttons
// stay disabled until entering a cell re-evaluates them.
void frmEntry::resetEntry() {
    setGrid();
    chargeGrid_->pending().clearAll();
    chargeGrid_->pending().set(PendingGridMove::FirstFocus);
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdClearRow->setEnabled(false);
}

void frmEntry::buildPatientPanel() {
    lblExecPackage = twipsLabel(this, QStringLiteral("EXECUTIVE PACKAGE"), {120, 60, 4000, 300});
    lblExecPackage->hide();
    lblVIP = twipsLabel(this, QStringLiteral("VIP"), {4300, 60, 700, 300});
    lblVIP->setAlignment(Qt::AlignCenter);
    lblVIP->setAutoFillBackground(true);
    lblVIP->hide();

    fraPatInfo = new QGroupBox(QStringLiteral("1. Patient Information"), this);
    fraPatInfo->setGeometry(twipsToPixels(120, 450, 11760, 1470));
    QWidget* f = fraPatInfo;
    lblSC = redTopLineLabel(f, {5000, 0, 2000, 255});
    lblRoomClass = redTopLineLabel(f, {7100, 0, 2600, 255});
    lblMarkUp = redTopLineLabel(f, {9800, 0, 1800, 255});

    auto* findLabel = twipsLabel(f, QStringLiteral("&Admission No."), {120, 300, 1230, 315});
    txtFind = new QLineEdit(f);
    txtFind->setGeometry(twipsToPixels(1380, 300, 1370, 315));
    findLabel->setBuddy(txtFind);
    cmdFind = findButton(f, QStringLiteral("Find Patient"), {2770, 300, 360, 315});
    twipsLabel(f, QStringLiteral("Doctor"), {120, 1020, 1200, 315});
    txtDocCode = new QLineEdit(f);
    txtDocCode->setGeometry(twipsToPixels(1350, 1020, 1000, 315));
    cmdDocCode = findButton(f, QStringLiteral("Find Doctor"), {2370, 1020, 360, 315});

    // Banner fields: caption beside, then the bordered label.
    struct Field { int index; const char* caption; QRect captionAt; QRect labelAt; };
    const Field fields[] = {
        {0, "Hospital No.", {3300, 300, 1050, 315}, {4380, 300, 1250, 315}},
        {1, "Station", {5750, 300, 700, 315}, {6450, 300, 2830, 315}},
        {5, "Charge Slip", {9400, 300, 990, 315}, {10410, 300, 1230, 315}},
        {2, "Name", {120, 660, 1200, 315}, {1350, 660, 3800, 315}},
        {4, "Room No.", {5250, 660, 860, 315}, {6130, 660, 1650, 315}},
        {8, "Age", {7900, 660, 400, 315}, {8330, 660, 800, 315}},
        {9, "Sex", {9250, 660, 400, 315}, {9680, 660, 600, 315}},
        {3, nullptr, {}, {2760, 1020, 3200, 315}},
        {7, "C/O", {6050, 1020, 400, 315}, {6480, 1020, 2800, 315}},
        {6, "Total Charges", {9290, 1020, 1170, 315}, {10480, 1020, 1160, 315}},
    };
    // Every slot from 0 to 9 gets a boxed, initially empty label, and a caption is added only
    // where one is given.
    for (const Field& field : fields) {
        if (field.caption)
            twipsLabel(f, QString::fromLatin1(field.caption), field.captionAt);
        QLabel* label = twipsLabel(f, QString(), field.labelAt);
        label->setFrameShape(QFrame::Box);
        lblPatInfo[field.index] = label;
    }

    cmdPosted = twipsButton(this, QStringLiteral("&List of Posted Medicines"), {9200, 30, 2680, 390});

    connect(cmdFind, &QPushButton::clicked, this, &frmEntry::cmdFind_Click);
    connect(txtFind, &QLineEdit::textChanged, this, &frmEntry::txtFind_Change);
    connect(new ControlEvents(txtFind), &ControlEvents::keyPress, this, &frmEntry::txtFind_KeyPress);
    // Ties the admission box to shownAdmission_, which ClearAll empties when the screen is reset.
    KeepBoxOnLoadedPatient(*txtFind, cmdFind, [this] { return shownAdmission_; });
    connect(cmdDocCode, &QPushButton::clicked, this, &frmEntry::cmdDocCode_Click);
    connect(new ControlEvents(txtDocCode), &ControlEvents::keyPress, this, &frmEntry::txtDocCode_KeyPress);
    connect(cmdPosted, &QPushButton::clicked, this, &frmEntry::cmdPosted_Click);
}

void frmEntry::buildLowerPanels() {
    fraPrevious = new QGroupBox(QStringLiteral("Pre&vious Orders"), this);
    fraPrevious->setGeometry(twipsToPixels(120, 6950, 11760, 1350));
    flexMSHPrevious = new FlexGrid(this);
    flexMSHPrevious->setGeometry(twipsToPixels(240, 7190, 11520, 1020));
    // profile_ was built in the constructor without a grid because flexMSHPrevious did not exist
    // yet; here it is rebound to the previous-orders grid.
    profile_ = ItemProfile(flexMSHPrevious, ItemProfile::Variant::ManualPosting);
    // Below the normal height: in view only when the load enlarges the window.
    fraPrevious->hide();
    flexMSHPrevious->hide();

    // Hidden at build time, and ClearAll hides it again when the screen is reset.
    lblVelmira = twipsLabel(this, QStringLiteral("VELMIRA  PATIENT"), {120, 8400, 2400, 480});
    lblVelmira->setFrameShape(QFrame::Box);
    lblVelmira->setAlignment(Qt::AlignCenter);
    lblVelmira->hide();
    ColorLegendFrame = new ColorLegend(this);
    ColorLegendFrame->setGeometry(twipsToPixels(2640, 8340, 9240, 660));

    // Fires every 250 ms for the dialog's whole life. It is parented to the dialog, so it is
    // destroyed with it.
    timerB = new QTimer(this);
    timerB->setInterval(250);
    connect(timerB, &QTimer::timeout, this, &frmEntry::timerB_Timer);
    timerB->start();
}

// These three accessors expose the parts of the ChargeGrid's single shared cell editor.
QLineEdit* frmEntry::txtEntry() const { return chargeGrid_->editor()->textBox(); }
QPushButton* frmEntry::cmdEntry() const { return chargeGrid_->editor()->lookupButton(); }
UpDown* frmEntry::upDown() const { return chargeGrid_->editor()->spinner(); }

void frmEntry::setGrid() { chargeGrid_->layout(); }

void frmEntry::PutTextBox(int intRow, int intCol, double sngWhichCtrl, int intMax) {
    chargeGrid_->putTextBox(intRow, intCol, sngWhichCtrl, intMax);
}

bool frmEntry::ExcemptCol(int col) const { return chargeGrid_->isExempt(col); }

bool frmEntry::BlankRow(int row) const { return chargeGrid_->isBlankRow(row, kCode); }

// Delegates to the grid's own rule, wrapped so that a failure is reported under this module.
bool frmEntry::CanSaveRow(int row) const {
    return generalProcedure(kFrmEntryModule, QStringLiteral("CanSaveRow"), [&] { return chargeGrid_->canSaveRow(row); });
}

// Stops at the first savable line, and the upper bound is whichever is lower of kLines and the
// grid's last row. For example, a grid with 3 rows checks only rows 1 and 2, and an empty grid
// yields false.
bool frmEntry::canSave() const {
    for (int row = 1; row <= kLines && row < grdItemList->rows(); ++row)
        if (CanSaveRow(row))
            return true;
    return false;
}

QString frmEntry::TotalCharges() const { return chargeGrid_->columnTotal(kAmount); }

// Resets the grid, the banner, the admission box and the editor, and disables both save buttons.
// shownAdmission_ is emptied so that the admission box is no longer held to the old patient.
void frmEntry::ClearAll() {
    eventHandler(kFrmEntryModule, QStringLiteral("ClearAll"), [&] {
        setGrid();
        clearPatientValues();
        lblSC->clear();
        txtFind->clear();
        chargeGrid_->setEditorText(QString());
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        chargeGrid_->hideEditor();
        lblVelmira->hide();
        shownAdmission_.clear();
    });
}

void frmEntry::cmdClearRow_Click() {
    eventHandler(kFrmEntryModule, QStringLiteral("cmdClearRow_Click"), [&] {
        // A blank line has nothing to cancel, so the handler returns without asking.
        const int row = grdItemList->row();
        if (BlankRow(row))
            return;
        if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion + vbYesNo) == vbNo)
            return;
        // The log is written before the line is cleared, because it reads the item code from the
        // grid. saveUserLog is checked because it may be replaced or left unset.
        if (saveUserLog)
            saveUserLog(QStringLiteral("Cancelled Request ItemID# : ") + Trim(grdItemList->textMatrix(row, kCode)) +
                        QStringLiteral(" | Under Patient : ") + Trim(lblPatInfo[2]->text()));
        // Empties every column from Code through kLastCol on the current row, including the hidden
        // columns.
        chargeGrid_->clearLine(row, kCode, kLastCol);
        if (grdItemList->isEnabled()) {
            const bool hadFocus = grdItemList->hasFocus();
            grdItemList->setFocus(Qt::OtherFocusReason);
            // Setting focus on a widget that already has it sends no focus event, so in that case
            // the queued grid moves are run directly.
            if (hadFocus)
                chargeGrid_->carryOutPendingMoves();
        }
        cmdClearRow->setEnabled(false);
        chargeGrid_->hideEditor();
        chargeGrid_->setEditorText(QString());
        // Puts the cursor back on the Code column of the now-blank line, ready for a new item
        // code.
        grdItemList->setCol(kCode);
        grdItemList->setCellBackColor(colors::InfoBackground);
    });
}

void frmEntry::cmdClose_Click() {
    eventHandler(kFrmEntryModule, QStringLiteral("cmdClose_Click"), [&] { close(); });
}

void frmEntry::grdItemList_EnterCell() {
    eventHandler(kFrmEntryModule, QStringLiteral("grdItemList_EnterCell"), [&] {
        // Each cell entry re-evaluates both save buttons, and Cancel Request is enabled only on a
        // line that has a code.
        enableSaveButtons();
        cmdClearRow->setEnabled(!BlankRow(grdItemList->row()));
    });
}

void frmEntry::grdItemList_GotFocus() {
    eventHandler(kFrmEntryModule, QStringLiteral("grdItemList_GotFocus"), [&] {
        cmdClearRow->setEnabled(!BlankRow(grdItemList->row()));
        enableSaveButtons();
    });
}

void frmEntry::txtEntry_Typed() {
    // Recomputes the amount on every edit of the cell editor, so the Amount column and its bound
    // total follow the typing.
    eventHandler(kFrmEntryModule, QStringLiteral("txtEntry_KeyPress"), [&] {
        CalculateAmount();
    });
}

// Both save buttons follow the same check, so they are always enabled or disabled together.
void frmEntry::enableSaveButtons() {
    const bool savable = canSave();
    cmdPrintSave->setEnabled(savable);
    cmdSave->setEnabled(savable);
}

} // namespace qx
