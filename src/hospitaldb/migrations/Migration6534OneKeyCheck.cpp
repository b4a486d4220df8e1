// Every function that takes a key (a working session's or a supervisor's approval) finds it through
// one check: the key of one of the purposes it accepts that has not ended nor gone idle (an
// approval given in a working session lives as long as that session does), its last use noted.
// The session's employee and the approval's use keep their own refusals around it.
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

const char* const kLiveKeyEmployeeCheck = R"sql(
CREATE OR REPLACE FUNCTION password.qx_live_key_employee(k text, purposes text[]) RETURNS text
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  UPDATE password.qxSessions s SET LastUsedAt = greatest(s.LastUsedAt, now())
   WHERE s.SessionKey = k AND s.Purpose = ANY (purposes) AND s.EndedAt IS NULL
     AND CASE WHEN s.ApprovedFor IS NULL THEN s.LastUsedAt >= now() - password.qx_idle_limit()
              ELSE EXISTS (SELECT 1 FROM password.qxSessions w
                            WHERE w.SessionKey = s.ApprovedFor AND w.EndedAt IS NULL
                              AND w.LastUsedAt >= now() - password.qx_idle_limit()) END
  RETURNING s.EmployeeID
$fn$)sql";

const char* const kSessionEmployeeByOneCheck = R"sql(
CREATE OR REPLACE FUNCTION password.qx_session_employee(session text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  worker text;
BEGIN
  worker := password.qx_live_key_employee(session, ARRAY['login', 'unlock']);
  IF worker IS NULL THEN
    RAISE EXCEPTION 'The sign-in has ended.' USING ERRCODE = '%1';
  END IF;
  RETURN worker;
END
$fn$)sql";

// A key that approves nothing now, or whose employee is no supervisor, is refused; a refusal
// rolls back the use it noted.
const char* const kUseApprovalByOneCheck = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_use_approval(approval text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  approver text;
BEGIN
  approver := password.qx_live_key_employee(approval, ARRAY['approval']);
  IF approver IS NULL OR NOT EXISTS (SELECT 1 FROM password.tbPasswordMain m
                                      WHERE upper(btrim(m.EmployeeID)) = upper(approver)
                                        AND btrim(m.DepartmentID) IN ('15', '00')
                                        AND upper(btrim(m.Right_Code1)) = 'A' AND upper(btrim(m.Right_Code2)) = 'S') THEN
    RAISE EXCEPTION 'No supervisor''s approval.' USING ERRCODE = '%1';
  END IF;
  INSERT INTO password.qxApprovalUses (TxID, EmployeeID) VALUES (txid_current(), upper(approver));
  RETURN approver;
END
$fn$)sql";

void applyOneKeyCheck(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kLiveKeyEmployeeCheck));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION password.qx_live_key_employee(text, text[]) FROM PUBLIC"));
    c.executeScript(QString::fromUtf8(kSessionEmployeeByOneCheck).arg(QLatin1String(kSessionEndedState)));
    c.executeScript(QString::fromUtf8(kUseApprovalByOneCheck).arg(QLatin1String(kApprovalEndedState)));
}

const MigrationRegistration oneKeyCheckMigration{
    {6534, QStringLiteral("One check of a key's life for the working sessions and the approvals"), applyOneKeyCheck}};

} // namespace
} // namespace qx::hospitaldb
