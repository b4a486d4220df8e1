// An assessment is only ever revoked and an invoice only ever cancelled by a workstation: on a
// shared server it cannot make a revoked assessment payable again or an invoice uncancelled by
// hand. A new row is written with whatever status its save gives it. The databases' owner writes
// unchecked; the embedded files belong to one user.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/WorkstationWrites.h"
#include "hospitaldb/migrations/RowTriggers.h"

#include <QMap>

namespace qx::hospitaldb {
namespace {

// The trigger's arguments: "Column=value", a column changed only to that value.
const char* const kCheckOneWayStatus = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_check_one_way_status() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  rule text;
  col text;
BEGIN
  IF pg_has_role(session_user, (SELECT c.relowner FROM pg_class c WHERE c.oid = TG_RELID), 'MEMBER') THEN
    RETURN NEW;
  END IF;
  FOREACH rule IN ARRAY COALESCE(TG_ARGV, ARRAY[]::text[]) LOOP
    col := lower(split_part(rule, '=', 1));
    CONTINUE WHEN (to_jsonb(NEW) -> col) IS NOT DISTINCT FROM (to_jsonb(OLD) -> col);
    IF (to_jsonb(NEW) ->> col) IS DISTINCT FROM split_part(rule, '=', 2) THEN
      RAISE EXCEPTION 'Unauthorized Access...' USING ERRCODE = 'insufficient_privilege';
    END IF;
  END LOOP;
  RETURN NEW;
END
$fn$)sql";

void applyOneWayStatuses(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kCheckOneWayStatus));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION inventory.qx_check_one_way_status() FROM PUBLIC"));
    QMap<QString, QStringList> rulesOf, columnsOf;
    for (const OneWayStatus& status : oneWayStatuses()) {
        const QString table = QString::fromLatin1(status.table);
        rulesOf[table] << QStringLiteral("%1=%2").arg(QString::fromLatin1(status.column), QString::fromLatin1(status.value));
        columnsOf[table] << QString::fromLatin1(status.column);
    }
    for (auto it = rulesOf.cbegin(); it != rulesOf.cend(); ++it)
        installRowTrigger(c, it.key(), QStringLiteral("qx_check_one_way_status"), QStringLiteral("BEFORE UPDATE"),
                          QStringLiteral("inventory.qx_check_one_way_status"), it.value(), columnsOf.value(it.key()));
}

const MigrationRegistration oneWayStatusesMigration{
    {6731, QStringLiteral("An assessment is only revoked and an invoice only cancelled by a workstation"),
     applyOneWayStatuses}};

} // namespace
} // namespace qx::hospitaldb
