/*
 * Tests the employee medicines report window from its first key press to the report it opens.
 * SetUp seeds business classes, company accounts, items, patients and charges with one billed
 * discount, installs both summary report files, loads the form and hooks the modal report viewer
 * so each opening is saved as a ViewerShowing. The helpers type into the account or class box and
 * move the focus away, which runs the form's check, and run() clicks the OK option and returns the
 * single showing it expects. PickedEmployeeAccount is the company list the form asks when a typed
 * code is unknown; the tests set its answer and read what it was asked.
 */
#include "charging/ChargeEligibility.h"
#include "charging/frmLookup.h"
#include "platform/DatePicker.h"
#include "platform/PictureButton.h"
#include "platform/WidgetInput.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/SharedReport.h"
#include "platform/report/frmReportViewer.h"
#include "reports/ReportWindows.h"
#include "reports/frmEmployeeReport.h"
#include "shell/HospitalSettings.h"
#include "shell/ReportOpeningFixture.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "suite/AccountFirmsFirm.h"
#include "suite/DrugCatalogComponent.h"
#include "suite/ScreenPosting.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace qx;
using namespace qx::test;

namespace {

// Company list for the form: InitConnection always succeeds, and ShowList records each query as
// "text/kind" in asked and returns answer, so the tests both choose the picker's result and see
// whether and with what it was opened.
class PickedEmployeeAccount : public AccountFirms::FirmList {
public:
    bool InitConnection(const QString&) override { return true; }
    QString ShowList(const QString& text, const std::optional<QString>& kind) override {
        // A missing kind records as an empty text after the slash, so "ACME/Y" in the tests means
        // the form passed the kind "Y".
        asked << text + u'/' + kind.value_or(QString());
        return answer;
    }
    // The tests leave this empty to act as a cancelled picker, which makes the form empty both
    // account boxes.
    QString answer;
    QStringList asked;
};

// What the modal viewer showed: its caption, the report's file and values, and its rendering.
struct ViewerShowing {
    // text and csv are the rendered report document in two forms, which the golden tests compare
    // to their files.
    QString caption, file, text, csv;
    // One entry per report parameter in the report's order, "-" where a parameter has no current
    // value, so a missing value stays visible in the comparison.
    QStringList values;
    bool groupTree = false;
};

// The employee medicines report over two company accounts of class "01", one of class "05" (not
// a class of medicine accounts), their employees' charges of December 2026 and both summaries
// installed.
class frmEmployeeReportTest : public ReportingTest {
protected:
    void SetUp() override {
        ReportingTest::SetUp();
        // When the base fixture skips this engine, nothing else is seeded and the form is never
        // created.
        if (IsSkipped())
            return;
        // The hospital address is the report's second parameter in
        // TheEightValuesGoToTheReportInItsOrder.
        gHospitalAddress = QStringLiteral("1 Main St, Quezon City");
        for (const char* file : {"EmployeeMed_Summary.rpt", "EmployeeMedBC_Summary.rpt"})
            installShippedReport(QString::fromLatin1(file));
        // Class "01" is flagged isMedicine = 1 and "05" isMedicine = 0;
        // ModeSwitchAndBusinessClassCheck expects "05" to be refused.
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoBusinessClass (Code, Description, isMedicine) VALUES "
                                    "('01', 'MEDICINE ACCOUNTS', 1), ('05', 'HMO ACCOUNTS', 0)"));
        // C0002 has a NULL address, which reaches the report as an empty fourth value.
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company, Class, Address) VALUES "
                                    "('C0001', 'Acme Foods Inc.', '01', 'Pasig City'), ('C0002', 'Bayside Bank', '01', NULL), "
                                    "('H0001', 'HEALTHPLAN', '05', 'Makati')"));
        db().execute(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc) VALUES ('D0001', 'PARACETAMOL', "
                                    "'500 MG TABLET'), ('D0002', 'AMOXICILLIN', '500 MG CAPSULE')"));
        db().execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES "
                                    "('000201', 'REYES', 'ANA'), ('000202', 'GO', 'BEN')"));
        // 260101 is an inpatient admission and 26601B an outpatient visit; the outpatient option
        // keeps slip 402 and drops slip 401 in the golden test.
        db().execute(QStringLiteral("INSERT INTO patient_data.tbPatient (IDNum, HospNum) VALUES ('260101', '000201')"));
        db().execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum) VALUES ('26601B', '000202')"));
        // Charged to the accounts as the employee and company screens post them.
        suite::DrugCatalogComponent drug([this] { return &db(); });
        ASSERT_TRUE(drug.InitConnect(db().connectionString()));
        const QDate day(2026, 12, 9);
        // Builds one posting. postOrReturn 1 charges the quantity; 2, with the slip's memo,
        // returns part of an earlier charge.
        const auto line = [](const char* slip, const char* item, const char* idNum, int postOrReturn, const QDateTime& when,
                             double quantity, double amount, const char* account, const char* memo = "") {
            return ScreenPosting{.idNum = QString::fromLatin1(idNum), .itemId = QString::fromLatin1(item), .when = when,
                                 .slip = QString::fromLatin1(slip), .quantity = quantity, .amount = amount,
                                 .postOrReturn = postOrReturn, .memo = QString::fromLatin1(memo),
                                 .account = QString::fromLatin1(account)};
        };
        // Worked case: C0001 gets slips 401 (10 units on the 9th), 402 (3 units), the return of 2
        // units of slip 401 at 23:59 on the 10th, and 404 on the 11th. C0002 gets 403 and the
        // class-"05" account H0001 gets 405.
        for (const ScreenPosting& p : {line("00000401", "D0001", "260101", 1, QDateTime(day, QTime(8, 0)), 10, 22.5, "C0001"),
                                       line("00000402", "D0002", "26601B", 1, QDateTime(day, QTime(9, 30)), 3, 124.5, "C0001"),
                                       line("00000401", "D0001", "260101", 2, QDateTime(day.addDays(1), QTime(23, 59)), 2, 4.5,
                                            "C0001", "RC000401"),
                                       line("00000403", "D0002", "26601B", 1, QDateTime(day, QTime(10, 0)), 1, 41.5, "C0002"),
                                       line("00000404", "D0001", "26601B", 1, QDateTime(day.addDays(2), QTime(8, 0)), 5, 11.25, "C0001"),
                                       line("00000405", "D0001", "260101", 1, QDateTime(day, QTime(11, 0)), 1, 2.25, "H0001")})
            postAsTheScreensDo(drug.Drug(), p);
        // Slip 402 was billed less an employee discount, as the employee screen posts it.
        db().execute(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName) VALUES "
                                    "('ED', 'EMPLOYEE DISCOUNT')"));
        // The database clock is pinned to slip 402's own time while its 24.9 discount is posted.
        // Resetting it with a null QDateTime lets later work see the real clock.
        db().pinClock(QDateTime(day, QTime(9, 30)));
        PostChargeDiscountToBilling(db(), QStringLiteral("26601B"), QStringLiteral("000202"), QStringLiteral("00000402"),
                                    QStringLiteral("ED"), 24.9, QStringLiteral("1001"), QStringLiteral("OPD"));
        db().pinClock(QDateTime());
        const ConnectionProvider provider = [this] { return &db(); };
        // The form looks up typed account codes through gCompany and opens gCompanyList for
        // unknown ones, so both globals are set before Form_Load.
        auto company = std::make_shared<suite::AccountFirmsFirm>(provider);
        ASSERT_TRUE(company->InitConnection(db().connectionString()));
        gComponents.gCompany = company;
        gComponents.gCompanyList = accounts;
        form = std::make_unique<frmEmployeeReport>();
        // The fixture's unique_ptr owns the form. Without this, closing with Escape would delete
        // it and the pointer would delete it again.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(form->Form_Load());
        showActive(form.get());
        // Runs each time the report viewer is shown modally. The showing is saved even when no
        // report is loaded, and then file, values and texts stay empty.
        platform.modal->onShow(QStringLiteral("qx::frmReportViewervbModal"), [this](QWidget& w) {
            ViewerShowing s;
            s.caption = w.windowTitle();
            s.groupTree = static_cast<frmReportViewer&>(w).CRViewer1->displayGroupTree();
            if (gCrystalReport) {
                s.file = QFileInfo(gCrystalReport->fileName()).fileName();
                for (auto& f : gCrystalReport->parameterFields())
                    s.values << (f.hasCurrentValue() ? f.effectiveValue().toString() : QStringLiteral("-"));
                // A fixed print time keeps the rendered header the same as the golden files on any
                // day.
                gCrystalReport->setPrintTime(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
                s.text = gCrystalReport->document().toText();
                s.csv = gCrystalReport->document().toCsv();
            }
            showings.push_back(s);
        });
    }
    void TearDown() override {
        // The form is destroyed before the globals it uses are cleared, and both globals are reset
        // so the next test starts without them.
        form.reset();
        gComponents.gCompany.reset();
        gComponents.gCompanyList.reset();
        ReportingTest::TearDown();
    }
    // Types into the account box and leaves it for the OK button.
    void enterAccount(const QString& typed) {
        form->txtAccount[0]->setFocus();
        form->txtAccount[0]->clear();
        typeText(form->txtAccount[0], typed);
        form->optOptions[0]->setFocus();
    }
    // txtAccount[3] is the business class box; it is enabled only while chkBC is checked.
    void enterClass(const QString& typed) {
        form->txtAccount[3]->setFocus();
        form->txtAccount[3]->clear();
        typeText(form->txtAccount[3], typed);
        form->optOptions[0]->setFocus();
    }
    void setDates(const QDate& from, const QDate& to) {
        // Both pickers are set to midnight; only their dates matter to the report's parameters.
        form->dtpBeginningDate->setValue(QDateTime(from, QTime(0, 0)));
        form->dtpEndDate->setValue(QDateTime(to, QTime(0, 0)));
    }
    // Expects exactly one viewer showing per click. If none comes, it returns an empty showing so
    // the caller's checks fail instead of indexing an empty vector.
    ViewerShowing run() {
        showings.clear();
        form->optOptions[0]->click();
        EXPECT_EQ(showings.size(), 1u);
        return showings.empty() ? ViewerShowing{} : showings.back();
    }

    std::unique_ptr<frmEmployeeReport> form;
    // Created with the fixture and handed to gComponents.gCompanyList in SetUp, so tests can set
    // answer before entering a code.
    std::shared_ptr<PickedEmployeeAccount> accounts = std::make_shared<PickedEmployeeAccount>();
    std::vector<ViewerShowing> showings;
};

