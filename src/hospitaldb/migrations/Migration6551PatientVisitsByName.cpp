// The visit picker finds a name's few patients and their visits from indexes alone: the patients
// from the folded last name with their numbers, then (on SQLite) each patient's visits with their
// day. PostgreSQL looks the visits up by patient as fast through the patient's index, and with a
// second one it took to reading every visit for the newest 500.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyPatientVisitsByName(Connection& c) {
    createIndex(c, QStringLiteral("patient_data"), QStringLiteral("tbMaster"), QStringLiteral("ix_tbMaster_NamePatients"),
                QStringLiteral("LastNameFolded, HospNum"));
    if (c.isSQLite())
        createIndex(c, QStringLiteral("patient_data"), QStringLiteral("tbOutPatient"), QStringLiteral("ix_tbOutPatient_PatientVisits"),
                    QStringLiteral("HospNum, AdmDate, IDNum"));
}

const MigrationRegistration patientVisitsByNameMigration{
    {6551, QStringLiteral("Indexes of the patients of a name and of a patient's visits"), applyPatientVisitsByName}};

} // namespace
} // namespace qx::hospitaldb
