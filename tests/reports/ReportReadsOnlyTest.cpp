// A report or a list only reads: every procedure a report file or a list names is declared
// read-only, runs without a COMMIT and, on the embedded files, reads while another program is in
// the middle of a save; a report given up at the wait's limit is told as a report that did not
// finish, never as a save.
#include "EngineProbes.h"
#include "ForeignLock.h"
#include "platform/report/ReportTestSupport.h"
#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/ProcedureArgs.h"
#include "platform/ErrorHandling.h"
#include "platform/report/ReportLoader.h"
#include "ReadingProcedureCalls.h"
#include "reports/IncomeSummaryPreparation.h"

#include <QDir>
#include <map>

using namespace qx;
using namespace qx::test;
using qx::report::test::ReportFile;

namespace {

// Every procedure some report file reads, by upper-cased name, with the files that name it.
std::map<QString, QStringList> proceduresOfReportFiles() {
    std::map<QString, QStringList> named;
    const QDir folder(report::test::reportsFolder());
    for (const QString& file : folder.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name)) {
        const report::ReportDefinition def = report::loadReportDefinition(folder.filePath(file));
        if (def.data.kind == report::DataSource::Kind::Procedure)
            named[def.data.procedure.trimmed().toUpper()] << file;
    }
    return named;
}

TEST(ReadingProcedures, EveryOneAReportFileOrAListNamesIsDeclaredReadOnly) {
    const std::map<QString, QVariantMap> calls = readingProcedureCalls();
    const std::map<QString, QStringList> named = proceduresOfReportFiles();
    ASSERT_FALSE(named.empty());
    for (const auto& [name, files] : named) {
        SCOPED_TRACE(files.join(QStringLiteral(", ")).toStdString());
        const ProcedureDecl* decl = ProcedureRegistry::instance().find(name);
        ASSERT_NE(decl, nullptr) << name.toStdString();
        EXPECT_TRUE(decl->readOnly) << name.toStdString() << " runs as a writing transaction";
        EXPECT_TRUE(calls.count(name)) << name.toStdString() << " has no call in the table of ReportReadsOnlyTest";
    }
    for (const auto& [name, values] : calls) {
        const ProcedureDecl* decl = ProcedureRegistry::instance().find(name);
        ASSERT_NE(decl, nullptr) << name.toStdString();
        EXPECT_TRUE(decl->readOnly) << name.toStdString() << " runs as a writing transaction";
    }
}

class ReportReadsOnlyTest : public DbTest {
protected:
    // The embedded databases' files: held together by another program.
    QStringList databaseFiles() {
        const QDir dir(db().url().sqliteDir);
        QStringList files;
        for (const QString& f : dir.entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name))
            files << dir.filePath(f);
        return files;
    }
};

// Each reading procedure runs with no COMMIT and, on the embedded files, through another program's
// save in progress (a writing transaction would wait for its lock and fail).
TEST_P(ReportReadsOnlyTest, EveryReadingProcedureReadsWithoutWriting) {
    int commits = 0;
    db().setCommitAnswer([&commits] {
        ++commits;
        return Connection::CommitAnswer::Given;
    });
    std::optional<ForeignLock> saving;
    if (db().isSQLite()) {
        const QStringList files = databaseFiles();
        ASSERT_FALSE(files.isEmpty());
        saving.emplace(files.first(), ForeignLock::Writing, files.mid(1));
        ASSERT_TRUE(saving->held());
        db().setLockWaitMs(300);
    }
    for (const QString& name : ProcedureRegistry::instance().names()) {
        const ProcedureDecl* decl = ProcedureRegistry::instance().find(name);
        if (!decl->readOnly || name.startsWith(QStringLiteral("TEST_")))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QVariantMap values = procedureCallValues(*decl);
        EXPECT_NO_THROW(db().callProcedure(name, values));
        if (decl->statement) {
            EXPECT_NO_THROW(openProcedureRows(db(), name, values)->fetch(100));
        }
    }
    EXPECT_EQ(commits, 0);
}

// A procedure that reads only is declared so, or it takes the write lock of every file on the
// embedded databases for as long as it reads: every procedure that ran no writing statement when
// called is declared read-only, unless it writes only for values other than these.
TEST_P(ReportReadsOnlyTest, EveryProcedureThatOnlyReadsIsDeclaredReadOnly) {
    if (!db().isSQLite())
        GTEST_SKIP() << "SQLite tells a writing statement from a reading one";
    static const std::map<QString, const char*> kWritesForOtherValues{
        {QStringLiteral("DRUG_ADDSTOCKCARD"), "posts a stock-card line: these values are refused before it writes"},
    };
    for (const QString& name : ProcedureRegistry::instance().names()) {
        const ProcedureDecl* decl = ProcedureRegistry::instance().find(name);
        if (decl->readOnly || kWritesForOtherValues.count(name))
            continue;
        const QVariantMap values = procedureCallValues(*decl);
        bool wrote = false;
        for (const SentStatement& statement : statementsOf(db(), [&] {
                 try {
                     db().callProcedure(name, values);
                 } catch (const AppError&) {
                 }
             }))
            wrote = wrote || statement.writes;
        EXPECT_TRUE(wrote) << name.toStdString() << " only reads: declare it read-only";
    }
}

