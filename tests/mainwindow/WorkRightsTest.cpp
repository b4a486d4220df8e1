// The table of rights at the point of work: every window opener names a window the table knows,
// and every writing command of a governed screen refuses an employee without its right, whatever
// path reached the screen (its command through the registry, the Patient List of the barcode
// reprint, or a screen another employee opened before a hand-over).
#include "DemoProgramFixture.h"
#include "SourceTree.h"
#include "EveryWindowOpeners.h"
#include "cash/frmReturnCash.h"
#include "charging/frmView.h"
#include "components/Connection.h"
#include "platform/FlexGrid.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryOP.h"
#include "prescriptions/frmCommEntryPres.h"
#include "requests/inpatient/frmCommEntry.h"
#include "requests/labels/frmPatlist.h"
#include "requests/outpatient/frmCommEntryOP.h"
#include "requests/unitdose/frmUDEntry.h"
#include "returns/PostedList.h"
#include "returns/ReturnScreen.h"
#include "returns/frmPostReturn.h"
#include "shell/WindowOpeners.h"
#include "shell/WorkRights.h"
#include "shell/frmLogOff.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QLineEdit>
#include <map>

namespace qx::test {
namespace {

// A writing command of a screen, run as its handler runs it.
struct WritingCommand {
    const char* name;
    std::function<void(QWidget&)> run;
    bool needsALine = false;  // returns before asking anything on a screen without lines
};

template <typename Form>
std::function<void(QWidget&)> handler(void (Form::*click)()) {
    return [click](QWidget& w) { (static_cast<Form&>(w).*click)(); };
}

// The request screens' line commands act on the first line.
template <typename Form>
std::function<void(QWidget&)> onFirstLine(void (Form::*click)()) {
    return [click](QWidget& w) {
        auto& form = static_cast<Form&>(w);
        if (form.grdItemList->rows() > 1)
            form.grdItemList->setRow(1);
        (form.*click)();
    };
}

// The posted lists write the patient's flags as their boxes change, and his S.C. ID.
std::vector<WritingCommand> postedListWrites() {
    const auto flip = [](QCheckBox* PostedList::*box) {
        return [box](QWidget& w) {
            QCheckBox* b = static_cast<PostedList&>(w).*box;
            b->setChecked(!b->isChecked());
        };
    };
    return {{"Senior Citizen", flip(&PostedList::chkSenior)},
            {"Patients Med", flip(&PostedList::chkPatientsMed)},
            {"Update S.C. ID", handler(&PostedList::cmdUpdateSC_Click)}};
}

// Every writing command of every screen a right governs, by the window's class name.
const std::map<QString, std::vector<WritingCommand>>& writingCommands() {
    static const std::map<QString, std::vector<WritingCommand>> byWindow = {
        {QStringLiteral("frmListPosted"), postedListWrites()},
        {QStringLiteral("frmListPostedOP"), postedListWrites()},
        {QStringLiteral("frmListPostedCash"), postedListWrites()},
        {QStringLiteral("frmCommEntry"),
         {{"Save", handler(&frmCommEntry::cmdSave_Click)},
          {"Print and Save", handler(&frmCommEntry::cmdPrintSave_Click)},
          {"Cancel Request", onFirstLine(&frmCommEntry::cmdCancel_Click), true},
          {"Delay", onFirstLine(&frmCommEntry::cmdDelay_Click), true}}},
        {QStringLiteral("frmCommEntryOP"),
         {{"Save", handler(&frmCommEntryOP::cmdSave_Click)},
          {"Print and Save", handler(&frmCommEntryOP::cmdPrintSave_Click)},
          {"Cancel Request", onFirstLine(&frmCommEntryOP::cmdCancel_Click), true},
          {"Delay", onFirstLine(&frmCommEntryOP::cmdDelay_Click), true},
          {"Print Prescription", handler(&frmCommEntryOP::cmdPrintPrescription_Click)}}},
        {QStringLiteral("frmCommEntryPres"),
         {{"Save", handler(&frmCommEntryPres::cmdSave_Click)},
          {"Print and Save", handler(&frmCommEntryPres::cmdPrintSave_Click)},
          {"Print Prescription and Save", handler(&frmCommEntryPres::cmdPinrtPresSave_Click)},
          {"Print Prescription", handler(&frmCommEntryPres::cmdPrintPrescription_Click)},
          {"Cancel", handler(&frmCommEntryPres::cmdCancel_Click), true}}},
        {QStringLiteral("frmUDEntry"),
         {{"Save", handler(&frmUDEntry::cmdSave_Click)},
          {"Print and Save", handler(&frmUDEntry::cmdPrintSave_Click)},
          {"Discontinue", handler(&frmUDEntry::cmdDiscontinue_Click), true},
          {"By-pass", handler(&frmUDEntry::cmdCancel_Click), true}}},
        {QStringLiteral("frmEntry"),
         {{"Save", handler(&frmEntry::cmdSave_Click)}, {"Print and Save", handler(&frmEntry::cmdPrintSave_Click)}}},
        {QStringLiteral("frmEntryOP"),
         {{"Save", handler(&frmEntryOP::cmdSave_Click)}, {"Print and Save", handler(&frmEntryOP::cmdPrintSave_Click)}}},
        {QStringLiteral("frmReturn"),
         {{"Save", handler(&ReturnScreen::cmdSave_Click)}, {"Print and Save", handler(&ReturnScreen::cmdPrintSave_Click)}}},
        {QStringLiteral("frmReturnOP"),
         {{"Save", handler(&ReturnScreen::cmdSave_Click)}, {"Print and Save", handler(&ReturnScreen::cmdPrintSave_Click)}}},
        {QStringLiteral("frmReturnCash"),
         {{"Save", handler(&frmReturnCash::cmdSave_Click)}, {"Print and Save", handler(&frmReturnCash::cmdPrintSave_Click)}}},
        {QStringLiteral("frmPostReturn"),
         {{"Save", handler(&frmPostReturn::cmdSave_Click)},
          {"Print and Save", handler(&frmPostReturn::cmdPrintSave_Click)},
          {"Cancel whole request", handler(&frmPostReturn::cmdClearRow_Click)}}},
    };
    return byWindow;
}

TEST(WorkRightsOpenersTest, EveryWindowOpenerNamesAWindowTheTableKnows) {
    ClearWindowOpeners();
    RegisterEveryWindowOpener();
    const QStringList names = WindowOpenerNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        const QString window = WindowOpenerWindow(name);
        EXPECT_FALSE(window.isEmpty()) << name.toStdString() << " names no window";
        EXPECT_TRUE(FindWorkRight(WorkKind::Window, window)) << name.toStdString() << ": " << window.toStdString();
    }
    // Every screen with writing commands is governed by a right.
    for (const auto& [window, commands] : writingCommands()) {
        const WorkRight* row = FindWorkRight(WorkKind::Window, window);
        ASSERT_TRUE(row) << window.toStdString();
        EXPECT_TRUE(row->right) << window.toStdString();
    }
    ClearWindowOpeners();
}

// The demo program signed in by the clerk 1003, who has no rights row, or by the chief
// pharmacist 8 who hands the workstation over to him.
class WorkRightsTest : public DemoProgramTest {
protected:
    void TearDown() override {
        frmPatlist::Default().hide();
        ClearWindowOpeners();
        gMainForm.reset();
        gComponents.releaseInMainWindowOrder();
        DemoProgramTest::TearDown();
    }
    void start(const char* employee, const char* password) {
        startProgram(demo, QString::fromLatin1(employee), QString::fromLatin1(password));
        ASSERT_TRUE(gMainForm);
        RegisterEveryWindowOpener();
    }
    // The workstation locks and the employee unlocks it.
    void unlockAs(const char* employee, const char* password) {
        platform.modal->onShow<frmLogOff>([employee, password](frmLogOff& lock) {
            lock.txtEmplNo->setText(QString::fromLatin1(employee));
            lock.txtPassword->setText(QString::fromLatin1(password));
            lock.Image1_Click();
        });
        frmLogOff::Default().Lock(*mainWindow());
        ASSERT_EQ(gEmployeeCode, QString::fromLatin1(employee));
    }
    QWidget* mainWindow() const { return gMainForm ? dynamic_cast<QWidget*>(gMainForm.get()) : nullptr; }

