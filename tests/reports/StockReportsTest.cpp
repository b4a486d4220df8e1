/*
 * Checks the stock report codes of the report window. A demo-data test opens each code in a shared
 * table of requests. The fixture then fills every window member the stock codes read, so one table
 * of cases can check, per code, site and check box, the caption, report file, parameter values,
 * group tree and export prompt. Other tests check the parameter value types, and seed movements
 * through the drug component for the golden text and CSV of the logbook, drug speed,
 * dangerous-drug and critical-stock reports.
 */
#include "CatalogueOpening.h"
#include "platform/report/ReportFixtures.h"
#include "platform/report/ReportTestSupport.h"
#include "reports/CatalogueRow.h"
#include "shell/Switches.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/ScreenPosting.h"

using namespace qx;
using namespace qx::test;

namespace {

// Counts from today's date, so the expiry range of code 90 always starts today and ends six months
// later whenever the suite runs; QDate::addMonths clamps the day to the last day of a shorter
// month.
QString inMonths(int months) { return QDate::currentDate().addMonths(months).toString(QStringLiteral("MM/dd/yyyy")); }

// The requests of the stock dialogs: drug consumption and logbook (7, 22), the range chooser
// (21, 66, 67, 78), the e-cart dialog (80), the location and range dialog (83 to 86, 88 to 91)
// and the dangerous-drug dialog (87). An empty drug code is every drug.
const QList<CodeOpening>& stockReportOpenings() {
    // Each entry gives a code and an optional set-up of the window; some also give a third string,
    // of the same kind as the site codes below, and a fourth step run before opening. Both code 80
    // entries set the e-cart location global, because that report reads its location from it and
    // not from the window.
    static const QList<CodeOpening> openings{
        {7, [](frmView& v) { v.setDrugCode(QString()); }, QStringLiteral("DEMO")},
        {7, [](frmView& v) { v.setDrugCode(QString()); v.setChecked(false); }, QStringLiteral("GIVRC")},
        {7, [](frmView& v) { v.setDrugCode(QStringLiteral("D0001")); v.setChecked(true); }, QStringLiteral("KTH")},
        {21, {}},
        {22, [](frmView& v) { v.setDrugCode(QStringLiteral("D0002")); v.setChecked(true); }},
        {22, [](frmView& v) { v.setDrugCode(QString()); v.setChecked(false); }},
        {66, {}},
        {67, {}},
        {78, [](frmView& v) { v.ItemClassificationID = QStringLiteral("%"); }},
        {80, [](frmView& v) { v.setPatientType(QStringLiteral("ALL")); }, QString(), [] { gECartLocationID = QStringLiteral("20"); }},
        {80, [](frmView& v) { v.setPatientType(QStringLiteral("OPD")); }, QString(), [] { gECartLocationID = QStringLiteral("20"); }},
        {81, {}},
        {82, {}},
        {83, [](frmView& v) { v.LocationID = QStringLiteral("20"); }},
        {84, {}},
        {85, [](frmView& v) { v.LocationID = QStringLiteral("186"); }},
        {86, {}},
        {87, [](frmView& v) { v.ItemID = QString(); }},
        {88, {}},
        {89, {}},
        {90, [](frmView& v) { v.setStartDate(inMonths(0)); v.setEndDate(inMonths(6)); }},
        {91, [](frmView& v) { v.ItemClassificationID = QStringLiteral("C01"); }},
    };
    // A function-local static is built once, on first call, and every test then shares the same
    // list.
    return openings;
}

// Runs as a parameterized test, so the whole table is opened once for each parameter of the demo
// fixture.
TEST_P(CatalogueDemoTest, StockReportsOpenOnTheDemoDataInEachFileVariant) {
    expectEveryCodeOpens(stockReportOpenings());
}

} // namespace

