// The window never waits on the database: a server that neither answers nor refuses (the relay in
// front of it stops passing bytes, or its processes are stopped) and an embedded file held past the
// wait. No stretch of the event loop is held a second, idle or during a save; the save says what
// it waits for, is given up after the wait or on Cancel and is told as an outage; the look-ups of
// the suite's components tell an outage plainly and work again once the database is back; a
// screen opened by a command tells every refused save and takes items again afterwards.
#include "DatabaseOutageFixture.h"

#include "components/PasswordCheck.h"
#include "hospitaldb/SiteSetup.h"
#include "platform/ErrorHandling.h"
#include "shell/Switches.h"
#include "returns/frmListPosted.h"
#include "suite/InpatientFilePatient.h"

#include <QScopeGuard>
#include <QTreeWidget>

namespace qx::test {
namespace {

const QString kTryAgain = QStringLiteral(" The entries are kept: try again when the database is back.");

class DatabaseNotAnsweringTest : public DatabaseOutageTest {
protected:
    PrivateServer::Route serverRoute() const override { return PrivateServer::Route::ThroughProxy; }
    void SetUp() override {
        DatabaseOutageTest::SetUp();
        if (IsSkipped())
            return;
        // The statements that wait, waited for a short while here.
        db().setWaitLimitMs(1500);
    }
    // Save pressed while the database does not answer: held under a second, told once as `told`,
    // the lines kept, the notice shown and gone.
    void saveIsGivenUp(const QString& told) {
        const size_t before = platform.messages->boxes().size();
        const int notices = int(platform.waitNotice->texts().size());
        EXPECT_LT(longestHoldMs([&] { form->cmdSave->click(); }), 1000);
        EXPECT_EQ(platform.programEnd->ended(), 0) << lastMessage().toStdString();
        EXPECT_EQ(platform.messages->boxes().size(), before + 1) << "told once";
        EXPECT_EQ(lastMessage(), told);
        EXPECT_EQ(platform.waitNotice->texts().mid(notices), QStringList{QStringLiteral("Waiting for the database server\u2026")});
        EXPECT_FALSE(platform.waitNotice->showing());
        EXPECT_EQ(ChargeScreenTest::column(*form, frmEntry::colCode).mid(0, 2), (QStringList{"1001", "1002"}));
    }
    // Once the database is back the main window says so, and the same lines post with the next Save.
    void backAndPosted(frmPharma& mainWindow, qint64 linesBefore) {
        EXPECT_TRUE(within(8000, [&] {
            mainWindow.tmrDatabase_Timer();
            return mainWindow.lblDatabaseState->text().startsWith(QStringLiteral("Database reachable again since "));
        })) << mainWindow.lblDatabaseState->text().toStdString();
        EXPECT_EQ(stockCardLines(), linesBefore) << "nothing partial";
        const size_t boxes = platform.messages->boxes().size();
        form->cmdSave->click();
        EXPECT_EQ(platform.messages->boxes().size(), boxes) << lastMessage().toStdString();
        EXPECT_EQ(stockCardLines(), linesBefore + 2);
    }
};

TEST_P(DatabaseNotAnsweringTest, AServerThatStopsAnsweringNeverHoldsTheWindow) {
    if (!onPostgres())
        GTEST_SKIP() << "a server that does not answer is PostgreSQL's";
    struct Hang {
        const char* name;
        std::function<bool()> begin, end;
    };
    const Hang hangs[] = {
        {"the relay stops passing bytes", [] { server->proxy()->stall(); return true; },
         [] { server->proxy()->resume(); return true; }},
        {"the server's processes are stopped", [] { return server->pause(); }, [] { return server->resume(); }},
    };
    for (const Hang& hang : hangs) {
        SCOPED_TRACE(hang.name);
        frmPharma mainWindow;
        for (QTimer* timer : mainWindow.findChildren<QTimer*>())
            timer->stop();
        twoLines();
        const qint64 lines = stockCardLines();
        ASSERT_TRUE(hang.begin());
        saveIsGivenUp(kNotPosted + QStringLiteral("The database server did not answer in time.") + kKept);
        EXPECT_LT(longestHoldMs([&] { pollOnce(mainWindow); }), 1000) << "idle";
        EXPECT_TRUE(stateShown(mainWindow).startsWith(QStringLiteral("Database not answering since ")))
            << mainWindow.lblDatabaseState->text().toStdString();
        EXPECT_FALSE(mainWindow.lblCountInReq->isEnabled()) << "a count of before the hang is not shown as live";
        EXPECT_TRUE(platform.messages->boxes().size() == 1) << "the polls tell nothing";
        ASSERT_TRUE(hang.end());
        backAndPosted(mainWindow, lines);
        platform.messages->clear();
    }
}

// An outage never ends a sign-in: the server hung past the site's idle limit, the next save once it
// answers again posts without a new login, under the employee signed in, on a session the server
// bound to him again. (The hour it did not answer is put on the server's clock of the key's last
// use rather than waited for.)
TEST_P(DatabaseNotAnsweringTest, ASignInOutlivesAServerThatStopsAnswering) {
    if (!onPostgres())
        GTEST_SKIP() << "a server that does not answer is PostgreSQL's";
    AsDatabaseOwner(db(), [](Connection& owner) {
        hospitaldb::EmployeeRecord e;
        e.id = QStringLiteral("8");
        e.password = QStringLiteral("ADMIN");
        e.department = QStringLiteral("15");
        e.lastName = QStringLiteral("SANTOS");
        hospitaldb::writeEmployee(owner, e);
    });
    const auto forget = qScopeGuard([] { ForgetWorkingSession(); });
    const QString key = CheckEmployeePassword(db(), QStringLiteral("8"), QStringLiteral("ADMIN"), PasswordPurpose::Login);
    ASSERT_FALSE(key.isEmpty());
    frmPharma mainWindow;
    for (QTimer* timer : mainWindow.findChildren<QTimer*>())
        timer->stop();
    twoLines();
    const qint64 lines = stockCardLines();
    const qint64 logged = count(QStringLiteral("SELECT COALESCE(MAX(LogID), 0) FROM tbInvUserLog"));
    // The server's side of the hour, set on a session of its own: the workstation's is still lost.
    const auto elsewhere = testDatabase().openAnother();
    ASSERT_TRUE(server->pause());
    saveIsGivenUp(kNotPosted + QStringLiteral("The database server did not answer in time.") + kKept);
    ASSERT_TRUE(server->resume());
    AsDatabaseOwner(*elsewhere, [&key](Connection& owner) {
        owner.execute(QStringLiteral("UPDATE password.qxSessions SET LastUsedAt = now() - interval '1 hour' "
                                     "WHERE SessionKey = ?"),
                      {key});
    });
    backAndPosted(mainWindow, lines);
    EXPECT_EQ(WorkingSessionKey(), key);
    const QStringList savedBy = column(QStringLiteral("SELECT DISTINCT EmployeeID FROM tbInvUserLog WHERE LogID > ?"), {logged});
    EXPECT_EQ(savedBy, QStringList{"8"});
}

TEST_P(DatabaseNotAnsweringTest, AFileLockedPastTheWaitNeverHoldsTheWindow) {
    if (onPostgres())
        GTEST_SKIP() << "a file lock is the embedded databases'";
    struct End {
        const char* name;
        bool cancel;
        QString told;
    };
    const End ends[] = {
        {"the wait runs out", false, QStringLiteral("The database is in use by another program and did not become free in time.")},
        {"Cancel is pressed", true, QStringLiteral("The wait for the database was cancelled.")},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        frmPharma mainWindow;
        for (QTimer* timer : mainWindow.findChildren<QTimer*>())
            timer->stop();
        twoLines();
        const qint64 lines = stockCardLines();
        ForeignLock lock(QDir(db().url().sqliteDir).filePath(QStringLiteral("inventory.db")));
        ASSERT_TRUE(lock.held());
        platform.waitNotice->cancelOnShow = end.cancel;
        saveIsGivenUp(kNotPosted + end.told + kKept);
        EXPECT_LT(longestHoldMs([&] { pollOnce(mainWindow); }), 1000) << "idle";
        EXPECT_TRUE(stateShown(mainWindow).startsWith(QStringLiteral("Database unreachable since ")));
        lock.release();
        backAndPosted(mainWindow, lines);
        platform.messages->clear();
    }
}

// A timer due while a command waits runs only after the wait, where its statements answer; the
// waiting command goes on alone.
TEST_P(DatabaseNotAnsweringTest, NothingElseRunsOnTheConnectionWhileACommandWaits) {
    if (onPostgres())
        GTEST_SKIP() << "the embedded lock keeps the command waiting";
    ForeignLock lock(QDir(db().url().sqliteDir).filePath(QStringLiteral("inventory.db")));
    ASSERT_TRUE(lock.held());
    bool ran = false;
    QString failed;
    QTimer during;
    during.setSingleShot(true);
    QObject::connect(&during, &QTimer::timeout, [&] {
        ran = true;
        try {
            db().query(QStringLiteral("SELECT 1"));
        } catch (const AppError& e) {
            failed = e.description();
        }
    });
    during.start(300);
    EXPECT_THROW(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvent")), AppError);
    EXPECT_FALSE(ran) << "the timer ran inside the wait";
    lock.release();
    EXPECT_TRUE(within(2000, [&] { return ran; }));
    EXPECT_EQ(failed, QString());
    EXPECT_EQ(db().query(QStringLiteral("SELECT 1 AS one")).value(0).toInt(), 1);
}

// A session lost, then a server that takes the new connection but never answers: opening the session
// again is given up by Cancel or by the wait's limit like any statement, well before the server
// library's own limit for a connection (3 s), and the session opens once the server answers.
TEST_P(DatabaseNotAnsweringTest, OpeningALostSessionAgainIsGivenUpLikeAStatement) {
    if (!onPostgres())
        GTEST_SKIP() << "the embedded files have no session to open again";
    struct End {
        const char* name;
        bool cancel;
        QString told;
    };
    const End ends[] = {
        {"Cancel is pressed", true, QStringLiteral("The wait for the database was cancelled.")},
        {"the wait runs out", false, QStringLiteral("The database server did not answer in time.")},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        const QString pid = db().query(QStringLiteral("SELECT pg_backend_pid()")).value(0).toString();
        testDatabase().openAnother()->query(QStringLiteral("SELECT pg_terminate_backend(?::int)"), {pid});
        EXPECT_THROW(db().query(QStringLiteral("SELECT 1")), AppError) << "the killed session";
        server->proxy()->stall();
        platform.waitNotice->cancelOnShow = end.cancel;
        QElapsedTimer waited;
        waited.start();
        try {
            db().query(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "a server that does not answer opened a session";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.databaseUnreachable());
            EXPECT_EQ(e.description(), end.told);
        }
        EXPECT_LT(waited.elapsed(), 2500) << "the opening was waited for to its end";
        server->proxy()->resume();
        platform.waitNotice->cancelOnShow = false;
        EXPECT_TRUE(within(5000, [&] {
            try {
                return db().query(QStringLiteral("SELECT 1 AS one")).value(0).toInt() == 1;
            } catch (const AppError&) {
                return false;
            }
        }));
    }
}

// The look-ups through the suite's components after the database went away and after it is back:
// told plainly while it is away, the program going on, and working again without a word once back.
TEST_P(DatabaseNotAnsweringTest, LookUpsAfterAnOutageAreToldPlainlyAndWorkOnceItIsBack) {
    frmPharma mainWindow;
    for (QTimer* timer : mainWindow.findChildren<QTimer*>())
        timer->stop();
    mainWindow.LoadTreeView();
    addPendingRequest(db());
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                              .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("O'NEIL"),
                                         .firstName = QStringLiteral("ANA"), .sex = QStringLiteral("F")}});
    openOn();
    frmListPosted posted;
    posted.Form_Load();
    struct LookUp {
        const char* name;
        std::function<void(const QString& admission)> run;
    };
    const LookUp lookUps[] = {
        {"the manual posting's patient Find", [&](const QString& admission) { find(*form, admission); }},
        {"List of Posted Medicines' Find",
         [&](const QString& admission) {
             posted.txtFind->setText(admission);
             posted.cmdFind->click();
         }},
        {"the in-patient work list", [&](const QString&) {
             QTreeWidgetItem* all = mainWindow.TreeNode(QStringLiteral("_1.1"));
             mainWindow.treCategory->setCurrentItem(all);
             mainWindow.treCategory_NodeClick(all);
         }},
    };
    // The session is lost once with the first look-up, and reopening fails for the others.
    goAway(QStringLiteral("patient_data.db"));
    for (int round = 0; round < 2; ++round)
        for (const LookUp& lookUp : lookUps) {
            SCOPED_TRACE(lookUp.name);
            const size_t before = platform.messages->boxes().size();
            lookUp.run(round == 0 ? QStringLiteral("1002") : QStringLiteral("1001"));
            EXPECT_EQ(platform.programEnd->ended(), 0) << lastMessage().toStdString();
            EXPECT_EQ(platform.messages->boxes().size(), before + 1);
            EXPECT_TRUE(lastMessage().endsWith(kTryAgain)) << lastMessage().toStdString();
        }
    comeBack();
    for (const LookUp& lookUp : lookUps) {
        SCOPED_TRACE(lookUp.name);
        const size_t before = platform.messages->boxes().size();
        lookUp.run(QStringLiteral("1002"));
        EXPECT_EQ(platform.messages->boxes().size(), before) << lastMessage().toStdString();
        EXPECT_EQ(platform.programEnd->ended(), 0);
    }
    EXPECT_EQ(mainWindow.flexMSHList->textMatrix(1, 1), QStringLiteral("1001"));
    EXPECT_EQ(posted.flexMSHList->rows() > 0, true);
}

