#include "DemoProgramFixture.h"
#include "EveryWindowOpeners.h"
#include "WindowLayout.h"
#include "cash/frmChangeInvoiceNumber.h"
#include "cash/frmPatientList.h"
#include "cash/frmPostedOR.h"
#include "cash/frmSIList.h"
#include "cash/frmTranscription.h"
#include "charging/frmBuildDiscount.h"
#include "charging/frmChargeSlipCopies.h"
#include "charging/frmChargeslip.h"
#include "charging/frmItemLookup.h"
#include "charging/frmListDrugs.h"
#include "charging/frmMessageBoxBarCode.h"
#include "charging/frmOverQty.h"
#include "charging/frmOverStock.h"
#include "posting/frmEmployeeList.h"
#include "reports/frmItemSearch.h"
#include "shell/frmDeletePassword.h"
#include "shell/frmLogOff.h"
#include "shell/frmShift.h"
#include "cash/frmSurchargeList.h"
#include "charging/frmCardMaster.h"
#include "charging/frmPriceInOut.h"
#include "components/Connection.h"
#include "components/PlatformServices.h"
#include "platform/Announcer.h"
#include "platform/FlexGrid.h"
#include "shell/Session.h"
#include "shell/WindowOpeners.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <map>
#include <set>

namespace qx::test {
namespace {

// Every window the program can open, each at its own size over the demo data as the chief
// pharmacist sees it.
class EveryWindowTest : public DemoProgramTest {
protected:
    void TearDown() override {
        ClearWindowOpeners();
        gMainForm.reset();
        gComponents.releaseInMainWindowOrder();
        DemoProgramTest::TearDown();
    }

    // A demo patient, as the work lists and the find boxes hand one to a window.
    struct DemoPatient {
        QString caption;  // of the box a user types the id into
        WindowValues inputs;
    };

    void start() {
        startProgram(demo, QStringLiteral("8"), QStringLiteral("ADMIN"));
        ASSERT_TRUE(gMainForm);
        RegisterEveryWindowOpener();
    }

    // The admitted patient and the out-patient whose banner values are the longest of the demo
    // data: name and station, as the patient banners show them.
    std::vector<DemoPatient> longestDemoPatients() {
        std::vector<DemoPatient> patients;
        Connection& c = demo.connection();
        const Recordset in = c.query(QStringLiteral(
            "SELECT a.IDNum, a.HospNum, s.StationID, s.Station FROM patient_data.tbPatient a "
            "JOIN patient_data.tbMaster m ON m.HospNum = a.HospNum "
            "JOIN build_file.tbCoRoom r ON r.RoomID = a.RoomID JOIN build_file.tbCoStation s ON s.StationID = r.StationID "
            "ORDER BY LENGTH(m.LastName || m.FirstName || m.MiddleName) + LENGTH(s.Station) DESC, a.IDNum LIMIT 1"));
        if (!in.isEmpty())
            patients.push_back({QStringLiteral("&Admission No."),
                                {{QStringLiteral("PatientID"), in.valueAt(0, 0)},
                                 {QStringLiteral("IDNum"), in.valueAt(0, 0)},
                                 {QStringLiteral("HospNum"), in.valueAt(0, 1)},
                                 {QStringLiteral("RequestedStationID"), in.valueAt(0, 2)},
                                 {QStringLiteral("StationName"), in.valueAt(0, 3)}}});
        const Recordset out = c.query(QStringLiteral(
            "SELECT o.IDNum, o.HospNum FROM patient_data.tbOutPatient o JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum "
            "ORDER BY LENGTH(m.LastName || m.FirstName || m.MiddleName) DESC, o.IDNum LIMIT 1"));
        if (!out.isEmpty())
            patients.push_back({QStringLiteral("&OPD No."),
                                {{QStringLiteral("PatientID"), out.valueAt(0, 0)},
                                 {QStringLiteral("IDNum"), out.valueAt(0, 0)},
                                 {QStringLiteral("HospNum"), out.valueAt(0, 1)}}});
        return patients;
    }

