// What a pharmacist waits for and what the day's, month's and year's reports cost on the demo
// databases, then after one and five years of a 300-bed hospital's history (HospitalHistory.h),
// on SQLite and (when QUILLAX_TEST_PG names a server) PostgreSQL: the median of five runs per
// operation, size and engine, and the growth from the demo to five years. A look-up a pharmacist
// waits for must stay under 50 ms up to a year and 0.2 s at five, a day's or month's report reach
// its first page under 1 s and a year's under 5 s; the run fails otherwise.
//   QX_HISTORY_YEARS  the sizes after the demo (default "1,5")
//   QX_HISTORY_SCALE  a smaller hospital for a quick look (default 1)
//   QX_HISTORY_SEED   the spread of patients, items and names (default 1)
//   QX_HISTORY_ENGINE one engine only ("SQLite" or "PostgreSQL")
//   QX_HISTORY_PLANS  print the plan of every statement at the largest size
//   QX_HISTORY_KEEP   a folder that receives the SQLite files at the end; on PostgreSQL the
//                     database is kept as qx_history_kept
//   QX_HISTORY_KEPT   the url of a history kept so, migrated: its operations timed again (as of
//                     the first size of QX_HISTORY_YEARS) without generating one; the day it was
//                     generated must be today
#include "CatalogueBench.h"
#include "Builders.h"
#include "EngineProbes.h"
#include "HospitalHistory.h"
#include "hospitaldb/DocumentCounter.h"
#include "reports/ReportCatalogue.h"
#include "shell/HospitalSettings.h"
#include "shell/frmShift.h"
#include "suite/DrugCatalogChargeslip.h"
#include "suite/InpatientFilePatient.h"
#include "suite/OutpatientRosterOutpatientList.h"
#include "suite/PickListDialog.h"

#include <QPushButton>
#include <map>

using namespace qx;

