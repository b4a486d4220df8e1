/*
 * Runs the surcharge window: NEW opens the entry frame, the items price and a percent from 5 to
 * 100 give a live surcharge amount, and ASSESS & PRINT validates, saves under a claimed billing
 * number, shows the charge slip and prints it. REVOKE and Browse both open the surcharge list,
 * REVOKE limited to unpaid surcharges. The mClearing flag is shared by the reset methods and
 * ComputeSurcharge, so that filling or clearing the controls from code never recomputes or shows
 * the quantity message. An event filter on the price, percent and amount controls turns Enter into
 * a move to the next control and drops keys that would spoil the price.
 */
#include "cash/frmSurcharge.h"
#include "shell/WorkRights.h"

#include "cash/frmSurchargeList.h"
#include "charging/CashAssessmentNumbers.h"
#include "charging/CashMoney.h"
#include "charging/ChargePosting.h"
#include "charging/frmChargeslip.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/TypedValues.h"
#include "platform/Values.h"
#include "platform/report/Report.h"
#include "shell/ReportOpening.h"
#include "shell/Session.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

namespace {

// Shared by the live computation and the save-time validation, so both refuse a price that is not
// above zero with the same words.
const QString kSurchargeNotAboveZero = QStringLiteral("Quantity must be greater than zero.");

// Builds one caption-and-box row in twips, with the caption 30 twips below the box top so its text
// lines up with the box's text.
QLineEdit* surchargeBox(QWidget* parent, const QString& caption, int top) {
    twipsLabel(parent, caption, QRect(240, top + 30, 1900, 285));
    auto* box = new QLineEdit(parent);
    setTwipsGeometry(box, 2200, top, 2200, 315);
    return box;
}

} // namespace

frmSurcharge::frmSurcharge(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Surcharge"));
    resize(twipsToPixels(4900), twipsToPixels(3700));
    menuBar = new QMenuBar(this);
    mnuBrowse = menuBar->addAction(QStringLiteral("&Browse"));
    cmdNew = new QPushButton(QStringLiteral("NEW"), this);
    setTwipsGeometry(cmdNew, 240, 420, 1400, 400);
    cmdRevoke = new QPushButton(QStringLiteral("REVOKE"), this);
    setTwipsGeometry(cmdRevoke, 1740, 420, 1400, 400);
    frameSurcharge = new QGroupBox(this);
    setTwipsGeometry(frameSurcharge, 120, 900, 4600, 2600);
    txtChargeSlip = surchargeBox(frameSurcharge, QStringLiteral("Charge Slip No.:"), 200);
    txtAmount = surchargeBox(frameSurcharge, QStringLiteral("Items Price:"), 600);
    auto* percentLabel = new QLabel(QStringLiteral("Surcharge %:"), frameSurcharge);
    setTwipsGeometry(percentLabel, 240, 1030, 1900, 285);
    cbPercent = new QComboBox(frameSurcharge);
    setTwipsGeometry(cbPercent, 2200, 1000, 2200, 315);
    txtTotalAmount = surchargeBox(frameSurcharge, QStringLiteral("Surcharge Amount:"), 1400);
    txtTotalAmount->setReadOnly(true);
    cmdSave = new QPushButton(QStringLiteral("ASSESS && PRINT"), frameSurcharge);
    setTwipsGeometry(cmdSave, 240, 1950, 2000, 450);
    cmdCancel = new QPushButton(QStringLiteral("CANCEL"), frameSurcharge);
    setTwipsGeometry(cmdCancel, 2400, 1950, 2000, 450);
    // Nothing can be typed until NEW enables the frame; Cancel and a finished save disable it
    // again.
    frameSurcharge->setEnabled(false);

    connect(cmdNew, &QPushButton::clicked, this, &frmSurcharge::cmdNew_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSurcharge::cmdCancel_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmSurcharge::cmdSave_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmSurcharge::cmdRevoke_Click);
    connect(mnuBrowse, &QAction::triggered, this, &frmSurcharge::mnuBrowse_Click);
    // Price and percent edits both recompute the amount, so it always matches what is on screen.
    connect(txtAmount, &QLineEdit::textChanged, this, &frmSurcharge::ComputeSurcharge);
    connect(cbPercent, &QComboBox::currentTextChanged, this, &frmSurcharge::ComputeSurcharge);
    // The filter sees these three controls only, so Enter moves on only from them.
    for (QWidget* w : {static_cast<QWidget*>(txtAmount), static_cast<QWidget*>(cbPercent),
                       static_cast<QWidget*>(txtTotalAmount)})
        w->installEventFilter(this);
    // Filled after the connections are made, which is why FillPercentList raises mClearing:
    // without it each item added would run ComputeSurcharge on an empty price and pop the message.
    FillPercentList();
}

