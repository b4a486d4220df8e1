/*
 * Tests the pharmacy main window's monitors: timer ticks that query the database for pending
 * requests, package requests, cash assessments, critical and expiring stock and discharge notices,
 * then light labels and badges, start blinking or copier timers and queue lines for the two
 * animated characters. The fixture seeds a test database with an item, an admitted patient and two
 * outpatient visits, one of them with an E.R. number. It builds the window with every timer
 * stopped, so each test starts only the timers it checks and calls the tick handlers itself, one
 * deterministic step at a time. MonitorEnginesTest runs on both engines and MonitorTest on SQLite
 * only. Window openers registered by the tests record which windows open, and teardown clears
 * them.
 */
#include "Builders.h"
#include "MainWindowFixture.h"
#include "platform/PictureButton.h"
#include "platform/WidgetColors.h"
#include "shell/WindowOpeners.h"
#include "suite/InpatientFilePatient.h"

#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

namespace qx::test {
namespace {

// The main window with its tree and characters, over a database of the test's own; the timers
// are driven by calling their ticks.
template <typename Base>
class MonitorTestOn : public MainWindowTestOn<Base> {
protected:
    using MainWindowTestOn<Base>::db;

    // Seeds the rows every test relies on: item, admitted patient 1001, outpatient 5001A and the
    // E.R. visit 7001E.
    void SetUp() override {
        MainWindowTestOn<Base>::SetUp();
        // When the base set-up has skipped the test, nothing is seeded and no database is touched.
        if (::testing::Test::IsSkipped())
            return;
        // The patient component reaches the database through a lambda that calls db() on each use.
        gComponents.gPatient = std::make_shared<suite::InpatientFilePatient>([this] { return &db(); });
        gComponents.gPatient->InitConnect(db().connectionString());
        addItem(db());
        addAdmittedPatient(db());
        addOutPatientVisit(db());
        // This second visit carries E.R. number 3 and ID 7001E, which the E.R. cases below request
        // against and mark as served.
        addOutPatientVisit(db(), {.idNum = QStringLiteral("7001E"),
                                  .person = {.hospNum = QStringLiteral("H000102"), .lastName = QStringLiteral("SANTOS")},
                                  .erNum = 3});
    }
    // The window is destroyed first, while the registered openers and the base fixture's database
    // are still in place.
    void TearDown() override {
        window.reset();
        ClearWindowOpeners();
        MainWindowTestOn<Base>::TearDown();
    }
    // Calling this again replaces the previous window, so a reference taken from an earlier call
    // no longer holds; the loop at the end of the file rebuilds on each case for this reason.
    frmPharma& build() {
        window = std::make_unique<frmPharma>();
        EXPECT_TRUE(window->LoadTreeView());
        window->Agent1.Load(QStringLiteral("merlin"));
        window->agtPeedy.Load(QStringLiteral("peedy"));
        // Stopping every child timer keeps ticks from running on their own between the test's
        // direct calls; a test that checks a timer's state starts that timer itself.
        for (QTimer* timer : window->findChildren<QTimer*>())
            timer->stop();
        return *window;
    }
    // Adds one pending request row for the given ID, hospital number and request number.
    void request(const QString& id, const QString& hosp, const QString& number) {
        addPendingRequest(db(), {.idNum = id, .hospNum = hosp, .requestNumber = number});
    }
    // Delete then insert keeps one row per key, so setting a switch twice leaves a single value of
    // 1 or 0.
    void setSwitch(const QString& key, bool on) {
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = ?"), {key});
        db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?)"), {key, on ? 1 : 0});
    }
    // The hospital's setting as the request checks read it.
    void setSeparateER(bool on) {
        // Clearing the table first leaves exactly one row, the one the checks read.
        db().execute(QStringLiteral("DELETE FROM tbHospitalInfo"));
        db().execute(QStringLiteral("INSERT INTO tbHospitalInfo (isSeparateER) VALUES (?)"), {on ? 1 : 0});
    }
    QStringList queued(const QString& id) const {
        // "merlin" selects Agent1, and any other ID selects agtPeedy; the result is that
        // character's queued commands in order.
        return (id == QStringLiteral("merlin") ? window->Agent1 : window->agtPeedy).Characters(id).queuedRequests();
    }

