/*
 * Turns one control's raw Qt events into the screen-level signals declared in ControlEvents.h,
 * through an event filter the constructor installs on the control. Keys pass through keyDown and
 * then keyPress, whose by-reference arguments let handlers swallow or replace a key. A focus
 * leaving the control runs validation first, and dblClick depends on a press recorded since the
 * last show or hide.
 */
#include "platform/ControlEvents.h"

#include "platform/KeyCodes.h"
#include "components/WaitHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QWidget>

namespace qx {

ControlEvents::ControlEvents(QWidget* control) : QObject(control), control_(control) {
    control->installEventFilter(this);
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
    // forwarding_ is set only while a replacement key is being sent, so that event reaches the
    // control without firing keyDown and keyPress again.
    if (watched != control_ || forwarding_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;  // the focus moves on; the control sees no key
        int code = keyCode(*key);
        emit keyDown(code, shiftState(key->modifiers()));
        // A key is swallowed only when a handler zeroed a code that was not already 0.
        if (code == 0 && keyCode(*key) != 0)
            return true;
        const int typed = keyAscii(*key);
        if (typed == 0)
            return false;
        int ascii = typed;
        emit keyPress(ascii);
        // An unchanged character goes on to the control; a zeroed one is dropped by returning true
        // without sending anything.
        if (ascii == typed)
            return false;
        if (ascii != 0) {
            QKeyEvent changed(QEvent::KeyPress, qtKeyForAscii(ascii),
                              key->modifiers() & ~Qt::KeypadModifier, QString(QChar(ascii)));
            forwarding_ = true;
            QCoreApplication::sendEvent(control_, &changed);
            forwarding_ = false;
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        pressedHere_ = true;
        return false;
    case QEvent::Show:
    case QEvent::Hide:
        pressedHere_ = false;
        return false;
    case QEvent::MouseButtonDblClick:
        if (pressedHere_)
            emit dblClick();
        pressedHere_ = false;
        return false;
    case QEvent::FocusIn:
        runOutsideWait(this, [this] { emit gotFocus(); });
        return false;
    case QEvent::FocusOut: {
        // A focus moved while a command waits (its notice shown) is told once the wait is over.
        if (WaitHold::holding()) {
            runOutsideWait(this, [this] { emit lostFocus(); });
            return false;
        }
        // The application's focus widget is already the one taking the focus.
        QWidget* next = QApplication::focusWidget();
        if (next && next != control_ && next->window() == control_->window() && !runValidation()) {
            control_->setFocus(Qt::OtherFocusReason);
            return false;
        }
        emit lostFocus();
        return false;
    }
    default:
        return false;
    }
}

bool ControlEvents::runValidation() {
    // validating_ stops a handler that moves the focus from starting a second validation inside
    // the first; with no handler connected, the step always passes.
    if (validating_ || !isSignalConnected(QMetaMethod::fromSignal(&ControlEvents::validate)))
        return true;
    validating_ = true;
    bool cancel = false;
    emit validate(cancel);
    validating_ = false;
    return !cancel;
}

} // namespace qx
