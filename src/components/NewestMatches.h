#pragma once
#include <QtGlobal>

#include <functional>

namespace qx {

// How a list of the newest rows that match a typed text reads them, so that it costs about the
// same whatever the years behind it. A text many rows match fills the list from the newest rows
// alone, each tested; a rarer one finds its few matches through their own indexes.
struct NewestMatchesWalk {
    int listed;        // the rows the list holds at most
    int recent;        // the newest rows tested first
    int walkedLimit;   // the most rows walked before the indexes are the shorter way
};

// Finding a match through the indexes and putting it among the others costs about as much as
// walking and testing this many of the newest rows.
inline constexpr int kWalkedRowsPerIndexedMatch = 3;

// The number of the newest rows to walk and test (the last one `matchesAmongNewest` was asked
// for, with at least `listed` matches among them), or 0 when the matches are to be found through
// their indexes. `matchesAmongNewest(n)` tells how many of the newest n rows match (at most
// `listed`): first for the `recent` newest, then, when they hold too few, for as many as their
// share says the list needs (and a half again), up to `walkedLimit`.
// `matchesThroughIndexes(cap)`, where the indexes can tell it, counts what they find for the
// text, no further than `cap`; before each walk it is asked whether reading those few is the
// cheaper way, so that a rare text of a young history is not walked for.
int newestRowsToWalk(const NewestMatchesWalk& walk, const std::function<qint64(int newest)>& matchesAmongNewest,
                     const std::function<qint64(int cap)>& matchesThroughIndexes = {});

} // namespace qx