    std::unique_ptr<frmPharma> window;
};

using MonitorTest = MonitorTestOn<SqliteTest>;
// Parameterised over the engines; the instantiation at the end of the file runs it on both.
class MonitorEnginesTest : public MonitorTestOn<DbTest> {};

// Sets E.R. separation both in the global and in the hospital table, since the detectors read one
// and the request checks the other.
TEST_P(MonitorEnginesTest, DetectorsLightTheirIndicatorsAndBadges) {
    gSeparateER = true;
    setSeparateER(true);
    frmPharma& w = build();
    // Nothing waits: every face quiet, the detectors keep watching.
    w.timerDetect->start();
    w.timerDetect_Timer();
    EXPECT_TRUE(w.lblPendingBlackIn->isHidden());
    EXPECT_TRUE(w.timerDetect->isActive());
    EXPECT_FALSE(w.timerB->isActive());

    request(QStringLiteral("1001"), QStringLiteral("H000001"), QStringLiteral("RQ1"));
    request(QStringLiteral("5001A"), QStringLiteral("H000101"), QStringLiteral("RQ2"));
    request(QStringLiteral("7001E"), QStringLiteral("H000102"), QStringLiteral("RQ3"));
    // Pointers to members let one loop check the three detector and copier pairs: in-patients
    // (1001), out-patients (5001A) and the separately listed E.R. (7001E).
    struct Case {
        void (frmPharma::*tick)();
        QTimer* frmPharma::*detector;
        QTimer* frmPharma::*copier;
        QLabel* frmPharma::*alert;
        QLabel* frmPharma::*quiet;
        QLabel* frmPharma::*badge;
        const char* count;
    };
    const Case cases[] = {
        {&frmPharma::timerDetect_Timer, &frmPharma::timerDetect, &frmPharma::timerB, &frmPharma::lblPendingBlackIn,
         &frmPharma::lblPendingBlueIn, &frmPharma::lblCountInReq, "1"},
        {&frmPharma::TimerOut_Timer, &frmPharma::TimerOut, &frmPharma::TimerOutB, &frmPharma::lblPendingBlackOut,
         &frmPharma::lblPendingBlueOut, &frmPharma::lblCountOutReq, "1"},  // the E.R. visit is listed apart
        {&frmPharma::TimerER_Timer, &frmPharma::TimerER, &frmPharma::TimerERB, &frmPharma::lblPendingBlackER,
         &frmPharma::lblPendingBlueER, &frmPharma::lblCountOutReqER, "1"},
    };
    // Each tick finds its one waiting request. It shows the black alert, hides the blue face,
    // stops its detector, starts its copier timer and shows a badge reading 1.
    for (const Case& c : cases) {
        (w.*c.detector)->start();
        (w.*c.tick)();
        EXPECT_FALSE((w.*c.alert)->isHidden()) << (w.*c.alert)->objectName().toStdString();
        EXPECT_TRUE((w.*c.quiet)->isHidden());
        EXPECT_FALSE((w.*c.detector)->isActive());
        EXPECT_TRUE((w.*c.copier)->isActive());
        EXPECT_FALSE((w.*c.badge)->isHidden());
        EXPECT_EQ((w.*c.badge)->text().toStdString(), c.count);
    }
    // A tree click re-arms every detector; the E.R. one goes quiet once its request is served.
    QTreeWidgetItem* node = w.TreeNode(QStringLiteral("_4"));
    w.treCategory->setCurrentItem(node);
    w.treCategory_NodeClick(node);
    EXPECT_TRUE(w.timerDetect->isActive());
    EXPECT_TRUE(w.TimerOut->isActive());
    EXPECT_FALSE(w.timerB->isActive());
    EXPECT_TRUE(w.lblPendingBlackIn->isHidden());
    EXPECT_TRUE(w.TimerER->isActive());
    EXPECT_FALSE(w.TimerERB->isActive());
    EXPECT_TRUE(w.lblPendingBlackER->isHidden());
    w.TimerER_Timer();  // still waiting: it lights again
    EXPECT_FALSE(w.lblPendingBlackER->isHidden());
    w.treCategory_NodeClick(node);
    // Once 7001E is marked 'S', the E.R. tick shows the quiet blue face and hides the badge, and
    // its detector keeps running.
    db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'S' WHERE IDNum = '7001E'"));
    w.TimerER_Timer();
    EXPECT_TRUE(w.lblPendingBlackER->isHidden());
    EXPECT_FALSE(w.lblPendingBlueER->isHidden());
    EXPECT_TRUE(w.lblCountOutReqER->isHidden());
    EXPECT_TRUE(w.TimerER->isActive());

    // Served: the count 0 hides the badge; a count that cannot be read leaves it as it was.
    db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'S' WHERE IDNum = '1001'"));
    w.timerDetect_Timer();
    EXPECT_TRUE(w.lblPendingBlackIn->isHidden());
    EXPECT_TRUE(w.lblCountInReq->isHidden());
    EXPECT_TRUE(w.Picture4->isHidden());
    w.lblCountOutReq->setText(QStringLiteral("9"));
    // Dropping the table makes the out-patient query fail. The badge keeps the 9 set just before,
    // the detector stays active and the program is not ended.
    ChangeSchema(db(), QStringLiteral("DROP TABLE station.tbNurseCommunicationFile"));
    w.TimerOut_Timer();  // the failing check changes nothing
    EXPECT_EQ(w.lblCountOutReq->text(), QStringLiteral("9"));
    EXPECT_TRUE(w.TimerOut->isActive());
    EXPECT_TRUE(w.lblPendingBlackOut->isHidden());
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

// With both settings off the checks return false, even though an E.R. request row exists.
TEST_F(MonitorTest, SettingsOffMeanNoQueryAndNoIndicator) {
    frmPharma& w = build();
    request(QStringLiteral("7001E"), QStringLiteral("H000102"), QStringLiteral("RQ3"));
    gSeparateER = false;
    gPharmaPackageRequest = false;
    EXPECT_FALSE(w.CheckPendingRequest3(QStringLiteral("PH")));
    EXPECT_FALSE(w.CheckKVRS_Request(QStringLiteral("01/05/2026")));
    // Package requests in use but none open: the first tick hides the whole indicator.
    gPharmaPackageRequest = true;
    w.picKVRS->show();
    w.tmrDetectKVRS->start();
    // With package requests in use and none open, one tick hides picKVRS even though it was shown
    // just before.
    w.tmrDetectKVRS_Timer();
    EXPECT_TRUE(w.picKVRS->isHidden());
    db().execute(QStringLiteral("INSERT INTO tbKVRSPackageRequest (ChargeSlip, RevenueID, HospNum, IDNum, RequestDate) "
                                "VALUES ('KV0001', 'PH', 'H000001', '1001', ?)"),
                 {db().serverNow()});
    // One open package request dated now: the tick shows the picture and alert, hides the blue
    // face, stops the detector and starts the tmrKVRSB copier.
    w.tmrDetectKVRS_Timer();
    EXPECT_FALSE(w.picKVRS->isHidden());
    EXPECT_FALSE(w.lblKVRS->isHidden());
    EXPECT_TRUE(w.lblKVRSBlue->isHidden());
    EXPECT_FALSE(w.tmrDetectKVRS->isActive());
    EXPECT_TRUE(w.tmrKVRSB->isActive());
    QStringList opened;
    // The opener only records the call, so the click can be checked without a real window.
    RegisterWindowOpener(QStringLiteral("frmRequestKVRS"), [&](const WindowValues&) {
        opened << QStringLiteral("frmRequestKVRS");
        return WindowValues{};
    });
    w.lblKVRS_Click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmRequestKVRS")});
    // Closing the window (or a tree click) re-arms the detector: once served, the indicator goes.
    EXPECT_TRUE(w.tmrDetectKVRS->isActive());
    EXPECT_FALSE(w.tmrKVRSB->isActive());
    // Marked 'P', the request is no longer open, and the next tick hides the label and picture
    // while the detector keeps running.
    db().execute(QStringLiteral("UPDATE tbKVRSPackageRequest SET RecordStatus = 'P'"));
    w.tmrDetectKVRS_Timer();
    EXPECT_TRUE(w.lblKVRS->isHidden());
    EXPECT_TRUE(w.picKVRS->isHidden());
    EXPECT_TRUE(w.tmrDetectKVRS->isActive());
}

// TimerColor_Timer moves lblPendingRed one step through a six-colour cycle. Starting from 0x40,
// seven ticks give c0c0ff, 8080ff, ff, c0, 80, 40, then wrap to c0c0ff.
TEST_F(MonitorTest, PulseCyclesAndCopiersFollowIt) {
    frmPharma& w = build();
    setBackColor(w.lblPendingRed, 0x40);
    QStringList seen;
    for (int i = 0; i < 7; ++i) {
        w.TimerColor_Timer();
        seen << QString::number(backColor(w.lblPendingRed), 16);
    }
    EXPECT_EQ(seen.join(u','), QStringLiteral("c0c0ff,8080ff,ff,c0,80,40,c0c0ff"));
    // The copier ticks take the pulse's current colour, c0c0ff after the seventh tick, onto their
    // own labels.
    w.timerB_Timer();
    w.tmrKVRSB_Timer();
    EXPECT_EQ(backColor(w.lblPendingBlackIn), ColorValue(0xC0C0FF));
    EXPECT_EQ(backColor(w.lblKVRS), ColorValue(0xC0C0FF));
    setBackColor(w.lblPendingRed, 0x123456);  // outside the cycle: left alone
    w.TimerColor_Timer();
    EXPECT_EQ(backColor(w.lblPendingRed), ColorValue(0x123456));

    // The returned-medicine button pulses through its twelve steps and rests on the button face.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCommunication (IdNum, CreditMemo, RevenueID) VALUES ('1001', 'SR1', 'PC')"));
    w.Timer1_Timer();
    EXPECT_TRUE(w.Timer2->isActive());
    // Thirteen ticks run the twelve steps once and one more, so the step counter is back at 1 and
    // the colour is 0xC0FFFF.
    for (int i = 0; i < 13; ++i)
        w.Timer2_Timer();
    EXPECT_EQ(backColor(w.cmdCommunication), ColorValue(0xC0FFFF));
    EXPECT_EQ(w.CommunicationPulseStep(), 1);
    db().execute(QStringLiteral("UPDATE tbPharmaCommunication SET RecordStatus = 'C'"));
    // With the row closed ('C'), Timer1 stops the pulse and sets the button colour to 0x8000000F.
    w.Timer1_Timer();
    EXPECT_FALSE(w.Timer2->isActive());
    EXPECT_EQ(backColor(w.cmdCommunication), ColorValue(0x8000000F));
}

TEST_P(MonitorEnginesTest, CashAndStockMonitorsBlinkWhileTheyFindRows) {
    frmPharma& w = build();
    // Three open 'PH' cash rows dated now; the badge must read their count, 3.
    for (int i = 1; i <= 3; ++i)
        db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, Name, Quantity, Amount, "
                                    "TransDate) VALUES (?, 'PH', 'PARA500', 'WALK-IN', 1, 10, ?)"),
                     {QStringLiteral("PH00000%1").arg(i), db().serverNow()});
    w.tmrCash_Timer();
    EXPECT_TRUE(w.tmrCashBlink->isActive());
    EXPECT_FALSE(w.lblCashNum->isHidden());
    EXPECT_EQ(w.lblCashNum->text(), QStringLiteral("3"));
    // The blink alternates lblCashPatient between 0x40 and 0x800000, one colour per tick.
    w.tmrCashBlink_Timer();
    EXPECT_EQ(backColor(w.lblCashPatient), ColorValue(0x40));
    w.tmrCashBlink_Timer();
    EXPECT_EQ(backColor(w.lblCashPatient), ColorValue(0x800000));
    // A third tick leaves the blink on 0x40, so the 0x800000 checked after the stop is the colour
    // the stop itself puts back.
    w.tmrCashBlink_Timer();
    db().execute(QStringLiteral("UPDATE billing.tbCashAssessment SET RecordStatus = 'R'"));
    w.tmrCash_Timer();
    EXPECT_FALSE(w.tmrCashBlink->isActive());
    EXPECT_TRUE(w.lblCashNum->isHidden());
    EXPECT_EQ(backColor(w.lblCashPatient), ColorValue(0x800000));

