// A supervisor's approval stamped as the verifier of what a save posts is one the server checked:
// the save hands the approval's key to the server in its own transaction, and a deferred check on
// the stock card refuses, at COMMIT, a verifier written by a workstation role that no approval of
// that transaction names. An approval serves the saves of the working session it was given in and
// ends with it; one given outside a working session (the tools, a fixture) lives the idle limit.
// The databases' owner is trusted as its migrations are. The embedded files belong to one user: the
// program stamps the verifier the approval window accepted (UseSupervisorApproval).
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/migrations/SessionFunctions.h"

namespace qx::hospitaldb {
namespace {

const char* const kApprovalUses = R"sql(
CREATE TABLE IF NOT EXISTS password.qxApprovalUses (
  TxID BIGINT NOT NULL,
  EmployeeID TEXT NOT NULL,
  UsedAt TIMESTAMPTZ NOT NULL DEFAULT now()
))sql";

const char* const kApprovalUsesIndex =
    "CREATE INDEX IF NOT EXISTS ix_qxApprovalUses_TxID ON password.qxApprovalUses (TxID, EmployeeID)";
const char* const kApprovedForIndex =
    "CREATE INDEX IF NOT EXISTS ix_qxSessions_ApprovedFor ON password.qxSessions (ApprovedFor) WHERE ApprovedFor IS NOT NULL";

// The supervisor an approval's key names, noted as approving in the calling transaction; refused
// (kApprovalEndedState) for a key that approves nothing now.
const char* const kUseApproval = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_use_approval(approval text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  approver text;
BEGIN
  UPDATE password.qxSessions a SET LastUsedAt = greatest(a.LastUsedAt, now())
   WHERE a.SessionKey = approval AND a.Purpose = 'approval' AND a.EndedAt IS NULL
     AND CASE WHEN a.ApprovedFor IS NULL THEN a.LastUsedAt >= now() - password.qx_idle_limit()
              ELSE EXISTS (SELECT 1 FROM password.qxSessions s
                            WHERE s.SessionKey = a.ApprovedFor AND s.EndedAt IS NULL
                              AND s.LastUsedAt >= now() - password.qx_idle_limit()) END
     AND EXISTS (SELECT 1 FROM password.tbPasswordMain m
                  WHERE upper(btrim(m.EmployeeID)) = upper(a.EmployeeID) AND btrim(m.DepartmentID) IN ('15', '00')
                    AND upper(btrim(m.Right_Code1)) = 'A' AND upper(btrim(m.Right_Code2)) = 'S')
  RETURNING a.EmployeeID INTO approver;
  IF approver IS NULL THEN
    RAISE EXCEPTION 'No supervisor''s approval.' USING ERRCODE = '%1';
  END IF;
  INSERT INTO password.qxApprovalUses (TxID, EmployeeID) VALUES (txid_current(), upper(approver));
  RETURN approver;
END
$fn$)sql";

// Run at COMMIT for each line whose verifier a workstation wrote, on the line as it stands then.
const char* const kVerifierCheck = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_check_stock_card_verifier() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  verifier text;
BEGIN
  IF pg_has_role(session_user, (SELECT c.relowner FROM pg_class c WHERE c.oid = TG_RELID), 'MEMBER') THEN
    RETURN NULL;
  END IF;
  IF TG_OP = 'UPDATE' AND OLD.VerifyID IS NOT DISTINCT FROM NEW.VerifyID THEN
    RETURN NULL;
  END IF;
  SELECT upper(btrim(COALESCE(s.VerifyID, ''))) INTO verifier FROM inventory.tbInvStockCard s WHERE s.id = NEW.id;
  IF COALESCE(verifier, '') <> '' AND NOT EXISTS (SELECT 1 FROM password.qxApprovalUses u
                                                  WHERE u.TxID = txid_current() AND u.EmployeeID = verifier) THEN
    RAISE EXCEPTION 'No supervisor''s approval.' USING ERRCODE = '%1';
  END IF;
  RETURN NULL;
END
$fn$)sql";

const char* const kDropVerifierTrigger = "DROP TRIGGER IF EXISTS qx_stock_card_verifier ON inventory.tbInvStockCard";
// On every update, not on VerifyID's alone: a trigger naming a column holds that column's type, which
// the text collation of a later migration changes.
const char* const kVerifierTrigger =
    "CREATE CONSTRAINT TRIGGER qx_stock_card_verifier AFTER INSERT OR UPDATE ON inventory.tbInvStockCard "
    "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION inventory.qx_check_stock_card_verifier()";

void applyVerifierApprovals(Connection& c) {
    if (c.isSQLite())
        return;
    applyLoginFunction(c);
    applySessionExpiry(c);
    for (const char* statement : {kApprovalUses, kApprovalUsesIndex, kApprovedForIndex, kDropVerifierTrigger})
        c.executeScript(QString::fromUtf8(statement));
    for (const char* refusing : {kUseApproval, kVerifierCheck})
        c.executeScript(QString::fromUtf8(refusing).arg(QLatin1String(kApprovalEndedState)));
    c.executeScript(QString::fromLatin1(kVerifierTrigger));
    for (const char* function : {"inventory.qx_use_approval(text)", "inventory.qx_check_stock_card_verifier()"})
        c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(QString::fromLatin1(function)));
}

const MigrationRegistration verifierApprovalsMigration{
    {6533, QStringLiteral("A verifier stamped only with a supervisor's approval the server checked"),
     applyVerifierApprovals}};

} // namespace
} // namespace qx::hospitaldb
