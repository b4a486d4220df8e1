#include "EngineProbes.h"
#include "TestDatabase.h"
#include "components/AppError.h"
#include "components/Procedures.h"

#include <QTimeZone>
#include <cmath>

using namespace qx;
using namespace qx::test;

namespace {

class ConnectionTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        db().executeScript(QStringLiteral("CREATE TABLE tbProbe (IDKey TEXT, Name TEXT, Amount REAL, TransDate %1)")
                               .arg(db().isSQLite() ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP")));
        db().executeScript(QStringLiteral("CREATE TABLE billing.tbProbeBill (IDKey TEXT, Amount REAL)"));
    }
    int count(const QString& table) {
        return db().query(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table).value(0).toInt();
    }
};

// Schema text runs one statement: text of several is refused whole on either engine, never run
// in part with a later statement's failure passing as success.
TEST_P(ConnectionTest, SchemaTextOfSeveralStatementsIsRefusedWhole) {
    for (const char* script : {"CREATE TABLE tbProbeA (x INTEGER); INSERT INTO tbProbeMissing VALUES (1)",
                               "CREATE TABLE tbProbeA (x INTEGER); CREATE TABLE tbProbeB (y INTEGER)"}) {
        EXPECT_THROW(db().executeScript(QString::fromLatin1(script)), AppError) << script;
        EXPECT_THROW(db().query(QStringLiteral("SELECT COUNT(*) FROM tbProbeA")), AppError) << script;
    }
    // One statement with semicolons of its own still runs, and its failure is told.
    db().executeScript(db().isSQLite()
                           ? QStringLiteral("CREATE TRIGGER tbProbe_Copy AFTER INSERT ON tbProbe BEGIN "
                                            "INSERT INTO tbProbe (IDKey) SELECT 'copy' WHERE NEW.IDKey = 'x'; END")
                           : QStringLiteral("DO $$ BEGIN PERFORM 1; PERFORM 2; END $$"));
    EXPECT_THROW(db().executeScript(QStringLiteral("INSERT INTO tbProbeMissing VALUES (1)")), AppError);
}

TEST_P(ConnectionTest, BindsAwkwardTextExactly) {
    const QStringList values{QStringLiteral("O'Neil"), QStringLiteral("a\"b;--"), QStringLiteral("Peñafrancia Ñ 日本"),
                             QStringLiteral("x").repeated(5000), QStringLiteral("?"), QStringLiteral(":name")};
    for (const QString& v : values)
        db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey, Name) VALUES (?, ?)"), {QStringLiteral("K"), v});
    for (const QString& v : values) {
        Recordset rs = db().query(QStringLiteral("SELECT Name FROM tbProbe WHERE Name = ?"), {v});
        ASSERT_EQ(rs.recordCount(), 1) << v.left(20).toStdString();
        EXPECT_EQ(rs.text(QStringLiteral("name")), v);
    }
}

TEST_P(ConnectionTest, FieldsAreFoundIgnoringCaseAndNullStaysNull) {
    db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey, Name, Amount) VALUES (?, ?, ?)"),
                 {QStringLiteral("1"), QVariant(), 12.5});
    Recordset rs = db().query(QStringLiteral("SELECT IDKey, Name, Amount FROM tbProbe"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("IDKEY")), QStringLiteral("1"));
    EXPECT_EQ(rs.text(QStringLiteral("idkey")), QStringLiteral("1"));
    EXPECT_TRUE(rs.isNull(QStringLiteral("NAME")));
    EXPECT_EQ(rs.text(QStringLiteral("Name")), QString());
    EXPECT_EQ(rs.number(QStringLiteral("AMOUNT")), 12.5);
    EXPECT_THROW(rs.value(QStringLiteral("Missing")), AppError);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value(QStringLiteral("IDKey")), AppError);
}

