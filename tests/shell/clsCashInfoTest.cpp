/*
 * Checks clsCashInfo, which loads the cashier's work lists into one recordset it owns and hands
 * back by reference, revokes assessments with a log line and a message box, and reads the hospital
 * header, a sale's cash admission number and the cash communication rows. SetUp builds today's,
 * yesterday's, paid, issued and revoked assessment slips for two admitted patients, one of them
 * already billed, so each list option has rows that only it should return. Because every load
 * refills the same recordset, a reference kept from an earlier load shows the latest list.
 * Failures are checked both as raised errors carrying their operation's name and as message boxes
 * shown to the user.
 */
#include "CashSideFixture.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/clsCashInfo.h"

using namespace qx;
using namespace qx::test;

namespace {

class clsCashInfoTest : public CashSideTest {
protected:
    // The slips below are chosen so each list option and each search has a distinct expected
    // answer.
    void SetUp() override {
        CashSideTest::SetUp();
        if (IsSkipped())
            return;
        // Patient 1001 comes from the builder's defaults; patient 1003 was billed yesterday, so
        // its billing date is filled.
        addAdmittedPatient(db());
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1003"),
                                  .person = {.hospNum = QStringLiteral("H000003"), .lastName = QStringLiteral("REYES"),
                                             .firstName = QStringLiteral("ANA")},
                                  .roomId = QStringLiteral("205"), .stationId = QStringLiteral("2F"),
                                  .billingDate = today.addDays(-1)});
        // Unpaid today (two lines), unpaid today for a billed patient, paid and issued, paid and
        // not issued, revoked today, unpaid yesterday.
        addAssessmentLine({.refNum = QStringLiteral("PH000001"), .amount = 10.5});
        // A second line on the same slip: the unpaid list is expected to show PH000001 once, with
        // 10.5 + 4.25 = 14.75.
        addAssessmentLine({.refNum = QStringLiteral("PH000001"), .itemId = QStringLiteral("AMOX500"), .amount = 4.25});
        addAssessmentLine({.refNum = QStringLiteral("PH000005"), .idNum = QStringLiteral("1003"),
                           .hospNum = QStringLiteral("H000003"), .name = QStringLiteral("REYES, ANA"),
                           .transDate = today.addSecs(3600)});
        addAssessmentLine({.refNum = QStringLiteral("PH000002"), .orNumber = QStringLiteral("OR-1")});
        addAssessmentLine({.refNum = QStringLiteral("PH000006"), .transDate = today.addSecs(600),
                           .orNumber = QStringLiteral("OR-2")});
        addAssessmentLine({.refNum = QStringLiteral("PH000003"), .recordStatus = QStringLiteral("R")});
        addAssessmentLine({.refNum = QStringLiteral("PH000004"), .transDate = today.addDays(-1)});
        // Only PH000002 has a stock-card line, and in the paid list only it is marked issued;
        // PH000006 stays paid but not issued.
        addStockCardLine(QStringLiteral("PH000002"), QVariant(QStringLiteral("CASH-01")));
    }

    // Passing an empty QVariant stores NULL in CashIDnum, the case in which the cash admission
    // number falls back to "CASH".
    void addStockCardLine(const QString& refNum, const QVariant& cashIdNum) {
        db().execute(QStringLiteral("INSERT INTO tbInvStockCard (RefNum, ItemID, CashIDnum) VALUES (?, 'PARA500', ?)"),
                     {refNum, cashIdNum});
    }
    // Column `col` of every row, as the work-list grid shows it.
    static QStringList column(const Recordset& rs, int col) {
        QStringList values;
        for (int r = 0; r < rs.recordCount(); ++r)
            values << Text(rs.valueAt(r, col));
        return values;
    }
    // Ordered by id so the statuses of a slip's several lines come back in the order they were
    // inserted.
    QStringList statuses(const QString& refNum) {
        QStringList out;
        for (Recordset rs = db().query(QStringLiteral("SELECT RecordStatus FROM billing.tbCashAssessment WHERE RefNum = ? "
                                                      "ORDER BY id"),
                                       {refNum});
             !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("RecordStatus"));
        return out;
    }

    // One instance per test; every Load method returns a reference into its single list.
    clsCashInfo cash;
};

