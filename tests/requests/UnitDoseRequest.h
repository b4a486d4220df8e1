#pragma once
#include "Builders.h"
#include "TestDatabase.h"

#include <QVariant>

namespace qx::test {

// One unit-dose request of the station, as the drug component lists it.
struct UnitDoseSpec {
    QString itemId = QStringLiteral("PARA500");
    QString idNum = QStringLiteral("1001");
    QString dosage = QStringLiteral("Q6H");
    double quantity = 4;
    QVariant amount = 21.0;
    QString remark = QStringLiteral("AFTER MEALS");
    QString status;
};

// The request as station 3F files it, at the connection's moment.
inline void addUnitDoseRequest(Connection& c, const UnitDoseSpec& r) {
    c.execute(QStringLiteral("INSERT INTO station.tbNurseUnitDose (IDNum, ItemID, DosageID, Quantity, Amount, "
                             "Remark, RecordStatus, StationID, RequestDate, RequestedBy) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, '3F', ?, 'N0001')"),
              {r.idNum, r.itemId, r.dosage, r.quantity, r.amount, r.remark, r.status, c.serverNow()});
}

// The item's route ("O" oral): the unit-dose screen lists oral items.
inline void setItemRoute(Connection& c, const QString& item, const QVariant& route) {
    c.execute(QStringLiteral("UPDATE tbInvMaster SET OralOrInjectible = ? WHERE ItemID = ?"), {route, item});
}

} // namespace qx::test
