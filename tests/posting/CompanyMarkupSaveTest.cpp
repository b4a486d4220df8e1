/*
 * Tests the company mark-up charge screens' Save and Print and Save, run once per database engine.
 * The fixture adds helpers that read posted rows back as pipe-joined strings, copy report files
 * into the program's Reports folder, point printing at a temporary folder, and mask dates in the
 * last printed slip. Each test opens the in-patient (ip) or out-patient (op) screen and enters
 * lines. It then clicks Save or Print and Save and checks the posted rows, the messages, the
 * print-outs and whether the screen was emptied.
 */
#include "CompanyMarkupFixture.h"
#include "PrintOuts.h"

#include "FailureInjection.h"
#include "SourceTree.h"
#include "platform/Values.h"
#include "charging/SlipPrinting.h"
#include "charging/TypeABDiscounts.h"
#include "platform/report/ReportPrinter.h"
#include "../platform/report/ReportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace qx::test {
namespace {

using S = CompanyMarkupScreen;

class CompanyMarkupSaveTest : public CompanyMarkupTest {
protected:
    // The print folder is process-wide, while printFolder is deleted with the fixture, so it is
    // reset here before the base tear-down.
    void TearDown() override {
        report::setPrintFolder(QString());
        CompanyMarkupTest::TearDown();
    }
    // Reads the first column of the first row as a 64-bit integer; the tests use it for COUNT(*)
    // and MAX queries.
    qint64 count(const QString& sql, const QVariantList& binds = {}) {
        return db().query(sql, binds).value(0).toLongLong();
    }
    // One string per row, its fields in select order joined by '|', for example "8080|9001" for
    // ItemID and VerifyID; no rows gives an empty list.
    QStringList rows(const QString& sql, const QVariantList& binds = {}) {
        QStringList out;
        for (Recordset r = db().query(sql, binds); !r.eof(); r.moveNext()) {
            QStringList values;
            for (int i = 0; i < r.fieldCount(); ++i)
                values << r.text(r.fieldName(i));
            out << values.join(u'|');
        }
        return out;
    }
    // Nulls become '' or '<null>', so an unverified line ("<null>") is told apart from an empty
    // id. Ordering by ItemID puts 1001 before 8080 whatever the grid order was.
    QStringList stockCard(const QString& slip) {
        return rows(QStringLiteral("SELECT HospNum, IdNum, ItemID, Quantity, DosageID, RequestByID, LocationID, RoomID, "
                                   "COALESCE(InOut, '') AS InOut, COALESCE(VerifyID, '<null>') AS VerifyID, "
                                   "COALESCE(Remarks, '') AS Remarks FROM tbInvStockCard WHERE RefNum = ? ORDER BY ItemID"),
                    {slip});
    }
    // Amounts go through FormatAmount, for example 3.94 or 80.00, while quantity and mark-up go
    // through Text, so 12.5 stays "12.5" and zero reads "0". Field 3 is ItemID and field 7 is
    // MarkUp, the positions read by EachLineRecordsTheMarkUpThatPricedIt.
    QStringList companyMeds(const QString& slip) {
        QStringList out;
        for (Recordset r = db().query(QStringLiteral("SELECT RefNum, HospNum, IDNum, ItemID, UnitPrice, Quantity, Amount, "
                                                     "MarkUp, ListCost, UserID FROM tbPharmaCompanyMeds WHERE RefNum = ? "
                                                     "ORDER BY ItemID"),
                                      {slip});
             !r.eof(); r.moveNext())
            out << QStringList{r.text(QStringLiteral("RefNum")), r.text(QStringLiteral("HospNum")),
                               r.text(QStringLiteral("IDNum")), r.text(QStringLiteral("ItemID")),
                               FormatAmount(r.number(QStringLiteral("UnitPrice"))),
                               Text(r.number(QStringLiteral("Quantity"))), FormatAmount(r.number(QStringLiteral("Amount"))),
                               Text(r.number(QStringLiteral("MarkUp"))), FormatAmount(r.number(QStringLiteral("ListCost"))),
                               r.text(QStringLiteral("UserID"))}
                       .join(u'|');
        return out;
    }
    // An ASSERT inside this void helper ends only the helper, not the calling test. The print
    // folder is set only after the copy succeeds.
    void shipReport(const QString& file) {
        QFile source(sourcePath(QStringLiteral("Reports/") + file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString path = QDir(platform.folders->program).filePath(QStringLiteral("Reports/") + file);
        // Creates the Reports folder under the program folder when it is not there yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile target(path);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        target.write(source.readAll());
        report::setPrintFolder(printFolder.path());
    }
    // The folder keeps print-outs across loop cases, so callers compare counts taken before and
    // after a click.
    int printOuts() { return int(QDir(printFolder.path()).entryList(QDir::Files).size()); }
    // The text of the last slip printed, its dates and times masked (the server's clock).
    QString lastPrintedText() {
        const QVector<report::PrintedJob> jobs = report::printedJobs();
        // No printed job gives an empty string, which cannot match a golden file.
        if (jobs.isEmpty())
            return QString();
        QString printed = printedGoldenText(jobs.last().file);
        // Matches a day/month/year date, optionally followed by hours and minutes, optional
        // seconds and AM or PM, so a whole timestamp collapses to one <date>.
        printed.replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d(:\\d\\d)?( [AP]M)?)?")),
                        QStringLiteral("<date>"));
        return printed;
    }
    // Receives the print-outs once shipReport has pointed printing here; it is removed with the
    // fixture.
    QTemporaryDir printFolder;
};

TEST_P(CompanyMarkupSaveTest, InPatientSavePostsStockCardCompanyLinesAndChoicesThenClears) {
    openIP();
    // With a 12.5 mark-up, 8080 (list cost 80.00) is priced 80 × 1.125 = 90.00, and 3 × 90 =
    // 270.00. 1001 (3.50) is priced 3.9375, shown as 3.94, and 12 × 3.9375 = 47.25.
    ip->txtMarkUp->setText(QStringLiteral("12.5"));
    line(*ip, 1, QStringLiteral("8080"), QStringLiteral("3"));
    // 12 units of 1001 exceed its 10 on hand, so the over-stock question is asked. The chosen
    // answer is logged with the on-hand count, as the check on tbPharmaOverStockLog shows.
    overStockAnswers(QStringLiteral("1"), QStringLiteral("Proceed With Transaction"));
    type(*ip, 2, S::colCode, QStringLiteral("1001"));
    type(*ip, 2, S::colDosage, QStringLiteral("QID"));
    type(*ip, 2, S::colRemarks, QStringLiteral("AFTER MEALS"));
    type(*ip, 2, S::colQuantity, QStringLiteral("12"));
    // Read before the save, because a successful save empties the screen.
    const QString shown = Trim(ip->lblPatInfo[5]->text());
    ip->cmdSave->click();
    EXPECT_EQ(stockCard(shown).join(u'\n').toStdString(),
              "H000001|1001|1001|12|QID|D001|20|301|I|<null>|AFTER MEALS\n"
              "H000001|1001|8080|3|TID|D001|20|301|I|<null>|");
    EXPECT_EQ(companyMeds(shown).join(u'\n').toStdString(),
              shown.toStdString() + "|H000001|1001|1001|3.94|12|47.25|12.5|3.50|1234\n" + shown.toStdString() +
                  "|H000001|1001|8080|90.00|3|270.00|12.5|80.00|1234");
    EXPECT_EQ(rows(QStringLiteral("SELECT Choice, ItemID, Quantity, OnHand FROM tbPharmaOverStockLog")),
              QStringList{"Proceed With Transaction|1001|12|10"});
    // A successful save empties the find box, the mark-up and the grid, and disables the grid.
    EXPECT_EQ(ip->txtFind->text(), "");
    EXPECT_EQ(ip->txtMarkUp->text(), "");
    EXPECT_EQ(at(*ip, 1, S::colCode), "");
    EXPECT_FALSE(ip->flexMSEntry->isEnabled());
    EXPECT_TRUE(ip->EntrySaved());
}

// The admission's bill closed after the look-up: the save asks the supervisor as the look-up
// would have; refused, nothing is posted; approved, the lines post under his id.
TEST_P(CompanyMarkupSaveTest, InPatientBillClosedSinceTheLookUpAsksTheSupervisor) {
    for (const bool approve : {false, true}) {
        SCOPED_TRACE(approve ? "approved" : "refused");
        // Bill left open while the screen looks the patient up, so the look-up itself passes.
        db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = NULL WHERE IDNum = '1001'"));
        openIP();
        ip->txtMarkUp->setText(QStringLiteral("12.5"));
        line(*ip, 1, QStringLiteral("8080"), QStringLiteral("3"));
        const QString shown = Trim(ip->lblPatInfo[5]->text());
        // Closing the bill after the look-up (yesterday by the server's clock) makes the save meet
        // a closed bill that the look-up did not.
        db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ? WHERE IDNum = '1001'"),
                     {db().serverNow().addDays(-1)});
        supervisorAnswers(approve);
        platform.messages->clear();
        ip->cmdSave->click();
        if (approve) {
            // The approved line is stamped with the supervisor's id as VerifyID.
            EXPECT_EQ(rows(QStringLiteral("SELECT ItemID, VerifyID FROM tbInvStockCard WHERE RefNum = ?"), {shown}),
                      QStringList{"8080|9001"})
                << platform.messages->texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(platform.messages->texts(),
                      QStringList{QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.")});
            EXPECT_EQ(rows(QStringLiteral("SELECT ItemID FROM tbInvStockCard")), QStringList());
        }
        // Closed so that the next round opens a fresh screen against the reset bill.
        ip->close();
    }
}

TEST_P(CompanyMarkupSaveTest, OutPatientSaveOfANewVisitAndTheApprovedSupervisor) {
    // A visit with open late charges of an earlier day, approved by a supervisor.
    addOutPatientVisit(db(), {.idNum = "5005E", .person = {.hospNum = "H000505", .lastName = "OLD"},
                              .accountNum = QStringLiteral("ACME")});
    // Cash-basis with late charges makes the save need a supervisor; 7007 approves it and becomes
    // the line's VerifyID.
    db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET CashBasisOnly = 1, LateCharges = 1 WHERE IDNum = '5005E'"));
    supervisorAnswers(true, QStringLiteral("7007"));
    openOP(QStringLiteral("5005E"));
    op->txtMarkUp->setText(QStringLiteral("0"));
    line(*op, 1, QStringLiteral("8080"), QStringLiteral("2"));
    TypeABDiscounts& d = *op->discounts();
    // A 20% type A rate on 2 × 80.00 = 160.00 gives a discount of 32.00 (AuxValue) and a posted
    // amount of 128.00.
    db().execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (20, 1, 0)"));
    d.LoadRates(db());
    d.chkTypeA->setChecked(true);
    d.cmdApplyA->click();
    const QString shown = Trim(op->lblChargeSlip->text());
    op->cmdSave->click();
    EXPECT_EQ(stockCard(shown), QStringList{"H000505|5005E|8080|2|TID|D001|20|OPD|O|7007|"});
    // AcctNum comes from the visit's account, ACME.
    EXPECT_EQ(rows(QStringLiteral("SELECT AuxValue, AcctNum FROM tbInvStockCard WHERE RefNum = ?"), {shown}),
              QStringList{"32.00|ACME"});
    EXPECT_EQ(companyMeds(shown), QStringList{shown + "|H000505|5005E|8080|80.00|2|128.00|0|80.00|1234"});

    // A master record without a visit: one real visit on every line, the record and the box.
    addOutPatientVisit(db(), {.idNum = "5002B", .person = {.hospNum = "H000202", .lastName = "SANTOS"}});
    // Only the master record is left, so the screen shows NEW and the save must create a real
    // visit.
    db().execute(QStringLiteral("DELETE FROM patient_data.tbOutPatient WHERE IDNum = '5002B'"));
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET MasterAccountCode = 'ACME' WHERE HospNum = 'H000202'"));
    pickVisit(QStringLiteral("H000202"), true);
    openOP(QStringLiteral("H000202"));
    ASSERT_EQ(op->txtHospNum->text(), "NEW");
    op->txtMarkUp->setText(QStringLiteral("0"));
    line(*op, 1, QStringLiteral("8080"), QStringLiteral("1"));
    line(*op, 2, QStringLiteral("1001"), QStringLiteral("1"));
    const QString newSlip = Trim(op->lblChargeSlip->text());
    op->cmdSave->click();
    const QStringList visits = rows(QStringLiteral("SELECT DISTINCT IdNum FROM tbInvStockCard WHERE RefNum = ?"), {newSlip});
    ASSERT_EQ(visits.size(), 1);
    // Every line must post under one visit id, and that id must not be the placeholder "NEWOPD".
    EXPECT_NE(visits.first(), "NEWOPD");
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT IDNum FROM tbPharmaCompanyMeds WHERE RefNum = ?"), {newSlip}), visits);
    EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(VerifyID, '<null>') FROM tbInvStockCard WHERE RefNum = ?"), {newSlip}),
              (QStringList{"<null>", "<null>"}))
        << "no approval was given for this patient";
}

TEST_P(CompanyMarkupSaveTest, AFailureAfterTheSecondLineLeavesNothingAndUsesNoNumber) {
    RefuseInserts(db(), QStringLiteral("tbPharmaCompanyMeds"), QStringLiteral("NEW.ItemID = '1003'"), true);
    openIP();
    ip->txtMarkUp->setText(QStringLiteral("0"));
    line(*ip, 1, QStringLiteral("8080"), QStringLiteral("1"));
    line(*ip, 2, QStringLiteral("1001"), QStringLiteral("1"));
    line(*ip, 3, QStringLiteral("1003"), QStringLiteral("1"));
    const QString shown = ip->lblPatInfo[5]->text();
    ip->cmdSave->click();
    EXPECT_EQ(platform.messages->last().icon(), vbCritical);
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("line refused")));
    // Both tables are empty, so the rows of the first two lines did not survive the refusal.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaCompanyMeds")), 0);
    // The grid is kept so that the user can save again.
    EXPECT_EQ(at(*ip, 3, S::colCode), "1003");
    EXPECT_FALSE(ip->EntrySaved());
    // The number shown is still the next one.
    RefuseInserts(db(), QStringLiteral("tbPharmaCompanyMeds"), QString(), false);
    ip->cmdSave->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {Trim(shown)}), 3);
}

