/*
 * Tests posting from the out-patient screen. It checks what Save and Print & Save write to the
 * stock card, the print staging tables and the user log, and also covers the checks that refuse a
 * save, copy counts, the slip preview, new visits and a failed print. The fixture puts
 * PostingSaveTest over the items fixture, so lines are entered by keys with every look-up running.
 * twoLines gives 1001 with TID (quantity 3) and 1002 with QID (quantity 4). printToFiles routes
 * the slip report to files so printOuts can count print-outs. The charge-slip number is read
 * before saving because a successful save clears the screen.
 */
#include "SupervisorWindow.h"
#include "frmEntryOPItemsFixture.h"

#include "PostingSaveFixture.h"
#include "SlipPreview.h"
#include "platform/Values.h"
#include "charging/ChargeSlipRestage.h"
#include "charging/SlipPrinting.h"
#include "charging/TypeABDiscounts.h"
#include "shell/frmDeletePassword.h"

#include <QCheckBox>
#include <QLabel>

namespace qx::test {
namespace {

// Report of the out-patient charge slip that the tests route to files.
const QString kOutpatientSlip = QStringLiteral("OPDChargeSlip.rpt");

// Two complete lines of visit 5001A (doctor D001, account ACME), entered by keys.
class frmEntryOPSaveTest : public PostingSaveTest<frmEntryOPItemsTest> {
protected:
    // openOn also accepts a hospital number, which a test uses to reach a patient without a
    // current visit.
    void twoLines(const QString& visit = QStringLiteral("5001A")) {
        openOn(visit);
        enter(1, frmEntryOP::colCode, "1001");
        enter(1, frmEntryOP::colDosage, "TID");
        enter(2, frmEntryOP::colCode, "1002");
        enter(2, frmEntryOP::colDosage, "QID");
    }
};

TEST_P(frmEntryOPSaveTest, SaveAndPrintSavePostTheLinesUnderTheShownNumberLogAndReset) {
    printToFiles(kOutpatientSlip);
    struct Case {
        const char* name;
        int mode;
        const char* logWord;
        int printOuts;
        qint64 stagedDumpRows;
    };
    // Mode 0 is Save and 1 is Print & Save. Both stage two lines under the workstation, while only
    // printing adds one print-out and two dump rows under the user.
    const Case cases[] = {
        {"save", 0, "", 0, 0},
        {"print and save", 1, "", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On-hand is raised each pass so the second pass's quantities never exceed stock.
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 100"));
        twoLines();
        const QString shown = form->lblChargeSlip->text();
        const QString patient = form->lblPatInfo[0]->text();
        ASSERT_FALSE(shown.isEmpty());
        const int printedBefore = printOuts();
        (c.mode == 1 ? form->cmdPrintSave : form->cmdSave)->click();
        QStringList lines;
        for (Recordset r = db().query(QStringLiteral("SELECT HospNum, IdNum, ItemID, Quantity, UserID, DosageID, RequestByID, "
                                                     "LocationID, RoomID, InOut, COALESCE(VerifyID, '<null>') AS VerifyID, "
                                                     "isDirectTransaction, SummaryCode, Amount FROM tbInvStockCard "
                                                     "WHERE RefNum = ? ORDER BY ItemID"),
                                      {shown});
             !r.eof(); r.moveNext()) {
            QStringList values;
            for (const char* field : {"HospNum", "IdNum", "ItemID", "Quantity", "UserID", "DosageID", "RequestByID",
                                      "LocationID", "RoomID", "InOut", "VerifyID", "isDirectTransaction", "SummaryCode"})
                values << r.text(QString::fromLatin1(field));
            values << FormatAmount(r.number(QStringLiteral("Amount")));
            lines << values.join(u'|');
        }
        // Quantities 3 and 4 come from TID and QID, and amounts are 3 × 5.00 = 15.00 and 4 × 1.00
        // = 4.00. VerifyID is stored empty rather than null, since null would read as <null>.
        EXPECT_EQ(lines.join(u'\n').toStdString(), "H000101|5001A|1001|3|1234|TID|D001|20|OPD|O||0|PH|15.00\n"
                                                    "H000101|5001A|1002|4|1234|QID|D001|20|OPD|O||0|PH|4.00");
        // The posting's line; a print's outcome follows it.
        EXPECT_EQ(userLog().filter(QStringLiteral("Saved ")).constLast(), QStringLiteral("Saved ") +
                                                                               QString::fromLatin1(c.logWord) +
                                                                               "Request under Patient : " + patient +
                                                                               " | ChargeSlip# : " + shown);
        EXPECT_EQ(userLog().filter(QStringLiteral("Printed ")),
                  c.mode == 1 ? QStringList{"Printed Charge slip " + shown} : QStringList());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint WHERE UserID = 'HOST1' AND IdNum = '5001A' "
                                       "AND RefNum = ? AND Description <> ''"),
                        {shown}),
                  2) << "every line is staged under the workstation";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrintDump WHERE UserID = '1234' AND "
                                       "IdNum = '5001A' AND RefNum = ?"),
                        {shown}),
                  c.stagedDumpRows);
        EXPECT_EQ(printOuts() - printedBefore, c.printOuts);
        EXPECT_EQ(form->txtIDNum->text(), "");
        EXPECT_EQ(form->lblChargeSlip->text(), "");
        EXPECT_FALSE(form->grdItemList->isEnabled());
        EXPECT_EQ(form->grdItemList->textMatrix(1, frmEntryOP::colCode), "");
        // blnSaved stays true until the next visit is chosen, which clears it again.
        EXPECT_TRUE(form->blnSaved());
        // One advance: the visit is shown the next number.
        chooseVisit(*form, QStringLiteral("5001A"));
        EXPECT_NE(form->lblChargeSlip->text(), shown);
        EXPECT_FALSE(form->blnSaved());
    }
}

