/*
 * Tests of the cash assessment window's saves on the SQLite and PostgreSQL engines: how assessment
 * numbers are claimed from the billing counter row, and what Save, Save and Print and Print
 * Preview write, namely assessment lines, print staging, the user log, and the stock card and
 * sales invoice of a stand-alone sale. They check that a failing save leaves nothing behind, and
 * how site codes, switches, discounts and supervisors change the posted lines and the slips. The
 * fixture seeds three items, sets the counter to 123 and the user to E001, installs the slip
 * reports next to a temporary print folder, and records every chargeslip number the window shows
 * in shownNumbers. Each test drives the form through openShown, fillLine and button clicks, then
 * reads the tables back through the helpers below.
 */
#include "SupervisorWindow.h"
#include "Builders.h"
#include "CashEntryFixture.h"
#include "ConcurrentSaves.h"
#include "FailureInjection.h"
#include "SourceTree.h"

#include "cash/frmSISequence.h"
#include "charging/CashAssessmentNumbers.h"
#include "charging/SlipPrinting.h"
#include "charging/frmChargeslip.h"
#include "charging/frmView.h"
#include "components/AppError.h"
#include "components/CommandWrites.h"
#include "components/PasswordCheck.h"
#include "reports/frmVerification.h"
#include "shell/frmDeletePassword.h"
#include "../platform/report/ReportTestSupport.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

namespace qx::test {
namespace {

class CashAssessmentSaveTest : public CashEntryBothEnginesTest {
protected:
    void SetUp() override {
        CashEntryBothEnginesTest::SetUp();
        // A skipped engine has no database to seed.
        if (IsSkipped())
            return;
        addItem(db(), {.itemId = QStringLiteral("PARA500"), .onHand = 50});
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .genericId = QStringLiteral("G-AMOX"), .genericName = QStringLiteral("AMOXICILLIN"), .onHand = 50});
        addItem(db(), {.itemId = QStringLiteral("VITC100"), .name = QStringLiteral("ASCORBIC ACID"),
                       .genericId = QStringLiteral("G-VITC"), .genericName = QStringLiteral("ASCORBIC ACID"), .onHand = 50});
        gEmployeeCode = QStringLiteral("E001");
        // Every expected number below, PH000123 onward, follows from this counter of 123.
        setCounter(QStringLiteral("assessmentnum"), 123);
        printFolder = std::make_unique<QTemporaryDir>();
        report::setPrintFolder(printFolder->path());
        // The three slip layouts are copied from the source tree into the program folder's Reports
        // folder before any window opens.
        for (const char* file : {"AssessSlip.rpt", "AssessSlipInPatient.rpt", "AssessSlip_Preview.rpt"})
            installReport(QString::fromLatin1(file));
        // Registered for every chargeslip window, so each test can compare the numbers the window
        // showed.
        platform.modal->onShow<frmChargeslip>([this](frmChargeslip& slip) { shownNumbers << slip.Chargeslip(); });
        // Each test starts with no SI sequence number; the stand-alone sale tests set their own.
        frmSISequence::setSISequenceNumber(QString());
    }
    void TearDown() override {
        // Both are shared settings, reset here so that they do not carry over into the next test.
        report::setPrintFolder(QString());
        frmSISequence::setSISequenceNumber(QString());
        CashEntryBothEnginesTest::TearDown();
    }
    void installReport(const QString& file) {
        QFile source(sourcePath(QStringLiteral("Reports/") + file));
        // An ASSERT inside a void helper stops only this helper; SetUp goes on to the next file.
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString folder = QDir(platform.folders->program).filePath(QStringLiteral("Reports"));
        QDir().mkpath(folder);
        QFile target(QDir(folder).filePath(file));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        target.write(source.readAll());
    }
    void setCounter(const QString& column, qint64 value) { setBillingCounter(db(), column, value); }
    qint64 counter(const QString& column) { return *BillingCounterValue(db(), column); }
    // Reads the first column of the first row as a number, suited to the COUNT and SUM queries
    // used here.
    qint64 count(const QString& sql, const QVariantList& binds = {}) { return db().query(sql, binds).value(0).toLongLong(); }
    // Three walk-in lines as item entry leaves them.
    void fillThree() {
        fillLine(1, QStringLiteral("PARA500"), QStringLiteral("2"), QStringLiteral("10.00"));
        fillLine(2, QStringLiteral("AMOX500"), QStringLiteral("1"), QStringLiteral("45.50"));
        fillLine(3, QStringLiteral("VITC100"), QStringLiteral("5"), QStringLiteral("12.00"));
        // Gross and price base copy each line's amount, 20.00, 45.50 and 60.00 or whatever the
        // grid shows, so no gross switch changes what is posted.
        for (int row = 1; row <= 3; ++row) {
            const QString amount = grid()->textMatrix(row, frmCashEntry::colAmount);
            grid()->setTextMatrix(row, frmCashEntry::colGross, amount);
            grid()->setTextMatrix(row, frmCashEntry::colPriceBase, amount);
        }
    }
    // Counts the files in the temporary print folder that report::setPrintFolder was pointed at.
    int printed() const { return int(QDir(printFolder->path()).entryList(QDir::Files).size()); }
    // The assessment lines: number, item, quantity, amount, user, discount type.
    QStringList assessmentLines() {
        // COALESCE turns a missing discount type into an empty last field, as in
        // PH000123|PARA500|2|10.00|E001|.
        const Recordset rs = db().query(QStringLiteral(
            "SELECT RefNum, ItemID, Quantity, Amount, UserID, COALESCE(DiscountType, '') FROM billing.tbCashAssessment ORDER BY id"));
        QStringList lines;
        for (int r = 0; r < rs.recordCount(); ++r)
            lines << QStringList{Text(rs.valueAt(r, 0)), Text(rs.valueAt(r, 1)), Text(rs.valueAt(r, 2)),
                                 Format(rs.valueAt(r, 3), QStringLiteral("0.00")), Text(rs.valueAt(r, 4)), Text(rs.valueAt(r, 5))}
                         .join(QLatin1Char('|'));
        return lines;
    }
    // Counts the staging rows of the current user with IdNum CASH under one reference, a claimed
    // number or PREVIEW.
    qint64 stagedUnder(const QString& number) {
        return count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint WHERE UserID = ? AND IdNum = 'CASH' AND RefNum = ?"),
                     {gEmployeeCode, number});
    }

    std::unique_ptr<QTemporaryDir> printFolder;
    QStringList shownNumbers;
};

