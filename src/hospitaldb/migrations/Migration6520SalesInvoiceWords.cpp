// The sales-invoice search reads the invoices whose number or payee's word starts with the typed
// text through an index of their words, instead of every invoice of every year.
#include "SchemaIndexes.h"
#include "hospitaldb/SalesInvoiceWords.h"

namespace qx::hospitaldb {
namespace {

void applySalesInvoiceWords(Connection& c) {
    ddl(c, QStringLiteral(R"(
CREATE TABLE IF NOT EXISTS tbInvSalesInvoiceWord (
    SINumber TEXT NOT NULL,
    Word TEXT NOT NULL
))"));
    createIndex(c, QString(), QStringLiteral("tbInvSalesInvoiceWord"), QStringLiteral("ux_tbInvSalesInvoiceWord_Word"),
                QStringLiteral("Word, SINumber"), true);
    const Recordset invoices = c.query(QStringLiteral("SELECT SINumber, COALESCE(Payee, '') AS Payee FROM tbInvSalesInvoice"));
    for (int row = 0; row < invoices.recordCount(); ++row)
        addSalesInvoiceWords(c, invoices.valueAt(row, QStringLiteral("SINumber")).toString(),
                             invoices.valueAt(row, QStringLiteral("Payee")).toString());
}

const MigrationRegistration salesInvoiceWordsMigration{
    {6520, QStringLiteral("Words of the sales invoices' numbers and payees"), applySalesInvoiceWords}};

} // namespace
} // namespace qx::hospitaldb
