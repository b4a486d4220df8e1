/*
 * Tests charge-slip posting and the slip printing that follows it. ChargePostingTest seeds three
 * items with 100 on hand, connects the drug catalog component and sets the global employee code.
 * Each test takes the three-line save from threeLines, edits it, then calls PostChargeSlip. The
 * checks cover the claimed number, the series counter, stock card rows, print staging, over-stock
 * and user logs, rollback when the callback throws, and two connections saving at once.
 * SlipPrintRunTest drives PrintSlipReport against a temporary print folder, counting the files
 * written and the modal windows shown. Both suites run on each engine.
 */
#include "Builders.h"
#include "InpatientLines.h"
#include "SupervisorWindow.h"
#include "ReportWindowFixture.h"
#include "charging/ChargePosting.h"
#include "charging/Numbering.h"
#include "charging/SlipPrinting.h"
#include "charging/frmChargeSlipCopies.h"
#include "components/AppError.h"
#include "platform/report/Report.h"
#include "shell/HospitalSettings.h"
#include "suite/DrugCatalogComponent.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <thread>

using namespace qx;
using namespace qx::test;

namespace {

class ChargePostingTest : public DbTest {
protected:
    // The early return after a skipped base setup keeps the seeding and the catalog connection off
    // an engine that is not there. The 100 on hand is what the rollback test checks against, and
    // it is the OnHand the over-stock log records.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* item : {"I1", "I2", "I3"})
            addItem(db(), {.itemId = item, .genericId = QStringLiteral("G") + item, .onHand = 100});
        // The catalog connects with the fixture's own connection string, so it sees the items just
        // seeded. An ASSERT here stops the test before any posting.
        ASSERT_TRUE(drug.InitConnect(db().connectionString()));
        gEmployeeCode = QStringLiteral("E001");
    }
    void TearDown() override {
        // The global employee code is cleared before the base teardown so it does not carry into
        // the next test.
        gEmployeeCode.clear();
        DbTest::TearDown();
    }
    // Reads the first column of the first row as a 64-bit number; every caller passes a COUNT(*)
    // query.
    qint64 count(const QString& sql) { return db().query(sql).value(0).toLongLong(); }
    // Builds lines with rows 1, 2 and 4, quantities 1, 2 and 3 and amounts 5.25, 10.5 and 15.75.
    // The row gap lets posted.rows be checked as {1, 2, 4}. The staging key HOST1 is the UserID
    // counted in tbPharmaChargePrint, and userLog produces the "Saved <slip>" activity text.
    ChargeSlipSave threeLines(DrugChargeSlipSeries& series) {
        ChargeSlipSave save;
        save.series = &series;
        save.drug = &drug.Drug();
        save.idNum = QStringLiteral("1001");
        save.claimedBy = QStringLiteral("E001");
        save.stagingKey = QStringLiteral("HOST1");
        save.lines = {inpatientLine(1, "I1", 1, 5.25), inpatientLine(2, "I2", 2, 10.5), inpatientLine(4, "I3", 3, 15.75)};
        save.userLog = [](const QString& slip) { return QStringLiteral("Saved ") + slip; };
        return save;
    }

    // The component gets the fixture's database through a lambda called when it needs it, not
    // through a copy taken at construction.
    suite::DrugCatalogComponent drug{[this] { return &db(); }};
};

