/*
 * Tests the unit-dose entry screen's save, discontinue, by-pass and print commands against a test
 * database, as parameterized cases run on both engines. The fixture seeds three lines, opens the
 * form shown and active, and offers read-back helpers. These cover posted stock-card rows under
 * one slip, a line's station status, row counts, and print jobs written as files into a temporary
 * folder. Each test presses the form's buttons or calls its click handlers and checks the
 * database, labels and visibility. Message boxes are answered through platform.messages before the
 * click that raises them, so each answer must be queued first.
 */
#include "TestDatabase.h"
#include "frmUDEntryFixture.h"
#include "PrintOuts.h"

#include "FailureInjection.h"
#include "SourceTree.h"
#include "SupervisorWindow.h"
#include "charging/frmView.h"
#include "platform/report/ReportPrinter.h"
#include "platform/WidgetInput.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace qx::test {
namespace {

// Three lines shown for admission 1001: PARA500 (4, 21.00), AMOX500 (2, 25.00) and CEF1G (1,
// 250.00), at workstation HOST1.
class frmUDEntrySaveTest : public frmUDEntryTest {
protected:
    // The base setup may skip the test, for example when its engine is unavailable; returning
    // early leaves nothing seeded for a skipped test.
    void SetUp() override {
        frmUDEntryTest::SetUp();
        if (IsSkipped())
            return;
        // The save tests depend on these globals: HOST1 is the UserID the charge-print rows carry,
        // and the employee name must appear in the printed slip.
        gHostID = QStringLiteral("HOST1");
        gEmployeeName = QStringLiteral("JOSE C. REYES");
        gEmployeePosition = QStringLiteral("PHARMACIST");
        // Only the two new items are added here. PARA500 is expected to exist already with 100 on
        // hand at location 20, which the mid-save failure test checks is untouched.
        addItem(db(), {.itemId = "AMOX500", .name = "AMOXICILLIN", .description = "500 MG CAPSULE", .onHand = 10,
                       .priceIn = 12.5});
        addItem(db(), {.itemId = "CEF1G", .name = "CEFTRIAXONE", .description = "1 G VIAL", .onHand = 8, .priceIn = 250});
        // Both added items get route "O" before their unit-dose lines are created.
        for (const char* id : {"AMOX500", "CEF1G"})
            setRoute(QString::fromLatin1(id), QStringLiteral("O"));
        // PARA500 takes unitDose's defaults. The save test expects these to post as quantity 4,
        // dosage Q6H and remark AFTER MEALS.
        unitDose({.itemId = QStringLiteral("PARA500"), .amount = 21.0});
        // The remark is set empty on purpose, so AMOX500's posted line shows an empty Remarks
        // field (COALESCE turns NULL into '').
        unitDose({.itemId = QStringLiteral("AMOX500"), .dosage = QStringLiteral("QID"), .quantity = 2, .amount = 25.0,
                  .remark = QString()});
        unitDose({.itemId = QStringLiteral("CEF1G"), .dosage = QStringLiteral("OD"), .quantity = 1, .amount = 250.0});
    }
    // The print folder is reset and the report window released before the base teardown, so no
    // test leaks printing into the next one.
    void TearDown() override {
        report::setPrintFolder(QString());
        ReleaseReportWindow();
        frmUDEntryTest::TearDown();
    }
    // Processing events after showing lets the form finish activating before a test clicks or
    // edits the grid.
    frmUDEntry& openShown() {
        open();
        showActive(form.get());
        QApplication::processEvents();
        return *form;
    }
    // Returns the first column of the first row as an integer. It serves COUNT(*) queries and also
    // the single OnHand read.
    qint64 count(const QString& sql, const QVariantList& binds = {}) { return db().query(sql, binds).value(0).toLongLong(); }
    // Renders each stock-card row of a slip as ten text fields joined by "|", ordered by ItemID,
    // with Amount appended last through FormatAmount. For example, AMOX500 ends in "|25.00".
    QStringList postedLines(const QString& slip) {
        QStringList lines;
        for (Recordset r = db().query(QStringLiteral("SELECT HospNum, IdNum, ItemID, Quantity, Amount, UserID, DosageID, "
                                                     "LocationID, RoomID, COALESCE(Remarks, '') AS Remarks, ClinicID "
                                                     "FROM tbInvStockCard WHERE RefNum = ? ORDER BY ItemID"),
                                      {slip});
             !r.eof(); r.moveNext()) {
            QStringList values;
            for (const char* field : {"HospNum", "IdNum", "ItemID", "Quantity", "UserID", "DosageID", "LocationID",
                                      "RoomID", "Remarks", "ClinicID"})
                values << r.text(QString::fromLatin1(field));
            values << FormatAmount(r.number(QStringLiteral("Amount")));
            lines << values.join(u'|');
        }
        return lines;
    }
    // Reads the station's RecordStatus for an item, with NULL shown as "". A discontinue sets it
    // to "R"; a by-pass leaves it alone.
    QString stationStatus(const QString& item) {
        return Text(db().query(QStringLiteral("SELECT COALESCE(RecordStatus, '') FROM station.tbNurseUnitDose "
                                              "WHERE ItemID = ?"),
                               {item}).value(0));
    }
    // The Yes is queued before the click so the confirmation asked by cmdDiscontinue_Click is
    // answered.
    void discontinueLine(int row) {
        form->flexMSEntry->setRow(row);
        platform.messages->answer(vbYes);
        form->cmdDiscontinue_Click();
    }
    // The shipped charge slip beside the program, printed into a folder of files.
    void printToFiles() {
        // ASSERT_TRUE inside a void helper only returns from the helper, so the calling test goes
        // on even if the report was not installed.
        ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("ChargeSlip.rpt")));
        // Routing reports to the temporary folder makes every printed slip a file that printJobs
        // and jobText can inspect.
        report::setPrintFolder(printFolder.path());
    }
    // Lists only file names, so the count of entries is the count of print jobs.
    QStringList printJobs() { return QDir(printFolder.path()).entryList(QDir::Files); }
    QString jobText(const QString& job) { return printedText(QDir(printFolder.path()).filePath(job)); }

    // Created with the fixture and deleted with it, so each test starts with an empty print
    // folder.
    QTemporaryDir printFolder;
};

