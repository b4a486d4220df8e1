#include "shell/UserLog.h"

#include "components/CommandWrites.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "components/Recordset.h"
#include "components/UserLogWriter.h"
#include "platform/ErrorHandling.h"
#include "shell/Session.h"
#include "shell/WorkRights.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace qx {

void SaveUserLog(Connection& con, const QString& activity) { WriteUserLogLine(con, gEmployeeCode, activity); }

void SaveUserLog(const QString& activity) { SaveUserLog(SQLConnection(), activity); }

void SaveSessionLogLine(const QString& activity) {
    tellingOrdinaryConditions([&activity] { SaveUserLog(activity); });
}

void SaveLogoutLine(Connection& con, const QString& activity) {
    if (con.isSQLite() || WorkingSessionKey().isEmpty()) {
        SaveUserLog(con, activity);
        return;
    }
    const WriteOutsideWork record;
    con.query(QStringLiteral("SELECT password.qx_end_session(CAST(? AS TEXT)) AS Ended"), {activity});
    con.noteUserLogLine();
}

namespace {

QString forWhomOn(const QStringList& patients, const QString& screen) {
    QString text;
    if (!patients.isEmpty())
        text += QStringLiteral(" of ") + patients.join(QStringLiteral(", "));
    if (!screen.isEmpty())
        text += QStringLiteral(" (") + screen + u')';
    return text;
}

} // namespace

QString SavedActivity(const QStringList& documents, const QStringList& patients, const QString& screen) {
    return QStringLiteral("Saved ") + (documents.isEmpty() ? QStringLiteral("changes") : documents.join(QStringLiteral(", "))) +
           forWhomOn(patients, screen);
}

QString RefusedSaveActivity(const QStringList& patients, const QString& screen, const QString& refusal) {
    return QStringLiteral("Refused save") + forWhomOn(patients, screen) + QStringLiteral(": ") + refusal;
}

namespace {

// The screen a save was made on, by the caption the pharmacist reads: the window of the handler's
// class (the one in front first), else the window working now.
QString workingScreenCaption(const QString& handler) {
    if (QApplication::instance() == nullptr || QThread::currentThread() != QApplication::instance()->thread())
        return {};
    const QString windowClass = handler.section(u'.', 0, 0);
    std::vector<QWidget*> candidates{QApplication::activeModalWidget(), QApplication::activeWindow()};
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            candidates.push_back(top);
    QWidget* fallback = nullptr;
    for (QWidget* window : candidates) {
        if (!window)
            continue;
        if (windowClass.isEmpty() || WorkWindowName(*window) == windowClass)
            return window->windowTitle().trimmed();
        if (!fallback)
            fallback = window;
    }
    return fallback ? fallback->windowTitle().trimmed() : QString();
}

// The patients as the pharmacist knows them: the name on file of an admission or a visit, else
// what the save was given (a cash customer's name).
QStringList patientNames(Connection& con, const QStringList& ids) {
    QStringList names;
    for (const QString& id : ids) {
        const Recordset rs = con.query(
            QStringLiteral("SELECT TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
                           "COALESCE(m.MiddleName, '')) AS Name FROM patient_data.tbPatient p "
                           "JOIN patient_data.tbMaster m ON m.HospNum = p.HospNum WHERE p.IDNum = ? "
                           "UNION ALL SELECT TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
                           "COALESCE(m.MiddleName, '')) AS Name FROM patient_data.tbOutPatient o "
                           "JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum WHERE o.IDNum = ?"),
            {id, id});
        const QString name = rs.isEmpty() ? id : rs.valueAt(0, QStringLiteral("Name")).toString().trimmed();
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// A write refused for want of a rights decision is a fault of the program the IT staff must see.
const bool refusedWritesRecorded = (setRefusedWriteRecorder([](const QString& handler) {
    SaveUserLog(QStringLiteral("Refused a write made before its rights check in ") + handler);
}), true);

// A save whose screen writes no line of its own gets one, in its transaction. No employee works
// only where no one logs in (the tools, a test of a posting alone).
const bool savesRecorded = (Connection::setSaveRecorder([](Connection& con, const QStringList& documents,
                                                           const QString& handler) {
    if (gEmployeeCode.trimmed().isEmpty())
        return;
    const QStringList patients = patientNames(con, con.savedFor());
    const QString screen = workingScreenCaption(handler);
    const QString refusal = commandSaveRefusal();
    // A save refused by its checks posted nothing: what it still wrote is upkeep.
    SaveUserLog(con, refusal.isEmpty() || !documents.isEmpty() ? SavedActivity(documents, patients, screen)
                                                               : RefusedSaveActivity(patients, screen, refusal));
}), true);

} // namespace

} // namespace qx
