/*
 * Tests the Save and Print/Save paths of the post-return form against the fixture's request, plus
 * three extra lines that SetUp adds. One line's slip already has a credit recorded elsewhere, one
 * has no amount and is unposted, and one is taken off the grid before saving. SetUp fixes the
 * session globals and sends slip printing to a temporary folder, which TearDown clears. Each test
 * opens the request, usually through editedRequest, queues answers to the message boxes and clicks
 * a save button. It then reads back the stock card credits, on-hand counts, the print staging
 * rows, the request rows, the credit memo counter and the printed texts.
 */
#include "PostReturnFixture.h"

#include "PrintOuts.h"
#include "QueryText.h"
#include "SourceTree.h"
#include "platform/report/ReportPrinter.h"
#include "shell/frmShift.h"

#include <QTemporaryDir>

namespace qx::test {
namespace {

// The request SR0001 posted at workstation HOST1 in shift 3, with more lines beside PARACETAMOL
// (CS0001) and AMOXICILLIN (CS0002): PARACETAMOL of slip CS0004, already credited once; an
// AMOXICILLIN line without an amount (CS0006); one the pharmacist takes off the grid (CS0007).
// Slips print to PDF files.
class PostReturnSaveTest : public PostReturnTest {
protected:
    void SetUp() override {
        PostReturnTest::SetUp();
        // When the base fixture reports it is not ready, SetUp returns before any seeding, so no
        // half-built data is left behind.
        if (!ready())
            return;
        gHostID = QStringLiteral("HOST1");
        frmShift::Default().setShift(3);
        gEmployeeName = QStringLiteral("REYES, JOSE");
        gEmployeePosition = QStringLiteral("PHARMACIST");
        gHospitalName = QStringLiteral("GENERAL HOSPITAL");
        gHospitalAddress = QStringLiteral("1 MAIN ST");
        // Printing goes to this test's own folder, so printed() sees only the slips this test
        // produced; TearDown resets the folder to an empty path.
        report::setPrintFolder(printFolder.path());
        // ASSERT_TRUE inside the loop makes a failed install a fatal SetUp failure, so the test
        // body does not run.
        for (const char* file : {"CMSlip.rpt", "OPDCMSlip.rpt"})
            ASSERT_TRUE(installShippedReport(platform.folders->program, QString::fromLatin1(file)));
        // CS0004 is issued once and already carries a credit under another memo. Saving therefore
        // marks its line RETURNED and reports "Some items are already returned." instead of
        // crediting it again.
        issue(QStringLiteral("1001"), QStringLiteral("PARA500"), QStringLiteral("CS0004"), 1, 62.75);
        returnedElsewhere(QStringLiteral("1001"), QStringLiteral("PARA500"), QStringLiteral("CS0004"), 1, 62.75,
                          QStringLiteral("CM0000001"));
        add({.item = QStringLiteral("PARA500"), .slip = QStringLiteral("CS0004"), .issued = 1, .returned = 1,
             .amount = 62.75});
        // An unpriced, unposted line; the save test expects its request row to be gone afterwards.
        add({.item = QStringLiteral("AMOX500"), .slip = QStringLiteral("CS0006"), .issued = 1, .returned = 1,
             .amount = 0, .isPosted = QStringLiteral("0")});
        // Priced at 12 and never credited, because editedRequest removes it from the grid before
        // any save.
        add({.item = QStringLiteral("AMOX500"), .slip = QStringLiteral("CS0007"), .issued = 1, .returned = 1,
             .amount = 12});
    }
    void TearDown() override {
        report::setPrintFolder(QString());
        PostReturnTest::TearDown();
    }

