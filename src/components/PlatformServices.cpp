/*
 * Routes what the screens call (message boxes, modal showings, keystrokes, settings, folders, idle
 * time, the cursor, program end) to one swappable set of service objects held in a function-local
 * static. Using a service that is missing raises AppError 91. Alongside this it keeps the modal
 * bookkeeping: per-thread counters of open showings and of document prints, the process-wide
 * showing check, and the unreachable-database flag. MsgBox and showModal lazily install an
 * application-wide filter that holds back pending button clicks sitting under a modal window.
 */
#include "components/PlatformServices.h"
#include "components/Connection.h"
#include "components/AppError.h"
#include "components/CommandWrites.h"
#include "components/ModalShowingCheck.h"

#include <QAbstractButton>
#include <utility>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace qx {

namespace {

PlatformServices& current() {
    static PlatformServices services;
    return services;
}

// Returns the service itself, or throws an error naming the missing service, so that callers never
// have to test for null.
template <typename T>
T& require(const std::shared_ptr<T>& service, const char* what) {
    if (!service)
        // Error 91: the object the call needs was never set.
        throw AppError(91, QStringLiteral("prjQuillax.PlatformServices"),
                       QStringLiteral("No %1 service is installed.").arg(QLatin1String(what)));
    return *service;
}

} // namespace

std::vector<MsgBoxResult> msgBoxButtonResults(int style) {
    // Button codes 6 to 15 fall to the default case and get an OK button only.
    switch (msgBoxButtons(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

MsgBoxResult msgBoxDefaultResult(int style) {
    const auto buttons = msgBoxButtonResults(style);
    // For example, vbYesNo+vbDefaultButton2 is 260, which gives index 1, so the answer is vbNo.
    // vbDefaultButton3 on Yes/No gives index 2, which is out of range, so vbYes is returned.
    const size_t index = size_t(msgBoxDefaultButton(style) - 1);
    return index < buttons.size() ? buttons[index] : buttons.front();
}

const PlatformServices& platformServices() { return current(); }

PlatformServices installPlatformServices(PlatformServices services) {
    // After the swap the parameter holds the old set; ScopedPlatformServices puts that returned
    // set back.
    std::swap(current(), services);
    return services;
}

namespace {
BoxInTransactionObserver& boxInTransactionObserver() {
    static BoxInTransactionObserver observer;
    return observer;
}
} // namespace

BoxInTransactionObserver setBoxInTransactionObserver(BoxInTransactionObserver observer) {
    std::swap(boxInTransactionObserver(), observer);
    return observer;
}

namespace {
// A click a button still has pending (a mnemonic's, which Qt gives on a timer) waits while a modal
// window stands over the button's window, as a click of the mouse could not reach it then; else
// it would run its command inside the command that showed the modal, a save that has posted but
// not yet cleared its lines among them. It runs once that window is in front again.
class PendingClicksWaitForModals : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only timer events on buttons are filtered. Returning true drops the event, and returning
        // false lets it through.
        if (event->type() != QEvent::Timer)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button)
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return false;
        // The modal and the windows it owns take their clicks; any other window is under it.
        for (QWidget* window = button->window(); window;
             window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
            if (window == modal)
                return false;
        return true;
    }
};

// The QPointer becomes null once the filter dies with its qApp parent, so a later application gets
// a filter of its own.
void holdPendingClicksUnderModals() {
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new PendingClicksWaitForModals;
    installed->setParent(qApp);
    qApp->installEventFilter(installed);
}
} // namespace

MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) {
    holdPendingClicksUnderModals();
    // The observer hears of the box before it is shown, and only while some connection has a
    // transaction open.
    if (boxInTransactionObserver() && Connection::anyTransactionOpen())
        boxInTransactionObserver()(prompt);
    // The fallback title keeps the service's promise that the title is never empty.
    return require(current().messages, "message box")
        .show(prompt, style, title.isEmpty() ? kProductTitle : title);
}

bool MayDiscardEntries(const QString& question, int icon) {
    // Only Yes counts as consent; closing the box any other way keeps the entries.
    return MsgBox(question, vbYesNo | icon | vbDefaultButton2) == vbYes;
}