namespace {

// One request that fills every member the stock codes read.
class StockReportRowsTest : public CatalogueRequestTest {
protected:
    // The base SetUp must run first so that ReportWindow() gives a window to fill.
    void SetUp() override {
        CatalogueRequestTest::SetUp();
        frmView& v = ReportWindow();
        v.setStartDate(QStringLiteral("12/01/2026"));
        v.setEndDate(QStringLiteral("12/09/2026"));
        v.setDrugCode(QStringLiteral("D0003"));
        v.setDrugName(QStringLiteral("CEFUROXIME 500 MG TABLET"));
        v.setOnHand(QStringLiteral("240"));
        v.setPatientType(QStringLiteral("IPD"));
        v.LocationID = QStringLiteral("186");
        v.ItemID = QStringLiteral("D0033");
        v.ItemClassificationID = QStringLiteral("C01");
        // These two globals differ on purpose: case 80 below expects @LOCATIONID=25, so the e-cart
        // report must read the e-cart global and not the location fields set to 186.
        gLocationID = QStringLiteral("186");
        gECartLocationID = QStringLiteral("25");
    }
};

// The hospital name and address pair appears in the expected values only because of this switch.
TEST_P(StockReportRowsTest, EachCodeOpensItsFileWithItsCaptionNamesValuesAndExportOffer) {
    setKelvarHospital(true);
    const QStringList pair{"HOSPITALNAME=ST. JUDE'S HOSPITAL", "HOSPITALADDRESS=1 MAIN ST"};
    const QStringList range{"@STARTDATE=2026-12-01", "@ENDDATE=2026-12-09"};
    const QStringList strRange{"@STRSTARTDATE=2026-12-01", "@STRENDDATE=2026-12-09"};
    // Worked count: logbook.mid(0, 7) keeps the pair (2), the string range (2), item, drug name
    // and on-hand (3), which is seven entries; it drops only @LOCATIONID=17, and the unchecked
    // cases append @LOCATIONID=20 in its place.
    const QStringList logbook = pair + strRange +
                                QStringList{"@STRITEMID=D0003", "DRUGNAME=CEFUROXIME 500 MG TABLET", "ONHAND=240", "@LOCATIONID=17"};
    struct Case {
        qint16 code;
        const char* site;
        bool checked;
        const char* opener;
        const char* caption;
        const char* file;
        QStringList values;
        bool offersExport;
    };
    // A code may open a different file depending on site and check box. Code 7 at QVH opens
    // DrugConsumptionReportWBX.rpt with @ITEMID and a date range, while GIVRC and KTH open
    // DistributionReport.rpt. Codes 88 and 89 share opener and file and differ only in @ISFAST.
    const Case cases[] = {
        {7, "GIVRC", true, "OpenDistributionReport", "Drug Distribution Report", "DistributionReport.rpt", logbook, true},
        {7, "KTH", false, "OpenDistributionReport", "Drug Distribution Report", "DistributionReport.rpt",
         logbook.mid(0, 7) + QStringList{"@LOCATIONID=20"}, true},
        {7, "QVH", true, "OpenDistributionReport", "Drug Distribution Report", "DrugConsumptionReportWBX.rpt",
         pair + QStringList{"@ITEMID=D0003"} + range, true},
        {21, "QVH", true, "OpenDistributionReportAll", "Distribution Report ALL", "DistributionReportAll.rpt",
         pair + strRange + QStringList{"@LOCATIONID=20"}, true},
        {22, "QVH", true, "OpenDistributionReportLogbook", "Drug Distribution Report", "DistributionReportLogbook.rpt", logbook, true},
        {22, "QVH", false, "OpenDistributionReportLogbook", "Drug Distribution Report", "DistributionReportLogbook.rpt",
         logbook.mid(0, 7) + QStringList{"@LOCATIONID=20"}, true},
        {66, "QVH", false, "OpenReportConsumptionIssuancePharma", "CMB/Pharmacy Issuance", "ReportConsumptionIssuance_Pharma.rpt",
         range + pair, true},
        {67, "QVH", false, "OpenReportPharmacyTotalDailyOutputPharma", "CMB/Pharmacy Total Daily Output",
         "ReportPharmacyTotalDailyOutput_Pharma.rpt", range + pair, true},
        {78, "QVH", false, "OpenConsumptionReport", "Admission List Report", "ConsumptionReport.rpt",
         QStringList{"@LOCATIONID=20"} + range + QStringList{"@ITEMCLASSIFICATIONID=C01"}, true},
        {80, "QVH", false, "OpenEcartIncomeReport", "Emergency Cart Income Report", "EcartIncomeReport.rpt",
         QStringList{"@LOCATIONID=25"} + range + pair + QStringList{"@PATIENTYPE=IPD"}, false},
        {81, "QVH", false, "OpenPharmaCriticalStocks", "Critical Stocks Report", "PharmaCriticalStocks.rpt", QStringList{}, false},
        {82, "QVH", false, "OpenPharmaExpiringDrugs", "Expiring Drugs Report", "PharmaExpiringDrugs.rpt",
         QStringList{"@ALERT=0"}, false},
        {83, "QVH", false, "OpenFastMovingDrugs", "Fast Moving Drugs Summary", "fastmovingdrugs.rpt",
         strRange + QStringList{"@STRLOCATIONID=186"}, false},
        {84, "QVH", false, "OpenFastMovingDrugsByClassification", "Fast Moving Drugs by Classification",
         "FastMovingDrugsByClassification.rpt", strRange + QStringList{"@BYCLASSIFI=1"}, false},
        {85, "QVH", false, "OpenNotFastMovingDrugs", "Not Fast Moving Drugs Summary", "NotFastMovingDrugs.rpt",
         strRange + QStringList{"@STRLOCATIONID=186"}, false},
        {86, "QVH", false, "OpenNotFastMovingDrugsByClassification", "Not Fast Moving Drugs by Classification",
         "NotFastMovingDrugsByClassification.rpt", strRange + QStringList{"@BYCLASSIFI=1"}, false},
        {87, "QVH", false, "OpenPDEAReport", "Form1", "PDEAReport.rpt", QStringList{"@ITEMID=D0033"} + range, false},
        {88, "QVH", false, "OpenDrugSpeed", "Form1", "DrugSpeed.rpt", QStringList{"@ISFAST=true"} + range, false},
        {89, "QVH", false, "OpenDrugSpeed", "Form1", "DrugSpeed.rpt", QStringList{"@ISFAST=false"} + range, false},
        {90, "QVH", false, "OpenDrugsAndMedsExpiryReport", "Form1", "DrugsAndMedsExpiryReport.rpt", range, false},
        {91, "QVH", false, "OpenConsumptionOfMeds", "Admission List Report", "ConsumptionofMeds.rpt",
         QStringList{"@CLASSIFICATIONID=C01"} + range, false},
    };
    // The site and the check box are set again on every pass because the cases depend on them; the
    // fixture's other members stay as SetUp left them.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("code %1 at %2").arg(c.code).arg(QLatin1String(c.site)).toStdString());
        gSiteCode = QString::fromLatin1(c.site);
        ReportWindow().setChecked(c.checked);
        const Shown shown = showThrough(c.code, c.opener);
        EXPECT_EQ(shown.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(shown.file, QString::fromLatin1(c.file));
        EXPECT_EQ(shown.values, c.values);
        EXPECT_TRUE(shown.groupTree);
        // One message box is expected where the report offers an export, and none where it does
        // not.
        EXPECT_EQ(platform.messages->boxes().size(), c.offersExport ? 1u : 0u);
    }
    // After all the cases, no stock row may have takesPath set.
    for (const CatalogueRow& row : StockReportRows())
        EXPECT_FALSE(row.opened.takesPath) << row.code;
}

// Each parameter's value is read from the fixture's window, so its type is checked on the values
// the cases above use.
TEST_P(StockReportRowsTest, DrugSpeedTakesABooleanAndTheLocationsComeAsText) {
    const frmView& v = ReportWindow();
    for (const CatalogueRow& row : StockReportRows())
        for (const RowParameter& p : row.parameters) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.code).arg(p.name).toStdString());
            // Drug speed's flag is a Boolean and the expiry list's alert the integer 0; the rest is text.
            const QMetaType::Type expected = p.name == QLatin1String("@ISFAST")  ? QMetaType::Bool
                                             : p.name == QLatin1String("@ALERT") ? QMetaType::Int
                                                                                 : QMetaType::QString;
            EXPECT_EQ(p.value(v).typeId(), expected);
        }
    // With pharmacy switch 1 off there is no e-cart location: the report gets empty text.
    gECartLocationID.clear();
    // The location comes first in code 80's values, so its first entry shows the empty e-cart
    // location as the bare name.
    EXPECT_EQ(show(80).values.first(), QStringLiteral("@LOCATIONID="));
}

