// Cost of a credit advise's save: 30 receipt lines taken back (what is left of each re-read, the
// advise number, its lines; under pharmacy switch 23 also a credit memo and a stock-card credit a
// line; one transaction), statements and milliseconds per save, on SQLite and (when
// QUILLAX_TEST_PG is set) PostgreSQL. A save costing more than 1.2 statements a line plus a few
// for the save, or more than one commit, fails the run.
#include "BenchSupport.h"
#include "Builders.h"
#include "EngineProbes.h"
#include "TestDatabase.h"
#include "cash/CreditAdvisePosting.h"
#include "suite/DrugCatalogComponent.h"

#include <QElapsedTimer>

using namespace qx;

namespace {

constexpr int kLines = 30, kSaves = 20;
// Statements a save may spend besides its lines: switch, advise number, transaction.
constexpr double kSaveStatements = 14;

QString benchItem(int i) { return QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')); }
QString benchReceipt(int save) { return QStringLiteral("OR-%1").arg(save + 1, 4, 10, QLatin1Char('0')); }

bool runWith(Engine engine, const char* name, bool creditMemos) {
    test::TestDatabase tdb(engine);
    Connection& c = tdb.connection();
    c.execute(QStringLiteral("DELETE FROM tbPharmaSwitch WHERE IDKey = '23'"));
    c.execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('23', ?)"), {creditMemos ? 1 : 0});
    for (int i = 0; i < kLines; ++i)
        test::addItem(c, {.itemId = benchItem(i), .genericId = QStringLiteral("G") + benchItem(i), .onHand = 1e6});
    QStringList paid;
    for (int i = 0; i < kLines; ++i)
        paid << benchItem(i);
    for (int s = 0; s < kSaves; ++s)
        bench::addPaidReceipt(c, benchReceipt(s), QStringLiteral("PH%1").arg(s, 6, 10, QLatin1Char('0')), paid);
    auto drug = std::make_shared<suite::DrugCatalogComponent>([&c] { return &c; });
    drug->InitConnect(c.connectionString());

    int saved = 0;
    double ms = 0;
    qint64 statements = 0;
    const qint64 writes = test::writeCommitsOf(c, [&] {
        for (int s = 0; s < kSaves; ++s) {
            CreditAdvise advise{.payee = QStringLiteral("ANA REYES"), .user = QStringLiteral("E0001"), .shift = 1,
                                .lines = {}};
            for (int i = 0; i < kLines; ++i)
                advise.lines.push_back({.row = i + 1, .receipt = benchReceipt(s), .itemId = benchItem(i),
                                        .unitPrice = 5, .quantity = 1, .amount = 5, .location = QStringLiteral("20")});
            const qint64 before = c.statementCount();
            QElapsedTimer timer;
            timer.start();
            saved += PostCreditAdvise(c, drug->Drug(), advise).isEmpty() ? 0 : 1;
            ms += double(timer.nsecsElapsed()) / 1e6;
            statements += c.statementCount() - before;
        }
    });
    const qint64 posted =
        c.query(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashCreditAdvise")).value(0).toLongLong() +
        (creditMemos ? c.query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).value(0).toLongLong()
                     : qint64(kLines) * kSaves);
    return bench::printSaveCost(name, creditMemos ? "30-line advise, switch 23" : "30-line advise",
                                {.lines = kLines,
                                 .statements = double(statements) / kSaves,
                                 .commits = double(writes) / kSaves,
                                 .ms = ms / kSaves,
                                 .posted = saved == kSaves && posted == 2 * qint64(kLines) * kSaves},
                                kSaveStatements);
}

bool run(Engine engine, const char* name) {
    const bool plain = runWith(engine, name, false);
    return runWith(engine, name, true) && plain;
}

} // namespace

int main(int argc, char** argv) {
    bench::printSaveCostHeader();
    return bench::runWindowBench(argc, argv, run);
}
