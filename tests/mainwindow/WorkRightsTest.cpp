// The table of rights at the point of work: every window opener names a window the table knows,
// every window whose commands write has its writing commands listed below, each of a governed
// screen refuses an employee without its right whatever path reached the screen (its command
// through the registry, the Patient List of the barcode reprint, or a screen another employee
// opened before a hand-over), and each of a screen every employee may use writes only after the
// table answered.
#include "Builders.h"
#include "DemoProgramFixture.h"
#include "SourceTree.h"
#include "EveryWindowOpeners.h"
#include "cash/frmCashEntry.h"
#include "cash/frmCashReplace.h"
#include "cash/frmChangeInvoiceNumber.h"
#include "cash/frmEntryCash.h"
#include "cash/frmReturnCash.h"
#include "cash/frmSICancellation.h"
#include "cash/frmSurcharge.h"
#include "charging/frmBuildDiscount.h"
#include "charging/ChargePosting.h"
#include "charging/frmCardMaster.h"
#include "components/CommandWrites.h"
#include "mainwindow/frmClearPatient.h"
#include "mainwindow/frmDischargeNotice.h"
#include "mainwindow/frmListPharmaCommunication.h"
#include "mainwindow/frmRequestKVRS.h"
#include "posting/frmEmployee.h"
#include "posting/frmEmployeeList.h"
#include "posting/frmEntryMarkup.h"
#include "posting/frmEntryOPMarkUp.h"
#include "charging/frmView.h"
#include "charging/SlipPrinting.h"
#include "platform/report/Report.h"
#include "platform/report/frmReportViewervbModal.h"
#include "reports/ReportDialog.h"
#include "requests/serving/RequestServing.h"
#include "components/Connection.h"
#include "platform/DatePicker.h"
#include "platform/ErrorHandling.h"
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
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// A command whose handler the button's connection guards, given as the user gives it.
template <typename Form>
std::function<void(QWidget&)> clicking(QPushButton* Form::*button) {
    return [button](QWidget& w) { (static_cast<Form&>(w).*button)->click(); };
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
            {"Update S.C. ID", handler(&PostedList::cmdUpdateSC_Click)},
            {"Print", handler(&PostedList::cmdPrint_Click)}};
}

// Every writing command of every window the registry opens, by the window's class name.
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
        // Windows every employee may use: their writes still ask the table first.
        {QStringLiteral("frmEmployee"),
         {{"Save", handler(&frmEmployee::cmdSave_Click)},
          {"Print and Save", handler(&frmEmployee::cmdPrintSave_Click)},
          {"New visit", handler(&frmEmployee::cmdHospNum_Click)}}},
        {QStringLiteral("frmEntryMarkup"),
         {{"Save", handler(&frmEntryMarkup::cmdSave_Click)}, {"Print and Save", handler(&frmEntryMarkup::cmdPrintSave_Click)}}},
        {QStringLiteral("frmEntryOPMarkUp"),
         {{"Save", handler(&frmEntryOPMarkUp::cmdSave_Click)},
          {"Print and Save", handler(&frmEntryOPMarkUp::cmdPrintSave_Click)}}},
        {QStringLiteral("frmCashEntry"),
         {{"Save", handler(&frmCashEntry::cmdSave_Click)}, {"Print and Save", handler(&frmCashEntry::cmdPrintSave_Click)}}},
        {QStringLiteral("frmEntryCash"), {{"Print and Save", handler(&frmEntryCash::cmdPrintSave_Click)}}},
        {QStringLiteral("frmCashReplace"),
         {{"Save", handler(&frmCashReplace::cmdSave_Click)}, {"Print", handler(&frmCashReplace::cmdPrintSave_Click)}}},
        {QStringLiteral("frmChangeInvoiceNumber"), {{"OK", handler(&frmChangeInvoiceNumber::cmdOK_Click)}}},
        {QStringLiteral("frmSICancellation"), {{"Cancel SI", handler(&frmSICancellation::cmdCancelSI_Click)}}},
        {QStringLiteral("frmSurcharge"), {{"Save", handler(&frmSurcharge::cmdSave_Click)}}},
        {QStringLiteral("frmBuildDiscount"), {{"Save", clicking(&frmBuildDiscount::cmdSave)}}},
        {QStringLiteral("frmCardMaster"), {{"Save", clicking(&frmCardMaster::cmdSave)}}},
        {QStringLiteral("frmClearPatient"), {{"Save", handler(&frmClearPatient::cmdSave_Click)}}},
        {QStringLiteral("frmListPharmaCommunication"),
         {{"Confirm", handler(&frmListPharmaCommunication::cmdConfirm_Click)}}},
        {QStringLiteral("frmRequestKVRS"), {{"Process", handler(&frmRequestKVRS::cmdProcess_Click)}}},
        {QStringLiteral("frmEmployeeList"), {{"Register", handler(&frmEmployeeList::cmdRegister_Click)}}},
    };
    return byWindow;
}

