// A password try costs the guesser, never the employee guessed. The count of failed tries lives in
// sequences, which no rollback takes back, so a caller that rolls its try back (or cancels it once
// answered) is slowed and counted all the same; each failure is also written to the server's own
// log at once, and to the attempts table and the user log with the caller's transaction. The pause
// comes before the password is compared, whatever it turns out to be, and holds no lock: a correct
// password waits at most kEmployeePauseCap plus its own session's share, however many others guess.
// Each session's own failures (session-level advisory locks, which outlive a rollback too) slow
// that session further. Who may open a working session is the server's to say: a login or an unlock
// is for an employee of the pharmacy or the administration (as an approval is), whatever department
// the caller names; a caller may only narrow it. An employee number longer than any the hospital gives is a number nobody holds, recorded cut.
#include "components/Connection.h"
#include "hospitaldb/migrations/SessionFunctions.h"

namespace qx::hospitaldb {
namespace {

// Buckets of employee numbers, each counting the failed tries of its numbers.
constexpr int kTryBuckets = 32;

const char* const kTrySequences = R"sql(
DO $do$
BEGIN
  FOR b IN 0..%1 LOOP
    EXECUTE format('CREATE SEQUENCE IF NOT EXISTS password.%I MINVALUE 0 START 0', 'qx_failed_tries_' || b);
  END LOOP;
END
$do$)sql";

// The count of a bucket's failures at each correct password: a try waits for the failures since.
// Only appended to, so that no correct login ever waits for another's row lock.
const char* const kTriesCounted = R"sql(
CREATE TABLE IF NOT EXISTS password.qxTriesCounted (
  Bucket INTEGER NOT NULL,
  Counted BIGINT NOT NULL,
  CountedAt TIMESTAMPTZ NOT NULL DEFAULT now()
))sql";

const char* const kTriesCountedIndex =
    "CREATE INDEX IF NOT EXISTS ix_qxTriesCounted_Bucket ON password.qxTriesCounted (Bucket, Counted)";

const char* const kLogin = R"sql(
CREATE OR REPLACE FUNCTION password.qx_login(employee text, typed text, form text, purpose text, department text,
                                             session text, host text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  typed_number constant text := btrim(COALESCE(employee, ''));
  who constant text := upper(left(typed_number, %3));
  too_long constant boolean := length(typed_number) > %3;
  slot constant integer := mod(hashtext(who) & 2147483647, %1);
  tries constant regclass := ('password.qx_failed_tries_' || slot)::regclass;
  workstation constant text := left(host, 50);
  failed bigint;
  own integer;
  matched boolean;
  logged text;
  key text;
BEGIN
  IF purpose NOT IN ('login', 'unlock', 'approval') THEN
    RAISE EXCEPTION 'unknown purpose %', purpose;
  END IF;
  -- The bucket's failures since its last correct password (a sequence counts from 0).
  failed := greatest(COALESCE(pg_sequence_last_value(tries) + 1, 0)
                     - COALESCE((SELECT max(t.Counted) FROM password.qxTriesCounted t WHERE t.Bucket = slot), 0), 0);
  SELECT count(*) INTO own FROM pg_locks l
   WHERE l.locktype = 'advisory' AND l.pid = pg_backend_pid() AND l.classid = %2 AND l.objsubid = 2;
  -- Before the answer, whatever it is: a cancelled wait tells nothing.
  IF failed > 0 OR own > 0 THEN
    PERFORM pg_sleep(least(failed * 0.025, %4) + own * 0.01);
  END IF;
  SELECT COALESCE(bool_or(CASE WHEN purpose = 'approval' THEN m.Password = form
                               ELSE upper(password.qx_unscrambled(m.Password)) = upper(typed) END), false)
    INTO matched
    FROM password.tbPasswordMain m
   WHERE NOT too_long AND upper(btrim(m.EmployeeID)) = who
     AND (purpose = 'approval' OR btrim(m.DepartmentID) IN ('15', '00'))
     AND (department IS NULL OR btrim(m.DepartmentID) = btrim(department));
  IF NOT matched THEN
    -- Counted and logged before the answer leaves: none of it goes back with the caller's rollback.
    PERFORM nextval(tries);
    IF own < %5 THEN
      PERFORM pg_advisory_lock_shared(%2, own + 1);
    END IF;
    RAISE LOG 'Quillax: failed % as Employee# : % (workstation %, server process %)',
      purpose, left(typed_number, %3), workstation, pg_backend_pid();
    INSERT INTO password.qxLoginAttempts (EmployeeID, Purpose, HostID, Succeeded) VALUES (who, purpose, workstation, false);
    SELECT s.EmployeeID INTO logged FROM password.qxSessions s WHERE s.SessionKey = session;
    INSERT INTO inventory.tbInvUserLog (EmployeeID, Module, Activity, LogDate)
    VALUES (COALESCE(logged, left(typed_number, %3)), 'Pharmacy',
            'Failed ' || purpose || ' as Employee# : ' || left(typed_number, %3),
            date_trunc('second', localtimestamp));
    RETURN NULL;
  END IF;
  INSERT INTO password.qxLoginAttempts (EmployeeID, Purpose, HostID, Succeeded) VALUES (who, purpose, workstation, true);
  INSERT INTO password.qxTriesCounted (Bucket, Counted)
  SELECT slot, pg_sequence_last_value(tries) + 1 WHERE pg_sequence_last_value(tries) IS NOT NULL;
  key := md5(gen_random_uuid()::text || clock_timestamp()::text) || md5(gen_random_uuid()::text);
  INSERT INTO password.qxSessions (SessionKey, EmployeeID, HostID, Purpose, ApprovedFor)
  SELECT key, btrim(m.EmployeeID), workstation, purpose, CASE WHEN purpose = 'approval' THEN session END
    FROM password.tbPasswordMain m WHERE upper(btrim(m.EmployeeID)) = who LIMIT 1;
  RETURN key;
END
$fn$)sql";

// The advisory locks' first key: one number of the program's own.
constexpr int kOwnFailuresLock = 7201;
// The longest employee number a hospital gives (the login window's box holds no more).
constexpr int kEmployeeNumberSize = 20;
// A correct password waits at most this many seconds for the failures of others.
const char* const kEmployeePauseCap = "1.2";
// A session's own failures counted (each adds to its pause); the advisory locks that count them
// are few, so that no session fills the server's lock table.
constexpr int kOwnFailuresCounted = 20;

void applyLoginTries(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kTrySequences).arg(kTryBuckets - 1));
    c.executeScript(QString::fromUtf8(kTriesCounted));
    c.executeScript(QString::fromUtf8(kTriesCountedIndex));
    c.executeScript(QString::fromUtf8(kLogin)
                        .arg(kTryBuckets)
                        .arg(kOwnFailuresLock)
                        .arg(kEmployeeNumberSize)
                        .arg(QLatin1String(kEmployeePauseCap))
                        .arg(kOwnFailuresCounted));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION password.qx_login(text, text, text, text, text, text, text) FROM PUBLIC"));
}

const MigrationRegistration loginTriesMigration{
    {6560, QStringLiteral("Failed password tries counted and logged whatever the caller does with its transaction; "
                          "a correct password never waits for the guesses of others"),
     applyLoginTries}};

} // namespace
} // namespace qx::hospitaldb
