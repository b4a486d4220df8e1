// Case-blind searches run over folded columns with ordinary indexes: names beyond ASCII are found
// in either case on both engines, and the embedded files stay sound for the standard sqlite3
// shell, whose edits the program then still finds.
#include "Builders.h"
#include "LookupDialogFixture.h"
#include "charging/frmItemLookup.h"
#include "charging/frmLookup.h"
#include "hospitaldb/FoldedSearch.h"
#include "hospitaldb/Schema.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

using namespace qx;
using namespace qx::test;

namespace {

class FoldedSearchTest : public CardDataTest {
protected:
    // Every card gets first name ZED and card type 1; only the card number and last name vary.
    void addCard(const QString& cardNum, const QString& lastName) {
        db().execute(QStringLiteral("INSERT INTO tbPharmaCardMaster (CardNum, LastName, FirstName, CardTypeID) VALUES (?, ?, 'ZED', 1)"),
                     {cardNum, lastName});
    }
    // Card numbers the card-holder list shows for a typed last name (or a whole card number).
    QStringList cardsFound(const QString& search) {
        // Lookup type 2 lists card holders. The codes are read from grid column 1 before Unload
        // tears the dialog down.
        frmLookup dialog;
        dialog.setSearchString(search);
        dialog.setLookupType(2);
        dialog.Load();
        const QStringList codes = column(*dialog.grdLookup, 1);
        dialog.Unload();
        return codes;
    }
    QStringList itemsFound(const QString& search) {
        frmItemLookup dialog;
        dialog.setSearchString(search);
        dialog.Load();
        // The item lookup puts the item code in column 0.
        const QStringList codes = column(*dialog.grdLookup, 0);
        dialog.Unload();
        return codes;
    }
    QString cardLoaded(const QString& cardNum) {
        Recordset rs = *db().callProcedure(QStringLiteral("Pharma_LoadCardInfo"), {{QStringLiteral("@CardNum"), cardNum}});
        // An empty string means the procedure returned no card.
        return rs.eof() ? QString() : rs.text(QStringLiteral("CardNum"));
    }
    QString patientFolded(const QString& hospNum) {
        return db().query(QStringLiteral("SELECT LastNameFolded FROM patient_data.tbMaster WHERE HospNum = ?"), {hospNum})
            .text(QStringLiteral("LastNameFolded"));
    }
    // On SQLite an empty schema means main. On PostgreSQL it means inventory, and the name is
    // lowered because unquoted identifiers are stored in lower case there.
    bool indexExists(const QString& schema, const QString& name) {
        if (db().isSQLite())
            return db().query(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'index' AND name = ?")
                                  .arg(schema.isEmpty() ? QStringLiteral("main") : schema),
                              {name}).recordCount() > 0;
        return db().query(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = ? AND indexname = lower(?)"),
                          {schema.isEmpty() ? QStringLiteral("inventory") : schema, name}).recordCount() > 0;
    }
};

TEST_P(FoldedSearchTest, NamesBeyondAsciiAreFoundInEitherCase) {
    // The card number carries a trailing space. It is still found when searched as " 55ÑB " and
    // loaded as "55ÑB", so the number is matched trimmed and case-blind, and the stored spacing
    // comes back unchanged.
    addCard(QStringLiteral("55ñb "), QStringLiteral("Peña"));
    addItem(db(), {.itemId = QStringLiteral("Z1"), .name = QStringLiteral("Peña Forte")});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("2001"),
                              .person = {.hospNum = QStringLiteral("HP1"), .lastName = QStringLiteral("Peña")}});
    // "pEñ" also finds the row, so the search matches a leading part, not only the whole name.
    for (const char* typed : {"peña", "PEÑA", "pEñ"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(cardsFound(QString::fromUtf8(typed)), QStringList{QStringLiteral("55ñb ")});
        EXPECT_EQ(itemsFound(QString::fromUtf8(typed)), QStringList{QStringLiteral("Z1")});
    }
    EXPECT_EQ(cardsFound(QStringLiteral(" 55ÑB ")), QStringList{QStringLiteral("55ñb ")});  // a whole card number
    EXPECT_EQ(cardLoaded(QStringLiteral("55ÑB")), QStringLiteral("55ñb "));
    EXPECT_EQ(patientFolded(QStringLiteral("HP1")), QStringLiteral("PEÑA"));

    // A rename follows at once.
    db().execute(QStringLiteral("UPDATE tbPharmaCardMaster SET LastName = 'Muñoz' WHERE CardNum = '55ñb '"));
    db().execute(QStringLiteral("UPDATE tbInvMaster SET ItemName = 'Niño Drops' WHERE ItemID = 'Z1'"));
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET LastName = 'Ibáñez' WHERE HospNum = 'HP1'"));
    EXPECT_EQ(cardsFound(QStringLiteral("MUÑ")), QStringList{QStringLiteral("55ñb ")});
    EXPECT_EQ(cardsFound(QStringLiteral("peña")), QStringList{});
    EXPECT_EQ(itemsFound(QStringLiteral("NIÑO")), QStringList{QStringLiteral("Z1")});
    EXPECT_EQ(patientFolded(QStringLiteral("HP1")), QStringLiteral("IBÁÑEZ"));
    // Zero rows to refresh shows the updates above were already folded when written.
    EXPECT_EQ(hospitaldb::refreshFoldedSearchColumns(db()), 0);  // nothing left to fold
}

