#include "ReportTestSupport.h"
#include "TestDatabase.h"
#include "components/Procedures.h"
#include "components/RowBatches.h"
#include "platform/Values.h"
#include "platform/report/ReportViewer.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <QRegularExpression>

using namespace qx;
using namespace qx::report;
using namespace qx::report::test;

namespace {

// Long enough that the first page shows before the rest is read.
constexpr int kLines = 7000;

const char* const kLedgerReport = R"(
paper A4
title "STOCK LEDGER"
parameter LEAST number default="0"
query
SELECT RefNum, Description, Amount FROM tbPagingProbe WHERE Amount >= :LEAST ORDER BY id
end
column Slip field=RefNum heading="Slip" width=25
column Item field=Description heading="Description" width=90
column Amount field=Amount heading="Amount" width=30 format="#,##0.00" sum
group RefNum
pageheader
  text "{TITLE}" align=center bold
end
groupheader RefNum
  text "Slip {field:RefNum}" bold
end
groupfooter RefNum
  totals "Slip total"
  text "Lines: {COUNT}"
end
reportfooter
  totals "Grand total"
  text "All lines: {COUNT}"
end
pagefooter
  text "Page {PAGE} of {PAGES}" align=right
end
)";

// The same lines through a procedure whose rows are one statement's.
const ProcedureRegistration pagingProbeLines{statementProcedure(
    QStringLiteral("Test_PagingProbeLines"), {procparams::number("@LEAST")}, [](const Connection&, const ProcArgs& a) {
        return ProcedureStatement{QStringLiteral("SELECT RefNum, Description, Amount FROM tbPagingProbe "
                                                 "WHERE Amount >= :LEAST ORDER BY id"),
                                  {{QStringLiteral("LEAST"), a.number(QStringLiteral("LEAST"))}}};
    })};

QString ledgerReadingTheProcedure() {
    QString text = QString::fromLatin1(kLedgerReport);
    const qsizetype from = text.indexOf(QStringLiteral("query\n"));
    const qsizetype to = text.indexOf(QStringLiteral("end\n"), from) + 4;
    return text.replace(from, to - from, QStringLiteral("procedure Test_PagingProbeLines\n"));
}

