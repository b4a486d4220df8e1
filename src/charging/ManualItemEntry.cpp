/*
 * Drives cell entry on a manual charge grid. lookUp and commit are the entry points: they branch
 * on the grid's current column to the code look-up, the dosage look-up or the typed-quantity
 * check, then accept or reject the ChargeGrid editor's commit. Every step reads and writes the one
 * FlexGrid behind config_.chargeGrid and the session's drug component and picker, and leaves
 * screen-specific work to the config hooks. commitQuantity serves both a typed quantity and a
 * dosage's frequency. Its over-stock prompt can call findSubstitute to swap the line's item.
 * priceChangeOpen gates the dialog that changePrice opens and writes back.
 */
#include "charging/ManualItemEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/LineLocation.h"
#include "components/AppError.h"
#include "components/Connection.h"
#include "components/DoseForms.h"
#include "components/DrugCatalog.h"
#include "components/DrugPicker.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/frmShift.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace qx {

// Throws AppError 91 instead of dereferencing an empty component, so each caller here can use the
// returned reference directly.
DrugCatalog::Drug& CurrentDrug() {
    if (!gComponents.gDrug)
        throw AppError(91, QStringLiteral("prjQuillax"), QStringLiteral("Object variable or With block variable not set"));
    return gComponents.gDrug->Drug();
}

DrugPicker::DrugList& CurrentDrugPicker() {
    if (!gComponents.gDrugList)
        throw AppError(91, QStringLiteral("prjQuillax"), QStringLiteral("Object variable or With block variable not set"));
    return *gComponents.gDrugList;
}

// chargeGrid is dereferenced without a check by every method below, so a config without it cannot
// be used.
ManualItemEntry::ManualItemEntry(ManualItemEntryConfig config) : config_(std::move(config)) {}

FlexGrid& ManualItemEntry::grid() const { return *config_.chargeGrid->grid(); }

// A screen's loadedPatient hook takes precedence over the patient box; either text is trimmed
// before it reaches the item searches.
QString ManualItemEntry::patientKey() const {
    return config_.loadedPatient ? Trim(config_.loadedPatient()) : Trim(config_.patientBox->text());
}

// beforeLookUp runs even when the current column is neither code nor dosage; on such a column ok
// stays false and the commit is rejected.
void ManualItemEntry::lookUp() {
    if (config_.beforeLookUp)
        config_.beforeLookUp();
    const int row = grid().row();
    bool ok = false;
    const int col = grid().col();
    if (col == config_.cols.code) {
        // An empty noPatientText turns this test off; returning here calls neither acceptCommit
        // nor rejectCommit, so the editor stays open while focus moves to the patient box.
        if (!config_.noPatientText.isEmpty() && Trim(config_.patientBox->text()).isEmpty()) {
            MsgBox(config_.noPatientText, vbInformation);
            config_.patientBox->setFocus(Qt::OtherFocusReason);
            return;
        }
        ok = lookUpCode(row);
    } else if (col == config_.cols.dosage) {
        ok = takeDosage(row);
    }
    ChargeGrid& chargeGrid = *config_.chargeGrid;
    const QString text = chargeGrid.editorText();
    // The editor commits its text only when the look-up succeeded and left something in it; the
    // editor is cleared only after acceptCommit has taken that text.
    if (!text.isEmpty() && ok) {
        chargeGrid.acceptCommit(text);
        chargeGrid.setEditorText(QString());
        return;
    }
    chargeGrid.rejectCommit();
}

// The code column: true when the line was filled with the found item.
bool ManualItemEntry::lookUpCode(int row) {
    ItemCodeRequest request;
    request.typed = config_.chargeGrid->editorText();
    request.grid = &grid();
    request.codeCol = config_.cols.code;
    request.parent = config_.window;
    request.chooseLocation = gPharmaSwitches.IsKelvarHospital();
    const bool drugsOrCsr = config_.pickDrugsOrCsr;
    // drugsOrCsr is captured by value, so the picker callback does not read config_; a generic
    // listing opens unfiltered, otherwise the typed text and current location filter it.
    request.pick = [drugsOrCsr](const QString& typed) {
        DrugPicker::DrugList& picker = CurrentDrugPicker();
        if (drugsOrCsr)
            picker.setDrugsOrCsr(true);
        return gDrugListByGeneric ? picker.ShowList() : picker.ShowList(typed, std::nullopt, gLocationID);
    };
    request.byGeneric = gDrugListByGeneric;
    request.location = gLocationID;
    request.patientKey = patientKey();
    const ItemCodeOutcome outcome = ResolveItemCode(SQLConnection(), CurrentDrug(), request);
    // The resolved code is written back whatever the result, so a picked code stays visible even
    // when the line refuses it.
    config_.chargeGrid->setEditorText(outcome.code);
    if (outcome.result == ItemCodeResult::Duplicate) {
        MsgBox(config_.refusal.duplicate, vbExclamation);
        return false;
    }
    if (outcome.result != ItemCodeResult::Found)
        return false;  // an unknown code is left in the editor without a word
    // Only a line the screen's itemFound hook accepts gets its location recorded.
    if (!config_.itemFound(row))
        return false;
    SetLineLocation(grid(), row, CurrentDrug().DrugCode(), outcome.location);
    return true;
}

