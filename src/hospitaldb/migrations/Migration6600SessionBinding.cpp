// The server knows who works from the database session, not from a key a statement carries. A login
// or an unlock binds the session that made it (its server process and that process's start, in a
// table no workstation role reads or writes) to the sign-in it opened, and every function that acts
// for the employee working takes him from that binding; none takes a sign-in's key any more. A
// session opened again after an outage is bound again with the key the workstation keeps in memory,
// once the session that held it is gone: a key cannot serve two sessions, so one read elsewhere is
// refused while its workstation is connected. The time the server did not hear from the workstation
// is not idle time: the rebinding takes the workstation's own count of its idle seconds, which its
// lock keeps under the site's limit. The functions that took a key stay behind the new ones, out of
// the workstation role's reach.
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

const char* const kBindings = R"sql(
CREATE TABLE IF NOT EXISTS password.qxSessionBindings (
  ServerPid INTEGER NOT NULL,
  BackendStart TIMESTAMPTZ NOT NULL,
  SessionKey TEXT NOT NULL,
  BoundAt TIMESTAMPTZ NOT NULL DEFAULT now(),
  PRIMARY KEY (ServerPid, BackendStart)
))sql";

const char* const kBindingsByKey =
    "CREATE INDEX IF NOT EXISTS ix_qxSessionBindings_Key ON password.qxSessionBindings (SessionKey)";

// The owner reads a session's start only when it has the privileges of the session's role (or
// reads every session's statistics): without them no session could be told from a later one that
// took its process number, so nothing is bound.
const char* const kBackendStart = R"sql(
CREATE OR REPLACE FUNCTION password.qx_backend_start() RETURNS timestamptz
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  started timestamptz;
BEGIN
  SELECT a.backend_start INTO started FROM pg_stat_activity a WHERE a.pid = pg_backend_pid();
  IF started IS NULL THEN
    RAISE EXCEPTION 'The databases'' owner cannot see the workstation''s sessions: as the server''s administrator, run GRANT % TO %.',
      session_user, current_user;
  END IF;
  RETURN started;
END
$fn$)sql";

// The key of the sign-in this session is bound to; NULL when nobody signed in on it.
const char* const kBoundKey = R"sql(
CREATE OR REPLACE FUNCTION password.qx_bound_key() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT b.SessionKey FROM password.qxSessionBindings b
   WHERE b.ServerPid = pg_backend_pid() AND b.BackendStart = password.qx_backend_start()
$fn$)sql";

// Binds this session to `k`, alone: the bindings of sessions that ended are cleared on the way.
const char* const kBindHere = R"sql(
CREATE OR REPLACE FUNCTION password.qx_bind_here(k text) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  started constant timestamptz := password.qx_backend_start();
BEGIN
  DELETE FROM password.qxSessionBindings b
   WHERE b.SessionKey = k OR b.ServerPid = pg_backend_pid()
      OR NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = b.ServerPid AND a.backend_start = b.BackendStart);
  INSERT INTO password.qxSessionBindings (ServerPid, BackendStart, SessionKey) VALUES (pg_backend_pid(), started, k);
END
$fn$)sql";

// The functions that took a key keep their bodies under names of their own.
const char* const kKeepKeyedFunctions = R"sql(
DO $do$
BEGIN
  IF to_regprocedure('password.qx_login(text, text, text, text, text, text, text)') IS NOT NULL THEN
    ALTER FUNCTION password.qx_login(text, text, text, text, text, text, text) RENAME TO qx_try_password;
  END IF;
  IF to_regprocedure('inventory.qx_use_approval(text)') IS NOT NULL
     AND to_regprocedure('inventory.qx_use_approval_of(text)') IS NULL THEN
    ALTER FUNCTION inventory.qx_use_approval(text) RENAME TO qx_use_approval_of;
  END IF;
END
$do$)sql";

// Whoever was given the keyed functions (an earlier grant) holds them no more.
const char* const kRevokeKeyedFunctions = R"sql(
DO $do$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT p.oid::regprocedure AS fn, pg_get_userbyid(a.grantee) AS grantee
             FROM pg_proc p CROSS JOIN LATERAL aclexplode(p.proacl) a
            WHERE p.oid IN ('password.qx_try_password(text, text, text, text, text, text, text)'::regprocedure,
                            'inventory.qx_use_approval_of(text)'::regprocedure,
                            'password.qx_end_session(text, text)'::regprocedure,
                            'password.qx_keep_session(text)'::regprocedure,
                            'inventory.qx_save_user_log(text, text)'::regprocedure,
                            'inventory.qx_save_user_rights(text, text, text[], integer[])'::regprocedure,
                            'inventory.qx_save_discount_rates(text, text, double precision, double precision, double precision, double precision)'::regprocedure)
              AND a.grantee <> 0 AND a.grantee <> p.proowner LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM %I', r.fn, r.grantee);
  END LOOP;
END
$do$)sql";

// A login or an unlock that succeeds binds the session that made it; a failure is logged under the
// session's employee, and an approval serves the sign-in of the session that asked for it.
const char* const kLogin = R"sql(
CREATE OR REPLACE FUNCTION password.qx_login(employee text, typed text, form text, purpose text, department text,
                                             host text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  key text;
BEGIN
  key := password.qx_try_password(employee, typed, form, purpose, department, password.qx_bound_key(), host);
  IF key IS NOT NULL AND purpose IN ('login', 'unlock') THEN
    PERFORM password.qx_bind_here(key);
  END IF;
  RETURN key;
END
$fn$)sql";