// Windows with writing commands that another window or the main window opens, not the registry.
const QSet<QString>& openedByOtherWindows() {
    static const QSet<QString> names = {QStringLiteral("frmBuildDiscount"), QStringLiteral("frmCardMaster"),
                                        QStringLiteral("frmChangeInvoiceNumber"), QStringLiteral("frmClearPatient"),
                                        QStringLiteral("frmEmployeeList")};
    return names;
}

// One of each window above, as its opener shows it.
struct WindowsOpenedByOtherWindows {
    frmBuildDiscount discounts;
    frmCardMaster cards;
    frmChangeInvoiceNumber slipNumber;
    frmEmployeeList employees;
    std::vector<QWidget*> all() {
        return {&discounts, &cards, &slipNumber, &frmClearPatient::Default(), &employees};
    }
};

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
    // Every screen with writing commands is governed by a right, or says why every employee may
    // use it; the registry opens it unless another window does.
    QSet<QString> opened;
    for (const QString& name : names)
        opened << WindowOpenerWindow(name);
    for (const auto& [window, commands] : writingCommands()) {
        const WorkRight* row = FindWorkRight(WorkKind::Window, window);
        ASSERT_TRUE(row) << window.toStdString();
        EXPECT_TRUE(row->right || (row->openBecause && *row->openBecause)) << window.toStdString();
        EXPECT_NE(opened.contains(window), openedByOtherWindows().contains(window)) << window.toStdString();
    }
    ClearWindowOpeners();
}

// The classes a window's handlers live in, where a base class holds them for several windows.
QStringList windowsOfClass(const QString& cls) {
    static const QMap<QString, QStringList> shared = {
        {QStringLiteral("CompanyMarkupScreen"), {QStringLiteral("frmEntryMarkup"), QStringLiteral("frmEntryOPMarkUp")}},
        {QStringLiteral("PostedList"),
         {QStringLiteral("frmListPosted"), QStringLiteral("frmListPostedOP"), QStringLiteral("frmListPostedCash")}},
        {QStringLiteral("ReturnScreen"), {QStringLiteral("frmReturn"), QStringLiteral("frmReturnOP")}},
    };
    return shared.value(cls, {cls});
}

// A window whose handler asks the table before it writes has its writing commands in the table
// above, so that a new one is walked by the tests below as soon as it asks; the main window's own
// commands are walked by its tests.
TEST(WorkRightsOpenersTest, EveryWindowThatAsksBeforeWritingHasItsCommandsInTheTable) {
    const QRegularExpression definition(QStringLiteral("^[A-Za-z].*\\b(\\w+)::\\w+\\(.*\\)\\s*(const\\s*)?\\{?$"));
    QStringList missing;
    int asking = 0;
    QDirIterator files(sourcePath(QStringLiteral("src")), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QString cls;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (const QRegularExpressionMatch m = definition.match(line); m.hasMatch())
                cls = m.captured(1);
            if (!line.contains(QLatin1String("WorkingEmployeeMayWrite(*this")) || cls.isEmpty() ||
                cls == QLatin1String("frmPharma"))
                continue;
            ++asking;
            for (const QString& window : windowsOfClass(cls))
                if (!writingCommands().count(window))
                    missing << window + QStringLiteral(" (") + QFileInfo(file).fileName() + u')';
        }
    }
    EXPECT_GT(asking, 20);
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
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
                const quint64 commandsBefore = userCommandsEntered();
                c.run(w);
                const std::string where =
                    path.toStdString() + ", " + WorkWindowName(w).toStdString() + ", " + c.name;
                EXPECT_GT(userCommandsEntered(), commandsBefore) << where << ": ran as no command";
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
    // A window with writing commands whose row names a right.
    static bool governed(const QString& window) {
        const WorkRight* row = FindWorkRight(WorkKind::Window, window);
        return writingCommands().count(window) && row && row->right;
    }

    TestDatabase demo{Engine::SQLite, true};
    int screensReached = 0;
};