TEST_P(CompanyMarkupSaveTest, NumberingSkipsAUsedNumberAndFollowsTheSite) {
    // Stock high enough that no over-stock question interrupts the saves.
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    struct Case { const char* site; bool switch22; bool taken; const char* slip; };
    // DEMO with the shown number already used posts under the next number, 00000002. QVH takes
    // user 1234's terminal counter 57 to make C000057M. DEMO with switch 22 on expects 1001-0001.
    const Case cases[] = {{"DEMO", false, true, "00000002"}, {"QVH", false, false, "C000057M"},
                          {"DEMO", true, false, "1001-0001"}};
    // The terminal counter row read by the QVH case.
    db().execute(QStringLiteral("INSERT INTO tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('1234', 57)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        gSiteCode = QString::fromLatin1(c.site);
        setPharmaSwitch(QStringLiteral("22"), c.switch22);
        openIP();
        // The shown number is taken after the screen opened, so the save itself has to notice it
        // and skip.
        if (c.taken)
            db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, LocationID, SummaryCode, "
                                        "TransDate) VALUES (?, '1003', '9999', '20', 'PH', ?)"),
                         {Trim(ip->lblPatInfo[5]->text()), db().serverNow()});
        ip->txtMarkUp->setText(QStringLiteral("0"));
        line(*ip, 1, QStringLiteral("8080"), QStringLiteral("1"));
        ip->cmdSave->click();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ? AND ItemID = '8080'"),
                        {QString::fromLatin1(c.slip)}),
                  1);
    }
}