// A session opened again by the workstation of a sign-in that has not ended, whose own session is
// gone (the one left by an outage ends once the server hears the workstation let it go, which a
// server that answers again does within moments), and whose employee has been idle at the
// workstation for less than the site's limit. %1: the sign-in ended; %2: its key is in use.
const char* const kBindSession = R"sql(
CREATE OR REPLACE FUNCTION password.qx_bind_session(k text, idle_seconds integer) RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  looks integer := 0;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM password.qxSessions s
                  WHERE s.SessionKey = k AND s.Purpose IN ('login', 'unlock') AND s.EndedAt IS NULL)
     OR idle_seconds IS NULL OR idle_seconds < 0
     OR make_interval(secs => idle_seconds) >= password.qx_idle_limit() THEN
    RAISE EXCEPTION 'The sign-in has ended.' USING ERRCODE = '%1';
  END IF;
  LOOP
    PERFORM pg_stat_clear_snapshot();
    EXIT WHEN NOT EXISTS (SELECT 1 FROM password.qxSessionBindings b
                            JOIN pg_stat_activity a ON a.pid = b.ServerPid AND a.backend_start = b.BackendStart
                           WHERE b.SessionKey = k AND b.ServerPid <> pg_backend_pid());
    IF looks >= 20 THEN
      RAISE EXCEPTION 'The sign-in is in use on another database session.' USING ERRCODE = '%2';
    END IF;
    PERFORM pg_sleep(0.1);
    looks := looks + 1;
  END LOOP;
  PERFORM password.qx_bind_here(k);
  UPDATE password.qxSessions s SET LastUsedAt = greatest(s.LastUsedAt, now() - make_interval(secs => idle_seconds))
   WHERE s.SessionKey = k;
END
$fn$)sql";

// The session's employee, refused (%1) when nobody signed in on it or the sign-in ended.
const char* const kSessionEmployee = R"sql(
CREATE OR REPLACE FUNCTION password.qx_session_employee() RETURNS text
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT password.qx_session_employee(password.qx_bound_key())
$fn$)sql";

const char* const kKeepSession = R"sql(
CREATE OR REPLACE FUNCTION password.qx_keep_session() RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT password.qx_keep_session(password.qx_bound_key())
$fn$)sql";

const char* const kEndSession = R"sql(
CREATE OR REPLACE FUNCTION password.qx_end_session(closing text) RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT password.qx_end_session(password.qx_bound_key(), closing)
$fn$)sql";

const char* const kSaveUserLog = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_save_user_log(activity text) RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT inventory.qx_save_user_log(password.qx_bound_key(), activity)
$fn$)sql";

const char* const kSaveUserRights = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_save_user_rights(employee text, rights text[], flags integer[]) RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT inventory.qx_save_user_rights(password.qx_bound_key(), employee, rights, flags)
$fn$)sql";

const char* const kSaveDiscountRates = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_save_discount_rates(approval text, rate_cash double precision,
                                                            rate_employee double precision,
                                                            rate_senior double precision, rate_vat double precision)
RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT inventory.qx_save_discount_rates(password.qx_bound_key(), approval, rate_cash, rate_employee, rate_senior,
                                          rate_vat)
$fn$)sql";

// An approval given in a sign-in serves the session bound to that sign-in alone (%1 refuses).
const char* const kUseApproval = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_use_approval(approval text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
BEGIN
  IF EXISTS (SELECT 1 FROM password.qxSessions a WHERE a.SessionKey = approval AND a.ApprovedFor IS NOT NULL
                AND a.ApprovedFor IS DISTINCT FROM password.qx_bound_key()) THEN
    RAISE EXCEPTION 'No supervisor''s approval.' USING ERRCODE = '%1';
  END IF;
  RETURN inventory.qx_use_approval_of(approval);
END
$fn$)sql";

void applySessionBinding(Connection& c) {
    if (c.isSQLite())
        return;
    for (const char* statement : {kBindings, kBindingsByKey, kBackendStart, kBoundKey, kBindHere, kKeepKeyedFunctions,
                                  kRevokeKeyedFunctions, kLogin, kSessionEmployee, kKeepSession, kEndSession,
                                  kSaveUserLog, kSaveUserRights, kSaveDiscountRates})
        c.executeScript(QString::fromUtf8(statement));
    c.executeScript(QString::fromUtf8(kBindSession)
                        .arg(QLatin1String(kSessionEndedState), QLatin1String(kSignInElsewhereState)));
    c.executeScript(QString::fromUtf8(kUseApproval).arg(QLatin1String(kApprovalEndedState)));
    for (const char* function :
         {"password.qx_backend_start()", "password.qx_bound_key()", "password.qx_bind_here(text)",
          "password.qx_login(text, text, text, text, text, text)", "password.qx_bind_session(text, integer)",
          "password.qx_session_employee()", "password.qx_keep_session()", "password.qx_end_session(text)",
          "inventory.qx_save_user_log(text)", "inventory.qx_save_user_rights(text, text[], integer[])",
          "inventory.qx_save_discount_rates(text, double precision, double precision, double precision, double precision)",
          "inventory.qx_use_approval(text)"})
        c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(QString::fromLatin1(function)));
}

const MigrationRegistration sessionBindingMigration{
    {6600, QStringLiteral("The server takes the employee working from the database session a login bound, not from "
                          "a key a statement carries"),
     applySessionBinding}};

} // namespace
} // namespace qx::hospitaldb