// The dosage column: true when a dosage was taken. Its frequency goes through the quantity check,
// so a quantity the check refuses is never left in the line.
bool ManualItemEntry::takeDosage(int row) {
    ChargeGrid& chargeGrid = *config_.chargeGrid;
    // gDosage is dereferenced unchecked. The typed text is tried first; only if it is refused is
    // the dosage list shown and its pick tried, and a cancelled list leaves an empty editor, which
    // returns false.
    DoseForms::Dosage& dosage = *gComponents.gDosage;
    bool accepted = dosage.GetInfo(chargeGrid.editorText());
    if (!accepted) {
        chargeGrid.setEditorText(gComponents.gDosageList->ShowList());
        accepted = dosage.GetInfo(chargeGrid.editorText());
    }
    if (!accepted || chargeGrid.editorText().isEmpty())
        return false;
    if (gShowColorAntibioticClass) {
        // The colour text is converted with toUInt into a colour value; an empty answer leaves the
        // line uncoloured.
        const QString color = GetAntibioticClassColor(SQLConnection(), grid().textMatrix(row, config_.cols.code));
        if (!color.isEmpty()) {
            // Colouring cells is no entering of them: the editor stays where it is.
            const QSignalBlocker quiet(&grid());
            // With antibioticColorCols {2, 5} the cursor visits column 2, then 5, and is put back
            // on the dosage column. The later editor write and commit then land on the dosage
            // cell.
            for (int col : config_.antibioticColorCols) {
                grid().setCol(col);
                grid().setCellFontBold(true);
                grid().setCellForeColor(static_cast<ColorValue>(color.toUInt()));
            }
            grid().setCol(config_.cols.dosage);
        }
    }
    // The editor takes the dosage's ID rather than what was typed, so the commit writes the ID.
    chargeGrid.setEditorText(dosage.DosageID());
    // A quantity the pharmacist typed stays whatever the dosage; only an empty one, or one an
    // earlier dosage filled, takes the frequency.
    const QString quantity = Trim(grid().textMatrix(row, config_.cols.quantity));
    // Quantity "10" with no filled marker is kept as typed. Quantity "3" when the marker also
    // reads "3" takes the new frequency, as does an empty or zero quantity, since Val gives 0.
    if (Val(quantity) != 0 && quantity != DosageFilledQuantity(grid(), row))
        return true;
    QString logChoice;
    const QString frequency = Text(dosage.Frequency());
    // The frequency meets the same prompts as a typed quantity. The over-stock choice is written
    // only on Commit, and dosageQuantity hears either outcome.
    const bool committed = commitQuantity(row, frequency, logChoice) == QuantityVerdict::Commit;
    if (committed)
        grid().setTextMatrix(row, config_.cols.overStockChoice, logChoice);
    config_.dosageQuantity(row, frequency, committed);
    // The marker records the committed cell text, which quantityTaken may have written. Otherwise
    // it is cleared, so any non-zero quantity then in the cell counts as typed at the next dosage.
    SetDosageFilledQuantity(grid(), row, committed ? Trim(grid().textMatrix(row, config_.cols.quantity)) : QString());
    // True even when the frequency was refused, because the dosage itself was taken.
    return true;
}

void ManualItemEntry::commit() {
    ChargeGrid& chargeGrid = *config_.chargeGrid;
    const int row = grid().row();
    const int col = grid().col();
    // Columns outside typedCols commit through the look-up instead.
    if (!config_.typedCols.contains(col)) {
        lookUp();
        return;
    }
    const QString text = chargeGrid.editorText();
    QString logChoice;
    bool accepted = true;
    if (col == config_.cols.quantity) {
        const QuantityVerdict verdict = commitQuantity(row, text, logChoice);
        // The checks that stop before any prompt leave the line as it was, its over-stock choice included.
        if (verdict == QuantityVerdict::Invalid || verdict == QuantityVerdict::Refused) {
            chargeGrid.rejectCommit();
            return;
        }
        accepted = verdict == QuantityVerdict::Commit;
    }
    // Any typed column writes this cell; outside the quantity column logChoice is empty, so the
    // over-stock choice is cleared.
    grid().setTextMatrix(row, config_.cols.overStockChoice, logChoice);
    // Clearing the marker makes a committed typed quantity survive later dosages: it is non-zero
    // and differs from the empty marker.
    if (accepted && col == config_.cols.quantity)
        SetDosageFilledQuantity(grid(), row, QString());
    if (!accepted)
        chargeGrid.rejectCommit();
    else if (col == config_.cols.quantity && config_.quantityWrittenByScreen)
        chargeGrid.acceptCommit();
    else
        chargeGrid.acceptCommit(text);
}

