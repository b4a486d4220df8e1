/*
 * The item-entry steps the charging screens share: ResolveItemCode turns a typed code into a found
 * item, CommitQuantity turns a typed quantity into a verdict, and AskPriceChange re-prices a line.
 * Each takes a request that carries the screen's choices and callbacks, and answers an outcome the
 * screen acts on. The only state kept beyond a call is the run-wide gLocationID, which
 * ChooseDispensingLocation overwrites. AcceptSubstitute uses the same grid duplicate test as
 * ResolveItemCode, so an over-stock substitute meets the rule that a typed item meets.
 */
#include "charging/ItemEntry.h"

#include "charging/frmListDrugs.h"
#include "charging/frmOverQty.h"
#include "charging/frmOverStock.h"
#include "charging/frmPriceInOut.h"
#include "components/DrugCatalog.h"
#include "components/Locations.h"
#include "components/PlatformServices.h"
#include "platform/TypedValues.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/ItemLookups.h"
#include "shell/Switches.h"
#include "shell/frmShift.h"

namespace qx {

bool SearchItemAt(Connection& con, DrugCatalog::Drug& drug, const QString& code,
                  const std::optional<QString>& location, const QString& patientKey) {
    // The switch only selects the SearchDrug overload; without it patientKey is ignored.
    if (GetInvSwitch(con, QStringLiteral("89")))
        return drug.SearchDrug(code, location, patientKey);
    return drug.SearchDrug(code, location);
}

QString ChooseDispensingLocation(QWidget* parent) {
    // The chooser starts at the current location, and whatever it answers replaces gLocationID.
    frmListDrugs chooser(parent);
    chooser.setLocationID(gLocationID);
    showModal(chooser);
    // The choice holds for the rest of the run, on this screen and others.
    gLocationID = chooser.LocationID();
    return gLocationID;
}

ItemCodeOutcome ResolveItemCode(Connection& con, DrugCatalog::Drug& drug, const ItemCodeRequest& request) {
    ItemCodeOutcome outcome;
    // The barcode lookup gets the trimmed text; without acceptBarcode the typed text is kept
    // untrimmed.
    QString code = request.acceptBarcode ? GetItemIDByBarcode(con, Trim(request.typed)) : request.typed;
    std::optional<QString> location = request.location;
    if (request.chooseLocation)
        location = ChooseDispensingLocation(request.parent);
    // The outcome reports the main pharmacy when neither the request nor the chooser gave a
    // location, but the search below still gets the empty optional.
    outcome.location = location.value_or(kMainPharmacyLocation);
    // Only non-numeric text goes to the picker: "1203" is searched as it is, while "PARA" is
    // replaced by the picker's answer.
    if (!IsNumeric(code) && request.pick)
        code = request.pick(code);
    outcome.code = code;
    // An empty code matches every blank line: nothing to look up, nothing to say.
    if (request.grid && GridHasValue(*request.grid, request.codeCol, code, request.firstRow)) {
        // Without a grid no duplicate test runs, so an empty code goes on to the search.
        outcome.result = code.isEmpty() ? ItemCodeResult::Empty : ItemCodeResult::Duplicate;
        return outcome;
    }
    if (request.byGeneric) {
        // The generic id is trimmed before conversion, and an empty answer skips the second
        // duplicate test.
        code = GetItemIDByGeneric(con, Trim(code));
        outcome.code = code;
        // The generic's item may be on another line already: the same medicine twice.
        if (request.grid && !code.isEmpty() && GridHasValue(*request.grid, request.codeCol, code, request.firstRow)) {
            outcome.result = ItemCodeResult::Duplicate;
            return outcome;
        }
    }
    // The search uses the converted code and the optional location, not the reported one.
    outcome.result = SearchItemAt(con, drug, code, location, request.patientKey) ? ItemCodeResult::Found
                                                                                 : ItemCodeResult::NotFound;
    return outcome;
}

bool AcceptSubstitute(const QString& code, bool active, const FlexGrid& grid, int codeCol, int firstRow,
                      const LineItemRefusal& refusal) {
    // The duplicate test runs first, so an item that is both a duplicate and inactive gets only
    // the duplicate message.
    if (GridHasValue(grid, codeCol, code, firstRow)) {
        MsgBox(refusal.duplicate, vbExclamation);
        return false;
    }
    if (!active) {
        // Without an inactive callback the refusal is silent.
        if (refusal.inactive)
            refusal.inactive();
        return false;
    }
    return true;
}

bool AcceptSubstitute(const DrugCatalog::Drug& drug, const FlexGrid& grid, int codeCol, int firstRow,
                      const LineItemRefusal& refusal) {
    // Only status 0 counts as active.
    return AcceptSubstitute(drug.DrugCode(), drug.Status() == 0, grid, codeCol, firstRow, refusal);
}

QuantityCommitOutcome CommitQuantity(const QuantityCommitRequest& request) {
    // Every early return below leaves the verdict Invalid, including a declined refill question,
    // which only sets refillDeclined.
    QuantityCommitOutcome outcome;
    // With leadingNumber "12 TABS" counts as 12.
    const double quantity = request.leadingNumber ? Val(request.typed) : ToDouble(request.typed);
    // Beyond the 16-bit quantity no save or price change could take it; an issue is never negative,
    // where 0 is taken (nothing issued) or not.
    if ((request.refuseNonPositive && !(quantity > 0)) || quantity < 0 || !FitsQuantity(quantity)) {
        ShowInfo(QStringLiteral("Quantity is invalid."));
        return outcome;
    }
    // With 10 requested, 12 is refused and 10 passes.
    if (request.requestedLimit && quantity > *request.requestedLimit) {
        ShowInfo(QStringLiteral("Quantity issued is greater then quantity requested. Transaction terminated."));
        return outcome;
    }
    // The fraction test reads the trimmed text, not the number.
    if (request.wholeOnly && HasFraction(Trim(request.typed))) {
        ShowInfo(QStringLiteral("Invalid quantity because of the decimal."));
        return outcome;
    }
    // A quantity equal to the refill balance passes without a question.
    if (request.refillLeft && *request.refillLeft < quantity) {
        const QString question =
            QStringLiteral("Quantity of item to be dispensed is more than the number of item left for refill. "
                           "Patient  has ") +
            Text(*request.refillLeft) + QStringLiteral(" item/s left for refill. DO YOU WANT TO CONTINUE?");
        if (MsgBox(question, vbYesNo | vbQuestion, QStringLiteral("DO YOU WANT TO CONTINUE?")) != vbYes) {
            outcome.refillDeclined = true;
            return outcome;
        }
    }
    // Commit is set before the stock check, so a later refusal or prompt answer overwrites only
    // the verdict; the quantity stays in the outcome.
    outcome.quantity = quantity;
    outcome.verdict = QuantityVerdict::Commit;
    bool cancelled = false;
    // The stock check is skipped unless checkStock is set, and stock equal to the quantity passes.
    if (request.checkStock && request.stockOnHand < quantity) {
        if (request.refuseOverStock) {
            if (request.overStockRefusalTitle.isEmpty())
                ShowInfo(request.overStockRefusal);
            else
                MsgBox(request.overStockRefusal, vbInformation, request.overStockRefusalTitle);
            outcome.verdict = QuantityVerdict::Refused;
            return outcome;
        }
        frmOverStock overStock(request.parent);
        showModal(overStock);
        outcome.overStockAsked = true;
        // The log choice is recorded for every answer, including a cancel.
        outcome.logChoice = overStock.LogChoice();
        const QString choice = overStock.Choice();
        // Closed without a choice counts as a cancel: nothing beyond the stock is committed.
        if (choice == QLatin1String("X") || choice.isEmpty()) {
            cancelled = true;
            outcome.verdict = QuantityVerdict::Uncommitted;
        } else if (choice == QLatin1String("2") && request.substituteEndsEntry) {
            if (request.findSubstitute)
                request.findSubstitute();
            outcome.verdict = QuantityVerdict::Uncommitted;
            return outcome;
        } else if (choice == QLatin1String("2") && request.findSubstitute && !request.findSubstitute()) {
            outcome.verdict = QuantityVerdict::Uncommitted;
        }
    }
    const bool stillCommitting = !cancelled && outcome.verdict == QuantityVerdict::Commit;
    // With askLargeAfterAnyAnswer the question comes even after a cancel or an uncommitting
    // substitute.
    if (request.askLargeQuantity && (stillCommitting || request.askLargeAfterAnyAnswer)) {
        // The price is read only now, so a substitute found above is the one priced; without a
        // callback it is 0.
        const double unitPrice = request.unitPrice ? request.unitPrice() : 0;
        if (frmOverQty::needsConfirmation(quantity, unitPrice)) {
            frmOverQty large(request.parent);
            large.setDrugName(request.description ? request.description() : QString());
            large.setQuantity(quantity);
            large.setUnitPrice(unitPrice);
            showModal(large);
            // Choice 2 uncommits; any other answer leaves the verdict as the over-stock prompt
            // left it.
            if (large.Choice() == 2)
                outcome.verdict = QuantityVerdict::Uncommitted;
        }
    }
    return outcome;
}

std::optional<LinePrice> AskPriceChange(QWidget* parent, const LinePrice& line) {
    frmPriceInOut price(parent);
    price.setItemDesc(line.description);
    price.setItemQuantity(line.quantity);
    price.setItemPrice(line.itemPrice);
    price.setNewItemPrice(line.newItemPrice);
    price.setTotalAmount(line.totalAmount);
    showModal(price);
    if (!price.Proceeded())
        return std::nullopt;
    // Only the price, total and quantity come back from the dialog; the description and proposed
    // price keep their input values.
    LinePrice result = line;
    result.itemPrice = price.ItemPrice();
    result.totalAmount = price.TotalAmount();
    result.quantity = price.ItemQuantity();
    return result;
}

} // namespace qx
