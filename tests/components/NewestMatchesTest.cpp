// How a list of the newest matches chooses between walking the newest rows and reading the
// matches through their indexes.
#include "components/NewestMatches.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace qx {
namespace {

// The picker's shape: 500 listed, the newest 5,000 first, at most 50,000 walked.
constexpr NewestMatchesWalk kWalk{500, 5000, 50000};

struct History {
    double share;     // of the rows that match, spread evenly over the years
    qint64 indexed;   // what the indexes find for the text
};

// The rows to walk, and what was asked on the way ("walk N", "count N").
std::pair<int, QStringList> chosen(const History& h, bool indexesCount = true) {
    QStringList asked;
    const auto among = [&](int newest) {
        asked << QStringLiteral("walk %1").arg(newest);
        return std::min<qint64>(kWalk.listed, qint64(newest * h.share));
    };
    const auto throughIndexes = [&](int cap) {
        asked << QStringLiteral("count %1").arg(cap);
        return std::min<qint64>(cap, h.indexed);
    };
    const int rows = indexesCount ? newestRowsToWalk(kWalk, among, throughIndexes) : newestRowsToWalk(kWalk, among);
    return {rows, asked};
}

TEST(NewestMatchesTest, ATextIsWalkedForOnlyWhileWalkingCostsLessThanItsIndexedMatches) {
    const struct {
        const char* text;
        History history;
        bool indexesCount;
        int rows;
        const char* asked;
    } cases[] = {
        {"one letter: the newest rows fill the list", {0.5, 100000}, true, 5000, "count 1666,walk 5000"},
        {"a few patients, however many rows: through the indexes at once", {0.5, 300}, true, 0, "count 1666"},
        {"a share of 2%, walked for where the indexes find more",
         {0.02, 20000}, true, 37500, "count 1666,walk 5000,count 12500,walk 37500"},
        {"a share of 2%, fewer through the indexes than the walk would test",
         {0.02, 10000}, true, 0, "count 1666,walk 5000,count 12500"},
        {"too rare to walk for", {0.005, 100000}, true, 0, "count 1666,walk 5000"},
        {"nothing among the newest", {0, 100000}, true, 0, "count 1666,walk 5000"},
        {"no count of the indexes: walked by the share alone", {0.02, 0}, false, 37500, "walk 5000,walk 37500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto [rows, asked] = chosen(c.history, c.indexesCount);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(asked.join(u','), QString::fromLatin1(c.asked));
    }
}

} // namespace
} // namespace qx
