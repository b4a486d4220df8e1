/*
 * Checks the window that edits four discount percentages, cash, employee, senior citizen and VAT.
 * The window reads and saves the first row of tbPharmaDiscountType, and a save also sets the
 * gDiscount globals that LoadDiscountTypes fills from that row. Each test seeds the table, opens
 * the window, types into its boxes and saves by button, mouse or Enter. It then compares the table
 * rows, the globals, the message boxes and the user log. The fixture logs in supervisor 8 and adds
 * employee 1003, whose saves need a scripted frmDeletePassword approval.
 */
#include "SupervisorWindow.h"
#include "LookupDialogFixture.h"
#include "charging/frmBuildDiscount.h"
#include "Builders.h"
#include "platform/Values.h"
#include "shell/Session.h"
#include "shell/frmDeletePassword.h"
#include "shell/HospitalSettings.h"

using namespace qx;
using namespace qx::test;

namespace {

class frmBuildDiscountTest : public LookupTest {
protected:
    // Hospital settings are reset before the base setup and again in TearDown, so each test starts
    // and ends with the same settings; the employees are not added when the base fixture skipped
    // the test.
    void SetUp() override {
        resetHospitalSettings();
        LookupTest::SetUp();
        if (IsSkipped())
            return;
        // The chief pharmacist, a supervisor, works unless a test says otherwise.
        addPharmacyEmployee(db(), QStringLiteral("8"), QStringLiteral("ADMIN"), QStringLiteral("MARIA"),
                            QStringLiteral("SANTOS"), QStringLiteral("A"), QStringLiteral("S"));
        addPharmacyEmployee(db(), QStringLiteral("1003"), QStringLiteral("PHARMA3"), QStringLiteral("PEDRO"),
                            QStringLiteral("MENDOZA"));
        gEmployeeCode = QStringLiteral("8");
        logInAs(db(), gEmployeeCode, QStringLiteral("ADMIN"));
    }
    // Reads the user log oldest first as employee|activity, so whole logs can be compared in
    // order.
    QStringList userLog() {
        QStringList out;
        for (Recordset rs = db().query(QStringLiteral("SELECT EmployeeID, Activity FROM tbInvUserLog ORDER BY LogID"));
             !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("EmployeeID")) + u'|' + rs.text(QStringLiteral("Activity"));
        return out;
    }
    void TearDown() override {
        resetHospitalSettings();
        LookupTest::TearDown();
    }
    // The table's rows as "cash|employee|senior|vat", first row first.
    QStringList rows() {
        QStringList out;
        for (Recordset rs = db().query(QStringLiteral("SELECT Cash, Employee, SeniorCitizen, VAT FROM tbPharmaDiscountType ORDER BY id"));
             !rs.eof(); rs.moveNext())
            out << QStringList{Text(rs.value(0)), Text(rs.value(1)), Text(rs.value(2)), Text(rs.value(3))}.join('|');
        return out;
    }
    // The globals in the same cash|employee|senior|vat shape as rows(), so one expected string
    // checks both.
    static QString held() {
        return QStringList{Text(gDiscountCash), Text(gDiscountEmployee), Text(gDiscountSeniorCitizen), Text(gDiscountVAT)}.join('|');
    }
    static QString shown(const frmBuildDiscount& w) {
        return QStringList{w.txtCash->text(), w.txtEmployee->text(), w.txtSC->text(), w.txtVAT->text()}.join('|');
    }
};

// With no row the boxes show 0 and focus starts in the cash box; saving inserts a row of zeros,
// shows an information box titled Message and hides the window.
TEST_P(frmBuildDiscountTest, EmptyTableShowsZerosAndSavingStoresThem) {
    frmBuildDiscount w;
    showActive(&w);
    EXPECT_EQ(shown(w), QStringLiteral("0|0|0|0"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtCash);
    w.cmdSave->click();
    EXPECT_EQ(platform.messages->texts(), QStringList{"Data successfully saved."});
    EXPECT_EQ(platform.messages->last().icon(), vbInformation);
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows(), QStringList{"0|0|0|0"});
}

// Only the first row is written, and the second row of ones never changes. The typed text is
// stored as its number, so 12.5% stores 12.5 and '100 %' stores 100. The globals match the new row
// right after the save, with no reload.
TEST_P(frmBuildDiscountTest, SavedPercentagesBecomeTheFirstRowAndAreUsedAtOnce) {
    OwnerExecute(db(), QStringLiteral("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (5, 10, 20, NULL)"));
    OwnerExecute(db(), QStringLiteral("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (1, 1, 1, 1)"));
    LoadDiscountTypes(db());
    ASSERT_EQ(held(), QStringLiteral("5|10|20|0"));

    struct Case { QString typed; QString stored; };
    const Case cases[] = {
        {QStringLiteral("12.5%"), QStringLiteral("12.5")}, {QStringLiteral("  7"), QStringLiteral("7")},
        {QStringLiteral("0"), QStringLiteral("0")},        {QStringLiteral("100 %"), QStringLiteral("100")},
    };
    for (const Case& c : cases) {
        frmBuildDiscount w;
        showActive(&w);
        EXPECT_EQ(w.txtVAT->text(), QStringLiteral("0"));  // a Null shows 0 until a save stores a number
        w.txtSC->setText(c.typed);
        w.cmdSave->click();
        // The save turns the Null VAT into 0, so the expected row ends in 0.
        const QString expected = QStringLiteral("5|10|") + c.stored + QStringLiteral("|0");
        EXPECT_EQ(rows(), (QStringList{expected, "1|1|1|1"})) << c.typed.toStdString();
        EXPECT_EQ(held(), expected) << c.typed.toStdString();
        // The first row is put back for the next case.
        OwnerExecute(db(), QStringLiteral("UPDATE tbPharmaDiscountType SET VAT = NULL WHERE VAT = 0"));
    }
}

// The hospital's rates change only by a supervisor or with his approval, and the user log keeps
// the rates before and after.
TEST_P(frmBuildDiscountTest, ASaveNeedsASupervisorAndLogsTheOldAndNewRates) {
    // The cases run in order on one row: 1003 with the approval cancelled saves nothing; 1003
    // approved by 8 saves and logs 'Approved by : 8'; then 8 saves unasked, logging as old rates
    // what the second case stored.
    OwnerExecute(db(), QStringLiteral("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (5, 10, 20, 12)"));
    LoadDiscountTypes(db());
    struct Case {
        const char* working;
        const char* approver;  // "": the approval is cancelled; nullptr: none is asked
        bool saves;
        const char* logged;
    };
    const Case cases[] = {
        {"1003", "", false, nullptr},
        {"1003", "8", true,
         "1003|Changed Discount Percentage : Cash 5, Employee 10, Senior Citizen 20, VAT 12 to Cash 90, Employee 90, "
         "Senior Citizen 0, VAT 0 | Approved by : 8"},
        {"8", nullptr, true,
         "8|Changed Discount Percentage : Cash 90, Employee 90, Senior Citizen 0, VAT 0 to Cash 90, Employee 90, "
         "Senior Citizen 0, VAT 12.5"},
    };
    QStringList expectedLog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.working);
        gEmployeeCode = QString::fromLatin1(c.working);
        logInAs(db(), gEmployeeCode, gEmployeeCode == QLatin1String("8") ? QStringLiteral("ADMIN") : QStringLiteral("PHARMA3"));
        const QStringList before = rows();
        int approvalsAsked = 0;
        // Registered again in each pass, the handler counts approval requests and types the case's
        // approver with ADMIN; for the supervisor's own save it is never called.
        platform.modal->onShow<frmDeletePassword>([&](frmDeletePassword& w) {
            ++approvalsAsked;
            typeSupervisorCredentials(w, c.approver ? QString::fromLatin1(c.approver) : QString(), QStringLiteral("ADMIN"));
        });
        frmBuildDiscount w;
        showActive(&w);
        w.txtCash->setText(QStringLiteral("90"));
        w.txtEmployee->setText(QStringLiteral("90"));
        w.txtSC->setText(QStringLiteral("0"));
        // The supervisor's save sets VAT to 12.5, so its log line differs from the approved one.
        w.txtVAT->setText(QString::fromLatin1(c.approver ? "0" : "12.5"));
        platform.messages->clear();
        w.cmdSave->click();
        EXPECT_EQ(approvalsAsked, c.approver ? 1 : 0);
        if (c.saves) {
            EXPECT_EQ(platform.messages->texts(), QStringList{"Data successfully saved."});
            expectedLog << QString::fromLatin1(c.logged);
        } else {
            EXPECT_EQ(platform.messages->texts(), QStringList{"Invalid Password."});
            EXPECT_EQ(rows(), before);
            EXPECT_TRUE(w.isVisible()) << "the typed rates stay";
        }
        // The log grows by one line only for a save that happened, so a cancelled approval adds
        // nothing.
        EXPECT_EQ(userLog(), expectedLog);
        w.close();
    }
    EXPECT_EQ(held(), QStringLiteral("90|90|0|12.5"));
}

