/*
 * Tests the employee visit registration and the employee picker against two accounts and four
 * registry patients. SetUp resets the session, logs in a scripted user, sets the employee code and
 * clears the shared registration's OPD_ID; TearDown clears it again, so gEmployeeReg() carries no
 * number from one test into the next. The helpers read the result back: visits() lists
 * tbOutPatient rows as IDNum|HospNum|AccountNum, and listed() lists the picker's rows as hospital
 * number|account. The registration tests check numbering, failure and concurrent posting, and the
 * picker tests drive search, registering and keyboard navigation.
 */
#include "Builders.h"
#include "FailureInjection.h"
#include "ScriptedPlatform.h"
#include "TestDatabase.h"
#include "platform/FlexGrid.h"
#include "platform/KeyCodes.h"
#include "posting/clsEmployeeReg.h"
#include "posting/frmEmployeeList.h"
#include "shell/ScriptedSuite.h"
#include "shell/Session.h"
#include "suite/DrugCatalogStockCard.h"

#include <QApplication>
#include <QLineEdit>

namespace qx::test {
namespace {

// Employees of two accounts, one of the employees' class "S" and one of another class.
class EmployeeRegistrationTest : public DbTest {
protected:
    // The session globals are reset before the database fixture starts, and a skipped fixture
    // seeds nothing.
    void SetUp() override {
        resetSession();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        login = std::make_shared<ScriptedCurrentUser>(db());
        login->ShowMain();
        // The registration reads the current user and the employee code from the session globals,
        // so both are set before any SaveData.
        gComponents.gCurrentUser = login;
        gEmployeeCode = QStringLiteral("1234");
        // gEmployeeReg() is one shared object, so its number is cleared here; the picker test
        // expects it to be "" after a refused registration.
        gEmployeeReg().setOPD_ID(QString());
        // STAFF is class "S" and ACME is another class; in the picker test only the STAFF employee
        // registers, and the ACME employee is refused.
        addAccount(QStringLiteral("STAFF"), QStringLiteral("S"));
        addAccount(QStringLiteral("ACME"), QStringLiteral("C"));
        // REYES and REYNA both match "REY", but SANTOS does not; H000104, though named REYES, has
        // no account and is not among the picker's "REY" rows.
        addEmployee(QStringLiteral("H000101"), QStringLiteral("REYES"), QStringLiteral("MARIA"), QStringLiteral("STAFF"));
        addEmployee(QStringLiteral("H000102"), QStringLiteral("REYNA"), QStringLiteral("ANA"), QStringLiteral("ACME"));
        addEmployee(QStringLiteral("H000103"), QStringLiteral("SANTOS"), QStringLiteral("JOSE"), QStringLiteral("STAFF"));
        // A registry patient without an account is nobody's employee.
        addEmployee(QStringLiteral("H000104"), QStringLiteral("REYES"), QStringLiteral("PEDRO"), QString());
    }
    void TearDown() override {
        gEmployeeReg().setOPD_ID(QString());
        resetSession();
        DbTest::TearDown();
    }
    void addAccount(const QString& account, const QString& klass) {
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class) VALUES (?, ?, ?)"),
                     {account, account + QStringLiteral(" CO"), klass});
    }
    // An empty account is stored as NULL rather than '', so that patient's MasterAccountCode is
    // missing, not blank.
    void addEmployee(const QString& hospNum, const QString& last, const QString& first, const QString& account) {
        db().execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, MiddleName, "
                                    "MasterAccountCode) VALUES (?, ?, ?, '', ?)"),
                     {hospNum, last, first, account.isEmpty() ? QVariant() : QVariant(account)});
    }
    // A visit inserted without an account reads back with an empty third field, as the expected
    // "2B|H999|" shows.
    QStringList visits(Connection& c) {
        QStringList out;
        Recordset rs = c.query(QStringLiteral("SELECT IDNum, HospNum, AccountNum FROM patient_data.tbOutPatient ORDER BY IDNum"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("IDNum")) + u'|' + rs.text(QStringLiteral("HospNum")) + u'|' +
                       rs.text(QStringLiteral("AccountNum"));
        return out;
    }
    // Row 0 is skipped, and columns 0 and 4 give values such as "H000101|STAFF".
    static QStringList listed(const frmEmployeeList& list) {
        QStringList rows;
        for (int row = 1; row < list.flexMSHList->rows(); ++row)
            rows << list.flexMSHList->textMatrix(row, 0) + u'|' + list.flexMSHList->textMatrix(row, 4);
        return rows;
    }

    // The tests read the recorded message boxes and program-end calls from here.
    ScriptedPlatform platform;
    std::shared_ptr<ScriptedCurrentUser> login;
};

