/*
 * Checks how an out-patient line is priced for a visit. SetUp seeds five accounts, six visits,
 * five items and their per-kind price rows at location 20. Each case then turns on only the
 * switches or hospital settings it needs and calls PriceOutPatientLine or RepriceOutPatientAmount.
 * The first test reads one line at quantity 2: its unit price, optional list price, amount, code
 * colour and GSIS amount. The second re-prices an amount at quantity 3, and the third checks the
 * four-decimal discount helper. Every case starts from reset settings, so no switch set by one
 * case reaches the next.
 */
#include "charging/OutPatientPricing.h"
#include "platform/Values.h"
#include "shell/HospitalSettings.h"
#include "shell/ShellFixture.h"
#include "shell/Switches.h"
#include "support/Builders.h"

#include <functional>

using namespace qx;
using namespace qx::test;

namespace {

// Visits on an ordinary, an out-price, an HMO, a VA, an industrial and an emergency account; items
// plain, with a fixed charge, VAT-exempt and on the MDRP list.
class OutPatientPricingTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A skipped run returns here, before any row is written.
        if (IsSkipped())
            return;
        // OUTCO is the only account with OutPrice 1, and HMOCO and INDCO carry the class letters P
        // and I; the out-price, HMO and industrial cases below use these accounts.
        struct Account { const char* code; const char* name; const char* klass; int outPrice; };
        for (const Account& a : {Account{"ACME", "ACME CORP", "", 0}, {"OUTCO", "OUT PRICE CO", "", 1},
                                 {"HMOCO", "HEALTH PLAN", "P", 0}, {"VA", "VETERANS", "", 0}, {"INDCO", "FACTORY", "I", 0}})
            db().execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class, OutPrice) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(a.code), QString::fromLatin1(a.name), QString::fromLatin1(a.klass), a.outPrice});
        struct Visit { const char* id; const char* hosp; const char* account; double er; };
        // Visit 5004E is the only one with an ER number, and the FENT emergency case uses it. Each
        // visit's account matches the account text the cases pass with it.
        for (const Visit& v : {Visit{"5001A", "H1", "ACME", 0}, {"5002H", "H2", "HMOCO", 0}, {"5003V", "H3", "VA", 0},
                               {"5004E", "H4", "ACME", 1}, {"5005O", "H5", "OUTCO", 0}, {"5006I", "H6", "INDCO", 0}})
            addOutPatientVisit(db(), {.idNum = QString::fromLatin1(v.id),
                                      .person = {.hospNum = QString::fromLatin1(v.hosp)},
                                      .accountNum = QString::fromLatin1(v.account),
                                      .erNum = v.er});
        addItem(db(), {.itemId = QStringLiteral("PARA500")});
        addItem(db(), {.itemId = QStringLiteral("00123")});
        // FIX, FIXVAT and MDRP all carry a fixed charge of 9.5. At quantity 2 that gives the 19.00
        // amount of the fixed-charge cases unless the VAT-exempt switch or the MDRP price takes
        // over.
        addItem(db(), {.itemId = QStringLiteral("FIX"), .fixedCharge = 9.5});
        addItem(db(), {.itemId = QStringLiteral("FIXVAT"), .fixedCharge = 9.5, .vatExempt = true});
        addItem(db(), {.itemId = QStringLiteral("MDRP"), .fixedCharge = 9.5, .isMDRP = true, .mdrpPrice = 2.25});
        // The update has no item filter, so every item at location 20 gets an out-patient HMO
        // mark-up of 6.5. The HMO cases read it as 6.50, and re-pricing reads 6.5 × 3 = 19.50.
        db().execute(QStringLiteral("UPDATE tbInvent SET HMOMarkupOutPrice = 6.5 WHERE LocationID = '20'"));
        // Every item gets a VA price of 4, a VELMIRA price of 3.5 and a GSIS price of 3, which is
        // why every line's gsisAmount reads 3.
        for (const char* item : {"PARA500", "00123", "FIX", "FIXVAT", "MDRP"}) {
            price(item, "VA", 4);
            price(item, "VELMIRA", 3.5);
            price(item, "GSIS", 3);
        }
        // Only visit 5001A is listed as a sponsorship patient. With gVelmira on, it is priced at
        // 3.5, while 5002H keeps 4.75.
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoVelmiraPatient (PatientID, Velmira) VALUES ('5001A', 1)"));
    }
    void price(const char* item, const char* kind, double value) {
        db().execute(QStringLiteral("INSERT INTO tbPharmaItemPrice (ItemID, LocationID, PriceKind, Price) VALUES (?, '20', ?, ?)"),
                     {QString::fromLatin1(item), QString::fromLatin1(kind), value});
    }
    // Every case uses these same prices, so the expected figures differ only by which one the rule
    // picks. For example, the mark-up group's 5.00 matches rate A 4 raised by markupIn 25, and
    // FLQC's 4.4 is rate B.
    static OutPatientPricedItem item(const char* code) {
        return {.code = QString::fromLatin1(code), .sellingPriceOut = 4.75, .sellingPriceIn = 5.25, .rateA = 4,
                .rateB = 4.4, .markupIn = 25};
    }
    // The patient box holds the visit id itself, and location 20 is where SetUp stored the price
    // rows.
    static OutPatientPriceContext visit(const char* id, const char* account = "ACME", const char* site = "DEMO") {
        return {.visitId = QString::fromLatin1(id), .patientBoxText = QString::fromLatin1(id),
                .accountBoxText = QString::fromLatin1(account), .siteCode = QString::fromLatin1(site),
                .locationId = QStringLiteral("20")};
    }
};

