/*
 * Checks the single-value price look-ups against seeded tables. SetUp puts AMOX500 at locations 20
 * and 186 with fixed prices, flags, mark-ups and per-kind list prices, and PARA500 with almost
 * none. Each test formats a look-up's result as text and compares it for present rows and for a
 * missing item or row. Missing rows and null prices read as zero or false; the null case also
 * checks the message shown and that the program keeps running. Later tests cover card discounts
 * under a monthly allowance, the per-unit charge of a posted slip, and the hospital and GSIS
 * rates.
 */
#include "charging/PriceLookups.h"
#include "components/AppError.h"
#include "platform/Values.h"
#include "shell/ShellFixture.h"
#include "shell/Switches.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/ScreenPosting.h"
#include "support/Builders.h"

#include <functional>

using namespace qx;
using namespace qx::test;

namespace {

// Two-decimal text makes rounding visible as a different string: 9.995 reads 10.00.
QString money(double v) { return Format(v, QStringLiteral("0.00")); }

class PriceLookupsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Both globals start at zero, so the last test can see LoadGSISRates set them.
        gGSISDependentRate = gGSISMemberRate = 0;
        // AMOX500 at location 20 carries every flag and price that the first test's known column
        // reads.
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .location = QStringLiteral("20"), .fixedPrice = 12.5,
                       .fixedCharge = 15.25, .isMDRP = true, .mdrpPrice = 8.75, .seniorDiscounted = true,
                       .vatExempt = true});
        // The row at 186 has 99 for both fixed values, so a look-up that reads the wrong location
        // shows up.
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .location = QStringLiteral("186"), .fixedPrice = 99,
                       .fixedCharge = 99});
        // PARA500 is not senior-discounted and gets no list price here; the null-price test adds
        // its rows.
        addItem(db(), {.itemId = QStringLiteral("PARA500"), .seniorDiscounted = false});
        db().execute(QStringLiteral("UPDATE tbInvMaster SET FixedEmp = 6.3333 WHERE ItemID = 'AMOX500'"));
        // Mark-ups exist only on AMOX500's location-20 row, so location 186 has a row without one
        // and 999 has no row at all.
        db().execute(QStringLiteral("UPDATE tbInvent SET HMOMarkupInPrice = 7.125, HMOMarkupOutPrice = 7.5 "
                                    "WHERE ItemID = 'AMOX500' AND LocationID = '20'"));
        // These list prices show rounding: HMO 9.995 reads 10.00, VA 4.005 reads 4.01, Velmira
        // 3.333 reads 3.33, and GSIS 11.12345 reads 11.1234 at four decimals.
        price("AMOX500", "20", "HMO", 9.995);
        price("AMOX500", "20", "VA", 4.005);
        price("AMOX500", "20", "VELMIRA", 3.333);
        price("AMOX500", "20", "GSIS", 11.12345);
        price("AMOX500", "186", "GSIS", 10.5);
    }
    // Takes a QVariant so that a null price can be inserted.
    void price(const char* item, const char* location, const char* kind, QVariant value) {
        db().execute(QStringLiteral("INSERT INTO tbPharmaItemPrice (ItemID, LocationID, PriceKind, Price) VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(item), QString::fromLatin1(location), QString::fromLatin1(kind), value});
    }
};

TEST_P(PriceLookupsTest, EachSourceAnswersItsPriceAndItsNeutralValueWithoutARow) {
    struct Case {
        const char* what;
        // Each look-up is wrapped to return text, so numbers, flags and booleans compare in one
        // table.
        std::function<QString(Connection&, const QString&)> ask;
        const char* known;     // for AMOX500
        const char* unknown;   // for an item no table holds
    };
    // GetVAPrice takes the patient before the item, unlike GetHMOPrice. The HMO case expects
    // 10.00, the 9.995 list price, rather than either mark-up.
    const Case cases[] = {
        {"MDRP price", [](Connection& c, const QString& i) { return money(GetMDRPDrugPrice(c, i)); }, "8.75", "0.00"},
        {"MDRP flag", [](Connection& c, const QString& i) { return QString::number(GetMDRPFlag(c, i)); }, "1", "0"},
        {"senior", [](Connection& c, const QString& i) { return Text(IsItemSeniorDiscounted(c, i)); }, "True", "False"},
        {"VAT exempt", [](Connection& c, const QString& i) { return Text(IsItemVATExempt(c, i)); }, "True", "False"},
        {"fixed employee", [](Connection& c, const QString& i) { return Format(GetFixedEmployeePrice(c, i), "0.0000"); },
         "6.3333", "0.0000"},
        {"fixed price at 20", [](Connection& c, const QString& i) { return money(GetFixedPrice(c, i, "20")); }, "12.50",
         "0.00"},
        {"fixed charge at 20", [](Connection& c, const QString& i) { return money(GetFixedCharge(c, i, "20")); }, "15.25",
         "0.00"},
        {"fixed charge at 186", [](Connection& c, const QString& i) { return money(GetFixedCharge(c, i, "186")); },
         "99.00", "0.00"},
        {"HMO list", [](Connection& c, const QString& i) { return money(GetHMOPrice(c, i, "1001", "20")); }, "10.00",
         "0.00"},
        {"VA", [](Connection& c, const QString& i) { return money(GetVAPrice(c, "1001", i, "20")); }, "4.01", "0.00"},
        {"Velmira", [](Connection& c, const QString& i) { return money(GetVelmiraPrice(c, i, "20")); }, "3.33", "0.00"},
        {"GSIS at 20", [](Connection& c, const QString& i) { return Format(GetGSISAmount(c, i, "20"), "0.0000"); },
         "11.1234", "0.0000"},
        {"GSIS at 186", [](Connection& c, const QString& i) { return money(GetGSISAmount(c, i, "186")); }, "10.50",
         "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.ask(db(), QStringLiteral("AMOX500")), QString::fromLatin1(c.known));
        // NOSUCH has no row in any table, so each look-up must give its neutral value: 0, 0.00,
        // 0.0000 or False.
        EXPECT_EQ(c.ask(db(), QStringLiteral("NOSUCH")), QString::fromLatin1(c.unknown));
    }
}

// The fixed charge is the item's wherever its row is kept: after the dispensing location moves to
// one without it, the line still carries it; the dispensing location's own row wins, then the
// main pharmacy's, then the lowest location id.
TEST_P(PriceLookupsTest, FixedChargeOfAnyLocationTheDispensingOneFirst) {
    // CETI10 has no fixed charge at 20, 7.5 at 186 and 3 at 300. The dispensing location's own row
    // decides first, then the lowest location id.
    addItem(db(), {.itemId = QStringLiteral("CETI10"), .location = QStringLiteral("20")});
    addItem(db(), {.itemId = QStringLiteral("CETI10"), .location = QStringLiteral("186"), .fixedCharge = 7.5});
    addItem(db(), {.itemId = QStringLiteral("CETI10"), .location = QStringLiteral("300"), .fixedCharge = 3});
    struct Case {
        const char* item;
        const char* dispensing;
        const char* expected;
    };
    const Case cases[] = {
        {"CETI10", "20", "7.50"},    // none at 20: the others by location id
        {"CETI10", "109", "7.50"},   // a location holding no row of the item
        {"CETI10", "300", "3.00"},   // its own row first
        {"AMOX500", "109", "15.25"}, // the main pharmacy's before 186's
        {"AMOX500", "186", "99.00"},
        {"PARA500", "186", "0.00"},  // no location keeps one
    };
    // Results are compared as two-decimal text, so a charge of 99 reads 99.00.
    for (const Case& c : cases)
        EXPECT_EQ(money(GetFixedCharge(db(), QString::fromLatin1(c.item), QString::fromLatin1(c.dispensing))), c.expected)
            << c.item << " at " << c.dispensing;
}

TEST_P(PriceLookupsTest, HMOMarkupPricesFollowThePatientKindWithSwitch104) {
    // The switch is set once before the cases and stays on for all four.
    gInvSwitchHMOMarkupPrice = true;
    struct Case {
        const char* patient;
        const char* location;
        const char* expected;
    };
    const Case cases[] = {
        {"12345", "20", "7.13"},   // admission: in-patient mark-up, halves away from zero
        {"12345B", "20", "7.50"},  // visit: out-patient mark-up
        {"12345", "186", "0.00"},  // a row without a mark-up price: Null reads 0
        {"12345", "999", "0.00"},  // no row at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patient);
        EXPECT_EQ(money(GetHMOPrice(db(), QStringLiteral("AMOX500"), QString::fromLatin1(c.patient),
                                    QString::fromLatin1(c.location))),
                  QString::fromLatin1(c.expected));
    }
}

// A price-list price the server has no value for is told plainly and counts 0, in every price
// look-up: the line is priced and the program goes on (never a conversion error that ends it).
TEST_P(PriceLookupsTest, NullListPriceIsToldAndCountsZero) {
    const QString item = QStringLiteral("PARA500");
    const QString location = QStringLiteral("20");
    struct Case { const char* kind; const char* told; std::function<double()> lookUp; };
    const Case cases[] = {
        {"VA", "VA", [&] { return GetVAPrice(db(), QStringLiteral("1001"), item, location); }},
        {"HMO", "HMO", [&] { return GetHMOPrice(db(), item, QStringLiteral("1001"), location); }},
        {"VELMIRA", "Velmira", [&] { return GetVelmiraPrice(db(), item, location); }},
        {"GSIS", "GSIS", [&] { return GetGSISAmount(db(), item, location); }},
    };
    for (const Case& c : cases) {
        // Each case adds a row with a null Price for its own kind at location 20.
        price("PARA500", "20", c.kind, QVariant());
        // Messages are cleared before each look-up, so only that look-up's text is compared. The
        // VELMIRA kind is named as Velmira in the message.
        platform.messages->clear();
        EXPECT_EQ(c.lookUp(), 0.0) << c.kind;
        EXPECT_EQ(platform.messages->texts(),
                  QStringList{QStringLiteral("The item has no %1 price: it is priced at 0.").arg(QLatin1String(c.told))})
            << c.kind;
        // A count of zero ended means the look-up returned 0 and the program kept running.
        EXPECT_EQ(platform.programEnd->ended(), 0) << c.kind;
    }
}

TEST_P(PriceLookupsTest, CardDiscountAndMonthlyAllowance) {
    db().execute(QStringLiteral("INSERT INTO tbPharmaCardType (CardTypeID, CardTypeName) VALUES (1, 'SUKI')"));
    // The doubled quote stores the name O'NEIL.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCardMaster (CardNum, LastName, CardTypeID) VALUES ('C-100', 'O''NEIL', 1)"));
    // Card type 1 gives AMOX500 12.5% off with a monthly allowance of 30, and PARA500 5% off with
    // no allowance.
    db().execute(QStringLiteral("INSERT INTO tbPharmaCardDiscount (CardTypeID, ItemID, Discount, MonthlyAllowance) "
                                "VALUES ('1', 'AMOX500', 12.5, 30), ('1', 'PARA500', 5, NULL)"));
    const QDateTime now = db().serverNow();
    auto bought = [&](const QDateTime& when, double qty) {
        db().execute(QStringLiteral("INSERT INTO billing.tbCashAssessment (RefNum, ItemID, CardNum, Quantity, TransDate) "
                                    "VALUES ('A1', 'AMOX500', 'C-100', ?, ?)"),
                     {qty, when});
    };
    // This month's 10 units leave 30 − 10 = 20 of the allowance. Last month's 25 fall outside the
    // month and are not counted.
    bought(now, 10);
    bought(now.addMonths(-1), 25);  // last month's purchases do not count
    struct Case {
        const char* card;
        const char* item;
        const char* type;
        const char* discount;
        const char* left;
    };
    // The lower-case card number finds the same row. A type the card does not have gives 0
    // discount and 0 left.
    const Case cases[] = {
        {"C-100", "AMOX500", "1", "12.50", "20.00"},
        {"c-100", "AMOX500", "1", "12.50", "20.00"},
        {"C-100", "PARA500", "1", "5.00", "0.00"},  // no allowance kept: read as used up
        {"C-100", "AMOX500", "2", "0.00", "0.00"},  // not this card's type
        {"NOCARD", "AMOX500", "1", "0.00", "20.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + c.item + c.type);
        const QString card = QString::fromLatin1(c.card), item = QString::fromLatin1(c.item),
                      type = QString::fromLatin1(c.type);
        EXPECT_EQ(money(GetDiscountInfo(db(), card, item, type)), QString::fromLatin1(c.discount));
        // NOCARD is only asked for its discount.
        if (card != QStringLiteral("NOCARD")) {
            EXPECT_EQ(money(CountPurchasedItem(db(), card, item, type)), QString::fromLatin1(c.left));
        }
    }
    // 25 more this month makes 35 against an allowance of 30, and the remainder reads 0.00 rather
    // than −5.
    bought(now, 25);
    EXPECT_EQ(money(CountPurchasedItem(db(), QStringLiteral("C-100"), QStringLiteral("AMOX500"), QStringLiteral("1"))),
              QStringLiteral("0.00"));
}

TEST_P(PriceLookupsTest, ActualAmountIsTheChargePerUnitOnTheSlip) {
    // The charge and part of it returned, as the screens post them.
    suite::DrugCatalogComponent drug([this] { return &db(); });
    // The component must be connected before it can post.
    ASSERT_TRUE(drug.InitConnect(db().connectionString()));
    const QDateTime when(QDate(2026, 1, 5), QTime(9, 0));
    // Four units are posted for 50.5, then one is returned for 12.625 under the same slip. The
    // per-unit charge expected is 50.5 / 4 = 12.625.
    postAsTheScreensDo(drug.Drug(), {.idNum = QStringLiteral("1001"), .itemId = QStringLiteral("AMOX500"), .when = when,
                                     .slip = QStringLiteral("0001234"), .quantity = 4, .amount = 50.5});
    postAsTheScreensDo(drug.Drug(), {.idNum = QStringLiteral("1001"), .itemId = QStringLiteral("AMOX500"), .when = when.addSecs(60),
                                     .slip = QStringLiteral("0001234"), .quantity = 1, .amount = 12.625, .postOrReturn = 2,
                                     .memo = QStringLiteral("RC00000001")});
    EXPECT_EQ(GetActualAmount(db(), QStringLiteral("0001234"), QStringLiteral("AMOX500")), QStringLiteral("12.625"));
    // The result is text; an item not on the slip reads "0".
    EXPECT_EQ(GetActualAmount(db(), QStringLiteral("0001234"), QStringLiteral("PARA500")), QStringLiteral("0"));
}

TEST_P(PriceLookupsTest, HospitalRatesAndGSISRates) {
    // The discount rates sit in patient_data.tbHospitalInfo, and the GSIS rates in tbHospitalInfo
    // without that prefix.
    db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (SeniorDiscount, CashEmployeeDiscount, "
                                "CashEmployeeDiscount2) VALUES (20, 10, NULL)"));
    db().execute(QStringLiteral("INSERT INTO tbHospitalInfo (GSISDependent, GSISMember) VALUES (15.5, NULL)"));
    // Kind 1 reads SeniorDiscount and kind 2 reads CashEmployeeDiscount. Kind 3 reads the null
    // CashEmployeeDiscount2 as 0, and kind 4 throws AppError.
    EXPECT_EQ(money(GetHospitalDiscountRate(db(), 1)), QStringLiteral("20.00"));
    EXPECT_EQ(money(GetHospitalDiscountRate(db(), 2)), QStringLiteral("10.00"));
    EXPECT_EQ(money(GetHospitalDiscountRate(db(), 3)), QStringLiteral("0.00"));
    EXPECT_THROW(GetHospitalDiscountRate(db(), 4), AppError);
    // LoadGSISRates writes both globals from the row, and the null GSISMember becomes 0.
    LoadGSISRates(db());
    EXPECT_EQ(money(gGSISDependentRate), QStringLiteral("15.50"));
    EXPECT_EQ(money(gGSISMemberRate), QStringLiteral("0.00"));
}

// Registers each TEST_P above for both engines, so every expectation must hold on each one.
QX_ON_BOTH_ENGINES(PriceLookupsTest);

} // namespace
