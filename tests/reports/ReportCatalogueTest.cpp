/*
 * Checks the report catalogue end to end: each test fills the report window's request fields or
 * stages database rows, asks for a report code, and reads back what the window shows. SetUp
 * registers the openers and installs a set of shipped report files, so the catalogue's codes
 * resolve. show() sets the code on the report window and, inside the request callback, collects
 * the caption, each parameter field's value, and the text and CSV rendered at a fixed print time;
 * the renderings are compared with golden files. The template tests call OpenFromTemplate
 * directly, and a last plain test checks every shipped .rpt file against the procedure registry.
 */
#include "CatalogueOpening.h"
#include "cash/CashScreenPosting.h"
#include "charging/CashReceipts.h"
#include "charging/ReportWindowFixture.h"
#include "platform/report/ReportFixtures.h"
#include "platform/report/ReportTestSupport.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportOpenerTemplate.h"
#include "shell/HospitalSettings.h"
#include "suite/TillNumbersCashNumbers.h"

#include "SourceTree.h"
#include "components/Procedures.h"
#include "platform/report/ReportLoader.h"

#include <QDir>
#include <QRegularExpression>

using namespace qx;
using namespace qx::test;

namespace {

// The goldens of the catalogue's reports live beside these tests.
class ReportCatalogueTest : public ReportWindowTest {
protected:
    // The base setup runs first, so the window and database exist before the openers are
    // registered. The employee name and code set here are what the slips later show as ENCODER and
    // INPUTUSERID.
    void SetUp() override {
        ReportWindowTest::SetUp();
        RegisterReportOpeners();
        gEmployeeName = QStringLiteral("SANTOS, ANA");
        gEmployeeCode = QStringLiteral("E001");
        // Only these shipped files are installed. The tests below open reports that read them, and
        // the golden comparisons depend on their contents.
        for (const char* file : {"AssessSlip_Preview.rpt", "AssessSlip_Reprint.rpt", "ChargeSlip_Preview.rpt",
                                 "DocPrescription.rpt", "CashDailySalesRangeSI.rpt", "CashDailySalesRangeSummarySI.rpt"})
            installShippedReport(QString::fromLatin1(file));
    }

    // Requests `code` and returns, while the window is up, its caption and the value each
    // parameter field holds ("-" for none), in the report's order.
    struct Shown {
        QString caption;
        // One "NAME=value" string per parameter field, with "-" when the field has no current
        // value. This separates an unset field from one set to an empty string: compare "ROOM="
        // with "REMARKS=-".
        QStringList values;
        // Compared with .txt goldens; the pinned print time keeps the printed timestamp stable
        // across runs.
        QString text;  // the rendered pages, printed at a fixed time
        // The same document rendered as CSV, compared with the .csv goldens.
        QString csv;
    };
    Shown show(qint16 code) {
        ReportWindow().setWhatReport(code);
        Shown shown;
        // EXPECT_TRUE records a failure if request() returns false, and the caller then gets a
        // Shown whose members are still empty.
        EXPECT_TRUE(request([&](frmView& w) {
            shown.caption = w.windowTitle();
            for (auto& f : w.report()->parameterFields())
                shown.values << f.name() + u'=' + (f.hasCurrentValue() ? f.effectiveValue().toString() : QStringLiteral("-"));
            // The print time is pinned before either rendering, so the text and the CSV carry the
            // same fixed timestamp the goldens hold.
            w.report()->setPrintTime(report::test::fixedPrintTime());
            shown.text = w.report()->document().toText();
            shown.csv = w.report()->document().toCsv();
        }));
        return shown;
    }

