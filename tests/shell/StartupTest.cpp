/*
 * Runs the shell's start-up routine Main against a scripted component suite and a seeded test
 * database, then checks which message boxes appeared, which components were created and connected,
 * the session globals, and whether the main form was loaded. SetUp seeds hospital info, the
 * receipt limit and discount rows and a space-padded host id. It also hooks every message box to
 * record the splash bar's value at that moment. start() passes the suite's factory and a callback
 * that saves gEmployeeCode and returns a RecordingMainForm, so each test can tell how far start-up
 * got and what was set before the main window. Every test runs on both database engines.
 */
#include "ScriptedSuite.h"
#include "ShellFixture.h"
#include "shell/Startup.h"
#include "shell/frmSplash.h"
#include "suite/DefaultComponents.h"

#include <QApplication>
#include <QDate>
#include <QProgressBar>

using namespace qx;
using namespace qx::test;

namespace {

// Expected text of the box shown when the login gives up without saying why; the comparison is
// exact, so it must match the start-up code character for character.
const QString kNotConnected =
    QStringLiteral("Unable to connect to server. Please contance EDP personell for assistance.");
// Expected text of the box shown after a component refuses or fails to connect; the semicolon is
// part of the compared text.
const QString kRefused = QStringLiteral("Important component was unable to connect to server.;"
                                        "Please contact EDP personell for assistance.");

// The connect calls start-up makes, in order, when the brand-name picker is chosen.
const QStringList kConnectionOrder{
    progid::Patient,        progid::Drug,           progid::InpatientList, progid::Dosage,
    progid::DrugList,       progid::DosageList,     progid::Firm,          progid::FirmList,
    progid::Doctor,         progid::DoctorList,     progid::OPDPatient,    progid::RecentList,
    progid::IssuedMedicines, progid::ChargeSlipList, progid::OptionSet,    progid::OutpatientList,
    progid::Dispensers,     progid::DispenserList,  progid::CashDate,      progid::CashInvoice,
    progid::CashNumbers};

class RecordingMainForm : public MainForm {
public:
    explicit RecordingMainForm(QStringList& log) : log_(log) {}
    void Load() override { log_ << QStringLiteral("Load"); }
    void Show() override { log_ << QStringLiteral("Show"); }

private:
    // Refers to the fixture's mainFormLog, so the fixture must outlive the form.
    QStringList& log_;
};

// Returns the first visible top-level frmSplash, or null when none is showing; it is used both to
// read the bar when a box appears and to check that start-up hid the splash.
frmSplash* visibleSplash() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmSplash*>(w); s && s->isVisible())
            return s;
    return nullptr;
}

class StartupTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A skipped engine has no database to seed, so SetUp stops here.
        if (IsSkipped())
            return;
        // The real components are registered first because ScriptedSuite is built on top of them.
        suite::registerDefaultComponents(real);
        scripted = std::make_unique<ScriptedSuite>(db(), real);
        // The padding checks that start-up trims the host id: the first test expects gHostID to be
        // "WS-07".
        db().setHostId(QStringLiteral("  WS-07 "));
        // ByGeneric 0 selects the brand-name picker, which is the order kConnectionOrder assumes.
        db().execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (Company, ClientName, ByGeneric) "
                                    "VALUES ('DEMO GENERAL', 'DEMO', 0)"));
        // 12 is the value later compared with gMaximumReceiptEntry.
        db().execute(QStringLiteral("INSERT INTO tbHospitalInfo (MaximumReceiptEntry) VALUES (12)"));
        db().execute(QStringLiteral("INSERT INTO tbPharmaDiscountType (SeniorCitizen, Cash, Employee, VAT) "
                                    "VALUES (20, 0, 10, 12)"));
        // What the user sees at each box: the splash bar's value then.
        platform.messages->onShow([this](const auto&) {
            frmSplash* s = visibleSplash();
            // -1 stands for a box shown with no splash visible, so a recorded {0} proves the
            // splash was up with an empty bar.
            barAtBox << (s ? s->pb->value() : -1);
        });
    }

    void start() {
        // The callback only runs when start-up reaches the main window, so employeeAtMainForm
        // stays empty in tests that stop earlier.
        Main(scripted->factory(), [this] {
            employeeAtMainForm = gEmployeeCode;
            return std::make_unique<RecordingMainForm>(mainFormLog);
        });
    }

    QStringList boxTexts() const { return platform.messages->texts(); }

    ComponentFactory real;
    std::unique_ptr<ScriptedSuite> scripted;
    QStringList mainFormLog;
    QString employeeAtMainForm;
    // One entry per message box, appended in order by the onShow hook.
    QList<int> barAtBox;
};