// A fresh form is in company mode with inpatients chosen, the class box and its button disabled,
// and both dates set to today.
TEST_P(frmEmployeeReportTest, OpensInCompanyModeAndTheKeysTypeCodes) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Employee Medicines"));
    EXPECT_TRUE(form->optInPatient->isChecked());
    EXPECT_FALSE(form->chkBC->isChecked());
    EXPECT_FALSE(form->txtAccount[3]->isEnabled());
    EXPECT_FALSE(form->cmdBC->isEnabled());
    EXPECT_EQ(form->dtpBeginningDate->value().date(), QDate::currentDate());
    EXPECT_EQ(form->dtpEndDate->value().date(), QDate::currentDate());
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"));

    form->txtAccount[0]->setFocus();
    // A lowercase letter is raised and the quote is dropped as it is typed.
    typeText(form->txtAccount[0], QStringLiteral("c0'001"));
    EXPECT_EQ(form->txtAccount[0]->text(), QStringLiteral("C0001"));
    // Return in the account box and in the date picker each send a Tab through the platform's key
    // sender instead of acting on the form.
    pressKey(form->txtAccount[0], Qt::Key_Return, QStringLiteral("\r"));
    pressKey(form->dtpBeginningDate, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(platform.keys->keys(), (QStringList{"{Tab}", "{Tab}"}));
    // The search button puts the focus in its box and moves on from it, which runs the check.
    form->cmdFind->click();
    EXPECT_EQ(QApplication::focusWidget(), form->txtAccount[0]);
    EXPECT_EQ(platform.keys->keys().last(), QStringLiteral("{tab}"));

    // Escape in the account box hides the form without running the report.
    pressKey(form->txtAccount[0], Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(showings.empty());
}

TEST_P(frmEmployeeReportTest, AccountCheckFindsOrPicksTheAccount) {
    // A code found by gCompany is filled in upper case with the company name plus a trailing
    // space, and the picker is never opened.
    enterAccount(QStringLiteral("c0002"));
    EXPECT_EQ(form->txtAccount[0]->text(), QStringLiteral("C0002"));
    EXPECT_EQ(form->txtAccount[1]->text(), QStringLiteral("Bayside Bank "));
    EXPECT_TRUE(accounts->asked.isEmpty());

    // Unknown: the picker with the typed text; its choice is taken.
    accounts->answer = QStringLiteral("C0001");
    enterAccount(QStringLiteral("ACME"));
    // An unknown code opens the picker with the typed text and kind "Y"; its answer is then
    // checked like a typed code.
    EXPECT_EQ(accounts->asked, QStringList{QStringLiteral("ACME/Y")});
    EXPECT_EQ(form->txtAccount[0]->text(), QStringLiteral("C0001"));
    EXPECT_EQ(form->txtAccount[1]->text(), QStringLiteral("Acme Foods Inc. "));

    // Picker cancelled: both boxes emptied, the focus back in the account box, the picker asked
    // once; the emptied box then lets the focus go without a picker (no account is required).
    accounts->answer.clear();
    accounts->asked.clear();
    enterAccount(QStringLiteral("NOBODY"));
    EXPECT_EQ(form->txtAccount[0]->text(), QString());
    EXPECT_EQ(form->txtAccount[1]->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), form->txtAccount[0]);
    EXPECT_EQ(accounts->asked, QStringList{QStringLiteral("NOBODY/Y")});
    EXPECT_TRUE(platform.messages->boxes().empty());
    form->optOptions[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), form->optOptions[0]);
    EXPECT_EQ(accounts->asked.size(), 1);
    EXPECT_TRUE(platform.messages->boxes().empty());

    // A choice that is no account of the filter: told, focus back.
    accounts->answer = QStringLiteral("ZZZ");
    enterAccount(QStringLiteral("X"));
    // Only a picker answer that gCompany cannot find raises this box. The cancelled picker above
    // raised none.
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("Account code does not exist."));
    EXPECT_EQ(platform.messages->boxes()[0].title, QStringLiteral("Quillax"));
    EXPECT_EQ(platform.messages->boxes()[0].icon(), vbExclamation);
    EXPECT_EQ(QApplication::focusWidget(), form->txtAccount[0]);
}