TEST_P(frmEntryOPSaveTest, PrintSaveStagesDescribedLinesWithTheSupervisorAndTheChoices) {
    printToFiles(kOutpatientSlip);
    // With validation on, the supervisor window answers 9001. That value is written as VerifyID on
    // both lines with isDirectTransaction 0 and kept in strVerifyID.
    gHasValidation = true;
    gSiteCode = QStringLiteral("JAWKC");
    answerSupervisorWindow(*platform.modal, db(), QStringLiteral("9001"));
    twoLines();
    overStockAnswers("1", "Proceed with Transaction");
    // Quantity 12 of 1002 against stock 10 is proceeded with, so the over-stock log gets one row:
    // the choice, quantity, on-hand and the user.
    enter(2, frmEntryOP::colQuantity, "12");
    const QString shown = form->lblChargeSlip->text();
    // Save(1) is Print & Save called directly; true means the lines were posted.
    ASSERT_TRUE(form->Save(1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ? AND VerifyID = '9001' "
                                   "AND isDirectTransaction = 0"),
                    {shown}),
              2);
    const Recordset log = db().query(QStringLiteral("SELECT Choice, ItemID, Quantity, OnHand, UserID FROM tbPharmaOverStockLog"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.text("Choice") + u'|' + log.text("ItemID") + u'|' + log.text("Quantity") + u'|' + log.text("OnHand") +
                  u'|' + log.text("UserID"),
              "Proceed with Transaction|1002|12|10|1234");
    const QString staged = QStringLiteral("SELECT ItemID || '|' || Description || '|' || CAST(Quantity AS INTEGER) FROM %1 "
                                          "WHERE UserID = ? AND IdNum = '5001A' AND RefNum = ? ORDER BY ItemID");
    // At JAWKC a staged line is described by the item description followed by the generic name in
    // parentheses. The workstation table and the user's dump table both get the same text.
    const QStringList described{"1001|PARACETAMOL 500 MG TABLET (PARACETAMOL)|3",
                                "1002|PARACETAMOL 500 MG CAP (AMOXICILLIN)|12"};
    EXPECT_EQ(column(staged.arg("tbPharmaChargePrint"), {"HOST1", shown}).join(u'\n').toStdString(),
              described.join(u'\n').toStdString());
    EXPECT_EQ(column(staged.arg("tbPharmaChargePrintDump"), {"1234", shown}).join(u'\n').toStdString(),
              described.join(u'\n').toStdString());
    EXPECT_EQ(printOuts(), 1);
    EXPECT_EQ(form->strVerifyID(), "9001");
    // At site QVH a line is described by the drug's own name.
    gSiteCode = QStringLiteral("QVH");
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    ASSERT_TRUE(drug.SearchDrug(QStringLiteral("1002")));
    EXPECT_EQ(StagedChargeDescription(drug).toStdString(), "AMOXICILLIN 500 MG CAP");
}

