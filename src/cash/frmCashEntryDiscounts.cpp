// Discount choice of the assessment window: the lists of classes and rates, the two layouts'
// controls and the discount computations.
#include "cash/frmCashEntry.h"

#include "charging/CashMoney.h"
#include "charging/ChargeGrid.h"
#include "shell/DiscountPercentage.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Session.h"
#include "shell/Switches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qx {

namespace {
// Same module name as the customer handlers, so both files' wrappers report under one window name.
const QString kCashDiscountsModule = QStringLiteral("frmCashEntry");
// Width given to the VAT and taxable columns when a pass needs them; a width of zero hides them.
constexpr int kVATColumnWidth = 1128;

// A list entry is the revenue ID, a hyphen and the item name, e.g. "CZ-CASH DISCOUNT"; the
// handlers read its first two characters as the class code.
QString revenueClassText(const Recordset& rs) {
    return rs.text(QStringLiteral("RevenueID")) + u'-' + rs.text(QStringLiteral("ItemName"));
}

// A rate typed or chosen with or without its percent sign.
double rateOf(const QString& text) { return ToDouble(QString(text).remove(u'%')); }

// Exempt classes are recognised by the two-character code: "CF-SENIOR CITIZENS DISCOUNT" counts,
// "CZ-CASH DISCOUNT" does not.
bool isVATExemptClassCode(const QString& classText) {
    const QString code = Left(classText, 2);
    return code == QLatin1String("PW") || code == QLatin1String("CF");
}
} // namespace

// Fills the rate lists and class lists from the database. The Others list loads only in the option
// layout, that is, when gPharmaOptDiscountType is set.
void frmCashEntry::LoadDiscountLists() {
    generalProcedure(kCashDiscountsModule, QStringLiteral("LoadDiscountLists"), [&] {
        Connection& con = SQLConnection();
        cmbA->clear();
        cboPercent->clear();
        Recordset rates = con.query(QStringLiteral(
            "SELECT DISTINCT COALESCE(Discount, 0) AS DiscountRate FROM tbPharmaDiscounts WHERE TypeA = 1"));
        // Both rate boxes get the same distinct rates, and the first one is selected whenever any
        // exist.
        for (; !rates.eof(); rates.moveNext()) {
            // The rate as the server writes a money value into five characters ("10.00").
            const QString rate = Left(Format(rates.number(QStringLiteral("DiscountRate")), QStringLiteral("0.00")), 5);
            cmbA->addItem(rate);
            cboPercent->addItem(rate);
        }
        if (cmbA->count() > 0) {
            cmbA->setCurrentIndex(0);
            cboPercent->setCurrentIndex(0);
        }

        Recordset classes = con.query(QStringLiteral(
            "SELECT * FROM build_file.tbCoRevenueCode WHERE LGRP = 'D' AND CashierActive = 'Y' ORDER BY ItemName"));
        // The class list is replaced only when the query returns rows; with none, it keeps its old
        // entries and enable state.
        if (!classes.eof()) {
            // Signals are blocked so clearing and refilling fire no selection handler. The leading
            // blank entry stands for no class.
            const QSignalBlocker quiet(cboClass);
            cboClass->clear();
            cboClass->addItem(QString());
            for (; !classes.eof(); classes.moveNext())
                cboClass->addItem(revenueClassText(classes));
            cboClass->setEnabled(true);
        }

        if (!gPharmaOptDiscountType)
            return;
        const QSignalBlocker quiet(cboOthers);
        cboOthers->clear();
        cboOthers->addItem(QString());
        // KTH reads its Others list from the procedure's Revenue column. When the call yields no
        // recordset, the list holds only the blank entry.
        if (gSiteCode == QLatin1String("KTH")) {
            if (auto others = con.callProcedure(QStringLiteral("Pharma_LoadDiscount")))
                for (; !others->eof(); others->moveNext())
                    cboOthers->addItem(others->text(QStringLiteral("Revenue")));
        } else {
            Recordset others = con.query(QStringLiteral(
                "SELECT * FROM build_file.tbCoRevenueCode WHERE LGRP = 'D' AND PHActive = 'Y' AND RecordStatus = 'A' "
                "ORDER BY ItemName"));
            for (; !others.eof(); others.moveNext())
                cboOthers->addItem(revenueClassText(others));
        }
        cboOthers->setEnabled(true);
    });
}