// The row seeded below takes slip number 00000001, which the screen still shows on opening. The
// save must therefore move on to 00000002.
TEST_P(frmUDEntrySaveTest, SavePostsServedLinesUnderOneNumberPastAUsedOneAndCloses) {
    // Another workstation already posted under the number the screen shows.
    db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, LocationID, SummaryCode, TransDate) "
                                "VALUES ('00000001', 'PARA500', '9999', '20', 'PH', ?)"),
                 {db().serverNow()});
    openShown();
    EXPECT_EQ(form->lblPatInfo[5]->text(), " 00000001");
    // Row 3 is CEF1G; discontinuing it first means the save should post only the other two lines.
    discontinueLine(3);
    // Taken after the discontinue, so any further record written by the save itself would change
    // this count.
    const qint64 discontinueRecords = count(QStringLiteral("SELECT COUNT(*) FROM tbInvUnitDoseDiscontinue"));
    form->cmdSave->click();
    QApplication::processEvents();
    // The label shows the number actually used, not the one shown on opening.
    EXPECT_EQ(form->lblPatInfo[5]->text(), " 00000002");
    // AMOX500 sorts before PARA500. The 1234 in each line is the UserID the save stamps on posted
    // lines.
    EXPECT_EQ(postedLines(QStringLiteral("00000002")),
              (QStringList{"H000001|1001|AMOX500|2|1234|QID|20|301||UD|25.00",
                           "H000001|1001|PARA500|4|1234|Q6H|20|301|AFTER MEALS|UD|21.00"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE ItemID = 'CEF1G'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvUnitDoseDiscontinue")), discontinueRecords)
        << "the save sends nothing more for a discontinued line";
    // Two charge-print rows for this workstation and slip, one for each posted line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint WHERE UserID = 'HOST1' AND RefNum = '00000002'")),
              2);
    EXPECT_TRUE(form->DataSaved);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(platform.messages->texts().filter("Data will not be saved").isEmpty());
    // The component's number moved past the one used.
    open();
    EXPECT_EQ(form->lblPatInfo[5]->text(), " 00000003");
}

TEST_P(frmUDEntrySaveTest, DiscontinueWritesBothDatabasesAtOnceAndByPassTouchesNothing) {
    // Employee 1234 is the UserID the screen writes, so this name lets the profile say who
    // discontinued the drug.
    AsDatabaseOwner(db(), [&](Connection& owner) {
        owner.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName) "
                                     "VALUES ('1234', 'SANTOS', 'MARIA')"));
    });
    // Issues CEF1G to admission 1001 before opening, so the drug has an issue on record when the
    // profile is loaded for it later.
    issue(QStringLiteral("CEF1G"), QStringLiteral("1001"), QDateTime(QDate(2026, 1, 6), QTime(9, 0)));
    openShown();
    // Answered No: nothing changes.
    form->flexMSEntry->setRow(3);
    platform.messages->answer(vbNo);
    form->cmdDiscontinue_Click();
    EXPECT_EQ(stationStatus(QStringLiteral("CEF1G")), "");
    EXPECT_EQ(cell(3, frmUDEntry::kColDosage), "OD");

    discontinueLine(3);
    EXPECT_EQ(platform.messages->last().text, "Are you sure to discontinue the drug?");
    EXPECT_EQ(platform.messages->last().style, vbQuestion | vbYesNo);
    EXPECT_EQ(stationStatus(QStringLiteral("CEF1G")), "R");
    // Columns 3 through 8 of the line are overwritten with these markers, so the line stays
    // visible but is marked.
    EXPECT_EQ(line(3).mid(3, 6), (QStringList{"DISCONTINUED", "!!!", "!!!", "!!!", "!!!", "--Discontinued--"}));
    // The total drops by CEF1G's 250.00: 21.00 + 25.00 = 46.00.
    EXPECT_EQ(form->lblPatInfo[6]->text(), "46.00");
    EXPECT_FALSE(form->cmdDiscontinue->isEnabled());
    EXPECT_FALSE(form->chargeGrid()->isEditorVisible());
    // The profile names who discontinued it.
    form->LoadListProfile(form->lblPatInfo[7]->text(), QStringLiteral("CEF1G"), 3);
    // The profile grid holds exactly three rows, and row 2 carries the discontinue entry with the
    // employee's full name.
    ASSERT_EQ(form->flexMSHPrevious->rows(), 3);
    EXPECT_EQ(form->flexMSHPrevious->textMatrix(2, 1), "Discontinued by MARIA SANTOS");

    form->flexMSEntry->setRow(2);
    platform.messages->answer(vbYes);
    form->cmdCancel_Click();
    EXPECT_EQ(platform.messages->last().text, "Are you sure to by pass the request?");
    EXPECT_EQ(line(2).mid(3, 6), (QStringList{"BYPASSED", "XXX", "XXX", "XXX", "XXX", "BYPASSED"}));
    // Unlike a discontinue, a by-pass leaves the station record's status empty.
    EXPECT_EQ(stationStatus(QStringLiteral("AMOX500")), "");
    // After by-passing AMOX500 only PARA500's 21.00 remains.
    EXPECT_EQ(form->lblPatInfo[6]->text(), "21.00");
    EXPECT_FALSE(form->cmdCancel->isEnabled());

    // A blank line is left alone: no question.
    platform.messages->clear();
    // Blanks every column but column 0 of row 1, so the line has no content and neither command
    // should ask anything.
    for (int col = 1; col < frmUDEntry::kCols; ++col)
        form->flexMSEntry->setTextMatrix(1, col, QString());
    form->flexMSEntry->setRow(1);
    form->cmdDiscontinue_Click();
    form->cmdCancel_Click();
    EXPECT_TRUE(platform.messages->boxes().empty());

    // Discontinued lines drop out of the list at the next opening.
    open();
    // Three grid rows remain with AMOX500 in row 2. The by-passed line is listed again at the next
    // opening, while the discontinued CEF1G is not.
    EXPECT_EQ(form->flexMSEntry->rows(), 3);
    EXPECT_EQ(cell(2, frmUDEntry::kColCode), "AMOX500");
}

