/*
 * Sets up a real site's rows and a PostgreSQL role's rights without the demo data. setHospital
 * creates the settings rows through createHospitalSettings only when patient_data.tbHospitalInfo
 * holds none, then applies the name and whatever else was given. writeEmployee adds or updates an
 * employee across password.tbPasswordMain and password.tbPasswordMaster, inside one transaction.
 * grantWorkstation checks the connection's role, the schemas' single owner and the target role. It
 * then runs workstationGrants' statements and reads the result back through
 * workstationTablePrivileges in checkWorkstationPrivileges, and commits only after that check
 * passes. The large-object helpers only build or test statements about PUBLIC's right to create
 * large objects.
 */
#include "hospitaldb/SiteSetup.h"

#include "components/AppError.h"
#include "components/PasswordScramble.h"
#include "hospitaldb/WorkstationWrites.h"

#include <QHash>
#include <QRegularExpression>

namespace qx::hospitaldb {

// Checks for no existing rows and opens no transaction of its own; setHospital calls it inside its
// transaction, and only when the hospital information table is empty.
void createHospitalSettings(Connection& c, const HospitalIdentity& hospital) {
    // The identity comes from the parameters; the other columns take fixed starting values (idle
    // time 600, senior discount 20, employee discounts 10 and 0).
    c.execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Company, Address1, ClientName, ByGeneric, "
                             "PHCSRIdleTime, SeniorDiscount, CashEmployeeDiscount, CashEmployeeDiscount2) "
                             "VALUES (?, ?, ?, 0, ?, ?, ?, ?)"),
              {hospital.name, hospital.address, hospital.siteCode, 600, 20.0, 10.0, 0.0});
    // An unqualified table name resolves in the connection's default schema, so this
    // tbHospitalInfo is a different table from the patient_data and billing ones.
    c.execute(QStringLiteral("INSERT INTO tbHospitalInfo (MaximumReceiptEntry, DefaultDiscount, GSISDependent, "
                             "GSISMember) VALUES (20, 1, 0, 0)"));
    c.execute(QStringLiteral("INSERT INTO billing.tbHospitalInfo (ActivateCashierRegularVATDeduction) VALUES ('0')"));
    c.execute(QStringLiteral("INSERT INTO tbPharmaDiscountType (SeniorCitizen, Cash, Employee, VAT) "
                             "VALUES (20, 0, 10, 12)"));
    c.execute(QStringLiteral("INSERT INTO tbPharmaMaxCharges (MaxCharges) VALUES (3000)"));

    // Every switch key the program reads, all off.
    QStringList pharmaKeys;
    // Keys 1 to 101 and 200 to 207 give 109 rows, each stored as text with KeyValue 0.
    for (int k = 1; k <= 101; ++k)
        pharmaKeys << QString::number(k);
    for (int k = 200; k <= 207; ++k)
        pharmaKeys << QString::number(k);
    for (const QString& key : pharmaKeys)
        c.execute(QStringLiteral("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 0)"), {key});
    // Six inventory switch rows, also stored as text keys with value 0.
    for (const char* key : {"89", "93", "103", "104", "106", "110"})
        c.execute(QStringLiteral("INSERT INTO tbInvSwitch (IDKey, KeyValue) VALUES (?, 0)"), {QString::fromLatin1(key)});

    // The hour and minute columns (6:00, 14:00, 22:00) match the three shift labels bound as text.
    c.execute(QStringLiteral("INSERT INTO tbShiftDesc (FirstShift, SecondShift, ThirdShift, FirstHr, FirstMin, "
                             "SecondHr, SecondMin, ThirdHr, ThirdMin) VALUES (?, ?, ?, 6, 0, 14, 0, 22, 0)"),
              {QStringLiteral("6:00 AM - 2:00 PM"), QStringLiteral("2:00 PM - 10:00 PM"),
               QStringLiteral("10:00 PM - 6:00 AM")});
    c.execute(QStringLiteral("INSERT INTO station.tbNurseSetup (FIELD, Value) VALUES ('NoDirectReturnSupplies', '0')"));
    c.execute(QStringLiteral("INSERT INTO tbPharmaOptions (OptionRow, CommunicationTimer, SeniorCitizenDiscount) "
                             "VALUES (1, 5, 20)"));
}

