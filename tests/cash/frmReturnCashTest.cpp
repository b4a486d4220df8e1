/*
 * Drives the credit advise window, where a cashier looks up a paid receipt, takes its lines
 * through the posted-receipt picker, enters the quantities to take back, and saves or prints one
 * advise. The fixture supplies the form, grid and editor and the helpers the cases use to fill the
 * receipt box, choose lines and type quantities. adviseRows and credits read the saved advise rows
 * and stock-card credits back as pipe-joined strings. The cases cover refused input, numbering
 * from the CMAdviseNum and CMNumber counters, stock-card credits under switch 23, supervisor
 * approval, all-or-nothing saves, printing and reprinting the slip, and saves racing on several
 * connections.
 */
#include "SupervisorWindow.h"
#include "ConcurrentSaves.h"
#include "platform/report/ReportPrinter.h"
#include "ReturnCashFixture.h"
#include "FailureInjection.h"

#include "cash/CashWindowOpeners.h"
#include "cash/CreditAdvisePosting.h"
#include "cash/frmReturnCash.h"
#include "charging/CashAssessmentNumbers.h"
#include "charging/ChargeGrid.h"
#include "charging/ChargeGridNavigation.h"
#include "charging/ChargePosting.h"
#include "components/CommandWrites.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "platform/Values.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/SharedReport.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "shell/frmDeletePassword.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogComponent.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <atomic>

