/*
 * Drives frmPharma's work-list grid through a fixture that builds the category tree at site VOJ
 * and replaces each row command and the returns window with a spy opener, so a test can read from
 * opened which window a gesture started and with which values. A test puts one row into the grid
 * for a node, then sends a double-click, Enter, a right-button press, Delete or an arrow key, and
 * checks the window opened, the pop-up shown or the cell changed. Each case sets
 * gCanProcessRequest and gCanUnitDose itself instead of loading a rights row. Other tests load
 * real lists from the database to check the reloads after the returns window, on activation, and
 * when another workstation has served a listed patient.
 */
#include "Builders.h"
#include "components/CommandWrites.h"
#include "MainWindowFixture.h"
#include "platform/FlexGrid.h"
#include "shell/WindowOpeners.h"
#include "suite/InpatientFilePatient.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace qx::test {
namespace {

// Every branch of the tree present, the row commands and the returns window replaced by spies
// that write down what they were opened with.
class RowActionsTest : public MainWindowTest {
protected:
    // The station row, the hospital flag, the nurse setting and the site switches all go in before
    // the window is built, so the tree LoadTreeView builds includes the per-station nodes "@3F"
    // and "*3F" the cases select.
    void SetUp() override {
        MainWindowTest::SetUp();
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoStation (StationID, Station, Status) VALUES ('3F', 'STATION 3F', 'A')"));
        db().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = 1"));
        setNoDirectReturns(true);
        gPharmaSwitches.Load(db(), QStringLiteral("VOJ"));
        gSiteCode = QStringLiteral("VOJ");
        gSeparateER = true;
        gComponents.gPatient = std::make_shared<suite::InpatientFilePatient>([this] { return &db(); });
        gComponents.gPatient->InitConnect(db().connectionString());
        // Each name registered here gets a spy opener that appends the name and the values it was
        // given to opened, as in "mnuAutoDispense(PatientID=1001)".
        registerSpyOpeners({"mnuPending.frmCommEntry", "mnuPending.frmCommEntryOP", "mnuAutoDispense",
                            "mnuProcessTranscription", "mnuPreviousPres", "mnuOutPatientPres", "frmRefill",
                            "frmPostReturn"});
        window = std::make_unique<frmPharma>();
        // ASSERT stops the test here if the tree fails to load, since every case selects nodes of
        // it.
        ASSERT_TRUE(window->LoadTreeView());
    }
    void TearDown() override {
        // Teardown runs in reverse of SetUp: the window goes first, then its openers are cleared,
        // then the base fixture tears down.
        window.reset();
        ClearWindowOpeners();
        MainWindowTest::TearDown();
    }
    void setNoDirectReturns(bool on) {
        // Deleting first leaves at most one NoDirectReturnSupplies row, whatever an earlier call
        // put there.
        db().execute(QStringLiteral("DELETE FROM station.tbNurseSetup WHERE FIELD = 'NoDirectReturnSupplies'"));
        if (on)
            db().execute(QStringLiteral("INSERT INTO station.tbNurseSetup (FIELD, Value) VALUES ('NoDirectReturnSupplies', '1')"));
    }
    // Selects a node without loading its list, and puts one row of values into the grid.
    void selectWithRow(const QString& key, const QStringList& cells = {"H1", "1001", "CM1", "NAME", "3F"}) {
        // The default cells feed the openers by column: column 0 is the hospital number, 1 the ID
        // number, 2 the credit memo and 3 the name, as
        // "frmPostReturn(CMSlip=CM1,HospNum=H1,IDNum=1001,PatientName=NAME)" shows.
        putListRow(*window, key, cells);
        // Cleared after the row is put, so only what the next gesture opens is recorded.
        opened.clear();
    }
    void pressOnRow(Qt::MouseButton button, int row) {
        FlexGrid& grid = *window->flexMSHList;
        // Aims a third of the way across the viewport and at the vertical middle of the given row,
        // so the press lands inside that row rather than on its border.
        const QPoint at(grid.viewport()->width() / 3, (grid.rowPos(row) + grid.rowHeight(row) / 2) / 15);
        // The press goes straight to the viewport, the widget that receives the grid's mouse
        // input.
        QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
    }