// The emptiness test and the creation run in one transaction. A missing address or site code is
// created as an empty string, while the later updates run only for the parts given. The return
// value reports only whether the settings were created.
bool setHospital(Connection& c, const QString& name, const std::optional<QString>& address,
                 const std::optional<QString>& siteCode) {
    Transaction tx(c);
    const bool create = c.query(QStringLiteral("SELECT 1 FROM patient_data.tbHospitalInfo LIMIT 1")).isEmpty();
    if (create)
        createHospitalSettings(c, {name.trimmed(), address.value_or(QString()).trimmed(),
                                   siteCode.value_or(QString()).trimmed()});
    // Has no WHERE, so it sets every row; the name is written again even right after the create,
    // which keeps a single path for both cases.
    c.execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Company = ?"), {name.trimmed()});
    // An absent optional keeps the stored value; a present one is trimmed, so "  " clears the
    // address to "".
    if (address)
        c.execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET Address1 = ?"), {address->trimmed()});
    if (siteCode)
        c.execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET ClientName = ?"), {siteCode->trimmed()});
    tx.commit();
    return create;
}

// Input is checked before the transaction opens, so a blank id or a blank given password throws
// without touching the database.
bool writeEmployee(Connection& c, const EmployeeRecord& e) {
    const QString id = e.id.trimmed();
    if (id.isEmpty())
        throw AppError(kDbErrorNumber, QStringLiteral("writeEmployee"), QStringLiteral("No employee # given."));
    // A present but blank password is refused even for an existing employee, while an absent one
    // keeps the stored password.
    if (e.password && e.password->trimmed().isEmpty())
        throw AppError(kDbErrorNumber, QStringLiteral("writeEmployee"), QStringLiteral("The password is empty."));
    Transaction tx(c);
    // The match ignores case and surrounding spaces, so " ab1" finds a stored "AB1 "; every later
    // statement then uses the stored spelling as the key.
    const Recordset found = c.query(QStringLiteral("SELECT EmployeeID FROM password.tbPasswordMain "
                                                   "WHERE UPPER(TRIM(EmployeeID)) = UPPER(TRIM(?))"),
                                    {id});
    const bool add = found.isEmpty();
    const QString key = add ? id : found.text(QStringLiteral("EmployeeID"));
    // Only a new employee needs a password, a department and a last name. The main row starts with
    // empty codes, which the updates below fill from the record.
    if (add) {
        if (!e.password || !e.department || !e.lastName || e.department->trimmed().isEmpty() ||
            e.lastName->trimmed().isEmpty())
            throw AppError(kDbErrorNumber, QStringLiteral("writeEmployee"),
                           QStringLiteral("Employee # %1 is new: give a password, a department and a last name.").arg(id));
        c.execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, DepartmentID, Right_Code1, Right_Code2) "
                                 "VALUES (?, '', '', '')"),
                  {key});
    }
    // The master row is added whenever it is missing, even for an employee already in
    // tbPasswordMain, so both tables always end with a row for the key.
    if (c.query(QStringLiteral("SELECT 1 FROM password.tbPasswordMaster WHERE EmployeeID = ?"), {key}).isEmpty())
        c.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, "
                                 "Initials, Position) VALUES (?, '', '', '', '', '')"),
                  {key});

    // Passwords are stored scrambled, as the login reads them.
    if (e.password)
        c.execute(QStringLiteral("UPDATE password.tbPasswordMain SET Password = ? WHERE EmployeeID = ?"),
                  {ScrambleText(QStringLiteral("E"), kPasswordKey, e.password->trimmed()), key});
    // Column names come from this fixed array, so %1 only ever puts one of these three names into
    // the SQL. Values are trimmed and upper-cased, so " a " is stored as "A".
    const std::pair<const std::optional<QString>*, const char*> mainFields[] = {
        {&e.department, "DepartmentID"}, {&e.rightCode1, "Right_Code1"}, {&e.rightCode2, "Right_Code2"}};
    for (const auto& [value, column] : mainFields)
        if (*value)
            c.execute(QStringLiteral("UPDATE password.tbPasswordMain SET %1 = ? WHERE EmployeeID = ?")
                          .arg(QString::fromLatin1(column)),
                      {(*value)->trimmed().toUpper(), key});
    // Name fields are trimmed but keep their case, unlike the codes above.
    const std::pair<const std::optional<QString>*, const char*> nameFields[] = {
        {&e.lastName, "LastName"}, {&e.firstName, "FirstName"}, {&e.middleName, "MiddleName"},
        {&e.initials, "Initials"}, {&e.position, "Position"}};
    for (const auto& [value, column] : nameFields)
        if (*value)
            c.execute(QStringLiteral("UPDATE password.tbPasswordMaster SET %1 = ? WHERE EmployeeID = ?")
                          .arg(QString::fromLatin1(column)),
                      {(*value)->trimmed(), key});
    tx.commit();
    return add;
}

