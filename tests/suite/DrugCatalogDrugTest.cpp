/*
 * Tests the Drug part of DrugCatalogComponent on a seeded database. It covers item search per
 * stock location, checking many codes at once, generics, the numbered slip series and their
 * claims, pending requests and their revoking, unit doses, and stock-card postings with the
 * reports read back from them. The line helper builds a 28-slot StockCardArgs from fixed defaults
 * plus overrides. The fixture seeds three item records and an admitted patient, then opens the
 * component on the test database. Each test runs once per database engine.
 */
#include "Builders.h"
#include "TestDatabase.h"
#include "suite/DrugCatalogComponent.h"

using namespace qx;
using namespace qx::test;
using qx::DrugCatalog::StockCardArgs;

namespace {

// Fills fixed defaults at the listed positions, then applies the pairs in more, which override a
// default at the same position; positions named in neither stay unset. The tests show slot 1 is
// stored as HospNum, 2 as IdNum, 3 as ItemID, 4 is the date, 5 the RefNum, 6 the quantity and 8
// the amount.
StockCardArgs line(const QString& slip, const QString& item, double qty, double amount, const QString& date,
                   std::initializer_list<std::pair<int, QVariant>> more = {}) {
    StockCardArgs a;
    a.count = 28;
    for (const auto& [pos, v] : std::initializer_list<std::pair<int, QVariant>>{
             {1, "H000001"}, {2, "1001"}, {3, item}, {4, date}, {5, slip}, {6, qty}, {7, 0}, {8, amount},
             {9, "E0001"}, {10, "1 TAB"}, {11, "D001"}, {12, "20"}, {14, "301"}, {15, 1}, {28, "HOST1"}})
        a[pos] = v;
    for (const auto& [pos, v] : more)
        a[pos] = v;
    return a;
}

// Seeds an item with a barcode and 40 on hand, read back as PARA500 at location 20, a second stock
// record of 7 at location 186, and AMOX500 under generic 12 with status 1. InitConnect must
// succeed before any test uses the component.
class DrugCatalogDrugTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        addItem(db(), {.barcode = QStringLiteral("4800001"), .onHand = 40, .priceIn = 5.25, .priceOut = 4.75});
        addItem(db(), {.location = QStringLiteral("186"), .onHand = 7, .priceIn = 6.5, .priceOut = 6});
        addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXICILLIN"),
                       .description = QStringLiteral("500 MG CAP"), .genericId = QStringLiteral("12"),
                       .genericName = QStringLiteral("AMOXICILLIN"), .onHand = 3, .itemStatus = 1});
        addAdmittedPatient(db());
        component_ = std::make_unique<suite::DrugCatalogComponent>([this] { return &db(); });
        ASSERT_TRUE(component_->InitConnect(db().connectionString()));
    }
    DrugCatalog::Drug& drug() { return component_->Drug(); }
    std::unique_ptr<suite::DrugCatalogComponent> component_;
};

TEST_P(DrugCatalogDrugTest, SearchMakesTheItemAndItsLocationRecordCurrent) {
    struct Case {
        const char* code;
        std::optional<QString> location;
        bool found;
        double stock;
        const char* priceIn;
        int status;
    };
    // Codes match trimmed and ignoring case; stock and prices come from the record at the given
    // location. Location 109 has none, so the item is found with zero stock and price, and a miss
    // reports zeros too.
    const Case cases[] = {
        {"PARA500", QStringLiteral("20"), true, 40, "5.25", 0},
        {" para500 ", QStringLiteral("186"), true, 7, "6.50", 0},
        {"PARA500", std::nullopt, true, 40, "5.25", 0},  // no location: the main pharmacy
        {"AMOX500", QStringLiteral("20"), true, 3, "5.25", 1},
        {"PARA500", QStringLiteral("109"), true, 0, "0.00", 0},  // no stock record there
        {"NOSUCH", QStringLiteral("20"), false, 0, "0.00", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drug().SearchDrug(QString::fromLatin1(c.code), c.location), c.found) << c.code;
        EXPECT_EQ(drug().Invent().StockOnHand, c.stock) << c.code;
        EXPECT_EQ(QString::number(drug().Invent().SellingPriceIn, 'f', 2), QString::fromLatin1(c.priceIn)) << c.code;
        EXPECT_EQ(drug().Status(), c.status) << c.code;
    }
    // A full hit fills the item fields, the location's stock record and the derived flags; the
    // average and list cost of 3.50 come from the builder's defaults, not from SetUp.
    ASSERT_TRUE(drug().SearchDrug(QStringLiteral("PARA500"), QStringLiteral("20"), QStringLiteral("1001")));
    EXPECT_EQ(drug().DrugCode(), QStringLiteral("PARA500"));
    EXPECT_EQ(drug().DrugName() + QLatin1Char(' ') + drug().Description(), QStringLiteral("PARACETAMOL 500 MG TABLET"));
    EXPECT_EQ(drug().GenericName(), QStringLiteral("PARACETAMOL"));
    EXPECT_EQ(drug().Invent().Barcode, QStringLiteral("4800001"));
    EXPECT_EQ(QString::number(drug().Invent().SellingPriceOut, 'f', 2), QStringLiteral("4.75"));
    EXPECT_EQ(QString::number(drug().Invent().AverageCost, 'f', 2), QStringLiteral("3.50"));
    EXPECT_EQ(QString::number(drug().ListCost(), 'f', 2), QStringLiteral("3.50"));
    EXPECT_TRUE(drug().SeniorCitizenDiscounted());
    EXPECT_TRUE(drug().OralOrInjectible().isNull());
    // A miss clears the item.
    EXPECT_FALSE(drug().SearchDrug(QStringLiteral("NOSUCH")));
    EXPECT_EQ(drug().DrugCode(), QString());
    EXPECT_EQ(drug().GenericName(), QString());
}