// Print & Save under switch 16 previews the shipped out-patient slip with the screen's header and
// the posted lines re-read and staged under the workstation, then prints its copy.
TEST_P(frmEntryOPSaveTest, PrintSaveShowsTheShippedSlipAsItsGoldenFiles) {
    printToFiles(kOutpatientSlip);
    setPharmaSwitch(QStringLiteral("16"), true);
    gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
    gHospitalAddress = QStringLiteral("1 MAIN ST");
    PreviewedSlip slip;
    capturePreviewedSlip(*platform.modal, slip);
    // The age shown is of today: a birthday 56 years ago keeps the reference still.
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = ? WHERE HospNum = 'H000101'"),
                 {QDateTime(db().serverNow().date().addYears(-56), QTime(0, 0))});
    twoLines();
    form->cmdPrintSave->click();
    EXPECT_EQ(slip.shown, 1);
    // The captured preview is compared with the stored golden files for the out-patient slip.
    expectSlipGolden(QStringLiteral("OPDChargeSlip"), slip);
    EXPECT_EQ(printOuts(), 1) << "closed without printing, the preview is followed by the copies";
}

TEST_P(frmEntryOPSaveTest, NewVisitLinesLandOnOneNewVisit) {
    // The visit row is added and then deleted, so the patient has no current visit and the screen
    // takes NEW. Saving creates exactly one visit, distinct from NEWOPD and owned by this patient,
    // which the stock card and both dump rows use.
    printToFiles(kOutpatientSlip);
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5002B"),
                              .person = {.hospNum = QStringLiteral("H000202"), .lastName = QStringLiteral("SANTOS"),
                                         .firstName = QStringLiteral("ANA"), .middleName = QString()}});
    db().execute(QStringLiteral("DELETE FROM patient_data.tbOutPatient WHERE IDNum = '5002B'"));
    pickVisit(QStringLiteral("H000202"), true);
    twoLines(QStringLiteral("H000202"));
    ASSERT_EQ(form->txtIDNum->text(), "NEW");
    const QString shown = form->lblChargeSlip->text();
    form->cmdPrintSave->click();
    const QStringList visits = column(QStringLiteral("SELECT DISTINCT IdNum FROM tbInvStockCard WHERE RefNum = ?"), {shown});
    ASSERT_EQ(visits.size(), 1);
    EXPECT_NE(visits[0], "NEWOPD");
    EXPECT_EQ(column(QStringLiteral("SELECT HospNum FROM patient_data.tbOutPatient WHERE IDNum = ?"), {visits[0]}),
              QStringList{"H000202"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrintDump WHERE IdNum = ? AND RefNum = ?"),
                    {visits[0], shown}),
              2);
    EXPECT_EQ(printOuts(), 1);
}

// A search given up after a new visit was taken leaves that new visit on the screen, and the save
// posts under it: never the new patient's number under the visit shown before.
TEST_P(frmEntryOPSaveTest, AGivenUpSearchKeepsTheNewVisitTheScreenShows) {
    printToFiles(kOutpatientSlip);
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5002B"),
                              .person = {.hospNum = QStringLiteral("H000202"), .lastName = QStringLiteral("SANTOS"),
                                         .firstName = QStringLiteral("ANA"), .middleName = QString()}});
    db().execute(QStringLiteral("DELETE FROM patient_data.tbOutPatient WHERE IDNum = '5002B'"));
    openOn(QStringLiteral("5001A"));
    pickVisit(QStringLiteral("H000202"), true);
    chooseVisit(*form, QStringLiteral("H000202"));
    ASSERT_EQ(form->txtIDNum->text(), "NEW");
    // "..." with the picker closed.
    pickVisit(QString(), false);
    form->cmdHospNum->click();
    QApplication::processEvents();
    // Closing the picker with nothing chosen leaves the new patient's hospital number on the
    // screen.
    ASSERT_EQ(Trim(form->lblPatInfo[1]->text()), "H000202");
    enter(1, frmEntryOP::colCode, "1001");
    enter(1, frmEntryOP::colDosage, "TID");
    const QString shown = form->lblChargeSlip->text();
    form->cmdSave->click();
    const QStringList lines =
        column(QStringLiteral("SELECT HospNum || '/' || IdNum FROM tbInvStockCard WHERE RefNum = ?"), {shown});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("H000202/")) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].endsWith("/5001A")) << lines[0].toStdString();
}

