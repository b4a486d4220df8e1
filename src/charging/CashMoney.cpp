/*
 * The cash side's money rules: rounding, price steps, number formats and the split of one sale
 * line into VAT, taxable amount, discount and net. Round2 and FormatNumber2 follow the cashier VAT
 * deduction switch, read for the site at each call. SplitCashLine picks one of three paths from
 * the discount pass (VAT-exempt class, VAT deduction, or neither) and rounds every amount it
 * returns with Round2.
 */
#include "charging/CashMoney.h"

#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/Switches.h"

namespace qx {

bool CashierVATDeductionInForce() { return gPharmaSwitches.ActivateCashierRegularVATDeduction(gSiteCode); }

// The precision comes from the switch at the time of the call, so two calls may round differently.
double Round2(double value) { return Round(value, CashierVATDeductionInForce() ? 5 : 2); }

// 250 at 12 % gives 30.00; the percent is divided by 100 before the product is rounded.
double SurchargeAmount(double itemsPrice, double percent) { return Round(itemsPrice * (percent / 100), 2); }

// Worked in whole centavos so that float error cannot move a price across a step. A step of zero
// or less, or a whole price, leaves the price as it is.
double RoundPrice(double price, double step) {
    const qint64 cents = qRound64(price * 100);
    const qint64 stepCents = qRound64(step * 100);
    const qint64 fraction = cents % 100;
    if (fraction == 0 || stepCents <= 0)
        return price;
    // Rounds the fraction up to the step: 10.10 by 0.25 has fraction 10, (10 + 24) / 25 * 25 = 25,
    // giving 10.25; 10.80 has (80 + 24) / 25 * 25 = 100, giving 11.00.
    const qint64 up = (fraction + stepCents - 1) / stepCents * stepCents;
    return double(cents - fraction + up) / 100;
}

QString FormatNumber2(double value) {
    if (CashierVATDeductionInForce())
        return Text(value);
    return Format(Round(value, 2), QStringLiteral("0.00"));
}

QString FormatRegionalNumber(double value) { return Format(value, QStringLiteral("#,##0.00")); }

double ToCurrency(double value) { return Round(value, 4); }

double Discounted(double amount, double rate) { return amount - amount * (rate / 100); }

QString FormatSaleAmount(double value) { return Format(value, QStringLiteral("#########0.00")); }

QString FormatSaleTotal(double value) { return Format(value, QStringLiteral("##,###,##0.00")); }


// 120 against a cost of 100 gives 20; an amount at or below cost gives no discount.
double AtCostDiscount(double amount, double cost) { return amount > cost ? ToCurrency(amount - cost) : 0; }

CashLineSplit SplitCashLine(const CashLine& line, const CashDiscountPass& pass) {
    CashLineSplit s;
    // The cost of the whole line, which a discount rule receives beside the amount.
    const double cost = ToCurrency(line.unitCost * line.quantity);
    // A pass without a discount rule discounts nothing.
    const auto discountOf = [&](double amount) { return pass.discountOf ? pass.discountOf(amount, cost) : 0.0; };
    s.taxable = Round2(line.gross);
    if (pass.vatDeduction || pass.vatExemptClass) {
        if (line.vatExemptItem) {
            s.vat = 0;
        } else {
            // Gross 112 with divisor 1.12 gives taxable 100 and VAT 12; a VAT-exempt item keeps
            // its gross as the taxable amount and has no VAT.
            s.taxable = Round2(line.gross / pass.vatDivisor);
            s.vat = Round2(line.gross - s.taxable);
            if (line.quantity != 0)
                s.vatExclusiveUnitPrice = ToCurrency(line.gross / line.quantity / pass.vatDivisor);
        }
        if (pass.vatExemptClass) {
            // 20 % of the VAT-exclusive amount, and only on senior-discounted items: taxable 100
            // gives a discount of 20 and a net of 80.
            s.discount = line.seniorDiscounted ? Round2(s.taxable * 0.2) : 0;
            s.net = Round2(s.taxable - s.discount);
        } else {
            // Here the discount is worked on the VAT-exclusive amount but taken off the gross, so
            // the VAT stays in the net.
            s.discount = Round2(discountOf(s.taxable));
            s.net = Round2(line.gross - s.discount);
        }
        return s;
    }
    // Without VAT handling, None charges the gross; any other choice takes the rule's discount off
    // the gross.
    if (pass.noDiscount) {
        s.net = Round2(line.gross);
        s.discount = 0;
    } else {
        s.discount = Round2(discountOf(line.gross));
        s.net = Round2(line.gross - s.discount);
    }
    return s;
}

} // namespace qx
