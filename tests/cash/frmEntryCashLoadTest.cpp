/*
 * Checks what the cash-sale screen shows when opened: the patient's transcribed lines and orders,
 * the banner, column widths, discount boxes and lists, the caption per shift and the slip number,
 * plus cell-editor rules, navigation and the paths that close the screen. Each test seeds the test
 * database through the CashSaleTest fixture, calls open() and reads widgets or grid cells. Message
 * boxes are answered ahead of time through platform.messages and modal windows are intercepted
 * through platform.modal, so closing questions and the window opener run without a user.
 */
#include "CashSaleFixture.h"

#include "cash/CashWindowOpeners.h"
#include "charging/CashReceipts.h"
#include "platform/CellEditor.h"
#include "platform/UpDown.h"
#include "shell/frmLogOff.h"
#include "shell/frmShift.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace qx::test {
namespace {

using C = frmEntryCash;

class frmEntryCashLoadTest : public CashSaleTest {
protected:
    // A patient with three transcribed lines and doctor's orders.
    void addPrescription() {
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001"), .roomId = QStringLiteral("301")});
        addTranscribed(db(), {.genericId = "501", .genericName = "PARACETAMOL", .quantity = 20, .dosage = "1 TAB Q4H",
                              .remarks = "FOR FEVER", .requestNum = "TR1"});
        addTranscribed(db(), {.genericId = "502", .genericName = "AMOXICILLIN", .quantity = 21, .dosage = "1 CAP TID",
                              .requestNum = "TR2"});
        addTranscribed(db(), {.genericId = "503", .genericName = "LOSARTAN", .quantity = 30, .dosage = "1 TAB OD",
                              .requestNum = "TR3"});
        // Revoked, another room's or another patient's lines are not the patient's to buy.
        addTranscribed(db(), {.genericId = "504", .requestNum = "TR4", .status = "R"});
        addTranscribed(db(), {.idNum = "1002", .genericId = "505", .requestNum = "TR5"});
        // One orders row for patient 1001; its text is expected in the remarks box.
        db().execute(QStringLiteral("INSERT INTO tbInvPrescriptionOrders (IdNum, Orders) VALUES ('1001', 'CONTINUE MEDS')"));
    }
};

TEST_F(frmEntryCashLoadTest, TranscribedLinesOrdersAndBanner) {
    addPrescription();
    open();
    // Four rows: the header plus the three lines of patient 1001, so the revoked TR4 and the other
    // patient's TR5 are left out.
    ASSERT_EQ(grid()->rows(), 4);
    const char* generics[] = {"501", "502", "503"};
    const char* names[] = {"PARACETAMOL", "AMOXICILLIN", "LOSARTAN"};
    const char* quantities[] = {"20", "21", "30"};
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        // Line numbers carry a leading space, e.g. " 1".
        EXPECT_EQ(cell(row, C::colNumber), QStringLiteral(" %1").arg(row));
        EXPECT_EQ(cell(row, C::colCode), QString::fromLatin1(generics[row - 1]));
        EXPECT_EQ(cell(row, C::colDescription), QString::fromLatin1(names[row - 1]));
        EXPECT_EQ(cell(row, C::colQuantity), QString::fromLatin1(quantities[row - 1]));
        // Each loaded line waits for a drug, so its code cell still holds the generic id.
        EXPECT_EQ(cell(row, C::colWaiting), QStringLiteral("*"));
        EXPECT_EQ(cell(row, C::colRequestNum), QStringLiteral("TR%1").arg(row));
    }
    EXPECT_EQ(cell(1, C::colDosage), QStringLiteral("1 TAB Q4H"));
    EXPECT_EQ(cell(1, C::colRemarks), QStringLiteral("FOR FEVER"));
    // The editor opens on the first line's code cell, already holding 501.
    EXPECT_EQ(form->txtEntry()->text(), QStringLiteral("501"));
    EXPECT_EQ(form->txtRemarks->toPlainText(), QStringLiteral("CONTINUE MEDS"));
    EXPECT_EQ(form->lblPatInfo[0]->text(), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    EXPECT_FALSE(form->lblPatInfo[2]->text().isEmpty());
    // The slip is the cash number padded to eight digits behind PH, with a leading space in the
    // label; 123 gives " PH00000123" in the last test.
    EXPECT_EQ(form->lblCSSlip->text(), QStringLiteral(" PH00000001"));
    EXPECT_FALSE(form->cmdPrintSave->isEnabled());
    // The grid's widths follow from its width of 10155 twips.
    EXPECT_EQ(grid()->colWidth(C::colCode), 1035);
    EXPECT_EQ(grid()->colWidth(C::colDescription), 3375);
    EXPECT_EQ(grid()->colWidth(C::colAmount), 1270);
    EXPECT_EQ(grid()->colWidth(C::colRemarks), 5375);
    // A zero width keeps the waiting column out of sight while its cells still hold "*".
    EXPECT_EQ(grid()->colWidth(C::colWaiting), 0);
}

TEST_F(frmEntryCashLoadTest, NoLinesKeepThirtyEmptyRowsAndUnknownPatientAnEmptyBanner) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
    open();
    // 31 rows: the header plus thirty numbered empty lines, the last numbered " 30".
    EXPECT_EQ(grid()->rows(), 31);
    EXPECT_EQ(cell(30, C::colNumber), QStringLiteral(" 30"));
    EXPECT_TRUE(cell(1, C::colCode).isEmpty());
    EXPECT_FALSE(form->cmdPrintSave->isEnabled());
    EXPECT_TRUE(form->txtRemarks->toPlainText().isEmpty());