    // Critical stock: an active item of the main pharmacy at or below its minimum.
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 100, MinStockLevel = 10"));
    w.tmrCriticalStocks_Timer();
    EXPECT_FALSE(w.tmrBlinkCritical->isActive());
    // On hand equal to the minimum counts as critical at location 20, and the blink starts; its
    // tick sets 0xC0.
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 10 WHERE LocationID = '20'"));
    w.tmrCriticalStocks_Timer();
    EXPECT_TRUE(w.tmrBlinkCritical->isActive());
    w.tmrBlinkCritical_Timer();
    EXPECT_EQ(backColor(w.lblCriticalStocks), ColorValue(0xC0));
    // Expiring drugs: on hand and expiring within the quarter.
    w.tmrExpiringDrugs_Timer();
    EXPECT_FALSE(w.tmrBlinkExpire->isActive());
    // An expiry 30 days from the server's date falls inside the quarter the check looks at.
    db().execute(QStringLiteral("UPDATE tbInvent SET MacExpiry = ? WHERE LocationID = '20'"),
                 {QDateTime(db().serverNow().date().addDays(30), QTime(0, 0))});
    w.tmrExpiringDrugs_Timer();
    EXPECT_TRUE(w.tmrBlinkExpire->isActive());
}

// Uses Form_Load on a local window rather than build(), so the timers Form_Load starts are still
// running when checked.
TEST_F(MonitorTest, LoadSetsUpTheMonitorsBySiteAndSwitch) {
    struct Case { const char* site; bool critical, expiring; bool cash; };
    // GIVRC shows the cash monitor and DEMO hides it. Switches 7 and 8 decide the critical-stock
    // and expiring-drug labels, and each site gets the opposite setting.
    const Case cases[] = {{"GIVRC", true, false, true}, {"DEMO", false, true, false}};
    for (const Case& c : cases) {
        gSiteCode = QString::fromLatin1(c.site);
        setSwitch(QStringLiteral("7"), c.critical);
        setSwitch(QStringLiteral("8"), c.expiring);
        frmPharma w;
        w.Form_Load();
        EXPECT_EQ(w.pctCash->isHidden(), !c.cash) << c.site;
        EXPECT_EQ(w.tmrCash->isActive(), c.cash) << c.site;
        EXPECT_EQ(w.lblCriticalStocks->isHidden(), !c.critical) << c.site;
        EXPECT_EQ(w.tmrCriticalStocks->isActive(), c.critical) << c.site;
        EXPECT_EQ(w.lblExpiringDrugs->isHidden(), !c.expiring) << c.site;
        // In both cases the E.R. timer, Picture3 and the package-request detector stay off, and
        // the character named MERLIN can be looked up.
        EXPECT_FALSE(w.TimerER->isActive());  // E.R. patients are not listed apart
        EXPECT_TRUE(w.Picture3->isHidden());
        EXPECT_FALSE(w.tmrDetectKVRS->isActive());
        EXPECT_NO_THROW(w.Agent1.Characters(QStringLiteral("MERLIN")));
    }
}

