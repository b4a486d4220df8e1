#pragma once
// What the database benches share: the checkout as the program folder, seeded drugs, the timing
// of a catalogue report from its request to its first page, and the run on each engine.
#include "ScriptedPlatform.h"
#include "SourceTree.h"
#include "TestDatabase.h"
#include "charging/ReportOpeners.h"
#include "charging/frmView.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/StartupTuning.h"
#include "platform/report/Report.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/StockCardVolume.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace qx::bench {

// The program folder is the checkout, so that the shipped report files are found.
class CheckoutFolders : public Folders {
public:
    QString programFolder() override { return test::sourcePath(QString()); }
    QString documentsFolder() override { return QDir::tempPath(); }
};

inline void installCheckoutFolders() {
    PlatformServices services;
    services.folders = std::make_shared<CheckoutFolders>();
    installPlatformServices(services);
}

// Drugs D0000, D0001, ... of one strength.
inline void seedDrugs(Connection& c, int count) {
    for (int i = 0; i < count; ++i)
        c.execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) VALUES (?, ?, '500 MG TABLET')"),
                  {QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("DRUG %1").arg(i, 4, 10, QLatin1Char('0'))});
}

using test::insertNumbered;

// Earlier charge slips of many patients over items B000, B001, ... (`items` of them, catalogued
// when missing): `lines` stock-card lines of location 20, ten a slip and forty a patient, dated
// `when`, each shaped as the charge screens post a line.
inline void seedStockCardHistory(Connection& c, int lines, int items, const QDateTime& when) {
    const QString item = QStringLiteral("'B' || ") + test::zeroPaddedSql(c, QStringLiteral("i % %1").arg(items), 3);
    suite::DrugCatalogComponent drug([&c] { return &c; });
    drug.InitConnect(c.connectionString());
    Transaction tx(c);
    insertNumbered(c, items,
                   QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) SELECT %1, 'ITEM ' || i, "
                                  "'500 MG TABLET' FROM n "
                                  "WHERE NOT EXISTS (SELECT 1 FROM tbInvMaster m WHERE m.ItemID = %1)")
                       .arg(item));
    test::postCopies(c, drug.Drug(),
                     {.hospNum = QStringLiteral("H0"), .idNum = QStringLiteral("100000"),
                      .itemId = QStringLiteral("B000"), .when = when, .slip = QStringLiteral("H0"), .quantity = 1,
                      .amount = 12.5},
                     lines,
                     {{QStringLiteral("RefNum"), QStringLiteral("'H' || (i / 10)"), {}},
                      {QStringLiteral("ItemID"), item, {}},
                      {QStringLiteral("IdNum"), QStringLiteral("'' || (100000 + i / 40)"), {}},
                      {QStringLiteral("HospNum"), QStringLiteral("'H' || (i / 40)"), {}}});
    tx.commit();
    if (!c.isSQLite())
        c.executeScript(QStringLiteral("ANALYZE tbInvStockCard"));
}

// Milliseconds from the request of a catalogue code to its first page laid out.
inline double requestToFirstPage(Connection& c, qint16 code, frmView& window) {
    QElapsedTimer timer;
    timer.start();
    OpenedReport opened = FindReportOpener(code)->open(window);
    opened.report->setConnection(&c);
    const QString firstPage = opened.report->document().pageText(0);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (firstPage.isEmpty())
        std::printf("code %d: no page laid out\n", code);
    return ms;
}

// The median of five runs of `measure`, printed after `label` against the limit; true when under it.
inline bool medianOfFiveUnder(double limitMs, const QString& label, const std::function<double()>& measure) {
    QList<double> times;
    for (int run = 0; run < 5; ++run)
        times << measure();
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%s %10.1f ms (median of 5; first %.1f ms)  %s\n", qPrintable(label), median, times.first(),
                median < limitMs ? "ok" : qPrintable(QStringLiteral("SLOWER THAN %1 ms").arg(limitMs)));
    return median < limitMs;
}

// Runs the bench on SQLite and, when QUILLAX_TEST_PG names a server, on PostgreSQL; true when
// every run was fast enough.
inline bool runOnEachEngine(const std::function<bool(Engine, const char*)>& run) {
    bool fast = run(Engine::SQLite, "SQLite");
    if (test::TestDatabase::postgresAvailable())
        fast = run(Engine::PostgreSQL, "PostgreSQL") && fast;
    else
        std::printf("PostgreSQL skipped: QUILLAX_TEST_PG is not set\n");
    return fast;
}

// A receipt paid by ANA REYES: one line of each item, 2 at 5.00, under the assessment number.
inline void addPaidReceipt(Connection& c, const QString& receipt, const QString& assessment, const QStringList& items) {
    for (const QString& item : items)
        c.execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, RevenueID, ItemID, Name, Quantity, "
                                 "UnitPrice, Amount, ORNumber, IDNum, HospNum, DoctorID, TransDate) "
                                 "VALUES (?, 'PH', ?, 'ANA REYES', 2, 5, 10, ?, 'CASH', 'H77', 'D5', ?)"),
                  {assessment, item, receipt, QDateTime(QDate(2026, 12, 1), QTime(9, 0))});
}

// The goal of every save bench: at most 1.2 statements a line plus `perSave` statements for the
// save's number, log and transaction, and one commit a save.
struct SaveCost {
    int lines = 0;           // lines a save posts
    double statements = 0;   // per save
    double commits = 0;      // per save
    double ms = 0;           // per save
    bool posted = false;     // every line of every save was written
};
inline void printSaveCostHeader() {
    std::printf("%-11s %-30s %10s %10s %8s %10s\n", "engine", "per", "stmts", "stmts/line", "commits", "ms");
}
// Prints one row and gives whether the save met the goal.
inline bool printSaveCost(const char* engine, const char* what, const SaveCost& cost, double perSave) {
    const bool lean = cost.posted && cost.statements <= 1.2 * cost.lines + perSave && cost.commits == 1;
    std::printf("%-11s %-30s %10.1f %10.2f %8.1f %10.1f  %s\n", engine, what, cost.statements,
                cost.statements / cost.lines, cost.commits, cost.ms,
                lean ? "ok" : cost.posted ? "TOO MANY STATEMENTS OR COMMITS" : "LINES NOT POSTED");
    return lean;
}

// The whole of a bench's main: offscreen widgets and the scripted platform services, then `run`
// on each engine; exits 1 when a run was too slow.
inline int runWindowBench(int argc, char** argv, const std::function<bool(Engine, const char*)>& run) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tuneProcessAtStartup();  // as the program starts
    QApplication app(argc, argv);
    ScriptedPlatform platform;
    return runOnEachEngine(run) ? 0 : 1;
}

} // namespace qx::bench
