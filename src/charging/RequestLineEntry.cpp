/*
 * Helpers the request screens call while a line is edited. WriteRequestItemNames fills an item's
 * name columns. RequestCommitAmount prices a committed quantity. AcceptRequestItem and
 * RequestItemRefusal decide and word whether a resolved code may go on the line. TakeRequestDosage
 * resolves the dosage column. ChangeLinePrice runs the price-change dialog over a line and writes
 * its answer back. Each works on a single row and keeps no state of its own between calls.
 */
#include "charging/RequestLineEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/InpatientPriceRule.h"
#include "charging/ItemEntry.h"
#include "charging/PriceLookups.h"
#include "charging/RequestLineLoader.h"
#include "components/DoseForms.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/TypedValues.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/clsInvMaster.h"
#include "shell/frmShift.h"

namespace qx {

void WriteRequestItemNames(Connection& con, FlexGrid& grid, int row, const QString& itemCode,
                           const RequestGridColumns& columns) {
    // A column given as -1 is one the grid does not have, so its value is dropped rather than
    // written.
    const auto put = [&](int col, const QString& text) {
        if (col >= 0)
            grid.setTextMatrix(row, col, text);
    };
    // When the grid has none of the five name columns, the item master is not read at all.
    if (columns.genericName < 0 && columns.brand < 0 && columns.supplier < 0 && columns.pnf < 0 && columns.uom < 0)
        return;
    clsInvMaster master;
    master.Init(con, itemCode);
    put(columns.genericName, master.Generic().GenericName);
    // The brand and the unit of measure need lookups of their own, so they run only when their
    // column exists.
    put(columns.brand, columns.brand < 0 ? QString() : GetBrandName(con, itemCode));
    put(columns.supplier, master.Supplier().SupplierName);
    put(columns.pnf, master.IsPNF ? QStringLiteral("PNF") : QString());
    put(columns.uom, columns.uom < 0 ? QString() : GetUnitOfMeasure(con, itemCode));
}

RequestCommitAmounts RequestCommitAmount(Connection& con, const RequestCommitPricing& line) {
    const double q = line.quantity;
    RequestCommitAmounts result;
    // Each step below replaces the amount outright, so the last rule that applies decides it. For
    // example, quantity 3 at unit price 12.5 gives "37.50", and a fixed charge of 10 then gives
    // "30.00".
    result.amount = Format(q * line.unitPrice, QStringLiteral("######.00"));
    const auto fixedCharge = [&] {
        // The fixed-charge test is made at the session's location, while the rate applied is the
        // line's fixed-charge column.
        if (GetFixedCharge(con, line.itemCode, gLocationID) != 0)
            result.amount = Format(q * line.fixedCharge, QStringLiteral("#####0.00"));
    };
    // A special price also becomes the line's unit price, so the caller can write it back to the
    // unit-price column.
    const auto specialPrice = [&](double price) {
        result.amount = Format(price * q, QStringLiteral("######0.00"));
        result.unitPrice = price;
    };
    // One order on every screen, the look-up's: the HMO and VA prices come after the fixed charge.
    fixedCharge();
    // If both the HMO and the VA rule apply, the VA price is the one kept, because it is applied
    // second.
    if (gInvSwitchHMOMarkupPrice && GetHMOClass(con, line.patientKey) == QLatin1String("HMO"))
        specialPrice(GetHMOPrice(con, line.itemCode, line.patientKey, kInpatientPriceLocation));
    if (gInvSwitchVAPrice && IsVAPatient(con, line.patientKey))
        specialPrice(GetVAPrice(con, line.patientKey, line.itemCode, kInpatientPriceLocation));
    // An MDRP item is charged at the line's own unit price, whatever came before.
    if (GetMDRPFlag(con, line.itemCode) == 1) {
        result.amount = Format(line.unitPrice * q, QStringLiteral("######.00"));
        // The unit price is cleared so that the caller leaves the line's shown unit price as it
        // is, even after an HMO or VA price.
        result.unitPrice.reset();
    }
    return result;
}

LineItemRefusal RequestItemRefusal() {
    // Only the inactive message is set here; the duplicate text comes from the struct's own
    // default.
    LineItemRefusal refusal;
    refusal.inactive = [] {
        MsgBox(QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff."), vbOKOnly);
    };
    return refusal;
}

bool AcceptRequestItem(const ItemCodeOutcome& outcome, const DrugCatalog::Drug& drug) {
    if (outcome.result == ItemCodeResult::Duplicate) {
        MsgBox(RequestItemRefusal().duplicate, vbExclamation);
        return false;
    }
    // Any outcome other than Found or Duplicate is refused with no message.
    if (outcome.result != ItemCodeResult::Found)
        return false;
    // Any non-zero status counts as inactive.
    if (drug.Status() != 0) {
        RequestItemRefusal().inactive();
        return false;
    }
    return true;
}

void TakeRequestDosage(ChargeGrid& chargeGrid, int row, int requestedCol) {
    DoseForms::Dosage& dosage = *gComponents.gDosage;
    QString text = chargeGrid.editorText();
    // The typed text is tried first, and the dosage picker opens only when it does not resolve.
    bool taken = dosage.GetInfo(text);
    if (!taken) {
        text = gComponents.gDosageList->ShowList();
        taken = dosage.GetInfo(text);
    }
    if (!taken) {
        // The picker's answer is put back in the editor so the user can correct it; an empty
        // answer leaves the typed text in place.
        if (!text.isEmpty())
            chargeGrid.setEditorText(text);
        chargeGrid.rejectCommit();
        return;
    }
    FlexGrid& grid = *chargeGrid.grid();
    // A requested quantity already above zero is kept, so only an empty or zero quantity takes the
    // dosage's frequency.
    if (Val(grid.textMatrix(row, requestedCol)) <= 0)
        grid.setTextMatrix(row, requestedCol, Text(dosage.Frequency()));
    chargeGrid.acceptCommit(dosage.DosageID());
}

bool ChangeLinePrice(QWidget* parent, FlexGrid& grid, int row, const LinePriceColumns& c) {
    const auto cell = [&](int col) { return grid.textMatrix(row, col); };
    // A line marked "XXX" or otherwise holding a non-number in any of these columns is refused
    // without a message.
    if (!IsNumeric(cell(c.issued)) || !IsNumeric(cell(c.unitPrice)) || !IsNumeric(cell(c.amount)))
        return false;
    if (!FitsQuantity(CDbl(cell(c.issued)))) {
        ShowInfo(QStringLiteral("Quantity is invalid."));
        return false;
    }
    // The quantity passed to the dialog is rounded to a whole number by CInt, while the range
    // check above used the unrounded value.
    const LinePrice asked{.description = cell(c.description),
                          .quantity = double(CInt(cell(c.issued))),
                          .itemPrice = CDbl(cell(c.unitPrice)),
                          .newItemPrice = Val(cell(c.priceTaken)),
                          .totalAmount = CDbl(cell(c.amount))};
    const std::optional<LinePrice> answer = AskPriceChange(parent, asked);
    if (!answer)
        return false;
    // For example, a price of 12.5 is written as "12.50" into both the price-taken and the
    // unit-price columns.
    const QString price = Format(answer->itemPrice, QStringLiteral("#######0.00"));
    grid.setTextMatrix(row, c.amount, Format(answer->totalAmount, QStringLiteral("#######0.00")));
    grid.setTextMatrix(row, c.priceTaken, price);
    // The unit price shown is the one charged, and a later quantity is charged at it.
    grid.setTextMatrix(row, c.unitPrice, price);
    // Only a line that already carries a non-zero fixed charge has it replaced, because
    // RequestCommitAmount charges by the fixed charge whenever the item has one.
    if (c.fixedCharge >= 0 && Val(cell(c.fixedCharge)) != 0)
        grid.setTextMatrix(row, c.fixedCharge, price);
    return true;
}

} // namespace qx
