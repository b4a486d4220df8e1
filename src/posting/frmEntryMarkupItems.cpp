// frmEntryMarkup: the line's price at list cost plus the mark-up, and its quantity.
#include "posting/frmEntryMarkup.h"

#include "charging/ChargeGrid.h"
#include "charging/CompanyMarkupPrice.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/Session.h"

#include <QLabel>

namespace qx {

void frmEntryMarkup::cmdEntry_Click() { runItemLookUp(); }

void frmEntryMarkup::txtEntry_DblClick() { runItemCommit(); }

// Prices a found item on its row: the list cost is read for the code, and MarkedUpPrice applies
// the screen's mark-up percent to it. The percent goes to both mark-up columns and the price to
// both the unit-price and mark-up-out columns, so each pair holds the same value.
void frmEntryMarkup::priceFoundItem(int row, const QString& code) {
    const double listCost = ListCost(SQLConnection(), code);
    const double percent = markUp();
    const double price = MarkedUpPrice(listCost, percent);
    flexMSEntry->setTextMatrix(row, colMarkUp, Text(percent));
    flexMSEntry->setTextMatrix(row, colMarkUp2, Text(percent));
    flexMSEntry->setTextMatrix(row, colUnitPrice, Text(price));
    flexMSEntry->setTextMatrix(row, colMarkUpOut, Text(price));
    // The amount is only rewritten when the row already has a positive quantity. A blank or zero
    // quantity (Val gives 0) leaves the amount cell as it was. For example, price 12.5 and
    // quantity 4 writes 50.
    const double quantity = Val(flexMSEntry->textMatrix(row, colQuantity));
    if (quantity > 0) {
        flexMSEntry->setTextMatrix(row, colAmount, Format(price * quantity, QStringLiteral("######0.00")));
    }
    flexMSEntry->setTextMatrix(row, colListCost, Text(listCost));
}

// The amount is taken from the unit-price cell as priceFoundItem wrote it, so the line must be
// priced before its quantity is taken. For example, unit price 12.5 and quantity 2 gives 25,
// formatted with "###0.00".
void frmEntryMarkup::quantityTaken(int row, double quantity) {
    flexMSEntry->setTextMatrix(row, colQuantity, Text(quantity));
    flexMSEntry->setTextMatrix(row, colAmount,
                               Format(Val(flexMSEntry->textMatrix(row, colUnitPrice)) * quantity, QStringLiteral("###0.00")));
}

} // namespace qx
