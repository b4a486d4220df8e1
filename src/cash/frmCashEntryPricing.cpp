// Item entry and row pricing of the assessment window: the code look-up, the commit of the cell
// editor, the price change of a line and the cash form of the unit-price rule.
#include "cash/frmCashEntry.h"

#include "charging/CashMoney.h"
#include "charging/ChargeGrid.h"
#include "charging/ItemEntry.h"
#include "charging/PriceLookups.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/DrugPicker.h"
#include "components/Locations.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/TypedValues.h"
#include "platform/Values.h"
#include "shell/GridHelpers.h"
#include "shell/HospitalSettings.h"
#include "shell/ItemLookups.h"
#include "shell/PatientChecks.h"
#include "shell/Session.h"
#include "shell/Switches.h"
#include "shell/clsAssessInfo.h"
#include "shell/frmShift.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace qx {

namespace {
const QString kCashPricingModule = QStringLiteral("frmCashEntry");

// Background colours for a newly filled line; SetRow tries them in the order MDRP flag, fixed
// price, VAT-exempt flag, and the first that matches wins.
constexpr ColorValue kMDRPColor = 0xFF80FFu;
constexpr ColorValue kFixedPriceColor = 0xC0FFC0u;
constexpr ColorValue kVATExemptColor = 0xFFC0C0u;

// Returns the drug record that the look-ups fill. It throws error 91 when the component is not
// set, so the handlers wrapping every caller get an error to report instead of a null pointer.
DrugCatalog::Drug& cashDrug() {
    if (!gComponents.gDrug)
        throw AppError(91, QStringLiteral("prjQuillax"), QStringLiteral("Object variable or With block variable not set"));
    return gComponents.gDrug->Drug();
}

// The picker that goes with cashDrug, with the same error 91 when it is not set.
DrugPicker::DrugList& cashDrugPicker() {
    if (!gComponents.gDrugList)
        throw AppError(91, QStringLiteral("prjQuillax"), QStringLiteral("Object variable or With block variable not set"));
    return *gComponents.gDrugList;
}

// An item typed in and a substitute are refused in the same words.
LineItemRefusal cashRefusal() {
    // The inactive callback reads cashDrug() only when it is invoked, so it names whichever drug
    // the last look-up loaded, not the one current when the refusal was built.
    LineItemRefusal refusal;
    refusal.duplicate = QStringLiteral("The same item was already requested");
    refusal.inactive = [] {
        const DrugCatalog::Drug& drug = cashDrug();
        ShowInfo(drug.DrugName() + u' ' + drug.Description() + QStringLiteral(" was set to inactive."));
    };
    return refusal;
}
} // namespace

void frmCashEntry::cmdEntry_Click() {
    // The look-up runs inside eventHandler, which receives the module and handler names.
    eventHandler(kCashPricingModule, QStringLiteral("cmdEntry_Click"), [&] { lookUpItem(); });
}