// The set form answers for every code what SearchDrug would, as typed, and moves no current item.
TEST_P(DrugCatalogDrugTest, DrugsFoundAtOnceAreTheCodesSearchFinds) {
    // AMOX500 is made current first so the check below shows DrugsFound leaves the current item
    // alone.
    ASSERT_TRUE(drug().SearchDrug(QStringLiteral("AMOX500")));
    const QStringList typed{QStringLiteral(" para500 "), QStringLiteral("PARA500"), QStringLiteral("amox500"),
                            QStringLiteral("NOSUCH"), QString(), QStringLiteral("PARA500")};
    const QSet<QString> found = drug().DrugsFound(typed);
    // Results are keyed by the string as typed, so each spacing or casing of one code appears, the
    // repeated PARA500 appears once, and the empty and unknown codes do not.
    EXPECT_EQ(found, (QSet<QString>{QStringLiteral(" para500 "), QStringLiteral("PARA500"), QStringLiteral("amox500")}));
    EXPECT_EQ(drug().DrugCode(), QStringLiteral("AMOX500"));
    // Cross-check against SearchDrug at location 109, where no stock record exists, so a code
    // counts as found whether or not it is stocked there.
    for (const QString& code : typed)
        EXPECT_EQ(found.contains(code), drug().SearchDrug(code, QStringLiteral("109"))) << code.toStdString();
    EXPECT_TRUE(drug().DrugsFound({}).isEmpty());
}

TEST_P(DrugCatalogDrugTest, GenericIsFoundByItsNumericId) {
    EXPECT_TRUE(drug().Generic().Search(12));
    EXPECT_EQ(drug().Generic().GenericName(), QStringLiteral("AMOXICILLIN"));
    // A miss clears the generic name left by the earlier hit.
    EXPECT_FALSE(drug().Generic().Search(99));
    EXPECT_EQ(drug().Generic().GenericName(), QString());
}

TEST_P(DrugCatalogDrugTest, NumbersAdvanceOnlyWhenMoved) {
    auto& slips = drug().Chargeslip();
    // Reading a series twice returns the same number; only the Update call advances it.
    EXPECT_EQ(slips.CurrentDispensingChargeSlip(), QStringLiteral("00000001"));
    EXPECT_EQ(slips.CurrentDispensingChargeSlip(), QStringLiteral("00000001"));
    slips.UpdateDispensingChargeSlip();
    EXPECT_EQ(slips.CurrentDispensingChargeSlip(), QStringLiteral("00000002"));
    // Per patient (switch 22): a counter of its own, keyed by the trimmed id.
    EXPECT_EQ(slips.CurrentDispensingChargeSlip(QStringLiteral(" 1001")), QStringLiteral("1001-0001"));
    slips.UpdateDispensingChargeSlip(QStringLiteral("1001"));
    EXPECT_EQ(slips.CurrentDispensingChargeSlip(QStringLiteral("1001")), QStringLiteral("1001-0002"));
    // A patient with no counter yet starts at 0001, and the per-patient series leave the global
    // one at 00000002.
    EXPECT_EQ(slips.CurrentDispensingChargeSlip(QStringLiteral("NEW")), QStringLiteral("NEW-0001"));
    EXPECT_EQ(slips.CurrentDispensingChargeSlip(), QStringLiteral("00000002"));
    // Credit memos and adjustment slips are separate series, each a two-letter prefix and eight
    // digits; two updates take RC00000001 to RC00000003.
    EXPECT_EQ(slips.CurrentCreditMemo(), QStringLiteral("RC00000001"));
    slips.UpdateCreditMemo();
    slips.UpdateCreditMemo();
    EXPECT_EQ(slips.CurrentCreditMemo(), QStringLiteral("RC00000003"));
    EXPECT_EQ(slips.CurrentAdjustmentSlip(), QStringLiteral("AJ00000001"));
    slips.UpdateAdjustmentSlip();
    EXPECT_EQ(slips.CurrentAdjustmentSlip(), QStringLiteral("AJ00000002"));
    EXPECT_LE(slips.CurrentCreditMemo().size(), 10);
}