class ReportPagingTest : public qx::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        db().executeScript(QStringLiteral("CREATE TABLE tbPagingProbe (id INTEGER PRIMARY KEY, RefNum TEXT, "
                                          "Description TEXT, Amount %1)")
                               .arg(db().isSQLite() ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION")));
        QVector<QVariantList> rows;
        for (int i = 0; i < kLines; ++i)
            rows.push_back({i, QStringLiteral("%1").arg(i / 37, 7, 10, QLatin1Char('0')),
                            QStringLiteral("ITEM %1 TABLET").arg(i % 101), (i % 9 + 1) * 12.75});
        Transaction tx(db());
        insertRows(db(), QStringLiteral("tbPagingProbe"),
                   {QStringLiteral("id"), QStringLiteral("RefNum"), QStringLiteral("Description"), QStringLiteral("Amount")},
                   rows);
        tx.commit();
    }
    std::shared_ptr<Report> open(const QString& path = {}) {
        auto r = Report::open(path.isEmpty() ? file_.path() : path);
        r->setConnection(&db());
        r->setPrintTime(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        return r;
    }
    // The same report with every row read before the first page: the rendering the lazy one must match.
    QString readAtOnce() {
        auto r = open();
        Recordset all = db().query(r->definition().data.sql, QVariantMap{{QStringLiteral("LEAST"), 0}});
        ReportDocument whole(std::make_shared<const ReportDefinition>(r->definition()), all, {0.0}, r->title(),
                             r->subtitle(), QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        return whole.toText();
    }
    static QString withoutPageTotal(QString text) {
        // Right-aligned, so the blanks before it go too.
        return text.replace(QRegularExpression(QStringLiteral(" *Page (\\d+) of \\d+\\+?")), QStringLiteral("Page \\1 of N"));
    }
    ReportFile file_{QString::fromLatin1(kLedgerReport), QStringLiteral("ledger.rpt")};
};

// The first page comes before the rest is read; paged to its end (with the connection used in
// between) the report reads as the one read at once, totals and page count included.
TEST_P(ReportPagingTest, FirstPageFirstAndPagedToTheEndAsTheWhole) {
    const QString golden = readAtOnce();
    auto r = open();
    auto doc = r->sharedDocument();
    ASSERT_FALSE(doc->isComplete());
    const int ready = doc->pagesReady();
    EXPECT_GE(ready, 1);
    const QString first = doc->pageText(0);
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of %1+").arg(ready))) << first.toStdString();

    QStringList pagesAsPaged;
    for (int p = 0; doc->hasPage(p); ++p) {
        pagesAsPaged << doc->pageText(p);
        if (p == 3)
            db().execute(QStringLiteral("UPDATE tbPagingProbe SET Description = Description WHERE id = 0"));
    }
    ASSERT_TRUE(doc->isComplete());
    EXPECT_EQ(doc->pageCount(), pagesAsPaged.size());
    QString paged;
    for (int p = 0; p < pagesAsPaged.size(); ++p)
        paged += QStringLiteral("==== Page %1 of %2 ====\n").arg(p + 1).arg(pagesAsPaged.size()) + pagesAsPaged[p];
    // Pages shown before the end differ only in the page count they could not know yet.
    EXPECT_EQ(withoutPageTotal(paged).toStdString(), withoutPageTotal(golden).toStdString());
    EXPECT_EQ(doc->toText().toStdString(), golden.toStdString());
    EXPECT_TRUE(golden.contains(QStringLiteral("All lines: %1").arg(kLines)));
}

// A report reading a procedure of one statement shows its first page before the rest is read too,
// and reads as the whole.
TEST_P(ReportPagingTest, AProcedureOfOneStatementPagesAsAQueryDoes) {
    const QString golden = readAtOnce();
    const ReportFile byProcedure{ledgerReadingTheProcedure(), QStringLiteral("ledgerproc.rpt")};
    auto doc = open(byProcedure.path())->sharedDocument();
    ASSERT_FALSE(doc->isComplete());
    EXPECT_EQ(doc->toText().toStdString(), golden.toStdString());
}

// Whatever asks for a figure of the whole report first gets it right.
TEST_P(ReportPagingTest, WholeReportFiguresReadTheRest) {
    const QString golden = readAtOnce();
    auto sumFirst = open()->sharedDocument();
    ASSERT_FALSE(sumFirst->isComplete());
    double expected = 0;
    for (int i = 0; i < kLines; ++i)
        expected += (i % 9 + 1) * 12.75;
    EXPECT_EQ(sumFirst->sumText(-1, 2), Format(expected, QStringLiteral("#,##0.00")));
    EXPECT_TRUE(sumFirst->isComplete());

    auto lastFirst = open()->sharedDocument();
    const int pages = lastFirst->pageCount();
    EXPECT_EQ(lastFirst->pageText(pages - 1), open()->document().pageText(pages - 1));
    EXPECT_EQ(open()->document().data().recordCount(), kLines);
    EXPECT_EQ(open()->document().toCsv().count(QLatin1Char('\n')), kLines + 1);
    EXPECT_EQ(lastFirst->toText().toStdString(), golden.toStdString());
}

// The viewer shows the first page at once, pages on before the rest is read, and places the rest
// while the user reads: then the page count and the group tree are complete.
TEST_P(ReportPagingTest, ViewerPagesOnAndFinishesInTheBackground) {
    ReportViewer viewer;
    viewer.setReportSource(open());
    viewer.viewReport();
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_EQ(viewer.groupTree()->topLevelItemCount(), 0);
    viewer.showNextPage();
    EXPECT_EQ(viewer.currentPage(), 2);
    const auto doc = viewer.reportSource()->sharedDocument();
    for (int turn = 0; turn < 1000 && !doc->isComplete(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(doc->isComplete());
    EXPECT_EQ(viewer.groupTree()->topLevelItemCount(), (kLines + 36) / 37);
    viewer.showLastPage();
    EXPECT_EQ(viewer.currentPage(), doc->pageCount());
    EXPECT_TRUE(doc->pageText(0).contains(QStringLiteral("Page 1 of %1").arg(doc->pageCount())));
}

// Generated rows, as many as asked for: a long range without filling a table first.
const char* const kCountedReport = R"(
paper A4
title "COUNTED"
parameter ROWS number default="0"
query
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :ROWS)
SELECT i AS Line, 'SLIP ' || (i / 50) AS RefNum, 1.25 AS Amount FROM n ORDER BY i
end
column Line field=Line heading="Line" width=20
column Amount field=Amount heading="Amount" width=30 format="#,##0.00" sum
group RefNum
groupfooter RefNum
  text "Lines: {COUNT}"
end
reportfooter
  totals "Grand total"
end
pagefooter
  text "Page {PAGE} of {PAGES}" align=right
end
)";

// However long the range, the report keeps a bounded number of rows and placed lines in memory (the
// rest waits on the disk), read ahead or not, and a page read again after the end is the page shown first.
TEST_P(ReportPagingTest, HeldRowsDoNotGrowWithTheRange) {
    const ReportFile counted{QString::fromLatin1(kCountedReport), QStringLiteral("counted.rpt")};
    constexpr int kRows = 60000;
    constexpr qsizetype kBound = RowSpool<QVariantList>::kChunk * RowSpool<QVariantList>::kChunksHeld;
    auto r = open(counted.path());
    r->setParameterValues({kRows});
    auto doc = r->sharedDocument();
    EXPECT_FALSE(doc->isComplete());
    const QString first = withoutPageTotal(doc->pageText(0));
    // Another statement on the connection has the cursor read the rest ahead: that waits on the disk too.
    EXPECT_EQ(db().query(QStringLiteral("SELECT 1")).value(0).toInt(), 1);
    EXPECT_LE(doc->rowsHeld(), 2 * kBound);
    const int pages = doc->pageCount();
    EXPECT_LE(doc->rowsHeld(), kBound);
    EXPECT_LE(doc->entriesHeld(), kBound);
    EXPECT_EQ(withoutPageTotal(doc->pageText(0)).toStdString(), first.toStdString());
    EXPECT_TRUE(doc->pageText(pages - 1).contains(Format(kRows * 1.25, QStringLiteral("#,##0.00"))));
    EXPECT_TRUE(doc->pageText(pages / 2).contains(QStringLiteral("Lines: 50")));
    EXPECT_EQ(doc->groupTree().size(), kRows / 50 + 1);
    EXPECT_LE(doc->rowsHeld(), kBound);
}

// Rows made as they are read, in order, with nothing to sort: a range as long as asked for whose
// first page comes at once and whose rest costs the reading.
const char* const kLongReport = R"(
paper A4
title "LONG"
parameter ROWS number default="0"
query
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :ROWS)
SELECT i AS Line, 1.25 AS Amount FROM n
end
column Line field=Line heading="Line" width=20
column Amount field=Amount heading="Amount" width=30 format="#,##0.00" sum
reportfooter
  totals "Grand total"
end
)";

