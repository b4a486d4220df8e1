// The server knows who works. Every workstation user can read the workstation's database role, so
// a password comparison it may call at will is a free oracle: the login, the lock screen and a
// supervisor's approval go through one function instead, which runs as the databases' owner, takes
// one try at a time per employee from every workstation, makes each try after a failure wait
// longer (the count is kept on the server, so no restart or second workstation escapes it), keeps
// every try in a table the workstation role cannot touch, logs each failure, and on success gives
// a session key that the server's other functions take as proof of who works. The embedded files
// belong to one user and keep the same interface in the program.
#include "components/Connection.h"
#include "hospitaldb/migrations/SessionFunctions.h"

namespace qx::hospitaldb {
namespace {

const char* const kAttempts = R"sql(
CREATE TABLE IF NOT EXISTS password.qxLoginAttempts (
  AttemptID BIGSERIAL PRIMARY KEY,
  EmployeeID TEXT NOT NULL,
  Purpose TEXT NOT NULL,
  HostID TEXT,
  Succeeded BOOLEAN NOT NULL,
  AttemptedAt TIMESTAMPTZ NOT NULL DEFAULT now()
))sql";

const char* const kAttemptsIndex =
    "CREATE INDEX IF NOT EXISTS ix_qxLoginAttempts_Employee ON password.qxLoginAttempts (EmployeeID, Succeeded, AttemptID)";

const char* const kSessions = R"sql(
CREATE TABLE IF NOT EXISTS password.qxSessions (
  SessionKey TEXT PRIMARY KEY,
  EmployeeID TEXT NOT NULL,
  HostID TEXT,
  StartedAt TIMESTAMPTZ NOT NULL DEFAULT now()
))sql";

// What a key is for (a login or unlock opens a working session, an approval is a supervisor's
// word), the working session an approval was given in, when it was last used, when it ended (a
// lock or a logout) and when its logout line closed it.
const char* const kSessionColumns = R"sql(
ALTER TABLE password.qxSessions ADD COLUMN IF NOT EXISTS Purpose TEXT,
  ADD COLUMN IF NOT EXISTS LastUsedAt TIMESTAMPTZ NOT NULL DEFAULT now(),
  ADD COLUMN IF NOT EXISTS EndedAt TIMESTAMPTZ, ADD COLUMN IF NOT EXISTS ClosedAt TIMESTAMPTZ,
  ADD COLUMN IF NOT EXISTS ApprovedFor TEXT)sql";

// purpose: 'login' and 'unlock' compare the password as typed, ignoring case; 'approval' compares
// the stored form of what was typed exactly, as the supervisor window always did. department, when
// given, is the one the employee must belong to. session names the session in whose name a failure
// is logged (the locked or working one), else the number typed is.
const char* const kLogin = R"sql(
CREATE OR REPLACE FUNCTION password.qx_login(employee text, typed text, form text, purpose text, department text,
                                             session text, host text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  who constant text := upper(btrim(COALESCE(employee, '')));
  failures integer;
  matched boolean;
  logged text;
  key text;
BEGIN
  IF purpose NOT IN ('login', 'unlock', 'approval') THEN
    RAISE EXCEPTION 'unknown purpose %', purpose;
  END IF;
  PERFORM pg_advisory_xact_lock(hashtext('qx_login'), hashtext(who));
  SELECT count(*) INTO failures FROM password.qxLoginAttempts a
   WHERE a.EmployeeID = who AND NOT a.Succeeded
     AND a.AttemptID > COALESCE((SELECT max(s.AttemptID) FROM password.qxLoginAttempts s
                                 WHERE s.EmployeeID = who AND s.Succeeded), 0);
  -- Before the answer, whatever it is: a cancelled wait tells nothing and records nothing.
  IF failures > 0 THEN
    PERFORM pg_sleep(least(failures * 0.025, 30));
  END IF;
  SELECT COALESCE(bool_or(CASE WHEN purpose = 'approval' THEN m.Password = form
                               ELSE upper(password.qx_unscrambled(m.Password)) = upper(typed) END), false)
    INTO matched
    FROM password.tbPasswordMain m
   WHERE upper(btrim(m.EmployeeID)) = who
     AND (department IS NULL OR btrim(m.DepartmentID) = btrim(department));
  INSERT INTO password.qxLoginAttempts (EmployeeID, Purpose, HostID, Succeeded) VALUES (who, purpose, host, matched);
  IF NOT matched THEN
    SELECT s.EmployeeID INTO logged FROM password.qxSessions s WHERE s.SessionKey = session;
    INSERT INTO inventory.tbInvUserLog (EmployeeID, Module, Activity, LogDate)
    VALUES (COALESCE(logged, btrim(COALESCE(employee, ''))), 'Pharmacy',
            'Failed ' || purpose || ' as Employee# : ' || btrim(COALESCE(employee, '')),
            date_trunc('second', localtimestamp));
    RETURN NULL;
  END IF;
  key := md5(gen_random_uuid()::text || clock_timestamp()::text) || md5(gen_random_uuid()::text);
  INSERT INTO password.qxSessions (SessionKey, EmployeeID, HostID, Purpose, ApprovedFor)
  SELECT key, btrim(m.EmployeeID), host, purpose, CASE WHEN purpose = 'approval' THEN session END FROM password.tbPasswordMain m WHERE upper(btrim(m.EmployeeID)) = who LIMIT 1;
  RETURN key;
END
$fn$)sql";

} // namespace

void applyLoginFunction(Connection& c) {
    if (c.isSQLite())
        return;
    for (const char* statement : {kAttempts, kAttemptsIndex, kSessions, kSessionColumns, kLogin})
        c.executeScript(QString::fromUtf8(statement));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION password.qx_login(text, text, text, text, text, text, text) FROM PUBLIC"));
    // The bare comparisons it replaces answered any caller at once.
    c.executeScript(QStringLiteral("DROP FUNCTION IF EXISTS password.qx_password_matches(text, text)"));
    c.executeScript(QStringLiteral("DROP FUNCTION IF EXISTS password.qx_password_form_matches(text, text)"));
}

namespace {

const MigrationRegistration loginFunctionMigration{
    {6503, QStringLiteral("One login function that slows and records password tries"), applyLoginFunction}};

} // namespace
} // namespace qx::hospitaldb
