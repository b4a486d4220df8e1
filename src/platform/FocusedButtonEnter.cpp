#include "platform/FocusedButtonEnter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace qx {

namespace {

// Qt gives Enter to a focused push button only where it may become a dialog's default; the
// program's buttons never do (Enter in a box belongs to the box), so it is given here, before any
// window's own key handling could take it for something else.
class EnterPressesFocusedButton : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void PressFocusedButtonOnEnter() {
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new EnterPressesFocusedButton;
    installed->setParent(qApp);
    qApp->installEventFilter(installed);
}

} // namespace qx