void frmCashEntry::cboClass_Click() {
    eventHandler(kCashDiscountsModule, QStringLiteral("cboClass_Click"), [&] {
        const QString code = Left(cboClass->currentText(), 2);
        // The rate is blanked first, so a class with no pharmacy rate row leaves cmbA empty rather
        // than keeping the previous class's rate.
        cmbA->setEditText(QString());
        const Recordset rs = SQLConnection().query(
            QStringLiteral("SELECT COALESCE(Rate, 0) AS Rate FROM build_file.tbCoDiscountRates "
                           "WHERE DiscountCode = ? AND RevenueID = 'PH'"),
            {code});
        if (!rs.eof())
            cmbA->setEditText(Text(rs.value(QStringLiteral("Rate"))));
    });
}

void frmCashEntry::cboOthers_Click() {
    eventHandler(kCashDiscountsModule, QStringLiteral("cboOthers_Click"), [&] {
        Connection& con = SQLConnection();
        // With preset percentages and Others chosen, the percent box is locked and shows the
        // class's preset from tbPharmaDiscounts, or 0.00 when the class has none.
        if (optManual->isChecked() && gPresetDiscPercent) {
            cboPercent->setEnabled(false);
            cboPercent->setEditText(QStringLiteral("0.00"));
            const Recordset preset = con.query(
                QStringLiteral("SELECT COALESCE(Discount, 0) AS PharmaDiscount FROM tbPharmaDiscounts WHERE DiscountCode = ?"),
                {Trim(Left(cboOthers->currentText(), 2))});
            if (!preset.eof())
                cboPercent->setEditText(Format(preset.number(QStringLiteral("PharmaDiscount")), QStringLiteral("0.00")));
        }
        const QString code = Left(cboOthers->currentText(), 2);
        txtDscRate->setText(QStringLiteral(" "));
        const Recordset rs = con.query(
            QStringLiteral("SELECT COALESCE(Rate, 0) AS Rate, COALESCE(ChargeAtCost, 0) AS ChargeAtCost "
                           "FROM build_file.tbCoDiscountRates WHERE DiscountCode = ? AND RevenueID = 'PH'"),
            {code});
        // A class without a rate row is not charged at cost, whatever the class before it was.
        mChargeAtCost = false;
        if (rs.eof())
            return;
        txtDscRate->setText(Text(rs.value(QStringLiteral("Rate"))));
        mChargeAtCost = CBool(rs.value(QStringLiteral("ChargeAtCost")));
        if (mChargeAtCost)
            txtDscRate->setText(QStringLiteral("At Cost"));
    });
}

// Returns the discount for one line. At-cost wins over any rate. Otherwise a zero rate ends it at
// zero, even with senior citizen chosen; that rate comes from cmbA when a class is chosen, else
// from txtDscRate.
double frmCashEntry::ComputeDiscount(double amount, double cost) {
    return generalProcedure(kCashDiscountsModule, QStringLiteral("ComputeDiscount"), [&] {
        const double rate1 = !cboClass->currentText().isEmpty() ? rateOf(cmbA->currentText())
                                                                 : rateOf(txtDscRate->text());
        if (mChargeAtCost)
            return AtCostDiscount(amount, cost);
        if (rate1 == 0)
            return 0.0;
        // The class layout keeps cmbA's rate, so 10 on 250.00 gives 25.00. In the option layout,
        // senior citizen takes the site rate, manual takes rate1 and none takes zero; outside KTH
        // with no option ticked, cmbA's rate stands.
        double rate = rateOf(cmbA->currentText());
        if (gPharmaOptDiscountType) {
            if (gSiteCode == QLatin1String("KTH"))
                rate = optSeniorCitizen->isChecked() ? gDiscountSeniorCitizen : optNone->isChecked() ? 0 : rate1;
            else if (optSeniorCitizen->isChecked())
                rate = gDiscountSeniorCitizen;
            else if (optManual->isChecked())
                rate = rate1;
            else if (optNone->isChecked())
                rate = 0;
        }
        // A rate no discount can mean takes nothing off, so no line's discount exceeds its amount.
        if (!IsDiscountRate(rate))
            return 0.0;
        return rate / 100 * amount;
    });
}

