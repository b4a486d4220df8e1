/*
 * Builds and loads the pharmacy cash sale screen. The constructor lays out every control in twips
 * and wires the grid, check boxes and buttons to their handlers. Form_Load reads mIDNum and
 * mRoomID, so both must be set first. It sets the grid's editing rules and column widths, reads
 * the discount rates, and loads the patient, the transcribed lines and the discount lists. Each
 * activation checks the logoff state, and the first also sets the shift title; closing goes
 * through the shared charge-entry close path. An event filter gives the tendered cash and
 * other-discount boxes their focus, Return and keystroke rules.
 */
#include "cash/frmEntryCash.h"

#include "charging/CashReceipts.h"
#include "charging/ChargeEntryClosing.h"
#include "charging/ChargeGrid.h"
#include "charging/PriceLookups.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "components/WaitHold.h"
#include "platform/CellEditor.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/frmLogOff.h"
#include "shell/frmShift.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace qx {

namespace {

// A typed rate above 100, a number too large to hold among them.
bool AboveAHundred(const QString& rate) {
    try {
        // Example: "150" is refused, while "100" and "99.5" pass.
        return Val(rate) > 100;
    } catch (const AppError&) {
        return true;
    }
}

void placeSaleControl(QWidget* w, int left, int top, int width, int height) {
    // Positions are given in twips and converted to pixels here, so every layout number in this
    // file is in twips.
    w->setGeometry(twipsToPixels(left, top, width, height));
}

QLabel* saleLabel(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* label = new QLabel(caption, parent);
    // 285 twips is the shared label height; value labels use 315 to match the edit boxes.
    placeSaleControl(label, left, top, width, 285);
    return label;
}

// A label that shows a value, sunken as the screen's value boxes are.
QLabel* saleValue(QWidget* parent, int left, int top, int width, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(alignment | Qt::AlignVCenter);
    placeSaleControl(label, left, top, width, 315);
    return label;
}

QGroupBox* saleFrame(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* frame = new QGroupBox(caption, parent);
    placeSaleControl(frame, left, top, width, height);
    return frame;
}

QCheckBox* saleCheck(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* box = new QCheckBox(caption, parent);
    placeSaleControl(box, left, top, width, 285);
    return box;
}

QPushButton* saleButton(QWidget* parent, const QString& caption, int left, int top, int width, int height = 375) {
    auto* button = new QPushButton(caption, parent);
    placeSaleControl(button, left, top, width, height);
    return button;
}

// W/16 of the grid's width, rounded to a whole number (halves to even) each time it is taken.
int sixteenthOf(int widthTwips) { return int(Round(widthTwips / 16.0)); }

} // namespace

frmEntryCash::frmEntryCash(QWidget* parent) : QDialog(parent) {
    // The controls must exist before connectHandlers wires their signals, hence this order.
    buildControls();
    connectHandlers();
}

frmEntryCash::~frmEntryCash() = default;