QuantityVerdict ManualItemEntry::commitQuantity(int row, const QString& typed, QString& logChoice) {
    QuantityCommitRequest request;
    request.parent = config_.window;
    request.typed = typed;
    request.stockOnHand = Val(grid().textMatrix(row, config_.cols.stock));
    // Over-stock refusal needs gAllowZeroOnHand; with overStockRefusedOnlyAtQVH it applies only at
    // site QVH.
    request.refuseOverStock =
        gAllowZeroOnHand && (!config_.overStockRefusedOnlyAtQVH || gSiteCode == QLatin1String("QVH"));
    request.wholeOnly = config_.wholeQuantities;
    request.leadingNumber = config_.leadingNumberQuantities;
    request.askLargeAfterAnyAnswer = config_.askLargeAfterAnyAnswer;
    request.substituteEndsEntry = config_.substituteEndsEntry;
    request.overStockRefusal = QStringLiteral(
        "Stock is not available to fill Prescription. Please enter quantity not greater than the stock onhand.");
    request.overStockRefusalTitle = QStringLiteral("MESSAGE");
    // These lambdas capture row and this by reference, so they are valid only while this call
    // runs.
    request.findSubstitute = [&] { return findSubstitute(row); };
    request.askLargeQuantity = true;
    request.description = [&] { return grid().textMatrix(row, config_.cols.description); };
    request.unitPrice = [&] { return Val(grid().textMatrix(row, config_.cols.unitPrice)); };
    const QuantityCommitOutcome outcome = CommitQuantity(request);
    logChoice = outcome.logChoice;
    // quantityTaken runs only for Commit, so a refused or cancelled quantity never reaches the
    // screen.
    if (outcome.verdict == QuantityVerdict::Commit)
        config_.quantityTaken(row, outcome.quantity);
    return outcome.verdict;
}

// The over-stock prompt's substitute: true when the quantity is still to be committed.
bool ManualItemEntry::findSubstitute(int row) {
    QString code = CurrentDrugPicker().ShowList();
    // A cancelled picker returns an empty code, and the quantity is then not committed.
    if (code.isEmpty())
        return false;
    Connection& con = SQLConnection();
    // A generic picker answers a generic: the line takes its first item, as on the code column.
    if (gDrugListByGeneric)
        code = GetItemIDByGeneric(con, Trim(code));
    // The location is read before the search so that the same value goes to SearchItemAt and
    // SetLineLocation.
    const QString location = gLocationID;
    if (!SearchItemAt(con, CurrentDrug(), code, location, patientKey())) {
        config_.substituteNotFound();
        return false;
    }
    if (!AcceptSubstitute(CurrentDrug(), grid(), config_.cols.code, 1, config_.refusal))
        return false;
    const QString picked = Trim(CurrentDrug().DrugCode());
    config_.substituteFound(row);
    // A substitute the screen refused (a restricted item) leaves the line its own item and place.
    if (Trim(grid().textMatrix(row, config_.cols.code)).compare(picked, Qt::CaseInsensitive) != 0)
        return false;
    SetLineLocation(grid(), row, picked, location);
    return true;
}

bool ManualItemEntry::priceChangeOpen(int row) const {
    // At JAWKC only item 14004 is re-priced here; the hospital's own setting stays as it is for
    // every other screen.
    const bool allowed = gSiteCode == QLatin1String("JAWKC")
                             ? grid().textMatrix(row, config_.cols.code) == QLatin1String("14004")
                             : gAllowPriceChange;
    return allowed && grid().col() == config_.cols.amount && !config_.chargeGrid->isBlankRow(row);
}

void ManualItemEntry::changePrice(int row, const LinePrice& line) {
    const std::optional<LinePrice> changed = AskPriceChange(config_.window, line);
    // An empty optional means the dialog was not proceeded with, and nothing is written.
    if (!changed)
        return;
    // Both cells take two decimals, so 1234.5 is written as "1234.50"; linePriced is optional and
    // is skipped when unset.
    grid().setTextMatrix(row, config_.cols.amount, Format(changed->totalAmount, QStringLiteral("#######0.00")));
    grid().setTextMatrix(row, config_.cols.unitPrice, Format(changed->itemPrice, QStringLiteral("#######0.00")));
    if (config_.linePriced)
        config_.linePriced(row);
}

} // namespace qx