// The manual posting opened by the main window's command: a save refused by an outage is told each
// time it is pressed, and once the database is back item codes and the picker work and the lines post.
TEST_P(DatabaseNotAnsweringTest, AScreenOpenedByACommandTellsEveryRefusedSaveAndTakesItemsAfter) {
    // A site whose every item code asks the dispensing location in a window of its own.
    if (db().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Kelvarin = 1")) == 0)
        db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Kelvarin) VALUES (1)"));
    gPharmaSwitches.Load(db(), gSiteCode);
    ASSERT_TRUE(gPharmaSwitches.IsKelvarHospital());
    int locationsAsked = 0;
    platform.modal->onShow<frmListDrugs>([&](frmListDrugs& w) {
        ++locationsAsked;
        w.setLocationID(QStringLiteral("20"));
        w.close();
    });
    twoLines();
    const qint64 lines = stockCardLines();
    platform.modal->onNextShow([&](QWidget&) {
        goAway();
        for (int press = 1; press <= 2; ++press) {
            const size_t before = platform.messages->boxes().size();
            form->cmdSave->click();
            EXPECT_EQ(platform.messages->boxes().size(), before + 1) << "press " << press;
            EXPECT_TRUE(lastMessage().startsWith(kNotPosted)) << lastMessage().toStdString();
        }
        comeBack();
        const int asked = locationsAsked;
        enter(3, frmEntry::colCode, QStringLiteral("1003"));
        EXPECT_EQ(locationsAsked, asked + 1) << "the location window is shown again";
        EXPECT_EQ(cell(3, frmEntry::colCode), QStringLiteral("1003")) << lastMessage().toStdString();
        EXPECT_FALSE(cell(3, frmEntry::colDescription).isEmpty());
        enter(3, frmEntry::colDosage, QStringLiteral("TID"));
        const size_t before = platform.messages->boxes().size();
        form->cmdSave->click();
        EXPECT_EQ(platform.messages->boxes().size(), before) << lastMessage().toStdString();
    });
    eventHandler(QStringLiteral("frmPharma"), QStringLiteral("mnuManualPosting_Click"), [&] { showModal(*form); });
    EXPECT_EQ(platform.programEnd->ended(), 0);
    EXPECT_EQ(stockCardLines() + count(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE ItemID = '1003'")),
              lines + 3);
}

QX_ON_BOTH_ENGINES(DatabaseNotAnsweringTest);

} // namespace
} // namespace qx::test