namespace {

// What the pharmacist waits for must come within 50 ms up to a year of history and 200 ms at five.
constexpr double kWaitLimitMs = 200, kYoungWaitLimitMs = 50, kDayReportLimitMs = 1000, kYearReportLimitMs = 5000;

// An operation's limit at a size ("demo", "1 y", "5 y").
double limitAt(double limitMs, const QString& label) {
    const bool young = label == QLatin1String("demo") || label.section(u' ', 0, 0).toInt() <= 1;
    return limitMs == kWaitLimitMs && young ? kYoungWaitLimitMs : limitMs;
}

// The admission the request screen is opened for: ninety days in, a line a day of ten items,
// requests open today and unit-dose lines, all through the saves.
const QString kLongStay = QStringLiteral("9900001");

void addLongStayPatient(Connection& c, const QDate& today) {
    test::addAdmittedPatient(c, {.idNum = kLongStay, .person = {.hospNum = QStringLiteral("H9900001")},
                                 .admDate = QDateTime(today.addDays(-90), QTime(8, 0))});
    for (int i = 0; i < 10; ++i) {
        test::addItem(c, {.itemId = QStringLiteral("LS%1").arg(i), .name = QStringLiteral("LONG STAY %1").arg(i)});
        test::addPendingRequest(c, {.idNum = kLongStay, .hospNum = QStringLiteral("H9900001"),
                                    .itemId = QStringLiteral("LS%1").arg(i), .requestNumber = QStringLiteral("LSRQ%1").arg(i),
                                    .requestDate = QDateTime(today, QTime(6, i))});
    }
    suite::DrugCatalogComponent drug([&c] { return &c; });
    drug.InitConnect(c.connectionString());
    test::postCopies(c, drug.Drug(),
                     {.hospNum = QStringLiteral("H9900001"), .idNum = kLongStay, .itemId = QStringLiteral("LS0"),
                      .when = QDateTime(today.addDays(-90), QTime(9, 0)), .slip = QStringLiteral("LS"), .quantity = 1,
                      .amount = 10},
                     900,
                     {{QStringLiteral("ItemID"), QStringLiteral("'LS' || (i % 10)"), {}},
                      {QStringLiteral("RefNum"), QStringLiteral("'LS' || (i / 10)"), {}},
                      {QStringLiteral("TransDate"), test::momentAfterSql(c, QStringLiteral("i / 10"), QStringLiteral("i % 10")),
                       {QDateTime(today.addDays(-90), QTime(9, 0))}}});
}

struct Operation {
    const char* name;
    double limitMs;
    std::function<void()> run;
};

double medianMs(const std::function<void()>& run) {
    run();  // statements prepared, caches warm
    QList<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        times << double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// operation -> size -> ms, per engine
using Timings = std::map<std::string, std::map<std::string, double>>;

// The statements of each operation as the SQLite run sent them, so that their plans can be read
// on PostgreSQL too.
std::map<std::string, QList<test::SentStatement>> gSent;

// With QX_HISTORY_PLANS set: the plan of every statement of the operation over the largest size.
void printPlans(Connection& c, const char* engineName, const char* operation, const std::function<void()>& run) {
    if (c.isSQLite())
        gSent[operation] = test::statementsOf(c, run);
    for (test::SentStatement statement : gSent[operation]) {
        // The one spelling of the income lines that differs between the engines.
        if (!c.isSQLite())
            statement.withValues.replace(QStringLiteral("substr(s.TransDate, 1, 10)"), QStringLiteral("CAST(s.TransDate AS DATE)"));
        const QString plan = test::queryPlan(c, statement);
        if (!plan.isEmpty())
            std::printf("-- %s %s\n%s\n%s\n\n", engineName, operation, qPrintable(statement.withValues),
                        qPrintable(plan));
    }
}

// The generated history outlives the run for reading plans by hand: SQLite's files copied into the
// folder `kept`; on PostgreSQL the database renamed (its sessions, the bench's own included, ended
// first and waited for), so the drop at the end finds nothing.
void keepHistory(test::TestDatabase& database, const QString& kept) {
    if (database.connection().isSQLite()) {
        QDir().mkpath(kept);
        const QDir files(database.url().mid(QStringLiteral("sqlite:").size()));
        for (const QString& file : files.entryList(QDir::Files))
            QFile::copy(files.filePath(file), QDir(kept).filePath(file));
        return;
    }
    const QString name = database.connection().url().dbname, keptName = QStringLiteral("qx_history_kept");
    auto admin = Connection::open(qEnvironmentVariable("QUILLAX_TEST_PG"));
    admin->executeScript(QStringLiteral("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                        "WHERE datname = '%1' AND pid <> pg_backend_pid()")
                             .arg(name));
    admin->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(keptName));
    admin->executeScript(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(name, keptName));
    std::printf("PostgreSQL history kept as database %s\n", qPrintable(keptName));
}

bool run(Engine engine, const char* engineName, ScriptedPlatform& platform, const QList<int>& sizes, double scale,
         quint32 seed) {
    bench::HistoryDatabase database(engine, qEnvironmentVariable("QX_HISTORY_KEPT"));
    Connection& c = database.connection();
    // A year's lines of a kind go in in one statement, which may take minutes.
    c.setCommandTimeout(7200);
    c.setWaitLimitMs(7200 * 1000);
    const QDate today = QDate::currentDate();
    if (!database.isKept())
        addLongStayPatient(c, today);

    suite::DrugCatalogComponent catalog([&c] { return &c; });
    catalog.InitConnect(c.connectionString());
    DrugCatalog::Drug& drug = catalog.Drug();
    suite::InpatientFilePatient patient([&c] { return &c; });
    patient.InitConnect(c.connectionString());
    suite::OutpatientRosterOutpatientList visits([&c] { return &c; });
    visits.InitConnection(c.connectionString());
    frmView window;
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
    const auto report = [&](qint16 code, const QDate& from, const QDate& until) {
        return [&, code, from, until] {
            window.setReportDate(QDateTime(until, QTime(0, 0)));
            window.setStartDate(day(from));
            window.setEndDate(day(until));
            bench::requestToFirstPage(c, code, window);
        };
    };
    const auto procedure = [&c](const char* name, QVariantMap values) {
        return [&c, name, values] { c.callProcedure(QString::fromLatin1(name), values); };
    };
    const auto pickVisit = [&](const QString& typed) {
        return [&, typed] {
            platform.modal->onNextShow([typed](QWidget& w) {
                auto& list = dynamic_cast<suite::PickListDialog&>(w);
                list.setSearchText(typed);
                list.cmdCancel->click();
            });
            visits.ShowList();
        };
    };
    const QDate yesterday = today.addDays(-1);
    const QList<Operation> operations{
        {"request screen look-ups, long stay", kWaitLimitMs,
         [&] {
             patient.LoadInfo(kLongStay);
             drug.ListPendingRequests(kLongStay, QStringLiteral("3F"));
             drug.ListUnitDose(kLongStay);
             drug.ListProfile(kLongStay, QStringLiteral("LS3"));
             drug.QuantityIssued(kLongStay, QStringLiteral("LS3"));
         }},
        {"out-patient picker, a name typed", kWaitLimitMs, pickVisit(QStringLiteral("sn01"))},
        // Every surname of the history starts so: the first letter typed.
        {"out-patient picker, a letter typed", kWaitLimitMs, pickVisit(QStringLiteral("s"))},
        {"Cash > Paid > Previous", kWaitLimitMs,
         procedure("Pharma_PaidAssessmentList", {{QStringLiteral("@Option"), 2}, {QStringLiteral("@Search"), QString()}})},
        {"Cash > Paid > Previous, searched", kWaitLimitMs,
         procedure("Pharma_PaidAssessmentList", {{QStringLiteral("@Option"), 2}, {QStringLiteral("@Search"), QStringLiteral("SN01")}})},
        {"charge slip number, counter behind", kWaitLimitMs,
         [&] {
             Transaction tx(c);  // rolled back: the counter stays behind
             c.execute(QStringLiteral("UPDATE tbInvDocumentCounter SET NextValue = 1 WHERE Kind = 'CS' AND PatientKey = ''"));
             hospitaldb::claimDocumentNumber(c, suite::DrugCatalogChargeslip::series(QStringLiteral("CS"), QString()),
                                             kLongStay, QStringLiteral("1001"));
         }},
        {"Daily Income Report (4), a day", kDayReportLimitMs, report(4, yesterday, yesterday)},
        {"First Dose Issuances (70), a day", kDayReportLimitMs, report(70, yesterday, yesterday)},
        {"Monthly Income Summary (31), a month", kDayReportLimitMs, report(31, today.addDays(-30), yesterday)},
        {"Monthly Income Summary (31), a year", kYearReportLimitMs, report(31, today.addDays(-365), yesterday)},
        {"stock card of the busiest item, a year", kYearReportLimitMs,
         procedure("sp_Inv_StockCardList", {{QStringLiteral("@LocationID"), QStringLiteral("20")},
                                            {QStringLiteral("@ItemID"), bench::HospitalHistory::item(0)},
                                            {QStringLiteral("@StartDate"), day(today.addDays(-365))},
                                            {QStringLiteral("@EndDate"), day(yesterday)}})},
    };
    c.execute(QStringLiteral("INSERT INTO tbInvDocumentCounter (Kind, PatientKey, NextValue) VALUES ('CS', '', 1) "
                             "ON CONFLICT (Kind, PatientKey) DO NOTHING"));

    Timings timings;
    QStringList labels;
    const auto measure = [&](const QString& label) {
        labels << label;
        for (const Operation& op : operations)
            timings[op.name][label.toStdString()] = medianMs(op.run);
    };
    if (database.isKept()) {
        measure(QStringLiteral("%1 y").arg(sizes.value(0, 1)));
    } else {
        measure(QStringLiteral("demo"));
        bench::HospitalHistory history(c, today, seed, bench::HospitalYear::scaled(scale));
        history.addItems();
        int years = 0;
        for (int size : sizes) {
            for (; years < size && years < bench::kMaxHistoryYears; ++years)
                history.addYear(years);
            history.analyze();
            measure(QStringLiteral("%1 y").arg(years));
        }
    }

    if (qEnvironmentVariableIsSet("QX_HISTORY_PLANS"))
        for (const Operation& op : operations)
            printPlans(c, engineName, op.name, op.run);
    if (!database.isKept() && qEnvironmentVariableIsSet("QX_HISTORY_KEEP"))
        keepHistory(database.generated(), qEnvironmentVariable("QX_HISTORY_KEEP"));
    bool good = true;
    std::printf("\n%-11s %-40s", engineName, "operation (median of 5, ms)");
    for (const QString& label : labels)
        std::printf(" %10s", qPrintable(label));
    std::printf(" %8s\n", "growth");
    for (const Operation& op : operations) {
        const auto& row = timings[op.name];
        std::printf("%-11s %-40s", engineName, op.name);
        QStringList over;
        for (const QString& label : labels) {
            const double ms = row.at(label.toStdString());
            if (ms >= limitAt(op.limitMs, label))
                over << QStringLiteral("OVER %1 ms at %2").arg(limitAt(op.limitMs, label)).arg(label);
            std::printf(" %10.1f", ms);
        }
        const bool under = over.isEmpty();
        const double growth = row.count("demo") ? row.at(labels.last().toStdString()) / std::max(row.at("demo"), 0.01) : 1;
        std::printf(" %7.1fx  %s\n", growth, under ? "ok" : qPrintable(over.join(QStringLiteral(", "))));
        good = good && under;
    }
    std::fflush(stdout);
    return good;
}

} // namespace

int main(int argc, char** argv) {
    QList<int> sizes;
    for (const QString& s : qEnvironmentVariable("QX_HISTORY_YEARS", QStringLiteral("1,5")).split(u','))
        sizes << s.toInt();
    const double scale = qEnvironmentVariable("QX_HISTORY_SCALE", QStringLiteral("1")).toDouble();
    const quint32 seed = qEnvironmentVariable("QX_HISTORY_SEED", QStringLiteral("1")).toUInt();
    std::printf("a 300-bed hospital's history (scale %.2f, seed %u): demo, then %s years\n", scale, seed,
                qPrintable(qEnvironmentVariable("QX_HISTORY_YEARS", QStringLiteral("1,5"))));
    return bench::runCatalogueBench(argc, argv, "QX_HISTORY_ENGINE",
                                    [&](Engine engine, const char* name, ScriptedPlatform& platform) {
                                        return run(engine, name, platform, sizes, scale, seed);
                                    });
}