TEST_P(frmEmployeeReportTest, ModeSwitchAndBusinessClassCheck) {
    enterAccount(QStringLiteral("C0001"));
    // Switching to class mode empties and disables the account boxes and the search button, and
    // enables the class box and its button.
    form->chkBC->click();
    EXPECT_EQ(form->txtAccount[0]->text(), QString());
    EXPECT_EQ(form->txtAccount[1]->text(), QString());
    EXPECT_FALSE(form->txtAccount[0]->isEnabled());
    EXPECT_FALSE(form->cmdFind->isEnabled());
    EXPECT_TRUE(form->txtAccount[3]->isEnabled());
    EXPECT_TRUE(form->cmdBC->isEnabled());

    enterClass(QStringLiteral("01"));
    EXPECT_EQ(form->txtAccount[3]->text(), QStringLiteral("01"));
    // txtAccount[2] shows the found class's description.
    EXPECT_EQ(form->txtAccount[2]->text(), QStringLiteral("MEDICINE ACCOUNTS"));
    // Not a class of medicine accounts: told, the boxes keep what they showed.
    form->txtAccount[3]->setFocus();
    form->txtAccount[3]->setText(QStringLiteral("05"));
    form->optOptions[0]->setFocus();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("Business Class doesn't exists."));
    EXPECT_EQ(platform.messages->boxes()[0].title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(platform.messages->boxes()[0].icon(), vbInformation);
    EXPECT_EQ(form->txtAccount[3]->text(), QStringLiteral("05"));
    EXPECT_EQ(form->txtAccount[2]->text(), QStringLiteral("MEDICINE ACCOUNTS"));

    // Switching back empties both class boxes and enables the account box again.
    form->chkBC->click();
    EXPECT_EQ(form->txtAccount[3]->text(), QString());
    EXPECT_EQ(form->txtAccount[2]->text(), QString());
    EXPECT_FALSE(form->txtAccount[3]->isEnabled());
    EXPECT_TRUE(form->txtAccount[0]->isEnabled());
}

