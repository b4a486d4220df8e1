/*
 * Implements the login component: it opens a database connection when a try needs one, checks an
 * employee number and password against the password tables, and keeps the connection and the
 * accepted employee's identity for the rest of the program. The login window drives it with one
 * logIn call per try and turns each LoginResult into text with messageFor. ShowMain runs that
 * window modally and, when nobody was accepted, drops the connection through giveUp. conn_,
 * loggedIn_ and the identity fields are the shared state: Connected, checkusersettings and
 * ChangeUser need an accepted login on an open connection, while ServerName, UserID and
 * ServerPassword read the database address, from the open connection when there is one.
 */
#include "suite/StaffLoginCurrentUser.h"
#include "components/AppError.h"
#include "components/PasswordCheck.h"
#include "suite/ConnectedComponent.h"
#include "suite/frmLogin.h"

#include "components/PlatformServices.h"

#include <QRegularExpression>

namespace qx::suite {

StaffLoginCurrentUser::StaffLoginCurrentUser(QString databaseUrl) : databaseUrl_(std::move(databaseUrl)) {}

StaffLoginCurrentUser::~StaffLoginCurrentUser() = default;

// Prefers the open connection's address, so the values reported are those of what was actually
// opened; without a connection it parses the constructor's address or, when that is empty, the
// configured one. The three public readers below turn any AppError raised here into an empty
// string.
DatabaseUrl StaffLoginCurrentUser::url() const {
    if (conn_)
        return conn_->url();
    return DatabaseUrl::parse(databaseUrl_.isEmpty() ? configuredDatabaseUrl() : databaseUrl_);
}

// The window counts its own tries and returns once a try is accepted, the user cancels, or the
// tries run out; only when no try was accepted is the connection dropped.
void StaffLoginCurrentUser::ShowMain() {
    frmLogin window(*this);
    showModal(window);
    if (!loggedIn_)
        giveUp();
}

bool StaffLoginCurrentUser::Connected() const {
    // All three are needed: logIn opens the connection before any employee is checked, so an open
    // connection alone does not mean someone is logged in, and loggedIn_ stays true if the
    // connection later closes.
    return loggedIn_ && conn_ && conn_->isOpen();
}

// Unlike Connected, this needs no accepted login, only a connection, so it also hands out a
// connection opened by a refused try.
Connection& StaffLoginCurrentUser::SQLConnection() {
    if (!conn_)
        throw AppError(static_cast<long>(0x80040064), QStringLiteral("StaffLogin.CurrentUser.SQLConnection"),
                       QStringLiteral("Not connected to the server."));
    return *conn_;
}

QString StaffLoginCurrentUser::ServerName() const {
    try {
        const DatabaseUrl u = url();
        // For SQLite the server is reported as the folder that holds the database files.
        if (u.engine == Engine::SQLite)
            return u.sqliteDir;
        // An address with no host part is reported as localhost, the name a client uses when no
        // host is given.
        return u.host.isEmpty() ? QStringLiteral("localhost") : u.host;
    } catch (const AppError&) {
        // An address that cannot be parsed gives an empty name instead of an exception, as UserID
        // and ServerPassword do below.
        return QString();
    }
}

QString StaffLoginCurrentUser::UserID() const {
    try {
        return url().user;
    } catch (const AppError&) {
        return QString();
    }
}

QString StaffLoginCurrentUser::ServerPassword() const {
    try {
        return url().password;
    } catch (const AppError&) {
        return QString();
    }
}

bool StaffLoginCurrentUser::checkusersettings() {
    // Before a login, after the connection closes, or with no employee code, the answer is false
    // without any query.
    if (!Connected() || employeeCode_.isEmpty())
        return false;
    Recordset rs = conn_->query(QStringLiteral("SELECT Right_Code1 FROM password.tbPasswordMain "
                                               "WHERE UPPER(TRIM(EmployeeID)) = UPPER(?)"),
                                {employeeCode_});
    // Only a right code of A passes, compared after trimming and upper-casing, so a stored " a "
    // passes too; an employee with no row gets false.
    return !rs.eof() && rs.text(QStringLiteral("Right_Code1")).trimmed().toUpper() == QLatin1String("A");
}

StaffLoginCurrentUser::LoginResult StaffLoginCurrentUser::logIn(const QString& employeeNumber,
                                                                const QString& password, QString* detail) {
    // Both entries are trimmed first, so a password of blanks counts as empty, and with both boxes
    // empty the employee is reported first.
    const QString employee = employeeNumber.trimmed();
    const QString typed = password.trimmed();
    if (employee.isEmpty())
        return LoginResult::EmptyEmployee;
    if (typed.isEmpty())
        return LoginResult::EmptyPassword;
    // The connection is opened on the first try and reused by later ones; a connection that has
    // closed is opened again.
    if (!conn_ || !conn_->isOpen()) {
        try {
            conn_ = Connection::openExisting(databaseUrl_.isEmpty() ? configuredDatabaseUrl() : databaseUrl_);
        } catch (const AppError& e) {
            // A failed open leaves no connection behind, so the next try starts a fresh open.
            conn_.reset();
            if (detail)
                *detail = e.description();
            // Text matching refusedByServer means the server answered and refused the
            // workstation's role or its password; any other failure is reported as an unreachable
            // server.
            return refusedByServer(e.description()) ? LoginResult::ServerRefusedWorkstation : LoginResult::Unreachable;
        }
    }
    Recordset rs;
    QString sessionKey;
    try {
        rs = readEmployee(employee);
        // Every try goes through the one check, a number nobody holds and an employee of another
        // department included: each is slowed, recorded and logged alike, and told alike.
        sessionKey = CheckEmployeePassword(*conn_, rs.eof() ? employee : rs.text(QStringLiteral("EmployeeID")), typed,
                                           PasswordPurpose::Login, deptCode_);
    } catch (const AppError& e) {
        // The reason of a failure inside the check goes to the caller as detail, whichever result
        // is chosen below.
        if (detail)
            *detail = e.description();
        // The server records every try, so a server that takes no changes can log nobody in.
        if (conn_->acceptsChanges())
            return LoginResult::Unreachable;
        // Kept after the try so that ToldWhyNotConnected reports it as long as nobody is logged
        // in.
        toldTakesNoChanges_ = true;
        return LoginResult::ServerTakesNoChanges;
    }
    // The unknown-employee verdict is only given after the password check has run on the typed
    // number, so both refusals take the same path.
    if (rs.eof())
        return LoginResult::UnknownEmployee;
    if (sessionKey.isEmpty())
        return LoginResult::WrongPassword;
    // The identity is copied only on acceptance, so a refused try leaves the fields of any earlier
    // user as they were.
    takeIdentity(rs);
    loggedIn_ = true;
    return LoginResult::Accepted;
}

// Matches the number ignoring case and surrounding blanks on both sides; the LEFT JOIN still
// returns an employee who has no personal details row, with those name columns null.
Recordset StaffLoginCurrentUser::readEmployee(const QString& employeeNumber) {
    return conn_->query(QStringLiteral("SELECT e.EmployeeID, e.DepartmentID, p.FirstName, p.MiddleName, "
                                       "p.LastName, p.Initials, p.Position FROM password.tbPasswordMain e "
                                       "LEFT JOIN password.tbPasswordMaster p ON p.EmployeeID = e.EmployeeID "
                                       "WHERE UPPER(TRIM(e.EmployeeID)) = UPPER(TRIM(?))"),
                        {employeeNumber});
}

void StaffLoginCurrentUser::takeIdentity(const Recordset& employee) {
    employeeCode_ = employee.text(QStringLiteral("EmployeeID")).trimmed();
    employeeName_ = fullName(employee.text(QStringLiteral("FirstName")), employee.text(QStringLiteral("MiddleName")),
                             employee.text(QStringLiteral("LastName")));
    initial_ = employee.text(QStringLiteral("Initials")).trimmed();
    position_ = employee.text(QStringLiteral("Position")).trimmed();
}

// Switches the identity to another employee with no password check, keeping the connection and the
// login; it requires an accepted login first.
void StaffLoginCurrentUser::ChangeUser(const QString& employeeCode) {
    if (!Connected())
        throw AppError(static_cast<long>(0x80040064), QStringLiteral("StaffLogin.CurrentUser.ChangeUser"),
                       QStringLiteral("Not connected to the server."));
    const Recordset rs = readEmployee(employeeCode);
    // An unknown number throws and leaves the current identity unchanged.
    if (rs.eof())
        throw AppError(static_cast<long>(0x80040064), QStringLiteral("StaffLogin.CurrentUser.ChangeUser"),
                       QStringLiteral("Employee # not found."));
    takeIdentity(rs);
}

// The server answered, and refused the role or its password: nothing is wrong with the network.
bool StaffLoginCurrentUser::refusedByServer(const QString& reason) {
    // Built once, as a function-local static, and matches PostgreSQL's wording for a wrong
    // password, a missing password, a rejected host entry or a role that does not exist, whatever
    // the case of the text.
    static const QRegularExpression refusal(
        QStringLiteral("password authentication failed|no password supplied|no pg_hba\\.conf entry|role \"[^\"]*\" does not exist"),
        QRegularExpression::CaseInsensitiveOption);
    return refusal.match(reason).hasMatch();
}

// Called after a login that was given up; once an employee was accepted the connection is kept,
// since the rest of the program works on it.
void StaffLoginCurrentUser::giveUp() {
    if (loggedIn_)
        return;
    conn_.reset();
}

QString StaffLoginCurrentUser::messageFor(LoginResult result, const QString& detail) {
    switch (result) {
    case LoginResult::Accepted:
        return QString();
    case LoginResult::EmptyEmployee:
        return QStringLiteral("You have not entered your Employee # yet.");
    case LoginResult::EmptyPassword:
        return QStringLiteral("You have not entered your password.");
    case LoginResult::UnknownEmployee:
    case LoginResult::WrongPassword:
        return QStringLiteral("Invalid identification entry!");
    case LoginResult::ServerRefusedWorkstation:
        return detail.isEmpty()
                   ? QStringLiteral("The database server refused the workstation's database role or its password.")
                   : QStringLiteral("The database server refused the workstation's database role or its password.\n") + detail;
    case LoginResult::ServerTakesNoChanges:
        // Here the detail, when there is one, takes the place of the standard first sentence
        // instead of being added under it, and the note on recorded logins always follows.
        return (detail.isEmpty() ? QStringLiteral("The database server accepts no changes now.") : detail) +
               QStringLiteral("\nEvery login is recorded on the server: log in when the server takes changes again, "
                              "or through the primary server.");
    case LoginResult::Unreachable:
        return detail.isEmpty() ? QStringLiteral("Unable to reach the database server.")
                                : QStringLiteral("Unable to reach the database server.\n") + detail;
    }
    // Only reached for a value outside the enumeration, so every path still returns.
    return QString();
}

} // namespace qx::suite