TEST_P(OutPatientPricingTest, UnitPriceRuleAndAmountSteps) {
    struct Case {
        const char* name;
        std::function<void()> settings;
        OutPatientPricedItem item;
        OutPatientPriceContext context;
        const char* unit;
        const char* list;  // "-" when the rule writes none
        const char* amount;
        // Lines with neither a fixed charge nor an MDRP price keep the info background; the other
        // two colours are checked as given.
        ColorValue back = colors::InfoBackground;
    };
    const auto none = [] {};
    auto withDiscount = visit("5001A");
    // A 10% discount comes off both prices: 4.75 gives 4.275, 5.25 gives 4.725, and the amount is
    // 4.275 × 2 = 8.55.
    withDiscount.discountPercent = 10;
    auto seniorMarked = visit("5001A");
    seniorMarked.seniorMarkerShown = true;
    auto gsis = visit("5001A");
    gsis.gsisMember = true;
    // Amounts are the unit price × 2 except where a fixed charge or MDRP price applies. For FIX
    // the amount is 9.5 × 2 = 19.00 while the unit price stays 4.75; for MDRP the unit is 2.25 and
    // the amount 4.50.
    const Case cases[] = {
        {"3.9 SellingPriceOut", none, item("PARA500"), visit("5001A"), "4.75", "5.25", "9.50"},
        {"3.9 less a discount", none, item("PARA500"), withDiscount, "4.275", "4.725", "8.55"},
        {"3.1 OPD price, senior", [] { gOPDPrice = true; }, item("PARA500"), seniorMarked, "4.24", "4.24", "8.48"},
        {"3.2 OPD price over an out-price account", [] { gOPDPrice = true; }, item("PARA500"), visit("5005O", "OUTCO"),
         "4.75", "4.75", "9.50"},
        {"3.3 out-price account over the mark-up group", [] { gMarkUpGroup = true; }, item("PARA500"),
         visit("5005O", "OUTCO"), "4.75", "4.75", "9.50"},
        {"3.4 GSIS member", none, item("PARA500"), gsis, "3", "-", "6.00"},
        {"3.5 mark-up group", [] { gMarkUpGroup = true; }, item("PARA500"), visit("5001A"), "5.00", "5.25", "10.00"},
        {"3.6 FLQC rate B", none, item("PARA500"), visit("5001A", "ACME", "FLQC"), "4.4", "5.25", "8.80"},
        {"3.7 sponsorship patient", [] { gVelmira = true; }, item("PARA500"), visit("5001A"), "3.5", "5.25", "7.00"},
        {"3.7 sponsorship, other patient", [] { gVelmira = true; }, item("PARA500"), visit("5002H"), "4.75", "5.25", "9.50"},
        {"3.8 senior marker", none, item("PARA500"), seniorMarked, "4.69", "5.25", "9.38"},
        {"3.9 OXBEN industrial", none, item("PARA500"), visit("5006I", "INDCO", "OXBEN"), "5.25", "5.25", "10.50"},
        {"3.9 BELQ company visit", none, item("PARA500"), visit("5006I", "INDCO", "BELQ"), "5.25", "5.25", "10.50"},
        {"3.9 BELQ own account", none, item("PARA500"), visit("5001A", "ACME", "BELQ"), "4.75", "5.25", "9.50"},
        {"FENT emergency visit", none, item("PARA500"), visit("5004E", "ACME", "FENT"), "5.25", "5.25", "10.50"},
        {"FENT HMO visit", none, item("PARA500"), visit("5002H", "HMOCO", "FENT"), "5.25", "5.25", "10.50"},
        {"fixed charge", none, item("FIX"), visit("5001A"), "4.75", "5.25", "19.00", 0xC0FFC0},
        {"fixed charge, VAT-exempt under 106", [] { gInvSwitchVATExemptItems = true; }, item("FIXVAT"), visit("5001A"),
         "4.75", "5.25", "8.48", 0xC0FFC0},
        {"fixed charge, VAT-exempt without 106", none, item("FIXVAT"), visit("5001A"), "4.75", "5.25", "19.00", 0xC0FFC0},
        {"HMO under 104", [] { gInvSwitchHMOMarkupPrice = true; }, item("PARA500"), visit("5002H", "HMOCO"), "6.50",
         "5.25", "13.00"},
        {"HMO under 104 at FENT", [] { gInvSwitchHMOMarkupPrice = true; }, item("PARA500"),
         visit("5002H", "HMOCO", "FENT"), "6.50", "5.25", "13.00"},
        {"VA under 103", [] { gInvSwitchVAPrice = true; }, item("PARA500"), visit("5003V", "VA"), "4.00", "5.25", "8.00"},
        {"MDRP over all", [] { gInvSwitchHMOMarkupPrice = true; }, item("MDRP"), visit("5002H", "HMOCO"), "2.25", "5.25",
         "4.50", 0xFF80FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets run before each case, so a switch turned on by an earlier case's lambda
        // cannot change this case's rule.
        resetHospitalSettings();
        resetSwitches();
        c.settings();
        const OutPatientLinePrice line = PriceOutPatientLine(db(), c.item, c.context, 2);
        EXPECT_EQ(line.unitPrice, QString::fromLatin1(c.unit));
        // A rule that writes no list price leaves listPrice empty, and value_or turns that into
        // the "-" the case expects, as in the GSIS-member case.
        EXPECT_EQ(line.listPrice.value_or(QStringLiteral("-")), QString::fromLatin1(c.list));
        EXPECT_EQ(line.amount, QString::fromLatin1(c.amount));
        EXPECT_EQ(line.codeBackColor, c.back);
        // Every case expects the GSIS amount 3, from the GSIS row SetUp adds for each item,
        // whichever rule sets the unit price.
        EXPECT_EQ(line.gsisAmount, QStringLiteral("3"));
    }
}

TEST_P(OutPatientPricingTest, QuantityCommitReprices) {
    // The unit and fixed prices are passed in directly, so only the item code, the visit and the
    // switches decide the rule; the quantity is always 3.
    struct Case { const char* name; std::function<void()> settings; const char* code; double unit, fixed; const char* visit; const char* amount; };
    const auto none = [] {};
    // At quantity 3: 4.75 gives 14.25, a 9.5 fixed charge gives 28.50, the VA price 4 gives 12.00,
    // the 6.5 HMO mark-up gives 19.50, and 50 gives 150.00. The code 00123 is passed as text, so
    // its leading zeros stay.
    const Case cases[] = {
        {"unit price", none, "PARA500", 4.75, 0, "5001A", "14.25"},
        {"fixed charge", none, "FIX", 4.75, 9.5, "5001A", "28.50"},
        {"VAT-exempt over the fixed charge", [] { gInvSwitchVATExemptItems = true; }, "FIXVAT", 4.75, 9.5, "5001A", "12.72"},
        {"HMO under 104 by the code's text", [] { gInvSwitchHMOMarkupPrice = true; }, "00123", 4.75, 9.5, "5002H", "19.50"},
        {"VA under 103", [] { gInvSwitchVAPrice = true; }, "PARA500", 4.75, 0, "5003V", "12.00"},
        {"large amount", none, "PARA500", 50, 0, "5001A", "150.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the switches are reset here, because no re-pricing case sets a hospital setting.
        resetSwitches();
        c.settings();
        EXPECT_EQ(RepriceOutPatientAmount(db(), QString::fromLatin1(c.code), c.unit, c.fixed, QString::fromLatin1(c.visit), 3),
                  QString::fromLatin1(c.amount));
    }
}

TEST_P(OutPatientPricingTest, AmountLessDiscountKeepsFourDecimals) {
    // AmountLessDiscount keeps four decimals: 10 less 12.345% is 8.7655, and 1.23456 with no
    // discount rounds to 1.2346.
    EXPECT_EQ(Text(AmountLessDiscount(5.25, 0)), QStringLiteral("5.25"));
    EXPECT_EQ(Text(AmountLessDiscount(10, 12.345)), QStringLiteral("8.7655"));
    EXPECT_EQ(Text(AmountLessDiscount(1.23456, 0)), QStringLiteral("1.2346"));
}

// Registers each TEST_P above for both engines, so every expectation must hold on each one.
QX_ON_BOTH_ENGINES(OutPatientPricingTest);

} // namespace
