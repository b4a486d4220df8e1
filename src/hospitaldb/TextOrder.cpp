/*
 * Moves the PostgreSQL database's text columns to a collation that sorts by code point.
 * codePointCollation picks a libc C.UTF-8 collation that passes a sorting probe, or falls back to
 * C. collateTextByCodePoint then alters every character column of every base table not yet in that
 * collation, with one ALTER TABLE per table. PostgreSQL will not change a column under a generated
 * column or a trigger that names it, so those are saved and dropped first. After all tables are
 * altered, addFoldedSearchColumns makes the generated columns again, the triggers return from
 * their saved definitions and states, and the indexes from theirs; on SQLite nothing is done.
 */
#include "hospitaldb/TextOrder.h"
#include "components/AppError.h"
#include "hospitaldb/FoldedSearch.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace qx::hospitaldb {
namespace {

// Rebuilds the declared type from the current information_schema row: 'character varying' with
// length 40 gives character varying(40), and text stays text. The ALTER therefore keeps the type
// and changes only the collation.
QString typeOf(const Recordset& rs) {
    const QString type = rs.value(QStringLiteral("data_type")).toString();
    const QVariant length = rs.value(QStringLiteral("character_maximum_length"));
    return length.isNull() ? type : QStringLiteral("%1(%2)").arg(type, length.toString());
}

// Wraps a name in double quotes so that mixed-case names keep their case in the statements built
// from it.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Lists the generated columns of one table; is_generated is 'ALWAYS' only for those.
QStringList generatedColumns(Connection& c, const QString& schema, const QString& table) {
    QStringList names;
    Recordset rs = c.query(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ? "
                                          "AND table_name = ? AND is_generated = 'ALWAYS'"),
                           {schema, table});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << rs.value(0).toString();
    return names;
}

// A trigger as it was made, to be made again.
struct KeptTrigger {
    QString table;       // quoted, with its schema
    QString name;
    QString definition;  // its CREATE TRIGGER statement
    QString enabled;     // pg_trigger.tgenabled
};

// The triggers of a table that name one of `columns` (in UPDATE OF, or in their WHEN): PostgreSQL
// changes no such column's type, nor drops it, under them.
std::vector<KeptTrigger> triggersNaming(Connection& c, const QString& schema, const QString& table,
                                        const QStringList& columns) {
    std::vector<KeptTrigger> found;
    // pg_depend holds one row per column a trigger depends on, so a trigger can come back several
    // times, once per column; the rows are ordered by trigger name.
    Recordset rs = c.query(
        QStringLiteral("SELECT t.tgname, pg_get_triggerdef(t.oid) AS def, t.tgenabled::text AS enabled, a.attname "
                       "FROM pg_trigger t JOIN pg_class r ON r.oid = t.tgrelid "
                       "JOIN pg_namespace n ON n.oid = r.relnamespace "
                       "JOIN pg_depend d ON d.classid = 'pg_trigger'::regclass AND d.objid = t.oid "
                       "AND d.refclassid = 'pg_class'::regclass AND d.refobjid = t.tgrelid AND d.refobjsubid > 0 "
                       "JOIN pg_attribute a ON a.attrelid = t.tgrelid AND a.attnum = d.refobjsubid "
                       "WHERE n.nspname = ? AND r.relname = ? AND NOT t.tgisinternal ORDER BY t.tgname"),
        {schema, table});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.value(QStringLiteral("tgname")).toString();
        // Keeps a trigger once, as soon as any one of its columns is in the list.
        if (!columns.contains(rs.value(QStringLiteral("attname")).toString()) ||
            std::any_of(found.begin(), found.end(), [&](const KeptTrigger& t) { return t.name == name; }))
            continue;
        found.push_back({quoted(schema) + QLatin1Char('.') + quoted(table), name, rs.value(QStringLiteral("def")).toString(),
                         rs.value(QStringLiteral("enabled")).toString()});
    }
    return found;
}