// A report's preparation fills only its own work tables: it runs through another program's save in
// progress on the embedded files, and a COMMIT whose answer is lost is told as the database gone,
// never as a save not confirmed.
TEST_P(ReportReadsOnlyTest, AReportsPreparationLocksNoFileAndIsNeverASave) {
    const auto prepare = [&] {
        PrepareIncomeSummary(db(), IncomeSummaryPlanFor(QStringLiteral("KTH")), QStringLiteral("12/01/2026"),
                             QStringLiteral("12/09/2026"));
        Transaction refill(db(), Transaction::WorkTables);
        db().callProcedure(QStringLiteral("Pharma_IncomeCashClear"));
        db().callProcedure(QStringLiteral("Pharma_CashDailyReportLoad"), {{QStringLiteral("@ReportDate"), QStringLiteral("12/09/2026")}});
        refill.commit();
    };
    if (db().isSQLite()) {
        const QStringList files = databaseFiles();
        ForeignLock saving(files.first(), ForeignLock::Writing, files.mid(1));
        ASSERT_TRUE(saving.held());
        db().setLockWaitMs(300);
        EXPECT_NO_THROW(prepare());
    }
    db().setCommitAnswer([] { return Connection::CommitAnswer::LostAfterCommitting; });
    try {
        prepare();
        ADD_FAILURE() << "the lost answer went unnoticed";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.databaseUnreachable());
        EXPECT_FALSE(e.commitUnconfirmed());
        const QString told = unreachableDatabaseText(e, false);
        EXPECT_FALSE(told.contains(QStringLiteral("save"))) << told.toStdString();
    }
    db().setCommitAnswer({});
    EXPECT_EQ(db().query(QStringLiteral("SELECT 1")).value(0).toInt(), 1);
}

// A statement that runs past the wait: its rows come after the first few when `afterFirst`.
QString slowSql(const Connection& c, bool afterFirst) {
    const QString stall = c.isSQLite()
                              ? QStringLiteral("(WITH RECURSIVE m(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM m WHERE j < 2000000000) "
                                               "SELECT COUNT(*) FROM m)")
                              : QStringLiteral("(SELECT 1 FROM pg_sleep(20))");
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9000) "
                          "SELECT i AS Line, CASE WHEN i = %1 THEN %2 ELSE 0 END AS Stall FROM n")
        .arg(afterFirst ? 8000 : 1)
        .arg(stall);
}

const ProcedureRegistration slowFromTheStart{statementProcedure(
    QStringLiteral("Test_ReportStallsAtOnce"), {}, [](const Connection& c, const ProcArgs&) {
        return ProcedureStatement{slowSql(c, false), {}};
    })};
const ProcedureRegistration slowAfterTheFirstPage{statementProcedure(
    QStringLiteral("Test_ReportStallsLater"), {}, [](const Connection& c, const ProcArgs&) {
        return ProcedureStatement{slowSql(c, true), {}};
    })};
const ProcedureRegistration slowAsAWhole{{QStringLiteral("Test_ReportStallsWhole"), {},
                                          [](Connection& c, ProcArgs&) -> std::optional<Recordset> {
                                              return c.query(slowSql(c, false));
                                          },
                                          true}};

QString reportOn(const char* procedure) {
    return QStringLiteral("paper A4\ntitle \"STALLS\"\nprocedure %1\ncolumn Line field=Line heading=\"Line\" width=20\n")
        .arg(QString::fromLatin1(procedure));
}

// Given up before its first page, or while the rest is read behind it, on either engine: told as a
// report that did not finish, never as a save whose answer was lost.
TEST_P(ReportReadsOnlyTest, AReportGivenUpAtTheWaitIsToldAsAReport) {
    struct Case {
        const char* procedure;
        bool firstPageShown;
    };
    const Case cases[] = {{"Test_ReportStallsAtOnce", false}, {"Test_ReportStallsLater", true}, {"Test_ReportStallsWhole", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        const ReportFile file{reportOn(c.procedure), QStringLiteral("stalls.rpt")};
        auto r = report::Report::open(file.path());
        r->setConnection(&db());
        db().setWaitLimitMs(400);
        try {
            auto doc = r->sharedDocument();
            EXPECT_TRUE(c.firstPageShown);
            EXPECT_FALSE(doc->pageText(0).isEmpty());
            doc->pageCount();
            ADD_FAILURE() << "the report ran to its end";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.databaseUnreachable());
            EXPECT_FALSE(e.commitUnconfirmed());
            const QString told = unreachableDatabaseText(e, false);
            EXPECT_TRUE(told.startsWith(QStringLiteral("The report did not finish: the database server did not answer in time.")))
                << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("save"))) << told.toStdString();
        }
        db().setWaitLimitMs(30000);
        EXPECT_EQ(db().query(QStringLiteral("SELECT 1")).value(0).toInt(), 1);
    }
}

QX_ON_BOTH_ENGINES(ReportReadsOnlyTest);

} // namespace
