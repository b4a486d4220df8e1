/*
 * Carries out the cancel and delay buttons on the current line of a request grid. Both go through
 * markLine, which checks the line, the worker's write right and the user's answer, then writes the
 * state marks, greys the discount box and refreshes the totals. Cancelling also passes a step that
 * revokes the pending request and logs it inside one database transaction before anything is
 * marked. If that step finds nothing still pending, the line stays as it was.
 */
#include "charging/RequestLineStates.h"

#include "charging/ChargeGrid.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/UserLog.h"
#include "shell/WorkRights.h"

#include <QLabel>

namespace qx {

bool RequestLineActions::cancelLine() const {
    return markLine(QStringLiteral("Are you sure to cancel the request?"), kCancelledLineState,
                    QStringLiteral("Cancelled Request ItemID# : "), [this](const QString& itemCode, const QString& logLine) {
                        const FlexGrid& grid = *chargeGrid->grid();
                        const int row = grid.row();
                        // The item originally asked for is cancelled rather than a substitute now
                        // on the line; a grid without that column (-1) falls back to the line's
                        // code.
                        const QString requested =
                            columns.requestedCode < 0 ? QString() : Trim(grid.textMatrix(row, columns.requestedCode));
                        const QString request = Trim(grid.textMatrix(row, columns.requestNumber));
                        Connection& con = SQLConnection();
                        int cancelled = 0;
                        {
                            // The cancellation and its log line are written in one transaction, so
                            // a log entry is written only when a request was actually cancelled.
                            Transaction tx(con);
                            cancelled = CancelNursingRequest(con, patientId(), QStringLiteral("PH"),
                                                             requested.isEmpty() ? itemCode : requested,
                                                             gComponents.gCurrentUser->EmployeeCode(), cancelMode, request);
                            if (cancelled > 0 && !logLine.isEmpty())
                                SaveUserLog(con, logLine);
                            // The transaction is committed even when no request was pending, in
                            // which case nothing was written.
                            tx.commit();
                        }
                        if (cancelled > 0)
                            return true;
                        // Nothing was pending any more: the line is neither marked nor logged as cancelled.
                        MsgBox((request.isEmpty() ? QStringLiteral("The request of ") + itemCode
                                                  : QStringLiteral("Request ") + request) +
                                   QStringLiteral(" is no longer pending: it was served or cancelled at another "
                                                  "workstation."),
                               vbExclamation);
                        // Returning false stops markLine before it writes any marks.
                        return false;
                    });
}

bool RequestLineActions::delayLine() const {
    // Delaying passes no database step, so markLine saves the log line itself and the request
    // stays pending.
    return markLine(QStringLiteral("Are you sure to delay this item?"), kDelayedLineState,
                    QStringLiteral("Delayed Request ItemID# : "), {});
}

bool RequestLineActions::markLine(const QString& question, const QString& state, const QString& logText,
                                  const std::function<bool(const QString& itemCode, const QString& logLine)>& beforeMarks) const {
    // A screen that has not loaded a patient has no grid yet: nothing to mark.
    if (!chargeGrid || !chargeGrid->grid())
        return false;
    FlexGrid& grid = *chargeGrid->grid();
    const int row = grid.row();
    const RequestStateColumns& c = columns;
    // A line with nothing behind it, or without a drug code, has no request to cancel or put off.
    if (row < grid.fixedRows() || chargeGrid->isBlankRow(row) || Trim(grid.textMatrix(row, c.code)).isEmpty() ||
        (requireRequestNumber && Trim(grid.textMatrix(row, c.requestNumber)).isEmpty()))
        return false;
    // Cancel and delay are writes of the screen: they ask its right of whoever works now.
    if (!WorkingEmployeeMayWrite(grid))
        return false;
    if (MsgBox(question, vbYesNo | vbQuestion) != vbYes)
        return false;
    const QString itemCode = Trim(grid.textMatrix(row, c.code));
    // The log line is built only when the screen logs; an empty line also tells the cancel step to
    // write no log.
    const QString logLine =
        writeUserLog ? logText + itemCode + QStringLiteral(" | Under Patient : ") + patientName() : QString();
    if (beforeMarks && !beforeMarks(itemCode, logLine))
        return false;
    // The state is written into both the dosage and the remarks columns, which is where the other
    // request code looks for these marks.
    grid.setTextMatrix(row, c.dosage, state);
    grid.setTextMatrix(row, c.remarks, state);
    // When a database step ran, it already saved the log in its transaction, so saving here again
    // would log twice.
    if (!beforeMarks && !logLine.isEmpty())
        SaveUserLog(logLine);
    // The default range 9 to 12 turns requested, issued, stock and amount into "XXX". That makes
    // CanSaveRequestRow accept the line and ChangeLinePrice refuse it.
    for (int col = c.firstMarked; col <= c.lastMarked; ++col)
        grid.setTextMatrix(row, col, QStringLiteral("XXX"));
    grid.setCellPicture(row, c.seniorCheck, greyedBox);
    // The totals are refreshed because the line's amount is no longer a number.
    chargeGrid->showTotals();
    chargeGrid->hideEditor();
    if (grid.isEnabled())
        grid.setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace qx