// Four items over the first days of December: paracetamol moves fast, amoxicillin a little,
// morphine twice with one return, tramadol not at all; one issue falls after the range.
void addMovements(Connection& db) {
    // The C04 classification holds the two drugs that the dangerous-drug report is tested with.
    db.execute(QStringLiteral("INSERT INTO tbInvClassification (ItemClassificationID, ItemClassificationName) VALUES "
                              "('C01', 'ANTIBIOTICS'), ('C02', 'ANALGESICS'), ('C04', 'Dangerous Drug - Regulated')"));
    db.execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, ItemClassificationID) VALUES "
                              "('D0001', 'PARACETAMOL', '500 MG TABLET', 'C02'), ('D0002', 'AMOXICILLIN', '500 MG CAPSULE', 'C01'), "
                              "('D0033', 'MORPHINE SULFATE', '10 MG/ML AMPULE', 'C04'), ('D0034', 'TRAMADOL', '50 MG CAPSULE', 'C04')"));
    // The stock before the movements below.
    db.execute(QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand) VALUES ('D0001', '20', 530), ('D0002', '20', 100), "
                              "('D0033', '20', 40), ('D0034', '20', 200)"));
    // The doctor's s2number is the licence that the dangerous-drug test expects next to each
    // issue.
    db.execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (doctorid, LastName, FirstName, s2number) VALUES "
                              "('D001', 'REYES', 'JOSE', 'S2-10442')"));
    db.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES ('000101', 'DELA CRUZ', 'JUAN')"));
    // The admission is bound as a parameter so the database gets a real date-time and not text.
    db.execute(QStringLiteral("INSERT INTO patient_data.tbPatient (IDNum, HospNum, DoctorID, AdmDate) VALUES ('260001', '000101', 'D001', ?)"),
               {QDateTime(QDate(2026, 11, 30), QTime(8, 0))});
    // Issued and returned as the charging and return screens post them, each balance by the ledger.
    suite::DrugCatalogComponent drug([&db] { return &db; });
    // ASSERT_TRUE only returns from this helper, so if the connection fails nothing is posted and
    // the calling test goes on to compare its reports.
    ASSERT_TRUE(drug.InitConnect(db.connectionString()));
    const QDate d(2026, 12, 1);
    // postOrReturn 1 posts an issue and 2 a return; every line is for the same patient and
    // admission, entered by the same user.
    const auto line = [](const char* slip, const char* item, int postOrReturn, const QDateTime& when, double quantity,
                         double amount) {
        return ScreenPosting{.hospNum = QStringLiteral("000101"), .idNum = QStringLiteral("260001"),
                             .itemId = QString::fromLatin1(item), .when = when, .slip = QString::fromLatin1(slip),
                             .quantity = quantity, .amount = amount, .userId = QStringLiteral("1001"),
                             .postOrReturn = postOrReturn};
    };
    // Worked numbers: paracetamol leaves 20 and 10 of its 530, amoxicillin 10 of 100, and morphine
    // 1, 1 and 1 back, a net 1 of its 40. Tramadol's 5 go out on the tenth, after the fixture
    // range that ends on the ninth.
    for (const ScreenPosting& p : {line("00000201", "D0001", 1, QDateTime(d, QTime(8, 0)), 20, 22.2),
                                   line("00000202", "D0001", 1, QDateTime(d.addDays(3), QTime(9, 0)), 10, 11.1),
                                   line("00000201", "D0002", 1, QDateTime(d, QTime(8, 0)), 10, 41.5),
                                   line("00000203", "D0033", 1, QDateTime(d.addDays(1), QTime(22, 0)), 1, 123.5),
                                   line("00000204", "D0033", 1, QDateTime(d.addDays(2), QTime(22, 0)), 1, 123.5),
                                   line("00000204", "D0033", 2, QDateTime(d.addDays(2), QTime(23, 0)), 1, 123.5),
                                   line("00000299", "D0034", 1, QDateTime(d.addDays(9), QTime(8, 0)), 5, 44.5)})
        postAsTheScreensDo(drug.Drug(), p);
}

