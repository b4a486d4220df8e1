#pragma once
// The supervisor approval window answered the way a supervisor answers it: his code and password
// typed into the real window, Enter in each box, and the window itself deciding against the
// password table. Every approval test goes through here, so none can approve what the window
// would refuse.
#include "../platform/WidgetInput.h"
#include "ScriptedModalService.h"
#include "TestDatabase.h"
#include "components/Connection.h"
#include "shell/frmDeletePassword.h"

#include <QLineEdit>

namespace qx::test {

inline const QString kSupervisorPassword = QStringLiteral("Approve1");

// A supervisor the approval window accepts (pharmacy department, rights "A" and "S") with
// kSupervisorPassword; one already in the password table is left as it is.
inline void addSupervisor(Connection& c, const QString& id) {
    addEmployee(c, {.id = id,
                    .password = kSupervisorPassword,
                    .right1 = QStringLiteral("A"),
                    .right2 = QStringLiteral("S"),
                    .lastName = QStringLiteral("SUPERVISOR"),
                    .firstName = QStringLiteral("PHARMACY")});
}

// Types supervisor `id`'s code and password into the window now showing; an empty `id` closes it
// unanswered, as a user who gives up does. A window that refused them is closed too.
inline void typeSupervisorCredentials(frmDeletePassword& w, const QString& id,
                                      const QString& password = kSupervisorPassword) {
    if (!id.isEmpty()) {
        w.txtUserID->setFocus();
        typeText(w.txtUserID, id);
        pressKey(w.txtUserID, Qt::Key_Return, QStringLiteral("\r"));
        w.txtPassword->setFocus();
        typeText(w.txtPassword, password);
        pressKey(w.txtPassword, Qt::Key_Return, QStringLiteral("\r"));
    }
    if (w.isVisible())
        w.close();
}

// From now on each showing of the approval window is answered by supervisor `id` (added to the
// password table), or given up when `id` is empty.
inline void answerSupervisorWindow(ScriptedModalService& modal, Connection& c, const QString& id) {
    if (!id.isEmpty())
        addSupervisor(c, id);
    modal.onShow<frmDeletePassword>([id](frmDeletePassword& w) { typeSupervisorCredentials(w, id); });
}

} // namespace qx::test
