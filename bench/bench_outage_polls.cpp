// How long one timer poll of the main window holds the window while the database cannot be
// reached: the embedded files held by another process (an exclusive lock on every file, as a copy
// or a repair tool takes it), and the PostgreSQL server stopped (a server of the bench's own,
// stopped and started again). Every poll of the window, and the database-state tick that retries,
// runs ten times during the outage; the longest tick of each is printed, and each must stay under
// one second. The first tick meets the outage and waits the poll's lock wait; the others know it.
#include "ForeignLock.h"
#include "MainWindowBench.h"
#include "PrivateServer.h"
#include "mainwindow/TimerPolls.h"
#include "shell/HospitalSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <memory>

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

bool run(Engine engine, const char* name) {
    std::unique_ptr<test::PrivateServer> server;
    if (engine == Engine::PostgreSQL) {
        server = std::make_unique<test::PrivateServer>();
        if (!server->usable()) {
            std::printf("%s: no server of its own: %s\n", name, qPrintable(server->error()));
            return false;
        }
    }
    bool good = true;
    {
        bench::SeededSession session(engine, name, seed);
        Connection& c = session.connection();
        frmPharma window;
        window.LoadTreeView();
        for (QTimer* timer : window.findChildren<QTimer*>())
            timer->stop();
        for (const test::TimerPoll& poll : test::kTimerPolls)
            (window.*poll.tick)();  // statements prepared, as on a workstation running for a while

        std::unique_ptr<test::ForeignLock> held;
        if (server) {
            server->stop();
        } else {
            const QDir files(c.url().sqliteDir);
            QStringList others;
            for (const QString& schema : hospitalDatabases())
                others << files.filePath(schema + QStringLiteral(".db"));
            held = std::make_unique<test::ForeignLock>(files.filePath(QStringLiteral("inventory.db")),
                                                       test::ForeignLock::Exclusive, others);
            if (!held->held()) {
                std::printf("%s: the files could not be held\n", name);
                return false;
            }
        }
        std::printf("%-11s %s\n", name, server ? "server stopped" : "every file held by another process");
        struct Tick {
            const char* name;
            void (frmPharma::*tick)();
        };
        std::vector<Tick> ticks;
        for (const test::TimerPoll& poll : test::kTimerPolls)
            ticks.push_back({poll.name, poll.tick});
        ticks.push_back({"database state (retries)", &frmPharma::tmrDatabase_Timer});
        bool first = true;
        for (const Tick& tick : ticks) {
            double longest = 0;
            for (int round = 0; round < kRounds; ++round) {
                QElapsedTimer t;
                t.start();
                (window.*tick.tick)();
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
        const bool shown = window.lblDatabaseState->text().startsWith(QStringLiteral("Database unreachable since "));
        std::printf("%-11s status bar: %s\n", name, qPrintable(window.lblDatabaseState->text()));
        good = good && shown;
        if (server)
            server->start();
        held.reset();
        window.tmrDatabase_Timer();
        std::printf("%-11s status bar: %s\n", name, qPrintable(window.lblDatabaseState->text()));
        good = good && window.lblDatabaseState->text().startsWith(QStringLiteral("Database reachable again since "));
    }
    return good;
}

} // namespace

int main(int argc, char** argv) { return bench::runWindowBench(argc, argv, run); }
