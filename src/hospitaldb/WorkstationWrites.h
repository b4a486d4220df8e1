#pragma once
#include <QString>
#include <QStringList>

// What the workstation's database role may change on a shared server: exactly the statements the
// program runs on each table. Every other table of the hospital databases it only reads.
namespace qx::hospitaldb {

struct TableWrites {
    const char* table;  // schema-qualified, as the program names it ("billing.tbCashAssessment")
    bool insert;
    bool update;
    bool remove;  // only staging and working tables the program empties; never a ledger
};

// The reviewed list, one entry per table the program writes.
const QList<TableWrites>& workstationWrites();

// A table the program keeps behind a right or a supervisor: on a shared server the workstation
// role only reads it, and the server function named here writes it after checking the session's
// employee (the program's own statements on it run on the embedded files alone).
struct GuardedTable {
    const char* table;     // schema-qualified
    const char* function;  // schema-qualified, with its argument types, as GRANT EXECUTE names it
};
const QList<GuardedTable>& guardedTables();

// The privileges a table's entry gives, as GRANT names them ("INSERT, UPDATE"); empty when none.
QString writePrivileges(const TableWrites& writes);

} // namespace qx::hospitaldb
