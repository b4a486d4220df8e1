/*
 * Checks that the patient reports of the catalogue open, bind the right values, and print the
 * expected listings. One parameterized test opens each listed code on the demo data, with an
 * optional step that fills the report window first. The PatientReportRowsTest fixture fills every
 * window member once in SetUp, and the later tests read those values back through show and
 * showThrough. The ward and posting helpers seed the test database before a report is shown, and
 * the listing tests compare the shown text and CSV against golden files. Tests that change the
 * window or the site code do so before the show call that reads the change.
 */
#include "CatalogueOpening.h"
#include "platform/report/ReportFixtures.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/ReportTestSupport.h"
#include "reports/CatalogueRow.h"
#include "shell/Session.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/ScreenPosting.h"

using namespace qx;
using namespace qx::test;

namespace {

// Built once, on the first call, as a function-local static and returned by reference, so each
// caller sees the same list. Each entry pairs a report code with an optional step run on the
// window before that code opens. An empty {} means the code opens on the window as it stands.
const QList<CodeOpening>& patientReportOpenings() {
    static const QList<CodeOpening> openings{
        {1, {}},
        {2, {}},
        {3, {}},
        {9, [](frmView& v) { v.setAdmNum(QStringLiteral("260001")); }},
        {10, [](frmView& v) { v.setAdmNum(QStringLiteral("26501A")); }},
        {11, [](frmView& v) { v.setDispenserCode(QStringLiteral("8")); }},
        {14, {}},
        {16, [](frmView& v) { v.setAdmNum(QStringLiteral("260002")); }},
        {17, {}},
        {18, [](frmView& v) { v.setVlRefnum(QStringLiteral("00500001")); }},
        {19, [](frmView& v) { v.setAdmNum(QStringLiteral("260005")); }},
        {20, [](frmView& v) { v.setDispenserCode(QStringLiteral("1001")); }},
        {25, {}},
        {26, {}},
        {32,
         [](frmView& v) {
             // Today's date in the month/day/year text form that every setStartDate call in this
             // file uses, for example 12/01/2026. It is read each time the step runs, as is code
             // 71's date of the day before.
             v.setStartDate(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
             v.setStation(QStringLiteral("2F"));
         }},
        {47, {}},
        {58, {}},
        {63, {}},
        {69, {}},
        {70, {}},
        {71, [](frmView& v) { v.setStartDate(QDate::currentDate().addDays(-1).toString(QStringLiteral("MM/dd/yyyy"))); }},
        {77, {}},
        {94, [](frmView& v) { v.setAdmNum(QStringLiteral("CS000101")); }},
        {95, {}},
    };
    return openings;
}

// Runs once per test parameter, and only the codes in the list above are opened.
TEST_P(CatalogueDemoTest, PatientReportsOpenOnTheDemoData) {
    expectEveryCodeOpens(patientReportOpenings());
}

} // namespace

namespace {

// One request that fills every member these codes read.
class PatientReportRowsTest : public CatalogueRequestTest {
protected:
    // Each expected value of the tests below follows from these settings. For example, the report
    // date 2026-12-09 15:30 gives DCRDATE, @DATETODAY and @STRTRANSDATE of 2026-12-09, and the
    // start date 12/01/2026 gives code 32 its @REPORTDATE.
    void SetUp() override {
        CatalogueRequestTest::SetUp();
        frmView& v = ReportWindow();
        v.setReportDate(QDateTime(QDate(2026, 12, 9), QTime(15, 30)));
        v.setStartDate(QStringLiteral("12/01/2026"));
        v.setEndDate(QStringLiteral("12/09/2026"));
        v.setAdmNum(QStringLiteral("260001"));
        v.setTotalPosted(1234.5);
        v.setTotalReturned(12.25);
        v.setTotalDiscount(3);
        v.setTotalAdjusted(0.5);
        v.setDispenserCode(QStringLiteral("1001"));
        v.setShift(QStringLiteral("2"));
        v.setPatientName(QStringLiteral("SANTOS, MARIA"));
        v.setDoctor(QStringLiteral("DR. REYES"));
        v.setRoom(QStringLiteral("202"));
        v.setHospNum(QStringLiteral("000102"));
        v.setStation(QStringLiteral("2F"));
        v.setAge(QStringLiteral("67"));
        v.setSex(QStringLiteral("F"));
        v.setVlRefnum(QStringLiteral("00500001"));
        // ItemID is assigned as a member rather than through a setter. Code 95 reads it back as
        // @ITEMID=D0002.
        v.ItemID = QStringLiteral("D0002");
    }
};

// Set before the cases so that each showing offers the export prompt that is checked after every
// case.
TEST_P(PatientReportRowsTest, EachCodeOpensItsFileWithItsCaptionNamesAndValues) {
    setKelvarHospital(true);
    // EXPECT_EQ compares the QStringLists in order, so where pair sits matters. Code 25 expects
    // pair + range, while code 63 expects range + pair.
    const QStringList pair{"HOSPITALNAME=ST. JUDE'S HOSPITAL", "HOSPITALADDRESS=1 MAIN ST"};
    const QStringList range{"@STARTDATE=2026-12-01", "@ENDDATE=2026-12-09"};
    const QStringList totals{"TOTALPOSTED=1234.5", "TOTALRETURNED=12.25", "TOTALDISCOUNT=3"};
    // groupTree defaults to true; only codes 17 and 18 expect it false.
    struct Case {
        qint16 code;
        const char* opener;
        const char* caption;
        QStringList values;
        bool groupTree = true;
    };
    // Code 10 takes the three totals without TOTALADJUSTED, while 9, 19 and 94 add it. Codes 9 and
    // 19 go through the same opener and expect the same values. Code 18 has no HOSPITALNAME and
    // carries the hospital name under HOSPADD, and code 95 has neither entry of pair.
    const Case cases[] = {
        {1, "OpenAdmissionList", "Admission List Report", pair},
        {2, "OpenDailyDischarge", "Discharge List Report", pair + QStringList{"DCRDATE=2026-12-09", "@STRDCRDATE=2026-12-09"}},
        {3, "OpenListUnitDose", "Unit Dose Report", pair},
        {9, "OpenPostedByIndividual", "List of Posted Medicines (In-Patient)",
         pair + QStringList{"@STRIDNUM=260001"} + totals + QStringList{"TOTALADJUSTED=0.5"}},
        {10, "OpenPostedByIndividualOP", "List of Posted Medicines (Out-Patient)", pair + QStringList{"@STRIDNUM=260001"} + totals},
        {11, "OpenPostedByDispenser", "List of Posted Medicines by Dispenser",
         pair + QStringList{"@STRDISPENSERCODE=1001", "@STRTRANSDATE=2026-12-09", "@SHIFT=2"}},
        {14, "OpenForDischarge", "Patients for Discharge", pair + QStringList{"@DATETODAY=2026-12-09"}},
        {16, "OpenPharmacyMedicationProfile", "Form1",
         pair + QStringList{"@IDNUM=260001", "PATIENTNAME=SANTOS, MARIA", "IDNUM=260001", "HOSPNUM=000102", "ROOM=202",
                            "STATION=2F", "DOCTOR=DR. REYES", "AGE=67", "SEX=F"}},
        {17, "OpenPatientsWithDischargeNotice", "Form1", pair + QStringList{"@DEPARTMENTID=PH"}, false},
        {18, "OpenVerification", "Verification Reference Number",
         {"@REFNUM=00500001", "HOSPADD=ST. JUDE'S HOSPITAL"}, false},
        {19, "OpenPostedByIndividual", "List of Posted Medicines (In-Patient)",
         pair + QStringList{"@STRIDNUM=260001"} + totals + QStringList{"TOTALADJUSTED=0.5"}},
        {20, "OpenDrugDistributionReportUser", "Distribution Report",
         pair + QStringList{"@USERID=1001", "@SHIFT=2", "@STRSTARTDATE=2026-12-01", "@STRENDDATE=2026-12-09"}},
        {25, "OpenReportDrugConsumptionPerMonthDoctor", "Doctors Patient Consumption Report", pair + range},
        {26, "OpenReportDoctorPatientConfinement", "Doctors Patient Confinement Report", pair + range},
        {32, "OpenCensusByStationWithAge", "Census By Station", pair + QStringList{"@REPORTDATE=2026-12-01", "@STATIONID=2F"}},
        {58, "OpenPharmaPHICReport", "PHIC List of Available Medicines", pair},
        {63, "OpenAntibioticMonitoringReport", "Antibiotic Monitoring Report", range + pair},
        {69, "OpenListOfMonthlyReturnedItems", "Summary of Returned Medicines", range + QStringList{"@LOCATIONID=20"} + pair},
        {70, "OpenFirstDoseIssuancesReport", "First Dose Issuances Report", range + pair},
        {71, "OpenReportPackageRequest", "Package Request", pair + QStringList{"@REVENUEID=PH"} + range},
        {77, "OpenAdmissionListDateRange", "Admission List Report", range + pair},
        {94, "OpenPostedByIndividualCash", "List of Posted Medicines (In-Patient)",
         pair + QStringList{"@IDNUM=260001"} + totals + QStringList{"TOTALADJUSTED=0.5"}},
        {95, "OpenListOfCorrectedItems", "List of Corrected Items", QStringList{"@REVENUEID=PC", "@ITEMID=D0002"} + range},
    };
    for (const Case& c : cases) {
        // Every case's checks share these lines, so the trace tags each failure with the code that
        // produced it.
        SCOPED_TRACE(c.code);
        const Shown shown = showThrough(c.code, c.opener);
        EXPECT_EQ(shown.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(shown.values, c.values);
        EXPECT_EQ(shown.groupTree, c.groupTree);
        // The export is offered at a hospital that wants it; no code of these hands a path back.
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("Do you want to export the file?"));
    }
    // Every row of PatientReportRows must take the export flag and never a path, whether or not
    // its code is among the cases above.
    for (const CatalogueRow& row : PatientReportRows()) {
        SCOPED_TRACE(row.code);
        EXPECT_TRUE(row.opened.takesExportFlag);
        EXPECT_FALSE(row.opened.takesPath);
    }
}

// The expected type follows from the name alone. TOTALPOSTED=1234.5 must arrive as a double and
// @REPORTDATE as a QDate. Every other parameter, such as @STRIDNUM or @SHIFT, must arrive as a
// QString.
TEST_P(PatientReportRowsTest, TotalsGoAsNumbersAndTheCensusDateAsADate) {
    // p.value reads from this reference, so it sees the start date set on the next line.
    const frmView& v = ReportWindow();
    ReportWindow().setStartDate(QStringLiteral("12/01/2026"));
    for (const CatalogueRow& row : PatientReportRows()) {
        for (const RowParameter& p : row.parameters) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.code).arg(p.name).toStdString());
            const QMetaType::Type expected = p.name.startsWith(QLatin1String("TOTAL")) ? QMetaType::Double
                                             : p.name == QLatin1String("@REPORTDATE")   ? QMetaType::QDate
                                                                                        : QMetaType::QString;
            EXPECT_EQ(p.value(v).typeId(), expected);
        }
    }
}

