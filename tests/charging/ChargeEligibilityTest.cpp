/*
 * Tests the charge-eligibility and discount-posting functions against a test database: whether an
 * admission or an outpatient visit may be charged, whether an item was issued to a patient today,
 * and how a charge discount is written to billing. Charges are posted through the drug catalog
 * component, as the screens post them. The last test drops the patient table on SQLite to see the
 * check refuse and show one error message.
 */
#include "Builders.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "charging/ChargeEligibility.h"
#include "components/AppError.h"
#include "platform/Values.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/ScreenPosting.h"

using namespace qx;
using namespace qx::test;

namespace {

class ChargeEligibilityTest : public DbTest {
protected:
    // Records the message boxes the code under test shows, so tests can assert how many appeared.
    ScriptedPlatform platform;
};

TEST_P(ChargeEligibilityTest, ChargeOkayForAdmissionsAndVisits) {
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1001")});
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .person = {.hospNum = QStringLiteral("H2")}});
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5001A")});
    addOutPatientVisit(db(), {.idNum = QStringLiteral("5002A")});
    // 1002 and 5002A are marked cash-basis-only, one in the patient table and one in the
    // outpatient table.
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET CashBasisOnly = 1 WHERE IDNum = '1002'"));
    db().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET CashBasisOnly = 1 WHERE IDNum = '5002A'"));
    // IsChargeOkay refuses only the cash-basis admission, and ids not found as admissions, visits
    // included, pass it; IsChargeOkayOPD passes only the visit 5001A.
    struct Case { QString id; bool inpatient, outpatient; } cases[] = {
        {"1001", true, false},
        {"1002", false, false},
        {"9999", true, false},  // unknown admission: allowed; unknown visit: refused
        {"5001A", true, true},
        {"5002A", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(IsChargeOkay(db(), c.id), c.inpatient);
        EXPECT_EQ(IsChargeOkayOPD(db(), c.id), c.outpatient);
    }
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(ChargeEligibilityTest, IssuedToday) {
    const QDateTime now = db().serverNow();
    for (const char* item : {"PARA500", "AMOX500", "CEF500"})
        addItem(db(), {.itemId = QString::fromLatin1(item)});
    suite::DrugCatalogComponent drug([this] { return &db(); });
    // Asserted because every post below goes through the connected component.
    ASSERT_TRUE(drug.InitConnect(db().connectionString()));
    // Charges and a return as the screens post them: only today's charge counts.
    auto post = [&](const char* id, const char* item, double qty, const QDateTime& when, int postOrReturn) {
        postAsTheScreensDo(drug.Drug(), {.idNum = QString::fromLatin1(id), .itemId = QString::fromLatin1(item), .when = when,
                                         .slip = QStringLiteral("00000001"), .quantity = qty, .amount = qty * 5,
                                         .postOrReturn = postOrReturn,
                                         .memo = postOrReturn == 2 ? QStringLiteral("RC00000001") : QString()});
    };
    // CEF500 is charged yesterday and returned today, AMOX500 only charged yesterday, and PARA500
    // charged today, so only PARA500 counts as issued today.
    post("1001", "CEF500", 1, now.addDays(-1), 1);
    post("1001", "PARA500", 2, now, 1);
    post("1001", "AMOX500", 2, now.addDays(-1), 1);
    post("1001", "CEF500", 1, now, 2);
    struct Case { const char* item; bool today; } cases[] = {
        {"PARA500", true}, {"AMOX500", false}, {"CEF500", false}, {"NONE", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIssuedToday(db(), QStringLiteral("1001"), QString::fromLatin1(c.item)), c.today) << c.item;
}

TEST_P(ChargeEligibilityTest, DiscountLinePostsAsOneCreditLine) {
    // No patient type is passed; the expected type follows the id, "I" for admission 1001 and "O"
    // for visit 5001A.
    struct Case { QString id; QString type; } cases[] = {{"1001", "I"}, {"5001A", "O"}};
    for (const Case& c : cases) {
        Transaction tx(db());
        PostChargeDiscountToBilling(db(), c.id, QStringLiteral("H1"), QStringLiteral("0001234"), QStringLiteral("CFX"),
                                    125.5, QStringLiteral("E001"), QStringLiteral("OPD"));
        tx.commit();
    }
    // Ordered by id, so row i is the line posted for cases[i].
    Recordset rs = db().query(QStringLiteral("SELECT PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                                             "UserID, RoomID, DrCr, ARCode, RequestDocID FROM billing.tbBillCharges ORDER BY id"));
    ASSERT_EQ(rs.recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rs.valueAt(i, 0).toString(), cases[i].type);
        EXPECT_EQ(rs.valueAt(i, 1).toString(), cases[i].id);
        EXPECT_EQ(rs.valueAt(i, 3).toString(), QStringLiteral("0001234"));
        EXPECT_EQ(rs.valueAt(i, 4).toString(), QStringLiteral("CFX"));  // the whole discount code
        // The item column holds an empty string, not NULL, as the next check requires.
        EXPECT_EQ(rs.valueAt(i, 5).toString(), QString());
        EXPECT_FALSE(rs.valueAt(i, 5).isNull());
        EXPECT_EQ(rs.valueAt(i, 6).toDouble(), 1);
        EXPECT_EQ(FormatAmount(rs.valueAt(i, 7).toDouble()), QStringLiteral("125.50"));
        EXPECT_EQ(rs.valueAt(i, 8).toString(), QStringLiteral("E001"));
        EXPECT_EQ(rs.valueAt(i, 9).toString(), QStringLiteral("OPD"));
        EXPECT_EQ(rs.valueAt(i, 10).toString(), QStringLiteral("C"));
        EXPECT_EQ(rs.valueAt(i, 11).toString(), QString());
        EXPECT_EQ(rs.valueAt(i, 12).toString(), QString());
    }
}

TEST_P(ChargeEligibilityTest, DiscountLineGoesWithAFailedSave) {
    try {
        Transaction tx(db());
        PostChargeDiscountToBilling(db(), QStringLiteral("1001"), QStringLiteral("H1"), QStringLiteral("0001234"),
                                    QStringLiteral("CF"), 50, QStringLiteral("E001"), QStringLiteral("OPD"));
        // This fails after the discount is posted, so the throw leaves the transaction
        // uncommitted, and the count below shows the discount line went with it.
        db().execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        tx.commit();
    } catch (const AppError&) {
    }
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges")).value(0).toInt(), 0);
}

QX_ON_BOTH_ENGINES(ChargeEligibilityTest);

TEST(ChargeEligibilityErrorTest, ChargeOkayShowsAnErrorAndRefuses) {
    TestDatabase tdb(Engine::SQLite);
    ScriptedPlatform platform;
    // Without the patient table the eligibility query fails; the check returns false and reports
    // the failure in a single message box.
    tdb.connection().executeScript(QStringLiteral("DROP TABLE patient_data.tbPatient"));
    EXPECT_FALSE(IsChargeOkay(tdb.connection(), QStringLiteral("1001")));
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Quillax"));
}

} // namespace
