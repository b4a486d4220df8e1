#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/RowBatches.h"
#include "components/RowCursor.h"

#include <QSqlQuery>

using namespace qx;
using namespace qx::test;

namespace {

class RowCursorTest : public DbTest {
protected:
    static constexpr int kRows = 1500;
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        db().executeScript(QStringLiteral("CREATE TABLE tbCursorProbe (N INTEGER, Name TEXT)"));
        QVector<QVariantList> rows;
        for (int i = 0; i < kRows; ++i)
            rows.push_back({i, QStringLiteral("row %1").arg(i)});
        Transaction tx(db());
        EXPECT_EQ(insertRows(db(), QStringLiteral("tbCursorProbe"), {QStringLiteral("N"), QStringLiteral("Name")}, rows),
                  kRows);
        tx.commit();
    }
    std::unique_ptr<RowCursor> open() {
        return db().openCursor(QStringLiteral("SELECT N, Name FROM tbCursorProbe WHERE N >= :low ORDER BY N"),
                               {{QStringLiteral("low"), 0}});
    }
    static QVector<int> numbers(const QVector<QVariantList>& rows) {
        QVector<int> out;
        for (const QVariantList& r : rows)
            out << r[0].toInt();
        return out;
    }
    static QVector<int> upTo(int first, int count) {
        QVector<int> out;
        for (int i = first; i < first + count; ++i)
            out << i;
        return out;
    }
};

// A server's report outside a transaction reads on a session of its own, which only reads: the
// connection's own statements run between its reads without reading its rest; inside a transaction it reads on the
// transaction's session, and sees its rows.
TEST_P(RowCursorTest, OutsideATransactionAServersReportReadsOnASessionOfItsOwn) {
    if (db().isSQLite())
        GTEST_SKIP() << "the embedded files have no sessions";
    const QString pid = QStringLiteral("SELECT pg_backend_pid()");
    const int own = db().query(pid).value(0).toInt();
    auto report = db().openCursor(QStringLiteral("SELECT pg_backend_pid() FROM tbCursorProbe"));
    EXPECT_NE(report->fetch(1).value(0).value(0).toInt(), own);
    EXPECT_EQ(db().query(pid).value(0).toInt(), own);
    // It reads in a read-only transaction of its own: no save, user-log line or other write can
    // run on that session, to which no sign-in is bound (a sign-in binds the connection's own).
    const QString readOnly = QStringLiteral("SELECT current_setting('transaction_read_only') FROM tbCursorProbe LIMIT 1");
    EXPECT_EQ(db().openCursor(readOnly)->fetch(1).value(0).value(0).toString(), QStringLiteral("on"));
    EXPECT_EQ(db().query(readOnly).value(0).toString(), QStringLiteral("off"));
    Transaction tx(db());
    db().execute(QStringLiteral("INSERT INTO tbCursorProbe (N, Name) VALUES (-1, 'unsaved')"));
    auto inside = db().openCursor(QStringLiteral("SELECT pg_backend_pid(), N FROM tbCursorProbe WHERE N < 0"));
    const QVector<QVariantList> rows = inside->fetch(5);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toInt(), own);
    EXPECT_FALSE(report->atEnd());
}

// Whatever the connection runs between two reads, no row is lost or doubled.
TEST_P(RowCursorTest, ReadsInOrderAcrossOtherStatements) {
    auto cursor = open();
    EXPECT_EQ(cursor->fieldNames().size(), 2);
    QVector<int> seen = numbers(cursor->fetch(10));
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbCursorProbe")).value(0).toInt(), kRows);
    seen += numbers(cursor->fetch(100));
    {
        Transaction tx(db());
        db().execute(QStringLiteral("UPDATE tbCursorProbe SET Name = 'changed' WHERE N = 1499"));
    }  // rolled back
    EXPECT_FALSE(cursor->atEnd());
    while (!cursor->atEnd())
        seen += numbers(cursor->fetch(400));
    EXPECT_EQ(seen, upTo(0, kRows));
    EXPECT_TRUE(cursor->fetch(10).isEmpty());
}

