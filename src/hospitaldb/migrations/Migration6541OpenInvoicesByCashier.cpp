// A cashier's open sales invoices are listed newest number first up to the cash lists' reach,
// read in that order from an index instead of sorting every invoice of every year.
#include "components/Connection.h"
#include "hospitaldb/Schema.h"

namespace qx::hospitaldb {
namespace {

void applyOpenInvoicesByCashier(Connection& c) {
    createIndex(c, QString(), QStringLiteral("tbInvSalesInvoice"), QStringLiteral("ix_tbInvSalesInvoice_EmployeeNumber"),
                QStringLiteral("EmployeeCode, Cancelled, SINumber"));
    c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ix_tbInvSalesInvoice_Employee"));
}

const MigrationRegistration openInvoicesByCashierMigration{
    {6541, QStringLiteral("A cashier's open sales invoices by number"), applyOpenInvoicesByCashier}};

} // namespace
} // namespace qx::hospitaldb