namespace qx::test {
namespace {

// Before a receipt is found, the grid and Save are disabled and Reprint is hidden.
TEST_P(frmReturnCashTest, ReceiptLookUp) {
    openShown();
    EXPECT_EQ(form->windowTitle(), "Credit Advise");
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_FALSE(form->cmdSave->isEnabled());
    EXPECT_FALSE(form->cmdReprint->isVisible());

    // A refused receipt leaves the box open for retyping and still enables the grid. Enter in the
    // code editor then opens no picker.
    lookUp(QStringLiteral("OR-404"));
    EXPECT_EQ(platform.messages->last().text, "Please Enter Valid OR Number.");
    EXPECT_EQ(platform.messages->last().title, "Message");
    EXPECT_TRUE(form->txtORNumber->isEnabled());
    EXPECT_TRUE(grid()->isEnabled());
    enter(editor());
    EXPECT_FALSE(platform.modal->shown().contains("qx::frmPostedOR")) << "no picker without a receipt";

    form->txtORNumber->clear();
    // A lower-case receipt is found and the box shows the stored OR-9. The box is then locked, and
    // the cursor goes to the first line's code cell.
    lookUp(QStringLiteral("or-9"));
    EXPECT_EQ(form->txtORNumber->text(), "OR-9") << "the number as stored";
    EXPECT_FALSE(form->txtORNumber->isEnabled());
    EXPECT_EQ(form->lblPayee->text(), "JUAN DELA CRUZ");
    // With no lines yet the total reads .00, without the leading space that totals show once lines
    // are added.
    EXPECT_EQ(form->lblTotal->text(), ".00");
    EXPECT_EQ(grid()->row(), 1);
    EXPECT_EQ(grid()->col(), frmReturnCash::colCode);
}

TEST_P(frmReturnCashTest, LinesQuantitiesAmountsAndRemoval) {
    openShown();
    lookUp(QStringLiteral("OR-9"));
    // The fixture's AMOX line was issued 5 with 2 already returned, so at most 3 can be taken
    // back.
    choose(1);
    EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colCode), "AMOX");
    EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colIssued), "5");
    EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colReturned), "2");
    ASSERT_EQ(grid()->col(), frmReturnCash::colQuantity) << "on to the quantity";

    struct Case {
        const char* typed;
        const char* message;  // "" when accepted
        const char* cell;
    };
    const Case cases[] = {
        {"4", "Qty returned should be less than or equal to 3", ""},
        {"2.5", "Invalid quantity because of the decimal.", ""},
        {"0", "Quantity is invalid.", ""},
        {"", "Quantity is invalid.", ""},
        {"X", "Quantity is invalid.", ""},  // letters are not typed
        {"3", "", "3"},
    };
    // A minus sign is never typed, but may be pasted.
    editor()->setText(QStringLiteral("-2"));
    // A refused quantity leaves the cell empty and the cursor in the quantity column; the
    // assertion at the top of each case relies on that.
    enter(editor());
    ASSERT_FALSE(platform.messages->boxes().empty());
    EXPECT_EQ(platform.messages->last().text, "Quantity is invalid.");
    EXPECT_TRUE(grid()->textMatrix(1, frmReturnCash::colQuantity).isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        platform.messages->clear();
        ASSERT_EQ(grid()->col(), frmReturnCash::colQuantity);
        quantity(QString::fromLatin1(c.typed));
        if (*c.message) {
            ASSERT_FALSE(platform.messages->boxes().empty());
            EXPECT_EQ(platform.messages->last().text, c.message);
            EXPECT_TRUE(grid()->textMatrix(1, frmReturnCash::colQuantity).isEmpty());
        } else {
            EXPECT_TRUE(platform.messages->boxes().empty());
            EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colQuantity), c.cell);
        }
    }
    // 25.00 each, 1.00 discount a unit (5.00 over 5).
    EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colAmount), "75.00");
    // The second line, PARA with 4 taken back, costs 9.00, so 2.25 each; the total becomes 75.00 +
    // 9.00 = 84.00.
    EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colDiscount), "3.00");
    EXPECT_EQ(form->lblTotal->text(), " 75.00");
    EXPECT_TRUE(form->cmdSave->isEnabled());
    EXPECT_EQ(grid()->row(), 2);
    EXPECT_EQ(grid()->col(), frmReturnCash::colCode);

    // The same line again is refused; a second line follows.
    choose(1);
    EXPECT_EQ(platform.messages->last().text, "Item is already on the list!");
    EXPECT_TRUE(grid()->textMatrix(2, frmReturnCash::colCode).isEmpty());
    line(2, QStringLiteral("4"));
    EXPECT_EQ(grid()->textMatrix(2, frmReturnCash::colAmount), "9.00");
    EXPECT_EQ(grid()->textMatrix(2, frmReturnCash::colVATExempt), "Y");
    EXPECT_EQ(form->lblTotal->text(), " 84.00");

    // Remove Line takes the current row and the total follows.
    grid()->setRow(1);
    form->cmdRemoveLine->click();
    // Removing a line shortens the grid by one row, and the lines below move up.
    EXPECT_EQ(grid()->rows(), frmReturnCash::kGridRows - 1);
    EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colCode), "PARA");
    EXPECT_EQ(form->lblTotal->text(), " 9.00");
    // Removal stops at a floor of three rows: once the grid has three rows, another click leaves
    // it unchanged.
    while (grid()->rows() > 4)
        form->cmdRemoveLine->click();
    form->cmdRemoveLine->click();
    EXPECT_EQ(grid()->rows(), 3) << "three rows are kept";
    form->cmdRemoveLine->click();
    EXPECT_EQ(grid()->rows(), 3);

    // Escape in the editor gives up the edit; on the grid it goes to Close.
    showActive(form.get());
    grid()->setRow(1);
    grid()->setCol(frmReturnCash::colCode);
    form->chargeGrid()->openEditor();
    pressKey(editor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), grid());
    pressKey(grid(), Qt::Key_Escape, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->cmdClose);
}