// Each series claims the first number at or after its counter that its own stock-card column
// does not carry, and leaves the counter past it.
TEST_P(DrugCatalogDrugTest, ClaimsSkipNumbersTheirColumnCarries) {
    // Inserts a bare stock-card row carrying a charge-slip number in RefNum and, optionally, a
    // memo or slip number in CreditMemoNum.
    auto line = [this](const char* refNum, const QVariant& creditMemo) {
        db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, IdNum, SummaryCode, LocationID, "
                                    "CreditMemoNum) VALUES (?, 'PARA500', '1001', 'PH', '20', ?)"),
                     {QString::fromLatin1(refNum), creditMemo});
    };
    // Already carried: global slips 1 and 2, patient 1001's slips 0001 and 0002, and RC00000001
    // and AJ00000001 in the memo column.
    line("00000001", QVariant());
    line("00000002", QStringLiteral("RC00000001"));
    line("1001-0001", QStringLiteral("AJ00000001"));
    line("1001-0002", QVariant());
    auto& slips = drug().Chargeslip();
    // The global counter is at 1 and slips 1 and 2 are carried, so the claim returns 00000003 and
    // the next 00000004, whatever the second argument names, leaving the counter at 5.
    EXPECT_EQ(slips.ClaimDispensingChargeSlip(std::nullopt, QStringLiteral("1001"), QStringLiteral("E1")), "00000003");
    EXPECT_EQ(slips.ClaimDispensingChargeSlip(std::nullopt, QStringLiteral("1002"), QStringLiteral("E1")), "00000004");
    // A patient series is keyed by the trimmed id: 1001's 0001 and 0002 are carried, so it claims
    // 0003; the new key NEW starts at 0001.
    EXPECT_EQ(slips.ClaimDispensingChargeSlip(QStringLiteral(" 1001"), QStringLiteral("1001"), QStringLiteral("E1")),
              "1001-0003");
    EXPECT_EQ(slips.ClaimDispensingChargeSlip(QStringLiteral("NEW"), QStringLiteral("NEW"), QStringLiteral("E1")), "NEW-0001");
    // RC00000001 and AJ00000001 are carried, so each claim returns number 2 and leaves its counter
    // at 3.
    EXPECT_EQ(slips.ClaimCreditMemo(QStringLiteral("1001"), QStringLiteral("E1")), "RC00000002");
    EXPECT_EQ(slips.ClaimAdjustmentSlip(QStringLiteral("1001"), QStringLiteral("E1")), "AJ00000002");
    EXPECT_EQ(slips.CurrentDispensingChargeSlip(), "00000005");
    EXPECT_EQ(slips.CurrentDispensingChargeSlip(QStringLiteral("1001")), "1001-0004");
    EXPECT_EQ(slips.CurrentCreditMemo(), "RC00000003");
    EXPECT_EQ(slips.CurrentAdjustmentSlip(), "AJ00000003");
}

