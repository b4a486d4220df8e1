// The unit-dose list reads the lines still standing at every station, in station order, from a
// partial index of those lines rather than every line the wards ever requested.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyStandingUnitDoseIndex(Connection& c) {
    createPartialIndex(c, QStringLiteral("station"), QStringLiteral("tbNurseUnitDose"),
                       QStringLiteral("ix_tbNurseUnitDose_Standing"), QStringLiteral("StationID, IDNum, UnitDoseID"),
                       QStringLiteral("COALESCE(RecordStatus, '') = ''"));
}

const MigrationRegistration standingUnitDoseIndexMigration{
    {6521, QStringLiteral("The unit-dose lines still standing, by station"), applyStandingUnitDoseIndex}};

} // namespace
} // namespace qx::hospitaldb