TEST_P(EmployeeRegistrationTest, RegistersNumberedVisitsOnTheAccount) {
    clsEmployeeReg& reg = gEmployeeReg();
    // The padded hospital number is stored trimmed, and the first number on an empty table is
    // "1B".
    ASSERT_TRUE(reg.SaveData(db(), QStringLiteral(" H000101 "), QStringLiteral("STAFF"), QStringLiteral("C")));
    EXPECT_EQ(reg.OPD_ID(), "1B");
    // Another program of the suite took the next number already: it is passed over.
    db().execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum) VALUES ('2B', 'H999')"));
    // With 2B already present, the next number is 3B, so the registration never reuses an existing
    // IDNum.
    ASSERT_TRUE(reg.SaveData(db(), QStringLiteral("H000103"), QStringLiteral("STAFF"), QStringLiteral("C")));
    EXPECT_EQ(reg.OPD_ID(), "3B");
    EXPECT_EQ(visits(db()), QStringList({"1B|H000101|STAFF", "2B|H999|", "3B|H000103|STAFF"}));
    EXPECT_TRUE(db().query(QStringLiteral("SELECT AdmDate FROM patient_data.tbOutPatient WHERE IDNum = '3B'"))
                    .dateTime(QStringLiteral("AdmDate"))
                    .isValid());
    // A successful registration shows no message.
    EXPECT_TRUE(platform.messages->texts().isEmpty());
    // Every value of the registration: no doctor, kind "C", no emergency number, the registrar.
    const Recordset row = db().query(QStringLiteral(
        "SELECT DoctorID, VisitType, ERNum, UserID FROM patient_data.tbOutPatient WHERE IDNum = '3B'"));
    EXPECT_TRUE(row.value(QStringLiteral("DoctorID")).isNull());
    EXPECT_EQ(row.text(QStringLiteral("VisitType")), "C");
    EXPECT_EQ(row.value(QStringLiteral("ERNum")).toDouble(), 0);
    EXPECT_EQ(row.text(QStringLiteral("UserID")), gEmployeeCode);
    // This guards the UserID check against comparing two empty strings.
    EXPECT_FALSE(gEmployeeCode.isEmpty());
}

TEST_P(EmployeeRegistrationTest, AFailedRegistrationLeavesNoVisitAndNoNumberUsed) {
    clsEmployeeReg& reg = gEmployeeReg();
    // The preset "77B" shows that a failed save leaves the number it had.
    reg.setOPD_ID(QStringLiteral("77B"));
    // This turns refusal of inserts into tbOutPatient on; the call at 108 turns it off again.
    RefuseInserts(db(), QStringLiteral("patient_data.tbOutPatient"), QString(), true);
    EXPECT_FALSE(reg.SaveData(db(), QStringLiteral("H000101"), QStringLiteral("STAFF"), QStringLiteral("C")));
    EXPECT_EQ(reg.OPD_ID(), "77B");
    EXPECT_TRUE(visits(db()).isEmpty());
    ASSERT_EQ(platform.messages->texts().size(), 1);
    EXPECT_TRUE(platform.messages->last().text.startsWith(
        QStringLiteral("An error has occured. Please contact IT Personnel for assistance.")));
    // The error is reported without ending the program.
    EXPECT_EQ(platform.programEnd->ended(), 0);
    RefuseInserts(db(), QStringLiteral("patient_data.tbOutPatient"), QString(), false);
    ASSERT_TRUE(reg.SaveData(db(), QStringLiteral("H000101"), QStringLiteral("STAFF"), QStringLiteral("C")));
    // After the failure, numbering still starts at 1B, so the refused attempt used up no number.
    EXPECT_EQ(reg.OPD_ID(), "1B");
}

TEST_P(EmployeeRegistrationTest, RegistrationsAndANewVisitPostingNeverShareAnId) {
    // This gives stock for the posting made on the second connection.
    addItem(db(), {.onHand = 100});
    std::unique_ptr<Connection> other = testDatabase().openAnother();
    clsEmployeeReg& reg = gEmployeeReg();
    ASSERT_TRUE(reg.SaveData(db(), QStringLiteral("H000101"), QStringLiteral("STAFF"), QStringLiteral("C")));
    // A second workstation posts a patient without a visit while the first registers again.
    suite::StockCardLine line;
    line.refNum = QStringLiteral("00000001");
    line.itemId = QStringLiteral("PARA500");
    line.idNum = QStringLiteral("NEWOPD");
    line.hospNum = QStringLiteral("H000104");
    line.summaryCode = QStringLiteral("PH");
    line.quantity = 1;
    line.amount = 5;
    {
        // The posting is committed before the second registration, so the row it creates is
        // visible to db().
        Transaction tx(*other);
        suite::DrugCatalogStockCard(*other).post(line);
        tx.commit();
    }
    ASSERT_TRUE(reg.SaveData(db(), QStringLiteral("H000103"), QStringLiteral("STAFF"), QStringLiteral("C")));
    // The posting on the other connection created visit 2B for H000104, with the hospital number
    // as its account, and the registration went on to 3B.
    EXPECT_EQ(visits(db()), QStringList({"1B|H000101|STAFF", "2B|H000104|H000104", "3B|H000103|STAFF"}));
}