void frmEntryCash::buildControls() {
    setWindowTitle(QStringLiteral("Pharmacy Cash Sales"));
    resize(twipsToPixels(10700), twipsToPixels(8100));

    Frame4 = saleFrame(this, QStringLiteral("&1. Transaction Information"), 120, 60, 10455, 1000);
    saleLabel(Frame4, QStringLiteral("Name"), 120, 280, 700);
    lblPatInfo[0] = saleValue(Frame4, 900, 260, 5200);
    // Laid over the name value and hidden; Form_Load fills only indexes 0 and 2.
    lblPatInfo[1] = saleValue(Frame4, 900, 260, 5200);
    lblPatInfo[1]->hide();
    saleLabel(Frame4, QStringLiteral("Doctor"), 120, 620, 700);
    lblPatInfo[2] = saleValue(Frame4, 900, 600, 5200);
    saleLabel(Frame4, QStringLiteral("Cash Slip #"), 6800, 280, 1000);
    lblCSSlip = saleValue(Frame4, 7850, 260, 2400);

    Frame1 = saleFrame(this, QStringLiteral("&2. List of Drugs "), 120, 1120, 10455, 3720);
    flexMSEntry = new FlexGrid(Frame1);
    placeSaleControl(flexMSEntry, 150, 240, kGridWidth, 3360);
    // chargeGrid_ wraps the flex grid and its cell editor; the handlers reach the grid's editing
    // events through it.
    chargeGrid_ = new ChargeGrid(flexMSEntry, gridConfig());

    Frame2 = saleFrame(this, QStringLiteral("Discounts"), 120, 4900, 4000, 1700);
    chkSenior = saleCheck(Frame2, QStringLiteral("&Senior Citizen"), 120, 260, 2600);
    chkEmployee = saleCheck(Frame2, QStringLiteral("&Other Discount"), 120, 640, 1900);
    // Holds the typed rate, its spinner and the "%" line button; Form_Load starts the rate box and
    // spinner disabled.
    frmEmpDisc = saleFrame(Frame2, QString(), 2100, 520, 1780, 520);
    txtOtherDesc = new QLineEdit(frmEmpDisc);
    placeSaleControl(txtOtherDesc, 60, 150, 900, 315);
    udOtherDisc = new UpDown(frmEmpDisc);
    placeSaleControl(udOtherDisc, 960, 150, 255, 315);
    cmdDiscount = saleButton(frmEmpDisc, QStringLiteral("%"), 1260, 150, 450, 315);
    lblDiscountTitle = saleLabel(Frame2, QStringLiteral("Discount:"), 120, 1180, 900);
    lblDiscount = saleValue(Frame2, 1050, 1160, 1500, Qt::AlignRight);
    lblDiscount->setText(QStringLiteral("0.00"));

    chkTypeA = saleCheck(this, QStringLiteral("Discount Type &A"), 4250, 4900, 2400);
    TypeA = saleFrame(this, QString(), 4250, 5180, 2950, 620);
    cmbA = new QComboBox(TypeA);
    placeSaleControl(cmbA, 120, 200, 1500, 315);
    cmdApplyA = saleButton(TypeA, QStringLiteral("Appl&y"), 1750, 170, 1050);
    chkTypeB = saleCheck(this, QStringLiteral("Discount Type &B"), 4250, 5900, 2400);
    TypeB = saleFrame(this, QString(), 4250, 6180, 2950, 620);
    // Alt+1 and Alt+2 belong to the screen's numbered frames: the lists' numbers are plain text.
    saleLabel(TypeB, QStringLiteral("1."), 60, 220, 235);
    cmbB1 = new QComboBox(TypeB);
    placeSaleControl(cmbB1, 300, 200, 750, 315);
    saleLabel(TypeB, QStringLiteral("2."), 1080, 220, 235);
    cmbB2 = new QComboBox(TypeB);
    placeSaleControl(cmbB2, 1320, 200, 750, 315);
    cmdApplyB = saleButton(TypeB, QStringLiteral("Apply"), 2100, 170, 800);

    Frame3 = saleFrame(this, QStringLiteral("&3. Cash Entry"), 7300, 4900, 3275, 1480);
    saleLabel(Frame3, QStringLiteral("Total Amount"), 120, 280, 1200);
    lblTotal = saleValue(Frame3, 1400, 260, 1750, Qt::AlignRight);
    saleLabel(Frame3, QStringLiteral("Tendered Cash"), 120, 660, 1270);
    txtCash = new QLineEdit(Frame3);
    placeSaleControl(txtCash, 1400, 640, 1750, 315);
    txtCash->setAlignment(Qt::AlignRight);
    saleLabel(Frame3, QStringLiteral("Change"), 120, 1040, 1200);
    lblChange = saleValue(Frame3, 1400, 1020, 1750, Qt::AlignRight);
    // Made after the frames above it, so that Tab reaches it in reading order.
    chkAtCost = saleCheck(this, QStringLiteral("At &Cost"), 240, 6700, 1500);

    Frame5 = saleFrame(this, QStringLiteral("Remarks "), 7300, 6420, 3275, 920);
    txtRemarks = new QTextEdit(Frame5);
    // Tab moves on to the buttons, as from every other box; it types no tab character.
    txtRemarks->setTabChangesFocus(true);
    placeSaleControl(txtRemarks, 120, 240, 3035, 600);

    cmdPrintSave = saleButton(this, QStringLiteral("&Print"), 7300, 7440, 1550, 495);
    cmdPrintSave->setToolTip(QStringLiteral("Print/Save Entry"));
    cmdClose = saleButton(this, QStringLiteral("E&xit"), 9025, 7440, 1550, 495);
    cmdClose->setToolTip(QStringLiteral("Close this Window"));

    // The discount total and its title start hidden.
    lblDiscountTitle->hide();
    lblDiscount->hide();
}

