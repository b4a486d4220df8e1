// The return screen's frame: its controls, the load by mode, the banner's change handling, the
// brand-name column and closing.
#include "returns/ReturnScreen.h"

#include "charging/ChargeEntryClosing.h"
#include "charging/ChargeGrid.h"
#include "charging/ManualItemEntry.h"
#include "charging/PatientLookupBoxes.h"
#include "components/PlatformServices.h"
#include "platform/CellEditor.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/Switches.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace qx {

namespace {

// Creates a button placed in twips and converted to pixels. Auto-default is off, so Enter typed in
// a box never presses whichever button of the dialog last held the focus.
QPushButton* screenButton(QWidget* parent, const QString& caption, const QString& tip, QRect twips) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setToolTip(tip);
    b->setGeometry(twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    return b;
}

// A button with no caption that shows the style's standard contents icon; the find, doctor and
// name look-ups all use it.
QPushButton* pictureButton(QWidget* parent, const QString& tip, QRect twips) {
    auto* b = screenButton(parent, QString(), tip, twips);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return b;
}

QLabel* caption(QWidget* parent, const QString& text, QRect twips) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    return l;
}

// A plain text box placed in twips; its geometry is converted to pixels the same way as the
// buttons'.
QLineEdit* textBox(QWidget* parent, QRect twips) {
    auto* t = new QLineEdit(parent);
    t->setGeometry(twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    return t;
}

} // namespace

// The in-patient form has nine banner slots, including the station and the room. The slot numbers
// index lblPatInfo, so slot 5 here is the credit memo number.
ReturnScreen::Profile ReturnScreen::inPatientProfile() {
    Profile p;
    p.inPatient = true;
    p.module = QStringLiteral("frmReturn");
    p.patientKind = QStringLiteral("IN-PATIENT");
    p.designWidth = 10680;
    p.designHeight = 6960;
    p.brandWidth = 3000;
    p.bannerSlots = 9;
    p.slotHospNum = 0;
    p.slotStation = 1;
    p.slotName = 2;
    p.slotDoctor = 3;
    p.slotRoom = 4;
    p.slotNumber = 5;
    p.slotTotal = 6;
    p.slotAge = 7;
    p.slotSex = 8;
    return p;
}

// The out-patient form has seven banner slots, 0 to 6. slotStation and slotRoom keep their default
// of -1, and slot 5 is the age.
ReturnScreen::Profile ReturnScreen::outPatientProfile() {
    Profile p;
    p.inPatient = false;
    p.module = QStringLiteral("frmReturnOP");
    p.patientKind = QStringLiteral("OUT-PATIENT");
    p.designWidth = 10500;
    p.designHeight = 6675;
    p.brandWidth = 2000;
    p.bannerSlots = 7;
    p.slotHospNum = 0;
    p.slotName = 1;
    p.slotDoctor = 2;
    p.slotNumber = 3;
    p.slotTotal = 4;
    p.slotAge = 5;
    p.slotSex = 6;
    return p;
}

