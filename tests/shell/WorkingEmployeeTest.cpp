#include "Builders.h"
#include "LoggedInFixture.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "components/CommandWrites.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "shell/WorkRights.h"

#include <QDialog>

namespace qx::test {
namespace {

class WorkingEmployeeTest : public LoggedInTestOn<DbTest> {
protected:
    ScriptedPlatform platform;
};

// Employee 1001 at work with the first right; each write refused for want of a rights decision is
// reported by its handler, and the writer's writes of work are counted. The tests' own observer
// comes back at the end.
struct ObservedWrites {
    explicit ObservedWrites(Connection& c) : con(c) {
        savePharmacyRights(c, QStringLiteral("1001"), QStringLiteral("100000000"));
        gEmployeeCode = QStringLiteral("1001");
        testsObserver = setUndecidedWriteObserver([this](const QString& handler, const QString&) { reported << handler; });
    }
    ~ObservedWrites() { setUndecidedWriteObserver(testsObserver); }
    ObservedWrites(const ObservedWrites&) = delete;
    ObservedWrites& operator=(const ObservedWrites&) = delete;
    std::function<void()> writer() {
        return [this] {
            con.execute(QStringLiteral("UPDATE tbInvUserLog SET Activity = Activity WHERE 1 = 0"));
            ++written;
        };
    }

