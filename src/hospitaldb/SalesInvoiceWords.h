#pragma once
#include "components/Connection.h"

namespace qx::hospitaldb {

// The invoice search finds an invoice by the start of its number or of any word of its payee
// through the folded words kept beside each invoice; a search anywhere in the text would read
// every invoice of every year.

// Keeps the number and each word of the payee, folded by the server, under the invoice.
void addSalesInvoiceWords(Connection& c, const QString& number, const QString& payee);

} // namespace qx::hospitaldb
