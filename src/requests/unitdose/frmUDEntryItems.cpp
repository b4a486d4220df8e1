// frmUDEntry: the look-ups behind the editor's "..." button and the commit of an edited cell. An
// item here is priced at the dispensing location's in-patient selling price and nothing else.
#include "requests/unitdose/frmUDEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/ItemEntry.h"
#include "charging/LineLocation.h"
#include "charging/ManualItemEntry.h"
#include "components/DoseForms.h"
#include "components/DrugCatalog.h"
#include "components/DrugPicker.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/frmShift.h"

#include <QLabel>

namespace qx {

namespace {
const QString kUDItemsModule = QStringLiteral("frmUDEntry");
const QString kUDAmountFormat = QStringLiteral("######.00");

// An item typed in and a substitute are refused in the same words.
LineItemRefusal udRefusal() {
    // A fresh refusal is built on each call and only its inactive action is replaced, so the
    // duplicate text that lookUpCode shows is the one LineItemRefusal starts with.
    LineItemRefusal refusal;
    refusal.inactive = [] { MsgBox(QStringLiteral("Drug was set to inactive."), vbInformation, QStringLiteral("MESSAGE")); };
    return refusal;
}
} // namespace

// Runs the look-up for the editor's column, then settles the pending commit. An empty editor is
// rejected as it stands. An accepted look-up commits the resolved text and empties the editor.
// Anything else puts back the text typed before the look-up and rejects.
void frmUDEntry::cmdEntry_Click() {
    eventHandler(kUDItemsModule, QStringLiteral("cmdEntry_Click"), [&] {
        const int row = flexMSEntry->row();
        const int col = flexMSEntry->col();
        // Kept so that a refused look-up can restore exactly what the user had typed.
        const QString oldText = chargeGrid_->editorText();
        bool accepted = false;
        // Only the code and dosage columns have a look-up. In any other column accepted stays
        // false, so a non-empty editor is restored and rejected.
        if (col == kColCode)
            accepted = lookUpCode(row);
        else if (col == kColDosage)
            accepted = lookUpDosage(row);
        // Read again after the look-up, because both look-ups overwrite the editor with the
        // resolved code or dosage id.
        const QString text = chargeGrid_->editorText();
        if (text.isEmpty()) {
            chargeGrid_->rejectCommit();  // a cancelled picker leaves the editor waiting, empty
        } else if (accepted) {
            chargeGrid_->acceptCommit(text);
            chargeGrid_->setEditorText(QString());
        } else {
            chargeGrid_->setEditorText(oldText);
            chargeGrid_->rejectCommit();
        }
    });
}

// Resolves the typed code at gLocationID and writes the resolved code back into the editor
// whatever the result. The row's location, description, stock and in-patient price are filled only
// for a found drug whose status is 0.
bool frmUDEntry::lookUpCode(int row) {
    DrugCatalog::Drug& drug = CurrentDrug();
    ItemCodeRequest request;
    request.typed = chargeGrid_->editorText();
    request.grid = flexMSEntry;
    request.codeCol = kColCode;
    request.firstRow = 1;
    request.parent = this;
    request.pick = [](const QString& typed) { return CurrentDrugPicker().ShowList(typed, std::nullopt, gLocationID); };
    request.location = gLocationID;
    // Slot 7 holds the admission number, which loadHeader writes with a leading blank; hence the
    // Trim.
    request.patientKey = Trim(lblPatInfo[7]->text());
    const ItemCodeOutcome outcome = ResolveItemCode(SQLConnection(), drug, request);
    chargeGrid_->setEditorText(outcome.code);
    switch (outcome.result) {
    case ItemCodeResult::Duplicate:
        MsgBox(udRefusal().duplicate, vbExclamation);
        return false;
    case ItemCodeResult::NotFound:
        // A not-found result is reported only when a code came back; an empty code after a
        // cancelled picker stays silent.
        if (!outcome.code.isEmpty())
            MsgBox(QStringLiteral("Drug code not found."), vbInformation);
        return false;
    case ItemCodeResult::Empty:
        return false;
    case ItemCodeResult::Found:
        break;
    }
    // Only status 0 passes. Any other status is refused after the code was put in the editor, so
    // cmdEntry_Click then restores the old text.
    if (drug.Status() != 0) {
        udRefusal().inactive();
        return false;
    }
    SetLineLocation(*flexMSEntry, row, outcome.code, outcome.location);
    flexMSEntry->setTextMatrix(row, kColDescription, drug.DrugName() + QStringLiteral(" ") + drug.Description());
    flexMSEntry->setTextMatrix(row, kColStock, Text(drug.Invent().StockOnHand));
    flexMSEntry->setTextMatrix(row, kColUnitPrice, Text(drug.Invent().SellingPriceIn));
    // The amount is recomputed only when the row already has a positive issued quantity. For
    // example, price 12.50 and quantity 4 write 50.00. A row without a quantity keeps its amount
    // until the quantity is committed.
    const double quantity = Val(flexMSEntry->textMatrix(row, kColIssued));
    if (quantity > 0) {
        flexMSEntry->setTextMatrix(row, kColAmount, Format(drug.Invent().SellingPriceIn * quantity, kUDAmountFormat));
        chargeGrid_->showTotals();
    }
    return true;
}

// Tries the typed text as a dosage first and opens the dosage list only when it is unknown. A
// second failure, such as a cancelled or unknown pick, refuses the commit.
bool frmUDEntry::lookUpDosage(int row) {
    DoseForms::Dosage& dosage = *gComponents.gDosage;
    if (!dosage.GetInfo(chargeGrid_->editorText())) {
        chargeGrid_->setEditorText(gComponents.gDosageList->ShowList());
        if (!dosage.GetInfo(chargeGrid_->editorText()))
            return false;
    }
    // The editor is normalised to the dosage's own id, and the requested column takes that
    // dosage's frequency.
    chargeGrid_->setEditorText(dosage.DosageID());
    flexMSEntry->setTextMatrix(row, kColRequested, Text(dosage.Frequency()));
    return true;
}

// Codes and dosages go to the look-up. Amount and remarks commit the typed text as is. Only the
// issued column runs the quantity checks and recomputes the amount.
void frmUDEntry::txtEntry_DblClick() {
    eventHandler(kUDItemsModule, QStringLiteral("txtEntry_DblClick"), [&] {
        const int row = flexMSEntry->row();
        const int col = flexMSEntry->col();
        if (col != kColIssued && col != kColAmount && col != kColRemarks) {
            cmdEntry_Click();
            return;
        }
        const QString typed = chargeGrid_->editorText();
        if (col == kColIssued) {
            QuantityCommitRequest request;
            request.parent = this;
            request.typed = typed;
            // The quantity is checked against whatever the row's stock cell shows, as written by
            // the last look-up, substitute or list load.
            request.stockOnHand = Val(flexMSEntry->textMatrix(row, kColStock));
            request.wholeOnly = false;
            request.refuseNonPositive = false;
            request.leadingNumber = true;
            // If the quantity checks ask for a substitute, findSubstitute replaces the row's drug
            // before the quantity can be committed.
            request.findSubstitute = [this, row] { return findSubstitute(row); };
            request.askLargeQuantity = true;
            request.askLargeAfterAnyAnswer = true;
            request.description = [this, row] { return flexMSEntry->textMatrix(row, kColDescription); };
            request.unitPrice = [this, row] { return Val(flexMSEntry->textMatrix(row, kColUnitPrice)); };
            const QuantityCommitOutcome outcome = CommitQuantity(request);
            // Any verdict but Commit rejects the edit and leaves the row's amount as it was.
            if (outcome.verdict != QuantityVerdict::Commit) {
                chargeGrid_->rejectCommit();
                return;
            }
            // The price is read only after CommitQuantity, because a substitute picked during it
            // has rewritten the unit price cell.
            const double price = Val(flexMSEntry->textMatrix(row, kColUnitPrice));
            flexMSEntry->setTextMatrix(row, kColAmount, Format(price * outcome.quantity, kUDAmountFormat));
            chargeGrid_->showTotals();
        }
        // The cell keeps the typed text, not outcome.quantity; the parsed quantity only feeds the
        // amount above.
        chargeGrid_->acceptCommit(typed);
    });
}

// Lets the user pick any drug. If the drug is found at gLocationID and accepted, the row's code,
// location, description, stock and in-patient price are rewritten. The amount is left for
// txtEntry_DblClick to recompute with the new price.
bool frmUDEntry::findSubstitute(int row) {
    const QString code = CurrentDrugPicker().ShowList();
    if (Trim(code).isEmpty())
        return false;
    DrugCatalog::Drug& drug = CurrentDrug();
    const QString location = gLocationID;
    if (!SearchItemAt(SQLConnection(), drug, code, location, Trim(lblPatInfo[7]->text()))) {
        MsgBox(QStringLiteral("Drug not found!"), vbInformation);
        return false;
    }
    // Checked against the code column from row 1 down, with the same refusal texts as a typed
    // code.
    if (!AcceptSubstitute(drug, *flexMSEntry, kColCode, 1, udRefusal()))
        return false;
    flexMSEntry->setTextMatrix(row, kColCode, drug.DrugCode());
    SetLineLocation(*flexMSEntry, row, drug.DrugCode(), location);
    flexMSEntry->setTextMatrix(row, kColDescription, drug.DrugName() + QStringLiteral(" ") + drug.Description());
    flexMSEntry->setTextMatrix(row, kColStock, Text(drug.Invent().StockOnHand));
    flexMSEntry->setTextMatrix(row, kColUnitPrice, Text(drug.Invent().SellingPriceIn));
    return true;
}

} // namespace qx
