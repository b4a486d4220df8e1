/*
 * Builds the unit-dose dispensing dialog from code: a patient header of labels kept by slot, the
 * request grid wrapped in a ChargeGrid, the previous-orders grid driven by an ItemProfile, and one
 * row of buttons, all placed in twips and converted to pixels. Default hands out the one shared
 * window from soleWindow. Escape on the form and on the grid both go through escapeToClose, and
 * every close passes through closeEvent. closeEvent asks before leaving only when unsaved, savable
 * lines remain.
 */
#include "requests/unitdose/frmUDEntry.h"

#include "charging/ChargeEntryClosing.h"
#include "charging/ChargeGrid.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/SoleWindow.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "shell/GridHelpers.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

// These marks are compared against the Dosage and Remarks cells by exact text, so the strings must
// match what the loading and marking code writes.
const QString frmUDEntry::kIssuedToday = QStringLiteral("--Issued--");
const QString frmUDEntry::kNotServable = QStringLiteral("XXX");
const QString frmUDEntry::kByPassed = QStringLiteral("BYPASSED");
const QString frmUDEntry::kDiscontinued = QStringLiteral("DISCONTINUED");
const QString frmUDEntry::kDiscontinuedRemark = QStringLiteral("--Discontinued--");

namespace {
const QString kUDEntryModule = QStringLiteral("frmUDEntry");

} // namespace