TEST_P(frmReturnCashTest, SavesOneAdviseWithItsCreditMemosInOneTransaction) {
    struct Case {
        const char* name;
        qint64 adviseCounter, memoCounter;
        bool switch23;
        bool supervisor, approved;
        bool incomplete;  // a chosen line left without its quantity
        const char* message;
        QStringList advises;
        QStringList stockCard;
        qint64 adviseCounterAfter, memoCounterAfter;
    };
    // With switch 23 off the advise rows are still written, but no stock-card credit is made and
    // CMNumber stays at 40.
    const QStringList threeAdvises{"PH1|OR-9|AMOX|3|75.00|E001|JUAN DELA CRUZ|1", "PH1|OR-9|PARA|4|9.00|E001|JUAN DELA CRUZ|2",
                                   "PH1|OR-9|CETI|1|10.00|E001|JUAN DELA CRUZ|3"};
    // Worked numbers: in "switch 23 on, CM40", advise counter 17 gives PH17 and moves to 18, and
    // memo counter 40 gives CM40 to CM42 and moves to 43. A counter at 0 gives PH1 and leaves 2. A
    // refused supervisor or an incomplete line writes nothing and moves neither counter.
    const Case cases[] = {
        {"switch 23 off, counter 0", 0, 40, false, false, false, false, "", threeAdvises, {}, 2, 40},
        {"switch 23 on, CM40", 17, 40, true, false, false, false, "",
         {"PH17|OR-9|AMOX|3|75.00|E001|JUAN DELA CRUZ|1", "PH17|OR-9|PARA|4|9.00|E001|JUAN DELA CRUZ|2",
          "PH17|OR-9|CETI|1|10.00|E001|JUAN DELA CRUZ|3"},
         {"PC|OR-9|AMOX|3|CM40|E001|20", "PC|OR-9|PARA|4|CM41|E001|20", "PC|OR-9|CETI|1|CM42|E001|20"}, 18, 43},
        {"supervisor approves", 0, 40, true, true, true, false, "",
         {"PH1|OR-9|AMOX|3|75.00|SUP1|JUAN DELA CRUZ|1", "PH1|OR-9|PARA|4|9.00|SUP1|JUAN DELA CRUZ|2",
          "PH1|OR-9|CETI|1|10.00|SUP1|JUAN DELA CRUZ|3"},
         {"PC|OR-9|AMOX|3|CM40|SUP1|20", "PC|OR-9|PARA|4|CM41|SUP1|20", "PC|OR-9|CETI|1|CM42|SUP1|20"}, 2, 43},
        {"supervisor refuses", 0, 40, true, true, false, false, "Invalid Password.", {}, {}, 0, 40},
        {"a line without quantity", 0, 40, true, false, false, true, "You have incomplete entry in line #  3", {}, {}, 0,
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with empty stock-card and claim tables and with advise PH3 as the only
        // advise left.
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashCreditAdvise WHERE AdviseNo <> 'PH3'"));
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvDocumentClaim"));
        setCounter("CMAdviseNum", c.adviseCounter);
        setCounter("CMNumber", c.memoCounter);
        setSwitch23(c.switch23);
        // gHasValidation brings up the supervisor prompt; the scripted answer approves as SUP1 or,
        // when empty, fails the password.
        gHasValidation = c.supervisor;
        answerSupervisorWindow(*platform.modal, db(), c.approved ? QStringLiteral("SUP1") : QString());
        platform.messages->clear();
        openShown();
        lookUp(QStringLiteral("OR-9"));
        line(1, QStringLiteral("3"));
        line(2, QStringLiteral("4"));
        if (c.incomplete)
            choose(3);
        else
            line(3, QStringLiteral("1"));
        // Save is enabled by hand so that the click reaches the save checks in every case.
        form->cmdSave->setEnabled(true);
        form->cmdSave->click();
        if (*c.message) {
            ASSERT_FALSE(platform.messages->boxes().empty());
            EXPECT_EQ(platform.messages->last().text, c.message);
            EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colCode), "AMOX") << "the lines are kept";
            EXPECT_TRUE(form->LastAdviseNumber().isEmpty());
        } else {
            EXPECT_TRUE(form->txtORNumber->text().isEmpty()) << "the screen is cleared";
            EXPECT_TRUE(form->cmdReprint->isVisible());
        }
        EXPECT_EQ(adviseRows(), c.advises);
        EXPECT_EQ(credits(), c.stockCard);
        EXPECT_EQ(*BillingCounterValue(db(), QStringLiteral("CMAdviseNum")), c.adviseCounterAfter);
        EXPECT_EQ(*BillingCounterValue(db(), QStringLiteral("CMNumber")), c.memoCounterAfter);
        // An approving supervisor's code goes on the stored rows, while the session's
        // gEmployeeCode stays E001.
        EXPECT_EQ(gEmployeeCode, "E001");
    }
}

