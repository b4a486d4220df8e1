#include "TestDatabase.h"
#include "hospitaldb/FoldedSearch.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/StockLedger.h"
#include "Builders.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>

namespace qx::test {
namespace {

class CaseFoldedIndexTest : public SqliteTest {
protected:
    // Writes a row as a tool with SQLite's own ASCII-only upper() would, e.g. the sqlite3 shell or
    // an older workstation.
    void writeWithAsciiUpper(const QString& sql) {
        const QString dir = testDatabase().url().mid(QStringLiteral("sqlite:").size());
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("asciiUpper"));
            raw.setDatabaseName(QDir(dir).filePath(QStringLiteral("inventory.db")));
            ASSERT_TRUE(raw.open());
            QSqlQuery q(raw);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("asciiUpper"));
    }
    QStringList foundByName(const QString& typed) {
        Recordset rs = db().query(QStringLiteral("SELECT CardNum FROM tbPharmaCardMaster WHERE LastNameFolded = upper(?) "
                                                 "ORDER BY CardNum"),
                                  {typed});
        QStringList cards;
        for (int r = 0; r < rs.recordCount(); ++r)
            cards << rs.valueAt(r, 0).toString();
        return cards;
    }
};

TEST_F(CaseFoldedIndexTest, RowsAnotherToolWroteAreFoldedAtTheNextStart) {
    writeWithAsciiUpper(QStringLiteral("INSERT INTO tbPharmaCardMaster (CardNum, LastName) VALUES ('C-1', 'Peña'), "
                                       "('C-2', 'smith')"));
    EXPECT_EQ(foundByName(QStringLiteral("SMITH")), QStringList{QStringLiteral("C-2")});  // ASCII: folded at once
    EXPECT_EQ(foundByName(QStringLiteral("peña")), QStringList{});                       // left for the program

    EXPECT_EQ(hospitaldb::refreshFoldedSearchColumns(db()), 1);
    EXPECT_EQ(foundByName(QStringLiteral("peña")), QStringList{QStringLiteral("C-1")});
    EXPECT_EQ(foundByName(QStringLiteral("PEÑA")), QStringList{QStringLiteral("C-1")});
    EXPECT_EQ(hospitaldb::refreshFoldedSearchColumns(db()), 0);

    writeWithAsciiUpper(QStringLiteral("UPDATE tbPharmaCardMaster SET LastName = 'Muñoz' WHERE CardNum = 'C-2'"));
    EXPECT_EQ(hospitaldb::refreshFoldedSearchColumns(db()), 1);
    EXPECT_EQ(foundByName(QStringLiteral("MUÑOZ")), QStringList{QStringLiteral("C-2")});
}

// An index of the embedded files may rest on an expression of SQLite's own functions only, and of
// those only the ones the program leaves as they are: its own functions would make the standard
// tools find the files corrupt, and SQLite's own upper and lower (which the program replaces)
// would disagree with the program. The files with their rows pass the standard integrity check of
// an engine that knows none of the program's functions.
TEST_F(CaseFoldedIndexTest, NoIndexRestsOnAFunctionOfTheProgram) {
    static const QStringList kSqlitesOwnKeptFunctions{QStringLiteral("substr"), QStringLiteral("coalesce")};
    addItem(db());
    hospitaldb::StockCardEntry line;
    line.refNum = QStringLiteral("00000001");
    line.itemId = QStringLiteral("PARA500");
    line.idNum = QStringLiteral("1001");
    line.summaryCode = QStringLiteral("PH");
    line.locationId = QStringLiteral("20");
    line.inOut = QStringLiteral("I");
    line.quantity = 1;
    hospitaldb::postStockCardEntry(db(), line, -1);

    static const QRegularExpression called(QStringLiteral("(\\w+)\\s*\\("));
    int expressions = 0;
    for (const QString& schema : QStringList{QStringLiteral("main")} + hospitalDatabases()) {
        Recordset rs = db().query(QStringLiteral("SELECT i.name AS name, i.sql AS sql FROM %1.sqlite_master i WHERE i.type = 'index' "
                                                 "AND EXISTS (SELECT 1 FROM pragma_index_xinfo(i.name, '%1') x WHERE x.cid = -2)")
                                      .arg(schema));
        for (int r = 0; r < rs.recordCount(); ++r) {
            ++expressions;
            const QString sql = rs.valueAt(r, 1).toString();
            const QString columns = sql.mid(sql.indexOf(u'(', sql.indexOf(QStringLiteral(" ON "), 0, Qt::CaseInsensitive)) + 1);
            for (auto it = called.globalMatch(columns); it.hasNext();) {
                const QString function = it.next().captured(1).toLower();
                if (!kSqlitesOwnKeptFunctions.contains(function))
                    ADD_FAILURE() << schema.toStdString() << "." << rs.valueAt(r, 0).toString().toStdString() << " calls "
                                  << function.toStdString();
            }
        }
    }
    EXPECT_GT(expressions, 0);

    const QDir dir(testDatabase().url().mid(QStringLiteral("sqlite:").size()));
    for (const QString& file : dir.entryList({QStringLiteral("*.db")})) {
        SCOPED_TRACE(file.toStdString());
        {
            QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plainEngine"));
            plain.setDatabaseName(dir.filePath(file));
            ASSERT_TRUE(plain.open());
            QSqlQuery q(plain);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString().toStdString(), "ok");
            plain.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("plainEngine"));
    }
}

} // namespace
} // namespace qx::test
