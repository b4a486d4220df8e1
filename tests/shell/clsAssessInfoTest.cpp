/*
 * Checks what clsAssessInfo reads back for a customer on the cash side, against a patient admitted
 * with a full address and an out-patient whose name holds an apostrophe and whose middle name is
 * NULL. PatientInformationFound fills the record's accessors, which later calls either overwrite
 * or leave alone, so several tests run a sequence of look-ups on one object and check what
 * survives each. Other tests cover the name search, a room look-up failure and its chain of
 * operations, the item, charge and medicare look-ups, and the paid-sales search. SetUp puts the
 * shared rows in place before each parameterised test.
 */
#include "CashSideFixture.h"
#include "platform/ErrorHandling.h"
#include "shell/clsAssessInfo.h"

using namespace qx;
using namespace qx::test;

namespace {

// Adds a room class and two patients on top of the cash-side fixture; every test here starts from
// these rows.
class clsAssessInfoTest : public CashSideTest {
protected:
    void SetUp() override {
        CashSideTest::SetUp();
        // When the base fixture skipped the test, no database is there to write into, so the rows
        // are not added.
        if (IsSkipped())
            return;
        const QDate date = today.date();
        // Class "A" carries a 12.5 mark-up; the admitted patient's room is expected to resolve to
        // it.
        addRoomClass(QStringLiteral("A"), QStringLiteral("PRIVATE"), 12.5);
        // Turns 40 tomorrow.
        addAdmittedPatient(db(), {.idNum = QStringLiteral("1001"),
                                  .person = {.hospNum = QStringLiteral("H000001"), .lastName = QStringLiteral("DELA CRUZ"),
                                             .firstName = QStringLiteral("JUAN"), .middleName = QStringLiteral("SANTOS"),
                                             .birthDate = date.addYears(-40).addDays(1)}});
        db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET ZipCode = '1000', Address = 'DEMO CITY', "
                                    "HouseStreet = '12 MABINI ST', Barangay = 'SAN ISIDRO', CivilStatusID = 'M' "
                                    "WHERE HospNum = 'H000001'"));
        addOutPatientVisit(db(), {.idNum = QStringLiteral("5001A"),
                                  .person = {.hospNum = QStringLiteral("H000101"), .lastName = QStringLiteral("O'NEIL"),
                                             .firstName = QStringLiteral("MARIA"), .middleName = QString(),
                                             .sex = QStringLiteral("F"), .birthDate = date.addYears(-30)}});
        // The builder is given an empty middle name; this stores a real NULL, so the accessor is
        // checked against a NULL column.
        db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET MiddleName = NULL WHERE HospNum = 'H000101'"));
    }
};