// The code cell takes typing, as the return screens' does: the receipt's lines open on the first
// line of the code typed, and on none when nothing (or no code of the receipt) was typed, so that
// Enter takes only what was typed or chosen. Each line's stock goes back where its sale took it
// from (the location kept with the paid line, else the main pharmacy), never where the workstation
// is.
TEST_P(frmReturnCashTest, ATypedCodeOpensTheReceiptOnItsLineAndEachLineGoesBackWhereItWasSold) {
    setSwitch23(true);
    setCounter("CMAdviseNum", 17);
    setCounter("CMNumber", 40);
    // PARA's paid line keeps location 109, and the workstation is set to 186, so each credit's
    // location shows where it came from.
    OwnerExecute(db(), QStringLiteral("UPDATE billing.tbCashAssessment SET LocationID = '109' WHERE ItemID = 'PARA'"));
    gLocationID = QStringLiteral("186");
    openShown();
    lookUp(QStringLiteral("OR-9"));
    struct Case {
        const char* name;
        const char* typed;
        int row;
        const char* current;  // the picker's line when it opens
        const char* line;     // receipt and code on the screen's line afterwards
    };
    const Case cases[] = {
        {"a code typed", "para", 1, "PARA", "OR-9|PARA"},
        {"the start of a code", "CE", 2, "CETI", "OR-9|CETI"},
        {"nothing typed", "", 3, "", "|"},
        {"a code the receipt does not hold", "XYZ", 3, "", "|"},
        {"the first line's code", "AMOX", 3, "AMOX", "OR-9|AMOX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString search = QStringLiteral("?");
        QString current = QStringLiteral("?");
        // The scripted picker records its Search and the code on its current row, presses Return,
        // and cancels if it is still open. A picker with no current row therefore closes without
        // handing anything back.
        platform.modal->onShow<frmPostedOR>([&](frmPostedOR& p) {
            search = p.Search;
            const int row = p.flexORDetails->row();
            // A row below 1 is the header or no row at all, so no line is current.
            current = row < 1 ? QString() : p.flexORDetails->textMatrix(row, 2);
            pressKey(p.flexORDetails, Qt::Key_Return, QStringLiteral("\r"));
            QApplication::processEvents();
            if (p.isVisible())
                p.cmdCancel->click();
        });
        openEditorAt(*form->chargeGrid(), c.row, frmReturnCash::colCode);
        editor()->clear();
        typeText(editor(), QString::fromLatin1(c.typed));
        EXPECT_EQ(editor()->text().toUpper(), QString::fromLatin1(c.typed).toUpper()) << "shown as typed";
        enter(editor());
        EXPECT_EQ(search.toUpper(), QString::fromLatin1(c.typed).toUpper());
        EXPECT_EQ(current, QString::fromLatin1(c.current));
        EXPECT_EQ(grid()->textMatrix(c.row, frmReturnCash::colORNumber) + u'|' +
                      grid()->textMatrix(c.row, frmReturnCash::colCode),
                  QString::fromLatin1(c.line));
        // Only rows that received a line get a quantity. The cases that take nothing leave row 3
        // empty, which is why the last case reuses it.
        if (*c.current) {
            ASSERT_EQ(grid()->col(), frmReturnCash::colQuantity);
            quantity(QStringLiteral("1"));
        }
    }
    form->cmdSave->setEnabled(true);
    form->cmdSave->click();
    // The memo numbers CM40 to CM42 follow the grid's line order. PARA is credited to its kept
    // location 109, the others to 20, and none to the workstation's 186.
    EXPECT_EQ(credits(), (QStringList{"PC|OR-9|PARA|1|CM40|E001|109", "PC|OR-9|CETI|1|CM41|E001|20",
                                      "PC|OR-9|AMOX|1|CM42|E001|20"}));
}

// An advise posted under an approving supervisor is taken by a shared server only while it still
// holds his approval: one that ended meanwhile (a lock elsewhere) refuses the save whole, its
// lines kept. The embedded files belong to one user and take the one the window accepted.
TEST_P(frmReturnCashTest, AnAdviseUnderASupervisorWhoseApprovalEndedIsRefusedOnASharedServer) {
    // Only PostgreSQL ends approvals on the server; the embedded engine skips the case.
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "the embedded files take no approvals' keys";
    setSwitch23(true);
    gHasValidation = true;
    addSupervisor(db(), QStringLiteral("SUP1"));
    // After typing SUP1's credentials, the scripted prompt ends every approval session from
    // outside the window's own work, so the approval is already over when the save reaches the
    // server.
    platform.modal->onShow<frmDeletePassword>([this](frmDeletePassword& w) {
        typeSupervisorCredentials(w, QStringLiteral("SUP1"));
        const WriteOutsideWork serverSide;
        OwnerExecute(db(), QStringLiteral("UPDATE password.qxSessions SET EndedAt = now() WHERE Purpose = 'approval'"));
    });
    const QStringList advisesBefore = adviseRows();
    openShown();
    lookUp(QStringLiteral("OR-9"));
    line(1, QStringLiteral("3"));
    line(2, QStringLiteral("4"));
    line(3, QStringLiteral("1"));
    form->cmdSave->setEnabled(true);
    platform.messages->clear();
    form->cmdSave->click();
    ASSERT_FALSE(platform.messages->texts().isEmpty());
    // The refusal is matched by its shared text, because the message can carry more around it.
    EXPECT_TRUE(platform.messages->last().text.contains(kApprovalEndedText)) << platform.messages->last().text.toStdString();
    EXPECT_EQ(adviseRows(), advisesBefore);
    EXPECT_EQ(credits(), QStringList());
    EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colCode), "AMOX") << "the lines are kept";
}