// Twenty choices, 5, 10, ... 100, with the last one, 100, selected.
void frmSurcharge::FillPercentList() {
    mClearing = true;
    cbPercent->clear();
    for (int percent = 5; percent <= 100; percent += 5)
        cbPercent->addItem(QString::number(percent));
    cbPercent->setCurrentIndex(cbPercent->count() - 1);
    mClearing = false;
}

void frmSurcharge::ComputeSurcharge() {
    if (mClearing)
        return;
    const double price = Val(txtAmount->text());
    // Written as a negation so that a price that is not a number is refused as well. Because this
    // runs on every price edit, deleting the price down to nothing also shows the message and
    // empties the amount.
    if (!(price > 0)) {
        MsgBox(kSurchargeNotAboveZero, vbInformation);
        txtTotalAmount->clear();
        return;
    }
    // Billed to the centavo, as shown, saved and printed.
    txtTotalAmount->setText(FormatAmount(SurchargeAmount(price, Val(cbPercent->currentText()))));
}

// Resets under mClearing because clearing the price and moving the percent back to 100 would
// otherwise each fire ComputeSurcharge on an empty price.
void frmSurcharge::clearFields(const QString& chargeSlip, bool enableNew, bool enableRevoke, bool enableChargeSlip) {
    mClearing = true;
    txtChargeSlip->setText(chargeSlip);
    txtAmount->clear();
    txtTotalAmount->clear();
    cmdNew->setEnabled(enableNew);
    cmdRevoke->setEnabled(enableRevoke);
    txtChargeSlip->setEnabled(enableChargeSlip);
    cbPercent->setCurrentIndex(cbPercent->count() - 1);
    mClearing = false;
}

void frmSurcharge::SetEntryState(const QString& chargeSlip, bool enableNew, bool enableRevoke, bool enableChargeSlip) {
    clearFields(chargeSlip, enableNew, enableRevoke, enableChargeSlip);
}

// Entry state: the slip box shows NEW and cannot be edited, REVOKE is off while a new surcharge is
// open, and focus goes to the price.
void frmSurcharge::cmdNew_Click() {
    unhandledErrorGuard([&] {
        SetEntryState(QStringLiteral("NEW"), true, false, false);
        frameSurcharge->setEnabled(true);
        txtAmount->setFocus(Qt::OtherFocusReason);
    });
}

// Returns to the idle state with every button and the slip box enabled and the frame locked.
void frmSurcharge::cmdCancel_Click() {
    unhandledErrorGuard([&] {
        SetEntryState(QString(), true, true, true);
        frameSurcharge->setEnabled(false);
    });
}