// A row whose drug code is gone (or never typed) is no item: the row commands leave it alone.
TEST_P(frmUDEntrySaveTest, RowCommandsOnALineWithoutADrugCodeDoNothing) {
    // Each case pairs a label for SCOPED_TRACE with the row command it triggers.
    struct Case {
        const char* name;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"Discontinue", [this] { form->cmdDiscontinue_Click(); }},
        {"By-pass", [this] { form->cmdCancel_Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reopens the screen, so the second case starts from freshly loaded lines.
        openShown();
        const QStringList before = line(3);
        form->flexMSEntry->setTextMatrix(3, frmUDEntry::kColCode, QString());
        form->flexMSEntry->setRow(3);
        platform.messages->clear();
        // Yes is queued anyway, so a question that should not appear would be accepted and show up
        // in the checks below.
        platform.messages->answer(vbYes);
        c.click();
        EXPECT_TRUE(platform.messages->boxes().empty()) << platform.messages->texts().join(u'|').toStdString();
        EXPECT_EQ(platform.programEnd->ended(), 0);
        // Only columns from 3 on are compared, since column kColCode was blanked on purpose.
        EXPECT_EQ(line(3).mid(3), before.mid(3));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvUnitDoseDiscontinue")), 0);
        EXPECT_EQ(stationStatus(QStringLiteral("CEF1G")), "");
    }
}

TEST_P(frmUDEntrySaveTest, RefusedSavesTellTheLineAndPostNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString text;
        int icon;
        QString title;
        bool laterSaveWorks;
    };
    // Each case breaks one line and gives the exact box expected. laterSaveWorks tells whether the
    // mended second save then posts.
    const Case cases[] = {
        {"amount 0",
         [&] { form->flexMSEntry->setTextMatrix(2, frmUDEntry::kColAmount, QStringLiteral("0.00")); },
         "There is incomplete entry in line # 2. Please the following information:  Dosage, Quantity, Amount.",
         vbInformation, "OOOPS!", true},
        {"no dosage", [&] { form->flexMSEntry->setTextMatrix(3, frmUDEntry::kColDosage, QString()); },
         "There is incomplete entry in line # 3. Please the following information:  Dosage, Quantity, Amount.",
         vbInformation, "OOOPS!", true},
        {"item gone", [&] { form->flexMSEntry->setTextMatrix(2, frmUDEntry::kColCode, QStringLiteral("GONE9")); },
         "Drug code GONE9 in line # 2 is not found.  Nothing was saved.", vbInformation, "OOOPS!", true},
        {"nothing counts",
         [&] {
             // Marks every line's issued column -1, which the save treats as no line counting at
             // all.
             for (int row : {1, 2, 3})
                 form->flexMSEntry->setTextMatrix(row, frmUDEntry::kColIssued, QStringLiteral("-1"));
         },
         "Entries has incomplete information.  Please check.", vbExclamation, "Quillax", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openShown();
        c.arrange();
        platform.messages->clear();
        // The handler is called directly, so the refusal box is shown synchronously.
        form->cmdSave_Click();
        // Exactly one box is expected: the refusal stops the save before any further question.
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->last().text, c.text);
        EXPECT_EQ(platform.messages->last().icon(), c.icon);
        EXPECT_EQ(platform.messages->last().title, c.title);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
        EXPECT_TRUE(form->isVisible());
        // A second save of the same opening: posts once mended, or does nothing after "nothing counts".
        form->flexMSEntry->setTextMatrix(2, frmUDEntry::kColCode, QStringLiteral("AMOX500"));
        form->flexMSEntry->setTextMatrix(2, frmUDEntry::kColAmount, QStringLiteral("25.00"));
        form->flexMSEntry->setTextMatrix(3, frmUDEntry::kColDosage, QStringLiteral("OD"));
        platform.messages->clear();
        form->cmdSave_Click();
        EXPECT_TRUE(platform.messages->boxes().empty());
        // After "nothing counts" the grid still holds -1 issued values, so nothing posts and the
        // screen stays open.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")) > 0, c.laterSaveWorks);
        EXPECT_EQ(form->isVisible(), !c.laterSaveWorks);
        // Marking the data saved keeps close() from asking a question that would upset the next
        // case's message checks.
        form->DataSaved = true;
        form->close();
        // The stock card is cleared through the owner connection, and the print rows through the
        // normal one, before the next case opens.
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        db().execute(QStringLiteral("DELETE FROM tbPharmaChargePrint"));
    }
}

