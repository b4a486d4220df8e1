// On a shared server every workstation's work list follows the hospital as it changes: the tables
// the lists and their badges read tell the listening workstations which table changed. The table's
// name is all a notice carries; a workstation only looks again. The embedded files have one
// workstation and keep the refresh timer alone.
#include "components/ChangeListener.h"
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

const char* const kTellChange = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_tell_change() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  PERFORM pg_notify('%1', lower(TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME));
  RETURN NULL;
END
$fn$)sql";

// The lists' and badges' tables whose rows a request, a service, an admission, a discharge, a
// clearance or a payment changes.
const char* const kTablesThatTell[] = {
    "station.tbNurseCommunicationFile", "station.tbNurseUnitDose",       "station.tbNurseHomeMeds",
    "patient_data.tbPatient",           "patient_data.tbOutPatient",     "patient_data.tbDischargeNotice",
    "billing.tbCashAssessment",         "inventory.tbPharmaCommunication", "inventory.tbPharmaRefill",
    "inventory.tbKVRSPackageRequest",   "inventory.tbInvPrescriptionOrders",
};

void applyTellListChanges(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromLatin1(kTellChange).arg(QLatin1String(kChangeChannel)));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION inventory.qx_tell_change() FROM PUBLIC"));
    for (const char* name : kTablesThatTell) {
        const QString table = QString::fromLatin1(name);
        c.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS qx_tell_change ON %1").arg(table));
        c.executeScript(QStringLiteral("CREATE TRIGGER qx_tell_change AFTER INSERT OR UPDATE OR DELETE ON %1 "
                                       "FOR EACH ROW EXECUTE FUNCTION inventory.qx_tell_change()")
                            .arg(table));
    }
}

const MigrationRegistration tellListChangesMigration{
    {6590, QStringLiteral("The tables the work lists read tell the listening workstations of a change"),
     applyTellListChanges}};

} // namespace
} // namespace qx::hospitaldb