void makeAgain(Connection& c, const KeptTrigger& t) {
    c.executeScript(t.definition);
    // CREATE TRIGGER makes a trigger enabled in the default way, so only the tgenabled states D, R
    // and A need an ALTER afterward; any other value, O among them, leaves the trigger as created.
    const QString state = t.enabled == QLatin1String("D")   ? QStringLiteral("DISABLE")
                          : t.enabled == QLatin1String("R") ? QStringLiteral("ENABLE REPLICA")
                          : t.enabled == QLatin1String("A") ? QStringLiteral("ENABLE ALWAYS")
                                                            : QString();
    if (!state.isEmpty())
        c.executeScript(QStringLiteral("ALTER TABLE %1 %2 TRIGGER %3").arg(t.table, state, quoted(t.name)));
}

// The indexes of a table that hold one of `columns` (a generated column about to be dropped and
// made again), each as its CREATE INDEX statement: dropping the column drops them with it, and
// only the column's own search indexes come back with it.
QStringList indexesHolding(Connection& c, const QString& schema, const QString& table, const QStringList& columns) {
    QStringList definitions;
    // The column names travel as one comma-joined bind that string_to_array splits; DISTINCT keeps
    // an index that holds two of the columns to a single definition.
    Recordset rs = c.query(QStringLiteral("SELECT DISTINCT i.relname, pg_get_indexdef(x.indexrelid) AS def "
                                          "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                                          "JOIN pg_class r ON r.oid = x.indrelid JOIN pg_namespace n ON n.oid = r.relnamespace "
                                          "JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = x.indexrelid "
                                          "AND d.refobjid = x.indrelid AND d.refobjsubid > 0 "
                                          "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = d.refobjsubid "
                                          "WHERE n.nspname = ? AND r.relname = ? AND a.attname = ANY(string_to_array(?, ',')) "
                                          "ORDER BY i.relname"),
                           {schema, table, columns.join(QLatin1Char(','))});
    // Each definition is rewritten to CREATE [UNIQUE] INDEX IF NOT EXISTS, so an index that
    // addFoldedSearchColumns has already made again is skipped instead of failing.
    static const QRegularExpression create(QStringLiteral("^CREATE (UNIQUE )?INDEX "));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        definitions << rs.value(QStringLiteral("def")).toString().replace(create, QStringLiteral("CREATE \\1INDEX IF NOT EXISTS "));
    return definitions;
}

} // namespace