// The main window opened the screen after its checks; what changes meanwhile is re-read inside
// the save and refused in the opening's words, and a closed bill is charged only once a supervisor
// approves (here nobody does). Nothing is posted and the screen stays open with its lines.
TEST_P(frmUDEntrySaveTest, TheAccountIsReadAgainInsideTheSaveAsTheOpeningReadIt) {
    // The time is read once so the "today" and "yesterday" cases are measured against the same
    // server moment.
    const QDateTime now = db().serverNow();
    struct Case { const char* change; std::function<void()> apply; bool supervisorAsked; const char* told; };
    const Case cases[] = {
        {"cleared meanwhile",
         [&] { db().execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, "
                                           "ClearDate) VALUES ('1001', 'PH', ?, ?)"),
                            {now, now}); },
         false, " is already cleared. Please verify with the billing section."},
        {"bill closed yesterday", [&] {
             db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IDNum = '1001'"),
                          {now.addDays(-1)});
         }, true, "Patient bill is closed.  You are not allowed to enter charges."},
        {"bill closed today", [&] {
             db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IDNum = '1001'"), {now});
         }, false, "Patient's bill has been closed today.  Please verify with Billing section."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        openShown();
        // The patient label trimmed, plus the admission suffix. Expected messages that begin with
        // a space are prefixed with this text.
        const QString who = Trim(form->lblPatInfo[2]->text()) + QStringLiteral(" ( with Admission # 1001 ) ");
        c.apply();
        platform.messages->clear();
        // The supervisor windows shown so far are counted before the save, so the difference tells
        // whether this save asked for approval.
        const qsizetype asked = platform.modal->shown().count(QStringLiteral("qx::frmDeletePassword"));
        form->cmdSave->click();
        QApplication::processEvents();
        const QString told = QString::fromLatin1(c.told);
        // Exactly one message is expected per case. The "cleared" text gets the patient prefix
        // because it starts with a space.
        EXPECT_EQ(platform.messages->texts(), QStringList{told.startsWith(u' ') ? who + told : told});
        EXPECT_EQ(platform.modal->shown().count(QStringLiteral("qx::frmDeletePassword")) - asked, c.supervisorAsked ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE IdNum = '1001'")), 0);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(platform.programEnd->ended(), 0);
        form->close();
        // Clearing BillingDate and the discharge notice restores the account for the next case's
        // opening.
        db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = NULL WHERE IDNum = '1001'"));
        db().execute(QStringLiteral("DELETE FROM patient_data.tbDischargeNotice"));
    }
}

