#pragma once
#include "components/Connection.h"

namespace qx::hospitaldb {

// Text on PostgreSQL compares by code point, as SQLite's does, so that every list comes out in one
// order whatever locale the server's cluster was made with.

// The collation that does so: "C.utf8" where the server has it (upper() folds by Unicode under
// it), else "C" (which folds ASCII only). Empty on SQLite.
QString codePointCollation(Connection& c);

// Puts every text column of the program's tables under `codePointCollation`; a trigger that names
// a changed column is made again as it was. Returns how many columns it changed (0 on SQLite, and
// once done).
int collateTextByCodePoint(Connection& c);

} // namespace qx::hospitaldb
