/*
 * Tests saving charges from the in-patient manual posting screen: the stock card rows written
 * under the slip number the banner shows, the user log lines, checks that refuse and write
 * nothing, bills closed or patients cleared after the look-up, slip numbering per site and switch
 * 22, and whose rights govern a save after a workstation hand-over. Most tests start from
 * twoLines, which loads admission 1001 and keys two lines. They then press Save or Print & Save
 * and read the results back from the database and the user log. Each TEST_P is instantiated
 * through QX_ON_BOTH_ENGINES.
 */
#include "SupervisorWindow.h"
#include "frmEntryItemsFixture.h"

#include "PostingSaveFixture.h"
#include "SlipPreview.h"

#include "shell/WorkingEmployee.h"
#include "shell/frmLogOff.h"

#include <QCheckBox>
#include <QLineEdit>

namespace qx::test {
namespace {

// Report file that printToFiles captures, letting tests count printouts and compare the previewed
// slip.
const QString kInpatientSlip = QStringLiteral("ChargeSlip.rpt");

// Two complete lines for admission 1001 (doctor D001, room 301), entered by keys.
class frmEntrySaveTest : public PostingSaveTest<frmEntryItemsTest> {
protected:
    // No quantity is keyed; the saved rows carry 3 for the TID line and 4 for the QID line, the
    // quantities the screen fills in itself.
    void twoLines() {
        openOn();
        enter(1, frmEntry::colCode, "1001");
        enter(1, frmEntry::colDosage, "TID");
        enter(1, frmEntry::colRemarks, "AFTER MEALS");
        enter(2, frmEntry::colCode, "1002");
        enter(2, frmEntry::colDosage, "QID");
    }
    // Counts every stock card row, so a refused save must leave zero and foreign rows count too.
    qint64 stockCardLines() { return count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")); }
};

TEST_P(frmEntrySaveTest, SavePostsTheLinesUnderTheShownNumberAndResets) {
    twoLines();
    // Banner label 5 holds the charge slip number the save must use as RefNum.
    const QString shown = form->lblPatInfo[5]->text();
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_TRUE(form->cmdSave->isEnabled());
    form->cmdSave->click();
    // Ordered by ItemID so the two rows compare in a fixed order.
    const Recordset rs = db().query(
        QStringLiteral("SELECT HospNum, IdNum, ItemID, Quantity, Amount, UserID, DosageID, RequestByID, LocationID, "
                       "RoomID, Remarks, COALESCE(VerifyID, '') AS VerifyID, isDirectTransaction, SummaryCode "
                       "FROM tbInvStockCard WHERE RefNum = ? ORDER BY ItemID"),
        {shown});
    QStringList lines;
    for (Recordset r = rs; !r.eof(); r.moveNext()) {
        QStringList values;
        for (const char* field : {"HospNum", "IdNum", "ItemID", "Quantity", "UserID", "DosageID", "RequestByID",
                                  "LocationID", "RoomID", "Remarks", "VerifyID", "isDirectTransaction", "SummaryCode"})
            values << r.text(QString::fromLatin1(field));
        // Amount is read as a number and formatted, so engines returning different numeric text
        // still compare equal.
        values << FormatAmount(r.number(QStringLiteral("Amount")));
        lines << values.join(u'|');
    }
    // 15.75 is 3 × 5.25 for item 1001 and 4.00 is 4 × 1.00 for item 1002; VerifyID is empty
    // because no supervisor was involved.
    EXPECT_EQ(lines, (QStringList{"H000001|1001|1001|3|1234|TID|D001|20|301|AFTER MEALS||0|PH|15.75",
                                  "H000001|1001|1002|4|1234|QID|D001|20|301|||0|PH|4.00"}));
    // Item 1001 is left with 7 on hand at location 20 after its 3 units are taken.
    EXPECT_EQ(count(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = '1001' AND LocationID = '20'")), 7);
    // A plain save writes the program's line: its slip, its patient and its screen.
    EXPECT_EQ(userLog(), QStringList{"Saved charge slip " + shown + " of DELA CRUZ, JUAN SANTOS (Manual Posting ( IN-PATIENT ))"});
    // After the save the screen resets: find box cleared, grid locked and emptied.
    EXPECT_EQ(form->txtFind->text(), "");
    EXPECT_FALSE(form->grdItemList->isEnabled());
    EXPECT_EQ(form->grdItemList->textMatrix(1, frmEntry::colCode), "");
    // One advance: the next patient is shown the next number.
    find(*form, QStringLiteral("1001"));
    EXPECT_NE(form->lblPatInfo[5]->text(), shown);
}

// The price-change dialog closed without Proceed leaves the line as it was; the save posts what
// the line shows.
TEST_P(frmEntrySaveTest, PriceChangeClosedWithoutProceedChangesNothing) {
    // Enables the price dialog opened by double-clicking a line's amount.
    gAllowPriceChange = true;
    struct Case {
        const char* name;
        QStringList answers;  // new price to proceed with, or "" to close the dialog
        const char* unitPrice;
        const char* amount;
    };
    const Case cases[] = {
        {"proceeded", {"6"}, "6.00", "18.00"},
        {"closed", {""}, "5.25", "15.75"},
        {"proceeded, then closed", {"6", ""}, "6.00", "18.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openOn();
        enter(1, frmEntry::colCode, "1001");
        enter(1, frmEntry::colDosage, "TID");
        QStringList answers = c.answers;
        // Each dialog shown consumes the next answer; an empty answer closes the dialog without
        // Proceed.
        platform.modal->onShow<frmPriceInOut>([&answers](frmPriceInOut& w) {
            const QString price = answers.takeFirst();
            if (price.isEmpty()) {
                w.close();
                return;
            }
            w.txtNewPrice->setText(price);
            w.imgProceed_Click();
        });
        for (int i = 0; i < c.answers.size(); ++i) {
            form->grdItemList->setRow(1);
            form->grdItemList->setCol(frmEntry::colAmount);
            form->grdItemList_DblClick();
        }
        // "proceeded, then closed" keeps the 6.00 from the first dialog, giving 3 × 6 = 18.00;
        // closing alone leaves 5.25 and 15.75.
        EXPECT_EQ(form->grdItemList->textMatrix(1, frmEntry::colUnitPrice), c.unitPrice);
        EXPECT_EQ(form->grdItemList->textMatrix(1, frmEntry::colAmount), c.amount);
        const QString shown = form->lblPatInfo[5]->text();
        form->cmdSave->click();
        const Recordset rs = db().query(QStringLiteral("SELECT Amount FROM tbInvStockCard WHERE RefNum = ?"), {shown});
        // The saved amount equals what the line displayed.
        EXPECT_EQ(FormatAmount(rs.number(QStringLiteral("Amount"))), c.amount);
    }
}

// The bill is closed from another workstation after the admission was loaded: the save asks the
// supervisor, as the look-up would have, and posts only with his approval, under his id; a
// clearance since the load is refused inside the save.
TEST_P(frmEntrySaveTest, AnAccountClosedSinceTheLookUpAsksOrRefusesAsTheLookUpWould) {
    // Server time is used so both engines see the change as already past.
    const QDateTime yesterday = db().serverNow().addDays(-1);
    struct Case {
        const char* change;
        const char* approver;  // "": the approval is cancelled
        const char* told;      // "": posted
        int approvalsAsked;
    };
    const Case cases[] = {
        {"bill closed", "", "Patient bill is closed.  You are not allowed to enter charges.", 1},
        {"bill closed", "9001", "", 1},
        {"cleared", "", "The Patient is already cleared.  Please verify with Billing section.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.change) + " " + c.approver);
        // Each row starts with an open bill, no discharge notice and an empty stock card, because
        // the previous row changed them.
        db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = NULL WHERE IDNum = '1001'"));
        db().execute(QStringLiteral("DELETE FROM patient_data.tbDischargeNotice"));
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        twoLines();
        const QString shown = form->lblPatInfo[5]->text();
        // The bill is closed, or the patient cleared, only after twoLines, so the look-up saw an
        // open account and only the save can notice.
        if (QString::fromLatin1(c.change) == QLatin1String("cleared"))
            db().execute(QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, "
                                        "ClearDate) VALUES ('1001', 'PH', ?, ?)"),
                         {yesterday, yesterday});
        else
            db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IDNum = '1001'"),
                         {yesterday});
        int asked = 0;
        // The approver exists only when the row names one; the row with an empty approver stands
        // for a cancelled approval.
        if (*c.approver)
            addSupervisor(db(), QString::fromLatin1(c.approver));
        platform.modal->onShow<frmDeletePassword>([&](frmDeletePassword& w) {
            ++asked;
            typeSupervisorCredentials(w, QString::fromLatin1(c.approver));
        });
        platform.messages->clear();
        form->cmdSave->click();
        // A closed bill asks for approval once; a clearance is refused without asking.
        EXPECT_EQ(asked, c.approvalsAsked);
        if (*c.told) {
            EXPECT_EQ(platform.messages->texts(), QStringList{QString::fromLatin1(c.told)});
            EXPECT_EQ(stockCardLines(), 0);
        } else {
            // With approval both lines post, stamped with the approver's id.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ? AND VerifyID = ?"),
                            {shown, QString::fromLatin1(c.approver)}),
                      2);
        }
    }
}

// A closed bill approved by a supervisor when the admission was found: the slip names him, and
// only this patient's slips do.
TEST_P(frmEntrySaveTest, TheSupervisorWhoApprovedTheClosedBillAtTheLookUpIsOnItsSlipsOnly) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .person = {.hospNum = QStringLiteral("H000002")}});
    // Here the bill is closed before the look-up, so twoLines' search asks for the supervisor
    // once.
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IDNum = '1001'"),
                 {db().serverNow().addDays(-1)});
    addSupervisor(db(), QStringLiteral("9001"));
    int asked = 0;
    platform.modal->onShow<frmDeletePassword>([&](frmDeletePassword& w) {
        ++asked;
        typeSupervisorCredentials(w, QStringLiteral("9001"));
    });
    twoLines();
    ASSERT_EQ(asked, 1);
    const QString approved = form->lblPatInfo[5]->text();
    form->cmdSave->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ? AND VerifyID = '9001'"), {approved}), 2);

    // Patient 1002 has an open bill: no further approval is asked and the line carries no
    // VerifyID, so the earlier approval does not carry over to another patient.
    find(*form, QStringLiteral("1002"));
    enter(1, frmEntry::colCode, "1001");
    enter(1, frmEntry::colDosage, "TID");
    const QString plain = form->lblPatInfo[5]->text();
    form->cmdSave->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ? AND COALESCE(VerifyID, '') = ''"),
                    {plain}),
              1);
}