// A bill closed since the opening is charged once a supervisor approves: every line of the slip
// names him as its verifier, whose approval a shared server checks in the save.
TEST_P(frmUDEntrySaveTest, TheSupervisorWhoLetAClosedBillBeChargedIsStampedOnItsLines) {
    // The supervisor window is answered in advance as employee 9001, so the closed-bill approval
    // succeeds.
    answerSupervisorWindow(*platform.modal, db(), QStringLiteral("9001"));
    openShown();
    // The bill is closed only after the screen opened, so the closure is seen only by the save's
    // own re-reading.
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IDNum = '1001'"),
                 {db().serverNow().addDays(-1)});
    platform.messages->clear();
    form->cmdSave->click();
    EXPECT_TRUE(platform.messages->texts().isEmpty()) << platform.messages->texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE IdNum = '1001'")), 3);
    // All three posted lines carry 9001 as VerifyID, so every line names the approving supervisor.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE IdNum = '1001' AND VerifyID = '9001'")), 3);
}

TEST_P(frmUDEntrySaveTest, AFailureMidSaveLeavesNothingPosted) {
    // Insert failures are injected only for CEF1G's stock-card row, so the save fails partway
    // after other lines may already be written.
    RefuseInserts(db(), QStringLiteral("tbInvStockCard"), QStringLiteral("NEW.ItemID = 'CEF1G'"), true);
    openShown();
    form->cmdSave_Click();
    // The error ends the program once through the platform hook rather than leaving the screen
    // usable.
    EXPECT_EQ(platform.programEnd->ended(), 1);
    EXPECT_EQ(platform.messages->last().title, "Application Error");
    // No stock-card row, no print row and an unchanged OnHand of 100 show that the whole save was
    // undone together.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = 'PARA500' AND LocationID = '20'")), 100);
}