TEST_P(CashAssessmentSaveTest, NumbersFromTheCounterRow) {
    struct Case {
        const char* name;
        const char* column;
        qint64 start;
        QStringList posted;  // references already in billing.tbCashAssessment
        const char* first;
        const char* second;
        qint64 after;
    };
    // Each case claims two numbers in a row, and after gives the counter value left for the next
    // claim. A counter of 0 goes past the largest numeric tail of the posted PH references, so
    // PH000457 leads to PH000458 while PHABC, PH12A and XX00012 are passed over. Posted numbers
    // are skipped: from 123 with PH000123 and PH000125 taken, the claims give PH000124 and
    // PH000126 and leave 127. Seven digits widen the number beyond six, and the pre-numbered
    // series pads to eight.
    const Case cases[] = {
        {"the counter", "assessmentnum", 123, {}, "PH000123", "PH000124", 125},
        {"seven digits", "assessmentnum", 1234567, {}, "PH1234567", "PH1234568", 1234569},
        {"0: past the largest numeric tail", "assessmentnum", 0, {"PH000457", "PHABC", "XX00012", "PH12A"}, "PH000458",
         "PH000459", 460},
        {"0 on an empty system", "assessmentnum", 0, {}, "PH000001", "PH000002", 3},
        {"posted numbers are skipped", "assessmentnum", 123, {"PH000123", "PH000125"}, "PH000124", "PH000126", 127},
        {"pre-numbered", "PreNumberAssessment", 125, {}, "PH00000125", "PH00000126", 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied, so each case sees only its own posted references and claims.
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvDocumentClaim"));
        for (const QString& ref : c.posted)
            db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID) VALUES (?, 'PH', 'X')"), {ref});
        const QString column = QString::fromLatin1(c.column);
        setCounter(column, c.start);
        // The counter column picks the series the claim uses.
        const BillingNumberSeries& series =
            column == QLatin1String("assessmentnum") ? AssessmentNumberSeries() : PreNumberedAssessmentSeries();
        EXPECT_EQ(ClaimBillingNumber(db(), series, QStringLiteral("CASH"), QStringLiteral("E1")), c.first);
        EXPECT_EQ(ClaimBillingNumber(db(), series, QStringLiteral("CASH"), QStringLiteral("E1")), c.second);
        EXPECT_EQ(counter(column), c.after);
    }
}

TEST_P(CashAssessmentSaveTest, SaveWritesTheLinesStagingAndLogUnderOneNumber) {
    openShown();
    fillThree();
    form->txtPatName->setText(QStringLiteral("JUAN DELA CRUZ"));
    form->cmdSave->click();
    // One save takes one number and shows it once.
    EXPECT_EQ(shownNumbers, QStringList({"PH000123"}));
    EXPECT_EQ(assessmentLines(), QStringList({"PH000123|PARA500|2|10.00|" + gEmployeeCode + "|",
                                              "PH000123|AMOX500|1|45.50|" + gEmployeeCode + "|",
                                              "PH000123|VITC100|5|12.00|" + gEmployeeCode + "|"}));
    EXPECT_EQ(stagedUnder(QStringLiteral("PH000123")), 3);
    EXPECT_TRUE(BillingKnowsReference(QStringLiteral("PH000123"))) << "Verification finds the assessment";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE Activity = ?"),
                    {QStringLiteral("Saved Assessment under Patient : JUAN DELA CRUZ | Assessment# : PH000123")}),
              1);
    // The counter has moved on by exactly one for the save.
    EXPECT_EQ(counter(QStringLiteral("assessmentnum")), 124);
    EXPECT_TRUE(form->BlankRow(1)) << "the window is cleared";

    // The same item twice: each mark goes to its own row.
    fillLine(1, QStringLiteral("PARA500"), QStringLiteral("1"), QStringLiteral("5.00"));
    fillLine(2, QStringLiteral("PARA500"), QStringLiteral("3"), QStringLiteral("15.00"));
    // The second save goes in without the type A discount.
    form->chkTypeA->setChecked(false);
    form->cmdSave->click();
    EXPECT_EQ(shownNumbers.last(), "PH000124");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment WHERE RefNum = 'PH000124'")), 2);
}

TEST_P(CashAssessmentSaveTest, AFailureAfterTheThirdLineLeavesNothing) {
    // Makes the database refuse the BOOM line, so the failure comes after three lines were already
    // written inside the save.
    RefuseInserts(db(), QStringLiteral("billing.tbCashAssessment"), QStringLiteral("NEW.ItemID = 'BOOM'"), true);
    addItem(db(), {.itemId = QStringLiteral("BOOM"), .genericId = QStringLiteral("G-BOOM")});
    openShown();
    fillThree();
    fillLine(4, QStringLiteral("BOOM"), QStringLiteral("1"), QStringLiteral("1.00"));
    // The price base is set by hand, as fillThree does for its lines.
    grid()->setTextMatrix(4, frmCashEntry::colPriceBase, QStringLiteral("1.00"));
    form->cmdSave->click();
    EXPECT_EQ(platform.messages->last().icon(), vbCritical);
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("line refused")));
    // Every table the save writes, and the counter, are as before the save, and no number reached
    // the screen.
    EXPECT_EQ(assessmentLines(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvDocumentClaim")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE Activity LIKE 'Saved%'")), 0);
    EXPECT_EQ(counter(QStringLiteral("assessmentnum")), 123);
    EXPECT_EQ(shownNumbers, QStringList()) << "no number shown";
    EXPECT_EQ(grid()->textMatrix(3, frmCashEntry::colCode), "VITC100") << "the lines are kept";
}

