/*
 * Tests how the post-return form loads, edits and cancels the fixture's request SR0001. It covers
 * the lines and patient labels shown, the brand name column under the Kelvarin switch, the
 * returned-quantity editor's validation and pricing, clicking into the grid, removing lines,
 * cancelling the whole request and opening the window by name. Grid lines are compared as their
 * cells joined with '|', with an empty STATUS at the end. Only the cancel test changes the request
 * rows, and other tests check that theirs stay as they were.
 */
#include "PostReturnFixture.h"

#include "platform/Twips.h"
#include "returns/ReturnWindowOpeners.h"
#include "shell/WindowOpeners.h"

#include <QGroupBox>

namespace qx::test {
namespace {

// Cells: slip, item, description, brand, issued 3, returned 3, 40, amount 36 and an empty status.
const QString kAmoxLine = QStringLiteral("CS0002|AMOX500|AMOXICILLIN 500 MG CAP||3|3|40|36|");
const QString kParaLine = QStringLiteral("CS0001|PARA500|PARACETAMOL 500 MG TABLET|BIOGESIC|2|1|100|62.75|");

TEST_P(PostReturnTest, LoadsTheRequestOfThisPatientOnly) {
    // A second row equal in every listed column shows once.
    add({.item = QStringLiteral("PARA500"), .slip = QStringLiteral("CS0001"), .issued = 2, .returned = 1,
         .amount = 62.75});
    auto form = openRequest();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Post Return"));
    // AMOX500's CS0002 line lists before PARA500's CS0001.
    EXPECT_EQ(lines(*form), (QStringList{kAmoxLine, kParaLine}));
    EXPECT_EQ(form->flexMSEntry->textMatrix(0, 8), QStringLiteral("STATUS"));
    // The total is 36 + 62.75 = 98.75.
    EXPECT_EQ(form->txtTotal->text(), QStringLiteral("98.75"));
    EXPECT_EQ(form->txtIDNum->text(), QStringLiteral("1001"));
    EXPECT_TRUE(form->txtIDNum->isReadOnly());
    EXPECT_EQ(form->txtHospNum->text(), QStringLiteral("H000001"));
    EXPECT_EQ(form->txtCMSlip->text(), QStringLiteral("SR0001"));
    EXPECT_EQ(form->txtPatientName->text(), QStringLiteral("LISTED NAME"));
    EXPECT_EQ(form->lblPatientType->text(), QStringLiteral("IN PATIENT"));
    EXPECT_EQ(form->lblPatInfo[0]->text(), QStringLiteral("SANTOS, ANA REYES"));
    EXPECT_TRUE(form->lblPatInfo[1]->text().startsWith(QStringLiteral(" 3F - ")));
    EXPECT_TRUE(form->lblPatInfo[4]->text().startsWith(QStringLiteral(" 301 - ")));
    EXPECT_EQ(form->lblPatInfo[8]->text(), QStringLiteral(" M"));
    EXPECT_EQ(form->txtRemarks->text(), QStringLiteral("DISCONTINUED"));
    EXPECT_EQ(form->flexMSEntry->colWidth(frmPostReturn::colBrandName), 0);

    // The visit's request under the same number: its own line, "OP" and no station.
    auto visit = openRequest(QStringLiteral("5001A"), QStringLiteral("H000101"));
    // The out-patient's line returns 2 of 2, so its amount is 2 × 62.75 = 125.5.
    EXPECT_EQ(lines(*visit), QStringList{QStringLiteral("CS0001|PARA500|PARACETAMOL 500 MG TABLET|BIOGESIC|2|2|100|125.5|")});
    EXPECT_EQ(visit->lblPatientType->text(), QStringLiteral("OUT PATIENT"));
    EXPECT_EQ(visit->lblPatInfo[4]->text(), QStringLiteral("OP"));
    EXPECT_EQ(visit->lblPatInfo[1]->text(), QStringLiteral(" "));
    EXPECT_EQ(visit->lblPatInfo[8]->text(), QStringLiteral(" F"));

    // A request without a listable line keeps one empty line; nurse and remarks as designed.
    auto none = openRequest(QStringLiteral("1001"), QStringLiteral("H000001"), QStringLiteral("SR9999"));
    // SR9999 has no lines, so the grid keeps one row of nine empty cells and the total is "0".
    EXPECT_EQ(lines(*none), QStringList{QStringLiteral("||||||||")});
    EXPECT_EQ(none->txtTotal->text(), QStringLiteral("0"));
    EXPECT_EQ(none->lblPatInfo[0]->text(), QStringLiteral(" "));
}

TEST_P(PostReturnTest, BrandNameColumnWidensTheWindowInTheKelvarMode) {
    const int designWidth = openRequest()->width();
    // The hospital info is replaced with a single row that sets Kelvarin, and the switches are
    // reloaded so the next open sees it.
    db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
    db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Kelvarin) VALUES (1)"));
    gPharmaSwitches.Load(db(), QString());
    auto form = openRequest();
    EXPECT_EQ(form->flexMSEntry->colWidth(frmPostReturn::colBrandName), 3000);
    // The column widening adds 200 to the window's width and to the frame's width.
    EXPECT_EQ(form->width(), designWidth + 200);
    EXPECT_EQ(form->Frame1->width(), twipsToPixels(11400 - 240) + 200);
}

TEST_P(PostReturnTest, ReturnedQuantityIsAWholeNumberUpToTheIssuedOne) {
    auto form = openRequest();
    // An empty value, 0, and 4 (more than the 3 issued) are each refused; the editor stays open
    // with the refused text and the line is unchanged.
    for (const char* refused : {"", "0", "4"}) {
        SCOPED_TRACE(refused);
        platform.messages->clear();
        enterQuantity(*form, 1, QString::fromLatin1(refused));
        EXPECT_EQ(platform.messages->texts(), QStringList{"Invalid Qty"});
        EXPECT_EQ(platform.messages->last().style, vbInformation);
        EXPECT_EQ(lines(*form).first(), kAmoxLine);
        EXPECT_TRUE(form->chargeGrid()->isEditorVisible());
        EXPECT_EQ(form->txtEntry()->text(), QString::fromLatin1(refused));
    }
    // Only digits and backspace reach the editor; a minus is refused aloud.
    platform.messages->clear();
    // Only the digits get through, giving "22". The minus raises the negative-value message, and
    // 22 exceeds 3, which gives "Invalid Qty".
    enterQuantity(*form, 1, QStringLiteral("a+-.,e22"));
    EXPECT_EQ(platform.messages->texts(), (QStringList{"Negative Value is not allowed!", "Invalid Qty"}));
    platform.messages->clear();
    form->txtEntry()->setText(QString());
    // Typed into an emptied editor, only the "2" survives, and the minus still raises its message.
    typeText(form->txtEntry(), QStringLiteral("a+-.,e2"));
    EXPECT_EQ(form->txtEntry()->text(), QStringLiteral("2"));
    EXPECT_EQ(platform.messages->texts(), QStringList{"Negative Value is not allowed!"});
    platform.messages->clear();

    // Priced at the slip's charged amount; the editor goes to the next line.
    pressKey(form->txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_TRUE(platform.messages->texts().isEmpty());
    EXPECT_EQ(lines(*form).first(), QStringLiteral("CS0002|AMOX500|AMOXICILLIN 500 MG CAP||3|2|40|24|"));
    EXPECT_EQ(form->txtTotal->text(), QStringLiteral("86.75"));
    EXPECT_EQ(form->flexMSEntry->row(), 2);
    EXPECT_EQ(form->flexMSEntry->col(), frmPostReturn::colReturned);
    EXPECT_TRUE(form->chargeGrid()->isEditorVisible());
    EXPECT_EQ(form->txtEntry()->text(), QStringLiteral("1"));

    // The issued quantity itself on the last line: the editor closes and the remarks take over.
    // (Reached by Enter, the value the screen filled in is selected: typing replaces it.)
    typeText(form->txtEntry(), QStringLiteral("2"));
    pressKey(form->txtEntry(), Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(lines(*form).last(), QStringLiteral("CS0001|PARA500|PARACETAMOL 500 MG TABLET|BIOGESIC|2|2|100|125.5|"));
    EXPECT_EQ(form->txtTotal->text(), QStringLiteral("149.5"));
    EXPECT_FALSE(form->chargeGrid()->isEditorVisible());
    EXPECT_TRUE(form->txtRemarks->hasFocus());

    // A slip that never charged the item gives the line no amount.
    OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard WHERE RefNum = 'CS0002'"));
    enterQuantity(*form, 1, QStringLiteral("1"));
    EXPECT_EQ(lines(*form).first(), QStringLiteral("CS0002|AMOX500|AMOXICILLIN 500 MG CAP||3|1|40|0|"));
    EXPECT_EQ(form->txtTotal->text(), QStringLiteral("125.5"));
}

TEST_P(PostReturnTest, ClickOpensTheEditorOnlyOnALineWithACode) {
    auto form = openRequest(QStringLiteral("1001"), QStringLiteral("H000001"), QStringLiteral("SR9999"));
    form->flexMSEntry->setRow(1);
    // The single empty line has no code, so a click there must not open the editor.
    form->flexMSEntry_Click();
    EXPECT_FALSE(form->chargeGrid()->isEditorVisible());

    form = openRequest();
    form->flexMSEntry->setRow(2);
    // The click lands on the description column, but the editor opens on the returned column with
    // its value selected.
    form->flexMSEntry->setCol(frmPostReturn::colDescription);
    form->flexMSEntry_Click();
    QApplication::processEvents();
    EXPECT_EQ(form->flexMSEntry->col(), frmPostReturn::colReturned);
    EXPECT_TRUE(form->chargeGrid()->isEditorVisible());
    EXPECT_EQ(form->txtEntry()->text(), QStringLiteral("1"));
    EXPECT_EQ(form->txtEntry()->selectedText(), QStringLiteral("1"));
}

TEST_P(PostReturnTest, RemoveItemTakesLinesOffTheGridOnly) {
    auto form = openRequest();
    const QStringList before = requestRows();
    form->flexMSEntry->setRow(1);
    // Cancel keeps both lines; the next click removes the selected line.
    platform.messages->answer(vbCancel);
    form->cmdRemoveItem->click();
    EXPECT_EQ(platform.messages->texts(), QStringList{"Delete this item?"});
    EXPECT_EQ(platform.messages->last().style, vbQuestion + vbOKCancel);
    EXPECT_EQ(lines(*form).size(), 2);

    form->cmdRemoveItem->click();
    EXPECT_EQ(lines(*form), QStringList{kParaLine});
    EXPECT_EQ(form->txtTotal->text(), QStringLiteral("62.75"));
    // The only line left is blanked, STATUS included; the grid keeps it.
    form->flexMSEntry->setTextMatrix(1, frmPostReturn::colStatus, QStringLiteral("RETURNED"));
    form->cmdRemoveItem->click();
    EXPECT_EQ(lines(*form), QStringList{QStringLiteral("||||||||")});
    EXPECT_EQ(form->txtTotal->text(), QStringLiteral("0"));
    // Removing lines touches only the grid, never the stored request rows.
    EXPECT_EQ(requestRows(), before);
}

TEST_P(PostReturnTest, CancelRequestDeletesOnlyThisRequestsUnpostedRows) {
    // A posted, completed line of the same request, which the cancel must not delete.
    add({.item = QStringLiteral("PARA500"), .slip = QStringLiteral("CS0005"), .issued = 1, .returned = 1,
         .amount = 62.75, .isPosted = 1, .recordStatus = QStringLiteral("C")});
    auto form = openRequest();
    const QStringList before = requestRows();
    platform.messages->answer(vbCancel);
    form->cmdClearRow->click();
    EXPECT_EQ(platform.messages->texts(), QStringList{"Cancel whole request?"});
    EXPECT_EQ(platform.messages->last().style, vbQuestion + vbOKCancel);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(requestRows(), before);

    form->cmdClearRow->click();
    EXPECT_FALSE(form->isVisible());
    // Only the posted CS0005 row and the other patient's row remain.
    EXPECT_EQ(requestRows(), (QStringList{"1001|CS0005|PARA500|SR0001|1|C|", "5001A|CS0001|PARA500|SR0001|||"}));
}

TEST_P(PostReturnTest, OpenedByNameWithTheListRowsValues) {
    RegisterReturnWindowOpeners();
    QStringList seen;
    // The handler records what the modal window shows and then closes it, so OpenWindow returns.
    platform.modal->onShow<frmPostReturn>([&](frmPostReturn& w) {
        seen << w.windowTitle() << w.txtCMSlip->text() << w.txtPatientName->text() << lines(w);
        w.cmdClose->click();
    });
    OpenWindow(QStringLiteral("frmPostReturn"), {{QStringLiteral("HospNum"), QStringLiteral("H000001")},
                                                 {QStringLiteral("IDNum"), QStringLiteral("1001")},
                                                 {QStringLiteral("CMSlip"), QStringLiteral("SR0001")},
                                                 {QStringLiteral("PatientName"), QStringLiteral("DELA CRUZ, JUAN")}});
    // The list row's patient name is the one shown, not the one stored with the request.
    EXPECT_EQ(seen, (QStringList{"Post Return", "SR0001", "DELA CRUZ, JUAN", kAmoxLine, kParaLine}));
    EXPECT_EQ(platform.modal->leftOpen(), 0);
}

QX_ON_BOTH_ENGINES(PostReturnTest);

} // namespace
} // namespace qx::test
