/*
 * Drives the report prompt dialogs through their widgets and checks what each one asks the report
 * window for. The fixture hooks every modal show of qx::frmView and copies the viewer's getters
 * into a PromptRequest, so clicking a prompt's generate button should leave exactly one recorded
 * request. It also installs dispenser and drug catalogue components backed by the test database,
 * plus scripted pickers that log their search text and return a preset answer. open<Dialog>
 * replaces any earlier dialog, so a test works with one prompt at a time. Subclasses seed
 * employees or a day of cash income, and each fixture runs on both database engines.
 */
#include "TestDatabase.h"
#include "CatalogueOpening.h"
#include "IncomeFixture.h"
#include "Builders.h"
#include "platform/DatePicker.h"
#include "platform/PictureButton.h"
#include "platform/WidgetInput.h"
#include "platform/report/ReportTestSupport.h"
#include "reports/ReportWindows.h"
#include "reports/frmCardTransactions.h"
#include "reports/frmCashReport.h"
#include "reports/frmDispReport.h"
#include "reports/frmEmployeeReport.h"
#include "reports/frmLocDateRange.h"
#include "reports/frmPDEA.h"
#include "reports/frmPostedDrugs.h"
#include "reports/frmReportDateRange.h"
#include "reports/frmReportEcart.h"
#include "reports/frmReportFilter.h"
#include "reports/frmReports.h"
#include "reports/frmReportsRange.h"
#include "reports/frmStationDate.h"
#include "reports/frmVerification.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"
#include "suite/DispenserRollDispensers.h"
#include "suite/DrugCatalogComponent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace qx;
using namespace qx::test;

namespace {

// What the report window was asked for by a prompt.
struct PromptRequest {
    // WhatReport of the viewer; 0 only in a default-made request, which generate returns when no
    // window came up.
    qint16 code = 0;
    QDateTime reportDate;
    // String getters of the viewer as it came up; a test expects an empty QString where the prompt
    // set nothing, e.g. the shift when the shift box is unticked.
    QString startDate, endDate, dispenser, shift, drugCode, drugName, onHand, refNum, station;
    bool checked = false;
};

// Scripted dispenser picker: the connection always succeeds, and each ShowList records the text it
// was given and returns answer. The search test uses an empty answer to act as a cancelled pick.
class PickedPromptDispenser : public DispenserRoll::DispenserList {
public:
    // Succeeds for any connection string, so the picker needs no database.
    bool InitConnection(const QString&) override { return true; }
    QString ShowList(const QString& text) override {
        // Lets a test check the text that reached the picker, e.g. "ban" when the box held " ban
        // ".
        asked << text;
        return answer;
    }
    // Set by the test before each search; cleared to stand for a cancel.
    QString answer;
    QStringList asked;
};

// Scripted drug picker with the same record-and-answer pattern; only the search text is recorded,
// and the other filters are ignored.
class PickedPromptDrug : public DrugPicker::DrugList {
public:
    bool InitConnection(const QString&) override { return true; }
    void setDrugsOrCsr(bool) override {}
    QString ShowList(const std::optional<QString>& search, const std::optional<QVariant>&, const std::optional<QString>&,
                     const std::optional<QString>&) override {
        // A missing search is recorded as an empty entry.
        asked << search.value_or(QString());
        return answer;
    }
    QString answer;
    QStringList asked;
};

// The prompts over a session with the catalogue registered, our own dispenser and drug
// components with scripted pickers; each request is read back as the report window comes up.
class ReportPromptsTest : public CatalogueRequestTest {
protected:
    // The base fixture runs first. When it marks the test skipped, nothing here touches the
    // database.
    void SetUp() override {
        CatalogueRequestTest::SetUp();
        if (IsSkipped())
            return;
        // The hook fires on every show of the report window. The brace list fills PromptRequest by
        // position, so its order must follow the struct's field order. Most fields are QString, so
        // a reordering would compile and quietly swap values.
        platform.modal->onShow(QStringLiteral("qx::frmView"), [this](QWidget& w) {
            const frmView& v = static_cast<frmView&>(w);
            requests.push_back({v.WhatReport(), v.ReportDate(), v.StartDate(), v.EndDate(), v.DispenserCode(), v.Shift(),
                                v.DrugCode(), v.DrugName(), v.OnHand(), v.vlRefnum(), v.Station(), v.Checked()});
            // Runs after the snapshot, so a test can inspect or drive the live report without
            // affecting what was recorded.
            if (whileShown)
                whileShown(static_cast<frmView&>(w));
        });
        // The provider hands out the fixture's connection on each call, so the components read the
        // rows each test seeds.
        const ConnectionProvider provider = [this] { return &db(); };
        auto dispensers = std::make_shared<suite::DispenserRollDispensers>(provider);
        // An ASSERT here leaves SetUp at once and fails the test before any global is installed.
        ASSERT_TRUE(dispensers->InitConnection(db().connectionString()));
        // The real dispenser catalogue resolves typed codes, while lists come from the scripted
        // picker; the search test relies on both, finding RAMOS directly and BAUTISTA through the
        // picker.
        gComponents.gDispensers = dispensers;
        gComponents.gDispenserList = dispenserPicker;
        auto drugs = std::make_shared<suite::DrugCatalogComponent>(provider);
        ASSERT_TRUE(drugs->InitConnect(db().connectionString()));
        gComponents.gDrug = drugs;
        gComponents.gDrugList = drugPicker;
    }
    // The dialog is destroyed first, while the components are still installed. The globals are
    // then cleared so the next test starts without them, and the base teardown runs last.
    void TearDown() override {
        dialog.reset();
        gComponents.gDispensers.reset();
        gComponents.gDispenserList.reset();
        gComponents.gDrug.reset();
        gComponents.gDrugList.reset();
        CatalogueRequestTest::TearDown();
    }
    // Builds a prompt of the given type and loads it. The tests show that the type decides the
    // title and the report codes, so it is set before Form_Load. A failed load is recorded as a
    // test failure, but the dialog is still returned.
    template <class Dialog>
    Dialog& open(qint16 type = 0) {
        // The old dialog is destroyed before the new one is built, so two prompts never coexist.
        dialog.reset();
        auto* d = new Dialog;
        dialog.reset(d);
        // With delete-on-close off, close() only hides the prompt, and the unique_ptr stays its
        // one owner; there is no double delete when it is reset later.
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        d->setReportType(type);
        EXPECT_TRUE(d->Form_Load());
        return *d;
    }
    // Clicks the button and expects exactly one report window to have opened. On zero requests it
    // returns a default request with code 0 rather than reading an empty vector.
    PromptRequest generate(QAbstractButton* button) {
        requests.clear();
        button->click();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? PromptRequest{} : requests.back();
    }

