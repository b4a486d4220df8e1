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

// Inside a catch: a read the database did not finish (a wait given up, a server gone) is told as a
// report that did not finish, never as a save whose answer was lost; any other error goes on as it is.
[[noreturn]] inline void rethrowAsUnfinishedReport() {
    try {
        throw;
    } catch (const AppError& e) {
        if (!e.databaseUnreachable())
            throw;
        QString reason = e.description().trimmed();
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        throw AppError(e.number(), QStringLiteral("Report"), QStringLiteral("The report did not finish: ") + reason)
            .markDatabaseUnreachable();
    }
}

} // namespace qx::report