// The first row comes through the driver and the rest straight from the engine: every kind of
// value must read alike in either, and no row may be lost or repeated.
TEST_P(ConnectionTest, EveryRowReadsAsTheFirst) {
    const QVariantList values{qlonglong(42), 12.5, QStringLiteral("Peñafrancia Ñ 日本"), QString(), QVariant(),
                              QStringLiteral("x").repeated(3000)};
    for (const QVariant& v : values) {
        db().execute(QStringLiteral("DELETE FROM tbProbe"));
        for (int i = 0; i < 3; ++i)
            db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey, Name, Amount) VALUES (?, ?, ?)"),
                         {QString::number(i), v.typeId() == QMetaType::Double ? QVariant() : v,
                          v.typeId() == QMetaType::Double ? v : QVariant()});
        const Recordset rs = db().query(QStringLiteral("SELECT IDKey, Name, Amount, 7 AS Whole FROM tbProbe ORDER BY IDKey"));
        ASSERT_EQ(rs.recordCount(), 3);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(rs.valueAt(row, 0).toString(), QString::number(row));
            for (int col = 1; col < 4; ++col) {
                const QVariant first = rs.valueAt(0, col), later = rs.valueAt(row, col);
                EXPECT_EQ(later.typeId(), first.typeId()) << row << ' ' << col;
                EXPECT_EQ(later.isNull(), first.isNull()) << row << ' ' << col;
                EXPECT_EQ(later, first) << row << ' ' << col;
            }
        }
    }
    EXPECT_EQ(db().query(QStringLiteral("SELECT IDKey FROM tbProbe WHERE IDKey = 'none'")).recordCount(), 0);
    if (db().isSQLite()) {
        const Recordset blobs = db().query(QStringLiteral("SELECT x'00ff' AS b UNION ALL SELECT x'00ff'"));
        ASSERT_EQ(blobs.recordCount(), 2);
        EXPECT_EQ(blobs.valueAt(1, 0), blobs.valueAt(0, 0));
        EXPECT_EQ(blobs.valueAt(1, 0).toByteArray(), QByteArray("\x00\xff", 2));
    }
}

// On PostgreSQL the later rows are converted by our own code: each type it reads must come out
// as the driver gives the first row, edge values included.
TEST_P(ConnectionTest, LaterRowsOfEveryServerTypeReadAsTheFirst) {
    if (db().isSQLite())
        GTEST_SKIP() << "a PostgreSQL reader";
    const char* const values[] = {
        "'abc'::text", "''::text", "NULL::text", "' a '::varchar(5)", "'ab'::char(4)", "'nm'::name",
        "'Peñafrancia Ñ 日本'::text", "7::int2", "-5::int2", "2147483647::int4", "NULL::int4",
        "-5::int8", "9007199254740993::int8", "NULL::int8", "1.25::float8", "0.1::float4", "-0.0::float8",
        "1.5e-7::float8", "'NaN'::float8", "'-Infinity'::float8", "123.456::numeric", "'Infinity'::numeric",
        "1.23456789012345678::numeric", "12345678901234567890::numeric", "NULL::numeric", "true", "false",
        "NULL::bool", "TIMESTAMP '2026-12-11 20:34:06'", "TIMESTAMP '2026-12-11 00:00:00'",
        "TIMESTAMP '2026-12-11 20:34:06.5'", "TIMESTAMP '2026-12-11 20:34:06.0005'",
        "TIMESTAMP '2026-12-31 23:59:59.9999'", "TIMESTAMP '0099-01-01 10:00'", "'infinity'::timestamp",
        "NULL::timestamp", "DATE '2026-02-03'", "'1 day'::interval",
    };
    const auto text = [](const QVariant& v) {
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(Qt::ISODateWithMs) + QString::number(int(v.toDateTime().timeSpec()));
        if (v.typeId() == QMetaType::Double && std::isnan(v.toDouble()))
            return QStringLiteral("nan");
        return v.toString();
    };
    for (const char* value : values) {
        const QString sql = QStringLiteral("SELECT %1 AS v, n FROM generate_series(1, 3) n ORDER BY n").arg(QLatin1String(value));
        const Recordset rs = db().query(sql);
        ASSERT_EQ(rs.recordCount(), 3) << value;
        const QVariant first = rs.valueAt(0, 0);
        for (int row = 1; row < 3; ++row) {
            const QVariant later = rs.valueAt(row, 0);
            EXPECT_EQ(rs.valueAt(row, 1).toInt(), row + 1) << value;
            EXPECT_EQ(later.typeId(), first.typeId()) << value;
            EXPECT_EQ(later.isNull(), first.isNull()) << value;
            EXPECT_EQ(text(later), text(first)) << value;
        }
    }
}

// A statement that fails partway through its rows raises instead of handing back the rows read so far.
TEST_P(ConnectionTest, FailurePartwayThroughTheRowsRaises) {
    if (db().isSQLite())
        GTEST_SKIP() << "a PostgreSQL reader";
    EXPECT_THROW(db().query(QStringLiteral("SELECT n, 1 / (20000 - n) AS q FROM generate_series(1, 30000) n")), AppError);
    EXPECT_EQ(db().query(QStringLiteral("SELECT n FROM generate_series(1, 4) n")).recordCount(), 4);
}

