// The workstation rides out its database going away: a server restart, a connection killed in the
// middle of a save, a server down and back, an embedded file locked by another program past the
// wait, a full disk. Each is told plainly, leaves nothing partial, keeps the screen's entries and
// ends nothing; the main window says the database is unreachable and when it is back; the next
// save of the same session posts.
#include "DatabaseOutageFixture.h"

#include "components/SaveKeys.h"

namespace qx::test {
namespace {

const QString kLost = QStringLiteral("The connection to the database server was lost.");

TEST_P(DatabaseOutageTest, SaveAfterAServerRestart) {
    if (!onPostgres())
        GTEST_SKIP() << "a server restart is PostgreSQL's";
    rideOut({[] { ASSERT_TRUE(server->restart()) << server->error().toStdString(); }, [] {},
             kNotPosted + kLost + kKept});
}

TEST_P(DatabaseOutageTest, SaveWhileTheServerIsDownThenBack) {
    if (!onPostgres())
        GTEST_SKIP() << "a server down is PostgreSQL's";
    rideOut({[] { ASSERT_TRUE(server->stop()) << server->error().toStdString(); },
             [] { ASSERT_TRUE(server->start()) << server->error().toStdString(); }, kNotPosted + kLost + kKept});
}

TEST_P(DatabaseOutageTest, ConnectionKilledInTheMiddleOfTheSave) {
    if (!onPostgres())
        GTEST_SKIP() << "a killed server session is PostgreSQL's";
    rideOut({[this] { killSessionOn(false, true); }, [this] { killSessionOn(false, false); }, kNotPosted + kLost + kKept});
}

TEST_P(DatabaseOutageTest, EmbeddedFileLockedByAnotherProgramPastTheWait) {
    if (onPostgres())
        GTEST_SKIP() << "a file lock is the embedded databases'";
    std::unique_ptr<ForeignLock> lock;
    db().setLockWaitMs(200);
    rideOut({[&] {
                 lock = std::make_unique<ForeignLock>(QDir(db().url().sqliteDir).filePath(QStringLiteral("inventory.db")));
                 ASSERT_TRUE(lock->held());
             },
             [&] { lock->release(); },
             kNotPosted + QStringLiteral("The database is in use by another program and did not become free in time.") +
                 kKept});
}

TEST_P(DatabaseOutageTest, DiskFull) {
    if (onPostgres())
        GTEST_SKIP() << "a disk filled through the page limit is the embedded databases'";
    // The stock card's last page all but filled, so that the save's first line needs a new page.
    db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, Remarks) VALUES ('FILLER', 'FILLER', ?)"),
                 {QString(3900, u'x')});
    db().executeScript(QStringLiteral("VACUUM"));
    rideOut({[this] {
                 const qint64 pages = db().query(QStringLiteral("PRAGMA main.page_count")).value(0).toLongLong();
                 db().executeScript(QStringLiteral("PRAGMA main.max_page_count = %1").arg(pages));
             },
             [this] { db().executeScript(QStringLiteral("PRAGMA main.max_page_count = 1073741823")); },
             kNotPosted + QStringLiteral("The disk that holds the database is full.") + kKept});
}

// The answer to COMMIT lost with the session: told honestly, then found out once the server
// answers again: the claimed slip is not on the stock card, so nothing was posted.
TEST_P(DatabaseOutageTest, CommitAnswerLostIsFoundOutAfterReconnecting) {
    if (!onPostgres())
        GTEST_SKIP() << "a lost COMMIT answer is PostgreSQL's";
    twoLines();
    const QString slip = form->lblPatInfo[5]->text();
    killSessionOn(true, true);
    form->cmdSave->click();
    EXPECT_EQ(platform.programEnd->ended(), 0);
    EXPECT_EQ(lastMessage(), QStringLiteral("The connection to the database server was lost while the save was being "
                                            "committed. Once it was back, ") +
                                 slip +
                                 QStringLiteral(" was not on the stock card: the entries were not posted; nothing was "
                                                "saved. The entries are kept: save again."))
        << lastMessage().toStdString();
    EXPECT_EQ(ChargeScreenTest::column(*form, frmEntry::colCode).mid(0, 2), (QStringList{"1001", "1002"}));
    killSessionOn(true, false);
    EXPECT_EQ(stockCardLines(), 0);
    form->cmdSave->click();
    EXPECT_EQ(stockCardLines(), 2);
}