    std::unique_ptr<frmPharma> window;
};

TEST_F(RowActionsTest, DoubleClickStartsTheBranchCommandUnderItsRight) {
    addPendingRequest(db());  // the listed patient's request still waits
    // The request screen with an empty requested station; the in-patient nodes open it only while
    // the process right is set.
    const char* const kInPatientScreen = "mnuPending.frmCommEntry(PatientID=1001,RequestedStationID=)";
    struct Case { const char* node; bool process, unitDose; const char* opened; };
    const Case cases[] = {
        {"_1.1", true, false, kInPatientScreen},
        {"_1.1", false, true, ""},
        {"@3F", true, false, kInPatientScreen},
        {"@3F", false, true, ""},
        {"_2.1", true, false, kInPatientScreen},
        {"_8.1", true, false, kInPatientScreen},
        {"_3.1", false, true, "mnuAutoDispense(PatientID=1001)"},
        {"*3F", false, true, "mnuAutoDispense(PatientID=1001)"},
        {"*3F", true, false, ""},
        // A branch node lists nothing: a row left in the grid is no assessment to process.
        {"_4.1", true, true, ""},
        {"_4.1.1", false, false, "mnuProcessTranscription(IDNum=1001,RoomID=NAME)"},  // no right needed
        {"_4.2.1", true, true, ""},
        {"_5.1.1", true, false, "mnuPreviousPres(PatientID=1001,RequestedStationID=)"},
        {"_5.2.2", true, false, "mnuOutPatientPres(PatientID=1001,RequestedStationID=)"},
        {"_5.2.1", false, true, ""},
        {"_6.1", true, false, "frmRefill(PatientID=H1)"},
        {"_0", true, true, ""},
        {"_1", true, true, ""},
        {"_7.2.1", true, true, "frmPostReturn(CMSlip=CM1,HospNum=H1,IDNum=1001,PatientName=NAME)"},
    };
    // Both flags are set per case, so the right the node asks for is the only thing deciding:
    // "_1.1" with only unit dose opens nothing, while "_3.1" with only unit dose opens the
    // auto-dispense window.
    for (const Case& c : cases) {
        gCanProcessRequest = c.process;
        gCanUnitDose = c.unitDose;
        selectWithRow(QString::fromLatin1(c.node));
        window->flexMSHList_DblClick();
        EXPECT_EQ(opened.join(u';').toStdString(), c.opened) << c.node;
    }
    // Enter is the double-click.
    gCanProcessRequest = true;
    selectWithRow(QStringLiteral("_1.1"));
    int enter = 13;
    // 13 is the carriage-return code the grid reports for Enter.
    emit window->flexMSHList->keyPress(enter);
    EXPECT_EQ(opened, QStringList{QString::fromLatin1(kInPatientScreen)});
    // Without the station setting the returns window stays shut.
    setNoDirectReturns(false);
    selectWithRow(QStringLiteral("_7.1.1"));
    window->flexMSHList_DblClick();
    EXPECT_TRUE(opened.isEmpty());
    // No case, including those that opened nothing, may have ended the program.
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

// A double-click or Enter acts on a row only when it carries what its work needs: the blank row of
// a node's empty list names no patient, and a paid assessment marked "*" is issued already.
TEST_F(RowActionsTest, ARowWithoutWhatItsWorkNeedsStartsNothing) {
    // Both rights are on, so only the row's content can keep a window shut.
    gCanProcessRequest = gCanUnitDose = true;
    const QStringList blank{"", "", "", "", ""};
    struct Case { const char* node; QStringList cells; };
    const Case cases[] = {
        {"@3F", blank}, {"_1.1", blank}, {"*3F", blank}, {"_3.1", blank}, {"_6.1", blank},
        {"_4.1.1", blank}, {"_5.1.1", blank}, {"_7.2.1", blank},
        {"_4.1.1", {"*", "1001", "CM1", "NAME", "3F"}},
    };
    for (const Case& c : cases) {
        selectWithRow(QString::fromLatin1(c.node), c.cells);
        window->flexMSHList_DblClick();
        int enter = 13;
        // Enter is tried after the double-click on the same row, and the two together must still
        // have opened nothing.
        emit window->flexMSHList->keyPress(enter);
        EXPECT_EQ(opened.join(u';').toStdString(), "") << c.node << " " << c.cells.join(u'|').toStdString();
    }
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_F(RowActionsTest, ReturnsWindowIsFollowedByAReloadOfItsList) {
    addAdmittedPatient(db());
    // One unposted return line for patient 1001 under credit memo SR000001, the value the returns
    // node lists in column 2.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCommunication (IdNum, HospNum, ItemID, CreditMemo, RevenueID, qtyr) "
                                "VALUES ('1001', 'H000001', 'PARA500', 'SR000001', 'PC', 1)"));
    // The window posts the request; the list read again after it no longer shows it.
    RegisterWindowOpener(QStringLiteral("frmPostReturn"), [this](const WindowValues& in) {
        opened << in.value(QStringLiteral("CMSlip")).toString();
        // Stands in for the window's save, which asks its own right.
        const WriteOutsideWork windowsSave;
        // Marks every communication row posted and closed, so a reload after the window finds
        // nothing left to list.
        db().execute(QStringLiteral("UPDATE tbPharmaCommunication SET isPosted = 1, RecordStatus = 'C'"));
        return WindowValues{};
    });
    QTreeWidgetItem* node = window->TreeNode(QStringLiteral("_7.1.1"));
    window->treCategory->setCurrentItem(node);
    window->treCategory_NodeClick(node);
    // The node click read this row from the database, and the double-click must pass on its credit
    // memo.
    ASSERT_EQ(window->flexMSHList->textMatrix(1, 2), QStringLiteral("SR000001"));
    window->flexMSHList_DblClick();
    EXPECT_EQ(opened, QStringList{QStringLiteral("SR000001")});
    // Column 2 is empty once the window closes, which shows the list was read again rather than
    // left as it was.
    EXPECT_EQ(window->flexMSHList->textMatrix(1, 2), QString());
}

TEST_F(RowActionsTest, RightButtonOffersThePopUpOfTheList) {
    window->show();
    // Each case names the node, the row pressed, the name put in column 3, and which pop-up, RX
    // check and assessment commands must follow.
    struct Case { const char* node; int row; const char* name; const char* popUp; bool rxOn; bool reprint, revoke; };
    const Case cases[] = {
        {"*3F", 1, "(RX) DELA CRUZ", "mnuPopUp", true, false, false},
        {"_3.1", 1, "DELA CRUZ", "mnuPopUp", false, false, false},
        {"_4.1.1", 1, "", "mnuPopUp2", false, true, false},
        {"_4.2.2", 1, "", "mnuPopUp2", false, true, true},
        {"_4.3.1", 1, "", "mnuPopUp2", false, false, false},
        {"_1.1", 1, "", "", false, false, false},
        {"_4.2.1", 0, "", "", false, false, false},  // the header row offers nothing
    };
    for (const Case& c : cases) {
        // Column 3 carries the case's name; its "(RX)" prefix decides which RX command is checked
        // on the unit-dose nodes.
        selectWithRow(QString::fromLatin1(c.node), {"H1", "1001", "NAME", QString::fromLatin1(c.name), "DELA CRUZ"});
        // Starting from row 1 lets the header case show that the right-button press moves the
        // current row to 0.
        window->flexMSHList->setRow(1);
        pressOnRow(Qt::RightButton, c.row);
        EXPECT_EQ(window->flexMSHList->row(), c.row) << c.node;
        QString shown;
        // Finds which pop-up came up and hides it, so the next case starts with neither one shown.
        for (QMenu* menu : {window->mnuPopUp, window->mnuPopUp2})
            if (menu->isVisible()) {
                shown = menu->objectName();
                menu->hide();
            }
        EXPECT_EQ(shown.toStdString(), c.popUp) << c.node;
        if (shown == QStringLiteral("mnuPopUp")) {
            EXPECT_EQ(window->command(QStringLiteral("mnuRxOn"))->isChecked(), c.rxOn);
            EXPECT_EQ(window->command(QStringLiteral("mnuRxOFF"))->isChecked(), !c.rxOn);
        }
        if (shown == QStringLiteral("mnuPopUp2")) {
            // On the assessment nodes the commands depend on the node: "_4.2.2" shows reprint and
            // revoke, "_4.1.1" only reprint, and "_4.3.1" neither.
            EXPECT_EQ(window->command(QStringLiteral("mnuReprintAssess"))->isVisible(), c.reprint) << c.node;
            EXPECT_EQ(window->command(QStringLiteral("mnuRevokeAssess"))->isVisible(), c.revoke) << c.node;
            EXPECT_TRUE(window->command(QStringLiteral("mnuHelpSearch"))->isVisible());
        }
    }
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_F(RowActionsTest, DeleteSwitchesTheRxMarkOfUnitDoseRowsOnly) {
    struct Case { const char* node; const char* name; const char* after; };
    // On "*3F" the mark is dropped and the name trimmed, so " (RX) DELA CRUZ" becomes "DELA CRUZ";
    // on "_3.1" "(RX)-" is put in front; the other nodes leave the cell unchanged.
    const Case cases[] = {
        {"*3F", " (RX) DELA CRUZ", "DELA CRUZ"},
        {"_3.1", "DELA CRUZ", "(RX)-DELA CRUZ"},
        {"_1.1", "(RX) DELA CRUZ", "(RX) DELA CRUZ"},
        {"_4.2.1", "DELA CRUZ", "DELA CRUZ"},
    };
    for (const Case& c : cases) {
        selectWithRow(QString::fromLatin1(c.node), {"H1", "1001", "NAME", QString::fromLatin1(c.name), " DELA CRUZ "});
        // 46 is the Windows virtual-key code for Delete.
        int del = 46;
        window->flexMSHList_KeyDown(del, 0);
        EXPECT_EQ(window->flexMSHList->textMatrix(1, 3).toStdString(), c.after) << c.node;
    }
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_F(RowActionsTest, ArrowsMoveBetweenTreeAndGridAndCellsAreRemembered) {
    gFirstActivation = false;
    frmLogOff::Default().setEntered(true);
    window->show();
    selectWithRow(QStringLiteral("_1.1"));
    FlexGrid& grid = *window->flexMSHList;
    // Five rows leave room below the header to move between rows 3 and 4.
    grid.setRows(5);
    grid.setFocus();
    QApplication::processEvents();
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // With the tree disabled, Left cannot hand focus to it, so the grid keeps it.
    window->treCategory->setEnabled(false);
    QApplication::sendEvent(&grid, &left);
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    window->treCategory->setEnabled(true);
    QApplication::sendEvent(&grid, &left);
    EXPECT_EQ(QApplication::focusWidget(), window->treCategory);

    grid.setRow(3);
    EXPECT_EQ(window->ListRow(), 3);
    // The current cell takes the info background; the blocked move below checks that leaving it
    // restored the window background.
    EXPECT_EQ(grid.cellBackColor(), colors::InfoBackground);
    grid.setRow(4);
    EXPECT_EQ(window->ListRow(), 4);
    // The cell left has lost the highlight.
    const QSignalBlocker quiet(grid);
    grid.setRow(3);
    EXPECT_EQ(grid.cellBackColor(), colors::WindowBackground);
}

TEST_F(RowActionsTest, SearchPaneOpensFromThePopUpAndHidesWhenLeft) {
    gFirstActivation = false;
    frmLogOff::Default().setEntered(true);
    window->show();
    QApplication::setActiveWindow(window.get());
    window->txtSearch->setText(QStringLiteral("OLD TEXT"));
    // The pane is opened through the pop-up's search command.
    window->command(QStringLiteral("mnuHelpSearch"))->trigger();
    EXPECT_TRUE(window->pictSearch->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->txtSearch);
    // The old text comes back selected, so typing replaces it.
    EXPECT_EQ(window->txtSearch->selectedText(), QStringLiteral("OLD TEXT"));
    window->treCategory->setFocus();
    // Moving focus to the tree is enough to hide the pane, and its text stays for the next time it
    // opens.
    EXPECT_FALSE(window->pictSearch->isVisible());
    EXPECT_EQ(window->txtSearch->text(), QStringLiteral("OLD TEXT"));
}

TEST_F(RowActionsTest, ActivationReloadsTheListAScreenAskedFor) {
    addItem(db());
    addAdmittedPatient(db());
    gCanProcessRequest = true;
    gFirstActivation = false;
    frmLogOff::Default().setEntered(true);
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    QTreeWidgetItem* node = window->TreeNode(QStringLiteral("_1.1"));
    window->treCategory->setCurrentItem(node);
    window->treCategory_NodeClick(node);
    // With no request yet the list is empty and the grid is disabled.
    EXPECT_FALSE(window->flexMSHList->isEnabled());
    // The request screen served nothing yet: a new request came meanwhile, and it asked for a reload.
    addPendingRequest(db());
    window->Form_Activate();
    // Activation alone does not reload: the new request stays unseen until gRefreshWorkList asks
    // for it.
    EXPECT_FALSE(window->flexMSHList->isEnabled());
    gRefreshWorkList = true;
    window->treCategory->setFocus();
    // With the flag set, activation reloads the current node's list, clears the flag and moves
    // focus from the tree to the grid.
    window->Form_Activate();
    EXPECT_FALSE(gRefreshWorkList);
    EXPECT_EQ(window->flexMSHList->textMatrix(1, 1), QStringLiteral("1001"));
    EXPECT_EQ(QApplication::focusWidget(), window->flexMSHList);
}

// Another workstation served or cancelled a listed patient's requests after the list was loaded:
// opening him says so, drops him from the list and opens no request screen; the others still open.
TEST_F(RowActionsTest, APatientServedElsewhereIsToldAndDroppedFromTheList) {
    addItem(db());
    addAdmittedPatient(db());
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                              .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("O'NEIL"),
                                         .firstName = QStringLiteral("ANA"), .sex = QStringLiteral("F")}});
    addPendingRequest(db());
    addPendingRequest(db(), {.idNum = QStringLiteral("1002"), .hospNum = QStringLiteral("H000002"),
                             .requestNumber = QStringLiteral("RQ000002")});
    gCanProcessRequest = true;
    QTreeWidgetItem* all = window->TreeNode(QStringLiteral("_1.1"));
    window->treCategory->setCurrentItem(all);
    window->treCategory_NodeClick(all);
    FlexGrid& list = *window->flexMSHList;
    const auto listed = [&] {
        QStringList ids;
        for (int row = 1; row < list.rows(); ++row)
            ids << list.textMatrix(row, 1);
        return ids;
    };
    ASSERT_EQ(listed(), (QStringList{"1001", "1002"}));
    // The name is read now because this row is gone after the double-click.
    const QString name = list.textMatrix(1, 2);

