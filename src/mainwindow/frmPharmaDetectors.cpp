// The request detectors: timers that ask whether in-patient, out-patient, emergency-room or
// package requests wait, the indicator faces they switch with the badges, the shared pulse colour
// and the clicks on the alert faces.
#include "mainwindow/frmPharma.h"

#include "components/Connection.h"
#include "platform/ErrorHandling.h"
#include "platform/PictureButton.h"
#include "platform/WidgetColors.h"
#include "shell/HospitalSettings.h"
#include "shell/QueryHelpers.h"
#include "shell/WindowOpeners.h"

#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace qx {

namespace {

// The module name that every wrapped call in this file passes to generalProcedure or eventHandler,
// together with its own method name.
const QString kDetectorsModule = QStringLiteral("frmPharma");

// The pulse of the alert faces, one step a second.
const std::pair<ColorValue, ColorValue> kPulseCycle[] = {
    {0xC0C0FF, 0x8080FF}, {0x8080FF, 0xFF}, {0xFF, 0xC0}, {0xC0, 0x80}, {0x80, 0x40}, {0x40, 0xC0C0FF},
};

// Whether a check procedure gave at least one row.
bool anyRow(const QString& procedure, const QVariantMap& values) {
    // Both an absent recordset and one with no rows count as "nothing waits", so a call that
    // returns nothing reads as a quiet indicator rather than an alert.
    const std::optional<Recordset> rs = SQLConnection().callProcedure(procedure, values);
    return rs && rs->recordCount() > 0;
}

// Builds the single-parameter map that the check and count procedures take. The detectors in this
// file always pass "PH".
QVariantMap department(const QString& code) { return {{QStringLiteral("@DepartmentID"), code}}; }

// The owner parents the timer, so the timer goes with the window. The interval is set before the
// start, so the first timeout comes one full interval later.
QTimer* makeTimer(QObject* owner, int intervalMs, bool on) {
    auto* timer = new QTimer(owner);
    timer->setInterval(intervalMs);
    if (on)
        timer->start();
    return timer;
}

// One face of an indicator shown, the other hidden.
void showFace(QLabel* alert, QLabel* quiet, bool alerting) {
    // Exactly one of the two faces is visible after each call, whichever state came before.
    alert->setVisible(alerting);
    quiet->setVisible(!alerting);
}

} // namespace

