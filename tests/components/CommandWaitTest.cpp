// Nothing runs inside a command's wait for the database: the program's timers and the calls it
// posts wait for the statement's end; what fails inside the wait ends it plainly; a poll never
// joins a command's transaction nor reads a report's rows ahead; a COMMIT never goes to a session
// reopened for it; a NUL in a text is refused plainly; a row that cannot be read is an error.
#include "ForeignLock.h"
#include "ScriptedPlatform.h"
#include "SourceTree.h"
#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/RowBatches.h"
#include "components/RowCursor.h"
#include "components/WaitHold.h"
#include "components/PlatformServices.h"
#include "platform/ControlEvents.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QDir>
#include <QEvent>
#include <QRegularExpression>
#include <QFile>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <stdexcept>
#include <thread>

using namespace qx;
using namespace qx::test;

namespace {

// Raises from inside the event loop, as a slot or an event handler that fails would.
class FailingReceiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("failed inside the wait");
        return QObject::event(e);
    }
};

// Runs `step` from inside the event loop, as a posted event (a window manager's, a socket's) would.
class PostedStep : public QObject {
public:
    explicit PostedStep(std::function<void()> step) : step_(std::move(step)) {}
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        step_();
        return true;
    }

private:
    std::function<void()> step_;
};

class CommandWaitTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        db().executeScript(QStringLiteral("CREATE TABLE tbWaitProbe (N INTEGER, Name TEXT)"));
    }
    // A command that waits about `ms` for the database and then fails plainly (the embedded files
    // held by another program) or succeeds (a server statement that sleeps).
    void waitingCommand(int ms) {
        if (!db().isSQLite()) {
            db().query(QStringLiteral("SELECT pg_sleep(?)"), {ms / 1000.0});
            return;
        }
        db().setLockWaitMs(ms);
        ForeignLock lock(QDir(db().url().sqliteDir).filePath(QStringLiteral("inventory.db")));
        EXPECT_TRUE(lock.held());
        EXPECT_THROW(db().query(QStringLiteral("SELECT COUNT(*) FROM tbWaitProbe")), AppError);
    }
    // A command that waits for a lock another session holds (the embedded files held by another
    // program, a server lock) until `step`, posted before it, has run inside its wait; the lock is
    // let go after the step. However slow the machine, the step runs inside the wait.
    void commandWaitingThrough(const std::function<void()>& step) {
        db().setLockWaitMs(30000);
        std::unique_ptr<ForeignLock> fileLock;
        std::unique_ptr<Connection> holder;
        if (db().isSQLite()) {
            fileLock = std::make_unique<ForeignLock>(QDir(db().url().sqliteDir).filePath(QStringLiteral("inventory.db")));
            ASSERT_TRUE(fileLock->held());
        } else {
            holder = testDatabase().openAnother();
            holder->query(QStringLiteral("SELECT pg_advisory_lock(4242)"));
        }
        bool ranInside = false;
        PostedStep posted([&] {
            step();
            ranInside = true;
            if (fileLock)
                fileLock->release();
            else
                holder->query(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
        });
        QCoreApplication::postEvent(&posted, new QEvent(QEvent::User));
        db().query(db().isSQLite() ? QStringLiteral("SELECT COUNT(*) FROM tbWaitProbe")
                                   : QStringLiteral("SELECT pg_advisory_xact_lock(4242)"));
        EXPECT_TRUE(ranInside) << "the command's wait ended before the step ran";
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    ScriptedPlatform platform;
};

TEST_P(CommandWaitTest, TimersAndPostedCallsRunAfterTheWaitNeverInsideIt) {
    int ticks = 0;
    int calls = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    QObject context;
    timer.start();
    int ticksInside = -1, callsInside = -1;
    QTimer::singleShot(0, &context, [&] {
        // Posted before the wait and due inside it: held.
        postToWindow(&context, [&] { ++calls; });
        waitingCommand(300);
        ticksInside = ticks;
        callsInside = calls;
        postToWindow(&context, [&] { ++calls; });
    });
    QElapsedTimer clock;
    clock.start();
    while (ticksInside < 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_EQ(ticksInside, 0) << "a timer ran inside the wait";
    EXPECT_EQ(callsInside, 0) << "a posted call ran inside the wait";
    settle();
    EXPECT_GT(ticks, 0) << "the timer runs once the wait is over";
    EXPECT_EQ(calls, 2) << "the held calls run once the wait is over";
}

// A call another thread hands to the window's thread (the change listener's) runs there, and not
// inside a command's wait; the other thread never posts into Qt's event queue itself.
TEST_P(CommandWaitTest, ACallFromAnotherThreadRunsOnTheWindowsThreadAfterTheWait) {
    QObject context;
    QThread* ranOn = nullptr;
    commandWaitingThrough([&] {
        std::thread other([&] { postToWindow(&context, [&] { ranOn = QThread::currentThread(); }); });
        other.join();
    });
    EXPECT_EQ(ranOn, nullptr) << "the call ran inside the wait";
    for (int i = 0; i < 100 && !ranOn; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST_P(CommandWaitTest, AFailureInsideTheWaitEndsItPlainlyAndTheNoticeGoes) {
    FailingReceiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    db().setWaitLimitMs(20000);
    try {
        if (db().isSQLite()) {
            db().query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) "
                                      "SELECT COUNT(*) FROM n"));
        } else {
            db().query(QStringLiteral("SELECT pg_sleep(20)"));
        }
        ADD_FAILURE() << "the statement ran to its end";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "failed inside the wait");
    }
    EXPECT_FALSE(db().commandWaiting());
    EXPECT_FALSE(platform.waitNotice->showing());
    EXPECT_EQ(db().query(QStringLiteral("SELECT 1 AS one")).value(0).toInt(), 1) << "the connection works on";
}