TEST_P(PatientReportRowsTest, NamesAreMatchedAsEachRowSays) {
    // A site's files that declare names the rows do not know, or know only in another spelling.
    gSiteCode = QStringLiteral("QVH");
    // The expected values below follow these QVH files' declarations, so show reads them while
    // gSiteCode names QVH. Each file lists its parameter names in its own spelling and order.
    writeProgramFile(QStringLiteral("Reports/QVH/PostedByIndividualOP.rpt"),
                     QStringLiteral("parameter \" @stridnum \" text\nparameter TOTALADJUSTED number\n"));
    writeProgramFile(QStringLiteral("Reports/QVH/CensusByStationWithAge.rpt"),
                     QStringLiteral("parameter \" @STATIONID\" text\nparameter @stationid text\nparameter HOSPITALNAME text\n"));
    writeProgramFile(QStringLiteral("Reports/QVH/Verification.rpt"),
                     QStringLiteral("parameter HOSPITALNAME text\nparameter HOSPITALADDRESS text\nparameter hospadd text\n"));
    writeProgramFile(QStringLiteral("Reports/QVH/ListOfCorrectedItems.rpt"),
                     QStringLiteral("parameter HOSPITALNAME text\nparameter @REVENUEID text\n"));
    // Values come back in the file's order and spelling, with '-' where the row supplies nothing.
    // Code 10 matches ' @stridnum ' in spite of its case and spaces but has no TOTALADJUSTED. Code
    // 32 matches '@stationid' but not ' @STATIONID' with its leading space. Codes 18 and 95 leave
    // HOSPITALNAME unfilled.
    EXPECT_EQ(show(10).values, (QStringList{" @stridnum =260001", "TOTALADJUSTED=-"}));
    EXPECT_EQ(show(32).values, (QStringList{" @STATIONID=-", "@stationid=2F", "HOSPITALNAME=ST. JUDE'S HOSPITAL"}));
    EXPECT_EQ(show(18).values, (QStringList{"HOSPITALNAME=-", "HOSPITALADDRESS=-", "hospadd=ST. JUDE'S HOSPITAL"}));
    EXPECT_EQ(show(95).values, (QStringList{"HOSPITALNAME=-", "@REVENUEID=PC"}));
}

