// How long one timer poll of the main window, and a save, hold the window while the database cannot
// be reached or does not answer: the embedded files held by another process (an exclusive lock on
// every file, as a copy or a repair tool takes it); the PostgreSQL server (of the bench's own)
// stopped, hung (its processes stopped) and cut off (the relay in front of it passing nothing).
// Every poll of the window, and the database-state tick that retries, runs ten times during each
// outage, then a save waits it out (its wait limited to 3 s); the longest tick of each poll and the
// save's longest hold of the event loop are printed, and each must stay under one second.
#include "ForeignLock.h"
#include "MainWindowBench.h"
#include "PrivateServer.h"
#include "mainwindow/TimerPolls.h"
#include "components/AppError.h"
#include "shell/HospitalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace qx;

namespace {

constexpr double kLimitMs = 1000;
constexpr int kRounds = 10;

void seed(Connection& c) {
    // A few pending requests, so that the detectors have something to find before the outage.
    for (int i = 0; i < 3; ++i)
        c.execute(QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, HospNum, ItemID, Quantity, "
                                 "DepartmentID, InOut, StationID, isStat, RequestDate) VALUES (?, ?, 'B1', 1, 'PH', 'I', "
                                 "'S1', 0, ?)"),
                  {QString::number(100000 + i), QStringLiteral("H%1").arg(i), c.serverNow()});
}

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// One way the database goes away, and how it comes back.
struct Outage {
    const char* what;
    std::function<bool()> begin;
    std::function<bool()> end;
    const char* stateShown;  // the status bar's words while it lasts
};

// Every poll tick of the window, each run kRounds times; false when one held the window a second.
bool measureTicks(frmPharma& window, const char* name) {
    struct Tick {
        const char* name;
        void (frmPharma::*tick)();
    };
    std::vector<Tick> ticks;
    for (const test::TimerPoll& poll : test::kTimerPolls)
        ticks.push_back({poll.name, poll.tick});
    ticks.push_back({"database state (retries)", &frmPharma::tmrDatabase_Timer});
    bool good = true;
    bool first = true;
    for (const Tick& tick : ticks) {
        double longest = 0;
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer t;
            t.start();
            (window.*tick.tick)();
            QCoreApplication::processEvents();
            const double ms = msSince(t);
            if (first) {
                std::printf("%-11s %-30s %8.1f ms  the first tick, meeting the outage\n", name, tick.name, ms);
                first = false;
            }
            longest = std::max(longest, ms);
        }
        const bool fast = longest < kLimitMs;
        good = good && fast;
        std::printf("%-11s %-30s %8.1f ms longest of %d%s\n", name, tick.name, longest, kRounds,
                    fast ? "" : "  HOLDS THE WINDOW A SECOND OR MORE");
    }
    return good;
}

// A save (one transaction writing a stock-card line) given while the database is away: the longest
// stretch the event loop went without running a 20 ms timer until the save was told failed.
bool measureSave(Connection& c, const char* name) {
    QElapsedTimer sinceBeat;
    double longest = 0;
    QTimer beat;
    beat.setInterval(20);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longest = std::max(longest, msSince(sinceBeat));
        sinceBeat.start();
    });
    beat.start();
    sinceBeat.start();
    QElapsedTimer whole;
    whole.start();
    QString told = QStringLiteral("saved");
    try {
        Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, Remarks) VALUES ('BENCH', 'BENCH', 'x')"));
        tx.commit();
    } catch (const AppError& e) {
        told = e.databaseUnreachable() ? e.description() : QStringLiteral("NOT TOLD AS AN OUTAGE: ") + e.description();
    }
    longest = std::max(longest, msSince(sinceBeat));
    const bool fast = longest < kLimitMs;
    std::printf("%-11s %-30s %8.1f ms longest hold in %.1f s (%s)%s\n", name, "a save", longest,
                double(whole.elapsed()) / 1000.0, qPrintable(told), fast ? "" : "  HOLDS THE WINDOW A SECOND OR MORE");
    return fast && told != QStringLiteral("saved");
}

// The window's retry tick until the database answers again, at most 12 s.
bool waitUntilBack(frmPharma& window) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 12000) {
        window.tmrDatabase_Timer();
        if (window.lblDatabaseState->text().startsWith(QStringLiteral("Database reachable again since ")))
            return true;
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return false;
}

bool run(Engine engine, const char* name) {
    std::unique_ptr<test::PrivateServer> server;
    if (engine == Engine::PostgreSQL) {
        server = std::make_unique<test::PrivateServer>(test::PrivateServer::Route::ThroughProxy);
        if (!server->usable()) {
            std::printf("%s: no server of its own: %s\n", name, qPrintable(server->error()));
            return false;
        }
    }
    bool good = true;
    {
        bench::SeededSession session(engine, name, seed);
        Connection& c = session.connection();
        c.setWaitLimitMs(3000);
        frmPharma window;
        window.LoadTreeView();
        for (QTimer* timer : window.findChildren<QTimer*>())
            timer->stop();
        for (const test::TimerPoll& poll : test::kTimerPolls)
            (window.*poll.tick)();  // statements prepared, as on a workstation running for a while

        std::vector<Outage> outages;
        std::unique_ptr<test::ForeignLock> held;
        if (server) {
            test::PrivateServer* s = server.get();
            outages.push_back({"server stopped", [s] { return s->stop(); }, [s] { return s->start(); },
                               "Database unreachable since "});
            outages.push_back({"server hung (its processes stopped)", [s] { return s->pause(); },
                               [s] { return s->resume(); }, "Database not answering since "});
            outages.push_back({"network cut (nothing passes)", [s] { s->proxy()->stall(); return true; },
                               [s] { s->proxy()->resume(); return true; }, "Database not answering since "});
        } else {
            const QDir files(c.url().sqliteDir);
            QStringList others;
            for (const QString& schema : hospitalDatabases())
                others << files.filePath(schema + QStringLiteral(".db"));
            outages.push_back({"every file held by another process",
                               [&held, files, others] {
                                   held = std::make_unique<test::ForeignLock>(files.filePath(QStringLiteral("inventory.db")),
                                                                              test::ForeignLock::Exclusive, others);
                                   return held->held();
                               },
                               [&held] {
                                   held.reset();
                                   return true;
                               },
                               "Database unreachable since "});
        }
        for (const Outage& outage : outages) {
            if (!outage.begin()) {
                std::printf("%s: %s could not be begun\n", name, outage.what);
                return false;
            }
            std::printf("%-11s %s\n", name, outage.what);
            good = measureTicks(window, name) && good;
            window.showDatabaseState();
            const bool shown = window.lblDatabaseState->text().startsWith(QString::fromLatin1(outage.stateShown));
            std::printf("%-11s status bar: %s%s\n", name, qPrintable(window.lblDatabaseState->text()),
                        shown ? "" : "  NOT WHAT THIS OUTAGE SHOWS");
            good = good && shown;
            good = measureSave(c, name) && good;
            outage.end();
            const bool back = waitUntilBack(window);
            std::printf("%-11s status bar: %s\n", name, qPrintable(window.lblDatabaseState->text()));
            good = good && back;
        }
    }
    return good;
}

} // namespace

int main(int argc, char** argv) { return bench::runWindowBench(argc, argv, run); }
