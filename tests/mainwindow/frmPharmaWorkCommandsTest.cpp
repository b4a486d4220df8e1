/*
 * Tests the row commands of frmPharma's work list. The fixture opens a window with its tree, gives
 * it a patient component over the test database, and registers spy openers for each screen the
 * commands open. Each test writes a row with row() and then calls a click handler. The spies
 * record the screen and its inputs in opened and answer from spyAnswer. Each test then checks
 * which screen opened with which values, what message box appeared, and how gRefreshWorkList was
 * left.
 */
#include "Builders.h"
#include "MainWindowFixture.h"
#include "suite/InpatientFilePatient.h"

#include <QLabel>
#include <QTreeWidget>

namespace qx::test {
namespace {

// The main window with its tree, one row in the work list, and spies under every window the
// row commands open: each writes down its inputs and answers what the test chose.
class WorkCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        gComponents.gPatient = std::make_shared<suite::InpatientFilePatient>([this] { return &db(); });
        gComponents.gPatient->InitConnect(db().connectionString());
        registerSpyOpeners({"mnuPending.frmCommEntry", "mnuPending.frmCommEntryOP", "mnuAutoDispense",
                            "mnuProcessTranscription", "mnuPreviousPres", "mnuOutPatientPres", "mnuReprint",
                            "mnuAssessment.frmSISequence", "mnuAssessment.frmCashEntry"});
        // The tree must load so row() has a current node whose key tells which list the row
        // belongs to.
        window = std::make_unique<frmPharma>();
        ASSERT_TRUE(window->LoadTreeView());
    }
    // Teardown runs in the reverse order of SetUp: first the window, then the openers, then the
    // base fixture.
    void TearDown() override {
        window.reset();
        ClearWindowOpeners();
        MainWindowTest::TearDown();
    }
    // Columns 0 to 8 of the current row, as the list loader would leave them.
    void row(const QStringList& cells) {
        // Writes the cells under the current node's key, then clears opened and the message log so
        // each case sees only what its own command did.
        putListRow(*window, window->NodeKey(window->treCategory->currentItem()), cells);
        opened.clear();
        platform.messages->clear();
    }
    // Formats the last box as "text|icon|title", or returns an empty string when no box was shown.
    // For example, billClosed reads icon 64 with the title "MESSAGE".
    QString lastMessage() {
        return platform.messages->boxes().empty()
                   ? QString()
                   : platform.messages->last().text + u'|' + QString::number(platform.messages->last().icon()) + u'|' +
                         platform.messages->last().title;
    }
    // Deleting and then inserting keeps one row per key; Load rereads the switches so the window
    // sees the new value.
    void setPharmaSwitch(const QString& key, bool on) {
        db().execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = ?"), {key});
        db().execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?)"), {key, on ? 1 : 0});
        gPharmaSwitches.Load(db(), gSiteCode);
    }

    std::unique_ptr<frmPharma> window;
};