TEST_P(ConnectionTest, NamedBindsAndCaseInsensitiveLike) {
    db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey, Name) VALUES (:k, :n)"),
                 QVariantMap{{QStringLiteral("k"), QStringLiteral("A")}, {QStringLiteral("n"), QStringLiteral("Amoxicillin")}});
    Recordset rs = db().query(QStringLiteral("SELECT IDKey FROM tbProbe WHERE UPPER(Name) LIKE UPPER(?)"),
                              {QStringLiteral("amox%")});
    EXPECT_EQ(rs.recordCount(), 1);
}

// Look-ups by a typed name fold case beyond ASCII on both engines, as the server does.
TEST_P(ConnectionTest, TypedNamesMatchIgnoringCaseBeyondAscii) {
    db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey, Name) VALUES (?, ?)"), {QStringLiteral("1"), QStringLiteral(" Peña ")});
    db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey, Name) VALUES (?, ?)"), {QStringLiteral("2"), QStringLiteral("Pena")});
    db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey, Name) VALUES (?, ?)"), {QStringLiteral("3"), QVariant()});
    struct Case {
        const char* sql;
        QString typed;
        QStringList keys;
    };
    const char* equal = "SELECT IDKey FROM tbProbe WHERE UPPER(TRIM(Name)) = UPPER(TRIM(?)) ORDER BY IDKey";
    const char* prefix = "SELECT IDKey FROM tbProbe WHERE UPPER(TRIM(Name)) LIKE UPPER(?) ORDER BY IDKey";
    const Case cases[] = {
        {equal, QStringLiteral("PEÑA"), {"1"}},
        {equal, QStringLiteral("peña "), {"1"}},
        {equal, QStringLiteral("PENA"), {"2"}},
        {prefix, QStringLiteral("PEÑ%"), {"1"}},
        {prefix, QStringLiteral("peñ%"), {"1"}},
        {prefix, QStringLiteral("pe%"), {"1", "2"}},
    };
    for (const Case& c : cases) {
        Recordset rs = db().query(QString::fromUtf8(c.sql), {c.typed});
        QStringList keys;
        for (int i = 0; i < rs.recordCount(); ++i)
            keys << rs.valueAt(i, QStringLiteral("IDKey")).toString();
        EXPECT_EQ(keys, c.keys) << c.typed.toStdString();
    }
    Recordset folded = db().query(QStringLiteral("SELECT UPPER(?) AS up, LOWER(?) AS low, UPPER(Name) AS absent "
                                                 "FROM tbProbe WHERE IDKey = '3'"),
                                  {QStringLiteral("ñandú"), QStringLiteral("ÑANDÚ")});
    EXPECT_EQ(folded.text(QStringLiteral("up")), QStringLiteral("ÑANDÚ"));
    EXPECT_EQ(folded.text(QStringLiteral("low")), QStringLiteral("ñandú"));
    EXPECT_TRUE(folded.isNull(QStringLiteral("absent")));
}

TEST_P(ConnectionTest, ReturningRowsCanBeReadInsideATransaction) {
    db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey, Amount) VALUES ('C', 7)"));
    Transaction tx(db());
    Recordset rs = db().query(QStringLiteral("UPDATE tbProbe SET Amount = Amount + 1 WHERE IDKey = ? RETURNING Amount - 1 AS claimed"),
                              {QStringLiteral("C")});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.number(QStringLiteral("claimed")), 7.0);
    tx.commit();
    EXPECT_EQ(db().query(QStringLiteral("SELECT Amount FROM tbProbe")).number(QStringLiteral("Amount")), 8.0);
}

TEST_P(ConnectionTest, RollbackSpansTwoDatabases) {
    {
        Transaction tx(db());
        db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey) VALUES ('1')"));
        db().execute(QStringLiteral("INSERT INTO billing.tbProbeBill (IDKey) VALUES ('1')"));
    }
    EXPECT_EQ(count(QStringLiteral("tbProbe")), 0);
    EXPECT_EQ(count(QStringLiteral("billing.tbProbeBill")), 0);

    {
        Transaction tx(db());
        db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey) VALUES ('2')"));
        db().execute(QStringLiteral("INSERT INTO billing.tbProbeBill (IDKey) VALUES ('2')"));
        tx.commit();
    }
    EXPECT_EQ(count(QStringLiteral("tbProbe")), 1);
    EXPECT_EQ(count(QStringLiteral("billing.tbProbeBill")), 1);
}