TEST_P(CompanyMarkupSaveTest, PrintRefusalsAndNoSlipWithoutPosting) {
    shipReport(QStringLiteral("ChargeSlip.rpt"));
    openIP();
    ip->txtMarkUp->setText(QStringLiteral("0"));
    line(*ip, 1, QStringLiteral("8080"), QStringLiteral("1"));
    ip->txtDocCode->clear();
    // The button is enabled and its handler called directly, so the handler's own checks are what
    // is tested.
    ip->cmdPrintSave->setEnabled(true);
    ip->cmdPrintSave_Click();
    EXPECT_EQ(messages(), QStringList{"pls add requesting doctor.."});
    ip->txtDocCode->setText(QStringLiteral("D001"));
    // A code with no quantity or amount triggers the zero-value refusal.
    ip->flexMSEntry->setTextMatrix(2, S::colCode, QStringLiteral("1001"));
    platform.messages->clear();
    ip->cmdPrintSave_Click();
    EXPECT_EQ(messages(), QStringList{"Please check the quantity or amount of the entered items. Some entries have zero value!"});
    // A line that cannot be posted stops the print with the line named; nothing prints.
    ip->flexMSEntry->setTextMatrix(2, S::colQuantity, QStringLiteral("1"));
    ip->flexMSEntry->setTextMatrix(2, S::colAmount, QStringLiteral("3.50"));
    platform.messages->clear();
    ip->cmdPrintSave_Click();
    EXPECT_EQ(messages(), QStringList{"Line 2 (1001) has incomplete information.  Please check."});
    // Nothing printed, nothing posted and the grid kept, since the refusal comes before any
    // posting.
    EXPECT_EQ(printOuts(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_EQ(at(*ip, 1, S::colCode), "8080");
}

// Each line's record keeps the mark-up that priced it, not what the box holds at the save.
TEST_P(CompanyMarkupSaveTest, EachLineRecordsTheMarkUpThatPricedIt) {
    // No over-stock questions while lines are entered.
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    for (const bool outPatient : {false, true}) {
        SCOPED_TRACE(outPatient ? "out-patient" : "in-patient");
        CompanyMarkupScreen* screen = &openScreen(outPatient);
        const QString slip = Trim(outPatient ? op->lblChargeSlip->text() : ip->lblPatInfo[5]->text());
        // The mark-up changes between lines. The final 7 prices no line and must appear in no
        // record.
        screen->txtMarkUp->setText(QStringLiteral("12.5"));
        line(*screen, 1, QStringLiteral("8080"), QStringLiteral("1"));
        screen->txtMarkUp->setText(QStringLiteral("50"));
        line(*screen, 2, QStringLiteral("1001"), QStringLiteral("2"));
        screen->txtMarkUp->setText(QStringLiteral("7"));
        screen->cmdSave->click();
        QStringList markUps;
        for (const QString& record : companyMeds(slip))
            markUps << record.section(u'|', 3, 3) + u'=' + record.section(u'|', 7, 7);
        EXPECT_EQ(markUps.join(u',').toStdString(), "1001=50,8080=12.5");
    }
}

TEST_P(CompanyMarkupSaveTest, PrintCopiesPerScreenAndSite) {
    shipReport(QStringLiteral("ChargeSlip.rpt"));
    shipReport(QStringLiteral("OPDChargeSlip.rpt"));
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    struct Case { bool outPatient; const char* site; int stored; int copies; };
    // The in-patient slip prints once whatever is stored. The out-patient slip prints the stored
    // count on DEMO but 2 on ZMX, even with 3 stored.
    const Case cases[] = {{false, "DEMO", 3, 1}, {true, "DEMO", 1, 1}, {true, "DEMO", 3, 3}, {true, "ZMX", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outPatient ? "OP " : "IP ") + c.site + " " + std::to_string(c.stored));
        gSiteCode = QString::fromLatin1(c.site);
        // Stores the copy count that the screen reads when it prints.
        SaveChargeSlipCopies(QString::number(c.stored));
        CompanyMarkupScreen* screen = &openScreen(c.outPatient);
        screen->txtMarkUp->setText(QStringLiteral("0"));
        line(*screen, 1, QStringLiteral("8080"), QStringLiteral("1"));
        const int before = printOuts();
        screen->cmdPrintSave->click();
        EXPECT_EQ(printOuts() - before, c.copies);
        // The print ends by marking the slip printed and emptying the grid.
        EXPECT_TRUE(screen->SlipPrinted());
        EXPECT_EQ(at(*screen, 1, S::colCode), "");
    }
    // The out-patient slip's lines were staged under this workstation with their descriptions.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint WHERE UserID = 'HOST1' AND IdNum = '5001A' "
                                   "AND Description <> ''")),
              3);
}