// Acts only on the code column; in any other column it falls through to the final reject. A code
// is committed only when takeFoundItem reports the row filled. Duplicate, not found and empty
// outcomes leave taken false, so the open editor is discarded.
void frmCashEntry::lookUpItem() {
    bool taken = false;
    QString text = chargeGrid_->editorText();
    if (grdItemList->col() == colCode) {
        // A registered in- or out-patient needs an ID before any look-up, because the resolver is
        // keyed by it. Returning here leaves the editor open with its text for the user to retry.
        if ((chkOutPatient->isChecked() || chkInPatient->isChecked()) && Trim(txtIdNumber->text()).isEmpty()) {
            ShowInfo(QStringLiteral("Please enter patient's ID number."));
            txtIdNumber->setFocus(Qt::OtherFocusReason);
            return;
        }
        ItemCodeRequest request;
        request.typed = text;
        request.grid = grdItemList;
        request.codeCol = colCode;
        request.parent = this;
        // With gDrugListByGeneric set the picker opens unfiltered; otherwise it opens filtered by
        // the typed text.
        request.pick = [](const QString& typed) {
            return gDrugListByGeneric ? cashDrugPicker().ShowList() : cashDrugPicker().ShowList(typed);
        };
        request.byGeneric = gDrugListByGeneric;
        request.location = gLocationID;
        request.patientKey = Trim(txtIdNumber->text());
        // The resolved code can differ from what was typed, for example when it is chosen in the
        // picker. It is written back to the editor because SetRow hands the editor text to SetRow2
        // as the line's code.
        const ItemCodeOutcome outcome = ResolveItemCode(SQLConnection(), cashDrug(), request);
        text = outcome.code;
        chargeGrid_->setEditorText(text);
        switch (outcome.result) {
        case ItemCodeResult::Duplicate:
            MsgBox(cashRefusal().duplicate, vbExclamation);
            break;
        case ItemCodeResult::NotFound:
            ShowInfo(QStringLiteral("Item code not found."));
            chargeGrid_->rejectCommit();
            break;
        case ItemCodeResult::Found:
            taken = takeFoundItem();
            break;
        case ItemCodeResult::Empty:
            break;
        }
    }
    // Both conditions are needed: a found item whose row could not be filled must not be
    // committed, and an empty code is never committed.
    if (!text.isEmpty() && taken) {
        chargeGrid_->acceptCommit(text);
        chargeGrid_->setEditorText(QString());
        return;
    }
    // Any outcome that did not commit closes an editor that is still open, so the cell keeps its
    // previous text.
    if (chargeGrid_->isEditorVisible())
        chargeGrid_->rejectCommit();
}

void frmCashEntry::txtEntry_DblClick() {
    eventHandler(kCashPricingModule, QStringLiteral("txtEntry_DblClick"), [&] {
        const int row = grdItemList->row();
        const int col = grdItemList->col();
        // Amount and card-discount edits are committed as typed, since taken stays true for them.
        // Only quantity goes through CommitQuantity, and every other column is treated as a code
        // look-up.
        if (col != colQuantity && col != colAmount && col != colCardDiscount) {
            lookUpItem();
            return;
        }
        const QString text = chargeGrid_->editorText();
        bool taken = true;
        if (col == colQuantity) {
            QuantityCommitRequest request;
            request.parent = this;
            request.typed = text;
            request.stockOnHand = ToDouble(grdItemList->textMatrix(row, colStock));
            // Stock is checked unless mIsTransNote is set. Whether going over the stock is refused
            // outright follows gAllowZeroOnHand.
            request.checkStock = !mIsTransNote;
            request.refuseOverStock = gAllowZeroOnHand;
            request.overStockRefusal = QStringLiteral(
                "Stock is not available to fill Prescription. Please enter quantity not greater than the stock on hand.");
            // The substitute callback captures row by reference. takeSubstitute returns true on
            // every path, so a quantity that reaches the substitute prompt is not refused by it.
            request.findSubstitute = [&] { return takeSubstitute(row); };
            const QuantityCommitOutcome outcome = CommitQuantity(request);
            // Invalid or refused quantities return before the final ComputeAllDiscounts, so the
            // other lines are not recomputed.
            if (outcome.verdict == QuantityVerdict::Invalid || outcome.verdict == QuantityVerdict::Refused) {
                chargeGrid_->rejectCommit();
                return;
            }
            taken = outcome.verdict == QuantityVerdict::Commit;
        }
        if (taken) {
            grdItemList->setTextMatrix(row, col, text);
            if (col == colQuantity) {
                // Example: quantity 3 at unit price 12.50 gives gross "37.50". Gross is formatted
                // to two decimals, while the in- and out-patient amounts go through Text
                // unformatted.
                const double quantity = ToDouble(text);
                const auto number = [&](int c) { return ToDouble(grdItemList->textMatrix(row, c)); };
                grdItemList->setTextMatrix(row, colGross, FormatNumber2(number(colUnitPrice) * quantity));
                grdItemList->setTextMatrix(row, colInPatientAmount, Text(number(colInPatientPrice) * quantity));
                grdItemList->setTextMatrix(row, colOutPatientAmount, Text(number(colOutPatientPrice) * quantity));
                if ((gPharmaOptDiscountType || chkTypeA->isChecked()) && ValidateQuantity())
                    ComputeAllDiscounts();
            }
            chargeGrid_->acceptCommit();
        } else {
            chargeGrid_->rejectCommit();
        }
        // Runs on every path that reaches here, whether or not the edit was committed and even
        // after the conditional call above.
        ComputeAllDiscounts();
    });
}

