#include "shell/WorkingEmployee.h"

#include "components/PlatformServices.h"
#include "components/StaffLogin.h"
#include "shell/Session.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace qx {

namespace {

const char* const kOpenedByProperty = "qxOpenedBy";

// Writes the employee working onto each window as it is shown by the program (not when the
// desktop merely restores it).
class WindowOpenerNotes : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            watched->setProperty(kOpenedByProperty, gEmployeeCode);
        return false;
    }
};

// True when nobody but the employee working could have opened the window.
bool openedByWorkingEmployee(const QWidget& screen) {
    const QString openedBy = WindowOpenedBy(screen);
    return openedBy.isEmpty() || IsWorkingEmployee(openedBy);
}

} // namespace

void NoteWindowOpeners() {
    static QObject* notes = nullptr;
    if (notes || !qApp)
        return;
    notes = new WindowOpenerNotes(qApp);
    qApp->installEventFilter(notes);
}

QString WindowOpenedBy(const QWidget& widget) {
    const QWidget* window = widget.window();
    return window ? window->property(kOpenedByProperty).toString() : QString();
}

bool IsWorkingEmployee(const QString& employeeCode) {
    return employeeCode.trimmed().compare(gEmployeeCode.trimmed(), Qt::CaseInsensitive) == 0;
}

bool WorkingEmployeeHolds(PharmaRight right) {
    return ReadPharmaUserRights(SQLConnection(), gEmployeeCode).*right;
}

bool WorkingEmployeeMayEditRights() {
    return gComponents.gCurrentUser && gComponents.gCurrentUser->checkusersettings();
}

void TellUnauthorizedAccess() { MsgBox(QStringLiteral("Unauthorized Access..."), vbOKOnly); }

bool WorkingEmployeeMay(PharmaRight right, const QWidget& screen) {
    if (openedByWorkingEmployee(screen) || WorkingEmployeeHolds(right))
        return true;
    TellUnauthorizedAccess();
    return false;
}

bool WorkingEmployeeMayEditRightsIn(const QWidget& screen) {
    if (openedByWorkingEmployee(screen) || WorkingEmployeeMayEditRights())
        return true;
    TellUnauthorizedAccess();
    return false;
}

} // namespace qx