// Each bad entry is typed after Delete empties the box, then saved twice, once by Return on Save
// and once by a mouse click. Either way one exclamation box names the box, focus returns to it
// with the text kept, and table and globals stay 5|10|20|12. The refused texts include an empty
// box, 100.01 and 1e2.
TEST_P(frmBuildDiscountTest, APercentageOutside0To100OrNotANumberIsRefusedNamingItsBox) {
    OwnerExecute(db(), QStringLiteral("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (5, 10, 20, 12)"));
    LoadDiscountTypes(db());
    struct Case { QLineEdit* frmBuildDiscount::*box; const char* typed; const char* message; };
    const Case cases[] = {
        {&frmBuildDiscount::txtSC, "150", "Senior Citizen discount must be a number from 0 to 100."},
        {&frmBuildDiscount::txtSC, "100.01", "Senior Citizen discount must be a number from 0 to 100."},
        {&frmBuildDiscount::txtCash, "abc", "Cash discount must be a number from 0 to 100."},
        {&frmBuildDiscount::txtEmployee, "", "Employee discount must be a number from 0 to 100."},
        {&frmBuildDiscount::txtEmployee, "-3", "Employee discount must be a number from 0 to 100."},
        {&frmBuildDiscount::txtVAT, "12x", "VAT must be a number from 0 to 100."},
        {&frmBuildDiscount::txtVAT, "1e2", "VAT must be a number from 0 to 100."},
    };
    for (const Case& c : cases) {
        for (bool byMouse : {false, true}) {
            platform.messages->clear();
            frmBuildDiscount w;
            showActive(&w);
            QLineEdit* box = w.*(c.box);
            box->setFocus();
            box->selectAll();
            pressKey(box, Qt::Key_Delete);
            typeText(box, QString::fromLatin1(c.typed));
            if (byMouse) {
                click(w.cmdSave, w.cmdSave->rect().center());
            } else {
                w.cmdSave->setFocus();
                pressKey(w.cmdSave, Qt::Key_Return, QStringLiteral("\r"));
            }
            EXPECT_EQ(platform.messages->texts(), QStringList{QString::fromLatin1(c.message)}) << c.typed;
            EXPECT_EQ(platform.messages->last().icon(), vbExclamation);
            EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
            EXPECT_FALSE(w.saved());
            EXPECT_TRUE(w.isVisible()) << c.typed;
            EXPECT_EQ(QApplication::focusWidget(), box) << c.typed;
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
            EXPECT_EQ(rows(), QStringList{"5|10|20|12"}) << c.typed;
            EXPECT_EQ(held(), QStringLiteral("5|10|20|12")) << c.typed;
        }
    }
}

