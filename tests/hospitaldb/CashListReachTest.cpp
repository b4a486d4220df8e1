#include "TestDatabase.h"
#include "suite/StockCardVolume.h"

using namespace qx;
using namespace qx::test;

namespace {

// The cash lists before today reach back over the assessments of the pharmacy's newest 5,000
// lines before today, whatever years lie behind them, and list each such assessment whole; they
// say when that leaves older lines out. A search reaches over the newest 5,000 lines that match
// it, through the name's start and the numbers in every year.
class CashListReachTest : public DbTest {
protected:
    // One assessment line as the assessment window saves it, at `when`.
    void assess(const char* refNum, const QDateTime& when, double amount, const char* name = "DELA CRUZ, JUAN") {
        db().pinClock(when);
        db().callProcedure(QStringLiteral("Pharma_GlobalAssess"),
                           {{QStringLiteral("@RefNum"), QString::fromLatin1(refNum)},
                            {QStringLiteral("@Name"), QString::fromLatin1(name)},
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
    // Every line matches: the search reaches as far as the list does.
    EXPECT_EQ(listed("Pharma_AssessmentList_WithSearch", 2, "dela c", "AssessmentNum"), QStringList{QStringLiteral("PH-EDGE")});
    EXPECT_TRUE(showsNewestOnly);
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

// A text common among the newest lines lists the newest 5,000 that match and says so; a rarer one
// is found in any year through the name's start or a number, or among the newest lines anywhere
// in the name; one that matches nothing lists nothing and says nothing.
TEST_P(CashListReachTest, ASearchListsItsNewestMatchesAndFindsARareOneInAnyYear) {
    const QDate today(2026, 12, 10);
    assess("PH-YEARS", QDateTime(today.addYears(-3), QTime(9, 0)), 7, "GARCIA, ROSA");
    assess("PH-NEW", QDateTime(today.addDays(-3), QTime(9, 0)), 10);
    {
        Transaction tx(db());
        copyRow(db(), QStringLiteral("billing.tbCashAssessment"), QStringLiteral("RefNum"), QStringLiteral("PH-NEW"), 5001,
                {{QStringLiteral("RefNum"), QStringLiteral("'PH-N' || (i / 5)"), {}},
                 {QStringLiteral("ORNumber"), QStringLiteral("'OR-' || (i / 5)"), {}},
                 {QStringLiteral("TransDate"), momentAfterSql(db(), QStringLiteral("0"), QStringLiteral("i / 2")),
                  {QDateTime(today.addDays(-2), QTime(0, 0))}}});
        tx.commit();
    }
    assess("PH-RECENT", QDateTime(today.addDays(-1), QTime(10, 0)), 3, "REYES, ROSARIO");
    db().pinClock(QDateTime(today, QTime(12, 0)));

    const QStringList paid = listed("Pharma_PaidAssessmentList", 2, "dela c", "AssessmentNum");
    EXPECT_EQ(paid.size(), 1001);
    EXPECT_TRUE(showsNewestOnly);
    struct Case {
        const char* search;
        QStringList unpaid;
    };
    const Case cases[] = {
        {"garcia", {"PH-YEARS"}},
        {"ph-years", {"PH-YEARS"}},
        {"ROSA", {"PH-RECENT"}},
        {"nobody", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        EXPECT_EQ(listed("Pharma_AssessmentList_WithSearch", 2, c.search, "AssessmentNum"), c.unpaid);
        EXPECT_FALSE(showsNewestOnly);
    }

    const auto receipts = [&](const char* search) {
        QVariantMap outputs;
        const Recordset rs = *db().callProcedure(QStringLiteral("Pharma_SearchCashTransbyName"),
                                                 {{QStringLiteral("@Search"), QString::fromLatin1(search)},
                                                  {QStringLiteral("@RevenueID"), QStringLiteral("PH")}},
                                                 &outputs);
        showsNewestOnly = outputs.value(QStringLiteral("SHOWSNEWESTONLY")).toInt() != 0;
        return rs;
    };
    const Recordset lines = receipts("dela c");
    ASSERT_EQ(lines.recordCount(), 5000);
    EXPECT_EQ(lines.valueAt(4999, QStringLiteral("ORNumber")).toString(), QStringLiteral("OR-1000"));
    EXPECT_TRUE(showsNewestOnly);
    EXPECT_EQ(receipts("nobody").recordCount(), 0);
    EXPECT_FALSE(showsNewestOnly);
}

QX_ON_BOTH_ENGINES(CashListReachTest);

} // namespace
