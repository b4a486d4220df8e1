/*
 * Installs a per-row trigger, refusing with an AppError before any change if a checked column is
 * missing, then replaces any trigger of the same name.
 */
#include "hospitaldb/migrations/RowTriggers.h"
#include "components/AppError.h"
#include "components/Connection.h"

namespace qx::hospitaldb {

void installRowTrigger(Connection& c, const QString& table, const QString& name, const QString& events,
                       const QString& function, const QStringList& arguments, const QStringList& checkedColumns) {
    // The table is given as "schema.table": "billing.tbBillCharges" is checked as schema
    // "billing", table "tbBillCharges".
    for (const QString& column : checkedColumns)
        if (!c.columnExists(table.section(QLatin1Char('.'), 0, 0), table.section(QLatin1Char('.'), 1), column))
            throw AppError(kDbErrorNumber, QStringLiteral("Migration"),
                           QStringLiteral("The column %1 of %2 is missing.").arg(column, table));
    // Each argument becomes a quoted string literal, which the trigger function reads from
    // TG_ARGV.
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << QLatin1Char('\'') + argument + QLatin1Char('\'');
    // Dropping first lets a rerun replace the trigger with new events or arguments.
    c.executeScript(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table));
    c.executeScript(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %4(%5)")
                        .arg(name, events, table, function, quoted.join(QStringLiteral(", "))));
}

} // namespace qx::hospitaldb
