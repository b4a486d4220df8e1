// A posted line's discount, cash customer and direct-transaction mark, and an assessment's
// discount, are written by the save that posts the row, in its transaction: on a shared server a
// workstation cannot change them on a row another transaction wrote (an old line's discount
// raised by hand, say). Each such row keeps the transaction that inserted it. The databases'
// owner writes unchecked; the embedded files belong to one user.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/WorkstationWrites.h"
#include "hospitaldb/migrations/RowTriggers.h"

#include <QMap>

namespace qx::hospitaldb {
namespace {

// The trigger's arguments: the columns marked only in the row's own save.
const char* const kCheckSaveMarks = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_check_save_marks() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  col text;
BEGIN
  IF pg_has_role(session_user, (SELECT c.relowner FROM pg_class c WHERE c.oid = TG_RELID), 'MEMBER') THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' THEN
    NEW.qxInsertedXact := pg_current_xact_id();
    RETURN NEW;
  END IF;
  NEW.qxInsertedXact := OLD.qxInsertedXact;
  FOREACH col IN ARRAY COALESCE(TG_ARGV, ARRAY[]::text[]) LOOP
    CONTINUE WHEN (to_jsonb(NEW) -> lower(col)) IS NOT DISTINCT FROM (to_jsonb(OLD) -> lower(col));
    IF OLD.qxInsertedXact IS DISTINCT FROM pg_current_xact_id() THEN
      RAISE EXCEPTION 'Unauthorized Access...' USING ERRCODE = 'insufficient_privilege';
    END IF;
  END LOOP;
  RETURN NEW;
END
$fn$)sql";

void applyMarksInTheirOwnSave(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kCheckSaveMarks));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION inventory.qx_check_save_marks() FROM PUBLIC"));
    QMap<QString, QStringList> columnsOf;
    for (const SaveMarkedColumn& marked : saveMarkedColumns())
        columnsOf[QString::fromLatin1(marked.table)] << QString::fromLatin1(marked.column);
    for (auto it = columnsOf.cbegin(); it != columnsOf.cend(); ++it) {
        c.executeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS qxInsertedXact xid8").arg(it.key()));
        installRowTrigger(c, it.key(), QStringLiteral("qx_check_save_marks"), QStringLiteral("BEFORE INSERT OR UPDATE"),
                          QStringLiteral("inventory.qx_check_save_marks"), it.value(), it.value());
    }
}

const MigrationRegistration marksInTheirOwnSaveMigration{
    {6730, QStringLiteral("A posted row's discount and cash marks change only in the save that wrote it"),
     applyMarksInTheirOwnSave}};

} // namespace
} // namespace qx::hospitaldb
