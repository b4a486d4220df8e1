/*
 * A small fixed-size dialog that edits two stored options: the communication file list refresh
 * rate in minutes and the senior citizen discount percentage. Each time the program shows it,
 * Form_Load asks gComponents.gOptions to read its options and copies them into the two boxes. OK
 * checks the discount, turns both boxes into the globals gCommunicationTimer and
 * gSeniorCitizenDiscount, hands them to UpdateOptions and closes the dialog as accepted. Escape
 * closes it as rejected without writing anything.
 */
#include "shell/frmOptions.h"

#include "platform/ErrorHandling.h"
#include "platform/KeyCodes.h"
#include "platform/Values.h"
#include "shell/DiscountPercentage.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace qx {

namespace {

// Builds one caption, box and unit row on its own grid layout inside the frame, and returns the
// box for the caller to keep. The stretch in the empty fourth column keeps the three widgets
// packed to the left.
QLineEdit* optionRow(QGroupBox* frame, const QString& caption, const QString& unit) {
    auto* row = new QGridLayout(frame);
    auto* box = new QLineEdit(frame);
    box->setMaximumWidth(80);
    row->addWidget(new QLabel(caption, frame), 0, 0);
    row->addWidget(box, 0, 1);
    row->addWidget(new QLabel(unit, frame), 0, 2);
    row->setColumnStretch(3, 1);
    return box;
}

} // namespace

frmOptions::frmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    auto* communication = new QGroupBox(QStringLiteral("Communication Files"), this);
    txtRefreshRate = optionRow(communication, QStringLiteral("Comm. File List Refresh Rate"), QStringLiteral("mins."));
    auto* senior = new QGroupBox(QStringLiteral("Senior Citizens"), this);
    txtSCDiscount = optionRow(senior, QStringLiteral("Senior Citizen Discount"), QStringLiteral("%"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    layout->addWidget(communication);
    layout->addWidget(senior);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    connect(cmdOK, &QPushButton::clicked, this, [this] { unhandledErrorGuard(QStringLiteral("frmOptions.cmdOK_Click"), [this] { cmdOK_Click(); }); });
}

// Typed text is rounded and then clamped into the qint16 range. For example, "12.7" gives 13 and
// "40000" gives 32767.
qint16 frmOptions::BoxValue(const QString& text) {
    // Rounded first, so that a value just inside the range is not pushed to its end.
    const double rounded = Round(Val(text));
    const double low = std::numeric_limits<qint16>::min();
    const double high = std::numeric_limits<qint16>::max();
    return CInt(std::clamp(rounded, low, high));
}

void frmOptions::Form_Load() {
    auto& options = gComponents.gOptions;
    options->GetOptions();
    txtSCDiscount->setText(Text(options->SeniorCitizenDiscount()));
    txtRefreshRate->setText(Text(options->CommunicationTimer()));
}

void frmOptions::cmdOK_Click() {
    // The window stays open on a discount the request screens could not take off a line.
    if (!AcceptDiscountPercentage(txtSCDiscount->text(), QStringLiteral("Senior Citizen Discount"), txtSCDiscount))
        return;
    // Both globals are set only after the discount is accepted, so a rejected discount leaves them
    // and the stored options unchanged.
    gCommunicationTimer = BoxValue(txtRefreshRate->text());
    gSeniorCitizenDiscount = BoxValue(txtSCDiscount->text());
    gComponents.gOptions->UpdateOptions(gCommunicationTimer, gSeniorCitizenDiscount);
    done(QDialog::Accepted);
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
    // Escape closes without saving. Every other key keeps QDialog's own handling.
    if (keyCode(*event) == keys::Escape) {
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOptions::showEvent(QShowEvent* event) {
    // Only a show requested by the program reloads the boxes. A show from the window system, such
    // as restoring the window, keeps what was being typed.
    if (!event->spontaneous())
        unhandledErrorGuard([this] { Form_Load(); });
    QDialog::showEvent(event);
}

} // namespace qx