    // Sets every request field the slip reports might read, each with a distinct value, so the
    // expected lists show which parameter took which field. The admission number and reference
    // match the lines staged by the preview test.
    void fillSlipRequest() {
        frmView& v = ReportWindow();
        v.setPatientName(QStringLiteral("DELA CRUZ, JUAN P."));
        v.setAdmNum(QStringLiteral("CASH"));
        v.setHospNum(QStringLiteral("000987"));
        v.setRoom(QStringLiteral("301-A"));
        v.setDoctor(QStringLiteral("DR. REYES"));
        v.setCompany(QStringLiteral("ACME CORP."));
        v.setStation(QStringLiteral("3RD FLOOR"));
        v.setAge(QStringLiteral("67"));
        v.setSex(QStringLiteral("M"));
        v.setPackage(QStringLiteral("MATERNITY"));
        v.setDiscNameAssess(QStringLiteral("Senior Citizen"));
        v.setVlRefnum(QStringLiteral("PREVIEW"));
    }
};

// Codes 98 and 99 share the generic opener. For 49 and 999, which are not in the catalogue,
// FindReportOpener returns nullptr.
TEST_P(ReportCatalogueTest, TheCatalogueRegistersItsOpenersByCode) {
    const std::pair<qint16, const char*> codes[] = {
        {74, "OpenAssessSlipPreview"}, {75, "OpenChargeSlipPreview"}, {76, "OpenAssessSlipReprint"},
        {79, "OpenDocPrescription"},   {98, "OpenReport"},            {99, "OpenReport"},
    };
    for (const auto& [code, name] : codes) {
        SCOPED_TRACE(code);
        const ReportOpenerEntry* entry = FindReportOpener(code);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->procedureName, QString::fromLatin1(name));
    }
    EXPECT_EQ(FindReportOpener(49), nullptr);
    EXPECT_EQ(FindReportOpener(999), nullptr);
}