    // Scans only the data rows, since row 0 is the header, and compares the slip cell exactly;
    // returns 0 when no line has that slip.
    static int rowOf(const frmPostReturn& form, const QString& slip) {
        for (int row = 1; row < form.flexMSEntry->rows(); ++row)
            if (form.flexMSEntry->textMatrix(row, frmPostReturn::colChargeSlip) == slip)
                return row;
        return 0;
    }
    // The request opened, line CS0007 taken off, CS0002 returning 2 and the reason typed.
    std::unique_ptr<frmPostReturn> editedRequest() {
        auto form = openRequest();
        // Remove acts on the current row, so the CS0007 line is selected first.
        form->flexMSEntry->setRow(rowOf(*form, QStringLiteral("CS0007")));
        // The OK is queued before the click so that it answers the "Delete this item?" question.
        platform.messages->answer(vbOK);
        form->cmdRemoveItem_Click();
        enterQuantity(*form, rowOf(*form, QStringLiteral("CS0002")), QStringLiteral("2"));
        // The trailing space is kept: the save test expects "DISCONTINUED " with its space in
        // every table the remarks reach.
        form->txtRemarks->setText(QStringLiteral("DISCONTINUED "));
        // Cleared so that each test asserts only on the messages its own save raises.
        platform.messages->clear();
        return form;
    }

    // Each result row comes back as its fields joined with '|', which is the form every
    // expectation below is written in.
    QStringList rows(const QString& sql, const QVariantList& binds = {}) { return QueryRows(db(), sql, binds); }
    // Leaves out CS0004, which SetUp seeds as already credited, and orders by slip so the list
    // compares stably.
    QStringList creditLines() {
        return rows(QStringLiteral("SELECT CreditMemoNum, RefNum, ItemID, IdNum, HospNum, SummaryCode, PostOrReturn, "
                                   "Quantity, QuantityRec, Amount, RequestByID, LocationID, RoomID, Shift, ItemType, "
                                   "UserID, Remarks, Sequence FROM tbInvStockCard WHERE SummaryCode = 'PC' "
                                   "AND RefNum <> 'CS0004' ORDER BY RefNum"));
    }
    QString onHand(const QString& item) {
        // value(0) gives an empty string when the item has no row at location '20'.
        return rows(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = ? AND LocationID = '20'"), {item}).value(0);
    }
    QStringList printed() { return printedTexts(printFolder.path()); }

    // QTemporaryDir deletes the folder and the PDFs in it when the fixture is destroyed.
    QTemporaryDir printFolder;
};

TEST_P(PostReturnSaveTest, SaveCreditsTheLinesUnderTheRequestsNumber) {
    auto form = editedRequest();
    // The counter is read before the save so the last check can show that it moved.
    const QString counter = numbers().CurrentCreditMemo();
    platform.messages->answer(vbOK);
    form->cmdSave->click();

    // The question comes first and the already-returned notice follows, because CS0004 was
    // credited before.
    EXPECT_EQ(platform.messages->texts(), (QStringList{"Save Entries?", "Some items are already returned."}));
    EXPECT_EQ(platform.messages->boxes().front().style, vbQuestion + vbOKCancel);
    EXPECT_EQ(platform.messages->last().style, vbInformation);
    EXPECT_FALSE(form->isVisible());
    // After a successful save the memo box holds the number with a leading space; a failed save
    // leaves it without one.
    EXPECT_EQ(form->txtCMSlip->text(), QStringLiteral(" SR0001"));
    EXPECT_EQ(form->flexMSEntry->textMatrix(rowOf(*form, QStringLiteral("CS0004")), frmPostReturn::colStatus),
              QStringLiteral("RETURNED"));
    // The edited quantity and amount, the doctor's code, the session's shift, staged under the workstation.
    const QString room = Trim(form->lblPatInfo[4]->text());
    // Fields are PostOrReturn, Quantity, QuantityRec and Amount. CS0001 credits 1 of the 2 issued
    // at 62.75, and CS0002 credits the edited 2 of 3. The AMOX amount is 36/3 = 12 per unit, so 2
    // × 12 = 24. The last field holds the workstation name.
    EXPECT_EQ(creditLines(),
              (QStringList{"SR0001|CS0001|PARA500|1001|H000001|PC|2|1|2|62.75|D001|20|" + room + "|3|C|1234|DISCONTINUED |HOST1",
                           "SR0001|CS0002|AMOX500|1001|H000001|PC|2|2|3|24|D001|20|" + room + "|3|C|1234|DISCONTINUED |HOST1"}));
    // On hand rises by the returned quantities: PARA500 goes from 100 + 1 to 101, and AMOX500 from
    // 40 + 2 to 42.
    EXPECT_EQ(onHand(QStringLiteral("PARA500")), QStringLiteral("101"));
    EXPECT_EQ(onHand(QStringLiteral("AMOX500")), QStringLiteral("42"));
    // One staging row per credited line, keyed by the workstation; the removed and unpriced lines
    // are not staged.
    EXPECT_EQ(rows(QStringLiteral("SELECT UserID, RefNum, ChargeSlip, Quantity, Amount, Remarks FROM tbPharmaCMPrint "
                                  "ORDER BY ChargeSlip")),
              (QStringList{"HOST1|SR0001|CS0001|1|62.75|DISCONTINUED ", "HOST1|SR0001|CS0002|2|24|DISCONTINUED "}));
    // Posted rows keep the station's figures; the returned, removed, unpriced, unlisted and
    // withdrawn rows of the request are gone; the other patient's request stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT IdNum, ChargeSlip, CreditMemo, qtyr, Amount, isPosted, RecordStatus, ProcessBy, "
                                  "CASE WHEN ProcessDate IS NULL THEN '-' ELSE 'dated' END FROM tbPharmaCommunication "
                                  "ORDER BY IdNum, ChargeSlip")),
              (QStringList{"1001|CS0001|SR0001|1|62.75|1|C|1234|dated", "1001|CS0002|SR0001|3|36|1|C|1234|dated",
                           "5001A|CS0001|SR0001|2|125.5||||-"}));
    // The counter moves on although the request's own number was used.
    EXPECT_NE(numbers().CurrentCreditMemo(), counter);
}

