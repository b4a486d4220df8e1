// The monitors of cash assessments, critical stocks, expiring drugs, returned medicines and
// discharge notices, and the two announcing characters with what their double-clicks start.
#include "mainwindow/frmPharma.h"

#include "charging/frmView.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "components/SaveKeys.h"
#include "mainwindow/frmClearPatient.h"
#include "mainwindow/frmDischargeNotice.h"
#include "platform/ErrorHandling.h"
#include "platform/PictureButton.h"
#include "platform/WidgetColors.h"
#include "shell/HospitalSettings.h"
#include "shell/Switches.h"
#include "shell/WindowOpeners.h"

#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

namespace qx {

namespace {

const QString kMonitorsModule = QStringLiteral("frmPharma");
// The only site code for which setUpMonitorsAtLoad shows the cash indicator.
const QString kCashIndicatorSite = QStringLiteral("GIVRC");

// blink compares these values exactly. A label must therefore hold either the quiet colour or the
// blink colour for the toggle to work.
constexpr ColorValue kQuietColor = 0x800000;
constexpr ColorValue kCashBlinkColor = 0x40;
constexpr ColorValue kStockBlinkColor = 0xC0;
constexpr ColorValue kButtonFace = 0x8000000F;
// Twelve entries that mirror each other around the middle. Timer2_Timer steps through them one per
// tick and wraps from 11 to 0.
const ColorValue kCommunicationPulse[] = {0xC0FFFF, 0x80FFFF, 0xFFFF, 0xC0C0, 0x8080, 0x4040,
                                          0x4040,   0x8080,   0xC0C0, 0xFFFF, 0x80FFFF, 0xC0FFFF};

// The tree position that lblCashPatient_Click passes to TreeNodeAt.
constexpr int kCashBranchPosition = 7;

// Alternates a label's back colour between the quiet dark blue and `other`.
void blink(QLabel* label, ColorValue other) {
    // A label showing any other colour is left unchanged. The detectors' stop branches reset the
    // label to the quiet colour so that the next blink sequence starts from a known state.
    const ColorValue now = backColor(label);
    if (now == other)
        setBackColor(label, kQuietColor);
    else if (now == kQuietColor)
        setBackColor(label, other);
}

// Created on first use and reused by both stock reports; it is never deleted.
frmView& monitorReportWindow() {
    static frmView* window = new frmView();
    return *window;
}

void showReport(qint16 code) {
    frmView& window = monitorReportWindow();
    window.setWhatReport(code);
    showModal(window);
}

} // namespace

// Runs during the load. The stock monitors follow switches 7 and 8: when off, the label is hidden
// and its timer stopped; when on, the timer runs and one tick is run at once so the label is
// correct before the first interval. The two characters are loaded and their double-clicks
// connected.
void frmPharma::setUpMonitorsAtLoad() {
    // Step 10: the cash indicator of the one site that has it.
    if (gSiteCode == kCashIndicatorSite) {
        standCashIndicatorBesideOutPatient();
        pctCash->show();
        // Keeps the cash label's x and aligns its top with the out-patient indicator.
        lblCashPatient->move(lblCashPatient->x(), lblPendingBlackOut->y());
        tmrCash->start();
    }
    // Steps 13 and 14: the stock monitors behind their switches, each run once now.
    const bool critical = GetPharmaSwitch(QStringLiteral("7"));
    lblCriticalStocks->setVisible(critical);
    critical ? tmrCriticalStocks->start() : tmrCriticalStocks->stop();
    if (critical)
        tmrCriticalStocks_Timer();
    const bool expiring = GetPharmaSwitch(QStringLiteral("8"));
    lblExpiringDrugs->setVisible(expiring);
    expiring ? tmrExpiringDrugs->start() : tmrExpiringDrugs->stop();
    if (expiring)
        tmrExpiringDrugs_Timer();
    // Step 15: the two characters.
    Announcer& merlin = Agent1.Load(QStringLiteral("merlin"));
    connect(&merlin, &Announcer::dblClick, this, [this] { Agent1_DblClick(); });
    Announcer& peedy = agtPeedy.Load(QStringLiteral("peedy"));
    connect(&peedy, &Announcer::dblClick, this, [this] { agtPeedy_DblClick(); });
}

// Runs after the rights step. It turns off the E.R. and package indicators when their settings are
// off, stopping both the detector timer and the blink timer.
void frmPharma::setUpIndicatorsAfterRights() {
    // Step 33: without E.R. patients listed apart there is no E.R. indicator.
    if (!gSeparateER) {
        TimerER->stop();
        TimerERB->stop();
        lblPendingBlackER->hide();
        lblPendingBlueER->hide();
        Picture3->hide();
    }
    // Step 36: the package indicator only where package requests are in use.
    if (!gPharmaPackageRequest) {
        tmrDetectKVRS->stop();
        tmrKVRSB->stop();
        lblKVRS->hide();
        lblKVRSBlue->hide();
        picKVRS->hide();
    }
    // Step 41: the returned-medicine monitor once now.
    Timer1_Timer();
}

// A failed call gives an empty Recordset through value_or, so its count of 0 reads as no
// assessments. Blinking then stops and the count label is hidden.
void frmPharma::tmrCash_Timer() {
    ignoringErrors([this] {
        const Recordset rs = SQLConnection()
                                 .callProcedure(QStringLiteral("Pharma_AssessmentList"), {{QStringLiteral("@Option"), 1}})
                                 .value_or(Recordset());
        if (rs.recordCount() > 0) {
            tmrCashBlink->start();
            lblCashNum->show();
            lblCashNum->setText(QString::number(rs.recordCount()));
        } else {
            tmrCashBlink->stop();
            setBackColor(lblCashPatient, kQuietColor);
            lblCashNum->hide();
        }
    });
}

void frmPharma::tmrCashBlink_Timer() { ignoringErrors([this] { blink(lblCashPatient, kCashBlinkColor); }); }

// LIMIT 1 because only whether any item is at or below its minimum matters.
void frmPharma::tmrCriticalStocks_Timer() {
    ignoringErrors([this] {
        // Location "20", the main pharmacy, whatever the workstation dispenses from.
        const Recordset rs = SQLConnection().query(
            QStringLiteral("SELECT ItemID FROM tbInvent WHERE LocationID = '20' AND ItemStatus = 0 "
                           "AND OnHand <= MinStockLevel LIMIT 1"));
        if (!rs.eof()) {
            tmrBlinkCritical->start();
        } else {
            tmrBlinkCritical->stop();
            setBackColor(lblCriticalStocks, kQuietColor);
        }
    });
}

void frmPharma::tmrExpiringDrugs_Timer() {
    ignoringErrors([this] {
        const Recordset rs =
            SQLConnection().callProcedure(QStringLiteral("sp_inv_PharmaExpiringDrugs"), {}).value_or(Recordset());
        if (!rs.eof()) {
            tmrBlinkExpire->start();
        } else {
            tmrBlinkExpire->stop();
            setBackColor(lblExpiringDrugs, kQuietColor);
        }
    });
}

void frmPharma::tmrBlinkCritical_Timer() { ignoringErrors([this] { blink(lblCriticalStocks, kStockBlinkColor); }); }
void frmPharma::tmrBlinkExpire_Timer() { ignoringErrors([this] { blink(lblExpiringDrugs, kStockBlinkColor); }); }

// Any confirmed return starts Timer2's pulse on cmdCommunication. None stops the pulse and
// restores the button colour.
void frmPharma::Timer1_Timer() {
    ignoringErrors([this] {
        const Recordset rs =
            SQLConnection().callProcedure(QStringLiteral("Pharma_ConfirmReturnMeds"), {}).value_or(Recordset());
        if (rs.recordCount() >= 1) {
            Timer2->start();
        } else {
            Timer2->stop();
            setBackColor(cmdCommunication, kButtonFace);
        }
    });
}

void frmPharma::Timer2_Timer() {
    ignoringErrors([this] {
        setBackColor(cmdCommunication, kCommunicationPulse[pulseStep_]);
        // Example: at step 11 the next tick goes back to 0.
        pulseStep_ = pulseStep_ == 11 ? 0 : pulseStep_ + 1;
    });
}

// The timer is stopped while it works so a slow query or an announcement cannot overlap the next
// tick. It is restarted after the guarded block. An empty result, for example from a failed call,
// changes nothing. A count above 0 announces and starts tmrMerlin's repeats, and a count of 0
// stops them and hides merlin.
void frmPharma::tmrNotice_Timer() {
    tmrNotice->stop();
    ignoringErrors([this] {
        const Recordset rs = SQLConnection()
                                 .callProcedure(QStringLiteral("Pharma_LoadDischargeNoticeCount"),
                                                {{QStringLiteral("@DepartmentID"), QStringLiteral("PH")}})
                                 .value_or(Recordset());
        if (!rs.isEmpty() && rs.value(QStringLiteral("RecCount")).toLongLong() > 0) {
            tmrMerlin->stop();
            AnnounceDischargeNotice();
            tmrMerlin->start();
        } else if (!rs.isEmpty()) {
            tmrMerlin->stop();
            Agent1.Characters(QStringLiteral("merlin")).Hide();
        }
    });
    tmrNotice->start();
}

void frmPharma::tmrMerlin_Timer() { ignoringErrors([this] { AnnounceDischargeNotice(); }); }

void frmPharma::AnnounceDischargeNotice() {
    Announcer& merlin = Agent1.Characters(QStringLiteral("merlin"));
    merlin.Show();
    merlin.Play(QStringLiteral("announce"));
    merlin.Speak(QStringLiteral("You have a discharge notice!"));
    merlin.Speak(QStringLiteral("Double Click on the wizard."));
    merlin.Play(QStringLiteral("idle1_1"));
}

// If switch 14 is set, the handler returns with tmrPeedyNotice still running, so the switch is
// read again on every tick. Otherwise all three request checks run before any announcement.
void frmPharma::tmrPeedyNotice_Timer() {
    bool switchedOff = false;
    ignoringErrors([&] { switchedOff = GetPharmaSwitch(QStringLiteral("14")); });
    if (switchedOff)
        return;
    tmrPeedyNotice->stop();
    // A check that fails leaves the character as it was.
    ignoringErrors([this] {
        const bool in = CheckPendingRequest(QStringLiteral("PH"));
        const bool out = CheckPendingRequest2(QStringLiteral("PH"));
        const bool er = CheckPendingRequest3(QStringLiteral("PH"));
        tmrPeedy->stop();
        if (in || out || er) {
            AnnouncePendingRequests();
            tmrPeedy->start();
        } else {
            Announcer& peedy = agtPeedy.Characters(QStringLiteral("PEEDY"));
            peedy.Hide();
            peedy.Stop();
        }
    });
    tmrPeedyNotice->start();
}

// Retries an unreachable connection, then collects the messages for saves whose answers were lost.
// The state label is refreshed before any message box, and there is one box per resolved save.
void frmPharma::tmrDatabase_Timer() {
    // A retry that cannot even be sent (the connection still busy with a poll given up) leaves the
    // state as it is shown.
    QStringList resolved;
    ignoringErrors([&resolved] {
        Connection& con = SQLConnection();
        if (con.unreachableSince().isValid())
            con.checkReachable();
        // A save whose answer was lost is looked up at the first contact after.
        if (!con.unreachableSince().isValid())
            resolved = SaveKeys::instance().lookUpPending(con);
    });
    ignoringErrors([this] { showDatabaseState(); });
    for (const QString& told : resolved)
        MsgBox(told, vbInformation);
}

// Shows the connection state and greys the indicators when it is down. A standby or read-only
// fault is reported in red but does not count as down. With no outage and no recovery time, the
// label is left unchanged.
void frmPharma::showDatabaseState() {
    const Connection& con = SQLConnection();
    const QDateTime since = con.unreachableSince();
    const DatabaseFault fault = con.unreachableFault();
    // A server that answers but takes no changes (a standby) still gives live counts.
    const bool readOnly = fault == DatabaseFault::Standby || fault == DatabaseFault::ReadOnly;
    const bool down = since.isValid() && !readOnly;
    if (since.isValid()) {
        // A server that neither answers nor refuses is told apart from one that refuses.
        const QString state = readOnly                                  ? QStringLiteral("Database takes no changes since ")
                              : fault == DatabaseFault::NotAnswering ? QStringLiteral("Database not answering since ")
                                                                       : QStringLiteral("Database unreachable since ");
        lblDatabaseState->setText(state + since.toString(QStringLiteral("HH:mm")) + QStringLiteral(" \u2014 retrying"));
        lblDatabaseState->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold"));
        lblDatabaseState->show();
    } else if (con.reachableAgainAt().isValid()) {
        lblDatabaseState->setText(QStringLiteral("Database reachable again since ") +
                                  con.reachableAgainAt().toString(QStringLiteral("HH:mm")));
        lblDatabaseState->setStyleSheet(QString());
        lblDatabaseState->show();
    }
    // indicatorsOffline_ holds the last state applied, so the indicators change only when the
    // state changes.
    if (down == indicatorsOffline_)
        return;
    indicatorsOffline_ = down;
    // Greyed, the indicators show no count as live; back, each active detector looks again at once.
    for (QWidget* indicator : std::initializer_list<QWidget*>{
             lblPendingBlackIn, lblPendingBlueIn, Picture4, lblCountInReq, lblPendingBlackOut, lblPendingBlueOut,
             Picture5, lblCountOutReq, lblPendingBlackER, lblPendingBlueER, lblCountOutReqER, lblKVRS, lblKVRSBlue,
             lblCashPatient, lblCashNum, lblCriticalStocks, lblExpiringDrugs})
        indicator->setEnabled(!down);
    if (down)
        return;
    // On recovery, each detector whose timer is running ticks at once. Those stopped by a switch
    // or setting stay off.
    const std::pair<QTimer*, void (frmPharma::*)()> detectors[] = {
        {timerDetect, &frmPharma::timerDetect_Timer}, {TimerOut, &frmPharma::TimerOut_Timer},
        {TimerER, &frmPharma::TimerER_Timer},         {tmrDetectKVRS, &frmPharma::tmrDetectKVRS_Timer},
        {tmrCash, &frmPharma::tmrCash_Timer},         {tmrCriticalStocks, &frmPharma::tmrCriticalStocks_Timer},
        {tmrExpiringDrugs, &frmPharma::tmrExpiringDrugs_Timer}, {Timer1, &frmPharma::Timer1_Timer},
    };
    for (const auto& [timer, tick] : detectors)
        if (timer->isActive())
            (this->*tick)();
}

void frmPharma::tmrPeedy_Timer() { ignoringErrors([this] { AnnouncePendingRequests(); }); }

void frmPharma::AnnouncePendingRequests() {
    Announcer& peedy = agtPeedy.Characters(QStringLiteral("peedy"));
    peedy.Show();
    peedy.Play(QStringLiteral("announce"));
    peedy.Speak(QStringLiteral("Hi i'm Peedy. You have pending requests!"));
    peedy.Speak(QStringLiteral("To process requests, double click me!"));
    peedy.Play(QStringLiteral("idle1_1"));
}

// Returns true only when the procedure gives at least one row. A failed call (no Recordset) gives
// false.
bool frmPharma::WarningNotice(const QString& IDNum) {
    return generalProcedure(kMonitorsModule, QStringLiteral("WarningNotice"), [&] {
        const std::optional<Recordset> rs = SQLConnection().callProcedure(
            QStringLiteral("Pharma_LoadDischargeNoticeWarning"), {{QStringLiteral("@IDNum"), IDNum}});
        return rs && rs->recordCount() > 0;
    });
}

// Expands the node and selects its first child if it has one. treCategory_NodeClick is still given
// the node itself.
void frmPharma::jumpToNode(int index) {
    QTreeWidgetItem* node = TreeNodeAt(index);
    if (!node)
        return;
    node->setExpanded(true);
    if (node->childCount() > 0)
        treCategory->setCurrentItem(node->child(0));
    treCategory->setFocus();
    treCategory_NodeClick(node);
}

void frmPharma::lblCashPatient_Click() {
    eventHandler(kMonitorsModule, QStringLiteral("lblCashPatient_Click"), [this] { jumpToNode(kCashBranchPosition); });
}

void frmPharma::lblCriticalStocks_Click() {
    eventHandler(kMonitorsModule, QStringLiteral("lblCriticalStocks_Click"), [] { showReport(81); });
}

void frmPharma::lblExpiringDrugs_Click() {
    eventHandler(kMonitorsModule, QStringLiteral("lblExpiringDrugs_Click"), [] { showReport(82); });
}

// Without the no-direct-return setting, this opens the communication list. With it, it selects
// node "_7.1.1" and does nothing if that node is absent.
void frmPharma::cmdCommunication_Click() {
    eventHandler(kMonitorsModule, QStringLiteral("cmdCommunication_Click"), [this] {
        if (!IsNoDirectReturnSupplies()) {
            OpenWindow(QStringLiteral("frmListPharmaCommunication"));
            return;
        }
        QTreeWidgetItem* node = TreeNode(QStringLiteral("_7.1.1"));
        if (!node)
            return;
        treCategory->setCurrentItem(node);
        node->setExpanded(true);
        treCategory_NodeClick(node);
        treCategory->setFocus();
    });
}

void frmPharma::Agent1_DblClick() {
    eventHandler(kMonitorsModule, QStringLiteral("Agent1_DblClick"), [this] { Load_Discharge_Notice(); });
}

// Opens the first kind of pending request found: in-patient, then out-patient, then E.R. only when
// E.R. is listed apart. It then reruns the notice tick so peedy reflects what remains.
void frmPharma::agtPeedy_DblClick() {
    eventHandler(kMonitorsModule, QStringLiteral("agtPeedy_DblClick"), [this] {
        if (CheckPendingRequest(QStringLiteral("PH")))
            mnuInpatient_Click();
        else if (CheckPendingRequest2(QStringLiteral("PH")))
            mnuOutPatient_Click();
        else if (CheckPendingRequest3(QStringLiteral("PH")) && gSeparateER)
            mnuERpatient_Click();
        tmrPeedyNotice_Timer();
    });
}

// Stops the notice poll while the modal list is open. Only a valid choice opens the clearance for
// that patient. tmrNotice_Timer then refreshes merlin and restarts the poll.
void frmPharma::Load_Discharge_Notice() {
    generalProcedure(kMonitorsModule, QStringLiteral("Load_Discharge_Notice"), [this] {
        tmrNotice->stop();
        frmDischargeNotice& list = frmDischargeNotice::Default();
        showModal(list);
        if (list.Valid()) {
            frmClearPatient& clearance = frmClearPatient::Default();
            clearance.setIDNum(list.IDNum());
            showModal(clearance);
        }
        tmrNotice_Timer();
    });
}

} // namespace qx