// With nothing waiting, the notice tick queues nothing and leaves the repeat timer stopped while
// the notice timer keeps running.
TEST_F(MonitorTest, CharactersAnnounceRepeatAndHide) {
    frmPharma& w = build();
    const QStringList announcement = {QStringLiteral("Show"), QStringLiteral("Play announce"),
                                      QStringLiteral("Speak Hi i'm Peedy. You have pending requests!"),
                                      QStringLiteral("Speak To process requests, double click me!"),
                                      QStringLiteral("Play idle1_1")};
    Announcer& peedy = w.agtPeedy.Characters(QStringLiteral("peedy"));
    w.tmrPeedyNotice->start();
    w.tmrPeedyNotice_Timer();  // nothing waits
    EXPECT_TRUE(queued(QStringLiteral("peedy")).isEmpty());
    EXPECT_FALSE(w.tmrPeedy->isActive());
    EXPECT_TRUE(w.tmrPeedyNotice->isActive());

    request(QStringLiteral("1001"), QStringLiteral("H000001"), QStringLiteral("RQ1"));
    // One in-patient request queues the five-command announcement, starts tmrPeedy and sets the
    // in-patient badge to 1.
    w.tmrPeedyNotice_Timer();
    EXPECT_EQ(queued(QStringLiteral("peedy")), announcement);
    EXPECT_TRUE(w.tmrPeedy->isActive());
    EXPECT_EQ(w.lblCountInReq->text(), QStringLiteral("1"));
    // Played in order; the balloon shows what was said.
    for (int i = 0; i < 3; ++i)
        peedy.playNext();
    EXPECT_TRUE(peedy.isVisibleTo(&w));
    EXPECT_EQ(peedy.balloonText(), QStringLiteral("Hi i'm Peedy. You have pending requests!"));
    w.tmrPeedy_Timer();  // the repeat queues a new announcement behind what is left
    // Two commands were left, so the repeat brings the queue to 2 + 5 = 7.
    EXPECT_EQ(queued(QStringLiteral("peedy")).size(), 2 + announcement.size());

    // Switch 14 silences it; with nothing left it hides.
    setSwitch(QStringLiteral("14"), true);
    db().execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'S'"));
    w.tmrPeedyNotice_Timer();
    EXPECT_TRUE(w.tmrPeedy->isActive());
    setSwitch(QStringLiteral("14"), false);
    w.tmrPeedyNotice_Timer();
    EXPECT_FALSE(w.tmrPeedy->isActive());
    EXPECT_TRUE(queued(QStringLiteral("peedy")).isEmpty());
    EXPECT_FALSE(peedy.isVisibleTo(&w));

    // Merlin: a notice announces and repeats, none hides it.
    db().execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate) VALUES ('1001', 'PH', ?)"),
                 {db().serverNow()});
    // A discharge notice for 1001 in 'PH' queues Merlin's notice lines at positions 2 and 3 and
    // starts tmrMerlin.
    w.tmrNotice_Timer();
    EXPECT_EQ(queued(QStringLiteral("merlin")).value(2), QStringLiteral("Speak You have a discharge notice!"));
    EXPECT_EQ(queued(QStringLiteral("merlin")).value(3), QStringLiteral("Speak Double Click on the wizard."));
    EXPECT_TRUE(w.tmrMerlin->isActive());
    EXPECT_TRUE(w.tmrNotice->isActive());
    // WarningNotice matches only the patient with an uncleared notice; once ClearDate is set, it
    // no longer warns.
    EXPECT_TRUE(w.WarningNotice(QStringLiteral("1001")));
    EXPECT_FALSE(w.WarningNotice(QStringLiteral("1002")));
    db().execute(QStringLiteral("UPDATE patient_data.tbDischargeNotice SET ClearDate = ?"), {db().serverNow()});
    EXPECT_FALSE(w.WarningNotice(QStringLiteral("1001"))) << "a cleared notice no longer warns";
    // With no open notice, the tick stops the repeat and queues Hide last.
    w.tmrNotice_Timer();
    EXPECT_FALSE(w.tmrMerlin->isActive());
    EXPECT_EQ(queued(QStringLiteral("merlin")).last(), QStringLiteral("Hide"));
}

