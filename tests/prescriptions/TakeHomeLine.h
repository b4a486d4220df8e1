#pragma once
#include "Builders.h"
#include "TestDatabase.h"

#include <QDateTime>

namespace qx::test {

// A take-home line: the station's request of the item and the take-home record behind it.
struct TakeHomeLine {
    QString itemId = QStringLiteral("PARA500");
    double quantity = 2;
    QString requestNumber = QStringLiteral("RQ000001");
    QTime at = QTime(10, 15);
    QString targetLocation;
    double amount = 0;
    QString remarks;
};

// The line as the station files it: the request, then the take-home record naming the item.
inline void addTakeHomeLine(Connection& c, const TakeHomeLine& line, const QString& admission = QStringLiteral("1001"),
                            const QDate& day = QDate(2026, 1, 5)) {
    addPendingRequest(c, {.idNum = admission, .itemId = line.itemId, .quantity = line.quantity,
                          .requestNumber = line.requestNumber, .requestDate = QDateTime(day, line.at),
                          .remarks = line.remarks});
    c.execute(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET TargetLocationID = ?, Amount = ? "
                             "WHERE RequestNumber = ?"),
              {line.targetLocation, line.amount, line.requestNumber});
    c.execute(QStringLiteral("INSERT INTO station.tbNurseHomeMeds (IdNum, ItemID) VALUES (?, ?)"), {admission, line.itemId});
}

} // namespace qx::test
