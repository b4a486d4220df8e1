/*
 * Lets the user set the next cash slip number. The typed number is normalised to "PH" plus eight
 * digits and checked against existing pharmacy slips. It is then written as a plain integer into
 * the assessment counter row. The box's validate handler normalises and checks the text and sets
 * validated_. OK reruns that validation when the text was edited since, then claims the number
 * under the counter's lock and rechecks it there before committing. SlipNumber carries the number
 * in when the dialog is shown and out when it is accepted.
 */
#include "cash/frmChangeInvoiceNumber.h"
#include "shell/WorkRights.h"

#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "hospitaldb/DocumentCounter.h"
#include "platform/ControlEvents.h"
#include "platform/ErrorHandling.h"
#include "platform/KeyCodes.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qx {

namespace {
// Stripped from typed text and put back in front of the eight digits; the key handler uppercases
// letters, so a typed "ph" still matches this case-sensitive prefix.
const QString kSlipPrefix = QStringLiteral("PH");

bool allDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar ch : text)
        if (!ch.isDigit())
            return false;
    return true;
}

// The digits of a typed slip without its prefix; empty when it is not a slip number.
QString slipDigits(const QString& typed) {
    QString digits = Trim(typed);
    // remove drops every "PH" anywhere in the text, so "12PH34" yields "1234"; what is left must
    // be all digits, or the result is empty and the box is refused.
    digits.remove(kSlipPrefix);
    return allDigits(digits) ? digits : QString();
}

// The eight-digit form of the number: zeros added on the left, or its last eight digits.
QString lastEightDigits(const QString& digits) {
    // right(18) keeps the value within a long long before leading zeros are dropped and put back:
    // "1234" gives "00001234", "123456789012" gives "56789012".
    return (QStringLiteral("00000000") + QString::number(digits.right(18).toLongLong())).right(8);
}

// Names the counter row billing.tbAssessmentNum.PreNumberAssessment at id 1, the same row
// UpdateRefNum writes.
hospitaldb::CounterRow slipCounter() {
    return {QStringLiteral("billing.tbAssessmentNum"), QStringLiteral("PreNumberAssessment"), {QStringLiteral("id")}, {1}, 1};
}
} // namespace

frmChangeInvoiceNumber::frmChangeInvoiceNumber(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmChangeInvoiceNumber"));
    setWindowTitle(QStringLiteral("Change Slip Number"));
    Label1 = new QLabel(QStringLiteral("Cash Slip Number:"), this);
    txtCashNumber = new QLineEdit(this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    // Not auto-default, so Return in the box does not press OK; the keyDown handler turns Return
    // into Tab instead.
    cmdOK->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(txtCashNumber, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);

    connect(cmdOK, &QPushButton::clicked, this, &frmChangeInvoiceNumber::cmdOK_Click);
    // Any edit makes the last check stale, so OK reruns it before claiming the number.
    connect(txtCashNumber, &QLineEdit::textEdited, this, [this] { validated_ = false; });
    cashNumberEvents_ = new ControlEvents(txtCashNumber);
    connect(cashNumberEvents_, &ControlEvents::keyDown, this, [](int& keyCode, int) {
        if (keyCode == keys::Return)
            SendKeys(QStringLiteral("{tab}"));
    });
    connect(cashNumberEvents_, &ControlEvents::keyPress, this, [](int& keyAscii) {
        const QChar typed(keyAscii);
        if (typed.isLower())
            keyAscii = typed.toUpper().unicode();
    });
    connect(cashNumberEvents_, &ControlEvents::validate, this, &frmChangeInvoiceNumber::txtCashNumber_Validate);
}

void frmChangeInvoiceNumber::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show by the program reloads the box, so typed text survives those.
    if (event->spontaneous())
        return;
    validated_ = false;
    txtCashNumber->setText(Trim(SlipNumber));
    txtCashNumber->selectAll();
    txtCashNumber->setFocus(Qt::OtherFocusReason);
}

void frmChangeInvoiceNumber::txtCashNumber_Validate(bool& cancel) {
    const QString digits = slipDigits(txtCashNumber->text());
    // Example: "PH1234" becomes "PH00001234" before the existence check, so the query compares the
    // stored form.
    if (!digits.isEmpty())
        txtCashNumber->setText(kSlipPrefix + lastEightDigits(digits));
    // Selected so the user can retype at once when the number is refused.
    txtCashNumber->selectAll();
    if (digits.isEmpty()) {
        ShowInfo(QStringLiteral("Cash slip number is not valid. Pls Check!"));
        cancel = true;
        return;
    }
    if (CheckSlipExists(txtCashNumber->text())) {
        MsgBox(QStringLiteral("Cash slip number already exists! Please check your series number."), vbInformation,
               QStringLiteral("Message"));
        cancel = true;
        return;
    }
    validated_ = true;
}

bool frmChangeInvoiceNumber::CheckSlipExists(const QString& slipNumber) {
    // True when any pharmacy ('PH' revenue) assessment already carries this reference number.
    return !SQLConnection()
                .query(QStringLiteral("SELECT RefNum FROM billing.tbCashAssessment WHERE RefNum = ? AND RevenueID = 'PH' "
                                      "LIMIT 1"),
                       {slipNumber})
                .isEmpty();
}

bool frmChangeInvoiceNumber::UpdateRefNum(const QString& number) {
    if (!WorkingEmployeeMayWrite(QStringLiteral("frmChangeInvoiceNumber")))
        return false;
    Connection& con = SQLConnection();
    {
        Transaction claim(con);
        // The recheck runs under the counter's lock, so a number validated earlier but taken by
        // another station since is caught here rather than written twice.
        hospitaldb::lockCounter(con, slipCounter());
        if (!CheckSlipExists(kSlipPrefix + lastEightDigits(number))) {
            // Stored as an integer: "1234" goes in as 1234, and lastEightDigits adds the leading
            // zeros back.
            con.execute(QStringLiteral("UPDATE billing.tbAssessmentNum SET PreNumberAssessment = ? WHERE id = 1"),
                        {number.toLongLong()});
            claim.commit();
            return true;
        }
    }
    // Told once the claim is rolled back: no box holds the counter's lock.
    MsgBox(QStringLiteral("Cash slip number already exists! Please check your series number."), vbInformation,
           QStringLiteral("Message"));
    return false;
}

void frmChangeInvoiceNumber::cmdOK_Click() {
    unhandledErrorGuard([&] {
        // OK is reached through the box's validation; clicked without it, the box is checked now.
        if (!validated_ && !cashNumberEvents_->runValidation()) {
            txtCashNumber->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString slip = Trim(txtCashNumber->text());
        // The prefix is dropped and the digits read as a number: "PH00001234" gives "1234", the
        // form UpdateRefNum expects.
        const QString number = QString::number(slip.mid(kSlipPrefix.size()).right(8).toLongLong());
        if (!UpdateRefNum(number)) {
            // Cleared so the next OK validates the box again instead of trusting the refused
            // number.
            validated_ = false;
            txtCashNumber->setFocus(Qt::OtherFocusReason);
            return;
        }
        SlipNumber = slip;
        accept();
    });
}

} // namespace qx
