/*
 * Tests PostCashSale and the frmEntryCash screen that saves through it, on both database engines,
 * and checks the receipt print layout. CashSalePostingTest builds sales from class A drug lines
 * and class S other lines, sets the cash, drug and non-drug counters, posts, and reads back
 * receipts, stock card rows, print rows and counters. Its cases cover seven drug lines to a
 * receipt, skipping used numbers, rate rounding, a pinned clock, all-or-nothing failure and
 * concurrent workstations. frmEntryCashSaveTest saves a transcribed prescription through the
 * screen into a temporary print folder. ReceiptPrintGolden compares the printed receipt text with
 * a stored golden file.
 */
#include "CashSaleFixture.h"

#include "charging/CashReceipts.h"
#include "components/AppError.h"

#include "../platform/report/ReportTestSupport.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/SharedReport.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>

namespace qx::test {
namespace {

using C = frmEntryCash;

// Items D1..D12 (class A) and S1..S4 (class S) at the main pharmacy, 100 of each.
class CashSalePostingTest : public CashSaleBothEnginesTest {
protected:
    void SetUp() override {
        CashSaleBothEnginesTest::SetUp();
        if (IsSkipped())
            return;
        for (int i = 1; i <= 12; ++i)
            addSaleItem(db(), {.itemId = QStringLiteral("D%1").arg(i), .genericId = QStringLiteral("G%1").arg(i)});
        for (int i = 1; i <= 4; ++i)
            addSaleItem(db(), {.itemId = QStringLiteral("S%1").arg(i), .genericId = QStringLiteral("H%1").arg(i)},
                        QStringLiteral("S"));
    }

