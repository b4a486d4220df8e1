// The income reports over 100,000 stock-card lines of in-patients, out-patients and cash sales
// spread over 90 days: from the request to the first page laid out, per report, on SQLite and
// (when QUILLAX_TEST_PG names a server) PostgreSQL. Each report must come up within half a second;
// the program prints the time per report and engine and fails when one is slower.
#include "BenchSupport.h"
#include "charging/StockCard.h"
#include "reports/ReportCatalogue.h"
#include "shell/HospitalSettings.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/StockCardVolume.h"

#include <QApplication>

using namespace qx;

namespace {

constexpr int kLines = 100000;
constexpr int kItems = 400;
constexpr int kDays = 90;
constexpr double kLimitMs = 500;

// Five lines a slip, the slips in turn of two in-patients, an out-patient and a cash customer,
// every seventeenth line of a patient's slip a return; each line shaped as its save posts it: the
// charge and return screens' lines through the drug component, the cash sale's through the
// stock-card procedure with its receipt recorded.
void seedIncome(Connection& c, const QDate& firstDay) {
    bench::seedDrugs(c, kItems);
    suite::DrugCatalogComponent drug([&c] { return &c; });
    drug.InitConnect(c.connectionString());
    const QDateTime start(firstDay, QTime(0, 0));
    const QString slip = QStringLiteral("(i / 5)");
    const QString days = slip + QStringLiteral(" % %1").arg(kDays);
    const QList<test::VaryingColumn> common{
        {QStringLiteral("ItemID"),
         QStringLiteral("'D' || ") + test::zeroPaddedSql(c, QStringLiteral("(i * 7919) % %1").arg(kItems), 4),
         {}},
        {QStringLiteral("LocationID"), QStringLiteral("CASE WHEN %1 % 7 = 0 THEN '186' ELSE '20' END").arg(slip), {}},
        {QStringLiteral("TransDate"),
         test::momentAfterSql(c, days, QStringLiteral("(%1 % 24) * 60 + i % 60").arg(slip)),
         {start}},
        {QStringLiteral("Quantity"), QStringLiteral("1 + i % 9"), {}},
        {QStringLiteral("Amount"), QStringLiteral("(1 + i % 9) * 12.75"), {}},
        {QStringLiteral("UserID"), QStringLiteral("'' || (1001 + i % 6)"), {}},
        {QStringLiteral("Shift"), QStringLiteral("1 + (%1 % 24) / 8").arg(slip), {}}};

    // Patients' slips: in-patients 26xxxx, out-patients 26xxxxA.
    const QString admission = QStringLiteral("'26' || ") + test::zeroPaddedSql(c, slip + QStringLiteral(" % 700"), 4);
    const QList<test::VaryingColumn> patients =
        common + QList<test::VaryingColumn>{{QStringLiteral("RefNum"), test::zeroPaddedSql(c, slip, 8), {}},
                                            {QStringLiteral("QuantityRec"), QStringLiteral("1 + i % 9"), {}}};
    const test::VaryingColumn memo{QStringLiteral("CreditMemoNum"), QStringLiteral("'CM' || i"), {}};
    struct Kind {
        const char* idSuffix;
        const char* slips;
    };
    for (const Kind& kind : {Kind{"", "(0, 1)"}, Kind{"A", "(2)"}}) {
        const QString suffix = QString::fromLatin1(kind.idSuffix);
        const test::VaryingColumn id{QStringLiteral("IdNum"), admission + QStringLiteral(" || '%1'").arg(suffix), {}};
        test::ScreenPosting issue{.hospNum = QStringLiteral("H1"), .idNum = QStringLiteral("260000") + suffix,
                                  .itemId = QStringLiteral("D0000"), .when = start, .slip = QStringLiteral("00000000"),
                                  .quantity = 1, .amount = 12.75};
        const QString ofKind = QStringLiteral("%1 % 4 IN %2").arg(slip, QLatin1String(kind.slips));
        test::postCopies(c, drug.Drug(), issue, kLines, patients + QList<test::VaryingColumn>{id},
                         ofKind + QStringLiteral(" AND i % 17 <> 0"));
        issue.postOrReturn = 2;
        issue.memo = QStringLiteral("CM0");
        test::postCopies(c, drug.Drug(), issue, kLines, patients + QList<test::VaryingColumn>{id, memo},
                         ofKind + QStringLiteral(" AND i % 17 = 0"));
    }

    // Cash sales to named customers: each receipt's lines under the receipt, its customer's id the
    // receipt, a fifth of the lines with a fifth off.
    const QString receipt = QStringLiteral("'SI' || ") + test::zeroPaddedSql(c, slip, 6);
    Transaction tx(c);
    // The values the cash sale gives a line of a customer's receipt.
    StockCardValues sale = AppendStockCardValues(
        QStringLiteral("CASH"), QStringLiteral("SI000000"), QStringLiteral("D0000"),
        start.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")), QStringLiteral("SI000000"), 1, 0, 12.75,
        QStringLiteral("1001"), QString(), QStringLiteral("1001"), QStringLiteral("20"), QString(),
        QStringLiteral("PH"), QStringLiteral("PH"), QStringLiteral("*"), QStringLiteral("D"), QString(), QString(),
        QStringLiteral("O"), 0, 1, QString(), 0, QStringLiteral("CUSTOMER 0"), QStringLiteral("1"),
        start.toString(QStringLiteral("MM/dd/yyyy")), 1, 0, QString(), QString(), QString());
    sale.cashIdNum = QStringLiteral("SI000000");
    Drug_AddStockCards(c, {sale});
    test::copyNewestLine(
        c, kLines,
        common + QList<test::VaryingColumn>{
                     {QStringLiteral("RefNum"), receipt, {}},
                     {QStringLiteral("IdNum"), receipt, {}},
                     {QStringLiteral("CashIDnum"), receipt, {}},
                     {QStringLiteral("CashName"), QStringLiteral("'CUSTOMER ' || (%1 % 300)").arg(slip), {}},
                     {QStringLiteral("RequestByID"), QStringLiteral("'' || (1001 + i % 6)"), {}},
                     {QStringLiteral("ReportDate"), test::momentAfterSql(c, days, QStringLiteral("0")), {start}},
                     {QStringLiteral("Discount"),
                      QStringLiteral("CASE WHEN i % 5 = 0 THEN (1 + i % 9) * 12.75 * 0.2 ELSE 0 END"),
                      {}}},
        slip + QStringLiteral(" % 4 = 3"));
    test::insertNumbered(
        c, kLines / 5,
        QStringLiteral("INSERT INTO tbPharmaCashStockCard (CISlip) SELECT 'SI' || %1 FROM n WHERE i % 4 = 3")
            .arg(test::zeroPaddedSql(c, QStringLiteral("i"), 6)));
    tx.commit();
    if (!c.isSQLite())
        c.executeScript(QStringLiteral("ANALYZE"));
}

bool run(Engine engine, const char* name) {
    test::TestDatabase database(engine);
    Connection& c = database.connection();
    const QDate today = QDate::currentDate();
    const QDate firstDay = today.addDays(-(kDays - 1));
    seedIncome(c, firstDay);
    frmView window;
    window.setReportDate(QDateTime(today.addDays(-3), QTime(0, 0)));
    window.setStartDate(firstDay.toString(QStringLiteral("MM/dd/yyyy")));
    window.setEndDate(today.toString(QStringLiteral("MM/dd/yyyy")));
    bool fast = true;
    // Daily detail and summary, the three months by patient kind detailed and summed, cash sales,
    // per item and tabulated.
    for (const qint16 code : {4, 27, 43, 45, 41, 29, 48, 96, 93}) {
        const bool under = bench::medianOfFiveUnder(kLimitMs, QStringLiteral("%1 code %2").arg(QLatin1String(name), -11).arg(code, -3),
                                                    [&] { return bench::requestToFirstPage(c, code, window); });
        fast = fast && under;
    }
    return fast;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::installCheckoutFolders();
    gSiteCode.clear();
    gLocationID = QStringLiteral("20");
    RegisterReportOpeners();
    std::printf("income reports over %d stock-card lines of %d days: request to first page\n", kLines, kDays);
    return bench::runOnEachEngine(run) ? 0 : 1;
}
