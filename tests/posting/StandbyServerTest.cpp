// A server whose saves wait for a synchronous standby: the COMMIT is never cancelled by the
// workstation. Cancel (or the wait's limit) while the standby does not answer tells the save not
// confirmed and looks it up by its key once its server session has ended; a COMMIT that answers with
// the standby's wait given up on the server tells the entries posted but not on the standby. A
// server that takes no changes is told plainly at start and at each save, and ends nothing.
#include "DatabaseOutageFixture.h"

#include "components/SaveKeys.h"

namespace qx::test {
namespace {

class StandbyServerTest : public DatabaseOutageTest {
protected:
    void TearDown() override {
        if (admin_) {
            holdCommits(false);
            takeNoChanges(false);
        }
        admin_.reset();
        DatabaseOutageTest::TearDown();
    }
    // The server's superuser, on the server of the suite's own.
    Connection& admin() {
        if (!admin_)
            admin_ = Connection::open(qEnvironmentVariable("QUILLAX_TEST_PG"));
        return *admin_;
    }
    // Every COMMIT waits for a synchronous standby that never connects, until let go. (The server's
    // own setting turns synchronous commits off; the database's setting wins for new sessions.)
    void holdCommits(bool hold) {
        if (hold) {
            admin().executeScript(QStringLiteral("ALTER DATABASE %1 SET synchronous_commit = on").arg(db().url().dbname));
            db().reconnect();
        }
        admin().executeScript(hold ? QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = 'absent_standby'")
                                   : QStringLiteral("ALTER SYSTEM RESET synchronous_standby_names"));
        admin().query(QStringLiteral("SELECT pg_reload_conf()"));
    }
    // The server set to take no changes, for its sessions open now too.
    void takeNoChanges(bool on) {
        admin().executeScript(on ? QStringLiteral("ALTER SYSTEM SET default_transaction_read_only = on")
                                 : QStringLiteral("ALTER SYSTEM RESET default_transaction_read_only"));
        admin().query(QStringLiteral("SELECT pg_reload_conf()"));
    }
    qint64 commitsWaiting() {
        return admin().query(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'SyncRep'"))
            .value(0)
            .toLongLong();
    }
    std::unique_ptr<Connection> admin_;
};

TEST_P(StandbyServerTest, CancelWhileTheStandbyDoesNotAnswerNeverTellsPosted) {
    frmPharma mainWindow;
    for (QTimer* timer : mainWindow.findChildren<QTimer*>())
        timer->stop();
    twoLines();
    const QString slip = form->lblPatInfo[5]->text();
    holdCommits(true);
    platform.waitNotice->cancelOnShow = true;
    platform.messages->clear();
    EXPECT_LT(longestHoldMs([&] { form->cmdSave->click(); }), 1000);
    platform.waitNotice->cancelOnShow = false;
    EXPECT_EQ(platform.messages->texts(),
              QStringList{QStringLiteral("The wait for the database server was given up while the save was being "
                                         "committed, so whether it was saved could not be confirmed. The save is looked "
                                         "up once the database answers again, and you are told whether it was posted; "
                                         "saving the same entries again never posts them twice.")})
        << platform.messages->texts().join(u'|').toStdString();
    EXPECT_EQ(ChargeScreenTest::column(*form, frmEntry::colCode).mid(0, 2), (QStringList{"1001", "1002"}));
    EXPECT_EQ(ChargeScreenTest::column(*form, frmEntry::colPosted).mid(0, 2), (QStringList{"", ""}));
    EXPECT_EQ(commitsWaiting(), 1) << "the COMMIT was not cancelled on the server";
    EXPECT_EQ(stockCardLines(), 0);

    platform.messages->clear();
    mainWindow.tmrDatabase_Timer();
    EXPECT_EQ(platform.messages->texts(), QStringList{}) << "not known while its session still commits";
    // A second Save meanwhile is told at once that the first is still being confirmed.
    EXPECT_LT(longestHoldMs([&] { form->cmdSave->click(); }), 1000);
    EXPECT_EQ(platform.messages->texts(),
              QStringList{QStringLiteral("The entries were not posted; nothing was saved.\n\n") + SaveKeys::kStillBeingConfirmed})
        << platform.messages->texts().join(u'|').toStdString();
    EXPECT_EQ(stockCardLines(), 0);
    platform.messages->clear();

    holdCommits(false);
    EXPECT_TRUE(within(5000, [&] { return commitsWaiting() == 0; }));
    mainWindow.tmrDatabase_Timer();
    EXPECT_EQ(platform.messages->texts(),
              QStringList{QStringLiteral("The save whose confirmation was lost was posted as charge slip %1. Its entries "
                                         "are not posted again: the next Save of them takes them off the screen.")
                              .arg(slip)});
    EXPECT_EQ(stockCardLines(), 2);
    form->cmdSave->click();
    EXPECT_EQ(stockCardLines(), 2) << "posted once";
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

// An administrator cancels the COMMIT's wait for the standby: the server has the save, the standby
// perhaps not, and the pharmacist is told so.
TEST_P(StandbyServerTest, ACommitWhoseStandbyWaitWasCancelledIsToldNotOnTheStandby) {
    twoLines();
    const QString slip = form->lblPatInfo[5]->text();
    holdCommits(true);
    platform.waitNotice->onShow = [&] {
        admin().query(QStringLiteral("SELECT pg_cancel_backend(pid) FROM pg_stat_activity WHERE wait_event = 'SyncRep'"));
    };
    platform.messages->clear();
    form->cmdSave->click();
    platform.waitNotice->onShow = {};
    EXPECT_EQ(platform.messages->texts(),
              QStringList{QStringLiteral("The entries were posted as %1 on the database server, but its standby server "
                                         "did not confirm them: should the database server fail before the standby has "
                                         "them, they are lost. Tell the hospital's IT staff.")
                              .arg(slip)});
    EXPECT_EQ(stockCardLines(), 2);
    EXPECT_EQ(ChargeScreenTest::column(*form, frmEntry::colCode).mid(0, 2), (QStringList{"", ""}))
        << "taken off the screen as posted";
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

TEST_P(StandbyServerTest, AServerThatTakesNoChangesIsToldAtStartAndAtEachSave) {
    const QString readOnly = QStringLiteral("The database server accepts no changes now: it is set to read only.");
    takeNoChanges(true);
    db().reconnect();
    EXPECT_FALSE(db().acceptsChanges());
    platform.messages->clear();
    frmPharma mainWindow;
    for (QTimer* timer : mainWindow.findChildren<QTimer*>())
        timer->stop();
    mainWindow.Form_Load();
    for (QTimer* timer : mainWindow.findChildren<QTimer*>())
        timer->stop();
    EXPECT_EQ(platform.messages->texts(),
              QStringList{readOnly + QStringLiteral(" Nothing can be saved until it takes changes again; what was saved "
                                                    "can be looked at.")});
    EXPECT_EQ(platform.programEnd->ended(), 0);
    EXPECT_TRUE(stateShown(mainWindow).startsWith(QStringLiteral("Database takes no changes since ")))
        << mainWindow.lblDatabaseState->text().toStdString();
    EXPECT_TRUE(mainWindow.lblCountInReq->isEnabled()) << "its counts are live";

    twoLines();
    for (int press = 1; press <= 2; ++press) {
        platform.messages->clear();
        form->cmdSave->click();
        EXPECT_EQ(platform.messages->texts(), QStringList{kNotPosted + readOnly + kKept}) << "press " << press;
        EXPECT_EQ(ChargeScreenTest::column(*form, frmEntry::colCode).mid(0, 2), (QStringList{"1001", "1002"}));
    }
    mainWindow.tmrDatabase_Timer();
    EXPECT_TRUE(mainWindow.lblDatabaseState->text().startsWith(QStringLiteral("Database takes no changes since ")));

    takeNoChanges(false);
    EXPECT_TRUE(within(5000, [&] {
        mainWindow.tmrDatabase_Timer();
        return mainWindow.lblDatabaseState->text().startsWith(QStringLiteral("Database reachable again since "));
    })) << mainWindow.lblDatabaseState->text().toStdString();
    platform.messages->clear();
    form->cmdSave->click();
    EXPECT_EQ(platform.messages->texts(), QStringList{});
    EXPECT_EQ(stockCardLines(), 2);
    EXPECT_EQ(platform.programEnd->ended(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, StandbyServerTest, ::testing::Values(Engine::PostgreSQL), engineName);

} // namespace
} // namespace qx::test