// The file declares four spellings of HOSPITALNAME plus one parameter with a default. Under
// TrimmedUpper all four get "H". Under Upper only "HospitalName" and "HOSPITALNAME" match, because
// " hospitalname " keeps its spaces after upper-casing. Under Exact only "HOSPITALNAME" matches.
TEST_P(ReportCatalogueTest, ParameterNamesMatchTrimmedAndUpperCasedUpperCasedOrExactly) {
    writeProgramFile(QStringLiteral("Reports/Names.rpt"),
                     QStringLiteral("parameter \" hospitalname \" text\n"
                                    "parameter \"HospitalName\" text\n"
                                    "parameter \"HOSPITALNAME \" text\n"
                                    "parameter \"HOSPITALNAME\" text\n"
                                    "parameter \"@STRREPORTDATE\" text default=\"kept\"\n"));
    struct Case {
        report::NameMatch match;
        QStringList values;
    };
    const Case cases[] = {
        {report::NameMatch::TrimmedUpper, {"H", "H", "H", "H", "kept"}},
        {report::NameMatch::Upper, {"", "H", "", "H", "kept"}},
        {report::NameMatch::Exact, {"", "", "", "H", "kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.match));
        OpenerTemplate row{QStringLiteral("Names"), QStringLiteral("Names.rpt")};
        // The template row names the caption and the file; nameMatch alone changes between cases.
        row.nameMatch = c.match;
        // The first equal name decides: the later one never reaches a field.
        const OpenedReport opened = OpenFromTemplate(
            row, {{QStringLiteral("HOSPITALNAME"), QStringLiteral("H")}, {QStringLiteral("HOSPITALNAME"), QStringLiteral("later")}});
        QStringList values;
        for (auto& f : opened.report->parameterFields())
            values << f.effectiveValue().toString();
        EXPECT_EQ(values, c.values);
        // The fifth field shows its default through effectiveValue but has no current value, so
        // nothing supplied reached it.
        EXPECT_FALSE(opened.report->parameter(4).hasCurrentValue());
        EXPECT_EQ(opened.caption, QStringLiteral("Names"));
    }
}

// A generic and a site-specific Names.rpt both exist, and the site code and hospital flag are set.
// Whether exportFlag and reportPath come back therefore depends only on the row's takesFlag and
// takesPath.
TEST_P(ReportCatalogueTest, TemplateHandsBackTheFlagAndThePathOnlyWhenItTakesThem) {
    writeProgramFile(QStringLiteral("Reports/Names.rpt"), QStringLiteral("parameter X text\n"));
    gSiteCode = QStringLiteral("QVH");
    // The site copy is the path expected back: with a site code set, the opener resolves the file
    // in the site's folder.
    const QString sitePath = writeProgramFile(QStringLiteral("Reports/QVH/Names.rpt"), QStringLiteral("parameter X text\n"));
    setKelvarHospital(true);
    struct Case {
        bool takesFlag, takesPath;
        bool flag;
        QString path;
    };
    for (const Case& c : {Case{true, true, true, sitePath}, Case{false, true, false, sitePath}, Case{true, false, true, {}},
                          Case{false, false, false, {}}}) {
        // The row has an empty caption, so the opened caption stays empty.
        const OpenedReport opened = OpenFromTemplate({QString(), QStringLiteral("Names.rpt"), c.takesFlag, c.takesPath}, {});
        EXPECT_EQ(opened.exportFlag, c.flag);
        EXPECT_EQ(opened.reportPath, c.path);
        EXPECT_TRUE(opened.caption.isEmpty());
    }
}

// Three lines share the admission and reference. The third is staged under another user code, so
// the rows in the golden depend on the slip selecting by INPUTUSERID.
TEST_P(ReportCatalogueTest, AssessmentSlipPreviewShowsTheStagedLinesUnderTheRequestsHeader) {
    using report::test::stageChargeLine;
    stageChargeLine(db(), QStringLiteral("E001"), QStringLiteral("CASH"), QStringLiteral("PREVIEW"), QStringLiteral("PARA500"),
                    QStringLiteral("PARACETAMOL 500MG TABLET"), 2, 12.5, 5);
    stageChargeLine(db(), QStringLiteral("E001"), QStringLiteral("CASH"), QStringLiteral("PREVIEW"), QStringLiteral("IVF1L"),
                    QStringLiteral("D5LR 1 LITER"), 1, 1234.56, 0);
    stageChargeLine(db(), QStringLiteral("E002"), QStringLiteral("CASH"), QStringLiteral("PREVIEW"), QStringLiteral("X"),
                    QStringLiteral("another encoder's preview"), 1, 1, 0);
    fillSlipRequest();
    const Shown shown = show(74);
    EXPECT_EQ(shown.caption, QStringLiteral("Assessment Slip"));
    // ROOM comes back empty although fillSlipRequest set a room. STATION, COMPANY, AGE, SEX and
    // PACKAGE were set too, but the assessment slip declares no field for them.
    EXPECT_EQ(shown.values, (QStringList{"HOSPITALNAME=ST. JUDE'S HOSPITAL", "HOSPITALADDRESS=1 MAIN ST",
                                         "NAME=DELA CRUZ, JUAN P.", "ADMNUM=CASH", "HOSPNUM=000987", "ROOM=",
                                         "DOCTOR=DR. REYES", "ENCODER=SANTOS, ANA", "ISSUEDBY=", "TRANSTYPE=",
                                         "INPUTUSERID=E001", "REFNUM=PREVIEW", "DISCOUNTNAME=Senior Citizen"}));
    expectReportGolden(QStringLiteral("AssessSlip_Preview.txt"), shown.text);
    expectReportGolden(QStringLiteral("AssessSlip_Preview.csv"), shown.csv);
}

// Code 75 reads the charge slip. The last of its 18 parameters is the request time taken from a
// clock, so it is checked only by its MM/dd/yyyy hh:mm AM/PM shape and then masked in the text.
TEST_P(ReportCatalogueTest, ChargeSlipPreviewIsTheOriginalCopyRequestedByTheServerClock) {
    using report::test::stageChargeLine;
    stageChargeLine(db(), QStringLiteral("E001"), QStringLiteral("ADM-77"), QStringLiteral("0000123"), QStringLiteral("AMOX500"),
                    QStringLiteral("AMOXICILLIN 500MG CAPSULE"), 10, 3.75, 3.75);
    fillSlipRequest();
    ReportWindow().setAdmNum(QStringLiteral("ADM-77"));
    ReportWindow().setVlRefnum(QStringLiteral("0000123"));
    const Shown shown = show(75);
    EXPECT_EQ(shown.caption, QStringLiteral("Chargeslip Slip"));
    ASSERT_EQ(shown.values.size(), 18);
    // section(u'=', 1) keeps what follows the first '=', which is the timestamp alone.
    const QString requested = shown.values.last().section(u'=', 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} (0[1-9]|1[0-2]):\\d{2} (AM|PM)$")).match(requested).hasMatch())
        << requested.toStdString();
    EXPECT_EQ(shown.values.mid(0, 17),
              (QStringList{"HOSPITALNAME=ST. JUDE'S HOSPITAL", "HOSPITALADDRESS=1 MAIN ST", "NAME=DELA CRUZ, JUAN P.",
                           "ADMNUM=ADM-77", "HOSPNUM=000987", "ROOM=301-A", "STATION=3RD FLOOR", "DOCTOR=DR. REYES",
                           "COMPANY=ACME CORP.", "AGE=67", "SEX=M", "PACKAGE=MATERNITY", "ENCODER=SANTOS, ANA",
                           "ISSUEDBY=", "TRANSTYPE=Original Copy", "INPUTUSERID=E001", "REFNUM=0000123"}));
    QString text = shown.text;
    // Replacing the actual timestamp with a placeholder makes the golden independent of when the
    // test runs.
    text.replace(requested, QStringLiteral("<requested>"));
    expectReportGolden(QStringLiteral("ChargeSlip_Preview.txt"), text);
}

TEST_P(ReportCatalogueTest, AssessmentSlipReprintLeavesTheDiscountNameAlone) {
    db().execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName) VALUES ('PARA500', 'PARACETAMOL 500MG TABLET')"));
    // Rows go into the billing schema's assessment table with RevenueID fixed to 'PH'. The golden
    // shows which rows the reprint keeps: two rows under the reprinted reference (one with status
    // 'R') and one row under another reference.
    const QString insert = QStringLiteral(
        "INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, Quantity, UnitPrice, Discount, Amount, RecordStatus, TransDate) "
        "VALUES (?, 'PH', ?, ?, ?, ?, ?, ?, ?)");
    const QDateTime when(QDate(2026, 12, 9), QTime(14, 5));
    db().execute(insert, {"PH000042", "PARA500", 4, 12.5, 10, 40, QVariant(), when});
    db().execute(insert, {"PH000042", "PARA500", 1, 12.5, 0, 12.5, "R", when});
    db().execute(insert, {"PH000043", "PARA500", 9, 1, 0, 9, QVariant(), when});
    // A site's own reprint that declares the discount name too.
    gSiteCode = QStringLiteral("QVH");
    // The site's file declares DISCOUNTNAME before REFNUM. The expected values show the reprint
    // opener fills REFNUM but leaves the discount name unset, even though fillSlipRequest gave
    // one.
    writeProgramFile(QStringLiteral("Reports/QVH/AssessSlip_Reprint.rpt"),
                     QStringLiteral("parameter DISCOUNTNAME text\nparameter REFNUM text\n"));
    fillSlipRequest();
    ReportWindow().setVlRefnum(QStringLiteral("PH000042"));
    EXPECT_EQ(show(76).values, (QStringList{"DISCOUNTNAME=-", "REFNUM=PH000042"}));

    // With the site code cleared, the shipped reprint file is opened again for the golden
    // comparison.
    gSiteCode.clear();
    const Shown shown = show(76);
    EXPECT_EQ(shown.caption, QStringLiteral("Assessment Slip"));
    expectReportGolden(QStringLiteral("AssessSlip_Reprint.txt"), shown.text);
}

// With the hospital flag on, both slip previews ask whether to export and then report where the
// file went. Answering yes, the test takes the path after " to " in the last box.
TEST_P(ReportCatalogueTest, SlipPreviewsOfferTheExportAtKelvarHospitalsUnderAFileNameStartingWithThePoint) {
    setKelvarHospital(true);
    fillSlipRequest();
    for (qint16 code : {74, 75}) {
        SCOPED_TRACE(code);
        // Clearing per code leaves exactly the question and the result box for this request.
        platform.messages->clear();
        platform.messages->answer(vbYes);
        show(code);
        ASSERT_EQ(platform.messages->boxes().size(), 2u);
        EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("Do you want to export the file?"));
        const QString exported = platform.messages->last().text.section(QStringLiteral(" to "), 1);
        EXPECT_TRUE(QFileInfo(exported).fileName().startsWith(u'.')) << exported.toStdString();
        EXPECT_TRUE(QFileInfo::exists(exported));
        // The exported file is removed, so files do not pile up between codes or runs.
        QFile::remove(exported);
    }
}