    // What any write of these screens would change.
    QStringList written() {
        QStringList state;
        Connection& c = demo.connection();
        for (const char* sql :
             {"SELECT COUNT(*) FROM tbInvStockCard", "SELECT COUNT(*) FROM tbInvUserLog",
              "SELECT COUNT(*) FROM tbPharmaCommunication",
              "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE RecordStatus IS NOT NULL",
              "SELECT COUNT(*) FROM station.tbNurseCommunicationFile",
              "SELECT SUM(Quantity) FROM station.tbNurseCommunicationFile",
              "SELECT COUNT(*) FROM patient_data.tbPatient WHERE COALESCE(PharmaSeniorDiscounted, 0) <> 0",
              "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE COALESCE(PharmaSeniorDiscounted, 0) <> 0",
              "SELECT COUNT(*) FROM patient_data.tbPatient2 WHERE COALESCE(PatientsMed, 0) <> 0",
              "SELECT COUNT(*) FROM patient_data.tbMaster WHERE COALESCE(SeniorCitizenID, '') <> ''"})
            state << QString::fromLatin1(sql) + QStringLiteral(" = ") + c.query(QString::fromLatin1(sql)).valueAt(0, 0).toString();
        return state;
    }

    // The demo admission with pending requests whose screen the walk opens.
    WindowValues delaCruz() {
        const Recordset rs = demo.connection().query(QStringLiteral(
            "SELECT IDNum, HospNum, StationID FROM station.tbNurseCommunicationFile WHERE IDNum = '260001' LIMIT 1"));
        return {{QStringLiteral("PatientID"), rs.valueAt(0, 0)}, {QStringLiteral("IDNum"), rs.valueAt(0, 0)},
                {QStringLiteral("HospNum"), rs.valueAt(0, 1)}, {QStringLiteral("RequestedStationID"), rs.valueAt(0, 2)}};
    }

