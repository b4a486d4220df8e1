#pragma once
#include <QString>
#include <functional>

namespace qx::report {

// How a report window tells a Print that failed. By default "The report was not printed." and
// the reason; while a posted document prints (a save's print, its preview included), the saving
// screen's teller tells it as that document's failure: what was posted and where it is reprinted.
using PrintFailureTeller = std::function<void(const QString& reason)>;

// Puts `teller` in force until destroyed (the one before comes back).
class PrintFailureScope {
public:
    explicit PrintFailureScope(PrintFailureTeller teller);
    ~PrintFailureScope();
    PrintFailureScope(const PrintFailureScope&) = delete;
    PrintFailureScope& operator=(const PrintFailureScope&) = delete;

private:
    PrintFailureTeller previous_;
};

// Tells the error being handled (call inside a catch block) as a failed print.
void tellPrintFailure();

} // namespace qx::report
