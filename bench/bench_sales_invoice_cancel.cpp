// Cost of a sales invoice's cancellation: 30 sold lines taken back on the stock card with their
// discounts and the invoice marked cancelled, in one transaction; statements and milliseconds per
// cancellation, on SQLite and (when QUILLAX_TEST_PG is set) PostgreSQL. A cancellation costing more
// than 1.2 statements a line plus a few for the invoice, or more than one commit, fails the run.
#include "BenchSupport.h"
#include "Builders.h"
#include "EngineProbes.h"
#include "TestDatabase.h"
#include "cash/SalesInvoiceCancel.h"
#include "charging/StockCard.h"
#include "suite/DrugCatalogComponent.h"

#include <QElapsedTimer>

using namespace qx;

namespace {

constexpr int kLines = 30, kInvoices = 20;
// Statements a cancellation may spend besides its lines: the customer, the clock, the invoice's
// mark, the transaction.
constexpr double kInvoiceStatements = 14;

QString benchItem(int i) { return QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')); }
QString benchInvoice(int n) { return QStringLiteral("SI%1").arg(n + 1, 6, 10, QLatin1Char('0')); }

// A stand-alone sale as its save posts it: each line 2 at 10.00 less 2.00, the invoice recorded.
QVector<SalesInvoiceLine> sell(Connection& c, const QString& invoice) {
    std::vector<StockCardValues> sold;
    QVector<SalesInvoiceLine> lines;
    for (int i = 0; i < kLines; ++i) {
        StockCardValues v;
        v.summaryCode = v.revenueId = QStringLiteral("PH");
        v.idNum = QStringLiteral("CS000777");
        v.itemId = benchItem(i);
        v.transDate = QStringLiteral("12/01/2026 09:00:00");
        v.refNum = invoice;
        v.quantity = v.quantityRec = 2;
        v.amount = 18;
        v.userId = QStringLiteral("E0001");
        v.locationId = QStringLiteral("20");
        v.inOut = QStringLiteral("O");
        v.discount = 2;
        v.netAmount = 18;
        v.cashIdNum = v.idNum;
        sold.push_back(v);
        lines.push_back({benchItem(i), 2, 18, QStringLiteral("20"), 2});
    }
    Transaction tx(c);
    Drug_AddStockCards(c, sold);
    c.callProcedure(QStringLiteral("sp_Inv_SI_Save"), {{QStringLiteral("@SINumber"), invoice},
                                                       {QStringLiteral("@Payee"), QStringLiteral("ANA REYES")},
                                                       {QStringLiteral("@Total"), 18.0 * kLines},
                                                       {QStringLiteral("@Discount"), 2.0 * kLines},
                                                       {QStringLiteral("@EmployeeCode"), QStringLiteral("E0001")}});
    tx.commit();
    return lines;
}

bool run(Engine engine, const char* name) {
    test::TestDatabase tdb(engine);
    Connection& c = tdb.connection();
    for (int i = 0; i < kLines; ++i)
        test::addItem(c, {.itemId = benchItem(i), .genericId = QStringLiteral("G") + benchItem(i), .onHand = 1e6});
    QVector<QVector<SalesInvoiceLine>> invoices;
    for (int n = 0; n < kInvoices; ++n)
        invoices << sell(c, benchInvoice(n));
    auto drug = std::make_shared<suite::DrugCatalogComponent>([&c] { return &c; });
    drug->InitConnect(c.connectionString());
    const SalesInvoiceCanceller by{QStringLiteral("E0002"), QStringLiteral("20"), 1};

    double ms = 0;
    qint64 statements = 0;
    const qint64 writes = test::writeCommitsOf(c, [&] {
        for (int n = 0; n < kInvoices; ++n) {
            const qint64 before = c.statementCount();
            QElapsedTimer timer;
            timer.start();
            CancelSalesInvoice(c, drug->Drug(), benchInvoice(n), invoices[n], by);
            ms += double(timer.nsecsElapsed()) / 1e6;
            statements += c.statementCount() - before;
        }
    });
    // Every reversal line carries the customer and minus its line's discount.
    const qint64 reversed =
        c.query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE Quantity = -2 AND Discount = -2 AND CashIDnum = 'CS000777'"))
            .value(0)
            .toLongLong();
    const qint64 cancelled =
        c.query(QStringLiteral("SELECT COUNT(*) FROM tbInvSalesInvoice WHERE Cancelled = 1")).value(0).toLongLong();
    return bench::printSaveCost(name, "30-line invoice cancelled",
                                {.lines = kLines,
                                 .statements = double(statements) / kInvoices,
                                 .commits = double(writes) / kInvoices,
                                 .ms = ms / kInvoices,
                                 .posted = reversed == qint64(kLines) * kInvoices && cancelled == kInvoices},
                                kInvoiceStatements);
}

} // namespace

int main(int argc, char** argv) {
    bench::printSaveCostHeader();
    return bench::runWindowBench(argc, argv, run);
}
