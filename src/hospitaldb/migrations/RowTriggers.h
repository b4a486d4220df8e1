#pragma once
#include <QString>
#include <QStringList>

namespace qx {
class Connection;
}

namespace qx::hospitaldb {

// Makes `name` the one row trigger of `table` (schema-qualified) that runs `function` with the
// given text arguments on `events` ("BEFORE UPDATE"), replacing an earlier one of that name. A
// checking trigger's columns must exist first: one the trigger cannot find would go unchecked, so
// a missing column stops the migration.
void installRowTrigger(Connection& c, const QString& table, const QString& name, const QString& events,
                       const QString& function, const QStringList& arguments = {},
                       const QStringList& checkedColumns = {});

} // namespace qx::hospitaldb