    // Runs every writing command of the window as it shows; each that reaches its question is
    // refused, and nothing is written.
    void refuseEveryWriteOnShow(const QString& path, const std::function<void()> beforeWrites = {}) {
        platform.modal->onAnyShow([this, path, beforeWrites](QWidget& w) {
            const auto commands = writingCommands().find(WorkWindowName(w));
            if (commands == writingCommands().end())
                return;
            if (beforeWrites)
                beforeWrites();
            ++screensReached;
            const QStringList before = written();
            for (const WritingCommand& c : commands->second) {
                platform.messages->clear();
                c.run(w);
                const std::string where =
                    path.toStdString() + ", " + WorkWindowName(w).toStdString() + ", " + c.name;
                if (!c.needsALine || lineCommandsReach(w)) {
                    EXPECT_TRUE(platform.messages->texts().contains(QStringLiteral("Unauthorized Access...")))
                        << where << ": " << platform.messages->texts().join(u'|').toStdString();
                }
                EXPECT_EQ(written(), before) << where;
            }
            w.close();
        });
    }
    // The in-patient request screen of the demo admission has lines to cancel and delay.
    static bool lineCommandsReach(QWidget& w) { return WorkWindowName(w) == QLatin1String("frmCommEntry"); }

    TestDatabase demo{Engine::SQLite, true};
    int screensReached = 0;
};

TEST_F(WorkRightsTest, AClerkWithoutRightsWritesNothingByAnyPathTheRegistryOffers) {
    start("1003", "PHARMA3");
    const WindowValues patient = delaCruz();
    // Every command, toolbar button, tree row, work list and screen button reaches its screen
    // through the registry by the opener's name.
    int governedOpeners = 0;
    for (const QString& name : WindowOpenerNames()) {
        if (!writingCommands().count(WindowOpenerWindow(name)))
            continue;
        ++governedOpeners;
        refuseEveryWriteOnShow(name);
        OpenWindow(name, patient);
    }
    EXPECT_EQ(governedOpeners, 18);
    // The Patient List of "Reprint Patient Barcode": a double-click on the patient opens his
    // request screen with its lines.
    refuseEveryWriteOnShow(QStringLiteral("Patient List"));
    const int before = screensReached;
    OpenWindow(QStringLiteral("mnuReprint"), {{QStringLiteral("txtIndicator"), QStringLiteral("RP")}});
    frmPatlist& list = frmPatlist::Default();
    list.txtSearch->setText(QStringLiteral("DELA CRUZ"));
    list.cmdSearch_Click();
    ASSERT_GT(list.flexMSHList1->rows(), 1);
    list.flexMSHList1->setRow(1);
    list.flexMSHList1_dblClick();
    EXPECT_EQ(screensReached, before + 1);
    platform.modal->onAnyShow({});
}

TEST_F(WorkRightsTest, AScreenInheritedAtAHandOverRefusesEveryWriteOfTheNextEmployee) {
    start("8", "ADMIN");
    const WindowValues patient = delaCruz();
    for (const QString& name : WindowOpenerNames()) {
        if (!writingCommands().count(WindowOpenerWindow(name)))
            continue;
        SCOPED_TRACE(name.toStdString());
        // The chief pharmacist opens the screen; the workstation locks and the clerk unlocks it.
        refuseEveryWriteOnShow(name, [this] { unlockAs("1003", "PHARMA3"); });
        unlockAs("8", "ADMIN");
        OpenWindow(name, patient);
    }
    EXPECT_EQ(screensReached, 18);
    platform.modal->onAnyShow({});
}

// What the chief pharmacist left open closes before the clerk sees it, unless the clerk may open
// it himself or it is a charging screen with entries for its opener to come back to; the user log
// names each hand-over, so the clerk's logout has its login.
TEST_F(WorkRightsTest, AHandOverClosesWhatTheNextEmployeeMayNotOpenAndIsLogged) {
    ASSERT_TRUE(installShippedReport(platform.folders->program, QStringLiteral("AdmissionList.rpt")));
    start("8", "ADMIN");
    const WindowValues patient = delaCruz();
    struct Left { const char* what; std::function<QWidget*()> open; bool staysForTheClerk; };
    const Left left[] = {
        {"the Admission List report", [] {
             OpenWindow(QStringLiteral("mnuAdmissionList"));
             return static_cast<QWidget*>(&ReportWindow());
         }, false},
        {"the Patient List", [] {
             OpenWindow(QStringLiteral("mnuReprint"), {{QStringLiteral("txtIndicator"), QStringLiteral("RP")}});
             return static_cast<QWidget*>(&frmPatlist::Default());
         }, false},
    };
    QStringList stillOpen;
    bool promptClosed = false;
    bool requestScreenStayed = false;
    // Inside the daily income report's prompt the workstation locks and the clerk unlocks it; the
    // in-patient request screen stays under it, with its lines.
    platform.modal->onShow<frmCommEntry>([&](frmCommEntry& screen) {
        ASSERT_GT(screen.grdItemList->rows(), 1);
        platform.modal->onAnyShow([&](QWidget& prompt) {
            if (WorkWindowName(prompt) != QLatin1String("frmReports"))
                return;
            platform.modal->onAnyShow({});
            // A window closed at the hand-over may be deleted with it.
            const QPointer<QWidget> shownPrompt(&prompt);
            std::vector<QPointer<QWidget>> windows;
            for (const Left& l : left)
                windows.emplace_back(l.open());
            for (size_t i = 0; i < windows.size(); ++i)
                ASSERT_TRUE(windows[i]->isVisible()) << left[i].what << platform.messages->texts().join(u'|').toStdString();
            unlockAs("1003", "PHARMA3");
            promptClosed = !shownPrompt || !shownPrompt->isVisible();
            for (size_t i = 0; i < windows.size(); ++i)
                if ((windows[i] && windows[i]->isVisible()) != left[i].staysForTheClerk)
                    stillOpen << QString::fromLatin1(left[i].what);
            requestScreenStayed = screen.isVisible();
        });
        OpenWindow(QStringLiteral("mnuInDetailed"));
        screen.close();
    });
    OpenWindow(QStringLiteral("mnuPending.frmCommEntry"), patient);
    EXPECT_TRUE(promptClosed);
    EXPECT_TRUE(stillOpen.isEmpty()) << stillOpen.join(u'|').toStdString();
    EXPECT_TRUE(requestScreenStayed);

    // Handed back to the chief pharmacist, the report opens for him again and stays at the next
    // hand-over to himself.
    unlockAs("8", "ADMIN");
    OpenWindow(QStringLiteral("mnuAdmissionList"));
    unlockAs("8", "ADMIN");
    EXPECT_TRUE(ReportWindow().isVisible());
    ReportWindow().close();

    QStringList log;
    for (Recordset rs = demo.connection().query(QStringLiteral(
             "SELECT EmployeeID, Activity FROM tbInvUserLog WHERE Activity LIKE 'Login%' OR Activity LIKE 'Workstation%' "
             "ORDER BY LogID"));
         !rs.eof(); rs.moveNext())
        log << rs.text(QStringLiteral("EmployeeID")).trimmed() + u'|' + rs.text(QStringLiteral("Activity"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("8|Login User : MARIA L. SANTOS"),
                                QStringLiteral("1003|Workstation unlocked by PEDRO MENDOZA (was MARIA L. SANTOS)"),
                                QStringLiteral("8|Workstation unlocked by MARIA L. SANTOS (was PEDRO MENDOZA)")}));
}

} // namespace
} // namespace qx::test