TEST_P(CashAssessmentSaveTest, PreviewPostsNothingAndShowsTheStagedLines) {
    qint16 report = 0;
    QString shownRef, shownAdm;
    // Records what the preview window was asked to show and closes it at once, so the click
    // returns.
    platform.modal->onShow<frmView>([&](frmView& v) {
        report = v.WhatReport();
        shownRef = v.vlRefnum();
        shownAdm = v.AdmNum();
        v.close();
    });
    openShown();
    fillThree();
    form->cmdPrintPreview->click();
    EXPECT_EQ(report, 74);
    EXPECT_EQ(shownRef, "PREVIEW");
    EXPECT_EQ(shownAdm, "CASH");
    // The preview stages its lines under the reference PREVIEW and the admission CASH instead of
    // claiming a number.
    EXPECT_EQ(stagedUnder(QStringLiteral("PREVIEW")), 3);
    EXPECT_EQ(assessmentLines(), QStringList());
    EXPECT_EQ(counter(QStringLiteral("assessmentnum")), 123);
    EXPECT_EQ(shownNumbers, QStringList());
    form->cmdPrintPreview->click();
    EXPECT_EQ(stagedUnder(QStringLiteral("PREVIEW")), 3) << "a second preview replaces the first one's rows";
    EXPECT_EQ(grid()->textMatrix(1, frmCashEntry::colCode), "PARA500") << "the window keeps its lines";
}

TEST_P(CashAssessmentSaveTest, SaveAndPrintPrintsTheSlipOfTheNumberJustTaken) {
    openShown();
    fillThree();
    form->txtPatName->setText(QStringLiteral("ANA REYES"));
    form->cmdPrintSave->click();
    EXPECT_EQ(shownNumbers, QStringList({"PH000123"}));
    // The save printed one slip file.
    EXPECT_EQ(printed(), 1);
    EXPECT_EQ(stagedUnder(QStringLiteral("PH000123")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE Activity = ?"),
                    {QStringLiteral("Saved Assessment under Patient : ANA REYES | Assessment# : PH000123")}),
              1);
    // Both the save and the print are logged, each under the number just taken.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE Activity = 'Printed Assessment PH000123'")), 1);
    EXPECT_TRUE(form->BlankRow(1));
}

// Seed 1006 of the walk: Save's mnemonic, pressed just before Save & Print was clicked, gave its
// click while the chargeslip number of that save was shown over the window, and the lines, not
// yet cleared, were posted again under the next number. A click pending on a window that a modal
// stands over waits until the window is in front again.
TEST_P(CashAssessmentSaveTest, AClickPendingWhileTheSlipNumberShowsWaitsForTheWindow) {
    // Runs the event loop in slices of 20 milliseconds until the condition holds or the time is
    // up, so a fast machine does not wait the full time.
    const auto runEventsFor = [](int milliseconds, const std::function<bool()>& until) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < milliseconds && !until())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    openShown();
    fillThree();
    form->txtPatName->setText(QStringLiteral("ANA REYES"));
    // Counts the mnemonic's click timer falling due on Save (seen before the program holds it).
    struct DueClicks : QObject {
        QObject* button = nullptr;
        int due = 0;
        // Only watches the events; returning false lets each one go on to the program.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched == button && event->type() == QEvent::Timer)
                ++due;
            return false;
        }
    } dueClicks;
    dueClicks.button = form->cmdSave;
    // Replaces the fixture's chargeslip handler for this test: it still records the number and,
    // while the slip is up, waits until Save's pending click has fallen due twice.
    platform.modal->onShow<frmChargeslip>([&](frmChargeslip& slip) {
        shownNumbers << slip.Chargeslip();
        // Application filters see an event newest first: this one before the program's hold.
        qApp->installEventFilter(&dueClicks);
        const int dueBefore = dueClicks.due;
        // The click falls due twice while the slip stands, however slow the machine.
        runEventsFor(30000, [&] { return dueClicks.due >= dueBefore + 2; });
        // Removed before the slip closes, so the counting stays within the slip's time.
        qApp->removeEventFilter(&dueClicks);
        EXPECT_GE(dueClicks.due, dueBefore + 2);
    });
    // animateClick presses Save and releases it by a timer, so its click is still pending while
    // Save and Print runs.
    form->cmdSave->animateClick();
    form->cmdPrintSave->click();
    // After the slip closes, the held click goes through; the button coming up again shows that it
    // ran.
    runEventsFor(5000, [&] { return !form->cmdSave->isDown(); });
    EXPECT_FALSE(form->cmdSave->isDown()) << "the click waited and then ran";
    // One number and three lines: the held Save reached a window already cleared and posted
    // nothing again.
    EXPECT_EQ(shownNumbers, QStringList({"PH000123"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment WHERE RefNum = 'PH000123'")), 3);
    EXPECT_TRUE(form->BlankRow(1));
}

// A discount chosen but not applied: the save that would take it off first shows the lines as it
// would post them and posts nothing; the next Save posts exactly what is shown (found by the
// shown = billed walk, seed 1002).
TEST_P(CashAssessmentSaveTest, ASaveNeverPostsAmountsTheLinesDidNotShow) {
    openShown();
    fillLine(1, QStringLiteral("PARA500"), QStringLiteral("2"), QStringLiteral("100.00"));
    // Unit price and price base of 50.00 make 2 x 50.00 = 100.00 before the 20 percent discount.
    grid()->setTextMatrix(1, frmCashEntry::colUnitPrice, QStringLiteral("50.00"));
    grid()->setTextMatrix(1, frmCashEntry::colPriceBase, QStringLiteral("50.00"));
    form->txtPatName->setText(QStringLiteral("ANA REYES"));
    form->chkTypeA->setChecked(true);
    form->cboClass->setEditText(QStringLiteral("EM-EMPLOYEE DISCOUNT"));
    form->cmbA->setEditText(QStringLiteral("20"));
    // The first Save applies the chosen discount to the lines and stops without posting.
    form->cmdSave->click();
    EXPECT_EQ(platform.messages->last().text,
              "The discount chosen was applied to the lines. Please check their amounts and save again.");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")), 0);
    const QString shownAmount = grid()->textMatrix(1, frmCashEntry::colAmount);
    // 100.00 less 20 percent shows as 80.00 on the line and in the total.
    EXPECT_EQ(Format(ToDouble(shownAmount), QStringLiteral("0.00")), "80.00");
    EXPECT_EQ(Format(ToDouble(form->txtTotal->text()), QStringLiteral("0.00")), "80.00");
    form->cmdSave->click();
    // The second Save posts exactly the 80.00 shown, with EM, the code before the class's dash.
    EXPECT_EQ(assessmentLines(), QStringList{"PH000123|PARA500|2|80.00|E001|EM"});
}

// The stand-alone sale's stock-card amount is the amount an assessment would carry: the gross
// under inventory switch 106 or pharmacy switch 17, else the line's charge.
TEST_P(CashAssessmentSaveTest, StandAloneSaleAmountFollowsTheGrossSwitches) {
    // Pharmacy switch 24 is on, as in the other stand-alone sale tests.
    setPharmaSwitch(QStringLiteral("24"), true);
    struct Case { const char* name; bool inv106, pharma17; const char* amount; };
    const Case cases[] = {
        {"no switch: the charge", false, false, "80.00"},
        {"inventory switch 106: the gross", true, false, "100.00"},
        {"pharmacy switch 17: the gross", false, true, "100.00"},
    };
    // A senior discount of 20 percent on 100.00 gives the charge of 80.00 expected when no switch
    // is on.
    gPharmaOptDiscountType = true;
    gDiscountSeniorCitizen = 20;
    // Each case takes a fresh invoice number, 200, 201, then 202, so it never finds an earlier
    // case's stock card row.
    int number = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("DELETE FROM tbInvSwitch WHERE IDKey = '106'"));
        db().execute(QStringLiteral("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES ('106', ?)"), {c.inv106 ? 1 : 0});
        setPharmaSwitch(QStringLiteral("17"), c.pharma17);
        // The expected reference pads the number to six digits, so 200 gives SI000200.
        const QString invoice = QStringLiteral("SI%1").arg(number, 6, 10, QLatin1Char('0'));
        frmSISequence::setSISequenceNumber(QString::number(number++));
        openShown();
        fillLine(1, QStringLiteral("PARA500"), QStringLiteral("2"), QStringLiteral("100.00"));
        grid()->setTextMatrix(1, frmCashEntry::colUnitPrice, QStringLiteral("50.00"));
        grid()->setTextMatrix(1, frmCashEntry::colPriceBase, QStringLiteral("50.00"));
        grid()->setTextMatrix(1, frmCashEntry::colGross, QStringLiteral("100.00"));
        grid()->setTextMatrix(1, frmCashEntry::colSeniorDiscounted, QStringLiteral("1"));
        form->optSeniorCitizen->setChecked(true);
        form->txtPatName->setText(QStringLiteral("WALK IN"));
        // The first Save shows the discount on the line, the next posts it.
        form->cmdSave->click();
        // A second Save is needed only when the first one stopped to show the discount.
        if (count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {invoice}) == 0)
            form->cmdSave->click();
        const Recordset line =
            db().query(QStringLiteral("SELECT Amount FROM tbInvStockCard WHERE RefNum = ? AND ItemID = 'PARA500'"), {invoice});
        // On failure the messages the window showed are printed, since they tell why nothing was
        // posted.
        ASSERT_EQ(line.recordCount(), 1) << platform.messages->texts().join(u'|').toStdString();
        EXPECT_EQ(Format(line.valueAt(0, 0), QStringLiteral("0.00")), c.amount);
    }
}

