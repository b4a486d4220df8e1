// Out-patient visits registered by the pharmacy keep their kind of registration and the employee
// who registered them.
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

const ColumnAdd kVisitRegistrationColumns[] = {
    {"patient_data", "tbOutPatient", "VisitType", "TEXT"},
    {"patient_data", "tbOutPatient", "UserID", "TEXT"},
};

void applyVisitRegistration(Connection& c) { addMissingColumns(c, kVisitRegistrationColumns); }

const MigrationRegistration visitRegistrationMigration{
    {6085, QStringLiteral("Kind and registering employee of out-patient visits"), applyVisitRegistration}};

} // namespace
} // namespace qx::hospitaldb