    // Filled by the show hook; cleared before each click so a count reflects that click alone.
    std::vector<PromptRequest> requests;
    std::function<void(frmView&)> whileShown;  // acts on the report window while it is up
    std::unique_ptr<ReportDialog> dialog;
    // Shared, so the same object sits in the global component slot while the test sets answer and
    // reads asked.
    std::shared_ptr<PickedPromptDispenser> dispenserPicker = std::make_shared<PickedPromptDispenser>();
    std::shared_ptr<PickedPromptDrug> drugPicker = std::make_shared<PickedPromptDrug>();
};

// Month/day/four-digit year, the text form in which prompts hand over dates, e.g. 9 Dec 2026 gives
// "12/09/2026".
QString mdY(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// Types 1 to 6 each map to one code without the summary box and one with it; types 4 to 6 give the
// same code both ways.
TEST_P(ReportPromptsTest, DateRangeTypeAndSummaryGiveTheCodeAndTheDatesGoAsTyped) {
    struct Case {
        qint16 type;
        qint16 unticked, ticked;
    };
    // For example, type 2 requests 53, then 52 once Summary is ticked.
    const Case cases[] = {{1, 54, 55}, {2, 53, 52}, {3, 50, 51}, {4, 62, 62}, {5, 63, 63}, {6, 77, 77}};
    const QDate today = QDate::currentDate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto& d = open<frmReportDateRange>(c.type);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Date Range"));
        // Any day may be picked, the start after the end included.
        d.dpStartDate->setValue(QDateTime(today.addDays(5), QTime(9, 0)));
        // The end is set before the start on purpose, and the dates are handed over as set, with
        // no swap.
        d.dpEndDate->setValue(QDateTime(today.addDays(-2), QTime(9, 0)));
        PromptRequest r = generate(d.cmdGenerate);
        EXPECT_EQ(r.code, c.unticked);
        EXPECT_EQ(r.startDate, mdY(today.addDays(5)));
        EXPECT_EQ(r.endDate, mdY(today.addDays(-2)));
        // The dialog is reopened for each case, so this click always ticks Summary rather than
        // unticking it.
        d.chkSummary->click();
        EXPECT_EQ(generate(d.cmdGenerate).code, c.ticked);
    }
    // Type 7 has no code, so Generate opens no window. The click is made directly because
    // generate() would demand exactly one request.
    auto& other = open<frmReportDateRange>(7);
    requests.clear();
    other.cmdGenerate->click();
    EXPECT_TRUE(requests.empty());
}

// Each dialog opens on today; those whose reports look back refuse a later day, the others take any.
TEST_P(ReportPromptsTest, EachDialogLimitsItsDatesByItsOwnRule) {
    using Pickers = std::function<QList<DatePicker*>()>;
    // Each case opens its own dialog lazily, inside the loop. Opening through open() destroys the
    // previous case's dialog, so the pickers are fetched only while their dialog lives.
    struct Case {
        const char* dialog;
        Pickers pickers;
        bool latestToday;
    };
    // The lambdas capture the fixture by reference in order to call open().
    const Case cases[] = {
        {"frmReports", [&] { auto& d = open<frmReports>(1); return QList<DatePicker*>{d.dpReportDate}; }, true},
        {"frmReportsRange", [&] { auto& d = open<frmReportsRange>(2); return QList<DatePicker*>{d.dpStartDate, d.dpEndDate}; }, true},
        {"frmDispReport", [&] { auto& d = open<frmDispReport>(); return QList<DatePicker*>{d.dpReportDate, d.dpEndDate}; }, true},
        {"frmPostedDrugs", [&] { auto& d = open<frmPostedDrugs>(); return QList<DatePicker*>{d.dpStart, d.dpEnd}; }, true},
        {"frmCashReport", [&] { auto& d = open<frmCashReport>(1); return QList<DatePicker*>{d.dpReportDate}; }, true},
        {"frmEmployeeReport", [&] { auto& d = open<frmEmployeeReport>(); return QList<DatePicker*>{d.dtpBeginningDate}; }, true},
        {"frmPDEA", [&] { auto& d = open<frmPDEA>(); return QList<DatePicker*>{d.dtStartDate, d.DTEndDate}; }, false},
        {"frmReportFilter", [&] { auto& d = open<frmReportFilter>(); return QList<DatePicker*>{d.dpStartDate, d.dpEndDate}; }, false},
        {"frmLocDateRange", [&] { auto& d = open<frmLocDateRange>(83); return QList<DatePicker*>{d.dpStartDate, d.dpEndDate}; }, false},
        {"frmReportDateRange", [&] { auto& d = open<frmReportDateRange>(1); return QList<DatePicker*>{d.dpStartDate, d.dpEndDate}; }, false},
        {"frmCardTransactions", [&] { auto& d = open<frmCardTransactions>(); return QList<DatePicker*>{d.dpStartDate, d.dpEndDate}; }, false},
        {"frmReportEcart", [&] { auto& d = open<frmReportEcart>(); return QList<DatePicker*>{d.dpStartDate, d.dpEndDate}; }, false},
    };
    const QDate today = QDate::currentDate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // pickers() runs once per case, so each dialog is opened once, and all of its pickers are
        // checked.
        for (DatePicker* picker : c.pickers()) {
            SCOPED_TRACE(picker->objectName().toStdString());
            // Every picker starts on today.
            EXPECT_EQ(picker->value().date(), today);
            // Thirty days ahead: a look-back dialog clamps this to today, and the others keep
            // today plus 30.
            picker->setValue(QDateTime(today.addDays(30), QTime(0, 0)));
            EXPECT_EQ(picker->value().date(), c.latestToday ? today : today.addDays(30));
        }
    }
}