// A price or flag that cannot be read refuses the line with the error instead of ending the program.
bool frmCashEntry::takeFoundItem() {
    // The row is read before SetRow, so the catch clears the same line even if the grid's current
    // row has moved.
    const int row = grdItemList->row();
    try {
        return SetRow();
    } catch (...) {
        // Every column of the line is blanked and the error description is shown. Returning false
        // makes lookUpItem discard the editor instead of committing the code.
        const AppError error = currentError();
        for (int col = 0; col < grdItemList->cols(); ++col)
            grdItemList->setTextMatrix(row, col, QString());
        ShowErrorMessage(error.description());
        return false;
    }
}

// The over-stock prompt's substitute: the line is refilled with it; the quantity is committed
// whatever the picker answers.
bool frmCashEntry::takeSubstitute(int row) {
    const QString code = cashDrugPicker().ShowList();
    // A cancelled picker leaves the line and its item unchanged.
    if (code.isEmpty())
        return true;
    // SearchItemAt loads the chosen code into the shared drug record, which AcceptSubstitute and
    // SetRow2 then read.
    if (!SearchItemAt(SQLConnection(), cashDrug(), code, std::nullopt, Trim(txtIdNumber->text()))) {
        MsgBox(QStringLiteral("Drug code not found!"), vbExclamation);
        return true;
    }
    // Refused as a typed code would be; the line keeps its own item.
    if (!AcceptSubstitute(cashDrug(), *grdItemList, colCode, 1, cashRefusal()))
        return true;
    // SetRow2 writes to the grid's current row, so the current row is set back to the quantity's
    // row before the line is refilled with the substitute.
    grdItemList->setRow(row);
    SetRow2(code);
    return true;
}

void frmCashEntry::grdItemList_DblClick() {
    eventHandler(kCashPricingModule, QStringLiteral("grdItemList_DblClick"), [&] {
        const int row = grdItemList->row();
        // The price can change only when gAllowPriceChange is set, the double-click is on the
        // price-base column and the row holds an item.
        if (!gAllowPriceChange || grdItemList->col() != colPriceBase || BlankRow(row))
            return;
        const auto number = [&](int c) { return ToDouble(grdItemList->textMatrix(row, c)); };
        LinePrice line;
        line.description = grdItemList->textMatrix(row, colDescription);
        // FitsQuantity is checked before CInt narrows the quantity, so an out-of-range value is
        // refused with a message instead of being converted.
        if (!FitsQuantity(number(colQuantity))) {
            ShowInfo(QStringLiteral("Quantity is invalid."));
            return;
        }
        line.quantity = CInt(number(colQuantity));
        line.itemPrice = number(colUnitPrice);
        line.newItemPrice = number(colPriceBase);
        line.totalAmount = number(colAmount);
        // An empty optional means the dialog was cancelled, and the line is left as it was.
        const std::optional<LinePrice> price = AskPriceChange(this, line);
        if (!price)
            return;
        grdItemList->setTextMatrix(row, colPriceBase, Text(price->itemPrice));
        grdItemList->setTextMatrix(row, colChangedPrice, Text(price->itemPrice));
        double amount = price->totalAmount;
        if (gSiteCode == QLatin1String("WOPSA")) {
            // Reads back the price just written to the price-base column. Example: new price 100,
            // gDiscountVAT 12, quantity 2 gives (100 + 12) × 2 = 224.00.
            const double newPrice = number(colPriceBase);
            amount = (newPrice + newPrice * gDiscountVAT / 100) * price->quantity;
        }
        grdItemList->setTextMatrix(row, colAmount, FormatNumber2(amount));
        // Gross mirrors the new amount, so the discount is computed from the changed price.
        grdItemList->setTextMatrix(row, colGross, FormatNumber2(number(colAmount)));
        grdItemList->setTextMatrix(row, colOutPatientAmount, Text(price->quantity * price->itemPrice));
        // A discount chosen is taken from the new gross; with none, no other line is asked about.
        if (discountChosen() && ValidateQuantity())
            ComputeAllDiscounts();
    });
}