// Row 0 of the grid is the header, so kLines + 1 gives 31 rows. The fourteen widths follow the
// Column order, and a width of 0 hides that column. The brand name starts at 0 and is widened by
// Form_Load.
ChargeGridConfig ReturnScreen::gridConfig() const {
    ChargeGridConfig c;
    c.cols = kCols;
    c.rows = kLines + 1;
    c.fixedCols = 0;  // the charge slip is an ordinary cell
    c.formatString = QStringLiteral(
        "<Charge Slip |<Code |<Product Description |<Brand Name|<Qty. Issued |<Quantity |<Stock |<Amount |<Remarks|<");
    c.formatString += profile_.inPatient ? QStringLiteral("Orig. Amount") : QStringLiteral("Orig Amount");
    // The brand name's width follows the Kelvar-hospital mode at each load.
    c.colWidths = profile_.inPatient
                      ? std::vector<int>{1728, 1056, 4320, 0, 1728, 1728, 1728, 1728, 0, 0, 0, 0, 0, 1452}
                      : std::vector<int>{1272, 1032, 3180, 0, 1272, 1272, 1272, 1272, 0, 0, 0, 0, 0, 1428};
    // The in-patient form opens the charge slip too; the out-patient form keeps it closed, as its
    // slips come with the medicine chosen by drug.
    c.exemptCols = {colDescription, colBrandName, colIssued, colStock, colAmount, colRemarks, colPriceIn,
                    colUnused10, colActualAmount, colUnused12, colOrigAmount};
    // Exempting the charge slip keeps its cell closed to editing on the out-patient form.
    if (!profile_.inPatient)
        c.exemptCols.insert(colChargeSlip);
    c.editorKinds = {{colChargeSlip, 1}, {colCode, 1}, {colQuantity, 2}};
    c.maxLengths = {{colQuantity, 5}};
    // Only the out-patient form limits the code to 5 characters; the in-patient form leaves its
    // length open.
    if (!profile_.inPatient)
        c.maxLengths[colCode] = 5;
    c.digitsOnlyCols = {colQuantity};
    c.firstEditableColumn = colCode;
    c.rightWrapColumn = colQuantity;
    c.leftMinColumn = 0;
    c.saveTextCols = {colChargeSlip, colCode};
    c.savePositiveCols = {colQuantity};
    return c;
}

// profile_ is set in the initialiser list because gridConfig() reads it. buildLowerControls runs
// after chargeGrid_ exists because, on the in-patient form, it reaches the editor's button through
// cmdEntry().
ReturnScreen::ReturnScreen(Profile profile, QWidget* parent) : QDialog(parent), profile_(std::move(profile)) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 8 points, as the program font: the design's 9-point face is narrower than the fallbacks.
    QFont screenFont(QStringLiteral("Segoe UI"), 8);
    setFont(screenFont);
    // The window size comes from the design size in twips. AdjustFormForBrandName later widens it
    // from this same base.
    setFixedSize(twipsToPixels(profile_.designWidth), twipsToPixels(profile_.designHeight));

    // The x position is designWidth - 3000. With a width of 2880, the button's right edge ends 120
    // twips inside the form.
    cmdPosted = screenButton(this, QStringLiteral("&List of Posted Medicines"), QStringLiteral("Posted Mediciines"),
                             {profile_.designWidth - 3000, 60, 2880, 360});
    buildPatientFrame();

    const int gridTop = profile_.inPatient ? 2340 : 1980;
    // The grid frame stops 1140 twips above the bottom, leaving room for the lower controls. For
    // example, in-patient gives 6960 - 2340 - 1140 = 3480 twips, and out-patient gives 6675 - 1980
    // - 1140 = 3555.
    const int gridHeight = profile_.designHeight - gridTop - 1140;
    Frame1 = new QGroupBox(QStringLiteral("List of Re&quests"), this);
    Frame1->setGeometry(twipsToPixels(120, gridTop, profile_.designWidth - 240, gridHeight));
    flexMSEntry = new FlexGrid(Frame1);
    flexMSEntry->setGeometry(twipsToPixels(120, 240, profile_.designWidth - 480, gridHeight - 360));
    chargeGrid_ = new ChargeGrid(flexMSEntry, gridConfig());
    buildLowerControls();
    // Every change to the amount column reruns showTotal, which keeps the banner's total in step
    // with the lines.
    chargeGrid_->bindTotals({colAmount}, [this] { showTotal(); });

    connect(chargeGrid_, &ChargeGrid::cellEntered, this, &ReturnScreen::grid_EnterCell);
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &ReturnScreen::grid_GotFocus);
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, &ReturnScreen::escapePressed);
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, &ReturnScreen::txtEntry_DblClick);
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, &ReturnScreen::cmdEntry_Click);
}