void frmEntryCash::connectHandlers() {
    connect(cmdClose, &QPushButton::clicked, this, &frmEntryCash::cmdClose_Click);
    connect(cmdPrintSave, &QPushButton::clicked, this, &frmEntryCash::cmdPrintSave_Click);

    // Grid signals are mapped onto the screen's handlers, dropping the row and column arguments
    // they carry.
    connect(chargeGrid_, &ChargeGrid::editorOpened, this, [this](int, int) { flexMSEntry_Click(); });
    connect(chargeGrid_, &ChargeGrid::cellEntered, this, [this](int, int) { flexMSEntry_EnterCell(); });
    connect(chargeGrid_, &ChargeGrid::gridFocused, this, &frmEntryCash::flexMSEntry_GotFocus);
    connect(chargeGrid_, &ChargeGrid::commitRequested, this, [this](int, int, const QString&) { txtEntry_DblClick(); });
    connect(chargeGrid_, &ChargeGrid::lookupRequested, this, [this](int, int, const QString&) { cmdEntry_Click(); });
    connect(chargeGrid_, &ChargeGrid::cellDoubleClicked, this,
            [this](int, int, int mouseCol) { flexMSEntry_DblClick(mouseCol); });
    // Escape in the grid leaves the screen the same way Exit does.
    connect(chargeGrid_, &ChargeGrid::escapePressed, this, &frmEntryCash::cmdClose_Click);
    // Dosage, remarks and the bookkeeping columns take no entries.
    chargeGrid_->editorBlocked = [](int, int col) { return col > colAmount; };
    // The change handed back follows the total as the total follows the lines.
    chargeGrid_->bindTotals({colAmount, colTypeDiscount}, [this] {
        refreshTotals();
        ComputeChange();
    });

    // Filtered so eventFilter can add focus handlers, Return handling and keystroke checks to
    // these two boxes.
    txtCash->installEventFilter(this);
    txtOtherDesc->installEventFilter(this);

    connect(chkSenior, &QCheckBox::clicked, this, &frmEntryCash::chkSenior_Click);
    connect(chkEmployee, &QCheckBox::clicked, this, &frmEntryCash::chkEmployee_Click);
    connect(chkAtCost, &QCheckBox::clicked, this, &frmEntryCash::chkAtCost_Click);
    connect(cmdDiscount, &QPushButton::clicked, this, &frmEntryCash::cmdDiscount_Click);
    connect(txtOtherDesc, &QLineEdit::textChanged, this, &frmEntryCash::txtOtherDesc_Change);
    connect(udOtherDisc, &UpDown::upClick, this, &frmEntryCash::udOtherDisc_UpClick);
    connect(udOtherDisc, &UpDown::downClick, this, &frmEntryCash::udOtherDisc_DownClick);
    connect(chkTypeA, &QCheckBox::clicked, this, &frmEntryCash::chkTypeA_Click);
    connect(chkTypeB, &QCheckBox::clicked, this, &frmEntryCash::chkTypeB_Click);
    connect(cmdApplyA, &QPushButton::clicked, this, &frmEntryCash::cmdApplyA_Click);
    connect(cmdApplyB, &QPushButton::clicked, this, &frmEntryCash::cmdApplyB_Click);
}

QLineEdit* frmEntryCash::txtEntry() const { return chargeGrid_->editor()->textBox(); }
QPushButton* frmEntryCash::cmdEntry() const { return chargeGrid_->editor()->lookupButton(); }
UpDown* frmEntryCash::upDown() const { return chargeGrid_->editor()->spinner(); }