TEST_P(ConnectionTest, InnerStepLeftUncommittedDoomsTheSave) {
    Transaction outer(db());
    db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey) VALUES ('1')"));
    {
        Transaction inner(db());
        db().execute(QStringLiteral("INSERT INTO billing.tbProbeBill (IDKey) VALUES ('1')"));
    }
    EXPECT_THROW(outer.commit(), AppError);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(QStringLiteral("tbProbe")), 0);
}

TEST_P(ConnectionTest, FailedStatementRaisesWithTheStatement) {
    try {
        db().execute(QStringLiteral("INSERT INTO tbNoSuchTable (x) VALUES (?)"), {1});
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), kDbErrorNumber);
        EXPECT_TRUE(e.description().contains(QStringLiteral("tbNoSuchTable")));
    }
}

TEST_P(ConnectionTest, DateTimesReadBackUnchanged) {
    // Run under TZ=Asia/Manila as well as UTC (ctest registers both).
    const QDateTime written(QDate(2026, 12, 31), QTime(23, 30, 15));
    db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey, TransDate) VALUES (?, ?)"), {QStringLiteral("D"), written});
    Recordset rs = db().query(QStringLiteral("SELECT TransDate FROM tbProbe"));
    EXPECT_EQ(rs.dateTime(QStringLiteral("TransDate")), written);
    Recordset byDate = db().query(QStringLiteral("SELECT IDKey FROM tbProbe WHERE TransDate >= ? AND TransDate < ?"),
                                  {QDateTime(QDate(2026, 12, 31), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))});
    EXPECT_EQ(byDate.recordCount(), 1);
    const QDateTime now = db().serverNow();
    EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 24 * 3600);
}

TEST_P(ConnectionTest, ColumnProbeFindsColumnsInAnyCase) {
    EXPECT_TRUE(db().columnExists(QString(), QStringLiteral("tbProbe"), QStringLiteral("TRANSDATE")));
    EXPECT_TRUE(db().columnExists(QStringLiteral("billing"), QStringLiteral("tbProbeBill"), QStringLiteral("amount")));
    EXPECT_FALSE(db().columnExists(QString(), QStringLiteral("tbProbe"), QStringLiteral("S2ID")));
}

TEST_P(ConnectionTest, SecondWorkstationSeesCommittedWorkOnly) {
    auto other = testDatabase().openAnother();
    db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey) VALUES ('1')"));
    EXPECT_EQ(other->query(QStringLiteral("SELECT COUNT(*) FROM tbProbe")).value(0).toInt(), 1);
    EXPECT_NE(other->hostId(), db().hostId());
}

// A procedure declared as a server would declare it.
ProcedureRegistration probeProcedure{{
    QStringLiteral("Test_ProbeInsert"),
    {{QStringLiteral("@StrCode"), ParamType::Text, 5},
     {QStringLiteral("@Qty"), ParamType::Integer},
     {QStringLiteral("@Amount"), ParamType::Money},
     {QStringLiteral("@When"), ParamType::DateTime},
     {QStringLiteral("@Echo"), ParamType::Text, 0, ParamDirection::Out}},
    [](Connection& c, ProcArgs& a) -> std::optional<Recordset> {
        c.execute(QStringLiteral("INSERT INTO tbProbe (IDKey, Name, Amount, TransDate) VALUES (?, ?, ?, ?)"),
                  {a.value(QStringLiteral("STRCODE")), QString::number(a.integer(QStringLiteral("QTY"))),
                   a.value(QStringLiteral("AMOUNT")), a.value(QStringLiteral("WHEN"))});
        a.set(QStringLiteral("ECHO"), a.text(QStringLiteral("STRCODE")));
        return c.query(QStringLiteral("SELECT COUNT(*) AS n FROM tbProbe"));
    }}};