void frmCashEntry::ComputeAllDiscounts() {
    generalProcedure(kCashDiscountsModule, QStringLiteral("ComputeAllDiscounts"), [&] {
        CashDiscountPass pass;
        // Option layout: None takes nothing off, senior citizen is always an exempt class, and
        // Others is exempt only for a PW or CF code. Class layout: exempt by the class code while
        // its box is ticked.
        if (gPharmaOptDiscountType) {
            if (optNone->isChecked())
                pass.noDiscount = true;
            else if (optSeniorCitizen->isChecked())
                pass.vatExemptClass = true;
            else if (optManual->isChecked() && isVATExemptClassCode(cboOthers->currentText()))
                pass.vatExemptClass = true;
        } else if (!chkTypeA->isChecked()) {
            // A class applies only while its box is ticked.
            pass.noDiscount = true;
        } else if (isVATExemptClassCode(cboClass->currentText())) {
            pass.vatExemptClass = true;
        }
        // Kept so DiscountNameShown can still name an exempt class when no money comes off.
        mVATExemptClass = pass.vatExemptClass;
        pass.vatDeduction = CashierVATDeductionInForce();
        // The pass's divisor is 1.12 when the VAT-exempt items switch is on and 1 otherwise.
        pass.vatDivisor = gInvSwitchVATExemptItems ? 1.12 : 1;
        // "None" takes nothing off, not even a class charged at cost chosen before it.
        if (!pass.noDiscount)
            pass.discountOf = [this](double amount, double cost) { return ComputeDiscount(amount, cost); };
        applyDiscountPass(pass, false);
    });
}

// Rewrites the VAT, taxable, net and discount cells of every coded line from SplitCashLine, then
// sizes the VAT columns and refreshes the totals. Each split starts from the unchanged gross,
// cost, quantity and flags, so a second run does not discount an already discounted amount.
void frmCashEntry::applyDiscountPass(const CashDiscountPass& pass, bool removing) {
    for (int row = 1; row < grdItemList->rows(); ++row) {
        const auto cell = [&](int col) { return grdItemList->textMatrix(row, col); };
        if (cell(colCode).isEmpty())
            continue;
        CashLine line;
        line.gross = ToDouble(cell(colGross));
        line.unitCost = ToDouble(cell(colAtCost));
        line.quantity = ToDouble(cell(colQuantity));
        line.vatExemptItem = cell(colVATExemptItem) == QLatin1String("1");
        line.seniorDiscounted = cell(colSeniorDiscounted) == QLatin1String("1");
        const CashLineSplit split = SplitCashLine(line, pass);
        // A VAT-exclusive unit price replaces the price base. When removing and the split gives
        // none, the base goes back to the changed price, or to the unit price when no price was
        // changed.
        if (split.vatExclusiveUnitPrice)
            grdItemList->setTextMatrix(row, colPriceBase, Text(*split.vatExclusiveUnitPrice));
        else if (removing)
            // The price the line is charged at: a changed price stays beside the amount it gives.
            grdItemList->setTextMatrix(row, colPriceBase,
                                       cell(colChangedPrice).isEmpty() ? cell(colUnitPrice) : cell(colChangedPrice));
        // While removing, a zero VAT or discount becomes a blank cell; when applying, it shows as
        // a formatted zero. Taxable and net are written either way.
        const auto money = [&](double value) {
            return removing && value == 0 ? QString() : FormatNumber2(value);
        };
        grdItemList->setTextMatrix(row, colVAT, money(split.vat));
        grdItemList->setTextMatrix(row, colTaxable, FormatNumber2(split.taxable));
        grdItemList->setTextMatrix(row, colAmount, FormatNumber2(split.net));
        grdItemList->setTextMatrix(row, colDiscount, money(split.discount));
    }
    // The VAT columns show only for an exempt class or a VAT deduction in force.
    const int vatWidth = pass.vatExemptClass || pass.vatDeduction ? kVATColumnWidth : 0;
    grdItemList->setColWidth(colVAT, vatWidth);
    grdItemList->setColWidth(colTaxable, vatWidth);
    showTotals();
}

