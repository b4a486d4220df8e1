/*
 * Saves employee rights and the hospital's discount rates. On the embedded SQLite files the
 * program writes the tables and the user-log line itself: it compares each right before and after,
 * and reads the rates around the write. On a server a single call to a server function does the
 * whole save. Every right column is first checked against PharmaRightColumns, because column names
 * are pasted into SQL text and the list also supplies the captions the log shows.
 */
#include "shell/GuardedSettings.h"

#include "components/AppError.h"
#include "components/Connection.h"
#include "components/PasswordCheck.h"
#include "platform/Values.h"
#include "shell/UserLog.h"

namespace qx {

namespace {

// Throws AppError for a name missing from the list (compared case-insensitively). Every caller
// runs this before a name is put into SQL through %1.
QString rightCaption(const QString& column) {
    for (const PharmaRightColumn& right : PharmaRightColumns())
        if (column.compare(QString::fromLatin1(right.column), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(right.caption);
    throw AppError(kDbErrorNumber, QStringLiteral("SaveEmployeeRights"), QStringLiteral("No right %1.").arg(column));
}

// The embedded files' writer; the server's function does the same on a shared server.
void saveRightsOnEmbeddedFiles(Connection& con, const QString& employee, const QList<RightSetting>& rights) {
    // Makes the employee's row first, so the reads and updates below always find one; an existing
    // row is left as it is.
    con.execute(QStringLiteral("INSERT INTO tbPharmaUserSettings (EmployeeID) VALUES (?) ON CONFLICT (EmployeeID) DO NOTHING"),
                {employee});
    QStringList granted, revoked;
    for (const RightSetting& right : rights) {
        const QString caption = rightCaption(right.column);
        // Reading the flag before the update lets only real changes reach the log. A Null flag
        // counts as off, so Null to on is granted and off to off logs nothing.
        const Recordset before = con.query(
            QStringLiteral("SELECT %1 AS Flag FROM tbPharmaUserSettings WHERE EmployeeID = ?").arg(right.column), {employee});
        con.execute(QStringLiteral("UPDATE tbPharmaUserSettings SET %1 = ? WHERE EmployeeID = ?").arg(right.column),
                    {right.on ? 1 : 0, employee});
        if (CBool(NullToDefault(before.value(QStringLiteral("Flag")), 0)) != right.on)
            (right.on ? granted : revoked) << caption;
    }
    // Nothing changed, so no log line is written.
    if (granted.isEmpty() && revoked.isEmpty())
        return;
    QString line = QStringLiteral("Changed User Rights of Employee# : ") + employee;
    if (!granted.isEmpty())
        line += QStringLiteral(" | Granted : ") + granted.join(QStringLiteral(", "));
    if (!revoked.isEmpty())
        line += QStringLiteral(" | Revoked : ") + revoked.join(QStringLiteral(", "));
    SaveUserLog(con, line);
}

// "Cash 10, Employee 20, Senior Citizen 20, VAT 12" as the table's first row holds them.
QString storedRates(Connection& con) {
    // Only the first row by id is read. An empty table or a Null column shows as 0 in the log
    // text.
    const Recordset rs =
        con.query(QStringLiteral("SELECT Cash, Employee, SeniorCitizen, VAT FROM tbPharmaDiscountType ORDER BY id LIMIT 1"));
    const auto rate = [&rs](const QString& column) {
        return rs.isEmpty() || rs.isNull(column) ? QStringLiteral("0") : QString::number(rs.number(column));
    };
    return QStringLiteral("Cash ") + rate(QStringLiteral("Cash")) + QStringLiteral(", Employee ") +
           rate(QStringLiteral("Employee")) + QStringLiteral(", Senior Citizen ") + rate(QStringLiteral("SeniorCitizen")) +
           QStringLiteral(", VAT ") + rate(QStringLiteral("VAT"));
}

// An empty approval key goes to the server as SQL NULL, not as empty text.
QVariant keyOrNull(const QString& key) { return key.isEmpty() ? QVariant() : QVariant(key); }

} // namespace

const QList<PharmaRightColumn>& PharmaRightColumns() {
    static const QList<PharmaRightColumn> columns = {
        {"canManualPosting", "Manual Posting"},
        {"canProcessRequest", "Process Request"},
        {"canUnitDose", "Unit Dose (Automatic Dispensing)"},
        {"canReturned", "Post Return"},
        {"canCorrection", "Post Correction"},
        {"canViewPostedMeds", "Can View Posted Meds"},
        {"canDrugInquiry", "Drug Inquiry"},
        {"canVerification", "Verification"},
        {"canViewReport", "View Report"},
        {"canViewIncomeReport", "View Income Report"},
        {"canViewListofCorectedReports", "View List of Corrected Report"},
    };
    return columns;
}

void SaveEmployeeRights(Connection& con, const QString& employee, const QList<RightSetting>& rights) {
    // The trimmed id is used for both the embedded write and the server call.
    const QString who = employee.trimmed();
    if (con.isSQLite()) {
        saveRightsOnEmbeddedFiles(con, who, rights);
        return;
    }
    QStringList columns, flags;
    for (const RightSetting& right : rights) {
        // Called only for its throw, so an unknown column stops the save before anything is sent.
        rightCaption(right.column);
        columns << right.column;
        flags << QString::number(right.on ? 1 : 0);
    }
    // Columns and flags travel as two comma-joined lists in the same order, which the SQL splits
    // back into arrays; canReturned on and canViewReport off are sent as
    // "canReturned,canViewReport" and "1,0".
    con.query(QStringLiteral("SELECT inventory.qx_save_user_rights(CAST(? AS TEXT), "
                             "string_to_array(CAST(? AS TEXT), ','), "
                             "CAST(string_to_array(CAST(? AS TEXT), ',') AS INTEGER[])) AS Saved"),
              {who, columns.join(u','), flags.join(u',')});
}

void SaveDiscountRates(Connection& con, const DiscountRates& rates, const QString& approvalKey,
                       const QString& approvedBy) {
    if (!con.isSQLite()) {
        con.query(QStringLiteral("SELECT inventory.qx_save_discount_rates(CAST(? AS TEXT), "
                                 "CAST(? AS DOUBLE PRECISION), CAST(? AS DOUBLE PRECISION), CAST(? AS DOUBLE PRECISION), "
                                 "CAST(? AS DOUBLE PRECISION)) AS Saved"),
                  {keyOrNull(approvalKey), rates.cash, rates.employee,
                   rates.seniorCitizen, rates.vat});
        return;
    }
    // The rates are read before and after the procedure, so the log line shows both. " | Approved
    // by : " is appended only when a name is given.
    const QString before = storedRates(con);
    con.callProcedure(QStringLiteral("Pharma_InsertDiscountType"),
                      {{QStringLiteral("@Cash"), rates.cash},
                       {QStringLiteral("@Employee"), rates.employee},
                       {QStringLiteral("@SeniorCitizen"), rates.seniorCitizen},
                       {QStringLiteral("@VAT"), rates.vat}});
    SaveUserLog(con, QStringLiteral("Changed Discount Percentage : ") + before + QStringLiteral(" to ") + storedRates(con) +
                         (approvedBy.isEmpty() ? QString() : QStringLiteral(" | Approved by : ") + approvedBy));
}

} // namespace qx
