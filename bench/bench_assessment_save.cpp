// Cost of a cash assessment's save on the assessment window: 39 lines (number claim, the
// assessment lines with their marks, staging, user log; one transaction), statements and
// milliseconds per save, on SQLite and (when QUILLAX_TEST_PG is set) PostgreSQL. A save costing
// more than 1.2 statements a line plus a few for the number, or more than one commit, fails the run.
#include "BenchSupport.h"
#include "Builders.h"
#include "EngineProbes.h"
#include "TestDatabase.h"
#include "cash/frmCashEntry.h"
#include "platform/FlexGrid.h"
#include "shell/ScriptedSuite.h"
#include "shell/Session.h"

#include <QElapsedTimer>
#include <QLineEdit>

using namespace qx;

namespace {

constexpr int kLines = 39, kSaves = 20;
// Statements a save may spend besides its lines: switches, claim, staging cleared, user log, transaction.
constexpr double kSaveStatements = 14;

QString benchItem(int i) { return QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')); }

void fill(frmCashEntry& w) {
    FlexGrid* g = w.grdItemList;
    if (g->rows() <= kLines)
        g->setRows(kLines + 1);
    for (int row = 1; row <= kLines; ++row) {
        g->setTextMatrix(row, frmCashEntry::colCode, benchItem(row - 1));
        g->setTextMatrix(row, frmCashEntry::colDescription, QStringLiteral("ITEM ") + benchItem(row - 1));
        g->setTextMatrix(row, frmCashEntry::colQuantity, QStringLiteral("2"));
        g->setTextMatrix(row, frmCashEntry::colUnitPrice, QStringLiteral("12.50"));
        g->setTextMatrix(row, frmCashEntry::colPriceBase, QStringLiteral("12.50"));
        g->setTextMatrix(row, frmCashEntry::colGross, QStringLiteral("25.00"));
        g->setTextMatrix(row, frmCashEntry::colAmount, QStringLiteral("25.00"));
        g->setTextMatrix(row, frmCashEntry::colMDRP, QStringLiteral("0"));
    }
    w.txtPatName->setText(QStringLiteral("JUAN DELA CRUZ"));
}

bool run(Engine engine, const char* name) {
    test::TestDatabase database(engine);
    Connection& c = database.connection();
    for (int i = 0; i < kLines; ++i)
        test::addItem(c, {.itemId = benchItem(i), .genericId = QStringLiteral("G") + benchItem(i), .onHand = 1e6});
    c.execute(QStringLiteral("UPDATE billing.tbAssessmentNum SET assessmentnum = 1 WHERE id = 1"));
    auto login = std::make_shared<test::ScriptedCurrentUser>(c);
    login->ShowMain();
    gComponents.gCurrentUser = login;
    gEmployeeCode = QStringLiteral("E0001");
    double ms = 0;
    qint64 statements = 0;
    const qint64 writes = test::writeCommitsOf(c, [&] {
        frmCashEntry window;
        window.show();
        for (int s = 0; s < kSaves; ++s) {
            fill(window);
            const qint64 before = c.statementCount();
            QElapsedTimer timer;
            timer.start();
            window.cmdSave_Click();
            ms += double(timer.nsecsElapsed()) / 1e6;
            statements += c.statementCount() - before;
        }
    });
    const qint64 saved = c.query(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")).value(0).toLongLong();
    gComponents.gCurrentUser.reset();
    return bench::printSaveCost(name, "39-line assessment",
                                {.lines = kLines,
                                 .statements = double(statements) / kSaves,
                                 .commits = double(writes) / kSaves,
                                 .ms = ms / kSaves,
                                 .posted = saved == qint64(kLines) * kSaves},
                                kSaveStatements);
}

} // namespace

int main(int argc, char** argv) {
    bench::printSaveCostHeader();
    return bench::runWindowBench(argc, argv, run);
}