TEST_P(frmEntrySaveTest, PrintSaveLogsStagesAndPrintsWithTheSupervisorAndTheChoices) {
    printToFiles(kInpatientSlip);
    // Validation makes the save ask a supervisor, answered below with 9001.
    gHasValidation = true;
    gSiteCode = QStringLiteral("JAWKC");
    answerSupervisorWindow(*platform.modal, db(), QStringLiteral("9001"));
    twoLines();
    overStockAnswers("1", "Proceed with Transaction");
    enter(2, frmEntry::colQuantity, "12");
    const QString shown = form->lblPatInfo[5]->text();
    form->cmdPrintSave->click();
    // Print & Save logs a save line worded differently from plain Save, followed by a print line.
    EXPECT_EQ(userLog(), (QStringList{"Saved Request Under Patient : DELA CRUZ, JUAN SANTOS |  ChargeSlip# : " + shown,
                                      "Printed Charge slip " + shown}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = '%1' AND VerifyID = '9001' "
                                   "AND isDirectTransaction = 0").arg(shown)),
              2);
    const Recordset log = db().query(QStringLiteral("SELECT Choice, ItemID, Quantity, OnHand, UserID FROM tbPharmaOverStockLog"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.text("Choice") + u'|' + log.text("ItemID") + u'|' + log.text("Quantity") + u'|' +
                  log.text("OnHand") + u'|' + log.text("UserID"),
              "Proceed with Transaction|1002|12|10|1234");
    // Both lines are staged for printing under the workstation and the admission before the one
    // printout.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint WHERE UserID = 'HOST1' AND IdNum = '1001' "
                                   "AND RefNum = '%1'").arg(shown)),
              2);
    EXPECT_EQ(printOuts(), 1);
    // The approving supervisor stays on the form after the save.
    EXPECT_EQ(form->strVerifyID(), "9001");
}