void frmEntryCash::Form_Load() {
    unhandledErrorGuard([&] {
        mLoaded = true;
        // Marks the next activation as the first, so Form_Activate sets the shift title and
        // focuses the grid once per load.
        gCashSalesFirstActivate = true;
        mFirstFocus = false;
        mEntrySaved = false;
        // Columns never edited: number, description, unit price, stock, amount and the waiting
        // mark.
        mExemptCols = {colNumber, colDescription, colUnitPrice, colStock, colAmount, colWaiting};
        chargeGrid_->setExemptCols(mExemptCols);
        // Both tables are zeroed first, so only code and quantity get an editor kind (1 and 2) and
        // a length limit (10 and 5 characters).
        std::fill(std::begin(mColMaxLength), std::end(mColMaxLength), 0.0);
        std::fill(std::begin(mColEditor), std::end(mColEditor), 0.0);
        mColMaxLength[colCode] = 10;
        mColEditor[colCode] = 1;
        mColMaxLength[colQuantity] = 5;
        mColEditor[colQuantity] = 2;
        chargeGrid_->setEditorKinds({{colCode, 1}, {colQuantity, 2}});

        Connection& con = SQLConnection();
        TillCalendar::CashDate& cashDate = SlotComponent(gComponents.gCashDate);
        // The report status is read before ReportDate is used to format the cash report date.
        cashDate.GetReportStatus();
        gCashReportDate = Format(QDateTime(cashDate.ReportDate(), QTime(0, 0)), QStringLiteral("mm/dd/yyyy"));

        gCashSeniorDiscountRate = GetHospitalDiscountRate(con, 1);
        // Rate kind 1 is the senior discount and kind 2 the other discount; a rate of 0 or less
        // disables the box and captions it "Not available".
        if (gCashSeniorDiscountRate > 0) {
            chkSenior->setEnabled(true);
            chkSenior->setText(QStringLiteral("&Senior Disc. (") + Str(gCashSeniorDiscountRate) + QStringLiteral("%)"));
        } else {
            chkSenior->setText(QStringLiteral("Not available"));
            chkSenior->setEnabled(false);
        }
        gCashOtherDiscountRate = GetHospitalDiscountRate(con, 2);
        if (gCashOtherDiscountRate > 0) {
            chkEmployee->setText(QStringLiteral("&Other Discount"));
            chkEmployee->setEnabled(true);
        } else {
            chkEmployee->setText(QStringLiteral("Not available"));
            chkEmployee->setEnabled(false);
        }
        txtOtherDesc->setEnabled(false);
        udOtherDisc->setEnabled(false);

        // Laid out first so the grid's pixel width is current before it is turned into twips.
        chargeGrid_->layout();
        const int width = pixelsToTwips(flexMSEntry->width());
        flexMSEntry->setColWidth(colNumber, 400);
        // Example with a 10155-twip width: code 635 (10155/16 rounded), description 5*635+200 =
        // 3375, unit price 1270. Quantity, stock and amount then each copy the column before them,
        // all 1270.
        flexMSEntry->setColWidth(colCode, sixteenthOf(width));
        flexMSEntry->setColWidth(colDescription, 5 * flexMSEntry->colWidth(colCode) + 200);
        flexMSEntry->setColWidth(colUnitPrice, 2 * flexMSEntry->colWidth(colCode));
        for (int col = colQuantity; col <= colAmount; ++col)
            flexMSEntry->setColWidth(col, flexMSEntry->colWidth(col - 1));
        // Code is widened only after its width fed the others: 635+400 = 1035. Remarks below then
        // get 5*1035+200 = 5375, wider than description.
        flexMSEntry->setColWidth(colCode, sixteenthOf(width) + flexMSEntry->colWidth(colNumber));
        // Columns 7 to 17 hold hidden line data and get zero width.
        for (int col = colUnused; col <= 17; ++col)
            flexMSEntry->setColWidth(col, 0);
        // Dosage (18) comes after the zeroing loop, so it keeps stock's width of 1270.
        flexMSEntry->setColWidth(colDosage, flexMSEntry->colWidth(colStock));
        flexMSEntry->setColWidth(colRemarks, 5 * flexMSEntry->colWidth(colCode) + 200);
        flexMSEntry->setColWidth(colWaiting, 0);
        flexMSEntry->setColWidth(colRequestNum, 0);
        // The bookkeeping columns are never shown.
        for (int col = 22; col < kCols; ++col)
            flexMSEntry->setColWidth(col, 0);
        flexMSEntry->setEnabled(true);

        // Pending grid moves and every line are cleared before this patient's lines are loaded.
        chargeGrid_->pending().clearAll();
        ClearAll(true);

        bool found = false;
        // found stays false when the lookup does not complete, so no name, doctor or transcribed
        // lines are shown.
        tellingErrors([&] { found = SlotComponent(gComponents.gPatient).LoadInfo(mIDNum); });
        if (found) {
            lblPatInfo[0]->setText(gComponents.gPatient->PatientName());
            lblPatInfo[2]->setText(gComponents.gPatient->Doctor());
            loadTranscription();
        }
        loadDiscountLists();
        // Print starts disabled whatever was loaded.
        cmdPrintSave->setEnabled(false);
    });
}

