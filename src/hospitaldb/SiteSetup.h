#pragma once
#include "components/Connection.h"

#include <optional>

// What a real site needs before its first workstation starts, without the demo data: the hospital's
// information and settings, and its employees.
namespace qx::hospitaldb {

struct HospitalIdentity {
    QString name;
    QString address;
    QString siteCode;
};

// Creates the hospital's information and settings rows (every switch off, the usual shifts,
// discount and VAT rates) as one whole, unless they are there; then sets the name and what else is
// given. Returns whether it created them.
bool setHospital(Connection& c, const QString& name, const std::optional<QString>& address,
                 const std::optional<QString>& siteCode);
// The settings rows alone, for a hospital that has none yet.
void createHospitalSettings(Connection& c, const HospitalIdentity& hospital);

// An employee as the login reads him; a field left empty is not changed.
struct EmployeeRecord {
    QString id;
    std::optional<QString> password;
    std::optional<QString> department;
    std::optional<QString> lastName, firstName, middleName, initials, position;
    // "A" opens the user settings; "S" as the second code makes a supervisor.
    std::optional<QString> rightCode1, rightCode2;
};
// Adds the employee, or changes the fields given of one who is there; the password is kept in the
// stored form the login reads. A new employee needs a password, a department and a last name
// (AppError otherwise). Returns whether he was added.
bool writeEmployee(Connection& c, const EmployeeRecord& employee);

// The statements that give a PostgreSQL role what a workstation uses, and no more: reading the rows
// of every hospital database but the passwords (the server compares them), and on each table it
// writes exactly the statements the program runs there (workstationWrites). What an earlier grant
// gave beyond that is taken back. Run again after each migrate.
QStringList workstationGrants(const QString& role, const QString& owner);
// The columns of the password table a workstation may read: all but the password.
QStringList passwordTableReadableColumns();

// Grants `role` what a workstation uses, as the schemas' owner (or a superuser) in one
// transaction; throws AppError, granting nothing, when the connection's role may not grant it all.
void grantWorkstation(Connection& c, const QString& role);

// The server's functions that create a large object, which every role may call unless the server's
// administrator took them from PUBLIC (the program keeps no large objects).
QStringList largeObjectCreators();
// The statement that takes them from PUBLIC, for the server's administrator to run in the database.
QString revokeLargeObjectCreation();
// Whether `role` may still call one of them here.
bool mayCreateLargeObjects(Connection& c, const QString& role);

// Every table of the hospital databases with the privileges `role` holds on it ("SELECT, INSERT"),
// columns TableName (lower case, schema-qualified) and Privileges, in name order.
Recordset workstationTablePrivileges(Connection& c, const QString& role);

} // namespace qx::hospitaldb
