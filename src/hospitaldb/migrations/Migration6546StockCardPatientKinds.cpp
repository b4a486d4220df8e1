// Each stock-card line keeps the patient kind it was posted for, which the stock ledger writes with
// the line from then on; the lines written before are given theirs from their documents here.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/StockCardKinds.h"

namespace qx::hospitaldb {
namespace {

const ColumnAdd kPatientKindColumn[] = {
    {"", "tbInvStockCard", "PatientKind", "TEXT"},
};

void applyStockCardPatientKinds(Connection& c) {
    addMissingColumns(c, kPatientKindColumn);
    setStockCardPatientKinds(c);
}

const MigrationRegistration stockCardPatientKindsMigration{
    {6546, QStringLiteral("The patient kind of each stock-card line"), applyStockCardPatientKinds}};

} // namespace
} // namespace qx::hospitaldb
