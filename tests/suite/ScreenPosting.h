#pragma once
#include "components/DrugCatalog.h"
#include "platform/Values.h"

#include <QDateTime>
#include <utility>

namespace qx::test {

// One line as the charging, return and correction screens post it.
struct ScreenPosting {
    QString hospNum, idNum, itemId;
    QDateTime when;
    QString slip;
    double quantity = 0, amount = 0;
    QString userId = QStringLiteral("E0001");
    int shift = 1;
    int postOrReturn = 1;  // 1 charge, 2 return, 3 correction
    QString memo;          // the credit memo or adjustment number of a credit
    QString dosage;
    QString location = QStringLiteral("20");
    QString account;       // the charge account of a company or employee line
    // What some screens give beside: the line's remarks, the station and nursing request served,
    // and the dispenser who took a return back.
    QString remarks;
    QString station;
    QString requestNumber;
    int dispenser = 0;
};

// Posts the line through the drug component's AppendStockCard with the values those screens pass,
// so that a reader's test sees the columns and codes the program itself writes.
inline void postAsTheScreensDo(DrugCatalog::Drug& drug, const ScreenPosting& p) {
    DrugCatalog::StockCardArgs a;
    a.count = 25;
    a[1] = p.hospNum;
    a[2] = p.idNum;
    a[3] = p.itemId;
    a[4] = Format(p.when, QStringLiteral("mm/dd/yyyy hh:mm:ss"));
    a[5] = p.slip;
    a[6] = p.quantity;
    a[7] = p.quantity;
    a[8] = p.amount;
    a[9] = p.userId;
    a[10] = p.dosage;
    a[12] = p.location;
    a[15] = qint16(p.shift);
    a[16] = p.postOrReturn == 1 ? QStringLiteral("PH") : QStringLiteral("PC");
    a[17] = a[16];
    a[24] = qint16(p.postOrReturn);
    a[25] = p.memo;
    if (p.postOrReturn == 2)
        a[19] = QStringLiteral("C");  // the return screens' kind of item on a credit
    const std::pair<int, const QString*> given[] = {{13, &p.station}, {20, &p.remarks}, {21, &p.requestNumber}};
    for (const auto& [position, text] : given)
        if (!text->isEmpty())
            a[position] = *text;
    if (p.dispenser != 0) {
        a.count = 28;
        a[26] = p.dispenser;
    }
    if (!p.account.isEmpty()) {
        a.count = 31;
        a[31] = p.account;
    }
    drug.AppendStockCard(a);
}

} // namespace qx::test
