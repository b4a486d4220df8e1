// The numbers every workstation shares are handed out by the saves' claims, which only ever move
// their counters forward: on a shared server the workstation role cannot move one back either (a
// counter set back to 1 would have every save walk the used numbers again). The databases' owner
// (the tool, a restore) sets them as it must. The write check reads the rights through the folded
// employee number's index. The embedded files belong to one user.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/WorkstationWrites.h"
#include "hospitaldb/migrations/RowTriggers.h"

namespace qx::hospitaldb {
namespace {

// The trigger's arguments: the counter columns of the row.
const char* const kCheckCounterMovesForward = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_check_counter() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  col text;
  was numeric;
  now_is numeric;
BEGIN
  IF pg_has_role(session_user, (SELECT c.relowner FROM pg_class c WHERE c.oid = TG_RELID), 'MEMBER') THEN
    RETURN NEW;
  END IF;
  FOREACH col IN ARRAY COALESCE(TG_ARGV, ARRAY[]::text[]) LOOP
    was := (to_jsonb(OLD) ->> lower(col))::numeric;
    now_is := (to_jsonb(NEW) ->> lower(col))::numeric;
    CONTINUE WHEN was IS NULL OR now_is IS NOT DISTINCT FROM was;
    -- A claim that finds no free number marks its counter below zero: the counter stays as it
    -- was, and the claim, given no row back, tells that no number is free.
    IF now_is < 0 THEN
      RETURN NULL;
    END IF;
    IF now_is IS NULL OR now_is < was THEN
      RAISE EXCEPTION 'Unauthorized Access...' USING ERRCODE = 'insufficient_privilege';
    END IF;
  END LOOP;
  RETURN NEW;
END
$fn$)sql";

// As before, with the rights row found through the folded employee number's index.
const char* const kCheckWriteByFoldedEmployee = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_check_write() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  worker text;
  rule text;
  col text;
  held boolean;
BEGIN
  IF pg_has_role(session_user, (SELECT c.relowner FROM pg_class c WHERE c.oid = TG_RELID), 'MEMBER') THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  worker := password.qx_session_employee();
  IF TG_OP = 'DELETE' THEN
    RETURN OLD;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    FOREACH rule IN ARRAY COALESCE(TG_ARGV, ARRAY[]::text[]) LOOP
      col := lower(split_part(rule, ':', 1));
      CONTINUE WHEN (to_jsonb(NEW) -> col) IS NOT DISTINCT FROM (to_jsonb(OLD) -> col);
      EXECUTE format('SELECT EXISTS (SELECT 1 FROM inventory.tbPharmaUserSettings s '
                     'WHERE s.EmployeeIDFolded = upper(btrim($1)) AND (%s))',
                     (SELECT string_agg(format('COALESCE(s.%I, 0) <> 0', lower(r)), ' OR ')
                        FROM unnest(string_to_array(split_part(rule, ':', 2), ',')) r))
        INTO held USING worker;
      IF NOT held THEN
        RAISE EXCEPTION 'Unauthorized Access...' USING ERRCODE = 'insufficient_privilege';
      END IF;
    END LOOP;
  END IF;
  NEW.qxWrittenBy := worker;
  NEW.qxWrittenAt := now();
  RETURN NEW;
END
$fn$)sql";

void applyCountersMoveForward(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kCheckWriteByFoldedEmployee));
    c.executeScript(QString::fromUtf8(kCheckCounterMovesForward));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION inventory.qx_check_counter() FROM PUBLIC"));
    for (const ForwardCounter& counter : forwardOnlyCounters()) {
        QStringList columns;
        for (const QString& column : QString::fromLatin1(counter.columns).split(QLatin1Char(',')))
            columns << column.trimmed();
        installRowTrigger(c, QString::fromLatin1(counter.table), QStringLiteral("qx_check_counter"),
                          QStringLiteral("BEFORE UPDATE"), QStringLiteral("inventory.qx_check_counter"), columns, columns);
    }
}

const MigrationRegistration countersMoveForwardMigration{
    {6720, QStringLiteral("The shared number counters move only forward for the workstations"), applyCountersMoveForward}};

} // namespace
} // namespace qx::hospitaldb