// Print & Save under switch 16 previews the shipped slip with the screen's header and the lines
// staged under the workstation, then prints its copy.
TEST_P(frmEntrySaveTest, PrintSaveShowsTheShippedSlipAsItsGoldenFiles) {
    printToFiles(kInpatientSlip);
    setPharmaSwitch(QStringLiteral("16"), true);
    gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
    gHospitalAddress = QStringLiteral("1 MAIN ST");
    PreviewedSlip slip;
    capturePreviewedSlip(*platform.modal, slip);
    // The age shown is of today: a birthday 56 years ago keeps the reference still.
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = ? WHERE HospNum = 'H000001'"),
                 {QDateTime(db().serverNow().date().addYears(-56), QTime(0, 0))});
    twoLines();
    form->cmdPrintSave->click();
    EXPECT_EQ(slip.shown, 1);
    expectSlipGolden(QStringLiteral("ChargeSlip"), slip);
    // The message explains the expectation when the preview closes without printing.
    EXPECT_EQ(printOuts(), 1) << "closed without printing, the preview is followed by the copies";
}

TEST_P(frmEntrySaveTest, ChecksRefuseAndWriteNothing) {
    // Adds the classification the S2 licence row assigns to item 1002.
    db().execute(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) "
                                "VALUES ('DD', 'Dangerous Drugs')"));
    struct Case {
        const char* name;
        // Runs after twoLines to break one rule before Print & Save is clicked.
        std::function<void()> arrange;
        QString text;
        int icon;
        QString title;
    };
    const Case cases[] = {
        {"zero quantity", [&] { form->grdItemList->setTextMatrix(2, frmEntry::colQuantity, QStringLiteral("0")); },
         "Please check the quantity or amount of the entered items. Some entries have zero value!", vbCritical,
         "WARNING"},
        {"no supervisor",
         [&] {
             gHasValidation = true;
             // Closing the supervisor window without credentials refuses the save as an invalid
             // password.
             platform.modal->onShow<frmDeletePassword>([](frmDeletePassword& w) { w.close(); });
         },
         "Invalid Password.", vbInformation, "MESSAGE"},
        {"no S2 licence",
         [&] {
             // Switch 93 checks S2 licences: with 1002 classed as a dangerous drug and the
             // doctor's s2number blank, the save is refused.
             setPharmaSwitch(QStringLiteral("93"), true);
             db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = 'DD' WHERE ItemID = '1002'"));
             db().execute(QStringLiteral("UPDATE build_file.tbCoDoctor SET s2number = ' ' WHERE doctorid = 'D001'"));
         },
         "Please check S2Number and S2 Expiry of doctor: %1 on build file module. ", vbInformation, "Quillax"},
        {"nothing complete",
         [&] {
             for (int row : {1, 2})
                 form->grdItemList->setTextMatrix(row, frmEntry::colDosage, QString());
         },
         "Entries has incomplete information.  Please check.", vbExclamation, "Quillax"},
        {"one line incomplete", [&] { form->grdItemList->setTextMatrix(2, frmEntry::colDosage, QString()); },
         "Line 2 (1002) has incomplete information.  Please check.", vbExclamation, "Quillax"},
        {"item gone from the location",
         [&] { db().execute(QStringLiteral("DELETE FROM tbInvMaster WHERE ItemID = '1002'")); },
         "Line 2 (1002) is no longer found at this location.  Please check.", vbExclamation, "Quillax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        twoLines();
        c.arrange();
        // Banner label 3 holds the doctor whose name replaces %1 in the S2 message.
        const QString doctor = form->lblPatInfo[3]->text();
        platform.messages->clear();
        // The handler is called directly; each refusal must show its own text, icon and title.
        form->cmdPrintSave_Click();
        ASSERT_FALSE(platform.messages->boxes().empty());
        EXPECT_EQ(platform.messages->last().text, QString(c.text).replace(QStringLiteral("%1"), doctor));
        EXPECT_EQ(platform.messages->last().icon(), c.icon);
        EXPECT_EQ(platform.messages->last().title, c.title);
        // A refused save writes no stock rows, logs nothing and keeps both the lines and the find
        // box.
        EXPECT_EQ(stockCardLines(), 0);
        EXPECT_TRUE(userLog().isEmpty());
        EXPECT_EQ(form->grdItemList->textMatrix(1, frmEntry::colCode), "1001") << "the screen keeps its lines";
        EXPECT_EQ(form->txtFind->text(), "1001");
        // Restore the settings the rows may have changed so the next row starts from the defaults.
        resetHospitalSettings();
        setPharmaSwitch(QStringLiteral("93"), false);
        gLocationID = QStringLiteral("20");
    }
}