TEST_P(CashAssessmentSaveTest, StandAloneSaleUnderTheCashiersInvoiceNumber) {
    setPharmaSwitch(QStringLiteral("24"), true);
    frmSISequence::setSISequenceNumber(QStringLiteral("125"));
    // SI000126 is already on the stock card, so after the sale at 125 the next number must skip
    // it.
    db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, SummaryCode, Quantity, TransDate) "
                                "VALUES ('SI000126', 'PARA500', 'PH', 1, ?)"),
                 {QDateTime(QDate(2026, 1, 5), QTime(9, 0))});
    openShown();
    // The title shows the SI number the save is to use.
    ASSERT_EQ(form->windowTitle(), "Assessment Entry - SI125");
    fillThree();
    form->txtPatName->setText(QStringLiteral("WALK IN"));
    form->cmdSave->click();
    EXPECT_EQ(shownNumbers, QStringList({"SI000125"}));
    const Recordset lines = db().query(QStringLiteral(
        "SELECT ItemID, Quantity, Amount, LocationID, UserID FROM tbInvStockCard WHERE RefNum = 'SI000125' ORDER BY id"));
    ASSERT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(Text(lines.valueAt(1, 0)), "AMOX500");
    EXPECT_EQ(Format(lines.valueAt(1, 2), QStringLiteral("0.00")), "45.50");
    EXPECT_EQ(Text(lines.valueAt(1, 3)), "20");
    EXPECT_EQ(assessmentLines(), QStringList()) << "no assessment for the cashier";
    const Recordset invoice = db().query(QStringLiteral("SELECT Payee, EmployeeCode FROM tbInvSalesInvoice WHERE SINumber = 'SI000125'"));
    ASSERT_EQ(invoice.recordCount(), 1);
    EXPECT_EQ(invoice.text(QStringLiteral("Payee")), "WALK IN");
    EXPECT_EQ(invoice.text(QStringLiteral("EmployeeCode")), gEmployeeCode);
    // The number just used is stored without its prefix.
    EXPECT_EQ(frmSISequence::getSISequence(), "000125") << "the number just used is stored";
    EXPECT_EQ(form->windowTitle(), "Assessment Entry - SI127") << "SI000126 is skipped";

    // A number found used at the save is refused and nothing is posted.
    db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, SummaryCode, Quantity, TransDate) "
                                "VALUES ('SI000127', 'PARA500', 'PH', 1, ?)"),
                 {QDateTime(QDate(2026, 1, 5), QTime(9, 0))});
    // SI127 is now in the title, but that number was taken after the title was set.
    fillThree();
    form->cmdSave->click();
    EXPECT_EQ(platform.messages->last().text, "SI Sequence Number already used.");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'SI000127'")), 1);
    // Still only the first sale's invoice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvSalesInvoice")), 1);
    // The refused save keeps the lines for another try.
    EXPECT_EQ(grid()->textMatrix(1, frmCashEntry::colCode), "PARA500");
}

