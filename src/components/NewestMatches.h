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

// The number of the newest rows to walk and test (the last one `matchesAmongNewest` was asked
// for, with at least `listed` matches among them), or 0 when the matches are to be found through
// their indexes. `matchesAmongNewest(n)` tells how many of the newest n rows match (at most
// `listed`): first for the `recent` newest, then, when they hold too few, for as many as their
// share says the list needs (and a half again), up to `walkedLimit`.
int newestRowsToWalk(const NewestMatchesWalk& walk, const std::function<qint64(int newest)>& matchesAmongNewest);

} // namespace qx
