#pragma once
// The manual-posting window and the main window riding out the database going away: a server of
// the tests' own (behind a relay that can stop passing bytes) or the embedded files held by another
// process.
#include "frmEntryItemsFixture.h"

#include "ForeignLock.h"
#include "PostingSaveFixture.h"
#include "PrivateServer.h"
#include "components/AppError.h"
#include "mainwindow/TimerPolls.h"
#include "mainwindow/frmPharma.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace qx::test {

inline const QString kNotPosted = QStringLiteral("The entries were not posted; nothing was saved.\n\n");
inline const QString kKept = QStringLiteral(" The entries are kept: save again when the database is back.");

class DatabaseOutageTest : public PostingSaveTest<frmEntryItemsTest> {
protected:
    // The server the PostgreSQL cases stop and restart is their own, not the one other tests share;
    // started by the first of them.
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (GetParam() == Engine::PostgreSQL && TestDatabase::postgresAvailable() && !server)
            server = new PrivateServer(serverRoute());
        if (GetParam() == Engine::PostgreSQL && (!server || !server->usable()))
            GTEST_SKIP() << (server ? server->error() : QStringLiteral("no PostgreSQL")).toStdString();
        PostingSaveTest::SetUp();
    }

    // How the cases of a suite reach their server (each suite starts one of its own).
    virtual PrivateServer::Route serverRoute() const { return PrivateServer::Route::Direct; }

    struct Outage {
        std::function<void()> begin;  // the database goes away
        std::function<void()> end;    // and comes back
        QString told;                 // what Save then tells
    };

    // Two lines entered, the outage begun, Save pressed: the window never held a second, told plainly,
    // nothing posted, the lines kept, the program on, the main window saying so; then the database
    // back: the window says so, its indicators look again, and the same lines post with the next Save.
    void rideOut(const Outage& outage) {
        frmPharma mainWindow;
        for (QTimer* timer : mainWindow.findChildren<QTimer*>())
            timer->stop();
        twoLines();
        const QString slip = form->lblPatInfo[5]->text();
        outage.begin();
        const size_t before = platform.messages->boxes().size();
        EXPECT_LT(longestHoldMs([&] { form->cmdSave->click(); }), 1000) << "the window held a second";
        EXPECT_EQ(platform.programEnd->ended(), 0) << lastMessage().toStdString();
        EXPECT_EQ(platform.messages->boxes().size(), before + 1) << "told once";
        EXPECT_EQ(lastMessage(), outage.told);
        EXPECT_EQ(ChargeScreenTest::column(*form, frmEntry::colCode).mid(0, 2), (QStringList{"1001", "1002"}));
        EXPECT_EQ(ChargeScreenTest::column(*form, frmEntry::colPosted).mid(0, 2), (QStringList{"", ""}));
        mainWindow.showDatabaseState();
        EXPECT_TRUE(mainWindow.lblDatabaseState->text().startsWith(QStringLiteral("Database unreachable since ")))
            << mainWindow.lblDatabaseState->text().toStdString();
        EXPECT_TRUE(mainWindow.lblDatabaseState->text().endsWith(QStringLiteral(" \u2014 retrying")));
        EXPECT_FALSE(mainWindow.lblCountInReq->isEnabled()) << "a count of before the outage is not shown as live";

        outage.end();
        mainWindow.tmrDatabase_Timer();
        EXPECT_TRUE(mainWindow.lblDatabaseState->text().startsWith(QStringLiteral("Database reachable again since ")))
            << mainWindow.lblDatabaseState->text().toStdString();
        EXPECT_TRUE(mainWindow.lblCountInReq->isEnabled());
        EXPECT_EQ(stockCardLines(), 0) << "nothing partial";

        const int boxes = int(platform.messages->boxes().size());
        form->cmdSave->click();
        EXPECT_EQ(int(platform.messages->boxes().size()), boxes) << lastMessage().toStdString();
        EXPECT_EQ(stockCardLines(), 2);
        EXPECT_EQ(column(QStringLiteral("SELECT ItemID FROM tbInvStockCard WHERE RefNum = ? ORDER BY ItemID"), {slip}),
                  (QStringList{"1001", "1002"}));
        EXPECT_EQ(platform.programEnd->ended(), 0);
    }
    void twoLines() {
        openOn();
        enter(1, frmEntry::colCode, "1001");
        enter(1, frmEntry::colDosage, "TID");
        enter(2, frmEntry::colCode, "1002");
        enter(2, frmEntry::colDosage, "QID");
    }
    qint64 stockCardLines() {
        return count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE ItemID IN ('1001', '1002')"));
    }
    bool onPostgres() const { return GetParam() == Engine::PostgreSQL; }
    // A PostgreSQL function run by a trigger that ends its own server session, as an administrator's
    // pg_terminate_backend would: `deferred` at COMMIT, else as the first stock-card line is written.
    void killSessionOn(bool deferred, bool on) {
        if (!on) {
            db().executeScript(QStringLiteral("DROP TRIGGER trKillSession ON tbInvStockCard"));
            return;
        }
        db().executeScript(QStringLiteral("CREATE OR REPLACE FUNCTION kill_session() RETURNS trigger AS $$ BEGIN "
                                          "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); "
                                          "RETURN NEW; END $$ LANGUAGE plpgsql"));
        db().executeScript(deferred ? QStringLiteral("CREATE CONSTRAINT TRIGGER trKillSession AFTER INSERT ON tbInvStockCard "
                                                     "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION kill_session()")
                                    : QStringLiteral("CREATE TRIGGER trKillSession BEFORE INSERT ON tbInvStockCard "
                                                     "FOR EACH ROW EXECUTE FUNCTION kill_session()"));
    }

    // The database away as each engine has it: the server stopped, or one of the files (`file`) held
    // by another program.
    void goAway(const QString& file = QStringLiteral("inventory.db")) {
        if (onPostgres()) {
            ASSERT_TRUE(server->stop()) << server->error().toStdString();
            return;
        }
        db().setLockWaitMs(200);
        heldFiles = std::make_unique<ForeignLock>(QDir(db().url().sqliteDir).filePath(file));
        ASSERT_TRUE(heldFiles->held());
    }
    void comeBack() {
        if (onPostgres()) {
            ASSERT_TRUE(server->start()) << server->error().toStdString();
        }
        heldFiles.reset();
    }
    QString unreachableReason() const {
        return onPostgres() ? QStringLiteral("The connection to the database server was lost.")
                            : QStringLiteral("The database is in use by another program and did not become free in time.");
    }

    // The longest stretch the window's event loop went without taking an event posted to it every
    // 20 ms from another thread (as the windowing system's paint requests come) while `body` ran. No
    // timer measures it: a command's wait runs none.
    static qint64 longestHoldMs(const std::function<void()>& body) {
        struct Beat : QObject {
            QElapsedTimer since;
            qint64 longest = 0;
            bool event(QEvent* e) override {
                if (e->type() != QEvent::User)
                    return QObject::event(e);
                longest = qMax(longest, since.restart());
                return true;
            }
        } beat;
        std::atomic<bool> done{false};
        // Made here and only posted there, for two minutes of beats: Qt hands a posted event over
        // with a lock of its own, which ThreadSanitizer does not see, so an event made on that
        // thread would look raced by every filter of the window's thread that reads it.
        std::vector<std::unique_ptr<QEvent>> events(6000);
        for (std::unique_ptr<QEvent>& event : events)
            event = std::make_unique<QEvent>(QEvent::User);
        beat.since.start();
        std::thread beats([&] {
            for (size_t next = 0; !done && next < events.size(); ++next) {
                QCoreApplication::postEvent(&beat, events[next].release());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        body();
        done = true;
        beats.join();
        QCoreApplication::removePostedEvents(&beat, QEvent::User);
        return qMax(beat.longest, beat.since.elapsed());
    }
    // Every poll of the main window, then its database-state tick, each from the event loop.
    static void pollOnce(frmPharma& mainWindow) {
        for (const TimerPoll& poll : kTimerPolls) {
            (mainWindow.*poll.tick)();
            QApplication::processEvents();
        }
        mainWindow.tmrDatabase_Timer();
    }
    // Lets the event loop run until `done` holds, at most `ms`: a wait given up may still be ending on
    // the connection's thread.
    static bool within(int ms, const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > ms)
                return false;
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }
    QString stateShown(frmPharma& mainWindow) {
        mainWindow.showDatabaseState();
        return mainWindow.lblDatabaseState->text();
    }

    inline static PrivateServer* server = nullptr;
    std::unique_ptr<ForeignLock> heldFiles;
};

} // namespace qx::test