TEST_P(CashAssessmentSaveTest, PreNumberedSaveTakesTheNumberShownAndMovesTheCounterOn) {
    gPreNumberAssessment = true;
    setCounter(QStringLiteral("PreNumberAssessment"), 125);
    openShown();
    // The number is shown before saving: the counter's 125 padded to eight digits.
    ASSERT_EQ(form->txtRefNum->text(), "PH00000125");
    fillThree();
    form->cmdSave->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment WHERE RefNum = 'PH00000125'")), 3);
    // After the save the window shows the next number, and the counter has moved on.
    EXPECT_EQ(form->txtRefNum->text(), "PH00000126");
    EXPECT_EQ(counter(QStringLiteral("PreNumberAssessment")), 126);
    EXPECT_EQ(shownNumbers, QStringList()) << "the pre-numbered save shows no number";

    // A number another workstation used meanwhile is refused inside the save.
    db().execute(QStringLiteral("INSERT INTO tbInvDocumentClaim (Kind, DocumentNumber) VALUES ('PA', 'PH00000126')"));
    fillThree();
    form->cmdSave->click();
    // The claim made by another workstation is found inside the save, which then posts nothing.
    EXPECT_EQ(platform.messages->last().text, "Cash slip number already exists! Please check your series number.");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment WHERE RefNum = 'PH00000126'")), 0);
}

// While validation is on, the posting user of an assessment is the supervisor who approved it: a
// shared server takes him only with an approval it still holds (the plain and the pre-numbered
// save alike); the embedded files take the one the window accepted.
TEST_P(CashAssessmentSaveTest, TheApprovingSupervisorIsPostedOnlyWithAnApprovalTheServerHolds) {
    gHasValidation = true;
    addSupervisor(db(), QStringLiteral("SUP1"));
    // Four runs: plain and pre-numbered, each with the approval ended on the server and with it
    // still held.
    for (const bool preNumbered : {false, true}) {
        gPreNumberAssessment = preNumbered;
        setCounter(QStringLiteral("PreNumberAssessment"), 125);
        for (const bool approvalEnded : {true, false}) {
            SCOPED_TRACE(std::string(preNumbered ? "pre-numbered" : "plain") + (approvalEnded ? ", ended" : ", held"));
            platform.modal->onShow<frmDeletePassword>([&](frmDeletePassword& w) {
                typeSupervisorCredentials(w, QStringLiteral("SUP1"));
                // On SQLite there is no server session to end, so the ended case behaves as the
                // held one.
                if (approvalEnded && !db().isSQLite()) {
                    // The approval ends on the server (a lock elsewhere would): no work of the window.
                    const WriteOutsideWork serverSide;
                    OwnerExecute(db(), QStringLiteral("UPDATE password.qxSessions SET EndedAt = now() WHERE Purpose = 'approval'"));
                }
            });
            const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment"));
            openShown();
            fillThree();
            platform.messages->clear();
            form->cmdSave->click();
            // Only on a PostgreSQL server does an ended approval refuse the save.
            const bool refused = approvalEnded && !db().isSQLite();
            EXPECT_EQ(platform.messages->texts().contains(kApprovalEndedText), refused)
                << platform.messages->texts().join(u'|').toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")) - before, refused ? 0 : 3);
            // Across all runs, whatever was posted carries SUP1, never the cashier.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment WHERE UserID <> 'SUP1'")), 0);
        }
    }
}

// Save reached by its access key leaves the focus in the refund box: its own check runs first, as
// a click moving the focus runs it, so a refund below nothing is refused with nothing written.
TEST_P(CashAssessmentSaveTest, SaveByItsKeyChecksTheRefundStillInTheFocus) {
    setPharmaSwitch(QStringLiteral("24"), true);
    struct Case {
        const char* typed;
        const char* message;  // "" for a save
        const char* refund;   // the sales invoice's refund
    };
    // -5 is refused by the refund box's own check and nothing is written; 5 goes through as a
    // refund of 5.00.
    const Case cases[] = {
        {"-5", "<-5> is not a valid number.", "0.00"},
        {"5", "", "5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        frmSISequence::setSISequenceNumber(QStringLiteral("125"));
        openShown();
        fillThree();
        // 67.50 is the sum of the three lines, 20.00 + 45.50 + 60.00, and the total the sale is
        // checked against.
        form->txtTotal->setText(QStringLiteral("67.50"));
        form->txtRefund->setFocus();
        form->txtRefund->selectAll();
        // The refund is typed, not set, so the box's own editing handling runs as it does for a
        // user.
        typeText(form->txtRefund, QString::fromLatin1(c.typed));
        platform.messages->clear();
        // click does not take the focus, as the access key does not, so the refund box still holds
        // it when Save runs.
        form->cmdSave->click();
        EXPECT_EQ(platform.messages->boxes().empty() ? QString() : platform.messages->last().text, c.message);
        EXPECT_EQ(Format(db().query(QStringLiteral("SELECT COALESCE(SUM(Refund), 0) FROM tbInvSalesInvoice")).value(0),
                         QStringLiteral("0.00")),
                  c.refund);
        // The three stock card lines appear only when the save went through.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), *c.message ? 0 : 3);
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvStockCard"));
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvSalesInvoice"));
        // Each case opens a fresh window.
        form.reset();
    }
}

// The fixture's parameterized tests, these and those in the blocks below, run once for each
// engine.
QX_ON_BOTH_ENGINES(CashAssessmentSaveTest);

} // namespace
} // namespace qx::test

