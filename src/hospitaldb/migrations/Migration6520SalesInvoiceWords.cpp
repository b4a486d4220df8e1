// The words of the sales invoices' numbers and payees were kept beside each invoice for its search;
// the engines' own substring indexes serve it since (migration 6553, which drops what this made).
#include "SchemaIndexes.h"

namespace qx::hospitaldb {
namespace {

void applySalesInvoiceWords(Connection&) {}

const MigrationRegistration salesInvoiceWordsMigration{
    {6520, QStringLiteral("Words of the sales invoices' numbers and payees (replaced by substring indexes)"),
     applySalesInvoiceWords}};

} // namespace
} // namespace qx::hospitaldb