// Even with the flag on, code 79 shows no box. Its parameters get the request values trimmed ("21
// " becomes "21"), while REMARKS and SIGNATURE stay without a current value.
TEST_P(ReportCatalogueTest, PrescriptionGetsTrimmedValuesAndNeverAsksToExport) {
    setKelvarHospital(true);
    frmView& v = ReportWindow();
    v.setPrescriptionItemName(QStringLiteral(" AMOXICILLIN "));
    v.setPrescriptionItemDesc(QStringLiteral("500 MG CAPSULE"));
    v.setPrescriptionDosage(QStringLiteral("   1 capsule every 8 hours for 7 days  "));
    v.setPrescriptionQuantity(QStringLiteral("21 "));
    v.setPrescriptionPatientName(QStringLiteral("O'NEIL, MARY"));
    v.setPrescriptionDoctor(QStringLiteral("DR. REYES"));
    v.setPrescriptionPRC(QStringLiteral("0123456"));
    const Shown shown = show(79);
    EXPECT_EQ(shown.caption, QStringLiteral("Prescription"));
    EXPECT_EQ(shown.values, (QStringList{"PATIENTNAME=O'NEIL, MARY", "DOCTOR=DR. REYES", "ITEMNAME=AMOXICILLIN",
                                         "ITEMDESC=500 MG CAPSULE", "DOSAGE=1 capsule every 8 hours for 7 days",
                                         "QUANTITY=21", "REMARKS=-", "ISDOCTOR=", "PRC=0123456", "PTR=", "TIN=", "S2=",
                                         "SIGNATURE=-"}));
    EXPECT_TRUE(platform.messages->boxes().empty());
    expectReportGolden(QStringLiteral("DocPrescription.txt"), shown.text);
}