// Files made before the folded columns: their upper() indexes go, their rows are folded.
TEST_P(FoldedSearchTest, MigrationMovesAnOlderFileOver) {
    struct Old { const char* schema; const char* table; const char* column; const char* index; const char* expression; };
    const Old olds[] = {
        {"", "tbInvMaster", "ItemNameFolded", "ix_tbInvMaster_ItemName", "upper(ItemName)"},
        {"", "tbPharmaCardMaster", "LastNameFolded", "ix_tbPharmaCardMaster_LastName", "upper(LastName)"},
        {"", "tbPharmaCardMaster", "CardNumFolded", "ix_tbPharmaCardMaster_CardNum", "upper(trim(CardNum))"},
        {"patient_data", "tbMaster", "LastNameFolded", "ix_tbMaster_LastName", "upper(LastName)"},
    };
    for (const Old& o : olds) {
        const QString schema = QString::fromLatin1(o.schema);
        // The qualified table name is used by ALTER TABLE on both engines; the SQLite branch also
        // needs the bare prefix for trigger, index and sqlite_master names.
        const QString table = (schema.isEmpty() ? QString() : schema + QLatin1Char('.')) + QLatin1String(o.table);
        if (db().isSQLite()) {
            const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
            // The folding triggers are named tr_<table>_<column>_<event> and are removed first
            // because they refer to the column about to go.
            for (const char* event : {"Insert", "Update"})
                db().executeScript(QStringLiteral("DROP TRIGGER %1tr_%2_%3_%4").arg(prefix, QLatin1String(o.table),
                                                                                  QLatin1String(o.column), QLatin1String(event)));
            // Every index that holds the column came after it.
            const Recordset holding = db().query(QStringLiteral("SELECT name FROM %1sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                                                "AND sql LIKE ?")
                                                     .arg(prefix),
                                                 {QLatin1String(o.table), QStringLiteral("%") + QLatin1String(o.column) + u'%'});
            for (int i = 0; i < holding.recordCount(); ++i)
                db().executeScript(QStringLiteral("DROP INDEX %1%2").arg(prefix, holding.valueAt(i, 0).toString()));
            // The old expression index is recreated under its old name so the migration has it to
            // remove.
            db().executeScript(QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)")
                                   .arg(prefix, QLatin1String(o.index), QLatin1String(o.table), QLatin1String(o.expression)));
        } else {
            // On PostgreSQL only the old index is added before the column is dropped.
            db().executeScript(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(QLatin1String(o.index), table, QLatin1String(o.expression)));
        }
        db().executeScript(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, QLatin1String(o.column)));
    }
    // Deleting this migration's row makes migrate see it as pending again; it is expected to
    // report one migration applied.
    db().execute(QStringLiteral("DELETE FROM qxSchemaMigrations WHERE Number = 2400"));
    // Rows are added before migrating, so the migration has to fold existing data. " 88" still
    // loads "88 " afterwards.
    addCard(QStringLiteral("88 "), QStringLiteral("Peña"));
    addItem(db(), {.itemId = QStringLiteral("Z1"), .name = QStringLiteral("Peña Forte")});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("2001"),
                              .person = {.hospNum = QStringLiteral("HP1"), .lastName = QStringLiteral("Peña")}});

    EXPECT_EQ(hospitaldb::migrate(db()), 1);
    for (const Old& o : olds)
        EXPECT_FALSE(indexExists(QString::fromLatin1(o.schema), QString::fromLatin1(o.index))) << o.index;
    // The replacement index on the folded item name exists after migrating.
    EXPECT_TRUE(indexExists(QString(), QStringLiteral("ix_tbInvMaster_ItemNameFolded")));
    EXPECT_EQ(cardsFound(QStringLiteral("PEÑA")), QStringList{QStringLiteral("88 ")});
    EXPECT_EQ(cardLoaded(QStringLiteral(" 88")), QStringLiteral("88 "));
    EXPECT_EQ(itemsFound(QStringLiteral("peña")), QStringList{QStringLiteral("Z1")});
    EXPECT_EQ(patientFolded(QStringLiteral("HP1")), QStringLiteral("PEÑA"));
}

