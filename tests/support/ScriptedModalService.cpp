/*
 * Runs one scripted showing of a window. It records the class name, picks the test's action and
 * shows the window application-modal. The action runs between two rounds of event processing, and
 * whatever it leaves open is closed and counted. Actions are picked first by class name, then by
 * object name, then from the queue, then the fallback.
 */
#include "ScriptedModalService.h"

#include <QApplication>

namespace qx {

void ScriptedModalService::showModal(QWidget& window) {
    const QString className = QString::fromLatin1(window.metaObject()->className());
    shown_ << className;

    Action action;
    // A queued action is consumed only when neither name matches, so a window bound by name leaves
    // the queue for the next showing; an empty object name never matches.
    if (auto it = byName_.find(className); it != byName_.end())
        action = it->second;
    else if (auto byObject = byName_.find(window.objectName()); !window.objectName().isEmpty() && byObject != byName_.end())
        action = byObject->second;
    else if (!queued_.empty()) {
        action = std::move(queued_.front());
        queued_.pop_front();
    } else if (fallback_) {
        action = fallback_;
    }

    // The guard turns null if the action deletes the window, and every later step then leaves it
    // alone.
    QPointer<QWidget> guard(&window);
    const Qt::WindowModality previous = window.windowModality();
    // As on screen, a window asked for again while a dialog is open over it keeps its showing:
    // the showing that opened it closes it.
    QWidget* modalAbove = QApplication::activeModalWidget();
    const bool keepShowing = window.isVisible() && modalAbove && modalAbove != &window;
    if (!keepShowing) {
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
    }
    QCoreApplication::processEvents();
    if (action && guard)
        action(window);
    QCoreApplication::processEvents();
    if (keepShowing)
        return;
    // Closing here stands in for the user who would still be facing a real modal loop, hence the
    // count.
    if (guard && window.isVisible()) {
        ++leftOpen_;
        window.close();
        QCoreApplication::processEvents();
    }
    if (guard && !window.isVisible())
        window.setWindowModality(previous);
}

} // namespace qx