TEST_P(frmEntrySaveTest, NumberTakenMeanwhileAndTheSeriesOfTheSite) {
    // Ample stock keeps the repeated saves below from triggering over-stock prompts.
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    twoLines();
    const QString shown = form->lblPatInfo[5]->text();
    // Another workstation posts under the number shown.
    db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, LocationID, SummaryCode, TransDate) "
                                "VALUES (?, '1003', '9999', '20', 'PH', ?)"),
                 {shown, db().serverNow()});
    ASSERT_TRUE(form->Save(0));
    const QString used = form->lblPatInfo[5]->text();
    EXPECT_NE(used, shown);
    // Saved lines are marked "P" in the posted column.
    EXPECT_EQ(form->grdItemList->textMatrix(1, frmEntry::colPosted), "P");
    EXPECT_EQ(form->grdItemList->textMatrix(2, frmEntry::colPosted), "P");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = '%1'").arg(used)), 2);
    // Posted lines are never posted again.
    ASSERT_TRUE(form->Save(0));
    // The second save adds nothing: the total stays the two saved rows plus the foreign one.
    EXPECT_EQ(stockCardLines(), 3);

    struct Case { const char* site; bool switch22; const char* counterRow; const char* slip; };
    const Case cases[] = {
        {"QVH", false, nullptr, "C000001M"},
        {"QVH", false, "57", "C000057M"},
        {"DEMO", true, nullptr, "1001-0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        gSiteCode = QString::fromLatin1(c.site);
        setPharmaSwitch(QStringLiteral("22"), c.switch22);
        // The counter is emptied per row so only that row's counter value can apply.
        db().execute(QStringLiteral("DELETE FROM tbChargeSlipTerminal"));
        if (c.counterRow)
            db().execute(QStringLiteral("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1234', ?)"),
                         {QString::fromLatin1(c.counterRow)});
        twoLines();
        ASSERT_TRUE(form->Save(0));
        EXPECT_EQ(form->lblPatInfo[5]->text(), c.slip);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = '%1'").arg(c.slip)), 2);
    }
}