TEST_P(StartupTest, OpensTheMainWindowWithTheSessionSetUp) {
    start();
    // On failure, prints every box text joined with '|'.
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(mainFormLog, (QStringList{QStringLiteral("Load"), QStringLiteral("Show")}));
    ASSERT_TRUE(gMainForm);
    EXPECT_EQ(visibleSplash(), nullptr);

    // Department "15" comes from the scripted login, not from the seeded rows.
    EXPECT_EQ(scripted->login->deptCode, QStringLiteral("15"));
    EXPECT_EQ(scripted->connected, kConnectionOrder);
    EXPECT_EQ(db().commandTimeout(), 240);
    EXPECT_EQ(gHostID, QStringLiteral("WS-07"));
    EXPECT_EQ(gStartDate, QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(gUserLocationRights, QStringLiteral("A"));
    EXPECT_EQ(gDefaultStockLocationID, QStringLiteral("21"));
    EXPECT_TRUE(gFirstActivation);
    EXPECT_FALSE(gShiftChanged);
    EXPECT_FALSE(gExitRequested);
    EXPECT_EQ(gSiteCode, QStringLiteral("DEMO"));
    EXPECT_EQ(gHospitalName, QStringLiteral("DEMO GENERAL"));
    EXPECT_EQ(gMaximumReceiptEntry, 12);
    EXPECT_EQ(gDiscountSeniorCitizen, 20.0);
    EXPECT_EQ(gCommunicationTimer, 30);
    EXPECT_EQ(gSeniorCitizenDiscount, 20);
    EXPECT_EQ(gEmployeeCode, QStringLiteral("1234"));
    EXPECT_EQ(gEmployeeName, QStringLiteral("DELA CRUZ, JUAN"));
    EXPECT_EQ(gEmployeeInitial, QStringLiteral("JDC"));
    EXPECT_EQ(gEmployeePosition, QStringLiteral("PHARMACIST"));
}

// The suite records gEmployeeCode at each of the 21 connect calls; each must be empty, and the
// code must be set by the time the main form is requested.
TEST_P(StartupTest, IdentityIsCopiedOnlyAfterEveryCheck) {
    start();
    ASSERT_EQ(scripted->employeeAtConnect.size(), 21);
    for (const QString& code : scripted->employeeAtConnect)
        EXPECT_EQ(code, QString());
    EXPECT_EQ(employeeAtMainForm, QStringLiteral("1234"));
}

TEST_P(StartupTest, SecondInstanceEndsBeforeTheLogin) {
    // Makes the single-instance check report that another copy is running.
    platform.instance->otherRunning = true;
    start();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->last().text, QStringLiteral("Quillax program already loaded."));
    EXPECT_EQ(platform.messages->last().icon(), vbInformation);
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("Quillax"));
    EXPECT_EQ(platform.programEnd->ended(), 1);
    EXPECT_EQ(scripted->login->shown, 0);
    // All 21 fixed components exist before the instance check; the picker is created later, so it
    // is missing here.
    EXPECT_EQ(scripted->created.size(), 21);  // every component but the drug picker
    EXPECT_FALSE(gMainForm);
}

TEST_P(StartupTest, GivingUpTheLoginEndsQuietlyAfterItsMessage) {
    scripted->login->logsIn = false;
    start();
    EXPECT_EQ(scripted->login->shown, 1);
    EXPECT_EQ(boxTexts(), QStringList{kNotConnected});
    EXPECT_EQ(platform.messages->last().icon(), vbInformation);
    // A single 0 shows the box appeared while the splash was up and before any component was
    // connected.
    EXPECT_EQ(barAtBox, QList<int>{0});  // the splash is up while the message shows
    EXPECT_TRUE(scripted->connected.isEmpty());
    EXPECT_FALSE(gMainForm);
    EXPECT_EQ(visibleSplash(), nullptr);
    EXPECT_EQ(gEmployeeCode, QString());
}