TEST_P(ReportPromptsTest, CommandsOpenTheirPromptWithTheirSettings) {
    // Command names reach their prompts only after the openers are registered.
    RegisterReportWindowOpeners();
    struct Case {
        const char* command;
        const char* window;
        qint16 code;
        bool summaryShown;
    };
    const Case cases[] = {{"mnuIncomeTransIn", "frmReportDateRange", 54, true},
                          {"mnuIncomeTransOut", "frmReportDateRange", 53, true},
                          {"mnuIncomeTransCash", "frmReportDateRange", 50, true},
                          {"mnuSeniorCash", "frmReportDateRange", 62, false},
                          {"mnuAntibiotic", "frmReportDateRange", 63, false},
                          {"mnuAdmissionListDateRange", "frmReportDateRange", 77, false},
                          {"mnuVerification", "frmVerification", 18, true},
                          {"mnuDispenserReport", "frmDispReport", 11, true},
                          {"mnuConsumption", "frmPostedDrugs", 7, true},
                          {"mnuCensusStation", "frmStationDate", 32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bool shown = false;
        // Acts on the next modal show only, which is the prompt. The viewer that its button opens
        // still goes through the fixture's standing hook.
        platform.modal->onNextShow([&](QWidget& w) {
            shown = true;
            EXPECT_EQ(w.objectName(), QString::fromLatin1(c.window));
            // Only prompts that have a summary box are checked for its visibility.
            if (auto* summary = w.findChild<QCheckBox*>(QStringLiteral("chkSummary"))) {
                EXPECT_EQ(summary->isVisibleTo(&w), c.summaryShown);
            }
            // Ticking All lets the consumption prompt generate without a drug look-up.
            if (auto* all = w.findChild<QCheckBox*>(QStringLiteral("chkAll")))
                all->click();
            // Verification asks for a number before OK.
            if (auto* refNum = w.findChild<QLineEdit*>(QStringLiteral("txtRefNum")))
                refNum->setText(QStringLiteral("CS0000123"));
            // The dispenser reports ask for the dispenser's code first.
            if (auto* dispenser = w.findChild<QLineEdit*>(QStringLiteral("txtIssued")))
                dispenser->setText(QStringLiteral("1001"));
            // Verification has no cmdGenerate; its OK button is optOptions0.
            QAbstractButton* go = w.findChild<QPushButton*>(QStringLiteral("cmdGenerate"));
            if (!go)
                go = w.findChild<QPushButton*>(QStringLiteral("optOptions0"));
            requests.clear();
            go->click();
            // A failing ASSERT here leaves the lambda only; the command loop goes on.
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests.back().code, c.code);
            // Closes the prompt, so the next command opens a fresh one.
            w.close();
        });
        OpenWindow(QString::fromLatin1(c.command));
        // Fails if the command showed no prompt at all.
        EXPECT_TRUE(shown);
    }
    // The cash report has an opener, although no command is exercised for it here.
    EXPECT_TRUE(HasWindowOpener(QStringLiteral("frmCashReport")));
}

// Seeds two employees, 1001 and 1002, in the password schema's master and main tables, so
// dispenser codes resolve to names.
class ReportPromptsDispenserTest : public ReportPromptsTest {
protected:
    void SetUp() override {
        ReportPromptsTest::SetUp();
        if (IsSkipped())
            return;
        // The rows are written as the database owner, through a separate connection from the
        // test's own.
        AsDatabaseOwner(db(), [&](Connection& owner) {
            owner.execute(
                QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES "
                               "('1001', 'BAUTISTA', 'ANA'), ('1002', 'RAMOS', 'LEO')"));
        });
        AsDatabaseOwner(db(), [&](Connection& owner) {
            owner.execute(
                QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, DepartmentID) VALUES ('1001', '15'), "
                               "('1002', '15')"));
        });
    }
};