TEST_P(frmReturnCashTest, BlankSaveAndAQuotedPayeeAndAFailureLeavingNothing) {
    setSwitch23(true);
    OwnerExecute(db(), QStringLiteral("UPDATE billing.tbCashAssessment SET Name = 'O''BRIEN, ANA'"));
    openShown();
    lookUp(QStringLiteral("OR-9"));
    form->cmdSave->setEnabled(true);
    form->cmdSave->click();
    // A save with no lines is refused, and the receipt stays on the screen.
    EXPECT_EQ(platform.messages->last().text, "You have no entries yet.");
    EXPECT_EQ(form->txtORNumber->text(), "OR-9");

    // A payee with a quote is stored as typed.
    line(1, QStringLiteral("1"));
    form->cmdSave->click();
    EXPECT_EQ(db().query(QStringLiteral("SELECT Payee FROM billing.tbCashCreditAdvise WHERE AdviseNo = 'PH1'")).text(
                  QStringLiteral("Payee")),
              "O'BRIEN, ANA");

    // A failure at the second line leaves no advise row, credit, claim or counter move.
    RefuseInserts(db(), QStringLiteral("billing.tbCashCreditAdvise"), QStringLiteral("NEW.ItemID = 'PARA'"), true);
    const qint64 advisesBefore = count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise"));
    const qint64 creditsBefore = count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard"));
    const qint64 claimsBefore = count(QStringLiteral("SELECT COUNT(*) FROM tbInvDocumentClaim"));
    lookUp(QStringLiteral("OR-9"));
    line(1, QStringLiteral("1"));
    line(2, QStringLiteral("1"));
    form->cmdSave->click();
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("line refused")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise")), advisesBefore);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), creditsBefore);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvDocumentClaim")), claimsBefore);
    // The counter still reads 2, the value left by the earlier PH1 save, so the failed save's
    // number claim was rolled back with the rest.
    EXPECT_EQ(*BillingCounterValue(db(), QStringLiteral("CMAdviseNum")), 2);
    EXPECT_EQ(grid()->textMatrix(2, frmReturnCash::colCode), "PARA") << "the lines are kept";
}