// A login window that told why nobody is logged in (a server that takes no changes) is not
// followed by a second box.
TEST_P(StartupTest, ALoginThatToldWhyEndsWithoutASecondBox) {
    scripted->login->logsIn = false;
    scripted->login->toldWhy = true;
    start();
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_FALSE(gMainForm);
    EXPECT_EQ(visibleSplash(), nullptr);
}

// A workstation never works on a schema of another version: the one behind is told and the main
// window stays closed, whichever way the two differ.
TEST_P(StartupTest, SchemaOfAnotherVersionIsToldAndTheMainWindowStaysClosed) {
    // Reads the newest applied migration so the first case can remove the last one and leave the
    // database behind.
    const int newest = db().query(QStringLiteral("SELECT MAX(Number) AS n FROM qxSchemaMigrations")).value(0).toInt();
    struct Case {
        int number;  // a migration record taken away, or one added that this program does not know
        bool added;
        QString message;
    };
    // The first case deletes the newest record, so the database is older; the second adds the
    // unknown number 999999, so the database is newer.
    const Case cases[] = {
        {newest, false,
         QStringLiteral("The database is older than this workstation: run quillax-db migrate with this version, "
                        "then start the workstation again.")},
        {999999, true, QStringLiteral("This workstation is older than the database: install the new version of the program.")},
    };
    const QString insert = QStringLiteral("INSERT INTO qxSchemaMigrations (Number, Name, AppliedAt) VALUES (?, 'x', ?)");
    const QString remove = QStringLiteral("DELETE FROM qxSchemaMigrations WHERE Number = ?");
    for (const Case& c : cases) {
        // Each case starts from resetAll and an empty log, so its checks see only its own start.
        resetAll();
        mainFormLog.clear();
        if (c.added)
            db().execute(insert, {c.number, QDateTime(QDate(2027, 1, 1), QTime(0, 0))});
        else
            db().execute(remove, {c.number});
        // The box list builds up across cases, so counting first lets each case require exactly
        // one new box.
        const size_t boxesBefore = platform.messages->boxes().size();
        start();
        ASSERT_EQ(platform.messages->boxes().size(), boxesBefore + 1);
        EXPECT_EQ(platform.messages->last().text, c.message);
        EXPECT_EQ(platform.messages->last().icon(), vbCritical);
        EXPECT_TRUE(mainFormLog.isEmpty());
        EXPECT_FALSE(gMainForm);
        EXPECT_EQ(gEmployeeCode, QString());
        // Undoes the case's change so the next case and later tests see the original migrations.
        if (c.added)
            db().execute(remove, {c.number});
        else
            db().execute(insert, {c.number, QDateTime(QDate(2027, 1, 1), QTime(0, 0))});
    }
}

TEST_P(StartupTest, MissingHostIdStillReadsSettingsAndSwitches) {
    db().setHostId(QString());
    // Switch 7 and ByGeneric 1 are set so the test can show that both are still read when the host
    // id is missing.
    setPharmaSwitch(QStringLiteral("7"), 1);
    db().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET ByGeneric = 1"));
    start();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_EQ(platform.messages->last().text,
              QStringLiteral("No Host ID was detected!  Please refer to your EDP staff."));
    EXPECT_EQ(platform.messages->last().icon(), vbCritical);
    EXPECT_EQ(platform.messages->last().title, QStringLiteral("OH! NO!"));
    EXPECT_EQ(gSiteCode, QStringLiteral("DEMO"));
    EXPECT_TRUE(gPharmaSwitches.Switch7());
    // GenericList being created last shows that picker creation ran before start-up stopped on the
    // host id.
    EXPECT_EQ(scripted->created.last(), progid::GenericList);
    EXPECT_TRUE(scripted->connected.isEmpty());
    EXPECT_EQ(gHostID, QString());
    EXPECT_FALSE(gMainForm);
}

TEST_P(StartupTest, ByGenericChoosesTheGenericPicker) {
    struct Case { int byGeneric; QString picker; };
    // ByGeneric 1 must pick GenericList and 0 must pick DrugList.
    for (const Case& c : {Case{1, progid::GenericList}, Case{0, progid::DrugList}}) {
        resetAll();
        scripted->created.clear();
        scripted->connected.clear();
        db().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET ByGeneric = ?"), {c.byGeneric});
        start();
        // 22 is the 21 fixed components plus the chosen picker.
        EXPECT_EQ(scripted->created.size(), 22);
        EXPECT_EQ(scripted->created.last(), c.picker);
        // Index 4 is the picker's slot, the same place DrugList holds in kConnectionOrder.
        EXPECT_EQ(scripted->connected.value(4), c.picker);  // the fifth connect call
        ASSERT_TRUE(gComponents.gDrugList);
    }
}

