// Unit dose charges a closed bill only once a supervisor approves, at every site: a unit-dose charge
// a workstation writes for an admission whose bill is closed must name a verifier by COMMIT, whose
// approval the same check then asks for. Other charges of a closed bill are the program's own rules
// to let through (a pharmacy's switch, a take-home prescription), and the server leaves them be.
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

const char* const kVerifierAndClosedBillCheck = R"sql(
CREATE OR REPLACE FUNCTION inventory.qx_check_stock_card_verifier() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$
DECLARE
  line record;
BEGIN
  IF pg_has_role(session_user, (SELECT c.relowner FROM pg_class c WHERE c.oid = TG_RELID), 'MEMBER') THEN
    RETURN NULL;
  END IF;
  SELECT upper(btrim(COALESCE(s.VerifyID, ''))) AS Verifier, btrim(COALESCE(s.ClinicID, '')) AS Clinic,
         s.SummaryCode, btrim(COALESCE(s.IdNum, '')) AS Admission
    INTO line FROM inventory.tbInvStockCard s WHERE s.id = NEW.id;
  IF TG_OP = 'INSERT' AND line.Clinic = 'UD' AND line.SummaryCode = 'PH' AND line.Verifier = ''
     AND EXISTS (SELECT 1 FROM patient_data.tbPatient p WHERE p.IDNum = line.Admission AND p.BillingDate IS NOT NULL) THEN
    RAISE EXCEPTION 'No supervisor''s approval.' USING ERRCODE = '%1';
  END IF;
  IF TG_OP = 'UPDATE' AND OLD.VerifyID IS NOT DISTINCT FROM NEW.VerifyID THEN
    RETURN NULL;
  END IF;
  IF line.Verifier <> '' AND NOT EXISTS (SELECT 1 FROM password.qxApprovalUses u
                                         WHERE u.TxID = txid_current() AND u.EmployeeID = line.Verifier) THEN
    RAISE EXCEPTION 'No supervisor''s approval.' USING ERRCODE = '%1';
  END IF;
  RETURN NULL;
END
$fn$)sql";

void applyClosedBillUnitDose(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kVerifierAndClosedBillCheck).arg(QLatin1String(kApprovalEndedState)));
}

const MigrationRegistration closedBillUnitDoseMigration{
    {6535, QStringLiteral("A unit-dose charge of a closed bill names a supervisor whose approval the server checked"),
     applyClosedBillUnitDose}};

} // namespace
} // namespace qx::hospitaldb