// Every coded line goes back to its own gross amount, with the VAT split that no discount gives:
// the amount it had before any discount, whatever its price rule (in-patient, plan, changed price).
void frmCashEntry::RemoveDiscounts() {
    generalProcedure(kCashDiscountsModule, QStringLiteral("RemoveDiscounts"), [&] {
        CashDiscountPass pass;
        pass.noDiscount = true;
        pass.vatDeduction = CashierVATDeductionInForce();
        pass.vatDivisor = gInvSwitchVATExemptItems ? 1.12 : 1;
        // Clearing the flag hides the VAT columns unless a deduction is in force, and makes
        // DiscountNameShown report None when no money comes off.
        mVATExemptClass = false;
        applyDiscountPass(pass, true);
    });
}

void frmCashEntry::presetClassDiscount() {
    // Only WOPSA starts a sale with the cash discount class ticked at 10.00.
    if (gSiteCode != QLatin1String("WOPSA"))
        return;
    chkTypeA->setChecked(true);
    cboClass->setEditText(QStringLiteral("CZ-CASH DISCOUNT"));
    cmbA->setEditText(QStringLiteral("10.00"));
}

// Senior citizen or Others counts in the option layout; the ticked class box counts in the class
// layout.
bool frmCashEntry::discountChosen() const {
    if (gPharmaOptDiscountType)
        return optSeniorCitizen->isChecked() || optManual->isChecked();
    return chkTypeA->isChecked();
}

// Only a rate in use is checked: txtDscRate for Others not charged at cost, and cmbA for a ticked
// class box. Every other state passes.
bool frmCashEntry::discountRateAccepted() {
    if (gPharmaOptDiscountType) {
        if (!optManual->isChecked() || mChargeAtCost)
            return true;
        return AcceptDiscountPercentage(txtDscRate->text(), QStringLiteral("Discount rate"), txtDscRate);
    }
    if (!chkTypeA->isChecked())
        return true;
    return AcceptDiscountPercentage(cmbA->currentText(), QStringLiteral("Percent"), cmbA);
}

QString frmCashEntry::DiscountNameShown() const {
    // Lines that carry no discount name none, whatever a box still shows.
    if (GetTotalDiscount() == 0 && !mVATExemptClass)
        return QStringLiteral("None");
    if (!gPharmaOptDiscountType)
        return chkTypeA->isChecked() ? cboClass->currentText() : QStringLiteral("None");
    if (optSeniorCitizen->isChecked())
        return optSeniorCitizen->text();
    if (optManual->isChecked())
        return cboOthers->currentText();
    return QStringLiteral("None");
}

bool frmCashEntry::checkDiscountType() {
    return generalProcedure(kCashDiscountsModule, QStringLiteral("checkDiscountType"), [&] {
        // Passes unless Others is chosen with no class; in that case the message shows and focus
        // moves to the class list.
        if (!optManual->isChecked() || !Trim(cboOthers->currentText()).isEmpty())
            return true;
        MsgBox(QStringLiteral("Please select discount type!"), vbInformation, QStringLiteral("Discount Type"));
        cboOthers->setFocus(Qt::OtherFocusReason);
        return false;
    });
}