// The slips as printed, on a fixed age (a birthday 56 years before the server's day).
TEST_P(CompanyMarkupSaveTest, PrintedSlipsAsTheirGoldenFiles) {
    shipReport(QStringLiteral("ChargeSlip.rpt"));
    shipReport(QStringLiteral("OPDChargeSlip.rpt"));
    gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
    gHospitalAddress = QStringLiteral("1 MAIN ST");
    gEmployeePosition = QStringLiteral("PHARMACIST");
    // The server clock is pinned so that slip times and the patient's age are fixed.
    db().pinClock(afternoonPrintMoment());
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = ?"),
                 {QDateTime(db().serverNow().date().addYears(-56), QTime(0, 0))});
    // Empties the job list so that the size checks below count only this test's slips.
    report::clearPrintedJobs();
    openIP();
    ip->txtMarkUp->setText(QStringLiteral("0"));
    line(*ip, 1, QStringLiteral("8080"), QStringLiteral("3"));
    line(*ip, 2, QStringLiteral("1001"), QStringLiteral("2"), QStringLiteral("QID"));
    ip->cmdPrintSave->click();
    ASSERT_EQ(report::printedJobs().size(), 1);
    report::test::expectGolden(QStringLiteral("../../../posting/golden/CompanyChargeSlip_Printed.txt"), lastPrintedText());

    openOP();
    op->txtMarkUp->setText(QStringLiteral("0"));
    line(*op, 1, QStringLiteral("8080"), QStringLiteral("2"));
    line(*op, 2, QStringLiteral("1001"), QStringLiteral("1"));
    op->cmdPrintSave->click();
    ASSERT_EQ(report::printedJobs().size(), 2);
    report::test::expectGolden(QStringLiteral("../../../posting/golden/CompanyOPDChargeSlip_Printed.txt"),
                               lastPrintedText());
    // Leaves no jobs behind for other tests.
    report::clearPrintedJobs();
}

