// What the program keeps behind a right or a supervisor (the employees' rights, the hospital's
// discount rates) is written on a shared server only through these functions: the workstation
// role holds no write on those tables, since every workstation user can read that role. Each
// function runs as the databases' owner, takes the employee working from the session key the
// login function gave, checks his right (and a supervisor's approval) itself, and writes its
// user-log line under that employee. The embedded files belong to one user: the program writes
// them directly (GuardedSettings).
#include "components/Connection.h"
#include "hospitaldb/migrations/SessionFunctions.h"

namespace qx::hospitaldb {
namespace {

// rights: columns of tbPharmaUserSettings in the order the editor shows them; flags: 0 or 1 each.
const char* const kSaveUserRights = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_save_user_rights(session text, employee text, rights text[], flags integer[])
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  who constant text := btrim(COALESCE(employee, ''));
  editor text;
  was integer;
  caption text;
  granted text[] := '{}';
  revoked text[] := '{}';
  line text;
BEGIN
  editor := password.qx_session_employee(session);
  IF NOT EXISTS (SELECT 1 FROM password.tbPasswordMain m
                                    WHERE upper(btrim(m.EmployeeID)) = upper(editor)
                                      AND upper(btrim(m.Right_Code1)) = 'A') THEN
    RAISE EXCEPTION 'Unauthorized Access...' USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF who = '' OR COALESCE(cardinality(rights), 0) <> COALESCE(cardinality(flags), 0) THEN
    RAISE EXCEPTION 'No employee or no rights given.';
  END IF;
  INSERT INTO inventory.tbPharmaUserSettings (EmployeeID) VALUES (who) ON CONFLICT (EmployeeID) DO NOTHING;
  FOR i IN 1 .. COALESCE(cardinality(rights), 0) LOOP
    caption := CASE lower(rights[i])
      WHEN 'canmanualposting' THEN 'Manual Posting'
      WHEN 'canprocessrequest' THEN 'Process Request'
      WHEN 'canunitdose' THEN 'Unit Dose (Automatic Dispensing)'
      WHEN 'canreturned' THEN 'Post Return'
      WHEN 'cancorrection' THEN 'Post Correction'
      WHEN 'canviewpostedmeds' THEN 'Can View Posted Meds'
      WHEN 'candruginquiry' THEN 'Drug Inquiry'
      WHEN 'canverification' THEN 'Verification'
      WHEN 'canviewreport' THEN 'View Report'
      WHEN 'canviewincomereport' THEN 'View Income Report'
      WHEN 'canviewlistofcorectedreports' THEN 'View List of Corrected Report'
    END;
    IF caption IS NULL THEN
      RAISE EXCEPTION 'No right %', rights[i];
    END IF;
    EXECUTE format('SELECT %I FROM inventory.tbPharmaUserSettings WHERE EmployeeID = $1', lower(rights[i]))
      INTO was USING who;
    EXECUTE format('UPDATE inventory.tbPharmaUserSettings SET %I = $1 WHERE EmployeeID = $2', lower(rights[i]))
      USING CASE WHEN COALESCE(flags[i], 0) <> 0 THEN 1 ELSE 0 END, who;
    IF (COALESCE(was, 0) <> 0) <> (COALESCE(flags[i], 0) <> 0) THEN
      IF COALESCE(flags[i], 0) <> 0 THEN
        granted := granted || caption;
      ELSE
        revoked := revoked || caption;
      END IF;
    END IF;
  END LOOP;
  IF cardinality(granted) + cardinality(revoked) > 0 THEN
    line := 'Changed User Rights of Employee# : ' || who;
    IF cardinality(granted) > 0 THEN
      line := line || ' | Granted : ' || array_to_string(granted, ', ');
    END IF;
    IF cardinality(revoked) > 0 THEN
      line := line || ' | Revoked : ' || array_to_string(revoked, ', ');
    END IF;
    INSERT INTO inventory.tbInvUserLog (EmployeeID, Module, Activity, LogDate)
    VALUES (editor, 'Pharmacy', line, date_trunc('second', localtimestamp));
  END IF;
END
$fn$)sql";

// approval: the key of a supervisor's approval (frmDeletePassword), used once; not needed when
// the employee working is a supervisor himself.
const char* const kSaveDiscountRates = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_save_discount_rates(session text, approval text, rate_cash double precision,
                                                            rate_employee double precision,
                                                            rate_senior double precision, rate_vat double precision)
RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  editor text;
  approver text;
  before text;
  after text;
  rates constant text := 'SELECT ''Cash '' || COALESCE(CAST(Cash AS text), ''0'') || '', Employee '' || '
    'COALESCE(CAST(Employee AS text), ''0'') || '', Senior Citizen '' || COALESCE(CAST(SeniorCitizen AS text), ''0'') || '
    ''', VAT '' || COALESCE(CAST(VAT AS text), ''0'') FROM inventory.tbPharmaDiscountType ORDER BY id LIMIT 1';
BEGIN
  editor := password.qx_session_employee(session);
  IF NOT EXISTS (SELECT 1 FROM password.tbPasswordMain m
                  WHERE upper(btrim(m.EmployeeID)) = upper(editor) AND btrim(m.DepartmentID) IN ('15', '00')
                    AND upper(btrim(m.Right_Code1)) = 'A' AND upper(btrim(m.Right_Code2)) = 'S') THEN
    approver := password.qx_take_approval(approval);
    IF approver IS NULL OR NOT EXISTS (SELECT 1 FROM password.tbPasswordMain m
                  WHERE upper(btrim(m.EmployeeID)) = upper(approver) AND btrim(m.DepartmentID) IN ('15', '00')
                    AND upper(btrim(m.Right_Code1)) = 'A' AND upper(btrim(m.Right_Code2)) = 'S') THEN
      RAISE EXCEPTION 'Invalid Password.' USING ERRCODE = 'insufficient_privilege';
    END IF;
  END IF;
  IF NOT (rate_cash BETWEEN 0 AND 100 AND rate_employee BETWEEN 0 AND 100 AND rate_senior BETWEEN 0 AND 100
          AND rate_vat BETWEEN 0 AND 100) THEN
    RAISE EXCEPTION 'A discount percentage must be a number from 0 to 100.';
  END IF;
  EXECUTE rates INTO before;
  UPDATE inventory.tbPharmaDiscountType SET Cash = rate_cash, Employee = rate_employee,
         SeniorCitizen = rate_senior, VAT = rate_vat
   WHERE id = (SELECT min(id) FROM inventory.tbPharmaDiscountType);
  IF NOT FOUND THEN
    INSERT INTO inventory.tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (rate_cash, rate_employee, rate_senior, rate_vat);
  END IF;
  EXECUTE rates INTO after;
  INSERT INTO inventory.tbInvUserLog (EmployeeID, Module, Activity, LogDate)
  VALUES (editor, 'Pharmacy',
          'Changed Discount Percentage : ' || COALESCE(before, 'Cash 0, Employee 0, Senior Citizen 0, VAT 0') || ' to '
          || after || COALESCE(' | Approved by : ' || approver, ''),
          date_trunc('second', localtimestamp));
END
$fn$)sql";

} // namespace

// Creates the two server functions that write employees' rights and discount rates, then takes
// execution away from PUBLIC. Kept outside the unnamed namespace because migration 6532 calls it
// again after redefining password.qx_session_employee and password.qx_take_approval, which both
// functions call. CREATE OR REPLACE makes such a rerun replace the bodies rather than fail.
void applyGuardedSettings(Connection& c) {
    // An embedded SQLite file has no roles or server functions to create, so this migration leaves
    // it unchanged.
    if (c.isSQLite())
        return;
    // Each script creates one function. qx_save_user_rights accepts only names its CASE knows
    // before formatting them into a column with %I. Unknown names and rights and flags arrays of
    // different lengths raise an error. It logs only flags that actually changed. Example: rights
    // ['canunitdose','canreturned'], flags [1,0], stored values 0 and 1 give the line 'Changed
    // User Rights of Employee# : X | Granted : Unit Dose (Automatic Dispensing) | Revoked : Post
    // Return'. qx_save_discount_rates updates the row with the lowest id and inserts one when the
    // table is empty. It logs the rates before and after, with zeros written for a missing row.
    for (const char* statement : {kSaveUserRights, kSaveDiscountRates})
        c.executeScript(QString::fromUtf8(statement));
    // PostgreSQL gives EXECUTE on a new function to PUBLIC by default. Revoking it leaves the
    // function callable only by roles granted it elsewhere. The argument types must match the
    // created signature exactly, or the REVOKE names no function and fails.
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION inventory.qx_save_user_rights(text, text, text[], integer[]) "
                                   "FROM PUBLIC"));
    // Same revoke for the discount-rates function; its four double precision arguments must stay
    // in step with kSaveDiscountRates if that signature changes.
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION inventory.qx_save_discount_rates(text, text, double precision, "
                                   "double precision, double precision, double precision) FROM PUBLIC"));
}

namespace {

// Registers applyGuardedSettings under number 6530, after the unit-dose and correction indexes
// (6521, 6522) and before the user-log function (6531).
const MigrationRegistration guardedSettingsMigration{
    {6530, QStringLiteral("The rights and the discount rates written through the server's functions"),
     applyGuardedSettings}};

} // namespace
} // namespace qx::hospitaldb
