#pragma once
#include <QList>
#include <QString>

namespace qx {

class Connection;

// What the program keeps behind a right or a supervisor: the employees' rights and the hospital's
// discount rates. On a shared server only the server's own functions write them, taking the
// employee working from the session key of his login and checking his right (and a supervisor's
// approval) themselves, since every workstation user can read the workstation's database role;
// the embedded files belong to one user, and the program writes them itself. Either way each
// save writes its user-log line under the employee working, inside the caller's transaction.

// One right tbPharmaUserSettings keeps, as the rights editor names it.
struct PharmaRightColumn {
    const char* column;
    const char* caption;
};
// Every right in the editor's order: the nine every site has, then the two site rights.
const QList<PharmaRightColumn>& PharmaRightColumns();

struct RightSetting {
    QString column;
    bool on = false;
};
// Sets the rights given of the employee (a row is made for him when he has none) and, when any
// changed, logs "Changed User Rights of Employee# : 1003 | Granted : ... | Revoked : ...".
void SaveEmployeeRights(Connection& con, const QString& employee, const QList<RightSetting>& rights);

struct DiscountRates {
    double cash = 0;
    double employee = 0;
    double seniorCitizen = 0;
    double vat = 0;
};
// Stores the hospital's discount rates in the first row and logs them before and after. When the
// employee working is no supervisor, `approvalKey` (a supervisor's approval, frmDeletePassword)
// and `approvedBy` name the approval, which the server takes once.
void SaveDiscountRates(Connection& con, const DiscountRates& rates, const QString& approvalKey,
                       const QString& approvedBy);

} // namespace qx
