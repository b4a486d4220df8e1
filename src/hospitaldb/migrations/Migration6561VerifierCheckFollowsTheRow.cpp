// The check made at COMMIT of a verifier a workstation stamped read the line back by its id: a
// transaction that stamped a verifier and then moved the line to another id (or removed it) left
// the check nothing to read, and the stamp passed without an approval. A line no longer under its
// id is checked on the verifier the stamp wrote.
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

// As before (a verifier needs an approval the transaction used; a unit-dose charge of a closed bill
// needs a verifier), on the line read back by its id, or on the line as written when the same
// transaction moved it away.
const char* const kVerifierCheck = R"sql(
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
  IF NOT FOUND THEN
    SELECT upper(btrim(COALESCE(NEW.VerifyID, ''))) AS Verifier, btrim(COALESCE(NEW.ClinicID, '')) AS Clinic,
           NEW.SummaryCode AS SummaryCode, btrim(COALESCE(NEW.IdNum, '')) AS Admission
      INTO line;
  END IF;
  IF TG_OP = 'INSERT' AND line.Clinic = 'UD' AND line.SummaryCode = 'PH' AND line.Verifier = ''
     AND EXISTS (SELECT 1 FROM patient_data.tbPatient p WHERE p.IDNum = line.Admission AND p.BillingDate IS NOT NULL) THEN
    RAISE EXCEPTION 'No supervisor''s approval.' USING ERRCODE = '%1';
  END IF;
  IF TG_OP = 'UPDATE' AND OLD.VerifyID IS NOT DISTINCT FROM NEW.VerifyID AND OLD.id IS NOT DISTINCT FROM NEW.id THEN
    RETURN NULL;
  END IF;
  IF line.Verifier <> '' AND NOT EXISTS (SELECT 1 FROM password.qxApprovalUses u
                                         WHERE u.TxID = txid_current() AND u.EmployeeID = line.Verifier) THEN
    RAISE EXCEPTION 'No supervisor''s approval.' USING ERRCODE = '%1';
  END IF;
  RETURN NULL;
END
$fn$)sql";

void applyVerifierCheckFollowsTheRow(Connection& c) {
    if (c.isSQLite())
        return;
    c.executeScript(QString::fromUtf8(kVerifierCheck).arg(QLatin1String(kApprovalEndedState)));
    c.executeScript(QStringLiteral("REVOKE ALL ON FUNCTION inventory.qx_check_stock_card_verifier() FROM PUBLIC"));
}

const MigrationRegistration verifierCheckFollowsTheRowMigration{
    {6561, QStringLiteral("A verifier stamped and then moved to another line's id is checked all the same"),
     applyVerifierCheckFollowsTheRow}};

} // namespace
} // namespace qx::hospitaldb
