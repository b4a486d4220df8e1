/*
 * Runs report files through loading, rendering and export and checks what comes out. The shipped
 * reports are compared with golden text and CSV files on both database engines, while the output
 * tests use SQLite alone and read exports back with command-line tools (pdftotext, pdfinfo,
 * unzip). The other tests cover file permissions, print jobs written to a folder, and errors that
 * name the file and line. They also check when a report reads its data again, how procedures and
 * binds get their values, and how fast a large layout shows its first page.
 */
#include "ReportFixtures.h"
#include "ReportTestSupport.h"
#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/Procedures.h"
#include "platform/report/ReportLoader.h"
#include "platform/report/ReportPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <ctime>
#include <sys/stat.h>

using namespace qx;
using namespace qx::report;
using namespace qx::report::test;

namespace {

// No state of its own; QX_ON_BOTH_ENGINES below runs each of its tests once per engine.
class ShippedReports : public qx::test::DbTest {};

TEST_P(ShippedReports, AuditTrailRendersAsItsGoldenFiles) {
    fillUserLog(db());
    // The 63 rows fill exactly two pages, and the group tree has three top-level entries; the
    // second is labelled with its date.
    auto r = openAuditTrail(db(), reportsFolder());
    const ReportDocument& doc = r->document();
    EXPECT_EQ(doc.data().recordCount(), 63);
    EXPECT_EQ(doc.pageCount(), 2);
    expectGolden(QStringLiteral("rptAuditTrail.txt"), doc.toText());
    expectGolden(QStringLiteral("rptAuditTrail.csv"), doc.toCsv());
    const QVector<GroupTreeNode> tree = doc.groupTree();
    ASSERT_EQ(tree.size(), 3);
    EXPECT_EQ(tree[1].label, QStringLiteral("12/08/2026"));
    EXPECT_EQ(tree[2].page, 1);
}

TEST_P(ShippedReports, ChargeSlipRendersAsItsGoldenFiles) {
    fillChargeSlip(db());
    auto r = openChargeSlip(db(), reportsFolder());
    // The counts and golden files below are those of the report after relocateTables, so it must
    // still read the same three rows.
    r->relocateTables(QStringLiteral("INVENTORY"));
    const ReportDocument& doc = r->document();
    EXPECT_EQ(doc.data().recordCount(), 3);
    // Group -1 asks for the grand total; the column is found by name, so reordering the report's
    // columns does not break the check.
    EXPECT_EQ(doc.sumText(-1, doc.definition().columnIndex(QStringLiteral("Amount"))), QStringLiteral("1,293.31"));
    expectGolden(QStringLiteral("ChargeSlip.txt"), doc.toText());
    expectGolden(QStringLiteral("ChargeSlip.csv"), doc.toCsv());
}

// A heading prints the name a code stands for (the code itself when nothing has it), and a
// [lead] only before a value that prints.
TEST_P(ShippedReports, LookUpsAndLeadsPrintOnlyWhatTheValuesGive) {
    // Only location '20' has a name, so every other code falls back to the code itself through
    // default=@LOCATIONID.
    db().execute(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location) VALUES ('20', 'MAIN PHARMACY')"));
    const QString file = QStringLiteral(R"(title "T"
parameter @LOCATIONID text
parameter @SHIFT text
lookup LOCATIONNAME default=@LOCATIONID
SELECT Location FROM tbInvLocation WHERE LocationID = TRIM(:LOCATIONID)
end
reportheader
  text "Income{[, location ]LOCATIONNAME}{[, shift ]@SHIFT}"
end
)");
    struct Case { const char* location; const char* shift; const char* heading; };
    // Traced: "20 " is trimmed by TRIM in the lookup and still finds MAIN PHARMACY; "99" finds no
    // row and prints itself; an empty location or shift drops its [lead] with it.
    const Case cases[] = {{"20", "2", "Income, location MAIN PHARMACY, shift 2"},
                          {"20 ", "", "Income, location MAIN PHARMACY"},
                          {"99", "", "Income, location 99"},
                          {"", "3", "Income, shift 3"},
                          {"", "", "Income"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Report r(parseReportDefinition(file, QStringLiteral("lookup.rpt")));
        r.setConnection(&db());
        r.setParameterValues({QString::fromLatin1(c.location), QString::fromLatin1(c.shift)});
        // The second line of the text output is the report header; trimmed because alignment pads
        // it, and value(1) gives an empty text rather than crashing when the output is shorter.
        EXPECT_EQ(r.document().toText().split(QLatin1Char('\n')).value(1).trimmed(), QString::fromLatin1(c.heading));
    }
}

QX_ON_BOTH_ENGINES(ShippedReports);

// SQLite only; the temporary folder and every file written into it go when the fixture ends.
class ReportOutput : public qx::test::SqliteTest {
protected:
    QTemporaryDir out;
    QString file(const QString& name) { return out.filePath(name); }
};

TEST_F(ReportOutput, PdfReadsBackWithHeaderGroupTotalAndPageCount) {
    fillUserLog(db());
    auto r = openAuditTrail(db(), reportsFolder());
    r->exportTo(ExportFormat::Pdf, file(QStringLiteral("audit.pdf")));
    // run() starts the tool and returns what it printed; -layout keeps the columns in place and
    // "-" sends the text to standard output.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file(QStringLiteral("audit.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("ST. RAPHAEL GENERAL HOSPITAL"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Period: 12/07/2026 to 12/09/2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("Lines on 12/08/2026: 60")));
    EXPECT_TRUE(text.contains(QStringLiteral("O'NEIL, MARY")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of 2")));
    const QString info = run(QStringLiteral("pdfinfo"), {file(QStringLiteral("audit.pdf"))});
    // The page count comes from the PDF's own metadata, matching the two pages the audit trail
    // lays out.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
}

// Whatever the umask, an exported report is readable by its user alone, a file written over
// included.
TEST_F(ReportOutput, ExportsAreTheirUsersAlone) {
    fillChargeSlip(db());
    auto r = openChargeSlip(db(), reportsFolder());
    // A umask of 022 would leave new files readable by group and others, so the export must narrow
    // the mode itself; only EXPECTs follow, so the old umask is always put back.
    const mode_t umaskBefore = ::umask(022);
    for (const auto& [format, name] : {std::pair{ExportFormat::Excel, "slip.xlsx"}, std::pair{ExportFormat::Rtf, "slip.rtf"},
                                      std::pair{ExportFormat::Pdf, "slip.pdf"}, std::pair{ExportFormat::Csv, "slip.csv"},
                                      std::pair{ExportFormat::Text, "slip.txt"}}) {
        const QString path = file(QString::fromLatin1(name));
        // The first round creates the file; the second first opens it to group and others, so the
        // export must narrow an existing mode and not keep it.
        for (int time = 0; time < 2; ++time) {
            if (time == 1)
                QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
            r->exportTo(format, path);
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            // Not one group or other bit may be left, execute included.
            EXPECT_EQ((QFile::permissions(path) & others).toInt(), 0) << name << " " << time;
            EXPECT_TRUE(QFile::permissions(path).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) << name;
            EXPECT_GT(QFileInfo(path).size(), 0) << name;
        }
    }
    ::umask(umaskBefore);
}

TEST_F(ReportOutput, ExcelHoldsNumbersAsNumbers) {
    fillChargeSlip(db());
    auto r = openChargeSlip(db(), reportsFolder());
    r->exportTo(ExportFormat::Excel, file(QStringLiteral("slip.xlsx")));
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file(QStringLiteral("slip.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")});
    const QString strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file(QStringLiteral("slip.xlsx")), QStringLiteral("xl/sharedStrings.xml")});
    // Numeric cells carry no string type and their plain value.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D\\d+\" s=\"\\d+\"><v>1234.56</v></c>")))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>3.75</v>")));
    // The total may carry further float digits, e.g. 1293.31 or 1293.3100000001.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<v>1293.3\\d*</v>"))));
    EXPECT_TRUE(strings.contains(QStringLiteral("DELA CRUZ, JUAN P.")));
    EXPECT_TRUE(strings.contains(QStringLiteral("PARACETAMOL 500MG TABLET")));
    EXPECT_TRUE(strings.contains(QStringLiteral("TOTAL")));
}

TEST_F(ReportOutput, RtfIsRichTextHoldingTheTexts) {
    fillChargeSlip(db());
    auto r = openChargeSlip(db(), reportsFolder());
    r->exportTo(ExportFormat::Rtf, file(QStringLiteral("slip.rtf")));
    QFile f(file(QStringLiteral("slip.rtf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(rtf.trimmed().endsWith(QLatin1Char('}')));
    // Braces balance once the escaped ones are taken out of each count.
    EXPECT_EQ(rtf.count(QLatin1Char('{')) - rtf.count(QStringLiteral("\\{")), rtf.count(QLatin1Char('}')) - rtf.count(QStringLiteral("\\}")));
    for (const char* s : {"DELA CRUZ, JUAN P.", "Slip No.: 0000123", "D5LR 1 LITER", "1,234.56", "1,293.31", "\"GENERIC\""})
        EXPECT_TRUE(rtf.contains(QString::fromUtf8(s))) << s;
}

TEST_F(ReportOutput, EachPrintOutIsOneCopyWithoutADialog) {
    fillChargeSlip(db());
    auto r = openChargeSlip(db(), reportsFolder());
    // With a print folder set, each printOut writes one numbered PDF there (ChargeSlip-1,
    // ChargeSlip-2); prompting is off so no dialog waits, and the folder is cleared before the
    // ASSERT can end the test.
    setPrintFolder(out.path());
    r->setEnableParameterPrompting(false);
    for (int copy = 0; copy < 2; ++copy)
        r->printOut();
    setPrintFolder(QString());
    const QStringList jobs = QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(jobs, (QStringList{QStringLiteral("ChargeSlip-1.pdf"), QStringLiteral("ChargeSlip-2.pdf")}));
    const QString text = run(QStringLiteral("pdftotext"), {out.filePath(jobs[1]), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("0000123")));
}

TEST_F(ReportOutput, AFieldTheDataLacksIsAnErrorNamingTheLine) {
    // Counting lines: parameter 1, query 2, SELECT 3, end 4, column A 5, column B 6, which is the
    // line the error must name; probe.rpt is the name ReportFile gives when none is passed.
    ReportFile file(QStringLiteral("parameter X text\nquery\nSELECT 1 AS a\nend\ncolumn A field=a width=10\n"
                                   "column B field=Nope width=10\n"));
    auto r = Report::open(file.path());
    r->setConnection(&db());
    try {
        // Opening succeeds; the missing field only shows when the data is read, here.
        r->document();
        FAIL() << "rendered a column of a missing field";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("probe.rpt, line 6: the column reads the field \"Nope\", which the "
                                                  "report's data does not have"));
    }
}

TEST_F(ReportOutput, NoRowsStillPrintsOnePageWithZeroTotals) {
    // Nothing is filled, so the query finds no rows, yet one page prints with both totals at 0.00,
    // whatever blanks lie between them.
    auto r = openChargeSlip(db(), reportsFolder());
    const ReportDocument& doc = r->document();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.toText().contains(QRegularExpression(QStringLiteral("TOTAL +0.00 +0.00"))));
}

TEST_F(ReportOutput, NewParameterValuesReadTheDataAgain) {
    fillChargeSlip(db());
    auto r = openChargeSlip(db(), reportsFolder());
    EXPECT_EQ(r->document().data().recordCount(), 3);
    // Changing only the parameter's current values is enough for document() to read again: three
    // rows become one.
    r->findParameter(QStringLiteral("@REFNUMBER"))->clearCurrentValues();
    r->findParameter(QStringLiteral("@REFNUMBER"))->addCurrentValue(QStringLiteral("0000124"));
    EXPECT_EQ(r->document().data().recordCount(), 1);
}

TEST_F(ReportOutput, ANewPrintTimeOrConnectionMakesThePagesAgain) {
    fillChargeSlip(db());
    auto r = openChargeSlip(db(), reportsFolder());
    const auto first = r->sharedDocument();
    EXPECT_TRUE(first->toText().contains(QStringLiteral("Printed 12/10/2026 09:30 AM")));
    // fixedPrintTime() gives the time already set, so the same shared document comes back.
    r->setPrintTime(fixedPrintTime());
    EXPECT_EQ(r->sharedDocument(), first);  // nothing changed: the pages are kept

    r->setPrintTime(QDateTime(QDate(2026, 12, 11), QTime(16, 5)));
    const QString text = r->document().toText();
    EXPECT_TRUE(text.contains(QStringLiteral("Printed 12/11/2026 04:05 PM")));
    EXPECT_FALSE(text.contains(QStringLiteral("12/10/2026 09:30 AM")));
    // The earlier shared pointer still holds the pages made with the old time.
    EXPECT_TRUE(first->toText().contains(QStringLiteral("Printed 12/10/2026 09:30 AM")));  // a holder keeps its pages

    // The fresh database's data yields no rows; switching back reads the three rows again.
    qx::test::TestDatabase other(Engine::SQLite);
    r->setConnection(&other.connection());
    EXPECT_EQ(r->document().data().recordCount(), 0);
    r->setConnection(&db());
    EXPECT_EQ(r->document().data().recordCount(), 3);
}

// A procedure that echoes the arguments it received as one row.
const ProcedureRegistration echoProcedure{{QStringLiteral("QX_REPORTPROBE_ECHO"),
                                           {{QStringLiteral("IDNUM"), ParamType::Text, 10},
                                            {QStringLiteral("REFNUMBER"), ParamType::Text, 10}},
                                           [](Connection&, ProcArgs& a) -> std::optional<Recordset> {
                                               // One row holding the arguments as they arrived,
                                               // IDNUM then REFNUMBER.
                                               return Recordset({QStringLiteral("IdNum"), QStringLiteral("RefNum")},
                                                                {{a.value(QStringLiteral("IDNUM")),
                                                                  a.value(QStringLiteral("REFNUMBER"))}});
                                           }}};

// The report names the procedure in another case than its registration, and the parameters drop
// their @ to meet the arguments; OTHER meets no argument, and the output shows only the two that
// do.
TEST_F(ReportOutput, AProcedureGetsTheParametersByNameWithoutAt) {
    ReportFile file(QStringLiteral("parameter @IDNUM text\nparameter @REFNUMBER text\nparameter OTHER text\n"
                                   "procedure qx_ReportProbe_Echo\n"
                                   "column Patient field=IdNum width=30\ncolumn Slip field=RefNum width=30\n"));
    auto r = Report::open(file.path());
    r->setConnection(&db());
    r->setParameterValues({QStringLiteral("1234"), QStringLiteral("0000123"), QStringLiteral("x")});
    EXPECT_EQ(r->document().toCsv(), QStringLiteral("Patient,Slip\n1234,0000123\n"));
}

// One shared source serves several files when each binds its own constants: quoted texts
// bind as they stand, to a query's placeholder or a procedure's argument.
TEST_F(ReportOutput, AQuotedBindIsAConstantText) {
    // :IDNUM takes the parameter's value and :Kind the bound constant "I".
    ReportFile query(QStringLiteral("parameter @IDNUM text\nquery\nSELECT :IDNUM AS IdNum, :Kind AS RefNum\nend\n"
                                    "bind Kind = \"I\"\n"
                                    "column Patient field=IdNum width=30\ncolumn Slip field=RefNum width=30\n"));
    auto q = Report::open(query.path());
    q->setConnection(&db());
    q->setParameterValues({QStringLiteral("1234")});
    EXPECT_EQ(q->document().toCsv(), QStringLiteral("Patient,Slip\n1234,I\n"));

    // Inside a quoted bind a doubled quote stands for one, so "O'NEIL ""A""" reads back as O'NEIL
    // "A".
    ReportFile procedure(QStringLiteral("parameter @IDNUM text\nprocedure qx_ReportProbe_Echo\nbind IDNUM = @IDNUM\n"
                                        "bind REFNUMBER = \"O'NEIL \"\"A\"\"\"\n"
                                        "column Patient field=IdNum width=30\ncolumn Slip field=RefNum width=30\n"));
    auto p = Report::open(procedure.path());
    p->setConnection(&db());
    p->setParameterValues({QStringLiteral("1234")});
    EXPECT_EQ(p->document().data().valueAt(0, 1).toString(), QStringLiteral("O'NEIL \"A\""));

    try {
        ReportFile extra(QStringLiteral("query\nSELECT :Kind AS a\nend\nbind Kind = \"I\" + 1 day\n"));
        Report::open(extra.path());
        FAIL() << "a constant moved by days";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("probe.rpt, line 4: expected: bind <name> = \"text\""));
    }
}

// No database: the rows are handed straight to ReportDocument, and the query text is only there
// for the parser.
TEST(ReportLayout, HundredThousandLinesShowTheirFirstPageFast) {
    const auto def = std::make_shared<const ReportDefinition>(parseReportDefinition(QStringLiteral(
        "query\nSELECT 1\nend\ncolumn Slip field=RefNum width=30\ncolumn Amount field=Amount width=30 sum\n"
        "group RefNum\ngroupfooter RefNum\n  totals \"Slip\"\nend\n"
        "pagefooter\n  text \"Page {PAGE} of {PAGES}\"\nend\n"), QStringLiteral("big.rpt")));
    QVector<QVariantList> rows;
    // RefNum i/40 makes 2500 groups of 40 lines; 100000 times 1.25 gives the unformatted total
    // 125000.
    for (int i = 0; i < 100000; ++i)
        rows << QVariantList{QString::number(i / 40), 1.25};
    const Recordset data({QStringLiteral("RefNum"), QStringLiteral("Amount")}, rows);
    // The layout's own work, on this thread's clock: what else the machine runs does not count.
    const auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // E.g. 2 s and 345678901 ns give 2345 ms.
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const qint64 started = threadMs();
    ReportDocument doc(def, data, {}, QString(), QString(), fixedPrintTime());
    const PageContent first = doc.page(0);
    // Only building the document and its first page is timed, not the rest of the layout.
    EXPECT_LT(threadMs() - started, 1000);
    EXPECT_GT(doc.pageCount(), 1000);
    EXPECT_EQ(doc.sumText(-1, 1), QStringLiteral("125000"));
    // Once the whole layout is done, the last page's footer knows the full count.
    EXPECT_TRUE(doc.pageText(doc.pageCount() - 1).contains(QStringLiteral("Page %1 of %1").arg(doc.pageCount())));
}

} // namespace
