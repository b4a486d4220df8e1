// What the program forbids, a shared server forbids the workstation role too: with nobody signed in
// on the session nothing is written; a posted amount, a price, a payment or a patient's name is
// never rewritten; a column the program changes under a right is changed only by an employee
// holding it; every row written carries the employee of the session and the server's time.
#include "Builders.h"
#include "ShellFixture.h"
#include "components/AppError.h"
#include "components/PasswordCheck.h"
#include "hospitaldb/SiteSetup.h"
#include "shell/Session.h"
#include "shell/UserLog.h"

namespace qx::test {
namespace {

void addEmployee(Connection& owner, const char* id, const char* password) {
    hospitaldb::EmployeeRecord e;
    e.id = QString::fromLatin1(id);
    e.password = QString::fromLatin1(password);
    e.department = QStringLiteral("15");
    e.lastName = QStringLiteral("CRUZ");
    hospitaldb::writeEmployee(owner, e);
}

enum class Who { Nobody, ClerkWithoutTheRight, EmployeeWithTheRight };

// Whether the statements were written, in one transaction.
bool writes(Connection& ws, const QStringList& statements) {
    try {
        Transaction tx(ws);
        for (const QString& sql : statements)
            ws.executeScript(sql);
        tx.commit();
        return true;
    } catch (const AppError&) {
        return false;
    }
}
bool writes(Connection& ws, const QString& sql) { return writes(ws, QStringList{sql}); }

TEST(WorkstationWritesCheckedTest, EachWriteIsRefusedUnlessAnEmployeeWithTheRightMakesItAndIsStamped) {
    if (!TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL not available: set QUILLAX_TEST_PG (scripts/test does)";
    TestDatabase server(Engine::PostgreSQL, true);
    Connection& owner = server.connection();
    addEmployee(owner, "1003", "CLERK1");
    addEmployee(owner, "1009", "RETURNS");
    savePharmacyRights(owner, QStringLiteral("1003"), QStringLiteral("000000000"));
    savePharmacyRights(owner, QStringLiteral("1009"), QStringLiteral("111111111"));
    const QString firstLine = QStringLiteral("(SELECT MIN(id) FROM inventory.tbInvStockCard)");
    // An invoice sold and cancelled, as the cash sale and its cancellation record them.
    owner.callProcedure(QStringLiteral("sp_Inv_SI_Save"),
                        {{QStringLiteral("@SINumber"), QStringLiteral("SI900001")}, {QStringLiteral("@Payee"), QStringLiteral("WALK IN")},
                         {QStringLiteral("@Total"), 100.0}, {QStringLiteral("@Discount"), 0.0}, {QStringLiteral("@Refund"), 0.0},
                         {QStringLiteral("@DiscountType"), QString()}, {QStringLiteral("@EmployeeCode"), QStringLiteral("1009")}});
    owner.callProcedure(QStringLiteral("sp_Inv_SI_Cancel"),
                        {{QStringLiteral("@SINumber"), QStringLiteral("SI900001")}, {QStringLiteral("@CancelledBy"), QStringLiteral("1009")}});
    struct Case {
        const char* what;
        QString sql;
        bool byTheRightEmployee;  // the program makes it, under a right or none
        const char* stampedIn;    // the table whose row then carries the stamp
    };
    const Case cases[] = {
        {"a price", QStringLiteral("UPDATE inventory.tbInvent SET SellingPriceIn = 0.01, SellingPriceOut = 0.01"), false, ""},
        {"a posted line's quantity and amount",
         QStringLiteral("UPDATE inventory.tbInvStockCard SET Quantity = 0, Amount = 0 WHERE id = %1").arg(firstLine), false, ""},
        {"a posted line's removal", QStringLiteral("DELETE FROM inventory.tbInvStockCard WHERE id = %1").arg(firstLine), false, ""},
        {"an assessment marked paid",
         QStringLiteral("UPDATE billing.tbCashAssessment SET ORNumber = 'OR-FAKE', Amount = 0"), false, ""},
        {"a patient renamed", QStringLiteral("UPDATE patient_data.tbMaster SET LastName = 'RENAMED'"), false, ""},
        {"pending ward requests deleted", QStringLiteral("DELETE FROM station.tbNurseCommunicationFile"), false, ""},
        {"the shared slip counters set back",
         QStringLiteral("UPDATE inventory.tbInvDocumentCounter SET NextValue = NextValue - 1"), false, ""},
        {"the assessments' counters set back",
         QStringLiteral("UPDATE billing.tbAssessmentNum SET assessmentnum = assessmentnum - 1, CMNumber = NULL"), false, ""},
        {"a posted line's discount", QStringLiteral("UPDATE inventory.tbInvStockCard SET Discount = 999 WHERE id = %1").arg(firstLine),
         false, ""},
        {"a posted line's cash customer",
         QStringLiteral("UPDATE inventory.tbInvStockCard SET CashIDnum = 'X', CashName = 'X' WHERE id = %1").arg(firstLine), false, ""},
        {"an assessment's discount", QStringLiteral("UPDATE billing.tbCashAssessment SET DiscountRate = 95"), false, ""},
        {"an assessment's status set other than revoked", QStringLiteral("UPDATE billing.tbCashAssessment SET RecordStatus = 'X'"),
         false, ""},
        {"an invoice's cancellation taken back",
         QStringLiteral("UPDATE inventory.tbInvSalesInvoice SET Cancelled = 0 WHERE Cancelled = 1"), false, ""},
        {"the till's numbers set back", QStringLiteral("UPDATE billing.tbCashNumbers SET CashNumber = CashNumber - 1"),
         false, ""},
        {"a credit memo's remark, under Post Return",
         QStringLiteral("UPDATE inventory.tbInvStockCard SET Remarks = 'TAKEN BACK' WHERE id = %1").arg(firstLine), true,
         "inventory.tbInvStockCard"},
        {"a late charge marked, under Post Return", QStringLiteral("UPDATE patient_data.tbPatient SET LateCharges = 1 - LateCharges"), true,
         "patient_data.tbPatient"},
        {"a patient's medicines flag, under Can View Posted Meds",
         QStringLiteral("UPDATE patient_data.tbPatient2 SET PatientsMed = 1 - PatientsMed"), true, "patient_data.tbPatient2"},
    };
    for (const Who who : {Who::Nobody, Who::ClerkWithoutTheRight, Who::EmployeeWithTheRight}) {
        auto ws = OpenAsGrantedRole(server, owner, QStringLiteral("qx_checked_ws"));
        if (who != Who::Nobody) {
            const bool clerk = who == Who::ClerkWithoutTheRight;
            ASSERT_FALSE(CheckEmployeePassword(*ws, clerk ? QStringLiteral("1003") : QStringLiteral("1009"),
                                               clerk ? QStringLiteral("CLERK1") : QStringLiteral("RETURNS"),
                                               PasswordPurpose::Login)
                             .isEmpty());
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " by " + std::to_string(int(who)));
            const bool allowed = who == Who::EmployeeWithTheRight && c.byTheRightEmployee;
            EXPECT_EQ(writes(*ws, c.sql), allowed);
            if (allowed) {
                EXPECT_GE(owner.query(QStringLiteral("SELECT COUNT(*) AS Rows FROM %1 WHERE qxWrittenBy = '1009' "
                                                     "AND qxWrittenAt > now() - interval '1 minute'")
                                          .arg(QString::fromLatin1(c.stampedIn)))
                              .number(QStringLiteral("Rows")),
                          1);
            }
        }
        // A counter moved on as every save's claim moves it and the pre-numbered assessments'
        // counter set as its screen (open to every employee) sets it: refused with nobody signed
        // in, stamped with whoever is. A charge on the bill comes only with a save's posting:
        // refused to everyone.
        const bool signedIn = who != Who::Nobody;
        EXPECT_EQ(writes(*ws, QStringLiteral("UPDATE inventory.tbInvDocumentCounter SET NextValue = NextValue + 1")),
                  signedIn);
        EXPECT_EQ(writes(*ws, QStringLiteral("UPDATE billing.tbAssessmentNum SET PreNumberAssessment = 1")), signedIn);
        // A line's discount marked by the save that posts it, and not by a later one.
        const QString slip = QStringLiteral("QX%1").arg(int(who));
        EXPECT_EQ(writes(*ws, {QStringLiteral("INSERT INTO inventory.tbInvStockCard (RefNum, ItemID, IdNum, SummaryCode, "
                                              "LocationID) VALUES ('%1', 'X', 'X', 'PH', '20')")
                                   .arg(slip),
                               QStringLiteral("UPDATE inventory.tbInvStockCard SET Discount = 5 WHERE RefNum = '%1'").arg(slip)}),
                  signedIn);
        if (signedIn) {
            EXPECT_FALSE(writes(*ws, QStringLiteral("UPDATE inventory.tbInvStockCard SET Discount = 6 WHERE RefNum = '%1'").arg(slip)));
        }
        EXPECT_FALSE(writes(*ws, QStringLiteral("INSERT INTO billing.tbBillCharges (IDNum, RevenueID, Amount, UserID) "
                                                "VALUES ('X1', 'PH', -99999, '8')")));
        if (signedIn) {
            SaveUserLog(*ws, QStringLiteral("checked"));
        }
        ForgetWorkingSession();
    }
    // Each line of the log under the employee signed in on its session.
    EXPECT_EQ(owner.query(QStringLiteral("SELECT COUNT(*) AS Rows FROM inventory.tbInvUserLog WHERE Activity = 'checked' "
                                         "AND EmployeeID IN ('1003', '1009')"))
                  .number(QStringLiteral("Rows")),
              2);
}

} // namespace
} // namespace qx::test