// profile_ starts without a grid because flexMSHPrevious does not exist yet; buildForm replaces it
// once that grid is made.
frmUDEntry::frmUDEntry(QWidget* parent) : QDialog(parent), profile_(nullptr, ItemProfile::Variant::UnitDose) {
    setWindowTitle(QStringLiteral("Automatic Dispensing ( Unit Dose )"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildForm();
}

frmUDEntry::~frmUDEntry() = default;

frmUDEntry& frmUDEntry::Default() {
    return soleWindow<frmUDEntry>();
}

void frmUDEntry::buildForm() {
    // The dialog is fixed at its design size of 12600 by 9000 twips.
    setFixedSize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
    buildHeader();

    Frame1 = new QGroupBox(QStringLiteral("List of &Requests"), this);
    Frame1->setGeometry(twipsToPixels(120, 1980, 12360, 3960));
    flexMSEntry = new FlexGrid(this);
    flexMSEntry->setGeometry(twipsToPixels(240, 2220, 12120, 3600));
    // chargeGrid_ must exist before connectGrid runs and before txtEntry, cmdEntry or UpDownCtl
    // are called, since all of them reach through it.
    chargeGrid_ = new ChargeGrid(flexMSEntry, gridConfig());
    // Each change to the Amount column rewrites the "Total Charges" label in slot 6. That label is
    // made in buildHeader, which therefore has to run first.
    chargeGrid_->bindTotals({kColAmount}, [this] { lblPatInfo[6]->setText(TotalCharges()); });
    connectGrid();

    Frame2 = new QGroupBox(QStringLiteral("Pre&vious Orders"), this);
    Frame2->setGeometry(twipsToPixels(120, 6060, 12360, 1980));
    flexMSHPrevious = new FlexGrid(this);
    flexMSHPrevious->setGeometry(twipsToPixels(240, 6300, 12120, 1620));
    // Replaces the grid-less profile from the constructor with one bound to the previous-orders
    // grid.
    profile_ = ItemProfile(flexMSHPrevious, ItemProfile::Variant::UnitDose);
    // The previous-orders grid is highlighted while it has the current cell or the focus, and
    // unhighlighted when the cell is left.
    connect(flexMSHPrevious, &FlexGrid::enterCell, this, [this] { SetGridHighlight(*flexMSHPrevious, true); });
    connect(flexMSHPrevious, &FlexGrid::gotFocus, this, [this] { SetGridHighlight(*flexMSHPrevious, true); });
    connect(flexMSHPrevious, &FlexGrid::leaveCell, this, [this] { SetGridHighlight(*flexMSHPrevious, false); });

    buildButtons();
}

void frmUDEntry::buildHeader() {
    fraPatInfo = new QGroupBox(QStringLiteral("Patient Information"), this);
    fraPatInfo->setGeometry(twipsToPixels(120, 420, 9600, 1500));
    QWidget* f = fraPatInfo;
    // `index` is the slot in Label1 and lblPatInfo that other code reads the banner by, for
    // example 7 for the admission number, 2 for the name and 0 for the hospital number. Both
    // rectangles are in twips inside the frame.
    struct Field { int index; const char* caption; QRect captionAt; QRect valueAt; };
    const Field fields[] = {
        {7, "Admission No.", {120, 300, 1230, 285}, {1380, 300, 1370, 285}},
        {0, "Hospital No.", {2900, 300, 1040, 285}, {3960, 300, 1390, 285}},
        {1, "Station", {5500, 300, 700, 285}, {6250, 300, 3200, 285}},
        {2, "Name", {120, 660, 1200, 285}, {1350, 660, 4000, 285}},
        {4, "Room No.", {5500, 660, 900, 285}, {6450, 660, 3000, 285}},
        {3, "Doctor", {120, 1020, 1200, 285}, {1350, 1020, 4000, 285}},
        {8, "Age", {5500, 1020, 450, 285}, {6000, 1020, 800, 285}},
        {9, "Sex", {6950, 1020, 450, 285}, {7450, 1020, 500, 285}},
    };
    for (const Field& field : fields) {
        Label1[static_cast<size_t>(field.index)] = twipsLabel(f, QString::fromLatin1(field.caption), field.captionAt);
        QLabel* value = twipsLabel(f, QString(), field.valueAt);
        value->setFrameShape(QFrame::Box);
        lblPatInfo[static_cast<size_t>(field.index)] = value;
    }
    // Slots 5 and 6, the charge slip and the total, sit on the form outside the patient frame.
    Label1[5] = twipsLabel(this, QStringLiteral("Charge Slip"), {9840, 480, 1200, 285});
    lblPatInfo[5] = twipsLabel(this, QString(), {9840, 780, 2640, 315});
    Label1[6] = twipsLabel(this, QStringLiteral("Total Charges"), {9840, 1200, 1200, 285});
    lblPatInfo[6] = twipsLabel(this, QString(), {9840, 1500, 2640, 315});
    for (int i : {5, 6})
        lblPatInfo[static_cast<size_t>(i)]->setFrameShape(QFrame::Box);

    // Built hidden.
    lblVelmira = twipsLabel(this, QStringLiteral("VELMIRA  PATIENT"), {120, 60, 2400, 300});
    lblVelmira->setFrameShape(QFrame::Box);
    lblVelmira->setAlignment(Qt::AlignCenter);
    lblVelmira->hide();

    fraDrugType = new QGroupBox(QStringLiteral("Drug Type"), this);
    fraDrugType->setGeometry(twipsToPixels(2700, 0, 4800, 420));
    Option2 = new QRadioButton(QStringLiteral("&For Unit Dose Only"), fraDrugType);
    Option2->setGeometry(twipsToPixels(120, 150, 2400, 255));
    Option1 = new QRadioButton(QStringLiteral("&All"), fraDrugType);
    Option1->setGeometry(twipsToPixels(2700, 150, 1200, 255));
    connect(Option1, &QRadioButton::clicked, this, &frmUDEntry::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &frmUDEntry::Option2_Click);

    cmdPosted = twipsButton(this, QStringLiteral("&List of Posted Medicines"), {9700, 30, 2780, 360});
    connect(cmdPosted, &QPushButton::clicked, this, &frmUDEntry::cmdPosted_Click);
}

void frmUDEntry::buildButtons() {
    // All seven buttons share one row at y 8250 twips.
    const int y = 8250;
    cmdPrintSave = twipsButton(this, QStringLiteral("&Print"), {120, y, 1300, 495});
    cmdSave = twipsButton(this, QStringLiteral("&Save"), {1500, y, 1300, 495});
    cmdCancel = twipsButton(this, QStringLiteral("&By-Pass Request"), {2880, y, 1700, 495});
    cmdDiscontinue = twipsButton(this, QStringLiteral("&Discontinue"), {4660, y, 1500, 495});
    cmdDrugProfile = twipsButton(this, QStringLiteral("Print Dr&ug Profile"), {6240, y, 1900, 495});
    cmdPrintBarCode = twipsButton(this, QStringLiteral("Print Bar&code"), {8220, y, 1600, 495});
    cmdClose = twipsButton(this, QStringLiteral("E&xit"), {11080, y, 1400, 495});
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmUDEntry::cmdPrintSave_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmUDEntry::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmUDEntry::cmdCancel_Click);
    connect(cmdDiscontinue, &QPushButton::clicked, this, &frmUDEntry::cmdDiscontinue_Click);
    connect(cmdPrintBarCode, &QPushButton::clicked, this, &frmUDEntry::cmdPrintBarCode_Click);
    connect(cmdDrugProfile, &QPushButton::clicked, this, &frmUDEntry::cmdDrugProfile_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmUDEntry::cmdClose_Click);
}

// The cell editor's controls belong to chargeGrid_, so these accessors are only valid after
// buildForm.
QLineEdit* frmUDEntry::txtEntry() const { return chargeGrid_->editor()->textBox(); }
QPushButton* frmUDEntry::cmdEntry() const { return chargeGrid_->editor()->lookupButton(); }
UpDown* frmUDEntry::UpDownCtl() const { return chargeGrid_->editor()->spinner(); }

void frmUDEntry::cmdClose_Click() {
    eventHandler(kUDEntryModule, QStringLiteral("cmdClose_Click"), [&] { close(); });
}

// close() runs closeEvent. If the user chose to stay, the window is still visible and the focus
// moves to Exit, but only when Exit is enabled.
void frmUDEntry::escapeToClose() {
    eventHandler(kUDEntryModule, QStringLiteral("Form_KeyDown"), [&] {
        close();
        if (isVisible() && cmdClose->isEnabled())
            cmdClose->setFocus(Qt::OtherFocusReason);
    });
}

// Escape on the form itself.
void frmUDEntry::reject() { escapeToClose(); }

// The unsaved-data question is asked only when not every line is by-passed, some line can be saved
// and DataSaved is false. The cleanup hides the cell editor and closes the profile.
void frmUDEntry::closeEvent(QCloseEvent* event) {
    CloseChargeEntryWindow(
        *this, event, kUDEntryModule, !AllByPassed() && canSave() && !DataSaved,
        [this] {
            chargeGrid_->hideEditor();
            profile_.close();
        },
        {QStringLiteral("Data will not be saved, do you wish to exit?"), vbQuestion});
}

} // namespace qx