// Role and owner must match the pattern: a lower-case letter or underscore, then up to 62 more, so
// at most 63 characters. Anything else, such as upper case or quotes, throws before any statement
// is built.
QStringList workstationGrants(const QString& role, const QString& owner) {
    // Role names go into the statements' text (no statement of this kind takes a bound value).
    static const QRegularExpression plainName(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    for (const QString& name : {role, owner})
        if (!plainName.match(name).hasMatch())
            throw AppError(kDbErrorNumber, QStringLiteral("workstationGrants"),
                           QStringLiteral("\"%1\" is not a plain role name (lower-case letters, digits, _).").arg(name));
    QStringList statements;
    // One USAGE grant covers every schema. Each schema but password gets revokes before its
    // grants, so the SELECT and sequence grants that follow are what remain.
    const QStringList schemas = QStringList{QStringLiteral("inventory")} + hospitalDatabases();
    statements << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schemas.join(QStringLiteral(", ")), role);
    for (const QString& schema : schemas) {
        if (schema == QLatin1String("password"))
            continue;
        // What an earlier grant gave is taken back first, so that a grant again after an upgrade
        // leaves exactly what this version needs.
        statements << QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(schema, role);
        statements << QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2").arg(schema, role);
        statements << QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA %1 FROM %2").arg(schema, role);
        // Revoking the owner's default privileges keeps tables that a later migration creates from
        // being granted automatically, which is why grants must be run again after migrate.
        statements << QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 REVOKE ALL ON TABLES FROM %3")
                          .arg(owner, schema, role);
        statements << QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 REVOKE ALL ON SEQUENCES FROM %3")
                          .arg(owner, schema, role);
        statements << QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, role);
        // The serial ids of the rows it adds.
        statements << QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schema, role);
    }
    // Employees are read without their passwords; the server compares a typed password.
    statements << QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA password FROM %1").arg(role);
    // In the password schema the role ends with SELECT on the master table and a column-level
    // SELECT on tbPasswordMain that leaves out the Password column.
    statements << QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA password FROM %1").arg(role);
    statements << QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA password REVOKE ALL ON TABLES FROM %2")
                      .arg(owner, role);
    statements << QStringLiteral("GRANT SELECT ON password.tbPasswordMaster TO %1").arg(role);
    statements << QStringLiteral("GRANT SELECT (%1) ON password.tbPasswordMain TO %2")
                      .arg(passwordTableReadableColumns().join(QStringLiteral(", ")), role);
    // A login or an unlock binds the session it was made on to the employee.
    statements << QStringLiteral("GRANT EXECUTE ON FUNCTION password.qx_login(text, text, text, text, text, text) TO %1")
                      .arg(role);
    // A sign-in ends at a lock and at the logout, and is kept while its employee works.
    statements << QStringLiteral("GRANT EXECUTE ON FUNCTION password.qx_end_session(text) TO %1").arg(role);
    statements << QStringLiteral("GRANT EXECUTE ON FUNCTION password.qx_keep_session() TO %1").arg(role);
    // A session opened again after an outage is bound again by the sign-in's key.
    statements << QStringLiteral("GRANT EXECUTE ON FUNCTION password.qx_bind_session(text, integer) TO %1").arg(role);
    // A supervisor's approval stamped as a verifier is handed to the server in the save.
    statements << QStringLiteral("GRANT EXECUTE ON FUNCTION inventory.qx_use_approval(text) TO %1").arg(role);
    // The rights and the rates only through the server's functions, which check who works.
    for (const GuardedTable& guarded : guardedTables())
        statements << QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(QString::fromLatin1(guarded.function), role);
    // The per-table write grants come last, after every REVOKE ALL ON ALL TABLES, so no revoke
    // takes them back.
    for (const TableWrites& writes : workstationWrites())
        statements << QStringLiteral("GRANT %1 ON %2 TO %3").arg(writePrivileges(writes), QString::fromLatin1(writes.table), role);
    return statements;
}