// The copies follow the site default: no copies dialog, at site ZMX always two.
TEST_P(frmEntryOPSaveTest, PrintSaveCopiesFollowTheSiteDefault) {
    printToFiles(kOutpatientSlip);
    struct Case { const char* site; const char* stored; int copies; };
    // DEMO prints the stored count, with 0 raised to 1, while ZMX always prints 2. No copies
    // dialog is shown in either case.
    const Case cases[] = {{"DEMO", "3", 3}, {"DEMO", "0", 1}, {"ZMX", "3", 2}, {"ZMX", "1", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " " + c.stored);
        gSiteCode = QString::fromLatin1(c.site);
        SaveChargeSlipCopies(QString::fromLatin1(c.stored));
        db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 100"));
        twoLines();
        const int before = printOuts();
        form->cmdPrintSave->click();
        EXPECT_EQ(printOuts() - before, c.copies);
        EXPECT_EQ(platform.modal->shown().count("qx::frmChargeSlipCopies"), 0);
    }
}

TEST_P(frmEntryOPSaveTest, ChecksRefuseAndWriteNothing) {
    // Each case enters two lines, breaks one rule, and expects Save(1) to return false with the
    // given box, no stock-card rows, no log and the screen untouched. In the S2 text, %1 stands
    // for the doctor label.
    db().execute(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) "
                                "VALUES ('DD', 'Dangerous Drugs')"));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString text;
    };
    const Case cases[] = {
        {"discount type ticked, answered No",
         [&] {
             form->discounts()->chkTypeA->setChecked(true);
             platform.messages->answer(vbNo);
         },
         "Please make sure than the discount rate was applied to the entries.  You can do this by clicking the APPLY "
         "button.  Do you wish to save your entries now?"},
        {"zero quantity", [&] { form->grdItemList->setTextMatrix(2, frmEntryOP::colQuantity, QStringLiteral("0")); },
         "Please check the quantity or amount of the entered items. Some entries have zero value!"},
        {"no S2 licence names the doctor of the visit",
         [&] {
             setPharmaSwitch(QStringLiteral("93"), true);
             db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = 'DD' WHERE ItemID = '1002'"));
             db().execute(QStringLiteral("UPDATE build_file.tbCoDoctor SET s2number = ' ' WHERE doctorid = 'D001'"));
         },
         "Please check S2Number and S2 Expiry of doctor: %1 on build file module. "},
        {"one line incomplete", [&] { form->grdItemList->setTextMatrix(2, frmEntryOP::colDosage, QString()); },
         "Line 2 (1002) has incomplete information.  Please check."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twoLines();
        platform.messages->clear();
        c.arrange();
        const QString doctor = form->lblDoctor->text();
        EXPECT_FALSE(form->Save(1));
        ASSERT_FALSE(platform.messages->boxes().empty());
        EXPECT_EQ(platform.messages->last().text, QString(c.text).replace(QStringLiteral("%1"), doctor));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
        EXPECT_TRUE(userLog().isEmpty());
        EXPECT_EQ(form->grdItemList->textMatrix(1, frmEntryOP::colCode), "1001") << "the screen keeps its lines";
        EXPECT_EQ(form->txtIDNum->text(), "5001A");
        // Switch 93 and the location ID are put back after each case so the next case starts with
        // the usual rules.
        setPharmaSwitch(QStringLiteral("93"), false);
        gLocationID = QStringLiteral("20");
    }
    // Yes goes on with the save.
    twoLines();
    form->discounts()->chkTypeA->setChecked(true);
    platform.messages->answer(vbYes);
    // Save(0), without printing, takes the queued Yes to the discount question and posts both
    // lines.
    EXPECT_TRUE(form->Save(0));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 2);
}

TEST_P(frmEntryOPSaveTest, APrintFailingAfterTheCommitIsToldAndTheLinesStayPosted) {
    // Here the print after the commit fails. Save(1) still returns true and both lines stay
    // posted. A box and a second log line report that the slip was posted but not printed.
    twoLines();
    const QString shown = form->lblChargeSlip->text();
    const QString patient = form->lblPatInfo[0]->text().trimmed();
    platform.messages->clear();
    EXPECT_TRUE(form->Save(1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {shown}), 2);
    ASSERT_FALSE(platform.messages->boxes().empty());
    EXPECT_TRUE(platform.messages->last().text.startsWith(
        "Charge slip " + shown + " was posted but could not be printed; reprint it from the posted medicines."));
    EXPECT_EQ(userLog(), (QStringList{"Saved Request under Patient : " + patient + " | ChargeSlip# : " + shown,
                                      "Charge slip " + shown + " was posted but not printed"}));
}

QX_ON_BOTH_ENGINES(frmEntryOPSaveTest);

} // namespace
} // namespace qx::test
