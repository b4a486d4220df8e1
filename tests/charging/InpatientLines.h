#pragma once
#include "charging/ChargePosting.h"
#include "charging/Numbering.h"
#include "components/Connection.h"
#include "suite/DrugCatalogComponent.h"

namespace qx::test {

// One line of an in-patient slip of admission 1001, as the manual posting screen gives it.
inline PostingLine inpatientLine(int row, const QString& item, double quantity, double amount) {
    PostingLine line;
    line.row = row;
    line.itemCode = item;
    line.quantity = QString::number(quantity);
    line.stockOnHand = QStringLiteral("100");
    line.location = QStringLiteral("20");
    DrugCatalog::StockCardArgs& a = line.args;
    a.count = 28;
    a[1] = QStringLiteral("H000001");
    a[2] = QStringLiteral("1001");
    a[3] = item;
    a[6] = quantity;
    a[7] = 0;
    a[8] = amount;
    a[9] = QStringLiteral("E001");
    a[10] = QStringLiteral("TID");
    a[14] = QStringLiteral("301");
    a[15] = 1;
    a[26] = 0;
    a[28] = QStringLiteral("HOST1");
    return line;
}

// Posts one slip of admission 1001 on `con` (items I1 and I2, one each, by E001) through the
// posting service, as a workstation of its own would; the slip's number.
inline QString postTwoInpatientLines(Connection& con) {
    suite::DrugCatalogComponent drug{[&con] { return &con; }};
    drug.InitConnect(con.connectionString());
    DrugChargeSlipSeries series(drug.Drug().Chargeslip());
    ChargeSlipSave save;
    save.series = &series;
    save.drug = &drug.Drug();
    save.idNum = QStringLiteral("1001");
    save.claimedBy = QStringLiteral("E001");
    save.lines = {inpatientLine(1, "I1", 1, 5.25), inpatientLine(2, "I2", 1, 5.25)};
    return PostChargeSlip(con, save).slipNumber;
}

} // namespace qx::test
