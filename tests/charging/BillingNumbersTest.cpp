/*
 * Checks how billing document numbers are claimed from a counter column for credit memos, advises
 * and assessments. Each case resets the assessment and claim tables, seeds posted assessments and
 * numbers another save holds, sets the counter, and then compares one batch claim with the same
 * count of single claims, both in transactions that are never committed. A typed pre-printed
 * number is tested against posted and held numbers, and concurrent workstations are checked never
 * to receive the same number.
 */
#include "ConcurrentSaves.h"
#include "TestDatabase.h"
#include "charging/CashAssessmentNumbers.h"
#include "hospitaldb/DocumentCounter.h"

#include <QSet>

namespace qx::test {
namespace {

class BillingNumbersTest : public DbTest {
protected:
    // Reads the series' counter column through the same connection, so it sees the current
    // transaction's uncommitted advance.
    qint64 counter(const QString& column) { return *BillingCounterValue(db(), column); }
};

// A claim of several numbers gives exactly what as many claims one after another give: the same
// numbers in the same order, the same counter afterwards, every number recorded as the save's.
TEST_P(BillingNumbersTest, ClaimsOfManyNumbersGiveWhatClaimsOneByOneGive) {
    enum class Series { CreditMemo, Advise, Assessment };
    struct Case {
        const char* name;
        Series series;
        qint64 start;
        QStringList posted;  // assessment references already in billing.tbCashAssessment
        QStringList held;    // numbers another save holds
        QStringList expected;
        qint64 after;
    };
    // CM10 to CM49 are forty held numbers in a row, so from a counter of 10 the first free one is
    // CM50.
    QStringList heldRun;
    for (int n = 10; n < 50; ++n)
        heldRun << QStringLiteral("CM%1").arg(n);
    // From 5 with CM6 and CM8 held, CM5, CM7 and CM9 are given and the counter ends at 10, one
    // past the last. Assessments are padded to six digits: from 123, with PH000124 posted and
    // PH000126 held, the claim gives 123, 125 and 127, and the counter ends at 128. A credit-memo
    // counter of 0 yields CM0, while an advise counter of 0 starts at PH1.
    const Case cases[] = {
        {"credit memos from 40", Series::CreditMemo, 40, {}, {}, {"CM40", "CM41", "CM42"}, 43},
        {"a credit-memo counter of 0 gives CM0", Series::CreditMemo, 0, {}, {}, {"CM0", "CM1"}, 2},
        {"plain digits grow a place", Series::CreditMemo, 9, {}, {}, {"CM9", "CM10", "CM11"}, 12},
        {"held numbers are skipped", Series::CreditMemo, 5, {}, {"CM6", "CM8"}, {"CM5", "CM7", "CM9"}, 10},
        {"a run of held numbers longer than one look", Series::CreditMemo, 10, {}, heldRun, {"CM50", "CM51"}, 52},
        {"an advise counter of 0 starts at 1", Series::Advise, 0, {}, {}, {"PH1", "PH2"}, 3},
        {"posted and held assessments are skipped", Series::Assessment, 123, {"PH000124"}, {"PH000126"},
         {"PH000123", "PH000125", "PH000127"}, 128},
        {"an assessment counter of 0 goes past the largest tail", Series::Assessment, 0, {"PH000457"}, {},
         {"PH000458", "PH000459"}, 460},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BillingNumberSeries& series = c.series == Series::CreditMemo ? CashCreditMemoNumberSeries()
                                            : c.series == Series::Advise   ? CreditAdviseNumberSeries()
                                                                           : AssessmentNumberSeries();
        // Cleared per case so that posted and held numbers from an earlier case cannot block this
        // one.
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvDocumentClaim"));
        for (const QString& ref : c.posted)
            db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID) VALUES (?, 'PH', 'X')"),
                         {ref});
        for (const QString& number : c.held) {
            ASSERT_TRUE(hospitaldb::reserveDocumentNumber(db(), series.claimKind, number, QStringLiteral("OTHER"),
                                                          QStringLiteral("E9")));
        }
        setBillingCounter(db(), series.counterColumn, c.start);
        const int count = int(c.expected.size());
        // Counts the claims recorded under this series' kind for the CASH save; it should equal
        // the count of numbers claimed.
        const auto recorded = [&] {
            return db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvDocumentClaim WHERE Kind = ? AND IdNum = 'CASH'"),
                              {series.claimKind})
                .value(0)
                .toLongLong();
        };
        {
            // Rolled back, so that the claims one by one start from the same state.
            Transaction save(db());
            EXPECT_EQ(ClaimBillingNumbers(db(), series, count, QStringLiteral("CASH"), QStringLiteral("E1")), c.expected);
            EXPECT_EQ(counter(series.counterColumn), c.after);
            EXPECT_EQ(recorded(), count);
        }
        // Also never committed; it ends with the loop body.
        Transaction save(db());
        QStringList oneByOne;
        for (int i = 0; i < count; ++i)
            oneByOne << ClaimBillingNumber(db(), series, QStringLiteral("CASH"), QStringLiteral("E1"));
        EXPECT_EQ(oneByOne, c.expected);
        EXPECT_EQ(counter(series.counterColumn), c.after);
    }
    // A claim of zero numbers gives an empty list.
    EXPECT_TRUE(ClaimBillingNumbers(db(), CashCreditMemoNumberSeries(), 0, QStringLiteral("CASH"), QStringLiteral("E1")).isEmpty());
}

