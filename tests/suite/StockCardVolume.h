#pragma once
#include "components/Connection.h"
#include "suite/ScreenPosting.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace qx::test {

// Runs `insertSelect`, an INSERT ... SELECT ... FROM n, over the numbers i = 0 .. count - 1 of a
// table n(i) put before it: millions of rows in one statement on either engine (i is a 64-bit
// integer on both, so that products of i do not overflow). `binds` follow the count.
inline void insertNumbered(Connection& c, int count, const QString& insertSelect, QVariantList binds = {}) {
    const QString numbers = c.isSQLite()
                                ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) ")
                                : QStringLiteral("WITH n(i) AS (SELECT generate_series(CAST(0 AS BIGINT), ? - 1)) ");
    binds.prepend(count);
    c.execute(numbers + insertSelect, binds);
}

// SQL: the number `expression` as text of `width` digits, zeros in front.
inline QString zeroPaddedSql(Connection& c, const QString& expression, int width) {
    const QString digits = QString::number(width);
    return c.isSQLite() ? QStringLiteral("substr('%1' || (%2), -%3)").arg(QString(width, u'0'), expression, digits)
                        : QStringLiteral("lpad((%1)::text, %2, '0')").arg(expression, digits);
}

// SQL: the bound moment moved on by `days` and `minutes`, SQL expressions of i.
inline QString momentAfterSql(Connection& c, const QString& days, const QString& minutes) {
    return c.isSQLite() ? QStringLiteral("datetime(?, '+' || (%1) || ' days', '+' || (%2) || ' minutes')").arg(days, minutes)
                        : QStringLiteral("CAST(? AS TIMESTAMP) + (%1) * INTERVAL '1 day' + (%2) * INTERVAL '1 minute'")
                              .arg(days, minutes);
}

// A column a copy gives anew: an SQL expression of the number i, with its binds.
struct VaryingColumn {
    QString column;
    QString expression;
    QVariantList binds;
};

// Copies the row of `table` whose `key` is `value` once for each number i < `count` (meeting the
// condition `only`, when given), the varying columns given per copy and every other column as
// the row has it; the row itself is taken out again. Columns the engine computes (the row id
// `rowId`, the folded search columns) are left to it.
inline void copyRow(Connection& c, const QString& table, const QString& key, const QVariant& value, int count,
                    const QList<VaryingColumn>& varying, const QString& only = QString(),
                    const QString& rowId = QStringLiteral("id")) {
    const QStringList columns =
        c.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key), {value}).fieldNames();
    QStringList targets, values;
    QVariantList binds;
    for (const QString& column : columns) {
        if (column.compare(rowId, Qt::CaseInsensitive) == 0 ||
            column.endsWith(QLatin1String("folded"), Qt::CaseInsensitive))
            continue;
        targets << column;
        values << QStringLiteral("t.") + column;
        for (const VaryingColumn& v : varying)
            if (v.column.compare(column, Qt::CaseInsensitive) == 0) {
                values.last() = v.expression;
                binds << v.binds;
            }
    }
    binds << value;
    insertNumbered(c, count,
                   QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM n, %1 t WHERE t.%4 = ?%5")
                       .arg(table, targets.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), key,
                            only.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(only)),
                   binds);
    c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {value});
}

// Volume fixtures: copies the newest stock-card line, which a save has just written, for each
// number i < `count` (that meets the SQL condition `only`, when given) in one statement, the
// varying columns given per copy and every other column as the save wrote it; the line itself is
// taken out again. The copies are shaped as the save writes its lines without paying a save per
// line, so a reader measured over them reads what the program writes. They keep the line's
// balance: volume lines do not move the stock.
inline void copyNewestLine(Connection& c, int count, const QList<VaryingColumn>& varying,
                           const QString& only = QString()) {
    Transaction tx(c);
    const QVariant posted = c.query(QStringLiteral("SELECT MAX(id) FROM tbInvStockCard")).value(0);
    copyRow(c, QStringLiteral("tbInvStockCard"), QStringLiteral("id"), posted, count, varying, only);
    tx.commit();
}

// Posts `line` as the screens do and copies it so.
inline void postCopies(Connection& c, DrugCatalog::Drug& drug, const ScreenPosting& line, int count,
                       const QList<VaryingColumn>& varying, const QString& only = QString()) {
    Transaction tx(c);
    postAsTheScreensDo(drug, line);
    copyNewestLine(c, count, varying, only);
    tx.commit();
}

} // namespace qx::test
