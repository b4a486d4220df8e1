/*
 * Builds the in-patient request screen on the shared AdmissionRequestWindow base, with one
 * instance obtained through soleWindow. gridConfig describes the 32 grid columns: their captions,
 * widths in twips, which cells get the cell editor, and what kind of editor. buildForm runs in
 * order: title, body, header, request grid with its totals, grid events, lower panels, and only
 * then shows the body. ensureLoaded runs Form_Load only when the window is not yet loaded, so a
 * caller that first touches a control gets it built.
 */
#include "requests/inpatient/frmCommEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "charging/InpatientBanner.h"
#include "charging/InpatientPriceRule.h"
#include "charging/RequestLineMarks.h"
#include "charging/RequestScreenGrid.h"
#include "platform/CellEditor.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/SoleWindow.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qx {

namespace {
const QString kCommEntryModule = QStringLiteral("frmCommEntry");


// These boxes carry values that callers and the label code set and read without the user seeing
// them. They are parented to body_, so they are rebuilt with it on every load.
QLineEdit* hiddenBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->hide();
    return box;
}
} // namespace

frmCommEntry::frmCommEntry(QWidget* parent) : AdmissionRequestWindow(kCommEntryModule, parent) {}

frmCommEntry::~frmCommEntry() = default;

frmCommEntry& frmCommEntry::Default() {
    return soleWindow<frmCommEntry>();
}

ChargeGridConfig frmCommEntry::gridConfig() {
    // Starts from the shared request-grid settings sized to kCols, then overrides them for this
    // screen.
    ChargeGridConfig c = requestGridConfig(kCols);
    // There is one caption per column, separated by "|": Mark is 19, OldAmount 20, then nine
    // unlabelled columns (21 to 29), BarCode 30, and an empty column 31, which makes the 32 of
    // kCols.
    c.formatString = QStringLiteral(
        "<#|<Code|<Generic Name|<Product Description|<Brand Name|<Supplier|<PNF|<UOM|<Dosage Frq.|<Requested"
        "|<Issued|<Stock|Amount|Remarks|SellPriceIn|RequestNumber|S.C. Discount|Requesting Nurse|Request Date"
        "|Mark|OldAmount||||||||||BarCode|");
    // Widths are in twips; a 0 hides the column. Hidden here are 2, 5, 6, 14, 15, 19 to 27 and 31,
    // while Amount (12) gets 1200.
    c.colWidths = {300,  984,  0,    3000, 2400, 0,    0,    600, 1200, 996, 996, 696, 1200, 3000, 0,   0,
                   1284, 3000, 1968, 0,    0,    0,    0,    0,   0,    0,   0,   0,   504,  504,  984, 0};
    // Loading fills these tables as the editor's columns: the list of columns that never get
    // the editor, then the kinds (1 "...", 2 spinner) and the one length limit.
    c.exemptCols = {0, 3, 9, 11, 12, 13, 14, 15, 17, 18, 21, 22, 23, 2, 24, 28, 29, 4, 5, 7, 6};
    c.editorKinds = {{kColCode, 1}, {kColDosage, 1}, {kColIssued, 2}};
    // Dosage text is limited to 8 characters.
    c.maxLengths = {{kColDosage, 8}};
    // The Issued spinner accepts digits only.
    c.digitsOnlyCols = {kColIssued};
    c.spaceDoubleClicks = true;
    c.rightWrapColumn = kColIssued;
    return c;
}

void frmCommEntry::ensureLoaded() {
    // Repeated calls do nothing while the window is loaded. The YRD path of the opener therefore
    // calls it twice without building twice.
    if (!isLoaded())
        Form_Load();
}

void frmCommEntry::buildForm() {
    // Each load starts from the design's caption (the reprint mode renames the window).
    setWindowTitle(QStringLiteral("Communication File Entry ( IN-PATIENT )"));
    startBody({kDesignWidth, kDesignHeight}, {kDesignWidth * 2, kDesignHeight});
    buildHeader();
    buildRequestList(15060, 4080, gridConfig());
    // Whenever the Amount totals change, lblPatInfo[6] is rewritten with TotalCharges().
    chargeGrid_->bindTotals({kColAmount}, [this] { lblPatInfo[6]->setText(TotalCharges()); });
    // Connects the grid events; this has to come after buildRequestList, which creates the grid.
    connectGridEvents();

    buildLowerPanels();
    body_->show();
}

void frmCommEntry::buildHeader() {
    buildAdmissionHeader();
    connect(cmdDocCode, &QPushButton::clicked, this, &frmCommEntry::cmdDocCode_Click);
    // Key presses in the doctor-code box reach txtDocCode_KeyPress as a mutable key code.
    connect(new ControlEvents(txtDocCode), &ControlEvents::keyPress, this, &frmCommEntry::txtDocCode_KeyPress);
    connect(cmdPosted, &QPushButton::clicked, this, &frmCommEntry::cmdPosted_Click);
}

void frmCommEntry::buildLowerPanels() {
    Frame2 = buildPreviousOrders({120, 6120, 9600, 1740}, {240, 6360, 9360, 1380});

    Frame3 = buildCellColorLegend({9840, 6120, 5340, 660}, false);
    Frame4 = buildFontColorLegend(QStringLiteral("Grid Font Color"), {120, 7920, 11600, 660});

    twipsLabel(body_, QStringLiteral("Legend :"), {9840, 6900, 800, 285});
    lblMDRP = buildPriceTypeLegend(10700, 6900);

    // This is the shared top of the button row. The checkbox sits 100 twips lower, which centres
    // its 300-twip height on the 495-twip buttons: (495 − 300) / 2 ≈ 97.
    const int y = 8700;
    buildRequestButtons(y);
    cmdDrugProfile = twipsButton(body_, QStringLiteral("Print Dr&ug Profile"), {6440, y, 1800, 495});
    cmdPrintBarCode = twipsButton(body_, QStringLiteral("Print &Barcode"), {8320, y, 1600, 495});
    cmdClose = twipsButton(body_, QStringLiteral("E&xit"), {13680, y, 1500, 495});
    chkOPPrice = new QCheckBox(QStringLiteral("Out-Patient Price"), body_);
    chkOPPrice->setGeometry(twipsToPixels(10000, y + 100, 2000, 300));
    // The checkbox is built and wired at 459 but starts hidden.
    chkOPPrice->hide();
    txtIDNum = hiddenBox(body_);
    Initial = hiddenBox(body_);
    txtIndicate = hiddenBox(body_);

    startVIPBlink();
    connect(cmdClose, &QPushButton::clicked, this, &frmCommEntry::cmdClose_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCommEntry::cmdCancel_Click);
    connect(cmdDelay, &QPushButton::clicked, this, &frmCommEntry::cmdDelay_Click);
    connect(chkOPPrice, &QCheckBox::clicked, this, &frmCommEntry::chkOPPrice_Click);
    connect(cmdPrintBarCode, &QPushButton::clicked, this, &frmCommEntry::cmdPrintBarCode_Click);
    connectServingButtons();
}

} // namespace qx
