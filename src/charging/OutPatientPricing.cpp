/*
 * Prices out-patient charge lines. ComputeOutPatientUnitPrice walks an ordered chain in which the
 * first holding condition gives the unit price and, in most steps, a list price of the discounted
 * in-patient selling price. PriceOutPatientLine starts from that result and lets later amount
 * steps overwrite the amount, sometimes the unit price too, with the MDRP step last.
 * RepriceOutPatientAmount repeats the amount steps for a new quantity and leaves the unit price
 * alone. Prices travel as formatted strings and are read back with Val.
 */
#include "charging/OutPatientPricing.h"

#include "charging/PriceLookups.h"
#include "components/Connection.h"
#include "components/DrugCatalog.h"
#include "components/Locations.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/PatientChecks.h"
#include "shell/Switches.h"

namespace qx {

namespace {
// Dividing by this factor removes it: 112.00 / 1.12 gives 100.00.
constexpr double kVATFactor = 1.12;
// The code cell's back colours for a fixed-charge line and an MDRP item. The MDRP step runs later,
// so its colour wins when both apply.
constexpr ColorValue kFixedChargeBack = 0xC0FFC0;
constexpr ColorValue kMDRPBack = 0xFF80FF;

// This value is not rounded, unlike AmountLessDiscount: a price of 200 less 10 percent gives 180.
double lessDiscount(double price, double percent) { return price - price * percent / 100; }
QString plain(double value) { return Text(value); }
} // namespace

bool isForOutPrice(Connection& con, const QString& accountNum) {
    const Recordset rs = con.query(
        QStringLiteral("SELECT COALESCE(OutPrice, 0) AS OutPrice FROM build_file.tbCoCompany WHERE AccountNum = ?"),
        {accountNum});
    // An account with no row gives false, and a Null OutPrice reads as 0 through COALESCE.
    return !rs.isEmpty() && CBool(rs.value(QStringLiteral("OutPrice")));
}

// A 100 amount less 12.5 percent gives 87.5, rounded to four decimals.
double AmountLessDiscount(double amount, double percent) { return Round(amount - amount * percent / 100, 4); }

OutPatientPricedItem pricedItemOf(const QString& code, const DrugCatalog::InventRecord& invent) {
    return {.code = code,
            .sellingPriceOut = invent.SellingPriceOut,
            .sellingPriceIn = invent.SellingPriceIn,
            .rateA = invent.RateA,
            .rateB = invent.RateB,
            .markupIn = invent.MarkupIn};
}

OutPatientUnitPrice ComputeOutPatientUnitPrice(Connection& con, const OutPatientPricedItem& item,
                                               const OutPatientPriceContext& ctx) {
    const double d = ctx.discountPercent;
    const QString spoLess = plain(lessDiscount(item.sellingPriceOut, d));
    const QString spiLess = plain(lessDiscount(item.sellingPriceIn, d));
    const auto same = [](const QString& price) { return OutPatientUnitPrice{price, price}; };

    // With gOPDPrice and the senior marker, a 224 out price at 0 percent gives "200.00". These
    // out-price steps return the same text as unit and list price.
    if (gOPDPrice && ctx.seniorMarkerShown)
        return same(Format(lessDiscount(item.sellingPriceOut, d) / kVATFactor, QStringLiteral("######0.00")));
    if (gOPDPrice)
        return same(spoLess);
    if (isForOutPrice(con, ctx.accountBoxText))
        return same(spoLess);
    // A GSIS member's line gets no list price.
    if (ctx.gsisMember)
        return {plain(GetGSISAmount(con, item.code, ctx.locationId)), std::nullopt};

    // Sponsorship, HMO and VA prices are always those of the main pharmacy.
    const auto sponsorship = [&]() -> QString {
        if (IsVelmiraPatient(con, ctx.patientBoxText))
            return plain(lessDiscount(GetVelmiraPrice(con, item.code, kMainPharmacyLocation), d));
        return spoLess;
    };
    // The markup group ignores the discount: rateA 100 with markupIn 20 gives "120.00".
    if (gMarkUpGroup)
        return {Format(item.rateA + item.rateA * item.markupIn / 100, QStringLiteral("#######0.00")), spiLess};
    if (ctx.siteCode == QLatin1String("FLQC") && !IsCompanyBlank(con, ctx.visitId, ctx.siteCode))
        return {plain(lessDiscount(item.rateB, d)), spiLess};
    if (gVelmira)
        return {sponsorship(), spiLess};
    if (ctx.seniorMarkerShown)
        return {Format(lessDiscount(item.sellingPriceIn, d) / kVATFactor, QStringLiteral("########0.00")), spiLess};
    // In the fallback, only OXBEN with company class "I" and BELQ with any class take the in price
    // less the discount, rounded by AmountLessDiscount.
    QString unit = spoLess;
    if ((ctx.siteCode == QLatin1String("OXBEN") && GetOPDCompanyClass(con, ctx.visitId) == QLatin1String("I")) ||
        (ctx.siteCode == QLatin1String("BELQ") && !GetOPDCompanyClass(con, ctx.visitId).isEmpty()))
        unit = plain(AmountLessDiscount(item.sellingPriceIn, d));
    return {unit, spiLess};
}

OutPatientLinePrice PriceOutPatientLine(Connection& con, const OutPatientPricedItem& item,
                                        const OutPatientPriceContext& ctx, double quantity) {
    const OutPatientUnitPrice rule = ComputeOutPatientUnitPrice(con, item, ctx);
    OutPatientLinePrice line;
    line.unitPrice = rule.unitPrice;
    line.listPrice = rule.listPrice;
    const QString code = Trim(item.code);
    // A member's missing price was told when it priced the line above.
    line.gsisAmount = plain(GetGSISAmount(con, item.code, ctx.locationId, GsisAmountUse::ShownOnly));
    line.fixedCharge = plain(GetFixedCharge(con, code, ctx.locationId));
    const double fixedCharge = Val(line.fixedCharge);
    line.codeBackColor = fixedCharge != 0 ? kFixedChargeBack : colors::InfoBackground;
    line.amount = Format(Val(line.unitPrice) * quantity, QStringLiteral("###0.00"));
    const QString hmoClass = GetHMOClass(con, ctx.visitId);
    // At FENT, HMO and E.R. visits take the undiscounted in price as both unit price and amount.
    if (ctx.siteCode == QLatin1String("FENT") && (hmoClass == QLatin1String("HMO") || IsERPatient(con, ctx.visitId))) {
        line.amount = Format(item.sellingPriceIn * quantity, QStringLiteral("######0.00"));
        line.unitPrice = plain(item.sellingPriceIn);
    }
    if (fixedCharge != 0)
        line.amount = Format(fixedCharge * quantity, QStringLiteral("###0.00"));
    // The VAT-exempt step reads the unit price as it now stands and replaces a fixed-charge
    // amount: unit 112 at quantity 2 gives "200.00".
    if (gInvSwitchVATExemptItems && IsItemVATExempt(con, item.code))
        line.amount = Format(Val(line.unitPrice) * quantity / kVATFactor, QStringLiteral("###0.00"));
    // HMO and VA prices replace both unit price and amount; a VA patient's price, set after the
    // HMO one, wins.
    if (gInvSwitchHMOMarkupPrice && hmoClass == QLatin1String("HMO")) {
        const double hmo = GetHMOPrice(con, item.code, ctx.visitId, kMainPharmacyLocation);
        line.amount = Format(hmo * quantity, QStringLiteral("######0.00"));
        line.unitPrice = Format(hmo, QStringLiteral("######0.00"));
    }
    if (gInvSwitchVAPrice && IsVAPatient(con, ctx.visitId)) {
        const double va = GetVAPrice(con, ctx.visitId, item.code, kMainPharmacyLocation);
        line.amount = Format(va * quantity, QStringLiteral("######0.00"));
        line.unitPrice = Format(va, QStringLiteral("######0.00"));
    }
    // An MDRP flag of 1 overrides every earlier step, colour included.
    if (GetMDRPFlag(con, item.code) == 1) {
        line.unitPrice = plain(GetMDRPDrugPrice(con, item.code));
        line.codeBackColor = kMDRPBack;
        line.amount = Format(Val(line.unitPrice) * quantity, QStringLiteral("######0.00"));
    }
    return line;
}

QString RepriceOutPatientAmount(Connection& con, const QString& itemCode, double unitPrice, double fixedCharge,
                                const QString& visitId, double quantity) {
    // The same amount order as PriceOutPatientLine, without the FENT and MDRP steps; the HMO class
    // is queried only when its switch is on.
    QString amount = Format(unitPrice * quantity, QStringLiteral("###0.00"));
    if (fixedCharge != 0)
        amount = Format(fixedCharge * quantity, QStringLiteral("###0.00"));
    if (gInvSwitchVATExemptItems && IsItemVATExempt(con, itemCode))
        amount = Format(unitPrice * quantity / kVATFactor, QStringLiteral("###0.00"));
    // The item goes to the HMO and VA look-ups as its code text.
    const QString code = Trim(itemCode);
    if (gInvSwitchHMOMarkupPrice && GetHMOClass(con, visitId) == QLatin1String("HMO"))
        amount = Format(GetHMOPrice(con, code, visitId, kMainPharmacyLocation) * quantity, QStringLiteral("######.00"));
    if (gInvSwitchVAPrice && IsVAPatient(con, visitId))
        amount = Format(GetVAPrice(con, visitId, code, kMainPharmacyLocation) * quantity, QStringLiteral("######.00"));
    return amount;
}

} // namespace qx
