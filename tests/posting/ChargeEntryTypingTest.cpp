// Every charge-entry screen's grid, in one table: after a committed cell the editor moves on to a
// value the program filled in, offered to be typed over (selected), and Enter after a line's last
// cell goes to the next line's first cell, never back to the same line's code; Escape in that
// editor gives up the edit only. (The request and
// take-home screens build their grid when they load a patient; their own tests cover them.)
#include "ChargeScreenFixture.h"

#include "cash/frmCashEntry.h"
#include "cash/frmEntryCash.h"
#include "cash/frmReturnCash.h"
#include "charging/ChargeGrid.h"
#include "charging/ChargeGridNavigation.h"
#include "platform/CellEditor.h"
#include "platform/WidgetInput.h"
#include "posting/frmEmployee.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryMarkup.h"
#include "posting/frmEntryOP.h"
#include "posting/frmEntryOPMarkUp.h"
#include "requests/unitdose/frmUDEntry.h"
#include "returns/ReturnScreen.h"

#include <QLineEdit>

namespace qx::test {
namespace {

class ChargeEntryTypingTest : public ChargeScreenTest {};

struct TypingCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<ChargeGrid*(QWidget*)> grid;
};

template <typename Form>
TypingCase typingCase(const char* name) {
    return {name, [] { return std::make_unique<Form>(); }, [](QWidget* w) { return static_cast<Form*>(w)->chargeGrid(); }};
}

// The screens whose grid is built without a patient.
std::vector<TypingCase> typingScreens() {
    return {typingCase<frmEntry>("manual posting, in-patient"), typingCase<frmEntryOP>("manual posting, out-patient"),
            typingCase<frmEmployee>("employee medicines"), typingCase<frmEntryMarkup>("company medicines, in-patient"),
            typingCase<frmEntryOPMarkUp>("company medicines, out-patient"), typingCase<frmEntryCash>("cash sale"),
            typingCase<frmCashEntry>("cash assessment"), typingCase<frmReturn>("returns"),
            typingCase<frmReturnCash>("cash returns"), typingCase<frmUDEntry>("unit dose")};
}

// The screen shown with its grid enabled and laid out as a load lays it out (the screens are
// opened without their loads, which need a patient).
ChargeGrid& shownAndLaidOut(const TypingCase& c, QWidget& window) {
    ChargeGrid& charge = *c.grid(&window);
    FlexGrid& grid = *charge.grid();
    showActive(&window);
    if (grid.cols() < charge.config().cols)
        charge.layout();
    grid.setEnabled(true);
    if (grid.rows() < 3)
        grid.setRows(3);
    return charge;
}

TEST_P(ChargeEntryTypingTest, AFilledInValueIsTypedOverAndTheLastCellNeverGoesBackToItsCode) {
    if (!ready())
        return;
    for (const TypingCase& c : typingScreens()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.open();
        ChargeGrid& charge = shownAndLaidOut(c, *window);
        FlexGrid& grid = *charge.grid();
        const ChargeGridConfig& config = charge.config();
        const int wrap = config.rightWrapColumn;
        const int first = config.firstEditableColumn;
        QLineEdit* box = charge.editor()->textBox();

        // The last cell of line 1 committed: line 2's code, as the program wrote it, typed over.
        // (A line under one with an item, as some screens ask before they open a line.)
        grid.setTextMatrix(1, first, QStringLiteral("1002"));
        grid.setTextMatrix(1, wrap, QStringLiteral("7"));
        grid.setTextMatrix(2, first, QStringLiteral("1003"));
        openEditorAt(charge, 1, wrap);
        charge.acceptCommit();
        QApplication::processEvents();
        EXPECT_EQ(std::pair(grid.row(), grid.col()), std::pair(2, first));
        ASSERT_TRUE(charge.isEditorVisible());
        EXPECT_EQ(box->text(), QStringLiteral("1003"));
        // Selected whole: a key typed replaces it (as the shared grid's own test types).
        EXPECT_EQ(box->selectedText(), QStringLiteral("1003"));
        // Escape in the editor the program opened gives up that edit only: the screen stays.
        int escapesToScreen = 0;
        const QMetaObject::Connection toScreen =
            QObject::connect(&charge, &ChargeGrid::escapePressed, [&] { ++escapesToScreen; });
        const bool shown = window->isVisible();
        pressKey(box, kEsc.key, kEsc.text);
        QApplication::processEvents();
        EXPECT_FALSE(charge.isEditorVisible());
        EXPECT_EQ(window->isVisible(), shown);
        EXPECT_EQ(escapesToScreen, 0);
        EXPECT_EQ(grid.textMatrix(2, first), QStringLiteral("1003"));
        QObject::disconnect(toScreen);

        // The last line's last cell committed: the editor stays on it, never on that line's code.
        const int last = grid.rows() - 1;
        grid.setTextMatrix(last - 1, first, QStringLiteral("1004"));
        grid.setTextMatrix(last, wrap, QStringLiteral("5"));
        grid.setTextMatrix(last, first, QStringLiteral("1003"));
        openEditorAt(charge, last, wrap);
        charge.acceptCommit();
        QApplication::processEvents();
        EXPECT_EQ(std::pair(grid.row(), grid.col()), std::pair(last, wrap));
        if (charge.isEditorVisible()) {
            EXPECT_EQ(box->selectedText(), box->text());
        }
    }
}

// A code the screen did not take and put away with its editor (a mark-up still to be given, a
// patient still to be found) comes back whole and selected when the editor opens on its cell
// again: typed again, it replaces that text, never extends a text the user could not see.
TEST_P(ChargeEntryTypingTest, AHiddenTypedCodeIsTypedOverWhenItsCellOpensAgain) {
    if (!ready())
        return;
    const auto typeKeys = [](QLineEdit* box, const QString& text) {
        for (const QChar ch : text)
            pressKey(box, Qt::Key(ch.toUpper().unicode()), QString(ch));
        QApplication::processEvents();
    };
    for (const TypingCase& c : typingScreens()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.open();
        ChargeGrid& charge = shownAndLaidOut(c, *window);
        const int first = charge.config().firstEditableColumn;
        QLineEdit* box = charge.editor()->textBox();
        openEditorAt(charge, 1, first);
        box->clear();
        typeKeys(box, QStringLiteral("D0012"));
        ASSERT_EQ(box->text(), QStringLiteral("D0012"));
        charge.hideEditor();
        openEditorAt(charge, 1, first);
        ASSERT_TRUE(charge.isEditorVisible());
        EXPECT_EQ(box->selectedText(), box->text());
        typeKeys(box, QStringLiteral("D0012"));
        EXPECT_EQ(box->text(), QStringLiteral("D0012"));
    }
}

INSTANTIATE_TEST_SUITE_P(SQLite, ChargeEntryTypingTest, ::testing::Values(Engine::SQLite), engineName);

} // namespace
} // namespace qx::test
