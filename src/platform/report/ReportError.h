#pragma once
#include "components/AppError.h"

namespace qx::report {

// Errors of the report engine: a broken definition, a missing file, a bad parameter value.
// The source names the engine so that a caller's box tells where the fault lies.
constexpr long kReportErrorNumber = static_cast<long>(0x80040002);

[[noreturn]] inline void fail(const QString& description) {
    throw AppError(kReportErrorNumber, QStringLiteral("Report"), description);
}

// A print or export file that could not be made (no printer, a printer that fails, a file that
// cannot be written): an ordinary condition.
[[noreturn]] inline void failOutput(const QString& description) {
    throw AppError(kReportErrorNumber, QStringLiteral("Report"), description).markOrdinary();
}

} // namespace qx::report