// Null and blank values give "", numeric text loses its leading zeros, doubles are written
// shortest, and other text is kept as it is.
TEST(EmployeeRegistration, ToStringWritesNumbersShortest) {
    struct Case {
        QVariant value;
        const char* want;
    };
    const Case cases[] = {{QVariant(), ""},          {QStringLiteral("   "), ""}, {12345.0, "12345"},
                          {QStringLiteral("00123"), "123"}, {-2.5, "-2.5"},     {QStringLiteral("12A"), "12A"}};
    for (const Case& c : cases)
        EXPECT_EQ(clsEmployeeReg::ToString(c.value), QString::fromLatin1(c.want)) << c.value.toString().toStdString();
}

TEST_P(EmployeeRegistrationTest, PickerSearchesAtEachKeystrokeAndRegisters) {
    frmEmployeeList list;
    // A search set before Form_Load fills the box and gives the first listing.
    list.setSearch(QStringLiteral("REY"));
    list.show();
    list.Form_Load();
    EXPECT_EQ(list.txtSearch->text(), "REY");
    EXPECT_EQ(listed(list), QStringList({"H000101|STAFF", "H000102|ACME"}));
    list.txtSearch->setText(QStringLiteral("REYE"));
    EXPECT_EQ(listed(list), QStringList({"H000101|STAFF"}));
    // Nobody found: the last list stays.
    list.txtSearch->setText(QStringLiteral("REYEZ"));
    EXPECT_EQ(listed(list), QStringList({"H000101|STAFF"}));
    // Wildcards are taken as typed.
    list.txtSearch->setText(QStringLiteral("%"));
    EXPECT_EQ(listed(list), QStringList({"H000101|STAFF"}));

    // Back on "REY", row 2 is H000102 on ACME, which the register command refuses.
    list.txtSearch->setText(QStringLiteral("REY"));
    list.flexMSHList->setRow(2);
    list.cmdRegister_Click();
    EXPECT_EQ(platform.messages->last().text, "Account Not Valid, Employee doesnt have Advances Account");
    EXPECT_EQ(platform.messages->last().title, "MESSAGE");
    EXPECT_TRUE(visits(db()).isEmpty());
    EXPECT_EQ(gEmployeeReg().OPD_ID(), "");
    EXPECT_FALSE(list.isVisible());

    list.show();
    list.flexMSHList->setRow(1);
    int enter = keys::Return;
    // Enter on the grid registers the selected row as cmdRegister_Click does, and then hides the
    // form.
    emit list.flexMSHList->keyPress(enter);
    EXPECT_EQ(gEmployeeReg().OPD_ID(), "1B");
    EXPECT_EQ(visits(db()), QStringList({"1B|H000101|STAFF"}));
    EXPECT_FALSE(list.isVisible());

    list.show();
    list.flexMSHList->setRow(2);
    // OK only records the selected row's account; it registers nothing.
    list.cmdOK_Click();
    EXPECT_EQ(list.CompanyID(), "ACME");
}

TEST_P(EmployeeRegistrationTest, UpOnTheFirstRowReturnsToTheSearch) {
    frmEmployeeList list;
    list.show();
    list.Form_Load();
    QApplication::setActiveWindow(&list);
    list.flexMSHList->setRow(2);
    list.flexMSHList->setRow(1);  // arrived by keyboard: the first Up stays in the list
    int up = keys::Up;
    // Row 1 was reached from row 2, so the first Up only counts.
    list.flexMSHList_KeyDown(up);
    EXPECT_EQ(list.topRowUpCount(), 1);
    up = keys::Up;
    list.flexMSHList_KeyDown(up);
    // The second Up zeroes the key code and resets the counter.
    EXPECT_EQ(up, 0);
    EXPECT_EQ(list.topRowUpCount(), 0);
    // Clicked on the first row: the first PgUp goes back.
    list.flexMSHList_Click();
    int pageUp = keys::PageUp;
    list.flexMSHList_KeyDown(pageUp);
    EXPECT_EQ(pageUp, 0);
}

// This instantiates the parameterized tests of the fixture.
QX_ON_BOTH_ENGINES(EmployeeRegistrationTest);

} // namespace
} // namespace qx::test