// A typed pre-printed number is the save's only when no assessment stands under it and no other
// save holds it; taking it moves the counter past it.
TEST_P(BillingNumbersTest, ATypedNumberIsTakenOnlyWhenNeitherPostedNorHeld) {
    struct Case {
        const char* name;
        const char* posted;  // an assessment reference already in billing.tbCashAssessment
        const char* held;    // a number another save holds
        bool taken;
        qint64 after;
    };
    // The typed number is 130 and the counter 100. When it is taken the counter moves to 131, and
    // a posted 131 does not block 130. A posted or held 130 is refused and leaves the counter at
    // 100.
    const Case cases[] = {
        {"free", "", "", true, 131},
        {"posted", "PH00000130", "", false, 100},
        {"held by another save", "", "PH00000130", false, 100},
        {"another number posted", "PH00000131", "", true, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbCashAssessment"));
        OwnerExecute(db(), QStringLiteral("DELETE FROM tbInvDocumentClaim"));
        if (*c.posted)
            db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID) VALUES (?, 'PH', 'X')"),
                         {QString::fromLatin1(c.posted)});
        if (*c.held) {
            ASSERT_TRUE(hospitaldb::reserveDocumentNumber(db(), QStringLiteral("PA"), QString::fromLatin1(c.held),
                                                          QStringLiteral("OTHER"), QStringLiteral("E9")));
        }
        setBillingCounter(db(), QStringLiteral("PreNumberAssessment"), 100);
        // The blanks around the typed number are dropped: the check below finds PH00000130
        // reserved without them.
        EXPECT_EQ(ClaimTypedPreNumber(db(), QStringLiteral(" PH00000130 "), QStringLiteral("CASH"), QStringLiteral("E1")), c.taken);
        EXPECT_EQ(counter(QStringLiteral("PreNumberAssessment")), c.after);
        // Afterwards the number is reserved when this save took it or another save already held
        // it.
        EXPECT_EQ(hospitaldb::documentNumberReserved(db(), QStringLiteral("PA"), QStringLiteral("PH00000130")), c.taken || *c.held);
    }
}

// Workstations claiming several credit memos at once, and single ones, never share a number, and
// the counter ends just past all of them.
TEST_P(BillingNumbersTest, WorkstationsClaimingManyAtOnceNeverShareANumber) {
    constexpr int kWorkstations = 4, kSavesEach = 6, kLinesEach = 5;
    setBillingCounter(db(), QStringLiteral("CMNumber"), 100);
    // Even-numbered workstations claim five numbers per save in one call and odd ones claim one,
    // so both paths compete for the same counter.
    const ConcurrentSaves saves = saveConcurrently(testDatabase(), kWorkstations, kSavesEach, [](Connection& c, int w) {
        Transaction tx(c);
        const QStringList numbers =
            w % 2 == 0 ? ClaimBillingNumbers(c, CashCreditMemoNumberSeries(), kLinesEach, QStringLiteral("CASH"), QStringLiteral("E"))
                       : QStringList{ClaimBillingNumber(c, CashCreditMemoNumberSeries(), QStringLiteral("CASH"), QStringLiteral("E"))};
        // Each save commits, so its numbers and the counter advance are visible to the other
        // workstations.
        tx.commit();
        return numbers;
    });
    const QStringList& all = saves.numbers;
    EXPECT_EQ(saves.failures, 0);
    // Two workstations claim 6 × 5 = 30 each and two claim 6 × 1 = 6 each: 2 × 6 × (5 + 1) = 72 in
    // all.
    constexpr int kClaimed = kWorkstations / 2 * kSavesEach * (kLinesEach + 1);
    EXPECT_EQ(all.size(), kClaimed);
    // Any repeated number would make the set smaller than the list.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size());
    // With no gaps, the counter ends at 100 + 72 = 172.
    EXPECT_EQ(counter(QStringLiteral("CMNumber")), 100 + kClaimed);
}

QX_ON_BOTH_ENGINES(BillingNumbersTest);

} // namespace
} // namespace qx::test
