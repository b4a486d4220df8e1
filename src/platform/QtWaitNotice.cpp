#include "platform/QtWaitNotice.h"
#include "components/PlatformServices.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx {

QtWaitNotice::~QtWaitNotice() { hide(); }

void QtWaitNotice::show(const QString& text, std::function<void()> cancel) {
    hide();
    auto* dialog = new QDialog(QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("frmWaitingForDatabase"));
    dialog->setWindowTitle(kProductTitle);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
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
    // Escape and the title bar's close button cancel as the button does; the notice stays until hidden.
    QObject::connect(cmdCancel, &QPushButton::clicked, dialog, [cancel, cmdCancel] {
        cmdCancel->setEnabled(false);
        cancel();
    });
    QObject::connect(dialog, &QDialog::rejected, dialog, [cancel, cmdCancel] {
        cmdCancel->setEnabled(false);
        cancel();
    });
    dialog_ = dialog;
    dialog->show();
    cmdCancel->setFocus();
}

void QtWaitNotice::hide() {
    if (dialog_) {
        QDialog* dialog = dialog_;
        dialog_ = nullptr;
        dialog->disconnect();
        dialog->hide();
        dialog->deleteLater();
    }
}

} // namespace qx