namespace qx::test {
namespace {

// Workstations saving at once draw from the one counter row; every number belongs to one save.
TEST_P(CashAssessmentSaveTest, WorkstationsClaimingAtOnceNeverShareANumber) {
    constexpr int kWorkstations = 4;
    constexpr int kSavesEach = 5;
    // Four workstations save five times each at once; every save claims a number and inserts one
    // line inside its own transaction.
    const ConcurrentSaves saves = saveConcurrently(testDatabase(), kWorkstations, kSavesEach, [](Connection& c, int i) {
        Transaction tx(c);
        const QString number =
            ClaimBillingNumber(c, AssessmentNumberSeries(), QStringLiteral("CASH"), QStringLiteral("E%1").arg(i));
        c.execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID) VALUES (?, 'PH', 'PARA500')"),
                  {number});
        tx.commit();
        return QStringList{number};
    });
    const QStringList& all = saves.numbers;
    EXPECT_EQ(saves.failures, 0);
    EXPECT_EQ(all.size(), kWorkstations * kSavesEach);
    // Any shared number would make the set smaller than the 20 numbers.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
    // 123 + 20 = 143: every claim moved the counter on exactly once.
    EXPECT_EQ(counter(QStringLiteral("assessmentnum")), 123 + kWorkstations * kSavesEach);
}

} // namespace
} // namespace qx::test

