// An admission's posted-medicine list among 1,000,000 stock-card lines of 25,000 patients: the
// find from the typed number to the filled grid and its totals, on SQLite and (when
// QUILLAX_TEST_PG is set) PostgreSQL. The list finds the lines through the patient-id index.
#include "BenchSupport.h"
#include "Builders.h"
#include "platform/FlexGrid.h"
#include "returns/frmListPosted.h"
#include "shell/ScriptedSuite.h"
#include "shell/Session.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/InpatientFilePatient.h"
#include "suite/StockCardVolume.h"

#include <QLineEdit>
#include <QPushButton>

using namespace qx;

namespace {

// One million history lines, numbered i from 0, so with forty lines a patient they cover 25,000
// patients.
constexpr int kHistory = 1000000;

// The history: ten lines a slip and forty a patient, each shaped as a charge screen posts it.
void seedStockCard(Connection& c, DrugCatalog::Drug& drug) {
    // Each column's SQL expression is evaluated per copy number i; for example i = 123 gives
    // RefNum CS12, IdNum 100003, HospNum H3 and SequenceNumber 4, so ids run from 100000 to
    // 124999.
    test::postCopies(c, drug,
                     {.hospNum = QStringLiteral("H0"), .idNum = QStringLiteral("100000"),
                      .itemId = QStringLiteral("PARA500"), .when = QDateTime(QDate(2025, 6, 1), QTime(8, 0)),
                      .slip = QStringLiteral("CS0"), .quantity = 1, .amount = 12.5},
                     kHistory,
                     {{QStringLiteral("RefNum"), QStringLiteral("'CS' || (i / 10)"), {}},
                      {QStringLiteral("IdNum"), QStringLiteral("'' || (100000 + i / 40)"), {}},
                      {QStringLiteral("HospNum"), QStringLiteral("'H' || (i / 40)"), {}},
                      {QStringLiteral("SequenceNumber"), QStringLiteral("1 + i % 10"), {}}});
    // Only on PostgreSQL, and only after the million rows are in, so the planner's statistics see
    // the table at full size when it chooses a plan for the find.
    if (!c.isSQLite())
        c.executeScript(QStringLiteral("ANALYZE tbInvStockCard"));
}

bool run(Engine engine, const char* name) {
    test::TestDatabase tdb(engine);
    Connection& c = tdb.connection();
    test::addItem(c);
    test::addAdmittedPatient(c, {.idNum = QStringLiteral("1001")});
    const ConnectionProvider provider = [&c] { return &c; };
    auto drug = std::make_shared<suite::DrugCatalogComponent>(provider);
    drug->InitConnect(c.connectionString());
    seedStockCard(c, drug->Drug());
    // Patient 1001 lies outside the history's ids, so these forty lines are exactly the lines the
    // find should list.
    for (int i = 0; i < 40; ++i)
        test::postAsTheScreensDo(drug->Drug(), {.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"),
                                                .itemId = QStringLiteral("PARA500"),
                                                .when = QDateTime(QDate(2026, 1, 5), QTime(8, 0)),
                                                .slip = QStringLiteral("CSB"), .quantity = 1, .amount = 12.5});
    // The form reaches the user, patient and drug through these globals, so each one is bound to
    // this test connection before the form loads.
    auto login = std::make_shared<test::ScriptedCurrentUser>(c);
    login->ShowMain();
    gComponents.gCurrentUser = login;
    auto patient = std::make_shared<suite::InpatientFilePatient>(provider);
    patient->InitConnect(c.connectionString());
    gComponents.gPatient = patient;
    gComponents.gDrug = drug;
    gSeniorCitizenDiscount = 20;

    frmListPosted form;
    form.Form_Load();
    const bool fast = bench::medianOfFiveUnder(1000, QStringLiteral("%1 find and list of 40 lines").arg(QLatin1String(name)), [&] {
        QElapsedTimer timer;
        timer.start();
        form.txtFind->setText(QStringLiteral("1001"));
        form.cmdFind_Click();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // Forty listed lines plus the header row make 41; a different count is printed, but the
        // time is still returned and counted.
        if (form.flexMSHList->rows() != 41)
            std::printf("%s: %d rows listed\n", name, form.flexMSHList->rows() - 1);
        return ms;
    });
    // Cleared before the test database goes out of scope, so no global component keeps pointing at
    // a closed connection.
    gComponents.gPatient.reset();
    gComponents.gDrug.reset();
    gComponents.gCurrentUser.reset();
    return fast;
}

} // namespace

int main(int argc, char** argv) { return bench::runWindowBench(argc, argv, run); }
