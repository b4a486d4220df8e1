// The all-drugs distribution report of code 7 over 100,000 stock-card lines: from the request to
// its first page laid out, on SQLite and (when QUILLAX_TEST_PG names a server) PostgreSQL. The
// report must come up within half a second; the program prints the time per engine and fails
// when an engine is slower.
#include "BenchSupport.h"
#include "reports/ReportCatalogue.h"
#include "shell/HospitalSettings.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/StockCardVolume.h"

#include <QApplication>

using namespace qx;

namespace {

constexpr int kLines = 100000;
constexpr int kItems = 400;
constexpr int kDays = 90;
constexpr double kLimitMs = 500;

// Five lines a slip over 90 days, every seventeenth a return, each shaped as the charge and
// return screens post a line.
void seed(Connection& c, const QDate& firstDay) {
    bench::seedDrugs(c, kItems);
    suite::DrugCatalogComponent drug([&c] { return &c; });
    drug.InitConnect(c.connectionString());
    const QDateTime start(firstDay, QTime(8, 0));
    const QList<test::VaryingColumn> varying{
        {QStringLiteral("RefNum"), test::zeroPaddedSql(c, QStringLiteral("i / 5"), 8), {}},
        {QStringLiteral("ItemID"),
         QStringLiteral("'D' || ") + test::zeroPaddedSql(c, QStringLiteral("(i * 7919) % %1").arg(kItems), 4),
         {}},
        {QStringLiteral("TransDate"),
         test::momentAfterSql(c, QStringLiteral("i % %1").arg(kDays), QStringLiteral("(i % 12) * 60 + i % 60")),
         {start}},
        {QStringLiteral("Quantity"), QStringLiteral("1 + i % 9"), {}},
        {QStringLiteral("QuantityRec"), QStringLiteral("1 + i % 9"), {}},
        {QStringLiteral("Amount"), QStringLiteral("(1 + i % 9) * 12.75"), {}}};
    const test::ScreenPosting issue{.hospNum = QStringLiteral("H000001"), .idNum = QStringLiteral("1001"),
                                    .itemId = QStringLiteral("D0000"), .when = start,
                                    .slip = QStringLiteral("00000000"), .quantity = 1, .amount = 12.75};
    test::ScreenPosting credit = issue;
    credit.postOrReturn = 2;
    credit.memo = QStringLiteral("CM0");
    test::postCopies(c, drug.Drug(), issue, kLines, varying, QStringLiteral("i % 17 <> 0"));
    const test::VaryingColumn memo{QStringLiteral("CreditMemoNum"), QStringLiteral("'CM' || i"), {}};
    test::postCopies(c, drug.Drug(), credit, kLines, varying + QList<test::VaryingColumn>{memo},
                     QStringLiteral("i % 17 = 0"));
}

bool run(Engine engine, const char* name) {
    test::TestDatabase database(engine);
    Connection& c = database.connection();
    const QDate today = QDate::currentDate();
    const QDate firstDay = today.addDays(-(kDays - 1));
    seed(c, firstDay);
    frmView window;
    window.setDrugCode(QString());  // every drug
    window.setStartDate(firstDay.toString(QStringLiteral("MM/dd/yyyy")));
    window.setEndDate(today.toString(QStringLiteral("MM/dd/yyyy")));
    return bench::medianOfFiveUnder(kLimitMs, QStringLiteral("%1").arg(QLatin1String(name), -11),
                                    [&] { return bench::requestToFirstPage(c, 7, window); });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::installCheckoutFolders();
    gSiteCode.clear();
    RegisterReportOpeners();
    std::printf("code 7, every drug, %d stock-card lines: request to first page\n", kLines);
    return bench::runOnEachEngine(run) ? 0 : 1;
}