bool frmCashEntry::SetRow() {
    return generalProcedure(kCashPricingModule, QStringLiteral("SetRow"), [&] {
        DrugCatalog::Drug& drug = cashDrug();
        // A non-zero status counts as inactive. The refusal clears and rejects the editor, so the
        // code is not committed.
        if (drug.Status() != 0) {
            cashRefusal().inactive();
            chargeGrid_->setEditorText(QString());
            chargeGrid_->rejectCommit();
            return false;
        }
        const int row = grdItemList->row();
        // The editor text is the code lookUpItem wrote back after resolving it.
        if (!SetRow2(chargeGrid_->editorText()))
            return false;
        const auto number = [&](int c) { return ToDouble(grdItemList->textMatrix(row, c)); };
        ColorValue color = colors::InfoBackground;
        if (number(colMDRP) == 1)
            color = kMDRPColor;
        else if (number(colFixedPrice) != 0)
            color = kFixedPriceColor;
        else if (number(colVATExemptItem) == 1)
            color = kVATExemptColor;
        // Colours the grid's current cell, which is the code cell being committed.
        grdItemList->setCellBackColor(color);
        // At site ZMX the inventory in-patient markup is copied into its own column as well.
        if (gSiteCode == QLatin1String("ZMX"))
            grdItemList->setTextMatrix(row, colSiteInPatientMarkUp, Text(drug.Invent().MarkupIn));
        return true;
    });
}