    // A line for 9999, which has no admitted patient: the banner stays empty and the grid keeps
    // its 31 rows.
    addTranscribed(db(), {.idNum = "9999"});
    open(QStringLiteral("9999"));
    EXPECT_TRUE(form->lblPatInfo[0]->text().isEmpty());
    EXPECT_EQ(grid()->rows(), 31);
}

// Tab leaves the remarks box without typing into it.
TEST_F(frmEntryCashLoadTest, TabLeavesTheRemarksUntouched) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
    open();
    form->txtRemarks->setPlainText(QStringLiteral("CONTINUE MEDS"));
    // The key goes straight to the remarks box; its text stays the same, so no tab character is
    // inserted.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(form->txtRemarks, &tab);
    EXPECT_EQ(form->txtRemarks->toPlainText(), QStringLiteral("CONTINUE MEDS"));
}

TEST_F(frmEntryCashLoadTest, DiscountBoxesFollowTheHospitalRates) {
    struct Case {
        double senior, other;
        const char* seniorCaption;
        bool seniorEnabled;
        const char* otherCaption;
        bool otherEnabled;
    };
    // Rates are shown with a space before them, 20 as "( 20%)" and 12.5 as "( 12.5%)"; a rate of 0
    // turns its box into "Not available" and disables it, each discount on its own.
    const Case cases[] = {
        {20, 10, "&Senior Disc. ( 20%)", true, "&Other Discount", true},
        {0, 0, "Not available", false, "Not available", false},
        {12.5, 0, "&Senior Disc. ( 12.5%)", true, "Not available", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seniorCaption);
        setRates(c.senior, c.other);
        open();
        EXPECT_EQ(form->chkSenior->text(), QString::fromLatin1(c.seniorCaption));
        EXPECT_EQ(form->chkSenior->isEnabled(), c.seniorEnabled);
        EXPECT_EQ(form->chkEmployee->text(), QString::fromLatin1(c.otherCaption));
        EXPECT_EQ(form->chkEmployee->isEnabled(), c.otherEnabled);
        // Whatever the rates, the other-discount text box, TypeA and cmdApplyB start disabled.
        EXPECT_FALSE(form->txtOtherDesc->isEnabled());
        EXPECT_FALSE(form->TypeA->isEnabled());
        EXPECT_FALSE(form->cmdApplyB->isEnabled());
    }
}

TEST_F(frmEntryCashLoadTest, DiscountListsFromTheDiscountTable) {
    // Rows are rate, TypeA flag and TypeB flag: 10 and 5 are TypeA, 5 and 15 are TypeB, so 15
    // never appears in list A.
    db().execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (10, 1, 0), (5, 1, 1), (15, 0, 1)"));
    open();
    // List A holds its two rates in ascending order as percent text, 5% before 10%.
    ASSERT_EQ(form->cmbA->count(), 2);
    EXPECT_EQ(form->cmbA->itemText(0), QStringLiteral("5%"));
    EXPECT_EQ(form->cmbA->itemText(1), QStringLiteral("10%"));
    EXPECT_EQ(form->cmbB2->itemText(1), QStringLiteral("15%"));
    // B1 starts on its first entry.
    EXPECT_EQ(form->cmbB1->currentIndex(), 0);
}

TEST_F(frmEntryCashLoadTest, CaptionFollowsTheShift) {
    const char* captions[] = {"Pharmacy Cash Sales (First Shift)", "Pharmacy Cash Sales (Second Shift)",
                              "Pharmacy Cash Sales (Third Shift)", "Pharmacy Cash Sales"};
    for (int shift = 1; shift <= 4; ++shift) {
        // The shift is set on the shared frmShift instance before each open; shifts 1 to 3 name
        // the shift in the caption, 4 leaves the plain caption.
        frmShift::Default().setShift(qint16(shift));
        open();
        EXPECT_EQ(form->windowTitle(), QString::fromLatin1(captions[shift - 1]));
    }
}