// The double-click moves the tree selection from _1 to the branch holding pending requests.
// In-patient and out-patient requests together go to _1.1, out-patient alone to _2.1, and an E.R.
// request with separation on to _8.1; with none the selection stays on _1.
TEST_F(MonitorTest, PeedyDoubleClickJumpsToTheBranchWithPendingRequests) {
    struct Case { const char* ids; bool separateER; const char* selected; };
    const Case cases[] = {
        {"1001,5001A", false, "_1.1"},
        {"5001A", false, "_2.1"},
        {"7001E", true, "_8.1"},
        {"", true, "_1"},
    };
    for (const Case& c : cases) {
        // The table is cleared for each case, so only that case's requests exist.
        db().execute(QStringLiteral("DELETE FROM station.tbNurseCommunicationFile"));
        int n = 0;
        // SkipEmptyParts makes the empty list add no request at all.
        for (const QString& id : QString::fromLatin1(c.ids).split(u',', Qt::SkipEmptyParts))
            addPendingRequest(db(), {.idNum = id, .requestNumber = QStringLiteral("RQ%1").arg(++n)});
        gSeparateER = c.separateER;
        setSeparateER(c.separateER);
        frmPharma& w = build();
        w.treCategory->setCurrentItem(w.TreeNode(QStringLiteral("_1")));
        w.agtPeedy_DblClick();
        EXPECT_EQ(frmPharma::NodeKey(w.treCategory->currentItem()).toStdString(), c.selected) << c.ids;
        // Peedy queues lines only when there was something to announce.
        EXPECT_EQ(queued(QStringLiteral("peedy")).isEmpty(), QString::fromLatin1(c.ids).isEmpty()) << c.ids;
    }
}