TEST_P(DrugCatalogDrugTest, PendingRequestsOfTheStationAndRevoke) {
    // RQ4 belongs to station 4F and is left out of the 3F listing; the other three come back with
    // RQ1 first and RQ2 second.
    addPendingRequest(db(), {.requestNumber = QStringLiteral("RQ1"), .requestDate = QDateTime(QDate(2026, 1, 5), QTime(9, 0))});
    addPendingRequest(db(), {.itemId = QStringLiteral("AMOX500"), .quantity = 6, .requestNumber = QStringLiteral("RQ2"),
                             .requestDate = QDateTime(QDate(2026, 1, 5), QTime(9, 5))});
    addPendingRequest(db(), {.requestNumber = QStringLiteral("RQ3"), .requestDate = QDateTime(QDate(2026, 1, 5), QTime(9, 10)),
                             .doctorId = QStringLiteral("D002")});
    addPendingRequest(db(), {.stationId = QStringLiteral("4F"), .requestNumber = QStringLiteral("RQ4")});
    Recordset rs = drug().ListPendingRequests(QStringLiteral("1001"), QStringLiteral("3F"));
    ASSERT_EQ(rs.recordCount(), 3);
    for (const char* field : {"DoctorID", "Doctor", "TargetLocationID", "Drug Code", "IsGeneric", "Dosage", "Quantity",
                              "Remarks", "RequestNumber", "user", "Request Date", "Amount", "Barcode"})
        EXPECT_TRUE(rs.hasField(QString::fromLatin1(field))) << field;
    EXPECT_EQ(rs.text(QStringLiteral("Drug Code")), QStringLiteral("PARA500"));
    EXPECT_EQ(rs.text(QStringLiteral("Barcode")), QStringLiteral("4800001"));
    // IsGeneric reads back as a boolean false, not as a number.
    EXPECT_EQ(rs.value(QStringLiteral("IsGeneric")), QVariant(false));
    EXPECT_EQ(rs.dateTime(QStringLiteral("Request Date")), QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("RequestNumber")), QStringLiteral("RQ2"));
    EXPECT_EQ(rs.number(QStringLiteral("Quantity")), 6.0);

    // The request number is trimmed before matching; revoking drops RQ1 from the listing and
    // records who processed it.
    drug().RevokePendingRequest(QStringLiteral(" RQ1 "), QStringLiteral("E0001"));
    rs = drug().ListPendingRequests(QStringLiteral("1001"), QStringLiteral("3F"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(QStringLiteral("RequestNumber")), QStringLiteral("RQ2"));
    // After the revoke, RQ3, the request with doctor D002, is the second row.
    EXPECT_EQ(rs.valueAt(1, QStringLiteral("DoctorID")).toString(), QStringLiteral("D002"));
    EXPECT_EQ(db().query(QStringLiteral("SELECT RecordStatus, ProcessBy FROM station.tbNurseCommunicationFile WHERE RequestNumber = 'RQ1'"))
                  .text(QStringLiteral("ProcessBy")),
              QStringLiteral("E0001"));
}

TEST_P(DrugCatalogDrugTest, UnitDoseListKeepsOrderAndStatus) {
    // Two unit-dose lines for patient 1001, the second with status R; the listing keeps their
    // order and stored status and trims the patient id it is given.
    for (const auto& [item, status] : {std::pair{"PARA500", ""}, std::pair{"AMOX500", "R"}})
        db().execute(QStringLiteral("INSERT INTO station.tbNurseUnitDose (IDNum, ItemID, DosageID, Quantity, Amount, Remark, "
                                    "RecordStatus) VALUES ('1001', ?, 'Q6H', 4, 21, 'x', ?)"),
                     {QString::fromLatin1(item), QString::fromLatin1(status)});
    Recordset rs = drug().ListUnitDose(QStringLiteral(" 1001"));
    ASSERT_EQ(rs.recordCount(), 2);
    for (const char* field : {"DrugCode", "RecordStatus", "DosageID", "Quantity", "Amount", "Remark"})
        EXPECT_TRUE(rs.hasField(QString::fromLatin1(field))) << field;
    EXPECT_EQ(rs.valueAt(1, QStringLiteral("DrugCode")).toString(), QStringLiteral("AMOX500"));
    EXPECT_EQ(rs.valueAt(1, QStringLiteral("RecordStatus")).toString(), QStringLiteral("R"));
}