    // Opens every window of the registry with the given inputs and hands each shown window to
    // visit, once per window class; the modeless ones (the stock card) are closed after it.
    void openEveryWindow(const WindowValues& inputs, const std::function<void(QWidget&)>& visit) {
        std::set<QString> seen;
        const auto once = [&](QWidget& window) {
            if (seen.insert(QString::fromLatin1(window.metaObject()->className())).second)
                visit(window);
        };
        platform.modal->onAnyShow(once);
        const QStringList names = WindowOpenerNames();
        ASSERT_FALSE(names.isEmpty());
        for (const QString& name : names) {
            OpenWindow(name, inputs);
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window != mainWindow()) {
                    once(*window);
                    window->close();
                }
        }
        // Windows only other windows open: the card registration (the cash assessment's card boxes),
        // the surcharge list (the surcharge window) and the price change of a line, for the demo
        // item whose name is the longest.
        frmCardMaster registration;
        showModal(registration);
        frmSurchargeList surcharges;
        showModal(surcharges);
        const Recordset longest = demo.connection().query(QStringLiteral(
            "SELECT TRIM(ItemName) || ' ' || TRIM(ItemDesc) FROM tbInvMaster "
            "ORDER BY LENGTH(TRIM(ItemName) || ' ' || TRIM(ItemDesc)) DESC, ItemID LIMIT 1"));
        frmPriceInOut price;
        price.setItemDesc(longest.isEmpty() ? QString() : longest.valueAt(0, 0).toString());
        price.setItemQuantity(1);
        price.setItemPrice(1250.75);
        price.setNewItemPrice(1250.75);
        price.setTotalAmount(1250.75);
        showModal(price);
        frmChangeInvoiceNumber slipNumber;
        slipNumber.SlipNumber = QStringLiteral("PH00000001");  // the assessment's number, as its caller hands it
        showModal(slipNumber);
        showEach<frmPostedOR, frmTranscription, frmSIList, frmPatientList, frmItemLookup,
                 frmListDrugs, frmChargeSlipCopies, frmOverQty, frmOverStock, frmBuildDiscount, frmMessageBoxBarCode,
                 frmChargeslip, frmEmployeeList, frmItemSearch, frmLogOff, frmDeletePassword, frmShift>();
        platform.modal->onAnyShow({});
    }

    // Dialogs other windows open, each shown once as it stands before its caller fills it in.
    template <typename Window>
    static void showOnce() {
        Window window;
        showModal(window);
    }
    template <typename... Windows>
    static void showEach() {
        (showOnce<Windows>(), ...);
    }

    QWidget* mainWindow() const { return gMainForm ? dynamic_cast<QWidget*>(gMainForm.get()) : nullptr; }

    static QStringList report(const std::map<QString, QStringList>& problemsByWindow) {
        QStringList lines;
        for (const auto& [window, problems] : problemsByWindow)
            for (const QString& problem : problems)
                lines << window + QStringLiteral(": ") + problem;
        lines.removeDuplicates();
        return lines;
    }

    TestDatabase demo{Engine::SQLite, true};
};

// A site whose screens look their own: the `quillax-db migrate` options that switch the demo to it
// and the settings the site's hospital turns on besides.
struct SiteCase {
    const char* name;
    QStringList migrateOptions;
    const char* settings;  // SQL, or empty
};

// The demo site; the site `--screens all` switches to (GIVRC with take-home medicines, returns from
// stations and company medicines); QVH with the antibiotic colour legend; and ZMX. All windows at
// each: a site takes about two seconds.
const SiteCase kSites[] = {
    {"DEMO", {}, ""},
    {"ScreensAll", {QStringLiteral("--screens"), QStringLiteral("all")}, ""},
    {"QVHWithColourLegend", {QStringLiteral("--site"), QStringLiteral("QVH")},
     "UPDATE tbHospitalInfo SET ShowColorAntibioticClass = 1"},
    {"ZMX", {QStringLiteral("--site"), QStringLiteral("ZMX")}, ""},
};

void PrintTo(const SiteCase& site, std::ostream* out) { *out << site.name; }

class EveryWindowAtSiteTest : public EveryWindowTest, public ::testing::WithParamInterface<SiteCase> {
protected:
    void SetUp() override {
        EveryWindowTest::SetUp();
        if (!GetParam().migrateOptions.isEmpty())
            migrateDemo(demo, GetParam().migrateOptions);
        if (*GetParam().settings)
            demo.connection().execute(QString::fromLatin1(GetParam().settings));
    }
};

// The box a user types a patient's id into, found by its caption.
QLineEdit* idBox(QWidget& window, const QString& caption) {
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text() == caption && label->isVisible())
            if (auto* box = qobject_cast<QLineEdit*>(label->buddy()); box && box->isEnabled())
                return box;
    return nullptr;
}