TEST_P(PostReturnSaveTest, PrintSaveUsesTheNextFreeNumberWhenTheRequestsIsTakenAndPrintsIt) {
    // A stock card credit of another admission already uses SR0001, so the save must take the
    // counter's next number instead.
    db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, SummaryCode, LocationID, TransDate, "
                                "Quantity, Amount, CreditMemoNum) VALUES ('CS0100', 'VITC', '2002', 'PC', '109', ?, 1, 5, "
                                "'SR0001')"),
                 {QDateTime(QDate(2026, 1, 6), QTime(9, 0))});
    auto form = editedRequest();
    // Read before the click; the save is expected to use exactly this number.
    const QString next = numbers().CurrentCreditMemo();
    platform.messages->answer(vbOK);
    form->cmdPrintSave->click();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->txtCMSlip->text(), QStringLiteral(" ") + next);
    // Both the stock card credits and the request rows are renumbered to the new memo.
    EXPECT_EQ(rows(QStringLiteral("SELECT RefNum, CreditMemoNum FROM tbInvStockCard WHERE SummaryCode = 'PC' "
                                  "AND IdNum = '1001' AND RefNum <> 'CS0004' ORDER BY RefNum")),
              (QStringList{"CS0001|" + next, "CS0002|" + next}));
    EXPECT_EQ(rows(QStringLiteral("SELECT ChargeSlip, CreditMemo FROM tbPharmaCommunication WHERE IdNum = '1001' "
                                  "ORDER BY ChargeSlip")),
              (QStringList{"CS0001|" + next, "CS0002|" + next}));
    const QStringList texts = printed();
    // Exactly one slip is printed for the one credit memo.
    ASSERT_EQ(texts.size(), 1);
    // "24.00" is the AMOX credit of 2 × 12 printed with two decimals, and the name shown is the
    // request's listed name.
    for (const QString& shown : {next, QStringLiteral("LISTED NAME"), QStringLiteral("H000001"),
                                 QStringLiteral("REYES, JOSE"), QStringLiteral("GENERAL HOSPITAL"),
                                 QStringLiteral("DISCONTINUED"), QStringLiteral("AMOXICILLIN"), QStringLiteral("24.00")})
        EXPECT_TRUE(texts.first().contains(shown)) << shown.toStdString() << "\n" << texts.first().toStdString();
}

