/*
 * Tries an employee's password in one of two ways: on the embedded SQLite files the program
 * compares it against the stored rows itself, and elsewhere the server's login function answers. A
 * successful try's key is kept in function-local statics, as the working key for a login or
 * unlock, or as the supervisor's approval key. The session, keep-alive and approval calls only
 * reach the server on a non-SQLite connection with the matching key. The embedded files'
 * key-to-employee map lives only for this run and lets a failure be logged under the working
 * session's employee.
 */
#include "components/PasswordCheck.h"

#include "components/Connection.h"
#include "components/PasswordScramble.h"
#include "components/UserLogWriter.h"

#include <QHash>
#include <QScopeGuard>
#include <QUuid>

namespace qx {

namespace {

// Empty until a login or unlock succeeds; replaced by each later one and cleared by
// ForgetWorkingSession.
QString& workingKey() {
    static QString key;
    return key;
}

// The key of each supervisor's last approval, by his code in upper case.
QHash<QString, QString>& approvalKeys() {
    static QHash<QString, QString> keys;
    return keys;
}

// The embedded files' sessions: key to employee, for this run.
QHash<QString, QString>& embeddedSessions() {
    static QHash<QString, QString> sessions;
    return sessions;
}

// The name is sent to the server's login function and written into the failure log. The return
// after the switch covers a value outside the enum.
const char* purposeName(PasswordPurpose purpose) {
    switch (purpose) {
    case PasswordPurpose::Login: return "login";
    case PasswordPurpose::Unlock: return "unlock";
    case PasswordPurpose::Approval: return "approval";
    }
    return "login";
}

// The departments whose employees open a working session: the pharmacy and the administration.
bool opensWorkingSessions(const QString& department) {
    return department == QLatin1String("15") || department == QLatin1String("00");
}

QString checkOnEmbeddedFiles(Connection& c, const QString& employeeId, const QString& typed, PasswordPurpose purpose,
                             const QString& department) {
    // The match ignores case and surrounding spaces, so one number can return several rows, one
    // per department; each is tried in turn until one matches.
    const Recordset rs = c.query(QStringLiteral("SELECT EmployeeID, DepartmentID, Password FROM password.tbPasswordMain "
                                                "WHERE UPPER(TRIM(EmployeeID)) = UPPER(TRIM(?))"),
                                 {employeeId});
    // Computed once before the loop; only approvals compare against it.
    const QString form = ScrambleText(QStringLiteral("E"), kPasswordKey, typed);
    for (int row = 0; row < rs.recordCount(); ++row) {
        const QString belongsTo = rs.valueAt(row, QStringLiteral("DepartmentID")).toString().trimmed();
        if (!department.isEmpty() && belongsTo != department.trimmed())
            continue;
        // A login or unlock is only possible for rows of a session-opening department, while an
        // approval can be given by an employee of any department.
        if (purpose != PasswordPurpose::Approval && !opensWorkingSessions(belongsTo))
            continue;
        const QString stored = rs.valueAt(row, QStringLiteral("Password")).toString();
        // An approval must equal the stored scrambled form exactly, so case counts. A login or
        // unlock unscrambles the stored text and compares it with the typed password ignoring
        // case.
        const bool matches = purpose == PasswordPurpose::Approval
                                 ? stored == form
                                 : ScrambleText(QStringLiteral("D"), kPasswordKey, stored).toUpper() == typed.toUpper();
        if (matches) {
            // A fresh random key of 32 hex digits; the map records which employee it belongs to.
            const QString key = QUuid::createUuid().toString(QUuid::Id128);
            embeddedSessions().insert(key, rs.valueAt(row, QStringLiteral("EmployeeID")).toString().trimmed());
            return key;
        }
    }
    // The failure is logged under the employee of the working session when its key is in the map,
    // and under the typed number otherwise.
    WriteUserLogLine(c, embeddedSessions().value(workingKey(), employeeId.trimmed()),
                     QStringLiteral("Failed %1 as Employee# : %2")
                         .arg(QString::fromLatin1(purposeName(purpose)), employeeId.trimmed()));
    return QString();
}

} // namespace

QString CheckEmployeePassword(Connection& c, const QString& employeeIdTyped, const QString& typedInFull,
                              PasswordPurpose purpose, const QString& department) {
    // One character more than the boxes take: still too long, so refused and logged as such, and
    // nothing longer travels.
    const QString employeeId = employeeIdTyped.trimmed().left(kEmployeeNumberSize + 1);
    // The password is not trimmed, so its spaces count. A 50-character password is cut to 41,
    // which is still too long to match.
    const QString typed = typedInFull.left(kPasswordSize + 1);
    QString key;
    if (c.isSQLite()) {
        key = checkOnEmbeddedFiles(c, employeeId, typed, purpose, department);
    } else {
        // The server receives the number, the typed password, its scrambled form, the purpose
        // name, the department or NULL, and the host id. An empty answer means the try was
        // refused.
        const Recordset rs = c.query(
            QStringLiteral("SELECT password.qx_login(CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), "
                           "CAST(? AS TEXT), CAST(? AS TEXT)) AS SessionKey"),
            {employeeId, typed, ScrambleText(QStringLiteral("E"), kPasswordKey, typed),
             QString::fromLatin1(purposeName(purpose)), department.isEmpty() ? QVariant() : QVariant(department),
             c.hostId()});
        key = rs.text(QStringLiteral("SessionKey"));
    }
    // After a refusal nothing is stored, so the earlier working and approval keys stay in force.
    if (key.isEmpty())
        return key;
    if (purpose == PasswordPurpose::Approval) {
        // The key is filed under the trimmed, upper-case number, so UseSupervisorApproval finds it
        // whatever case the verifier has. A newer approval by the same supervisor replaces it.
        approvalKeys().insert(employeeId.trimmed().toUpper(), key);
    } else {
        // This happens on the embedded files as well; setSignInKey is called on either engine.
        workingKey() = key;
        // The server bound the session the try was made on; a session opened again is bound with it.
        c.setSignInKey(key);
    }
    return key;
}

QString WorkingSessionKey() { return workingKey(); }

const QString kSessionEndedText =
    QStringLiteral("Your sign-in has ended (the workstation was locked or logged off, or left idle too long); nothing "
                   "was saved. Sign in again through Log-Off (Ctrl+O); the entries are kept.");

// The local working key is kept; only the connection's binding and the server-side session are
// ended.
void EndWorkingSession(Connection& c) {
    // Whether the server answers or not, no session is bound to this sign-in again.
    const auto unbound = qScopeGuard([&c] { c.setSignInKey(QString()); });
    // On SQLite, or before any sign-in, only the unbinding in the guard happens.
    if (!c.isSQLite() && !workingKey().isEmpty())
        c.query(QStringLiteral("SELECT password.qx_end_session(CAST(NULL AS TEXT)) AS Ended"));
}

const QString kApprovalEndedText =
    QStringLiteral("Nothing was saved: the supervisor's approval it needs was not given in this sign-in, or has ended "
                   "since (a lock or a log-off). The entries are kept; have the supervisor approve again.");

void UseSupervisorApproval(Connection& c, const QString& verifier) {
    if (c.isSQLite() || verifier.trimmed().isEmpty())
        return;
    // A verifier with no approval recorded sends NULL, leaving the decision to the server.
    const QString key = approvalKeys().value(verifier.trimmed().toUpper());
    c.query(QStringLiteral("SELECT inventory.qx_use_approval(CAST(? AS TEXT)) AS Approver"),
            {key.isEmpty() ? QVariant() : QVariant(key)});
}

void KeepWorkingSessionAlive(Connection& c) {
    if (c.isSQLite() || workingKey().isEmpty())
        return;
    // The connection is told of the activity before the server is asked to keep the session.
    c.noteSignInAtWork();
    c.query(QStringLiteral("SELECT password.qx_keep_session() AS Kept"));
}

// The embedded files' key-to-employee map is left as it is.
void ForgetWorkingSession() {
    workingKey().clear();
    approvalKeys().clear();
}

} // namespace qx
