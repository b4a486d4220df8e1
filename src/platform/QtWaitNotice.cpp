/*
 * Shows an application-modal wait dialog over the active window with a Cancel button. Cancel,
 * Escape and the close button all reach one guarded callback, so cancel runs at most once per
 * notice. show always hides any previous notice first, and hide hides the dialog and deletes it
 * later.
 */
#include "platform/QtWaitNotice.h"
#include "components/PlatformServices.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {

namespace {

// Escape and the title bar's close button ask to stop waiting, as Cancel does; the notice itself
// stays until the wait has ended.
class WaitDialog : public QDialog {
public:
    using QDialog::QDialog;
    std::function<void()> onReject;
    void reject() override {
        if (onReject)
            onReject();
    }
};

} // namespace

QtWaitNotice::~QtWaitNotice() { hide(); }

void QtWaitNotice::show(const QString& text, std::function<void()> cancel) {
    hide();
    auto* dialog = new WaitDialog(QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("frmWaitingForDatabase"));
    dialog->setWindowTitle(kProductTitle);
    dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(text, dialog);
    label->setObjectName(QStringLiteral("lblWaiting"));
    layout->addWidget(label);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setDefault(true);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    // The disabled button marks that cancel already ran, so a second click or Escape after that
    // does nothing.
    const auto cancelOnce = [cancel, cmdCancel] {
        if (!cmdCancel->isEnabled())
            return;
        cmdCancel->setEnabled(false);
        cancel();
    };
    QObject::connect(cmdCancel, &QPushButton::clicked, dialog, cancelOnce);
    dialog->onReject = cancelOnce;
    dialog_ = dialog;
    dialog->show();
    cmdCancel->setFocus();
}

void QtWaitNotice::hide() {
    if (dialog_) {
        QDialog* dialog = dialog_;
        // Cleared before hiding, so that anything the hide sets off sees no notice and a
        // re-entrant hide does nothing.
        dialog_ = nullptr;
        dialog->disconnect();
        dialog->hide();
        // Deleted on a later event-loop turn, so a call made from within one of the dialog's own
        // events does not destroy it mid-handling.
        dialog->deleteLater();
    }
}

} // namespace qx