namespace {

// Appends " Nothing was granted." and never returns, so each failed check ends the grant at that
// point.
[[noreturn]] void refuseGrant(const QString& why) {
    throw AppError(kDbErrorNumber, QStringLiteral("grantWorkstation"), why + QStringLiteral(" Nothing was granted."));
}

// Every privilege the role holds on the hospital's tables, read back and compared with what the
// statements should give: a statement the server only warned about (a grant by a role that may
// not give it) or a privilege given another way is a failure, not a success.
void checkWorkstationPrivileges(Connection& c, const QString& role) {
    const QStringList schemas = QStringList{QStringLiteral("inventory")} + hospitalDatabases();
    for (const QString& schema : schemas)
        if (!c.query(QStringLiteral("SELECT CASE WHEN has_schema_privilege(?, ?, 'USAGE') THEN 1 ELSE 0 END AS Granted"),
                     {role, schema})
                 .number(QStringLiteral("Granted")))
            refuseGrant(QStringLiteral("The server did not give %1 the use of schema %2.").arg(role, schema));
    // Keyed by the lower-cased table name to match the lower-case TableName column that
    // workstationTablePrivileges returns.
    QHash<QString, QString> expected;
    for (const TableWrites& writes : workstationWrites())
        expected.insert(QString::fromLatin1(writes.table).toLower(), tableWritePrivileges(writes));
    const Recordset held = workstationTablePrivileges(c, role);
    for (int row = 0; row < held.recordCount(); ++row) {
        const QString table = held.valueAt(row, QStringLiteral("TableName")).toString();
        const QString privileges = held.valueAt(row, QStringLiteral("Privileges")).toString();
        const QString writes = expected.value(table);
        // Of the passwords' tables only the names are read (and the password table's other columns).
        const QString wanted = table == QLatin1String("password.tbpasswordmaster") ? QStringLiteral("SELECT")
                               : table.startsWith(QLatin1String("password."))    ? QString()
                               : writes.isEmpty()                                ? QStringLiteral("SELECT")
                                                                                 : QStringLiteral("SELECT, ") + writes;
        // An exact text comparison, so the words must come in the order the privilege query builds
        // them. For example, writes "INSERT, UPDATE" make the wanted value "SELECT, INSERT,
        // UPDATE". has_table_privilege ignores column-level grants, so tbpasswordmain is expected
        // to show nothing.
        if (privileges != wanted)
            refuseGrant(QStringLiteral("%1 holds %2 on %3 instead of %4.")
                            .arg(role, privileges.isEmpty() ? QStringLiteral("nothing") : privileges, table,
                                 wanted.isEmpty() ? QStringLiteral("nothing") : wanted));
    }
}

} // namespace

// Covers tables, partitioned tables and views (relkind r, p, v) in the seven schemas, and binds
// the role once for each of the seven tests. TRIM strips commas and spaces from both ends, so a
// role holding only INSERT yields "INSERT" rather than ", INSERT", and a role holding nothing
// yields "".
Recordset workstationTablePrivileges(Connection& c, const QString& role) {
    // has_table_privilege counts what PUBLIC holds too.
    return c.query(QStringLiteral(
                       "SELECT TableName, TRIM(BOTH ', ' FROM "
                       "CASE WHEN has_table_privilege(?, t, 'SELECT') THEN 'SELECT' ELSE '' END || "
                       "CASE WHEN has_table_privilege(?, t, 'INSERT') THEN ', INSERT' ELSE '' END || "
                       "CASE WHEN has_table_privilege(?, t, 'UPDATE') THEN ', UPDATE' ELSE '' END || "
                       "CASE WHEN has_table_privilege(?, t, 'DELETE') THEN ', DELETE' ELSE '' END || "
                       "CASE WHEN has_table_privilege(?, t, 'TRUNCATE') THEN ', TRUNCATE' ELSE '' END || "
                       "CASE WHEN has_table_privilege(?, t, 'REFERENCES') THEN ', REFERENCES' ELSE '' END || "
                       "CASE WHEN has_table_privilege(?, t, 'TRIGGER') THEN ', TRIGGER' ELSE '' END) AS Privileges "
                       "FROM (SELECT c.oid AS t, CAST(n.nspname || '.' || c.relname AS TEXT) AS TableName "
                       "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE c.relkind IN ('r', 'p', 'v') AND n.nspname IN ('inventory', 'billing', 'patient_data', "
                       "'build_file', 'station', 'password', 'radiology')) tables ORDER BY TableName"),
                   {role, role, role, role, role, role, role});
}