// A slip that cannot be made or printed after the lines were posted is told once, plainly, with
// the number they stay posted under; the print ends as usual and the program goes on.
TEST_P(CompanyMarkupSaveTest, InPatientPrintFailuresAreToldAndThePostedLinesStay) {
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 1000"));
    struct Case {
        const char* name;
        bool shipped;      // the slip's report file is there
        bool printable;    // the print folder can take the slip
        const char* description;
    };
    const Case cases[] = {
        {"the slip's file is missing", false, true, "ChargeSlip.rpt does not exists."},
        {"the slip cannot be printed", true, false, "Could not start printing ChargeSlip"},
    };
    // A print folder that is a file takes no print-out.
    const QString blocked = QDir(printFolder.path()).filePath(QStringLiteral("blocked"));
    // A file at this path makes it unusable as a print folder.
    QFile(blocked).open(QIODevice::WriteOnly);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports is removed each round, so only the shipped case has ChargeSlip.rpt.
        QDir(QDir(platform.folders->program).filePath(QStringLiteral("Reports"))).removeRecursively();
        if (c.shipped)
            shipReport(QStringLiteral("ChargeSlip.rpt"));
        report::setPrintFolder(c.printable ? printFolder.path() : blocked);
        openIP();
        ip->txtMarkUp->setText(QStringLiteral("0"));
        line(*ip, 1, QStringLiteral("8080"), QStringLiteral("1"));
        const QString shown = Trim(ip->lblPatInfo[5]->text());
        platform.messages->clear();
        ip->cmdPrintSave->click();
        // Exactly one message box: the failure is told once and not again by the print's ending.
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        const auto& box = platform.messages->last();
        EXPECT_EQ(box.icon(), vbExclamation);
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Charge slip ") + shown +
                                        QStringLiteral(" was posted but could not be printed; reprint it from the "
                                                       "posted medicines.\n\n")))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QString::fromLatin1(c.description))) << box.text.toStdString();
        // The project's internal name must not appear in the box text shown to the user.
        EXPECT_FALSE(box.text.contains(QStringLiteral("prjQuillax"))) << box.text.toStdString();
        EXPECT_EQ(platform.programEnd->ended(), 0);
        // The single line stays posted under the shown number even though printing failed.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {shown}), 1);
        // The print ended as usual: the screen is emptied and prints no second time.
        EXPECT_EQ(Trim(ip->lblPatInfo[2]->text()), QString());
    }
}

// Instantiates every test above once for each database engine.
QX_ON_BOTH_ENGINES(CompanyMarkupSaveTest);

} // namespace
} // namespace qx::test