TEST_P(ReportPromptsDispenserTest, DailyAndRangeRequestsWithAndWithoutAShift) {
    auto& d = open<frmDispReport>();
    showActive(&d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Dispenser Report"));
    // In daily mode the end date and its label are hidden, and the shift frame stays disabled
    // until Shift is ticked.
    EXPECT_FALSE(d.dpEndDate->isVisibleTo(&d));
    EXPECT_FALSE(d.lblTo->isVisibleTo(&d));
    EXPECT_FALSE(d.fraShift->isEnabled());
    // No shift table row: the design captions stay.
    EXPECT_EQ(d.optFirst->text(), QStringLiteral("7 am - 3 pm"));
    EXPECT_EQ(d.optThird->text(), QStringLiteral("11 pm - 7 am"));
    const QDate today = QDate::currentDate();
    // Both pickers are capped at today.
    for (DatePicker* p : {d.dpReportDate, d.dpEndDate})
        EXPECT_EQ(p->maxDate(), today);

    // An empty (or blank) code box asks for the code, with the focus back in it, and requests nothing:
    // both reports list one dispenser's postings.
    d.dpReportDate->setValue(QDateTime(today.addDays(-1), QTime(10, 15)));
    // An empty box and a box of blanks are refused alike, with one exclamation box each and the
    // focus sent back to the code box.
    for (const char* blank : {"", "  "}) {
        d.txtIssued->setText(QString::fromLatin1(blank));
        requests.clear();
        // Cleared on each pass, so the size check sees only this attempt's box.
        platform.messages->clear();
        d.cmdGenerate->click();
        EXPECT_TRUE(requests.empty()) << '"' << blank << '"';
        ASSERT_EQ(platform.messages->boxes().size(), 1u);
        EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("Please enter the dispenser code."));
        EXPECT_EQ(platform.messages->boxes()[0].icon(), vbExclamation);
        EXPECT_EQ(QApplication::focusWidget(), d.txtIssued);
    }
    d.txtIssued->clear();

    // A code without a shift: the day as picked and no shift.
    pressKey(d.txtIssued, Qt::Key_1, QStringLiteral("1"));
    typeText(d.txtIssued, QStringLiteral("001"));
    PromptRequest r = generate(d.cmdGenerate);
    EXPECT_EQ(r.code, 11);
    EXPECT_EQ(r.dispenser, QStringLiteral("1001"));
    EXPECT_EQ(r.shift, QString());
    // Daily mode hands over the picked date and time unchanged, 10:15 included.
    EXPECT_EQ(r.reportDate, QDateTime(today.addDays(-1), QTime(10, 15)));

    // Shift ticked chooses the first; another choice is handed over; unticking clears all three.
    d.chkShift->click();
    EXPECT_TRUE(d.fraShift->isEnabled());
    EXPECT_TRUE(d.optFirst->isChecked());
    EXPECT_EQ(generate(d.cmdGenerate).shift, QStringLiteral("1"));
    d.optThird->click();
    r = generate(d.cmdGenerate);
    EXPECT_EQ(r.shift, QStringLiteral("3"));
    EXPECT_EQ(r.dispenser, QStringLiteral("1001"));
    // Unticking clears all three options, and the request then carries an empty shift.
    d.chkShift->click();
    EXPECT_FALSE(d.optFirst->isChecked() || d.optSecond->isChecked() || d.optThird->isChecked());
    EXPECT_EQ(generate(d.cmdGenerate).shift, QString());

    // The range shows the end date and hands text dates to code 20.
    d.optDaily[1]->click();
    EXPECT_TRUE(d.dpEndDate->isVisibleTo(&d));
    EXPECT_TRUE(d.lblTo->isVisibleTo(&d));
    d.dpEndDate->setValue(QDateTime(today.addDays(3), QTime(0, 0)));  // later than today: held to today
    // Shift is ticked again because unticking cleared it; choosing the second shift sends "2".
    d.chkShift->click();
    d.optSecond->click();
    r = generate(d.cmdGenerate);
    EXPECT_EQ(r.code, 20);
    // The start is the daily picker's date, yesterday; the end was clamped to today.
    EXPECT_EQ(r.startDate, mdY(today.addDays(-1)));
    EXPECT_EQ(r.endDate, mdY(today));
    EXPECT_EQ(r.shift, QStringLiteral("2"));
    EXPECT_EQ(r.dispenser, QStringLiteral("1001"));
    // Going back to daily hides the end date again.
    d.optDaily[0]->click();
    EXPECT_FALSE(d.dpEndDate->isVisibleTo(&d));

    // The dialog stays open; Esc closes it.
    EXPECT_TRUE(d.isVisible());
    pressKey(d.txtIssued, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(d.isVisible());
}

TEST_P(ReportPromptsDispenserTest, CodeSearchFindsOrPicksTheDispenser) {
    auto& d = open<frmDispReport>();
    showActive(&d);
    EXPECT_TRUE(d.cmdSearch->isEnabled());
    // Found as typed: the name, the focus on Generate.
    typeText(d.txtIssued, QStringLiteral("1002"));
    pressKey(d.txtIssued, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(d.lblIssued->text().contains(QStringLiteral("RAMOS")));
    EXPECT_TRUE(dispenserPicker->asked.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), d.cmdGenerate);

    // Unknown: the picker with the typed text; a choice comes back after a blank, sent trimmed.
    d.txtIssued->setText(QStringLiteral(" ban "));
    dispenserPicker->answer = QStringLiteral("1001");
    d.cmdSearch->click();
    EXPECT_EQ(dispenserPicker->asked, QStringList{QStringLiteral("ban")});
    EXPECT_EQ(d.txtIssued->text(), QStringLiteral(" 1001"));
    EXPECT_TRUE(d.lblIssued->text().startsWith(QLatin1Char(' ')));
    EXPECT_TRUE(d.lblIssued->text().contains(QStringLiteral("BAUTISTA")));
    EXPECT_EQ(generate(d.cmdGenerate).dispenser, QStringLiteral("1001"));

    // Cancelled: nothing changes.
    d.txtIssued->setText(QStringLiteral("ZZZ"));
    // An empty answer acts as a cancel: the box and the label keep their earlier text.
    dispenserPicker->answer.clear();
    d.cmdSearch->click();
    EXPECT_EQ(d.txtIssued->text(), QStringLiteral("ZZZ"));
    EXPECT_TRUE(d.lblIssued->text().contains(QStringLiteral("BAUTISTA")));

    // An emptied box disables the search button.
    d.txtIssued->clear();
    EXPECT_FALSE(d.cmdSearch->isEnabled());
    EXPECT_TRUE(platform.messages->boxes().empty());
}

TEST_P(ReportPromptsDispenserTest, ShiftCaptionsComeFromTheShiftNamesAndANullKeepsItsOwn) {
    // Two shift rows are inserted: the captions come from the first row, and its NULL second shift
    // keeps the design caption. The X, Y and Z row never shows.
    db().execute(QStringLiteral("INSERT INTO tbShiftDesc (FirstShift, SecondShift, ThirdShift) VALUES ('MORNING', NULL, 'NIGHT')"));
    db().execute(QStringLiteral("INSERT INTO tbShiftDesc (FirstShift, SecondShift, ThirdShift) VALUES ('X', 'Y', 'Z')"));
    auto& d = open<frmDispReport>();
    EXPECT_EQ(d.optFirst->text(), QStringLiteral("MORNING"));
    EXPECT_EQ(d.optSecond->text(), QStringLiteral("3 pm - 11 pm"));
    EXPECT_EQ(d.optThird->text(), QStringLiteral("NIGHT"));
}

TEST_P(ReportPromptsTest, ConsumptionLooksTheDrugUpAndRequestsTheDistributionOrTheLogbook) {
    db().execute(QStringLiteral("INSERT INTO tbInvSupplier (SupplierID, SupplierName) VALUES ('S1', 'UNITED LAB')"));
    addItem(db(), {.itemId = QStringLiteral("AMOX500"), .name = QStringLiteral("AMOXIL"),
                   .description = QStringLiteral("500 MG CAPSULE"), .genericName = QStringLiteral("AMOXICILLIN"), .onHand = 42});
    // Linking the supplier adds "(UNITED LAB)" to the combined drug name.
    db().execute(QStringLiteral("UPDATE tbInvMaster SET SupplierID = 'S1' WHERE ItemID = 'AMOX500'"));
    // An item with a numeric code, used as the picker's choice for a name search.
    addItem(db(), {.itemId = QStringLiteral("12345"), .name = QStringLiteral("ZINC"), .onHand = 7});
    auto& d = open<frmPostedDrugs>();
    showActive(&d);
    // Generate stays disabled until a look-up succeeds, and the on-hand label starts at "0".
    EXPECT_FALSE(d.cmdGenerate->isEnabled());
    EXPECT_EQ(d.lblDrugName[3]->text(), QStringLiteral("0"));
    EXPECT_EQ(d.dpStart->maxDate(), QDate::currentDate());

    struct Case {
        const char* typed;
        const char* picked;        // the picker's answer
        const char* pickerAsked;   // "" when no picker
        const char* code;          // what the box shows after; "" when not found
        const char* name;
    };
    // Typed text is upper-cased in the box. The numeric unknown code gets the error without the
    // picker, although ZINC is primed as the answer. The name search asks the picker with "AMOX"
    // and takes 12345.
    const Case cases[] = {
        {"amox500", "", "", "AMOX500", "AMOXIL"},
        {"99999", "ZINC", "", "", ""},              // numeric and unknown: no picker
        {"amox", "12345", "AMOX", "12345", "ZINC"},  // a name: the picker's choice
        {"none", "", "NONE", "", ""},               // the picker cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Focus and clearing are redone on each pass, so the typed text lands in an empty box.
        d.txtFind->setFocus();
        d.txtFind->clear();
        typeText(d.txtFind, QString::fromLatin1(c.typed));
        EXPECT_EQ(d.txtFind->text(), QString::fromLatin1(c.typed).toUpper());
        drugPicker->asked.clear();
        drugPicker->answer = QString::fromLatin1(c.picked);
        platform.messages->clear();
        pressKey(d.txtFind, Qt::Key_Return, QStringLiteral("\r"));
        // The join is "" when the picker was never called.
        EXPECT_EQ(drugPicker->asked.join(u','), QString::fromLatin1(c.pickerAsked));
        // A non-empty expected code means the look-up succeeded.
        if (*c.code) {
            EXPECT_TRUE(platform.messages->boxes().empty());
            EXPECT_EQ(d.txtFind->text(), QString::fromLatin1(c.code));
            EXPECT_EQ(d.lblDrugName[0]->text(), QString::fromLatin1(c.name));
            EXPECT_TRUE(d.cmdGenerate->isEnabled());
        } else {
            ASSERT_EQ(platform.messages->boxes().size(), 1u);
            EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("Drug code not found!"));
            EXPECT_EQ(platform.messages->boxes()[0].title, QStringLiteral("MESSAGE"));
            EXPECT_EQ(platform.messages->boxes()[0].icon(), vbExclamation);
        }
    }

    // Find performs the same look-up as Return and fills description, generic name and stock on
    // hand.
    d.txtFind->setText(QStringLiteral("AMOX500"));
    d.cmdFind->click();
    EXPECT_EQ(d.lblDrugName[1]->text(), QStringLiteral("500 MG CAPSULE"));
    EXPECT_EQ(d.lblDrugName[2]->text(), QStringLiteral("AMOXICILLIN"));
    EXPECT_EQ(d.lblDrugName[3]->text(), QStringLiteral("42"));
    // The combined name is name, description and the supplier in parentheses.
    EXPECT_EQ(d.strDrugName, QStringLiteral("AMOXIL 500 MG CAPSULE (UNITED LAB)"));
    const QDate today = QDate::currentDate();
    // Only the start is moved; the end keeps its default of today.
    d.dpStart->setValue(QDateTime(today.addDays(-7), QTime(8, 0)));
    PromptRequest r = generate(d.cmdGenerate);
    EXPECT_EQ(r.code, 7);
    EXPECT_EQ(r.drugCode, QStringLiteral("AMOX500"));
    EXPECT_EQ(r.drugName, QStringLiteral("AMOXIL 500 MG CAPSULE (UNITED LAB)"));
    EXPECT_EQ(r.onHand, QStringLiteral("42"));
    EXPECT_EQ(r.startDate, mdY(today.addDays(-7)));
    EXPECT_EQ(r.endDate, mdY(today));
    EXPECT_FALSE(r.checked);
    // With both Log and the other box ticked, the code becomes 22 and checked is true.
    d.chkLog->click();
    d.chkVeqPhar->click();
    r = generate(d.cmdGenerate);
    EXPECT_EQ(r.code, 22);
    EXPECT_TRUE(r.checked);

    // All drugs: no look-up needed, and no drug of the last look-up narrows the report.
    d.chkAll->click();
    EXPECT_FALSE(d.txtFind->isEnabled());
    EXPECT_FALSE(d.cmdFind->isEnabled());
    r = generate(d.cmdGenerate);
    EXPECT_EQ(r.drugCode, QString());
    EXPECT_EQ(r.drugName, QString());
    EXPECT_EQ(r.onHand, QString());
    // Unticking All enables the look-up again but leaves Generate disabled, so a fresh look-up is
    // needed.
    d.chkAll->click();
    EXPECT_TRUE(d.txtFind->isEnabled());
    EXPECT_FALSE(d.cmdGenerate->isEnabled());
}

