// The sales-invoice search finds its text anywhere in an open invoice's number or payee through the
// engines' own substring indexes (PostgreSQL's trigram indexes, SQLite's full-text table with its
// trigram tokenizer) instead of the words kept beside each invoice, which found only the start of
// a word.
#include "SchemaIndexes.h"

namespace qx::hospitaldb {
namespace {

// The text columns of the invoices, as the embedded search table keeps them.
const char* const kSqliteSearchTable = R"sql(
CREATE VIRTUAL TABLE IF NOT EXISTS tbInvSalesInvoiceSearch USING fts5(
    SINumber, Payee, content='tbInvSalesInvoice', content_rowid='id', tokenize='trigram')
)sql";

const char* const kSqliteSearchTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS tbInvSalesInvoice_SearchInsert AFTER INSERT ON tbInvSalesInvoice BEGIN "
    "INSERT INTO tbInvSalesInvoiceSearch (rowid, SINumber, Payee) VALUES (new.id, new.SINumber, new.Payee); END",
    "CREATE TRIGGER IF NOT EXISTS tbInvSalesInvoice_SearchDelete AFTER DELETE ON tbInvSalesInvoice BEGIN "
    "INSERT INTO tbInvSalesInvoiceSearch (tbInvSalesInvoiceSearch, rowid, SINumber, Payee) "
    "VALUES ('delete', old.id, old.SINumber, old.Payee); END",
    "CREATE TRIGGER IF NOT EXISTS tbInvSalesInvoice_SearchUpdate AFTER UPDATE OF SINumber, Payee ON tbInvSalesInvoice BEGIN "
    "INSERT INTO tbInvSalesInvoiceSearch (tbInvSalesInvoiceSearch, rowid, SINumber, Payee) "
    "VALUES ('delete', old.id, old.SINumber, old.Payee); "
    "INSERT INTO tbInvSalesInvoiceSearch (rowid, SINumber, Payee) VALUES (new.id, new.SINumber, new.Payee); END",
};

void applySalesInvoiceSubstringSearch(Connection& c) {
    if (c.isSQLite()) {
        c.executeScript(QString::fromLatin1(kSqliteSearchTable));
        for (const char* trigger : kSqliteSearchTriggers)
            c.executeScript(QString::fromLatin1(trigger));
        c.executeScript(QStringLiteral("INSERT INTO tbInvSalesInvoiceSearch (tbInvSalesInvoiceSearch) VALUES ('rebuild')"));
    } else {
        // A trusted extension: the databases' owner may add it.
        c.executeScript(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm WITH SCHEMA public"));
        // Each as the search writes its condition.
        c.executeScript(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_tbInvSalesInvoice_NumberTrigrams ON inventory.tbInvSalesInvoice "
                                       "USING gin (UPPER(SINumber) public.gin_trgm_ops)"));
        c.executeScript(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_tbInvSalesInvoice_PayeeTrigrams ON inventory.tbInvSalesInvoice "
                                       "USING gin (UPPER(COALESCE(Payee, '')) public.gin_trgm_ops)"));
    }
    c.executeScript(QStringLiteral("DROP TABLE IF EXISTS tbInvSalesInvoiceWord"));
}

const MigrationRegistration salesInvoiceSubstringSearchMigration{
    {6553, QStringLiteral("The sales invoices searched anywhere in their number or payee through substring indexes"),
     applySalesInvoiceSubstringSearch}};

} // namespace
} // namespace qx::hospitaldb