// A small ward: two items, two in-patients of station 2F and one of 3F, a stay that ended the day
// before and one that began the day after.
void addWard(Connection& db) {
    db.execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('D0001', 'PARACETAMOL', '500 MG TABLET'), "
                              "('D0002', 'AMOXICILLIN', '500 MG CAPSULE')"));
    db.execute(QStringLiteral("INSERT INTO build_file.tbCoStation (StationID, Station) VALUES ('2F', '2ND FLOOR'), ('3F', '3RD FLOOR')"));
    db.execute(QStringLiteral("INSERT INTO build_file.tbCoRoom (RoomID, StationID) VALUES ('201', '2F'), ('202', '2F'), ('301', '3F')"));
    // out is a QVariant so that an open stay can carry a typed null discharge date, built as
    // QVariant(QMetaType::fromType<QDateTime>()).
    struct Stay { const char* id; const char* last; const char* sex; int age; const char* room; QDateTime in; QVariant out; };
    const Stay stays[] = {
        {"260001", "DELA CRUZ", "M", 45, "201", QDateTime(QDate(2026, 12, 1), QTime(8, 15)), QVariant(QMetaType::fromType<QDateTime>())},
        {"260002", "O'NEIL", "F", 67, "202", QDateTime(QDate(2026, 12, 9), QTime(23, 50)), QDateTime(QDate(2026, 12, 10), QTime(9, 0))},
        {"260003", "REYES", "M", 38, "301", QDateTime(QDate(2026, 12, 2), QTime(10, 0)), QVariant(QMetaType::fromType<QDateTime>())},
        {"260004", "GARCIA", "F", 29, "201", QDateTime(QDate(2026, 11, 20), QTime(10, 0)), QDateTime(QDate(2026, 12, 8), QTime(17, 0))},
        {"260005", "MENDOZA", "M", 72, "202", QDateTime(QDate(2026, 12, 10), QTime(0, 5)), QVariant(QMetaType::fromType<QDateTime>())},
    };
    // HospNum is 'H' plus the admission number, for example H260001, and it links each tbMaster
    // row to its tbPatient row. Every patient gets the first name ANA.
    for (const Stay& s : stays) {
        const QString hospNum = QStringLiteral("H") + QString::fromLatin1(s.id);
        db.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, Sex) VALUES (?, ?, 'ANA', ?)"),
                   {hospNum, QString::fromLatin1(s.last), QString::fromLatin1(s.sex)});
        db.execute(QStringLiteral("INSERT INTO patient_data.tbPatient (IDNum, HospNum, AdmDate, DcrDate, RoomID, Age) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {QString::fromLatin1(s.id), hospNum, s.in, s.out, QString::fromLatin1(s.room), s.age});
    }
}

