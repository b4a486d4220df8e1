// frmEntry: item entry on the grid — the code look-up, the dosage, the quantity and remarks
// commit, the cash-basis restriction and the price change of a line.
#include "posting/frmEntry.h"

#include "charging/ChargeGrid.h"
#include "charging/ManualItemEntry.h"
#include "charging/PriceLookups.h"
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
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/frmShift.h"

#include <QLabel>
#include <QLineEdit>

namespace qx {

namespace {
// Module name passed with each handler's own name in every eventHandler call below.
const QString kItemEntryModule = QStringLiteral("frmEntry");
// Amounts from the unit price or the fixed charge use this pattern; the HMO and VA prices in
// writeQuantity use the wider "######0.00".
const QString kAmountPattern = QStringLiteral("###0.00");
const QString kEntryPriceLocation = QStringLiteral("20");

// A cell that holds a number as a whole (blanks around it allowed).
bool entryCellIsNumber(const QString& text) { return IsNumeric(text); }

// An item typed in and a substitute are refused in the same words.
void tellEntryInactive() {
    MsgBox(QStringLiteral("Drug is inactive. Change Item Status in Inventory Master file."), vbInformation,
           QStringLiteral("Quillax"));
}
} // namespace

// Wires the shared ManualItemEntry to this screen. Its callbacks call back into the screen, and
// loadedPatient reports shownAdmission_, the admission in the banner, rather than whatever is
// typed in the patient box.
ManualItemEntryConfig frmEntry::itemEntryConfig() {
    ManualItemEntryConfig c;
    c.window = this;
    c.chargeGrid = chargeGrid_;
    c.patientBox = txtFind;
    c.loadedPatient = [this] { return shownAdmission_; };
    c.noPatientText = QStringLiteral("Please enter Patient's ID Number.");
    c.cols = {.code = colCode, .description = colDescription, .dosage = colDosage, .quantity = colQuantity,
              .stock = colStock, .amount = colAmount, .unitPrice = colUnitPrice, .overStockChoice = colOverStockChoice};
    // The commit takes the typed text as entered on these columns; on any other column it runs the
    // look-up.
    c.typedCols = {colQuantity, colRemarks};
    c.quantityWrittenByScreen = true;
    c.antibioticColorCols = {colCode};
    c.pickDrugsOrCsr = true;
    // Points the global gLocationID at the e-cart location before each look-up while
    // useECartLocation_ is set; nothing here points it back.
    c.beforeLookUp = [this] {
        if (useECartLocation_)
            gLocationID = gECartLocationID;
    };
    // Checks run in order and the first failure refuses the item. First comes the cash-basis
    // restriction, which tells the user itself. Then a non-zero Status counts as inactive. Last is
    // DisplayItem2, which may refuse for lack of stock.
    c.itemFound = [this](int) {
        if (!ProceedCharge())
            return false;
        if (CurrentDrug().Status() != 0) {
            tellEntryInactive();
            return false;
        }
        return DisplayItem2();
    };
    c.quantityTaken = [this](int row, double quantity) { writeQuantity(row, quantity); };
    // An uncommitted dosage change empties the line's quantity, so the quantity has to be entered
    // again; a committed one leaves it.
    c.dosageQuantity = [this](int row, const QString&, bool committed) {
        if (committed)
            return;
        grdItemList->setTextMatrix(row, colQuantity, QString());
    };
    c.substituteNotFound = [] { MsgBox(QStringLiteral("Drug code not found!"), vbExclamation); };
    c.refusal.inactive = tellEntryInactive;
    // The grid row is set first because DisplayItem fills the current line; a substitute refused
    // by ProceedCharge leaves the line as it was.
    c.substituteFound = [this](int row) {
        if (ProceedCharge()) {
            grdItemList->setRow(row);
            DisplayItem();
        }
    };
    return c;
}

void frmEntry::cmdEntry_Click() {
    eventHandler(kItemEntryModule, QStringLiteral("cmdEntry_Click"), [&] { itemEntry_->lookUp(); });
}

void frmEntry::txtEntry_DblClick() {
    eventHandler(kItemEntryModule, QStringLiteral("txtEntry_DblClick"), [&] { itemEntry_->commit(); });
}

// Later rules override earlier ones: unit price times quantity, then the fixed charge when
// non-zero, then the HMO price, then the VA price. Example: unit price 12.50 and quantity 4 give
// "50.00"; a fixed charge of 10 makes it "40.00". The quantity cell shows no decimals, while each
// amount uses the quantity as given.
void frmEntry::writeQuantity(int row, double quantity) {
    Connection& con = SQLConnection();
    const auto number = [&](int col) { return Val(grdItemList->textMatrix(row, col)); };
    const QString code = grdItemList->textMatrix(row, colCode);
    const QString admission = shownAdmission_;
    grdItemList->setTextMatrix(row, colQuantity, Format(quantity, QStringLiteral("########0")));
    QString amount = Format(number(colUnitPrice) * quantity, kAmountPattern);
    if (number(colFixedCharge) != 0)
        amount = Format(number(colFixedCharge) * quantity, kAmountPattern);
    if (gInvSwitchHMOMarkupPrice && GetHMOClass(con, admission) == QLatin1String("HMO"))
        amount = Format(GetHMOPrice(con, code, admission, kEntryPriceLocation) * quantity,
                        QStringLiteral("######0.00"));
    if (gInvSwitchVAPrice && IsVAPatient(con, admission))
        amount = Format(GetVAPrice(con, admission, code, kEntryPriceLocation) * quantity, QStringLiteral("######0.00"));
    grdItemList->setTextMatrix(row, colAmount, amount);
}

// Refuses only when all three hold: the account takes restricted items only, the item data has the
// unrestricted column, and the current drug is not flagged unrestricted.
bool frmEntry::ProceedCharge() {
    bool allowed = true;
    eventHandler(kItemEntryModule, QStringLiteral("ProceedCharge"), [&] {
        const DrugCatalog::Drug& drug = CurrentDrug();
        if (restrictedItemsOnly_ && hasUnrestrictedColumn_ && !drug.Unrestricted()) {
            MsgBox(QStringLiteral("Charging ") + drug.DrugName() + QStringLiteral(" (") + drug.DrugCode() +
                       QStringLiteral(") is restricted for cash-basis patients."),
                   vbExclamation);
            allowed = false;
        }
    });
    return allowed;
}

// Opens the price-change dialog only when itemEntry_ allows it for the row and each quantity and
// price cell is numeric; otherwise the double click does nothing.
void frmEntry::grdItemList_DblClick() {
    eventHandler(kItemEntryModule, QStringLiteral("grdItemList_DblClick"), [&] {
        const int row = grdItemList->row();
        const auto cell = [&](int col) { return grdItemList->textMatrix(row, col); };
        if (!itemEntry_->priceChangeOpen(row))
            return;
        // Only a line whose quantity and prices are numbers can be handed to the dialog.
        for (int col : {colQuantity, colUnitPrice, colReferencePrice, colAmount})
            if (!entryCellIsNumber(cell(col)))
                return;
        const double quantity = CDbl(cell(colQuantity));
        // A quantity outside -32768 to 32767 leaves quietly, so only that range reaches CInt for
        // line.quantity.
        if (quantity < -32768 || quantity > 32767)
            return;
        LinePrice line;
        line.description = cell(colDescription);
        line.quantity = CInt(quantity);
        // The dialog receives the reference price as the item's price and the line's current unit
        // price as the new price.
        line.itemPrice = CDbl(cell(colReferencePrice));
        line.newItemPrice = CDbl(cell(colUnitPrice));
        line.totalAmount = CDbl(cell(colAmount));
        itemEntry_->changePrice(row, line);
    });
}

} // namespace qx