TEST_P(DrugCatalogDrugTest, PostedLinesProfileAndIssuedQuantity) {
    // Two issues, then a return of 3 (slot 24 is 2, credit memo in slot 25) and an adjustment of 1
    // (slot 24 is 3, adjustment slip in slot 25).
    drug().AppendStockCard(line("00000001", "PARA500", 10, 1234.5, "01/05/2026 08:00:00"));
    drug().AppendStockCard(line("00000002", "AMOX500", 2, 30, "01/05/2026 09:00:00"));
    drug().AppendStockCard(line("00000001", "PARA500", 3, 370.35, "01/06/2026 08:00:00",
                                {{7, 10}, {16, "PC"}, {17, "PC"}, {24, 2}, {25, "RC00000001"}}));
    drug().AppendStockCard(line("00000001", "PARA500", 1, 123.45, "01/06/2026 09:00:00", {{7, 10}, {24, 3}, {25, "AJ00000001"}}));

    Recordset posted = drug().ListPostedDrugs(QStringLiteral("1001"), 2);
    ASSERT_EQ(posted.recordCount(), 4);
    ASSERT_EQ(posted.fieldCount(), 14);
    struct Expect {
        const char* date;
        const char* ref;
        const char* code;
        const char* kind;
        const char* amount;
    };
    // Returns and adjustments are listed under their memo or slip number instead of the charge
    // slip, and the amount column is text with a thousands separator.
    const Expect expected[] = {
        {"01/05/2026 08:00:00", "00000001", "PARA500", "Issued", "1,234.50"},
        {"01/05/2026 09:00:00", "00000002", "AMOX500", "Issued", "30.00"},
        {"01/06/2026 08:00:00", "RC00000001", "PARA500", "Returned", "370.35"},
        {"01/06/2026 09:00:00", "AJ00000001", "PARA500", "Adjusted", "123.45"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(posted.valueAt(i, 0).toString(), QString::fromLatin1(expected[i].date));
        EXPECT_EQ(posted.valueAt(i, 1).toString(), QString::fromLatin1(expected[i].ref));
        EXPECT_EQ(posted.valueAt(i, 4).toString(), QString::fromLatin1(expected[i].code));
        EXPECT_EQ(posted.valueAt(i, 5).toString(), QString::fromLatin1(expected[i].kind));
        EXPECT_EQ(posted.valueAt(i, 7).toString(), QString::fromLatin1(expected[i].amount));
    }
    EXPECT_EQ(posted.valueAt(0, 2).toString(), QStringLiteral("E0001"));
    // Column 13 carries the same amount as a plain number.
    EXPECT_EQ(QString::number(posted.valueAt(0, 13).toDouble(), 'f', 2), QStringLiteral("1234.50"));

    // Issued quantity nets the postings for that patient and item: PARA500 is 10 issued less 3
    // returned less 1 adjusted, giving 6; a patient with no postings gets 0.
    EXPECT_EQ(drug().QuantityIssued(QStringLiteral("1001"), QStringLiteral("PARA500")), 6.0);
    EXPECT_EQ(drug().QuantityIssued(QStringLiteral("1001"), QStringLiteral("AMOX500")), 2.0);
    EXPECT_EQ(drug().QuantityIssued(QStringLiteral("2002"), QStringLiteral("PARA500")), 0.0);

    // Of PARA500's three postings the profile holds one row, and the padded patient id still
    // matches.
    Recordset profile = drug().ListProfile(QStringLiteral(" 1001"), QStringLiteral("PARA500"));
    ASSERT_EQ(profile.recordCount(), 1);
    EXPECT_EQ(profile.fieldNames().mid(0, 5),
              (QStringList{"Trans. Date", "Frequency", "Quantity", "Dosage", "Remark"}));
    // The generic profile finds patient 1001's lines by generic id 12 and shows the drug name
    // joined with its description.
    Recordset generic = drug().ListProfileGeneric(QStringLiteral("1001"), 12);
    ASSERT_EQ(generic.recordCount(), 1);
    EXPECT_EQ(generic.fieldName(1), QStringLiteral("Drug Name"));
    EXPECT_EQ(generic.valueAt(0, 1).toString(), QStringLiteral("AMOXICILLIN 500 MG CAP"));
}

// A line posted with blanks around its codes (as a patient id or item code read from an older
// file may carry) is stored trimmed, so the look-ups by the plain column find it.
TEST_P(DrugCatalogDrugTest, CodesPostedWithBlanksAreStoredTrimmedAndFound) {
    // Slots 1, 2, 3 and 5 get padded values; the row reads back trimmed, and look-ups given padded
    // arguments of their own still find it.
    drug().AppendStockCard(line("00000001 ", "PARA500 ", 4, 21, "01/05/2026 08:00:00", {{2, " 1001 "}, {1, " H000001"}}));
    Recordset stored = db().query(QStringLiteral("SELECT RefNum, ItemID, IdNum, HospNum FROM tbInvStockCard"));
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.row(0), (QVariantList{"00000001", "PARA500", "1001", "H000001"}));
    EXPECT_EQ(drug().QuantityIssued(QStringLiteral(" 1001"), QStringLiteral("PARA500 ")), 4.0);
    EXPECT_EQ(drug().ListProfile(QStringLiteral("1001 "), QStringLiteral(" PARA500")).recordCount(), 1);
    EXPECT_EQ(drug().ListPostedDrugs(QStringLiteral(" 1001"), 2).recordCount(), 1);
}

QX_ON_BOTH_ENGINES(DrugCatalogDrugTest);

} // namespace
