/*
 * Builds the program's PlatformServices from Qt-backed implementations, making one new shared
 * object per service on each call.
 */
#include "platform/QtPlatformServices.h"
#include "platform/QtIdleClock.h"
#include "platform/QtInstanceGuard.h"
#include "platform/QtKeySender.h"
#include "platform/QtMessageBoxService.h"
#include "platform/QtModalService.h"
#include "platform/QtSettingsStore.h"
#include "platform/QtWaitNotice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>

namespace qx {

namespace {

class QtFolders : public Folders {
public:
    // The folder holding the executable, not the working directory.
    QString programFolder() override { return QCoreApplication::applicationDirPath(); }
    // May be empty when the platform names no documents folder.
    QString documentsFolder() override {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
};

class QtWaitCursor : public WaitCursor {
public:
    // Tracks its own state so that each setOverrideCursor is matched by exactly one restore, since
    // Qt's override cursors stack; repeating the same value does nothing.
    void setBusy(bool busy) override {
        if (busy == busy_)
            return;
        busy_ = busy;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    bool isBusy() const override { return busy_; }

private:
    bool busy_ = false;
};

} // namespace

PlatformServices qtPlatformServices() {
    PlatformServices services;
    services.messages = std::make_shared<QtMessageBoxService>();
    services.modal = std::make_shared<QtModalService>();
    services.keys = std::make_shared<QtKeySender>();
    services.settings = std::make_shared<QtSettingsStore>();
    services.instance = std::make_shared<QtInstanceGuard>();
    // The idle clock installs its event filter when it is made, so the application object must
    // already exist.
    services.idle = std::make_shared<QtIdleClock>();
    services.folders = std::make_shared<QtFolders>();
    services.cursor = std::make_shared<QtWaitCursor>();
    services.waitNotice = std::make_shared<QtWaitNotice>();
    return services;
}

} // namespace qx