TEST_P(clsCashInfoTest, UnpaidAndRevokedListsCarryTheColumnsTheWorkListReads) {
    // Option 1 with no search gives today's unpaid slips only: the paid, revoked and yesterday's
    // slips are left out.
    const Recordset& unpaid = cash.LoadPharmaAssessment(1, QString());
    EXPECT_EQ(columnsOf(unpaid), (QStringList{"assessmentnum", "idnum", "patientname", "roomid", "hospnum", "transdate",
                                              "billingdate", "amount", "userid"}));
    EXPECT_EQ(column(unpaid, 0), (QStringList{"PH000001", "PH000005"}));
    EXPECT_EQ(column(unpaid, 1), (QStringList{"1001", "1003"}));
    EXPECT_EQ(column(unpaid, 2), (QStringList{"DELA CRUZ, JUAN SANTOS", "REYES, ANA"}));
    EXPECT_EQ(column(unpaid, 3), (QStringList{"301", "205"}));
    // Column 6 is not empty once the patient's bill is closed.
    EXPECT_EQ(Text(unpaid.valueAt(0, 6)), QString());
    EXPECT_FALSE(Text(unpaid.valueAt(1, 6)).isEmpty());
    EXPECT_EQ(Format(unpaid.valueAt(0, 7), QStringLiteral("0.00")), QStringLiteral("14.75"));

    struct Case { qint16 option; QString search; QStringList refs; };
    const Case cases[] = {
        {2, QString(), {"PH000004"}},
        {3, QString(), {"PH000003"}},
        {4, QString(), {}},
        {1, QStringLiteral("cruz"), {"PH000001"}},
        {1, QStringLiteral("ph000005"), {"PH000005"}},
        {1, QStringLiteral("   "), {"PH000001", "PH000005"}},
        {1, QStringLiteral("O'NEIL"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column(cash.LoadPharmaAssessment(c.option, c.search), 0), c.refs)
            << c.option << " " << c.search.toStdString();
}

TEST_P(clsCashInfoTest, PaidListMarksIssuedAssessmentsAndEndsWithTheNumber) {
    const Recordset& paid = cash.LoadPharmaPaidAssessment(1, QString());
    EXPECT_EQ(columnsOf(paid), (QStringList{"issued", "idnum", "patientname", "roomid", "hospnum", "ornumber", "billingdate",
                                            "transdate", "assessmentnum"}));
    // "*" marks the slip that has a stock-card line, and the OR number is matched whatever its
    // case.
    EXPECT_EQ(column(paid, 0), (QStringList{"*", ""}));
    EXPECT_EQ(column(paid, 1), (QStringList{"1001", "1001"}));
    EXPECT_EQ(column(paid, 3), (QStringList{"301", "301"}));
    EXPECT_EQ(column(paid, 5), (QStringList{"OR-1", "OR-2"}));
    EXPECT_EQ(column(paid, 8), (QStringList{"PH000002", "PH000006"}));
    EXPECT_EQ(column(cash.LoadPharmaPaidAssessment(1, QStringLiteral("or-2")), 8), QStringList{"PH000006"});
    // No slip was paid yesterday, so option 2 gives no rows.
    EXPECT_EQ(cash.LoadPharmaPaidAssessment(2, QString()).recordCount(), 0);

    // Looked up by OR number, the paid items return the slip that OR-1 paid.
    const Recordset& items = cash.LoadPharmaPaidAssessmentItems(QStringLiteral("OR-1"));
    EXPECT_EQ(column(items, 0), QStringList{"PH000002"});
}

// The second load refills the very recordset the first reference points to, so a caller who needs
// an earlier list must copy it before loading again.
TEST_P(clsCashInfoTest, EveryLoadHandsBackTheOneList) {
    const Recordset& first = cash.LoadPharmaAssessment(1, QString());
    ASSERT_EQ(first.recordCount(), 2);
    const Recordset& second = cash.LoadPharmaAssessment(3, QString());
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(column(first, 0), QStringList{"PH000003"});
    EXPECT_EQ(&cash.LoadPharmaPrescription(1, 1), &cash.list());
}

TEST_P(clsCashInfoTest, PrescriptionListsOfTakeHomeMedicinesAndRefills) {
    addOutPatientVisit(db());
    for (const QVariantList& line : {QVariantList{"1001", "PARA500", "HM-1", QVariant()},
                                     QVariantList{"1001", "AMOX500", "HM-1", QVariant()},
                                     QVariantList{"1003", "PARA500", "HM-2", QStringLiteral("S")},
                                     QVariantList{"5001A", "PARA500", "HM-3", QVariant()}})
        db().execute(QStringLiteral("INSERT INTO station.tbNurseHomeMeds (IdNum, ItemID, ReferenceNum, RecordStatus) "
                                    "VALUES (?, ?, ?, ?)"),
                     line);
    // A take-home line is listed while the ward's request of its item waits; 5001A's
    // waits, and of 1001's two, one.
    addPendingRequest(db(), {.idNum = QStringLiteral("1001"), .itemId = QStringLiteral("AMOX500")});
    addPendingRequest(db(), {.idNum = QStringLiteral("5001A"), .hospNum = QStringLiteral("H000002"),
                             .requestNumber = QStringLiteral("RQ000002")});
    const Recordset& admitted = cash.LoadPharmaPrescription(1, 1);
    EXPECT_EQ(column(admitted, 1), QStringList{"1001"});
    EXPECT_EQ(column(admitted, 3), QStringList{"301"});
    EXPECT_EQ(column(admitted, 5), QStringList{"3F"});
    // Passing 3 lists the out-patient's take-home line, and 4 lists none.
    EXPECT_EQ(column(cash.LoadPharmaPrescription(3, 1), 1), QStringList{"5001A"});
    EXPECT_EQ(cash.LoadPharmaPrescription(4, 1).recordCount(), 0);

    // Passing 0 instead of 1 lists refill orders, with the name joined as "last, first middle".
    db().execute(QStringLiteral("INSERT INTO tbInvPrescriptionOrders (IdNum, Orders) VALUES ('1003', 'CONTINUE')"));
    const Recordset& refills = cash.LoadPharmaPrescription(1, 0);
    EXPECT_EQ(column(refills, 0), QStringList{"1003"});
    EXPECT_EQ(column(refills, 1), QStringList{"REYES, ANA SANTOS"});
}

TEST_P(clsCashInfoTest, RevocationSaysWhetherAnAssessmentWasRevoked) {
    // The global employee code is what the log line written with the revocation carries.
    gEmployeeCode = QStringLiteral("1234");
    EXPECT_TRUE(cash.Revoke_Assessment(QStringLiteral("PH000001")));
    // Its line goes with it, in its transaction.
    EXPECT_EQ(db().query(QStringLiteral("SELECT EmployeeID, Activity FROM tbInvUserLog")).valueAt(0, 1).toString(),
              QStringLiteral("Revoked Assessment. AssessSlip# : PH000001"));
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Request has been revoked."));
    EXPECT_EQ(platform.messages->last().icon(), vbInformation);
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
    // Revoking changes every line of the slip, and the slip then appears in the revoked list.
    EXPECT_EQ(statuses(QStringLiteral("PH000001")), (QStringList{"R", "R"}));
    EXPECT_EQ(column(cash.LoadPharmaAssessment(3, QString()), 0), (QStringList{"PH000001", "PH000003"}));

    // Already revoked, paid, or carried by no assessment: nothing changes and the user is told.
    for (const QString& refNum : {QStringLiteral("PH000001"), QStringLiteral("PH000002"), QStringLiteral("NO'SUCH")}) {
        platform.messages->clear();
        EXPECT_FALSE(cash.Revoke_Assessment(refNum)) << refNum.toStdString();
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->last().text, QStringLiteral("No unpaid assessment carries this number. Nothing was revoked."));
        EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
    }
    EXPECT_EQ(statuses(QStringLiteral("PH000002")), QStringList{""});

    // With the table gone, the failure is reported to the user as a critical box and a false
    // result, not as a raised error.
    db().executeScript(QStringLiteral("DROP TABLE billing.tbCashAssessment"));
    platform.messages->clear();
    EXPECT_FALSE(cash.Revoke_Assessment(QStringLiteral("PH000005")));
    EXPECT_EQ(platform.messages->texts(), QStringList{"Error in Saving. "});
    EXPECT_EQ(platform.messages->last().icon(), vbCritical);
}

TEST_P(clsCashInfoTest, FailedLoadsNameTheirOperation) {
    // Both tables are dropped up front so each loader in the cases meets a missing table.
    db().executeScript(QStringLiteral("DROP TABLE billing.tbCashAssessment"));
    db().executeScript(QStringLiteral("DROP TABLE station.tbNurseHomeMeds"));
    struct Case { std::function<void()> load; long number; QString source; };
    // Four loaders raise the database error with their bare method name as source; the
    // prescription loader raises it again with its qualified name and its own location at the end
    // of the description.
    const Case cases[] = {
        {[this] { cash.LoadPharmaAssessment(1, QString()); }, kDbErrorNumber, QStringLiteral("LoadPharmaAssessment")},
        {[this] { cash.LoadPharmaAssessment(1, QStringLiteral("X")); }, kDbErrorNumber, QStringLiteral("LoadPharmaAssessment")},
        {[this] { cash.LoadPharmaPaidAssessment(1, QString()); }, kDbErrorNumber, QStringLiteral("LoadPharmaPaidAssessment")},
        {[this] { cash.LoadPharmaPaidAssessmentItems(QStringLiteral("OR-1")); }, kDbErrorNumber,
         QStringLiteral("LoadPharmaPaidAssessmentItems")},
        {[this] { cash.LoadPharmaPrescription(1, 1); }, kRaisedAgainNumber,
         QStringLiteral("prjQuillax.clsCashInfo.LoadPharmaPrescription")},
    };
    for (const Case& c : cases) {
        try {
            c.load();
            // ADD_FAILURE rather than FAIL, so the loop goes on to the remaining loaders.
            ADD_FAILURE() << "no error from " << c.source.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), c.number) << c.source.toStdString();
            EXPECT_EQ(e.source(), c.source);
            if (c.number == kRaisedAgainNumber) {
                EXPECT_TRUE(e.description().endsWith(QStringLiteral("\nin prjQuillax.clsCashInfo.LoadPharmaPrescription at line 108")))
                    << e.description().toStdString();
            }
        }
    }
}

