// frmEntryOPMarkUp: the line's price (out-patient price, GSIS price or list cost plus the
// mark-up), its quantity, the GSIS box and the totals.
#include "posting/frmEntryOPMarkUp.h"

#include "charging/ChargeGrid.h"
#include "charging/CompanyMarkupPrice.h"
#include "charging/OutPatientPricing.h"
#include "charging/PriceLookups.h"
#include "charging/TypeABDiscounts.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/frmShift.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace qx {

namespace {
const QString kOPMarkUpItemsModule = QStringLiteral("frmEntryOPMarkUp");
}

// The look-up and the commit are run by the shared base screen, which calls back priceFoundItem
// and quantityTaken.
void frmEntryOPMarkUp::cmdEntry_Click() { runItemLookUp(); }

void frmEntryOPMarkUp::txtEntry_DblClick() { runItemCommit(); }

void frmEntryOPMarkUp::priceFoundItem(int row, const QString& code) {
    Connection& con = SQLConnection();
    CompanyPriceInput input;
    input.listCost = ListCost(con, code);
    input.markUpPercent = markUp();
    // The out-patient basis is decided by the account in the box at the moment the line is priced.
    input.outPriceAccount = isForOutPrice(con, txtAcctNum->text());
    input.sellingPriceOut = CurrentDrug().Invent().SellingPriceOut;
    input.discountPercent = discounts_->percentage();
    input.gsisMember = chkGSIS->isChecked();
    // The GSIS price prices the line only for a member on an account not priced out-patient;
    // otherwise it is fetched just to be stored.
    input.gsisPrice = GetGSISAmount(con, code, gLocationID,
                                    input.gsisMember && !input.outPriceAccount ? GsisAmountUse::PricesTheLine
                                                                               : GsisAmountUse::ShownOnly);
    const CompanyPrice price = CompanyMarkupPrice(input);
    flexMSEntry->setTextMatrix(row, colUnitPrice, Text(price.unitPrice));
    // The non-GSIS and GSIS prices are both kept on the line, so DiscountGSISItems can switch
    // between them without a new look-up.
    flexMSEntry->setTextMatrix(row, colNonGSISPrice, Text(price.nonGsisPrice));
    flexMSEntry->setTextMatrix(row, colListCost, Text(input.listCost));
    flexMSEntry->setTextMatrix(row, colMarkUp, Text(input.markUpPercent));
    flexMSEntry->setTextMatrix(row, colGSIS, Text(input.gsisPrice));
    dropLineDiscount(row);
    const double quantity = Val(flexMSEntry->textMatrix(row, colQuantity));
    // A line with no positive quantity gets its prices but no amount. For example, a unit price of
    // 12.5 and a quantity of 4 give 50.00 as both the amount and the gross.
    if (quantity > 0) {
        const QString amount = Format(price.unitPrice * quantity, QStringLiteral("###0.00"));
        flexMSEntry->setTextMatrix(row, colAmount, amount);
        flexMSEntry->setTextMatrix(row, colGross, amount);
        refreshSummary(QStringLiteral("##000.00"), QStringLiteral("###000.00"), QStringLiteral("###000.00"));
    }
}

void frmEntryOPMarkUp::quantityTaken(int row, double quantity) {
    flexMSEntry->setTextMatrix(row, colQuantity, Text(quantity));
    // The amount is the unit price already on the line times the new quantity: 8.25 times 3 gives
    // "24.75".
    const QString amount = Format(Val(flexMSEntry->textMatrix(row, colUnitPrice)) * quantity, QStringLiteral("###0.00"));
    flexMSEntry->setTextMatrix(row, colAmount, amount);
    flexMSEntry->setTextMatrix(row, colGross, amount);
    dropLineDiscount(row);
    // An empty gross pattern makes refreshSummary fall back to "###0.00".
    refreshSummary(QString(), QStringLiteral("#######.00"), QStringLiteral("#######.00"));
}

void frmEntryOPMarkUp::linePriceChanged(int row) {
    dropLineDiscount(row);
}

void frmEntryOPMarkUp::dropLineDiscount(int row) {
    // Clearing both the discount and its hidden mark keeps the line from being counted in
    // TotalDiscount until the next Apply.
    flexMSEntry->setTextMatrix(row, colDiscount, QString());
    flexMSEntry->setTextMatrix(row, colDiscountMark, QString());
}

// Net is what the save posts, the lines' amounts; Discount the lines' own discounts, which
// posting takes off. The percentage box prices an out-patient-price account's lines only, so
// it is in their unit prices already and is not taken off again here.
void frmEntryOPMarkUp::refreshSummary(const QString& grossPattern, const QString& discountPattern,
                                      const QString& netPattern) {
    const double net = Val(TotalCharges());
    const double discount = Val(TotalDiscount());
    // The gross is built back from the net: a net of 950 with line discounts of 50 shows a gross
    // of 1000.
    const double gross = net + discount;
    // Each figure is shown after a leading blank.
    lblGross->setText(QStringLiteral(" ") + Format(gross, grossPattern.isEmpty() ? QStringLiteral("###0.00") : grossPattern));
    lblDiscount->setText(QStringLiteral(" ") + Format(discount, discountPattern));
    lblNet->setText(QStringLiteral(" ") + Format(net, netPattern));
}

void frmEntryOPMarkUp::showTotals() {
    refreshSummary(QStringLiteral("####000.00"), QStringLiteral("###000.00"), QStringLiteral("###000.00"));
}

void frmEntryOPMarkUp::chkGSIS_Click() {
    eventHandler(kOPMarkUpItemsModule, QStringLiteral("chkGSIS_Click"), [&] { DiscountGSISItems(chkGSIS->isChecked()); });
}

// The GSIS basis gives way to the out-patient price of an account that takes it, as on look-up.
void frmEntryOPMarkUp::DiscountGSISItems(bool gsis) {
    if (isForOutPrice(SQLConnection(), txtAcctNum->text()))
        return;
    for (int row = 1; row <= kLines; ++row) {
        if (Trim(flexMSEntry->textMatrix(row, colCode)).isEmpty() ||
            Trim(flexMSEntry->textMatrix(row, colUnitPrice)).isEmpty())
            continue;
        // A member's line takes its stored GSIS price and an unchecked box takes the stored
        // non-GSIS price; blank or unpriced lines were skipped above.
        const QString price = flexMSEntry->textMatrix(row, gsis ? colGSIS : colNonGSISPrice);
        flexMSEntry->setTextMatrix(row, colUnitPrice, price);
        dropLineDiscount(row);
        const double quantity = Val(flexMSEntry->textMatrix(row, colQuantity));
        // A line with a zero or negative quantity gets the new unit price while its amount and
        // gross keep their old value.
        if (!(quantity > 0))
            continue;
        const QString amount = Format(Val(price) * quantity, QStringLiteral("########0.00"));
        flexMSEntry->setTextMatrix(row, colAmount, amount);
        flexMSEntry->setTextMatrix(row, colGross, amount);
    }
}

// The discounts object sums the lines' discounts.
QString frmEntryOPMarkUp::TotalDiscount() const { return discounts_->TotalDiscount(); }

} // namespace qx