namespace qx::test {
namespace {

TEST_P(CashAssessmentSaveTest, CommandChecksBySite) {
    struct Case {
        const char* name;
        const char* site;
        bool printSave;
        const char* patient;
        const char* quantity;
        const char* message;  // "" when the save goes through
    };
    // The site code decides which check each command runs: PYLO refuses the name CASH only on Save
    // and Print, NORVAX refuses an empty name only on Save, any site refuses a zero quantity, and
    // FLQC needs a pre-printed number.
    const Case cases[] = {
        {"PYLO refuses CASH on Save and Print", "PYLO", true, "CASH", "2", "Enter Patient's Name"},
        {"PYLO saves CASH on Save", "PYLO", false, "CASH", "2", ""},
        {"NORVAX refuses an empty name on Save", "NORVAX", false, "", "2",
         "Please inser value for Patient/Business Name before saving."},
        {"NORVAX prints an empty name", "NORVAX", true, "", "2", ""},
        {"a zero quantity on Save and Print", "ABC", true, "CASH", "0",
         "Please check the quantity or amount of the assessed items. Some entries have zero value!"},
        {"FLQC without a pre-printed number", "FLQC", true, "CASH", "2", "Cash slip number is not valid. Pls Check!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The site code is set before the window opens, for that window's checks.
        gSiteCode = QString::fromLatin1(c.site);
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        platform.messages->clear();
        openShown();
        fillThree();
        // Sets the first line's quantity; 0 in the zero-value case.
        grid()->setTextMatrix(1, frmCashEntry::colQuantity, QString::fromLatin1(c.quantity));
        form->txtPatName->setText(QString::fromLatin1(c.patient));
        (c.printSave ? form->cmdPrintSave : form->cmdSave)->click();
        const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment"));
        // An empty message means the save must go through with all three lines.
        if (*c.message) {
            ASSERT_FALSE(platform.messages->boxes().empty());
            EXPECT_EQ(platform.messages->last().text, c.message);
            EXPECT_EQ(lines, 0);
            // A refused save keeps its lines in the grid.
            EXPECT_EQ(grid()->textMatrix(1, frmCashEntry::colCode), "PARA500");
        } else {
            EXPECT_EQ(lines, 3);
        }
    }
}

} // namespace
} // namespace qx::test

namespace qx::test {
namespace {

// The rate the assessment procedure itself received, kept in Remarks (times ten, so that 12.5 and
// 12 differ) before the screen's own update rewrites DiscountRate.
void keepRateSentToTheProcedure(Connection& db) {
    // On SQLite the trigger updates the table by its bare name; PostgreSQL needs a trigger
    // function, run with its owner's rights because of SECURITY DEFINER, whatever rights the
    // saving role has. A rate sent as 12 is kept as 120, and 12.5 would be kept as 125.
    if (db.isSQLite()) {
        ChangeSchema(db, QStringLiteral(
            "CREATE TRIGGER billing.trKeepSentRate AFTER INSERT ON tbCashAssessment BEGIN "
            "UPDATE tbCashAssessment SET Remarks = CAST(CAST(NEW.DiscountRate * 10 AS INTEGER) AS TEXT) "
            "WHERE id = NEW.id; END"));
    } else {
        ChangeSchema(db, QStringLiteral(
            "CREATE FUNCTION billing.keep_sent_rate() RETURNS trigger AS $$ BEGIN "
            "UPDATE billing.tbCashAssessment SET Remarks = CAST(CAST(NEW.DiscountRate * 10 AS INTEGER) AS TEXT) "
            "WHERE id = NEW.id; RETURN NEW; END $$ LANGUAGE plpgsql SECURITY DEFINER"));
        ChangeSchema(db, QStringLiteral("CREATE TRIGGER trKeepSentRate AFTER INSERT ON billing.tbCashAssessment "
                                        "FOR EACH ROW EXECUTE FUNCTION billing.keep_sent_rate()"));
    }
}

TEST_P(CashAssessmentSaveTest, LineVariantsBySwitchSiteAndSupervisor) {
    keepRateSentToTheProcedure(db());
    // PARA500 is made VAT-exempt so that switch 106 has an item to mark.
    db().execute(QStringLiteral("UPDATE tbInvMaster SET isVATExempt = 1 WHERE ItemID = 'PARA500'"));
    enum Discounts { Plain, TypeA, Senior };
    struct Case {
        const char* name;
        const char* site;
        QStringList pharmaSwitches;  // on; every other one off
        bool invSwitch106;
        Discounts discounts;
        const char* rate;            // type A rate
        bool supervisor;
        // Amount | UnitPrice | Discount | DiscountType | DiscountRate | rate sent x10 | VATExempt | UserID | MDRP
        const char* expected;
    };
    // Each expected line reads Amount | UnitPrice | Discount | DiscountType | DiscountRate | the
    // rate sent times ten | VATExempt | UserID | MDRP. Type A at 12.5 on 100.00 posts 87.50 while
    // the procedure receives 12, kept as 120; 13.5 posts 86.50 and sends 14, kept as 140. Under
    // 206 a rate of 3.456 posts a discount of 3.46 and an amount of 96.54.
    const Case cases[] = {
        // No box ticked: a discount the line still held is not saved.
        {"plain", "DEMO", {}, false, Plain, "", false, "100.00|50.00|0||0|0|0|E001|0"},
        // The cashier's VAT deduction keeps five decimals; switch 206 sends the discount to the centavo.
        {"206 rounds the discount", "RUQ", {"206"}, false, TypeA, "3.456", false, "96.54|50.00|3.46|EM|3.456|30|0|E001|0"},
        {"207 sends no discount", "DEMO", {"207", "206"}, false, Plain, "", false, "100.00|50.00|0||0|0|0|E001|0"},
        {"type A 12.5 sends 12", "DEMO", {}, false, TypeA, "12.5", false, "87.50|50.00|12.5|EM|12.5|120|0|E001|0"},
        {"type A 13.5 sends 14", "DEMO", {}, false, TypeA, "13.5", false, "86.50|50.00|13.5|EM|13.5|140|0|E001|0"},
        {"207 keeps the type and rate of the update", "DEMO", {"207"}, false, TypeA, "12.5", false,
         "87.50|50.00|0|EM|12.5|120|0|E001|0"},
        {"17 posts the gross", "DEMO", {"17"}, false, TypeA, "12.5", false, "100.00|50.00|12.5|EM|12.5|120|0|E001|0"},
        {"106 posts the gross and marks the exempt item", "DEMO", {}, true, TypeA, "12.5", false,
         "100.00|50.00|12.5|EM|12.5|120|1|E001|0"},
        {"LAZE types by the rate", "LAZE", {}, false, TypeA, "12.5", false, "87.50|50.00|12.5|12.5|12.5|120|0|E001|0"},
        {"13 types by the class at LAZE too", "LAZE", {"13"}, false, TypeA, "12.5", false,
         "87.50|50.00|12.5|EM|12.5|120|0|E001|0"},
        {"KTH: the fixed price, no rate", "KTH", {}, false, TypeA, "12.5", false, "87.50|45.00|12.5|EM|0|0|0|E001|45"},
        {"senior citizen", "DEMO", {}, false, Senior, "", false, "80.00|50.00|20|CF|20|200|0|E001|0"},
        {"supervisor", "DEMO", {}, false, Plain, "", true, "100.00|50.00|0||0|0|0|SUP1|0"},
    };
    // Every supervisor window that opens is answered with SUP1.
    answerSupervisorWindow(*platform.modal, db(), QStringLiteral("SUP1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        gSiteCode = QString::fromLatin1(c.site);
        // Each case turns off the switches it does not list.
        for (const char* key : {"13", "17", "206", "207"})
            setPharmaSwitch(QString::fromLatin1(key), c.pharmaSwitches.contains(QString::fromLatin1(key)));
        db().execute(QStringLiteral("DELETE FROM tbInvSwitch WHERE IDKey = '106'"));
        db().execute(QStringLiteral("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES ('106', ?)"), {c.invSwitch106 ? 1 : 0});
        gInvSwitchVATExemptItems = c.invSwitch106;
        gHasValidation = c.supervisor;
        gPharmaOptDiscountType = c.discounts == Senior;
        gDiscountSeniorCitizen = 20;
        openShown();
        fillLine(1, QStringLiteral("PARA500"), QStringLiteral("2"), QStringLiteral("100.00"), QStringLiteral("3.456"));
        grid()->setTextMatrix(1, frmCashEntry::colUnitPrice, QStringLiteral("50.00"));
        grid()->setTextMatrix(1, frmCashEntry::colPriceBase, QStringLiteral("50.00"));
        grid()->setTextMatrix(1, frmCashEntry::colGross, QStringLiteral("100.00"));
        grid()->setTextMatrix(1, frmCashEntry::colSeniorDiscounted, QStringLiteral("1"));
        // Only KTH gets a fixed price of 45.00, which it posts as unit price and MDRP.
        if (gSiteCode == QLatin1String("KTH"))
            grid()->setTextMatrix(1, frmCashEntry::colFixedPrice, QStringLiteral("45.00"));
        if (c.discounts == TypeA) {
            form->chkTypeA->setChecked(true);
            form->cboClass->setEditText(QStringLiteral("EM-EMPLOYEE DISCOUNT"));
            form->cmbA->setEditText(QString::fromLatin1(c.rate));
        } else if (c.discounts == Senior) {
            form->optSeniorCitizen->setChecked(true);
        }
        // The choice in force changes what the lines show: the first Save shows it, the next posts it.
        form->cmdSave->click();
        // Nothing posted means the first Save stopped to show the discount; the next Save posts
        // it.
        if (count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")) == 0) {
            EXPECT_EQ(platform.messages->last().text,
                      "The discount chosen was applied to the lines. Please check their amounts and save again.");
            form->cmdSave->click();
        }
        const Recordset rs = db().query(QStringLiteral(
            "SELECT Amount, UnitPrice, Discount, COALESCE(DiscountType, ''), DiscountRate, COALESCE(Remarks, ''), "
            "VATExempt, UserID, MDRP FROM billing.tbCashAssessment"));
        ASSERT_EQ(rs.recordCount(), 1);
        const QStringList got{Format(rs.valueAt(0, 0), QStringLiteral("0.00")),
                              Format(rs.valueAt(0, 1), QStringLiteral("0.00")),
                              Text(rs.valueAt(0, 2).toDouble()),
                              Text(rs.valueAt(0, 3)),
                              Text(rs.valueAt(0, 4).toDouble()),
                              Text(rs.valueAt(0, 5)),
                              Text(rs.valueAt(0, 6).toLongLong()),
                              Text(rs.valueAt(0, 7)),
                              Text(rs.valueAt(0, 8).toDouble())};
        EXPECT_EQ(got.join(QLatin1Char('|')).toStdString(), std::string(c.expected));
    }
    // Every case logged one saved assessment: thirteen cases, thirteen log rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE Activity LIKE 'Saved Assessment%'")),
              qint64(std::size(cases)));
}

// The SC/PWD and S2 ids reach the staged slip lines only under their switches and where the
// staging table has their columns.
TEST_P(CashAssessmentSaveTest, StagedIdsBySwitchAndColumn) {
    struct Case {
        const char* name;
        bool s200, s201, dropColumns;
        const char* expected;  // SCPWDID | S2ID
    };
    const Case cases[] = {
        {"switches off", false, false, false, "|"},
        {"200 and 201", true, true, false, "SC-77|S2-88"},
        {"201 only", false, true, false, "|S2-88"},
        {"columns missing", true, true, true, "|"},
    };
    // Every preview opens the view window, which is closed at once here.
    platform.modal->onShow<frmView>([](frmView& v) { v.close(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPharmaSwitch(QStringLiteral("200"), c.s200);
        setPharmaSwitch(QStringLiteral("201"), c.s201);
        // The dropped columns stay dropped for the rest of the test, which is why this case comes
        // last.
        if (c.dropColumns) {
            ChangeSchema(db(), QStringLiteral("ALTER TABLE tbPharmaChargePrint DROP COLUMN SCPWDID"));
            ChangeSchema(db(), QStringLiteral("ALTER TABLE tbPharmaChargePrint DROP COLUMN S2ID"));
        }
        openShown();
        fillThree();
        form->txtSCPWDID->setText(QStringLiteral("SC-77"));
        form->txtS2Number->setText(QStringLiteral("S2-88"));
        form->cmdPrintPreview->click();
        // Staging still writes its three lines without the two columns.
        ASSERT_EQ(stagedUnder(QStringLiteral("PREVIEW")), 3);
        if (c.dropColumns)
            continue;
        const Recordset rs = db().query(QStringLiteral(
            "SELECT DISTINCT COALESCE(SCPWDID, ''), COALESCE(S2ID, '') FROM tbPharmaChargePrint WHERE RefNum = 'PREVIEW'"));
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(Text(rs.valueAt(0, 0)) + QLatin1Char('|') + Text(rs.valueAt(0, 1)), c.expected);
    }
}

// Save checks the doctor's dangerous-drug licence under inventory switch 93, Save and Print under
// pharmacy switch 93.
TEST_P(CashAssessmentSaveTest, DoctorLicenceCheckedUnderEachCommandsOwnSwitch) {
    // AMOX500 becomes a dangerous drug, so the licence check has a line to act on.
    db().execute(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) "
                                "VALUES ('DD', 'DANGEROUS DRUGS')"));
    db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = 'DD' WHERE ItemID = 'AMOX500'"));
    struct Case {
        const char* name;
        bool invSwitch, pharmaSwitch, printSave, refused;
    };
    // Each command reads only its own switch: Save inventory switch 93, Save and Print pharmacy
    // switch 93.
    const Case cases[] = {
        {"Save under inventory 93", true, false, false, true},
        {"Save and Print ignores inventory 93", true, false, true, false},
        {"Save ignores pharmacy 93", false, true, false, false},
        {"Save and Print under pharmacy 93", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        db().execute(QStringLiteral("DELETE FROM tbInvSwitch WHERE IDKey = '93'"));
        db().execute(QStringLiteral("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES ('93', ?)"), {c.invSwitch ? 1 : 0});
        setPharmaSwitch(QStringLiteral("93"), c.pharmaSwitch);
        platform.messages->clear();
        openShown();
        fillThree();
        form->txtDoctorID->setText(QStringLiteral("D9"));
        form->txtDoctor->setText(QStringLiteral("DR. SANTOS"));
        (c.printSave ? form->cmdPrintSave : form->cmdSave)->click();
        const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment"));
        // A refused save names the doctor and posts none of the lines.
        if (c.refused) {
            ASSERT_FALSE(platform.messages->boxes().empty());
            EXPECT_EQ(platform.messages->last().text,
                      "Please check S2Number and S2 Expiry of doctor: DR. SANTOS on build file module. ");
            EXPECT_EQ(lines, 0);
        } else {
            EXPECT_EQ(lines, 3);
        }
    }
}

} // namespace
} // namespace qx::test

namespace qx::test {
namespace {

// Both slip files after a real save, shown first under switch 16: the walk-in slip with the
// sponsorship suffix and the senior mark, the in-patient slip with the room; copies follow only
// when the user did not print from the window (a stored 0 prints one).
TEST_P(CashAssessmentSaveTest, SlipsOfBothFilesAfterTheSave) {
    // Switch 16 shows the slip before the copies are printed, and 28 is off for both cases.
    setPharmaSwitch(QStringLiteral("16"), true);
    setPharmaSwitch(QStringLiteral("28"), false);
    SaveChargeSlipCopies(QStringLiteral("0"));
    gSiteCode = QStringLiteral("ZMX");  // the stored copies, no copies dialog
    gEmployeeName = QStringLiteral("SANTOS, ANA");
    gHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
    gVelmira = true;
    struct Case {
        const char* name;
        bool inPatient, printedFromWindow;
        int copies;
        const char* golden;
    };
    const Case cases[] = {
        {"walk-in, printed from the window", false, true, 0, "AssessSlip_Saved.txt"},
        {"in-patient, window closed", true, false, 1, "AssessSlipInPatient_Saved.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        platform.modal->onShow<frmView>([&](frmView& v) {
            // A fixed print time keeps the slip text the same from run to run, so it can match the
            // golden file.
            v.report()->setPrintTime(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
            text = v.report()->document().toText();
            // Whether the user printed from the window decides the copies: none when printed, one
            // from the stored 0 when closed.
            v.clickedPrint = c.printedFromWindow;
            v.close();
        });
        openShown();
        if (c.inPatient)
            form->chkInPatient->setChecked(true);
        fillThree();
        form->txtPatName->setText(QStringLiteral("ANA REYES"));
        form->txtDoctor->setText(QStringLiteral("DR. REYES"));
        // The room is set directly on the window; only the in-patient slip shows it.
        form->mRoomID = QStringLiteral("301");
        form->chkVelmira->setChecked(true);
        form->chkTypeA->setChecked(true);
        form->cboClass->setEditText(QStringLiteral("CF-SENIOR CITIZENS DISCOUNT"));
        const int before = printed();
        form->cmdPrintSave->click();
        EXPECT_EQ(printed() - before, c.copies);
        // The slip text is compared with the golden file of each case.
        report::test::expectGolden(QStringLiteral("../../../cash/golden/") + QString::fromLatin1(c.golden), text);
        // Under site ZMX the copies come from the stored count, with no copies dialog.
        EXPECT_EQ(platform.modal->shown().count("qx::frmChargeSlipCopies"), 0);
    }
}

} // namespace
} // namespace qx::test