// The loop below dereferences the face labels and cmdCommunication, so createIndicators must
// already have built them.
void frmPharma::createMonitorTimers() {
    struct TimerRow {
        QTimer* frmPharma::*timer;
        int intervalMs;
        bool on;
        void (frmPharma::*tick)();
    };
    // Each row gives the member that receives the timer, its interval in milliseconds, whether it
    // runs from the start, and its tick. Rows with false are started later by other code; for
    // example, timerDetect_Timer starts timerB on a hit.
    const TimerRow rows[] = {
        {&frmPharma::timerDetect, 10000, true, &frmPharma::timerDetect_Timer},
        {&frmPharma::TimerOut, 10000, true, &frmPharma::TimerOut_Timer},
        {&frmPharma::TimerER, 1000, true, &frmPharma::TimerER_Timer},
        {&frmPharma::tmrDetectKVRS, 10000, true, &frmPharma::tmrDetectKVRS_Timer},
        {&frmPharma::timerB, 250, false, &frmPharma::timerB_Timer},
        {&frmPharma::TimerOutB, 250, true, &frmPharma::TimerOutB_Timer},
        {&frmPharma::TimerERB, 250, true, &frmPharma::TimerERB_Timer},
        {&frmPharma::tmrKVRSB, 250, true, &frmPharma::tmrKVRSB_Timer},
        {&frmPharma::TimerColor, 1000, true, &frmPharma::TimerColor_Timer},
        {&frmPharma::tmrCash, 5000, false, &frmPharma::tmrCash_Timer},
        {&frmPharma::tmrCashBlink, 1000, false, &frmPharma::tmrCashBlink_Timer},
        {&frmPharma::tmrCriticalStocks, 60000, true, &frmPharma::tmrCriticalStocks_Timer},
        {&frmPharma::tmrExpiringDrugs, 60000, true, &frmPharma::tmrExpiringDrugs_Timer},
        {&frmPharma::tmrBlinkCritical, 100, false, &frmPharma::tmrBlinkCritical_Timer},
        {&frmPharma::tmrBlinkExpire, 100, false, &frmPharma::tmrBlinkExpire_Timer},
        {&frmPharma::Timer1, 60000, true, &frmPharma::Timer1_Timer},
        {&frmPharma::Timer2, 50, false, &frmPharma::Timer2_Timer},
        {&frmPharma::tmrNotice, 60000, true, &frmPharma::tmrNotice_Timer},
        {&frmPharma::tmrPeedyNotice, 10000, true, &frmPharma::tmrPeedyNotice_Timer},
        {&frmPharma::tmrMerlin, 20000, false, &frmPharma::tmrMerlin_Timer},
        {&frmPharma::tmrPeedy, 20000, false, &frmPharma::tmrPeedy_Timer},
        {&frmPharma::tmrDatabase, 3000, true, &frmPharma::tmrDatabase_Timer},
        // Started at its rate by the load (ApplyWorkListRefreshRate).
        {&frmPharma::tmrWorkList, 300000, false, &frmPharma::tmrWorkList_Timer},
    };
    for (const TimerRow& row : rows) {
        QTimer* timer = makeTimer(this, row.intervalMs, row.on);
        // The timer is stored in its member before any tick can fire, because ticks stop and start
        // their own timers and their partners through these members.
        this->*row.timer = timer;
        connect(timer, &QTimer::timeout, this, row.tick);
    }
    // These are the faces that monitorEvent answers to, so the hand cursor marks exactly the
    // clickable ones.
    for (QLabel* face : {lblPendingBlackIn, lblPendingBlackOut, lblPendingBlackER, lblKVRS, lblCashPatient,
                         lblCriticalStocks, lblExpiringDrugs})
        face->setCursor(Qt::PointingHandCursor);
    // The lambda lets the click reach cmdCommunication_Click, which takes no arguments.
    connect(cmdCommunication, &PictureButton::clicked, this, [this] { cmdCommunication_Click(); });
}

bool frmPharma::monitorEvent(QObject* watched, QEvent* e) {
    // Only a left-button release counts as a click. The cast is reached only after the type test
    // passes, by short-circuit.
    if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
        return false;
    const std::pair<QLabel*, void (frmPharma::*)()> clicks[] = {
        {lblPendingBlackIn, &frmPharma::lblPendingBlackIn_Click},
        {lblPendingBlackOut, &frmPharma::lblPendingBlackOut_Click},
        {lblPendingBlackER, &frmPharma::lblPendingBlackER_Click},
        {lblKVRS, &frmPharma::lblKVRS_Click},
        {lblCashPatient, &frmPharma::lblCashPatient_Click},
        {lblCriticalStocks, &frmPharma::lblCriticalStocks_Click},
        {lblExpiringDrugs, &frmPharma::lblExpiringDrugs_Click},
    };
    // The faces are matched by pointer. A match runs its handler and consumes the event. Returning
    // false lets eventFilter go on to its other checks.
    for (const auto& [label, click] : clicks)
        if (watched == label) {
            (this->*click)();
            return true;
        }
    return false;
}

bool frmPharma::CheckPendingRequest(const QString& code) {
    return generalProcedure(kDetectorsModule, QStringLiteral("CheckPendingRequest"), [&] {
        // The check uses the given code, but the in-patient badge is refreshed for "PH" whatever
        // code came in, and its own result is dropped.
        const bool pending = anyRow(QStringLiteral("PharmaCsr_Check_Communication_In"), department(code));
        CheckPendingRequestCount(QStringLiteral("PH"));
        return pending;
    });
}

bool frmPharma::CheckPendingRequest2(const QString& code) {
    return generalProcedure(kDetectorsModule, QStringLiteral("CheckPendingRequest2"), [&] {
        // This is the same as CheckPendingRequest, but with the out-patient procedure and badge.
        const bool pending = anyRow(QStringLiteral("PharmaCsr_Check_Communication_Out"), department(code));
        CheckPendingRequestCountOut(QStringLiteral("PH"));
        return pending;
    });
}

