// Cost of serving a request screen: 30 pending nursing requests served under one charge slip
// (the requests held, claim, stock-card lines, served marks, over-stock log, supervisor, user log;
// one transaction), statements and milliseconds per save, on SQLite and (when QUILLAX_TEST_PG is
// set) PostgreSQL. A save costing more than 1.2 statements a line plus a few for the slip, or more
// than one commit, fails the run.
#include "BenchSupport.h"
#include "Builders.h"
#include "EngineProbes.h"
#include "SaveBenchSession.h"
#include "TestDatabase.h"
#include "platform/FlexGrid.h"
#include "requests/serving/RequestServing.h"
#include "shell/ScriptedSuite.h"
#include "shell/Session.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>

using namespace qx;

namespace {

// Each of the 20 saves serves 30 lines, and run seeds 20 × 30 = 600 pending requests, so every
// save has a set of its own.
constexpr int kLines = 30, kSaves = 20;
// Statements a save may spend besides its lines: claim, advance, requests held, user log, transaction.
constexpr double kSlipStatements = 14;

// Zero-padded to three digits, e.g. i = 7 gives "B007"; the seeded items, the grid's codes and the
// requested codes all come from it, so they match.
QString benchItem(int i) { return QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')); }
QString benchRequest(int save, int line) { return QStringLiteral("RQ%1-%2").arg(save).arg(line); }

// Owns the grid, doctor field and labels that the screen reaches through the pointers set in the
// constructor, so an instance must stay in place while the screen is used; a copy's screen would
// still point at the original's widgets.
struct ServingGrid {
    FlexGrid grid;
    QLineEdit doctor;
    std::array<QLabel, 11> labels;
    RequestServingScreen screen;

    ServingGrid() {
        // Row 0 is the header, and fill writes data rows 1 to kLines, so the grid needs kLines + 1
        // rows.
        grid.setCols(32);
        grid.setRows(kLines + 1);
        doctor.setText(QStringLiteral("D001"));
        screen.module = QStringLiteral("benchRequestServing");
        screen.grid = &grid;
        screen.doctorCode = &doctor;
        // Each of the 11 labels goes into the banner slot with the same index.
        for (size_t i = 0; i < labels.size(); ++i)
            screen.banner[i] = &labels[i];
        // All 20 saves go to the same patient, admission and target location; only the grid rows
        // change between saves.
        screen.hospNum = QStringLiteral("H000001");
        screen.idNum = QStringLiteral("1001");
        screen.room = QStringLiteral("301");
        screen.targetLocation = QStringLiteral("186");
        screen.inOut = QStringLiteral("I");
    }
    // Rewrites every column the rows carry for this save, including an empty posted column, so
    // nothing from the previous save's rows is left. Only row 1 gets the over-stock choice.
    void fill(int save) {
        for (int row = 1; row <= kLines; ++row) {
            // Captures row by reference, so each call writes to the row of the current loop pass.
            const auto set = [&](int col, const QString& text) { grid.setTextMatrix(row, col, text); };
            set(screen.rowColumns.code, benchItem(row - 1));
            set(screen.description, QStringLiteral("ITEM ") + benchItem(row - 1));
            set(screen.rowColumns.dosage, QStringLiteral("1 TAB Q4H"));
            set(screen.rowColumns.issued, QStringLiteral("2"));
            set(screen.stock, QStringLiteral("1000000"));
            set(screen.rowColumns.amount, QStringLiteral("25.00"));
            set(screen.requestNumber, benchRequest(save, row));
            set(screen.requestedCode, benchItem(row - 1));
            set(screen.overStockChoice, row == 1 ? QStringLiteral("Proceed with Transaction") : QString());
            set(screen.posted, QString());
        }
    }
};

// Each of the 30 items gets a million on hand, so stock never limits the lines served.
bool run(Engine engine, const char* name) {
    test::TestDatabase tdb(engine);
    Connection& c = tdb.connection();
    for (int i = 0; i < kLines; ++i)
        test::addItem(c, {.itemId = benchItem(i), .genericId = QStringLiteral("G") + benchItem(i), .onHand = 1e6});
    for (int s = 0; s < kSaves; ++s)
        for (int line = 1; line <= kLines; ++line)
            test::addPendingRequest(c, {.itemId = benchItem(line - 1), .requestNumber = benchRequest(s, line)});
    const bench::SaveBenchSession session(c);
    gLocationID = QStringLiteral("20");

    ServingGrid serving;
    int posted = 0;
    double ms = 0;
    qint64 statements = 0;
    // The whole loop runs inside writeCommitsOf, so writes counts commits across all 20 saves;
    // dividing by kSaves below gives commits per save.
    const qint64 writes = test::writeCommitsOf(c, [&] {
        for (int s = 0; s < kSaves; ++s) {
            serving.fill(s);
            // fill only touches the grid, so the difference taken after the call counts the save's
            // statements alone.
            const qint64 before = c.statementCount();
            QElapsedTimer timer;
            timer.start();
            // Adds up the lines each save reports as posted; with every save complete this reaches
            // 30 × 20 = 600.
            posted += SaveServedRequests(serving.screen, QStringLiteral("9001"), false,
                                         [](const QString& slip) { return QStringLiteral("Saved ") + slip; })
                          .postedLines;
            ms += double(timer.nsecsElapsed()) / 1e6;
            statements += c.statementCount() - before;
        }
    });
    // Per-save averages go to printSaveCost, with kSlipStatements as the allowance a save gets
    // besides its lines; posted is true only if all 600 lines were posted.
    const bool lean = bench::printSaveCost(name, "30-line request serving",
                                           {.lines = kLines,
                                            .statements = double(statements) / kSaves,
                                            .commits = double(writes) / kSaves,
                                            .ms = ms / kSaves,
                                            .posted = posted == kLines * kSaves},
                                           kSlipStatements);
    return lean;
}

} // namespace

// The header row is printed once; runWindowBench then calls run for each engine.
int main(int argc, char** argv) {
    bench::printSaveCostHeader();
    return bench::runWindowBench(argc, argv, run);
}
