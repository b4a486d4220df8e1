/*
 * Carries out the closing of a charge-entry window. It asks whether unsaved entries may be
 * discarded, then either ignores the close event or runs the caller's cleanup and ends the dialog
 * as rejected.
 */
#include "charging/ChargeEntryClosing.h"

#include "charging/ChargeGrid.h"
#include "platform/ErrorHandling.h"

#include <QCloseEvent>
#include <QDialog>

namespace qx {

bool CloseChargeEntryWindow(QDialog& window, QCloseEvent* event, const QString& module, bool hasEntries,
                            const std::function<void()>& onClose, const ClosingQuestion& question) {
    bool closing = true;
    // `closing` is only set to false by a No answer, so an error raised inside the handler leaves
    // the window closing.
    eventHandler(module, QStringLiteral("Form_QueryUnload"), [&] {
        if (hasEntries && !MayDiscardEntries(question.text, question.style))
            closing = false;
    });
    if (!closing) {
        event->ignore();
        return false;
    }
    if (onClose)
        onClose();
    event->accept();
    // Ending the dialog as Rejected gives the same result however the window was closed.
    window.done(QDialog::Rejected);
    return true;
}

bool CloseChargeEntryWindow(QDialog& window, QCloseEvent* event, const QString& module, const ChargeGrid& grid,
                            const std::function<void()>& onClose) {
    // Uses the standard unsaved-entry question.
    return CloseChargeEntryWindow(window, event, module, grid.hasEntries(), onClose);
}

} // namespace qx