TEST_P(ConnectionTest, ProcedureMatchesNamesInUpperCaseAndCutsTexts) {
    QVariantMap outputs;
    auto rs = db().callProcedure(QStringLiteral("test_probeinsert"),
                                 {{QStringLiteral("@strcode"), QStringLiteral("ABCDEFGH")},
                                  {QStringLiteral("QTY"), QStringLiteral(" 12 ")},
                                  {QStringLiteral("amount"), 10.25},
                                  {QStringLiteral("@when"), QStringLiteral("12/10/2026 08:05:00")},
                                  {QStringLiteral("@NotDeclared"), QStringLiteral("ignored")}},
                                 &outputs);
    ASSERT_TRUE(rs.has_value());
    EXPECT_EQ(rs->value(0).toInt(), 1);
    EXPECT_EQ(outputs.value(QStringLiteral("ECHO")).toString(), QStringLiteral("ABCDE"));
    Recordset row = db().query(QStringLiteral("SELECT IDKey, Name, Amount, TransDate FROM tbProbe"));
    EXPECT_EQ(row.text(QStringLiteral("IDKey")), QStringLiteral("ABCDE"));
    EXPECT_EQ(row.text(QStringLiteral("Name")), QStringLiteral("12"));
    EXPECT_EQ(row.dateTime(QStringLiteral("TransDate")), QDateTime(QDate(2026, 12, 10), QTime(8, 5)));
}

// A declared size never splits a character outside the basic plane, wherever it falls.
TEST_P(ConnectionTest, DeclaredSizesCutAtWholeCharacters) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Case { const char* before; const char* after; const char* stored; };
    const Case cases[] = {
        {"", "abcd", "#abc"}, {"a", "bcd", "a#bc"}, {"ab", "cd", "ab#c"},
        {"abc", "d", "abc#"}, {"abcd", "", "abcd"}, {"abcde", "", "abcde"},
    };
    for (const Case& c : cases) {
        db().execute(QStringLiteral("DELETE FROM tbProbe"));
        const QString typed = QString::fromLatin1(c.before) + emoji + QString::fromLatin1(c.after);
        db().callProcedure(QStringLiteral("Test_ProbeInsert"), {{QStringLiteral("@strCode"), typed}});
        const QString expected = QString::fromLatin1(c.stored).replace(QLatin1Char('#'), emoji);
        EXPECT_EQ(db().query(QStringLiteral("SELECT IDKey FROM tbProbe")).text(QStringLiteral("IDKey")), expected)
            << c.before << "|" << c.after;
    }
}

TEST_P(ConnectionTest, ProcedureErrorsLeaveNothingBehind) {
    EXPECT_THROW(db().callProcedure(QStringLiteral("No_Such_Procedure")), AppError);
    EXPECT_THROW(db().callProcedure(QStringLiteral("Test_ProbeInsert"), {{QStringLiteral("@Qty"), QStringLiteral("XXX")}}),
                 AppError);
    EXPECT_EQ(count(QStringLiteral("tbProbe")), 0);
}