// The answer to COMMIT lost and the look-up right after failing too: the main window's status poll
// looks the save up by its key once the database answers and tells what became of it; the next
// Save then takes posted entries off the screen or posts them, never twice. On both engines, the
// server committing or not.
TEST_P(DatabaseOutageTest, ASaveWhoseAnswerWasLostIsToldAtTheNextContact) {
    struct Case {
        const char* name;
        Connection::CommitAnswer answer;
        const char* poll;  // what the status poll tells
        qint64 linesAfterNextSave;
    };
    const Case cases[] = {
        {"the server committed", Connection::CommitAnswer::LostAfterCommitting,
         "The save whose confirmation was lost was posted as charge slip %1. Its entries are not posted again: the "
         "next Save of them takes them off the screen.",
         2},
        {"the server did not commit", Connection::CommitAnswer::LostBeforeCommitting,
         "The save whose confirmation was lost was not posted; its entries are kept: save them again.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmPharma mainWindow;
        for (QTimer* timer : mainWindow.findChildren<QTimer*>())
            timer->stop();
        twoLines();
        const QString slip = form->lblPatInfo[5]->text();
        bool lose = true;
        bool lookUpsFail = true;
        db().setCommitAnswer([&] {
            if (!lose || !SaveKeys::instance().saveInFlight())
                return Connection::CommitAnswer::Given;
            lose = false;
            return c.answer;
        });
        db().setStatementFault([&](const QString& sql) { return lookUpsFail && sql.contains(QLatin1String("FROM tbInvSaveKey")); });
        platform.messages->clear();
        form->cmdSave->click();
        EXPECT_TRUE(lastMessage().endsWith(QStringLiteral(" saving the same entries again never posts them twice.")))
            << lastMessage().toStdString();
        EXPECT_EQ(ChargeScreenTest::column(*form, frmEntry::colCode).mid(0, 2), (QStringList{"1001", "1002"}));
        lookUpsFail = false;
        platform.messages->clear();
        mainWindow.tmrDatabase_Timer();
        EXPECT_EQ(platform.messages->texts(), QStringList{QString::fromLatin1(c.poll).arg(slip)});
        mainWindow.tmrDatabase_Timer();
        EXPECT_EQ(platform.messages->texts().size(), 1) << "told once";
        form->cmdSave->click();
        EXPECT_EQ(stockCardLines(), c.linesAfterNextSave) << "posted once";
        form->cmdSave->click();
        EXPECT_EQ(stockCardLines(), c.linesAfterNextSave) << "nothing left on the screen to post again";
        EXPECT_EQ(platform.programEnd->ended(), 0);
        db().setCommitAnswer({});
        db().setStatementFault({});
        db().execute(QStringLiteral("DELETE FROM tbInvStockCard WHERE ItemID IN ('1001', '1002')"));
    }
}

// A look-up while the database is away is told plainly, as a look-up: the screen stays as it was.
TEST_P(DatabaseOutageTest, ALookUpIsToldPlainlyAndTheScreenStays) {
    openOn();
    enter(1, frmEntry::colCode, "1001");
    goAway(QStringLiteral("patient_data.db"));
    find(*form, QStringLiteral("1002"));
    EXPECT_EQ(platform.programEnd->ended(), 0);
    EXPECT_EQ(lastMessage(), unreachableReason() + QStringLiteral(" The entries are kept: try again when the database is back."));
    EXPECT_EQ(cell(1, frmEntry::colCode), "1001");
    comeBack();
}

// The polls while the database is away: nothing told, nothing ended, the window never held for
// long; once it is back, a request sent in the meantime lights its indicator.
TEST_P(DatabaseOutageTest, PollsRideOutTheOutageAndSeeRequestsAfter) {
    frmPharma mainWindow;
    for (QTimer* timer : mainWindow.findChildren<QTimer*>())
        timer->stop();
    mainWindow.timerDetect->start();
    goAway();
    QElapsedTimer longest;
    qint64 longestMs = 0;
    for (int round = 0; round < 2; ++round)
        for (const TimerPoll& poll : kTimerPolls) {
            longest.start();
            (mainWindow.*poll.tick)();
            longestMs = qMax(longestMs, longest.elapsed());
        }
    mainWindow.tmrDatabase_Timer();
    EXPECT_LT(longestMs, 1000);
    EXPECT_TRUE(platform.messages->boxes().empty()) << lastMessage().toStdString();
    EXPECT_EQ(platform.programEnd->ended(), 0);
    EXPECT_TRUE(mainWindow.lblDatabaseState->text().startsWith(QStringLiteral("Database unreachable since ")));
    EXPECT_FALSE(mainWindow.lblPendingBlackIn->isEnabled());

    comeBack();
    addPendingRequest(db());
    mainWindow.tmrDatabase_Timer();
    EXPECT_TRUE(mainWindow.lblDatabaseState->text().startsWith(QStringLiteral("Database reachable again since ")));
    EXPECT_TRUE(mainWindow.lblPendingBlackIn->isEnabled());
    EXPECT_FALSE(mainWindow.lblPendingBlackIn->isHidden()) << "the pending request lights at once";
}

QX_ON_BOTH_ENGINES(DatabaseOutageTest);

} // namespace
} // namespace qx::test