TEST_P(PostReturnSaveTest, ChecksStopThePostingInTheirOrder) {
    // Each case trips one check, and its expected messages hold only that check's message. This
    // shows that the checks run in a fixed order and stop at the first failure: discharge closed
    // to late charges, then blank remarks, then a zero quantity, then the question.
    struct Case {
        const char* name;
        std::optional<QDateTime> discharged;
        bool lateCharges;
        const char* remarks;
        bool zeroLine;
        QStringList messages;
    };
    const QDateTime discharge(QDate(2026, 1, 8), QTime(14, 0));
    const Case cases[] = {
        {"discharged, closed to late charges", discharge, false, "", true,
         {"Account is not available for late charges. Contact PARS section!"}},
        {"remarks only blanks", discharge, true, "   ", true, {"Input remarks!"}},
        {"a line returning 0", std::nullopt, false, "WRONG ITEM", true, {"Invalid quantity!"}},
        {"cancelled at the question", std::nullopt, false, "WRONG ITEM", false, {"Save Entries?"}},
    };
    const QStringList before = requestRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null QVariant clears DcrDate for the cases that are not discharged.
        db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET DcrDate = ?, LateCharges = ? WHERE IDNum = '1001'"),
                     {c.discharged ? QVariant(*c.discharged) : QVariant(), c.lateCharges ? 1 : 0});
        auto form = openRequest();
        form->txtRemarks->setText(QString::fromLatin1(c.remarks));
        const int zeroRow = rowOf(*form, QStringLiteral("CS0002"));
        if (c.zeroLine)
            form->flexMSEntry->setTextMatrix(zeroRow, frmPostReturn::colReturned, QStringLiteral("0"));
        platform.messages->clear();
        // Cancel answers the question in the last case; the earlier cases stop before any question
        // is asked.
        platform.messages->answer(vbCancel);
        form->cmdPrintSave->click();
        // Lets queued focus and editor changes run before the grid and focus are checked.
        QApplication::processEvents();
        EXPECT_EQ(platform.messages->texts(), c.messages);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(requestRows(), before);
        EXPECT_TRUE(creditLines().isEmpty());
        EXPECT_TRUE(printed().isEmpty());
        if (QString::fromLatin1(c.name) == QLatin1String("remarks only blanks")) {
            EXPECT_TRUE(form->txtRemarks->hasFocus());
        }
        // Only the zero-quantity case reaches this point; the blank-remarks case also has a zero
        // line but stops before the quantity check.
        if (c.zeroLine && !c.discharged) {
            EXPECT_EQ(form->flexMSEntry->row(), zeroRow);
            EXPECT_TRUE(form->chargeGrid()->isEditorVisible());
        }
        // The marks made before the question stay on the grid.
        if (!c.zeroLine) {
            // Only the cancelled case gets past the checks, so only there has CS0004 been marked.
            EXPECT_EQ(form->flexMSEntry->textMatrix(rowOf(*form, QStringLiteral("CS0004")), frmPostReturn::colStatus),
                      QStringLiteral("RETURNED"));
        }
    }
}