TEST_P(clsAssessInfoTest, LookUpByIdentifierFillsTheCustomerAndResetsTheRoom) {
    clsAssessInfo info;
    // Look-ups passing 3 are answered from admissions and those passing 4 from out-patient visits,
    // as the cases below show.
    ASSERT_TRUE(info.PatientInformationFound(3, 2, QStringLiteral("1001")));
    EXPECT_EQ(info.IDnumber(), QStringLiteral("1001"));
    EXPECT_EQ(info.HospNumber(), QStringLiteral("H000001"));
    EXPECT_EQ(info.LastName() + ", " + info.FirstName() + " " + info.MiddleName(), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    EXPECT_EQ(info.ZipCode(), QStringLiteral("1000"));
    EXPECT_EQ(info.Address(), QStringLiteral("DEMO CITY"));
    EXPECT_EQ(info.HouseStreet(), QStringLiteral("12 MABINI ST"));
    EXPECT_EQ(info.Barangay(), QStringLiteral("SAN ISIDRO"));
    EXPECT_EQ(info.CivilStatus(), QStringLiteral("M"));
    EXPECT_EQ(info.Sex(), QStringLiteral("M"));
    EXPECT_EQ(info.BirthDate(), today.date().addYears(-40).addDays(1).toString(QStringLiteral("MM/dd/yyyy")));
    // Born 40 years ago plus one day, the patient is still 39 today and turns 40 tomorrow, so the
    // age is counted from the birthday, not from the year.
    EXPECT_EQ(info.Age(), QStringLiteral("39"));
    // The room, class and mark-up are read through the room class added in SetUp.
    EXPECT_EQ(info.RoomID(), QStringLiteral("301"));
    EXPECT_EQ(info.RoomClass(), QStringLiteral("PRIVATE"));
    EXPECT_EQ(info.MarkUp(), 12.5);

    // A visit has no room: the admission's room, class and mark-up do not carry over. The
    // identifier is found whatever its letter case.
    ASSERT_TRUE(info.PatientInformationFound(4, 2, QStringLiteral("5001a")));
    EXPECT_EQ(info.IDnumber(), QStringLiteral("5001A"));
    EXPECT_EQ(info.LastName(), QStringLiteral("O'NEIL"));
    EXPECT_EQ(info.MiddleName(), QString());
    // A NULL middle name comes back as an empty string, so the joined name keeps its trailing
    // space.
    EXPECT_EQ(info.LastName() + ", " + info.FirstName() + " " + info.MiddleName(), QStringLiteral("O'NEIL, MARIA "));
    EXPECT_EQ(info.Age(), QStringLiteral("30"));
    EXPECT_EQ(info.RoomID(), QString());
    EXPECT_EQ(info.RoomClass(), QString());
    EXPECT_EQ(info.MarkUp(), 0.0);

    // Not found: the record keeps the customer found before.
    EXPECT_FALSE(info.PatientInformationFound(3, 2, QStringLiteral("5001A")));  // not an admission
    // A value holding a quote still gives a plain not-found and not a query error.
    EXPECT_FALSE(info.PatientInformationFound(3, 2, QStringLiteral("NOBODY'S")));
    EXPECT_EQ(info.IDnumber(), QStringLiteral("5001A"));
    EXPECT_EQ(info.FirstName(), QStringLiteral("MARIA"));
}

TEST_P(clsAssessInfoTest, RoomWithoutAClassOfItsOwnAndMissingBirthDate) {
    // A room whose class has no mark-up row shows the class id and no mark-up.
    addAdmittedPatient(db(), {.idNum = QStringLiteral("1002"), .person = {.hospNum = QStringLiteral("H000002")},
                              .roomId = QStringLiteral("205"), .roomClassId = QStringLiteral("C")});
    // With no birth date stored, the birth date and the age both come back empty.
    db().execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = NULL WHERE HospNum = 'H000002'"));
    clsAssessInfo info;
    ASSERT_TRUE(info.PatientInformationFound(3, 2, QStringLiteral("1002")));
    EXPECT_EQ(info.RoomID(), QStringLiteral("205"));
    EXPECT_EQ(info.RoomClass(), QStringLiteral("C"));
    EXPECT_EQ(info.MarkUp(), 0.0);
    EXPECT_EQ(info.BirthDate(), QString());
    EXPECT_EQ(info.Age(), QString());
}

TEST_P(clsAssessInfoTest, PatientListFindsByNameOrIdentifierAndConfinement) {
    // A second, discharged admission for the same hospital number, 200 days back, so the two
    // search modes each have a row only they should find.
    addAdmittedPatient(db(), {.idNum = QStringLiteral("0990"), .person = {.hospNum = QStringLiteral("H000001")},
                              .dischargeDate = today.addDays(-200)});
    clsAssessInfo info;
    const Recordset current = info.PatientList(3, 1, QStringLiteral("dela"), QStringLiteral("1"));
    EXPECT_EQ(columnsOf(current).mid(0, 5), (QStringList{"idnum", "hospnum", "lastname", "firstname", "middlename"}));
    ASSERT_EQ(current.recordCount(), 1);
    EXPECT_EQ(current.text(QStringLiteral("IDNum")), QStringLiteral("1001"));

    // The "last, first" form of the name finds the discharged admission when "2" is passed, and
    // "1" above finds only the current one.
    const Recordset previous = info.PatientList(3, 1, QStringLiteral("DELA CRUZ, J"), QStringLiteral("2"));
    ASSERT_EQ(previous.recordCount(), 1);
    EXPECT_EQ(previous.text(QStringLiteral("IDNum")), QStringLiteral("0990"));

    // Out-patients, by a name holding an apostrophe or by the visit number.
    EXPECT_EQ(info.PatientList(4, 1, QStringLiteral("O'NE"), QStringLiteral("1")).recordCount(), 1);
    EXPECT_EQ(info.PatientList(4, 1, QStringLiteral("5001A"), QStringLiteral("1")).recordCount(), 1);
    // The admitted patient is not an out-patient, so a name search passing 4 finds nobody.
    EXPECT_EQ(info.PatientList(4, 1, QStringLiteral("DELA"), QStringLiteral("1")).recordCount(), 0);
}

TEST_P(clsAssessInfoTest, FailedRoomLookUpNamesTheChainOfOperations) {
    // Dropping the room class table makes the inner room look-up fail after the patient row has
    // been read.
    db().executeScript(QStringLiteral("DROP TABLE build_file.tbCoRoomClass"));
    clsAssessInfo info;
    try {
        info.PatientInformationFound(3, 2, QStringLiteral("1001"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        // The inner failure is raised again: the source names the outer method, and the
        // description gains one "in ... at line" part per level, innermost first.
        EXPECT_EQ(e.number(), kRaisedAgainNumber);
        EXPECT_EQ(e.source(), QStringLiteral("prjQuillax.clsAssessInfo.PatientInformationFound"));
        EXPECT_TRUE(e.description().contains(QStringLiteral("in prjQuillax.clsAssessInfo.GetRoomInfo at line 102")))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().endsWith(QStringLiteral("in prjQuillax.clsAssessInfo.PatientInformationFound at line 142")))
            << e.description().toStdString();
    }
    // What was set before the failure stays.
    EXPECT_EQ(info.IDnumber(), QStringLiteral("1001"));
    // The identifier and room were assigned before the class look-up failed, and the error does
    // not clear them.
    EXPECT_EQ(info.RoomID(), QStringLiteral("301"));
}

TEST_P(clsAssessInfoTest, LookUpsByIdentifierAndItem) {
    clsAssessInfo info;
    addItem(db());
    EXPECT_EQ(info.GetGeneric(QStringLiteral("PARA500")), QStringLiteral("PARACETAMOL"));
    EXPECT_EQ(info.GetGeneric(QStringLiteral("NONE")), QString());

    // 3000 comes back both when no maximum is stored and when the stored value is NULL; only a
    // real value replaces it.
    EXPECT_EQ(info.GetMaxCharges(), 3000.0);
    db().execute(QStringLiteral("INSERT INTO tbPharmaMaxCharges (MaxCharges) VALUES (NULL)"));
    EXPECT_EQ(info.GetMaxCharges(), 3000.0);
    db().execute(QStringLiteral("UPDATE tbPharmaMaxCharges SET MaxCharges = 2500"));
    EXPECT_EQ(info.GetMaxCharges(), 2500.0);

    struct Case { QVariantList amounts; QString total; };
    // Totals are summed and shown with two decimals and no grouping: 1234567.891 plus 1000 is
    // 1235567.891, shown as "1235567.89"; no charges give "0.00".
    const Case cases[] = {
        {{}, QStringLiteral("0.00")},
        {{12.5}, QStringLiteral("12.50")},
        {{1234567.891, 1000.0}, QStringLiteral("1235567.89")},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty charges table, so only its own amounts are summed.
        OwnerExecute(db(), QStringLiteral("DELETE FROM billing.tbBillCharges"));
        for (const QVariant& amount : c.amounts)
            db().execute(QStringLiteral("INSERT INTO billing.tbBillCharges (IDNum, Amount) VALUES ('1001', ?)"), {amount});
        EXPECT_EQ(info.GetPatientTotalCharges(QStringLiteral("1001")), c.total);
    }

    // False while the patient has no medicare type; true once both the code row and the patient's
    // column are set, filling the code and its description.
    EXPECT_FALSE(info.GetMedicareType(QStringLiteral("1001")));
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoMedicareType (MedicareType, Description) VALUES ('M1', 'MEMBER')"));
    db().execute(QStringLiteral("UPDATE patient_data.tbPatient SET MedicareType = 'M1' WHERE IDNum = '1001'"));
    ASSERT_TRUE(info.GetMedicareType(QStringLiteral("1001")));
    EXPECT_EQ(info.MedicareType(), QStringLiteral("M1"));
    EXPECT_EQ(info.MedDescription(), QStringLiteral("MEMBER"));
}

TEST_P(clsAssessInfoTest, CashReturnSearchFindsPaidSalesOnly) {
    clsAssessInfo info;
    addAssessmentLine({.refNum = QStringLiteral("PH000001"), .name = QStringLiteral("O'NEIL, MARIA"),
                       .orNumber = QStringLiteral("OR-1")});
    addAssessmentLine({.refNum = QStringLiteral("PH000002"), .name = QStringLiteral("O'NEIL, MARIA")});
    // A name with no match gives no recordset at all rather than an empty one.
    EXPECT_FALSE(info.PatientListCashReturn(QStringLiteral("SANTOS")).has_value());
    // The search ignores letter case and accepts a quote; only the line with an OR number is
    // listed.
    const std::optional<Recordset> rs = info.PatientListCashReturn(QStringLiteral("o'neil"));
    ASSERT_TRUE(rs.has_value());
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(columnsOf(*rs), (QStringList{"ornumber", "patientname", "itemid", "description", "transdate", "transtype"}));
    EXPECT_EQ(rs->text(QStringLiteral("ORNumber")), QStringLiteral("OR-1"));
}

// Instantiates each parameterised test above once per engine the macro supplies.
QX_ON_BOTH_ENGINES(clsAssessInfoTest);

} // namespace