TEST_P(ReportCatalogueTest, SalesInvoiceRangeListsAndSumsTheInvoicesOfTheRange) {
    db().execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName) VALUES ('PARA500', 'PARACETAMOL 500MG TABLET'), "
                                "('IVF1L', 'D5LR 1 LITER')"));
    // The invoices through the assessment window and a receipt through the cash sale, each on its day.
    const QDate d9(2026, 12, 9), d10(2026, 12, 10);
    // Each invoice is recorded the way the assessment window records it, for a walk-in customer
    // under user E001.
    const auto invoice = [&](const char* sequence, const QDate& day, QVector<WalkInLine> lines) {
        // Pinning the database clock dates each invoice on its day at a fixed time.
        db().pinClock(QDateTime(day, QTime(9, 15)));
        invoiceAsTheAssessmentWindowDoes(db(), platform,
                                         {.sequence = QString::fromLatin1(sequence), .customer = QStringLiteral("WALK IN"),
                                          .userId = QStringLiteral("E001"), .lines = lines});
    };
    invoice("99", d9, {{QStringLiteral("PARA500"), 1, 12.5}});
    invoice("100", d9, {{QStringLiteral("PARA500"), 2, 25}, {QStringLiteral("IVF1L"), 1, 1234.56}});
    invoice("101", d10, {{QStringLiteral("PARA500"), 3, 37.5}});
    invoice("102", d10, {{QStringLiteral("PARA500"), 1, 12.5}});
    // The cash numbers table is reduced to one known row through the owner connection, so the cash
    // sale draws its numbers from a fixed starting point.
    OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashNumbers"));
    db().execute(QStringLiteral("INSERT INTO billing.tbCashNumbers (id, CashNumber, DrugNumber, NonDrugNumber) VALUES (1, 100, 1, 1)"));
    // The numbering helper gets a getter for the test connection and is initialised on its
    // connection string before PostCashSale uses it.
    suite::TillNumbersCashNumbers numbers([this] { return &db(); });
    numbers.InitConnection(db().connectionString());
    PostCashSale(db(), numbers,
                 {.patientName = QStringLiteral("CASH"), .employeeCode = QStringLiteral("E001"),
                  .hostId = QStringLiteral("WS01"), .reportDate = Format(d10, QStringLiteral("mm/dd/yyyy")), .shift = 1,
                  .lines = {{.itemId = QStringLiteral("PARA500"), .description = QStringLiteral("PARACETAMOL 500MG TABLET"),
                             .quantity = 5, .amount = 62.5, .classLetter = QStringLiteral("A")}}});
    // A null QDateTime unpins the clock for the rest of the test.
    db().pinClock(QDateTime());
    gEmployeeName = QStringLiteral("SANTOS, ANA");
    // The range bounds are written straight onto the report window; the list's @STARTSI and @ENDSI
    // parameters show them unchanged.
    ReportWindow().RangeStart = QStringLiteral("SI000100");
    ReportWindow().RangeEnd = QStringLiteral("SI000101");

    const Shown list = show(98);
    EXPECT_EQ(list.caption, QStringLiteral("Pharmacy Cash Sales Report"));
    EXPECT_EQ(list.values, (QStringList{"HOSPITALNAME=ST. JUDE'S HOSPITAL", "HOSPITALADDRESS=1 MAIN ST", "@STARTSI=SI000100",
                                        "@ENDSI=SI000101", "USERNAME=SANTOS, ANA"}));
    EXPECT_TRUE(platform.messages->boxes().empty());
    expectReportGolden(QStringLiteral("CashDailySalesRangeSI.txt"), list.text);
    expectReportGolden(QStringLiteral("CashDailySalesRangeSI.csv"), list.csv);

    const Shown summary = show(99);
    EXPECT_EQ(summary.caption, QStringLiteral("Pharmacy Cash Sales Report"));
    // The summary takes the same parameters as the list, so only the rendered rows differ.
    EXPECT_EQ(summary.values, list.values);
    expectReportGolden(QStringLiteral("CashDailySalesRangeSummarySI.txt"), summary.text);
    expectReportGolden(QStringLiteral("CashDailySalesRangeSummarySI.csv"), summary.csv);
}

