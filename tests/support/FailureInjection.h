#pragma once
#include "TestDatabase.h"
#include "components/Connection.h"

#include <QString>

namespace qx::test {

namespace detail {
// A BEFORE `event` trigger on `table` ("table" or "schema.table") that fails with "line refused"
// for the rows whose `condition` (over NEW) holds, or for every row when it is empty.
inline void Refuse(Connection& con, const QString& event, const QString& table, const QString& condition, bool on) {
    const qsizetype dot = table.indexOf(u'.');
    const QString schema = dot < 0 ? QString() : table.left(dot + 1);
    const QString bare = table.mid(dot + 1);
    const QString trigger = QStringLiteral("trRefuse%1%2_%3").arg(event.left(1), event.mid(1).toLower(), bare);
    const QString when = condition.isEmpty() ? QStringLiteral("1 = 1") : condition;
    if (con.isSQLite()) {
        // An attached database keeps its triggers: the trigger is named in the table's schema.
        ChangeSchema(con, on ? QStringLiteral("CREATE TRIGGER %1%2 BEFORE %3 ON %4 WHEN %5 BEGIN "
                                              "SELECT RAISE(ABORT, 'line refused'); END")
                                   .arg(schema, trigger, event, bare, when)
                             : QStringLiteral("DROP TRIGGER %1%2").arg(schema, trigger));
        return;
    }
    if (!on) {
        ChangeSchema(con, QStringLiteral("DROP TRIGGER %1 ON %2").arg(trigger, table));
        return;
    }
    const QString function = QStringLiteral("refuse_%1_%2").arg(event.toLower(), QString(table).replace(u'.', u'_'));
    ChangeSchema(con, QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger AS $$ BEGIN "
                                     "IF %2 THEN RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$ "
                                     "LANGUAGE plpgsql")
                          .arg(function, when));
    ChangeSchema(con, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %4()")
                          .arg(trigger, event, table, function));
}
} // namespace detail

// While `on`, inserts into `table` whose `condition` (over NEW; empty: every row) holds fail with
// "line refused": a fault injected in the middle of a save, on either engine.
inline void RefuseInserts(Connection& con, const QString& table, const QString& condition, bool on) {
    detail::Refuse(con, QStringLiteral("INSERT"), table, condition, on);
}

// The same for updates of `table`.
inline void RefuseUpdates(Connection& con, const QString& table, const QString& condition, bool on) {
    detail::Refuse(con, QStringLiteral("UPDATE"), table, condition, on);
}

} // namespace qx::test