// The box edited after the load (typed over, a picker cancelled, or left) never redirects the
// save: the lines, the switch-22 series, the staged slip rows and the posted list stay on the
// admission the banner shows, and the box returns to it.
TEST_P(frmEntrySaveTest, SaveAndSlipStayOnTheLoadedAdmissionWhateverTheBoxHolds) {
    printToFiles(kInpatientSlip);
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1005"), .person = {.hospNum = QStringLiteral("H000005")}});
    setPharmaSwitch(QStringLiteral("22"), true);
    twoLines();
    // A name typed and its picker cancelled puts the box back on the patient shown.
    admissions->choice = QString();
    find(*form, QStringLiteral("SANTOS"));
    EXPECT_EQ(form->txtFind->text(), "1001");
    // Leaving an edited box for the grid puts it back too; the find button keeps what was typed.
    form->txtFind->setFocus();
    form->txtFind->selectAll();
    typeText(form->txtFind, QStringLiteral("1005"));
    // Moving to the find button keeps the typed text so pressing it can search.
    form->cmdFind->setFocus();
    EXPECT_EQ(form->txtFind->text(), "1005");
    form->txtFind->setFocus();
    // Moving on to the grid without searching restores the loaded admission's number.
    form->grdItemList->setFocus();
    EXPECT_EQ(form->txtFind->text(), "1001");
    // So does leaving the find button for the grid without pressing it.
    form->txtFind->setFocus();
    form->txtFind->selectAll();
    typeText(form->txtFind, QStringLiteral("1005"));
    form->cmdFind->setFocus();
    form->grdItemList->setFocus();
    EXPECT_EQ(form->txtFind->text(), "1001");

    // Typed over with the focus still in the box, the save posts for the banner's admission.
    form->txtFind->setFocus();
    form->txtFind->selectAll();
    typeText(form->txtFind, QStringLiteral("1005"));
    // The box still reads 1005 when Print & Save is clicked, yet everything is written for 1001.
    form->cmdPrintSave->click();
    // Exactly one slip, admission and hospital number appear across all posted rows.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT RefNum || '|' || IdNum || '|' || HospNum FROM tbInvStockCard")),
              QStringList{"1001-0001|1001|H000001"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint WHERE UserID = 'HOST1' AND IdNum = '1001' "
                                   "AND RefNum = '1001-0001'")),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint WHERE IdNum = '1005'")), 0);
    EXPECT_EQ(printOuts(), 1);
}

