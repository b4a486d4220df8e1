/*
 * Checks the unit-dose entry grid: column layout, where the editor opens, the navigation keys,
 * save-button state, the line tests, Escape handling and the tool tip, all on three listed lines
 * of PARA500, AMOX500 and CEF1G. Each test drives the form through its grid, editor and buttons,
 * then reads the results back from cell text and widget visibility. Several tests write marker
 * texts such as XXX, BYPASSED or DISCONTINUED straight into cells to put a line into a given state
 * without touching the database.
 */
#include "frmUDEntryFixture.h"

#include "charging/ChargeGridNavigation.h"
#include "platform/UpDown.h"
#include "platform/WidgetInput.h"

namespace qx::test {
namespace {

// The screen shown with three listed lines of PARA500, AMOX500 and CEF1G.
class frmUDEntryGridTest : public frmUDEntryTest {
protected:
    // The base SetUp runs first so the login, patient 1001 and item PARA500 exist; when it is
    // skipped, nothing more is added.
    void SetUp() override {
        frmUDEntryTest::SetUp();
        if (IsSkipped())
            return;
        // AMOX500 and CEF1G get the oral route, as PARA500 did in the base, so the default For
        // Unit Dose Only choice lists them.
        for (const char* id : {"AMOX500", "CEF1G"}) {
            addItem(db(), {.itemId = QString::fromLatin1(id), .name = QString::fromLatin1(id)});
            setRoute(QString::fromLatin1(id), QStringLiteral("O"));
        }
        // The insertion order matters: the expectations below take PARA500 as row 1, AMOX500 as
        // row 2 and CEF1G as row 3. Each remark is REMARK plus the code, which the tool-tip test
        // reads back.
        for (const char* id : {"PARA500", "AMOX500", "CEF1G"})
            unitDose({.itemId = QString::fromLatin1(id), .remark = QStringLiteral("REMARK ") + QLatin1String(id)});
        // The screen loads only after all three requests are in the database, so its grid lists
        // them all.
        open();
        // Showing the form active and running events gives the grid its first focus, which the
        // next test expects to have opened the editor.
        showActive(form.get());
        QApplication::processEvents();
    }
    // The grid's charging helper, passed to openEditorAt and checkNavigation to place the editor.
    ChargeGrid& charge() { return *form->chargeGrid(); }
};

// Columns 4, 9 and 10 get width 0 and so stay hidden. ExcemptCol is true for the number,
// description, column 4, stock and amount, and false for the four editable columns. The header
// "Amount " is compared with its trailing blank.
TEST_P(frmUDEntryGridTest, WidthsFollowTheGridsWidth) {
    const std::vector<int> widths = frmUDEntry::columnWidths(16000);
    EXPECT_EQ(widths, (std::vector<int>{400, 1400, 5000, 2000, 0, 2000, 2000, 2000, 5000, 0, 0}));
    EXPECT_EQ(form->flexMSEntry->textMatrix(0, 8), "Remarks");
    EXPECT_EQ(form->flexMSEntry->textMatrix(0, 7), "Amount ");
    for (int col : {0, 2, 4, 6, 7})
        EXPECT_TRUE(form->ExcemptCol(col)) << col;
    for (int col : {1, 3, 5, 8})
        EXPECT_FALSE(form->ExcemptCol(col)) << col;
}

// Only the setup has run, so the open editor on row 1, column 1, showing PARA500, comes from the
// first focus. The save buttons are enabled because row 1 is a complete line.
TEST_P(frmUDEntryGridTest, FirstFocusOpensTheEditorOnTheCurrentCell) {
    EXPECT_TRUE(form->txtEntry()->isVisible());
    EXPECT_EQ(form->txtEntry()->text(), "PARA500");
    EXPECT_TRUE(form->cmdEntry()->isVisible());
    EXPECT_TRUE(form->cmdSave->isEnabled());
    EXPECT_TRUE(form->cmdPrintSave->isEnabled());
}

// Each case gives a start cell, a key, the expected cell and whether the editor is still open. End
// and Home step only between the editable columns 1, 3, 5 and 8. End from column 8 wraps to column
// 1 of the next row, except on the last row. Up and Down off the grid's edge close the editor.
TEST_P(frmUDEntryGridTest, EditorKeysFollowTheScreensNavigation) {
    const NavigationCase cases[] = {
        {"End on Code moves to Dosage Frq.", 1, 1, Qt::Key_End, 1, 3, true},
        {"End on Dosage Frq. moves to Qty. Issued", 1, 3, Qt::Key_End, 1, 5, true},
        {"End on Qty. Issued moves to Remarks", 1, 5, Qt::Key_End, 1, 8, true},
        {"End from Remarks moves to Code of the next line", 1, 8, Qt::Key_End, 2, 1, true},
        {"End from Remarks on the last line stays there", 3, 8, Qt::Key_End, 3, 8, true},
        {"Home on Qty. Issued moves to Dosage Frq.", 2, 5, Qt::Key_Home, 2, 3, true},
        {"Home on Code stays", 2, 1, Qt::Key_Home, 2, 1, true},
        {"Up on line 1 leaves it", 1, 3, Qt::Key_Up, 1, 3, false},
        {"Up moves a line up", 2, 3, Qt::Key_Up, 1, 3, true},
        {"Down on the last line leaves it", 3, 5, Qt::Key_Down, 3, 5, false},
        {"Down moves a line down", 1, 5, Qt::Key_Down, 2, 5, true},
    };
    // Checked only where the editor stays open: the lookup button shows on the code and dosage
    // columns, the spinner on the quantity column, and the box always holds the text of the cell
    // it lands on.
    checkNavigation(charge(), cases, [this](const NavigationCase& c) {
        if (!c.editorOpen)
            return;
        EXPECT_EQ(form->cmdEntry()->isVisible(), c.wantCol == 1 || c.wantCol == 3);
        EXPECT_EQ(form->UpDownCtl()->isVisible(), c.wantCol == 5);
        EXPECT_EQ(form->txtEntry()->text(), cell(c.wantRow, c.wantCol));
    });
}

// The XXX dosage marks row 2 as issued today. DISCONTINUED with the --Discontinued-- remark marks
// row 3 as discontinued.
TEST_P(frmUDEntryGridTest, EditorGoesOnlyWhereALineCanBeEdited) {
    form->flexMSEntry->setTextMatrix(2, frmUDEntry::kColDosage, QStringLiteral("XXX"));
    form->flexMSEntry->setTextMatrix(3, frmUDEntry::kColDosage, QStringLiteral("DISCONTINUED"));
    form->flexMSEntry->setTextMatrix(3, frmUDEntry::kColRemarks, QStringLiteral("--Discontinued--"));
    struct Case {
        const char* name;
        int row, col;
        bool box, button, spinner;
        int maxLength;
        bool byPass, discontinue;
    };
    // Code and dosage limit the editor to 10 and 8 characters. A crossed line opens nothing and
    // disables by-pass. A discontinued line still opens its quantity cell but disables
    // Discontinue.
    const Case cases[] = {
        {"code", 1, 1, true, true, false, 10, true, true},
        {"dosage", 1, 3, true, true, false, 8, true, true},
        {"quantity", 1, 5, true, false, true, 0, true, true},
        {"remarks", 1, 8, true, false, false, 0, true, true},
        {"description", 1, 2, false, false, false, 0, true, true},
        {"stock", 1, 6, false, false, false, 0, true, true},
        {"amount", 1, 7, false, false, false, 0, true, true},
        {"issued-today line", 2, 1, false, false, false, 0, false, true},
        {"discontinued line", 3, 5, true, false, true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEditorAt(charge(), c.row, c.col);
        EXPECT_EQ(form->txtEntry()->isVisible(), c.box);
        EXPECT_EQ(form->cmdEntry()->isVisible(), c.button);
        EXPECT_EQ(form->UpDownCtl()->isVisible(), c.spinner);
        // Text and length limit are compared only when the box shows.
        if (c.box) {
            EXPECT_EQ(form->txtEntry()->text(), cell(c.row, c.col));
            EXPECT_EQ(charge().editor()->maxLength(), c.maxLength);
        }
        EXPECT_EQ(form->cmdCancel->isEnabled(), c.byPass);
        EXPECT_EQ(form->cmdDiscontinue->isEnabled(), c.discontinue);
    }
}

TEST_P(frmUDEntryGridTest, SaveButtonsFollowTheLinesOnEntryAndFocus) {
    for (int row = 1; row <= 3; ++row)
        form->flexMSEntry->setTextMatrix(row, frmUDEntry::kColIssued, QStringLiteral("0"));
    // Entering a cell never disables the buttons because nothing can be saved...
    form->flexMSEntry->setRow(2);
    QApplication::processEvents();
    EXPECT_TRUE(form->cmdSave->isEnabled());
    // ...getting the focus does.
    form->cmdClose->setFocus();
    // Focus goes to Close first so that focusing the grid is a real focus change and its handler
    // runs.
    form->flexMSEntry->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(form->cmdSave->isEnabled());
    EXPECT_FALSE(form->cmdPrintSave->isEnabled());

    // A line that can be saved enables them on entry again; every line by-passed disables them.
    form->flexMSEntry->setTextMatrix(1, frmUDEntry::kColIssued, QStringLiteral("2"));
    // Quantity 2 makes row 1 savable again, so entering its dosage cell re-enables both buttons.
    openEditorAt(charge(), 1, 3);
    EXPECT_TRUE(form->cmdSave->isEnabled());
    for (int row = 1; row <= 3; ++row)
        form->flexMSEntry->setTextMatrix(row, frmUDEntry::kColDosage, QStringLiteral("BYPASSED"));
    // With every dosage BYPASSED, entering a cell now disables the buttons, unlike the
    // zero-quantity case above.
    openEditorAt(charge(), 2, 3);
    EXPECT_FALSE(form->cmdSave->isEnabled());
    EXPECT_FALSE(form->cmdPrintSave->isEnabled());
}

// Row 2 gets only each case's code, dosage and quantity. A line can be saved when it has a code, a
// dosage and a positive quantity: 0.5 passes, 0 and -1 don't. A BYPASSED or XXX dosage blocks
// saving. DISCONTINUED still counts as savable even with a non-number quantity. Blank needs all
// three cells empty or holding only blanks.
TEST_P(frmUDEntryGridTest, LineTests) {
    struct Case {
        const char* name;
        QStringList cells;  // columns 1, 3, 5
        bool blank, canSave;
    };
    const Case cases[] = {
        {"complete", {"PARA500", "Q6H", "4"}, false, true},
        {"fraction", {"PARA500", "Q6H", "0.5"}, false, true},
        {"no quantity", {"PARA500", "Q6H", "0"}, false, false},
        {"negative quantity", {"PARA500", "Q6H", "-1"}, false, false},
        {"no dosage", {"PARA500", " ", "4"}, false, false},
        {"no code", {" ", "Q6H", "4"}, false, false},
        {"by-passed", {"PARA500", "BYPASSED", "XXX"}, false, false},
        {"issued today under All", {"PARA500", "XXX", "XXX"}, false, false},
        {"discontinued", {"PARA500", "DISCONTINUED", "!!!"}, false, true},
        {"blank", {" ", " ", ""}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing starts at column 1, so the line number in column 0 stays.
        for (int col = 1; col < frmUDEntry::kCols; ++col)
            form->flexMSEntry->setTextMatrix(2, col, QString());
        form->flexMSEntry->setTextMatrix(2, 1, c.cells[0]);
        form->flexMSEntry->setTextMatrix(2, 3, c.cells[1]);
        form->flexMSEntry->setTextMatrix(2, 5, c.cells[2]);
        EXPECT_EQ(form->BlankRow(2), c.blank);
        EXPECT_EQ(form->CanSaveRow(2), c.canSave);
    }
    // canSave looks at every line; AllByPassed needs every line crossed or by-passed.
    for (int row : {1, 2, 3}) {
        // All three rows are by-passed with columns 4 to 7 crossed, so nothing can be saved and
        // AllByPassed holds.
        form->flexMSEntry->setTextMatrix(row, 3, QStringLiteral("BYPASSED"));
        for (int col = 4; col <= 7; ++col)
            form->flexMSEntry->setTextMatrix(row, col, QStringLiteral("XXX"));
    }
    EXPECT_FALSE(form->canSave());
    EXPECT_TRUE(form->AllByPassed());
    // A crossed XXX dosage still counts for AllByPassed.
    form->flexMSEntry->setTextMatrix(3, 3, QStringLiteral("XXX"));
    EXPECT_TRUE(form->AllByPassed());
    // One DISCONTINUED line breaks AllByPassed and makes the form savable again, as CanSaveRow
    // treated it above.
    form->flexMSEntry->setTextMatrix(3, 3, QStringLiteral("DISCONTINUED"));
    EXPECT_FALSE(form->AllByPassed());
    EXPECT_TRUE(form->canSave());
}

// Answering No keeps the window open and leaves the focus on Close. Both starting points must
// raise exactly one question. The final Escape, sent to Close with Yes scripted, hides the form.
TEST_P(frmUDEntryGridTest, EscapeStartsTheCloseAndLeavesTheFocusOnExitWhenTheUserStays) {
    struct Case { const char* name; bool inEditor; };
    for (const Case c : {Case{"from the editor", true}, Case{"from the grid", false}}) {
        SCOPED_TRACE(c.name);
        openEditorAt(charge(), 1, 1);
        // The message log is cleared and No is scripted for each case, so the size check counts
        // only this case's question.
        platform.messages->clear();
        platform.messages->answer(vbNo);
        if (c.inEditor) {
            // The first Escape gives up the edit only; the second, on the grid, starts the close.
            pressKey(form->txtEntry(), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_TRUE(platform.messages->boxes().empty());
            EXPECT_TRUE(form->flexMSEntry->hasFocus());
            pressKey(form->flexMSEntry, Qt::Key_Escape);
        } else {
            // The editor is hidden so the Escape reaches the grid itself.
            charge().hideEditor();
            form->flexMSEntry->setFocus();
            pressKey(form->flexMSEntry, Qt::Key_Escape);
        }
        QApplication::processEvents();
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->last().text, "Data will not be saved, do you wish to exit?");
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->cmdClose->hasFocus());
    }
    platform.messages->answer(vbYes);
    pressKey(form->cmdClose, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
}

// Entering row 2 and moving the mouse over the viewport sets the grid's tool tip to REMARKS:
// followed by the current row's remark from the setup.
TEST_P(frmUDEntryGridTest, ToolTipShowsTheCurrentLinesRemarks) {
    openEditorAt(charge(), 2, 3);
    mouseEvent(form->flexMSEntry->viewport(), QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form->flexMSEntry->toolTip(), "REMARKS: REMARK AMOX500");
}

} // namespace

// TEST_P tests run only once instantiated; this macro instantiates the suite for both engines.
QX_ON_BOTH_ENGINES(frmUDEntryGridTest);

} // namespace qx::test