TEST_P(frmReturnCashTest, PrintAndSaveAndReprint) {
    installShippedReport(QStringLiteral("CashCM_Slip.rpt"));
    gSiteCode = QStringLiteral("OXBEN");
    gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
    // The reason prompt is answered with a cancel, then an empty string, then a reason; Print and
    // Save keeps asking until it gets a non-empty answer, which the slip then carries.
    inputBox->answers = {std::nullopt, QString(), QStringLiteral("DAMAGED BOX")};
    openShown();
    lookUp(QStringLiteral("OR-9"));
    line(1, QStringLiteral("2"));
    const QString slip = shownSlip([&] { form->cmdPrintSave->click(); });
    EXPECT_EQ(inputBox->asked.size(), 3) << "asked until answered";
    EXPECT_TRUE(slip.contains(QStringLiteral("DAMAGED BOX"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("OR-9")));
    EXPECT_EQ(form->LastAdviseNumber(), "PH1");
    EXPECT_TRUE(form->txtORNumber->text().isEmpty());

    // Reprint on the emptied screen finds nothing; after the receipt is typed again it prints.
    inputBox->answers = {QStringLiteral("AGAIN"), QStringLiteral("AGAIN")};
    // After a save the screen is empty, so Reprint has no receipt to find and shows its message
    // instead of a slip.
    EXPECT_TRUE(shownSlip([&] { form->cmdReprint->click(); }).isEmpty());
    EXPECT_EQ(platform.messages->last().text, "Not successfully saved. pls check the encoded data.");
    EXPECT_EQ(platform.messages->last().title, "Message");
    lookUp(QStringLiteral("OR-9"));
    EXPECT_TRUE(shownSlip([&] { form->cmdReprint->click(); }).contains(QStringLiteral("AGAIN")));
}

// Without a printer the advise stands once saved; the preview's own Print, which cannot print
// it, tells it as every print after a save is told: the advise posted and where it is reprinted.
TEST_P(frmReturnCashTest, APreviewsFailedPrintNamesThePostedAdviseAndItsReprint) {
    installShippedReport(QStringLiteral("CashCM_Slip.rpt"));
    // No printer is reported installed; the empty function passed afterwards is meant to put back
    // the normal lookup so that later tests are not affected.
    report::setInstalledPrinters([] { return QStringList(); });
    printAnAdviseFromThePreview();
    report::setInstalledPrinters({});
    EXPECT_EQ(form->LastAdviseNumber(), "PH1");
    EXPECT_EQ(platform.messages->texts(),
              QStringList{QStringLiteral("Credit advise PH1 was posted but could not be printed; reprint it from "
                                         "\"Reprint Credit Advise\".\n\nNo printer is installed on this workstation: "
                                         "CashCM_Slip was not printed.")});
    EXPECT_FALSE(adviseRows().isEmpty()) << "the advise stays";
    EXPECT_TRUE(form->txtORNumber->text().isEmpty()) << "nothing left on screen to save again";
    // The failed print neither ends the program nor undoes the save.
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

// A receipt typed after a refused look-up and taken lines from without Enter is the one the box
// stays on: it can no longer be typed over, and the advise prints for the receipt of its lines.
TEST_P(frmReturnCashTest, ALineTakenFromATypedReceiptFixesTheBox) {
    installShippedReport(QStringLiteral("CashCM_Slip.rpt"));
    gSiteCode = QStringLiteral("DEMO");
    openShown();
    // After the refused look-up the box stays editable; typing OR-9 without Enter and then taking
    // a line fixes the box on OR-9.
    lookUp(QStringLiteral("OR-404"));
    form->txtORNumber->setText(QStringLiteral("OR-9"));
    EXPECT_TRUE(form->txtORNumber->isEnabled());
    line(1, QStringLiteral("1"));
    EXPECT_FALSE(form->txtORNumber->isEnabled());
    EXPECT_EQ(form->txtORNumber->text(), "OR-9");
    platform.messages->clear();
    const QString slip = shownSlip([&] { form->cmdPrintSave->click(); });
    EXPECT_TRUE(slip.contains(QStringLiteral("OR-9"))) << slip.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise WHERE AdviseNo = 'PH1' AND ORNumber = 'OR-9'")),
              1);
}

TEST_P(frmReturnCashTest, RefusedPrintAndSaveKeepsWorking) {
    gSiteCode = QStringLiteral("DEMO");
    installShippedReport(QStringLiteral("CashCM_Slip.rpt"));
    openShown();
    lookUp(QStringLiteral("OR-9"));
    choose(1);
    form->cmdPrintSave->setEnabled(true);
    EXPECT_TRUE(shownSlip([&] { form->cmdPrintSave->click(); }).isEmpty());
    EXPECT_EQ(platform.messages->last().text, "You have incomplete entry in line #  1");
    quantity(QStringLiteral("1"));
    // After the refusal, a second Print and Save goes through and saves PH1.
    EXPECT_FALSE(shownSlip([&] { form->cmdPrintSave->click(); }).isEmpty()) << "no latch after a refusal";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise WHERE AdviseNo = 'PH1'")), 1);
}

TEST_P(frmReturnCashTest, OpenerRegistered) {
    // Registering the cash openers binds mnuCash to the credit advise window; ClearWindowOpeners
    // removes them again so that later tests start without them.
    RegisterCashWindowOpeners();
    bool shown = false;
    platform.modal->onShow<frmReturnCash>([&](frmReturnCash& w) {
        shown = w.windowTitle() == QLatin1String("Credit Advise");
        w.close();
    });
    OpenWindow(QStringLiteral("mnuCash"));
    EXPECT_TRUE(shown);
    ClearWindowOpeners();
}

// Two workstations saving advises at once never share an advise or credit-memo number.
TEST_P(frmReturnCashTest, WorkstationsNeverShareAnAdviseNumber) {
    // Three connections save five advises each. Each save claims one advise number and one memo
    // number in its own transaction before calling the save procedure, so 2 × 3 × 5 = 30 numbers
    // come back.
    constexpr int kWorkstations = 3, kSavesEach = 5;
    const ConcurrentSaves saves = saveConcurrently(testDatabase(), kWorkstations, kSavesEach, [](Connection& c, int) {
        Transaction tx(c);
        const QString advise = ClaimBillingNumber(c, CreditAdviseNumberSeries(), QStringLiteral("CASH"), QStringLiteral("E"));
        const QString memo = ClaimBillingNumber(c, CashCreditMemoNumberSeries(), QStringLiteral("CASH"), QStringLiteral("E"));
        c.callProcedure(QStringLiteral("spCash_SaveCMAdvise"), {{QStringLiteral("@Code"), QStringLiteral("PH")},
                                                                {QStringLiteral("@AdviseNo"), advise},
                                                                {QStringLiteral("@ORNumber"), QStringLiteral("OR-9")},
                                                                {QStringLiteral("@ItemID"), QStringLiteral("AMOX")},
                                                                {QStringLiteral("@Quantity"), 1.0}});
        tx.commit();
        return QStringList{advise, memo};
    });
    const QStringList& all = saves.numbers;
    EXPECT_EQ(saves.failures, 0);
    EXPECT_EQ(all.size(), 2 * kWorkstations * kSavesEach);
    // A set of the same size as the list means that no number was handed out twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
}

// A line whose remainder another advise took after the picker read it is refused at save time,
// naming the line; nothing of the save is written and the lines stay for correction.
TEST_P(frmReturnCashTest, SaveRefusesWhatAnotherAdviseTookSinceThePick) {
    setSwitch23(true);
    openShown();
    lookUp(QStringLiteral("OR-9"));
    line(1, QStringLiteral("3"));
    line(2, QStringLiteral("4"));
    // While the screen holds 3 AMOX, another advise posts 1 of the same remainder as PH1, leaving
    // 2.
    CreditAdvise other;
    other.user = QStringLiteral("1001");
    CreditAdviseLine taken;
    taken.row = 1;
    taken.location = QStringLiteral("20");
    taken.receipt = QStringLiteral("OR-9");
    taken.itemId = QStringLiteral("AMOX");
    taken.quantity = 1;
    other.lines.push_back(taken);
    EXPECT_EQ(PostCreditAdvise(db(), drug->Drug(), other), "PH1");
    const qint64 advisesBefore = count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise"));
    const qint64 creditsBefore = count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard"));
    const qint64 claimsBefore = count(QStringLiteral("SELECT COUNT(*) FROM tbInvDocumentClaim"));

    form->cmdSave->setEnabled(true);
    form->cmdSave->click();
    EXPECT_EQ(platform.messages->last().text,
              "Line 1 (AMOX) is more than what is left to take back of OR Number OR-9 (2).  Please check.");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise")), advisesBefore);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), creditsBefore);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvDocumentClaim")), claimsBefore);
    // The counter stays at 2 from the other advise's PH1, so the refused save claimed nothing.
    EXPECT_EQ(*BillingCounterValue(db(), QStringLiteral("CMAdviseNum")), 2);
    EXPECT_EQ(grid()->textMatrix(1, frmReturnCash::colCode), "AMOX") << "the lines are kept";
    EXPECT_TRUE(form->LastAdviseNumber().isEmpty());

    // Corrected to what is left, it saves.
    grid()->setRow(1);
    grid()->setCol(frmReturnCash::colQuantity);
    form->chargeGrid()->openEditor();
    quantity(QStringLiteral("2"));
    form->cmdSave->click();
    EXPECT_EQ(form->LastAdviseNumber(), "PH2");
    // AMOX's advised total is the fixture's 2, the other advise's 1 and the corrected 2: 5, the
    // quantity sold.
    EXPECT_EQ(count(QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM billing.tbCashCreditAdvise WHERE ItemID = 'AMOX'")),
              5);
}

