#pragma once
#include "components/Connection.h"
#include "components/StaffLogin.h"

#include <memory>

namespace qx::suite {

// The login component: opens the hospital databases, checks an employee against the password
// table and keeps the connection and the identity of the employee logged in.
class StaffLoginCurrentUser : public StaffLogin::CurrentUser {
public:
    // ServerTakesNoChanges: a standby or a server set to read only, where no try can be recorded.
    enum class LoginResult { Accepted, EmptyEmployee, EmptyPassword, UnknownEmployee, WrongPassword, Unreachable,
                             ServerRefusedWorkstation, ServerTakesNoChanges };
    // Tries after which the login window gives up.
    static constexpr int kMaxTries = 3;

    // `databaseUrl` empty: the configured address (QUILLAX_DB, the user's setting, the embedded folder).
    explicit StaffLoginCurrentUser(QString databaseUrl = QString());
    ~StaffLoginCurrentUser() override;

    void setPasswordDeptCode(const QString& code) override { deptCode_ = code.trimmed(); }
    QString PasswordDeptCode() const { return deptCode_; }
    void ShowMain() override;
    bool Connected() const override;
    bool ToldWhyNotConnected() const override { return !loggedIn_ && toldTakesNoChanges_; }
    Connection& SQLConnection() override;
    QString EmployeeCode() const override { return employeeCode_; }
    QString EmployeeName() const override { return employeeName_; }
    QString Initial() const override { return initial_; }
    QString Position() const override { return position_; }
    QString ServerName() const override;
    QString UserID() const override;
    QString ServerPassword() const override;
    bool checkusersettings() override;
    void ChangeUser(const QString& employeeCode) override;

    // One try of the login window: opens the databases when needed and checks the employee, his
    // department, then the password (compared without regard to case and surrounding blanks).
    // Accepted makes the employee the logged-in user; `detail` receives the reason of a database
    // that could not be opened.
    LoginResult logIn(const QString& employeeNumber, const QString& password, QString* detail = nullptr);
    // Drops the connection of a login that was given up.
    void giveUp();
    // The message the login window shows for a refused try. An unknown employee and a wrong
    // password are told alike, so that the window does not tell who exists.
    static QString messageFor(LoginResult result, const QString& detail = QString());

private:
    static bool refusedByServer(const QString& reason);
    DatabaseUrl url() const;
    Recordset readEmployee(const QString& employeeNumber);
    void takeIdentity(const Recordset& employee);

    QString databaseUrl_;
    QString deptCode_;
    std::unique_ptr<Connection> conn_;
    bool loggedIn_ = false;
    bool toldTakesNoChanges_ = false;
    QString employeeCode_, employeeName_, initial_, position_;
};

} // namespace qx::suite
