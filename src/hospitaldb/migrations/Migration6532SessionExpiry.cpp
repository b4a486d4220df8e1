// A login's key ends: at a lock and at the logout (an unlock gets a new one from the login
// function), and by itself once it has gone unused for longer than the site's idle limit, which
// the workstation's own lock keeps too; its last use is kept on each use. A key that ended is
// refused by every function that takes one with its own SQLSTATE, which the program tells as a
// sign-in to be made again. An approval's key is never a working session's and a working
// session's never approves. The keys given before this change end with it.
//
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

// The site's idle limit (tbHospitalInfo.PHCSRIdleTime, seconds, 59 when unset), as the workstation
// reads it for its lock.
const char* const kIdleLimit = R"sql(
CREATE OR REPLACE FUNCTION password.qx_idle_limit() RETURNS interval
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT make_interval(secs => COALESCE((SELECT COALESCE(h.PHCSRIdleTime, 59) FROM patient_data.tbHospitalInfo h
                                         LIMIT 1), 59))
$fn$)sql";

// The employee of a working session's key, its last use noted; refused when it ended or went
// unused past the idle limit.
const char* const kSessionEmployee = R"sql(
CREATE OR REPLACE FUNCTION password.qx_session_employee(session text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  worker text;
BEGIN
  UPDATE password.qxSessions s SET LastUsedAt = greatest(s.LastUsedAt, now())
   WHERE s.SessionKey = session AND s.Purpose IN ('login', 'unlock') AND s.EndedAt IS NULL
     AND s.LastUsedAt >= now() - password.qx_idle_limit()
  RETURNING s.EmployeeID INTO worker;
  IF worker IS NULL THEN
    RAISE EXCEPTION 'The sign-in has ended.' USING ERRCODE = '%1';
  END IF;
  RETURN worker;
END
$fn$)sql";

// The employee of a supervisor's approval, which it uses up; NULL for a key that approves nothing
// (unknown, used, a working session's, or older than the idle limit).
const char* const kTakeApproval = R"sql(
CREATE OR REPLACE FUNCTION password.qx_take_approval(approval text) RETURNS text
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  DELETE FROM password.qxSessions s
   WHERE s.SessionKey = approval AND s.Purpose = 'approval' AND s.EndedAt IS NULL
     AND s.LastUsedAt >= now() - password.qx_idle_limit()
  RETURNING s.EmployeeID
$fn$)sql";

// The workstation ends its key at a lock (closing NULL) and at the logout, whose line closing is:
// written under the key's employee, once, even after a lock ended the key (an exit chosen at the
// lock screen logs its employee out), and nothing but a logout line. The approvals given in the
// session end with it.
const char* const kEndSession = R"sql(
CREATE OR REPLACE FUNCTION password.qx_end_session(session text, closing text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  worker text;
BEGIN
  UPDATE password.qxSessions s SET EndedAt = now() WHERE s.ApprovedFor = session AND s.EndedAt IS NULL;
  IF closing IS NULL THEN
    UPDATE password.qxSessions s SET EndedAt = now() WHERE s.SessionKey = session AND s.EndedAt IS NULL;
    RETURN;
  END IF;
  IF closing NOT LIKE 'Logout User : %' THEN
    RAISE EXCEPTION 'Only a logout line closes a sign-in.';
  END IF;
  UPDATE password.qxSessions s SET EndedAt = COALESCE(s.EndedAt, now()), ClosedAt = now()
   WHERE s.SessionKey = session AND s.Purpose IN ('login', 'unlock') AND s.ClosedAt IS NULL
  RETURNING s.EmployeeID INTO worker;
  IF worker IS NULL THEN
    RAISE EXCEPTION 'The sign-in has ended.' USING ERRCODE = '%1';
  END IF;
  INSERT INTO inventory.tbInvUserLog (EmployeeID, Module, Activity, LogDate)
  VALUES (worker, 'Pharmacy', closing, date_trunc('second', localtimestamp));
END
$fn$)sql";

// The workstation's keep-alive while its pharmacist works without saving.
const char* const kKeepSession = R"sql(
CREATE OR REPLACE FUNCTION password.qx_keep_session(session text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  PERFORM password.qx_session_employee(session);
END
$fn$)sql";

const char* const kEndEarlierKeys = "UPDATE password.qxSessions SET EndedAt = now() WHERE Purpose IS NULL AND EndedAt IS NULL";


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

void applySessionExpiry(Connection& c) {
    if (c.isSQLite())
        return;
    applyLoginFunction(c);
    for (const char* statement : {kIdleLimit, kTakeApproval, kKeepSession})
        c.executeScript(QString::fromUtf8(statement));
    for (const char* refusing : {kSessionEmployee, kEndSession})
        c.executeScript(QString::fromUtf8(refusing).arg(QLatin1String(kSessionEndedState)));
    c.executeScript(QString::fromLatin1(kEndEarlierKeys));
    for (const char* function : {"password.qx_idle_limit()", "password.qx_session_employee(text)",
                                 "password.qx_take_approval(text)", "password.qx_end_session(text, text)",
                                 "password.qx_keep_session(text)"})
        c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(QString::fromLatin1(function)));
    applyGuardedSettings(c);
    applyUserLogFunction(c);
    for (const char* statement : {kApprovalUses, kApprovalUsesIndex, kApprovedForIndex, kDropVerifierTrigger})
        c.executeScript(QString::fromUtf8(statement));
    for (const char* refusing : {kUseApproval, kVerifierCheck})
        c.executeScript(QString::fromUtf8(refusing).arg(QLatin1String(kApprovalEndedState)));
    c.executeScript(QString::fromLatin1(kVerifierTrigger));
    for (const char* function : {"inventory.qx_use_approval(text)", "inventory.qx_check_stock_card_verifier()"})
        c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(QString::fromLatin1(function)));
}

const MigrationRegistration sessionExpiryMigration{
    {6532, QStringLiteral("A login's key ends at a lock, at the logout and after the idle limit; a verifier is "
                          "stamped only with a supervisor's approval the server checked"),
     applySessionExpiry}};

} // namespace
} // namespace qx::hospitaldb