TEST_P(frmEntrySaveTest, CancelledLineIsLoggedOnTheScreenAsOpened) {
    twoLines();
    // Confirms the clear-row question.
    platform.messages->answer(vbYes);
    openEditorAt(*form->chargeGrid(), 2, frmEntry::colCode);
    form->cmdClearRow_Click();
    EXPECT_EQ(form->grdItemList->textMatrix(2, frmEntry::colCode), "");
    EXPECT_EQ(userLog(), (QStringList{"Cancelled Request ItemID# : 1002 | Under Patient : DELA CRUZ, JUAN SANTOS"}));
}

// The chief pharmacist opened the screen and the workstation locked: whoever unlocks saves the
// lines only with the right to post by hand; having opened the screen himself is no right.
TEST_P(frmEntrySaveTest, AfterAHandOverSaveAsksTheRightOfTheEmployeeWorking) {
    addPharmacyEmployee(db(), QStringLiteral("1234"), QStringLiteral("CHIEF"), QStringLiteral("MARIA"), QStringLiteral("SANTOS"));
    addPharmacyEmployee(db(), QStringLiteral("1002"), QStringLiteral("PHARMA2"), QStringLiteral("ANA"), QStringLiteral("GARCIA"));
    addPharmacyEmployee(db(), QStringLiteral("1001"), QStringLiteral("PHARMA1"), QStringLiteral("JOSE"), QStringLiteral("REYES"));
    addPharmacyEmployee(db(), QStringLiteral("1003"), QStringLiteral("PHARMA3"), QStringLiteral("PEDRO"), QStringLiteral("MENDOZA"));
    // 1001 and 1002 are given different rights strings; per the case comments, only 1001's
    // includes manual posting.
    savePharmacyRights(db(), QStringLiteral("1001"), QStringLiteral("100000000"));
    savePharmacyRights(db(), QStringLiteral("1002"), QStringLiteral("011111111"));
    struct Case { const char* employee; const char* password; bool posts; };
    const Case cases[] = {
        {"1002", "PHARMA2", false},  // every right but manual posting
        {"1001", "PHARMA1", true},
        {"1234", "CHIEF", true},  // he holds the right
        {"1003", "PHARMA3", false},  // no rights row
    };
    for (const Case& c : cases) {
        const QString employee = QString::fromLatin1(c.employee);
        // Each row restarts as the chief, because the previous unlock changed the working
        // employee.
        gEmployeeCode = QStringLiteral("1234");
        twoLines();
        // The lock dialog is answered with the row's employee, who unlocks the workstation.
        platform.modal->onShow<frmLogOff>([&](frmLogOff& lock) {
            lock.txtEmplNo->setText(employee);
            lock.txtPassword->setText(QString::fromLatin1(c.password));
            lock.Image1_Click();
        });
        // Locking over the open screen hands the workstation to that employee before the save.
        frmLogOff::Default().Lock(*form);
        ASSERT_EQ(gEmployeeCode, employee);
        platform.messages->clear();
        form->cmdSave->click();
        // The rows are counted under the unlocking employee's id, which is the one the save
        // records.
        const qint64 posted = count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE UserID = ?"), {employee});
        EXPECT_EQ(posted, c.posts ? 2 : 0) << c.employee;
        if (!c.posts) {
            EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Unauthorized Access...")});
            // A refused save keeps the lines on the screen.
            EXPECT_EQ(cell(1, frmEntry::colCode), QStringLiteral("1001")) << "the lines stay for the one who opened it";
        }
    }
    // 1001 and 1234 each post two lines, giving four in all.
    EXPECT_EQ(stockCardLines(), 4);
    // The lock dialog is a shared default instance, so its entered state is reset for later tests.
    frmLogOff::Default().setEntered(false);
}

QX_ON_BOTH_ENGINES(frmEntrySaveTest);

} // namespace
} // namespace qx::test
