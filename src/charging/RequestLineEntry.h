#pragma once
#include <QString>
#include <optional>

class QWidget;

namespace qx {

class ChargeGrid;
class Connection;
class FlexGrid;
struct ItemCodeOutcome;
struct LineItemRefusal;
struct RequestGridColumns;

namespace DrugCatalog {
class Drug;
}

// What the request screens share when a line is edited: the names of an item written into the
// line, and the amount of a committed issued quantity.

// Whether a resolved code may go on the line: a code already on another line and an inactive
// item are told and refused; a code not found is refused without a word.
bool AcceptRequestItem(const ItemCodeOutcome& outcome, const DrugCatalog::Drug& drug);
// The request screens' words for those refusals.
LineItemRefusal RequestItemRefusal();

// The item's generic name, brand, supplier, formulary mark and unit of measure.
void WriteRequestItemNames(Connection& con, FlexGrid& grid, int row, const QString& itemCode,
                           const RequestGridColumns& columns);

// The amount of a request line once its issued quantity is committed, each later rule replacing
// the earlier: quantity × the line's unit price as shown ("######.00"); × the fixed charge when the
// item has one ("#####0.00"); the HMO price (inventory switch 104, an HMO patient) and the VA price
// (switch 103, a VA patient) ("######0.00"); an MDRP item at its unit price ("######.00"). The HMO
// and VA prices are the line's unit price from then on, as when the line was loaded.
struct RequestCommitPricing {
    QString itemCode;    // trimmed
    QString patientKey;  // the admission or visit, trimmed
    double quantity = 0;
    double unitPrice = 0;    // the line's unit price as shown
    double fixedCharge = 0;  // the line's fixed charge as shown
};
struct RequestCommitAmounts {
    QString amount;
    std::optional<double> unitPrice;  // a special price that the line's unit price becomes
};
RequestCommitAmounts RequestCommitAmount(Connection& con, const RequestCommitPricing& line);

// The dosage column's look-up: the typed dosage, else the dosage picker's choice. A found
// dosage's id is committed into the cell, and its frequency fills the requested quantity only
// when the line has none (a refill balance stays); otherwise the editor stays open.
void TakeRequestDosage(ChargeGrid& chargeGrid, int row, int requestedCol);

// The price-change dialog over one line, where its quantity, unit price and amount are numbers
// (a cancelled "XXX" line has none): the amount, the price taken and the unit price shown come back
// "#######0.00", and a fixed charge of the line gives way to the new price, so that a later
// quantity is charged at it too. True when the line took a new price.
struct LinePriceColumns {
    int description = 3, issued = 10, unitPrice = 14, priceTaken = 25, amount = 12, fixedCharge = -1;
};
bool ChangeLinePrice(QWidget* parent, FlexGrid& grid, int row, const LinePriceColumns& columns);

} // namespace qx
