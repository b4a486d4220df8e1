/*
 * Registers a new outpatient visit for an employee and holds the resulting visit id. SaveData
 * first takes the server time and opens a transaction. It then asks a stored procedure for a new
 * visit number, formats that number as text with a "B" suffix, and updates the outpatient record.
 * It commits only after both procedure calls succeed. GetNewOPDID has to run before the number is
 * formatted, because it is what fills newNumber_. gEmployeeReg hands every caller the same shared
 * instance.
 */
#include "posting/clsEmployeeReg.h"

#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/QueryHelpers.h"
#include "shell/Session.h"

#include <cmath>

namespace qx {

// A function-local static: it is built on the first call, and later calls get the same object with
// its newNumber_ and opdId_.
clsEmployeeReg& gEmployeeReg() {
    static clsEmployeeReg reg;
    return reg;
}

bool clsEmployeeReg::GetNewOPDID(Connection& con) {
    QVariantMap out;
    // IdNum is passed empty; the new number comes back in the output map under the key "IDNUM".
    con.callProcedure(QStringLiteral("sp_aopd_GetNewOPDID"), {{QStringLiteral("@IdNum"), QString()}}, &out);
    const QString text = out.value(QStringLiteral("IDNUM")).toString().trimmed();
    bool ok = false;
    // Text that is empty or not numeric leaves ok false and throws; SaveData catches that as an
    // AppError and returns false.
    newNumber_ = text.toDouble(&ok);
    if (!ok)
        throw AppError(kDbErrorNumber, QStringLiteral("clsEmployeeReg.GetNewOPDID"),
                       QStringLiteral("The visit number \"%1\" is not a number.").arg(text));
    return true;
}

QString clsEmployeeReg::ToString(const QVariant& Argvalue) {
    if (Argvalue.isNull() || !Argvalue.isValid())
        return QString();
    const QString text = Argvalue.toString();
    if (text.trimmed().isEmpty())
        return QString();
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok)
        return text;
    // Shortest text that reads back as the same number; whole numbers without a point.
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(static_cast<qint64>(n));
    return QString::number(n, 'g', 15);
}

// True when at least one company row matches both the account and the class; both values are bound
// as parameters.
bool clsEmployeeReg::isValidAccount(Connection& con, const QString& strAcc, const QString& strClass) {
    return !con.query(QStringLiteral("SELECT AccountNum FROM build_file.tbCoCompany WHERE AccountNum = ? AND Class = ?"),
                      {strAcc, strClass})
                .isEmpty();
}

bool clsEmployeeReg::SaveData(Connection& con, const QString& strHospnum, const QString& strAccountnum,
                              const QString&) {
    HourglassScope hourglass;
    try {
        // The server time is taken before the transaction and saved as the admission date.
        const QDateTime now = con.serverNow();
        Transaction tx(con);
        GetNewOPDID(con);
        // For example, a new number of 1234 becomes the visit id "1234B".
        const QString visitId = ToString(newNumber_).toUpper() + QLatin1Char('B');
        con.callProcedure(QStringLiteral("sp_aopd_Update_tbOutpatient"),
                          {{QStringLiteral("@HospNum"), Trim(strHospnum)},
                           {QStringLiteral("@IdNum"), visitId},
                           {QStringLiteral("@AccountNum"), strAccountnum},
                           {QStringLiteral("@DoctorID"), QVariant()},
                           {QStringLiteral("@VisitType"), QStringLiteral("C")},
                           {QStringLiteral("@ERNum"), 0},
                           {QStringLiteral("@UserID"), gEmployeeCode},
                           {QStringLiteral("@AdmDate"), now}});
        // The commit is reached only when both procedure calls succeeded; an AppError jumps past
        // it.
        tx.commit();
        // opdId_ changes only after a commit, so a failed save leaves the previous id in place.
        opdId_ = visitId;
        return true;
    } catch (const AppError& e) {
        if (!tellIfOrdinary())
            ShowErrorMessage(e.description());
        // Only AppError is caught here; any other exception passes on to the caller.
        return false;
    }
}

} // namespace qx
