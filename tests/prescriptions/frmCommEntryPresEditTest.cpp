/*
 * Tests how the take-home prescription screen edits its lines. It covers grid navigation, which
 * cells take the editor, item and dosage entry, barcode scans, the issued-quantity commit, fixed
 * charges, the senior discount, the price override and the previous-orders grid. SetUp seeds four
 * items and two take-home lines and installs a table-driven dosage component and a scripted dosage
 * list. Each case then builds a fresh screen with open(). Dialogs are answered by
 * platform.modal->onShow handlers, which must be registered before the action that shows them.
 * Message boxes are answered by platform.messages->answer, which also has to be set before the
 * action.
 */
#include "frmCommEntryPresFixture.h"

#include "charging/frmListDrugs.h"
#include "charging/frmMessageBoxBarCode.h"
#include "charging/frmOverQty.h"
#include "charging/frmOverStock.h"
#include "charging/frmPriceInOut.h"
#include "platform/CellEditor.h"
#include "components/DoseForms.h"
#include "platform/UpDown.h"
#include "platform/Values.h"
#include "suite/ScreenPosting.h"

#include <QApplication>
#include <QLineEdit>
#include <functional>

namespace qx::test {
namespace {

// The dosage component over a fixed table: "BID" (frequency 2) and "TID" (frequency 3).
class TableDosage : public DoseForms::Dosage {
public:
    // Connecting always succeeds, so the screen can use this component without a database behind
    // it.
    bool InitConnection(const QString&) override { return true; }
    // A lookup hit stores the frequency, 2 for "BID" and 3 for "TID". Any other code stores 0,
    // which counts as a miss. For example, "XX" returns false, so DosageByCodeOrPicker falls
    // through to the scripted picker.
    bool GetInfo(const QString& code) override {
        found_ = code == QLatin1String("BID") ? 2 : code == QLatin1String("TID") ? 3 : 0;
        // The code is kept only on a hit, so a miss leaves DosageID at the last code that was
        // found.
        if (found_)
            id_ = code;
        return found_ != 0;
    }
    QString DosageID() const override { return id_; }
    // The frequency is the stored count. When the requested quantity is empty, "TID" turns into a
    // requested quantity of "3".
    double Frequency() const override { return found_; }

private:
    // Zero means the last GetInfo call missed.
    int found_ = 0;
    QString id_;
};

// Patient 1001 with two take-home lines: PARACETAMOL 2 at 50.00 (stock 100, RQ1) and AMOXICILLIN
// 3 at 12.00 (stock 5, fixed charge 15, RQ2); CEFUROXIME (70001, 20.00) and the inactive OLD01 are in
// stock to enter.
class frmCommEntryPresEditTest : public frmCommEntryPresTest {
protected:
    void SetUp() override {
        // The base SetUp provides the database, the login, the components and patient 1001. When
        // it skips, nothing here may touch the database.
        frmCommEntryPresTest::SetUp();
        if (IsSkipped())
            return;
        // The dosage component and dosage list are installed before any open(), and the test keeps
        // its own pointers so cases can script them.
        gComponents.gDosage = dosage;
        gComponents.gDosageList = dosages;
        // This is the default PARA500 at 50. The quantity of 2 on RQ1 gives the 100.00 amount that
        // many cases expect.
        addItem(db(), {.barcode = QStringLiteral("4800001"), .priceIn = 50});
        // AMOX500 has a fixed charge of 15 and 5 on hand. Its line of 3 amounts to 45.00, so the
        // opening total is 100.00 + 45.00 = 145.00.
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .description = QStringLiteral("500 MG CAP"), .genericId = QStringLiteral("G-AMOX"),
                       .barcode = QStringLiteral("4800002"), .onHand = 5, .priceIn = 12, .fixedCharge = 15});
        // This is the substitute, priced 20 with 40 on hand. Taking it on a line of 2 gives 2 × 20
        // = 40.00 and a total of 40.00 + 45.00 = 85.00.
        addItem(db(), {.itemId = QStringLiteral("70001"), .name = QStringLiteral("CEFUROXIME"),
                       .description = QStringLiteral("250 MG TAB"), .genericId = QStringLiteral("G-CEFU"),
                       .barcode = QStringLiteral("4800003"), .onHand = 40, .priceIn = 20, .priceOut = 22});
        // Item status 1 is what the "inactive" cases expect to be refused.
        addItem(db(), {.itemId = QStringLiteral("OLD01"), .name = QStringLiteral("OLDDRUG"), .itemStatus = 1});
        // The remark on RQ1 is the text that the grid's tooltip shows for row 1.
        takeHome({.quantity = 2, .requestNumber = QStringLiteral("RQ1"), .remarks = QStringLiteral("AFTER MEALS")});
        takeHome({.itemId = QStringLiteral("AMOX500"), .quantity = 3, .requestNumber = QStringLiteral("RQ2"),
                  .at = QTime(11, 0)});
    }
    // Types the text into the editor over the cell and presses Enter.
    void enter(int row, int col, const QString& text) {
        // The editor is opened over the cell first, so the typed text and the Return go to the
        // editor that belongs to that cell.
        openEditorAt(*form->chargeGrid(), row, col);
        form->txtEntry()->setText(text);
        pressKey(form->txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
        // Processing events lets work queued by the key press finish before the test asserts
        // anything.
        QApplication::processEvents();
    }
    // These are shared pointers, so gComponents and the test reach the same object. Cases script
    // dosages->answer after the screen is open.
    std::shared_ptr<TableDosage> dosage = std::make_shared<TableDosage>();
    std::shared_ptr<ScriptedDosageList> dosages = std::make_shared<ScriptedDosageList>();
};

TEST_P(frmCommEntryPresEditTest, NavigationAndTheCellsThatTakeTheEditor) {
    P& f = open();
    ChargeGrid& g = *f.chargeGrid();
    // Each case gives a start row and column, a key, and the row and column expected after that
    // key. All of its fields go to checkNavigation unchanged.
    const NavigationCase cases[] = {
        {"End on the code goes to the dosage", 1, 1, Qt::Key_End, 1, 3, true},
        {"End on the dosage goes to the issued quantity", 1, 3, Qt::Key_End, 1, 5, true},
        {"End on the issued quantity goes to the next line", 1, 5, Qt::Key_End, 2, 1, true},
        {"End on the last line stays on it, never back to its code", 2, 5, Qt::Key_End, 2, 5, true},
        {"Home on the issued quantity goes to the dosage", 1, 5, Qt::Key_Home, 1, 3, true},
        {"Home on the code stays", 1, 1, Qt::Key_Home, 1, 1, true},
        {"Up on the first line stays", 1, 3, Qt::Key_Up, 1, 3, false},
        {"Down goes to the next line", 1, 3, Qt::Key_Down, 2, 3, true},
        {"Down on the last line stays", 2, 5, Qt::Key_Down, 2, 5, false},
    };
    checkNavigation(g, cases);

    // Exempt columns, the S.C. column and a cancelled line take no editor.
    for (int col : {2, 4, 6, 7, 8, int(P::kColSCDiscount)}) {
        // Columns 2, 4, 6, 7 and 8 and the S.C. discount column must leave the editor hidden.
        openEditorAt(g, 1, col);
        EXPECT_FALSE(g.isEditorVisible()) << col;
    }
    // The issued-quantity editor shows the cell's current value, "2", and brings up the up-down
    // control.
    openEditorAt(g, 1, P::kColIssued);
    EXPECT_EQ(f.txtEntry()->text(), QStringLiteral("2"));
    EXPECT_TRUE(f.UpDownCtl()->isVisibleTo(&f));
    // The dosage editor accepts at most 8 characters and shows the entry button.
    openEditorAt(g, 1, P::kColDosage);
    EXPECT_EQ(f.chargeGrid()->editor()->maxLength(), 8);
    EXPECT_TRUE(f.cmdEntry()->isVisibleTo(&f));
    // Writing kCancelledLineState into row 2's dosage cell makes that line count as cancelled. It
    // then takes no editor, and the Cancel button is disabled while it is current.
    f.flexMSEntry->setTextMatrix(2, P::kColDosage, kCancelledLineState);
    openEditorAt(g, 2, P::kColIssued);
    EXPECT_FALSE(g.isEditorVisible());
    EXPECT_FALSE(f.cmdCancel->isEnabled());
    // Returning to a live line enables Cancel again.
    openEditorAt(g, 1, P::kColIssued);
    EXPECT_TRUE(f.cmdCancel->isEnabled());
    // The tooltip stays empty until the mouse moves over a row, and then it shows that row's
    // remarks.
    EXPECT_EQ(f.flexMSEntry->toolTip(), QString());
    f.flexMSEntry->mouseMove(0, 0, 5, 5);
    EXPECT_EQ(f.flexMSEntry->toolTip(), QStringLiteral("REMARKS: AFTER MEALS"));
}

TEST_P(frmCommEntryPresEditTest, ZeroIsRefusedAtEnterAndTypingIsUpperCase) {
    P& f = open();
    // At Enter, "0" is refused with a single box titled "MESSAGE", and the cell keeps its 2.
    enter(1, P::kColIssued, QStringLiteral("0"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Zero Value is not allowed!"));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(cell(1, P::kColIssued), QStringLiteral("2"));
    // A double click commits "0" and the commit refuses it.
    f.txtEntry_DblClick();
    // The double click goes through the commit path, which answers the "0" still in the editor
    // with a different text from the Enter check.
    EXPECT_EQ(lastMessage(), QStringLiteral("Quantity is invalid."));
    openEditorAt(*f.chargeGrid(), 1, P::kColDosage);
    f.txtEntry()->clear();
    // Lower-case typing in the dosage editor is turned into upper case.
    typeText(f.txtEntry(), QStringLiteral("b1"));
    EXPECT_EQ(f.txtEntry()->text(), QStringLiteral("B1"));
}

TEST_P(frmCommEntryPresEditTest, SaveButtonsFollowCompletenessAndTheScan) {
    struct Case { bool barcode; const char* scanned; bool enabled; };
    // The cases mean the following. With no barcode check, the buttons are enabled even on
    // unscanned lines. With the check on and the lines unscanned ("0"), they are disabled. With
    // the check on and the lines scanned ("1"), they are enabled.
    const Case cases[] = {{false, "0", true}, {true, "0", false}, {true, "1", true}};
    for (const Case& c : cases) {
        // The trace reads, for example, "10" for the barcode check on with lines unscanned.
        SCOPED_TRACE(std::to_string(c.barcode) + c.scanned);
        gCheckBarCode = c.barcode;
        P& f = open();
        // Both lines get the same scanned flag, so the case decides the whole screen.
        for (int row : {1, 2})
            f.flexMSEntry->setTextMatrix(row, P::kColScanned, QString::fromLatin1(c.scanned));
        openEditorAt(*f.chargeGrid(), 1, P::kColDosage);
        // End moves from the dosage to the issued quantity. The button state is read after that
        // move.
        pressInEditor(*f.chargeGrid(), Qt::Key_End);
        EXPECT_EQ(f.cmdSave->isEnabled(), c.enabled);
        EXPECT_EQ(f.cmdPrintSave->isEnabled(), c.enabled);
    }
}

TEST_P(frmCommEntryPresEditTest, ItemEntryAndSubstitution) {
    struct Case {
        const char* name;
        int row;
        QString typed;
        QStringList picked;
        bool byGeneric = false;
        QString message;
        QString code;               // column 1 afterwards
        QString amount;
        bool accepted = false;      // the editor moved on to the dosage
    };
    // These texts must match exactly, including the double space in the inactive message.
    const QString dup = QStringLiteral("The same medicine was already requested");
    const QString inactive = QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff.");
    // Amounts follow quantity 2. A substitute gives 2 × 20 = 40.00. A refused entry keeps 2 × 50 =
    // 100.00. Picking PARA500 again re-prices the line at 100.00 and still moves on.
    const Case cases[] = {
        {.name = "typed number substitutes", .row = 1, .typed = "70001", .code = "70001", .amount = "40.00",
         .accepted = true},
        {.name = "picker for a name", .row = 1, .typed = "CEF", .picked = {"70001"}, .code = "70001",
         .amount = "40.00", .accepted = true},
        {.name = "cancelled picker", .row = 1, .typed = "CEF", .picked = {""}, .code = "PARA500", .amount = "100.00"},
        {.name = "by generic", .row = 1, .typed = "X", .picked = {"G-CEFU"}, .byGeneric = true, .code = "70001",
         .amount = "40.00", .accepted = true},
        {.name = "own code re-prices", .row = 1, .typed = "PARA", .picked = {"PARA500"}, .code = "PARA500",
         .amount = "100.00", .accepted = true},
        {.name = "duplicate", .row = 1, .typed = "AMOX", .picked = {"AMOX500"}, .message = dup, .code = "PARA500",
         .amount = "100.00"},
        {.name = "inactive", .row = 1, .typed = "OLD", .picked = {"OLD01"}, .message = inactive, .code = "PARA500",
         .amount = "100.00"},
        {.name = "not found", .row = 1, .typed = "99999", .code = "PARA500", .amount = "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The generic-search switch is set before the screen opens, once for each case.
        gDrugListByGeneric = c.byGeneric;
        P& f = open();
        // An empty picked code stands for the picker being closed with nothing chosen.
        picker->answers = c.picked;
        // Messages are cleared after open, so only the entry's own message counts. A case with no
        // message expects lastMessage() to be empty.
        platform.messages->clear();
        enter(c.row, P::kColCode, c.typed);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(cell(c.row, P::kColCode), c.code);
        EXPECT_EQ(cell(c.row, P::kColAmount), c.amount);
        // What the line was asked for stays.
        EXPECT_EQ(cell(c.row, P::kColRequestNumber), QStringLiteral("RQ1"));
        // Substitution changes only the item. The request number, the quantities, the dosage, the
        // remarks and the requested code all stay as the station filed them.
        EXPECT_EQ(cell(c.row, P::kColRequested), QStringLiteral("2"));
        EXPECT_EQ(cell(c.row, P::kColIssued), QStringLiteral("2"));
        EXPECT_EQ(cell(c.row, P::kColDosage), QStringLiteral("1 TAB Q4H"));
        EXPECT_EQ(cell(c.row, P::kColRemarks), QStringLiteral("AFTER MEALS"));
        EXPECT_EQ(cell(c.row, P::kColRequestedCode), QStringLiteral("PARA500"));
        // An accepted entry moves the editor on to the dosage. A refused one stays on the code.
        EXPECT_EQ(f.flexMSEntry->col(), c.accepted ? P::kColDosage : P::kColCode);
        // Only the cases that end on 70001 check the copied item fields and the new total of
        // 85.00.
        if (c.code == QLatin1String("70001")) {
            EXPECT_EQ(cell(c.row, P::kColDescription), QStringLiteral("CEFUROXIME 250 MG TAB"));
            EXPECT_EQ(cell(c.row, P::kColStock), QStringLiteral("40"));
            EXPECT_EQ(cell(c.row, P::kColSellPriceIn), QStringLiteral("20"));
            EXPECT_EQ(cell(c.row, P::kColPriceTaken), QStringLiteral("20"));
            EXPECT_EQ(cell(c.row, P::kColPriceOut), QStringLiteral("22"));
            EXPECT_EQ(cell(c.row, P::kColBarCode), QStringLiteral("4800003"));
            EXPECT_EQ(f.lblPatInfo[6]->text(), QStringLiteral("85.00"));
        }
    }
}

TEST_P(frmCommEntryPresEditTest, KelvarChooserSetsTheLocationBeforeTheSearch) {
    QString shownWith;
    // The handler records the location the drug list was shown with, switches it to 109 and
    // closes. The search that follows must use 109.
    platform.modal->onShow<frmListDrugs>([&](frmListDrugs& w) {
        shownWith = w.LocationID();
        w.setLocationID(QStringLiteral("109"));
        w.close();
    });
    // CEFU is stocked only at location 109, with 7 on hand. That is why the stock cell reads "7"
    // only if the location change took effect.
    addItem(db(), {.itemId = QStringLiteral("CEFU"), .location = QStringLiteral("109"), .onHand = 7, .priceIn = 20});
    P& f = open();
    picker->answers = {QStringLiteral("CEFU")};
    enter(1, P::kColCode, QStringLiteral("CEF"));
    // "20" is the gLocationID that the fixture set. The chooser's new location then becomes the
    // session's, and the picker is called with "CEF@109".
    EXPECT_EQ(shownWith, QStringLiteral("20"));
    EXPECT_EQ(gLocationID, QStringLiteral("109"));
    EXPECT_EQ(picker->calls, QStringList{"CEF@109"});
    EXPECT_EQ(cell(1, P::kColStock), QStringLiteral("7"));
    EXPECT_EQ(f.flexMSEntry->col(), P::kColDosage);
}

TEST_P(frmCommEntryPresEditTest, DosageByCodeOrPicker) {
    struct Case { const char* name; const char* typed; const char* picked; const char* requested; const char* dosage; };
    // Each case gives the typed text, the picker's answer, and the requested quantity and dosage
    // expected afterwards. An empty picker answer means the picker was cancelled, which keeps "1
    // TAB Q4H".
    const Case cases[] = {
        {"known code, requested kept", "BID", "", "2", "BID"},
        {"picker, requested kept", "XX", "TID", "2", "TID"},
        {"picker cancelled", "XX", "", "2", "1 TAB Q4H"},
        {"no requested quantity takes the frequency", "TID", "", "3", "TID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P& f = open();
        // Only the last case empties the requested cell, so the dosage frequency fills it in: TID
        // gives "3".
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("no requested")))
            f.flexMSEntry->setTextMatrix(1, P::kColRequested, QString());
        dosages->answer = QString::fromLatin1(c.picked);
        enter(1, P::kColDosage, QString::fromLatin1(c.typed));
        EXPECT_EQ(cell(1, P::kColDosage), QString::fromLatin1(c.dosage));
        EXPECT_EQ(cell(1, P::kColRequested), QString::fromLatin1(c.requested));
    }
}

TEST_P(frmCommEntryPresEditTest, BarcodeScansWalkTheLines) {
    // The barcode check is on for every case, so an Enter on the code column is treated as a scan.
    gCheckBarCode = true;
    struct Case {
        const char* name;
        int row;
        const char* scanned;
        int answer;  // 0 no dialog; 1 retry, 2 change, 3 cancel request
        const char* flag;
        int wantRow;
        const char* code;
    };
    // A matching scan sets the flag to "1" and moves to the next line, or stays on the last one. A
    // mismatch shows the dialog. Retry leaves the line at "0". Change takes the scanned code if
    // that item exists, so 99999 stays unchecked. Cancel marks the line cancelled and moves on as
    // checked.
    const Case cases[] = {
        {"match on a middle line moves on", 1, "4800001", 0, "1", 2, "PARA500"},
        {"match on the last line stays", 2, "4800002", 0, "1", 2, "AMOX500"},
        {"retry", 1, "4800009", 1, "0", 1, "PARA500"},
        {"change to the scanned item", 1, "70001", 2, "1", 2, "70001"},
        {"refused change keeps the line unchecked", 1, "99999", 2, "0", 1, "PARA500"},
        {"cancel request", 1, "4800009", 3, "1", 2, "PARA500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P& f = open();
        int asked = 0;
        // The handler counts each showing, sets exactly one of the three choice flags from the
        // case and closes the dialog.
        platform.modal->onShow<frmMessageBoxBarCode>([&](frmMessageBoxBarCode& w) {
            ++asked;
            gBarcodeChoiceRetry = c.answer == 1;
            gBarcodeChoiceChange = c.answer == 2;
            gBarcodeChoiceCancel = c.answer == 3;
            w.close();
        });
        // Any message box shown during the scan is answered Yes.
        platform.messages->answer(vbYes);
        enter(c.row, P::kColCode, QString::fromLatin1(c.scanned));
        EXPECT_EQ(asked, c.answer == 0 ? 0 : 1);
        EXPECT_EQ(cell(c.row, P::kColScanned), QString::fromLatin1(c.flag));
        EXPECT_EQ(cell(c.row, P::kColCode), QString::fromLatin1(c.code));
        EXPECT_EQ(f.flexMSEntry->row(), c.wantRow);
        // Whatever the outcome, the editor stays open on the code column of the row reached,
        // showing that row's code.
        EXPECT_EQ(f.flexMSEntry->col(), P::kColCode);
        EXPECT_TRUE(f.chargeGrid()->isEditorVisible());
        EXPECT_EQ(f.txtEntry()->text(), cell(c.wantRow, P::kColCode));
        // Column 0 shows the check picture when the flag is "1" and the wrong picture otherwise.
        const QPixmap& picture = QString::fromLatin1(c.flag) == QLatin1String("1") ? f.pictures().check
                                                                                  : f.pictures().wrong;
        EXPECT_EQ(f.flexMSEntry->cellPicture(c.row, 0).toImage(), picture.toImage());
        if (c.answer == 3) {
            EXPECT_EQ(cell(c.row, P::kColDosage), kCancelledLineState);
        }
    }
}

TEST_P(frmCommEntryPresEditTest, IssuedQuantityCommit) {
    // The requested quantity of 5 set below supplies "5 item/s". The doubled spaces are part of
    // the expected text.
    const QString refill = QStringLiteral(
        "Quantity of item to be dispensed is more than the number of item left for refill. Patient  has 5 item/s "
        "left for refill. DO YOU WANT TO CONTINUE?");
    const QString qvhRefusal =
        QStringLiteral("Stock is not available to fill  . Please enter quantity not greater than the stock onhand.");
    struct Case {
        const char* name;
        QString typed;
        QString stock = QStringLiteral("100");
        QString site;
        bool allowZero = false;
        MsgBoxResult refillAnswer = vbYes;
        QString overStock;            // the prompt's choice, "" when it must not show
        QStringList picked;
        int largeAnswer = 0;          // 0 when the large-entry question must not show
        QString price;                // column 9 when set
        QString message, issued = QStringLiteral("2"), amount = QStringLiteral("100.00"), logChoice;
        QString editorText;           // refused: what the editor keeps
        bool committed = false;
        QString code = QStringLiteral("PARA500");
    };
    // The limits work out as follows. 32767 is the largest accepted count. Requested 5 lets 5 pass
    // silently, and 6 asks about the refill. Stock 4 against 5 shows the over-stock dialog: "1"
    // proceeds, "X" cancels, and "2" finds a substitute, where 5 × 20 = 100.00. At QVH with zero
    // on hand allowed, the screen refuses outright. 100 × 50 = 5000.00 asks nothing, while 101, or
    // 100 × 50.01 = 5001.00, asks the large-entry question.
    const Case cases[] = {
        {.name = "00", .typed = "00", .message = "Quantity is invalid.", .editorText = "00"},
        {.name = "-1", .typed = "-1", .message = "Quantity is invalid.", .editorText = "-1"},
        {.name = "2.5", .typed = "2.5", .message = "Invalid quantity because of the decimal.", .editorText = "2.5"},
        // Beyond the 16-bit quantity: refused before any question, so no later price change overflows.
        {.name = "32768", .typed = "32768", .message = "Quantity is invalid.", .editorText = "32768"},
        {.name = "1e9", .typed = "1e9", .message = "Quantity is invalid.", .editorText = "1e9"},
        {.name = "-32769", .typed = "-32769", .message = "Quantity is invalid.", .editorText = "-32769"},
        {.name = "refill 5 asks nothing", .typed = "5", .issued = "5", .amount = "250.00", .committed = true},
        {.name = "refill 6, yes", .typed = "6", .message = refill, .issued = "6", .amount = "300.00",
         .committed = true},
        {.name = "refill 6, no", .typed = "6", .refillAnswer = vbNo, .message = refill, .editorText = "0"},
        {.name = "stock 5 asks nothing", .typed = "5", .stock = "5", .issued = "5", .amount = "250.00",
         .committed = true},
        {.name = "stock 6, proceed", .typed = "5", .stock = "4", .overStock = "1", .issued = "5", .amount = "250.00",
         .logChoice = "Proceed With Transaction", .committed = true},
        {.name = "stock 6, cancel", .typed = "5", .stock = "4", .overStock = "X", .logChoice = "Cancel",
         .editorText = "5"},
        {.name = "stock 6, substitute", .typed = "5", .stock = "4", .overStock = "2", .picked = {"70001"},
         .issued = "5", .amount = "100.00", .logChoice = "Find Substitute Drug", .committed = true, .code = "70001"},
        {.name = "stock 6, substitute not chosen", .typed = "5", .stock = "4", .overStock = "2", .picked = {""},
         .logChoice = "Find Substitute Drug", .editorText = "5"},
        {.name = "stock 6, substitute already on a line", .typed = "5", .stock = "4", .overStock = "2",
         .picked = {"AMOX500"}, .message = "The same medicine was already requested",
         .logChoice = "Find Substitute Drug", .editorText = "5"},
        {.name = "stock 6, substitute inactive", .typed = "5", .stock = "4", .overStock = "2", .picked = {"OLD01"},
         .message = "The drug was set to inactive.  Please refer to pharmacy warehouse staff.",
         .logChoice = "Find Substitute Drug", .editorText = "5"},
        {.name = "QVH refuses", .typed = "5", .stock = "4", .site = "QVH", .allowZero = true, .message = qvhRefusal,
         .editorText = "5"},
        {.name = "100 x 50 asks nothing", .typed = "100", .refillAnswer = vbYes, .issued = "100", .amount = "5000.00",
         .committed = true},
        {.name = "101 asked, no", .typed = "101", .stock = "500", .largeAnswer = 2, .editorText = "101"},
        {.name = "100 x 50.01 asked, yes", .typed = "100", .largeAnswer = 1, .price = "50.01", .issued = "100",
         .amount = "5001.00", .committed = true},
        {.name = "half a peso has no leading zero", .typed = "1", .price = "0.50", .issued = "1", .amount = ".50",
         .committed = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSiteCode = c.site;
        gAllowZeroOnHand = c.allowZero;
        P& f = open();
        // A requested quantity of 5 sets the refill limit that the refill cases test against.
        f.flexMSEntry->setTextMatrix(1, P::kColRequested, QStringLiteral("5"));
        f.flexMSEntry->setTextMatrix(1, P::kColStock, c.stock);
        // "earlier" is placed in the log-choice column to show whether the commit overwrote it.
        f.flexMSEntry->setTextMatrix(1, P::kColLogChoice, QStringLiteral("earlier"));
        if (!c.price.isEmpty())
            f.flexMSEntry->setTextMatrix(1, P::kColSellPriceIn, c.price);
        // For the large-entry cases the requested quantity is raised to 200, so the refill
        // question does not get in their way.
        if (c.typed == QLatin1String("100") || c.typed == QLatin1String("101"))
            f.flexMSEntry->setTextMatrix(1, P::kColRequested, QStringLiteral("200"));
        platform.messages->clear();
        // The refill answer is the reply to whatever yes/no box the commit shows.
        platform.messages->answer(c.refillAnswer);
        picker->answers = c.picked;
        int overStockAsked = 0;
        platform.modal->onShow<frmOverStock>([&](frmOverStock& w) {
            ++overStockAsked;
            w.setChoice(c.overStock);
            w.setLogChoice(c.logChoice);
            w.close();
        });
        int largeAsked = 0;
        platform.modal->onShow<frmOverQty>([&](frmOverQty& w) {
            ++largeAsked;
            // The large-entry choice is 1 to go on and 2 to refuse, passed in as a 16-bit value.
            w.setChoice(qint16(c.largeAnswer));
            w.close();
        });
        enter(1, P::kColIssued, c.typed);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(overStockAsked, c.overStock.isEmpty() ? 0 : 1);
        EXPECT_EQ(largeAsked, c.largeAnswer == 0 ? 0 : 1);
        EXPECT_EQ(cell(1, P::kColIssued), c.issued);
        EXPECT_EQ(cell(1, P::kColAmount), c.amount);
        EXPECT_EQ(cell(1, P::kColCode), c.code);
        // Stops before the stock leave the over-stock text; every later end writes its own.
        const bool beforeStock = c.overStock.isEmpty() && !c.committed && c.largeAnswer == 0;
        // A case counts as stopping before the stock check when it shows no over-stock dialog, no
        // large question and no commit, like "00", "refill 6, no" or "QVH refuses". Those cases
        // keep "earlier". Every other outcome writes its own choice, which is an empty string for
        // a plain commit or for "101 asked, no".
        EXPECT_EQ(cell(1, P::kColLogChoice), beforeStock ? QStringLiteral("earlier") : c.logChoice);
        EXPECT_TRUE(f.chargeGrid()->isEditorVisible());
        // A commit moves to row 2's code and refreshes the total label from TotalCharges(). A
        // refusal keeps the editor on the issued quantity, holding the text shown in editorText.
        if (c.committed) {
            EXPECT_EQ(f.flexMSEntry->row(), 2);
            EXPECT_EQ(f.flexMSEntry->col(), P::kColCode);
            EXPECT_EQ(f.lblPatInfo[6]->text(), f.TotalCharges());
        } else {
            EXPECT_EQ(f.flexMSEntry->col(), P::kColIssued);
            EXPECT_EQ(f.txtEntry()->text(), c.editorText);
        }
    }
}

TEST_P(frmCommEntryPresEditTest, FixedChargeGivesTheCommittedAmount) {
    P& f = open();
    // The fixed charge replaces the price of 12: 2 × 15 = 30.00. The total becomes 100.00 + 30.00
    // = 130.00.
    enter(2, P::kColIssued, QStringLiteral("2"));
    EXPECT_EQ(cell(2, P::kColAmount), QStringLiteral("30.00"));
    EXPECT_EQ(f.lblPatInfo[6]->text(), QStringLiteral("130.00"));
}

TEST_P(frmCommEntryPresEditTest, SeniorMarkAndPriceOverride) {
    // Giving every patient a senior ID and setting a 20 percent discount makes patient 1001 a
    // senior.
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET SeniorCitizenID = 'SC-1'"));
    gSeniorCitizenDiscount = 20;
    gAllowPriceChange = true;
    P& f = open();
    ASSERT_TRUE(f.isSeniorPatient());
    FlexGrid& g = *f.flexMSEntry;
    g.setCol(P::kColSCDiscount);
    // The first double click applies 20 percent to 100.00, giving 80. It keeps 100.00 as the old
    // amount, marks "*" and ticks the box, and the total becomes 80 + 45.00 = 125.00. The second
    // double click undoes all of this and restores the total of 145.00.
    f.flexMSEntry_DblClick(P::kColSCDiscount);
    EXPECT_EQ(cell(1, P::kColAmount), QStringLiteral("80"));
    EXPECT_EQ(cell(1, P::kColOldAmount), QStringLiteral("100.00"));
    EXPECT_EQ(cell(1, P::kColMark), QStringLiteral("*"));
    EXPECT_EQ(g.cellPicture(1, P::kColSCDiscount).toImage(), f.pictures().tickedBox.toImage());
    EXPECT_EQ(f.lblPatInfo[6]->text(), QStringLiteral("125.00"));
    f.flexMSEntry_DblClick(P::kColSCDiscount);
    EXPECT_EQ(cell(1, P::kColAmount), QStringLiteral("100.00"));
    EXPECT_EQ(cell(1, P::kColMark), QString());
    EXPECT_EQ(g.cellPicture(1, P::kColSCDiscount).toImage(), f.pictures().emptyBox.toImage());
    EXPECT_EQ(f.lblPatInfo[6]->text(), QStringLiteral("145.00"));

    // The override on the amount column: the dialog's new price, and on a second showing none.
    int shown = 0;
    // Both prices start at 50. On the first showing the handler enters 45 and proceeds, so the
    // line becomes 2 × 45 = 90.00. Any later showing just closes.
    platform.modal->onShow<frmPriceInOut>([&](frmPriceInOut& w) {
        ++shown;
        EXPECT_EQ(w.ItemPrice(), 50);
        EXPECT_EQ(w.NewItemPrice(), 50);
        if (shown == 1) {
            w.txtNewPrice->setText(QStringLiteral("45"));
            w.imgProceed_Click();
        }
        w.close();
    });
    g.setCol(P::kColAmount);
    f.flexMSEntry_DblClick(P::kColAmount);
    EXPECT_EQ(cell(1, P::kColAmount), QStringLiteral("90.00"));
    EXPECT_EQ(cell(1, P::kColPriceTaken), QStringLiteral("45.00"));
    // With price change switched off, the double click shows no dialog, so the count stays at 1.
    gAllowPriceChange = false;
    f.flexMSEntry_DblClick(P::kColAmount);
    EXPECT_EQ(shown, 1);
    // A cancelled line has no numbers to change.
    gAllowPriceChange = true;
    // With "XXX" from the requested quantity through the amount, row 2 reads as cancelled, and its
    // amount column offers no override.
    g.setRow(2);
    g.setCol(P::kColAmount);
    for (int col = P::kColRequested; col <= P::kColAmount; ++col)
        g.setTextMatrix(2, col, QStringLiteral("XXX"));
    f.flexMSEntry_DblClick(P::kColAmount);
    EXPECT_EQ(shown, 1);
    // A quantity the 16-bit count cannot hold is told, and no price is asked for.
    g.setRow(1);
    // 40000 does not fit the 16-bit count. The double click shows only the invalid-quantity
    // message and never reaches the dialog.
    g.setCol(P::kColAmount);
    g.setTextMatrix(1, P::kColIssued, QStringLiteral("40000"));
    platform.messages->clear();
    f.flexMSEntry_DblClick(P::kColAmount);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Quantity is invalid.")});
}

TEST_P(frmCommEntryPresEditTest, PreviousOrdersFollowTheCurrentLine) {
    // A prior AMOX500 charge is posted the way the charging screens post one, so row 2 has history
    // to show.
    postAsTheScreensDo(gComponents.gDrug->Drug(),
                       {.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"),
                        .itemId = QStringLiteral("AMOX500"), .when = QDateTime(QDate(2026, 1, 2), QTime(9, 0)),
                        .slip = QStringLiteral("C1"), .quantity = 4});
    P& f = open();
    openEditorAt(*f.chargeGrid(), 1, P::kColIssued);
    // The row count for PARA500, which has no posted history, is kept so it can be compared after
    // coming back to row 1.
    const int paraRows = f.flexMSHPrevious->rows();
    openEditorAt(*f.chargeGrid(), 2, P::kColCode);
    // Moving to row 2 fills the previous-orders grid with its posted charge. Going back to row 1
    // restores the earlier row count and an empty first cell.
    EXPECT_GT(f.flexMSHPrevious->rows(), 1);
    EXPECT_FALSE(f.flexMSHPrevious->textMatrix(1, 0).isEmpty());
    openEditorAt(*f.chargeGrid(), 1, P::kColCode);
    EXPECT_EQ(f.flexMSHPrevious->rows(), paraRows);
    EXPECT_TRUE(f.flexMSHPrevious->textMatrix(1, 0).isEmpty());
}

// Every test in this fixture runs on both database engines.
QX_ON_BOTH_ENGINES(frmCommEntryPresEditTest);

} // namespace
} // namespace qx::test
