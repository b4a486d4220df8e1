/*
 * Builds the "Access Code Entry" dialog and checks that a code and password belong to a
 * supervisor. The static ApprovalKey does the check: CheckEmployeePassword must give a key and
 * IsSupervisor must find the employee in department 15 or 00 with rights A and S; GetPassword only
 * asks whether that key is non-empty. cmdEnter_Click runs the check on the typed text, stores the
 * key and trimmed code, and closes the dialog as accepted. Each showing starts from cleared fields
 * and results, and each hiding restores the designed height.
 */
#include "shell/frmDeletePassword.h"

#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "components/PasswordScramble.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/KeyCodes.h"
#include "platform/SoleWindow.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/UserLog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qx {

namespace {
// The designed size in twips; hideEvent returns the height to kFullHeightTwips.
constexpr int kFullWidthTwips = 3690;
constexpr int kFullHeightTwips = 3660;
} // namespace

frmDeletePassword::frmDeletePassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDeletePassword"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    auto* heading = new QLabel(QStringLiteral("Access Code Entry"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    heading->setFont(bold);
    // Every position is given in twips and turned into pixels by twipsToPixels.
    heading->setGeometry(twipsToPixels(240, 120, 3210, 420));
    auto* line = new QLabel(QStringLiteral("Please sign in to validate user..."), this);
    line->setGeometry(twipsToPixels(240, 540, 3210, 285));
    auto* userLabel = new QLabel(QStringLiteral("User Code / ID"), this);
    userLabel->setGeometry(twipsToPixels(240, 960, 1400, 285));
    txtUserID = new QLineEdit(this);
    txtUserID->setGeometry(twipsToPixels(1680, 930, 1770, 330));
    auto* passwordLabel = new QLabel(QStringLiteral("User Password"), this);
    passwordLabel->setGeometry(twipsToPixels(240, 1410, 1400, 285));
    txtPassword = new QLineEdit(this);
    txtPassword->setGeometry(twipsToPixels(1680, 1380, 1770, 330));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtUserID->setMaxLength(kEmployeeNumberSize);
    txtPassword->setMaxLength(kPasswordSize);
    cmdEnter = new QPushButton(QStringLiteral("&OK"), this);
    // Return is handled in eventFilter, which submits only from the password box, so no
    // auto-default button competes for it.
    cmdEnter->setAutoDefault(false);
    cmdEnter->setGeometry(twipsToPixels(2370, 1860, 1080, 390));
    lblNote = new QLabel(QStringLiteral("* Patients account was already discharged and billed. Please contact your EDP or "
                                        "Supervisor for password verification."),
                         this);
    lblNote->setWordWrap(true);
    lblNote->setGeometry(twipsToPixels(240, 2490, 3210, 900));
    setFixedSize(twipsToPixels(QSize(kFullWidthTwips, kFullHeightTwips)));

    // Escape and Return in either box reach eventFilter before the box itself sees them.
    for (QLineEdit* box : {txtUserID, txtPassword})
        box->installEventFilter(this);
    connect(cmdEnter, &QPushButton::clicked, this,
            [this] { unhandledErrorGuard(QStringLiteral("frmDeletePassword.cmdEnter_Click"), [this] { cmdEnter_Click(); }); });
    // Built once with the dialog and never reset on showing, so refusals in one showing still
    // count in the next.
    retryPause_ = std::make_unique<RetryPause>(QList<QWidget*>{txtUserID, txtPassword, cmdEnter},
                                               [this] { txtPassword->setFocus(); });
}

frmDeletePassword& frmDeletePassword::Default() {
    return soleWindow<frmDeletePassword>();
}

void frmDeletePassword::setHeightTwips(int twips) {
    // Only the height changes; the width stays at the designed 3690 twips.
    setFixedSize(twipsToPixels(kFullWidthTwips), twipsToPixels(twips));
}

bool frmDeletePassword::GetPassword(const QString& userCode, const QString& password) {
    return GetPassword(SQLConnection(), userCode, password);
}

bool frmDeletePassword::GetPassword(Connection& con, const QString& userCode, const QString& password) {
    return !ApprovalKey(con, userCode, password).isEmpty();
}

QString frmDeletePassword::ApprovalKey(Connection& con, const QString& userCode, const QString& password) {
    // The password is checked first; only a correct one goes on to the supervisor test.
    const QString key = CheckEmployeePassword(con, userCode, password, PasswordPurpose::Approval);
    if (key.isEmpty())
        return QString();
    if (!IsSupervisor(con, userCode)) {
        // The password was right, but no supervisor's: refused and logged as any other refusal.
        SaveUserLog(con, QStringLiteral("Failed approval as Employee# : ") + userCode.trimmed());
        return QString();
    }
    return key;
}

bool frmDeletePassword::IsSupervisor(Connection& con, const QString& employeeCode) {
    return !con.query(QStringLiteral("SELECT EmployeeID FROM password.tbPasswordMain "
                                     "WHERE TRIM(DepartmentID) IN ('15', '00') AND UPPER(TRIM(Right_Code1)) = 'A' "
                                     "AND UPPER(TRIM(Right_Code2)) = 'S' AND UPPER(TRIM(EmployeeID)) = UPPER(TRIM(?))"),
                      {employeeCode})
                .isEmpty();
}

// Resets the results so that a showing closed by Escape reports OKCharge false, an empty VerifyID
// and an empty key.
void frmDeletePassword::Form_Activate() {
    okCharge_ = false;
    verifyID_.clear();
    approvalKey_.clear();
    // One window serves every approval of the run: a supervisor's code and password left in it
    // would approve the next request of anyone at a keystroke.
    txtUserID->clear();
    txtPassword->clear();
    txtUserID->setFocus();
}

void frmDeletePassword::cmdEnter_Click() {
    // While the pause is waiting, clicks and Return in the password box do nothing.
    if (retryPause_->waiting())
        return;
    // Both texts are trimmed, so spaces before or after the password are dropped before the check.
    const QString user = Trim(txtUserID->text());
    approvalKey_ = ApprovalKey(SQLConnection(), user, Trim(txtPassword->text()));
    if (!approvalKey_.isEmpty()) {
        retryPause_->succeeded();
        okCharge_ = true;
        // VerifyID is the code as typed and trimmed, not as stored.
        verifyID_ = user;
        done(QDialog::Accepted);
        return;
    }
    MsgBox(QStringLiteral("Password not valid!"), vbInformation, kProductTitle);
    txtPassword->setFocus();
    retryPause_->failed();
}

bool frmDeletePassword::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int code = keyCode(*static_cast<QKeyEvent*>(event));
        // Escape rejects at once from either box; the results stay as Form_Activate cleared them.
        if (code == keys::Escape) {
            done(QDialog::Rejected);
            return true;
        }
        if (code == keys::Return) {
            // Return in the user box only moves on to the password; Return in the password box
            // submits.
            if (watched == txtUserID)
                txtPassword->setFocus();
            else
                unhandledErrorGuard([this] { cmdEnter_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDeletePassword::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs on every showing, after the base class has shown the window, so the clearing and the
    // focus apply each time.
    Form_Activate();
}

// A caller's shortened height holds for its own showing only: the next caller, which may need
// the note about discharged and billed accounts, finds the window as designed.
void frmDeletePassword::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    setHeightTwips(kFullHeightTwips);
}

} // namespace qx
