/*
 * Reverses a sales invoice's item lines on the stock card and, for a full cancellation, marks the
 * invoice cancelled through a stored procedure. salesInvoiceReversal builds one 24-argument issue
 * line per sold line, with quantity and amount negated. ReverseSalesInvoiceLines looks up the
 * sale's customer, builds every reversal and discount mark, then appends and marks them inside one
 * transaction. CancelSalesInvoice opens its own transaction first and commits only after both the
 * reversal and the procedure call have succeeded.
 */
#include "cash/SalesInvoiceCancel.h"

#include "charging/StockCard.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "hospitaldb/StockCardKinds.h"
#include "platform/Values.h"

namespace qx {

namespace {

// The issue line that takes one sold line back, as the drug component takes it.
DrugCatalog::StockCardArgs salesInvoiceReversal(const QString& transDate, const QString& invoice,
                                                const SalesInvoiceLine& line, const SalesInvoiceCanceller& by) {
    // A location of blanks counts as empty, so such a line posts to the canceller's fallback
    // location.
    const QString location = Trim(line.locationId);
    DrugCatalog::StockCardArgs args;
    args.count = 24;
    args[1] = QString();
    args[2] = QStringLiteral("CASH");
    args[3] = line.itemId;
    args[4] = transDate;
    args[5] = invoice;
    // Both quantity slots carry the negated count: a line that sold 5 posts -5 in each.
    args[6] = qint16(-line.quantity);
    args[7] = qint16(-line.quantity);
    // The amount is negated too, so a 120.50 line posts -120.50 and the line's stock-card total
    // nets to zero.
    args[8] = -line.amount;
    args[9] = by.employeeCode;
    args[10] = QString();
    args[11] = QString();
    args[12] = location.isEmpty() ? by.fallbackLocationId : location;
    args[13] = QString();
    args[14] = QStringLiteral("OPD");
    args[15] = by.shift;
    args[16] = QStringLiteral("PH");
    args[17] = QStringLiteral("PH");
    args[18] = QString();
    args[19] = QStringLiteral("D");
    args[20] = QString();
    args[21] = QString();
    args[22] = QStringLiteral("O");
    args[23] = qint16(0);
    args[24] = qint16(1);
    return args;
}

} // namespace

void ReverseSalesInvoiceLines(Connection& con, DrugCatalog::Drug& drug, const QString& invoice,
                              const QVector<SalesInvoiceLine>& lines, const SalesInvoiceCanceller& by) {
    // The customer comes from the lowest-id positive PH row of the invoice that names one, so a
    // later reversal row is never taken for the sale.
    const Recordset sold = con.query(QStringLiteral("SELECT CashIDnum, CashName FROM tbInvStockCard WHERE RefNum = ? "
                                                    "AND SummaryCode = 'PH' AND Quantity > 0 AND CashIDnum IS NOT NULL "
                                                    "ORDER BY id LIMIT 1"),
                                     {invoice});
    // The reversal is the sale's customer's, as the sale's own lines are.
    const QString cashId = sold.isEmpty() ? hospitaldb::kCashCustomerId : sold.text(QStringLiteral("CashIDnum"));
    // With no such row, the reversal goes to the generic cash customer with an empty name.
    const QString cashName = sold.isEmpty() ? QString() : sold.text(QStringLiteral("CashName"));
    // The reversal's lines carry the server's moment of the cancellation.
    const QString now = Format(con.serverNow(), QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    // The reversals and marks are built before the transaction opens, so a failure while building
    // them writes nothing.
    QVector<DrugCatalog::StockCardArgs> reversals;
    QVector<PostedLineMark> marks;
    for (const SalesInvoiceLine& line : lines) {
        reversals << salesInvoiceReversal(now, invoice, line, by);
        // Each mark takes the line's discount back with the opposite sign, keyed by the trimmed
        // item code.
        marks.push_back({Trim(line.itemId), -line.discount});
    }
    Transaction tx(con);
    drug.AppendStockCards(reversals);
    MarkCashLines(con, invoice, cashId, cashName, marks);
    tx.commit();
}

void CancelSalesInvoice(Connection& con, DrugCatalog::Drug& drug, const QString& invoice,
                        const QVector<SalesInvoiceLine>& lines, const SalesInvoiceCanceller& by) {
    // The outer transaction covers the reversal and the cancellation procedure; if the procedure
    // throws, the commit below is never reached.
    Transaction tx(con);
    ReverseSalesInvoiceLines(con, drug, invoice, lines, by);
    con.callProcedure(QStringLiteral("sp_Inv_SI_Cancel"),
                      {{QStringLiteral("@SINumber"), invoice}, {QStringLiteral("@CancelledBy"), by.employeeCode}});
    tx.commit();
}

} // namespace qx
