/*
 * Checks the daily and cash-sales income report codes of the catalogue: each opens on the demo
 * data in every file variant, hands its file the expected caption, parameter names and values, and
 * picks its file from pharmacy switches 202 and 24, the dispenser and the shift.
 * IncomeReportRowsTest fills the report window and the session globals before every test.
 * setIncomeSwitch rewrites one switch row and reloads gPharmaSwitches so the next show sees the
 * change. IncomeFiguresTest adds the fixture day from addIncomeDay and moves the location to "20".
 * It then compares net totals across the detailed, summarized and per-shift files and renders
 * golden text and CSV.
 */
#include "CatalogueOpening.h"
#include "IncomeFixture.h"
#include "platform/report/ReportFixtures.h"
#include "platform/report/ReportTestSupport.h"
#include "reports/CatalogueRow.h"
#include "shell/Session.h"
#include "shell/Switches.h"

#include <QRegularExpression>
#include <algorithm>

using namespace qx;
using namespace qx::test;

namespace {

// Deleting before inserting leaves exactly one row for the key, whether or not one was there.
// Without the reload, gPharmaSwitches would still hold the values loaded before the change.
void setIncomeSwitch(Connection& db, const char* key, bool on) {
    db.execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = ?"), {QString::fromLatin1(key)});
    db.execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?)"), {QString::fromLatin1(key), on ? 1 : 0});
    gPharmaSwitches.Load(db, QString());
}

// The requests of the daily choosers (a report date, a shift) and the range chooser's cash
// sales (a range, a shift, a dispenser), one per file variant; 15 reads the receipt staged for
// employee 1001.
TEST_P(CatalogueDemoTest, IncomeReportsOpenOnTheDemoDataInEveryFileVariant) {
    // Builds a deferred action rather than running it, so each catalogue entry below can carry its
    // own switch state; 202 is the by-dispenser switch and 24 the stand-alone one.
    auto switches = [this](bool byDispenser, bool standAlone) {
        return [this, byDispenser, standAlone] {
            setIncomeSwitch(db(), "202", byDispenser);
            setIncomeSwitch(db(), "24", standAlone);
        };
    };
    // Sets the dispenser and the shift together, as the range chooser's cash sales request does;
    // an empty string leaves that filter blank.
    auto cash = [](const char* dispenser, const char* shift) {
        return [dispenser, shift](frmView& v) {
            v.setDispenserCode(QString::fromLatin1(dispenser));
            v.setShift(QString::fromLatin1(shift));
        };
    };
    auto shift = [](const char* s) { return [s](frmView& v) { v.setShift(QString::fromLatin1(s)); }; };
    // Code 29 is listed three times and codes 38 and 48 several times, so that every switch,
    // dispenser and shift combination that selects a different file is opened once.
    expectEveryCodeOpens({
        {4, {}},
        {5, {}},
        {8, {}},
        {12, {}},
        {13, {}},
        {15, [](frmView& v) { v.setEmployeeNumber(QStringLiteral("1001")); v.setChecked(true); }},
        {23, {}},
        {24, {}},
        {27, {}},
        {28, {}},
        {29, cash("1001", ""), QString(), switches(false, false)},
        {29, cash("", ""), QString(), switches(true, false)},
        {29, cash("1001", ""), QString(), switches(true, false)},
        {34, shift("")},
        {35, shift("")},
        {36, shift("")},
        {37, shift("")},
        {38, cash("1001", "1"), QString(), switches(false, false)},
        {38, cash("", "2"), QString(), switches(false, true)},
        {38, cash("1001", "1"), QString(), switches(false, true)},
        {48, cash("", ""), QString(), switches(false, false)},
        {48, cash("", ""), QString(), switches(false, true)},
        {48, cash("", "2"), QString(), switches(false, true)},
        {48, cash("1001", "2"), QString(), switches(false, true)},
        {64, shift("")},
        {73, shift("")},
    });
}

