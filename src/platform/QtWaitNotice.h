#pragma once
#include "components/PlatformServices.h"

#include <QPointer>

class QDialog;

namespace qx {

// The small window a command shows while it waits for the database: what it waits for and a
// Cancel button. Application-modal, so that no other command starts meanwhile.
class QtWaitNotice : public WaitNotice {
public:
    ~QtWaitNotice() override;
    void show(const QString& text, std::function<void()> cancel) override;
    void hide() override;

private:
    QPointer<QDialog> dialog_;
};

} // namespace qx
