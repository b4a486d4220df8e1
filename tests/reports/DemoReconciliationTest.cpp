#include "CatalogueOpening.h"
#include "hospitaldb/StockCardKinds.h"
#include "platform/Values.h"
#include "reports/IncomeSummaryPreparation.h"

using namespace qx;
using namespace qx::test;

namespace {

QString demoMoney(double v) { return Format(Round(v, 2), QStringLiteral("0.00")); }

// The demo's income reports agree with the demo's own stock card: everything posted over the
// range is counted once, as a charge or as a cash sale, per shift as for the whole range, and the
// income summary holds the same total.
TEST_P(CatalogueDemoTest, DemoIncomeReportsAgreeWithItsStockCard) {
    const QString start = rangeStart(), end = today();
    const auto range = [&](frmView& w) {
        w.setStartDate(start);
        w.setEndDate(end);
    };
    const auto rangeAndShift = [&](const char* shift) {
        return [&, shift](frmView& w) {
            range(w);
            w.setShift(QString::fromLatin1(shift));
        };
    };
    // The net the report window shows for a code, summed over the lines it reads.
    const auto net = [&](qint16 code, const std::function<void(frmView&)>& fill) {
        ReleaseReportWindow();
        frmView& window = ReportWindow();
        window.setReportDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
        window.setWhatReport(code);
        fill(window);
        QString shown = QStringLiteral("(not shown)");
        request([&](frmView& w) {
            const Recordset& lines = w.report()->document().data();
            double sum = 0;
            for (int r = 0; r < lines.recordCount(); ++r)
                sum += lines.valueAt(r, QStringLiteral("Net")).toDouble();
            shown = demoMoney(sum);
        });
        return shown;
    };

    // The stock card's own sums: what the issue lines charged less both credits; the cash sales
    // are the lines a cash save marks with its customer.
    const QVariantMap days{{QStringLiteral("FromDay"), QDateTime(QDate::fromString(start, QStringLiteral("MM/dd/yyyy")), QTime(0, 0))},
                           {QStringLiteral("UntilDay"), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0))}};
    const QString signedSum = QStringLiteral(
        "SELECT COALESCE(SUM(CASE WHEN s.SummaryCode = 'PH' THEN s.Amount ELSE -s.Amount END), 0) FROM tbInvStockCard s "
        "WHERE s.SummaryCode IN %1 AND s.InOut IN ('I', 'O') AND s.TransDate >= :FromDay AND s.TransDate < :UntilDay")
                                  .arg(hospitaldb::netIssueCodesSql());
    const QString posted = demoMoney(db().query(signedSum, days).value(0).toDouble());
    const QString cash = demoMoney(
        db().query(signedSum + QStringLiteral(" AND COALESCE(s.CashIDnum, '') <> ''"), days).value(0).toDouble());
    const QString charged = demoMoney(
        db().query(signedSum + QStringLiteral(" AND COALESCE(s.CashIDnum, '') = ''"), days).value(0).toDouble());
    ASSERT_NE(cash, QStringLiteral("0.00")) << "the demo sells for cash";
    ASSERT_NE(charged, QStringLiteral("0.00")) << "the demo charges patients";

    EXPECT_EQ(net(65, range).toStdString(), posted.toStdString()) << "the summary of in-patients, out-patients and sales";
    EXPECT_EQ(net(93, range).toStdString(), posted.toStdString()) << "the tabulated income";
    EXPECT_EQ(net(50, range).toStdString(), cash.toStdString()) << "the cash sales";
    EXPECT_EQ(net(31, range).toStdString(), cash.toStdString()) << "the monthly cash report";
    double byShift = 0;
    for (const char* shift : {"1", "2", "3"})
        byShift += net(73, rangeAndShift(shift)).toDouble();
    EXPECT_EQ(demoMoney(byShift).toStdString(), charged.toStdString()) << "the credit sales of the three shifts";
    EXPECT_EQ(net(73, rangeAndShift("")).toStdString(), charged.toStdString());

    PrepareIncomeSummary(db(), IncomeSummaryPlanFor(QString()), start, end);
    EXPECT_EQ(net(6, range).toStdString(), posted.toStdString()) << "the income summary";

    // The stock-card inquiry of every item at the main pharmacy: each balance is the one before
    // it moved by the line.
    const Recordset items = db().query(QStringLiteral("SELECT DISTINCT ItemID FROM tbInvStockCard WHERE LocationID = '20' "
                                                      "AND TransDate >= :FromDay AND TransDate < :UntilDay ORDER BY ItemID"),
                                       days);
    int followed = 0;
    for (int i = 0; i < items.recordCount(); ++i) {
        const QString item = items.valueAt(i, 0).toString();
        const Recordset list = db().callProcedure(QStringLiteral("sp_Inv_StockCardList_ASC"),
                                                  {{QStringLiteral("@LocationID"), QStringLiteral("20")},
                                                   {QStringLiteral("@ItemID"), item},
                                                   {QStringLiteral("@StartDate"), start},
                                                   {QStringLiteral("@EndDate"), end}})
                                   .value_or(Recordset());
        for (int r = 1; r < list.recordCount(); ++r) {
            const double moved = list.valueAt(r, QStringLiteral("QtyIn")).toDouble() - list.valueAt(r, QStringLiteral("QtyOut")).toDouble();
            EXPECT_EQ(demoMoney(list.valueAt(r, QStringLiteral("Balance")).toDouble()).toStdString(),
                      demoMoney(list.valueAt(r - 1, QStringLiteral("Balance")).toDouble() + moved).toStdString())
                << item.toStdString() << " line " << r << " " << list.valueAt(r, QStringLiteral("RefNum")).toString().toStdString();
            ++followed;
        }
    }
    EXPECT_GT(followed, 100) << "the demo's stock card moves";
}

} // namespace