TEST_P(CommandWaitTest, APollNeverJoinsACommandsTransaction) {
    Transaction tx(db());
    db().execute(QStringLiteral("INSERT INTO tbWaitProbe (N) VALUES (1)"));
    {
        PollScope poll;
        try {
            db().query(QStringLiteral("SELECT COUNT(*) FROM tbWaitProbe"));
            ADD_FAILURE() << "the poll read inside the command's transaction";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("The connection is still busy with an earlier statement."));
        }
    }
    tx.commit();
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbWaitProbe")).value(0).toInt(), 1);
}

TEST_P(CommandWaitTest, ANulInATextIsRefusedPlainly) {
    const QString typed = QStringLiteral("JUAN") + QChar(0) + QStringLiteral("X");
    const auto refused = [&](const std::function<void()>& statement) {
        try {
            statement();
            ADD_FAILURE() << "the text was taken";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.ordinary());
            EXPECT_FALSE(e.databaseUnreachable());
            EXPECT_EQ(e.description(), QStringLiteral("The text holds a character the database cannot store."));
        }
    };
    const QString insert = QStringLiteral("INSERT INTO tbWaitProbe (N, Name) VALUES (?, ?)");
    refused([&] { db().execute(insert, {1, typed}); });
    const QVariantMap named{{QStringLiteral("name"), typed}};
    refused([&] { db().query(QStringLiteral("SELECT N FROM tbWaitProbe WHERE Name = :name"), named); });
    refused([&] { db().openCursor(QStringLiteral("SELECT N FROM tbWaitProbe WHERE Name = :name"), named); });
    db().execute(insert, {2, QStringLiteral("JUAN")});
    EXPECT_EQ(db().query(QStringLiteral("SELECT Name FROM tbWaitProbe")).value(0).toString(), QStringLiteral("JUAN"));
}

// A report's rows: a poll while the report is open answers without reading them ahead (the report
// reads beside the connection's statements), the rows kept; a row that cannot be read is an error
// once the rows before it are taken, never the end.
TEST_P(CommandWaitTest, ACursorsRowsAreNeverCutShort) {
    QVector<QVariantList> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back({i, QStringLiteral("row %1").arg(i)});
    insertRows(db(), QStringLiteral("tbWaitProbe"), {QStringLiteral("N"), QStringLiteral("Name")}, rows);
    {
        auto cursor = db().openCursor(QStringLiteral("SELECT N FROM tbWaitProbe ORDER BY N"));
        int read = int(cursor->fetch(10).size());
        {
            PollScope poll;
            EXPECT_EQ(db().query(QStringLiteral("SELECT 1")).value(0).toInt(), 1);
        }
        while (!cursor->atEnd())
            read += int(cursor->fetch(300).size());
        EXPECT_EQ(read, 2000);
    }
    // The 1500th row cannot be computed (the rows in the order they were written).
    const QString failing = db().isSQLite()
                                ? QStringLiteral("SELECT N, CASE WHEN N = 1500 THEN abs(-9223372036854775807 - 1) ELSE N END AS q "
                                                 "FROM tbWaitProbe")
                                : QStringLiteral("SELECT N, 1 / (1500 - N) AS q FROM tbWaitProbe");
    int read = 0;
    try {
        auto cursor = db().openCursor(failing);
        for (int turn = 0; turn < 100 && !cursor->atEnd(); ++turn)
            read += int(cursor->fetch(100).size());
        ADD_FAILURE() << "the failed read was taken for the end of the rows";
    } catch (const AppError&) {
    }
    EXPECT_LE(read, 1500);
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbWaitProbe")).value(0).toInt(), 2000);
}

// Cancel pressed as the statement ends: the cancel belongs to that statement. Whether it still
// cancelled it or came too late, it is told as a cancelled wait, and no later statement meets it.
TEST_P(CommandWaitTest, ACancelNeverFallsOnTheNextStatement) {
    if (db().isSQLite())
        GTEST_SKIP() << "the server's cancel is PostgreSQL's";
    platform.waitNotice->cancelOnShow = true;
    for (int round = 0; round < 3; ++round) {
        try {
            db().query(QStringLiteral("SELECT pg_sleep(1.0 + ? / 1000.0)"), {round * 5});
        } catch (const AppError& e) {
            EXPECT_TRUE(e.databaseUnreachable()) << e.description().toStdString();
            EXPECT_EQ(e.description(), QStringLiteral("The wait for the database was cancelled."));
        }
        for (int next = 0; next < 16; ++next)
            EXPECT_NO_THROW(db().query(QStringLiteral("SELECT pg_sleep(0.002)"))) << "statement " << next;
    }
}