    // A second connection, standing for another workstation, cancels 1001's request after the list
    // was loaded.
    const std::unique_ptr<Connection> other = Connection::open(db().connectionString());
    other->callProcedure(QStringLiteral("Pharma_CancelNursingRequest"),
                         {{QStringLiteral("@IDNum"), QStringLiteral("1001")}, {QStringLiteral("@RevenueID"), QStringLiteral("PH")},
                          {QStringLiteral("@ItemID"), QStringLiteral("PARA500")}, {QStringLiteral("@UserID"), QStringLiteral("N0002")},
                          {QStringLiteral("@Mode"), 0}});
    opened.clear();
    list.setRow(1);
    // Row 1 still shows 1001 in the stale list, so the double-click itself must notice the request
    // is gone.
    window->flexMSHList_DblClick();
    EXPECT_EQ(platform.messages->last().text,
              name + QStringLiteral(" has no requests waiting any more: they were served or cancelled at another workstation."));
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
    EXPECT_EQ(listed(), QStringList{"1002"});
    EXPECT_EQ(platform.programEnd->ended(), 0);

    // After the drop, row 1 holds 1002, whose request still waits and opens the request screen.
    list.setRow(1);
    window->flexMSHList_DblClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith(QStringLiteral("mnuPending.frmCommEntry("))) << opened.first().toStdString();
}

} // namespace
} // namespace qx::test