TEST_F(frmEntryCashLoadTest, EditorPlacesAndKeyFilters) {
    addPrescription();
    open();
    ChargeGrid& charge = *form->chargeGrid();
    // Stock and Amount take no editor: asking for one there shows none.
    openEditorAt(charge, 1, C::colStock);
    EXPECT_FALSE(charge.isEditorVisible());
    openEditorAt(charge, 1, C::colAmount);
    EXPECT_FALSE(charge.isEditorVisible());
    openEditorAt(charge, 1, C::colCode);
    // The code cell shows its lookup button, takes up to 10 characters and upper-cases what is
    // typed.
    EXPECT_TRUE(form->cmdEntry()->isVisible());
    EXPECT_EQ(charge.editor()->maxLength(), 10);
    form->txtEntry()->clear();
    typeText(form->txtEntry(), QStringLiteral("abc"));
    EXPECT_EQ(form->txtEntry()->text(), QStringLiteral("ABC"));
    openEditorAt(charge, 1, C::colQuantity);
    // The quantity cell shows the spinner, takes up to 5 characters and drops letters, so "12a"
    // keeps "12".
    EXPECT_TRUE(form->upDown()->isVisible());
    EXPECT_EQ(charge.editor()->maxLength(), 5);
    form->txtEntry()->clear();
    typeText(form->txtEntry(), QStringLiteral("12a"));
    EXPECT_EQ(form->txtEntry()->text(), QStringLiteral("12"));
}

TEST_F(frmEntryCashLoadTest, SpinnerArithmetic) {
    addPrescription();
    open();
    openEditorAt(*form->chargeGrid(), 1, C::colQuantity);
    struct Case { const char* text; bool up; const char* want; };
    // Each click steps by 1 from the current text: 2.5 goes to 3 or 1.5, 0.6 down gives -0.4,
    // below zero, yet down from 0 stays at 0.
    const Case cases[] = {{"2.5", true, "3"}, {"2.5", false, "1.5"}, {"0.6", false, "-0.4"}, {"0", false, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form->txtEntry()->setText(QString::fromLatin1(c.text));
        if (c.up)
            emit form->upDown()->upClick();
        else
            emit form->upDown()->downClick();
        EXPECT_EQ(form->txtEntry()->text(), QString::fromLatin1(c.want));
    }
}

TEST_F(frmEntryCashLoadTest, EditorMoves) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
    // Fourteen lines, generics 601 to 614, give 15 rows, so PageDown has room to stop at the last
    // line.
    for (int i = 1; i <= 14; ++i)
        addTranscribed(db(), {.genericId = QString::number(600 + i), .requestNum = QStringLiteral("TR%1").arg(i)});
    open();
    ASSERT_EQ(grid()->rows(), 15);
    // End walks Code, then Quantity, then the next Code, and stays on the last Quantity; PageUp
    // from row 4 stops at row 1 and PageDown from row 9 at the last line, 14.
    const NavigationCase cases[] = {
        {"End from Code goes to Quantity", 2, C::colCode, Qt::Key_End, 2, C::colQuantity, true},
        {"End from Quantity goes to the next Code", 2, C::colQuantity, Qt::Key_End, 3, C::colCode, true},
        {"End from the last Quantity stays there", 14, C::colQuantity, Qt::Key_End, 14, C::colQuantity, true},
        {"Home from Quantity goes back to Code", 5, C::colQuantity, Qt::Key_Home, 5, C::colCode, true},
        {"PageUp from row 4 goes to row 1", 4, C::colCode, Qt::Key_PageUp, 1, C::colCode, true},
        {"PageDown near the end goes to the last row", 9, C::colCode, Qt::Key_PageDown, 14, C::colCode, true},
        {"Down", 3, C::colCode, Qt::Key_Down, 4, C::colCode, true},
    };
    checkNavigation(*form->chargeGrid(), cases);
}

TEST_F(frmEntryCashLoadTest, EscapeAndTheUnsavedEntryQuestion) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
    addItem(db(), {.itemId = "1001", .genericId = "501", .priceIn = 18, .priceOut = 15.5});
    addTranscribed(db(), {.genericId = "501"});
    open();
    // Nothing savable: Escape (the edit's, then the grid's) closes without a question.
    pressKey(form->txtEntry(), Qt::Key_Escape);
    QApplication::processEvents();
    pressKey(form->flexMSEntry, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(platform.messages->boxes().empty());

    open();
    // Choosing a drug makes the line savable, so closing now asks the unsaved-entry question.
    choose(1, QStringLiteral("1001"));
    ASSERT_TRUE(form->canSave());
    // No keeps the screen open; Yes then closes it with nothing saved.
    platform.messages->answer(vbNo);
    form->cmdClose_Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
    platform.messages->answer(vbYes);
    form->cmdClose_Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->EntrySaved());
}