// Every command, toolbar button, tree row, work list and screen button reaches its window through
// the registry: a window whose right the clerk lacks is refused there, whatever path asked, and
// nothing of it shows.
TEST_F(WorkRightsTest, AClerkIsShownNoWindowHisRightsDoNotOpenByAnyPath) {
    start("1003", "PHARMA3");
    const WindowValues patient = delaCruz();
    QStringList shown;
    platform.modal->onAnyShow([&shown](QWidget& w) {
        shown << WorkWindowName(w);
        w.close();
    });
    const auto visibleWindows = [] {
        QStringList windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                windows << WorkWindowName(*w);
        return windows;
    };
    // (The main window's own timers may ask for the shift meanwhile: only the refused window counts.)
    const auto expectRefused = [&](const QString& path, const QString& window, const std::function<void()>& open) {
        platform.messages->clear();
        shown.clear();
        open();
        QApplication::processEvents();
        EXPECT_FALSE(shown.contains(window)) << path.toStdString();
        EXPECT_FALSE(visibleWindows().contains(window)) << path.toStdString();
        EXPECT_EQ(platform.messages->texts(), QStringList{QStringLiteral("Unauthorized Access...")}) << path.toStdString();
    };
    int refused = 0;
    for (const QString& name : WindowOpenerNames()) {
        const WorkRight* row = FindWorkRight(WorkKind::Window, WindowOpenerWindow(name));
        ASSERT_TRUE(row) << name.toStdString();
        if (!row->right || WorkingEmployeeHolds(row->right))
            continue;
        ++refused;
        const QStringList before = written();
        expectRefused(name, WindowOpenerWindow(name), [&] { OpenWindow(name, patient); });
        EXPECT_EQ(written(), before) << name.toStdString();
    }
    EXPECT_GE(refused, 18);
    // The Patient List of "Reprint Patient Barcode" (open to all): a double-click on the patient
    // would open his request screen.
    OpenWindow(QStringLiteral("mnuReprint"), {{QStringLiteral("txtIndicator"), QStringLiteral("RP")}});
    frmPatlist& list = frmPatlist::Default();
    list.txtSearch->setText(QStringLiteral("DELA CRUZ"));
    list.cmdSearch_Click();
    ASSERT_GT(list.flexMSHList1->rows(), 1);
    list.flexMSHList1->setRow(1);
    expectRefused(QStringLiteral("Patient List"), QStringLiteral("frmCommEntry"), [&] { list.flexMSHList1_dblClick(); });
    platform.modal->onAnyShow({});
}