// The logbook (code 22) lists each movement of the item with the patient's doctor.
TEST_P(StockReportRowsTest, LogbookListsEachMovementWithThePatientsDoctor) {
    // The on-hand below is morphine's 40 minus two issues plus one return, which is 39.
    addMovements(db());
    ReportWindow().setDrugCode(QStringLiteral("D0033"));
    ReportWindow().setDrugName(QStringLiteral("MORPHINE SULFATE 10 MG/ML AMPULE"));
    ReportWindow().setOnHand(QStringLiteral("39"));
    // Unchecked, the logbook takes @LOCATIONID=20, as in the unchecked code 22 case above.
    ReportWindow().setChecked(false);
    const Shown shown = show(22);
    // Checked separately from the golden, so a missing doctor join shows as its own failure with
    // the whole text printed.
    EXPECT_TRUE(shown.text.contains(QStringLiteral("DR. JOSE REYES"))) << shown.text.toStdString();
    expectReportGolden(QStringLiteral("DistributionReportLogbook.txt"), shown.text);
    expectReportGolden(QStringLiteral("DistributionReportLogbook.csv"), shown.csv);
}

TEST_P(StockReportRowsTest, DrugSpeedListsTheFastAndTheSlowDrugsApart) {
    addMovements(db());
    // Code 88 is the fast list and 89 the slow one; each writes its own text and CSV golden.
    for (const auto& [code, name] : {std::pair{qint16(88), "DrugSpeed_Fast"}, std::pair{qint16(89), "DrugSpeed_Slow"}}) {
        SCOPED_TRACE(code);
        const Shown shown = show(code);
        expectReportGolden(QString::fromLatin1(name) + QStringLiteral(".txt"), shown.text);
        expectReportGolden(QString::fromLatin1(name) + QStringLiteral(".csv"), shown.csv);
    }
}