void ReturnScreen::buildPatientFrame() {
    const bool ip = profile_.inPatient;
    const int frameWidth = profile_.designWidth - 240;
    fraPatInfo = new QGroupBox(ip ? QStringLiteral("Patient Information") : QStringLiteral("&Patient Information"), this);
    fraPatInfo->setGeometry(twipsToPixels(120, 420, frameWidth, ip ? 1860 : 1500));
    QWidget* f = fraPatInfo;

    auto* findCaption = caption(f, ip ? QStringLiteral("&Admission No.") : QStringLiteral("&OPD No."), {120, 300, 1230, 315});
    txtFind = textBox(f, {1380, 300, 1470, 315});
    findCaption->setBuddy(txtFind);
    cmdFind = pictureButton(f, QStringLiteral("Find Patient"), {2870, 300, 360, 315});
    caption(f, QStringLiteral("Doctor"), {5300, 660, 700, 315});
    txtDocCode = textBox(f, {6020, 660, 900, 315});
    cmdDocCode = pictureButton(f, QStringLiteral("Find Doctor"), {6940, 660, 360, 315});

    // Each banner value beside its fixed caption; lines of 360 twips from the top of the frame.
    struct Slot { int index; const char* text; int line; int left; int captionWidth; int width; };
    const std::vector<Slot> fields =
        ip ? std::vector<Slot>{{2, "Name", 0, 3400, 600, 6300},          {0, "Hospital No.", 1, 120, 1200, 1800},
                               {3, nullptr, 1, 7320, 0, 2800},           {5, "Credit Memo", 2, 120, 1200, 1800},
                               {4, "Room No.", 2, 3400, 860, 2940},      {7, "Age", 2, 7400, 500, 2400},
                               {6, "Total Charges", 3, 120, 1200, 1800}, {1, "Station", 3, 3400, 800, 3000},
                               {8, "Sex", 3, 7400, 500, 2400}}
           : std::vector<Slot>{{1, "Name", 0, 3400, 600, 6100},          {0, "Hospital No.", 1, 120, 1200, 1800},
                               {2, nullptr, 1, 7320, 0, 2700},           {3, "Credit Memo", 2, 120, 1200, 1800},
                               {4, "Total ", 2, 3400, 800, 2000},        {5, "Age", 2, 6300, 500, 1500},
                               {6, "Sex", 2, 8400, 500, 1200}};
    for (const Slot& s : fields) {
        const int top = 300 + 360 * s.line;
        if (s.text)
            caption(f, QString::fromLatin1(s.text), {s.left, top, s.captionWidth, 315});
        // The value starts as a single blank. setBannerText compares against this text, so the
        // first real value always differs and runs the change handling.
        QLabel* value = caption(f, QStringLiteral(" "), {s.left + s.captionWidth, top, s.width, 315});
        value->setFrameShape(QFrame::Box);
        lblPatInfo[static_cast<size_t>(s.index)] = value;
    }

    connect(cmdFind, &QPushButton::clicked, this, &ReturnScreen::cmdFind_Click);
    connect(txtFind, &QLineEdit::textChanged, this, &ReturnScreen::txtFind_Change);
    // One ControlEvents object wraps the find box, and its key-press, key-down and double-click
    // signals all come from it.
    auto* findEvents = new ControlEvents(txtFind);
    connect(findEvents, &ControlEvents::keyPress, this, &ReturnScreen::txtFind_KeyPress);
    // The box shows the patient after a blank, as the banner does.
    KeepBoxOnLoadedPatient(*txtFind, cmdFind,
                           [this] { return loadedPatientID_.isEmpty() ? QString() : QStringLiteral(" ") + loadedPatientID_; });
    if (ip) {
        // Key code 27 is Escape. In the find box it only moves the focus to the Close button and
        // does not close the form.
        connect(findEvents, &ControlEvents::keyDown, this, [this](int& keyCode, int) {
            if (keyCode == 27)
                cmdClose->setFocus(Qt::OtherFocusReason);
        });
    } else {
        // On the out-patient form, double-clicking the number box runs the same look-up as the
        // find button.
        connect(findEvents, &ControlEvents::dblClick, this, &ReturnScreen::cmdFind_Click);
    }
    connect(cmdDocCode, &QPushButton::clicked, this, &ReturnScreen::cmdDocCode_Click);
    connect(new ControlEvents(txtDocCode), &ControlEvents::keyPress, this, &ReturnScreen::txtDocCode_KeyPress);
    connect(cmdPosted, &QPushButton::clicked, this, &ReturnScreen::cmdPosted_Click);
}