// Nothing outside, nothing on top of another control, no caption or looked-up value cut at the
// program's font, no "&" drawn, no access key twice: in every window empty, then with the demo
// patients whose values are the longest loaded, as the work lists hand them in or as typed into
// the window's find box; and the main window with its indicators lit and both announcers shown.
TEST_P(EveryWindowAtSiteTest, EveryWindowShowsItsControlsWholeAndApart) {
    start();
    std::map<QString, QStringList> problemsByWindow;
    const auto inspect = [&](QWidget& window) {
        problemsByWindow[QString::fromLatin1(window.metaObject()->className())] += layoutProblems(window);
    };
    openEveryWindow({}, inspect);
    for (const DemoPatient& patient : longestDemoPatients()) {
        openEveryWindow(patient.inputs, [&](QWidget& window) {
            if (QLineEdit* box = idBox(window, patient.caption)) {
                box->setFocus(Qt::OtherFocusReason);
                box->setText(patient.inputs.value(QStringLiteral("IDNum")).toString());
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(box, &enter);
                QApplication::processEvents();
            }
            inspect(window);
        });
    }

    // The main window with pending requests lit and both characters announcing, at its start size
    // and on a workstation's screen wide enough for the indicator strip at its place: no character
    // covers the work list.
    auto& main = dynamic_cast<frmPharma&>(*gMainForm);
    QWidget* mainWidget = mainWindow();
    mainWidget->showNormal();
    for (const QSize& size : {frmPharma::startSize(), QSize(1440, 860)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        mainWidget->resize(size);
        QApplication::processEvents();
        main.Form_Resize();
        main.timerDetect_Timer();
        main.TimerOut_Timer();
        main.tmrMerlin_Timer();
        main.tmrPeedy_Timer();
        std::vector<Announcer*> characters;
        for (Announcer* character : mainWidget->findChildren<Announcer*>()) {
            while (!character->queuedRequests().isEmpty() && !character->isVisible())
                character->playNext();
            characters.push_back(character);
        }
        QApplication::processEvents();
        EXPECT_TRUE(main.lblPendingBlackIn->isVisible());
        EXPECT_TRUE(main.lblPendingBlackOut->isVisible());
        ASSERT_EQ(characters.size(), 2u);
        const auto inMain = [mainWidget](const QWidget* w) { return QRect(w->mapTo(mainWidget, QPoint(0, 0)), w->size()); };
        const QRect workList = inMain(main.flexMSHList);
        for (const Announcer* character : characters) {
            EXPECT_TRUE(character->isVisible()) << character->characterId().toStdString();
            EXPECT_FALSE(inMain(character).intersects(workList))
                << character->characterId().toStdString() << " covers the work list: "
                << QStringLiteral("%1,%2 %3x%4 over %5,%6 %7x%8")
                       .arg(inMain(character).x()).arg(inMain(character).y()).arg(character->width())
                       .arg(character->height()).arg(workList.x()).arg(workList.y()).arg(workList.width())
                       .arg(workList.height()).toStdString();
        }
    }
    // The location caption and its shadow lie under the work list by design.
    QStringList mainProblems = layoutProblems(*mainWidget);
    mainProblems.removeIf([](const QString& p) { return p.contains(QStringLiteral("lblLocation")); });
    problemsByWindow[QStringLiteral("qx::frmPharma")] += mainProblems;

    const QStringList lines = report(problemsByWindow);
    EXPECT_TRUE(lines.isEmpty()) << lines.size() << " faults in " << problemsByWindow.size() << " windows\n"
                                 << lines.join(u'\n').toStdString();
    EXPECT_GT(problemsByWindow.size(), 20u) << QStringList(platform.modal->shown()).join(u' ').toStdString();
    // The program goes before its database does.
    gMainForm.reset();
    gComponents.releaseInMainWindowOrder();
}

INSTANTIATE_TEST_SUITE_P(Sites, EveryWindowAtSiteTest, ::testing::ValuesIn(kSites),
                         [](const ::testing::TestParamInfo<SiteCase>& info) { return std::string(info.param.name); });

// Enter is never dead in a window with a default button: from the first box it presses that
// button (through the boxes Enter moves on from) or does the window's own Enter work (a search, a
// choice); the windows whose main command is their default button have one.
TEST_F(EveryWindowTest, EnterFromTheFirstBoxReachesTheDefaultButton) {
    start();
    const std::map<QString, QString> mustPress = {
        {QStringLiteral("qx::frmShift"), QStringLiteral("Select")},
        {QStringLiteral("qx::frmPostedOR"), QStringLiteral("&Select Item")},
        {QStringLiteral("qx::frmReportDateRange"), QStringLiteral("&Generate Report")},
    };
    std::set<QString> pressedIn;
    QStringList problems;
    openEveryWindow({}, [&](QWidget& window) {
        const QString name = QString::fromLatin1(window.metaObject()->className());
        QWidget* first = nullptr;
        for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
            if (w->isVisibleTo(&window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                !qobject_cast<QAbstractButton*>(w) && !w->inherits("QScrollBar")) {
                first = w;
                break;
            }
        if (!first)
            return;
        first->setFocus(Qt::TabFocusReason);
        QPushButton* button = nullptr;
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisibleTo(&window) && b->isEnabled())
                button = b;
        if (!button)
            return;
        int pressed = 0;
        const QMetaObject::Connection counting = QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
        const auto shownBefore = platform.messages->boxes().size() + platform.modal->shown().size();
        bool moved = false;
        for (int enter = 0; enter < 8 && pressed == 0 && window.isVisible(); ++enter) {
            QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : first;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(at, &key);
            QApplication::processEvents();
            if (QApplication::focusWidget() != at)
                moved = true;
            else if (!moved)
                break;  // Enter did not move on from the first box: it was that box's own work or nothing
        }
        QObject::disconnect(counting);
        const bool answered = platform.messages->boxes().size() + platform.modal->shown().size() != shownBefore;
        if (pressed > 0)
            pressedIn.insert(name);
        else if (!answered && !moved && window.isVisible())
            problems << QStringLiteral("%1: Enter in %2 does nothing").arg(name, QString::fromLatin1(first->metaObject()->className()));
    });
    for (const auto& [window, caption] : mustPress)
        if (!pressedIn.count(window))
            problems << QStringLiteral("%1: Enter does not press \"%2\"").arg(window, caption);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    gMainForm.reset();
    gComponents.releaseInMainWindowOrder();
}

// Enter presses the button that has the focus, in every window (Space's and the mouse's work),
// whatever the window's default button: empty, and with a demo patient loaded where a window takes
// one. (The button is made checkable for the count, its handlers held back, so no window's
// command runs.)
TEST_F(EveryWindowTest, EnterPressesTheFocusedButtonInEveryWindow) {
    start();
    QStringList problems;
    int buttons = 0;
    const auto pressEach = [&](QWidget& window) {
        const QString name = QString::fromLatin1(window.metaObject()->className());
        for (QPushButton* b : window.findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(&window) || !b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus) || b->isCheckable())
                continue;
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (QApplication::focusWidget() != b)
                continue;
            ++buttons;
            b->setCheckable(true);
            {
                const QSignalBlocker held(b);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(b, &enter);
            }
            if (!b->isChecked())
                problems << QStringLiteral("%1: Enter does not press \"%2\" (%3)").arg(name, b->text(), b->objectName());
            b->setChecked(false);
            b->setCheckable(false);
        }
    };
    openEveryWindow({}, pressEach);
    for (const DemoPatient& patient : longestDemoPatients())
        openEveryWindow(patient.inputs, pressEach);
    EXPECT_GT(buttons, 100);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    gMainForm.reset();
    gComponents.releaseInMainWindowOrder();
}

