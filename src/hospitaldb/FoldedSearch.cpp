/*
 * Describes each case-blind search column as data and builds it on either engine: the folded
 * column, its keeping (a stored generated column on PostgreSQL, insert and update triggers on
 * SQLite) and its indexes. addFoldedColumn does the work for one entry of kFoldedColumns; the
 * public functions choose entries and then add the PostgreSQL range indexes, and
 * refreshFoldedSearchColumns later fills the SQLite rows the triggers left NULL.
 */
#include "hospitaldb/FoldedSearch.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/TextOrder.h"
#include "hospitaldb/migrations/SchemaIndexes.h"

namespace qx::hospitaldb {
namespace {

struct FoldedColumn {
    const char* schema;        // "" for INVENTORY
    const char* table;
    const char* source;        // the column folded
    const char* folded;        // SQL of the folded value over the row, %1 naming the row ("NEW." or "")
    const char* column;
    const char* index;
    const char* replacedIndex; // the upper() index this column replaces, if any
    // Passed to createIndexes with the column, so the index it builds suits a prefix search.
    bool prefixSearch;
    // PostgreSQL: the ordinary index of a prefix-searched column, which a start-of-text range
    // (startsWithFolded) searches; the pattern index serves LIKE only. SQLite's one index serves both.
    const char* rangeIndex;
};

// Each entry is handled on its own, so a new folded column needs only a new row here; the schema
// field decides both the qualified names and the schema passed to createIndexes.
const FoldedColumn kFoldedColumns[] = {
    {"", "tbInvMaster", "ItemName", "upper(%1ItemName)", "ItemNameFolded", "ix_tbInvMaster_ItemNameFolded",
     "ix_tbInvMaster_ItemName", true, "ix_tbInvMaster_ItemNameFoldedRange"},
    {"", "tbPharmaCardMaster", "LastName", "upper(%1LastName)", "LastNameFolded", "ix_tbPharmaCardMaster_LastNameFolded",
     "ix_tbPharmaCardMaster_LastName", true, "ix_tbPharmaCardMaster_LastNameFoldedRange"},
    {"", "tbPharmaCardMaster", "CardNum", "upper(trim(%1CardNum))", "CardNumFolded", "ix_tbPharmaCardMaster_CardNumFolded",
     "ix_tbPharmaCardMaster_CardNum", false, nullptr},
    {"patient_data", "tbMaster", "LastName", "upper(%1LastName)", "LastNameFolded", "ix_tbMaster_LastNameFolded",
     "ix_tbMaster_LastName", true, "ix_tbMaster_LastNameFoldedRange"},
    {"billing", "tbCashAssessment", "Name", "upper(%1Name)", "NameFolded", "ix_tbCashAssessment_NameFolded", nullptr, true,
     "ix_tbCashAssessment_NameFoldedRange"},
    // The working employee's rights, read at every window's opening and every write.
    {"", "tbPharmaUserSettings", "EmployeeID", "upper(trim(%1EmployeeID))", "EmployeeIDFolded",
     "ix_tbPharmaUserSettings_EmployeeIDFolded", nullptr, false, nullptr},
};

// Prefixes the schema only when it is non-empty: "patient_data" and "tbMaster" give
// "patient_data.tbMaster", while "" and "tbInvMaster" give "tbInvMaster".
QString qualified(const FoldedColumn& f, const char* name) {
    const QString n = QString::fromLatin1(name);
    return *f.schema ? QString::fromLatin1(f.schema) + QLatin1Char('.') + n : n;
}

// For example, "upper(trim(%1CardNum))" over "NEW." gives "upper(trim(NEW.CardNum))", and over ""
// gives "upper(trim(CardNum))", which is the form the generated column and the full UPDATE use.
QString foldedOf(const FoldedColumn& f, const QString& row) {
    return QString::fromLatin1(f.folded).arg(row);
}

// Under the program upper() folds by Unicode (it folds "ñ", code 241, to "Ñ", 209). Elsewhere only
// a text that is all ASCII (as many bytes as characters) is folded; any other is left NULL.
QString triggerFold(const FoldedColumn& f) {
    // The first test asks whether upper() maps character 241 to 209, which is true under the
    // program's function; the second compares the byte length with the character length, so only
    // an all-ASCII text folds. A CASE without ELSE yields NULL otherwise.
    return QStringLiteral("CASE WHEN unicode(upper(char(241))) = 209 OR length(CAST(NEW.%1 AS BLOB)) = length(NEW.%1) "
                          "THEN %2 END")
        .arg(QString::fromLatin1(f.source), foldedOf(f, QStringLiteral("NEW.")));
}

void addSqliteTriggers(Connection& c, const FoldedColumn& f) {
    const QString table = QString::fromLatin1(f.table);
    const QString set = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE rowid = NEW.rowid; END")
                            .arg(table, QString::fromLatin1(f.column), triggerFold(f));
    // The trigger name is schema-qualified while the table inside stays bare, so the trigger lives
    // in the table's own schema.
    const QString name = QStringLiteral("tr_%1_%2").arg(table, QString::fromLatin1(f.column));
    c.executeScript(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_Insert AFTER INSERT ON %2 BEGIN %3")
                        .arg(qualified(f, name.toLatin1().constData()), table, set));
    // The trigger fires only on updates of the source column, so its own write to the folded
    // column does not set it off again.
    c.executeScript(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_Update AFTER UPDATE OF %2 ON %3 BEGIN %4")
                        .arg(qualified(f, name.toLatin1().constData()), QString::fromLatin1(f.source), table, set));
}

void addFoldedColumn(Connection& c, const FoldedColumn& f) {
    // Runs before the column exists, so an upper() index never stands beside its replacement, even
    // when the column is already present.
    if (f.replacedIndex)
        c.executeScript(QStringLiteral("DROP INDEX IF EXISTS ") + qualified(f, f.replacedIndex));
    const QString table = qualified(f, f.table);
    if (!c.columnExists(QString::fromLatin1(f.schema), QString::fromLatin1(f.table), QString::fromLatin1(f.column))) {
        if (c.isSQLite())
            c.executeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(table, QString::fromLatin1(f.column)));
        else
            c.executeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT COLLATE \"%3\" GENERATED ALWAYS AS (%4) STORED")
                                .arg(table, QString::fromLatin1(f.column), codePointCollation(c), foldedOf(f, QString())));
    }
    if (c.isSQLite()) {
        addSqliteTriggers(c, f);
        // Folds every existing row after the triggers exist, so rows written later are kept by the
        // triggers and rows already present are folded here.
        c.execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, QString::fromLatin1(f.column), foldedOf(f, QString())));
    }
    createIndexes(c, QString::fromLatin1(f.schema), {{f.table, f.index, f.column, f.prefixSearch}});
}

} // namespace

