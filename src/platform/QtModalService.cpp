#include "platform/QtModalService.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace qx {

namespace {

// Ends the loop when the window stops being shown.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

} // namespace

void QtModalService::showModal(QWidget& window) {
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        dialog->exec();
        return;
    }
    QPointer<QWidget> guard(&window);
    const Qt::WindowModality previous = window.windowModality();
    // A window asked for again while a dialog is open over it (its own export or print dialog)
    // keeps its showing and its state: hiding it to change the modality would unload it under
    // that dialog. The caller waits for it to close as for any other showing.
    QWidget* modalAbove = QApplication::activeModalWidget();
    const bool keepShowing = window.isVisible() && modalAbove && modalAbove != &window;
    const bool wasVisible = window.isVisible() && !keepShowing;
    if (wasVisible)
        window.hide(); // modality can only change while hidden
    if (!keepShowing)
        window.setWindowModality(Qt::ApplicationModal);

    QEventLoop loop;
    HideWatcher watcher(loop);
    window.installEventFilter(&watcher);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (keepShowing)
        window.raise();
    else
        window.show();
    if (guard && window.isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard) {
        window.removeEventFilter(&watcher);
        if (!window.isVisible() && !keepShowing)
            window.setWindowModality(previous);
    }
}

} // namespace qx