bool frmCashEntry::SetRow2(const QString& code) {
    return generalProcedure(kCashPricingModule, QStringLiteral("SetRow2"), [&] {
        Connection& con = SQLConnection();
        DrugCatalog::Drug& drug = cashDrug();
        const DrugCatalog::InventRecord& invent = drug.Invent();
        const int row = grdItemList->row();
        const auto put = [&](int c, const QString& text) { grdItemList->setTextMatrix(row, c, text); };
        // The row is cleared first so nothing from the previous item survives in columns this item
        // does not fill.
        ClearRow(row);
        put(colCode, code);
        put(colDescription, drug.DrugName() + u' ' + drug.Description());
        put(colBrandName, GetBrandName(con, code));
        put(colGenericName, clsAssessInfo().GetGeneric(code));
        put(colUOM, GetUnitOfMeasure(con, code));
        // The fixed-price and MDRP columns must be written before SetRowSellingPrice, which reads
        // them and the code column back from the row to choose the price.
        put(colFixedPrice, Text(ToCurrency(GetFixedPrice(con, code, gLocationID))));
        put(colMDRP, QString::number(GetMDRPFlag(con, code)));
        double unitPrice = 0, inPatientPrice = 0, outPatientPrice = 0;
        SetRowSellingPrice(unitPrice, inPatientPrice, outPatientPrice);
        put(colPriceBase, Text(unitPrice));
        put(colUnitPrice, Text(unitPrice));
        put(colInPatientPrice, Text(inPatientPrice));
        put(colOutPatientPrice, Text(outPatientPrice));
        // With gAllowZeroOnHand set, an item with no stock is refused after its prices were
        // written. Its description is blanked, clearFields runs, and false stops the commit.
        if (gAllowZeroOnHand && invent.StockOnHand <= 0) {
            ShowInfo(drug.DrugName() + QStringLiteral(" has no stocks left. The system can't process the specified item."));
            put(colDescription, QString());
            clearFields(row);
            return false;
        }
        put(colStock, Text(invent.StockOnHand));
        put(colInPatientMarkUp, Text(invent.MarkupIn));
        put(colOutPatientMarkUp, Text(invent.MarkupOut));
        put(colListCost, Text(gSiteCode == QLatin1String("TRAVU") ? drug.ListCost() : invent.RateA));
        put(colAtCost, Text(ToCurrency(invent.AverageCost)));
        put(colSeniorDiscounted, drug.SeniorCitizenDiscounted() ? QStringLiteral("1") : QStringLiteral("0"));
        const QString card = Trim(txtZarviCard->text());
        const QString cardType = Trim(lblCardTypeID->text());
        // The card discount is looked up only when a card number is entered; otherwise the column
        // is left as ClearRow left it.
        if (!card.isEmpty())
            put(colCardDiscount, Text(GetDiscountInfo(con, card, Trim(code), cardType)));
        // GetMarkUp fills the five mMarkUp members, which are copied into the row here.
        if (gMarkUpGroup) {
            GetMarkUp(Trim(code));
            put(colMarkUpCash, Text(mMarkUpCash));
            put(colMarkUpEmployee, Text(mMarkUpEmployee));
            put(colMarkUpSeniorIn, Text(mMarkUpSeniorIn));
            put(colMarkUpSeniorOut, Text(mMarkUpSeniorOut));
            put(colVAT, FormatNumber2(mMarkUpVAT));
        }
        QString mfrPercent = Text(invent.MacDiscPercent);
        QString mfrAmount = Text(invent.MacDiscAmount);
        // The untrimmed box: a card of blanks still has its allowance checked, with an empty number.
        if (!txtZarviCard->text().isEmpty() && gValidateCardNumber &&
            ToDouble(grdItemList->textMatrix(row, colCardDiscount)) == 0) {
            // A zero allowance means the month's purchases of this item under the card are used
            // up. The manufacturer's percent and amount are then posted as "0" instead of the
            // inventory values.
            const double allowance = CountPurchasedItem(con, card, Trim(code), cardType);
            put(colCardAllowance, Text(allowance));
            if (allowance == 0) {
                MsgBox(QStringLiteral("Sorry but you have reached the allowed purchases for this item within this "
                                      "month. No manufacturer's discount will be applied."),
                       vbInformation, QStringLiteral("WARNING"));
                mfrPercent = QStringLiteral("0");
                mfrAmount = QStringLiteral("0");
            }
        }
        put(colMfrDiscountPercent, mfrPercent);
        put(colMfrDiscountAmount, mfrAmount);
        // A missing expiry leaves the cell empty; otherwise the date is shown at midnight.
        put(colMfrDiscountExpiry, invent.MacExpiry ? Text(QDateTime(*invent.MacExpiry, QTime(0, 0))) : QString());
        // The list price is the in-patient price for dialysis and the out-patient price otherwise.
        put(colListPrice, Text(chkDialysis->isChecked() ? invent.SellingPriceIn : invent.SellingPriceOut));
        // The VAT-exempt column is filled only under gInvSwitchVATExemptItems; otherwise it stays
        // as cleared, and SetRow's colour test reads it as 0.
        if (gInvSwitchVATExemptItems)
            put(colVATExemptItem, IsItemVATExempt(con, code) ? QStringLiteral("1") : QStringLiteral("0"));
        return true;
    });
}

