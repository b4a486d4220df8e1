// On a shared server the workstations' role may not read the stored passwords: the login, the lock
// screen and the supervisor window ask these functions, which run as the databases' owner and
// answer only whether a typed password is the employee's. The unscrambling mirrors
// ScrambleText("D", kPasswordKey, ...) character for character, so the suite's other programs keep
// the stored form as it is. The embedded files are guarded by their modes instead.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

const char* const kLeadingHex = R"sql(
CREATE OR REPLACE FUNCTION password.qx_leading_hex(t text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $fn$
DECLARE
  value integer := 0;
  i integer := 1;
  digit integer;
BEGIN
  WHILE i <= COALESCE(length(t), 0) LOOP
    digit := strpos('0123456789ABCDEFabcdef', substr(t, i, 1)) - 1;
    IF digit < 0 OR value > 4095 THEN
      EXIT;
    END IF;
    IF digit > 15 THEN
      digit := digit - 6;
    END IF;
    value := value * 16 + digit;
    i := i + 1;
  END LOOP;
  RETURN value;
END
$fn$)sql";

// Codes 0x80..0x9F are read as Windows-1252 does, as the workstations wrote them.
const char* const kUnscrambled = R"sql(
CREATE OR REPLACE FUNCTION password.qx_unscrambled(stored text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog AS $fn$
DECLARE
  passkey constant text := 'TOMBAVELQUIRX';
  high constant integer[] := ARRAY[8364, 129, 8218, 402, 8222, 8230, 8224, 8225, 710, 8240, 352, 8249, 338, 141, 381, 143,
                                   144, 8216, 8217, 8220, 8221, 8226, 8211, 8212, 732, 8482, 353, 8250, 339, 157, 382, 376];
  seed integer;
  v integer;
  d integer;
  code integer;
  k integer := 0;
  p integer := 3;
  plain text := '';
BEGIN
  seed := password.qx_leading_hex(substr(stored, 1, 2));
  WHILE p <= length(stored) LOOP
    v := password.qx_leading_hex(btrim(substr(stored, p, 2)));
    k := CASE WHEN k < length(passkey) THEN k + 1 ELSE 1 END;
    d := ascii(substr(passkey, k, 1)) # v;
    IF d <= seed THEN
      d := d + 255;
    END IF;
    code := d - seed;
    IF code BETWEEN 128 AND 159 THEN
      plain := plain || chr(high[code - 127]);
    ELSIF (code & 255) <> 0 THEN
      plain := plain || chr(code & 255);
    END IF;
    seed := v;
    p := p + 2;
  END LOOP;
  RETURN plain;
END
$fn$)sql";

// The login's and the lock screen's comparison: the password as typed, ignoring case.
const char* const kPasswordMatches = R"sql(
CREATE OR REPLACE FUNCTION password.qx_password_matches(employee text, typed text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT COALESCE(bool_or(upper(password.qx_unscrambled(m.Password)) = upper(typed)), false)
  FROM password.tbPasswordMain m
  WHERE upper(btrim(m.EmployeeID)) = upper(btrim(employee))
$fn$)sql";

// The supervisor window's comparison: the stored form of what was typed, exactly.
const char* const kPasswordFormMatches = R"sql(
CREATE OR REPLACE FUNCTION password.qx_password_form_matches(employee text, form text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
  SELECT EXISTS (SELECT 1 FROM password.tbPasswordMain m
                 WHERE upper(btrim(m.EmployeeID)) = upper(btrim(employee)) AND m.Password = form)
$fn$)sql";

void applyPasswordChecks(Connection& c) {
    if (c.isSQLite())
        return;
    for (const char* statement : {kLeadingHex, kUnscrambled, kPasswordMatches, kPasswordFormMatches})
        c.executeScript(QString::fromUtf8(statement));
    // Only the roles the grant names may ask.
    for (const char* function : {"qx_leading_hex(text)", "qx_unscrambled(text)", "qx_password_matches(text, text)",
                                 "qx_password_form_matches(text, text)"})
        c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION password.%1 FROM PUBLIC").arg(QString::fromLatin1(function)));
}

const MigrationRegistration passwordChecksMigration{
    {6300, QStringLiteral("Password checks that keep the stored passwords on the server"), applyPasswordChecks}};

} // namespace
} // namespace qx::hospitaldb
