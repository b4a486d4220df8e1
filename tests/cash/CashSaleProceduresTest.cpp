/*
 * Checks three pharmacy lookups on both database engines: the drug information search at a stock
 * location, the transcribed lines still waiting for a patient, and the admitted patients who have
 * waiting lines. Each test seeds rows with the fixture's builders and reads the result back
 * through `gDrugInfo()` or a stored procedure. A transcribed line stops waiting when
 * `PostCashSale` posts a sale line whose `requestNumber` names it. The last test also clears every
 * served mark and runs migration 6540 to show it restores them from the sales already posted.
 */
#include "CashSaleFixture.h"

#include "charging/CashReceipts.h"
#include "components/AppError.h"
#include "hospitaldb/Schema.h"

#include <algorithm>
#include "shell/clsDrugInfo.h"

namespace qx::test {
namespace {

// Parameterised by `CashSaleBothEnginesTest`, so each case runs once per engine through
// `QX_ON_BOTH_ENGINES` at the end.
class CashSaleProceduresTest : public CashSaleBothEnginesTest {};

TEST_P(CashSaleProceduresTest, DrugSummaryAtALocation) {
    // The third argument becomes the classification the search reports; stock, prices and cost are
    // read back as text, so 15.5 must print as "15.5".
    addSaleItem(db(), {.itemId = "1001", .name = "BIOGESIC", .description = "500 MG TAB", .onHand = 40, .priceIn = 18,
                       .priceOut = 15.5, .averageCost = 10, .seniorDiscounted = true},
                QStringLiteral("B"));
    // Stocked only at location 186 and inactive, so a search at "20" misses it while a search at
    // "186" finds it.
    addSaleItem(db(), {.itemId = "1002", .location = "186", .seniorDiscounted = false, .itemStatus = 1});
    clsDrugInfo& info = gDrugInfo();
    ASSERT_TRUE(info.Search(QStringLiteral("1001"), QStringLiteral("20")));
    EXPECT_EQ(info.DrugName(), QStringLiteral("BIOGESIC"));
    EXPECT_EQ(info.Description(), QStringLiteral("500 MG TAB"));
    EXPECT_EQ(Text(info.StockOnHand()), QStringLiteral("40"));
    EXPECT_EQ(Text(info.SellingPriceIn()), QStringLiteral("18"));
    EXPECT_EQ(Text(info.SellingPriceOut()), QStringLiteral("15.5"));
    EXPECT_EQ(Text(info.UnitCost()), QStringLiteral("10"));
    EXPECT_EQ(info.Classification(), QStringLiteral("B"));
    EXPECT_TRUE(info.Discounted());
    EXPECT_TRUE(info.Active());

    // Not stocked at the main pharmacy: not found, the last item's values kept.
    EXPECT_FALSE(info.Search(QStringLiteral("1002"), QStringLiteral("20")));
    EXPECT_EQ(info.DrugName(), QStringLiteral("BIOGESIC"));
    // At its own location the item is found, and its inactive status and lack of senior discount
    // replace the previous item's values.
    ASSERT_TRUE(info.Search(QStringLiteral("1002"), QStringLiteral("186")));
    EXPECT_FALSE(info.Active());
    EXPECT_FALSE(info.Discounted());
    EXPECT_FALSE(info.Search(QStringLiteral("NOPE"), QStringLiteral("20")));
}

TEST_P(CashSaleProceduresTest, WaitingTranscribedLines) {
    // Patient 1001 in room 301 by default; only this line carries quantity, dosage and remarks,
    // and only it survives every filter below.
    addTranscribed(db(), {.genericId = "501", .quantity = 20, .dosage = "1 TAB", .remarks = "PRN", .requestNum = "TR1"});
    // Served by the sale below, so it drops out of the waiting list.
    addTranscribed(db(), {.genericId = "502", .requestNum = "TR2"});
    // Status "R" keeps this line out of the list, as the expected count of 1 shows.
    addTranscribed(db(), {.genericId = "503", .requestNum = "TR3", .status = "R"});
    // A different room: excluded from the room 301 list, included when the room is empty.
    addTranscribed(db(), {.roomId = "302", .genericId = "504", .requestNum = "TR4"});
    // Another patient, so it never appears in patient 1001's list.
    addTranscribed(db(), {.idNum = "1002", .genericId = "505", .requestNum = "TR5"});
    // A sale serves one of them.
    addSaleItem(db(), {.itemId = QStringLiteral("PARA500"), .genericId = QStringLiteral("502")});
    // The line's `requestNumber` of TR2 is what marks that transcription served.
    PostCashSale(db(), *numbers,
                 {.patientName = QStringLiteral("JUAN DELA CRUZ"), .employeeCode = QStringLiteral("E0001"),
                  .hostId = QStringLiteral("HOST1"), .reportDate = QStringLiteral("12/01/2026"),
                  .shift = 1,
                  .lines = {{.itemId = QStringLiteral("PARA500"), .description = QStringLiteral("PARACETAMOL"), .quantity = 2,
                             .amount = 10, .classLetter = QStringLiteral("A"), .requestNumber = QStringLiteral("TR2")}}});
    // An empty room widens the list to all of patient 1001's rooms.
    const auto list = [&](const QString& room) {
        return db().callProcedure(QStringLiteral("Drug_ListTranscription"),
                                  {{QStringLiteral("@IDNum"), QStringLiteral("1001")}, {QStringLiteral("@RoomID"), room},
                                   {QStringLiteral("@RevenueID"), QStringLiteral("PH")}});
    };
    std::optional<Recordset> rs = list(QStringLiteral("301"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->text(QStringLiteral("Generic Code")), QStringLiteral("501"));
    EXPECT_EQ(rs->text(QStringLiteral("Generic Name")), QStringLiteral("PARACETAMOL"));
    EXPECT_EQ(Text(rs->value(QStringLiteral("Quantity"))), QStringLiteral("20"));
    EXPECT_EQ(rs->text(QStringLiteral("Dosage")), QStringLiteral("1 TAB"));
    EXPECT_EQ(rs->text(QStringLiteral("Remarks")), QStringLiteral("PRN"));
    EXPECT_EQ(rs->text(QStringLiteral("RequestNum")), QStringLiteral("TR1"));
    EXPECT_EQ(rs->text(QStringLiteral("RefNumber")), QStringLiteral("TN1"));
    // No room filter: TR1 plus TR4 from room 302 gives 2.
    EXPECT_EQ(list(QString())->recordCount(), 2);
}

// The admitted patients with lines waiting: a line stops waiting in the save that serves it, and
// the lines a database served before it kept the mark are marked by its migration.
TEST_P(CashSaleProceduresTest, APatientLeavesTheTranscriptionListWhenHisLastLineIsServed) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"),
                              .person = {.hospNum = QStringLiteral("H000002"), .lastName = QStringLiteral("SANTOS")}});
    addTranscribed(db(), {.genericId = "501", .requestNum = "TR1"});
    addTranscribed(db(), {.genericId = "502", .requestNum = "TR2"});
    // Patient 1002's only line, so serving it removes him from the list.
    addTranscribed(db(), {.idNum = "1002", .genericId = "502", .requestNum = "TR5"});
    addSaleItem(db(), {.itemId = QStringLiteral("PARA500"), .genericId = QStringLiteral("502")});
    const auto serve = [&](const QString& idNum, const QString& request) {
        PostCashSale(db(), *numbers,
                     {.patientName = QStringLiteral("JUAN DELA CRUZ"), .customerId = idNum, .employeeCode = QStringLiteral("E0001"),
                      .hostId = QStringLiteral("HOST1"),
                      .reportDate = QStringLiteral("12/01/2026"), .shift = 1,
                      .lines = {{.itemId = QStringLiteral("PARA500"), .description = QStringLiteral("PARACETAMOL"),
                                 .quantity = 2, .amount = 10, .classLetter = QStringLiteral("A"), .requestNumber = request}}});
    };
    // The `IDNum` values in the procedure's order, joined by spaces; an absent recordset yields an
    // empty string.
    const auto waiting = [&] {
        QStringList patients;
        std::optional<Recordset> rs = db().callProcedure(QStringLiteral("Pharma_PatientTranscription"),
                                                         {{QStringLiteral("@RevenueID"), QStringLiteral("PH")},
                                                          {QStringLiteral("@Order"), 1}});
        for (; rs && !rs->eof(); rs->moveNext())
            patients << rs->text(QStringLiteral("IDNum"));
        return patients.join(u' ');
    };
    EXPECT_EQ(waiting(), QStringLiteral("1001 1002"));
    serve(QStringLiteral("1002"), QStringLiteral("TR5"));
    EXPECT_EQ(waiting(), QStringLiteral("1001"));
    // Patient 1001 stays listed because TR1 still waits after TR2 is served.
    serve(QStringLiteral("1001"), QStringLiteral("TR2"));
    EXPECT_EQ(waiting(), QStringLiteral("1001"));
    // Only the first row is read; ordered by number, TR2 comes before the also-served TR5.
    EXPECT_EQ(db().query(QStringLiteral("SELECT RequestNum FROM tbPharmaTranscription WHERE Served = 1 ORDER BY RequestNum"))
                  .text(QStringLiteral("RequestNum")),
              QStringLiteral("TR2"));

    // With every mark cleared, migration 6540 must rebuild them from the posted sales alone.
    db().execute(QStringLiteral("UPDATE tbPharmaTranscription SET Served = 0"));
    const auto& all = hospitaldb::migrations();
    // The migration is looked up by its number; the assertion stops the test if it is absent.
    const auto served = std::find_if(all.begin(), all.end(), [](const hospitaldb::Migration& m) { return m.number == 6540; });
    ASSERT_NE(served, all.end());
    AsDatabaseOwner(db(), served->apply);
    // TR2 and TR5 were served, so 2 rows are marked again, and the list matches the one before the
    // marks were cleared.
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM tbPharmaTranscription WHERE Served = 1")).value(0).toInt(), 2);
    EXPECT_EQ(waiting(), QStringLiteral("1001"));
}

QX_ON_BOTH_ENGINES(CashSaleProceduresTest);

} // namespace
} // namespace qx::test