// Tab walks every window in reading order and reaches every control, with no trap: a box validated
// when it is left may keep the focus only with a message or a look-up list.
TEST_F(EveryWindowTest, TabWalksEveryWindowAndReachesEveryControl) {
    start();
    // Windows whose Tab order is their own, not reading order (each window's test walks it); Tab
    // must still reach every control and come round.
    const std::map<QString, const char*> ownTabOrder = {
        {QStringLiteral("qx::frmCardMaster"),
         "the holder's names come straight after the card number, the card type after them"},
    };
    // Controls Tab passes by because keys of the window work them (window, control or "*" for the
    // window's whole walk, the keys).
    struct KeyWorked {
        const char* window;
        const char* control;
        const char* reason;
    };
    const KeyWorked keyWorked[] = {
        {"qx::frmPriceInOut", "imgProceed", "Enter in the new price and then in the total proceeds"},
        {"qx::frmLogOff", "qx::PictureButton", "Enter in the password box unlocks"},
        {"qx::frmChargeSlipCopies", "QToolButton", "the arrows step the number the copies box takes typed"},
        {"qx::frmOverStock", "*", "Tab, Up and Down move the highlight over its three answers, Enter takes it"},
        {"qx::frmOverQty", "*", "Y answers yes, N or Esc no"},
    };
    std::map<QString, QStringList> problemsByWindow;
    const auto walkTabs = [&](QWidget& window) {
        const QString name = QString::fromLatin1(window.metaObject()->className());
        const qsizetype before = platform.messages->texts().size() + platform.modal->shown().size();
        QStringList problems =
            tabWalkProblems(window, [this] { return platform.messages->texts().size() + platform.modal->shown().size(); });
        if (ownTabOrder.count(name))
            problems.removeIf([](const QString& p) { return p.startsWith(QStringLiteral("Tab goes back")); });
        for (const KeyWorked& k : keyWorked)
            if (name == QLatin1String(k.window))
                problems.removeIf([&k](const QString& p) {
                    return QLatin1String(k.control) == QLatin1String("*") ||
                           p.startsWith(QStringLiteral("Tab never reaches %1 ").arg(QLatin1String(k.control)));
                });
        // Leaving a box tells its fault once.
        const QStringList texts = platform.messages->texts().mid(
            std::min<qsizetype>(before, platform.messages->texts().size()));
        for (const QString& text : texts)
            if (texts.count(text) > 1) {
                problems << QStringLiteral("Tab shows \"%1\" %2 times").arg(text).arg(texts.count(text));
                break;
            }
        problemsByWindow[name] += problems;
    };
    // Empty, and with a demo patient loaded where a window takes one (its lines and buttons shown).
    openEveryWindow({}, walkTabs);
    for (const DemoPatient& patient : longestDemoPatients())
        openEveryWindow(patient.inputs, walkTabs);
    // The unit-dose screen as Auto Dispense opens it, on an admission with lines to serve.
    const Recordset unitDose = demo.connection().query(QStringLiteral(
        "SELECT IDNum FROM station.tbNurseUnitDose WHERE COALESCE(RecordStatus, '') <> 'R' ORDER BY IDNum LIMIT 1"));
    ASSERT_FALSE(unitDose.isEmpty());
    platform.modal->onAnyShow(walkTabs);
    OpenWindow(QStringLiteral("mnuAutoDispense"), {{QStringLiteral("IDNum"), unitDose.valueAt(0, 0)},
                                                   {QStringLiteral("PatientID"), unitDose.valueAt(0, 0)}});
    platform.modal->onAnyShow({});
    problemsByWindow[QStringLiteral("qx::frmPharma")] += tabWalkProblems(*mainWindow());

    const QStringList lines = report(problemsByWindow);
    EXPECT_TRUE(lines.isEmpty()) << lines.size() << " faults in " << problemsByWindow.size() << " windows\n"
                                 << lines.join(u'\n').toStdString();
    EXPECT_GT(problemsByWindow.size(), 20u);
    gMainForm.reset();
    gComponents.releaseInMainWindowOrder();
}

} // namespace
} // namespace qx::test
