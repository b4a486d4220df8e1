/*
 * Tells a failed print's error through a process-wide teller that scopes swap in and restore, or
 * by message box when none is set.
 */
#include "platform/report/PrintFailure.h"

#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"

#include <utility>

namespace qx::report {

namespace {
PrintFailureTeller& teller() {
    static PrintFailureTeller inForce;
    return inForce;
}
} // namespace

// Nested scopes must end in reverse order to restore each teller.
PrintFailureScope::PrintFailureScope(PrintFailureTeller t) : previous_(std::exchange(teller(), std::move(t))) {}

PrintFailureScope::~PrintFailureScope() { teller() = std::move(previous_); }

void tellPrintFailure() {
    const QString reason = plainDescription(currentError().description());
    if (teller()) {
        teller()(reason);
        return;
    }
    MsgBox(QStringLiteral("The report was not printed.\n") + reason, vbExclamation);
}

} // namespace qx::report
