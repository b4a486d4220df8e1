// Cost of a receipt replacement's save: a paid receipt of 15 lines taken back and 15 items issued
// in its place under its number (30 stock-card lines; one transaction), statements and
// milliseconds per save, on SQLite and (when QUILLAX_TEST_PG is set) PostgreSQL. A save costing
// more than 1.2 statements a line plus a few for the save, or more than one commit, fails the run.
#include "BenchSupport.h"
#include "Builders.h"
#include "EngineProbes.h"
#include "SaveBenchSession.h"
#include "TestDatabase.h"
#include "cash/frmCashReplace.h"
#include "platform/FlexGrid.h"
#include "shell/ScriptedSuite.h"
#include "shell/Session.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogComponent.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

using namespace qx;

namespace {

constexpr int kReceiptLines = 15, kSaves = 20, kLines = 2 * kReceiptLines;
// Statements a save may spend besides its lines: the replaced check, clock, transaction.
constexpr double kSaveStatements = 14;

QString benchItem(int i) { return QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')); }
QString benchReceipt(int save) { return QStringLiteral("OR-%1").arg(save + 1, 4, 10, QLatin1Char('0')); }

void fillReplacements(frmCashReplace& w) {
    FlexGrid* g = w.flexMSEntry;
    if (g->rows() <= kReceiptLines)
        g->setRows(kReceiptLines + 1);
    for (int row = 1; row <= kReceiptLines; ++row) {
        const auto set = [&](int col, const QString& text) { g->setTextMatrix(row, col, text); };
        set(frmCashReplace::colCode, benchItem(kReceiptLines + row - 1));
        set(frmCashReplace::colDescription, QStringLiteral("ITEM ") + benchItem(kReceiptLines + row - 1));
        set(frmCashReplace::colUnitPrice, QStringLiteral("5.00"));
        set(frmCashReplace::colQuantity, QStringLiteral("2"));
        set(frmCashReplace::colStock, QStringLiteral("1000000"));
        set(frmCashReplace::colAmount, QStringLiteral("10.00"));
    }
    w.lblTotal->setText(QStringLiteral("150.00"));
    w.lblTotalReplace->setText(QStringLiteral("150.00"));
}

bool run(Engine engine, const char* name) {
    test::TestDatabase tdb(engine);
    Connection& c = tdb.connection();
    for (int i = 0; i < 2 * kReceiptLines; ++i)
        test::addItem(c, {.itemId = benchItem(i), .genericId = QStringLiteral("G") + benchItem(i), .onHand = 1e6,
                          .priceOut = 5});
    QStringList paid;
    for (int i = 0; i < kReceiptLines; ++i)
        paid << benchItem(i);
    for (int s = 0; s < kSaves; ++s)
        bench::addPaidReceipt(c, benchReceipt(s), QStringLiteral("PH%1").arg(s, 6, 10, QLatin1Char('0')), paid);
    const bench::SaveBenchSession session(c);
    frmShift::Default().setShift(1);

    int saved = 0;
    double ms = 0;
    qint64 statements = 0;
    const qint64 writes = test::writeCommitsOf(c, [&] {
        for (int s = 0; s < kSaves; ++s) {
            frmCashReplace window;
            window.txtORNumber->setText(benchReceipt(s));
            window.cmdORNumber_Click();
            fillReplacements(window);
            const qint64 before = c.statementCount();
            QElapsedTimer timer;
            timer.start();
            saved += window.SaveEntry() ? 1 : 0;
            ms += double(timer.nsecsElapsed()) / 1e6;
            statements += c.statementCount() - before;
        }
    });
    const qint64 posted = c.query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).value(0).toLongLong();
    return bench::printSaveCost(name, "15 lines back, 15 issued",
                                {.lines = kLines,
                                 .statements = double(statements) / kSaves,
                                 .commits = double(writes) / kSaves,
                                 .ms = ms / kSaves,
                                 .posted = saved == kSaves && posted == qint64(kLines) * kSaves},
                                kSaveStatements);
}

} // namespace

int main(int argc, char** argv) {
    bench::printSaveCostHeader();
    return bench::runWindowBench(argc, argv, run);
}