// A report open at its first page never makes another statement read its rest first: the
// statement answers as fast as without it, and the report then reads on from where it stood.
TEST_P(ReportPagingTest, AStatementDuringAnOpenPreviewNeverWaitsForTheReportsRest) {
    const ReportFile long_{QString::fromLatin1(kLongReport), QStringLiteral("long.rpt")};
    // Reading them all takes seconds on either engine.
    constexpr int kRows = 3000000;
    ReportViewer viewer;
    auto report = open(long_.path());
    report->setParameterValues({kRows});
    viewer.setReportSource(report);
    viewer.viewReport();
    ASSERT_EQ(viewer.currentPage(), 1);
    const auto doc = viewer.reportSource()->sharedDocument();
    ASSERT_FALSE(doc->isComplete());
    QElapsedTimer answered;
    answered.start();
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbPagingProbe")).value(0).toInt(), kLines);
    {
        Transaction tx(db());
        db().execute(QStringLiteral("UPDATE tbPagingProbe SET Description = 'CHANGED' WHERE id = 1"));
        tx.commit();
    }
    EXPECT_LT(answered.elapsed(), 200);
    // The report goes on where it stood, its rows in order.
    viewer.showNextPage();
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_FALSE(doc->pageText(1).isEmpty());
}

QX_ON_BOTH_ENGINES(ReportPagingTest);

} // namespace