bool frmPharma::CheckPendingRequest3(const QString& code) {
    return generalProcedure(kDetectorsModule, QStringLiteral("CheckPendingRequest3"), [&] {
        // When gSeparateER is off, no query runs and the result is false, so the ER detector stays
        // quiet.
        return gSeparateER && anyRow(QStringLiteral("PharmaCsr_Check_Communication_Out_ER"), department(code));
    });
}

bool frmPharma::CheckKVRS_Request(const QString& date) {
    return generalProcedure(kDetectorsModule, QStringLiteral("CheckKVRS_Request"), [&] {
        // When gPharmaPackageRequest is off, no query runs. The date comes from
        // tmrDetectKVRS_Timer in month/day/year form.
        return gPharmaPackageRequest &&
               anyRow(QStringLiteral("Pharma_CheckKVRSRequest"),
                      {{QStringLiteral("@RevenueID"), QStringLiteral("PH")}, {QStringLiteral("@Date"), date}});
    });
}

namespace {

// Shows the badge with the count, hides it at 0, and leaves it as it is without a count row.
bool refreshBadge(const QString& procedure, const QString& code, QLabel* badge, QWidget* container) {
    // This returns false and leaves the badge untouched when there is no recordset or no row.
    // Otherwise it reads reqCount from the current row. For example, a count of 3 shows the badge
    // and container with text "3", while 0 hides both and keeps the old text.
    const std::optional<Recordset> rs = SQLConnection().callProcedure(procedure, department(code));
    if (!rs || rs->recordCount() == 0)
        return false;
    const qint64 count = rs->value(QStringLiteral("reqCount")).toLongLong();
    badge->setVisible(count != 0);
    // The ER count passes a null container, so only its badge is switched.
    if (container)
        container->setVisible(count != 0);
    if (count != 0)
        badge->setText(QString::number(count));
    return true;
}

} // namespace

bool frmPharma::CheckPendingRequestCount(const QString& code) {
    return generalProcedure(kDetectorsModule, QStringLiteral("CheckPendingRequestCount"), [&] {
        return refreshBadge(QStringLiteral("PharmaCsr_Check_Communication_In_Count"), code, lblCountInReq, Picture4);
    });
}

bool frmPharma::CheckPendingRequestCountOut(const QString& code) {
    return generalProcedure(kDetectorsModule, QStringLiteral("CheckPendingRequestCountOut"), [&] {
        return refreshBadge(QStringLiteral("PharmaCsr_Check_Communication_Out_Count"), code, lblCountOutReq, Picture5);
    });
}

// The count's result is dropped; only its effect on lblCountOutReqER matters.
void frmPharma::CheckPendingRequestCountOutER(const QString& code) {
    generalProcedure(kDetectorsModule, QStringLiteral("CheckPendingRequestCountOutER"), [&] {
        refreshBadge(QStringLiteral("PharmaCsr_Check_Communication_Out_Count_ER"), code, lblCountOutReqER, nullptr);
    });
}

// A detector's check that fails leaves its indicator as it was: the tick ends with the error.
void frmPharma::timerDetect_Timer() {
    ignoringErrors([this] {
        const bool hit = CheckPendingRequest(QStringLiteral("PH"));
        showFace(lblPendingBlackIn, lblPendingBlueIn, hit);
        if (hit) {
            // After a hit, the detector stops querying and the blink timer takes over. The
            // detector's timer has to be started again before the face can go quiet.
            timerDetect->stop();
            timerB->start();
        }
    });
}

void frmPharma::TimerOut_Timer() {
    ignoringErrors([this] {
        const bool hit = CheckPendingRequest2(QStringLiteral("PH"));
        showFace(lblPendingBlackOut, lblPendingBlueOut, hit);
        if (hit) {
            TimerOut->stop();
            TimerOutB->start();
        }
    });
}

void frmPharma::TimerER_Timer() {
    ignoringErrors([this] {
        const bool hit = CheckPendingRequest3(QStringLiteral("PH"));
        showFace(lblPendingBlackER, lblPendingBlueER, hit);
        // A miss hides the ER badge outright. On a hit, the count below runs after this, so a
        // count of 0 still hides the badge again.
        lblCountOutReqER->setVisible(hit);
        if (hit) {
            TimerER->stop();
            TimerERB->start();
            CheckPendingRequestCountOutER(QStringLiteral("PH"));
        }
    });
}