namespace {
// Set per thread by the command guard; showModal reads it first.
thread_local bool commandMetUnreachableDatabase = false;
} // namespace

void setCommandMetUnreachableDatabase(bool met) { commandMetUnreachableDatabase = met; }

namespace {
thread_local int openModalShowings = 0;

ModalShowingCheck& modalShowingCheck() {
    static ModalShowingCheck check;
    return check;
}
thread_local int documentPrints = 0;
} // namespace

// A counter rather than a flag, so nested scopes keep prints allowed until the outermost one ends.
PrintsADocument::PrintsADocument() { ++documentPrints; }
PrintsADocument::~PrintsADocument() { --documentPrints; }

ModalShowingCheck setModalShowingCheck(ModalShowingCheck check) {
    return std::exchange(modalShowingCheck(), std::move(check));
}

int modalDepth() { return openModalShowings; }

namespace {
QString windowClassName(const QWidget& window) {
    // Only the part after the last "::" is kept, so "qx::frmView" becomes "frmView".
    return QString::fromLatin1(window.metaObject()->className()).section(QStringLiteral("::"), -1);
}
} // namespace

bool MayShowWindow(const QWidget& window) {
    // The check is asked last, only when none of the earlier conditions already lets the window
    // show.
    return !modalShowingCheck() || window.isVisible() || documentPrints > 0 ||
           window.property("showsDocument").toBool() || modalShowingCheck()(windowClassName(window));
}

void showModal(QWidget& window) {
    if (commandMetUnreachableDatabase)
        return;
    if (!MayShowWindow(window))
        return;
    const QString name = windowClassName(window);
    // The service is required before the depth rises, so a missing service leaves the depth
    // untouched.
    ModalService& modal = require(current().modal, "modal window");
    holdPendingClicksUnderModals();
    const ModalShowingDecidesItself ownDecisions(name);
    // The depth is one higher only while the window is up, and it is restored on an exception
    // before that exception is rethrown.
    ++openModalShowings;
    try {
        modal.showModal(window);
    } catch (...) {
        --openModalShowings;
        throw;
    }
    --openModalShowings;
}

void SendKeys(const QString& keys, bool wait) { require(current().keys, "key sender").send(keys, wait); }

void SendKeysViaShell(const QString& keys, bool wait) { SendKeys(keys, wait); }

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    return require(current().settings, "settings").get(application, section, key, defaultValue);
}

void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
    require(current().settings, "settings").save(application, section, key, value);
}

bool PrevInstance() { return require(current().instance, "instance guard").previousInstance(); }

// Half seconds are rounded up: 1499 ms gives 1 second and 1500 ms gives 2.
qint64 IdleSeconds() { return (require(current().idle, "idle clock").idleMilliseconds() + 500) / 1000; }

QString AppPath() { return require(current().folders, "folders").programFolder(); }

QString DocumentsFolder() { return require(current().folders, "folders").documentsFolder(); }

void EndProgram(int exitCode) {
    if (current().programEnd) {
        current().programEnd->end(exitCode);
        return;
    }
    // The program ends where it stands, as after a fatal error; the database rolls back
    // whatever transaction was open.
    std::fflush(nullptr);
    // _Exit skips destructors and atexit handlers, so all C streams are flushed first.
    std::_Exit(exitCode);
}

void setHourglass(bool busy) { require(current().cursor, "wait cursor").setBusy(busy); }

// Requires the cursor service and records its state before turning the hourglass on.
HourglassScope::HourglassScope() : wasBusy_(require(current().cursor, "wait cursor").isBusy()) {
    setHourglass(true);
}

HourglassScope::~HourglassScope() {
    // The destructor tests for the service instead of calling require, so it never throws.
    if (current().cursor)
        current().cursor->setBusy(wasBusy_);
}

void ShowInfo(const QString& text) { MsgBox(text, vbInformation, kProductTitle); }

void ShowErrorMessage(const QString& detail) {
    // The caller's detail follows a fixed first line.
    MsgBox(QStringLiteral("An error has occured. Please contact IT Personnel for assistance.\n") + detail,
           vbCritical, kProductTitle);
}

} // namespace qx
