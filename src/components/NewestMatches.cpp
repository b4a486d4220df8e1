/*
 * Chooses between walking the newest rows and finding matches through their indexes: it probes the
 * recent rows, then makes one scaled probe, and asks before each walk whether the index count is
 * cheaper.
 */
#include "NewestMatches.h"

namespace qx {

int newestRowsToWalk(const NewestMatchesWalk& walk, const std::function<qint64(int newest)>& matchesAmongNewest,
                     const std::function<qint64(int cap)>& matchesThroughIndexes) {
    const auto fewerThroughIndexes = [&](qint64 walked) {
        const int cap = int(walked / kWalkedRowsPerIndexedMatch);
        return matchesThroughIndexes && matchesThroughIndexes(cap) < cap;
    };
    if (fewerThroughIndexes(walk.recent))
        return 0;
    const qint64 found = matchesAmongNewest(walk.recent);
    if (found >= walk.listed)
        return walk.recent;
    // With recent 1000, listed 50 and found 20, this is 1000*50*3/2/20 = 3750 rows. No match at
    // all forces one past walkedLimit, so the indexes win.
    const qint64 needed = found == 0 ? qint64(walk.walkedLimit) + 1 : qint64(walk.recent) * walk.listed * 3 / 2 / found;
    if (needed <= walk.walkedLimit && !fewerThroughIndexes(needed) && matchesAmongNewest(int(needed)) >= walk.listed)
        return int(needed);
    return 0;
}

} // namespace qx