TEST_P(frmEmployeeReportTest, TheEightValuesGoToTheReportInItsOrder) {
    // type points to the patient-type option to click. values lists the eight parameters in order:
    // account, hospital address, company name and company address in upper case, the two dates,
    // the patient letter I, O or A, and the business class.
    struct Case {
        bool byClass;
        QRadioButton* frmEmployeeReport::*type;
        QStringList values;
    };
    const QString address = QStringLiteral("1 Main St, Quezon City");
    const Case cases[] = {
        {false, &frmEmployeeReport::optInPatient,
         {"C0001", address, "ACME FOODS INC.", "PASIG CITY", "2026-12-01", "2026-12-31", "I", ""}},
        {false, &frmEmployeeReport::optOutPatient,
         {"C0001", address, "ACME FOODS INC.", "PASIG CITY", "2026-12-01", "2026-12-31", "O", ""}},
        {true, &frmEmployeeReport::optAll, {"", address, "", "", "2026-12-01", "2026-12-31", "A", "01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.join(u',').toStdString());
        // A click on chkBC both switches the mode and empties boxes, so it is clicked only when
        // the case needs the other mode.
        if (form->chkBC->isChecked() != c.byClass)
            form->chkBC->click();
        if (c.byClass)
            enterClass(QStringLiteral("01"));
        else
            enterAccount(QStringLiteral("C0001"));
        (form.get()->*c.type)->click();
        setDates(QDate(2026, 12, 1), QDate(2026, 12, 31));
        const ViewerShowing s = run();
        EXPECT_EQ(s.values, c.values);
        EXPECT_EQ(s.file, c.byClass ? QStringLiteral("EmployeeMedBC_Summary.rpt") : QStringLiteral("EmployeeMed_Summary.rpt"));
        EXPECT_EQ(s.caption, QStringLiteral("Employee Medicines"));
        EXPECT_TRUE(s.groupTree);
        // The form stays open after the viewer closes, ready for another run.
        EXPECT_TRUE(form->isVisible());
    }
    // An account without an address, and none at all: empty texts.
    form->chkBC->click();
    enterAccount(QStringLiteral("C0002"));
    EXPECT_EQ(run().values.mid(2, 2), (QStringList{"BAYSIDE BANK", ""}));
    accounts->answer.clear();
    // An empty account box is allowed: the report gets an empty account, name and address, but the
    // hospital address is still passed.
    enterAccount(QString());
    EXPECT_EQ(run().values.mid(0, 4), (QStringList{"", address, "", ""}));
}

// C0001 over 9–10 December for all patients matches the first summary's golden files. The
// outpatient run keeps only 26601B's slip 402, and class "01" then renders the by-class summary.
TEST_P(frmEmployeeReportTest, SummariesRenderAsTheirGoldenFiles) {
    enterAccount(QStringLiteral("C0001"));
    form->optAll->click();
    setDates(QDate(2026, 12, 9), QDate(2026, 12, 10));
    ViewerShowing s = run();
    report::test::expectGolden(QStringLiteral("../../../reports/golden/EmployeeMed_Summary.txt"), s.text);
    report::test::expectGolden(QStringLiteral("../../../reports/golden/EmployeeMed_Summary.csv"), s.csv);
    form->optOutPatient->click();
    s = run();
    EXPECT_FALSE(s.csv.contains(QStringLiteral("00000401")));
    EXPECT_TRUE(s.csv.contains(QStringLiteral("00000402")));

    form->chkBC->click();
    enterClass(QStringLiteral("01"));
    form->optAll->click();
    s = run();
    report::test::expectGolden(QStringLiteral("../../../reports/golden/EmployeeMedBC_Summary.txt"), s.text);
    report::test::expectGolden(QStringLiteral("../../../reports/golden/EmployeeMedBC_Summary.csv"), s.csv);
}

TEST_P(frmEmployeeReportTest, AMissingReportFileIsToldAndNoViewerOpens) {
    // With the company summary gone from the program's Reports folder, OK must name the file in
    // one message, open no viewer and leave both the form and the program running.
    QFile::remove(QDir(platform.folders->program).filePath(QStringLiteral("Reports/EmployeeMed_Summary.rpt")));
    enterAccount(QStringLiteral("C0001"));
    showings.clear();
    form->optOptions[0]->click();
    EXPECT_TRUE(showings.empty());
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_TRUE(platform.messages->boxes()[0].text.contains(QStringLiteral("EmployeeMed_Summary.rpt")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(platform.programEnd->ended());
}

TEST_P(frmEmployeeReportTest, TheReportCommandOpensTheWindow) {
    RegisterReportWindowOpeners();
    bool shown = false;
    // The window is shown modally, so the callback closes it to let OpenWindow return.
    platform.modal->onNextShow([&](QWidget& w) {
        shown = w.objectName() == QLatin1String("frmEmployeeReport");
        w.close();
    });
    OpenWindow(QStringLiteral("mnuEmployeeMedicines"));
    EXPECT_TRUE(shown);
}

} // namespace

// Instantiates every TEST_P of the fixture for both engines.
QX_ON_BOTH_ENGINES(frmEmployeeReportTest);