TEST_P(ReportPromptsTest, VerificationChecksTheNumberWithBillingOnLeavingTheBox) {
    // A billing charge carrying reference CS0000123 makes that number known to billing; CS0000999
    // stays unknown.
    db().execute(QStringLiteral("INSERT INTO billing.tbBillCharges (PatientType, IDNum, RefNum, RevenueID, ItemID, Quantity, "
                                "Amount, DrCr) VALUES ('I', '260001', 'CS0000123', 'PH', 'D0001', 1, 2.5, 'D')"));
    EXPECT_TRUE(BillingKnowsReference(QStringLiteral("CS0000123")));
    EXPECT_FALSE(BillingKnowsReference(QStringLiteral("CS0000999")));

    auto& d = open<frmVerification>(18);
    showActive(&d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Verification"));
    d.txtRefNum->setFocus();
    // Upper case, no apostrophe, at most 10 characters.
    typeText(d.txtRefNum, QStringLiteral("cs'0000999XYZ"));
    EXPECT_EQ(d.txtRefNum->text(), QStringLiteral("CS0000999X"));

    // Unknown: told, and the focus stays in the box.
    d.txtRefNum->setText(QStringLiteral("CS0000999 "));
    d.optOptions[0]->setFocus();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("Document doesn't exist!"));
    EXPECT_EQ(platform.messages->boxes()[0].title, QStringLiteral("Notification"));
    EXPECT_EQ(platform.messages->boxes()[0].icon(), vbInformation);
    EXPECT_EQ(QApplication::focusWidget(), d.txtRefNum);

    // Found: the focus moves on silently; OK opens code 18 with the trimmed number, and again.
    platform.messages->clear();
    // Once found, the focus moves to OK with no message.
    d.txtRefNum->setText(QStringLiteral(" CS0000123"));
    d.optOptions[0]->setFocus();
    EXPECT_TRUE(platform.messages->boxes().empty());
    EXPECT_EQ(QApplication::focusWidget(), d.optOptions[0]);
    // OK requests code 18 with the number trimmed, but leaves the box text and the dialog as they
    // were, so it can be pressed again. optOptions[1] is Cancel and hides the prompt.
    PromptRequest r = generate(d.optOptions[0]);
    EXPECT_EQ(r.code, 18);
    EXPECT_EQ(r.refNum, QStringLiteral("CS0000123"));
    EXPECT_EQ(generate(d.optOptions[0]).code, 18);
    EXPECT_EQ(d.txtRefNum->text(), QStringLiteral(" CS0000123"));
    EXPECT_TRUE(d.isVisible());
    d.optOptions[1]->click();
    EXPECT_FALSE(d.isVisible());

    // The keyboard: Enter in the box checks the number and acts as OK, once, and the focus comes
    // back to the box after the preview; an empty box is no trap; Cancel leaves without a check.
    struct Case {
        const char* typed;
        const char* action;  // "enter", "tab", "ok", "cancel"
        QStringList messages;
        qint16 report;  // 0: none
        bool focusInBox;
    };
    const QString unknown = QStringLiteral("Document doesn't exist!");
    // Enter checks the number: a known one gives a report and the focus back in the box, and an
    // unknown or empty one gives the message. Tab from an empty box passes without a check, but
    // Tab with an unknown number is stopped. OK with an empty box gives the message, and Cancel
    // never checks.
    const Case cases[] = {{"CS0000123", "enter", {}, 18, true},      {"CS0000999", "enter", {unknown}, 0, true},
                          {"", "enter", {unknown}, 0, true},          {"", "tab", {}, 0, false},
                          {"", "cancel", {}, 0, false},               {"CS0000999", "cancel", {}, 0, false},
                          {"", "ok", {unknown}, 0, true},             {"CS0000999", "tab", {unknown}, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.action);
        // Each case opens a fresh prompt, which replaces the previous one.
        auto& w = open<frmVerification>(18);
        showActive(&w);
        w.txtRefNum->setFocus();
        w.txtRefNum->setText(QString::fromLatin1(c.typed));
        platform.messages->clear();
        requests.clear();
        const std::string action = c.action;
        if (action == "enter")
            pressKey(w.txtRefNum, Qt::Key_Return, QStringLiteral("\r"));
        else if (action == "tab")
            w.optOptions[0]->setFocus(Qt::TabFocusReason);
        else if (action == "ok")
            w.optOptions[0]->click();
        else
            w.optOptions[1]->setFocus(Qt::MouseFocusReason), w.optOptions[1]->click();
        // The whole list of message texts is compared, so an extra box fails the case.
        EXPECT_EQ(platform.messages->texts(), c.messages);
        EXPECT_EQ(requests.size(), c.report ? 1u : 0u);
        if (c.report && !requests.empty()) {
            EXPECT_EQ(requests.back().code, c.report);
        }
        if (action != "cancel") {
            // The prompt's own focus: after the preview it is active again with it.
            EXPECT_EQ(w.focusWidget() == w.txtRefNum, c.focusInBox);
        } else {
            EXPECT_FALSE(w.isVisible());
        }
        // Closing is harmless when Cancel has already hidden the prompt.
        w.close();
    }

    // Esc closes a fresh prompt that has had no other input.
    auto& again = open<frmVerification>(18);
    showActive(&again);
    pressKey(again.txtRefNum, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(again.isVisible());
}

TEST_P(ReportPromptsTest, CensusListsActiveStationsAndHandsTheIdWhole) {
    // The inactive station is left out. The station with a NULL name is listed with empty text.
    // The list is sorted by name ("" before "2ND FLOOR" before "ICU"), and each item's data holds
    // the full ID.
    db().execute(QStringLiteral("INSERT INTO build_file.tbCoStation (StationID, Station, Status) VALUES "
                                "('NS-ICU-000012', 'ICU', 'A'), ('NS2', '2ND FLOOR', 'A'), ('NS9', 'CLOSED WING', 'I'), "
                                "('NS0', NULL, 'A')"));
    auto& d = open<frmStationDate>();
    QStringList listed;
    for (int i = 0; i < d.cboStation->count(); ++i)
        listed << d.cboStation->itemText(i) + u'=' + d.cboStation->itemData(i).toString();
    EXPECT_EQ(listed, (QStringList{"=NS0", "2ND FLOOR=NS2", "ICU=NS-ICU-000012"}));
    EXPECT_EQ(d.cboStation->currentIndex(), 0);
    // The start date comes from the server's clock.
    EXPECT_EQ(d.dpStartDate->value().date(), db().serverNow().date());

    // Index 2 is ICU, whose long ID is handed over whole.
    d.cboStation->setCurrentIndex(2);
    d.dpStartDate->setValue(QDateTime(QDate(2026, 12, 9), QTime(14, 5)));
    PromptRequest r = generate(d.cmdGenerate);
    EXPECT_EQ(r.code, 32);
    EXPECT_EQ(r.startDate, QStringLiteral("12/09/2026"));
    EXPECT_EQ(r.station, QStringLiteral("NS-ICU-000012"));

    // With no stations the combo is empty, yet Generate still requests code 32, with an empty
    // station.
    db().execute(QStringLiteral("DELETE FROM build_file.tbCoStation"));
    auto& none = open<frmStationDate>();
    EXPECT_EQ(none.cboStation->count(), 0);
    r = generate(none.cmdGenerate);
    EXPECT_EQ(r.code, 32);
    EXPECT_EQ(r.station, QString());
}

// Seeds one day of cash income and sets login's changedTo to employee 1001 before the cash tests
// run.
class ReportPromptsCashTest : public ReportPromptsTest {
protected:
    void SetUp() override {
        ReportPromptsTest::SetUp();
        if (IsSkipped())
            return;
        addIncomeDay(db(), platform);
        login->changedTo = QStringLiteral("1001");
    }
    // Reads the rows prepared for the cash report as "UserID RefNum Amount", e.g. "1001 SI000502
    // 41.5"; a failed call yields an empty list.
    QStringList cashRows() {
        Recordset rows = db().callProcedure(QStringLiteral("Pharma_IncomeCashRows")).value_or(Recordset());
        QStringList out;
        for (int i = 0; i < rows.recordCount(); ++i)
            out << rows.valueAt(i, QStringLiteral("UserID")).toString() + u' ' + rows.valueAt(i, QStringLiteral("RefNum")).toString() +
                       u' ' + rows.valueAt(i, QStringLiteral("Amount")).toString();
        return out;
    }
};

TEST_P(ReportPromptsCashTest, EachOptionRefillsTheCashRowsAndRequestsItsCode) {
    auto& d = open<frmCashReport>(1);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Daily Income Report"));
    // All is the default and requests 29 with every user's rows; Current requests 30 and keeps
    // 1001's rows only.
    EXPECT_TRUE(d.optAll->isChecked());
    d.dpReportDate->setValue(QDateTime(QDate(2026, 12, 9), QTime(16, 30)));
    PromptRequest r = generate(d.cmdGenerate);
    EXPECT_EQ(r.code, 29);
    EXPECT_EQ(r.reportDate.date(), QDate(2026, 12, 9));
    EXPECT_EQ(cashRows(), (QStringList{"1001 PH00000101 83", "1001 SI000502 41.5", "1002 SI000503 11.25"}));

    d.optCurrent->click();
    EXPECT_EQ(generate(d.cmdGenerate).code, 30);
    EXPECT_EQ(cashRows(), (QStringList{"1001 PH00000101 83", "1001 SI000502 41.5"}));

    // The rows are this connection's own: another session sees none.
    auto other = Connection::open(db().connectionString());
    EXPECT_EQ(other->callProcedure(QStringLiteral("Pharma_IncomeCashRows"))->recordCount(), 0);

    // Type 2 changes the title, and its Generate requests nothing.
    auto& untyped = open<frmCashReport>(2);
    EXPECT_EQ(untyped.windowTitle(), QStringLiteral("Cash Daily Income Report"));
    requests.clear();
    untyped.cmdGenerate->click();
    EXPECT_TRUE(requests.empty());
}

TEST_P(ReportPromptsCashTest, EncoderCashIncomeOpensItsFileWithTheExactNames) {
    auto& d = open<frmCashReport>(1);
    d.dpReportDate->setValue(QDateTime(QDate(2026, 12, 9), QTime(0, 0)));
    d.optCurrent->click();
    // Code 30 is registered with the procedure name OpenCashDailyIncomeUserId.
    const ReportOpenerEntry* entry = FindReportOpener(30);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->procedureName, QStringLiteral("OpenCashDailyIncomeUserId"));
    Shown shown;
    // Captures caption, report file, parameters ("-" for a parameter with no current value) and
    // the rendered text and CSV, with a fixed print time so the golden files stay stable.
    whileShown = [&](frmView& w) {
        ASSERT_TRUE(w.report());
        shown.caption = w.windowTitle();
        shown.file = QFileInfo(w.report()->fileName()).fileName();
        for (auto& f : w.report()->parameterFields())
            shown.values << f.name() + u'=' + (f.hasCurrentValue() ? f.effectiveValue().toString() : QStringLiteral("-"));
        w.report()->setPrintTime(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        shown.text = w.report()->document().toText();
        shown.csv = w.report()->document().toCsv();
    };
    // A message box raised during the run gets the No answer.
    platform.messages->answer(vbNo);
    generate(d.cmdGenerate);
    EXPECT_EQ(shown.caption, QStringLiteral("Pharmacy Cash Sales Income Report"));
    EXPECT_EQ(shown.file, QStringLiteral("Cashdailyincomeuserid.rpt"));
    // ReportDate carries only the date, although the picker held a time.
    EXPECT_EQ(shown.values, (QStringList{"ReportDate=2026-12-09", "UserName=DELA CRUZ, JUAN"}));
    report::test::expectGolden(QStringLiteral("../../../reports/golden/Cashdailyincomeuserid.txt"), shown.text);
    report::test::expectGolden(QStringLiteral("../../../reports/golden/Cashdailyincomeuserid.csv"), shown.csv);
}

// Code 30 over the demo data: the rows of an encoder's latest cash day, prepared as the dialog does.
TEST_P(CatalogueDemoTest, EncoderCashIncomeOpensOnTheDemoData) {
    // Finds the latest PH cash posting in the demo data; its user becomes the encoder, and its day
    // at midnight becomes the report date.
    const Recordset last = db().query(QStringLiteral("SELECT UserID, TransDate FROM tbInvStockCard WHERE CashIDnum IS NOT NULL "
                                                     "AND SummaryCode = 'PH' ORDER BY TransDate DESC LIMIT 1"));
    ASSERT_EQ(last.recordCount(), 1);
    const QString encoder = last.valueAt(0, 0).toString();
    const QDateTime day(last.valueAt(0, 1).toDateTime().date(), QTime(0, 0));
    login->changedTo = encoder;
    // One entry for code 30: the viewer gets the day, and the preparation clears earlier cash rows
    // before loading this encoder's day, so only those rows reach the report.
    expectEveryCodeOpens({{30, [day](frmView& v) { v.setReportDate(day); }, QString(), [this, encoder, day] {
                               db().callProcedure(QStringLiteral("Pharma_IncomeCashClear"));
                               db().callProcedure(QStringLiteral("Pharma_CashDailyReportLoadUserid"),
                                                  {{QStringLiteral("@ReportDate"), day}, {QStringLiteral("@UserID"), encoder}});
                           }}});
}

} // namespace

// Instantiates the parameterized tests of each fixture on both database engines.
QX_ON_BOTH_ENGINES(ReportPromptsTest);
QX_ON_BOTH_ENGINES(ReportPromptsDispenserTest);
QX_ON_BOTH_ENGINES(ReportPromptsCashTest);