ProcedureRegistration probeRead{{QStringLiteral("Test_ProbeRead"), {}, [](Connection& c, ProcArgs&) -> std::optional<Recordset> {
    return c.query(QStringLiteral("SELECT COUNT(*) AS n FROM tbProbe"));
}}};
ProcedureRegistration probeWorkTable{{QStringLiteral("Test_ProbeWorkTable"), {}, [](Connection& c, ProcArgs&) -> std::optional<Recordset> {
    c.executeScript(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tbProbeWork (x INTEGER)"));
    return std::nullopt;
}}};

// A call that only reads commits nothing (on SQLite a commit over the attached files would cost
// syncs); what a call writes, a work table included, is kept; inside a caller's transaction a
// call joins it.
TEST_P(ConnectionTest, ProcedureCallsCommitOnlyWhatTheyWrote) {
    // PostgreSQL's count reads the cluster-wide transaction id, which tests running beside this one
    // move on too: the exact number is asserted on SQLite, where the cost lay.
    const auto expectCommits = [this](qint64 expected, const std::function<void()>& work) {
        const qint64 commits = writeCommitsOf(db(), work);
        if (GetParam() == Engine::SQLite) {
            EXPECT_EQ(commits, expected);
        }
    };
    expectCommits(0, [&] { EXPECT_EQ(db().callProcedure(QStringLiteral("Test_ProbeRead"))->value(0).toInt(), 0); });
    expectCommits(1, [&] { db().callProcedure(QStringLiteral("Test_ProbeInsert"), {{QStringLiteral("@strCode"), QStringLiteral("W")}}); });
    EXPECT_EQ(count(QStringLiteral("tbProbe")), 1);
    db().callProcedure(QStringLiteral("Test_ProbeWorkTable"));
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbProbeWork")).value(0).toInt(), 0);
    expectCommits(1, [&] {
        Transaction tx(db());
        db().callProcedure(QStringLiteral("Test_ProbeRead"));
        db().execute(QStringLiteral("INSERT INTO tbProbe (IDKey) VALUES ('X')"));
        tx.commit();
    });
    EXPECT_EQ(count(QStringLiteral("tbProbe")), 2);
}

// Every kind of value the program binds binds on both engines, as a positional and a named value,
// the same statement run again included, and reads back as given.
TEST_P(ConnectionTest, EveryKindOfValueBindsOnBothEngines) {
    db().executeScript(QStringLiteral("CREATE TABLE tbProbeKinds (N BIGINT, Amount REAL)"));
    struct Case {
        const char* kind;
        QVariant number, amount;
        qint64 readNumber;
        double readAmount;
    };
    const Case cases[] = {
        {"qint16", QVariant::fromValue(qint16(-5)), QVariant::fromValue(qint16(20)), -5, 20},
        {"quint16", QVariant::fromValue(quint16(65535)), QVariant::fromValue(quint16(7)), 65535, 7},
        {"qint8", QVariant::fromValue(qint8(-7)), QVariant::fromValue(quint8(200)), -7, 200},
        {"long", QVariant::fromValue(long(123456)), QVariant::fromValue(ulong(9)), 123456, 9},
        {"int", QVariant(-40000), QVariant(3u), -40000, 3},
        {"qint64", QVariant(qint64(5000000000)), QVariant(quint64(6)), 5000000000, 6},
        {"float", QVariant(1), QVariant(2.5f), 1, 2.5},
        {"bool", QVariant(true), QVariant(false), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (int run = 0; run < 2; ++run) {
            db().execute(QStringLiteral("DELETE FROM tbProbeKinds"));
            db().execute(QStringLiteral("INSERT INTO tbProbeKinds (N, Amount) VALUES (?, ?)"), {c.number, c.amount});
            Recordset rs = db().query(QStringLiteral("SELECT N, Amount FROM tbProbeKinds WHERE N = ? AND Amount = ?"),
                                      {c.number, c.amount});
            ASSERT_FALSE(rs.eof());
            EXPECT_EQ(rs.value(0).toLongLong(), c.readNumber);
            EXPECT_EQ(rs.value(1).toDouble(), c.readAmount);
            EXPECT_EQ(db().execute(QStringLiteral("UPDATE tbProbeKinds SET N = :n WHERE Amount = :a"),
                                   QVariantMap{{QStringLiteral("n"), c.number}, {QStringLiteral("a"), c.amount}}),
                      1);
        }
    }
    // The site's options save two short numbers, as the Options window gives them.
    const qint16 refreshRate = 15, seniorDiscount = 20;
    EXPECT_EQ(db().execute(QStringLiteral("UPDATE tbProbeKinds SET N = ?, Amount = ?"), {refreshRate, seniorDiscount}), 1);
}

QX_ON_BOTH_ENGINES(ConnectionTest);

TEST(DatabaseUrlTest, ParsesBothForms) {
    DatabaseUrl s = DatabaseUrl::parse(QStringLiteral("sqlite:/tmp/x"));
    EXPECT_EQ(s.engine, Engine::SQLite);
    EXPECT_EQ(s.sqliteDir, QStringLiteral("/tmp/x"));
    DatabaseUrl p = DatabaseUrl::parse(QStringLiteral("postgresql://ann:s%40cret@db.local:6543/hosp"));
    EXPECT_EQ(p.engine, Engine::PostgreSQL);
    EXPECT_EQ(p.user, QStringLiteral("ann"));
    EXPECT_EQ(p.password, QStringLiteral("s@cret"));
    EXPECT_EQ(p.host, QStringLiteral("db.local"));
    EXPECT_EQ(p.port, 6543);
    EXPECT_EQ(p.dbname, QStringLiteral("hosp"));
    DatabaseUrl sock = DatabaseUrl::parse(QStringLiteral("postgresql://postgres@/qx?host=/tmp/pg&port=5999"));
    EXPECT_EQ(sock.host, QStringLiteral("/tmp/pg"));
    EXPECT_EQ(sock.port, 5999);
    EXPECT_EQ(DatabaseUrl::parse(sock.toString()).host, QStringLiteral("/tmp/pg"));
    EXPECT_THROW(DatabaseUrl::parse(QStringLiteral("mysql://x")), AppError);
}

} // namespace