TEST_P(StockReportRowsTest, DangerousDrugReportListsEachIssueWithItsDoctorsLicence) {
    addMovements(db());
    // An empty item lists every drug, the same request as the demo opening of code 87.
    ReportWindow().ItemID.clear();
    const Shown shown = show(87);
    expectReportGolden(QStringLiteral("PDEAReport.txt"), shown.text);
    expectReportGolden(QStringLiteral("PDEAReport.csv"), shown.csv);
    // One drug named: only its lines.
    ReportWindow().ItemID = QStringLiteral("D0034");
    // Tramadol's one issue falls after the range, and the CSV must hold exactly one line break.
    EXPECT_EQ(show(87).csv.count(u'\n'), 1);
}

TEST_P(StockReportRowsTest, CriticalStocksListTheMainPharmacysActiveItemsAtOrBelowTheirMinimum) {
    addMovements(db());
    // Every row starts active with a minimum of 100, so only the changes below decide what is left
    // out or kept.
    db().execute(QStringLiteral("UPDATE tbInvent SET ItemStatus = 0, MinStockLevel = 100"));
    db().execute(QStringLiteral("UPDATE tbInvent SET ItemStatus = 1 WHERE ItemID = 'D0033'"));  // inactive: left out
    // Exactly at the minimum counts; another location's shortage does not.
    db().execute(QStringLiteral("UPDATE tbInvent SET OnHand = 100 WHERE ItemID = 'D0034'"));
    // A second location's paracetamol is far below its minimum but must not appear, as the list
    // covers only the main pharmacy.
    db().execute(QStringLiteral("INSERT INTO tbInvent (ItemID, LocationID, OnHand, MinStockLevel, ItemStatus) "
                                "VALUES ('D0001', '30', 2, 100, 0)"));
    const Shown shown = show(81);
    expectReportGolden(QStringLiteral("PharmaCriticalStocks.txt"), shown.text);
    expectReportGolden(QStringLiteral("PharmaCriticalStocks.csv"), shown.csv);
}

// Instantiates the fixture's parameterized tests, so each TEST_P above runs once for every
// parameter supplied.
QX_ON_BOTH_ENGINES(StockReportRowsTest);

} // namespace