TEST_P(StartupTest, FourthComponentRefusingStopsAtThreeAndStillReadsTheOptions) {
    // Dosage is fourth in kConnectionOrder, so connected holds the first four calls, including the
    // refused one, and the bar stands at 3.
    scripted->refusing.insert(progid::Dosage);
    start();
    EXPECT_EQ(scripted->connected, kConnectionOrder.mid(0, 4));
    EXPECT_EQ(boxTexts(), QStringList{kRefused});
    EXPECT_EQ(platform.messages->last().icon(), vbInformation);
    EXPECT_EQ(barAtBox, QList<int>{3});
    EXPECT_EQ(scripted->options->loads, 1);
    EXPECT_EQ(gCommunicationTimer, 30);
    EXPECT_EQ(gSeniorCitizenDiscount, 20);
    EXPECT_FALSE(gMainForm);
    EXPECT_EQ(gEmployeeCode, QString());
}

TEST_P(StartupTest, ComponentErrorShowsTheCountThenTheRefusal) {
    // With DosageList failing, five components connected before it.
    scripted->failing.insert(progid::DosageList);  // sixth
    start();
    ASSERT_EQ(platform.messages->boxes().size(), 2u);
    // The error box comes first with the count 5, then the refusal box.
    EXPECT_EQ(platform.messages->boxes()[0].text, QStringLiteral("5 Login failed for DoseForms.DosageList"));
    EXPECT_EQ(platform.messages->boxes()[0].style, vbOKOnly);
    EXPECT_EQ(platform.messages->boxes()[0].title, QStringLiteral("Quillax"));
    EXPECT_EQ(platform.messages->boxes()[1].text, kRefused);
    // The options are not read after a component's error.
    EXPECT_EQ(scripted->options->loads, 0);
    // 0 shows the timer was never loaded from the options.
    EXPECT_EQ(gCommunicationTimer, 0);
    EXPECT_FALSE(gMainForm);
}

TEST_P(StartupTest, EmptyHospitalInfoEndsWithoutAMessage) {
    // With no hospital row, all 21 components still connect, then start-up ends without a box.
    db().execute(QStringLiteral("DELETE FROM patient_data.tbHospitalInfo"));
    start();
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(scripted->connected.size(), 21);
    EXPECT_FALSE(gMainForm);
    EXPECT_EQ(visibleSplash(), nullptr);
}

TEST_P(StartupTest, SettingsErrorEndsTheProgramBeforeTheMainWindow) {
    // Dropping a column the settings query reads makes that read fail; the box text must name the
    // column.
    db().executeScript(QStringLiteral("ALTER TABLE tbHospitalInfo DROP COLUMN IsHasAutoDetectShift"));
    start();
    ASSERT_EQ(platform.messages->boxes().size(), 1u);
    EXPECT_TRUE(platform.messages->last().text.contains(QStringLiteral("IsHasAutoDetectShift"), Qt::CaseInsensitive));
    EXPECT_EQ(platform.programEnd->ended(), 1);
    EXPECT_FALSE(gMainForm);
    EXPECT_EQ(gEmployeeCode, QString());
}

TEST_P(StartupTest, ComponentThatCannotBeCreatedLeavesAsAnError) {
    // The factory can no longer create Dosage, so start-up throws instead of showing a box.
    scripted->forget(progid::Dosage);
    try {
        start();
        FAIL() << "start-up went on without a component";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), static_cast<long>(0x80040064));
        EXPECT_EQ(e.source(), QStringLiteral("prjQuillax.mdlMain.registerDLLS"));
        EXPECT_TRUE(e.description().contains(QStringLiteral("\nin prjQuillax.mdlMain.registerDLLS")))
            << e.description().toStdString();
    }
    // Neither the login nor the instance check was reached, so component creation runs before
    // both.
    EXPECT_EQ(scripted->login->shown, 0);
    EXPECT_EQ(platform.instance->asked(), 0);
}

// Instantiates every StartupTest case once for each database engine.
QX_ON_BOTH_ENGINES(StartupTest);

} // namespace