void addFoldedSearchColumns(Connection& c) {
    for (const FoldedColumn& f : kFoldedColumns)
        addFoldedColumn(c, f);
    addFoldedRangeIndexes(c);
}

void addFoldedSearchColumnsOf(Connection& c, const QString& table) {
    for (const FoldedColumn& f : kFoldedColumns)
        if (table.compare(QLatin1String(f.table), Qt::CaseInsensitive) == 0)
            addFoldedColumn(c, f);
    // Runs over every entry, not only the matching table's, since createIndex skips indexes that
    // already exist.
    addFoldedRangeIndexes(c);
}

void addFoldedRangeIndexes(Connection& c) {
    // SQLite's one index per column already serves ranges, so only PostgreSQL gets these.
    if (c.isSQLite())
        return;
    for (const FoldedColumn& f : kFoldedColumns)
        if (f.rangeIndex)
            createIndex(c, QString::fromLatin1(f.schema), QString::fromLatin1(f.table), QString::fromLatin1(f.rangeIndex),
                        QString::fromLatin1(f.column));
}

int refreshFoldedSearchColumns(Connection& c) {
    if (!c.isSQLite())
        return 0;
    int folded = 0;
    for (const FoldedColumn& f : kFoldedColumns)
        folded += c.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL AND %4 IS NOT NULL")
                                .arg(qualified(f, f.table), QString::fromLatin1(f.column), foldedOf(f, QString()),
                                     QString::fromLatin1(f.source)));
    return folded;
}

} // namespace qx::hospitaldb