// gDiscountCash is set to 7 without a reload, so the window's 5 shows it reads the table, not the
// globals; the 7 left after closing shows closing neither saves nor reloads.
TEST_P(frmBuildDiscountTest, CloseBoxNeitherSavesNorReloads) {
    OwnerExecute(db(), QStringLiteral("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (5, 10, 20, 12)"));
    gDiscountCash = 7;
    frmBuildDiscount w;
    showActive(&w);
    EXPECT_EQ(shown(w), QStringLiteral("5|10|20|12"));
    w.txtCash->setText(QStringLiteral("99"));
    w.close();
    EXPECT_EQ(rows(), QStringList{"5|10|20|12"});
    EXPECT_EQ(gDiscountCash, 7.0);
    EXPECT_TRUE(platform.messages->boxes().empty());

    // Shown again, it reads the table afresh.
    showActive(&w);
    EXPECT_EQ(w.txtCash->text(), QStringLiteral("5"));
}

TEST_P(frmBuildDiscountTest, RefusedSaveShowsWhyAndKeepsTheHeldPercentages) {
    OwnerExecute(db(), QStringLiteral("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (5, 10, 20, 12)"));
    LoadDiscountTypes(db());
    frmBuildDiscount w;
    showActive(&w);
    // Dropping the table after the window has loaded makes the save fail, so the one box shows the
    // failure instead of the success line.
    ChangeSchema(db(), QStringLiteral("DROP TABLE tbPharmaDiscountType"));
    w.txtCash->setText(QStringLiteral("8"));
    w.cmdSave->click();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_NE(platform.messages->last().text, QStringLiteral("Data successfully saved."));
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Message"));
    EXPECT_FALSE(w.saved());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtCash->text(), QStringLiteral("8"));
    EXPECT_EQ(held(), QStringLiteral("5|10|20|12"));
}

TEST_P(frmBuildDiscountTest, EnterInABoxSavesNothingAndEnterOnSavePressesIt) {
    OwnerExecute(db(), QStringLiteral("INSERT INTO tbPharmaDiscountType (Cash, Employee, SeniorCitizen, VAT) VALUES (5, 10, 20, 12)"));
    frmBuildDiscount w;
    showActive(&w);
    w.txtCash->setText(QStringLiteral("8"));
    // Return in each box leaves the window open and writes nothing; only Return on the focused
    // Save button saves the 8 typed into the cash box.
    for (QLineEdit* box : {w.txtCash, w.txtEmployee, w.txtSC, w.txtVAT}) {
        box->setFocus();
        pressKey(box, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_TRUE(w.isVisible()) << box->objectName().toStdString();
    }
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_EQ(rows(), QStringList{"5|10|20|12"});

    w.cmdSave->setFocus();
    pressKey(w.cmdSave, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(platform.messages->texts(), QStringList{"Data successfully saved."});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rows(), QStringList{"8|10|20|12"});
}

QX_ON_BOTH_ENGINES(frmBuildDiscountTest);

} // namespace
