// frmEmployee: item entry on the grid — the code look-up priced by the employee rule, the dosage,
// the quantity, amount and remarks commit with its over-stock substitute, and the NORVAX price
// basis.
#include "posting/frmEmployee.h"

#include "charging/ChargeGrid.h"
#include "charging/EmployeePrice.h"
#include "charging/PriceLookups.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/Colors.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/Session.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qx {

namespace {
// The error wrappers in this file report under this module name, the same one the screen's
// discount and patient code uses.
const QString kEmployeeItemsModule = QStringLiteral("frmEmployee");
constexpr ColorValue kFixedPriceColor = 0xC0FFC0;
// Back colour of the code cell of an MDRP item. fillItem paints it after the fixed-price colour,
// so it wins on an item that has both.
constexpr ColorValue kMDRPColor = 0xFF80FF;
// Two decimal places for the line's amount, regular amount and MDRP amount. The gross is copied
// from the amount text, so it carries the same rounding.
const QString kAmountFormat = QStringLiteral("######0.00");

// An item typed in and a substitute are refused in the same words.
void tellEmployeeInactive() { MsgBox(QStringLiteral("The drug was set to inactive."), vbInformation, QStringLiteral("MESSAGE")); }
} // namespace

// Fills the settings of the shared manual item entry for this grid. The column map tells it where
// each value lives, and the callbacks bring its steps back to this screen: fillItem prices a found
// code, dropTypeDiscount and lineAmounts handle a new quantity, and substituteFound handles a
// found substitute.
ManualItemEntryConfig frmEmployee::itemEntryConfig() {
    ManualItemEntryConfig c;
    c.window = this;
    c.chargeGrid = chargeGrid_;
    c.patientBox = txtIDNum;
    c.noPatientText = QStringLiteral("Please enter patient's ID number.");
    c.cols = {.code = colCode, .description = colDescription, .dosage = colDosage, .quantity = colQuantity,
              .stock = colStock, .amount = colAmount, .unitPrice = colUnitPrice, .overStockChoice = colOverStock};
    c.typedCols = {colQuantity, colAmount, colRemarks};
    c.antibioticColorCols = {colCode, colDescription};
    // Employees may take part of a pack; only the site QVH refuses more than the stock outright.
    c.wholeQuantities = false;
    c.overStockRefusedOnlyAtQVH = true;
    c.askLargeAfterAnyAnswer = true;
    c.substituteEndsEntry = true;
    // The code passed is the editor's text, the one typed. When fillItem returns false, the entry
    // treats the item as refused.
    c.itemFound = [this](int row) { return fillItem(row, chargeGrid_->editorText()); };
    c.quantityTaken = [this](int row, double quantity) {
        // Clearing the type discount first puts a senior line back on its box price, which
        // toBoxPrice amounts at the old quantity. The lineAmounts call after it recomputes at the
        // new quantity, so its result is the one kept.
        dropTypeDiscount(row);
        lineAmounts(row, quantity);
    };
    // Only a committed dosage writes its frequency text into the quantity cell, as it stands; an
    // uncommitted dosage leaves the quantity alone.
    c.dosageQuantity = [this](int row, const QString& frequency, bool committed) {
        if (committed)
            flexMSEntry->setTextMatrix(row, colQuantity, frequency);
    };
    c.substituteNotFound = [] { MsgBox(QStringLiteral("Drug code not found!"), vbExclamation); };
    c.substituteFound = [this](int row) { substituteFound(row); };
    c.refusal.inactive = tellEmployeeInactive;
    return c;
}

// The column is read before the look-up runs, so the totals check below goes by the column the
// entry was made on.
void frmEmployee::cmdEntry_Click() {
    eventHandler(kEmployeeItemsModule, QStringLiteral("cmdEntry_Click"), [&] {
        const int col = flexMSEntry->col();
        itemEntry_->lookUp();
        // A dosage's frequency may have filled the quantity.
        if (col == colDosage)
            quantityTotals();
    });
}

// Same order as cmdEntry_Click: the column is taken before the commit. A committed quantity or
// dosage changes the amounts, so the totals or the QVH discounts are redone.
void frmEmployee::txtEntry_DblClick() {
    eventHandler(kEmployeeItemsModule, QStringLiteral("txtEntry_DblClick"), [&] {
        const int col = flexMSEntry->col();
        itemEntry_->commit();
        // A dosage's frequency may have filled the quantity.
        if (col == colQuantity || col == colDosage)
            quantityTotals();
    });
}

