// A site's idle limit of a second or none (the workstation then locks at its first idle tick) ended
// a login's key before the next statement of the same command: the login's own user-log line was
// refused, and nothing could be saved on the server. The workstation keeps its key alive once a
// second at the most often, so a key lives a few of those ticks at the least.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

const char* const kIdleLimitWithFloor = R"sql(
CREATE OR REPLACE FUNCTION password.qx_idle_limit() RETURNS interval
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT make_interval(secs => greatest(10, COALESCE((SELECT COALESCE(h.PHCSRIdleTime, 59)
                                                      FROM patient_data.tbHospitalInfo h LIMIT 1), 59)))
$fn$)sql";

void applyShortestKeyLife(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kIdleLimitWithFloor));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION password.qx_idle_limit() FROM PUBLIC"));
}

const MigrationRegistration shortestKeyLifeMigration{
    {6536, QStringLiteral("A login's key lives ten seconds at the least, whatever the site's idle limit"),
     applyShortestKeyLife}};

} // namespace
} // namespace qx::hospitaldb
