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
    // When set, the only columns an UPDATE (an INSERT) may name: a ledger's status marks, a stock
    // row's count, never a posted amount, a price or a patient's name.
    const char* updateColumns = nullptr;
    const char* insertColumns = nullptr;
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

// The privileges a table's entry gives, as GRANT names them ("INSERT, UPDATE (OnHand)"); empty
// when none.
QString writePrivileges(const TableWrites& writes);
// The kinds of write it gives ("INSERT", "UPDATE", "DELETE"), on the whole table or on columns.
QStringList writeKinds(const TableWrites& writes);
// The kinds it gives on the whole table, as the server reports them ("INSERT, DELETE").
QString tableWritePrivileges(const TableWrites& writes);

// A column the program changes only for an employee holding one of `rights` (columns of
// tbPharmaUserSettings, separated by commas); the server checks it on every UPDATE of the column.
struct GuardedColumn {
    const char* table;  // schema-qualified
    const char* column;
    const char* rights;
};
const QList<GuardedColumn>& guardedColumns();

// Columns the program marks only in the save that writes their row (a line's discount, cash
// customer and direct-transaction mark; an assessment's discount): the server lets a workstation
// change them only in the transaction that inserted the row.
struct SaveMarkedColumn {
    const char* table;  // schema-qualified
    const char* column;
};
const QList<SaveMarkedColumn>& saveMarkedColumns();

// Status columns of the money documents that a workstation only ever sets to one value (an
// assessment revoked, an invoice cancelled): the server refuses any other change, such as a
// revoked assessment made payable again.
struct OneWayStatus {
    const char* table;  // schema-qualified
    const char* column;
    const char* value;  // as SQL text compares it
};
const QList<OneWayStatus>& oneWayStatuses();

// Counters of numbers shared by every workstation, which only ever move forward for the
// workstation role: no screen sets them, and a save's claim moves them past the number it took.
// Per-employee counters and the pre-numbered assessment's counter are set by screens no right
// governs, and are left out.
struct ForwardCounter {
    const char* table;    // schema-qualified
    const char* columns;  // separated by commas
};
const QList<ForwardCounter>& forwardOnlyCounters();

} // namespace qx::hospitaldb
