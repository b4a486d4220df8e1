/*
 * Tests how frmPharma builds its category tree and how it reacts to nodes. The fixture writes
 * stations and setup rows into the test database and reloads the pharmacy switches. Each test then
 * builds a window, calls LoadTreeView and reads node keys through TreeNodeAt and NodeKey. Fixed
 * branches have keys starting with "_", whose dotted parts name their parent, and stations have
 * keys starting with "@" or "*". Later tests check the command states, expanded branches, focus
 * and shown list that clicks, jumps and keys leave. The parameterized tests run on both database
 * engines.
 */
#include "MainWindowFixture.h"
#include "components/WardStations.h"
#include "Builders.h"
#include "platform/CommandState.h"
#include "platform/FlexGrid.h"
#include "platform/WidgetInput.h"
#include "suite/InpatientFilePatient.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

namespace qx::test {
namespace {

// A station component that refuses to connect and throws if asked for its list, so LoadTreeView
// takes its failure path.
class RefusingStation : public WardStations::Station {
public:
    bool InitConnection(const QString&) override { return false; }
    Recordset List() override { throw AppError(5, QStringLiteral("test"), QStringLiteral("not connected")); }
};

class frmPharmaTreeTest : public MainWindowTestOn<DbTest> {
protected:
    // Status defaults to "A"; the "I" ward added in the first test gets no node, so only stations
    // of that status appear.
    void addStation(const QString& id, const QString& name, const QString& status = QStringLiteral("A")) {
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoStation (StationID, Station, Status) VALUES (?, ?, ?)"),
                     {id, name, status});
    }
    void setNoDirectReturns(bool on) {
        // Deleting before inserting keeps at most one row for the setting, so turning it off
        // leaves none.
        db().execute(QStringLiteral("DELETE FROM station.tbNurseSetup WHERE FIELD = 'NoDirectReturnSupplies'"));
        if (on)
            db().execute(QStringLiteral("INSERT INTO station.tbNurseSetup (FIELD, Value) VALUES ('NoDirectReturnSupplies', '1')"));
    }
    // resetSwitches comes before Load so the reloaded switches reflect the new Kelvarin value, not
    // the previous case's.
    void setKelvar(bool on) {
        db().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = ?"), {on ? 1 : 0});
        resetSwitches();
        gPharmaSwitches.Load(db(), gSiteCode);
    }
    // Walks TreeNodeAt from index 1 until it returns null and collects each key in that order; an
    // empty tree gives an empty list.
    static QStringList keys(const frmPharma& window) {
        QStringList all;
        for (int i = 1; window.TreeNodeAt(i); ++i)
            all << frmPharma::NodeKey(window.TreeNodeAt(i));
        return all;
    }
};

TEST_P(frmPharmaTreeTest, NodesFollowTheSiteAndTheSettings) {
    addStation(QStringLiteral("ST2"), QStringLiteral("WARD B"));
    addStation(QStringLiteral("ST1"), QStringLiteral("WARD A"));
    addStation(QStringLiteral("ST9"), QStringLiteral("CLOSED WARD"), QStringLiteral("I"));
    // The cash keys appear in every case; the Kelvar and returns lists start with a comma so they
    // can be appended directly.
    const QString cash = "_4,_1.1,_1.2,_2.1,_4.1,_4.2,_4.3,_4.1.1,_4.1.2,_4.2.1,_4.2.2,_4.3.1,_4.3.2";
    const QString kelvar = ",_5,_5.1,_5.1.1,_5.2,_5.2.1,_5.2.2,_6,_6.1,_6.2,_6.3";
    const QString returns = ",_7,_7.1,_7.1.1,_7.2,_7.2.1,_7.2.2";
    // Each case gives the site code, the separate E.R. flag, the Kelvar flag, the
    // no-direct-returns setting and the exact expected key order. For example, "VOJ" adds the "_3"
    // branch and a "*" node after each "@" station, and separateER adds "_8,_8.1". ST1 lists
    // before ST2 even though it was inserted second, and the inactive ST9 never appears.
    struct Case { const char* site; bool separateER, kelvar, noDirectReturns; QString keys; };
    const Case cases[] = {
        {"DEMO", false, false, false, "_0,_1,_2," + cash + ",@ST1,@ST2"},
        {"GIVRC", false, false, false, "_0,_1,_2,_3,_3.1,_3.2," + cash + ",@ST1,@ST2"},
        {"VOJ", false, false, false, "_0,_1,_2,_3,_3.1,_3.2," + cash + ",@ST1,*ST1,@ST2,*ST2"},
        {"DEMO", true, false, false, "_0,_1,_2,_8,_8.1," + cash + ",@ST1,@ST2"},
        {"GIVRC", true, false, false, "_0,_1,_2,_3,_3.1,_3.2,_8,_8.1," + cash + ",@ST1,@ST2"},
        {"DEMO", false, true, true, "_0,_1,_2," + cash + kelvar + returns + ",@ST1,@ST2"},
        {"DEMO", false, false, true, "_0,_1,_2," + cash + returns + ",@ST1,@ST2"},
    };
    for (const Case& c : cases) {
        gSiteCode = QString::fromLatin1(c.site);
        gSeparateER = c.separateER;
        setKelvar(c.kelvar);
        setNoDirectReturns(c.noDirectReturns);
        frmPharma window;
        EXPECT_TRUE(window.LoadTreeView());
        EXPECT_EQ(keys(window).join(u',').toStdString(), c.keys.toStdString()) << c.site << ' ' << c.separateER;
        // Every node hangs under the parent its key names, the stations under "By Station".
        for (int i = 2; window.TreeNodeAt(i); ++i) {
            const QString key = frmPharma::NodeKey(window.TreeNodeAt(i));
            const QString parent = frmPharma::NodeKey(window.TreeNodeAt(i)->parent());
            // Worked examples: "_4.1.2" drops its last dotted part and gives "_4.1"; "_1" has no
            // dot and gives "_0"; "@ST1" gives "_1.2"; "*ST1" gives "_3.2".
            const QString expectedParent = key.startsWith(u'@')   ? QStringLiteral("_1.2")
                                           : key.startsWith(u'*') ? QStringLiteral("_3.2")
                                           : key.count(u'.') == 0 ? QStringLiteral("_0")
                                                                  : key.section(u'.', 0, -2);
            EXPECT_EQ(parent, expectedParent) << key.toStdString();
        }
        // After a successful load, the root is expanded and "_1" is the current node.
        EXPECT_TRUE(window.TreeNode(QStringLiteral("_0"))->isExpanded());
        EXPECT_EQ(window.treCategory->currentItem(), window.TreeNode(QStringLiteral("_1")));
        // A station node shows the station's name ("WARD A"), not its ID.
        EXPECT_EQ(window.TreeNode(QStringLiteral("@ST1"))->text(0), QStringLiteral("WARD A"));
    }
    EXPECT_TRUE(platform.messages->texts().isEmpty());
}

TEST_P(frmPharmaTreeTest, StationComponentThatCannotConnectLeavesAnEmptyTree) {
    frmPharma window;
    // StationMaker is replaced before LoadTreeView, so the load uses the refusing station.
    window.StationMaker = [] { return std::make_shared<RefusingStation>(); };
    EXPECT_FALSE(window.LoadTreeView());
    EXPECT_EQ(window.treCategory->topLevelItemCount(), 0);
    // The message text and the title are compared exactly as the window shows them.
    EXPECT_EQ(platform.messages->last().text,
              QStringLiteral("Important component(LoadTreeView.Station) was unable to connecto to server.;"
                             "Please contance EDP personell for assistance."));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Quillax"));
    // The jumps find no branch and do nothing.
    window.mnuInpatient_Click();
    // No branch was built, so mnuInpatient_Click has nothing to open, and the failure does not end
    // the program.
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

// Instantiates the parameterized tree tests once for each database engine.
QX_ON_BOTH_ENGINES(frmPharmaTreeTest);

class frmPharmaNodeClickTest : public MainWindowTest {};

TEST_F(frmPharmaNodeClickTest, CommandStatesFollowTheClickedNodeAndTheRights) {
    // One active station, so the "VOJ" site gives both "@ST1" and "*ST1".
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoStation (StationID, Station, Status) VALUES ('ST1', 'WARD A', 'A')"));
    gSiteCode = QStringLiteral("VOJ");
    gSeparateER = true;
    frmPharma window;
    ASSERT_TRUE(window.LoadTreeView());
    // Order: mnuPending, button 1, mnuAutoDispense, button 2, mnuProcessTranscription, button 14,
    // mnuProcessAssessment, button 17, button 18; "x" keeps the state the click before left. No list
    // is read here (no patient component): the commands that open a patient's work stay off, as
    // under any node that lists no patient; the lists' own tests give them by the right.
    struct Case { const char* node; bool process, unitDose; const char* before; const char* after; };
    // Each character maps to the targets in order. For example, "000001001" after "*ST1" means
    // only button 14 and button 18 are on. "_4.1.1" gives "000001110" from all on and "000000110"
    // from all off, because button 14 keeps its prior state there while mnuProcessAssessment and
    // button 17 come on.
    const Case cases[] = {
        {"_0", true, true, "111111111", "000000000"},
        {"_1.1", true, true, "000000000", "000000000"},
        {"_1.1", false, true, "111111111", "000000000"},
        {"@ST1", true, false, "000000000", "000000000"},
        {"_2.1", true, false, "000000000", "000000000"},
        {"_8.1", true, false, "000000000", "000000000"},
        {"_3.1", true, true, "111111111", "000000000"},
        {"*ST1", false, true, "111111111", "000001001"},  // a station node keeps 14 and 18
        {"*ST1", true, false, "111111111", "000001001"},
        {"_4.1", true, true, "000000000", "000011000"},
        {"_4.1.1", true, true, "111111111", "000001110"},  // button 14 as it was
        {"_4.1.1", true, true, "000000000", "000000110"},
        {"_4.2.1", true, true, "000000000", "000000001"},
        {"_4.3.1", true, true, "111111111", "000001000"},
        {"_1", true, true, "111111111", "000001001"},     // a first-level node keeps 14 and 18
        {"_3", true, true, "000000000", "000000000"},
    };
    const QList<QAction*> targets = {window.command("mnuPending"),   window.tbrPharmaButton(1),
                                     window.command("mnuAutoDispense"), window.tbrPharmaButton(2),
                                     window.command("mnuProcessTranscription"), window.tbrPharmaButton(14),
                                     window.command("mnuProcessAssessment"), window.tbrPharmaButton(17),
                                     window.tbrPharmaButton(18)};
    for (QAction* target : targets)
        target->setVisible(true);  // a hidden command reads disabled
    for (const Case& c : cases) {
        gCanProcessRequest = c.process;
        gCanUnitDose = c.unitDose;
        // Before each click, the targets get the case's "before" states, so the result shows what
        // the click changed and what it kept.
        for (int i = 0; i < targets.size(); ++i)
            targets[i]->setEnabled(c.before[i] == '1');
        // The labels start opposite to what a click leaves, so the checks below show that each
        // click hides the red and black labels and shows the blue one.
        window.lblPendingRed->show();
        window.lblPendingBlackIn->show();
        window.lblPendingBlueOut->hide();
        window.treCategory_NodeClick(window.TreeNode(QString::fromLatin1(c.node)));
        QString states;
        for (QAction* target : targets)
            states += target->isEnabled() ? u'1' : u'0';
        EXPECT_EQ(states.toStdString(), c.after) << c.node << " process " << c.process << " unit dose " << c.unitDose;
        EXPECT_TRUE(window.lblPendingRed->isHidden());
        EXPECT_TRUE(window.lblPendingBlackIn->isHidden());
        EXPECT_FALSE(window.lblPendingBlueOut->isHidden());
    }
}

// At a unit-dose site, automatic dispensing follows the tree: off on the request lists and on the
// "Unit-Dose" branch itself, on (by the unit-dose right) on its lists with a patient to dispense to.
TEST_F(frmPharmaNodeClickTest, AutomaticDispensingFollowsTheUnitDoseLists) {
    // A "GIVRC" site with its switches reloaded; the unit-dose row below is for patient 1001 at
    // station 3F.
    gSiteCode = QStringLiteral("GIVRC");
    gPharmaSwitches.Load(db(), gSiteCode);
    saveRights(QStringLiteral("1234"), QStringLiteral("111111111"));
    addItem(db());
    addAdmittedPatient(db());
    db().execute(QStringLiteral("INSERT INTO station.tbNurseUnitDose (IDNum, ItemID, StationID, RequestDate) VALUES "
                                "('1001', 'PARA500', '3F', ?)"),
                 {QDateTime(QDate(2026, 1, 9), QTime(8, 0))});
    // The patient component reads through the fixture's database, so the unit-dose list can find
    // the admitted patient.
    gComponents.gPatient = std::make_shared<suite::InpatientFilePatient>([this] { return &db(); });
    gComponents.gPatient->InitConnect(db().connectionString());
    // The spy opener records each mnuAutoDispense call and its inputs in opened instead of opening
    // the real screen.
    registerSpyOpeners({"mnuAutoDispense"});
    auto window = openWindow();
    QAction* const dispense = window->command(QStringLiteral("mnuAutoDispense"));
    EXPECT_EQ(dispense->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    struct Step { const char* node; bool enabled; };
    for (const Step& s : {Step{"_1.1", false}, Step{"_3", false}, Step{"_3.1", true}, Step{"_2.1", false},
                          Step{"_3.2", false} /* lists no patient of its own */,
                          Step{"_3", false}, Step{"_3.1", true}}) {
        // Selecting alone loads nothing, as the last tree test shows, so each step selects the
        // node and then clicks it.
        window->treCategory->setCurrentItem(window->TreeNode(QString::fromLatin1(s.node)));
        window->treCategory_NodeClick(window->TreeNode(QString::fromLatin1(s.node)));
        EXPECT_EQ(commandEnabled(dispense), s.enabled) << s.node;
    }
    // The last step left "_3.1" current, so the trigger serves that list's row for patient 1001.
    dispense->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("mnuAutoDispense(PatientID=1001)")});
    // The global component is cleared so it does not carry over past this test.
    gComponents.gPatient.reset();
}

TEST_F(frmPharmaNodeClickTest, JumpsOpenTheirBranchAndRightArrowGoesToTheGrid) {
    // command indexes the jumps below (0 in-patient, 1 out-patient, 2 E.R.); branch is the node
    // expected to expand, and selected is the child expected to become current.
    struct Case { const char* site; bool separateER; int command; const char* branch; const char* selected; };
    const Case cases[] = {
        {"DEMO", false, 0, "_1", "_1.1"},
        {"DEMO", false, 1, "_2", "_2.1"},
        {"DEMO", false, 2, "_4", "_4.1"},  // no E.R. branch: the fourth node is the cash branch
        {"DEMO", true, 2, "_8", "_8.1"},
        {"GIVRC", true, 2, "_3", "_3.1"},
    };
    for (const Case& c : cases) {
        gSiteCode = QString::fromLatin1(c.site);
        gSeparateER = c.separateER;
        gCanProcessRequest = true;
        frmPharma window;
        ASSERT_TRUE(window.LoadTreeView());
        window.command("mnuPending")->setEnabled(true);
        // The E.R. jump lands on "_8" when gSeparateER is set, on "_3" at "GIVRC" and otherwise on
        // "_4", as the cases show.
        const std::function<void()> jumps[] = {[&] { window.mnuInpatient_Click(); },
                                               [&] { window.mnuOutPatient_Click(); },
                                               [&] { window.mnuERpatient_Click(); }};
        jumps[c.command]();
        EXPECT_TRUE(window.TreeNode(QString::fromLatin1(c.branch))->isExpanded()) << c.branch;
        EXPECT_EQ(frmPharma::NodeKey(window.treCategory->currentItem()).toStdString(), c.selected);
        // Clicked as its first-level branch: the process commands go off.
        EXPECT_FALSE(window.command("mnuPending")->isEnabled()) << c.branch;
    }

    gSiteCode = QStringLiteral("DEMO");
    gFirstActivation = false;
    frmLogOff::Default().setEntered(true);
    frmPharma window;
    window.show();
    window.treCategory->setFocus();
    QApplication::processEvents();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // With the grid disabled, Right arrow in the tree does not move focus to it; once enabled, the
    // same key does.
    window.flexMSHList->setEnabled(false);
    QApplication::sendEvent(window.treCategory, &right);
    EXPECT_NE(QApplication::focusWidget(), window.flexMSHList);
    window.flexMSHList->setEnabled(true);
    QApplication::sendEvent(window.treCategory, &right);
    EXPECT_EQ(QApplication::focusWidget(), window.flexMSHList);
}

// Keys move through the tree as clicks do: each new current node sets its commands and shows its
// own list, so Enter on a row serves it by the command of the list shown.
TEST_P(frmPharmaTreeTest, KeysChooseNodesAsClicksDoAndEnterServesTheListShown) {
    addStation(QStringLiteral("3F"), QStringLiteral("STATION 3F"));
    addItem(db());
    addAdmittedPatient(db());
    addPendingRequest(db());
    gComponents.gPatient = std::make_shared<suite::InpatientFilePatient>([this] { return &db(); });
    gComponents.gPatient->InitConnect(db().connectionString());
    registerSpyOpeners({"mnuPending.frmCommEntry", "mnuPending.frmCommEntryOP", "mnuProcessTranscription"});
    gCanProcessRequest = true;
    gFirstActivation = false;
    frmLogOff::Default().setEntered(true);
    frmPharma window;
    window.resize(1200, 800);
    ASSERT_TRUE(window.LoadTreeView());
    window.command(QStringLiteral("mnuFIFO"))->setChecked(false);
    window.show();
    window.treCategory->expandAll();
    window.treCategory->setFocus();
    QApplication::processEvents();
    // Joins every cell row by row with '|', so any change in rows, columns or text changes the
    // result.
    const auto listShown = [&] {
        QStringList cells;
        for (int r = 0; r < window.flexMSHList->rows(); ++r)
            for (int c = 0; c < window.flexMSHList->cols(); ++c)
                cells << window.flexMSHList->textMatrix(r, c);
        return cells.join(u'|');
    };
    // Each step gives the key and its text (used for type-ahead), the node expected to be current,
    // the expected state of mnuPending and button 1, whether to press Enter on the grid, and what
    // the spies should record.
    struct Step { Qt::Key key; QString text; const char* node; bool pending; bool enter; const char* opened; };
    const Step steps[] = {
        {Qt::Key_Down, {}, "_1.1", true, true, "mnuPending.frmCommEntry(PatientID=1001,RequestedStationID=3F)"},
        {Qt::Key_Down, {}, "_1.2", false, false, ""},  // lists no patient of its own
        {Qt::Key_Down, {}, "@3F", true, false, ""},
        {Qt::Key_Down, {}, "_2", false, false, ""},
        {Qt::Key_Down, {}, "_2.1", false, false, ""},  // no out-patient request: nothing to process
        {Qt::Key_Down, {}, "_4", false, false, ""},
        {Qt::Key_Down, {}, "_4.1", false, true, ""},  // the request row is gone: nothing to serve
        {Qt::Key_End, {}, "_4.3.2", false, false, ""},
        {Qt::Key_Home, {}, "_0", false, false, ""},
        {Qt::Key_C, QStringLiteral("c"), "_4", false, false, ""},  // type-ahead: "Cash"
        {Qt::Key_Up, {}, "_2.1", false, false, ""},
    };
    // The load leaves "_1" current, which is where the first Down starts.
    QTreeWidgetItem* all = window.TreeNode(QStringLiteral("_1"));
    ASSERT_EQ(window.treCategory->currentItem(), all);
    for (const Step& s : steps) {
        // Cleared before each key so the comparison covers only this step.
        opened.clear();
        pressKey(window.treCategory, s.key, s.text);
        const QString key = frmPharma::NodeKey(window.treCategory->currentItem());
        ASSERT_EQ(key.toStdString(), s.node);
        EXPECT_EQ(commandEnabled(window.command(QStringLiteral("mnuPending"))), s.pending) << s.node;
        EXPECT_EQ(commandEnabled(window.tbrPharmaButton(1)), s.pending) << s.node;
        // The list shown is the node's: reading it again changes nothing.
        const QString shown = listShown();
        // ClickTreeView reloads the current node's list; an unchanged result proves the key had
        // already loaded that list.
        window.ClickTreeView();
        EXPECT_EQ(listShown(), shown) << s.node;
        if (s.enter) {
            window.flexMSHList->setFocus();
            // Enter is pressed on row 1 with the grid focused, and then focus goes back to the
            // tree for the next key.
            window.flexMSHList->setRow(1);
            pressKey(window.flexMSHList, Qt::Key_Return, QStringLiteral("\r"));
            window.treCategory->setFocus();
        }
        EXPECT_EQ(opened.join(u';').toStdString(), s.opened) << s.node;
    }
    // A node the program selects itself loads nothing: only clicks and keys choose.
    const QString before = listShown();
    window.treCategory->setCurrentItem(window.TreeNode(QStringLiteral("_1.1")));
    EXPECT_EQ(listShown(), before);
}

} // namespace
} // namespace qx::test