void frmCashEntry::SetRowSellingPrice(double& unitPrice, double& inPatientPrice, double& outPatientPrice) {
    generalProcedure(kCashPricingModule, QStringLiteral("SetRowSellingPrice"), [&] {
        Connection& con = SQLConnection();
        DrugCatalog::Drug& drug = cashDrug();
        const DrugCatalog::InventRecord& invent = drug.Invent();
        const int row = grdItemList->row();
        const QString code = grdItemList->textMatrix(row, colCode);
        const QString idNumber = Trim(txtIdNumber->text());
        inPatientPrice = invent.SellingPriceIn;
        outPatientPrice = invent.SellingPriceOut;
        // Sets the unit, in-patient and out-patient prices to one value. It is used for the cases
        // that price every kind of customer alike.
        const auto all = [&](double price) { unitPrice = inPatientPrice = outPatientPrice = price; };

        const double fixedPrice = ToDouble(grdItemList->textMatrix(row, colFixedPrice));
        const double roomMarkUp = ToDouble(lblMarkUp->text());
        // Cases are tried in order: fixed price, MDRP flag, room markup under socialized pricing,
        // and only then the customer-based prices below.
        if (fixedPrice > 0) {
            all(fixedPrice);
        } else if (grdItemList->textMatrix(row, colMDRP) == QLatin1String("1")) {
            all(GetMDRPDrugPrice(con, code));
        } else if (roomMarkUp != 0 && gSocializePricing) {
            // Example: room markup 10 on a base of 200 gives 200 + 0.10 × 200 = 220 for all three
            // prices. ZMX takes average cost as the base, and other sites take the in-patient
            // selling price.
            const double rate = roomMarkUp / 100;
            const double base = gSiteCode == QLatin1String("ZMX") ? invent.AverageCost : invent.SellingPriceIn;
            all(base + rate * base);
            unitPrice = GetFinalSellingPrice(unitPrice);
        } else {
            // Out-patient price is the default. The first matching case below replaces it. While
            // gVelmira is set, the HMO, dialysis and later cases are not tried even for a patient
            // without that plan.
            unitPrice = outPatientPrice;
            // The sponsorship and HMO prices are those of the main pharmacy, wherever the window runs.
            if (gVelmira) {
                if (GetHospitalPlan(idNumber) == QLatin1String("VELMIRA") || chkVelmira->isChecked())
                    unitPrice = GetVelmiraPrice(con, code, kMainPharmacyLocation);
            } else if (gHMOMarkup) {
                if (GetHMOClass(con, idNumber) == QLatin1String("HMO"))
                    unitPrice = GetHMOPrice(con, code, idNumber, kMainPharmacyLocation);
            } else if (chkDialysis->isChecked()) {
                unitPrice = inPatientPrice;
            } else if (gMarkUpGroup) {
                // Example: RateA 50 with MarkupOut 20 gives 60 for the unit and out-patient price.
                // With MarkupIn 10 the in-patient price is 55.
                unitPrice = invent.RateA + invent.RateA * (invent.MarkupOut / 100);
                inPatientPrice = invent.RateA + invent.RateA * (invent.MarkupIn / 100);
                outPatientPrice = unitPrice;
            } else if (chkInPatient->isChecked()) {
                unitPrice = inPatientPrice;
            } else if (gInvSwitchVATExemptItems && gPharmaSwitches.Switch25() && IsItemVATExempt(con, code)) {
                unitPrice = inPatientPrice;
            }
        }
    });
}

void frmCashEntry::GetMarkUp(const QString& itemId) {
    generalProcedure(kCashPricingModule, QStringLiteral("GetMarkUp"), [&] {
        // Zeroed first, so an item with no markup row, or a call that returns no recordset, leaves
        // zeros rather than the previous item's values.
        mMarkUpCash = mMarkUpEmployee = mMarkUpSeniorIn = mMarkUpSeniorOut = mMarkUpVAT = 0;
        const auto rs = SQLConnection().callProcedure(QStringLiteral("Pharma_GetMarkUp"), {{QStringLiteral("@ItemID"), itemId}});
        if (!rs || rs->eof())
            return;
        mMarkUpCash = rs->number(QStringLiteral("CASH"));
        mMarkUpEmployee = rs->number(QStringLiteral("Employee"));
        mMarkUpSeniorIn = rs->number(QStringLiteral("SeniorCitizenIn"));
        mMarkUpSeniorOut = rs->number(QStringLiteral("SeniorCitizenOut"));
        mMarkUpVAT = rs->number(QStringLiteral("VAT"));
    });
}

QString frmCashEntry::GetHospitalPlan(const QString& idNum) {
    return generalProcedure(kCashPricingModule, QStringLiteral("GetHospitalPlan"), [&] {
        // Gives "VELMIRA" or an empty string, and callers test only for that text or emptiness.
        return IsVelmiraPatient(SQLConnection(), idNum) ? QStringLiteral("VELMIRA") : QString();
    });
}

// Returns the price unchanged; the room-markup case passes its unit price through it.
double frmCashEntry::GetFinalSellingPrice(double price) { return price; }

} // namespace qx