TEST_P(clsCashInfoTest, HospitalHeaderCashAdmissionNumberAndCommunication) {
    cash.setHospitalName(QStringLiteral("KEPT"));
    // With no hospital row the call returns false and leaves the name set before it untouched.
    EXPECT_FALSE(cash.GetHospitalInfo());
    EXPECT_EQ(cash.HospitalName(), QStringLiteral("KEPT"));
    db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Company, Address1) VALUES ('ST. LUKE''S', '1 MAIN ST')"));
    ASSERT_TRUE(cash.GetHospitalInfo());
    // The doubled quote stored in SQL reads back as a single apostrophe.
    EXPECT_EQ(cash.HospitalName(), QStringLiteral("ST. LUKE'S"));
    EXPECT_EQ(cash.HospitalAddress(), QStringLiteral("1 MAIN ST"));
    EXPECT_TRUE(IsDate(cash.ServerDate())) << cash.ServerDate().toStdString();

    addStockCardLine(QStringLiteral("CS-1"), QVariant());
    // The stock card's CashIDnum is returned when set; a NULL there, or no stock-card line for the
    // slip, gives "CASH".
    EXPECT_EQ(cash.GetCashAdmNum(QStringLiteral("PH000002")), QStringLiteral("CASH-01"));
    EXPECT_EQ(cash.GetCashAdmNum(QStringLiteral("CS-1")), QStringLiteral("CASH"));
    EXPECT_EQ(cash.GetCashAdmNum(QStringLiteral("NONE")), QStringLiteral("CASH"));

    for (const char* ref : {"CS-1", "CS-1", "CS-2"})
        db().execute(QStringLiteral("INSERT INTO billing.tbCashCommunication (Refnum) VALUES (?)"), {QString::fromLatin1(ref)});
    // Every row of the given reference, duplicates included, is marked "Y"; rows of other
    // references keep their empty status.
    cash.Update_CashCommunication(QStringLiteral("CS-1"));
    Recordset rs = db().query(QStringLiteral("SELECT Refnum, COALESCE(RecordStatus, '') AS RecordStatus "
                                             "FROM billing.tbCashCommunication ORDER BY id"));
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.text(QStringLiteral("Refnum")) + "=" + rs.text(QStringLiteral("RecordStatus"));
    EXPECT_EQ(rows, (QStringList{"CS-1=Y", "CS-1=Y", "CS-2="}));
}

QX_ON_BOTH_ENGINES(clsCashInfoTest);

} // namespace
