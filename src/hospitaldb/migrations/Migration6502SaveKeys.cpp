// A save knows whether it happened: every document number a save claims is written with the save's
// key in the save's own transaction, one row per key and place under a unique key, so that a save
// whose COMMIT answer was lost is looked up by its key and the same entries saved again are refused.
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applySaveKeys(Connection& c) {
    ddl(c, QStringLiteral("CREATE TABLE IF NOT EXISTS tbInvSaveKey (SaveKey TEXT NOT NULL, Seq INTEGER NOT NULL, "
                          "Kind TEXT NOT NULL, DocumentNumber TEXT NOT NULL, IdNum TEXT, HostID TEXT, "
                          "SavedAt {DATETIME}, PRIMARY KEY (SaveKey, Seq))"));
}

const MigrationRegistration saveKeysMigration{{6502, QStringLiteral("The keys of saves"), applySaveKeys}};

} // namespace
} // namespace qx::hospitaldb
