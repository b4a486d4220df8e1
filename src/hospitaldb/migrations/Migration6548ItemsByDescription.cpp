// The logbook of every item lists the items in the order of their descriptions (name and
// description as one text), which it reads from this index instead of sorting its range first.
// The description is put together with SQLite's own functions only, which the standard tools know.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyItemsByDescription(Connection& c) {
    createIndex(c, QString(), QStringLiteral("tbInvMaster"), QStringLiteral("ix_tbInvMaster_Described"),
                QStringLiteral("(COALESCE(ItemName, '') || ' ' || COALESCE(ItemDesc, '')), ItemID"));
}

const MigrationRegistration itemsByDescriptionMigration{
    {6548, QStringLiteral("An index of the items by their descriptions"), applyItemsByDescription}};

} // namespace
} // namespace qx::hospitaldb