// Posted, returned and adjusted lines of 260001, and one line of another patient, as the
// charging, return and correction screens post them.
void addPostings(Connection& db) {
    // The component reaches the database through the lambda, which captures db by reference, so db
    // must outlive drug. A failed ASSERT_TRUE here returns only from addPostings; the calling test
    // goes on.
    suite::DrugCatalogComponent drug([&db] { return &db; });
    ASSERT_TRUE(drug.InitConnect(db.connectionString()));
    const QDate d(2026, 12, 8);
    // Maps the positional arguments onto ScreenPosting's named fields, so each line below reads in
    // a fixed order: slip, item, patient, postOrReturn, time, quantity, amount, user, memo,
    // dosage.
    const auto line = [](const char* slip, const char* item, const char* idNum, int postOrReturn, const QDateTime& when,
                         double quantity, double amount, const char* user, const char* memo, const char* dosage) {
        return ScreenPosting{.idNum = QString::fromLatin1(idNum), .itemId = QString::fromLatin1(item), .when = when,
                             .slip = QString::fromLatin1(slip), .quantity = quantity, .amount = amount,
                             .userId = QString::fromLatin1(user), .postOrReturn = postOrReturn,
                             .memo = QString::fromLatin1(memo), .dosage = QString::fromLatin1(dosage)};
    };
    // On the 8th, 260001 gets 10 of D0001 for 11.1 and 21 of D0002 for 87.15, then a line of 3
    // D0002 for 12.45 with memo RC00000007. On the 9th, 260001 gets 4 of D0001 for 4.44 and a line
    // of 1 for 1.11 with memo AS00000002. The 99 of D0001 on slip 00000103 belong to 260003.
    for (const ScreenPosting& p : {line("00000101", "D0001", "260001", 1, QDateTime(d, QTime(9, 5)), 10, 11.1, "1001", "", "TID"),
                                   line("00000101", "D0002", "260001", 1, QDateTime(d, QTime(9, 5)), 21, 87.15, "1001", "", "Q8H"),
                                   line("00000101", "D0002", "260001", 2, QDateTime(d, QTime(14, 0)), 3, 12.45, "1002", "RC00000007", ""),
                                   line("00000102", "D0001", "260001", 1, QDateTime(d.addDays(1), QTime(22, 30)), 4, 4.44, "8", "", "TID"),
                                   line("00000102", "D0001", "260001", 3, QDateTime(d.addDays(1), QTime(23, 0)), 1, 1.11, "8", "AS00000002", ""),
                                   line("00000103", "D0001", "260003", 1, QDateTime(d, QTime(10, 0)), 99, 109.89, "1001", "", "TID")})
        postAsTheScreensDo(drug.Drug(), p);
}