// A request with every member these codes read.
class IncomeReportRowsTest : public CatalogueRequestTest {
protected:
    void SetUp() override {
        CatalogueRequestTest::SetUp();
        if (IsSkipped())
            return;
        // The report date carries 15:30, yet the expected values pass only its date part. The
        // start and end dates go in as mm/dd/yyyy strings and come out as yyyy-mm-dd.
        frmView& v = ReportWindow();
        v.setReportDate(QDateTime(QDate(2026, 12, 9), QTime(15, 30)));
        v.setStartDate(QStringLiteral("12/01/2026"));
        v.setEndDate(QStringLiteral("12/09/2026"));
        v.setDispenserCode(QStringLiteral("1001"));
        v.setShift(QStringLiteral("2"));
        // WS01 is what code 15 passes as @STRUSERID.
        v.setEmployeeNumber(QStringLiteral("WS01"));
        // gLocationID becomes @LOCATIONID=186 in the daily files, gEmployeePosition becomes
        // POSITION on the receipt, and the senior rate feeds the receipt's REMARKS.
        gLocationID = QStringLiteral("186");
        gEmployeePosition = QStringLiteral("PHARMACIST");
        gCashSeniorDiscountRate = 20;
    }
    void setSwitch(const char* key, bool on) { setIncomeSwitch(db(), key, on); }
};

