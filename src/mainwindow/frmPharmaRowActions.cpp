// What the user does on a row of the work list: double-click or Enter starts the branch's work,
// the right button offers the pop-up of unit-dose and cash lists, Delete switches the Rx mark,
// the left arrow goes back to the tree, and the current cell is highlighted and remembered.
#include "mainwindow/frmPharma.h"

#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"

#include <QGroupBox>
#include <QMenu>
#include <QTreeWidget>

namespace qx {

namespace {

// Handed with each handler's name to eventHandler and generalProcedure, so the handlers here
// report under the main window's module.
const QString kRowActionsModule = QStringLiteral("frmPharma");

// Enter arrives through keyPress as a character code, while the left arrow and Delete arrive
// through keyDown as key codes.
constexpr int kEnterKey = 13;
constexpr int kLeftArrowKey = 37;
constexpr int kDeleteKey = 46;
constexpr int kRightButton = 2;

// The mark is four characters long, so the Delete handler compares the first four characters of
// the trimmed column 3. A row that begins with it is switched off, and any other row is switched
// on.
const QString kRxMark = QStringLiteral("(RX)");
// These are the "_7" current and previous return lists. When IsNoDirectReturnSupplies holds, a
// double-click on one of their rows opens frmPostReturn.
const QStringList kReturnListKeys = {QStringLiteral("_7.1.1"), QStringLiteral("_7.2.1"), QStringLiteral("_7.2.2")};

using RowCommand = void (frmPharma::*)();

// The work a double-click starts, by the parent key of the selected node, the right it needs and
// the column that names its patient: a row without one (a node's empty list) starts nothing.
struct RowDispatch {
    // Compared exactly with the selected node's parent key. For example, "_4.1" matches the rows
    // of both "_4.1.1" and "_4.1.2".
    const char* parentKey;
    // The flag is read through the pointer at the moment of the double-click, so it reflects a
    // right as it stands then.
    bool* right;  // nullptr: no right needed
    RowCommand command;
    // An empty cell in this column of the current row ends the double-click before any right is
    // checked.
    int patientColumn;
};

constexpr int kListPatientColumn = 1;

// Scanned in order, and only the first exact match counts. Station nodes such as "@12" have the
// parent "_1.2", and "*12" has "_3.2"; neither matches here, so they fall to the prefix test in
// the double-click handler. Refill rows name the patient in column 0.
const RowDispatch kRowDispatch[] = {
    {"_1", &gCanProcessRequest, &frmPharma::mnuPending_Click, kListPatientColumn},
    {"_2", &gCanProcessRequest, &frmPharma::mnuPending_Click, kListPatientColumn},
    {"_3", &gCanUnitDose, &frmPharma::mnuAutoDispense_Click, kListPatientColumn},
    // A paid assessment's row, on its own list.
    {"_4.1", nullptr, &frmPharma::mnuProcessTranscription_Click, kListPatientColumn},
    {"_5.1", &gCanProcessRequest, &frmPharma::mnuPreviousPres_Click, kListPatientColumn},
    {"_5.2", &gCanProcessRequest, &frmPharma::mnuOutPatientPres_Click, kListPatientColumn},
    {"_6", &gCanProcessRequest, &frmPharma::ShowRefill, 0},
    {"_8", &gCanProcessRequest, &frmPharma::mnuPending_Click, kListPatientColumn},
};

// True for the "_3" parent of "_3.1" and "_3.2", and for the "_3.2" parent of the unit-dose
// station nodes.
bool isUnitDoseList(const QString& parentKey) {
    return parentKey == QStringLiteral("_3") || parentKey.left(3) == QStringLiteral("_3.");
}

} // namespace

// Signals connected to lambdas are not merged, so a second call would run every handler twice for
// each event.
void frmPharma::connectWorkList() {
    FlexGrid* grid = flexMSHList;
    connect(grid, &FlexGrid::dblClick, this, [this] { flexMSHList_DblClick(); });
    connect(grid, &FlexGrid::keyPress, this, [this](int& keyAscii) { flexMSHList_KeyPress(keyAscii); });
    connect(grid, &FlexGrid::keyDown, this, [this](int& keyCode, int shift) { flexMSHList_KeyDown(keyCode, shift); });
    connect(grid, &FlexGrid::mouseDown, this,
            [this](int button, int shift, int x, int y) { flexMSHList_MouseDown(button, shift, x, y); });
    connect(grid, &FlexGrid::enterCell, this, [this] { flexMSHList_EnterCell(); });
    connect(grid, &FlexGrid::leaveCell, this, [this] { flexMSHList_LeaveCell(); });
}

// Empty when no node is current, and also for the top-level node, because its null parent gives an
// empty key.
QString frmPharma::selectedParentKey() const {
    const QTreeWidgetItem* node = treCategory->currentItem();
    return node ? NodeKey(node->parent()) : QString();
}

void frmPharma::flexMSHList_DblClick() {
    eventHandler(kRowActionsModule, QStringLiteral("flexMSHList_DblClick"), [this] {
        const QTreeWidgetItem* node = treCategory->currentItem();
        // The root has no branch to serve.
        if (!node || !node->parent())
            return;
        // Runs before any right flag below is read.
        keepRightsCurrent();
        const QString parentKey = NodeKey(node->parent());
        const auto namesNoPatient = [this](int column) { return currentCell(column).isEmpty(); };
        bool handled = false;
        for (const RowDispatch& branch : kRowDispatch) {
            if (parentKey != QLatin1String(branch.parentKey))
                continue;
            // Returns at once, so the return-list step at the end is skipped as well.
            if (namesNoPatient(branch.patientColumn))
                return;
            if (!branch.right || *branch.right) {
                (this->*branch.command)();
                handled = true;
            }
            // When the matched row's right is missing, handled stays false. The fallback below
            // then applies only to "_1" and "_3" prefixes, which test that same right again.
            break;
        }
        // Station nodes serve their branch under the branch's right.
        if (!handled && !namesNoPatient(kListPatientColumn)) {
            // Reached by station rows; for example, a row of "@12" under "_1.2" has the prefix
            // "_1" and opens the pending requests.
            if (parentKey.left(2) == QStringLiteral("_1") && gCanProcessRequest)
                mnuPending_Click();
            else if (parentKey.left(2) == QStringLiteral("_3") && gCanUnitDose)
                mnuAutoDispense_Click();
        }
        // Independent of the dispatch above, and it needs a slip number in column 2. Columns 0 to
        // 3 of the current row become the window's hospital number, ID number, slip and patient
        // name, and the tree is clicked again after OpenWindow returns.
        if (IsNoDirectReturnSupplies() && kReturnListKeys.contains(NodeKey(node)) && !currentCell(2).isEmpty()) {
            const int row = flexMSHList->row();
            OpenWindow(QStringLiteral("frmPostReturn"),
                       {{QStringLiteral("IDNum"), flexMSHList->textMatrix(row, 1)},
                        {QStringLiteral("HospNum"), flexMSHList->textMatrix(row, 0)},
                        {QStringLiteral("CMSlip"), flexMSHList->textMatrix(row, 2)},
                        {QStringLiteral("PatientName"), flexMSHList->textMatrix(row, 3)}});
            ClickTreeView();
        }
    });
}

void frmPharma::flexMSHList_KeyPress(int& keyAscii) {
    eventHandler(kRowActionsModule, QStringLiteral("flexMSHList_KeyPress"), [&] {
        // Enter behaves as a double-click; any other key passes unchanged.
        if (keyAscii == kEnterKey)
            flexMSHList_DblClick();
    });
}

void frmPharma::flexMSHList_KeyDown(int& keyCode, int) {
    eventHandler(kRowActionsModule, QStringLiteral("flexMSHList_KeyDown"), [&] {
        if (keyCode == kLeftArrowKey) {
            if (treCategory->isEnabled())
                treCategory->setFocus();
        } else if (keyCode == kDeleteKey) {
            // As the pop-up: only a unit-dose row carries an Rx mark to switch.
            if (!isUnitDoseList(selectedParentKey()) || flexMSHList->row() < 1)
                return;
            if (flexMSHList->textMatrix(flexMSHList->row(), 3).trimmed().left(4) == kRxMark)
                mnuRxOFF_Click();
            else
                mnuRxOn_Click();
        }
    });
}

void frmPharma::flexMSHList_MouseDown(int button, int, int x, int y) {
    unhandledErrorGuard([&] {
        generalProcedure(kRowActionsModule, QStringLiteral("flexMSHList_MouseDown"), [&] {
            // Painting is held while the row moves and the highlight is set, so any button press
            // lands on the pressed row. A mouseRow outside the grid, for instance below the last
            // row, leaves the current row as it was.
            flexMSHList->setRedraw(false);
            const int pressedRow = flexMSHList->mouseRow();
            if (pressedRow >= 0 && pressedRow < flexMSHList->rows())
                flexMSHList->setRow(pressedRow);
            SetGridHighlight(*flexMSHList, true);
            flexMSHList->setRedraw(true);

            const QTreeWidgetItem* node = treCategory->currentItem();
            // Only a right press on a row other than 0, under a node that has a parent, opens a
            // pop-up; any other press ends after the highlight.
            if (button != kRightButton || flexMSHList->row() == 0 || !node || !node->parent())
                return;
            const QString parentKey = NodeKey(node->parent());
            // The press position arrives in twips and is given to ShowPopUp in pixels, relative to
            // fraList.
            const QPoint mouse(twipsToPixels(x), twipsToPixels(y));
            if (isUnitDoseList(parentKey)) {
                PrepareRxPopUp(flexMSHList->textMatrix(flexMSHList->row(), 3));
                ShowPopUp(mnuPopUp, fraList, mouse);
            } else if (QStringList{QStringLiteral("_4.1"), QStringLiteral("_4.2"), QStringLiteral("_4.3")}.contains(
                           parentKey.left(4))) {
                PrepareAssessmentPopUp(parentKey);
                ShowPopUp(mnuPopUp2, fraList, mouse);
            }
        });
    });
}

void frmPharma::flexMSHList_EnterCell() {
    eventHandler(kRowActionsModule, QStringLiteral("flexMSHList_EnterCell"), [this] {
        SetGridHighlight(*flexMSHList, true);
        // Remembered as the fallback that keptListRow returns when the kept row cannot be found
        // again.
        intListRow = flexMSHList->row();
    });
}

void frmPharma::flexMSHList_LeaveCell() {
    unhandledErrorGuard([this] {
        generalProcedure(kRowActionsModule, QStringLiteral("flexMSHList_LeaveCell"),
                         [this] { SetGridHighlight(*flexMSHList, false); });
    });
}

} // namespace qx
