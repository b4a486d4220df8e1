// A login's key ends: at a lock and at the logout (an unlock gets a new one from the login
// function), and by itself once it has gone unused for longer than the site's idle limit, which
// the workstation's own lock keeps too; its last use is kept on each use. A key that ended is
// refused by every function that takes one with its own SQLSTATE, which the program tells as a
// sign-in to be made again. An approval's key serves one save, never a working session, and a
// working session's key never approves. The keys given before this change end with it.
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

} // namespace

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
}

namespace {

const MigrationRegistration sessionExpiryMigration{
    {6532, QStringLiteral("A login's key ends at a lock, at the logout and after the idle limit"), applySessionExpiry}};

} // namespace
} // namespace qx::hospitaldb