// Fills a row from CurrentDrug(), which must already hold the drug of the looked-up code. It
// returns false to refuse the item and true once the row is priced. An inactive status refuses
// before anything is written. Otherwise the steps run in this order: the descriptive cells, the
// stock check, the employee price, the fixed price, and last the MDRP price, which overrides the
// amounts lineAmounts computed.
bool frmEmployee::fillItem(int row, const QString& code) {
    DrugCatalog::Drug& drug = CurrentDrug();
    if (drug.Status() != 0) {
        tellEmployeeInactive();
        return false;
    }
    Connection& con = SQLConnection();
    const auto set = [&](int col, const QString& text) { flexMSEntry->setTextMatrix(row, col, text); };
    const auto cell = [&](int col) { return Val(flexMSEntry->textMatrix(row, col)); };
    set(colDescription, drug.DrugName() + u' ' + drug.Description());
    set(colBrand, GetBrandName(con, drug.DrugCode()));
    set(colUOM, GetUnitOfMeasure(con, drug.DrugCode()));
    set(colMDRP, QString::number(GetMDRPFlag(con, drug.DrugCode())));
    const DrugCatalog::InventRecord& invent = drug.Invent();
    // With gAllowZeroOnHand set, a stock of zero or below refuses the item. The description is
    // blanked again, but the brand, unit and MDRP cells already written stay.
    if (gAllowZeroOnHand && invent.StockOnHand <= 0) {
        MsgBox(drug.DrugName() + QStringLiteral(" has no stocks left. The system can't process the specified item."),
               vbInformation);
        set(colDescription, QString());
        return false;
    }
    set(colStock, Text(invent.StockOnHand));
    set(colUnitCost, Text(drug.ListCost()));
    // Pricing comes before the fixed price and lineAmounts, which read the unit and regular prices
    // it writes.
    priceEmployeeLine(row);
    set(colMarkupIn, Text(invent.MarkupIn));
    set(colMarkupOut, Text(invent.MarkupOut));
    const double fixedPrice = GetFixedEmployeePrice(con, code);
    set(colFixedPrice, Text(fixedPrice));
    // Any item without a fixed price gets the default back colour, so a replaced fixed-price item
    // doesn't keep the mark.
    flexMSEntry->setCellBackColorAt(row, colCode, fixedPrice != 0 ? kFixedPriceColor : colors::InfoBackground);
    lineAmounts(row, cell(colQuantity));
    // An MDRP item is charged the MDRP price. At 12.50 and a quantity of 4, the amount and gross
    // become 50.00, replacing what lineAmounts wrote, even for a fixed-price item. The regular
    // amount keeps the value lineAmounts gave it.
    if (GetMDRPFlag(con, code) == 1) {
        set(colUnitPrice, Text(GetMDRPDrugPrice(con, code)));
        flexMSEntry->setCellBackColorAt(row, colCode, kMDRPColor);
        set(colAmount, Format(cell(colUnitPrice) * cell(colQuantity), kAmountFormat));
        set(colGross, flexMSEntry->textMatrix(row, colAmount));
    }
    return true;
}

// Writes the employee unit price for the current drug. EmployeePrice works it out from the site,
// the drug's senior flag, the mark-up group, gEmpOutPrice, the box's percentage and the inventory
// prices and rates.
void frmEmployee::priceEmployeeLine(int row) {
    const DrugCatalog::Drug& drug = CurrentDrug();
    const DrugCatalog::InventRecord& invent = drug.Invent();
    const EmployeeUnitPrice price = EmployeePrice({.siteCode = gSiteCode,
                                                   .seniorDiscounted = drug.SeniorCitizenDiscounted(),
                                                   .markUpGroup = gMarkUpGroup,
                                                   .empOutPrice = gEmpOutPrice,
                                                   .discountPercent = discounts_->percentage(),
                                                   .sellingPriceIn = invent.SellingPriceIn,
                                                   .sellingPriceOut = invent.SellingPriceOut,
                                                   .rateA = invent.RateA,
                                                   .rateB = invent.RateB,
                                                   .markupOut = invent.MarkupOut});
    // A new item starts without the discount of the one it replaces.
    flexMSEntry->setTextMatrix(row, colUnitPrice, price.unitPrice);
    flexMSEntry->setTextMatrix(row, colBoxRateTaken, QString());
    flexMSEntry->setTextMatrix(row, colDiscount, QString());
    // A line without a senior discount gets a blank cell, which toListedPrice and repriceBoxLines
    // skip.
    flexMSEntry->setTextMatrix(row, colSeniorDiscount, price.seniorDiscount.value_or(QString()));
    // An absent value leaves the cell as it was, so the rate and regular-price cells can still
    // hold the previous item's values.
    const auto setIf = [&](int col, const std::optional<QString>& text) {
        if (text)
            flexMSEntry->setTextMatrix(row, col, *text);
    };
    setIf(colRateA, price.rateA);
    setIf(colRateB, price.rateB);
    setIf(colRegularPrice, price.regularPrice);
}

