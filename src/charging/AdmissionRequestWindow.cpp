/*
 * Adds the admission screens' extra header fields and marks, blinks the VIP mark and finishes
 * their load. buildAdmissionHeader must run first: it creates lblVIP, txtDiscount and the other
 * controls that startVIPBlink, timerB_Timer and finishAdmissionLoad later use. The VIP label's
 * colour lives in vipColor_, which the header sets to its start value and each timer tick moves
 * one step on. finishAdmissionLoad reads the admission number from the header to decide whether
 * the VIP mark shows.
 */
#include "charging/AdmissionRequestWindow.h"

#include "charging/ChargeGrid.h"
#include "charging/InpatientBanner.h"
#include "charging/RequestRowTests.h"
#include "components/Connection.h"
#include "platform/ErrorHandling.h"
#include "platform/Twips.h"
#include "platform/TwipsControls.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace qx {

void AdmissionRequestWindow::buildAdmissionHeader() {
    // The patient header comes first, because its frame fraPatInfo is the parent of every field
    // added here.
    buildPatientHeader({});
    QWidget* f = fraPatInfo;
    Label1[8] = twipsLabel(f, QStringLiteral("&Senior Citizen"), {11400, 300, 1200, 285});
    Label1[8]->hide();
    txtDiscount = new QLineEdit(f);
    txtDiscount->setGeometry(twipsToPixels(12650, 300, 600, 285));
    txtDiscount->hide();
    // The buddy lets the "&Senior Citizen" mnemonic move focus to the discount box once both are
    // shown.
    Label1[8]->setBuddy(txtDiscount);
    Label1[9] = twipsLabel(f, QStringLiteral("%"), {13300, 300, 200, 285});
    Label1[9]->hide();
    // Right of the total's box, which a site's total may fill.
    Label1[13] = twipsLabel(f, QStringLiteral("LocationID:"), {12500, 1020, 1000, 285});
    lblTargetLocationID = twipsLabel(f, QString(), {13550, 1020, 1000, 285});
    lblRoomClass = twipsLabel(f, QString(), {11400, 660, 1800, 285});
    lblMarkUp = twipsLabel(f, QString(), {13300, 660, 1500, 285});
    // Room class and mark-up share one text colour and stay hidden until a load has something to
    // show in them.
    for (QLabel* red : {lblRoomClass, lblMarkUp}) {
        paintRole(red, QPalette::WindowText, 255);
        red->hide();
    }

    lblExecPackage = twipsLabel(body_, QStringLiteral("Executive Package"), {120, 60, 4000, 300});
    lblExecPackage->hide();
    lblVelmira = twipsLabel(body_, QStringLiteral("VELMIRA  PATIENT"), {4300, 60, 2400, 300});
    lblVelmira->setFrameShape(QFrame::Box);
    lblVelmira->setAlignment(Qt::AlignCenter);
    lblVelmira->hide();
    lblVIP = twipsLabel(body_, QStringLiteral("VIP"), {6900, 60, 700, 300});
    lblVIP->setAlignment(Qt::AlignCenter);
    // Without auto-fill the Window colour painted below would not fill the label, and the blink
    // would not show.
    lblVIP->setAutoFillBackground(true);
    lblVIP->hide();
    vipColor_ = kVIPBlinkStart;
    paintRole(lblVIP, QPalette::Window, vipColor_);
    cmdPosted = twipsButton(body_, QStringLiteral("&List of Posted Medicines"), {12400, 30, 2780, 360});
}

void AdmissionRequestWindow::startVIPBlink() {
    // Parented to body_, the timer is destroyed with the controls, and the QPointer timerB then
    // reads null.
    timerB = new QTimer(body_);
    timerB->setInterval(250);
    connect(timerB, &QTimer::timeout, this, &AdmissionRequestWindow::timerB_Timer);
    timerB->start();
}

void AdmissionRequestWindow::timerB_Timer() {
    ignoringErrors([&] {
        // A tick already queued when the controls were unloaded finds no label to paint.
        if (!lblVIP)
            return;
        // Each tick, every 250 ms, steps the colour on from the one painted last and repaints the
        // label's background.
        vipColor_ = NextVIPBlinkColor(vipColor_);
        paintRole(lblVIP, QPalette::Window, vipColor_);
    });
}

void AdmissionRequestWindow::finishAdmissionLoad(bool senior, const RequestScreenGrid& grid) {
    // A senior load hides the editor and turns Cancel Request off; any other load turns Cancel on
    // and locks the discount box.
    if (senior) {
        chargeGrid_->hideEditor();
        cmdCancel->setEnabled(false);
    } else {
        cmdCancel->setEnabled(true);
        txtDiscount->setEnabled(false);
    }
    // Both tests must pass: lines must be shown, and the screen's own canSave must allow the save.
    const bool savable = HasRequestLines(*chargeGrid_->grid()) && canSave();
    cmdPrintSave->setEnabled(savable);
    cmdSave->setEnabled(savable);
    // Nobody loaded: there is no admission whose VIP flag could be read.
    const QString admission = Trim(lblPatInfo[7]->text());
    if (!admission.isEmpty() && IsVIPPatient(SQLConnection(), admission))
        lblVIP->show();
    // Last, so the editor waits for a scan only after the buttons and marks are set.
    grid.openEditorForScan();
}

} // namespace qx