TEST_F(WorkCommandsTest, PendingRequestsOpenTheScreenOfTheIdsKindAndAskForAReloadUnlessCancelled) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("0001234")});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("0005678"), .person = {.hospNum = QStringLiteral("H000002")},
                              .billingDate = QDateTime(QDate(2026, 1, 9), QTime(9, 0))});
    // Each listed patient's request still waits.
    for (const char* id : {"0001234", "0005678", "OP012A"})
        addPendingRequest(db(), {.idNum = QString::fromLatin1(id), .requestNumber = QStringLiteral("RQ") + QString::fromLatin1(id)});
    // refreshBefore is the value gRefreshWorkList has before the command runs, and refreshAfter is
    // the value it is expected to have after.
    struct Case {
        const char* id;
        const char* site;
        QVariant cancelled;  // invalid: the screen answered nothing
        bool refreshBefore;
        const char* opened;
        const char* message;
        bool refreshAfter;
    };
    const char* const billClosed = "Patient's bill has been closed.  Please verify with Billing section.|64|MESSAGE";
    const Case cases[] = {
        {" 0001234 ", "DEMO", false, false, "mnuPending.frmCommEntry(PatientID=0001234,RequestedStationID=3F)", "", true},
        {"0001234", "DEMO", true, true, "mnuPending.frmCommEntry(PatientID=0001234,RequestedStationID=3F)", "", false},
        {"0001234", "DEMO", QVariant(), true, "mnuPending.frmCommEntry(PatientID=0001234,RequestedStationID=3F)", "", false},
        {"0001234", "YRD", false, false,
         "mnuPending.frmCommEntry(PatientID=0001234,RequestedStationID=3F,txtIDNum=0001234)", "", true},
        // A closed bill refuses and leaves the flag as it was.
        {"0005678", "DEMO", false, true, "", billClosed, true},
        {"0005678", "DEMO", false, false, "", billClosed, false},
        // Visits and empty ids go to the out-patient screen, never checked for a bill.
        {"OP012A", "DEMO", false, false,
         "mnuPending.frmCommEntryOP(PatientID=OP012A,RequestedStationID=3F,StationName=STATION 3F)", "", true},
        {"", "DEMO", true, true, "mnuPending.frmCommEntryOP(PatientID=,RequestedStationID=3F,StationName=STATION 3F)",
         "", false},
    };
    for (const Case& c : cases) {
        gSiteCode = QString::fromLatin1(c.site);
        spyAnswer.clear();
        if (c.cancelled.isValid())
            spyAnswer.insert(QStringLiteral("CancelledForm"), c.cancelled);
        gRefreshWorkList = c.refreshBefore;
        // Cells: hospital number, id, name, room, station name and station id. The padded station
        // values show the command trims them before passing them on.
        row({"H1", QString::fromLatin1(c.id), "NAME", "301", " STATION 3F ", " 3F "});
        window->mnuPending_Click();
        EXPECT_EQ(opened.join(u';').toStdString(), c.opened) << c.id;
        EXPECT_EQ(lastMessage().toStdString(), c.message) << c.id;
        EXPECT_EQ(gRefreshWorkList, c.refreshAfter) << c.id;
        // After every case, refusals included, the busy cursor has been restored.
        EXPECT_FALSE(platform.cursor->isBusy());
    }
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_F(WorkCommandsTest, OutPatientScreenRefreshesTheEmergencyBadge) {
    // An E.R. visit with a pending request, so the badge count read after the out-patient screen
    // is "1".
    addOutPatientVisit(db(), {.idNum = QStringLiteral("7001E"), .erNum = 1});
    addPendingRequest(db(), {.idNum = QStringLiteral("7001E"), .hospNum = QStringLiteral("H000101")});
    window->lblCountOutReqER->clear();
    row({"H000101", "7001E", "REYES", "ER", "STATION 3F", "3F"});
    window->mnuPending_Click();
    EXPECT_EQ(window->lblCountOutReqER->text(), QStringLiteral("1"));
}

TEST_F(WorkCommandsTest, AutomaticDispensingRefusesInOrderThenOpensWithTheUntrimmedId) {
    addAdmittedPatient(db());
    const QString who = QStringLiteral("DELA CRUZ, JUAN ( with Admission # 1001 ) ");
    const QString withNotice = who + " is with discharge notice. Please verify with the billing section.|16|WARNING";
    const QString cleared = who + " is already cleared. Please verify with the billing section.|16|MESSAGE";
    // Notices as department:cleared ("PH:1" a pharmacy notice already cleared).
    struct Case {
        bool cashBasis;
        QStringList notices;
        QString message;
        const char* opened;
    };
    // The cases show the order of checks. Cash basis comes first. Any uncleared notice comes next,
    // even beside a cleared pharmacy notice. Then a cleared "PH" notice is refused. A cleared
    // notice from another department lets the screen open.
    const Case cases[] = {
        {true, {"PH:0"}, who + "is for cash basis only. Please verify with the billing section.|16|WARNING", ""},
        {false, {"PH:0"}, withNotice, ""},
        {false, {"PH:1"}, cleared, ""},
        {false, {"PH:1", "LAB:0"}, withNotice, ""},
        {false, {"LAB:1"}, QString(), "mnuAutoDispense(PatientID= 1001 )"},
        {false, {}, QString(), "mnuAutoDispense(PatientID= 1001 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notices.join(u',').toStdString());
        db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET CashBasisOnly = ? WHERE IDNum = '1001'"),
                     {c.cashBasis ? 1 : 0});
        db().execute(QStringLiteral("DELETE FROM patient_data.tbDischargeNotice"));
        for (const QString& notice : c.notices) {
            const QDateTime noticed(QDate(2026, 1, 9), QTime(7, 45));
            // A cleared notice gets a ClearDate one hour after its NoticeDate; otherwise ClearDate
            // is a null date-time.
            const bool isCleared = notice.section(u':', 1) == QStringLiteral("1");
            db().execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, ClearDate) "
                                        "VALUES ('1001', ?, ?, ?)"),
                         {notice.section(u':', 0, 0), noticed,
                          isCleared ? QVariant(noticed.addSecs(3600)) : QVariant(QMetaType::fromType<QDateTime>())});
        }
        gRefreshWorkList = false;
        // The id is padded with spaces, and the spy expects " 1001 " unchanged, so this command
        // passes the id untrimmed.
        row({"H000001", " 1001 ", " DELA CRUZ, JUAN "});
        window->mnuAutoDispense_Click();
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(opened.join(u';').toStdString(), c.opened);
        // The command leaves gRefreshWorkList false in every case here, whether it refuses or
        // opens.
        EXPECT_FALSE(gRefreshWorkList);
    }
}