// Exit chosen at the lock screen while a sale is open: the sale's next activation closes it, as
// the program's exit goes on, after the question its lines ask; No keeps the sale.
TEST_F(frmEntryCashLoadTest, TheLockScreensExitEndsTheSaleAtItsNextActivation) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
    addItem(db(), {.itemId = "1001", .genericId = "501", .priceIn = 18, .priceOut = 15.5});
    addTranscribed(db(), {.genericId = "501"});
    open();
    choose(1, QStringLiteral("1001"));
    ASSERT_TRUE(form->canSave());
    // Before any exit request an activation leaves the screen as it is.
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activated);
    EXPECT_TRUE(form->isVisible()) << "still at work: an activation changes nothing";

    platform.messages->answer(vbYes);  // "Are you sure to exit this program?"
    // Yes answers the lock screen's exit question, and the lock screen is not entered.
    frmLogOff::Default().Animation1_Click();
    ASSERT_FALSE(frmLogOff::Default().Entered());
    // The next activation asks the unsaved-entry question; No keeps the sale, and the following
    // activation asks again, where Yes closes it unsaved.
    platform.messages->answer(vbNo);
    QApplication::sendEvent(form.get(), &activated);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
    platform.messages->answer(vbYes);
    QApplication::sendEvent(form.get(), &activated);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->EntrySaved());
}

TEST_F(frmEntryCashLoadTest, OpenerShowsTheScreenForTheCommandsRow) {
    addPrescription();
    RegisterCashWindowOpeners();
    QString caption;
    int lines = 0;
    // The hook reads the banner and the line count from the shown screen and closes it so the test
    // can go on.
    platform.modal->onShow("qx::frmEntryCash", [&](QWidget& w) {
        auto& sale = static_cast<frmEntryCash&>(w);
        caption = sale.lblPatInfo[0]->text();
        // The header row is left out of the count.
        lines = sale.flexMSEntry->rows() - 1;
        sale.close();
    });
    // The opener key with its IDNum and RoomID values selects patient 1001, whose three lines are
    // loaded.
    const WindowValues answer =
        OpenWindow(QStringLiteral("mnuProcessTranscription"), {{QStringLiteral("IDNum"), QStringLiteral("1001")},
                                                               {QStringLiteral("RoomID"), QStringLiteral("301")}});
    EXPECT_EQ(caption, QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    EXPECT_EQ(lines, 3);
    // Closed without saving, the answer reports EntrySaved as false.
    EXPECT_EQ(answer.value(QStringLiteral("EntrySaved")), QVariant(false));
}

TEST_F(frmEntryCashLoadTest, ClearAllRecordsTheNumberGroup) {
    // Cash number 123, drug number 40 and non-drug number 7 feed the group texts checked below.
    db().execute(QStringLiteral("INSERT INTO billing.tbCashNumbers (id, CashNumber, DrugNumber, NonDrugNumber) VALUES (1, 123, 40, 7)"));
    db().execute(QStringLiteral("INSERT INTO billing.tbCashReportStatus (id, ReportDate) VALUES (1, ?)"),
                 {QDateTime(QDate(2026, 12, 1), QTime(0, 0))});
    open();
    EXPECT_EQ(form->lblCSSlip->text(), QStringLiteral(" PH00000123"));
    // Opening writes the group back into the same row: slip PH00000123 padded to eight digits,
    // drug PH40 and non-drug SC7 unpadded, and the report date as month/day/year text.
    Recordset group = db().query(QStringLiteral("SELECT GroupSlip, GroupDrug, GroupNonDrug, ReportDate FROM billing.tbCashNumbers"));
    EXPECT_EQ(group.text(QStringLiteral("GroupSlip")), QStringLiteral("PH00000123"));
    EXPECT_EQ(group.text(QStringLiteral("GroupDrug")), QStringLiteral("PH40"));
    EXPECT_EQ(group.text(QStringLiteral("GroupNonDrug")), QStringLiteral("SC7"));
    EXPECT_EQ(group.text(QStringLiteral("ReportDate")), QStringLiteral("12/01/2026"));
    // A number longer than eight digits is kept whole: 123456789 gives PH123456789.
    EXPECT_EQ(CashReceiptNumber(123456789), QStringLiteral("PH123456789"));
}

} // namespace
} // namespace qx::test
