// Cost of taking medicines back: a 30-line return and a 30-line correction on the in-patient
// return screen, and a station's 30-line return request posted (each: what is left of every issue
// re-read, the number, the credit lines, the screen's own statements; one transaction), statements
// and milliseconds per save, on SQLite and (when QUILLAX_TEST_PG is set) PostgreSQL. A save costing
// more than 1.2 statements a line plus a few for the save, or more than one commit, fails the run.
#include "BenchSupport.h"
#include "Builders.h"
#include "EngineProbes.h"
#include "SaveBenchSession.h"
#include "ScriptedPickers.h"
#include "TestDatabase.h"
#include "platform/FlexGrid.h"
#include "returns/ReturnScreen.h"
#include "returns/frmPostReturn.h"
#include "shell/ScriptedSuite.h"
#include "shell/Session.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/InpatientFilePatient.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <functional>

using namespace qx;

namespace {

constexpr int kLines = 30, kSaves = 20;
// Statements a save may spend besides its lines: number claim, print staging, late charges,
// remarks, the request's rest, transaction.
constexpr double kSaveStatements = 14;

QString benchItem(int i) { return QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')); }
// The slip the return screen's lines take back from, and the one a station's request does.
QString screenSlip(int save) { return QStringLiteral("CS%1").arg(save, 4, 10, QLatin1Char('0')); }
QString stationSlip(int save) { return QStringLiteral("CT%1").arg(save, 4, 10, QLatin1Char('0')); }
QString stationRequest(int save) { return QStringLiteral("SR%1").arg(save, 4, 10, QLatin1Char('0')); }

// Every item issued to admission 1001 under the slip, `quantity` at 5.00 each, as the charge
// screens post it.
void issue(DrugCatalog::Drug& drug, const QString& slip, double quantity) {
    QVector<DrugCatalog::StockCardArgs> lines;
    for (int i = 0; i < kLines; ++i) {
        DrugCatalog::StockCardArgs a;
        a.count = 25;
        a[1] = QStringLiteral("H000001");
        a[2] = QStringLiteral("1001");
        a[3] = benchItem(i);
        a[4] = QStringLiteral("01/05/2026 10:00:00");
        a[5] = slip;
        a[6] = quantity;
        a[7] = quantity;
        a[8] = 5 * quantity;
        a[9] = QStringLiteral("E0001");
        a[12] = QStringLiteral("20");
        a[15] = qint16(1);
        a[16] = QStringLiteral("PH");
        a[17] = QStringLiteral("PH");
        a[24] = qint16(1);
        lines.push_back(a);
    }
    drug.AppendStockCards(lines);
}

// The station's request rows, one a line, each returning 1.
void addStationRequest(Connection& c, int save) {
    for (int i = 0; i < kLines; ++i)
        c.execute(QStringLiteral("INSERT INTO tbPharmaCommunication (IdNum, HospNum, ItemID, ChargeSlip, CreditMemo, "
                                 "RevenueID, qtyi, qtyr, Amount, UserID, Remarks) "
                                 "VALUES ('1001', 'H000001', ?, ?, ?, 'PC', 1, 1, 5, 'N101', 'DISCONTINUED')"),
                  {benchItem(i), stationSlip(save), stationRequest(save)});
}

struct Measured {
    double ms = 0;
    qint64 statements = 0, commits = 0;
    int saved = 0;

    // The save behind the click, alone.
    void click(Connection& c, const std::function<void()>& save) {
        const qint64 before = c.statementCount();
        QElapsedTimer timer;
        timer.start();
        commits += test::writeCommitsOf(c, save);
        ms += double(timer.nsecsElapsed()) / 1e6;
        statements += c.statementCount() - before;
    }
};

// The return screen with admission 1001 found and every line taking 1 back from the save's slip.
void saveOnReturnScreen(Connection& c, qint16 mode, int save, Measured& m) {
    frmReturn form;
    form.setReturnOrAdjustment(mode);
    form.Form_Load();
    form.txtFind->setText(QStringLiteral("1001"));
    form.cmdFind_Click();
    FlexGrid& g = *form.flexMSEntry;
    if (g.rows() <= kLines)
        g.setRows(kLines + 1);
    for (int row = 1; row <= kLines; ++row) {
        g.setTextMatrix(row, ReturnScreen::colChargeSlip, screenSlip(save));
        g.setTextMatrix(row, ReturnScreen::colCode, benchItem(row - 1));
        g.setTextMatrix(row, ReturnScreen::colIssued, QStringLiteral("2"));
        g.setTextMatrix(row, ReturnScreen::colQuantity, QStringLiteral("1"));
        g.setTextMatrix(row, ReturnScreen::colAmount, QStringLiteral("5.00"));
        g.setTextMatrix(row, ReturnScreen::colActualAmount, QStringLiteral("5"));
    }
    form.txtDocCode->setText(QStringLiteral("D001"));
    form.txtRemarks->setText(QStringLiteral("EXPIRED"));
    m.click(c, [&form] { form.cmdSave_Click(); });
    m.saved += form.isEntrySaved ? 1 : 0;
}

void saveStationRequest(Connection& c, int save, Measured& m) {
    frmPostReturn form;
    form.HospNum = QStringLiteral("H000001");
    form.IDNum = QStringLiteral("1001");
    form.CMSlip = stationRequest(save);
    form.PatientName = QStringLiteral("DELA CRUZ, JUAN");
    form.Form_Load();
    form.txtRemarks->setText(QStringLiteral("DISCONTINUED"));
    m.click(c, [&form] { form.cmdSave_Click(); });
    m.saved += form.result() == QDialog::Accepted ? 1 : 0;
}

bool run(Engine engine, const char* name) {
    test::TestDatabase tdb(engine);
    Connection& c = tdb.connection();
    for (int i = 0; i < kLines; ++i)
        test::addItem(c, {.itemId = benchItem(i), .genericId = QStringLiteral("G") + benchItem(i), .onHand = 1e6});
    test::addAdmittedPatient(c);
    const bench::SaveBenchSession session(c);
    const auto& drug = session.drug;
    auto patient = std::make_shared<suite::InpatientFilePatient>([&c] { return &c; });
    patient->InitConnect(c.connectionString());
    gComponents.gPatient = patient;
    gComponents.gInpatientList = std::make_shared<test::PickedAdmission>();
    gLocationID = QStringLiteral("20");
    frmShift::Default().setShift(1);
    for (int s = 0; s < kSaves; ++s) {
        issue(drug->Drug(), screenSlip(s), 2);
        issue(drug->Drug(), stationSlip(s), 1);
        addStationRequest(c, s);
    }

    Measured returns, corrections, stations;
    for (int s = 0; s < kSaves; ++s)
        saveOnReturnScreen(c, ReturnScreen::kReturn, s, returns);
    for (int s = 0; s < kSaves; ++s)
        saveOnReturnScreen(c, ReturnScreen::kAdjustment, s, corrections);
    for (int s = 0; s < kSaves; ++s)
        saveStationRequest(c, s, stations);
    const auto credits = [&c](int kind) {
        return c.query(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE PostOrReturn = ?"), {kind}).value(0).toLongLong();
    };
    const qint64 expected = qint64(kLines) * kSaves;
    const auto cost = [&](const Measured& m, bool posted) {
        return bench::SaveCost{.lines = kLines,
                               .statements = double(m.statements) / kSaves,
                               .commits = double(m.commits) / kSaves,
                               .ms = m.ms / kSaves,
                               .posted = posted && m.saved == kSaves};
    };
    bool lean = bench::printSaveCost(name, "30-line return", cost(returns, credits(2) == 2 * expected),
                                     kSaveStatements);
    lean = bench::printSaveCost(name, "30-line correction", cost(corrections, credits(3) == expected),
                                kSaveStatements) &&
           lean;
    lean = bench::printSaveCost(name, "30-line station return", cost(stations, credits(2) == 2 * expected),
                                kSaveStatements) &&
           lean;
    gComponents.gInpatientList.reset();
    gComponents.gPatient.reset();
    return lean;
}

} // namespace

int main(int argc, char** argv) {
    bench::printSaveCostHeader();
    return bench::runWindowBench(argc, argv, run);
}