void frmEntryCash::loadTranscription() {
    tellingErrors([&] {
        Connection& con = SQLConnection();
        std::optional<Recordset> lines = con.callProcedure(
            QStringLiteral("Drug_ListTranscription"),
            {{QStringLiteral("@IDNum"), mIDNum}, {QStringLiteral("@RoomID"), mRoomID}, {QStringLiteral("@RevenueID"), QStringLiteral("PH")}});
        if (lines && !lines->isEmpty()) {
            // One row per line plus the heading row: 3 lines give 4 rows.
            flexMSEntry->setRows(lines->recordCount() + 1);
            // The editor starts with the first line's generic code.
            chargeGrid_->setEditorText(lines->valueAt(0, QStringLiteral("Generic Code")).toString());
            for (int i = 0; i < lines->recordCount(); ++i) {
                const int row = i + 1;
                const auto text = [&](const char* field) { return Text(lines->valueAt(i, QString::fromLatin1(field))); };
                flexMSEntry->setTextMatrix(row, colCode, text("Generic Code"));
                flexMSEntry->setTextMatrix(row, colDescription, text("Generic Name"));
                flexMSEntry->setTextMatrix(row, colQuantity, text("Quantity"));
                flexMSEntry->setTextMatrix(row, colDosage, text("Dosage"));
                flexMSEntry->setTextMatrix(row, colRemarks, text("Remarks"));
                // Each loaded line gets "*" in the hidden waiting column, with its request number
                // in the next hidden column.
                flexMSEntry->setTextMatrix(row, colWaiting, QStringLiteral("*"));
                flexMSEntry->setTextMatrix(row, colRequestNum, text("RequestNum"));
            }
        }
        Recordset orders = con.query(
            QStringLiteral("SELECT COALESCE(Orders, '') AS Orders FROM tbInvPrescriptionOrders WHERE IdNum = ? LIMIT 1"), {mIDNum});
        // Remarks come from the patient's first prescription-orders row, if any.
        if (!orders.isEmpty())
            txtRemarks->setPlainText(orders.text(QStringLiteral("Orders")));
    });
}

void frmEntryCash::loadDiscountLists() {
    // Disabled and emptied before the queries, so a failed query leaves both type frames off with
    // empty lists.
    TypeA->setEnabled(false);
    TypeB->setEnabled(false);
    cmdApplyA->setEnabled(false);
    cmdApplyB->setEnabled(false);
    cmbA->clear();
    cmbB1->clear();
    cmbB2->clear();
    tellingErrors([&] {
        Connection& con = SQLConnection();
        // The rate as listed, then "%": cut to three characters, 12.5 would show as "12.%" and be
        // taken as 12.
        const auto rateText = [](const QVariant& v) { return Text(v.isNull() ? 0.0 : v.toDouble()) + QStringLiteral("%"); };
        Recordset typeA = con.query(QStringLiteral("SELECT Discount FROM tbPharmaDiscounts WHERE TypeA = 1 ORDER BY Discount"));
        for (int i = 0; i < typeA.recordCount(); ++i)
            cmbA->addItem(rateText(typeA.valueAt(i, 0)));
        Recordset typeB = con.query(QStringLiteral("SELECT Discount FROM tbPharmaDiscounts WHERE TypeB = 1 ORDER BY Discount"));
        for (int i = 0; i < typeB.recordCount(); ++i) {
            // Type B offers the same rates in both of its lists.
            cmbB1->addItem(rateText(typeB.valueAt(i, 0)));
            cmbB2->addItem(rateText(typeB.valueAt(i, 0)));
        }
    });
    // Runs after loading whether or not the queries succeeded.
    resetTypeLists();
}

void frmEntryCash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Form_Activate runs on every show as well as on each window activation.
    Form_Activate();
}