TEST_P(ChargePostingTest, OneSaveClaimsOnceAndPostsEveryLine) {
    // The verifier stamped is a supervisor who approved at this workstation.
    addSupervisor(db(), QStringLiteral("9001"));
    // Precondition: the supervisor's password must yield an approval key before 9001 is stamped as
    // verifier.
    ASSERT_FALSE(frmDeletePassword::ApprovalKey(db(), QStringLiteral("9001"), kSupervisorPassword).isEmpty());
    // The number current() shows before posting is the one the save is expected to claim.
    DrugChargeSlipSeries series(drug.Drug().Chargeslip());
    const QString before = series.current();
    ChargeSlipSave save = threeLines(series);
    // Index 1 is row 2 (item I2, quantity 2), the only line with an over-stock choice, so exactly
    // one log row is expected.
    save.lines[1].overStockChoice = QStringLiteral("Proceed With Transaction");
    // The callback receives the connection and the claimed slip. It marks I1 and I3 as verified by
    // 9001 and I2 as a direct transaction.
    save.afterPosting = [](Connection& c, const QString& slip, const std::vector<PostingLine>& lines) {
        SetStockCardVerifier(c, slip, {lines[0].itemCode, lines[2].itemCode}, QStringLiteral("9001"));
        SetStockCardDirectTransaction(c, slip, {lines[1].itemCode}, true);
        LogOverStockChoices(c, lines, QStringLiteral("E001"));
    };
    const ChargeSlipPosted posted = PostChargeSlip(db(), save);
    EXPECT_EQ(posted.slipNumber, before);
    EXPECT_EQ(posted.rows, (std::vector<int>{1, 2, 4}));
    EXPECT_NE(series.current(), before) << "the counter moved past the number";
    // COALESCE turns a missing verifier into an empty string. That is why the I2 row below has two
    // spaces between the amount and the flag.
    const Recordset rs = db().query(QStringLiteral("SELECT ItemID, Quantity, Amount, COALESCE(VerifyID, '') AS V, "
                                                   "isDirectTransaction, IdNum FROM tbInvStockCard WHERE RefNum = ? "
                                                   "ORDER BY ItemID"),
                                    {before});
    QStringList lines;
    for (Recordset r = rs; !r.eof(); r.moveNext())
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(r.text("ItemID"), r.text("Quantity"), QString::number(r.number("Amount"), 'f', 2), r.text("V"),
                          r.text("isDirectTransaction"), r.text("IdNum"));
    // Amounts print with two decimals, so 10.5 shows as 10.50. Only I2 has isDirectTransaction 1,
    // and every row carries IdNum 1001.
    EXPECT_EQ(lines, (QStringList{"I1 1 5.25 9001 0 1001", "I2 2 10.50  1 1001", "I3 3 15.75 9001 0 1001"}));
    // One staging row per posted line under the workstation key HOST1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint WHERE UserID = 'HOST1'")), 3);
    const Recordset log = db().query(QStringLiteral("SELECT Choice, ItemID, Quantity, OnHand, UserID FROM tbPharmaOverStockLog"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.text("Choice") + u'|' + log.text("ItemID") + u'|' + log.text("Quantity") + u'|' + log.text("OnHand") +
                  u'|' + log.text("UserID"),
              "Proceed With Transaction|I2|2|100|E001");
    EXPECT_EQ(db().query(QStringLiteral("SELECT Activity FROM tbInvUserLog")).text("Activity"), "Saved " + before);
}

// With no lines the call returns shownNumber untouched. The counter stays put and no user log row
// is written.
TEST_P(ChargePostingTest, ASaveWithoutLinesClaimsNothing) {
    DrugChargeSlipSeries series(drug.Drug().Chargeslip());
    const QString before = series.current();
    ChargeSlipSave save = threeLines(series);
    save.lines.clear();
    save.shownNumber = QStringLiteral("SHOWN");
    EXPECT_EQ(PostChargeSlip(db(), save).slipNumber, "SHOWN");
    EXPECT_EQ(series.current(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")), 0) << "no save is logged without a line";
}

// Each line moves the stock of the location it names; a line that names none refuses the whole
// save before a number is claimed.
TEST_P(ChargePostingTest, EachLineIsPostedAtItsOwnLocationAndOneWithoutNoneIs) {
    // A line with an empty location makes the call throw SaveRefused. No stock card row exists
    // afterwards and the counter is unchanged.
    DrugChargeSlipSeries series(drug.Drug().Chargeslip());
    const QString before = series.current();
    ChargeSlipSave save = threeLines(series);
    save.lines[1].location = QString();
    EXPECT_THROW(PostChargeSlip(db(), save), SaveRefused);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_EQ(series.current(), before);

    // After the second line gets location 109, the expectations show the other two lines post at
    // location 20.
    save.lines[1].location = QStringLiteral("109");
    PostChargeSlip(db(), save);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE LocationID = '109'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE LocationID = '20'")), 2);
}

TEST_P(ChargePostingTest, AFailureAtTheThirdLineLeavesNothing) {
    DrugChargeSlipSeries series(drug.Drug().Chargeslip());
    const QString before = series.current();
    ChargeSlipSave save = threeLines(series);
    // The Cancel choice on the first line makes LogOverStockChoices write a row that must vanish
    // when the save is undone.
    save.lines[0].overStockChoice = QStringLiteral("Cancel");
    save.afterPosting = [](Connection& c, const QString& slip, const std::vector<PostingLine>& lines) {
        LogOverStockChoices(c, lines, QStringLiteral("E001"));
        // Rows 1 and 2 get a verifier before row 4 throws, so partial writes exist when the
        // failure happens.
        for (const PostingLine& line : lines) {
            if (line.row == 4)
                throw AppError(5, QStringLiteral("test"), QStringLiteral("third line fails"));
            SetStockCardVerifier(c, slip, {line.itemCode}, QStringLiteral("9001"));
        }
    };
    EXPECT_THROW(PostChargeSlip(db(), save), AppError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaChargePrint")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaOverStockLog")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")), 0);
    // No item's OnHand moved from the seeded 100, so stock changes are undone too.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE OnHand <> 100")), 0);
    EXPECT_EQ(series.current(), before);
    // The number is still free for the next save.
    save.afterPosting = nullptr;
    EXPECT_EQ(PostChargeSlip(db(), save).slipNumber, before);
}

TEST_P(ChargePostingTest, TwoSavesAtOnceOnTwoConnectionsGetTwoNumbers) {
    // The mutex guards both the shared number list and the error string. Each worker keeps its own
    // connection from openAnother.
    QStringList numbers;
    std::mutex m;
    std::string error;
    std::vector<std::thread> workstations;
    for (int w = 0; w < 2; ++w)
        workstations.emplace_back([&] {
            try {
                auto con = testDatabase().openAnother();
                const QString number = postTwoInpatientLines(*con);
                std::lock_guard<std::mutex> lock(m);
                numbers << number;
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(m);
                // Only the last message is kept; an empty string after the joins means both
                // workers posted.
                error = e.what();
            }
        });
    // The workers capture locals by reference, so they are joined before any assertion reads them.
    for (auto& t : workstations)
        t.join();
    ASSERT_EQ(error, "");
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_NE(numbers[0], numbers[1]);
    // Each number holds exactly its own two lines, so neither save wrote under the other's number.
    for (const QString& number : numbers)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = '%1'").arg(number)), 2);
}

QX_ON_BOTH_ENGINES(ChargePostingTest);

// ---- Printing after the save ----

class SlipPrintRunTest : public ReportWindowTest {};

TEST_P(SlipPrintRunTest, PreviewPrintBeforeAndCopies) {
    installShippedReport(QStringLiteral("ChargeSlip.rpt"));
    QTemporaryDir folder;
    report::setPrintFolder(folder.path());
    // printOuts is both the value PrintSlipReport returns and the number of files expected in the
    // folder.
    struct Case {
        const char* name;
        bool preview, printFirst, printedFromPreview;
        const char* site;
        QVariant setting;     // the copies setting; invalid: none
        int typedCopies;      // in the ZMX dialog
        int printOuts;
        bool askAtZmx = true;
    };
    // Traced cases: setting 2 without preview gives 2 print-outs; setting 0 or "x" gives 1. A
    // preview closed without printing still prints the 2 copies. With print-first, closing the
    // preview unprinted gives 1 + 2 = 3. At ZMX the typed count wins (3 gives 3, 0 gives 1), and
    // without the dialog the stored count is used.
    const Case cases[] = {
        {"no preview, no setting", false, false, false, "DEMO", QVariant(), 0, 1},
        {"no preview, setting 2", false, false, false, "DEMO", "2", 0, 2},
        {"no preview, setting 0", false, false, false, "DEMO", "0", 0, 1},
        {"no preview, setting x", false, false, false, "DEMO", "x", 0, 1},
        {"preview printed", true, false, true, "DEMO", "2", 0, 0},
        {"preview closed", true, false, false, "DEMO", "2", 0, 2},
        {"print first, preview printed", true, true, true, "DEMO", "2", 0, 1},
        {"print first, preview closed, 2 copies", true, true, false, "DEMO", "2", 0, 3},
        {"ZMX dialog 3", false, false, false, "ZMX", "x", 3, 3},
        {"ZMX dialog 0", false, false, false, "ZMX", "2", 0, 1},
        {"ZMX stored copies, no dialog", false, false, false, "ZMX", "3", 5, 3, false},
        {"ZMX stored 0, no dialog", false, false, false, "ZMX", "0", 5, 1, false},
        {"ZMX stored, preview closed", true, true, false, "ZMX", "2", 5, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The site code and both switches are set per case; switch 16 follows the preview flag and
        // switch 28 follows the print-first flag.
        gSiteCode = QString::fromLatin1(c.site);
        setPharmaSwitch(QStringLiteral("16"), c.preview ? 1 : 0);
        setPharmaSwitch(QStringLiteral("28"), c.printFirst ? 1 : 0);
        // The one case without a setting is listed first, before any case has saved one.
        if (c.setting.isValid())
            SaveChargeSlipCopies(c.setting.toString());
        int previews = 0;
        // The preview handler only sets clickedPrint and closes the window, so the preview itself
        // writes no file. That is why "preview printed" expects 0 files.
        platform.modal->onShow<frmView>([&](frmView& w) {
            ++previews;
            w.clickedPrint = c.printedFromPreview;
            w.close();
        });
        int dialogs = 0;
        platform.modal->onShow<frmChargeSlipCopies>([&](frmChargeSlipCopies& w) {
            ++dialogs;
            w.NumCopies = qint16(c.typedCopies);
            w.close();
        });
        std::shared_ptr<report::Report> slip;
        SetChargeSlipReport(slip, QStringLiteral("ChargeSlip.rpt"), {});
        // Files are counted before and after each call, so leftovers from earlier cases in the
        // shared folder do not count.
        const int before = int(QDir(folder.path()).entryList(QDir::Files).size());
        EXPECT_EQ(PrintSlipReport(slip, false, c.askAtZmx), c.printOuts);
        EXPECT_EQ(int(QDir(folder.path()).entryList(QDir::Files).size()) - before, c.printOuts);
        EXPECT_EQ(previews, c.preview ? 1 : 0);
        // The copies dialog is expected only when the call is told to ask and the site is ZMX.
        EXPECT_EQ(dialogs, c.askAtZmx && gSiteCode == QLatin1String("ZMX") ? 1 : 0);
    }
}

// The preview's Print with its printer dialog answered: a cancelled dialog printed nothing, so
// the copies still print when the preview is closed.
TEST_P(SlipPrintRunTest, CancelledPrintInThePreviewIsNoPrint) {
    installShippedReport(QStringLiteral("ChargeSlip.rpt"));
    QTemporaryDir folder;
    report::setPrintFolder(folder.path());
    gSiteCode = QStringLiteral("DEMO");
    setPharmaSwitch(QStringLiteral("16"), 1);
    setPharmaSwitch(QStringLiteral("28"), 0);
    SaveChargeSlipCopies(QStringLiteral("2"));
    struct Case {
        const char* name;
        bool acceptPrinterDialog;
        bool windowClosedByPrint;
        int returned;  // print-outs after the preview
        int files;     // every print-out, the preview's included
    };
    const Case cases[] = {
        {"printed from the preview", true, true, 0, 1},
        {"printer dialog cancelled", false, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool closedByPrint = false;
        // A one-shot handler for the printer dialog is registered before the preview's real Print
        // button is clicked, because that dialog opens modally inside the click.
        platform.modal->onShow<frmView>([&](frmView& w) {
            platform.modal->onNextShow([&](QWidget& dialog) {
                if (c.acceptPrinterDialog)
                    static_cast<QDialog&>(dialog).accept();
                else
                    static_cast<QDialog&>(dialog).reject();
            });
            w.cmdPrint->click();
            closedByPrint = !w.isVisible();
            w.close();
        });
        std::shared_ptr<report::Report> slip;
        SetChargeSlipReport(slip, QStringLiteral("ChargeSlip.rpt"), {});
        const int before = int(QDir(folder.path()).entryList(QDir::Files).size());
        // Accepting prints once from the preview and returns 0. Cancelling leaves the window open,
        // so closing it prints the stored 2 copies, giving 2 both returned and written.
        EXPECT_EQ(PrintSlipReport(slip, false), c.returned);
        EXPECT_EQ(int(QDir(folder.path()).entryList(QDir::Files).size()) - before, c.files);
        EXPECT_EQ(closedByPrint, c.windowClosedByPrint);
        EXPECT_EQ(ReportWindow().clickedPrint, c.acceptPrinterDialog);
    }
}

QX_ON_BOTH_ENGINES(SlipPrintRunTest);

} // namespace