// The line's amount for the quantity (the fixed employee price where the item has one), its
// regular amount, and the gross the discounts start from.
void frmEmployee::lineAmounts(int row, double quantity) {
    const auto cell = [&](int col) { return Val(flexMSEntry->textMatrix(row, col)); };
    const double fixedPrice = cell(colFixedPrice);
    // A fixed price sets only the amount and leaves the regular amount as it was: a fixed price of
    // 8 at quantity 3 gives 24.00.
    if (fixedPrice != 0) {
        flexMSEntry->setTextMatrix(row, colAmount, Format(fixedPrice * quantity, kAmountFormat));
    } else {
        flexMSEntry->setTextMatrix(row, colAmount, Format(cell(colUnitPrice) * quantity, kAmountFormat));
        // With a mark-up group, the regular amount is the regular price times the quantity, the
        // base of the saving ComputeAllDiscountsQVH shows. A regular price of 10.00 at quantity 3
        // gives 30.00 whatever the amount is. Without a mark-up group, it equals the amount.
        flexMSEntry->setTextMatrix(row, colRegularAmount,
                                   gMarkUpGroup ? Format(cell(colRegularPrice) * quantity, kAmountFormat)
                                                : flexMSEntry->textMatrix(row, colAmount));
    }
    // The gross always restarts from the undiscounted amount, so a discount written earlier is
    // dropped until the discounts are computed again.
    flexMSEntry->setTextMatrix(row, colGross, flexMSEntry->textMatrix(row, colAmount));
}

// At QVH a quantity change recomputes the automatic employee discount on every line, and that
// routine shows the totals itself; elsewhere only the totals are shown.
void frmEmployee::quantityTotals() {
    if (gSiteCode == QLatin1String("QVH"))
        ComputeAllDiscountsQVH();
    else
        showTotals();
}

// The substitute the over-stock prompt found replaces the line's item as if it had been typed on
// the code column; its quantity is typed again.
void frmEmployee::substituteFound(int row) {
    const DrugCatalog::Drug& drug = CurrentDrug();
    const QString code = drug.DrugCode();
    // The old quantity is blanked so fillItem amounts the substitute without it, and it is put
    // back if the substitute is refused. The code cell is written only after fillItem succeeds, so
    // a refused substitute leaves the old code.
    const QString quantity = flexMSEntry->textMatrix(row, colQuantity);
    flexMSEntry->setTextMatrix(row, colQuantity, QString());
    if (!fillItem(row, code)) {
        flexMSEntry->setTextMatrix(row, colQuantity, quantity);
        return;
    }
    flexMSEntry->setTextMatrix(row, colCode, code);
    chargeGrid_->setEditorText(QString());
}

// Charges each coded line that has a quantity. Under the unit-cost option, the amount is cost
// times quantity and colMarkupIn holds what the unit price would have charged above it; otherwise
// the amount is the unit price's and colMarkupIn is 0. A unit price of 15, a cost of 12 and a
// quantity of 2 give 24.00 charged and 6 in colMarkupIn. The gross is not changed here.
void frmEmployee::ApplyPrice() {
    generalProcedure(kEmployeeItemsModule, QStringLiteral("ApplyPrice"), [&] {
        for (int row = 1; row < flexMSEntry->rows(); ++row) {
            const auto cell = [&](int col) { return Val(flexMSEntry->textMatrix(row, col)); };
            const double quantity = cell(colQuantity);
            if (flexMSEntry->textMatrix(row, colCode).isEmpty() || quantity == 0)
                continue;
            // Formatting first means the mark-up is the difference between the two-place amounts.
            const QString charged = Format(cell(colUnitPrice) * quantity, kAmountFormat);
            if (optUnitCost->isChecked()) {
                const QString atCost = Format(cell(colUnitCost) * quantity, kAmountFormat);
                flexMSEntry->setTextMatrix(row, colAmount, atCost);
                flexMSEntry->setTextMatrix(row, colMarkupIn, Text(Val(charged) - Val(atCost)));
            } else {
                flexMSEntry->setTextMatrix(row, colAmount, charged);
                flexMSEntry->setTextMatrix(row, colMarkupIn, QStringLiteral("0"));
            }
        }
        // Under the unit-cost option, ComputeUnitCostDiscount writes colMarkupIn again for every
        // coded row, zero quantities included, and then shows the totals.
        ComputeUnitCostDiscount();
    });
}

} // namespace qx