bool frmEntryCash::event(QEvent* event) {
    // Held while a command waits, as every activation handler is.
    if (event->type() == QEvent::WindowActivate)
        runOutsideWait(this, [this] {
            // Activation can arrive while the window is hidden; only a visible screen runs the
            // handler.
            if (isVisible())
                Form_Activate();
        });
    return QDialog::event(event);
}

void frmEntryCash::Form_Activate() {
    unhandledErrorGuard([&] {
        // Only the first activation after Form_Load sets the shift title; a shift other than 1 to
        // 3 leaves the title as it is.
        if (gCashSalesFirstActivate) {
            switch (frmShift::Default().Shift()) {
            case 1: setWindowTitle(QStringLiteral("Pharmacy Cash Sales (First Shift)")); break;
            case 2: setWindowTitle(QStringLiteral("Pharmacy Cash Sales (Second Shift)")); break;
            case 3: setWindowTitle(QStringLiteral("Pharmacy Cash Sales (Third Shift)")); break;
            default: break;
            }
            gCashSalesFirstActivate = false;
            // The grid's first focus lays the editor over the current cell.
            flexMSEntry->setFocus(Qt::OtherFocusReason);
            // Moves queued for the grid are carried out only once it has focus.
            chargeGrid_->carryOutPendingMoves();
        }
        // On every activation, the screen closes when the logoff screen reports nothing entered.
        if (!frmLogOff::Default().Entered())
            close();
    });
}

// Escape goes through cmdClose_Click and so through closeEvent's checks, not straight to
// QDialog::reject.
void frmEntryCash::reject() { cmdClose_Click(); }

void frmEntryCash::cmdClose_Click() {
    unhandledErrorGuard([&] { close(); });
}

void frmEntryCash::closeEvent(QCloseEvent* event) {
    // The prescription's lines as they were loaded are no entry of the user's; a line he can save
    // or changed is, until the sale is posted, whatever closes the window.
    CloseChargeEntryWindow(*this, event, QStringLiteral("frmEntryCash"),
                           (canSave() || chargeGrid_->edited()) && !mEntrySaved);
}

bool frmEntryCash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCash) {
        if (event->type() == QEvent::FocusIn)
            txtCash_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            txtCash_LostFocus();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return and Enter are consumed so the dialog does not also act on them; txtCash_Enter
            // handles them instead.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                txtCash_Enter();
                return true;
            }
        }
    } else if (watched == txtOtherDesc) {
        // A click also runs the focus handler, even while the box already has focus.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease)
            txtOtherDesc_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            txtOtherDesc_LostFocus();
        else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            // Navigation and editing keys always pass through, whatever text they carry.
            const bool navigation = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_PageUp ||
                                    key->key() == Qt::Key_PageDown || (key->key() >= Qt::Key_Left && key->key() <= Qt::Key_Down) ||
                                    key->key() == Qt::Key_Tab || key->key() == Qt::Key_Delete;
            // Digits, the point and the characters of codes 33, 34 and 37 to 40 are typed; others are dropped.
            if (!navigation && !typed.isEmpty() && !typed.at(0).isDigit() &&
                !QStringLiteral(".!\"%&'(").contains(typed.at(0)))
                return true;
            // A rate above 100 is refused as it is typed.
            if (!navigation && !typed.isEmpty()) {
                // Builds the text as it would read after the key: the selection replaced, or the
                // key inserted at the cursor, then "%" removed. Example: "95" with the cursor at
                // the end and "0" typed gives "950", which is refused and the key swallowed.
                QString next = txtOtherDesc->text();
                if (txtOtherDesc->hasSelectedText())
                    next.remove(txtOtherDesc->selectionStart(), txtOtherDesc->selectedText().size());
                next.insert(txtOtherDesc->hasSelectedText() ? txtOtherDesc->selectionStart() : txtOtherDesc->cursorPosition(), typed);
                if (AboveAHundred(Trim(next.remove(QLatin1Char('%'))))) {
                    MsgBox(QStringLiteral("Sorry, discount must not exceed 100%."), vbInformation, QStringLiteral("MESSAGE"));
                    return true;
                }
            }
        }
    }
    // Keys and events not swallowed above reach the boxes as usual.
    return QDialog::eventFilter(watched, event);
}

} // namespace qx
