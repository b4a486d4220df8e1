/*
 * Checks the pharmacy user log in tbInvUserLog: how SaveUserLog stores a line, how
 * sp_Inv_AuditTrailLogs picks one user's lines over whole days, and when a save run through
 * eventHandler gets exactly one line in its own transaction or none. The lines helper reads rows
 * back in LogID order so the written activities compare as an ordered list. Work is seeded through
 * the tbInvDocumentCounter row and SaveKeys claims, and a statement fault on any SQL naming
 * tbInvUserLog shows that a save whose line cannot be written is undone. A last, unparameterized
 * test scans the source tree so that only one file calls the log's writer.
 */
#include "ReportOpeningFixture.h"
#include "components/CommandWrites.h"
#include "components/SaveKeys.h"
#include "platform/ErrorHandling.h"
#include "shell/UserLog.h"
#include "SourceTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace qx;
using namespace qx::test;

namespace {

class UserLogTest : public ReportingTest {
protected:
    // Column order matters below: valueAt(r, 0) is EmployeeID and valueAt(r, 2) is Activity;
    // ordering by LogID keeps insertion order.
    Recordset lines() {
        return db().query(QStringLiteral("SELECT EmployeeID, Module, Activity, LogDate FROM tbInvUserLog ORDER BY LogID"));
    }
};

TEST_P(UserLogTest, LineIsStoredAsTypedUnderTheUserAndModuleWithTheDatabaseDate) {
    // The text mixes a single quote, a backslash, double quotes and a non-ASCII letter, so the
    // stored Activity must match character for character, with no escaping or trimming on the way.
    const QString activity = QStringLiteral("Cancelled Request ItemID# : AMOX500 | Under Patient : O'NEIL, MARY \\ \"x\" ñ");
    // The window comes from db().serverNow() with one second of slack on each side, so LogDate
    // must lie within the database clock's time around the call.
    const QDateTime before = db().serverNow().addSecs(-1);
    SaveUserLog(activity);
    Recordset rs = lines();
    ASSERT_EQ(rs.recordCount(), 1);
    // Only the activity is passed in, so the employee and module must come from the session the
    // fixture sets up.
    EXPECT_EQ(rs.text(QStringLiteral("EmployeeID")), QStringLiteral("E001"));
    EXPECT_EQ(rs.text(QStringLiteral("Module")), QStringLiteral("Pharmacy"));
    EXPECT_EQ(rs.text(QStringLiteral("Activity")), activity);
    const QDateTime logged = rs.dateTime(QStringLiteral("LogDate"));
    EXPECT_GE(logged, before);
    EXPECT_LE(logged, db().serverNow().addSecs(1));
}

TEST_P(UserLogTest, LineGoesWithTheSaveItBelongsTo) {
    {
        // tx is destroyed without commit, so the line written on the same connection inside it is
        // rolled back along with it.
        Transaction tx(db());
        SaveUserLog(db(), QStringLiteral("Saved Request Under Patient : X"));
    }
    EXPECT_EQ(lines().recordCount(), 0);
}

TEST_P(UserLogTest, AuditQueryGivesOneUsersLinesOfWholeDays) {
    auto add = [&](const char* user, const char* module, QDateTime when, const char* text) {
        db().execute(QStringLiteral("INSERT INTO tbInvUserLog (EmployeeID, Module, Activity, LogDate) VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(user), QString::fromLatin1(module), QString::fromLatin1(text), when});
    };
    const QDate d(2026, 12, 8);
    // Rows one second before midnight and exactly at midnight on either side of the day test the
    // bounds: only 00:00:00 and 23:59:59 of that day may come back, and the other-user and
    // other-module rows must not.
    add("E001", "Pharmacy", QDateTime(d.addDays(-1), QTime(23, 59, 59)), "day before");
    add("E001", "Pharmacy", QDateTime(d, QTime(0, 0)), "first");
    add("E001", "Pharmacy", QDateTime(d, QTime(23, 59, 59)), "last");
    add("E001", "Pharmacy", QDateTime(d.addDays(1), QTime(0, 0)), "day after");
    add("E002", "Pharmacy", QDateTime(d, QTime(9, 0)), "other user");
    add("E001", "Billing", QDateTime(d, QTime(9, 0)), "other module");
    // UserID is given as " e001 " in lower case with blanks, so the procedure must trim it and
    // compare without case. Dates are passed as text in month/day/year form.
    Recordset rs = *db().callProcedure(QStringLiteral("sp_Inv_AuditTrailLogs"),
                                       {{QStringLiteral("@UserID"), QStringLiteral(" e001 ")},
                                        {QStringLiteral("@StartDate"), QStringLiteral("12/08/2026")},
                                        {QStringLiteral("@EndDate"), QStringLiteral("12/08/2026")},
                                        {QStringLiteral("@Module"), QStringLiteral("Pharmacy")}});
    ASSERT_EQ(rs.recordCount(), 2);
    // Column 1 of the procedure's result holds the activity, and the rows come back in time order.
    EXPECT_EQ(rs.valueAt(0, 1).toString(), QStringLiteral("first"));
    EXPECT_EQ(rs.valueAt(1, 1).toString(), QStringLiteral("last"));
}

// Every save is recorded in its own transaction: one line naming the employee and, in the
// pharmacist's words, what was saved, for whom and on which screen (never a handler's name),
// written only when the save wrote work and no line of its own, and gone with a save that failed;
// what a save refused by its checks still wrote is recorded as the refusal, never as a save.
TEST_P(UserLogTest, EverySaveWritesOneLineInItsOwnTransaction) {
    // The title of the shown window is what appears in parentheses in every expected line.
    QWidget screen;
    screen.setWindowTitle(QStringLiteral("Posting Screen"));
    screen.show();
    // One counter row gives the work statement a row to change; the updates aimed at Kind 'none'
    // change nothing.
    db().execute(QStringLiteral("INSERT INTO tbInvDocumentCounter (Kind, PatientKey, NextValue) VALUES ('ZZ', '', 1)"));
    const QString work = QStringLiteral("UPDATE tbInvDocumentCounter SET NextValue = NextValue + 1 WHERE Kind = 'ZZ'");
    // Claims a document number under the key 260001, which then appears after "of" in the expected
    // line.
    const auto claim = [this](const char* kind, const char* number) {
        SaveKeys::instance().noteClaimed(db(), QString::fromLatin1(kind), {QString::fromLatin1(number)},
                                         QStringLiteral("260001"));
    };
    struct Case {
        const char* name;
        std::function<void()> save;
        QStringList expected;  // the activities written, in order
    };
    // Reading the expected lines: numbers claimed in one committed save, nested or not, join into
    // one line in claim order. A commit with only a plain change says "Saved changes". A line the
    // save writes itself replaces the automatic one. A rollback, a failed statement, an inner
    // transaction left without commit, a WriteOutsideWork scope, a write that changed no row and a
    // read-only transaction all write nothing.
    const std::vector<Case> cases = {
        {"a save of one document",
         [&] {
             Transaction tx(db());
             claim("CS", "C000123M");
             tx.commit();
         },
         {QStringLiteral("Saved charge slip C000123M of 260001 (Posting Screen)")}},
        {"a save whose steps join it",
         [&] {
             Transaction tx(db());
             {
                 Transaction inner(db());
                 claim("CS", "C000124M");
                 inner.commit();
             }
             // CM is claimed in the outer transaction after the inner one committed, and both
             // numbers land in one line, so the inner commit does not end the save.
             claim("CM", "CM00001");
             tx.commit();
         },
         {QStringLiteral("Saved charge slip C000124M, credit memo CM00001 of 260001 (Posting Screen)")}},
        {"a save that names no number",
         [&] {
             Transaction tx(db());
             db().execute(work);
             tx.commit();
         },
         {QStringLiteral("Saved changes (Posting Screen)")}},
        {"a save that writes its own line",
         [&] {
             Transaction tx(db());
             claim("PA", "PH000001");
             SaveUserLog(db(), QStringLiteral("Assessed PH000001"));
             tx.commit();
         },
         {QStringLiteral("Assessed PH000001")}},
        {"a save rolled back",
         [&] {
             Transaction tx(db());
             claim("CS", "C000125M");
         },
         {}},
        {"a save that failed",
         [&] {
             Transaction tx(db());
             claim("CS", "C000126M");
             // The statement on a missing table throws AppError, which the handler below catches,
             // so tx.commit never runs and the claim goes with the rollback.
             db().execute(QStringLiteral("UPDATE tbNoSuchTable SET x = 1"));
             tx.commit();
         },
         {}},
        {"a step that failed inside a save",
         [&] {
             // The inner transaction ends without commit, and the outer commit is then expected to
             // leave no line, so an abandoned step spoils the whole save.
             Transaction tx(db());
             {
                 Transaction inner(db());
                 claim("CS", "C000127M");
             }
             tx.commit();
         },
         {}},
        {"a transaction that only records the session",
         [&] {
             Transaction tx(db());
             const WriteOutsideWork session;
             db().execute(work);
             tx.commit();
         },
         {}},
        {"a save that changed no row",
         [&] {
             Transaction tx(db());
             db().execute(QStringLiteral("UPDATE tbInvDocumentCounter SET NextValue = 1 WHERE Kind = 'none'"));
             tx.commit();
         },
         {}},
        {"a statement that writes alone", [&] { db().execute(work); }, {QStringLiteral("Saved changes (Posting Screen)")}},
        {"upkeep written after the save was refused",
         [&] {
             // The refusal is marked before the write, so the line records the refusal text after
             // "Refused save (Posting Screen): " instead of recording a save.
             markCommandSaveRefused(QStringLiteral("Entries has incomplete information.  Please check."));
             Transaction tx(db());
             db().execute(work);
             tx.commit();
         },
         {QStringLiteral("Refused save (Posting Screen): Entries has incomplete information.  Please check.")}},
        {"a statement alone that changed no row",
         [&] { db().execute(QStringLiteral("UPDATE tbInvDocumentCounter SET NextValue = 1 WHERE Kind = 'none'")); },
         {}},
        {"a statement alone that records the session",
         [&] {
             // Even without a transaction, a WriteOutsideWork scope keeps the auto-committed write
             // from producing a line.
             const WriteOutsideWork session;
             db().execute(work);
         },
         {}},
        {"a transaction that only reads",
         [&] {
             Transaction tx(db());
             db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvDocumentCounter"));
             tx.commit();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Claims and lines are cleared each round so every case is judged on its own lines only.
        SaveKeys::instance().reset();
        db().execute(QStringLiteral("DELETE FROM tbInvUserLog"));
        // Each case runs as the cmdSave_Click handler of t, right after noteWriteDecided. AppError
        // is caught inside, so the lines checked below are those left once the handler has ended
        // normally.
        eventHandler(QStringLiteral("t"), QStringLiteral("cmdSave_Click"), [&] {
            noteWriteDecided();
            try {
                c.save();
            } catch (const AppError&) {
            }
        });
        Recordset rs = lines();
        QStringList written;
        for (int r = 0; r < rs.recordCount(); ++r) {
            written << rs.valueAt(r, 2).toString();
            // Every line written must carry the logged-in employee E001.
            EXPECT_EQ(rs.valueAt(r, 0).toString(), QStringLiteral("E001"));
        }
        EXPECT_EQ(written, c.expected);
    }
}

// A save whose line cannot be written is not saved: the audit trail misses no save, nor a
// statement that writes alone.
TEST_P(UserLogTest, ASaveWhoseLineFailsIsNotSaved) {
    db().execute(QStringLiteral("INSERT INTO tbInvDocumentCounter (Kind, PatientKey, NextValue) VALUES ('ZZ', '', 1)"));
    // From here every statement naming tbInvUserLog fails, so no log line can be written.
    db().setStatementFault([](const QString& sql) { return sql.contains(QLatin1String("tbInvUserLog")); });
    eventHandler(QStringLiteral("t"), QStringLiteral("cmdSave_Click"), [&] {
        noteWriteDecided();
        Transaction tx(db());
        SaveKeys::instance().noteClaimed(db(), QStringLiteral("CS"), {QStringLiteral("C000200M")}, QStringLiteral("1"));
        // The commit must throw because its line cannot be written, taking the claim of C000200M
        // with it.
        EXPECT_THROW(tx.commit(), AppError);
    });
    eventHandler(QStringLiteral("t"), QStringLiteral("chkSenior_Click"), [&] {
        noteWriteDecided();
        // A lone UPDATE with no transaction must also throw rather than commit without its line.
        EXPECT_THROW(db().execute(QStringLiteral("UPDATE tbInvDocumentCounter SET NextValue = 2 WHERE Kind = 'ZZ'")), AppError);
    });
    db().setStatementFault({});
    // NextValue still at 1 and no log line afterwards show that neither handler's write survived.
    EXPECT_EQ(db().query(QStringLiteral("SELECT NextValue FROM tbInvDocumentCounter WHERE Kind = 'ZZ'")).valueAt(0, 0).toInt(), 1);
    SaveKeys::instance().reset();
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbInvSaveKey")).valueAt(0, 0).toInt(), 0);
    EXPECT_EQ(lines().recordCount(), 0);
}

QX_ON_BOTH_ENGINES(UserLogTest);

} // namespace

namespace {

// The user log has one writer: outside the schema that defines them, only WriteUserLogLine calls
// the procedure or the server's function that write a line, so no path (a failed password
// included) writes the log its own way.
TEST(UserLogWriterTest, EveryLineIsWrittenByTheOneWriter) {
    QStringList writers;
    QDirIterator files(sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    // Walks every .cpp and .h under src and collects each file naming sp_Inv_SaveUserLog or
    // qx_save_user_log, in any letter case. The list must end up holding only UserLogWriter.cpp,
    // so a new caller anywhere else fails this test.
    while (files.hasNext()) {
        const QString path = files.next();
        // Qt returns paths with forward slashes on every platform, so this one substring check
        // skips that folder everywhere.
        if (path.contains(QLatin1String("/src/hospitaldb/")))
            continue;
        QFile file(path);
        // An unreadable file fails the test instead of being passed over.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        if (text.contains(QLatin1String("sp_Inv_SaveUserLog"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("qx_save_user_log"), Qt::CaseInsensitive))
            writers << QFileInfo(path).fileName();
    }
    EXPECT_EQ(writers, QStringList{QStringLiteral("UserLogWriter.cpp")});
}

} // namespace