// A window the table governs by a right opens only for an employee holding it, whatever shows it.
// Every path to the report windows is one of two kinds: a report the employee asks to see (View
// Report governs it: refused the clerk without it, told, and shown to the chief pharmacist after a
// hand-over), or a document (a slip, a credit memo, an assessment: printed by its save or again,
// previewed or not), part of the work the screen's own right allowed, shown to the clerk too.
TEST_F(WorkRightsTest, AReportWindowShowsOnlyForViewReportUnlessItShowsADocument) {
    start("1003", "PHARMA3");
    // What comes on screen outside the scripted modal showing, when allowed.
    for (const char* report : {"PatientsWithDischargeNotice.rpt", "CashCM_Slip.rpt"})
        ASSERT_TRUE(installShippedReport(platform.folders->program, QString::fromLatin1(report)));
    const QString slipFile = QDir(platform.folders->program).filePath(QStringLiteral("Reports/PatientsWithDischargeNotice.rpt"));
    Connection& c = demo.connection();
    const QString item = c.query(QStringLiteral("SELECT ItemID FROM tbInvMaster ORDER BY ItemID LIMIT 1")).text(QStringLiteral("ItemID"));
    const QDateTime today = c.serverNow();
    const WindowValues patient = delaCruz();
    const QVariant idNum = patient.value(QStringLiteral("IDNum")), hospNum = patient.value(QStringLiteral("HospNum"));
    // A package request of today and a returned line waiting for its confirmation, as the outside
    // order system and the wards leave them.
    int numbered = 0;
    const auto addWaitingWork = [&] {
        const QString n = QString::number(++numbered);
        const WriteOutsideWork fixture;
        c.execute(QStringLiteral("INSERT INTO tbKVRSPackageRequest (ChargeSlip, RevenueID, HospNum, IDNum, Company, "
                                 "RequestDate, RecordStatus) VALUES (?, 'PH', ?, ?, 'ACME', ?, '')"),
                  {QStringLiteral("KV") + n, hospNum, idNum, today});
        c.execute(QStringLiteral("INSERT INTO tbKVRSPackageRequestItem (ChargeSlip, ItemID, Quantity, Amount, Status) "
                                 "VALUES (?, ?, 1, 5, 'PENDING')"),
                  {QStringLiteral("KV") + n, item});
        c.execute(QStringLiteral("INSERT INTO tbPharmaCommunication (IdNum, HospNum, ItemID, ChargeSlip, CreditMemo, "
                                 "RevenueID, qtyi, qtyr, Amount, UserID, isPosted, TransDate) "
                                 "VALUES (?, ?, ?, ?, ?, 'PC', 4, 2, 25.5, 'N0001', 1, ?)"),
                  {idNum, hospNum, item, QStringLiteral("CS") + n, QStringLiteral("CM") + n, today});
    };
    // The window a path shows, acted on as the user does, then closed.
    std::map<QString, std::function<void(QWidget&)>> acts;
    platform.modal->onAnyShow([&acts](QWidget& w) {
        if (const auto act = acts.find(WorkWindowName(w)); act != acts.end())
            act->second(w);
        w.close();
    });
    acts[QStringLiteral("frmRequestKVRS")] = [](QWidget& w) {
        auto& list = static_cast<frmRequestKVRS&>(w);
        list.grdList->setRow(list.grdList->rows() - 1);
        list.cmdProcess_Click();
    };
    acts[QStringLiteral("frmListPharmaCommunication")] = [&](QWidget& w) {
        auto& list = static_cast<frmListPharmaCommunication&>(w);
        list.dtDate->setValue(today);
        list.cmdSearch->click();
        list.gdList->setRow(1);
        platform.messages->answer(vbYes);
        list.cmdConfirm_Click();
    };
    QLabel banner;
    struct Opening {
        const char* path;
        bool report;  // false: a save's own print
        std::function<void()> open;
        const char* window = "frmView";
    };
    const Opening openings[] = {
        {"the discharge notice's print", true, [] { frmDischargeNotice::Default().cmdPrint_Click(); }},
        {"the critical-stocks label", true, [this] { dynamic_cast<frmPharma&>(*mainWindow()).lblCriticalStocks_Click(); }},
        {"the expiring-drugs label", true, [this] { dynamic_cast<frmPharma&>(*mainWindow()).lblExpiringDrugs_Click(); }},
        {"the credit memo list's print", true, [] { frmListPharmaCommunication::Default().cmdPrint_Click(); }},
        {"a request screen's drug profile", true, [&] { ShowDrugProfile([&](int) { return &banner; }); }},
        {"a report prompt's report", true, [] { ReportWindow().setWhatReport(17); showModal(ReportWindow()); }},
        {"a report prompt's report shown modeless", true, [] { ShowReportModeless(17); }},
        {"the stock card's report", true, [] { frmReportViewer viewer; showModal(viewer); }, "frmReportViewer"},
        {"the employee report", true, [] { frmReportViewervbModal viewer; showModal(viewer); }, "frmReportViewervbModal"},
        {"a save's slip", false,
         [] { PrintOrTellWhatStands(QStringLiteral("Charge slip CS1 was posted but could not be printed."),
                                    [] { ReportWindow().setWhatReport(17); showModal(ReportWindow()); }); }},
        {"a slip reprinted", false, [&] { ReportWindow().LoadReport(report::Report::open(slipFile)); showModal(ReportWindow()); }},
        {"the assessment slip previewed before its save", false,
         [] { ReportWindow().setWhatReport(74); showModal(ReportWindow()); }},
        {"a credit advise's slip reprinted", false,
         [] { PrintCashCMSlip(QStringLiteral("OR1"), QStringLiteral("CA1"), QString()); }, "frmReportViewer"},
        {"a package request's processing", false, [] { showModal(frmRequestKVRS::Default()); }},
        {"a credit memo's confirmation", false, [] { showModal(frmListPharmaCommunication::Default()); }},
    };
    const auto walk = [&](bool holdsViewReport) {
        for (const Opening& o : openings) {
            SCOPED_TRACE(std::string(o.path) + (holdsViewReport ? " (View Report)" : " (clerk)"));
            addWaitingWork();
            platform.messages->clear();
            const qsizetype before = platform.modal->shown().size();
            o.open();
            const QString window = QStringLiteral("qx::") + QString::fromLatin1(o.window);
            bool shown = platform.modal->shown().mid(before).contains(window);
            if (ReportWindow().isVisible()) {
                shown = true;
                ReportWindow().hide();
            }
            const bool refused = o.report && !holdsViewReport;
            EXPECT_EQ(shown, !refused) << platform.messages->texts().join(u'|').toStdString();
            EXPECT_EQ(platform.messages->texts().contains(QStringLiteral("Unauthorized Access...")), refused)
                << platform.messages->texts().join(u'|').toStdString();
        }
    };
    walk(false);
    unlockAs("8", "ADMIN");
    walk(true);
    platform.modal->onAnyShow({});
}

