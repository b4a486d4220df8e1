/*
 * Maps a command name to its opener function and to the window it opens. Every opening is routed
 * through OpenWindow, which first checks the working employee's right to that window. Both maps
 * are function-local statics, filled by RegisterWindowOpener and emptied together by
 * ClearWindowOpeners.
 */
#include "shell/WindowOpeners.h"

#include "shell/WorkRights.h"

#include <map>

namespace qx {

namespace {
std::map<QString, WindowOpener>& windowOpenersByName() {
    static std::map<QString, WindowOpener> byName;
    return byName;
}
std::map<QString, QString>& openedWindowsByName() {
    static std::map<QString, QString> byName;
    return byName;
}
} // namespace

// Registering a name again replaces both its opener and its window.
void RegisterWindowOpener(const QString& name, const QString& window, WindowOpener opener) {
    windowOpenersByName()[name] = std::move(opener);
    openedWindowsByName()[name] = window;
}

// With no window name, OpenWindow checks no right before opening.
void RegisterWindowOpener(const QString& name, WindowOpener opener) {
    RegisterWindowOpener(name, QString(), std::move(opener));
}

QString WindowOpenerWindow(const QString& name) {
    const auto it = openedWindowsByName().find(name);
    return it == openedWindowsByName().end() ? QString() : it->second;
}

bool HasWindowOpener(const QString& name) {
    return windowOpenersByName().count(name) > 0;
}

// An unknown name, an empty opener and a refused right all return empty values.
WindowValues OpenWindow(const QString& name, const WindowValues& inputs) {
    const auto it = windowOpenersByName().find(name);
    if (it == windowOpenersByName().end() || !it->second)
        return {};
    // Every path to a window (a command, a list's row, another screen's button) passes here.
    const QString window = WindowOpenerWindow(name);
    if (!window.isEmpty() && !WorkingEmployeeMayOpen(window))
        return {};
    // A copy, so an opener that re-registers its own name while showing stays alive.
    const WindowOpener opener = it->second;
    return opener(inputs);
}

// Names come out in the map's sorted key order.
QStringList WindowOpenerNames() {
    QStringList names;
    for (const auto& [name, opener] : windowOpenersByName())
        names << name;
    return names;
}

void ClearWindowOpeners() {
    windowOpenersByName().clear();
    openedWindowsByName().clear();
}

} // namespace qx
