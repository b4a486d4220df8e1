// A workstation writes a line on a patient's bill only as the program does: the credit of the
// discounts its save took off the lines it posted under a slip, in the same transaction. Stamped
// was not refused: a signed-in clerk could credit any bill any amount. A credit now needs lines of
// its slip and patient posted in this transaction by the session's employee, and the slip's
// credits may not exceed those lines' amounts (the gross the save took its discounts from). The
// workstation only inserts bill lines (its grant), the owner writes unchecked, and the embedded
// files belong to one user.
//
// "Posted in this transaction" is the line's insert, which the line keeps (qxInsertedXact, the
// transaction that inserted it, also on every savepoint the save nests): qxWrittenAt follows every
// update of a line's granted columns, so a line posted earlier and touched now would pass for a new
// one.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/migrations/RowTriggers.h"

namespace qx::hospitaldb {
namespace {

const char* const kCheckBillCredit = R"sql(
CREATE OR REPLACE FUNCTION billing.qx_check_bill_credit() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  worker text;
  posted numeric;
  credited numeric;
BEGIN
  IF pg_has_role(session_user, (SELECT c.relowner FROM pg_class c WHERE c.oid = TG_RELID), 'MEMBER') THEN
    RETURN NEW;
  END IF;
  worker := password.qx_session_employee();
  IF NEW.DrCr IS DISTINCT FROM 'C' OR NOT (NEW.Amount > 0 AND NEW.Amount < 'Infinity')
     OR NEW.IDNum IS NULL OR NEW.RefNum IS NULL THEN
    RAISE EXCEPTION 'Unauthorized Access...' USING ERRCODE = 'insufficient_privilege';
  END IF;
  SELECT round(CAST(sum(s.Amount) AS numeric), 2) INTO posted
    FROM inventory.tbInvStockCard s
   WHERE s.RefNum = NEW.RefNum AND btrim(s.IdNum) = btrim(NEW.IDNum)
     AND s.qxInsertedXact = pg_current_xact_id() AND s.qxWrittenBy = worker;
  SELECT round(CAST(COALESCE(sum(b.Amount), 0) AS numeric), 2) INTO credited
    FROM billing.tbBillCharges b
   WHERE b.IDNum = NEW.IDNum AND b.RefNum = NEW.RefNum AND b.DrCr = 'C';
  IF posted IS NULL OR credited + round(CAST(NEW.Amount AS numeric), 2) > posted THEN
    RAISE EXCEPTION 'Unauthorized Access...' USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN NEW;
END
$fn$)sql";

void applyBillCreditsWithTheirPosting(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kCheckBillCredit));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION billing.qx_check_bill_credit() FROM PUBLIC"));
    // After qx_check_write (triggers of one event run in name order): a session nobody signed in
    // on is refused there first, as on every other table.
    installRowTrigger(c, QStringLiteral("billing.tbBillCharges"), QStringLiteral("qx_credit_with_posting"),
                      QStringLiteral("BEFORE INSERT"), QStringLiteral("billing.qx_check_bill_credit"));
}

const MigrationRegistration billCreditsWithTheirPostingMigration{
    {6750, QStringLiteral("A workstation credits a patient's bill only with the lines its save posts in the same "
                          "transaction, up to their amounts"),
     applyBillCreditsWithTheirPosting}};

} // namespace
} // namespace qx::hospitaldb