TEST_P(PostReturnSaveTest, AFailingLineLeavesTheRequestAndTheCounterAsTheyWere) {
    // Issued, still stocked at the pharmacy, but gone from the catalogue since: the drug component
    // refuses the line.
    addItem(db(), {.itemId = QStringLiteral("GHOST"), .onHand = 7});
    add({.item = QStringLiteral("GHOST"), .slip = QStringLiteral("CS0001"), .issued = 2, .returned = 1, .amount = 10});
    issue(QStringLiteral("1001"), QStringLiteral("GHOST"), QStringLiteral("CS0001"), 2, 20);
    db().execute(QStringLiteral("DELETE FROM tbInvMaster WHERE ItemID = 'GHOST'"));
    auto form = editedRequest();
    // Taken after editedRequest, because removing CS0007 changes only the grid and not the request
    // rows.
    const QStringList before = requestRows();
    const QString counter = numbers().CurrentCreditMemo();
    platform.messages->answer(vbOK);
    form->cmdPrintSave->click();

    // Told as a failed save; the returned lines are not reported, as nothing was posted.
    const QStringList told = platform.messages->texts();
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.front(), QStringLiteral("Save Entries?"));
    // Only the beginning of this message is fixed; the rest of the text is not compared.
    EXPECT_TRUE(told.back().startsWith(QStringLiteral("The entries were not posted; nothing was saved.")));
    EXPECT_TRUE(form->isVisible());
    // No leading space, unlike after a successful save, so the box still shows what was loaded.
    EXPECT_EQ(form->txtCMSlip->text(), QStringLiteral("SR0001"));
    EXPECT_EQ(requestRows(), before);
    EXPECT_TRUE(creditLines().isEmpty());
    // The AMOX500 credit, written before the failing line, is rolled back with it and on hand
    // stays 40.
    EXPECT_EQ(onHand(QStringLiteral("AMOX500")), QStringLiteral("40"));
    EXPECT_EQ(numbers().CurrentCreditMemo(), counter);
    EXPECT_TRUE(rows(QStringLiteral("SELECT RefNum FROM tbPharmaCMPrint")).isEmpty());
    EXPECT_TRUE(printed().isEmpty());
}

TEST_P(PostReturnSaveTest, ARequestWhoseLinesWereAllReturnedCreditsAndPrintsNothing) {
    // Leaves patient 1001 with only the already-credited CS0004 line.
    db().execute(QStringLiteral("DELETE FROM tbPharmaCommunication WHERE IdNum = '1001' AND ChargeSlip <> 'CS0004'"));
    auto form = openRequest();
    form->txtRemarks->setText(QStringLiteral("DUPLICATE"));
    const QString counter = numbers().CurrentCreditMemo();
    platform.messages->answer(vbOK);
    form->cmdPrintSave->click();
    EXPECT_EQ(platform.messages->texts(), (QStringList{"Save Entries?", "Some items are already returned."}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->txtCMSlip->text(), QStringLiteral(" SR0001"));
    EXPECT_TRUE(creditLines().isEmpty());
    // CS0004's request row is removed as well; only the other patient's unposted row remains.
    EXPECT_EQ(requestRows(), QStringList{"5001A|CS0001|PARA500|SR0001|||"});
    // No credit was written, so the counter does not move and nothing prints.
    EXPECT_EQ(numbers().CurrentCreditMemo(), counter);
    EXPECT_TRUE(printed().isEmpty());
}

TEST_P(PostReturnSaveTest, AnOutPatientsRequestPrintsTheOutPatientMemo) {
    auto form = openRequest(QStringLiteral("5001A"), QStringLiteral("H000101"));
    platform.messages->answer(vbOK);
    form->cmdPrintSave->click();
    // Only the question appears, because the out-patient's single line was never credited
    // elsewhere.
    EXPECT_EQ(platform.messages->texts(), QStringList{"Save Entries?"});
    // The out-patient's line credits 2 at 125.5 = 2 × 62.75, with RoomID "OP" and InOut "O".
    EXPECT_EQ(rows(QStringLiteral("SELECT CreditMemoNum, RefNum, IdNum, HospNum, Quantity, Amount, RequestByID, RoomID, "
                                  "InOut FROM tbInvStockCard WHERE SummaryCode = 'PC' AND IdNum = '5001A'")),
              QStringList{"SR0001|CS0001|5001A|H000101|2|125.5|D001|OP|O"});
    EXPECT_EQ(requestRows().filter(QStringLiteral("5001A")), QStringList{"5001A|CS0001|PARA500|SR0001|1|C|1234"});
    const QStringList texts = printed();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().contains(QStringLiteral("SR0001")));
    EXPECT_TRUE(texts.first().contains(QStringLiteral("125.50")));
}

QX_ON_BOTH_ENGINES(PostReturnSaveTest);

} // namespace
} // namespace qx::test