TEST_P(RowCursorTest, LeftHalfReadOrOutlivingItsConnectionIsHarmless) {
    {
        auto abandoned = open();
        EXPECT_EQ(abandoned->fetch(5).size(), 5);
    }
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbCursorProbe")).value(0).toInt(), kRows);

    auto other = testDatabase().openAnother();
    auto cursor = other->openCursor(QStringLiteral("SELECT N FROM tbCursorProbe ORDER BY N"));
    QVector<int> seen = numbers(cursor->fetch(3));
    other.reset();
    while (!cursor->atEnd())
        seen += numbers(cursor->fetch(1000));
    EXPECT_EQ(seen, upTo(0, kRows));
}

// On the server a report's statement is planned for its first rows: where an index gives its
// order, its first page comes before its last row is read, though the whole result alone would be
// read and sorted first. The last row here cannot be computed, so a plan that reads every row
// before the first fails at once.
TEST_P(RowCursorTest, OnTheServerTheFirstRowsComeBeforeTheLastIsRead) {
    if (db().isSQLite())
        GTEST_SKIP() << "the embedded engine plans every statement for its first row";
    db().executeScript(QStringLiteral("CREATE TABLE tbCursorOrder (N INTEGER, Pad TEXT)"));
    // Written out of order, each row wide: read whole and sorted, the table costs less than through its index.
    db().executeScript(QStringLiteral("INSERT INTO tbCursorOrder SELECT (g * 7919) % 20000, repeat('x', 200) "
                                      "FROM generate_series(0, 19999) g"));
    db().executeScript(QStringLiteral("CREATE INDEX ix_tbCursorOrder_N ON tbCursorOrder (N)"));
    db().executeScript(QStringLiteral("ANALYZE tbCursorOrder"));
    const QString sql = QStringLiteral("SELECT N, 1 / (19999 - N) AS Q FROM tbCursorOrder WHERE N >= :low ORDER BY N");
    QSqlQuery explain(db().database());
    ASSERT_TRUE(explain.exec(QStringLiteral("EXPLAIN SELECT N, 1 / (19999 - N) AS Q FROM tbCursorOrder WHERE N >= 0 ORDER BY N")) &&
                explain.next());
    const QString whole = explain.value(0).toString();
    ASSERT_TRUE(whole.startsWith(QStringLiteral("Sort"))) << "the whole result is sorted first: " << whole.toStdString();
    auto cursor = db().openCursor(sql, {{QStringLiteral("low"), 0}});
    QVector<int> seen = numbers(cursor->fetch(10));
    EXPECT_EQ(seen, upTo(0, 10));
    try {
        while (!cursor->atEnd())
            seen += numbers(cursor->fetch(1000));
        ADD_FAILURE() << "the row that cannot be computed was taken for the end";
    } catch (const AppError& e) {
        EXPECT_FALSE(e.databaseUnreachable()) << e.description().toStdString();
    }
    // Rows come a batch at a time: those of the batch that failed are not read.
    EXPECT_GE(seen.size(), 10);
    EXPECT_LT(seen.size(), 19999);
    EXPECT_EQ(seen, upTo(0, int(seen.size()))) << "in order, none lost before the failed batch";
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbCursorOrder")).value(0).toInt(), 20000)
        << "the connection works on, outside any transaction";
    EXPECT_FALSE(db().inTransaction());
}