// Two workstations advising the same remainder at once: exactly one advise is saved, the other is
// refused and writes nothing.
TEST_P(frmReturnCashTest, TwoWorkstationsNeverAdviseOneRemainderTwice) {
    setSwitch23(true);
    std::atomic<int> refused{0};
    const ConcurrentSaves saves = saveConcurrently(testDatabase(), 2, 1, [&](Connection& c, int) {
        // Each thread builds its own drug catalogue on its own connection, so no connection is
        // shared across threads.
        suite::DrugCatalogComponent own{[&c] { return &c; }};
        own.InitConnect(c.connectionString());
        CreditAdvise advise;
        advise.user = QStringLiteral("1001");
        // Both posts ask for PARA 1 and AMOX 3. AMOX has only 3 left, so just one post can have
        // it, and the other is refused with SaveRefused as a whole, its PARA line included.
        for (const auto& [item, quantity] : {std::pair{"PARA", 1.0}, std::pair{"AMOX", 3.0}}) {
            CreditAdviseLine l;
            l.row = int(advise.lines.size()) + 1;
            l.location = QStringLiteral("20");
            l.receipt = QStringLiteral("OR-9");
            l.itemId = QString::fromLatin1(item);
            l.quantity = quantity;
            advise.lines.push_back(l);
        }
        try {
            return QStringList{PostCreditAdvise(c, own.Drug(), advise)};
        } catch (const SaveRefused&) {
            ++refused;
            return QStringList{};
        }
    });
    EXPECT_EQ(saves.failures, 0);
    EXPECT_EQ(refused.load(), 1);
    EXPECT_EQ(saves.numbers, QStringList{"PH1"});
    EXPECT_EQ(count(QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM billing.tbCashCreditAdvise WHERE ItemID = 'AMOX'")),
              5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise WHERE ItemID = 'PARA'")), 1);
    // Two stock-card credits, one for each line of the single advise that was saved.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 2);
    EXPECT_EQ(*BillingCounterValue(db(), QStringLiteral("CMAdviseNum")), 2);
}

QX_ON_BOTH_ENGINES(frmReturnCashTest);

} // namespace
} // namespace qx::test
