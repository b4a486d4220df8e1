// The long random-action walk: every window of the program and the main window's commands, on
// the demo data, under seeds given on the command line, on either engine or both. Each failure is
// printed with the seed, window and actions that led to it, and the line to replay it.
//
//   bench_random_actions [--seed N] [--seeds K] [--engine sqlite|postgresql|both] [--steps N]
//                        [--printer on|off|both] [--window NAME]... [--trace on] [--database-away on]
//                        [--idle-lock SECONDS] [--location-chooser on]
//
// Seeds N, N+1, ..., N+K-1 (N defaults to the clock). PostgreSQL needs scripts/with-pg.
// --database-away on (SQLite): every database file held by another process while the windows are
// walked: nothing may end the program, tell a statement or change the data.
// --idle-lock SECONDS: the idle lock's limit, shorter than the waits, so that it comes due inside them.
// --location-chooser on: the site asks the dispensing location of each item (lines from two places).
#include "QtPoolThreads.h"
#include "mainwindow/RandomActionWalk.h"
#include "platform/StartupTuning.h"

#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace qx;
using namespace qx::test;

int main(int argc, char** argv) {
    tuneProcessAtStartup();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    IgnoreQtPoolThreadsUnderThreadSanitizer();
    quint64 first = quint64(QDateTime::currentMSecsSinceEpoch() % 1000000);
    int seeds = 1;
    int steps = 30;
    QString engines = QStringLiteral("sqlite");
    QStringList windows;
    bool trace = false;
    bool databaseAway = false;
    int idleLock = -1;
    bool locationChooser = false;
    QString printers = QStringLiteral("off");
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (flag == "--seed")
            first = value.toULongLong();
        else if (flag == "--seeds")
            seeds = value.toInt();
        else if (flag == "--engine")
            engines = value.toLower();
        else if (flag == "--steps")
            steps = value.toInt();
        else if (flag == "--window")
            windows << value;
        else if (flag == "--printer")
            printers = value.toLower();
        else if (flag == "--trace")
            trace = value == QLatin1String("on");
        else if (flag == "--database-away")
            databaseAway = value == QLatin1String("on");
        else if (flag == "--idle-lock")
            idleLock = value.toInt();
        else if (flag == "--location-chooser")
            locationChooser = value == QLatin1String("on");
        else {
            std::fprintf(stderr, "unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    QList<Engine> runOn;
    if (engines == QLatin1String("sqlite") || engines == QLatin1String("both"))
        runOn << Engine::SQLite;
    if (engines == QLatin1String("postgresql") || engines == QLatin1String("both")) {
        if (!TestDatabase::postgresAvailable()) {
            std::fprintf(stderr, "PostgreSQL is not available: run under scripts/with-pg\n");
            return 2;
        }
        runOn << Engine::PostgreSQL;
    }
    QList<bool> printerRuns;
    if (printers == QLatin1String("off") || printers == QLatin1String("both"))
        printerRuns << false;
    if (printers == QLatin1String("on") || printers == QLatin1String("both"))
        printerRuns << true;
    int failed = 0;
    for (const Engine engine : runOn)
      for (const bool printer : printerRuns) {
        const char* engineName = engine == Engine::SQLite ? (printer ? "sqlite, printer" : "sqlite, no printer")
                                                          : (printer ? "postgresql, printer" : "postgresql, no printer");
        for (int k = 0; k < seeds; ++k) {
            RandomWalkOptions options;
            options.printer = printer;
            options.seed = first + quint64(k);
            options.stepsPerWindow = steps;
            options.nestedSteps = std::max(3, steps / 3);
            options.mainWindowSteps = steps * 4;
            options.windows = windows;
            options.traceActions = trace;
            options.databaseAway = databaseAway;
            options.idleLockSeconds = idleLock;
            options.locationChooser = locationChooser;
            options.progress = [engineName](const QString& line) {
                std::printf("[%s] %s\n", engineName, qPrintable(line));
                std::fflush(stdout);
            };
            const RandomWalkResult result = RunRandomWalk(engine, options);
            QStringList checked;
            for (auto [screen, documents] : result.chargingDocuments.asKeyValueRange())
                checked << QStringLiteral("%1 %2").arg(screen).arg(documents);
            std::printf("[%s] seed %llu: %d actions, documents checked: %s\n", engineName,
                        static_cast<unsigned long long>(options.seed), result.actions, qPrintable(checked.join(QStringLiteral(", "))));
            for (const QString& failure : result.failures)
                std::printf("FAILURE [%s] %s\n", engineName, qPrintable(failure));
            if (!result.failures.isEmpty()) {
                ++failed;
                std::printf("replay: bench_random_actions --seed %llu --engine %s --steps %d --printer %s%s%s --idle-lock %d\n",
                            static_cast<unsigned long long>(options.seed),
                            engine == Engine::SQLite ? "sqlite" : "postgresql", steps, printer ? "on" : "off",
                            databaseAway ? " --database-away on" : "", locationChooser ? " --location-chooser on" : "",
                            idleLock);
            }
            std::fflush(stdout);
        }
    }
    std::printf("%d of %d walks failed\n", failed, int(runOn.size() * printerRuns.size()) * seeds);
    return failed == 0 ? 0 : 1;
}
