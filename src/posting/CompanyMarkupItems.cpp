// Company-medicine screens: the item and quantity steps both screens share around the shared
// item entry; each screen prices its own lines.
#include "posting/CompanyMarkupScreen.h"

#include "charging/ChargeGrid.h"
#include "charging/CompanyMarkupPrice.h"
#include "components/DrugCatalog.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"

#include <QLineEdit>

namespace qx {

namespace {
// An item typed in and a substitute are refused in the same words.
void tellMarkupInactive() { MsgBox(QStringLiteral("Drug was set to inactive."), vbInformation, QStringLiteral("MESSAGE")); }
} // namespace

// Builds the shared item entry's configuration for this screen: the grid columns it fills, its
// behaviour flags and callbacks back into this screen. The callbacks capture this, so the
// configuration must not outlive the screen.
ManualItemEntryConfig CompanyMarkupScreen::markupItemEntryConfig(QLineEdit* patientBox, int overStockChoiceCol) {
    ManualItemEntryConfig c;
    c.window = this;
    c.chargeGrid = chargeGrid_;
    c.patientBox = patientBox;
    c.loadedPatient = [this] { return loadedPatientKey(); };
    c.cols = {.code = colCode, .description = colDescription, .dosage = colDosage, .quantity = colQuantity,
              .stock = colStock, .amount = colAmount, .unitPrice = colUnitPrice, .overStockChoice = overStockChoiceCol};
    // Only the quantity and remarks cells take typed input.
    c.typedCols = {colQuantity, colRemarks};
    c.quantityWrittenByScreen = true;
    c.wholeQuantities = false;
    c.leadingNumberQuantities = true;
    c.overStockRefusedOnlyAtQVH = true;
    c.itemFound = [this](int row) { return takeFoundItem(row); };
    c.quantityTaken = [this](int row, double quantity) { quantityTaken(row, quantity); };
    // Dosage quantities are ignored on this screen.
    c.dosageQuantity = [](int, const QString&, bool) {};
    c.substituteNotFound = [] { MsgBox(QStringLiteral("Drug code not found!"), vbExclamation); };
    c.refusal.inactive = tellMarkupInactive;
    // A substitute fills code, description and stock from the current drug, is priced under its
    // own code, and records the mark-up its line was priced at.
    c.substituteFound = [this](int row) {
        const DrugCatalog::Drug& drug = CurrentDrug();
        flexMSEntry->setTextMatrix(row, colCode, drug.DrugCode());
        flexMSEntry->setTextMatrix(row, colDescription, drug.DrugName() + QStringLiteral(" ") + drug.Description());
        flexMSEntry->setTextMatrix(row, colStock, Text(drug.Invent().StockOnHand));
        priceFoundItem(row, drug.DrugCode());
        linesMarkUp_ = markUp();
    };
    return c;
}

// Refuses inactive drugs (any non-zero status). When gAllowZeroOnHand is set, it also refuses
// drugs with no stock, clearing the description it has just written. A taken item is priced under
// the trimmed code in the grid's editor, and the mark-up in effect is recorded.
bool CompanyMarkupScreen::takeFoundItem(int row) {
    const DrugCatalog::Drug& drug = CurrentDrug();
    if (drug.Status() != 0) {
        tellMarkupInactive();
        return false;
    }
    flexMSEntry->setTextMatrix(row, colDescription, drug.DrugName() + QStringLiteral(" ") + drug.Description());
    if (gAllowZeroOnHand && drug.Invent().StockOnHand <= 0) {
        MsgBox(drug.DrugName() + QStringLiteral(" has no stocks left. The system can't process the specified item."),
               vbInformation);
        flexMSEntry->setTextMatrix(row, colDescription, QString());
        return false;
    }
    flexMSEntry->setTextMatrix(row, colStock, Text(drug.Invent().StockOnHand));
    priceFoundItem(row, Trim(chargeGrid_->editorText()));
    linesMarkUp_ = markUp();
    return true;
}

// With no lines in the grid, the recorded mark-up is forgotten, so any value passes. Nothing needs
// asking when no mark-up is recorded, the box is unreadable or the value is unchanged. Otherwise
// takePatient gets the old and new values as text. On acceptance the recorded mark-up is cleared;
// on refusal the box goes back to the old value and false is returned.
bool CompanyMarkupScreen::takeMarkUp() {
    double typed = 0;
    if (!chargeGrid_->hasEntries())
        linesMarkUp_.reset();
    // An unreadable mark-up prices nothing: the item entry refuses it when it is needed.
    if (!linesMarkUp_ || !ReadMarkUp(txtMarkUp->text(), typed) || typed == *linesMarkUp_)
        return true;
    if (takePatient(Text(*linesMarkUp_), Text(typed))) {
        linesMarkUp_.reset();
        return true;
    }
    txtMarkUp->setText(Text(*linesMarkUp_));
    return false;
}

// An unreadable mark-up is told and the box focused, so the user can type it.
bool CompanyMarkupScreen::markUpGiven() {
    double percent = 0;
    if (ReadMarkUp(txtMarkUp->text(), percent))
        return true;
    MsgBox(QStringLiteral("Please enter the mark-up percentage."), vbInformation, QStringLiteral("MARK-UP"));
    txtMarkUp->setFocus(Qt::OtherFocusReason);
    return false;
}

// Gives 0 when the box cannot be read, since percent keeps its starting value.
double CompanyMarkupScreen::markUp() const {
    double percent = 0;
    ReadMarkUp(txtMarkUp->text(), percent);
    return percent;
}

// Runs inside eventHandler under the named handler; the look-up starts only once a mark-up can be
// read, and the commit below does the same.
void CompanyMarkupScreen::runItemLookUp() {
    eventHandler(module_, QStringLiteral("cmdEntry_Click"), [&] {
        if (markUpGiven())
            itemEntry_->lookUp();
    });
}

void CompanyMarkupScreen::runItemCommit() {
    eventHandler(module_, QStringLiteral("txtEntry_DblClick"), [&] {
        if (markUpGiven())
            itemEntry_->commit();
    });
}

} // namespace qx
