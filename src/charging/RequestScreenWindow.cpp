/*
 * Forms the base dialog of the request screens. A screen calls startBody, then the build steps it
 * needs in order (buildRequestList before anything that reaches the ChargeGrid), then screenGrid
 * for the shared grid steps. Every control is a child of body_, so unload removes them all
 * together, and the QPointer fields turn null once they are deleted. Exit and Esc go through
 * cmdClose_Click, which sets CancelledForm and closes. closeEvent then asks the discard question
 * when lines were edited, and unloads when the close goes ahead.
 */
#include "charging/RequestScreenWindow.h"

#include "charging/ChargeEntryClosing.h"
#include "charging/ChargeGrid.h"
#include "charging/ColorLegend.h"
#include "charging/InpatientPriceRule.h"
#include "charging/RequestLineMarks.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/Colors.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace qx {

RequestScreenWindow::RequestScreenWindow(const QString& module, QWidget* parent)
    : QDialog(parent), module_(module), profile_(nullptr, ItemProfile::Variant::Request) {
    // The title bar keeps only its close box, with no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

RequestScreenWindow::~RequestScreenWindow() = default;

// These accessors need chargeGrid_, which exists only between buildRequestList and unload.
QLineEdit* RequestScreenWindow::txtEntry() const { return chargeGrid_->editor()->textBox(); }
QPushButton* RequestScreenWindow::cmdEntry() const { return chargeGrid_->editor()->lookupButton(); }
UpDown* RequestScreenWindow::UpDownCtl() const { return chargeGrid_->editor()->spinner(); }

void RequestScreenWindow::PutTextBox(int intRow, int intCol, double sngWhichCtrl, int intMax) {
    chargeGrid_->putTextBox(intRow, intCol, sngWhichCtrl, intMax);
}

bool RequestScreenWindow::ExcemptCol(int col) const { return chargeGrid_->isExempt(col); }

void RequestScreenWindow::startBody(QSize window, QSize body) {
    // An earlier showing's body is removed before the new one is built.
    unload();
    setFixedSize(twipsToPixels(window.width()), twipsToPixels(window.height()));
    // The standard pictures are loaded once, the first time the window is built, and then kept
    // across showings.
    if (pictures_.emptyBox.isNull())
        pictures_ = RequestGridPictures::standard();
    // Every build step parents its controls to body_, so dropping it in unload removes them all.
    body_ = new QWidget(this);
    body_->setGeometry(0, 0, twipsToPixels(body.width()), twipsToPixels(body.height()));
}

void RequestScreenWindow::buildPatientHeader(const HeaderLayout& layout) {
    fraPatInfo = new QGroupBox(QStringLiteral("Patient Information"), body_);
    fraPatInfo->setGeometry(twipsToPixels(120, 420, layout.frameWidth, 1500));
    QWidget* f = fraPatInfo;
    const int total = layout.totalLeft;
    // Each field pairs an index into Label1 with an index into lblPatInfo; the rectangles are in
    // twips. "Admission No." puts its value at lblPatInfo[7] and "Name" at [2], which screenGrid
    // hands on as the patient id and name.
    struct Field { int caption; const char* text; QRect captionAt; int value; QRect valueAt; };
    const Field fields[] = {
        {0, "Admission No.", {120, 300, 1230, 285}, 7, {1380, 300, 1270, 285}},
        {1, "Hospital No.", {2800, 300, 1040, 285}, 0, {3870, 300, 1280, 285}},
        {2, "Station", {5300, 300, 700, 285}, 1, {6050, 300, 2900, 285}},
        {6, "Charge Slip", {9100, 300, 1000, 285}, 5, {10150, 300, 1400, 285}},
        {3, "Name", {120, 660, 1200, 285}, 2, {1350, 660, 3800, 285}},
        {4, "Room No.", {5300, 660, 860, 285}, 4, {6180, 660, 2470, 285}},
        {10, "Age", {8800, 660, 450, 285}, 9, {9300, 660, 700, 285}},
        {12, "Sex", {10100, 660, 450, 285}, 10, {10600, 660, 500, 285}},
        {5, "Doctor", {120, 1020, 1200, 285}, 3, {2750, 1020, 3200, 285}},
        {11, "C/O", {6100, 1020, 450, 285}, 8, {6600, 1020, layout.careOfWidth, 285}},
        {7, "Total Charges", {total, 1020, 1170, 285}, 6, {total + 1190, 1020, 1370, 285}},
    };
    for (const Field& field : fields) {
        // The caption indices reach 12 and the value indices reach 10, within the arrays' 14 and
        // 11 slots.
        Label1[static_cast<size_t>(field.caption)] = twipsLabel(f, QString::fromLatin1(field.text), field.captionAt);
        QLabel* value = twipsLabel(f, QString(), field.valueAt);
        value->setFrameShape(QFrame::Box);
        lblPatInfo[static_cast<size_t>(field.value)] = value;
    }
    // The doctor's code box (1350 to 2350) and its "..." button (2370) sit between the "Doctor"
    // caption and the doctor's value, which starts at 2750.
    txtDocCode = new QLineEdit(f);
    txtDocCode->setGeometry(twipsToPixels(1350, 1020, 1000, 285));
    cmdDocCode = twipsButton(f, QStringLiteral("..."), {2370, 1020, 330, 285});
}

void RequestScreenWindow::buildRequestList(int frameWidth, int frameHeight, const ChargeGridConfig& config) {
    Frame1 = new QGroupBox(QStringLiteral("List of &Requests"), body_);
    Frame1->setGeometry(twipsToPixels(120, 1980, frameWidth, frameHeight));
    grdItemList = new FlexGrid(body_);
    // The grid is a sibling of the frame, not its child. Its offsets leave a 120-twip margin on
    // each side and at the bottom: the frame spans 120 to 120 + width, and the grid spans 240 to
    // width.
    grdItemList->setGeometry(twipsToPixels(240, 2220, frameWidth - 240, frameHeight - 360));
    chargeGrid_ = new ChargeGrid(grdItemList, config);
}

QGroupBox* RequestScreenWindow::buildPreviousOrders(QRect frame, QRect grid) {
    auto* box = new QGroupBox(QStringLiteral("Pre&vious Orders"), body_);
    box->setGeometry(twipsToPixels(frame.x(), frame.y(), frame.width(), frame.height()));
    flexMSHPrevious = new FlexGrid(body_);
    flexMSHPrevious->setGeometry(twipsToPixels(grid.x(), grid.y(), grid.width(), grid.height()));
    // The profile is rebound to this showing's grid; unload drops it again.
    profile_ = ItemProfile(flexMSHPrevious, ItemProfile::Variant::Request);
    return box;
}

QLabel* RequestScreenWindow::buildPriceTypeLegend(int left, int top) {
    twipsLabel(body_, QStringLiteral("Price Type:"), {left, top, 1000, 285});
    paintRole(twipsLabel(body_, QStringLiteral("Fixed Price"), {left + 1050, top, 1000, 285}), QPalette::WindowText,
              kFixedPriceColor);
    twipsLabel(body_, QStringLiteral("Regular Price"), {left + 2100, top, 1200, 285});
    QLabel* mdrp = twipsLabel(body_, QStringLiteral("MDRP"), {left + 3350, top, 700, 285});
    // A label paints its Window colour only with auto-fill on, so the swatch would otherwise show
    // no colour.
    mdrp->setAutoFillBackground(true);
    paintRole(mdrp, QPalette::Window, kMDRPCellColor);
    return mdrp;
}

QGroupBox* RequestScreenWindow::buildCellColorLegend(QRect frame, bool paintMedicare) {
    auto* box = new QGroupBox(QStringLiteral("Grid Cell Color"), body_);
    box->setGeometry(twipsToPixels(frame.x(), frame.y(), frame.width(), frame.height()));
    QLabel* medicare = twipsLabel(box, QStringLiteral("Medicare Items"), {120, 270, 2400, 285});
    // Without `paintMedicare`, the "Medicare Items" caption stays unpainted.
    if (paintMedicare) {
        medicare->setAutoFillBackground(true);
        paintRole(medicare, QPalette::Window, colors::InfoBackground);
    }
    QLabel* nonMedicare = twipsLabel(box, QStringLiteral("Non Medicare Items"), {2640, 270, 2400, 285});
    nonMedicare->setAutoFillBackground(true);
    paintRole(nonMedicare, QPalette::Window, kNonMedicareColor);
    return box;
}

ColorLegend* RequestScreenWindow::buildFontColorLegend(const QString& title, QRect frame) {
    auto* legend = new ColorLegend(body_);
    legend->setTitle(title);
    legend->setGeometry(twipsToPixels(frame.x(), frame.y(), frame.width(), frame.height()));
    legend->hide();
    return legend;
}

void RequestScreenWindow::buildRequestButtons(int top) {
    cmdPrintSave = twipsButton(body_, QStringLiteral("&Print / Save"), {120, top, 1500, 495});
    cmdSave = twipsButton(body_, QStringLiteral("&Save"), {1700, top, 1300, 495});
    cmdCancel = twipsButton(body_, QStringLiteral("&Cancel Request"), {3080, top, 1600, 495});
    cmdDelay = twipsButton(body_, QStringLiteral("&Delay Request"), {4760, top, 1600, 495});
}

RequestScreenGrid RequestScreenWindow::screenGrid(const RequestScreenColumns& columns) {
    // The struct points into this window's current controls and profile, so it must be rebuilt
    // after the next startBody.
    return {.module = module_,
            .columns = columns,
            .window = this,
            .gridFrame = Frame1,
            .chargeGrid = chargeGrid_,
            .profile = &profile_,
            .greyedBox = pictures_.greyedBox,
            .patientId = lblPatInfo[7],
            .patientName = lblPatInfo[2]};
}

void RequestScreenWindow::unload() {
    // The profile is closed and detached before the body goes, because its grid lives in the body.
    profile_.close();
    profile_ = ItemProfile(nullptr, ItemProfile::Variant::Request);
    chargeGrid_ = nullptr;
    // Unloading can start from a handler of one of the window's own controls.
    if (body_) {
        // Hiding takes the controls off screen at once; deleteLater waits for the event loop,
        // after the running handler has returned.
        body_->hide();
        body_->deleteLater();
    }
    body_ = nullptr;
}

void RequestScreenWindow::cmdClose_Click() {
    eventHandler(module_, QStringLiteral("cmdClose_Click"), [&] {
        // Set before close() so that hasUnsavedEntries treats this close as the user's own.
        cancelledForm_ = true;
        close();
    });
}

// Esc takes the same path as the Exit button instead of QDialog's plain reject.
void RequestScreenWindow::reject() { cmdClose_Click(); }

bool RequestScreenWindow::hasUnsavedEntries() const {
    // A close by the program after a save sets neither flag, so it never asks. After unload,
    // chargeGrid_ is null and nothing counts as unsaved.
    return (cancelledForm_ || closedByUser_) && chargeGrid_ && chargeGrid_->edited();
}

void RequestScreenWindow::closeEvent(QCloseEvent* event) {
    // Exit and Esc set CancelledForm before this question: it stays set when the answer keeps the
    // window open. The close box (the window system's close) asks as they do, whatever a save
    // before it set; only the program's own close after a save does not ask.
    const QScopedValueRollback<bool> byUser(closedByUser_, event->spontaneous());
    // The window unloads only when the closing helper lets the close go ahead.
    if (CloseChargeEntryWindow(*this, event, module_, isLoaded() && hasUnsavedEntries(), {},
                               {kUnsavedEntryQuestion.text, vbQuestion}))
        unload();
}

} // namespace qx