TEST_P(frmUDEntrySaveTest, PrintSavesThenPrintsOneSlipAndCloses) {
    printToFiles();
    openShown();
    form->cmdPrintSave->click();
    QApplication::processEvents();
    // With no line discontinued, all three lines post under the number shown on opening.
    EXPECT_EQ(postedLines(QStringLiteral("00000001")).size(), 3);
    const QStringList jobs = printJobs();
    ASSERT_EQ(jobs.size(), 1);
    const QString text = jobText(jobs.first());
    // The slip's text must carry the number, the UD code, hospital number, the employee from SetUp
    // and a drug name.
    for (const char* expected : {"00000001", "UD", "H000001", "JOSE C. REYES", "CEFTRIAXONE"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(form->SlipPrinted);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(frmUDEntrySaveTest, PrintAfterARefusedSaveStaysOpenWithoutPrinting) {
    printToFiles();
    openShown();
    form->flexMSEntry->setTextMatrix(2, frmUDEntry::kColAmount, QStringLiteral("0.00"));
    form->cmdPrintSave_Click();
    EXPECT_EQ(platform.messages->last().title, "OOOPS!");
    EXPECT_TRUE(printJobs().isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->SlipPrinted);
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_P(frmUDEntrySaveTest, PrintBarcodePrintsTheShownNumbersSlipAndCloses) {
    printToFiles();
    openShown();
    form->DataSaved = true;  // no closing question in the way
    form->cmdPrintBarCode_Click();
    ASSERT_EQ(printJobs().size(), 1);
    EXPECT_TRUE(jobText(printJobs().first()).contains(QStringLiteral("00000001")));
    // The barcode command prints the slip for the number shown without posting any line.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    // SlipPrinted stays false because this print did not come through the save-and-print path.
    EXPECT_FALSE(form->SlipPrinted);
    EXPECT_FALSE(form->isVisible());
}

TEST_P(frmUDEntrySaveTest, PrintBarcodeWithoutAPrinterSaysSoAndStaysOpen) {
    printToFiles();
    // The report stays installed but output goes back to printers, of which the lookup below
    // reports none.
    report::setPrintFolder(QString());
    report::setInstalledPrinters([] { return QStringList(); });
    openShown();
    form->DataSaved = true;
    form->cmdPrintBarCode_Click();
    EXPECT_EQ(platform.messages->texts(),
              QStringList{"No printer is installed on this workstation: ChargeSlip was not printed."});
    EXPECT_EQ(platform.programEnd->ended(), 0);
    EXPECT_TRUE(form->isVisible());
    // Resets the printer lookup so later tests do not see a workstation without printers.
    report::setInstalledPrinters({});
}

} // namespace

// Instantiates the parameterized tests above, so each runs once per database engine.
QX_ON_BOTH_ENGINES(frmUDEntrySaveTest);

} // namespace qx::test
