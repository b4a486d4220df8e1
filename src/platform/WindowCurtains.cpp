#include "platform/WindowCurtains.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>

namespace qx {

namespace {

// Fills its window, keeps filling it as the window is resized, and stays in front of every
// other control of the window, also of one the program raises or adds while the lock is up.
class Curtain : public QWidget {
public:
    explicit Curtain(QWidget* window) : QWidget(window) {
        setObjectName(QString::fromLatin1(WindowCurtains::kCurtainName));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
        setGeometry(window->rect());
        window->installEventFilter(this);
        for (QObject* sibling : window->children())
            if (sibling != this)
                sibling->installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            if (event->type() == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (child != this)
                    child->installEventFilter(this);
                raise();
            }
        } else if (event->type() == QEvent::ZOrderChange) {
            raise();
        }
        return false;
    }
};

} // namespace

const char* const WindowCurtains::kCurtainName = "lockCurtain";

WindowCurtains::WindowCurtains(const QWidget* uncovered) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != uncovered && window->isVisible() && !window->inherits("QMenu"))
            curtains_.emplace_back(new Curtain(window));
}

WindowCurtains::~WindowCurtains() {
    for (const QPointer<QWidget>& curtain : curtains_)
        delete curtain.data();
}

} // namespace qx