TEST_P(IncomeReportRowsTest, EachCodeOpensItsFileWithItsCaptionNamesValuesExportAndPath) {
    // With this switch on, HOSPITALNAME and HOSPITALADDRESS lead the values of most codes, and
    // each show here raises exactly one message box; with it off, code 4 raises none.
    setKelvarHospital(true);
    const QStringList pair{"HOSPITALNAME=ST. JUDE'S HOSPITAL", "HOSPITALADDRESS=1 MAIN ST"};
    const QStringList reportDay = pair + QStringList{"@STRREPORTDATE=2026-12-09", "@LOCATIONID=186"};
    const QStringList transDay = pair + QStringList{"@STRTRANSDATE=2026-12-09", "@LOCATIONID=186"};
    const QStringList range{"@STARTDATE=2026-12-01", "@ENDDATE=2026-12-09"};
    // path says whether open() hands back the report file as its reportPath; the other codes
    // return an empty one.
    struct Case {
        qint16 code;
        const char* opener;
        const char* caption;
        const char* file;
        QStringList values;
        bool path;
    };
    const Case cases[] = {
        {4, "OpenIncomeReport", "Daily Income Report", "IncomeReport.rpt", reportDay, true},
        {5, "OpenIncomeReportOPD", "Daily Income Report (OPD)", "IncomeReportOPD.rpt", transDay, true},
        {8, "OpenCashDailyIncome", "Cash Daily Income Report", "CashDailyIncome.rpt", pair + QStringList{"@STRREPORTDATE=2026-12-09"},
         true},
        {12, "OpenIncomeReportOPDKTH", "Daily Income Report (KTH)", "IncomeReportOPDKTH.rpt",
         pair + QStringList{"@STRTRANSDATE=2026-12-09"}, false},
        {13, "OpenIncomeReportOPDSis", "Daily Income Report (Sister's Medicines)", "IncomeReportOPDSis.rpt",
         pair + QStringList{"@STRTRANSDATE=2026-12-09"}, false},
        {23, "OpenIncomeReportPerCompany", "Daily Income Report", "IncomeReport_PerCompany.rpt", {"@STRTRANSDATE=2026-12-09"}, false},
        {24, "OpenIncomeReportOPDPerCompany", "Daily Income Report (OPD)", "IncomeReportOPD_PerCompany.rpt",
         {"@STRTRANSDATE=2026-12-09"}, false},
        {27, "OpenIncomeReportSumm", "Daily Income Report (Summarized)", "IncomeReportSumm.rpt", reportDay, true},
        {28, "OpenIncomeReportOPDSumm", "Out Patient Daily Income Report (Summarized)", "IncomeReportOPDSumm.rpt", transDay, true},
        {29, "OpenCashDailySales", "Pharmacy Cash Sales Income Report", "CashDailySales.rpt",
         pair + range + QStringList{"@DISPENSERCODE=1001"}, true},
        {34, "OpenIncomeReportShift", "Daily Income Report Per Shift", "IncomeReportShift.rpt", reportDay + QStringList{"@STRSHIFT=2"},
         true},
        {35, "OpenIncomeReportSummShift", "Daily Income Report Per Shift (Summarized)", "IncomeReportSummShift.rpt",
         reportDay + QStringList{"@STRSHIFT=2"}, true},
        {36, "OpenIncomeReportOPDShift", "Daily Income Report Per Shift (OPD)", "IncomeReportOPDShift.rpt",
         transDay + QStringList{"@STRSHIFT=2"}, true},
        {37, "OpenIncomeReportOPDSummShift", "Out Patient Daily Income Report Per Shift (Summarized)",
         "IncomeReportOPDSummShift.rpt", transDay + QStringList{"@STRSHIFT=2"}, true},
        {38, "OpenCashDailySalesShift", "Pharmacy Cash Sales Income Report Per Shift", "CashDailySalesShift.rpt",
         pair + range + QStringList{"@DISPENSERCODE=1001", "@STRSHIFT=2"}, true},
        {48, "OpenCashDailySalesSummary", "Pharmacy Cash Sales Income Report (Summary)", "CashDailySalesSummary.rpt",
         pair + range + QStringList{"@DISPENSERCODE=1001", "@STRSHIFT=2"}, true},
        {64, "OpenIncomeReportShiftOut", "Daily Income Report Per Shift", "IncomeReportShiftOut.rpt",
         reportDay + QStringList{"@STRSHIFT=2"}, true},
        {73, "OpenDailyCreditSalesReport", "Daily Credit Sales Report", "DailyCreditSalesReport.rpt",
         pair + range + QStringList{"@SHIFT=2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Shown shown = showThrough(c.code, c.opener);
        EXPECT_EQ(shown.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(shown.file, QString::fromLatin1(c.file));
        EXPECT_EQ(shown.values, c.values);
        EXPECT_TRUE(shown.groupTree);
        EXPECT_EQ(platform.messages->boxes().size(), 1u);
        // The path handed back names the export; the other codes leave it empty.
        const QString path = FindReportOpener(c.code)->open(ReportWindow()).reportPath;
        EXPECT_EQ(QFileInfo(path).fileName(), c.path ? QString::fromLatin1(c.file) : QString());
    }
    setKelvarHospital(false);
    platform.messages->clear();
    show(4);
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(IncomeReportRowsTest, CashSalesFilesFollowTheSwitchesTheDispenserAndTheShift) {
    struct Case {
        qint16 code;
        bool byDispenser;  // pharmacy switch 202
        bool standAlone;   // pharmacy switch 24
        const char* dispenser;
        const char* shift;
        const char* file;
    };
    // For 29 it is switch 202 that selects the SI files; for 38 and 48 it is switch 24. Among SI
    // files, a dispenser adds "Dispenser" to the name. For 48 a dispenser outranks the shift, so
    // "1001" with or without shift "2" gives the same file, a shift alone gives ShiftSI, and
    // neither gives SummarySI.
    const Case cases[] = {
        {29, false, true, "1001", "", "CashDailySales.rpt"},
        {29, true, false, "", "", "CashDailySalesSI.rpt"},
        {29, true, false, "1001", "", "CashDailySalesDispenserSI.rpt"},
        {38, true, false, "1001", "1", "CashDailySalesShift.rpt"},
        {38, false, true, "", "1", "CashDailySalesShiftSI.rpt"},
        {38, false, true, "1001", "1", "CashDailySalesShiftDispenserSI.rpt"},
        {48, true, false, "1001", "2", "CashDailySalesSummary.rpt"},
        {48, false, true, "1001", "2", "CashDailySalesSummaryDispenserSI.rpt"},
        {48, false, true, "1001", "", "CashDailySalesSummaryDispenserSI.rpt"},
        {48, false, true, "", "2", "CashDailySalesSummaryShiftSI.rpt"},
        {48, false, true, "", "", "CashDailySalesSummarySI.rpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 '%4' '%5'").arg(c.code).arg(c.byDispenser).arg(c.standAlone)
                         .arg(QLatin1String(c.dispenser), QLatin1String(c.shift)).toStdString());
        // Both switches are written in every case because the previous case's values stay in the
        // table.
        setSwitch("202", c.byDispenser);
        setSwitch("24", c.standAlone);
        ReportWindow().setDispenserCode(QString::fromLatin1(c.dispenser));
        ReportWindow().setShift(QString::fromLatin1(c.shift));
        const Shown shown = show(c.code);
        EXPECT_EQ(shown.file, QString::fromLatin1(c.file));
        // Every variant of a code knows the same names: the dispenser still reaches its file.
        EXPECT_TRUE(shown.values.contains(QStringLiteral("@DISPENSERCODE=") + QLatin1String(c.dispenser)));
    }
}

TEST_P(IncomeReportRowsTest, ReceiptPrintRemarksASeniorsDiscountAndKeepsTheCaption) {
    // Each pair is the checkbox state and the REMARKS text it must produce; unchecked gives an
    // empty remark.
    for (const auto& [checked, remark] : {std::pair{true, "Senior Citizen Discount (20%)"}, std::pair{false, ""}}) {
        SCOPED_TRACE(checked);
        // A released window comes back fresh, so the employee number set in SetUp has to be set
        // again.
        ReleaseReportWindow();
        ReportWindow().setEmployeeNumber(QStringLiteral("WS01"));
        ReportWindow().setChecked(checked);
        const Shown shown = show(15);
        // The receipt keeps the caption "Form1" and has no group tree, unlike the other codes.
        EXPECT_EQ(shown.caption, QStringLiteral("Form1"));
        EXPECT_EQ(shown.values, (QStringList{"@STRUSERID=WS01", QStringLiteral("REMARKS=") + QLatin1String(remark),
                                             "POSITION=PHARMACIST"}));
        EXPECT_FALSE(shown.groupTree);
    }
    // The rate is printed without trailing zeros: 20 gives "(20%)" and 12.5 gives "(12.5%)".
    gCashSeniorDiscountRate = 12.5;
    ReportWindow().setChecked(true);
    EXPECT_EQ(show(15).values[1], QStringLiteral("REMARKS=Senior Citizen Discount (12.5%)"));
}

// ---- Figures over a small day ----

class IncomeFiguresTest : public IncomeReportRowsTest {
protected:
    void SetUp() override {
        IncomeReportRowsTest::SetUp();
        if (IsSkipped())
            return;
        // The fixture day is added only after the base setup, which may have skipped.
        addIncomeDay(db(), platform);
        // The fixture's charges are posted at location "20". Without this move, the daily files
        // would keep filtering on "186" and find only the 10.00 line.
        gLocationID = QStringLiteral("20");
        // Clears the shift "2" left by the base setup, so the files cover every shift.
        ReportWindow().setShift(QString());
    }
};

TEST_P(IncomeFiguresTest, SummarizedAndPerShiftFilesAgreeWithTheDetailedOneOnTheDay) {
    // Shift 1 is 22.50 + 83.00 = 105.50, shift 2 is 132.80, and shift 3 is 123.50 less the 33.20
    // return = 90.30, for 328.60 in all. The line at "186", the next day's line and the
    // out-patient's line stay out.
    EXPECT_EQ(netOf(4), QStringLiteral("328.60"));
    EXPECT_EQ(netOf(27), QStringLiteral("328.60"));
    EXPECT_EQ(netOf(34), QStringLiteral("328.60"));
    const QStringList perShift{"105.50", "132.80", "90.30"};
    for (int shift = 1; shift <= 3; ++shift) {
        ReportWindow().setShift(QString::number(shift));
        EXPECT_EQ(netOf(34), perShift[shift - 1]) << shift;
        EXPECT_EQ(netOf(35), perShift[shift - 1]) << shift;
    }
    // Out-patients, companies and the credit sales read the same lines.
    ReportWindow().setShift(QString());
    EXPECT_EQ(netOf(5), QStringLiteral("50.00"));
    // 23 passes no @LOCATIONID, so the 10.00 line at "186" joins: 328.60 + 10.00 = 338.60.
    EXPECT_EQ(netOf(23), QStringLiteral("338.60"));
    // Over the range, the out-patient's 50.00 is added as well: 338.60 + 50.00 = 388.60. The next
    // day's 99.00 falls after the range's end.
    EXPECT_EQ(netOf(73), QStringLiteral("388.60"));
}

TEST_P(IncomeFiguresTest, DailyIncomeCashSummaryAndReceiptRenderAsTheirGoldenFiles) {
    const Shown income = show(4);
    expectReportGolden(QStringLiteral("IncomeReport.txt"), income.text);
    expectReportGolden(QStringLiteral("IncomeReport.csv"), income.csv);

    // Switch 24 with a dispenser selects the DispenserSI summary, as the case table above lays
    // out.
    setSwitch("24", true);
    ReportWindow().setDispenserCode(QStringLiteral("1001"));
    const Shown summary = show(48);
    EXPECT_EQ(summary.file, QStringLiteral("CashDailySalesSummaryDispenserSI.rpt"));
    expectReportGolden(QStringLiteral("CashDailySalesSummaryDispenserSI.txt"), summary.text);
    expectReportGolden(QStringLiteral("CashDailySalesSummaryDispenserSI.csv"), summary.csv);

    // Checking the box adds the senior discount remark to the receipt's golden output.
    ReportWindow().setChecked(true);
    const Shown receipt = show(15);
    expectReportGolden(QStringLiteral("ORPrint.txt"), receipt.text);
    expectReportGolden(QStringLiteral("ORPrint.csv"), receipt.csv);
}

// Cash sales per shift (38) and in summary (48) by receipt: one dispenser on one shift beside
// every dispenser on every shift.
TEST_P(IncomeFiguresTest, CashSalesPerShiftAndSummaryTakeTheDispenserAndTheShift) {
    // Clears the dispenser "1001" from SetUp; the fixture setup has already cleared the shift, so
    // this pair covers every dispenser on every shift.
    ReportWindow().setDispenserCode(QString());
    const Shown everyShift = show(38), everySummary = show(48);
    ReportWindow().setDispenserCode(QStringLiteral("1001"));
    ReportWindow().setShift(QStringLiteral("2"));
    const Shown oneShift = show(38), oneSummary = show(48);
    // Switch 24 is not set in this test, so a dispenser and a shift still give the plain, non-SI
    // files.
    EXPECT_EQ(oneShift.file, QStringLiteral("CashDailySalesShift.rpt"));
    EXPECT_EQ(oneSummary.file, QStringLiteral("CashDailySalesSummary.rpt"));
    expectReportGolden(QStringLiteral("CashDailySalesShift_All.txt"), everyShift.text);
    expectReportGolden(QStringLiteral("CashDailySalesShift_1001_2.txt"), oneShift.text);
    expectReportGolden(QStringLiteral("CashDailySalesSummary_All.txt"), everySummary.text);
    expectReportGolden(QStringLiteral("CashDailySalesSummary_1001_2.txt"), oneSummary.text);
}

// Lines an older program or an import left with no shift, or with a shift the program does not
// write, keep their place in a report of every shift in shift order (read shift by shift).
TEST_P(IncomeFiguresTest, CashSalesOfEveryShiftKeepLinesOfAnyShiftInShiftOrder) {
    ReportWindow().setDispenserCode(QString());
    // A NULL shift must sort ahead of the stored shifts, and the unwritten shift 4 after them, as
    // the expected order below shows.
    db().execute(QStringLiteral("UPDATE tbInvStockCard SET Shift = NULL WHERE RefNum = 'SI000502'"));
    db().execute(QStringLiteral("UPDATE tbInvStockCard SET Shift = 4 WHERE RefNum = 'SI000501'"));
    const QString text = show(38).text;
    QList<qsizetype> at;
    for (const char* receipt : {"SI000502", "PH00000101", "SI000503", "SI000501"})
        at << text.indexOf(QLatin1String(receipt));
    EXPECT_FALSE(at.contains(-1)) << text.toStdString();
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text.toStdString();
    // Gross is 45.00 + 41.50 + 11.25 + 83.00 = 180.75. The only discount is 20% of 45.00 = 9.00,
    // leaving a net of 171.75.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("TOTAL +180.75 +9.00 +171.75")))) << text.toStdString();
}

QX_ON_BOTH_ENGINES(IncomeReportRowsTest);
QX_ON_BOTH_ENGINES(IncomeFiguresTest);

} // namespace
