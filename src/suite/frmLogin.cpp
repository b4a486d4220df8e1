/*
 * The modal login dialog: an employee number box and a password box, both turning what is typed
 * into upper case, with OK and Cancel. Each try is handed to StaffLoginCurrentUser::logIn, and a
 * refusal is shown with messageFor's text. Enter moves from the number box to the password box and
 * submits from there. The dialog accepts on success and rejects on Cancel, on a server that takes
 * no changes, or when counted failures reach kMaxTries; otherwise it clears the password for the
 * next try.
 */
#include "suite/frmLogin.h"
#include "components/PasswordCheck.h"
#include "components/PlatformServices.h"
#include "suite/StaffLoginCurrentUser.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx::suite {

namespace {

// Every character typed becomes upper case, the caret staying where it was.
void upperCaseAsTyped(QLineEdit* box) {
    // textEdited fires only for the user's edits, not for setText, so rewriting the text below
    // does not call this handler again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        // Text already in upper case, such as digits, is left alone.
        if (upper == text)
            return;
        // setText puts the caret at the end; saving and restoring it keeps a letter typed in the
        // middle at its place.
        const int caret = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(caret);
    });
}

} // namespace

frmLogin::frmLogin(StaffLoginCurrentUser& user, QWidget* parent) : QDialog(parent), user_(user) {
    setWindowTitle(QStringLiteral("Quillax - Log In"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    txtEmplNo = new QLineEdit(this);
    txtEmplNo->setMaxLength(kEmployeeNumberSize);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(kPasswordSize);
    upperCaseAsTyped(txtEmplNo);
    upperCaseAsTyped(txtPassword);
    form->addRow(QStringLiteral("Employee #"), txtEmplNo);
    form->addRow(QStringLiteral("Password"), txtPassword);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // Enter belongs to the boxes: it moves from the number to the password, and logs in there.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // Enter in the number box only moves on; it never submits a try with the password still empty.
    connect(txtEmplNo, &QLineEdit::returnPressed, this, [this] { txtPassword->setFocus(); });
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] { cmdOK_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    txtEmplNo->setFocus();
}

void frmLogin::cmdOK_Click() {
    QString detail;
    const auto result = user_.logIn(txtEmplNo->text(), txtPassword->text(), &detail);
    using R = StaffLoginCurrentUser::LoginResult;
    if (result == R::Accepted) {
        accept();
        return;
    }
    // An empty box is a hint, shown as information; it does not count as a try, and the focus goes
    // back to the box left empty.
    const bool emptyBox = result == R::EmptyEmployee || result == R::EmptyPassword;
    MsgBox(StaffLoginCurrentUser::messageFor(result, detail), emptyBox ? vbInformation : vbExclamation,
           QStringLiteral("MESSAGE"));
    if (emptyBox) {
        (result == R::EmptyEmployee ? txtEmplNo : txtPassword)->setFocus();
        return;
    }
    // No try can pass until the server takes changes again: told once, and the login ends.
    if (result == R::ServerTakesNoChanges || ++failedTries_ >= StaffLoginCurrentUser::kMaxTries) {
        reject();
        return;
    }
    // The employee number stays, so only the password has to be typed again.
    txtPassword->clear();
    txtPassword->setFocus();
}

} // namespace qx::suite