// Instantiates each parameterised test above for both engines.
QX_ON_BOTH_ENGINES(ReportCatalogueTest);

// A report only reads: every procedure a shipped report file reads is declared read-only, so that
// it runs in a transaction that takes no write lock (or, one statement's, in none at all) and a
// report given up is never told as a save.
TEST(ReportProcedures, EveryProcedureAReportReadsOnlyReads) {
    // Reads the report files in the source tree, which is the set the shipped reports come from.
    const QDir folder(sourcePath(QStringLiteral("Reports")));
    QStringList writing;
    int procedures = 0;
    for (const QString& file : folder.entryList({QStringLiteral("*.rpt")}, QDir::Files)) {
        const report::ReportDefinition def = report::loadReportDefinition(folder.filePath(file));
        // Files whose data comes from anything other than a stored procedure are skipped and not
        // counted.
        if (def.data.kind != report::DataSource::Kind::Procedure)
            continue;
        ++procedures;
        const ProcedureDecl* decl = ProcedureRegistry::instance().find(def.data.procedure);
        // A procedure missing from the registry is listed, just as one not flagged read-only is.
        if (!decl || !decl->readOnly)
            writing << file + QStringLiteral(": ") + def.data.procedure;
    }
    // The lower bound keeps the test from passing on an empty or misread folder, where an empty
    // writing list would prove nothing.
    EXPECT_GT(procedures, 50);
    EXPECT_TRUE(writing.isEmpty()) << writing.join(u'\n').toStdString();
}

} // namespace
