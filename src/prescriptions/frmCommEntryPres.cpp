/*
 * Builds the take-home prescription screen. The constructor titles it, and Default hands back the
 * single instance every caller shares. gridConfig describes the 28-column request grid and its
 * editing limits. buildForm lays out, in twips, the header, the request list and the lower panels,
 * wiring their events as it goes. hasUnsavedEntries tells the base window whether saveable lines
 * remain. The order in buildForm matters: flexMSEntry is aliased to the grid before the totals
 * binding and the grid events, which both read it.
 */
#include "prescriptions/frmCommEntryPres.h"

#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "charging/InpatientBanner.h"
#include "charging/RequestLineMarks.h"
#include "charging/RequestRowTests.h"
#include "charging/RequestScreenGrid.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/SoleWindow.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "shell/HospitalSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qx {

namespace {
// Module name handed to eventHandler by this screen's handlers.
const QString kPresModule = QStringLiteral("frmCommEntryPres");
} // namespace

frmCommEntryPres::frmCommEntryPres(QWidget* parent) : AdmissionRequestWindow(kPresModule, parent) {
    setWindowTitle(QStringLiteral("Communication File Entry"));
}

frmCommEntryPres::~frmCommEntryPres() = default;

frmCommEntryPres& frmCommEntryPres::Default() {
    return soleWindow<frmCommEntryPres>();
}

// Static, so it reads only globals; it starts from the shared request layout for kCols columns.
ChargeGridConfig frmCommEntryPres::gridConfig() {
    ChargeGridConfig c = requestGridConfig(kCols);
    // The two layouts differ only in the titles of the quantity columns.
    const bool norvax = gSiteCode == QLatin1String("NORVAX");
    // Pipe-separated titles, with "<" left-aligned and ">" right-aligned; only the titles of
    // columns 4 and 5 depend on the site code.
    c.formatString = QStringLiteral("< |<Code |<Product Description |<Dosage Frq. |") +
                     (norvax ? QStringLiteral(">Qty Requested|>Qty Issued |") : QStringLiteral(">Requested|>Issued |")) +
                     QStringLiteral(">Stock |>Amount |<Remarks |<SellPriceIn |<RequestNumber |<S.C. Discount "
                                    "|<Requesting Nurse |<Request Date |<Mark |<OldAmount ||||<Generic Request"
                                    "|||||||<BarCode");
    c.exemptCols = {0, 2, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25};
    c.editorKinds = {{kColCode, 1}, {kColDosage, 1}, {kColIssued, 2}};
    // The editor takes at most 8 characters on the dosage column and 5 on the requested column.
    c.maxLengths = {{kColDosage, 8}, {kColRequested, 5}};
    c.spaceDoubleClicks = true;
    c.rightWrapColumn = kColIssued;
    c.loadTextOnEnterCell = false;
    c.refuseZeroOnEnter = true;
    return c;
}

RequestRowColumns frmCommEntryPres::rowColumns() {
    // The scan flag is read as text rather than as a number by the shared row tests.
    return {.code = kColCode, .dosage = kColDosage, .issued = kColIssued, .amount = kColAmount,
            .genericMark = kColGenericMark, .scanFlag = kColScanned, .scanFlagNumeric = false};
}

void frmCommEntryPres::buildForm() {
    startBody({kDesignWidth, kDesignHeight}, {kDesignWidth, kDesignHeight});
    buildHeader();

    // The grid is 15060 twips wide (kGridWidth plus 240) and 4080 high.
    buildRequestList(kGridWidth + 240, 4080, gridConfig());
    // The shared request list builds grdItemList; this screen reaches it under its own name, and
    // the totals binding and grid events below read that name.
    flexMSEntry = grdItemList;
    // Each change to the Amount column rewrites the total caption in lblPatInfo[6].
    chargeGrid_->bindTotals({kColAmount}, [this] { lblPatInfo[6]->setText(TotalCharges()); });
    connectGridEvents();

    buildLowerPanels();
    body_->show();
}

void frmCommEntryPres::buildHeader() {
    buildAdmissionHeader();
    // The senior box is set by the load but never shown.
    chkSenior = new QCheckBox(fraPatInfo);
    chkSenior->setGeometry(twipsToPixels(11200, 300, 200, 285));
    chkSenior->hide();

    connect(cmdDocCode, &QPushButton::clicked, this, &frmCommEntryPres::cmdDocCode_Click);
    connect(new ControlEvents(txtDocCode), &ControlEvents::keyPress, this, &frmCommEntryPres::txtDocCode_KeyPress);
    connect(cmdPosted, &QPushButton::clicked, this, &frmCommEntryPres::cmdPosted_Click);
}

void frmCommEntryPres::buildLowerPanels() {
    Frame2 = buildPreviousOrders({120, 6120, 9600, 1740}, {240, 6360, 9360, 1380});
    flexMSHPrevious->setFormatString(ItemProfile::kItemLayout);

    twipsLabel(body_, QStringLiteral("Legend :"), {9840, 6120, 800, 285});
    Frame3 = buildCellColorLegend({9840, 6420, 5340, 660}, true);
    Frame4 = buildFontColorLegend(QStringLiteral("Grid Font Color"), {120, 7920, 11600, 660});

    const int y = 8700;
    // cmdSave and cmdPrintSave share one position; cmdPrintSave is hidden but still enabled and
    // disabled by the grid events.
    cmdPinrtPresSave = twipsButton(body_, QStringLiteral("Print/Save"), {120, y, 1500, 495});
    cmdSave = twipsButton(body_, QStringLiteral("&Save"), {1700, y, 1300, 495});
    cmdPrintSave = twipsButton(body_, QStringLiteral("&Print"), {1700, y, 1300, 495});
    cmdPrintSave->hide();
    cmdCancel = twipsButton(body_, QStringLiteral("&Cancel Request"), {3080, y, 1600, 495});
    cmdPrintPrescription = twipsButton(body_, QStringLiteral("&Print Prescription"), {4760, y, 1800, 495});
    cmdClose = twipsButton(body_, QStringLiteral("E&xit"), {13680, y, 1500, 495});

    startVIPBlink();
    connect(cmdClose, &QPushButton::clicked, this, &frmCommEntryPres::cmdClose_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCommEntryPres::cmdCancel_Click);
    // Wires the save and print buttons after all of them exist.
    connectSaveButtons();
}

// Lines that can be saved and were not are unsaved entries, whether the user edited them or not;
// an empty screen has none.
bool frmCommEntryPres::hasUnsavedEntries() const {
    // For example, loaded lines that pass canSave give true until the save sets entriesSaved_,
    // after which it is false.
    return HasRequestLines(*flexMSEntry) && canSave() && !entriesSaved_;
}

} // namespace qx