void ReturnScreen::buildLowerControls() {
    // The lower controls start 1020 twips above the bottom, while the grid frame ends 1140 above
    // it. That leaves a 120-twip gap between them.
    const int top = profile_.designHeight - 1020;
    const int right = profile_.designWidth;
    cmdClearRow = pictureButton(this, QStringLiteral("Cancel Request"), {120, top + 120, 900, 780});
    cmdClearRow->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));

    Frame3 = new QGroupBox(QStringLiteral("REASON / REMARKS"), this);
    Frame3->setGeometry(twipsToPixels(1140, top, 4800, 900));
    QPalette darkRed = Frame3->palette();
    darkRed.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    Frame3->setPalette(darkRed);
    txtRemarks = textBox(Frame3, {120, 360, 4560, 375});

    // Nothing ever shows the receiver's frame; its controls stay empty.
    Frame2 = new QGroupBox(QStringLiteral("&Received by"), this);
    Frame2->setGeometry(twipsToPixels(6000, top, 1500, 900));
    txtIssued = textBox(Frame2, {120, 360, 600, 315});
    cmdIssued = pictureButton(Frame2, QStringLiteral("Find Name"), {740, 360, 360, 315});
    lblIssued = caption(Frame2, QString(), {120, 680, 1260, 200});
    lblIssued->setFrameShape(QFrame::Box);
    Frame2->hide();

    cmdPrintSave = screenButton(this, QStringLiteral("Print/Save"), QStringLiteral("Print/Save Entry"),
                                {right - 3720, top + 120, 1140, 780});
    cmdSave = screenButton(this, QStringLiteral("&Save"), QStringLiteral("Save Entry"), {right - 2520, top + 120, 1140, 780});
    cmdClose = screenButton(this, QStringLiteral("E&xit"), QStringLiteral("Close this Window"),
                            {right - 1320, top + 120, 1140, 780});
    connect(cmdClearRow, &QPushButton::clicked, this, &ReturnScreen::cmdClearRow_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &ReturnScreen::cmdPrintSave_Click);
    connect(cmdSave, &QPushButton::clicked, this, &ReturnScreen::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ReturnScreen::cmdClose_Click);
    // On the in-patient form, Escape on the editor's look-up button sends the focus to Close, the
    // same as in the find box.
    if (profile_.inPatient)
        connect(new ControlEvents(cmdEntry()), &ControlEvents::keyDown, this, [this](int& keyCode, int) {
            if (keyCode == 27)
                cmdClose->setFocus(Qt::OtherFocusReason);
        });
}

QLineEdit* ReturnScreen::txtEntry() const { return chargeGrid_->editor()->textBox(); }
QPushButton* ReturnScreen::cmdEntry() const { return chargeGrid_->editor()->lookupButton(); }
UpDown* ReturnScreen::upDown() const { return chargeGrid_->editor()->spinner(); }

// Construction only builds the controls; this load sets the captions and resets the state. The
// title reads returnOrAdjustment_ here, so setReturnOrAdjustment must come before Form_Load for
// the title to match the mode.
void ReturnScreen::Form_Load() {
    eventHandler(profile_.module, QStringLiteral("Form_Load"), [&] {
        isEntrySaved = false;
        isSlipPrinted = false;
        // Only the in-patient form clears isPrintSave on load. The out-patient form keeps the
        // value left by its last use.
        if (profile_.inPatient)
            isPrintSave = false;
        setWindowTitle((returnOrAdjustment_ == kReturn ? QStringLiteral("Post Returned Medicines ( ")
                                                       : QStringLiteral("Adjust Posted Medicines ( ")) +
                       profile_.patientKind + QStringLiteral(" )"));
        // With no loaded patient, the find box's keeper has nothing to restore until a look-up
        // succeeds.
        loadedPatientID_.clear();
        supervisorVerifyID_.clear();
        chargeGrid_->layout();
        // The Kelvar-hospital switch is read again on each load, so the brand-name width follows
        // its current value. The window is then widened to match by AdjustFormForBrandName below.
        flexMSEntry->setColWidth(colBrandName, BrandNameColWidth());
        // The header is rewritten after layout, so both forms show "Orig Amount" whatever their
        // format string gave.
        flexMSEntry->setTextMatrix(0, colOrigAmount, QStringLiteral("Orig Amount"));
        chargeGrid_->pending().clearAll();
        chargeGrid_->pending().set(PendingGridMove::FirstFocus);
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        cmdClearRow->setEnabled(false);
        AdjustFormForBrandName();
        txtFind->setFocus(Qt::OtherFocusReason);
    });
}

