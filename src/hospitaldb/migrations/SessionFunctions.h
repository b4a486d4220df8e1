#pragma once
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {

// The server's functions that give or take a login's key, each kept in the migration that brought
// it and created again (CREATE OR REPLACE) by a later one that changes how a key is checked. No-ops
// on the embedded files.
void applyLoginFunction(Connection& c);
void applyGuardedSettings(Connection& c);
void applyUserLogFunction(Connection& c);

} // namespace qx::hospitaldb
