/*
 * Computes an employee's unit price for an item as texts, choosing the rule by site. QVH prices by
 * mark-up group or out-patient price. Other sites choose by the senior flag, then BELQ's RateA,
 * then isEmpOutPrice.
 */
#include "charging/EmployeePrice.h"

#include "platform/Values.h"

namespace qx {

double MarkUpGroupPrice(double rateA, double rateB) {
    // The base passes through its text once, as the price list writes it.
    const double base = Val(Text(rateA / 1.12));
    const double marked = base + base * rateB / 100;
    return Val(Format(marked + marked * 0.12, QStringLiteral("########0.00")));
}

QString MarkUpGroupRegularPrice(double rateA, double markupOut) {
    return Format(rateA + markupOut / 100 * rateA, QStringLiteral("#######0.00"));
}

EmployeeUnitPrice EmployeeSeniorPrice(double listedPrice, double discountPercent) {
    EmployeeUnitPrice out;
    out.unitPrice = Text(listedPrice - listedPrice * (discountPercent / 100));
    // The discount is taken from the unit price as its text reads back, so the two add up to the
    // listed price. For example, 200 at 20 % gives 160 and 40.
    out.seniorDiscount = Text(listedPrice - Val(out.unitPrice));
    return out;
}

EmployeeUnitPrice EmployeePrice(const EmployeePriceInput& in) {
    EmployeeUnitPrice out;
    const auto lessDiscount = [&](double price) { out = EmployeeSeniorPrice(price, in.discountPercent); };
    if (in.siteCode == QLatin1String("QVH")) {
        if (in.markUpGroup) {
            out.unitPrice = Text(MarkUpGroupPrice(in.rateA, in.rateB));
            out.rateA = Text(in.rateA);
            out.rateB = Text(in.rateB);
            out.regularPrice = MarkUpGroupRegularPrice(in.rateA, in.markupOut);
        } else if (in.seniorDiscounted) {
            lessDiscount(in.sellingPriceOut);
        } else {
            out.unitPrice = Text(in.sellingPriceOut);
        }
        return out;
    }
    // Outside QVH, the senior flag is checked before BELQ, so a senior item there takes the
    // in-patient price less the box.
    if (in.seniorDiscounted)
        lessDiscount(in.sellingPriceIn);
    else if (in.siteCode == QLatin1String("BELQ"))
        out.unitPrice = Text(in.rateA);
    else
        out.unitPrice = Text(in.empOutPrice ? in.sellingPriceOut : in.sellingPriceIn);
    return out;
}

} // namespace qx