QX_ON_BOTH_ENGINES(FoldedSearchTest);

// The embedded demo files through the standard sqlite3 shell, as the README tells operators.
class FoldedSearchShellTest : public FoldedSearchTest {
protected:
    // Uses the embedded demo files, which are what the shell opens.
    bool withDemo() const override { return true; }
    // Runs `sql` in the shell on one of the database files; answers its output, trimmed.
    QString shell(const QString& file, const QString& sql) {
        // The database file and the SQL go to the shell as arguments. It waits up to 60 seconds,
        // and on a non-zero exit it reports stderr. The output is trimmed so "ok" compares
        // exactly.
        QProcess p;
        p.start(sqlite3_, {QDir(db().url().sqliteDir).filePath(file + QStringLiteral(".db")), sql});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << file.toStdString() << ": " << sql.toStdString() << ": "
                                   << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Empty when sqlite3 is not on the search path, in which case the test skips.
    QString sqlite3_ = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
};

TEST_P(FoldedSearchShellTest, FilesStaySoundAndShellEditsAreFound) {
    if (sqlite3_.isEmpty())
        GTEST_SKIP() << "the sqlite3 shell is not installed (scripts/setup installs the Debian package sqlite3)";
    addCard(QStringLiteral("55A"), QStringLiteral("Peña"));
    addCard(QStringLiteral("56A"), QStringLiteral("SMITH"));
    addItem(db(), {.itemId = QStringLiteral("Z1"), .name = QStringLiteral("Peña Forte")});
    addItem(db(), {.itemId = QStringLiteral("Z2"), .name = QStringLiteral("QUUX DROPS")});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("2001"),
                              .person = {.hospNum = QStringLiteral("HP1"), .lastName = QStringLiteral("Peña")}});
    const QStringList files{QStringLiteral("inventory"), QStringLiteral("patient_data")};
    for (const QString& file : files)
        EXPECT_EQ(shell(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << file.toStdString();

    // The edits include a card number change to " 57a" and a new row. Each batch ends with
    // REINDEX, which must succeed in the plain shell, and integrity_check must still answer ok
    // afterwards.
    shell(QStringLiteral("inventory"), QStringLiteral("UPDATE tbPharmaCardMaster SET LastName = 'Muñoz' WHERE CardNum = '55A'; "
                                                      "UPDATE tbPharmaCardMaster SET LastName = 'jones', CardNum = ' 57a' "
                                                      "WHERE CardNum = '56A'; "
                                                      "INSERT INTO tbPharmaCardMaster (CardNum, LastName, CardTypeID) "
                                                      "VALUES ('58A', 'Ibáñez', 1); "
                                                      "UPDATE tbInvMaster SET ItemName = 'Niño Drops' WHERE ItemID = 'Z1'; "
                                                      "UPDATE tbInvMaster SET ItemName = 'quux syrup' WHERE ItemID = 'Z2'; "
                                                      "REINDEX;"));
    shell(QStringLiteral("patient_data"), QStringLiteral("UPDATE tbMaster SET LastName = 'Núñez' WHERE HospNum = 'HP1'; REINDEX;"));
    for (const QString& file : files)
        EXPECT_EQ(shell(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << file.toStdString();

    // What the shell folded by ASCII is found at once; the rest after the program's next start.
    EXPECT_EQ(cardsFound(QStringLiteral("JON")), QStringList{QStringLiteral(" 57a")});
    EXPECT_EQ(cardLoaded(QStringLiteral("57A")), QStringLiteral(" 57a"));
    EXPECT_EQ(itemsFound(QStringLiteral("Quux S")), QStringList{QStringLiteral("Z2")});
    // Four rows still need folding: cards 55A (Muñoz) and 58A (Ibáñez), item Z1 (Niño Drops) and
    // patient HP1 (Núñez).
    EXPECT_EQ(hospitaldb::refreshFoldedSearchColumns(db()), 4);
    EXPECT_EQ(cardsFound(QStringLiteral("muñ")), QStringList{QStringLiteral("55A")});
    EXPECT_EQ(cardsFound(QStringLiteral("IBÁÑ")), QStringList{QStringLiteral("58A")});
    EXPECT_EQ(itemsFound(QStringLiteral("NIÑO")), QStringList{QStringLiteral("Z1")});
    EXPECT_EQ(patientFolded(QStringLiteral("HP1")), QStringLiteral("NÚÑEZ"));
    EXPECT_EQ(shell(QStringLiteral("inventory"), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// Runs on SQLite only, since the shell works on SQLite files.
INSTANTIATE_TEST_SUITE_P(Engines, FoldedSearchShellTest, ::testing::Values(Engine::SQLite), engineName);

} // namespace
