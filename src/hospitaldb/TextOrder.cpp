#include "hospitaldb/TextOrder.h"
#include "components/AppError.h"
#include "hospitaldb/FoldedSearch.h"

#include <QMap>

namespace qx::hospitaldb {
namespace {

QString typeOf(const Recordset& rs) {
    const QString type = rs.value(QStringLiteral("data_type")).toString();
    const QVariant length = rs.value(QStringLiteral("character_maximum_length"));
    return length.isNull() ? type : QStringLiteral("%1(%2)").arg(type, length.toString());
}

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QStringList generatedColumns(Connection& c, const QString& schema, const QString& table) {
    QStringList names;
    Recordset rs = c.query(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ? "
                                          "AND table_name = ? AND is_generated = 'ALWAYS'"),
                           {schema, table});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << rs.value(0).toString();
    return names;
}

} // namespace

QString codePointCollation(Connection& c) {
    if (c.isSQLite())
        return {};
    // A libc "C.UTF-8" sorts by code point on current systems; taken only where it does.
    Recordset rs = c.query(QStringLiteral(
        "SELECT collname FROM pg_collation WHERE collprovider = 'c' AND lower(replace(collname, '-', '')) = 'c.utf8' "
        "AND collencoding IN (-1, pg_char_to_encoding('UTF8')) ORDER BY collname"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.value(0).toString();
        const QString probe = QStringLiteral("SELECT string_agg(v, '|' ORDER BY v COLLATE %1) FROM (VALUES ('b'), ('B'), "
                                             "('a-b'), ('ab'), (' z'), ('\u00d1'), ('\u00c9'), ('\u00e9')) t(v)")
                                  .arg(quoted(name));
        if (c.query(probe).value(0).toString() == QStringLiteral(" z|B|a-b|ab|b|\u00c9|\u00d1|\u00e9"))
            return name;
    }
    return QStringLiteral("C");
}

int collateTextByCodePoint(Connection& c) {
    if (c.isSQLite())
        return 0;
    const QString collation = codePointCollation(c);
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
    QMap<QPair<QString, QString>, QStringList> alters;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList& table =
            alters[{rs.value(QStringLiteral("table_schema")).toString(), rs.value(QStringLiteral("table_name")).toString()}];
        if (rs.value(QStringLiteral("is_generated")).toString() == QLatin1String("NEVER"))
            table << QStringLiteral("ALTER COLUMN %1 TYPE %2 COLLATE %3")
                         .arg(quoted(rs.value(QStringLiteral("column_name")).toString()), typeOf(rs), quoted(collation));
    }
    QVector<QStringList> dropped;  // schema, table, column
    for (auto it = alters.cbegin(); it != alters.cend(); ++it) {
        const QString table = quoted(it.key().first) + QLatin1Char('.') + quoted(it.key().second);
        // A column that a generated column reads cannot change under it: the generated ones (the
        // folded search columns) go first and are made again, collated, below.
        for (const QString& generated : generatedColumns(c, it.key().first, it.key().second)) {
            c.executeScript(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, quoted(generated)));
            dropped << QStringList{it.key().first, it.key().second, generated};
        }
        if (!it.value().isEmpty())
            c.executeScript(QStringLiteral("ALTER TABLE %1 %2").arg(table, it.value().join(QStringLiteral(", "))));
    }
    if (!dropped.isEmpty()) {
        addFoldedSearchColumns(c);
        for (const QStringList& d : dropped) {
            if (!c.columnExists(d[0], d[1], d[2]))
                throw AppError(kDbErrorNumber, QStringLiteral("collateTextByCodePoint"),
                               QStringLiteral("The generated column %1.%2.%3 was not made again.").arg(d[0], d[1], d[2]));
        }
    }
    return rs.recordCount();
}

} // namespace qx::hospitaldb
