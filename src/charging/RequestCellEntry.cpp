/*
 * Commits an edited cell of a request (prescription) charge grid. commit sends the issued-quantity
 * column to commitIssuedQuantity and every other column to lookUp, which takes the code column by
 * barcode check or typed entry, the dosage column by TakeRequestDosage, and rejects the rest. Once
 * an item is taken, by typed code, scanned change or substitute, the line gets its location,
 * describeLine writes its code, names and stock, and it is priced before the totals are shown. The
 * shared drug record gComponents.gDrug->Drug() holds the item of the last search, so describeLine
 * must follow a successful search. Each path ends the edit with acceptCommit, rejectCommit or
 * focusEditor.
 */
#include "charging/RequestCellEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/ItemEntry.h"
#include "charging/LineLocation.h"
#include "charging/RequestBarcodeWalk.h"
#include "charging/RequestItemEntry.h"
#include "charging/RequestLineEntry.h"
#include "charging/SeniorDiscountToggle.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/DrugPicker.h"
#include "components/PlatformServices.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/frmShift.h"

#include <QLabel>

namespace qx {

void RequestCellEntry::commit() const {
    const FlexGrid& grid = *chargeGrid->grid();
    // Only the issued-quantity column uses the editor text; the other columns work from the grid's
    // current cell.
    if (grid.col() != columns.issued) {
        lookUp();
        return;
    }
    commitIssuedQuantity(grid.row(), chargeGrid->editorText());
}

void RequestCellEntry::lookUp() const {
    const FlexGrid& grid = *chargeGrid->grid();
    const int row = grid.row();
    const int col = grid.col();
    if (col == columns.code && gCheckBarCode)
        scanItemCode(row);
    else if (col == columns.code)
        enterItemCode(row);
    else if (col == columns.dosage)
        TakeRequestDosage(*chargeGrid, row, columns.requested);
    else
        chargeGrid->rejectCommit();
}

void RequestCellEntry::commitIssuedQuantity(int row, const QString& typed) const {
    Connection& con = SQLConnection();
    FlexGrid& grid = *chargeGrid->grid();
    const auto cell = [&](int col) { return grid.textMatrix(row, col); };
    bool substituteRefused = false;
    QuantityCommitRequest request;
    request.parent = parent;
    request.typed = typed;
    request.stockOnHand = Val(cell(columns.stock));
    // The requested quantity limits the issue only while inventory switch 110 is on.
    if (GetInvSwitch(con, QStringLiteral("110")))
        request.requestedLimit = Val(cell(columns.requested));
    request.refuseOverStock = gAllowZeroOnHand;
    request.overStockRefusal = QStringLiteral(
        "Stock is not available to fill Prescription. Please enter quantity not greater than the stock onhand.");
    request.overStockRefusalTitle = QStringLiteral("MESSAGE");
    // Without outPatientSubstitute the search's answer goes back as is; with it the answer is kept
    // aside and the quantity flow always goes on.
    request.findSubstitute = [&] {
        const bool taken = findSubstitute(row);
        if (!outPatientSubstitute)
            return taken;
        // A refused substitute still meets the large-order question; its answer cannot commit.
        substituteRefused = !taken;
        return true;
    };
    request.askLargeQuantity = true;
    request.description = [&] { return cell(columns.description); };
    request.unitPrice = [&] { return Val(cell(columns.unitPrice)); };
    const QuantityCommitOutcome outcome = CommitQuantity(request);
    // These end the edit before the log choice is written.
    if (outcome.verdict == QuantityVerdict::Invalid || outcome.verdict == QuantityVerdict::Refused) {
        chargeGrid->rejectCommit();
        return;
    }
    // With this setting, cancelling or leaving empty the over-stock question writes nothing to the
    // line, its log choice included.
    if (overStockCancelWritesNothing && outcome.overStockAsked &&
        (outcome.logChoice.isEmpty() || outcome.logChoice == QLatin1String("Cancel"))) {
        chargeGrid->rejectCommit();
        return;
    }
    // A Commit verdict is still turned down after a refused substitute; every outcome reaching
    // here writes its log choice below.
    if (outcome.verdict == QuantityVerdict::Commit && !substituteRefused) {
        RequestCommitPricing line;
        line.itemCode = Trim(cell(columns.code));
        line.patientKey = patientKey;
        line.quantity = outcome.quantity;
        line.unitPrice = Val(cell(columns.unitPrice));
        line.fixedCharge = Val(cell(columns.fixedCharge));
        // The unit price cell is rewritten only when the pricing returns one; otherwise it keeps
        // the price read above.
        const RequestCommitAmounts priced = RequestCommitAmount(con, line);
        grid.setTextMatrix(row, columns.amount, priced.amount);
        if (priced.unitPrice)
            grid.setTextMatrix(row, columns.unitPrice, Format(*priced.unitPrice, QStringLiteral("#######0.00")));
        // A discount taken off this amount would be restored onto a new one: it goes with it.
        ClearSeniorDiscountMark(grid, SeniorDiscountLine{.row = row, .amountCol = columns.amount},
                                pictures.tickedBox, pictures.emptyBox);
        chargeGrid->showTotals();
        chargeGrid->acceptCommit(typed);
    } else {
        chargeGrid->rejectCommit();
    }
    grid.setTextMatrix(row, columns.logChoice, outcome.logChoice);
}

bool RequestCellEntry::findSubstitute(int row) const {
    // An empty answer means the picker was left without a choice.
    QString code = Trim(gComponents.gDrugList->ShowList());
    if (code.isEmpty())
        return false;
    Connection& con = SQLConnection();
    // A generic picker answers a generic: the search needs one of its items.
    if (gDrugListByGeneric)
        code = GetItemIDByGeneric(con, code);
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const QString location = gLocationID;
    // With inventory switch 89 on, the search is narrowed by the dispensing location and the
    // patient.
    const bool found = GetInvSwitch(con, QStringLiteral("89")) ? drug.SearchDrug(code, location, patientKey)
                                                               : drug.SearchDrug(code);
    if (!found) {
        if (!outPatientSubstitute)
            return true;  // the line keeps its item and the commit goes on
        MsgBox(QStringLiteral("Drug code not found!"), vbExclamation);
        return false;
    }
    // Refused as a typed code would be: the line stays as it was and the quantity over its stock
    // is not committed, on every request screen.
    if (!AcceptSubstitute(drug, *chargeGrid->grid(), columns.code, 1, RequestItemRefusal()))
        return false;
    // Location, description and price follow the accepted drug in this order, since describeLine
    // and priceSubstitute read the shared drug record.
    SetLineLocation(*chargeGrid->grid(), row, drug.DrugCode(), location);
    describeLine(row);
    priceSubstitute(row);
    return true;
}

void RequestCellEntry::enterItemCode(int row) const {
    const PickedItemCode picked = PickRequestItemCode(*chargeGrid, parent, row, columns.genericMark);
    DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    const RequestItemLookUp found =
        picked.cancelled ? RequestItemLookUp::NotFound
                         : LookUpRequestItem(SQLConnection(), drug, *chargeGrid->grid(), columns.code, picked.text,
                                             false, patientKey);
    if (found == RequestItemLookUp::Taken) {
        SetLineLocation(*chargeGrid->grid(), row, drug.DrugCode(), gLocationID);
        describeLine(row);
        priceItemLine(row, false);
        chargeGrid->showTotals();
        // The committed cell text is the found drug's code, not what was typed.
        chargeGrid->acceptCommit(drug.DrugCode());
    } else if (found == RequestItemLookUp::NotFound) {
        // Nothing found, a typed code included: the editor keeps the text and takes the focus.
        chargeGrid->focusEditor();
    } else {
        chargeGrid->rejectCommit();
    }
}

void RequestCellEntry::scanItemCode(int row) const {
    const PickedItemCode picked = PickRequestItemCode(*chargeGrid, parent, row, columns.genericMark);
    RequestBarcodeWalk walk;
    walk.parent = parent;
    walk.chargeGrid = chargeGrid;
    walk.codeCol = columns.code;
    walk.barcodeCol = columns.barcode;
    walk.scanFlagCol = columns.scanFlag;
    walk.check = pictures.check;
    walk.wrong = pictures.wrong;
    walk.cancelled = cancelledScan;
    walk.scanRow = scanRow;
    walk.cancelLine = cancelLine;
    // A name or a generic the picker resolved is only compared where a change takes typed codes.
    const bool changeable = !changeOnlyTypedCodes || (!picked.named && !picked.cancelled);
    // Returning false leaves the scanned line as it was; the drug is read again after the look-up
    // because the search has replaced it.
    walk.changeLine = [this, changeable](int line, const QString& scanned) {
        if (!changeable || LookUpRequestItem(SQLConnection(), gComponents.gDrug->Drug(), *chargeGrid->grid(),
                                             columns.code, scanned, true, patientKey) != RequestItemLookUp::Taken)
            return false;
        SetLineLocation(*chargeGrid->grid(), line, gComponents.gDrug->Drug().DrugCode(), gLocationID);
        describeLine(line);
        priceItemLine(line, true);
        chargeGrid->showTotals();
        return true;
    };
    walk.verify(picked.text);
}

void RequestCellEntry::describeLine(int row) const {
    Connection& con = SQLConnection();
    const DrugCatalog::Drug& drug = gComponents.gDrug->Drug();
    FlexGrid& grid = *chargeGrid->grid();
    // The line is posted under its code: it names the item its prices and names describe.
    grid.setTextMatrix(row, columns.code, drug.DrugCode());
    grid.setTextMatrix(row, columns.description, drug.DrugName() + u' ' + drug.Description());
    WriteRequestItemNames(con, grid, row, drug.DrugCode(), RequestGridColumns{});
    // commitIssuedQuantity reads this stock cell back as the stock on hand when a quantity is
    // committed.
    grid.setTextMatrix(row, columns.stock, Text(drug.Invent().StockOnHand));
}

} // namespace qx