    // Each line is 2 of the item at the given amount, 10 by default. Its request number is R- plus
    // the item, which the posting test reads back as RequestNumber.
    static CashSaleLine line(const QString& item, const QString& cls, double amount = 10) {
        return {item, QStringLiteral("ITEM ") + item, 2, amount, false, cls, QStringLiteral("BID"), QStringLiteral("R-") + item, QString()};
    }
    // Drug lines go into s.lines first, then other lines, so low indexes are drug lines. The
    // doctor has spaces at both ends: a drug line's stock row stores it trimmed, an other line's
    // row stores it as given.
    CashSale sale(int drugLines, int otherLines, const QString& patient = QStringLiteral("JUAN DELA CRUZ")) const {
        CashSale s;
        s.patientName = patient;
        s.doctor = QStringLiteral(" DR. SANTOS ");
        s.employeeCode = QStringLiteral("E0001");
        s.hostId = QStringLiteral("HOST1");
        s.reportDate = QStringLiteral("12/01/2026");
        s.shift = 1;
        for (int i = 1; i <= drugLines; ++i)
            s.lines.push_back(line(QStringLiteral("D%1").arg(i), QStringLiteral("A")));
        for (int i = 1; i <= otherLines; ++i)
            s.lines.push_back(line(QStringLiteral("S%1").arg(i), QStringLiteral("S")));
        return s;
    }
    void setNumbers(double cash, double drug, double nonDrug) {
        // Deletes and rewrites the single counter row, id 1, so the cash, drug and non-drug
        // numbers start where the test says.
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashNumbers"));
        db().execute(QStringLiteral("INSERT INTO billing.tbCashNumbers (id, CashNumber, DrugNumber, NonDrugNumber) VALUES (1, ?, ?, ?)"),
                     {cash, drug, nonDrug});
    }
    // Returns the first column of the first row as an int; used with COUNT queries.
    int count(const QString& sql) { return db().query(sql).value(0).toInt(); }
    // "receipt:lines:sequence" of each receipt.
    static QStringList describe(const QVector<CashSaleReceipt>& receipts) {
        QStringList out;
        for (const CashSaleReceipt& r : receipts)
            out << QStringLiteral("%1:%2:%3").arg(r.number).arg(r.lines).arg(r.sequence);
        return out;
    }
};

TEST_P(CashSalePostingTest, DrugLinesSevenToAReceiptThenTheOthers) {
    setNumbers(1, 40, 7);
    const QVector<CashSaleReceipt> receipts = PostCashSale(db(), *numbers, sale(10, 3));
    // Ten drug lines split 7 + 3 into two receipts with consecutive drug sequences, and the three
    // other lines take a third receipt with an SC sequence. Receipt numbers are the cash counter
    // after PH, padded to eight digits.
    EXPECT_EQ(describe(receipts), (QStringList{"PH00000001:7:PH40", "PH00000002:3:PH41", "PH00000003:3:SC8"}));
    Recordset drug = db().query(QStringLiteral(
        "SELECT RefNum, IdNum, HospNum, LocationID, Sequence, CashDoctor, RequestNumber, SummaryCode, InOut, Senior "
        "FROM tbInvStockCard WHERE ItemID = 'D8'"));
    // D8 is the eighth drug line, the first one on the second receipt, PH00000002.
    EXPECT_EQ(drug.text(QStringLiteral("RefNum")), QStringLiteral("PH00000002"));
    EXPECT_EQ(drug.text(QStringLiteral("IdNum")), QStringLiteral("PH00000002"));
    EXPECT_EQ(drug.text(QStringLiteral("HospNum")), QStringLiteral("CASH"));
    EXPECT_EQ(drug.text(QStringLiteral("LocationID")), QStringLiteral("20"));
    EXPECT_EQ(drug.text(QStringLiteral("Sequence")), QStringLiteral("PH41"));
    EXPECT_EQ(drug.text(QStringLiteral("CashDoctor")), QStringLiteral("DR. SANTOS"));
    EXPECT_EQ(drug.text(QStringLiteral("RequestNumber")), QStringLiteral("R-D8"));
    Recordset other = db().query(QStringLiteral("SELECT LocationID, Sequence, CashDoctor FROM tbInvStockCard WHERE ItemID = 'S1'"));
    // Looked up at the main pharmacy, issued from there too.
    EXPECT_EQ(other.text(QStringLiteral("LocationID")), QStringLiteral("20"));
    EXPECT_EQ(other.text(QStringLiteral("CashDoctor")), QStringLiteral(" DR. SANTOS "));
    // 13 = 10 drug + 3 other lines, one row each in the cash stock card and in this host's print
    // table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaCashStockCard")), 13);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaCashPrint WHERE UserID = 'HOST1'")), 13);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = 'PH00000001'")), 7);
    Recordset stock = db().query(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = 'D1' AND LocationID = '20'"));
    // 100 on hand less the line's quantity of 2.
    EXPECT_EQ(Text(stock.value(0)), QStringLiteral("98"));
}

// A receipt printed again shows the senior rate it was sold at, whatever the session or the
// hospital's rate says since; a sale without a senior line shows the hospital's rate, as its
// receipt did.
TEST_P(CashSalePostingTest, AReceiptKeepsItsOwnSeniorRate) {
    setNumbers(1, 1, 1);
    CashSale senior = sale(1, 0);
    senior.senior = true;
    senior.discountRate = 20;
    const QVector<CashSaleReceipt> seniorReceipts = PostCashSale(db(), *numbers, senior);
    const QVector<CashSaleReceipt> plainReceipts = PostCashSale(db(), *numbers, sale(1, 0));
    ASSERT_EQ(seniorReceipts.size(), 1);
    ASSERT_EQ(plainReceipts.size(), 1);
    // The session rate and hospital rates change after both sales are posted. The senior receipt
    // still reads 20 and the plain one follows the hospital's 12.5; the leading space is what Str
    // writes.
    gCashSeniorDiscountRate = 0;
    setRates(12.5, 10);
    EXPECT_EQ(Str(ReceiptSeniorRate(db(), seniorReceipts[0].number)), QStringLiteral(" 20"));
    EXPECT_EQ(Str(ReceiptSeniorRate(db(), plainReceipts[0].number)), QStringLiteral(" 12.5"));
}

TEST_P(CashSalePostingTest, OnlyOtherLinesTakeTheFirstNumber) {
    setNumbers(123, 1, 9);
    EXPECT_EQ(describe(PostCashSale(db(), *numbers, sale(0, 2, QStringLiteral("CASH")))),
              (QStringList{"PH00000123:2:SC9"}));
    Recordset rs = db().query(QStringLiteral("SELECT IdNum FROM tbInvStockCard WHERE ItemID = 'S2'"));
    // With the patient named CASH, the other line's IdNum is CASH, whereas the drug line in the
    // first test took the receipt number.
    EXPECT_EQ(rs.text(QStringLiteral("IdNum")), QStringLiteral("CASH"));
}

TEST_P(CashSalePostingTest, UsedNumbersAreSkippedAndLongNumbersKeptWhole) {
    // The previous sale left the number where it was: the next moves on until it finds a free one.
    setNumbers(5, 1, 1);
    // Receipts 5 and 6 are already taken in the cash stock card, so the sale moves on to 7, and
    // the drug sequence moves along to PH3.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCashStockCard (CISlip) VALUES ('PH00000005'), ('PH00000006')"));
    EXPECT_EQ(describe(PostCashSale(db(), *numbers, sale(1, 0))), (QStringList{"PH00000007:1:PH3"}));
    setNumbers(123456789, 1, 1);
    // A number wider than the eight-digit padding is written in full, not cut.
    EXPECT_EQ(describe(PostCashSale(db(), *numbers, sale(1, 0))), (QStringList{"PH123456789:1:PH1"}));
}

TEST_P(CashSalePostingTest, EmptyClassLettersGoWithTheOtherLines) {
    CashSale s = sale(1, 0);
    // A line with an empty class is grouped with the other lines, which gives a second receipt
    // with an SC sequence.
    s.lines.push_back(line(QStringLiteral("S1"), QString()));
    EXPECT_EQ(describe(PostCashSale(db(), *numbers, s)), (QStringList{"PH00000001:1:PH1", "PH00000002:1:SC2"}));
}

// The rate is written through the "###" pattern, which rounds halves away from zero.
TEST_P(CashSalePostingTest, RateColumnRoundsHalvesAwayFromZero) {
    const struct {
        double rate;
        const char* written;
    } cases[] = {{12.5, "13"}, {13.5, "14"}, {20, "20"}, {12.4, "12"}};
    for (const auto& c : cases) {
        CashSale s = sale(1, 0);
        s.discountRate = c.rate;
        const QVector<CashSaleReceipt> receipts = PostCashSale(db(), *numbers, s);
        ASSERT_EQ(receipts.size(), 1) << c.rate;
        Recordset rs = db().query(QStringLiteral("SELECT CreditMemoNum FROM tbInvStockCard WHERE RefNum = ?"),
                                  {receipts.front().number});
        EXPECT_EQ(rs.text(QStringLiteral("CreditMemoNum")), QString::fromLatin1(c.written)) << c.rate;
    }
}

// The demo's history and the dated report tests post sales at a chosen moment: every moment the
// sale writes, the receipt claims included (on PostgreSQL stamped by the server itself), is it.
TEST_P(CashSalePostingTest, APinnedClockIsTheMomentOfEverythingTheSaleWrites) {
    const QDateTime moment(QDate(2026, 12, 9), QTime(14, 5, 9));
    // The pin is 700 ms past the whole second. serverNow returns the whole second, and every
    // TransDate and ClaimedAt must equal it.
    db().pinClock(moment.addMSecs(700));
    ASSERT_EQ(db().serverNow(), moment);
    // 8 drug + 1 other line make three receipts: 7, 1 and 1.
    EXPECT_EQ(PostCashSale(db(), *numbers, sale(8, 1)).size(), 3);
    for (const char* sql : {"SELECT TransDate FROM tbInvStockCard", "SELECT ClaimedAt FROM tbInvDocumentClaim"}) {
        const Recordset rs = db().query(QString::fromLatin1(sql));
        ASSERT_GT(rs.recordCount(), 0) << sql;
        for (int r = 0; r < rs.recordCount(); ++r)
            EXPECT_EQ(parseDbDateTime(rs.valueAt(r, 0)), moment) << sql;
    }
    // An empty QDateTime unpins the clock; the live clock is then checked only to be within a day
    // of local time.
    db().pinClock(QDateTime());
    EXPECT_FALSE(db().clockPinned());
    EXPECT_LT(qAbs(db().serverNow().secsTo(QDateTime::currentDateTime())), 24 * 3600);
}

TEST_P(CashSalePostingTest, AFailureInTheSecondReceiptPostsNothing) {
    CashSale s = sale(9, 0);
    // Index 7 is the eighth drug line, the first on the second receipt, since seven lines go to a
    // receipt.
    s.lines[7].itemId.clear();  // the first line of the second receipt cannot be posted
    // This print row exists before the sale and must survive, so the failure undoes only what this
    // sale wrote.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCashPrint (UserID, RefNum) VALUES ('HOST1', 'OLD')"));
    EXPECT_THROW(PostCashSale(db(), *numbers, s), AppError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaCashStockCard")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPharmaCashPrint")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbInvDocumentClaim")), 0);
    // The counters are read again from the database; the cash number is still 1, so the first
    // receipt's number was not used up.
    numbers->GetNumbers();
    EXPECT_EQ(numbers->CashNumber(), 1);
}

TEST_P(CashSalePostingTest, WorkstationsSellingAtOnceNeverShareAReceipt) {
    constexpr int kWorkstations = 4;
    constexpr int kSalesEach = 3;
    // Each thread gets its own connection and its own counter object bound to it, so only the
    // database is shared between workstations.
    std::vector<std::unique_ptr<Connection>> connections;
    for (int i = 0; i < kWorkstations; ++i)
        connections.push_back(testDatabase().openAnother());
    QStringList all;
    std::mutex lock;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < kWorkstations; ++i) {
        threads.emplace_back([&, i] {
            Connection& c = *connections[i];
            suite::TillNumbersCashNumbers own([&c] { return &c; });
            own.InitConnection(c.connectionString());
            CashSale s = sale(8, 1);
            s.hostId = QStringLiteral("HOST%1").arg(i);
            for (int n = 0; n < kSalesEach; ++n) {
                try {
                    const QVector<CashSaleReceipt> receipts = PostCashSale(c, own, s);
                    // The lock guards all, which every thread appends to. Failures are counted
                    // atomically rather than asserted inside the threads.
                    std::lock_guard guard(lock);
                    for (const CashSaleReceipt& r : receipts)
                        all << r.number;
                } catch (...) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // 4 workstations × 3 sales × 3 receipts each = 36 numbers. All must be distinct, and each must
    // be a distinct RefNum in the stock card.
    EXPECT_EQ(all.size(), kWorkstations * kSalesEach * 3);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM tbInvStockCard")), all.size());
}

QX_ON_BOTH_ENGINES(CashSalePostingTest);

// The screen's save over a transcribed prescription: refusals, then the posted sale and the print.
class frmEntryCashSaveTest : public CashSaleBothEnginesTest {
protected:
    void SetUp() override {
        CashSaleBothEnginesTest::SetUp();
        if (IsSkipped())
            return;
        // Prints go to a temporary folder so printed can count the files. TearDown clears the
        // folder setting before the base tear-down.
        printFolder = std::make_unique<QTemporaryDir>();
        report::setPrintFolder(printFolder->path());
        installReceiptReport();
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
        // Two transcribed requests, for generics 501 and 502, are served by items 1001 and 1002.
        addTranscribed(db(), {.genericId = "501", .quantity = 2, .requestNum = "TR1"});
        addTranscribed(db(), {.genericId = "502", .genericName = "AMOXICILLIN", .quantity = 3, .requestNum = "TR2"});
        addSaleItem(db(), {.itemId = "1001", .genericId = "501", .priceIn = 18, .priceOut = 15.5});
        addSaleItem(db(), {.itemId = "1002", .name = "AMOXICILLIN", .genericId = "502", .genericName = "AMOXICILLIN",
                           .priceIn = 12, .priceOut = 10});
    }
    void TearDown() override {
        report::setPrintFolder(QString());
        CashSaleBothEnginesTest::TearDown();
    }
    int printed() const { return int(QDir(printFolder->path()).entryList(QDir::Files).size()); }
    std::unique_ptr<QTemporaryDir> printFolder;
};

TEST_P(frmEntryCashSaveTest, RefusalsLeaveTheScreenOpen) {
    open(QStringLiteral("9999"));
    form->cmdPrintSave_Click();
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("You have no entries yet."));

    open();
    choose(1, QStringLiteral("1001"));
    form->cmdPrintSave_Click();
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("You have incomplete entry in line #  2"));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("WARNING"));

    choose(2, QStringLiteral("1002"));
    // Type B is ticked and No is scripted as the answer, so the save stops at the discount-rate
    // question and focus moves to Apply B. The screen stays open and nothing is posted.
    form->chkTypeB->click();
    platform.messages->answer(vbNo);
    form->cmdPrintSave_Click();
    EXPECT_TRUE(platform.messages->last().text.startsWith(QStringLiteral("Please make sure than the discount rate")));
    EXPECT_TRUE(form->cmdApplyB->hasFocus());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).value(0).toInt(), 0);
}

TEST_P(frmEntryCashSaveTest, SavePostsPrintsAndCloses) {
    open();
    form->chkSenior->click();
    choose(1, QStringLiteral("1001"));
    choose(2, QStringLiteral("1002"));
    form->cmdPrintSave_Click();
    EXPECT_TRUE(form->EntrySaved());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(gExitRequested);
    Recordset rs = db().query(QStringLiteral("SELECT RefNum, CreditMemoNum, Senior, CashName, Amount FROM tbInvStockCard "
                                             "WHERE ItemID = '1001'"));
    EXPECT_EQ(rs.text(QStringLiteral("RefNum")), QStringLiteral("PH00000001"));
    // CreditMemoNum holds the senior rate of 20. 28.80 is 2 × 18 less 20%.
    EXPECT_EQ(rs.text(QStringLiteral("CreditMemoNum")), QStringLiteral("20"));
    EXPECT_EQ(rs.text(QStringLiteral("CashName")), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    EXPECT_EQ(Format(rs.value(QStringLiteral("Amount")), QStringLiteral("0.00")), QStringLiteral("28.80"));
    EXPECT_EQ(printed(), 1);
    // The served lines leave the patient's list.
    std::optional<Recordset> left = db().callProcedure(QStringLiteral("Drug_ListTranscription"),
                                                       {{QStringLiteral("@IDNum"), QStringLiteral("1001")},
                                                        {QStringLiteral("@RoomID"), QStringLiteral("301")},
                                                        {QStringLiteral("@RevenueID"), QStringLiteral("PH")}});
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->isEmpty());
}

// Taking a type discount off gives the line the amount it had just before it (the senior discount
// included), however often it was applied or the line repriced under it; the save posts what is shown.
TEST_P(frmEntryCashSaveTest, TypeDiscountTakenOffLeavesTheAmountBeforeIt) {
    // Rate 10 is listed for types A and B, and rate 5 for B only. Transcriptions are cleared so
    // that each case adds its own request, TD1 to TD3, and the Amount query finds just that line.
    db().execute(QStringLiteral("INSERT INTO tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (10, 1, 1), (5, 0, 1)"));
    db().execute(QStringLiteral("DELETE FROM tbPharmaTranscription"));
    struct Case {
        const char* name;
        bool seniorFirst;
        std::function<void()> steps;
        const char* shown;
    };
    const auto applyA = [this] {
        form->chkTypeA->click();
        form->cmdApplyA->click();
        EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("27.90"));
    };
    const Case cases[] = {
        {"senior, type A, type A unticked", true, [&] { applyA(); form->chkTypeA->click(); }, "28.80"},
        {"senior, type B applied twice, unticked", true,
         [this] {
             form->chkTypeB->click();
             form->cmdApplyB->click();
             form->cmdApplyB->click();
             form->chkTypeB->click();
         },
         "28.80"},
        {"type A, senior ticked under it, type A unticked", false,
         [&] {
             applyA();
             form->chkSenior->click();
             EXPECT_EQ(cell(1, C::colAmount), QStringLiteral("27.90")) << "the type discount stays in force";
             form->chkTypeA->click();
         },
         "28.80"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString request = QStringLiteral("TD%1").arg(++n);
        addTranscribed(db(), {.genericId = "501", .quantity = 2, .requestNum = request});
        open();
        if (c.seniorFirst)
            form->chkSenior->click();
        choose(1, QStringLiteral("1001"));
        c.steps();
        EXPECT_EQ(cell(1, C::colAmount), QString::fromLatin1(c.shown));
        // Once the type discount is taken off, its column must be empty.
        EXPECT_TRUE(cell(1, C::colTypeDiscount).isEmpty());
        form->cmdPrintSave_Click();
        ASSERT_TRUE(form->EntrySaved());
        Recordset rs = db().query(QStringLiteral("SELECT Amount FROM tbInvStockCard WHERE RequestNumber = ?"), {request});
        EXPECT_EQ(Format(rs.value(QStringLiteral("Amount")), QStringLiteral("0.00")), QString::fromLatin1(c.shown));
    }
}

QX_ON_BOTH_ENGINES(frmEntryCashSaveTest);

// The receipts of a two-receipt sale as "ORPrint.rpt" lays them out.
TEST_F(CashSaleTest, ReceiptPrintGolden) {
    // Two receipts are staged for HOST1 and one row for HOST2, and the report is opened for HOST1
    // only. gCrystalReport is reset at the end so the report does not carry into later tests.
    installReceiptReport();
    const auto stage = [&](const char* host, const char* receipt, const char* item, const char* description, double quantity,
                           double amount) {
        db().execute(QStringLiteral("INSERT INTO tbPharmaCashPrint (UserID, RefNum, ItemID, Description, Quantity, Amount) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {QString::fromLatin1(host), QString::fromLatin1(receipt), QString::fromLatin1(item),
                      QString::fromLatin1(description), quantity, amount});
    };
    stage("HOST1", "PH00000011", "1001", "PARACETAMOL 500 MG TABLET", 20, 248);
    stage("HOST1", "PH00000011", "1002", "AMOXICILLIN 500 MG CAPSULE", 21, 1234.5);
    stage("HOST1", "PH00000012", "2001", "IV SET", 1, 85);
    stage("HOST2", "PH00000013", "1001", "ANOTHER WORKSTATION", 1, 1);
    OpenCashReceipts(QStringLiteral("HOST1"), 20, QStringLiteral("PHARMACIST"));
    ASSERT_TRUE(gCrystalReport);
    report::test::expectGolden(QStringLiteral("../../../cash/golden/ORPrint.txt"), gCrystalReport->document().toText());
    gCrystalReport.reset();
}

} // namespace
} // namespace qx::test
