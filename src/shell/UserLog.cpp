#include "shell/UserLog.h"

#include "components/CommandWrites.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"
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

QString SavedActivity(const QStringList& documents, const QString& where) {
    QString activity = QStringLiteral("Saved");
    if (!documents.isEmpty())
        activity += u' ' + documents.join(QStringLiteral(", "));
    if (!where.isEmpty())
        activity += QStringLiteral(" in ") + where;
    return activity;
}

namespace {

// A handler that runs outside a named command is known by its window.
QString workingWindowName() {
    if (QApplication::instance() == nullptr || QThread::currentThread() != QApplication::instance()->thread())
        return {};
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    return window ? WorkWindowName(*window) : QString();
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
    SaveUserLog(con, SavedActivity(documents, handler.isEmpty() ? workingWindowName() : handler));
}), true);

} // namespace

} // namespace qx
