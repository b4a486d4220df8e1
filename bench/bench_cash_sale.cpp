// Cost of a cash sale's save: a 30-line sale of 28 drug and 2 supply lines (five receipts),
// statements and milliseconds per sale, on SQLite and (when QUILLAX_TEST_PG is set) PostgreSQL.
// A sale costing more than 1.2 statements a line plus a few for the sale, or more than one commit,
// fails the run.
#include "BenchSupport.h"
#include "Builders.h"
#include "EngineProbes.h"
#include "TestDatabase.h"
#include "charging/CashReceipts.h"
#include "suite/TillNumbersCashNumbers.h"

#include <QElapsedTimer>

using namespace qx;

namespace {

constexpr int kSales = 40, kDrugLines = 28, kSupplyLines = 2, kLines = kDrugLines + kSupplyLines;
// Statements a sale may spend besides its lines: the receipts' claims, print rows cleared, transaction.
constexpr double kSaleStatements = 14;

bool run(Engine engine, const char* name) {
    test::TestDatabase tdb(engine);
    Connection& c = tdb.connection();
    CashSale sale;
    sale.patientName = QStringLiteral("CASH");
    sale.employeeCode = QStringLiteral("E0001");
    sale.hostId = QStringLiteral("BENCH");
    sale.reportDate = QStringLiteral("12/01/2026");
    sale.shift = 1;
    for (int i = 0; i < kLines; ++i) {
        const QString item = QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'));
        test::addItem(c, {.itemId = item, .genericId = QStringLiteral("G") + item, .onHand = 1e6});
        const QString cls = i < kDrugLines ? QStringLiteral("A") : QStringLiteral("S");
        c.execute(QStringLiteral("UPDATE tbInvMaster SET DrugClass = ? WHERE ItemID = ?"), {cls, item});
        sale.lines.push_back({item, QStringLiteral("ITEM ") + item, 2, 10, false, cls, QString(), QString(), QString()});
    }
    suite::TillNumbersCashNumbers numbers([&c] { return &c; });
    numbers.InitConnection(c.connectionString());

    int receipts = 0;
    qint64 statements = 0;
    QElapsedTimer timer;
    const qint64 writes = test::writeCommitsOf(c, [&] {
        const qint64 before = c.statementCount();
        timer.start();
        for (int s = 0; s < kSales; ++s)
            receipts += int(PostCashSale(c, numbers, sale).size());
        statements = c.statementCount() - before;
    });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const qint64 posted = c.query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).value(0).toLongLong();
    const QString what = QStringLiteral("30-line sale, %1 receipts").arg(double(receipts) / kSales);
    return bench::printSaveCost(name, qPrintable(what),
                                {.lines = kLines,
                                 .statements = double(statements) / kSales,
                                 .commits = double(writes) / kSales,
                                 .ms = ms / kSales,
                                 .posted = posted == qint64(kLines) * kSales},
                                kSaleStatements);
}

} // namespace

int main(int argc, char** argv) {
    bench::printSaveCostHeader();
    return bench::runWindowBench(argc, argv, run);
}
