#include "platform/QtInstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <unistd.h>

namespace qx {

QString QtInstanceGuard::defaultLockFile() {
    const QString name = QStringLiteral("quillax-%1.lock").arg(qulonglong(::getuid()));
    // The user's own runtime folder (XDG_RUNTIME_DIR, which Qt checks is the user's alone): no other
    // account can leave a file there that blocks this user's start.
    QString folder;
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        // A cache folder of the user's, per machine in case the home folder is shared.
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Quillax/") +
                 QSysInfo::machineHostName();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QDir(folder).filePath(name);
}

QtInstanceGuard::QtInstanceGuard(QString lockFile) : path_(std::move(lockFile)) {
    if (path_.isEmpty())
        path_ = defaultLockFile();
}

bool QtInstanceGuard::previousInstance() {
    if (lock_)
        return false;
    auto lock = std::make_unique<QLockFile>(path_);
    // Held for the whole run: never stale by age, only when its program has died.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return false;
    }
    return lock->error() == QLockFile::LockFailedError;
}

} // namespace qx