    Connection& con;
    QStringList reported;
    int written = 0;
    UndecidedWriteObserver testsObserver;
};

// A window's write asks, at that moment, the right its row names of whoever works now: who
// opened the window, and how, does not count.
TEST_P(WorkingEmployeeTest, AWriteAsksTheRightOfItsWindowOfTheEmployeeWorking) {
    savePharmacyRights(db(), QStringLiteral("1001"), QStringLiteral("100100000"));
    struct Case { const char* working; const char* window; const char* command; bool allowed; };
    const Case cases[] = {
        {"1001", "frmEntry", "", true},
        {" 1001 ", "frmEntryOP", "", true},            // blanks aside
        {"1001", "frmCommEntry", "", false},           // serving needs "Process Request"
        {"1001", "frmReturn", "", true},
        {"1001", "frmReturn", "Correction", false},    // the command's own right
        {"1001", "frmReturn", "Unknown", true},        // a command without a row asks the window's
        {"1002", "frmEntry", "", false},               // no rights row
        {"1002", "frmEmployee", "", true},             // no right governs it
        {"1002", "frmCashEntry", "", true},
        {"1001", "QDialog", "", false},                // a window the table does not know
    };
    for (const Case& c : cases) {
        gEmployeeCode = QString::fromLatin1(c.working);
        platform.messages->clear();
        EXPECT_EQ(WorkingEmployeeMayWrite(QString::fromLatin1(c.window), QString::fromLatin1(c.command)), c.allowed)
            << c.working << " " << c.window << " " << c.command;
        EXPECT_EQ(platform.messages->texts(),
                  c.allowed ? QStringList() : QStringList{QStringLiteral("Unauthorized Access...")})
            << c.working << " " << c.window;
    }
    // Rights given meanwhile count at once.
    gEmployeeCode = QStringLiteral("1002");
    savePharmacyRights(db(), QStringLiteral("1002"), QStringLiteral("100000000"));
    EXPECT_TRUE(WorkingEmployeeMayWrite(QStringLiteral("frmEntry")));
}

// A command that writes before it asked the table is refused and reported (the tests fail on it):
// the write after a refusal or before any question is caught, on either engine's statement text,
// told plainly, and recorded under its handler's name once the command ends; a write after the
// question, a record of the session, a poll and a write outside any command are not. A command
// given in a window another command shows modally decides for itself, and a handler of that window
// without its guard does not write under the decision of the command that showed it.
TEST_P(WorkingEmployeeTest, AWriteBeforeTheRightsQuestionIsRefusedAndRecordedWithItsHandler) {
    ObservedWrites observed(db());
    QStringList& reported = observed.reported;
    int& written = observed.written;
    const std::function<void()> write = observed.writer();
    const auto recorded = [this] {
        QStringList handlers;
        const Recordset rs = db().query(QStringLiteral("SELECT Activity FROM tbInvUserLog WHERE Activity LIKE ? ORDER BY Activity"),
                                        {QStringLiteral("Refused a write made before its rights check in %")});
        for (int row = 0; row < rs.recordCount(); ++row)
            handlers << rs.valueAt(row, 0).toString().section(QStringLiteral(" in "), 1);
        return handlers;
    };
    QDialog modal;
    struct Case { const char* handler; std::function<void()> command; const char* refused; int writes; };
    const Case cases[] = {
        {"writes first", write, "t.writes first", 0},
        {"asks then writes", [&] { if (WorkingEmployeeMayWrite(QStringLiteral("frmEntry"))) write(); }, nullptr, 1},
        {"writes though refused", [&] { WorkingEmployeeMayWrite(QStringLiteral("frmCommEntry")); write(); },
         "t.writes though refused", 0},
        {"asks in a nested handler", [&] {
             eventHandler(QStringLiteral("t"), QStringLiteral("inner"), [] { WorkingEmployeeMayWrite(QStringLiteral("frmEntry")); });
             write();
         }, nullptr, 1},
        {"asks, then a modal window's command writes", [&] {
             WorkingEmployeeMayWrite(QStringLiteral("frmEntry"));
             platform.modal->onNextShow([&](QWidget&) { eventHandler(QStringLiteral("modal"), QStringLiteral("ok"), write); });
             showModal(modal);
             write();  // the decision made before the window still counts after it
         }, "modal.ok", 1},
        {"asks, then a modal window's handler without its guard writes", [&] {
             WorkingEmployeeMayWrite(QStringLiteral("frmEntry"));
             platform.modal->onNextShow([&](QWidget&) { write(); });
             showModal(modal);
         }, "a handler outside any command of QDialog", 0},
        {"records the session", [&] { const WriteOutsideWork log; write(); }, nullptr, 1},
        {"polls", [&] { const PollScope poll; write(); }, nullptr, 1},
        {"only reads", [&] { db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog")); }, nullptr, 0},
    };
    for (const Case& c : cases) {
        reported.clear();
        written = 0;
        platform.messages->clear();
        const QStringList recordedBefore = recorded();
        eventHandler(QStringLiteral("t"), QString::fromLatin1(c.handler), c.command);
        const QStringList refused = c.refused ? QStringList{QString::fromLatin1(c.refused)} : QStringList();
        EXPECT_EQ(reported, refused) << c.handler;
        EXPECT_EQ(written, c.writes) << c.handler;
        const QStringList told = platform.messages->texts().filter(QString::fromLatin1(kUndecidedWriteText));
        EXPECT_EQ(told.size(), refused.size()) << c.handler;
        QStringList newlyRecorded = recorded();
        for (const QString& before : recordedBefore)
            newlyRecorded.removeOne(before);
        EXPECT_EQ(newlyRecorded, refused) << c.handler;
    }
    // The next command starts undecided again; a write outside any command is no command's.
    reported.clear();
    eventHandler(QStringLiteral("t"), QStringLiteral("after"), write);
    write();
    EXPECT_EQ(reported, QStringList{QStringLiteral("t.after")});
}

// Production sets no observer: a write before its decision is refused, told and recorded all the
// same, whether no decision came or the one made went with a hand-over.
TEST_P(WorkingEmployeeTest, WithoutAnObserverAWriteBeforeItsDecisionIsStillRefused) {
    ObservedWrites observed(db());
    setUndecidedWriteObserver({});
    const std::function<void()> write = observed.writer();
    struct Case { const char* handler; std::function<void()> command; };
    const Case cases[] = {
        {"writes first", write},
        {"writes after a hand-over", [&] {
             ASSERT_TRUE(WorkingEmployeeMayWrite(QStringLiteral("frmEntry")));
             forgetWriteDecisions();
             write();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        observed.written = 0;
        platform.messages->clear();
        eventHandler(QStringLiteral("t"), QString::fromLatin1(c.handler), c.command);
        EXPECT_EQ(observed.written, 0);
        EXPECT_EQ(platform.messages->texts(), QStringList{QString::fromLatin1(kUndecidedWriteText)});
        EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE Activity = ?"),
                             {QStringLiteral("Refused a write made before its rights check in t.") + QString::fromLatin1(c.handler)})
                      .valueAt(0, 0)
                      .toInt(),
                  1);
    }
}

// A handler's guard is its command, named after the handler: what it writes before asking is
// refused under that name. Where handlers are commands (the program's event loop), a write of work
// outside any command is a handler run without its guard: refused, and recorded when the next
// command ends; a record of the session and a poll are not.
struct frmGuardProbe {
    std::function<void()> body;
    void cmdSave_Click() { unhandledErrorGuard([this] { body(); }); }
};

TEST_P(WorkingEmployeeTest, AGuardedHandlerIsACommandAndNoWorkIsWrittenOutsideOne) {
    ObservedWrites observed(db());
    QStringList& reported = observed.reported;
    int& written = observed.written;
    const std::function<void()> write = observed.writer();
    frmGuardProbe probe{write};
    probe.cmdSave_Click();
    EXPECT_EQ(reported, QStringList{QStringLiteral("frmGuardProbe.cmdSave_Click")});
    EXPECT_EQ(written, 0);
    probe.body = [&] {
        if (WorkingEmployeeMayWrite(QStringLiteral("frmEntry")))
            write();
    };
    reported.clear();
    probe.cmdSave_Click();
    EXPECT_EQ(reported, QStringList());
    EXPECT_EQ(written, 1);

    const QString noCommand = QString::fromLatin1(kNoCommandHandler);
    struct Case { const char* what; std::function<void()> outside; bool refused; };
    const Case cases[] = {
        {"writes work", write, true},
        {"records the session", [&] { const WriteOutsideWork log; write(); }, false},
        {"polls", [&] { const PollScope poll; write(); }, false},
    };
    for (const Case& c : cases) {
        reported.clear();
        written = 0;
        platform.messages->clear();
        {
            const WritesOnlyInCommands handlersAreCommands;
            try {
                c.outside();
            } catch (const AppError& e) {
                EXPECT_EQ(e.description(), QString::fromLatin1(kUndecidedWriteText)) << c.what;
            }
        }
        EXPECT_EQ(reported, c.refused ? QStringList{noCommand} : QStringList()) << c.what;
        EXPECT_EQ(written, c.refused ? 0 : 1) << c.what;
    }
    // Once handlers are no longer commands only, the same write passes.
    reported.clear();
    write();
    EXPECT_EQ(reported, QStringList());
    eventHandler(QStringLiteral("t"), QStringLiteral("next"), [] {});
    const Recordset rs = db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvUserLog WHERE Activity = ?"),
                                    {QStringLiteral("Refused a write made before its rights check in ") + noCommand});
    EXPECT_EQ(rs.valueAt(0, 0).toInt(), 1);
}

// Every row names a right or says why none governs it; names are unique per kind.
TEST(WorkRightsTableTest, EveryRowNamesItsRightOrWhyNone) {
    QSet<QString> seen;
    for (const WorkRight& row : WorkRights()) {
        const QString name = QString::fromLatin1(row.name);
        EXPECT_NE(row.right == nullptr, QString::fromLatin1(row.openBecause).isEmpty()) << row.name;
        EXPECT_FALSE(seen.contains(QString::number(int(row.kind)) + name)) << row.name;
        seen << QString::number(int(row.kind)) + name;
    }
}

QX_ON_BOTH_ENGINES(WorkingEmployeeTest);

} // namespace
} // namespace qx::test