// A statement of parts in UNION ALL, each in an index's order: the server plans each part for all
// its rows and sorts it, unless told that the order comes from the index (sorting priced out for
// that statement alone, a caller's transaction included). The first part holds the row that cannot
// be computed, as its last.
TEST_P(RowCursorTest, PartsInIndexOrderComeBeforeTheirLastRowIsRead) {
    if (db().isSQLite())
        GTEST_SKIP() << "the embedded engine plans every statement for its first row";
    db().executeScript(QStringLiteral("CREATE TABLE tbCursorParts (N INTEGER, Pad TEXT)"));
    db().executeScript(QStringLiteral("INSERT INTO tbCursorParts SELECT (g * 7919) % 20000, repeat('x', 200) "
                                      "FROM generate_series(0, 19999) g"));
    db().executeScript(QStringLiteral("CREATE INDEX ix_tbCursorParts_N ON tbCursorParts (N)"));
    db().executeScript(QStringLiteral("ANALYZE tbCursorParts"));
    const QString sql = QStringLiteral("(SELECT N, 1 / (19999 - N) AS Q FROM tbCursorParts WHERE N >= :middle ORDER BY N) UNION ALL "
                                       "(SELECT N, 0 AS Q FROM tbCursorParts WHERE N < :middle ORDER BY N)");
    const QVariantMap binds{{QStringLiteral("middle"), 10000}};
    EXPECT_THROW(db().openCursor(sql, binds, CursorPlan::FirstRows)->fetch(10), AppError) << "the part is sorted whole first";
    EXPECT_EQ(numbers(db().openCursor(sql, binds, CursorPlan::IndexOrder)->fetch(10)), upTo(10000, 10));

    Transaction tx(db());
    auto inTransaction = db().openCursor(QStringLiteral("SELECT N FROM tbCursorParts WHERE N < 3 ORDER BY N"), {}, CursorPlan::IndexOrder);
    EXPECT_EQ(numbers(inTransaction->fetch(10)), upTo(0, 3));
    EXPECT_EQ(db().query(QStringLiteral("SELECT current_setting('enable_sort') AS Sorts")).value(0).toString(), QStringLiteral("on"))
        << "the setting ends with the statement's plan";
}

// The server's session killed while a report's rows are read: told as the connection lost, never
// as the end of the rows, and the next statement reopens the session by itself.
TEST_P(RowCursorTest, ASessionKilledMidReadIsToldLost) {
    if (db().isSQLite())
        GTEST_SKIP() << "the embedded files have no session to lose";
    db().executeScript(QStringLiteral("INSERT INTO tbCursorProbe SELECT g, 'more' FROM generate_series(1500, 49999) g"));
    // The session the cursor reads on.
    auto cursor = db().openCursor(QStringLiteral("SELECT N, pg_backend_pid() FROM tbCursorProbe ORDER BY N"));
    const QVector<QVariantList> first = cursor->fetch(10);
    int read = int(first.size());
    testDatabase().openAnother()->query(QStringLiteral("SELECT pg_terminate_backend(?::int)"), {first[0][1]});
    try {
        while (!cursor->atEnd())
            read += int(cursor->fetch(500).size());
        ADD_FAILURE() << "the killed session's rows were taken for the end";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.databaseUnreachable());
        EXPECT_EQ(e.description(), QStringLiteral("The connection to the database server was lost."));
    }
    EXPECT_LT(read, 50000);
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbCursorProbe")).value(0).toInt(), 50000) << "reopened by itself";
}

// A row the server cannot make is told as that statement's own error, by its code, not as the
// database gone away; the session goes on.
TEST_P(RowCursorTest, ARowThatCannotBeMadeIsToldAsTheStatementsError) {
    if (db().isSQLite())
        GTEST_SKIP() << "the embedded files read their rows without a cursor on a server";
    try {
        auto cursor = db().openCursor(QStringLiteral("SELECT N, 1 / (N - :bad) FROM tbCursorProbe ORDER BY N"),
                                      {{QStringLiteral("bad"), kRows - 1}});
        while (!cursor->atEnd())
            cursor->fetch(500);
        ADD_FAILURE() << "the division by zero was taken for the end";
    } catch (const AppError& e) {
        EXPECT_FALSE(e.databaseUnreachable()) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("division by zero"))) << e.description().toStdString();
    }
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbCursorProbe")).value(0).toInt(), kRows);
}

QX_ON_BOTH_ENGINES(RowCursorTest);

} // namespace
