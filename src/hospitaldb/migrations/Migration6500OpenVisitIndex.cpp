// The cash side's Patient List finds the out-patients still in (no discharge date) as it finds the
// admissions still in: through the discharge date's index, not by reading every visit of the years.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyOpenVisitIndex(Connection& c) {
    createIndex(c, QStringLiteral("patient_data"), QStringLiteral("tbOutPatient"), QStringLiteral("ix_tbOutPatient_DcrDate"),
                QStringLiteral("DcrDate"));
}

const MigrationRegistration openVisitIndexMigration{{6500, QStringLiteral("Out-patient visits by discharge date"), applyOpenVisitIndex}};

} // namespace
} // namespace qx::hospitaldb