void ReturnScreen::setBannerText(int index, const QString& text) {
    QLabel* label = lblPatInfo[static_cast<size_t>(index)];
    // The out-patient form leaves slots 7 and 8 null, so writes to them are dropped. An unchanged
    // text is also skipped, which means the change handling runs only when the text really
    // changes.
    if (!label || label->text() == text)
        return;
    label->setText(text);
    lblPatInfo_Change(index);
}

void ReturnScreen::lblPatInfo_Change(int index) {
    eventHandler(profile_.module, QStringLiteral("lblPatInfo_Change"), [&] {
        // Every other slot returns here, so only slot 5 resets anything.
        if (index != 5)
            return;
        // The out-patient form also empties every line from the code to the last column. The
        // charge slip in column 0 is kept.
        if (!profile_.inPatient)
            for (int row = 1; row < flexMSEntry->rows(); ++row)
                chargeGrid_->clearLine(row, colCode, flexMSEntry->cols() - 1);
        chargeGrid_->setEditorText(QString());
        cmdPrintSave->setEnabled(false);
        cmdSave->setEnabled(false);
        chargeGrid_->hideEditor();
    });
}

// The switch is read on every call, so the width can differ from one load to the next.
int ReturnScreen::BrandNameColWidth() const {
    return gPharmaSwitches.IsKelvarHospital() ? profile_.brandWidth : 0;
}

void ReturnScreen::AdjustFormForBrandName() {
    // From the design widths, so that a second load does not widen the window again.
    const int added = twipsToPixels(BrandNameColWidth());
    // The width is always design plus brand. For example, an in-patient form in Kelvar mode gets
    // 10680 + 3000 twips, and loading it again gives the same width rather than adding twice.
    setFixedWidth(twipsToPixels(profile_.designWidth) + added);
    Frame1->resize(twipsToPixels(profile_.designWidth - 240) + added, Frame1->height());
    flexMSEntry->resize(twipsToPixels(profile_.designWidth - 480) + added, flexMSEntry->height());
}

void ReturnScreen::cmdClose_Click() {
    eventHandler(profile_.module, QStringLiteral("cmdClose_Click"), [&] { close(); });
}

// Escape closes from any control; when the user stays, the in-patient form leaves the focus on
// its Close button, the out-patient form reopens the editor where the grid had the focus.
void ReturnScreen::escapePressed() {
    // Read before the close attempt, so the out-patient form reopens the editor only if it was
    // closed when Escape came.
    const bool editorWasOpen = chargeGrid_->isEditorVisible();
    cmdClose_Click();
    // The form stays visible when the closing question in closeEvent keeps it open. Only then does
    // the focus handling below apply.
    if (!isVisible())
        return;
    if (profile_.inPatient)
        cmdClose->setFocus(Qt::OtherFocusReason);
    else if (!editorWasOpen)
        chargeGrid_->openEditor();
}

// QDialog's own reject would hide the dialog directly. Sending it through close() makes Escape and
// the close box reach closeEvent and its closing question.
void ReturnScreen::reject() { close(); }

// Every way of closing ends here. The form's module name and grid are passed on to the shared
// closing routine.
void ReturnScreen::closeEvent(QCloseEvent* event) {
    CloseChargeEntryWindow(*this, event, profile_.module, *chargeGrid_, {});
}

// frmReturn is the in-patient form and frmReturnOP below is the out-patient one. Both share all
// their code and differ only by the profile.
frmReturn::frmReturn(QWidget* parent) : ReturnScreen(inPatientProfile(), parent) {}

frmReturnOP::frmReturnOP(QWidget* parent) : ReturnScreen(outPatientProfile(), parent) {}

} // namespace qx
