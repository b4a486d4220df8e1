#include "TestDatabase.h"
#include "suite/StockCardVolume.h"

using namespace qx;
using namespace qx::test;

namespace {

// The cash lists before today reach back over the assessments of the pharmacy's newest 5,000
// lines before today, whatever years lie behind them, and list each such assessment whole; they
// say when that leaves older lines out, and a search reaches every year.
class CashListReachTest : public DbTest {
protected:
    // One assessment line as the assessment window saves it, at `when`.
    void assess(const char* refNum, const QDateTime& when, double amount) {
        db().pinClock(when);
        db().callProcedure(QStringLiteral("Pharma_GlobalAssess"),
                           {{QStringLiteral("@RefNum"), QString::fromLatin1(refNum)},
                            {QStringLiteral("@Name"), QStringLiteral("DELA CRUZ, JUAN")},
                            {QStringLiteral("@ItemID"), QStringLiteral("PARA500")},
                            {QStringLiteral("@RevenueID"), QStringLiteral("PH")},
                            {QStringLiteral("@Quantity"), 1},
                            {QStringLiteral("@Amount"), amount},
                            {QStringLiteral("@IDNum"), QStringLiteral("CASH")}});
    }
    QStringList listed(const char* procedure, int option, const char* search, const char* column) {
        QVariantMap values{{QStringLiteral("@Option"), option}};
        if (search)
            values.insert(QStringLiteral("@Search"), QString::fromLatin1(search));
        QVariantMap outputs;
        const Recordset rs = *db().callProcedure(QString::fromLatin1(procedure), values, &outputs);
        showsNewestOnly = outputs.value(QStringLiteral("SHOWSNEWESTONLY")).toInt() != 0;
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r)
            rows << rs.valueAt(r, QString::fromLatin1(column)).toString();
        return rows;
    }
    bool showsNewestOnly = false;
};

TEST_P(CashListReachTest, ListsBeforeTodayReachTheNewestLinesAndShowTheirAssessmentsWhole) {
    const QDate today(2026, 12, 10);
    assess("PH-OLD", QDateTime(today.addDays(-30), QTime(9, 0)), 7);
    // The older of its two lines lies just beyond the newest 5,000.
    assess("PH-EDGE", QDateTime(today.addDays(-5), QTime(8, 0)), 5);
    assess("PH-EDGE", QDateTime(today.addDays(-5), QTime(8, 1)), 6.25);
    // 4,999 newer lines of 1,000 paid assessments, the last two days before today.
    assess("PH-NEW", QDateTime(today.addDays(-2), QTime(0, 0)), 10);
    {
        Transaction tx(db());
        copyRow(db(), QStringLiteral("billing.tbCashAssessment"), QStringLiteral("RefNum"), QStringLiteral("PH-NEW"), 4999,
                {{QStringLiteral("RefNum"), QStringLiteral("'PH-N' || (i / 5)"), {}},
                 {QStringLiteral("ORNumber"), QStringLiteral("'OR-' || (i / 5)"), {}},
                 {QStringLiteral("TransDate"), momentAfterSql(db(), QStringLiteral("0"), QStringLiteral("i / 2")),
                  {QDateTime(today.addDays(-2), QTime(0, 0))}}});
        tx.commit();
    }
    db().pinClock(QDateTime(today, QTime(12, 0)));

    EXPECT_EQ(listed("Pharma_AssessmentList", 2, nullptr, "AssessmentNum"), QStringList{QStringLiteral("PH-EDGE")});
    const Recordset unpaid = *db().callProcedure(QStringLiteral("Pharma_AssessmentList"), {{QStringLiteral("@Option"), 2}});
    ASSERT_EQ(unpaid.recordCount(), 1);
    EXPECT_EQ(QString::number(unpaid.value(QStringLiteral("Amount")).toDouble(), 'f', 2), QStringLiteral("11.25"));
    EXPECT_TRUE(showsNewestOnly);
    EXPECT_EQ(listed("Pharma_AssessmentList_WithSearch", 2, "PH-OLD", "AssessmentNum"), QStringList{QStringLiteral("PH-OLD")});
    EXPECT_FALSE(showsNewestOnly);
    EXPECT_EQ(listed("Pharma_AssessmentList_WithSearch", 2, "dela c", "AssessmentNum"),
              (QStringList{QStringLiteral("PH-OLD"), QStringLiteral("PH-EDGE")}));
    const QStringList paid = listed("Pharma_PaidAssessmentList", 2, "", "AssessmentNum");
    EXPECT_EQ(paid.size(), 1000);
    EXPECT_EQ(paid.value(0), QStringLiteral("PH-N0"));
    EXPECT_TRUE(showsNewestOnly);
    EXPECT_EQ(listed("Pharma_PaidAssessmentList", 2, "OR-99", "ORNumber"),
              (QStringList{"OR-99", "OR-990", "OR-991", "OR-992", "OR-993", "OR-994", "OR-995", "OR-996", "OR-997", "OR-998",
                           "OR-999"}));
    // Today's lists are today's lines, whatever lies before.
    assess("PH-TODAY", QDateTime(today, QTime(9, 30)), 3);
    db().pinClock(QDateTime(today, QTime(12, 0)));
    EXPECT_EQ(listed("Pharma_AssessmentList", 1, nullptr, "AssessmentNum"), QStringList{QStringLiteral("PH-TODAY")});
    EXPECT_FALSE(showsNewestOnly);
}

QX_ON_BOTH_ENGINES(CashListReachTest);

} // namespace
