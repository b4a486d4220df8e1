// A print that fails after a save committed, on every screen that saves and then prints: told once,
// plainly, naming what was posted and where to reprint it; the save stays, what it saved is no
// longer on screen for a second Save to post again, and the program goes on.
#include "PostReturnFixture.h"
#include "ReturnScreenFixture.h"
#include "Builders.h"
#include "ConcurrentSaves.h"
#include "cash/CashEntryFixture.h"
#include "cash/CashReplaceFixture.h"
#include "cash/CashSaleFixture.h"
#include "cash/ReturnCashFixture.h"
#include "posting/CompanyMarkupFixture.h"
#include "posting/PostingSaveFixture.h"
#include "posting/frmEmployeeSaveFixture.h"
#include "posting/frmEntryItemsFixture.h"
#include "prescriptions/frmCommEntryPresFixture.h"
#include "requests/frmCommEntryOPFixture.h"
#include "requests/RequestServingFixture.h"
#include "requests/frmUDEntryFixture.h"
#include "shell/ReportOpeningFixture.h"

#include "SourceTree.h"
#include "cash/frmSurcharge.h"
#include "returns/frmListPostedCash.h"
#include "charging/frmChargeslip.h"
#include "platform/report/ReportPrinter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

namespace qx::test {
namespace {

// What one screen's save and print left: the boxes shown, the number named, and what stayed.
struct PrintFailureOutcome {
    // Filled by pressAgain, before the extra presses, or else by run after act from every message
    // the platform showed. The tests count the expected text in it and compare its last entry.
    QStringList boxes;
    // The slip, memo, receipt or advise number the screen posted, read back from the database by
    // act. The save-and-print table needs it non-empty and expects it in the message and in the
    // first user-log line.
    QString number;
    // Rows carrying that number in the table the screen saves to. The save-and-print table needs
    // at least one; the prescription table counts request rows whose quantity became 3 and needs
    // exactly one.
    qint64 postedRows = 0;
    // All rows of tbInvUserLog after act, compared with the case's own count of one or two.
    qint64 userLogLines = 0;
    QStringList userLog;        // "employee|activity" of each line
    // Read after act, because a screen's act may switch the employee, as AssessmentPrint does with
    // E001. Every log line must start with it.
    QString workingEmployee;
    // How often the scripted platform saw the program end; every case needs zero, so the program
    // goes on after the failure.
    int programEnds = 0;
    // Stays 0 for screens whose act never calls pressAgain.
    qint64 postedAgain = 0;  // rows the screen's Save and Save & Print posted after the failure
    // Filled only when ReceiptReprint runs reprintReceipt after the screen's act.
    QStringList reprinted;   // what printing it again from where the message names gave
    QStringList reprintLog;  // the user log's lines of that reprint
};

// A screen's own fixture, set up and torn down inside the table's test, with no printer installed.
template <class Fixture>
class WithoutPrinter : public Fixture {
public:
    // TestBody is pure in ::testing::Test, so it must be defined before an instance can be built.
    // The table test drives SetUp, act and TearDown itself through run.
    void TestBody() override {}
    // Builds one screen's outcome inside the running table test. The outcome stays empty when the
    // fixture's SetUp skips or fails fatally, and TearDown runs in every case.
    PrintFailureOutcome run() {
        PrintFailureOutcome outcome;
        // Called directly, because this object is not registered as a test of its own.
        this->SetUp();
        // An ASSERT in SetUp leaves it half done, so act and the collection run only after a SetUp
        // that finished.
        if (!this->IsSkipped() && !this->HasFatalFailure()) {
            // With no print folder the prints no longer go to files, and the installed-printer
            // list set next is empty. Every print in act therefore fails the way the expected
            // message describes: no printer is installed on this workstation.
            report::setPrintFolder(QString());
            report::setInstalledPrinters([] { return QStringList(); });
            // The screen's own save and print; it fills number and postedRows and may take the
            // boxes itself.
            act(outcome);
            // Only when act took no snapshot. Otherwise the messages from pressAgain's extra
            // presses would be counted as the failure's.
            if (outcome.boxes.isEmpty())
                outcome.boxes = this->platform.messages->texts();
            outcome.programEnds = this->platform.programEnd->ended();
            outcome.userLogLines = rowsOf(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog"));
            // Taken in LogID order, so value(0) is the earliest line, the save's. The employee is
            // trimmed so it compares with workingEmployee.
            for (Recordset rs = this->db().query(QStringLiteral("SELECT EmployeeID, Activity FROM tbInvUserLog ORDER BY LogID"));
                 !rs.eof(); rs.moveNext())
                outcome.userLog << rs.value(0).toString().trimmed() + u'|' + rs.value(1).toString();
            outcome.workingEmployee = gEmployeeCode.trimmed();
            // Replaces the printer list that returns nothing, so later cases and tests do not
            // start on a printerless workstation.
            report::setInstalledPrinters({});
        }
        // Runs even after a skip or fatal SetUp failure, so the globals SetUp set are reset before
        // the next case builds its own fixture.
        this->TearDown();
        return outcome;
    }

protected:
    // Runs between SetUp and TearDown with no printer and no print folder. It must leave number
    // and postedRows describing what the save committed.
    virtual void act(PrintFailureOutcome& outcome) = 0;
    // The first column of the first row as a number; meant for COUNT(*) and similar single-value
    // queries.
    qint64 rowsOf(const QString& sql, const QVariantList& binds = {}) {
        return this->db().query(sql, binds).value(0).toLongLong();
    }
    // Copies the named shipped report into the scripted program folder, so the print gets as far
    // as looking for a printer.
    void ship(const char* report) {
        ASSERT_TRUE(installShippedReport(this->platform.folders->program, QString::fromLatin1(report)));
    }
    // Counts every stock-card line posted under the slip, so a save of two lines gives 2.
    void chargeSlipPosted(PrintFailureOutcome& outcome, const QString& number) {
        outcome.number = number;
        outcome.postedRows = rowsOf(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {number});
    }
    // Presses the screen's save buttons again, as a user would who believes nothing was saved.
    void pressAgain(PrintFailureOutcome& outcome, const QString& table, std::initializer_list<QAbstractButton*> buttons) {
        // What the presses tell is not the print failure's to count.
        outcome.boxes = this->platform.messages->texts();
        // Counts before and after the presses. If the failure left the save buttons disabled or
        // hidden, nothing is clicked and the difference is 0.
        const qint64 before = rowsOf(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        for (QAbstractButton* button : buttons)
            if (button->isEnabled() && button->isVisible())
                button->click();
        outcome.postedAgain = rowsOf(QStringLiteral("SELECT COUNT(*) FROM ") + table) - before;
    }
    // Prints the receipt named again from the posted cash list, by its number, once a printer is there.
    void reprintReceipt(PrintFailureOutcome& outcome) {
        // Gives the working employee every pharmacy right, as the posted lists ask it before they
        // list or print.
        savePharmacyRights(this->db(), gEmployeeCode, QStringLiteral("111111111"));
        // A fresh folder just for the reprint, removed when this method returns.
        QTemporaryDir folder;
        // With a print folder set, the reprint goes to a file here and needs no printer.
        report::setPrintFolder(folder.path());
        {
            // The list lives only in this block, so it is destroyed before the folder is cleared
            // and its files are read.
            frmListPostedCash list;
            list.optType(3)->setChecked(true);
            // Types the number the failure message named, then finds and prints, the way a cashier
            // would.
            list.txtFind->setText(outcome.number);
            list.cmdFind_Click();
            list.cmdPrint_Click();
        }
        report::setPrintFolder(QString());
        // The texts of the files in their order; the test needs exactly one.
        outcome.reprinted = printedTexts(folder.path());
        // Only the reprint's lines, so the save's own log lines are left out of reprintLog.
        for (Recordset rs = this->db().query(QStringLiteral("SELECT Activity FROM tbInvUserLog WHERE Activity LIKE "
                                                            "'Reprinted%' ORDER BY LogID"));
             !rs.eof(); rs.moveNext())
            outcome.reprintLog << rs.text(QStringLiteral("Activity"));
    }
    // The RefNum of the stock-card row with the highest id, that is the slip of the line posted
    // last, trimmed.
    QString lastSlip() {
        return Trim(Text(this->db().query(QStringLiteral("SELECT RefNum FROM tbInvStockCard ORDER BY id DESC LIMIT 1")).value(0)));
    }
    // The highest credit memo on admission 1001, and the number of stock-card rows carrying it.
    void creditMemoPosted(PrintFailureOutcome& outcome) {
        outcome.number = Trim(Text(this->db().query(QStringLiteral("SELECT MAX(CreditMemoNum) FROM tbInvStockCard "
                                                                   "WHERE IdNum = '1001'")).value(0)));
        outcome.postedRows =
            rowsOf(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE CreditMemoNum = ?"), {outcome.number});
    }
};

class UnitDosePrint : public WithoutPrinter<frmUDEntryTest> {
    void act(PrintFailureOutcome& outcome) override {
        gHostID = QStringLiteral("HOST1");
        unitDose({.itemId = QStringLiteral("PARA500"), .amount = 21.0});
        // Shipped before the screen opens, so the report is in place when Print & Save reaches it.
        ship("ChargeSlip.rpt");
        open();
        showActive(form.get());
        form->cmdPrintSave_Click();
        chargeSlipPosted(outcome, lastSlip());
        EXPECT_FALSE(form->isVisible()) << "the screen closes as after any print";
    }
};

class RequestServingPrint : public WithoutPrinter<RequestServingTest> {
public:
    explicit RequestServingPrint(bool inPatient) : inPatient_(inPatient) {}

private:
    void act(PrintFailureOutcome& outcome) override {
        ship(inPatient_ ? "ChargeSlip.rpt" : "OPDChargeSlip.rpt");
        ServedScreen s = open(inPatient_);
        ServedScreen::press(s.printSave());
        // The slip number is cut from the log line after its marker: a line "... ChargeSlip# : X"
        // gives "X". This is why these two cases expect two log lines.
        chargeSlipPosted(outcome, userLog().filter(QStringLiteral("ChargeSlip# : ")).value(0).section(QStringLiteral("ChargeSlip# : "), 1));
    }
    bool inPatient_;
};

class PostReturnPrint : public WithoutPrinter<PostReturnTest> {
    void act(PrintFailureOutcome& outcome) override {
        gHostID = QStringLiteral("HOST1");
        ship("CMSlip.rpt");
        auto form = openRequest();
        // Scripts an OK answer for the screen's message boxes, so the save is not held at a
        // question.
        platform.messages->answer(vbOK);
        form->cmdPrintSave->click();
        creditMemoPosted(outcome);
        // After the failure the memo number still shows in the screen's field and matches the one
        // saved.
        EXPECT_EQ(Trim(form->txtCMSlip->text()), outcome.number);
    }
};

class InpatientReturnPrint : public WithoutPrinter<ReturnScreenTest> {
    void act(PrintFailureOutcome& outcome) override {
        gHostID = QStringLiteral("HOST1");
        ship("CMSlip.rpt");
        auto form = loaded(true);
        takeBack(*form, 1, QStringLiteral("CS0002"), QStringLiteral("AMOX500"), 3);
        commitAt(*form, 1, ReturnScreen::colQuantity, QStringLiteral("1"));
        form->txtRemarks->setText(QStringLiteral("EXPIRED"));
        // Drops the messages shown while the line was taken back, so the boxes run collects are
        // only those of the save and its print.
        platform.messages->clear();
        form->cmdPrintSave_Click();
        creditMemoPosted(outcome);
    }
};

class CompanyPrint : public WithoutPrinter<CompanyMarkupTest> {
public:
    explicit CompanyPrint(bool inPatient) : inPatient_(inPatient) {}

private:
    void act(PrintFailureOutcome& outcome) override {
        supervisorAnswers(true);
        CompanyMarkupScreen* screen = nullptr;
        if (inPatient_) {
            ship("ChargeSlip.rpt");
            openIP();
            screen = ip.get();
        } else {
            ship("OPDChargeSlip.rpt");
            openOP();
            screen = op.get();
        }
        screen->txtMarkUp->setText(QStringLiteral("0"));
        line(*screen, 1, QStringLiteral("8080"), QStringLiteral("1"));
        // Drops the messages shown while the line was filled in, for the same reason.
        platform.messages->clear();
        screen->cmdPrintSave->click();
        // The highest RefNum on item 8080 lines is the slip this save just posted.
        chargeSlipPosted(outcome, Text(db().query(QStringLiteral("SELECT MAX(RefNum) FROM tbInvStockCard "
                                                                 "WHERE ItemID = '8080'")).value(0)));
    }
    bool inPatient_;
};

class SurchargePrint : public WithoutPrinter<ReportingTest> {
    void act(PrintFailureOutcome& outcome) override {
        ship("surchargeSlip.rpt");
        // The charge slip window the save opens modally is closed as soon as it shows, so the test
        // is not held at it.
        platform.modal->onShow<frmChargeslip>([](frmChargeslip& w) { w.close(); });
        frmSurcharge w;
        showActive(&w);
        w.cmdNew->click();
        w.txtAmount->setText(QStringLiteral("1234.56"));
        w.cbPercent->setCurrentText(QStringLiteral("35"));
        w.cmdSave->click();
        // The highest assessment RefNum is the one the save just wrote.
        outcome.number = Text(db().query(QStringLiteral("SELECT MAX(RefNum) FROM billing.tbCashAssessment")).value(0));
        outcome.postedRows = rowsOf(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment WHERE RefNum = ?"),
                                    {outcome.number});
        EXPECT_FALSE(w.frameSurcharge->isEnabled()) << "the entry closes as after any print";
    }
};

class AssessmentPrint : public WithoutPrinter<CashEntryBothEnginesTest> {
    void act(PrintFailureOutcome& outcome) override {
        addItem(db(), {.itemId = QStringLiteral("PARA500"), .onHand = 50});
        gEmployeeCode = QStringLiteral("E001");
        setBillingCounter(db(), QStringLiteral("assessmentnum"), 123);
        ship("AssessSlip.rpt");
        platform.modal->onShow<frmChargeslip>([](frmChargeslip& w) { w.close(); });
        openShown();
        fillLine(1, QStringLiteral("PARA500"), QStringLiteral("2"), QStringLiteral("10.00"));
        grid()->setTextMatrix(1, frmCashEntry::colPriceBase, QStringLiteral("10.00"));
        form->txtPatName->setText(QStringLiteral("ANA REYES"));
        form->cmdPrintSave->click();
        outcome.number = Text(db().query(QStringLiteral("SELECT MAX(RefNum) FROM billing.tbCashAssessment")).value(0));
        outcome.postedRows =
            rowsOf(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment WHERE RefNum = ?"), {outcome.number});
        // Both save buttons are tried; neither may post another assessment.
        pressAgain(outcome, QStringLiteral("billing.tbCashAssessment"), {form->cmdSave, form->cmdPrintSave});
    }
};

class InpatientManualPrint : public WithoutPrinter<PostingSaveTest<frmEntryItemsTest>> {
    void act(PrintFailureOutcome& outcome) override {
        ship("ChargeSlip.rpt");
        openOn();
        enter(1, frmEntry::colCode, "1001");
        enter(1, frmEntry::colDosage, "TID");
        form->cmdPrintSave->click();
        chargeSlipPosted(outcome, lastSlip());
        // Save and Save & Print pressed again must add no stock-card rows.
        pressAgain(outcome, QStringLiteral("tbInvStockCard"), {form->cmdSave, form->cmdPrintSave});
    }
};

class OutpatientManualPrint : public WithoutPrinter<PostingSaveTest<frmEntryOPItemsTest>> {
    void act(PrintFailureOutcome& outcome) override {
        ship("OPDChargeSlip.rpt");
        openOn();
        enter(1, frmEntryOP::colCode, "1001");
        enter(1, frmEntryOP::colDosage, "TID");
        form->cmdPrintSave->click();
        chargeSlipPosted(outcome, lastSlip());
        pressAgain(outcome, QStringLiteral("tbInvStockCard"), {form->cmdSave, form->cmdPrintSave});
    }
};

class EmployeePrint : public WithoutPrinter<frmEmployeeSavingTest> {
    void act(PrintFailureOutcome& outcome) override {
        ship("OPDChargeSlip_Emp.rpt");
        twoLines();
        form->cmdPrintSave->click();
        chargeSlipPosted(outcome, lastSlip());
        pressAgain(outcome, QStringLiteral("tbInvStockCard"), {form->cmdSave, form->cmdPrintSave});
    }
};

class CashSalePrint : public WithoutPrinter<CashSaleBothEnginesTest> {
protected:
    void act(PrintFailureOutcome& outcome) override {
        ship("ORPrint.rpt");
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
        addTranscribed(db(), {.genericId = "501", .quantity = 2, .requestNum = "TR1"});
        addSaleItem(db(), {.itemId = "1001", .genericId = "501", .priceIn = 18, .priceOut = 15.5});
        open();
        choose(1, QStringLiteral("1001"));
        form->cmdPrintSave_Click();
        outcome.number = Trim(Text(db().query(QStringLiteral("SELECT MAX(RefNum) FROM tbInvStockCard")).value(0)));
        outcome.postedRows = rowsOf(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {outcome.number});
        EXPECT_FALSE(form->isVisible()) << "the screen closes as after any print";
    }
};

// The credit advise prints straight to the printer at a site that previews nothing.
class CreditAdvisePrint : public WithoutPrinter<frmReturnCashTest> {
    void act(PrintFailureOutcome& outcome) override {
        ship("CashCM_Slip.rpt");
        printAnAdviseFromThePreview();
        // The advise number is read from the screen, which keeps the number of the last advise it
        // made.
        outcome.number = form->LastAdviseNumber();
        outcome.postedRows = rowsOf(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise WHERE AdviseNo = ?"),
                                    {outcome.number});
        // Neither save button may write another credit advise row.
        pressAgain(outcome, QStringLiteral("billing.tbCashCreditAdvise"), {form->cmdSave, form->cmdPrintSave});
    }
};

class CashReplacementPrint : public WithoutPrinter<frmCashReplaceTest> {
protected:
    void act(PrintFailureOutcome& outcome) override {
        ship("ReplacementOR.rpt");
        openShown();
        lookUp(QStringLiteral("OR-50"));
        line(1, QStringLiteral("1002"), QStringLiteral("3"));
        form->cmdPrintSave->click();
        // The replacement posts under the receipt it replaces, so that receipt's number is both
        // the one named and the one counted.
        outcome.number = QStringLiteral("OR-50");
        outcome.postedRows = rowsOf(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'OR-50'"));
        EXPECT_FALSE(form->isVisible()) << "the screen closes as after any print";
    }
};

// The same receipts printed again from where the message names.
template <class Print>
class ReceiptReprint : public Print {
    // Runs the screen's own save and print first, then the reprint, so run collects an outcome
    // covering both.
    void act(PrintFailureOutcome& outcome) override {
        Print::act(outcome);
        this->reprintReceipt(outcome);
    }
};

// Print/Save of the take-home screen: its slip, then at a Kelvar hospital the doctor's prescription.
class TakeHomePrint : public WithoutPrinter<frmCommEntryPresTest> {
public:
    explicit TakeHomePrint(bool kelvar) : kelvar_(kelvar) {}

private:
    void act(PrintFailureOutcome& outcome) override {
        gHostID = QStringLiteral("HOST1");
        // Turns the Kelvarin setting on or off, then reloads the switches, which are held in
        // gPharmaSwitches and would otherwise keep the old value.
        db().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = ?"), {kelvar_ ? 1 : 0});
        gPharmaSwitches.Load(db(), gSiteCode);
        addItem(db());
        takeHome({.itemId = QStringLiteral("PARA500"), .quantity = 2, .requestNumber = QStringLiteral("RQ1")});
        ship("ChargeSlip.rpt");
        ship("DocPrescription.rpt");
        frmCommEntryPres& f = open();
        // Saves, prints the slip, then with Kelvarin on also the prescription. In that case the
        // message names the prescription and no reprint.
        f.cmdPinrtPresSave->click();
        chargeSlipPosted(outcome, lastSlip());
        EXPECT_FALSE(f.isVisible()) << "the screen closes as after any print";
        // All three save buttons are tried, the prescription one included; none may post again.
        pressAgain(outcome, QStringLiteral("tbInvStockCard"), {f.cmdSave, f.cmdPrintSave, f.cmdPinrtPresSave});
    }
    bool kelvar_;
};

// "Print Prescription" alone: the issued quantities are written back before the print.
class TakeHomePrescriptionPrint : public WithoutPrinter<frmCommEntryPresTest> {
    void act(PrintFailureOutcome& outcome) override {
        addItem(db());
        takeHome({.itemId = QStringLiteral("PARA500"), .quantity = 7, .requestNumber = QStringLiteral("RQ1")});
        ship("DocPrescription.rpt");
        frmCommEntryPres& f = open();
        // Issues 3 of the 7 requested; the write-back before the print turns the request's
        // quantity into 3, which postedRows counts.
        f.flexMSEntry->setTextMatrix(1, frmCommEntryPres::kColIssued, QStringLiteral("3"));
        f.cmdPrintPrescription->click();
        outcome.postedRows = rowsOf(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE Quantity = 3"));
        // A prescription-only print leaves the screen open, unlike the Print & Save screens that
        // close.
        EXPECT_TRUE(f.isVisible());
    }
};

class OutpatientPrescriptionPrint : public WithoutPrinter<frmCommEntryOPTest> {
    void act(PrintFailureOutcome& outcome) override {
        gSiteCode = QStringLiteral("SIKE");
        requests(QStringLiteral("5001A"), {{"PARA500", 7, "D001", false}});
        ship("DocPrescription.rpt");
        auto form = load();
        form->grdItemList->setTextMatrix(1, OP::kColIssued, QStringLiteral("3"));
        form->cmdPrintPrescription->click();
        outcome.postedRows = rowsOf(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE Quantity = 3"));
    }
};

// Runs each test once per engine through the QX_ON_BOTH_ENGINES line below; each case builds its
// fixture inside the test body.
class PrintFailureTest : public ::testing::TestWithParam<Engine> {};

// Where a receipt not printed is printed again.
constexpr const char* kReceiptsFrom = "\"List of Medicines Posted\" \u2192 \"Cash\", by its receipt number";

// A paid customer can always have his receipt: printed again, marked as a copy, and logged.
TEST_P(PrintFailureTest, AReceiptNotPrintedIsPrintedAgainAsACopyFromThePostedCashList) {
    struct Case {
        const char* screen;
        std::function<PrintFailureOutcome()> run;
        const char* heading;
        const char* logged;
    };
    const Case cases[] = {
        {"cash sale", [] { return ReceiptReprint<CashSalePrint>().run(); }, "Receipt", "Reprinted receipt "},
        {"cash replacement", [] { return ReceiptReprint<CashReplacementPrint>().run(); }, "REPLACEMENT OF MEDICINES",
         "Reprinted replacement of receipt "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const PrintFailureOutcome told = c.run();
        // A skip inside a case's SetUp marks this running test, so the remaining cases are not
        // tried.
        if (IsSkipped())
            return;
        // Exactly one print-out must come from the reprint; on failure the boxes shown are printed
        // beside it.
        ASSERT_EQ(told.reprinted.size(), 1) << told.boxes.join(u'|').toStdString();
        const QString copy = told.reprinted.at(0);
        EXPECT_TRUE(copy.contains(QString::fromLatin1(c.heading))) << copy.toStdString();
        EXPECT_TRUE(copy.contains(QStringLiteral("COPY"))) << copy.toStdString();
        EXPECT_TRUE(copy.contains(told.number)) << copy.toStdString();
        // For the cash replacement of OR-50 the one reprint line must read "Reprinted replacement
        // of receipt OR-50 (copy)".
        EXPECT_EQ(told.reprintLog, QStringList{QString::fromLatin1(c.logged) + told.number + QStringLiteral(" (copy)")});
    }
}

TEST_P(PrintFailureTest, APrescriptionFailingAfterItsWriteBackSaysTheQuantitiesStand) {
    const std::pair<const char*, std::function<PrintFailureOutcome()>> cases[] = {
        {"take-home medicines", [] { return TakeHomePrescriptionPrint().run(); }},
        {"out-patient requests", [] { return OutpatientPrescriptionPrint().run(); }},
    };
    for (const auto& [screen, run] : cases) {
        SCOPED_TRACE(screen);
        const PrintFailureOutcome told = run();
        if (IsSkipped())
            return;
        // One box, exactly this text: the write-back is named as kept, then the printer failure
        // follows.
        EXPECT_EQ(told.boxes, QStringList{QStringLiteral(
                                  "The issued quantities were written back to the requests, but the prescription could "
                                  "not be printed; print it again with \"Print Prescription\".\n\nNo printer is "
                                  "installed on this workstation: DocPrescription was not printed.")});
        // The single request row with quantity 3 shows the write-back stayed after the failed
        // print.
        EXPECT_EQ(told.postedRows, 1) << "the write-back stays";
        EXPECT_EQ(told.programEnds, 0);
    }
}

TEST_P(PrintFailureTest, APrintFailingAfterTheSaveIsToldOnceAndTheSaveStays) {
    struct Case {
        const char* screen;
        std::function<PrintFailureOutcome()> run;
        const char* document;
        const char* report;
        // The save's line (the screen's own, else the program's) and its print's, where the screen writes one.
        qint64 userLogLines;
        // With the default the message says "reprint it from the posted medicines"; nullptr makes
        // it say "it cannot be reprinted".
        const char* reprintFrom = "the posted medicines";  // nullptr: the program has no reprint for it
    };
    const Case cases[] = {
        {"unit dose", [] { return UnitDosePrint().run(); }, "Charge slip", "ChargeSlip", 1},
        {"request serving, in-patient", [] { return RequestServingPrint(true).run(); }, "Charge slip", "ChargeSlip", 2},
        {"request serving, out-patient", [] { return RequestServingPrint(false).run(); }, "Charge slip", "OPDChargeSlip",
         2},
        {"post returned medicines", [] { return PostReturnPrint().run(); }, "Credit memo", "CMSlip", 1},
        {"in-patient return", [] { return InpatientReturnPrint().run(); }, "Credit memo", "CMSlip", 1},
        {"company medicines, in-patient", [] { return CompanyPrint(true).run(); }, "Charge slip", "ChargeSlip", 1},
        {"company medicines, out-patient", [] { return CompanyPrint(false).run(); }, "Charge slip", "OPDChargeSlip", 1},
        {"surcharge", [] { return SurchargePrint().run(); }, "Surcharge slip", "surchargeSlip", 1, "\"Browse\""},
        {"cash assessment", [] { return AssessmentPrint().run(); }, "Assessment", "AssessSlip", 2,
         "the assessment lists (\"Reprint Assessment\")"},
        {"manual posting, in-patient", [] { return InpatientManualPrint().run(); }, "Charge slip", "ChargeSlip", 2},
        {"manual posting, out-patient", [] { return OutpatientManualPrint().run(); }, "Charge slip", "OPDChargeSlip", 2},
        {"employee medicines", [] { return EmployeePrint().run(); }, "Charge slip", "OPDChargeSlip_Emp", 2},
        {"cash sale", [] { return CashSalePrint().run(); }, "Receipt", "ORPrint", 1, kReceiptsFrom},
        {"credit advise", [] { return CreditAdvisePrint().run(); }, "Credit advise", "CashCM_Slip", 1,
         "\"Reprint Credit Advise\""},
        {"cash replacement", [] { return CashReplacementPrint().run(); }, "Replacement of receipt", "ReplacementOR", 1,
         kReceiptsFrom},
        {"take-home medicines", [] { return TakeHomePrint(false).run(); }, "Charge slip", "ChargeSlip", 1},
        {"take-home medicines, the prescription after the slip", [] { return TakeHomePrint(true).run(); },
         "Prescription of charge slip", "DocPrescription", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const PrintFailureOutcome told = c.run();
        if (IsSkipped())
            return;
        ASSERT_FALSE(told.number.isEmpty()) << told.boxes.join(u'|').toStdString();
        // For the surcharge case with number N this gives "Surcharge slip N was posted but could
        // not be printed; reprint it from \"Browse\".", a blank line, then "No printer is
        // installed on this workstation: surchargeSlip was not printed."
        const QString expected = QString::fromLatin1(c.document) + u' ' + told.number +
                                 QStringLiteral(" was posted but could not be printed; ") +
                                 (c.reprintFrom ? QStringLiteral("reprint it from ") + QString::fromUtf8(c.reprintFrom)
                                                : QStringLiteral("it cannot be reprinted")) +
                                 QStringLiteral(".\n\nNo printer is installed on this workstation: ") +
                                 QString::fromLatin1(c.report) + QStringLiteral(" was not printed.");
        // Told once: the expected text appears exactly one time among the boxes.
        EXPECT_EQ(told.boxes.count(expected), 1) << told.boxes.join(u'|').toStdString();
        // And it is the last box, so no other message follows the failure.
        EXPECT_EQ(told.boxes.value(told.boxes.size() - 1), expected);
        EXPECT_GT(told.postedRows, 0) << "the save stays";
        EXPECT_EQ(told.userLogLines, c.userLogLines);
        // Every line is the working employee's, and the save's names what it posted.
        EXPECT_FALSE(told.workingEmployee.isEmpty());
        for (const QString& line : told.userLog)
            EXPECT_TRUE(line.startsWith(told.workingEmployee + u'|')) << line.toStdString();
        // The earliest log line is the save's and must name the number posted.
        EXPECT_TRUE(told.userLog.value(0).contains(told.number.trimmed())) << told.userLog.join(u'\n').toStdString();
        EXPECT_EQ(told.programEnds, 0);
        // pressAgain's count stays 0; for screens that close or never press again it is 0 as well.
        EXPECT_EQ(told.postedAgain, 0) << "what was saved is not on screen to be saved again";
    }
}

QX_ON_BOTH_ENGINES(PrintFailureTest);

} // namespace
} // namespace qx::test
