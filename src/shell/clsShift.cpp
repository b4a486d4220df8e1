/*
 * Reads the three shift start times and the server's clock from Pharma_GetShift into one shared
 * clsShift, and works out from them which shift is running. StartHour and RunningShift read
 * whatever the last GetShiftTime stored. gShiftInfo creates the instance on first call;
 * releaseShiftInfo destroys it, so the next gShiftInfo starts with a fresh one.
 */
#include "shell/clsShift.h"

#include "components/AppError.h"
#include "components/Connection.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QDateTime>
#include <memory>

namespace qx {

namespace {

std::unique_ptr<clsShift>& sharedShiftInfo() {
    static std::unique_ptr<clsShift> instance;
    return instance;
}

// The server's "hh:mm" from the procedure's date column (a date-time, or its text form).
QString serverClock(const QVariant& serverDate) {
    QDateTime when = serverDate.toDateTime();
    // A value that is not a date-time is read as date text through CDate.
    if (!when.isValid())
        when = CDate(serverDate);
    return when.toString(QStringLiteral("hh:mm"));
}

} // namespace

bool clsShift::GetShiftTime() { return GetShiftTime(SQLConnection()); }

bool clsShift::GetShiftTime(Connection& con) {
    try {
        std::optional<Recordset> rs = con.callProcedure(QStringLiteral("Pharma_GetShift"));
        // With no row, shifts fall back to 7:00, 15:00 and 23:00, the clock to the workstation's
        // own time, and the call returns false.
        if (!rs || rs->eof()) {
            firstHour_ = 7;
            firstMin_ = 0;
            secondHour_ = 15;
            secondMin_ = 0;
            thirdHour_ = 23;
            thirdMin_ = 0;
            const QString now = QTime::currentTime().toString(QStringLiteral("hh:mm"));
            // Mid is 1-based: in "hh:mm" characters 1-2 are the hour and 4-5 the minutes, so
            // "09:41" gives 9 and 41.
            serverHour_ = CInt(Mid(now, 1, 2));
            serverMin_ = CInt(Mid(now, 4, 2));
            return false;
        }
        firstHour_ = CInt(rs->value(QStringLiteral("FirstHr")));
        firstMin_ = CInt(rs->value(QStringLiteral("FirstMin")));
        secondHour_ = CInt(rs->value(QStringLiteral("SecondHr")));
        secondMin_ = CInt(rs->value(QStringLiteral("SecondMin")));
        thirdHour_ = CInt(rs->value(QStringLiteral("ThirdHr")));
        thirdMin_ = CInt(rs->value(QStringLiteral("ThirdMin")));
        const QString clock = serverClock(rs->value(QStringLiteral("ServerDate")));
        serverHour_ = CInt(Mid(clock, 1, 2));
        serverMin_ = CInt(Mid(clock, 4, 2));
        return true;
    } catch (...) {
        const AppError e = currentError();
        throw AppError(e.number(), QStringLiteral("clsShift.GetShiftTime"), e.description()).keepConditionOf(e);
    }
}

qint16 clsShift::StartHour(int shift) const {
    switch (shift) {
    case 1: return firstHour_;
    case 2: return secondHour_;
    case 3: return thirdHour_;
    default: return 0;
    }
}

// Picks the highest-numbered shift whose start hour is at or before the server's hour; minutes are
// ignored and start hours of 0 or less are skipped. With starts 7, 15, 23: hour 16 gives 2; hour 3
// gives none, so the shift with the latest start, 3, is taken as the one running overnight.
int clsShift::RunningShift() const {
    int running = 0;
    int latest = 0;
    for (int shift = 1; shift <= 3; ++shift) {
        const int start = StartHour(shift);
        if (start <= 0)
            continue;
        if (start <= serverHour_)
            running = shift;
        // Ties in start hour go to the higher shift number.
        if (latest == 0 || start >= StartHour(latest))
            latest = shift;
    }
    return running != 0 ? running : latest;
}

clsShift& gShiftInfo() {
    auto& instance = sharedShiftInfo();
    if (!instance)
        instance = std::make_unique<clsShift>();
    return *instance;
}

void releaseShiftInfo() { sharedShiftInfo().reset(); }

} // namespace qx