// A window of the program's whose activation runs its Form_Activate, as the screens' do.
class ActivatedWindow : public QWidget {
public:
    int activations = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate)
            runOutsideWait(this, [this] { ++activations; });
        return QWidget::event(e);
    }
};


// The focus taken from a box and another window activated while a command waits: the box's
// LostFocus handler (a message box of its own) and the window's activation run after the wait,
// never inside it.
TEST_P(CommandWaitTest, FocusAndActivationHandlersRunAfterTheWait) {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    second->move(0, 40);
    ControlEvents events(first);
    int lost = 0;
    QObject::connect(&events, &ControlEvents::lostFocus, [&] {
        ++lost;
        MsgBox(QStringLiteral("The discount was changed."), vbInformation);
    });
    ActivatedWindow other;
    other.show();
    window.show();
    settle();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), first);
    lost = 0;
    const int activationsBefore = other.activations;
    commandWaitingThrough([&] {
        second->setFocus();
        other.activateWindow();
        QApplication::setActiveWindow(&other);
    });
    EXPECT_EQ(QApplication::focusWidget() == first, false) << "the focus never moved inside the wait";
    EXPECT_EQ(lost, 0) << "LostFocus ran inside the wait";
    EXPECT_EQ(other.activations, activationsBefore) << "an activation ran inside the wait";
    EXPECT_TRUE(platform.messages->texts().isEmpty());
    settle();
    EXPECT_EQ(lost, 1);
    EXPECT_GT(other.activations, activationsBefore);
    EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("The discount was changed.")});
}

// Something inside the wait holds the window's thread in a loop of its own (a message box): the
// wait's limit gives the statement up all the same, while that loop runs; the command is told once
// it ends.
TEST_P(CommandWaitTest, TheWaitsLimitActsWhileABoxIsOpenInsideIt) {
    if (db().isSQLite())
        GTEST_SKIP() << "the statement's end is seen from the server's own view of its sessions";
    const QString pid = db().query(QStringLiteral("SELECT pg_backend_pid()")).value(0).toString();
    auto watcher = testDatabase().openAnother();
    db().setWaitLimitMs(300);
    QElapsedTimer boxOpen;
    qint64 givenUpAfter = -1;
    PostedStep box([&] {
        boxOpen.start();
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            const bool sleeping =
                watcher->query(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER) "
                                              "AND state = 'active'"),
                               {pid})
                    .value(0)
                    .toInt() > 0;
            if (!sleeping || boxOpen.elapsed() > 5000) {
                givenUpAfter = sleeping ? -1 : boxOpen.elapsed();
                loop.quit();
            }
        });
        look.start(50);
        loop.exec();
    });
    QCoreApplication::postEvent(&box, new QEvent(QEvent::User));
    try {
        db().query(QStringLiteral("SELECT pg_sleep(20)"));
        ADD_FAILURE() << "the statement ran to its end";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.databaseUnreachable()) << e.description().toStdString();
    }
    EXPECT_GE(givenUpAfter, 0) << "the statement ran on while the box was open";
    EXPECT_LT(givenUpAfter, 3000);
    EXPECT_EQ(db().query(QStringLiteral("SELECT 1 AS one")).value(0).toInt(), 1) << "the connection works on";
}

QX_ON_BOTH_ENGINES(CommandWaitTest);

// Every activation of a window of the program's runs its handler through runOutsideWait: run
// directly it would run inside a command's wait.
TEST(CommandWaitSourceTest, EveryActivationHandlerWaitsForTheWait) {
    QStringList found;
    QDirIterator files(sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (qsizetype at = text.indexOf(QLatin1String("QEvent::WindowActivate")); at >= 0;
             at = text.indexOf(QLatin1String("QEvent::WindowActivate"), at + 1)) {
            ++read;
            if (!text.mid(at, 200).contains(QLatin1String("runOutsideWait")))
                found << path;
        }
    }
    EXPECT_GE(read, 4);
    EXPECT_EQ(found, QStringList());
}

// Nothing of the program is posted to run later by Qt directly: a call posted so would run inside
// a command's wait. Every such call goes through postToWindow, which holds it until the wait ends.
TEST(CommandWaitSourceTest, EveryPostedCallGoesThroughTheHold) {
    const QRegularExpression posted(QStringLiteral(R"(QTimer::singleShot\(\s*0\b|Qt::QueuedConnection)"));
    QStringList found;
    int read = 0;
    QDirIterator files(sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(QLatin1String("components/WaitHold.cpp")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++read;
        if (posted.match(QString::fromUtf8(file.readAll())).hasMatch())
            found << path;
    }
    EXPECT_GT(read, 100);
    EXPECT_EQ(found, QStringList());
}

} // namespace