// A decision to write belongs to the employee who made it: after a hand-over inside the same
// command, the next employee's write is refused, told and recorded under him.
TEST_F(WorkRightsTest, AWriteDecidedBeforeAHandOverIsRefusedAfterIt) {
    start("8", "ADMIN");
    QStringList reported;
    const UndecidedWriteObserver testsObserver = setUndecidedWriteObserver(
        [&reported](const QString& handler, const QString&) { reported << handler; });
    platform.messages->clear();
    eventHandler(QStringLiteral("t"), QStringLiteral("handedOver"), [this] {
        ASSERT_TRUE(WorkingEmployeeMayWrite(QStringLiteral("frmEntry")));
        unlockAs("1003", "PHARMA3");
        demo.connection().execute(QStringLiteral("UPDATE tbInvUserLog SET Activity = Activity WHERE 1 = 0"));
    });
    setUndecidedWriteObserver(testsObserver);
    EXPECT_EQ(reported, QStringList{QStringLiteral("t.handedOver")});
    EXPECT_TRUE(platform.messages->texts().contains(QString::fromLatin1(kUndecidedWriteText)));
    const Recordset rs = demo.connection().query(
        QStringLiteral("SELECT EmployeeID FROM tbInvUserLog WHERE Activity = ?"),
        {QStringLiteral("Refused a write made before its rights check in t.handedOver")});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.valueAt(0, 0).toString().trimmed(), QStringLiteral("1003"));
}

