#pragma once
#include "components/Connection.h"

namespace qx::hospitaldb {

// Case-blind searches compare a column that holds the searched text already folded to upper
// case, under an ordinary index, as a start-of-text range (components/SearchText's
// startsWithFolded), which an index serves on both engines (SQLite's LIKE ignores case and so
// searches none). No index may
// rest on upper(): on embedded files that is the program's own Unicode function, and the
// standard sqlite3 shell would then find the files corrupt.
//
// PostgreSQL computes the column itself (a stored generated column). On SQLite, triggers keep
// it in step on every insert and update; under the program they fold by Unicode. Under another
// tool, whose upper() folds ASCII only, a text beyond ASCII is left unfolded (NULL) for the
// program to fold at its next start.

// Adds the folded columns, their triggers and indexes, folds the existing rows and drops the
// upper() indexes they replace. A folded column dropped and made again (to change its collation)
// gets every index of its own back from here.
void addFoldedSearchColumns(Connection& c);
// The same for the folded columns of one table only (a folded column added later).
void addFoldedSearchColumnsOf(Connection& c, const QString& table);

// PostgreSQL: the ordinary indexes that start-of-text ranges over the prefix-searched columns
// search (startsWithFolded), beside their pattern indexes.
void addFoldedRangeIndexes(Connection& c);

// Embedded databases: folds the rows another tool left unfolded. Returns how many.
int refreshFoldedSearchColumns(Connection& c);

} // namespace qx::hospitaldb