void frmCashEntry::chkTypeA_Click() {
    eventHandler(kCashDiscountsModule, QStringLiteral("chkTypeA_Click"), [&] {
        // The class controls follow the box, and unticking returns every line to its gross. Either
        // way the rate resets to the site default: 20.00 with the senior citizens class at ZMX,
        // 10.00 elsewhere.
        const bool on = chkTypeA->isChecked();
        TypeA->setEnabled(on);
        cmdApplyA->setEnabled(on);
        if (!on)
            RemoveDiscounts();
        if (gSiteCode == QLatin1String("ZMX")) {
            cboClass->setEditText(QStringLiteral("CF-SENIOR CITIZENS DISCOUNT"));
            cmbA->setEditText(QStringLiteral("20.00"));
        } else {
            cmbA->setEditText(QStringLiteral("10.00"));
        }
    });
}

void frmCashEntry::cmdApplyA_Click() {
    eventHandler(kCashDiscountsModule, QStringLiteral("cmdApplyA_Click"), [&] {
        // The rate is checked before quantities, so a refused rate skips the quantity check and
        // leaves every line unchanged.
        if (discountRateAccepted() && ValidateQuantity())
            ComputeAllDiscounts();
    });
}

void frmCashEntry::cmdComputeDisc_Click() {
    eventHandler(kCashDiscountsModule, QStringLiteral("cmdComputeDisc_Click"), [&] {
        // Same guard as Apply, used by the option layout's Compute button.
        if (discountRateAccepted() && ValidateQuantity())
            ComputeAllDiscounts();
    });
}

void frmCashEntry::optManual_Click() {
    eventHandler(kCashDiscountsModule, QStringLiteral("optManual_Click"), [&] {
        // Shows the Others controls and the rate box; discounts are not recomputed until Compute
        // is pressed.
        txtDscRate->show();
        cboPercent->hide();
        cmdComputeDisc->show();
        cboOthers->show();
        fraOthers->setEnabled(true);
        enableCardSearch(true);
        UpdateSCPPWDIDVisibility();
    });
}

// The card search belongs to the "Others" choice of the option layout; the class layout has no
// such choice, so there the card fields stay as the load left them.
void frmCashEntry::enableCardSearch(bool enable) {
    if (!gPharmaOptDiscountType)
        return;
    // Each control is enabled only when asked and when gValidateCardNumber is set.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSearchCard, cmdCard, txtZarviCard})
        w->setEnabled(enable && gValidateCardNumber);
}

void frmCashEntry::optNone_Click() {
    eventHandler(kCashDiscountsModule, QStringLiteral("optNone_Click"), [&] {
        if (!ValidateQuantity())
            return;
        // At GQUV dialysis is unticked first; if it was ticked, its handler reprices the lines
        // before the discounts are removed.
        if (gSiteCode == QLatin1String("GQUV"))
            chkDialysis->setChecked(false);
        if (optNone->isChecked()) {
            fraOthers->setEnabled(false);
            txtDscRate->hide();
            cboPercent->hide();
            cmdComputeDisc->hide();
        }
        // The senior citizen number is locked and emptied, and KTH also hides the GSIS and senior
        // number fields.
        txtSCNumber->setReadOnly(true);
        enableCardSearch(false);
        txtSCNumber->clear();
        // Removal restores each line's price base and blanks its zero cells before the no-discount
        // pass below writes the final split.
        RemoveDiscounts();
        if (gSiteCode == QLatin1String("KTH"))
            for (QWidget* w : std::initializer_list<QWidget*>{lblGSISNumber_5, txtGSISNumber, Label2_0, txtSCNumber})
                w->hide();
        ComputeAllDiscounts();
        UpdateSCPPWDIDVisibility();
    });
}

void frmCashEntry::optSeniorCitizen_Click() {
    eventHandler(kCashDiscountsModule, QStringLiteral("optSeniorCitizen_Click"), [&] {
        if (!ValidateQuantity())
            return;
        UpdateSCPPWDIDVisibility();
        if (optSeniorCitizen->isChecked()) {
            fraOthers->setEnabled(false);
            txtDscRate->hide();
            cboPercent->hide();
            cmdComputeDisc->hide();
        }
        // Senior citizen unlocks its number box and recomputes at the site's senior rate as an
        // exempt class.
        txtSCNumber->setReadOnly(false);
        enableCardSearch(false);
        ComputeAllDiscounts();
        UpdateSCPPWDIDVisibility();
    });
}

} // namespace qx