// Only a paid assessment's row is processed: a row of any other list is not one.
TEST_F(WorkCommandsTest, TranscriptionNoteActsOnlyOnAPaidListsRow) {
    // Rows on these nodes are refused silently: nothing opens and no box appears.
    for (const char* node : {"_1.1", "_4.2.1", "_4.3.1", "_4.1", "_4"}) {
        QTreeWidgetItem* item = window->TreeNode(QString::fromLatin1(node));
        ASSERT_NE(item, nullptr) << node;
        window->treCategory->setCurrentItem(item);
        row({"H1", " 1001 ", "NAME", " 301 ", "", "", ""});
        window->mnuProcessTranscription_Click();
        EXPECT_EQ(opened.join(u';').toStdString(), "") << node;
        EXPECT_EQ(platform.messages->boxes().size(), 0u) << node;
    }
    window->treCategory->setCurrentItem(window->TreeNode(QStringLiteral("_4.1.1")));
    // Even on the paid list, a row with an empty id opens nothing.
    row({"", "", "", "", "", "", ""});
    window->mnuProcessTranscription_Click();
    EXPECT_TRUE(opened.isEmpty()) << "an empty row";
}

TEST_F(WorkCommandsTest, TranscriptionNoteRefusesAClosedBillAndReloadsOnlyAfterASale) {
    QTreeWidgetItem* node = window->TreeNode(QStringLiteral("_4.1.1"));
    window->treCategory->setCurrentItem(node);
    // closed is the seventh cell; a non-empty value marks a closed bill, which shows a message and
    // opens nothing. The list reloads only when the screen answers EntrySaved true.
    struct Case { const char* closed; QVariant saved; const char* opened; bool reloaded; };
    const Case cases[] = {
        {"X", true, "", false},
        {"", false, "mnuProcessTranscription(IDNum=1001,RoomID=301)", false},
        {"", QVariant(), "mnuProcessTranscription(IDNum=1001,RoomID=301)", false},
        {"", true, "mnuProcessTranscription(IDNum=1001,RoomID=301)", true},
    };
    for (const Case& c : cases) {
        spyAnswer.clear();
        if (c.saved.isValid())
            spyAnswer.insert(QStringLiteral("EntrySaved"), c.saved);
        row({"H1", " 1001 ", "NAME", " 301 ", "", "", QString::fromLatin1(c.closed)});
        window->mnuProcessTranscription_Click();
        EXPECT_EQ(opened.join(u';').toStdString(), c.opened) << c.closed;
        EXPECT_EQ(lastMessage().isEmpty(), *c.closed == '\0');
        // The reload replaces the row with the node's list, empty here.
        EXPECT_EQ(window->flexMSHList->textMatrix(1, 1) != QStringLiteral(" 1001 "), c.reloaded) << c.closed;
    }
}

TEST_F(WorkCommandsTest, OtherRowCommandsPassTheirValues) {
    struct Case {
        // Each case calls the command through a member pointer, so one loop covers several
        // handlers.
        void (frmPharma::*command)();
        QVariant cancelled;
        const char* opened;
        bool refreshAfter;
    };
    const Case cases[] = {
        {&frmPharma::mnuPreviousPres_Click, false, "mnuPreviousPres(PatientID=1001,RequestedStationID=3F)", true},
        {&frmPharma::mnuPreviousPres_Click, true, "mnuPreviousPres(PatientID=1001,RequestedStationID=3F)", false},
        {&frmPharma::mnuOutPatientPres_Click, false, "mnuOutPatientPres(PatientID=1001,RequestedStationID=3F)", true},
        {&frmPharma::mnuOutPatientPres_Click, QVariant(), "mnuOutPatientPres(PatientID=1001,RequestedStationID=3F)",
         false},
        {&frmPharma::mnuReprint_Click, QVariant(), "mnuReprint(txtIndicator=RP)", false},
    };
    for (const Case& c : cases) {
        spyAnswer.clear();
        if (c.cancelled.isValid())
            spyAnswer.insert(QStringLiteral("CancelledForm"), c.cancelled);
        gRefreshWorkList = false;
        row({"H1", " 1001 ", "NAME", "301", "STATION 3F", " 3F "});
        (window.get()->*c.command)();
        EXPECT_EQ(opened.join(u';').toStdString(), c.opened);
        EXPECT_EQ(gRefreshWorkList, c.refreshAfter) << c.opened;
    }
    // The assessment command asks the cashier's sequence first at a stand-alone site.
    for (const bool standAlone : {true, false}) {
        setPharmaSwitch(QStringLiteral("24"), standAlone);
        // An empty row is enough, because which assessment screen opens depends only on the
        // switch.
        row({});
        window->mnuAssessment_Click();
        EXPECT_EQ(opened.join(u';'), standAlone ? QStringLiteral("mnuAssessment.frmSISequence")
                                                : QStringLiteral("mnuAssessment.frmCashEntry(isTransNote=false)"));
    }
    // None of the commands run in this test ends the program.
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

} // namespace
} // namespace qx::test
