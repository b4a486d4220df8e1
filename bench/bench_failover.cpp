// A failover under load: a loop of saves through the posting service against a primary with a
// streaming standby of the bench's own; after a number of saves the primary is stopped as by a power
// cut and the standby promoted while the loop goes on. Each round prints the saves told posted,
// refused and not confirmed, how long after the stop the first save posted on the promoted standby,
// the saves told posted that the promoted standby does not hold, and the numbers given twice.
// Arguments: [rounds (3)] [saves before the failover (200)] [sync|async (sync)]. With synchronous
// replication none may be missing or doubled (the program then exits 1); with asynchronous
// replication the counts show what a hospital risks. Run under scripts/with-pg.
#include "PrivateServer.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "Builders.h"
#include "charging/InpatientLines.h"
#include "components/AppError.h"
#include "components/SaveKeys.h"
#include "shell/Session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace qx;

namespace {

struct Round {
    int toldPosted = 0, refused = 0, unconfirmed = 0, missing = 0, doubled = 0;
    double firstPostAfterStopMs = -1;
    bool ran = false;
};

Round runRound(int savesBefore, bool synchronous) {
    Round round;
    test::PrivateServer server;
    if (!server.usable()) {
        std::printf("no server of the bench's own: %s\n", qPrintable(server.error()));
        return round;
    }
    test::TestDatabase database(Engine::PostgreSQL);
    Connection& owner = database.connection();
    for (const char* item : {"I1", "I2"})
        test::addItem(owner, {.itemId = item, .genericId = QStringLiteral("G") + item, .onHand = 100000000});
    if (!server.startStandby()) {
        std::printf("no standby: %s\n", qPrintable(server.error()));
        return round;
    }
    if (synchronous) {
        owner.executeScript(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = '*'"));
        owner.query(QStringLiteral("SELECT pg_reload_conf()"));
        owner.executeScript(QStringLiteral("ALTER DATABASE %1 SET synchronous_commit = on").arg(owner.url().dbname));
    }
    auto workstation = Connection::open(server.bothServersUrl(owner.url().dbname));
    workstation->setHostId(QStringLiteral("BENCH"));
    SaveKeys::instance().reset();

    QStringList toldPosted;
    std::atomic<int> posted{0};
    std::atomic<bool> failedOver{false};
    QElapsedTimer sinceStop;
    std::thread failover([&] {
        while (posted < savesBefore)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sinceStop.start();
        server.stopHard();
        server.promoteStandby();
        failedOver = true;
    });
    int postedAfter = 0;
    QElapsedTimer clock;
    clock.start();
    while (postedAfter < 100 && clock.elapsed() < 120000) {
        const bool after = failedOver;
        try {
            toldPosted << test::postTwoInpatientLines(*workstation);
            ++posted;
            if (after && postedAfter++ == 0)
                round.firstPostAfterStopMs = double(sinceStop.nsecsElapsed()) / 1e6;
        } catch (const AppError& e) {
            ++round.refused;
            round.unconfirmed += e.commitUnconfirmed() ? 1 : 0;
            if (e.savedBefore())
                toldPosted << SaveKeys::instance().refusedAsSavedBefore(*workstation).numbers;
        }
    }
    failover.join();
    const Recordset slips = workstation->query(QStringLiteral("SELECT RefNum, COUNT(*) AS n FROM tbInvStockCard GROUP BY RefNum"));
    QHash<QString, qint64> linesOf;
    for (int row = 0; row < slips.recordCount(); ++row)
        linesOf.insert(slips.valueAt(row, 0).toString(), slips.valueAt(row, 1).toLongLong());
    QHash<QString, int> told;
    for (const QString& number : toldPosted)
        ++told[number];
    for (auto it = told.constBegin(); it != told.constEnd(); ++it) {
        round.missing += linesOf.contains(it.key()) ? 0 : 1;
        round.doubled += it.value() > 1 || linesOf.value(it.key()) > 2 ? 1 : 0;
    }
    round.toldPosted = int(toldPosted.size());
    round.ran = true;
    SaveKeys::instance().reset();
    return round;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int rounds = args.size() > 0 ? qMax(1, args[0].toInt()) : 3;
    const int savesBefore = args.size() > 1 ? qMax(1, args[1].toInt()) : 200;
    const bool synchronous = args.size() < 3 || args[2] != QLatin1String("async");
    if (!test::TestDatabase::postgresAvailable()) {
        std::printf("PostgreSQL not available: run under scripts/with-pg\n");
        return 1;
    }
    ScriptedPlatform platform;
    gEmployeeCode = QStringLiteral("E001");
    bool good = true;
    for (int r = 1; r <= rounds; ++r) {
        const Round round = runRound(savesBefore, synchronous);
        if (!round.ran)
            return 1;
        std::printf("round %d (%s): %d told posted, %d refused (%d not confirmed), first post %.0f ms after the "
                    "stop; told posted but missing: %d, numbers given twice: %d\n",
                    r, synchronous ? "synchronous" : "asynchronous", round.toldPosted, round.refused, round.unconfirmed,
                    round.firstPostAfterStopMs, round.missing, round.doubled);
        good = good && (!synchronous || (round.missing == 0 && round.doubled == 0));
    }
    return good ? 0 : 1;
}
