#pragma once
#include "components/RetryPause.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class QLabel;

namespace qx {

class Connection;

// "Access Code Entry": a supervisor (department "15" or "00", rights "A" and "S") approves an
// action with his user code and password. A caller that asks for a supervisor's validation sets
// the height to 2400 twips, which hides the note about discharged and billed accounts.
class frmDeletePassword : public QDialog {
    Q_OBJECT
public:
    explicit frmDeletePassword(QWidget* parent = nullptr);

    static frmDeletePassword& Default();

    // True when the last showing ended with an accepted code and password.
    bool OKCharge() const { return okCharge_; }
    void setOKCharge(bool value) { okCharge_ = value; }
    // The accepted user code, trimmed.
    QString VerifyID() const { return verifyID_; }
    void setVerifyID(const QString& value) { verifyID_ = value; }
    // Whether the password table has a supervisor with this code and this password (compared in
    // its stored scrambled form, so letter case counts).
    bool GetPassword(const QString& userCode, const QString& password);
    static bool GetPassword(Connection& con, const QString& userCode, const QString& password);
    // Whether the employee is one of the supervisors whose password this window accepts.
    static bool IsSupervisor(Connection& con, const QString& employeeCode);
    // The approval's session key when the code and password are a supervisor's, else empty; the
    // server's functions take it as the supervisor's word.
    static QString ApprovalKey(Connection& con, const QString& userCode, const QString& password);
    // The key of the approval the last showing accepted.
    QString ApprovalKey() const { return approvalKey_; }

    // Sets the client height in twips, as callers do before showing; the window is back at its
    // designed height once it has closed.
    void setHeightTwips(int twips);
    // The wait after repeated refused approvals; it outlasts the window's showings.
    RetryPause& retryPause() { return *retryPause_; }

    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdEnter = nullptr;
    QLabel* lblNote = nullptr;

    void Form_Activate();
    void cmdEnter_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<RetryPause> retryPause_;
    bool okCharge_ = false;
    QString verifyID_;
    QString approvalKey_;
};

} // namespace qx
