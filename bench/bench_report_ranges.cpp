// Every report code of the catalogue over a day, a month and a year of a 300-bed hospital's
// generated history (HospitalHistory.h), on SQLite and (when QUILLAX_TEST_PG names a server)
// PostgreSQL: from the request to the first page, to the last page, the pages, and the peak of the
// program's resident memory above what it held before the report (Linux's VmHWM, reset per run).
// The first page of a day's or a month's report must come within 1 s and a year's within 5 s; a
// year's report must stay under 200 MB. Each report is timed twice: the first after a sign-in on a
// session of its own (cold: nothing of its statements known to the session) and again on that
// session (warm); both must be within the limit. The window chooses a shift, the main pharmacy and
// in-patients, as a pharmacist does; codes that need a patient, an item or a slip chosen on their
// window show what their opener says.
//   QX_RANGES_YEARS  years of history (default 1)
//   QX_RANGES_SCALE  a smaller hospital for a quick look (default 1)
//   QX_RANGES_CODES  only these codes ("4,31,70")
//   QX_RANGES_ENGINE one engine only ("SQLite" or "PostgreSQL")
//   QX_RANGES_SHIFT  the shift chosen (default "2"; "" every shift)
//   QX_RANGES_KIND   the patient kind chosen, "I" or "O" (default "I"; "" every kind)
//   QX_RANGES_KEPT   the url of a history kept by bench_history (QX_HISTORY_KEEP), migrated to
//                    this build, read in place of a new one (with QX_RANGES_ENGINE naming its engine)
#include "CatalogueBench.h"
#include "HospitalHistory.h"
#include "SaveBenchSession.h"
#include "components/AppError.h"
#include "shell/frmShift.h"

#include <QFile>
#include <map>

using namespace qx;

namespace {

constexpr double kFirstPageLimitMs = 1000, kYearFirstPageLimitMs = 5000, kYearMemoryLimitMb = 200;

// Resident memory in MB: now, and the peak since the last reset.
double statusMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Range {
    const char* name;
    int days;
};

struct Measured {
    double firstMs = 0, wholeMs = 0, peakMb = 0;
    int pages = 0;
    QString failure;
};

Measured measure(Connection& c, qint16 code, frmView& window) {
    Measured m;
    resetPeak();
    const double before = statusMb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    try {
        OpenedReport opened = FindReportOpener(code)->open(window);
        if (!opened.report) {
            m.failure = QStringLiteral("no report");
            return m;
        }
        opened.report->setConnection(&c);
        const auto doc = opened.report->sharedDocument();
        doc->pageText(0);
        m.firstMs = double(timer.nsecsElapsed()) / 1e6;
        m.pages = doc->pageCount();
        doc->pageText(m.pages - 1);
        m.wholeMs = double(timer.nsecsElapsed()) / 1e6;
    } catch (const AppError& e) {
        m.failure = e.description().section(u'\n', 0, 0).left(60);
    }
    m.peakMb = std::max(0.0, statusMb("VmHWM:") - before);
    return m;
}

bool run(Engine engine, const char* engineName, int years, double scale, const QList<qint16>& codes) {
    bench::HistoryDatabase database(engine, qEnvironmentVariable("QX_RANGES_KEPT"));
    Connection& c = database.connection();
    c.setCommandTimeout(7200);
    c.setWaitLimitMs(7200 * 1000);
    const QDate today = QDate::currentDate();
    if (!database.isKept()) {
        bench::HospitalHistory history(c, today, 1, bench::HospitalYear::scaled(scale));
        history.addItems();
        for (int k = 0; k < years && k < bench::kMaxHistoryYears; ++k)
            history.addYear(k);
        history.analyze();
    }
    c.setWaitLimitMs(30000);
    const QString shift = qEnvironmentVariable("QX_RANGES_SHIFT", QStringLiteral("2"));
    const QString kind = qEnvironmentVariable("QX_RANGES_KIND", QStringLiteral("I"));

    frmView window;
    window.setShift(shift);
    window.LocationID = QStringLiteral("20");
    gLocationID = QStringLiteral("20");
    if (!kind.isEmpty()) {
        window.setIN_OR_OUT(kind == QLatin1String("I") ? 1 : 0);
        window.setPatientType(kind == QLatin1String("I") ? QStringLiteral("IPD") : QStringLiteral("OPD"));
    } else {
        window.setPatientType(QStringLiteral("ALL"));
    }
    const QDate yesterday = today.addDays(-1);
    const Range ranges[] = {{"day", 1}, {"month", 30}, {"year", 365}};
    bool good = true;
    std::printf("\n%s: shift \"%s\", location 20, kind \"%s\"\n", engineName, qPrintable(shift), qPrintable(kind));
    std::printf("%-11s %5s %-6s %14s %14s %12s %8s %9s\n", engineName, "code", "range", "cold first ms", "warm first ms",
                "whole ms", "pages", "peak MB");
    for (const qint16 code : codes) {
        for (const Range& range : ranges) {
            window.setReportDate(QDateTime(yesterday, QTime(0, 0)));
            window.setStartDate(yesterday.addDays(1 - range.days).toString(QStringLiteral("MM/dd/yyyy")));
            window.setEndDate(yesterday.toString(QStringLiteral("MM/dd/yyyy")));
            // Signed in on a session of its own, as the report window always is: a slip preview
            // reads the server's clock through the login's connection.
            const std::unique_ptr<Connection> session = Connection::open(c.connectionString());
            session->setWaitLimitMs(30000);
            bench::SaveBenchSession signedIn(*session);
            const Measured cold = measure(*session, code, window);
            const Measured warm = cold.failure.isEmpty() ? measure(*session, code, window) : cold;
            if (!warm.failure.isEmpty()) {
                std::printf("%-11s %5d %-6s %s\n", engineName, code, range.name, qPrintable(warm.failure));
                continue;
            }
            const bool year = range.days >= 365;
            const double limit = year ? kYearFirstPageLimitMs : kFirstPageLimitMs;
            const bool under = cold.firstMs < limit && warm.firstMs < limit &&
                               (!year || std::max(cold.peakMb, warm.peakMb) < kYearMemoryLimitMb);
            good = good && under;
            std::printf("%-11s %5d %-6s %14.1f %14.1f %12.1f %8d %9.1f  %s\n", engineName, code, range.name, cold.firstMs,
                        warm.firstMs, warm.wholeMs, warm.pages, std::max(cold.peakMb, warm.peakMb), under ? "ok" : "OVER");
            std::fflush(stdout);
        }
    }
    return good;
}

} // namespace

int main(int argc, char** argv) {
    QList<qint16> codes;
    for (const QString& s : qEnvironmentVariable("QX_RANGES_CODES").split(u',', Qt::SkipEmptyParts))
        codes << qint16(s.toInt());
    const int years = qEnvironmentVariable("QX_RANGES_YEARS", QStringLiteral("1")).toInt();
    const double scale = qEnvironmentVariable("QX_RANGES_SCALE", QStringLiteral("1")).toDouble();
    std::printf("every report code over a day, a month and a year: %d year(s) of a 300-bed hospital (scale %.2f)\n",
                years, scale);
    return bench::runCatalogueBench(argc, argv, "QX_RANGES_ENGINE", [&](Engine engine, const char* name, ScriptedPlatform&) {
        // Every code the catalogue registers, unless some are named.
        if (codes.isEmpty())
            for (qint16 code = 1; code < 1000; ++code)
                if (FindReportOpener(code))
                    codes << code;
        return run(engine, name, years, scale, codes);
    });
}