TEST_P(PatientReportRowsTest, PostedMedicinesListNetsReturnsAndAdjustmentsUnderTheFourTotals) {
    addWard(db());
    addPostings(db());
    // Code 9 takes admission number 260001 from SetUp, so the golden files fix how that patient's
    // posted, returned and adjusted lines appear under the totals.
    const Shown shown = show(9);
    expectReportGolden(QStringLiteral("PostedByIndividual.txt"), shown.text);
    expectReportGolden(QStringLiteral("PostedByIndividual.csv"), shown.csv);
}

TEST_P(PatientReportRowsTest, MedicationProfileListsEachMedicineOnceNetOfReturns) {
    addWard(db());
    addPostings(db());
    const Shown shown = show(16);
    expectReportGolden(QStringLiteral("PharmacyMedicationProfile.txt"), shown.text);
    expectReportGolden(QStringLiteral("PharmacyMedicationProfile.csv"), shown.csv);
}

TEST_P(PatientReportRowsTest, FirstDosesAreEachPatientsFirstIssueOfAMedicineWhateverTheRange) {
    addWard(db());
    addPostings(db());
    const Shown shown = show(70);
    expectReportGolden(QStringLiteral("FirstDoseIssuances.txt"), shown.text);
    // A later issue of a medicine the patient already had is no first dose.
    ReportWindow().setStartDate(QStringLiteral("12/09/2026"));
    // With the range starting 12/09, DELA CRUZ (260001) still has a D0001 issue on the 9th at
    // 22:30. His first D0001 came on the 8th, so with that range his name must not appear.
    EXPECT_FALSE(show(70).text.contains(QStringLiteral("DELA CRUZ"))) << show(70).text.toStdString();
}

TEST_P(PatientReportRowsTest, CensusListsTheStationsPatientsInTheHouseThatDayWithTheirAges) {
    addWard(db());
    // For 12/09 at station 2F, the ward has 260001, admitted 12/01 and still in, and 260002,
    // admitted at 23:50 that day. 260003 is on 3F, 260004 left on the 8th, and 260005 came on the
    // 10th. The golden files fix which of these the census lists.
    ReportWindow().setStartDate(QStringLiteral("12/09/2026"));
    const Shown shown = show(32);
    expectReportGolden(QStringLiteral("CensusByStationWithAge.txt"), shown.text);
    expectReportGolden(QStringLiteral("CensusByStationWithAge.csv"), shown.csv);
}

TEST_P(PatientReportRowsTest, DischargeNoticeListShowsThePharmacysNoticesClearedOrNot) {
    addWard(db());
    const QString insert = QStringLiteral("INSERT INTO patient_data.tbDischargeNotice (IDNum, DepartmentID, NoticeDate, "
                                          "DischargeNurse, ClearDate) VALUES (?, ?, ?, ?, ?)");
    const QDate d(2026, 12, 9);
    const QVariant open(QMetaType::fromType<QDateTime>());
    // Two notices are PH, the department that code 17 sends as @DEPARTMENTID. One of them is open
    // and one cleared at 11:00. The LAB notice of 260002 belongs to another department, and the
    // long nurse name is there to make the text wrap.
    db().execute(insert, {"260003", "PH", QDateTime(d, QTime(14, 20)), "N. VILLANUEVA", open});
    db().execute(insert, {"260001", "PH", QDateTime(d, QTime(8, 5)), "M. SANTOS, RN, WITH A NAME LONG ENOUGH TO WRAP",
                          QDateTime(d, QTime(11, 0))});
    db().execute(insert, {"260002", "LAB", QDateTime(d, QTime(9, 0)), "N. VILLANUEVA", open});
    const Shown shown = show(17);
    expectReportGolden(QStringLiteral("PatientsWithDischargeNotice.txt"), shown.text);
    expectReportGolden(QStringLiteral("PatientsWithDischargeNotice.csv"), shown.csv);
}

QX_ON_BOTH_ENGINES(PatientReportRowsTest);

} // namespace