// A window every employee may use: each of its writing commands, given by the clerk, is not
// refused, and whatever it writes comes after the table answered, inside its handler's command
// (a handler that runs as no command writes unchecked: it is refused as the program refuses it).
TEST_F(WorkRightsTest, AClerkOnAWindowOpenToAllWritesOnlyAfterTheTableAnswers) {
    start("1003", "PHARMA3");
    const WindowValues patient = delaCruz();
    const WritesOnlyInCommands handlersAreCommands;
    QStringList undecided;
    const UndecidedWriteObserver testsObserver =
        setUndecidedWriteObserver([&undecided](const QString& handler, const QString& statement) {
            undecided << handler + QStringLiteral(": ") + statement.simplified().left(120);
        });
    QSet<QString> walked;
    const auto walkWrites = [&](QWidget& w) {
        const QString window = WorkWindowName(w);
        const auto commands = writingCommands().find(window);
        if (commands == writingCommands().end() || governed(window))
            return;
        walked << window;
        for (const WritingCommand& c : commands->second) {
            SCOPED_TRACE(window.toStdString() + ", " + c.name);
            platform.messages->clear();
            const quint64 commandsBefore = userCommandsEntered();
            c.run(w);
            EXPECT_GT(userCommandsEntered(), commandsBefore) << "ran as no command";
            EXPECT_FALSE(platform.messages->texts().contains(QStringLiteral("Unauthorized Access...")));
        }
        w.close();
    };
    platform.modal->onAnyShow(walkWrites);
    for (const QString& name : WindowOpenerNames())
        if (writingCommands().count(WindowOpenerWindow(name)) && !governed(WindowOpenerWindow(name)))
            OpenWindow(name, patient);
    platform.modal->onAnyShow({});
    WindowsOpenedByOtherWindows others;
    for (QWidget* w : others.all()) {
        w->show();
        walkWrites(*w);
    }
    setUndecidedWriteObserver(testsObserver);
    EXPECT_TRUE(undecided.isEmpty()) << undecided.join(u'\n').toStdString();
    QStringList open;
    for (const auto& [window, commands] : writingCommands())
        if (!governed(window))
            open << window;
    QStringList notReached;
    for (const QString& window : open)
        if (!walked.contains(window))
            notReached << window;
    EXPECT_TRUE(notReached.isEmpty()) << notReached.join(u',').toStdString();
}

// A window that another command shows modally decides for itself: its handlers do not write
// under the decision of the command that showed it. A handler of it without its guard is refused
// under the window's name, before and after the window's own writing commands, which decide at
// their own guards; the opener's decision counts again once the window has closed.
TEST_F(WorkRightsTest, AWriteInAModalWindowWaitsForTheWindowsOwnDecision) {
    start("8", "ADMIN");
    QStringList reported;
    const UndecidedWriteObserver testsObserver = setUndecidedWriteObserver(
        [&reported](const QString& handler, const QString&) { reported << handler; });
    const auto unguardedWrite = [this] {
        try {
            demo.connection().execute(QStringLiteral("UPDATE tbInvUserLog SET Activity = Activity WHERE 1 = 0"));
            return true;
        } catch (const AppError&) {
            return false;
        }
    };
    WindowsOpenedByOtherWindows others;
    for (QWidget* dialog : others.all()) {
        const QString window = WorkWindowName(*dialog);
        SCOPED_TRACE(window.toStdString());
        reported.clear();
        bool reached = false;
        platform.modal->onNextShow([&](QWidget& shown) {
            reached = true;
            EXPECT_FALSE(unguardedWrite());
            for (const WritingCommand& c : writingCommands().at(window)) {
                const quint64 commandsBefore = userCommandsEntered();
                c.run(shown);
                EXPECT_GT(userCommandsEntered(), commandsBefore) << c.name << " ran as no command";
            }
            EXPECT_FALSE(unguardedWrite());
            shown.close();
        });
        bool openerWrote = false;
        eventHandler(QStringLiteral("t"), QStringLiteral("opens ") + window, [&] {
            ASSERT_TRUE(WorkingEmployeeMayWrite(QStringLiteral("frmEntry")));
            showModal(*dialog);
            openerWrote = unguardedWrite();
        });
        platform.modal->onAnyShow({});
        EXPECT_TRUE(reached);
        EXPECT_TRUE(openerWrote);
        EXPECT_EQ(reported, QStringList(2, unguardedHandlerOfModalWindow(window)));
    }
    setUndecidedWriteObserver(testsObserver);
}

TEST_F(WorkRightsTest, AScreenInheritedAtAHandOverRefusesEveryWriteOfTheNextEmployee) {
    start("8", "ADMIN");
    const WindowValues patient = delaCruz();
    for (const QString& name : WindowOpenerNames()) {
        if (!governed(WindowOpenerWindow(name)))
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