// Checks in two stages. First the price must be numeric and above zero, where CDbl runs only after
// IsNumeric passed. Then it must lie within 0 to kLargestAmount, and RefuseTyped produces the
// refusal.
bool frmSurcharge::IsValidAmount() {
    const QString price = Trim(txtAmount->text());
    if (!IsNumeric(price) || !(CDbl(price) > 0)) {
        MsgBox(kSurchargeNotAboveZero, vbInformation);
        txtAmount->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The amount column holds no more than this, and no real price comes near it.
    if (!TypedNumber(price, 0, kLargestAmount))
        return RefuseTyped(txtAmount, QStringLiteral("Items Price is invalid."));
    return true;
}

// Returns the claimed surcharge number, or an empty string when tellingErrors reports a failure;
// cmdSave_Click takes empty as "nothing saved" and stops.
QString frmSurcharge::SaveSurcharge() {
    QString number;
    const double price = Val(txtAmount->text());
    const double percent = Val(cbPercent->currentText());
    // Computed again from the controls rather than read back from the amount box, so the saved
    // amount follows the same formula as the one shown.
    const double amount = SurchargeAmount(price, percent);
    Connection& con = SQLConnection();
    const bool saved = tellingErrors([&] {
        // The line declaration, the number claim and the procedure all run inside this
        // transaction, and commit is the last database step of the guarded block.
        Transaction tx(con);
        // One line, named by all the screen takes, its items price and rate: another amount or rate
        // is another surcharge, and an identical one after a lost answer is that save. A surcharge
        // names no customer or document, so its saves are kept apart from the other cash documents'
        // under a customer of their own.
        SaveLines line;
        // The item text carries the rate, for example "SURCHARGE " followed by the percent as Text
        // renders it and a percent sign, so a different rate makes a different line.
        line.add(1, QStringLiteral("SURCHARGE ") + Text(percent) + u'%', 1, price, QString());
        line.declare(con);
        // The number is claimed before the posted-before test, so even a save that the test skips
        // still hands a number back to the caller.
        number = ClaimBillingNumber(con, SurchargeNumberSeries(), QStringLiteral("SURCHARGE"), gEmployeeCode);
        // The procedure runs only when the declared line was not posted before. Either way the
        // transaction commits and TellPostedBefore runs.
        if (!line.postedBefore(0))
            con.callProcedure(QStringLiteral("sp_Pharma_SaveSurcharge"),
                              {{QStringLiteral("@RefNum"), number},
                               {QStringLiteral("@ItemsPrice"), price},
                               {QStringLiteral("@Percent"), percent},
                               {QStringLiteral("@Amount"), amount},
                               {QStringLiteral("@UserID"), gEmployeeCode}});
        tx.commit();
        TellPostedBefore();
    });
    return saved ? number : QString();
}

// Order: validate the price, check the employee's write rights, save, show the slip number, print,
// then reset. A failure in any of the first three stops the rest.
void frmSurcharge::cmdSave_Click() {
    unhandledErrorGuard([&] {
        if (!IsValidAmount() || !WorkingEmployeeMayWrite(*this))
            return;
        const QString number = SaveSurcharge();
        if (number.isEmpty())
            return;
        frmChargeslip slip(this);
        slip.setChargeslip(number);
        showModal(slip);
        // Printing is handed to PrintPostedOrTell together with the slip's caption and the name of
        // the Browse menu, where a reprint can be found.
        PrintPostedOrTell(QStringLiteral("Surcharge slip ") + number, QStringLiteral("\"Browse\""),
                          [&] { PrintSurChargeslip(number, QString()); });
        // Reset only after the slip and the print, so the number stays on screen while they run.
        SetEntryState(QString(), true, true, true);
        frameSurcharge->setEnabled(false);
    });
}

// Opens the slip report and sets the ENCODER, REFNUM and REPRINT parameters; a parameter the
// report lacks is skipped. Values are cleared before one is added, so each parameter holds a
// single value. Prompting is turned off so printing never asks for values.
std::shared_ptr<report::Report> frmSurcharge::OpenSurchargeSlip(const QString& number, const QString& reprint) {
    std::shared_ptr<report::Report> slip = report::Report::open(ResolveReportPath(QStringLiteral("surchargeSlip.rpt")));
    const std::pair<const char*, QString> values[] = {{"ENCODER", gEmployeeName}, {"REFNUM", number}, {"REPRINT", reprint}};
    for (const auto& [name, value] : values) {
        if (report::ParameterField* field = slip->findParameter(QString::fromLatin1(name))) {
            field->clearCurrentValues();
            field->addCurrentValue(value);
        }
    }
    LogOnReportTables(*slip, QStringLiteral("billing"));
    slip->setEnableParameterPrompting(false);
    return slip;
}

// Called here with an empty reprint marker and from the surcharge list, without an instance, with
// "Reprint"; generalProcedure wraps the open and print with the window's and procedure's names.
void frmSurcharge::PrintSurChargeslip(const QString& number, const QString& reprint) {
    generalProcedure(QStringLiteral("frmSurcharge"), QStringLiteral("PrintSurChargeslip"),
                     [&] { OpenSurchargeSlip(number, reprint)->printOut(false); });
}

// Calling optSurcharge_Click(0) directly is needed because setChecked from code does not emit
// clicked. That call loads the unpaid list and shows REVOKE and REPRINT, and disabling Paid and
// Revoked keeps the user on unpaid rows.
void frmSurcharge::cmdRevoke_Click() {
    unhandledErrorGuard([&] {
        frmSurchargeList list(this);
        list.optSurcharge[0]->setChecked(true);
        list.optSurcharge_Click(0);
        list.optSurcharge[1]->setEnabled(false);
        list.optSurcharge[2]->setEnabled(false);
        showModal(list);
    });
}

// Browse leaves all three options usable and loads the option checked by the list's constructor.
void frmSurcharge::mnuBrowse_Click() {
    unhandledErrorGuard([&] {
        frmSurchargeList list(this);
        list.fillGrid();
        showModal(list);
    });
}

bool frmSurcharge::eventFilter(QObject* watched, QEvent* event) {
    // Focus-out is handled before the key test because it is not a key event; it is passed on so
    // the combo box still sees it.
    if (watched == cbPercent && event->type() == QEvent::FocusOut) {
        // Leaving the list for another control works the amount out again; its own drop-down
        // and another window taking the focus do not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            unhandledErrorGuard([&] { ComputeSurcharge(); });
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter in any of the three watched controls moves the focus on and is consumed, so it never
    // reaches the dialog's default button.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter) {
        focusNextChild();
        return true;
    }
    // Only printable keys other than Backspace are tested, and the test adds the key at the end of
    // the current text. For example, with "12" typed, "a" would give "12a", which is not numeric,
    // so the key is dropped.
    if (watched == txtAmount && key->key() != Qt::Key_Backspace && !key->text().isEmpty() && key->text().at(0).isPrint()) {
        // A key that would not leave a number in the box is not typed.
        if (!IsNumeric(txtAmount->text() + key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qx