// Returns an empty name on SQLite, which has none of these collations.
QString codePointCollation(Connection& c) {
    if (c.isSQLite())
        return {};
    // A libc "C.UTF-8" sorts by code point on current systems; taken only where it does.
    Recordset rs = c.query(QStringLiteral(
        "SELECT collname FROM pg_collation WHERE collprovider = 'c' AND lower(replace(collname, '-', '')) = 'c.utf8' "
        "AND collencoding IN (-1, pg_char_to_encoding('UTF8')) ORDER BY collname"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.value(0).toString();
        // Sorts sample strings under the candidate. Code-point order puts ' z' first, 'B' before
        // the lowercase strings, 'a-b' before 'ab' because '-' is below 'b', and É, Ñ, é last in
        // that order; a candidate that gives any other order is passed over.
        const QString probe = QStringLiteral("SELECT string_agg(v, '|' ORDER BY v COLLATE %1) FROM (VALUES ('b'), ('B'), "
                                             "('a-b'), ('ab'), (' z'), ('\u00d1'), ('\u00c9'), ('\u00e9')) t(v)")
                                  .arg(quoted(name));
        if (c.query(probe).value(0).toString() == QStringLiteral(" z|B|a-b|ab|b|\u00c9|\u00d1|\u00e9"))
            return name;
    }
    // The built-in C collation compares bytes, and for UTF-8 text that is code-point order too.
    return QStringLiteral("C");
}

int collateTextByCodePoint(Connection& c) {
    if (c.isSQLite())
        return 0;
    const QString collation = codePointCollation(c);
    // A column with no collation of its own reads as '' and so is taken. Generated columns are
    // listed as well, so their table gets an entry even when no plain column needs altering.
    Recordset rs = c.query(QStringLiteral(
                               "SELECT c.table_schema, c.table_name, c.column_name, c.data_type, c.character_maximum_length, "
                               "c.is_generated FROM information_schema.columns c "
                               "JOIN information_schema.tables t ON t.table_schema = c.table_schema "
                               "AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE' "
                               "WHERE c.table_schema NOT IN ('pg_catalog', 'information_schema') "
                               "AND c.table_schema NOT LIKE 'pg\\_%' "
                               "AND c.data_type IN ('text', 'character varying', 'character') "
                               "AND COALESCE(c.collation_name, '') <> ? ORDER BY c.table_schema, c.table_name, c.ordinal_position"),
                           {collation});
    // clauses and columns run in step, one entry each per plain column; columns also feeds
    // triggersNaming.
    struct TableAlter {
        QStringList clauses;
        QStringList columns;
    };
    QMap<QPair<QString, QString>, TableAlter> alters;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // operator[] creates the table's entry before the generated-column skip, so a table where
        // only generated columns are listed still goes through the loop below.
        TableAlter& table =
            alters[{rs.value(QStringLiteral("table_schema")).toString(), rs.value(QStringLiteral("table_name")).toString()}];
        const QString column = rs.value(QStringLiteral("column_name")).toString();
        if (rs.value(QStringLiteral("is_generated")).toString() != QLatin1String("NEVER"))
            continue;
        // All of a table's columns change in one ALTER TABLE, with one clause per column.
        table.clauses << QStringLiteral("ALTER COLUMN %1 TYPE %2 COLLATE %3").arg(quoted(column), typeOf(rs), quoted(collation));
        table.columns << column;
    }
    QVector<QStringList> dropped;  // schema, table, column
    std::vector<KeptTrigger> triggers;
    QStringList indexes;
    for (auto it = alters.cbegin(); it != alters.cend(); ++it) {
        const QString table = quoted(it.key().first) + QLatin1Char('.') + quoted(it.key().second);
        // A column that a generated column reads cannot change under it: the generated ones (the
        // folded search columns) go first and are made again, collated, below.
        const QStringList generated = generatedColumns(c, it.key().first, it.key().second);
        // So with a trigger that names a column changed or dropped: it goes first, and is made
        // again as it was once the columns are back.
        for (KeptTrigger& t : triggersNaming(c, it.key().first, it.key().second, it.value().columns + generated)) {
            c.executeScript(QStringLiteral("DROP TRIGGER %1 ON %2").arg(quoted(t.name), table));
            triggers.push_back(std::move(t));
        }
        // Index definitions are read before the DROP COLUMN below, because dropping a column drops
        // its indexes and their definitions with it.
        if (!generated.isEmpty())
            indexes << indexesHolding(c, it.key().first, it.key().second, generated);
        for (const QString& column : generated) {
            c.executeScript(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, quoted(column)));
            dropped << QStringList{it.key().first, it.key().second, column};
        }
        if (!it.value().clauses.isEmpty())
            c.executeScript(QStringLiteral("ALTER TABLE %1 %2").arg(table, it.value().clauses.join(QStringLiteral(", "))));
    }
    // addFoldedSearchColumns runs once for all tables. Each dropped column is then checked, and a
    // missing one stops the run with an AppError before any trigger or index is made again.
    if (!dropped.isEmpty()) {
        addFoldedSearchColumns(c);
        for (const QStringList& d : dropped) {
            if (!c.columnExists(d[0], d[1], d[2]))
                throw AppError(kDbErrorNumber, QStringLiteral("collateTextByCodePoint"),
                               QStringLiteral("The generated column %1.%2.%3 was not made again.").arg(d[0], d[1], d[2]));
        }
    }
    // Triggers and indexes come back only once the generated columns exist again, since their
    // definitions can name those columns.
    for (const KeptTrigger& t : triggers)
        makeAgain(c, t);
    for (const QString& index : indexes)
        c.executeScript(index);
    // Counts the columns the first query listed, generated ones included, not the clauses applied;
    // it is 0 when every text column already has the collation.
    return rs.recordCount();
}

} // namespace qx::hospitaldb