void frmPharma::tmrDetectKVRS_Timer() {
    ignoringErrors([this] {
        // The date comes from the server's clock, not the workstation's. It is formatted with a
        // two-digit month and day and a four-digit year.
        const QString today = SQLConnection().serverNow().toString(QStringLiteral("MM/dd/yyyy"));
        const bool hit = CheckKVRS_Request(today);
        // While nothing waits the package indicator is not seen at all.
        if (hit)
            picKVRS->show();
        // The outer picture is shown before the faces are switched, so the alert face is visible
        // the moment it is set.
        showFace(lblKVRS, lblKVRSBlue, hit);
        if (hit) {
            tmrDetectKVRS->stop();
            tmrKVRSB->start();
        } else {
            picKVRS->hide();
        }
    });
}

// The emergency and package detectors watch again as the in- and out-patient ones do after a
// node click, so that their indicators go quiet once every request is served.
void frmPharma::RestartERAndPackageDetectors() {
    // Each part runs only when its feature flag is on. Its face turns quiet at once, without
    // waiting for the detector's next tick (1 s for ER, 10 s for package).
    if (gSeparateER) {
        TimerERB->stop();
        TimerER->start();
        showFace(lblPendingBlackER, lblPendingBlueER, false);
    }
    if (gPharmaPackageRequest) {
        tmrKVRSB->stop();
        tmrDetectKVRS->start();
        showFace(lblKVRS, lblKVRSBlue, false);
    }
}

void frmPharma::TimerColor_Timer() {
    ignoringErrors([this] {
        // The colour is read back from the widget itself, so the pulse has no state of its own.
        // Each step's next colour is the following step's current one, so six ticks bring the
        // colour back to where it started.
        const ColorValue now = backColor(lblPendingRed);
        // A back colour that is not in the table matches no step, so the pulse halts until
        // something sets a listed colour.
        for (const auto& [current, next] : kPulseCycle)
            if (now == current) {
                setBackColor(lblPendingRed, next);
                return;
            }
    });
}

// Each blink tick copies the pulse colour onto its alert face every 250 ms, so all four faces
// follow the one-second pulse within a quarter second of each other.
void frmPharma::timerB_Timer() { ignoringErrors([this] { setBackColor(lblPendingBlackIn, backColor(lblPendingRed)); }); }
void frmPharma::TimerOutB_Timer() { ignoringErrors([this] { setBackColor(lblPendingBlackOut, backColor(lblPendingRed)); }); }
void frmPharma::TimerERB_Timer() { ignoringErrors([this] { setBackColor(lblPendingBlackER, backColor(lblPendingRed)); }); }
void frmPharma::tmrKVRSB_Timer() { ignoringErrors([this] { setBackColor(lblKVRS, backColor(lblPendingRed)); }); }

// The face click does what the matching menu command does. eventHandler wraps it with this module
// and handler name.
void frmPharma::lblPendingBlackIn_Click() {
    eventHandler(kDetectorsModule, QStringLiteral("lblPendingBlackIn_Click"), [this] { mnuInpatient_Click(); });
}

void frmPharma::lblPendingBlackOut_Click() {
    eventHandler(kDetectorsModule, QStringLiteral("lblPendingBlackOut_Click"), [this] { mnuOutPatient_Click(); });
}

void frmPharma::lblPendingBlackER_Click() {
    eventHandler(kDetectorsModule, QStringLiteral("lblPendingBlackER_Click"), [this] { mnuERpatient_Click(); });
}

// Besides opening the package window, this restarts the ER detector too when gSeparateER is on,
// and returns both faces to quiet.
void frmPharma::lblKVRS_Click() {
    eventHandler(kDetectorsModule, QStringLiteral("lblKVRS_Click"), [this] {
        OpenWindow(QStringLiteral("frmRequestKVRS"));
        // The requests served there leave the indicator to the detector's next look.
        RestartERAndPackageDetectors();
    });
}

} // namespace qx