// At GIVRC both stock labels open the report view modally, the communication button opens the list
// window, and the cash label selects the Cash branch, _4.1.
TEST_F(MonitorTest, ClicksOpenTheReportsTheListsAndTheCashBranch) {
    gSiteCode = QStringLiteral("GIVRC");
    // The reports the labels open are View Report's.
    savePharmacyRights(db(), gEmployeeCode, QStringLiteral("000000001"));
    frmPharma& w = build();
    w.lblCriticalStocks_Click();
    w.lblExpiringDrugs_Click();
    // platform.modal->shown() records each modal class name, so two opens of the report view count
    // 2.
    EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmView")), 2);
    QStringList opened;
    RegisterWindowOpener(QStringLiteral("frmListPharmaCommunication"), [&](const WindowValues&) {
        opened << QStringLiteral("list");
        return WindowValues{};
    });
    w.cmdCommunication_Click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("list")});
    w.lblCashPatient_Click();  // position 7 at GIVRC without E.R.: the Cash branch
    EXPECT_EQ(frmPharma::NodeKey(w.treCategory->currentItem()), QStringLiteral("_4.1"));
}

// Instantiates MonitorEnginesTest once for each database engine.
QX_ON_BOTH_ENGINES(MonitorEnginesTest);

} // namespace
} // namespace qx::test
