#pragma once
#include "components/PlatformServices.h"

#include <QString>
#include <functional>

class QCloseEvent;
class QDialog;

namespace qx {

class ChargeGrid;

// What a charge-entry window asks before the entries it holds go with it.
struct ClosingQuestion {
    QString text;
    int style = vbInformation;
};
inline const ClosingQuestion kUnsavedEntryQuestion{QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
                                                   vbInformation};

// The one closing question of a charge-entry window, whatever closes it (Exit, Escape, the close
// box, the lock's Exit with the program's exit pending): asked while `hasEntries`; No ignores the
// event and gives false; otherwise `onClose` runs and the dialog is done.
bool CloseChargeEntryWindow(QDialog& window, QCloseEvent* event, const QString& module, bool hasEntries,
                            const std::function<void()>& onClose = {},
                            const ClosingQuestion& question = kUnsavedEntryQuestion);
// The same, asked while the grid holds any line, one not yet complete included.
bool CloseChargeEntryWindow(QDialog& window, QCloseEvent* event, const QString& module, const ChargeGrid& grid,
                            const std::function<void()>& onClose);

} // namespace qx