// Every check below runs before any grant, so a refusal leaves the role untouched.
void grantWorkstation(Connection& c, const QString& role) {
    const QStringList schemas = QStringList{QStringLiteral("inventory")} + hospitalDatabases();
    const Recordset me = c.query(QStringLiteral("SELECT CAST(current_user AS TEXT) AS Who, "
                                                "CASE WHEN r.rolsuper THEN 1 ELSE 0 END AS Super "
                                                "FROM pg_roles r WHERE r.rolname = current_user"));
    const QString who = me.text(QStringLiteral("Who"));
    const Recordset owners = c.query(QStringLiteral("SELECT DISTINCT CAST(pg_get_userbyid(nspowner) AS TEXT) AS Owner "
                                                    "FROM pg_namespace WHERE nspname IN ('inventory', 'billing', "
                                                    "'patient_data', 'build_file', 'station', 'password', 'radiology')"));
    // Zero owners means none of the seven schemas exists; more than one owner is refused because
    // the default-privilege statements name a single owner.
    if (owners.isEmpty())
        refuseGrant(QStringLiteral("No hospital databases here: create them with quillax-db init."));
    if (owners.recordCount() != 1)
        refuseGrant(QStringLiteral("The hospital databases' schemas have more than one owner."));
    const QString owner = owners.text(QStringLiteral("Owner"));
    // Super is 1 or 0 from rolsuper; either being the owner or being a superuser is enough.
    if (who != owner && me.number(QStringLiteral("Super")) == 0)
        refuseGrant(QStringLiteral("Run grant as the databases' owner (%1) or a superuser, not as %2.").arg(owner, who));
    if (c.query(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role}).isEmpty())
        refuseGrant(QStringLiteral("The role %1 does not exist: create it first.").arg(role));
    if (role == owner)
        refuseGrant(QStringLiteral("The workstations' role must not be the databases' owner."));
    // Every workstation user can read the role's password, so the sessions it may hold are limited on
    // the server; only its administrator may set that limit (the owner cannot change a role).
    if (c.query(QStringLiteral("SELECT rolconnlimit AS Sessions FROM pg_roles WHERE rolname = ?"), {role})
            .number(QStringLiteral("Sessions")) < 0)
        refuseGrant(QStringLiteral("%1 may open any number of sessions: as the server's administrator, run ALTER ROLE %1 "
                                   "CONNECTION LIMIT n first, n being three for each workstation.")
                        .arg(role));
    // The server tells a workstation's database session from a later one on the same process by
    // the session's start, which the owner reads only with the workstations' role's privileges.
    if (c.query(QStringLiteral("SELECT CASE WHEN pg_has_role(?, ?, 'USAGE') OR pg_has_role(?, 'pg_read_all_stats', 'USAGE') "
                               "THEN 1 ELSE 0 END AS Sees"),
                {owner, role, owner})
            .number(QStringLiteral("Sees")) == 0)
        refuseGrant(QStringLiteral("The databases' owner cannot see the workstations' sessions: as the server's "
                                   "administrator, run GRANT %1 TO %2 first.")
                        .arg(role, owner));
    // The grants and the read-back run in one transaction, and the commit is reached only when
    // checkWorkstationPrivileges throws nothing.
    Transaction tx(c);
    for (const QString& statement : workstationGrants(role, owner))
        c.executeScript(statement);
    checkWorkstationPrivileges(c, role);
    tx.commit();
}

// Signatures are written in the text form has_function_privilege and REVOKE take.
QStringList largeObjectCreators() {
    return {QStringLiteral("lo_creat(integer)"), QStringLiteral("lo_create(oid)"),
            QStringLiteral("lo_from_bytea(oid, bytea)"), QStringLiteral("lo_import(text)"),
            QStringLiteral("lo_import(text, oid)")};
}

// Produces one statement naming all five functions, separated by ", ", ending in FROM PUBLIC.
QString revokeLargeObjectCreation() {
    return QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC").arg(largeObjectCreators().join(QStringLiteral(", ")));
}

// Asks about one function at a time and returns true at the first the role may execute, which
// includes a right held through PUBLIC; five queries at most.
bool mayCreateLargeObjects(Connection& c, const QString& role) {
    for (const QString& function : largeObjectCreators())
        if (c.query(QStringLiteral("SELECT CASE WHEN has_function_privilege(?, ?, 'EXECUTE') THEN 1 ELSE 0 END AS May"),
                    {role, function})
                .number(QStringLiteral("May")))
            return true;
    return false;
}

// The same list feeds the column grant in workstationGrants, so adding a column here makes it
// readable by the workstations' role at the next grant.
QStringList passwordTableReadableColumns() {
    return {QStringLiteral("EmployeeID"), QStringLiteral("DepartmentID"), QStringLiteral("Right_Code1"),
            QStringLiteral("Right_Code2")};
}

} // namespace qx::hospitaldb
