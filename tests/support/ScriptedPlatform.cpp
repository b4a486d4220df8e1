/*
 * Holds the bodies of the scripted test doubles: keystrokes flattened into one list, settings held
 * in a map under one joined key, and folders made inside a temporary directory. A ScriptedPlatform
 * installs the whole set as the platform's services for its lifetime, and on destruction puts back
 * the services it replaced.
 */
#include "ScriptedPlatform.h"

#include <QDir>

namespace qx {

QStringList ScriptedKeySender::keys() const {
    QStringList list;
    for (const Sent& s : sent_)
        list << s.keys;
    return list;
}

QString ScriptedSettingsStore::path(const QString& application, const QString& section, const QString& key) {
    // Joining with the unit separator keeps parts apart, so ("ab","c","k") and ("a","bc","k") give
    // different keys.
    return application + u'\x1f' + section + u'\x1f' + key;
}

QString ScriptedSettingsStore::get(const QString& application, const QString& section, const QString& key,
                                   const QString& defaultValue) {
    const auto it = values_.find(path(application, section, key));
    // A key never saved yields the caller's default, not an empty string.
    return it == values_.end() ? defaultValue : it->second;
}

void ScriptedSettingsStore::save(const QString& application, const QString& section, const QString& key,
                                 const QString& value) {
    values_[path(application, section, key)] = value;
}

bool ScriptedSettingsStore::contains(const QString& application, const QString& section,
                                     const QString& key) const {
    return values_.count(path(application, section, key)) > 0;
}

ScriptedFolders::ScriptedFolders() {
    QDir dir(root_.path());
    dir.mkpath(QStringLiteral("program"));
    dir.mkpath(QStringLiteral("documents"));
    program = dir.filePath(QStringLiteral("program"));
    documents = dir.filePath(QStringLiteral("documents"));
}

// The shared_ptr members are declared before previous_, so they already exist when this
// initialiser hands them over.
ScriptedPlatform::ScriptedPlatform()
    : previous_(installPlatformServices(
          PlatformServices{messages, modal, keys, settings, instance, idle, folders, cursor, programEnd, waitNotice})) {}

// Reinstalls whatever was active before, so ScriptedPlatform objects must end in the reverse order
// of their making.
ScriptedPlatform::~ScriptedPlatform() { installPlatformServices(std::move(previous_)); }

} // namespace qx
