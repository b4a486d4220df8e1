// Every row a workstation writes on a shared server is written by an employee the server knows: a
// write on a session nobody signed in on is refused, each row written carries the employee its
// session is bound to and the server's time, and a column the program changes only under a right
// is changed only by an employee holding it. The databases' owner (the tool, the demo, a
// migration) writes unchecked. The embedded files belong to one user.
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/WorkstationWrites.h"

#include <QHash>

namespace qx::hospitaldb {
namespace {

// The trigger's arguments: "Column:right,right", a column changed only by an employee holding one
// of the rights.
const char* const kCheckWrite = R"sql(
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
                     'WHERE upper(btrim(s.EmployeeID)) = upper(btrim($1)) AND (%s))',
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

void applyWritesStampedByTheServer(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kCheckWrite));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION inventory.qx_check_write() FROM PUBLIC"));
    QHash<QString, QStringList> rules;
    for (const GuardedColumn& guarded : guardedColumns())
        rules[QString::fromLatin1(guarded.table).toLower()]
            << QStringLiteral("%1:%2").arg(QString::fromLatin1(guarded.column), QString::fromLatin1(guarded.rights));
    for (const TableWrites& writes : workstationWrites()) {
        const QString table = QString::fromLatin1(writes.table);
        c.executeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS qxWrittenBy TEXT, "
                                       "ADD COLUMN IF NOT EXISTS qxWrittenAt TIMESTAMPTZ")
                            .arg(table));
        QStringList arguments;
        for (const QString& rule : rules.value(table.toLower()))
            arguments << QLatin1Char('\'') + rule + QLatin1Char('\'');
        c.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS qx_check_write ON %1").arg(table));
        c.executeScript(QStringLiteral("CREATE TRIGGER qx_check_write BEFORE INSERT OR UPDATE OR DELETE ON %1 "
                                       "FOR EACH ROW EXECUTE FUNCTION inventory.qx_check_write(%2)")
                            .arg(table, arguments.join(QStringLiteral(", "))));
    }
}

const MigrationRegistration writesStampedByTheServerMigration{
    {6700, QStringLiteral("Every row a workstation writes is checked and stamped by the server with the employee "
                          "signed in on its session"),
     applyWritesStampedByTheServer}};

} // namespace
} // namespace qx::hospitaldb
